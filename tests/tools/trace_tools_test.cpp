// The curve and trajectory trace dialogs, the records they derive (Taylor
// polynomials, tangent lines, marked points, trajectory points and vectors,
// tangent planes), the point lists and the distance dialog.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/Clipboard.h"
#include "platform/Codepage.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "tool_test_window.h"
#include "tools/TDistDlg.h"
#include "tools/TManyPtDlg.h"
#include "tools/TPtListDlg.h"
#include "tools/TTraceDlg.h"
#include "tools/TTraceTrajDlg.h"

namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;
// Every trace dialog on a curve in these tests is built with this list. The trailing -1 is no kind
// of curve; the other kind lists below end with it too.
const TComboDlg::KindList kCurves{kind::Explicit, kind::Polar, kind::Parametric, -1};

// Taking the messages also empties the log, so a test that reads it after each step sees just what
// that step reported. The texts are kept in code page 1252, and the conversion lets them match the
// UTF-8 literals here, such as "fuera de límites".
std::vector<std::string> Logged() {
  std::vector<std::string> out;
  for (const auto& m : platform::MessageLog::Take()) out.push_back(platform::Cp1252ToUtf8(m.text));
  return out;
}

// Tree `slot` of record i with the variable of `letterSlot` at v.
long double ValueAt(kvtest::ToolWin& w, int i, int slot, long double v, int letterSlot = VarTable::SlotX) {
  return w.At(i, slot, v, letterSlot);
}

// A trajectory x' = fx, y' = fy with one start point at `at`, times [0, 5].
std::int16_t AddTrajectory(kvtest::ToolWin& w, const std::string& fx, const std::string& fy, LdPoint2 at) {
  const std::int16_t i = w.Add(kind::Trajectory, {fx, fy});
  // The start point goes into the trajectory's own defList, where callers fetch it with front().
  // It takes no place in the inventory, so the next record added still lands at i + 1.
  w.NewStartRecord(i, {at.x, at.y, 0}, 0, 0, 1, 0, 1, 5);
  return i;
}

// ------------------------------------------------------------ Taylor polynomials

TEST(TaylorRecord, ApproximatesTheCurveAroundThePoint) {
  // The expected values are worked out by hand from the Taylor sum. For x^3 of degree 3 about 2,
  // at x = -1, the terms are 8 - 36 + 54 - 27 = -1. For exp(x) of degree 9 the value is the sum of
  // 1/k! for k from 0 to 9, about 3e-7 short of e, so the 1e-12 tolerance tells the polynomial
  // from the function itself.
  struct Case {
    const char* f;
    int degree;
    const char* a;
    long double x;
    long double expected;
  } cases[] = {
      {"sin(x)", 3, "0", 0.5L, 0.5L - 0.125L / 6},    // 0.4791667
      {"sin(x)", 0, "0.7", 3.0L, std::sin(0.7L)},     // the line y = f(a)
      {"x^3", 1, "1", 2.0L, 1 + 3 * 1.0L},            // the tangent line
      {"x^3", 3, "2", -1.0L, -1.0L},                  // exact for a cubic
      {"exp(x)", 9, "0", 1.0L, 2.7182815255731922L},  // the highest degree offered
  };
  for (const Case& c : cases) {
    // A fresh window for each case starts with an empty inventory, so one case's records cannot
    // shift the indexes of the next.
    kvtest::ToolWin w;
    const auto f = w.Add(kind::Explicit, {"", c.f});
    w.AddTaylorRecord(f, c.degree, c.a);
    ASSERT_EQ(w.Inventory().LastUsed(), f + 1) << c.f;
    const ExmpRec& r = w.Example(w.Inventory().LastUsed());
    EXPECT_EQ(r.derivation, TPlot11Win::kCodeTaylor);
    EXPECT_EQ(r.parentA, f);
    EXPECT_NEAR(static_cast<double>(ValueAt(w, w.Inventory().LastUsed(), TreeY, c.x)), static_cast<double>(c.expected), 1e-12)
        << c.f << " degree " << c.degree;
  }
}

TEST(TaylorRecord, FollowsAParameterInItsPoint) {
  kvtest::ToolWin w;
  const auto f = w.Add(kind::Explicit, {"", "x^2"});
  w.Interp().SetVariable(1, 1);  // A
  w.AddTaylorRecord(f, 1, "A");
  const auto i = w.Inventory().LastUsed();
  EXPECT_NEAR(static_cast<double>(ValueAt(w, i, TreeY, 0)), -1, 1e-12);  // 1 + 2(x - 1)
  // The record is not rebuilt here. The same trees must give the new value, which shows that the
  // point "A" stays an expression and is not frozen at its value of 1 when the record was made.
  w.Interp().SetVariable(1, 2);
  EXPECT_NEAR(static_cast<double>(ValueAt(w, i, TreeY, 0)), -4, 1e-12);  // 4 + 4(x - 2)
}

