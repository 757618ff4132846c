// The tracing engine: start-point and tool-point lists and their document
// pieces, projection and visibility, the curve tracer and its drivers.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <sstream>

#include "curve_test_window.h"
#include "math/Random.h"
#include "platform/Bitmap.h"
#include "platform/KeyPoll.h"
#include "plot/ExmpKind.h"
#include "plot/LinkedTraceListener.h"
#include "plot/Occluder.h"
#include "plot/StartLists.h"
#include "plot/StopPoll.h"
#include "plot/TraceFields.h"
#include "plot_test_window.h"

namespace {

constexpr int kSize = 401;  // pixels; the view is [-5, 5] square, 0.025 per pixel

// Counts the tool points added, as the linked windows hear of them.
class TraceWin : public kvtest::PlotWin, public LinkedTraceListener {
 public:
  TraceWin() { SetLinkedTraceListener(this); }
  // The listener part of the object is destroyed before the PlotWin base, so the window must let
  // go of the pointer first.
  ~TraceWin() override { SetLinkedTraceListener(nullptr); }
  int pointsAdded = 0;
  // The window's stop, stood in: answered after `stopAfter` asks (never
  // while it is below 0).
  int stopAfter = -1;
  int asks = 0;
  // The count goes up before the test, so stopAfter = 40 answers no 40 times and yes on the 41st
  // ask. A value of 0 stops at the first ask.
  bool StopRequested() override {
    ++asks;
    return stopAfter >= 0 && asks > stopAfter;
  }
  void RepaintLinked() override {}
  void TraceStepHook(long double, long double, LdPoint3, LdPoint3, const ShortTriple&) override {}
  void PointAdded() override { ++pointsAdded; }
};

class Tracing : public ::testing::Test {
 protected:
  void SetUp() override {
    win.Create();
    win.SetClientSize(kSize, kSize);
    win.SetViewCentre(0, 0, 5);
  }
  // Traces record d of example i into table rows (time, x, y).
  std::vector<std::array<long double, 3>> Rows(int i, DefRec& d, bool* closed = nullptr, std::uint16_t* key = nullptr) {
    std::string text;
    bool c = false;
    long double end = 0;
    // Passing &text makes the tracer write a table as well as draw, and the rows are read back
    // from it. The closed flag and the key are handed on only to callers that gave a pointer.
    const std::uint16_t k = win.TraceCurve(*dc, static_cast<std::int16_t>(i), d, c, end, &text, -1, 15);
    if (closed != nullptr) *closed = c;
    if (key != nullptr) *key = k;
    std::vector<std::array<long double, 3>> rows;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
      // The cells start at zero, so a column that is missing or unreadable cannot leave a stale
      // value from the row before.
      std::array<long double, 3> r{};
      std::istringstream cells(line);
      cells >> r[0] >> r[1] >> r[2];
      rows.push_back(r);
    }
    return rows;
  }
  TraceWin win;
  // Must stay declared before dc, which draws into this image: members are built in this order and
  // destroyed in reverse.
  QImage image{kSize, kSize, platform::Bitmap::kFormat};
  std::unique_ptr<platform::Dc> dc = std::make_unique<platform::Dc>(image);
};

// ---------------------------------------------------------------- lists

DefRec Trajectory(long double x) {
  // Kind 210 records carry no texts, so they take exactly 95 bytes in a piece. The x given tells
  // the records of a list apart, while y = 2 and the end time 5 are the same in all.
  DefRec d;
  d.Init(210, 0, 1, 2, 0, 0, 0);
  d.at = {x, 2, 0};
  d.tTo = 5;
  d.pen = {3, 2, 0};
  return d;
}

TEST(StartLists, DefRecPieceIsTwoPlus95PerRecordAndRoundTripsByteExact) {
  DefList list{Trajectory(1), Trajectory(2), Trajectory(3)};
  std::vector<std::uint8_t> bytes;
  ByteWriter out(bytes);
  WriteDefRecPiece(out, list);
  // A 2-byte count and three records: 2 + 285 = 287 bytes.
  ASSERT_EQ(bytes.size(), 2u + 95u * 3u);
  ByteReader in(bytes);
  DefList back;
  ASSERT_TRUE(ReadDefRecPiece(in, back));
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0].at.x, 1);  // file order kept
  EXPECT_EQ(back[2].at.x, 3);
  std::vector<std::uint8_t> again;
  ByteWriter out2(again);
  WriteDefRecPiece(out2, back);
  // Comparing the bytes of a second writing covers the fields that the checks above do not look
  // at.
  EXPECT_EQ(again, bytes);
}