// A refusal has to leave two traces: one message in the log, and an inventory whose last index is
// still that of the curve.
TEST(TaylorRecord, RefusesWhatItCannotApproximate) {
  kvtest::ToolWin w;
  const auto f = w.Add(kind::Explicit, {"", "x^2"});
  w.Example(f).derivation = 101;  // made by a reflection
  w.AddTaylorRecord(f, 2, "0");
  EXPECT_EQ(w.Inventory().LastUsed(), f);
  EXPECT_EQ(Logged(), std::vector<std::string>{"no puedo aproximar esto"});

  // The derivation is put back first so that the second refusal can only come from the text of the
  // point.
  w.Example(f).derivation = 0;
  w.AddTaylorRecord(f, 2, "1+");  // a point that does not compile
  EXPECT_EQ(w.Inventory().LastUsed(), f);
  EXPECT_EQ(Logged(), std::vector<std::string>{"no entiendo"});
}

TEST(TangentLineRecord, ParametricCurveGetsItsTangentLine) {
  kvtest::ToolWin w;
  const auto c = w.Add(kind::Parametric, {"cos(t)", "sin(t)"}, 0, 2 * kPi);
  // Degree 5 is asked for on purpose: a parametric curve still gets a straight line. At t = pi/2
  // the circle is at (0, 1) with velocity (-1, 0).
  w.AddTaylorRecord(c, 5, "pi/2");
  ASSERT_EQ(w.Inventory().LastUsed(), c + 1);
  const auto i = w.Inventory().LastUsed();
  const ExmpRec& r = w.Example(i);
  EXPECT_EQ(r.kind, kind::Parametric);
  EXPECT_EQ(r.derivation, TPlot11Win::kCodeTangentLine);
  // The line has its own range of T, from -5 to 5, and does not take over the curve's 0 to 2 pi.
  EXPECT_EQ(r.domainLow.x, -5);
  EXPECT_EQ(r.domainHigh.x, 5);
  // (0, 1) + T (-1, 0)
  EXPECT_NEAR(static_cast<double>(ValueAt(w, i, TreeX, 2, VarTable::SlotT)), -2, 1e-12);
  EXPECT_NEAR(static_cast<double>(ValueAt(w, i, TreeY, 2, VarTable::SlotT)), 1, 1e-12);
}

// ------------------------------------------------------------ marked points

TEST(MarkedPointRecord, FollowsItsCurve) {
  kvtest::ToolWin w;
  const auto f = w.Add(kind::Explicit, {"", "A*x^2"});
  w.Interp().SetVariable(1, 1);
  w.AddMarkedPointRecord(f, "3");
  const auto i = w.Inventory().LastUsed();
  ASSERT_EQ(i, f + 1);
  EXPECT_EQ(w.Example(i).kind, kind::Point);
  LdPoint3 p{};
  ASSERT_TRUE(w.EvalPointOfExample(i, p));
  EXPECT_NEAR(static_cast<double>(p.x), 3, 1e-15);
  // Neighbouring doubles around 9 lie about 1.8e-15 apart, so this tolerance in effect demands
  // equality once the value has been cast.
  EXPECT_NEAR(static_cast<double>(p.y), 9, 1e-15);
  // Only the variable changes, not the record. The mark is worked out again through the curve, so
  // at x = 3 its height goes from 1 * 9 to 2 * 9 = 18.
  w.Interp().SetVariable(1, 2);
  ASSERT_TRUE(w.EvalPointOfExample(i, p));
  EXPECT_NEAR(static_cast<double>(p.y), 18, 1e-15);
}

// ------------------------------------------------------------ the trace dialog

TEST(TraceDialog, CurvatureOfAParabolaAndACircle) {
  // The curvatures follow from |y''| / (1 + y'^2)^(3/2) for the parabola, which at x = 0 is 2 / 1
  // = 2, and from 1 / radius for the circles: 1 for the unit circle and 0.5 for r = 2.
  struct Case {
    std::uint16_t kind;
    std::initializer_list<std::string> texts;
    long double lo, hi;
    const char* value;
    long double curvature;
  } cases[] = {
      {kind::Explicit, {"", "x^2"}, -5, 5, "0", 2},
      {kind::Parametric, {"cos(t)", "sin(t)"}, 0, 2 * kPi, "1", 1},
      {kind::Polar, {"", "", "2"}, 0, 2 * kPi, "1", 0.5L},
  };
  for (const Case& c : cases) {
    kvtest::ToolWin w;
    w.Add(c.kind, c.texts, c.lo, c.hi);
    // The dialog works on the window it is given, so the window is declared first and is destroyed
    // last.
    TTraceDlg d(w, "TRACE", nullptr, kCurves);
    ASSERT_TRUE(d.Create());
    ASSERT_TRUE(d.UserSetCheck(TTraceDlg::kTangents, 1));
    ASSERT_TRUE(d.UserSetText(TTraceDlg::kValueEdit, c.value));
    ASSERT_TRUE(d.Press(platform::Dialog::kIdOk));
    EXPECT_TRUE(d.Readout().CurvatureDefined);
    EXPECT_NEAR(static_cast<double>(d.Readout().Curvature), static_cast<double>(c.curvature), 1e-12) << c.kind;
    const std::string rate = platform::Cp1252ToUtf8(d.GetText(TTraceDlg::kRateText));
    // The number is formatted by the window itself, so this check depends on the label and on the
    // readout but not on how many digits the window shows.
    EXPECT_NE(rate.find("curvatura: " + w.FormatNumber(d.Readout().Curvature)), std::string::npos) << rate;
    d.DestroyWindow();
  }
}

TEST(TraceDialog, ScrollEndsAreTheDomainEnds) {
  kvtest::ToolWin w;
  // Neither -3.3 nor 7.1 has an exact binary form. A position computed as low + k * step could
  // miss an end in the last bit, and the exact comparisons below would notice it.
  w.Add(kind::Explicit, {"", "x*sin(x)"}, -3.3L, 7.1L);
  TTraceDlg d(w, "TRACE", nullptr, kCurves);
  ASSERT_TRUE(d.Create());
  const long double lo = w.Example(0).domainLow.x;
  const long double hi = w.Example(0).domainHigh.x;
  ASSERT_TRUE(d.UserScroll(TTraceDlg::kScrollBar, 0));
  EXPECT_EQ(d.Readout().P.x, lo);
  ASSERT_TRUE(d.UserScroll(TTraceDlg::kScrollBar, w.Animation().SliderSteps()));
  EXPECT_EQ(d.Readout().P.x, hi);
  EXPECT_EQ(d.GetText(TTraceDlg::kPointText), "y = " + w.FormatNumber(hi * std::sin(hi)) + "\r\n");
  // Half the steps must fall on the middle of the domain, (-3.3 + 7.1) / 2 = 1.9. This needs an
  // even number of steps, since an odd one would be rounded down. Only the ends are compared
  // exactly.
  ASSERT_TRUE(d.UserScroll(TTraceDlg::kScrollBar, w.Animation().SliderSteps() / 2));
  EXPECT_NEAR(static_cast<double>(d.Readout().P.x), static_cast<double>((lo + hi) / 2), 1e-15);
  d.DestroyWindow();
}

TEST(TraceDialog, TypedValuesOutsideTheDomainAreRefused) {
  kvtest::ToolWin w;
  w.Add(kind::Explicit, {"", "x^2"}, -2, 3);
  TTraceDlg d(w, "TRACE", nullptr, kCurves);
  ASSERT_TRUE(d.Create());
  // Both ends of the domain belong to it. The order matters for what follows: 3 comes last, so the
  // slider is left at its final step and the readout at 3^2 = 9.
  for (const char* ok : {"-2", "3"}) {
    ASSERT_TRUE(d.UserSetText(TTraceDlg::kValueEdit, ok));
    ASSERT_TRUE(d.Press(platform::Dialog::kIdOk));
    EXPECT_TRUE(Logged().empty()) << ok;
  }
  EXPECT_EQ(d.ScrollPosition(TTraceDlg::kScrollBar), w.Animation().SliderSteps());
  EXPECT_EQ(d.Readout().P.y, 9);
  // These values miss the domain by only 1e-6 and 1e-7, so a generous rounding margin in the limit
  // check would let them through. The readout must keep the 9 of the last accepted value.
  for (const char* bad : {"3.000001", "-2.0000001"}) {
    ASSERT_TRUE(d.UserSetText(TTraceDlg::kValueEdit, bad));
    ASSERT_TRUE(d.Press(platform::Dialog::kIdOk));
    EXPECT_EQ(Logged(), std::vector<std::string>{"fuera de límites"}) << bad;
    EXPECT_EQ(d.Readout().P.y, 9) << "nothing moves";
  }
  // Here the text fails to compile, which is a different case from being out of range. Only the
  // number of messages is checked, not the wording.
  ASSERT_TRUE(d.UserSetText(TTraceDlg::kValueEdit, "1+"));
  ASSERT_TRUE(d.Press(platform::Dialog::kIdOk));
  EXPECT_EQ(Logged().size(), 1u);
  d.DestroyWindow();
}

TEST(TraceDialog, SecantReadsUndefinedUntilThePointMoves) {
  kvtest::ToolWin w;
  w.Add(kind::Parametric, {"t", "t^2"}, 0, 4);
  TTraceDlg d(w, "TRACE", nullptr, kCurves);
  ASSERT_TRUE(d.Create());
  // The domain is [0, 4], so position 25 gives t = 1 and position 75 gives t = 3 only while the
  // slider has 100 steps. Both literals have to change if that number does.
  ASSERT_TRUE(d.UserScroll(TTraceDlg::kScrollBar, 25));  // t = 1
  // The box is checked after the move because the secant's base is the point where the dialog
  // stands at that moment. With the base at t = 0 the average velocity at t = 3 would be (1, 3),
  // not (1, 4).
  ASSERT_TRUE(d.UserSetCheck(TTraceDlg::kSecants, 1));   // base at t = 1
  // The point still sits on the base, so no time has passed and an average velocity has no value.
  EXPECT_EQ(platform::Cp1252ToUtf8(d.GetText(TTraceDlg::kRateText)), "velocidad: indefinido\r\nvelocidad: indefinido");
  ASSERT_TRUE(d.UserScroll(TTraceDlg::kScrollBar, 75));  // t = 3
  // The average velocity ((3, 9) - (1, 1)) / 2.
  EXPECT_NEAR(static_cast<double>(d.Readout().D.x), 1, 1e-15);
  EXPECT_NEAR(static_cast<double>(d.Readout().D.y), 4, 1e-15);
  EXPECT_NE(d.GetText(TTraceDlg::kRateText).find("[ " + w.FormatNumber(1) + " , " + w.FormatNumber(4) + " ]"),
            std::string::npos);
  d.DestroyWindow();
}