TEST(StartLists, FormulaRecordCarriesItsFourTexts) {
  DefRec d = Trajectory(0);
  // The kind decides whether texts follow the record: 210 writes none, 1210 writes four.
  d.kind = 1210;
  d.AllocStrings();
  d.text = {"a+1", "b", "0", "t0"};
  std::vector<std::uint8_t> bytes;
  ByteWriter out(bytes);
  WriteDefRecPiece(out, {d});
  // Each text: a 2-byte length counting its zero, the bytes, the zero.
  EXPECT_EQ(bytes.size(), 2u + 95u + (2 + 4) + (2 + 2) + (2 + 2) + (2 + 3));
  ByteReader in(bytes);
  DefList back;
  ASSERT_TRUE(ReadDefRecPiece(in, back));
  EXPECT_EQ(back[0].text[0], "a+1");
  EXPECT_EQ(back[0].text[3], "t0");
}

TEST(StartLists, EmptyListIsJustACountOfZero) {
  std::vector<std::uint8_t> bytes;
  ByteWriter out(bytes);
  WriteDefRecPiece(out, {});
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0, 0}));
  // The list starts with one record, so the reading must clear it and not merely add nothing.
  DefList back{Trajectory(1)};
  ByteReader in(bytes);
  ASSERT_TRUE(ReadDefRecPiece(in, back));
  EXPECT_TRUE(back.empty());
}

TEST(StartLists, HostilePiecesAreRefusedAndTheListKept) {
  std::vector<std::uint8_t> good;
  ByteWriter out(good);
  WriteDefRecPiece(out, {Trajectory(1)});
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  // The count reads as 65535 while three bytes follow it.
  cases.push_back({"count beyond the bytes", {0xFF, 0xFF, 1, 2, 3}});
  auto truncated = good;
  // One record takes 97 bytes with the count, so 50 ends in the middle of it.
  truncated.resize(50);
  cases.push_back({"record cut short", truncated});
  auto badSelector = good;
  // The 2 in these offsets steps over the count; the second number is the position within the
  // record.
  badSelector[2 + 85] = 40;  // field selector x
  cases.push_back({"selector past the trees", badSelector});
  auto badKind = good;
  // Low byte first, these make 0x0999 = 2457.
  badKind[2 + 30] = 0x99;
  badKind[2 + 31] = 0x09;
  cases.push_back({"unknown kind", badKind});
  auto longText = good;
  // 0x04BA = 1210, the kind with texts, so the reader goes on to the length 0x0400 appended below.
  // The 1024 bytes it announces are present, so this first text is not cut short.
  longText[2 + 30] = 0xBA;  // kind 1210
  longText[2 + 31] = 0x04;
  longText.insert(longText.end(), {0x00, 0x04});  // a 1024-byte text
  longText.resize(longText.size() + 1024, 'a');
  cases.push_back({"text longer than its field", longText});
  for (const Case& c : cases) {
    // A refused piece must leave the caller's list as it was, so it starts with a record whose x =
    // 7 can be recognised afterwards.
    DefList list{Trajectory(7)};
    ByteReader in(c.bytes);
    EXPECT_FALSE(ReadDefRecPiece(in, list)) << c.name;
    ASSERT_EQ(list.size(), 1u) << c.name;
    EXPECT_EQ(list[0].at.x, 7) << c.name;
  }
}

TEST(StartLists, PointListIsTwoPlus78PerRecordNewestFirst) {
  ExmpRec r;
  r.Init(201, 1, 20);
  for (int k = 0; k < 3; ++k) {
    ExmpPointRec p;
    p.kind = 5;
    p.coord = {static_cast<long double>(k), 0, 0, 0};
    p.label = "cero";
    // New points go to the front of the list, so after k = 0, 1, 2 the order is 2, 1, 0. The piece
    // keeps that order.
    r.AddPointOnce(p);
  }
  std::vector<std::uint8_t> bytes;
  ByteWriter out(bytes);
  WritePointListPiece(out, r.pointList);
  ASSERT_EQ(bytes.size(), 2u + 78u * 3u);
  ByteReader in(bytes);
  ExmpPointList back;
  ASSERT_TRUE(ReadPointListPiece(in, back));
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0].coord[0], 2);  // the newest first, as written
  EXPECT_EQ(back[2].label, "cero");
  ExmpPointList kept(1);
  // The count says 16 records but two bytes follow. The one record already in kept must survive
  // the refusal.
  std::vector<std::uint8_t> hostile{0x10, 0x00, 1, 2};
  ByteReader bad(hostile);
  EXPECT_FALSE(ReadPointListPiece(bad, kept));
  EXPECT_EQ(kept.size(), 1u);
}