TEST(TraceDialog, AddsATaylorPolynomialAndAMarkedPoint) {
  kvtest::ToolWin w;
  const auto f = w.Add(kind::Explicit, {"", "x*sin(x)"});
  TTraceDlg d(w, "TRACE", nullptr, kCurves);
  ASSERT_TRUE(d.Create());
  // The selection is by index, and index 2 must come back as degree 2 in misc1 below. The list of
  // degrees therefore starts at 0.
  ASSERT_TRUE(d.UserSelect(TTraceDlg::kDegreeCombo, {2}));
  ASSERT_TRUE(d.UserSetText(TTraceDlg::kValueEdit, "1"));
  ASSERT_TRUE(d.Press(TTraceDlg::kCmTaylor));
  ASSERT_EQ(w.Inventory().LastUsed(), f + 1);
  EXPECT_EQ(w.Example(w.Inventory().LastUsed()).misc1, 2);
  ASSERT_TRUE(d.UserSetText(TTraceDlg::kValueEdit, "2"));
  ASSERT_TRUE(d.Press(TTraceDlg::kCmMarkPoint));
  ASSERT_EQ(w.Inventory().LastUsed(), f + 2);
  EXPECT_EQ(w.Example(w.Inventory().LastUsed()).derivation, TPlot11Win::kCodeMarkedPoint);
  // The new records are listed and the dialog stays on its curve.
  EXPECT_EQ(d.ChosenRecord(), f);
  d.DestroyWindow();
}

TEST(TraceDialog, UndefinedPointAddsNoMarkAndFullInventoryGraysTheButtons) {
  kvtest::ToolWin w;
  const auto f = w.Add(kind::Explicit, {"", "sqrt(x)"});
  TTraceDlg d(w, "TRACE", nullptr, kCurves);
  ASSERT_TRUE(d.Create());
  // The value -1 is within the default domain [-5, 5], so it passes the limit check. The point is
  // undefined only because sqrt(-1) has no real value.
  ASSERT_TRUE(d.UserSetText(TTraceDlg::kValueEdit, "-1"));
  ASSERT_TRUE(d.Press(platform::Dialog::kIdOk));
  EXPECT_NE(platform::Cp1252ToUtf8(d.GetText(TTraceDlg::kPointText)).find("indefinido"), std::string::npos);
  ASSERT_TRUE(d.Press(TTraceDlg::kCmMarkPoint));
  EXPECT_EQ(w.Inventory().LastUsed(), f);

  while (w.Inventory().HasRoom()) w.Add(kind::Explicit, {"", "x"});
  // The loop fills the inventory through the window and not through the dialog, so the dialog is
  // told to refill its list before its buttons are examined.
  d.RefillCombo();
  EXPECT_FALSE(d.IsControlEnabled(TTraceDlg::kCmTaylor));
  EXPECT_FALSE(d.IsControlEnabled(TTraceDlg::kCmMarkPoint));
  d.DestroyWindow();
}

// ------------------------------------------------------------ trajectories

TEST(TrajectoryRecords, AVanishingFieldKeepsTheDefaultSpan) {
  // The calls below ask for a length of 3 at a speed of 0. The span is normally length / speed,
  // which has no value here, so the record must keep the span that belongs to its code: 0 to 1 for
  // a vector, -2 to 2 for a line.
  struct Case {
    std::uint16_t code;
    long double low, high;
  } cases[] = {{TPlot11Win::kCodeTrajVector, 0, 1}, {TPlot11Win::kCodeTrajLine, -2, 2}};
  for (const Case& c : cases) {
    kvtest::ToolWin w;
    const auto i = AddTrajectory(w, "0", "0", {1, 1});
    const DefRec start = w.Example(i).defList.front();
    w.AddTrajVectorRecord(i, start, 1, 3, 0, c.code);
    ASSERT_EQ(w.Inventory().LastUsed(), i + 1);
    const ExmpRec& r = w.Example(w.Inventory().LastUsed());
    EXPECT_EQ(r.domainLow.x, c.low) << c.code;
    EXPECT_EQ(r.domainHigh.x, c.high) << c.code;
  }
}