TEST_F(Tracing, AddPointOnceKeepsOnePointPerKindWithinTolerance) {
  const int i = win.Add(kind::Explicit, {"", "x"});
  const auto at = [&](long double x, long double y) { return std::array<long double, 4>{x, y, 0, 0}; };
  // The fourth argument is how many coordinates are compared. A shift of 1e-14 counts as the same
  // point, so the label "b" is dropped and "a" stays.
  EXPECT_TRUE(win.AddPointOnce(i, 5, at(1, 2), 2, "a"));
  EXPECT_FALSE(win.AddPointOnce(i, 5, at(1 + 1e-14L, 2), 2, "b"));
  EXPECT_TRUE(win.AddPointOnce(i, 6, at(1, 2), 2, "c"));    // another kind
  EXPECT_FALSE(win.AddPointOnce(i, 6, at(1, 99), 1, "d"));  // n = 1: only x decides
  EXPECT_EQ(win.Example(i).pointList.size(), 2u);
  EXPECT_EQ(win.Example(i).pointList.front().label, "c");
  // Two of the four calls were accepted, and the refused ones did not notify the listener.
  EXPECT_EQ(win.pointsAdded, 2);
}

// ---------------------------------------------------------- projection

TEST_F(Tracing, BoxIsInclusiveWhileThe2DViewIsStrict) {
  win.View3().SetBox({-1, -1, -1}, {1, 1, 1});
  EXPECT_TRUE(win.IsInBox3({1, -1, 0}));
  EXPECT_FALSE(win.IsInBox3({1.0001L, 0, 0}));
  const LdRect v = win.View().Limits();
  // The limit itself is already outside the 2D view, whereas the corner values of the 3D box above
  // still count as inside.
  EXPECT_FALSE(win.IsPointVisible({v.xmax, 0, 0}));
  EXPECT_TRUE(win.IsPointVisible({v.xmax - 0.01L, 0, 0}));
}

TEST_F(Tracing, ProjectionCodesPickTheirCoordinates) {
  struct Case {
    std::int16_t code;
    std::uint16_t dim;
    LdPoint2 expected;
  };
  const LdPoint3 p{1, 2, 3};
  // The time 7 becomes the first coordinate for codes 9 to 12, and codes 5 and 6 pick (z, x) and
  // (y, z). Code 11 depends on the dimension: z in 3D, x in 2D. Codes 4 and 8 leave the output
  // alone, which the starting value -9 shows.
  const Case cases[] = {{3, 2, {1, 2}},  {5, 3, {3, 1}},  {6, 3, {2, 3}},  {9, 2, {7, 1}},   {10, 2, {7, 2}},
                        {11, 3, {7, 3}}, {11, 2, {7, 1}}, {12, 3, {7, 3}}, {4, 2, {-9, -9}}, {8, 3, {-9, -9}}};
  for (const Case& c : cases) {
    win.Space().SetProjection(c.code);
    win.Space().SetDimension(c.dim);
    LdPoint2 out{-9, -9};
    win.ProjectPoint(p, out, 7);
    EXPECT_EQ(out.x, c.expected.x) << c.code;
    EXPECT_EQ(out.y, c.expected.y) << c.code;
  }
}

TEST_F(Tracing, PointLevelWithTheEyeProjectsWithoutDividingByZero) {
  // The view vector (1, 0, 0): the observer one unit from the target.
  win.View3().SetBox({9, 0, 0}, {9, 0, 0});
  ASSERT_TRUE(win.View3().SetObserver({10, 0, 0}));
  LdPoint2 out{};
  win.TransformPoint3({10, 5, 0}, out);  // V . (E - p) = 0
  EXPECT_TRUE(std::isfinite(out.x));
  // The result is what a divisor of 1e-16 in place of the zero would give: 5 / 1e-16 = 5e16. It is
  // huge but finite.
  EXPECT_EQ(out.x, 1e16L * 5);
}

TEST_F(Tracing, ClipSegmentToCircle) {
  // The ends are clipped in place, so each case below needs its own pair. The results are -1 for a
  // tangent, 0 when a part or the whole lies inside, and 1 when nothing does.
  LdPoint2 a{-5, 1}, b{5, 1};
  EXPECT_EQ(win.ClipSegmentToCircle({0, 0}, 1, a, b, false), -1);  // tangent
  EXPECT_NEAR(static_cast<double>(a.x), 0, 1e-15);
  EXPECT_EQ(a.y, 1);
  LdPoint2 c{-0.1L, 0}, d{0.1L, 0};
  EXPECT_EQ(win.ClipSegmentToCircle({0, 0}, 1, c, d, false), 0);  // inside: unchanged
  EXPECT_EQ(c.x, -0.1L);
  // The chord through the centre is cut on both sides, from -5 to -1 and from 5 to 1.
  LdPoint2 e{-5, 0}, f{5, 0};
  EXPECT_EQ(win.ClipSegmentToCircle({0, 0}, 1, e, f, false), 0);
  EXPECT_NEAR(static_cast<double>(e.x), -1, 1e-15);
  EXPECT_NEAR(static_cast<double>(f.x), 1, 1e-15);
  // Its line crosses the disc but the segment lies wholly beside it.
  LdPoint2 g{3, 0}, h{5, 0};
  EXPECT_EQ(win.ClipSegmentToCircle({0, 0}, 1, g, h, false), 1);
  EXPECT_EQ(g.x, 3);
}

// A surface z = 0 over the whole plane: hides points below it from an eye above.
class PlaneOccluder : public Occluder {
 public:
  bool HiddenByCylindrical(std::int16_t, LdPoint3) override { return false; }
  bool HiddenByImplicit(std::int16_t, LdPoint3) override { return false; }
  bool HiddenByParametric(std::int16_t, LdPoint3) override { return false; }
  bool HiddenByPlane(std::int16_t, LdPoint3) override { return false; }
  // The comparison is strict, so a point with z = 0 is on the surface and not behind it, while z =
  // -1 is hidden.
  bool HiddenByExplicit(std::int16_t, LdPoint3 p) override { return p.z < 0; }
};

class SurfaceWin : public TraceWin {
 public:
  // A constructor body runs after the members are built, so occluder_ exists when its address is
  // handed over.
  SurfaceWin() { SetOccluder(&occluder_); }

 private:
  PlaneOccluder occluder_;
};

TEST(Projection, APointOnASurfaceIsNotHiddenByIt) {
  SurfaceWin win;
  win.Space().SetDimension(3);
  win.View3().Set(View3D::Flag::OcclusionEnabled, true);
  ASSERT_TRUE(win.View3().SetObserver({0, 0.001L, 10}));
  win.Add(kind::Surface, {"", "", "0"});
  EXPECT_FALSE(win.IsHiddenBySurfaces({0, 0, 0}));
  EXPECT_TRUE(win.IsHiddenBySurfaces({0, 0, -1}));
}

// --------------------------------------------------------------- tracer

TEST_F(Tracing, ImplicitCircleClosesAfterOneTurnOnTheCurve) {
  const int i = win.Add(kind::Implicit, {"", "", "x^2+y^2-4"});
  // The end time 1e9 is out of reach, so the trace has to end by noticing that the curve has
  // closed.
  DefRec& d = win.NewStartRecord(static_cast<std::int16_t>(i), {2, 0, 0}, 0, 0, 1, 0, 1, 1e9L);
  bool closed = false;
  const auto rows = Rows(i, d, &closed);
  EXPECT_TRUE(closed);
  const long double step = win.View().UnitsPerPixel().x;
  // The circumference is 4 pi, about 12.57, and a step is one pixel of 0.025, so a turn takes
  // about 503 steps. The margin of 5 per cent allows roughly 478 to 528 rows.
  const long double turn = 2 * 3.14159265358979L * 2 / step;  // steps in one turn
  EXPECT_GT(rows.size(), turn * 0.95L);
  EXPECT_LT(rows.size(), turn * 1.05L);
  for (const auto& r : rows) EXPECT_NEAR(static_cast<double>(std::hypot(r[1], r[2])), 2.0, 0.01);
  // It ends where it started.
  EXPECT_NEAR(static_cast<double>(rows.back()[1]), 2.0, 1e-12);
  EXPECT_NEAR(static_cast<double>(rows.back()[2]), 0.0, 1e-12);
}