TEST(TrajectoryRecords, PointAndVectorAtTheTimeReached) {
  kvtest::ToolWin w;
  const auto i = AddTrajectory(w, "1", "2", {1, 0});
  const DefRec start = w.Example(i).defList.front();
  // Starting from (1, 0) with the constant field (1, 2), time 2 leads to (1 + 2, 0 + 4) = (3, 4).
  w.AddTrajPointRecord(i, start, 2);
  ASSERT_EQ(w.Inventory().LastUsed(), i + 1);
  LdPoint3 p{};
  ASSERT_TRUE(w.EvalPointOfExample(w.Inventory().LastUsed(), p));
  EXPECT_NEAR(static_cast<double>(p.x), 3, 1e-9);
  EXPECT_NEAR(static_cast<double>(p.y), 4, 1e-9);

  // A vector of length 1 along F = (1, 2) from that point.
  const long double speed = std::sqrt(5.0L);
  // The vector's parameter is time, so a length of 1 ends at T = 1 / sqrt(5), about 0.447. The
  // checks at T = 1 lie beyond that end: they evaluate the trees directly and expect the point
  // plus one whole field vector, (3 + 1, 4 + 2) = (4, 6).
  w.AddTrajVectorRecord(i, start, 2, 1, speed, TPlot11Win::kCodeTrajVector);
  const auto v = w.Inventory().LastUsed();
  EXPECT_NEAR(static_cast<double>(w.Example(v).domainHigh.x), static_cast<double>(1 / speed), 1e-15);
  EXPECT_NEAR(static_cast<double>(ValueAt(w, v, TreeX, 1, VarTable::SlotT)), 4, 1e-9);
  EXPECT_NEAR(static_cast<double>(ValueAt(w, v, TreeY, 1, VarTable::SlotT)), 6, 1e-9);
}

TEST(TrajectoryRecords, HugeStartCoordinatesReadBackExactly) {
  kvtest::ToolWin w;
  const auto i = AddTrajectory(w, "0", "0", {1e300L, -1.0L / 3});
  DefRec start = w.Example(i).defList.front();
  // start is a copy, so the trajectory in the window keeps its own start time.
  start.tFrom = 1e-300L;
  ExmpRec r;
  r.Init(kind::Point, 0, 50);
  w.CopyTraceFields(start, r, i, 1);
  // The four texts hold x, y, z and the start time, in that order. Each must fit in 40 characters
  // and still carry enough digits to give back the same long double, which is hardest for -1/3.
  const long double expected[] = {1e300L, -1.0L / 3, 0, 1e-300L};
  for (int k = 0; k < 4; ++k) {
    EXPECT_LE(r.text[static_cast<std::size_t>(k)].size(), 40u);
    // The value -7 is none of the expected ones, so an evaluation that reported success without
    // storing a result would be caught.
    long double back = -7;
    ASSERT_EQ(w.EvalConstant(r.text[static_cast<std::size_t>(k)], back), 0) << r.text[static_cast<std::size_t>(k)];
    EXPECT_EQ(back, expected[k]) << r.text[static_cast<std::size_t>(k)];
  }
}

TEST(TrajectoryTraceDialog, FollowsTheTimeAndAddsItsRecords) {
  kvtest::ToolWin w;
  const auto i = AddTrajectory(w, "1", "0", {0, 0});
  TTraceTrajDlg d(w, "TRACETRAJ", nullptr, {kind::Trajectory, -1});
  ASSERT_TRUE(d.Create());
  ASSERT_EQ(d.ListCount(TTraceTrajDlg::kStartList), 1);
  // The start record covers times 0 to 5 and x grows by 1 per unit of time, so the far end of the
  // slider reads x = 5.
  ASSERT_TRUE(d.UserScroll(TTraceTrajDlg::kScrollBar, w.Animation().SliderSteps()));
  EXPECT_NEAR(static_cast<double>(d.Readout().p.x), 5, 1e-9);
  EXPECT_EQ(d.Readout().F.x, 1);
  // With lengths off, the typed length plays no part and the vector spans one unit of time. With
  // lengths on, a length of 0 is refused and no record is added.
  ASSERT_TRUE(d.UserSetCheck(TTraceTrajDlg::kLengths, 0));
  ASSERT_TRUE(d.Press(TTraceTrajDlg::kCmVector));
  ASSERT_EQ(w.Inventory().LastUsed(), i + 1);
  EXPECT_EQ(w.Example(w.Inventory().LastUsed()).domainHigh.x, 1) << "one unit of time";

  ASSERT_TRUE(d.UserSetCheck(TTraceTrajDlg::kLengths, 1));
  ASSERT_TRUE(d.UserSetText(TTraceTrajDlg::kLengthEdit, "0"));
  ASSERT_TRUE(d.Press(TTraceTrajDlg::kCmLine));
  EXPECT_EQ(Logged(), std::vector<std::string>{"fuera de límites"});
  EXPECT_EQ(w.Inventory().LastUsed(), i + 1);
  d.DestroyWindow();
}