TEST_F(Tracing, BackwardTraceRetracesTheForwardOne) {
  const int i = win.Add(kind::Trajectory, {"-y", "x"});
  // The field (-y, x) turns at unit speed, so from (1, 0) the exact solution is (cos t, sin t),
  // near (0.540, 0.841) at t = 1.
  DefRec& fwd = win.NewStartRecord(static_cast<std::int16_t>(i), {1, 0, 0}, 0, 0, 1, 0, 1, 1);
  const auto there = Rows(i, fwd);
  ASSERT_FALSE(there.empty());
  EXPECT_EQ(there.back()[0], 1);  // the last step lands on t1
  // Heun steps of one pixel: second order.
  EXPECT_NEAR(static_cast<double>(there.back()[1]), std::cos(1.0), 1e-3);
  EXPECT_NEAR(static_cast<double>(there.back()[2]), std::sin(1.0), 1e-3);
  // Starts where the forward trace ended, at t = 1 with direction -1, and so ends at t = 0. The
  // way home is held to 1e-5, tighter than the 1e-3 allowed against the exact solution.
  DefRec& back =
      win.NewStartRecord(static_cast<std::int16_t>(i), {there.back()[1], there.back()[2], 0}, 1, 0, -1, 0, 1, 1);
  const auto home = Rows(i, back);
  EXPECT_EQ(home.back()[0], 0);
  EXPECT_NEAR(static_cast<double>(home.back()[1]), 1.0, 1e-5);
  EXPECT_NEAR(static_cast<double>(home.back()[2]), 0.0, 1e-5);
  // Both ways stay on the same circle.
  for (const auto& r : home) EXPECT_NEAR(static_cast<double>(std::hypot(r[1], r[2])), 1.0, 1e-4);
}

TEST_F(Tracing, ZeroFieldAtTheStartEndsAfterTheFirstStep) {
  const int i = win.Add(kind::Trajectory, {"x", "y"});
  // The field (x, y) vanishes at the origin, so the point would stand still until t = 10 if the
  // tracer did not give up.
  DefRec& d = win.NewStartRecord(static_cast<std::int16_t>(i), {0, 0, 0}, 0, 0, 1, 0, 1, 10);
  const auto rows = Rows(i, d);
  EXPECT_LE(rows.size(), 2u);
  EXPECT_EQ(win.Trace().LastSteps(), 1);
}

TEST_F(Tracing, StepDivisorSetsTheStepLength) {
  const int i = win.Add(kind::Trajectory, {"1", "0"});
  const long double pixel = win.View().UnitsPerPixel().x;
  const struct {
    std::int16_t divisor;
    long double step;
  } cases[] = {{1, pixel}, {4, pixel / 4}, {-4, pixel * 4}, {0, pixel}};
  // A positive divisor divides the pixel step, a negative one multiplies it and 0 counts as 1.
  // With 0.025 per pixel, 4 gives 0.00625 and -4 gives 0.1.
  for (const auto& c : cases) {
    // The field is unsigned, so -4 is stored as 65532 and has to be read back as a signed number
    // to keep its meaning.
    win.Example(i).density = static_cast<std::uint16_t>(c.divisor);
    DefRec& d = win.NewStartRecord(static_cast<std::int16_t>(i), {-4, 0, 0}, 0, 0, 1, 0, 1, 0.5L);
    const auto rows = Rows(i, d);
    EXPECT_NEAR(static_cast<double>(trace::StoredStep(win.Example(i))), static_cast<double>(c.step), 1e-18)
        << c.divisor;
    // At speed 1 the difference in x between two rows equals the time step.
    EXPECT_NEAR(static_cast<double>(rows[1][1] - rows[0][1]), static_cast<double>(c.step), 1e-15) << c.divisor;
  }
}

TEST_F(Tracing, KeySStopsALongTrace) {
  const int i = win.Add(kind::Trajectory, {"-y", "x"});
  trace::StoredStep(win.Example(i)) = 0;
  win.Example(i).flags[4] = 0;  // time dependent: never closes
  DefRec& d = win.NewStartRecord(static_cast<std::int16_t>(i), {1, 0, 0}, 0, 0, 1, 0, 1, 1e9L);
  // The key is queued before the trace starts, so the tracer meets it at an early poll and leaves
  // long before its end time.
  win.InjectKey(platform::MakeKeyEvent(Qt::Key_S, Qt::NoModifier, 's'));
  std::uint16_t key = 0;
  Rows(i, d, nullptr, &key);
  EXPECT_EQ(key, TPlotWin::kStopKey);
  EXPECT_LT(win.Trace().LastSteps(), 100);
}