TEST(TrajectoryTraceDialog, WithoutStartPointsAsksForOne) {
  kvtest::ToolWin w;
  // The trajectory is added without a start record, so the dialog finds its kind of example but
  // nothing to follow.
  w.Add(kind::Trajectory, {"1", "0"});
  TTraceTrajDlg d(w, "TRACETRAJ", nullptr, {kind::Trajectory, -1});
  ASSERT_TRUE(d.Create());
  EXPECT_EQ(d.GetText(TTraceTrajDlg::kPointText), "seleccione algo");
  EXPECT_FALSE(d.IsControlVisible(TTraceTrajDlg::kScrollBar));
  for (int id : {TTraceTrajDlg::kCmPoint, TTraceTrajDlg::kCmVector, TTraceTrajDlg::kCmLine})
    EXPECT_FALSE(d.IsControlEnabled(id));
  d.DestroyWindow();
}

// ------------------------------------------------------------ tangent planes

TEST(TangentPlaneRecord, CylindricalSurfacePlaneTouchesTheSurface) {
  kvtest::ToolWin w;
  w.Space().SetDimension(3);
  const auto s = w.Add(kind::CylSurface, {"", "", "r"});
  w.AddTangentPlaneRecord(s, 1, kPi / 2, 0, 0);
  ASSERT_EQ(w.Inventory().LastUsed(), s + 1);
  const auto i = w.Inventory().LastUsed();
  EXPECT_EQ(w.Example(i).derivation, TPlot11Win::kCodeTangentPlane);
  // The plane's point at (T, U).
  auto at = [&](long double t, long double u, int first) {
    // T and U occupy neighbouring variable slots. The three coordinates likewise come from
    // neighbouring trees, beginning at the one passed as `first`.
    w.Interp().SetVariable(VarTable::SlotT, t);
    w.Interp().SetVariable(VarTable::SlotT + 1, u);
    LdPoint3 q{};
    long double* out[3] = {&q.x, &q.y, &q.z};
    for (int c = 0; c < 3; ++c) {
      ExprNode* tree = w.Example(i).tree[static_cast<std::size_t>(first + c)].get();
      // This cannot be an ASSERT: those leave with a plain return, which a lambda returning a
      // point does not allow. The null test below does the early exit instead.
      EXPECT_NE(tree, nullptr);
      if (tree == nullptr || !w.Interp().Evaluate(tree)) return q;
      *out[c] = tree->value.re;
    }
    return q;
  };
  // It passes through the surface point (r cos t, r sin t, r) = (0, 1, 1)...
  const LdPoint3 p = at(0, 0, TreeDx);
  EXPECT_NEAR(static_cast<double>(p.x), 0, 1e-15);
  EXPECT_NEAR(static_cast<double>(p.y), 1, 1e-15);
  EXPECT_NEAR(static_cast<double>(p.z), 1, 1e-15);
  // ...and its normal is at right angles to the surface's tangents there,
  // (0, 1, 1) along r and (-1, 0, 0) along t.
  const LdPoint3 o = at(0, 0, TreeX);
  // One unit of T and one unit of U away from the origin o give two directions in the plane, and
  // their cross product is its normal.
  const LdPoint3 a = at(1, 0, TreeX);
  const LdPoint3 b = at(0, 1, TreeX);
  LdPoint3 n{};
  LdPoint3::Cross(n, {a.x - o.x, a.y - o.y, a.z - o.z}, {b.x - o.x, b.y - o.y, b.z - o.z});
  // A zero normal would satisfy both right-angle checks below without proving anything, so it is
  // ruled out first.
  ASSERT_GT(LdPoint3::Dot(n, n), 0.1L);
  EXPECT_NEAR(static_cast<double>(LdPoint3::Dot(n, {0, 1, 1})), 0, 1e-15);
  EXPECT_NEAR(static_cast<double>(LdPoint3::Dot(n, {-1, 0, 0})), 0, 1e-15);
}

// ------------------------------------------------------------ point lists

TEST(PointList, ScansTheNumbersOfItsText) {
  // Blanks, commas and semicolons separate the numbers, and empty pieces or words are skipped. A
  // piece that is not wholly a number is dropped entirely: "1.2.3", "5-6", "-" and "." yield
  // nothing, which leaves only -4. An empty text still makes a record, with a count of 0.
  struct Case {
    const char* text;
    std::vector<long double> values;
  } cases[] = {
      {"1 2 3", {1, 2, 3}},
      {"-1.5;2.25,,abc 7", {-1.5L, 2.25L, 7}},
      {"1.2.3 5-6 - . -4", {-4}},
      {"", {}},
  };
  for (const Case& c : cases) {
    kvtest::ToolWin w;
    const auto f = w.Add(kind::Explicit, {"", "x^2"});
    ASSERT_TRUE(TPtListDlg::AddPointListRecord(w, f, c.text, 2));
    const ExmpRec& r = w.Example(w.Inventory().LastUsed());
    // The count is asserted before the loop so that a short list stops the test before any value
    // is compared.
    ASSERT_EQ(r.listCount, c.values.size()) << c.text;
    for (std::size_t k = 0; k < c.values.size(); ++k) EXPECT_EQ(r.values[k], c.values[k]) << c.text;
  }
}