// A closing tolerance of no size never lets a closed curve close, nor a
// sequence whose terms are too many end: the window's stop ends each within
// a few dozen steps of being asked for, as a typed 'S' would.
TEST_F(Tracing, TheWindowsStopEndsWorkWithoutEnd) {
  win.Trace().SetClosedCurvePixels(0);
  win.SetupView();
  const int circle = win.Add(kind::Implicit, {"", "", "x^2+y^2-4"});
  const int sequence = win.Add(kind::Recursion, {"x", "y"});
  constexpr int kAllowed = 40;  // asks before the stop: some five turns of the circle
  {
    DefRec& d = win.NewStartRecord(static_cast<std::int16_t>(circle), {2, 0, 0}, 0, 0, 1, 0, 1, 1e9L);
    win.stopAfter = kAllowed;
    win.asks = 0;
    std::uint16_t key = 0;
    bool closed = false;
    Rows(circle, d, &closed, &key);
    EXPECT_FALSE(closed);
    EXPECT_EQ(key, TPlotWin::kStopKey);
    // The tracer must not ask again once it has been told to stop: 40 refusals and one yes make
    // 41.
    EXPECT_EQ(win.asks, kAllowed + 1);
    // The window is asked once in kTurns steps at the least, which bounds the work done before the
    // stop takes effect.
    EXPECT_LE(win.Trace().LastSteps(), (kAllowed + 1) * StopPoll::kTurns);
  }
  {
    DefRec d = win.MakeStartRecord(static_cast<std::int16_t>(sequence), {0.5L, 0.5L, 0}, 0, 0, 1, 0, 1, 0);
    // The formulas repeat the same point for ever. With flag 0 the number of terms is taken as
    // known, so standing still does not end the sequence and it would run through 2e9 terms.
    d.tTo = 2e9L;  // terms
    win.stopAfter = kAllowed;
    // The counter runs on from the circle's trace, so it must be reset or the first ask would
    // already be past the limit.
    win.asks = 0;
    std::string table;
    EXPECT_EQ(win.TraceSequence(*dc, static_cast<std::int16_t>(sequence), d, &table, -1, 5), TPlotWin::kStopKey);
    EXPECT_EQ(win.asks, kAllowed + 1);
    EXPECT_LE(std::count(table.begin(), table.end(), '\n'), (kAllowed + 1) * StopPoll::kTurns);
  }
}

TEST_F(Tracing, StroboscopeDrawsOnlyTheTimesOfItsInterval) {
  const int i = win.Add(kind::Trajectory, {"1", "0"});
  win.Trace().SetStroboscope(true);
  win.Trace().SetStroboInterval(0.5L);
  win.Example(i).flags[4] = 0;
  // At speed 1 from x = -4, row k holds t = 0.5k and x = -4 + 0.5k; the last, k = 3, is (1.5,
  // -2.5).
  DefRec& d = win.NewStartRecord(static_cast<std::int16_t>(i), {-4, 0, 0}, 0, 0, 1, 0, 1, 1.2L);
  const auto rows = Rows(i, d);
  // t = 0, 0.5, 1 and 1.5, the first stroboscope time beyond the end.
  ASSERT_EQ(rows.size(), 4u);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    EXPECT_NEAR(static_cast<double>(rows[k][0]), 0.5 * k, 1e-12);
    EXPECT_NEAR(static_cast<double>(rows[k][1]), -4 + 0.5 * k, 1e-9);
  }
}

TEST_F(Tracing, UpdateEndFlagStoresTheTimeReached) {
  const int i = win.Add(kind::Trajectory, {"1", "0"});
  // The right edge is 0.1 away at speed 1, so the trace leaves the view at about t = 0.1. That
  // time replaces the end 100, and the flag, set to 1 here, is cleared.
  DefRec& d = win.NewStartRecord(static_cast<std::int16_t>(i), {4.9L, 0, 0}, 0, 1, 1, 0, 1, 100);
  Rows(i, d);  // leaves the view near x = 5
  EXPECT_EQ(d.flag, 0);
  EXPECT_GT(d.tTo, 0.05L);
  EXPECT_LT(d.tTo, 0.2L);
}

// -------------------------------------------------------------- drivers