TEST(PointList, KeepsAtMostItsBufferOfValues) {
  kvtest::ToolWin w;
  const auto f = w.Add(kind::Explicit, {"", "x"});
  ASSERT_TRUE(TPtListDlg::AddPointListRecord(w, f, "0", 2));
  const auto i = w.Inventory().LastUsed();
  std::string many;
  // The text must hold at least ListValues numbers for the limit to be reached. The surplus is
  // dropped and drawing still succeeds.
  for (int k = 0; k < 200; ++k) many += "1 ";
  w.Example(i).text[TextFourth] = many;  // longer than any text field holds
  ASSERT_TRUE(w.DrawPointList(i));
  EXPECT_EQ(w.Example(i).listCount, ExmpRec::ListValues);
  EXPECT_EQ(w.Example(i).values.size(), ExmpRec::ListValues);
}

TEST(PointListDialog, ChecksTheSizeAndClosesItsColourWindow) {
  kvtest::ToolWin w;
  w.Create();
  const auto f = w.Add(kind::Parametric, {"t", "t"});
  TPtListDlg d(w, "PTLIST", nullptr, {kind::Explicit, kind::Polar, kind::Parametric, kind::SpaceCurve, -1});
  ASSERT_TRUE(d.Create());
  EXPECT_EQ(d.GetText(TPtListDlg::kValueLabel), "t =");
  ASSERT_TRUE(d.UserSetText(TPtListDlg::kListEdit, "1 2"));
  // A size of 101 is refused while 0 is accepted further down. The dialog for many points differs
  // in this: there a size of 0 is out of range.
  ASSERT_TRUE(d.UserSetText(TPtListDlg::kSizeEdit, "101"));
  ASSERT_TRUE(d.Press(TPtListDlg::kCmDraw));
  EXPECT_EQ(Logged(), std::vector<std::string>{"fuera de límites"});
  EXPECT_EQ(w.Inventory().LastUsed(), f);
  ASSERT_TRUE(d.UserSetText(TPtListDlg::kSizeEdit, "0"));
  ASSERT_TRUE(d.Press(TPtListDlg::kCmDraw));
  ASSERT_EQ(w.Inventory().LastUsed(), f + 1);
  EXPECT_EQ(w.Example(w.Inventory().LastUsed()).kind, kind::PointList);

  ASSERT_TRUE(d.Press(TPtListDlg::kCmColor));
  EXPECT_TRUE(w.ColorWindowOpen());
  // Cancelling must also close the colour window that the dialog opened, so that it does not
  // outlive the dialog.
  ASSERT_TRUE(d.Press(platform::Dialog::kIdCancel));
  EXPECT_FALSE(w.ColorWindowOpen());
  d.DestroyWindow();
}

TEST(ManyPointsDialog, PastedNumbersBecomePointsInPairs) {
  kvtest::ToolWin w;
  TManyPtDlg d(w, nullptr);
  ASSERT_TRUE(d.Create());
  // Unless kFromList is checked, the draw button takes its numbers from the clipboard. Four
  // numbers make the two points (1, 2) and (3, 4), at indexes 0 and 1.
  platform::Clipboard::SetText("1 2 3 4");
  ASSERT_TRUE(d.Press(TManyPtDlg::kCmDraw));
  ASSERT_EQ(w.Inventory().LastUsed(), 1);
  for (int i = 0; i < 2; ++i) {
    LdPoint3 p{};
    ASSERT_TRUE(w.EvalPointOfExample(i, p));
    EXPECT_EQ(p.x, 1 + 2 * i);
    EXPECT_EQ(p.y, 2 + 2 * i);
  }
  // The clipboard still holds the same four numbers, so the unchanged last index shows that the
  // bad size stopped the drawing before any point was added.
  ASSERT_TRUE(d.UserSetText(TManyPtDlg::kSizeEdit, "0"));
  ASSERT_TRUE(d.Press(TManyPtDlg::kCmDraw));
  EXPECT_EQ(Logged(), std::vector<std::string>{"fuera de límites"});
  EXPECT_EQ(w.Inventory().LastUsed(), 1);
  d.DestroyWindow();
}

// Each "punteado" box dots what it stands beside: the one after
// "componentes" the components, the one after "arco" the arcs, as the
// equation dialog of a point shows them.
TEST(ManyPointsDialog, EachDottedBoxDotsTheExtraBesideIt) {
  const struct {
    int box;
    bool componentsDotted;
    bool arcsDotted;
  } cases[] = {{TManyPtDlg::kComponentsDotted, true, false}, {TManyPtDlg::kArcDotted, false, true}};
  for (const auto& c : cases) {
    kvtest::ToolWin w;
    TManyPtDlg d(w, nullptr);
    ASSERT_TRUE(d.Create());
    platform::Clipboard::SetText("1 2");
    // The arcs belong to points given as (r, t).
    ASSERT_TRUE(d.UserSetCheck(TManyPtDlg::kCylindrical, 1));
    ASSERT_TRUE(d.UserSetCheck(TManyPtDlg::kComponents, 1));
    ASSERT_TRUE(d.UserSetCheck(TManyPtDlg::kArc, 1));
    // Only one dotted box is checked in each case while both extras are on. If the two boxes were
    // swapped, both dotted checks below would fail.
    ASSERT_TRUE(d.UserSetCheck(c.box, 1));
    ASSERT_TRUE(d.Press(TManyPtDlg::kCmDraw));
    ASSERT_EQ(w.Inventory().LastUsed(), 0);
    const PointFields point(w.Example(0));
    EXPECT_EQ(point.Components(), 1);
    EXPECT_EQ(point.Arcs(), 1);
    EXPECT_EQ(point.ComponentsDotted(), c.componentsDotted ? 1 : 0) << c.box;
    EXPECT_EQ(point.ArcsDrawnDotted(), c.arcsDotted) << c.box;
    d.DestroyWindow();
  }
}

TEST(ManyPointsDialog, FormulasOverAnIndexRange) {
  kvtest::ToolWin w;
  TManyPtDlg d(w, nullptr);
  ASSERT_TRUE(d.Create());
  // This switches the source from the clipboard to the formulas, which are evaluated for each N in
  // the range. From 2 to 2 gives the single point (2, 4).
  ASSERT_TRUE(d.UserSetCheck(TManyPtDlg::kFromList, 1));
  ASSERT_TRUE(d.UserSetText(TManyPtDlg::kFirstFormula, "N"));
  ASSERT_TRUE(d.UserSetText(TManyPtDlg::kFirstFormula + 1, "N^2"));
  ASSERT_TRUE(d.UserSetText(TManyPtDlg::kFromEdit, "2"));
  ASSERT_TRUE(d.UserSetText(TManyPtDlg::kToEdit, "2"));
  ASSERT_TRUE(d.Press(TManyPtDlg::kCmDraw));
  ASSERT_EQ(w.Inventory().LastUsed(), 0) << "from = to draws one point";
  LdPoint3 p{};
  ASSERT_TRUE(w.EvalPointOfExample(0, p));
  EXPECT_EQ(p.y, 4);
  // The range now runs from 2 down to 1. It is reported as inconsistent and not treated as an
  // empty range.
  ASSERT_TRUE(d.UserSetText(TManyPtDlg::kToEdit, "1"));
  ASSERT_TRUE(d.Press(TManyPtDlg::kCmDraw));
  EXPECT_EQ(Logged(), std::vector<std::string>{"datos inconsistentes"});
  d.DestroyWindow();
}

TEST(ManyPointsDialog, NamesTheCoordinateSystemsOfTheWindowsDimension) {
  struct Case {
    std::uint16_t dimension;
    const char* first;
    const char* second;
  };
  // The byte \xED is the accented i of code page 1252, since the labels are compared here without
  // conversion. The escape ends where it should because the n after it is not a hexadecimal digit.
  for (const Case& c : {Case{2, "(x,y)", "(r,t)"}, Case{3, "Cartesiana", "cil\xEDndrica"}}) {
    kvtest::ToolWin w;
    w.Space().SetDimension(c.dimension);
    TManyPtDlg d(w, nullptr);
    ASSERT_TRUE(d.Create());
    EXPECT_EQ(d.GetText(TManyPtDlg::kCartesian), c.first) << c.dimension;
    EXPECT_EQ(d.GetText(TManyPtDlg::kCylindrical), c.second) << c.dimension;
    EXPECT_EQ(d.IsControlVisible(TManyPtDlg::kSpherical), c.dimension == 3);
    d.DestroyWindow();
  }
}

// ------------------------------------------------------------ distance

TEST(DistanceDialog, MeasuresTwoPoints) {
  kvtest::ToolWin w;
  w.Add(kind::Point, {"1", "1"});
  w.Add(kind::Point, {"4", "5"});
  w.Add(kind::Point, {"1/A", "0"});
  const TComboDlg::KindList points{kind::Point, -1};
  TDistDlg d(w, "DIST", nullptr, points);
  ASSERT_TRUE(d.Create());
  // The first combo is left on its initial choice, the point (1, 1). Against (4, 5) the
  // differences are 3 and 4, so the distance is 5. Choosing index 0 next measures the point
  // against itself, which is allowed and gives 0.
  ASSERT_TRUE(d.UserSelect(TDistDlg::kCombo2Id, {1}));
  ASSERT_TRUE(d.Press(TDistDlg::kCmDistance));
  EXPECT_EQ(d.GetText(TDistDlg::kResultText), w.FormatNumber(5));
  ASSERT_TRUE(d.UserSelect(TDistDlg::kCombo2Id, {0}));
  ASSERT_TRUE(d.Press(TDistDlg::kCmDistance));
  EXPECT_EQ(d.GetText(TDistDlg::kResultText), w.FormatNumber(0));
  // With A at 0 the third point's x, 1/A, has no value, and the dialog must show "?" in place of a
  // number.
  w.Interp().SetVariable(1, 0);
  ASSERT_TRUE(d.UserSelect(TDistDlg::kCombo2Id, {2}));
  ASSERT_TRUE(d.Press(TDistDlg::kCmDistance));
  EXPECT_EQ(d.GetText(TDistDlg::kResultText), "?");
  d.DestroyWindow();
}

}  // namespace