TEST_F(Tracing, ConvergentSequenceStopsAtItsFixedPoint) {
  // The fixed point is (2, 0). From (0, 4) the terms run (1, 2), (1.5, 1), (1.75, 0.5), halving
  // the distance with each step.
  const int i = win.Add(kind::Recursion, {"x/2+1", "y/2"});
  DefRec& d = win.NewSequenceStart(static_cast<std::int16_t>(i), {0, 4, 0}, 0, 1, 1000);
  d.flag = 1;  // the number of terms is not known
  std::string text;
  win.TraceSequence(*dc, static_cast<std::int16_t>(i), d, &text, -1, 12);
  std::istringstream lines(text);
  std::string line, last;
  int rows = 0;
  while (std::getline(lines, line)) {
    last = line;
    ++rows;
  }
  EXPECT_LT(rows, 100);
  std::istringstream cells(last);
  long double n = 0, x = 0, y = 0;
  cells >> n >> x >> y;
  // Steps shorter than the closed-curve tolerance count as arrived.
  const double tol = static_cast<double>(win.Trace().ClosedCurveTolerance());
  // Because the distance halves, what is left after a step is as long as the step itself. A last
  // step below the tolerance therefore leaves less than the tolerance to go, and twice that gives
  // room for rounding.
  EXPECT_NEAR(static_cast<double>(x), 2.0, 2 * tol);
  EXPECT_NEAR(static_cast<double>(y), 0.0, 2 * tol);
  EXPECT_EQ(d.tTo, n);  // the count written back
  EXPECT_EQ(d.flag, 0);
}

class CountingWin : public TraceWin {
 public:
  int passes = 0;
  // Stands in for the drawing and counts the passes of the family. The 0 returned means no key, so
  // the driver goes on to the next value.
  std::uint16_t DrawPointRecord(platform::Dc&, std::int16_t) override {
    ++passes;
    return 0;
  }
};

TEST(Drivers, FamilyWithNegativeStepsIsDrawnStepsPlusOneTimes) {
  CountingWin win;
  const int i = win.Add(kind::Trajectory, {"-y", "x"});
  ExmpRec& r = win.Example(i);
  r.sweepOn = 1;
  // The sign of the step count does not change the number of passes. From 0 to 2 in 4 steps the
  // variable takes 0, 0.5, 1, 1.5 and 2, five values, and one more increment leaves 2.5.
  r.sweepSteps = -4;
  r.sweepSlot = 1;
  r.sweepFrom = 0;
  r.sweepTo = 2;
  QImage image(10, 10, platform::Bitmap::kFormat);
  platform::Dc dc(image);
  EXPECT_EQ(win.TraceListOver(dc, static_cast<std::int16_t>(i)), 0);
  EXPECT_EQ(win.passes, 5);
  EXPECT_NEAR(static_cast<double>(win.Interp().GetVariable(1)), 2.5, 1e-15);  // left after the last pass
}

TEST_F(Tracing, SeedSearchWithAPinnedSeedIsRepeatable) {
  const int i = win.Add(kind::Implicit, {"", "", "x^2+y^2-4"});
  // The example keeps the ownership of the tree; f is a plain pointer into it.
  ExprNode* f = win.Example(i).tree[TreeZ].get();
  std::vector<LdPoint3> seeds[2];
  for (auto& run : seeds) {
    // Seeding again before each run restarts the random numbers, so the five points must agree
    // exactly, not just within a tolerance.
    SeedRandom(1);
    for (int k = 0; k < 5; ++k) {
      LdPoint3 p{};
      ASSERT_TRUE(win.FindSeedPoint(f, {-2.5L, -2.5L, 0}, {5, 5, 0}, p));
      EXPECT_NEAR(static_cast<double>(std::hypot(p.x, p.y)), 2.0, 1e-4);
      run.push_back(p);
    }
  }
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(seeds[0][k].x, seeds[1][k].x);
    EXPECT_EQ(seeds[0][k].y, seeds[1][k].y);
  }
  // The expression is at least 1 everywhere, so there is no zero to find and the search has to end
  // by itself with false.
  const int pos = win.Add(kind::Implicit, {"", "", "x^2+y^2+1"});
  LdPoint3 p{};
  EXPECT_FALSE(win.FindSeedPoint(win.Example(pos).tree[TreeZ].get(), {-5, -5, 0}, {10, 10, 0}, p));
}

TEST_F(Tracing, PixelOfColorLooksAtTheThreeByThreeAround) {
  // The image is filled with the background colour. Without a colour to look for, a pixel that
  // differs from it counts as a hit.
  image.fill(win.DeviceColor(win.ColorSlot()[0]));
  platform::Point px{};
  ASSERT_TRUE(win.WorldToPixelPoint({1, 1}, px));
  EXPECT_FALSE(win.IsPixelOfColor(*dc, {1, 1, 0}, nullptr));
  // A diagonal neighbour is the farthest pixel that the three by three square still covers.
  dc->SetPixel(px.x + 1, px.y - 1, platform::ColorRef(0x0000FF));
  EXPECT_TRUE(win.IsPixelOfColor(*dc, {1, 1, 0}, nullptr));
  const platform::ColorRef red = dc->GetPixel(px.x + 1, px.y - 1);
  EXPECT_TRUE(win.IsPixelOfColor(*dc, {1, 1, 0}, &red));
  EXPECT_FALSE(win.IsPixelOfColor(*dc, {-1, -1, 0}, &red));
  EXPECT_FALSE(win.IsPixelOfColor(*dc, {50, 50, 0}, nullptr));  // outside the view
}

// The test window draws an implicit curve and a trajectory through the
// tracer: their pixels appear on the screen where the curves run.
TEST(Drivers, TestWindowDrawsImplicitCurvesAndTrajectories) {
  platform::SetTestMode(true);
  kvtest::CurveWin win;
  win.Create();
  win.SetClientSize(kSize, kSize);
  win.SetViewCentre(0, 0, 5);
  win.AddItem(kind::Implicit, -5, 5, "", "", "x^2+y^2-4");
  win.CompileExample(win.Inventory().LastUsed());
  win.AddItem(kind::Trajectory, -5, 5, "-y", "x");
  win.CompileExample(win.Inventory().LastUsed());
  // The marker takes the pen of example 1 before its start record is made, so that the trace
  // appears in the colour that inked() looks up for that example.
  win.Pens().SetMarker(static_cast<std::int16_t>(win.Example(1).pen.a));
  // The end time is 2 pi, one full turn at unit angular speed, so the trace passes all 16
  // directions probed below.
  win.NewStartRecord(1, {3.5L, 0, 0}, 0, 0, 1, 0, 1, 2 * 3.14159265L);
  SeedRandom(1);
  QImage screen(kSize, kSize, platform::Bitmap::kFormat);
  platform::Dc dc(screen);
  win.Paint(dc);
  EXPECT_FALSE(win.Example(0).defList.empty());  // seeds were kept as start records
  auto inked = [&](long double r, int example) {
    const platform::ColorRef colour = win.ResolveColor(win.Example(example).pen.a, true);
    int found = 0;
    for (int k = 0; k < 16; ++k) {
      const long double a = k * 3.14159265L / 8;
      platform::Point px{};
      win.WorldToPixelPoint({r * std::cos(a), r * std::sin(a)}, px);
      bool hit = false;
      // One pixel of slack each way absorbs the rounding of the curve and of the probe.
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) hit = hit || dc.GetPixel(px.x + dx, px.y + dy) == colour;
      found += hit ? 1 : 0;
    }
    return found;
  };
  EXPECT_EQ(inked(2, 0), 16);
  EXPECT_EQ(inked(3.5L, 1), 16);
  // No curve has radius 1, so this shows that the probe does not report ink where there is none.
  EXPECT_EQ(inked(1, 0), 0);
}

// Each kind's equation dialog comes back where it was left, whatever its
// code: a kind added later has a place of its own, as has a code no kind has.
TEST(Drivers, EachKindKeepsItsOwnDialogPosition) {
  ToolDefaults tools;
  const std::uint16_t codes[] = {201, 212, 219, 220, 299, 301, 317, 320, 401, 420, 999, 0};
  // The places are all written before the first is read. If 201 and 212 shared one, the first
  // check would find 212 in place of 201.
  for (std::uint16_t code : codes) tools.DialogPosition(code) = {code, code + 1};
  for (std::uint16_t code : codes) {
    EXPECT_EQ(tools.DialogPosition(code).x, code) << code;
    EXPECT_EQ(tools.DialogPosition(code).y, code + 1) << code;
  }
  EXPECT_EQ(tools.DialogPosition(221).x, -1);  // never placed
}

TEST(Drivers, FormatOdePointDescribesTheRecord) {
  TraceWin win;
  DefRec d;
  d.Init(210, 0, 1, 2, 0, 0, 0);
  d.at = {1, 2, 0};
  d.tTo = 3;
  const std::string text = win.FormatOdePoint(d, 2);
  // rfind with position 0 asks that the text begin this way: the point with 2 decimals, then the
  // start time 0. The end time 3 comes later.
  EXPECT_EQ(text.rfind("(1.00,2.00) t = 0.00 ", 0), 0u) << text;
  EXPECT_NE(text.find("t = 3.00"), std::string::npos) << text;
}

}  // namespace
