// 'S' during the long work of a 3D window: a surface's grid, the reading of
// a document, a seed search, a level search and the trace of an
// intersection curve stop promptly, and what they leave is sound to draw, save and read again. The
// level curves show on the screen as they are found.
#include <gtest/gtest.h>

#include <QDateTime>

#include <algorithm>
#include <limits>
#include <vector>

#include "../support/recording.h"
#include "platform/Bitmap.h"
#include "platform/Clock.h"
#include "platform/Dc.h"
#include "platform/KeyPoll.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot/StopPoll.h"
#include "plot3d/SurfaceTrees.h"
#include "plot3d/TLevelDlg.h"
#include "plot3d/TLevelWin.h"
#include "plot3d_test_window.h"

namespace {

using kvtest::Plot3DWin;

constexpr std::uint16_t kStop = 'S';

void QueueStop(platform::Window& w) { w.InjectKey(platform::MakeKeyEvent(Qt::Key_S, Qt::NoModifier, 's')); }

std::size_t PatchesPainted(Plot3DWin& w) {
  return kvtest::RecordDrawing([&](platform::Dc& dc) { w.DrawShadedPatches(dc); }).polygons.size();
}

// ------------------------------------------------------------ grids

TEST(StoppedGrid, EndsBeforeItsFirstRowAndIsNotDrawnUntilComputedAgain) {
  Plot3DWin w;
  const auto i = static_cast<std::int16_t>(w.Add3(kind::Surface, {"", "", "x*y"}, {-1, 1}, {-1, 1}));
  ExmpRec& r = w.Example(i);
  ASSERT_TRUE(GridFields(r).Held());
  const std::size_t whole = PatchesPainted(w);
  ASSERT_GT(whole, 0u);
  const LdPoint3 low = r.boxLow;
  const LdPoint3 high = r.boxHigh;

  // As a command would: the stop waits for the rest of the command's work
  // (a picture, the next frame) to take it.
  w.RunAsHandler([&] {
    QueueStop(w);
    w.RecomputeItem(i);
    EXPECT_EQ(w.KeyPressed(), kStop);
  });
  // No row was computed; the extents are those of the last whole grid.
  EXPECT_EQ(r.points.size(), 0u);
  EXPECT_FALSE(GridFields(r).Held());
  EXPECT_EQ(r.boxLow.z, low.z);
  EXPECT_EQ(r.boxHigh.x, high.x);
  // Nothing of it is painted, hidden behind or taken as a plane.
  EXPECT_EQ(PatchesPainted(w), 0u);
  w.View3().Set(View3D::Flag::AvoidParametrics, true);
  EXPECT_FALSE(w.HiddenByParametric(i, {0, 0, -5}));
  EXPECT_FALSE(w.HiddenByPlane(i, {0, 0, -5}));
  LdPoint3 normal;
  EXPECT_FALSE(surface3::PlaneNormal(r, normal));

  // Without a key the whole grid comes back, and its box with it.
  w.RecomputeItem(i);
  EXPECT_TRUE(GridFields(r).Held());
  EXPECT_EQ(r.points[0].z, 1.0L);  // (-1, -1)
  EXPECT_EQ(PatchesPainted(w), whole);
}

// A window whose stop is requested, as a window class may answer it (the
// fuzz targets' do); counts the asks.
class StopRequestedWin : public Plot3DWin {
 public:
  bool stop = false;
  int asks = 0;
  bool StopRequested() override {
    ++asks;
    return stop;
  }
};

TEST(StoppedGrid, AWindowWhoseStopIsRequestedEndsAGridOfPointsTooCheapToPoll) {
  StopRequestedWin w;
  // Each point costs far less than the evaluator's first poll.
  const auto i =
      static_cast<std::int16_t>(w.Add3(kind::Surface, {"", "", "SUM(N*X*Y,N,1,2000)/1E6"}, {-1, 1}, {-1, 1}));
  ExmpRec& r = w.Example(i);
  ASSERT_TRUE(GridFields(r).Held());
  w.stop = true;
  w.asks = 0;
  w.RecomputeItem(i);
  EXPECT_EQ(w.asks, 1);
  EXPECT_EQ(r.points.size(), 0u);
  EXPECT_FALSE(GridFields(r).Held());
}

TEST(StoppedGrid, AReadingStoppedOpensTheDocumentAndItSavesAndReadsAgain) {
  kvtest::ScratchConfig config;
  const std::string path = config.Path("lenta.kv3");
  LdPoint3 boxes[2][2];
  {
    Plot3DWin w;
    w.Add3(kind::Surface, {"", "", "x*y"}, {-1, 1}, {-1, 1});
    w.Add3(kind::ParamSurface, {"t", "u", "t+u"}, {0, 1}, {0, 2});
    for (int k = 0; k < 2; ++k) boxes[k][0] = w.Example(k).boxLow, boxes[k][1] = w.Example(k).boxHigh;
    w.Document().SetFileName(path);
    ASSERT_TRUE(w.WriteDocument());
  }
  const std::string again = config.Path("otra.kv3");
  {
    Plot3DWin w;
    w.Document().SetFileName(path);
    w.RunAsHandler([&] {
      QueueStop(w);
      EXPECT_EQ(w.ReadDocument(), 0);
      EXPECT_EQ(w.KeyPressed(), kStop);
    });
    ASSERT_EQ(w.Inventory().LastUsed(), 1);
    for (int k = 0; k < 2; ++k) {
      EXPECT_FALSE(GridFields(w.Example(k)).Held()) << k;
      EXPECT_EQ(w.Example(k).boxLow.z, boxes[k][0].z) << k;
      EXPECT_EQ(w.Example(k).boxHigh.y, boxes[k][1].y) << k;
    }
    // The whole picture is made without the grids.
    EXPECT_EQ(PatchesPainted(w), 0u);
    EXPECT_EQ(kvtest::RecordDrawing([&](platform::Dc& dc) { EXPECT_EQ(w.DrawAll(dc), 0); }).polygons.size(), 0u);
    w.Document().SetFileName(again);
    ASSERT_TRUE(w.WriteDocument());
  }
  Plot3DWin back;
  back.Document().SetFileName(again);
  ASSERT_EQ(back.ReadDocument(), 0);
  ASSERT_EQ(back.Inventory().LastUsed(), 1);
  for (int k = 0; k < 2; ++k) EXPECT_TRUE(GridFields(back.Example(k)).Held()) << k;
  EXPECT_EQ(back.Example(1).points[0].z, 0.0L);
  EXPECT_GT(PatchesPainted(back), 0u);
}

// ------------------------------------------------------------ keys ahead of the stop

// Keys typed before the 'S' neither hide it nor are lost: the work stops as
// at a lone 'S', and the polls read those keys, in order, and then the stop.
void QueueKeysThenStop(platform::Window& w) {
  w.InjectKey(platform::MakeKeyEvent(Qt::Key_X, Qt::NoModifier, 'x'));
  w.InjectKey(platform::MakeKeyEvent(Qt::Key_P, Qt::NoModifier, 'p'));
  QueueStop(w);
}

std::vector<int> PollAll(Plot3DWin& w) {
  std::vector<int> polls;
  while (const int k = w.KeyPressed()) polls.push_back(k);
  return polls;
}

const std::vector<int> kKeysThenTheStop = {'X', 'P', kStop};

TEST(StopBehindOtherKeys, AGridEndsBeforeItsFirstRow) {
  Plot3DWin w;
  const auto i = static_cast<std::int16_t>(w.Add3(kind::Surface, {"", "", "x*y"}, {-1, 1}, {-1, 1}));
  ExmpRec& r = w.Example(i);
  ASSERT_TRUE(GridFields(r).Held());
  std::vector<int> polls;
  w.RunAsHandler([&] {
    QueueKeysThenStop(w);
    w.RecomputeItem(i);
    polls = PollAll(w);
  });
  EXPECT_EQ(r.points.size(), 0u);
  EXPECT_FALSE(GridFields(r).Held());
  EXPECT_EQ(polls, kKeysThenTheStop);
}

TEST(StopBehindOtherKeys, AReadingComputesNoGrid) {
  kvtest::ScratchConfig config;
  const std::string path = config.Path("lenta.kv3");
  {
    Plot3DWin w;
    w.Add3(kind::Surface, {"", "", "x*y"}, {-1, 1}, {-1, 1});
    w.Add3(kind::ParamSurface, {"t", "u", "t+u"}, {0, 1}, {0, 2});
    w.Document().SetFileName(path);
    ASSERT_TRUE(w.WriteDocument());
  }
  Plot3DWin w;
  w.Document().SetFileName(path);
  std::vector<int> polls;
  w.RunAsHandler([&] {
    QueueKeysThenStop(w);
    EXPECT_EQ(w.ReadDocument(), 0);
    polls = PollAll(w);
  });
  ASSERT_EQ(w.Inventory().LastUsed(), 1);
  for (int k = 0; k < 2; ++k) EXPECT_FALSE(GridFields(w.Example(k)).Held()) << k;
  EXPECT_EQ(polls, kKeysThenTheStop);
}

// ------------------------------------------------------------ seeds

// A window whose every costly value takes a tenth of a second on the pinned
// clock: the evaluator asks its stop after the first million units of work
// (the stop itself is the window's: a waiting 'S').
class SlowValues : public Plot3DWin {
 public:
  bool StopRequested() override {
    platform::Clock::Advance(10);
    return Plot3DWin::StopRequested();
  }
};

TEST(StoppedSeedSearch, ASearchThatLastsEndsWhenAStopIsWaiting) {
  platform::Clock::Pin(QDateTime::currentDateTime());
  {
    SlowValues w;
    const int i = w.Add(kind::ImplicitSurface, {"", "", "", "x-0.3+SUM(N*X,N,1,400000)/10^40", "x=0.3"});
    ExprNode* f = w.Example(i).tree[TreeCurvature].get();
    ASSERT_NE(f, nullptr);
    LdPoint3 seed{};
    const std::int64_t start = platform::Clock::Hundredths();
    QueueStop(w);
    // Found otherwise after a score of values; here it ends at its first
    // look for the key, one or two values in.
    EXPECT_FALSE(w.FindSeedPoint(f, {0, 0, 0}, {1, 1, 1}, seed));
    EXPECT_LE(platform::Clock::Hundredths() - start, 20);
    // The stop is the caller's to take.
    EXPECT_EQ(w.KeyPressed(), kStop);
  }
  platform::Clock::Unpin();
}

// ------------------------------------------------------------ level curves

class StoppedLevels : public ::testing::Test {
 protected:
  void SetUp() override {
    surface = static_cast<std::int16_t>(w.Add3(kind::Surface, {"", "", "xx+yy"}, {-2, 2}, {-2, 2}));
    // Made once, so that a key can wait in its queue.
    ASSERT_TRUE(w.OpenLevelWindow(surface, DefRec::SelectZ, 1, {}));
    lw = w.LevelWin();
    ASSERT_NE(lw, nullptr);
  }
  Plot3DWin w;
  std::int16_t surface = -1;
  TLevelWin* lw = nullptr;
};

TEST_F(StoppedLevels, AutoEndsOnTheLevelItWasStoppedIn) {
  w.CmLevels(surface);
  auto* d = dynamic_cast<TLevelDlg*>(w.Tool3Dialog(Tool3::Levels));
  ASSERT_NE(d, nullptr);
  d->SetText(TLevelDlg::kLowerEdit, "0.5");
  d->SetText(TLevelDlg::kUpperEdit, "2");
  d->SetText(TLevelDlg::kCountEdit, "4");
  d->SetText(TLevelDlg::kCurrentEdit, "0.5");
  QueueStop(*lw);
  ASSERT_TRUE(d->Press(TLevelDlg::kCmAutoLevels));
  EXPECT_EQ(lw->LastKey(), kStop);
  EXPECT_EQ(d->CurrentLevel(), 0.5L);
  // At most the one curve it was tracing, on that level.
  const std::vector<DefRec>& found = w.Example(surface).defList;
  EXPECT_LE(found.size(), 1u);
  for (const DefRec& s : found) EXPECT_EQ(s.at.z, 0.5L);
}

TEST(StoppedTrace, AnEndlessSearchEndsWithinTheCurveItWasTracing) {
  Plot3DWin w;
  const int sphere = w.AddSphere();
  const int plane = w.Add3(kind::Surface, {"", "", "1"}, {-3, 3}, {-3, 3});
  const std::int16_t i = w.AddIntersectionRecord(static_cast<std::int16_t>(sphere), static_cast<std::int16_t>(plane),
                                                 surface3::kCodeImplicitExplicit);
  ASSERT_GE(i, 0);
  ASSERT_TRUE(w.OpenTraceWindow(i, {}));
  TLevelWin* tw = w.TraceWin();
  ASSERT_NE(tw, nullptr);
  QueueStop(*tw);
  ASSERT_TRUE(w.OpenTraceWindow(i, {true, true, true, false}));
  EXPECT_EQ(tw->LastKey(), kStop);
  // The two ways of one curve at most.
  EXPECT_LE(w.Example(i).defList.size(), 2u);
}

// A window whose stop, stood in, comes after an allowance of asks (never
// while the allowance is below 0), as the fuzz targets' do.
class AllowanceWin : public Plot3DWin {
 public:
  int allowance = -1;
  int asks = 0;
  bool StopRequested() override {
    ++asks;
    return allowance >= 0 && asks > allowance;
  }
};

// Work a document sizes (a closing tolerance of no size, a great many
// checks along each line of sight) ends at the window's stop, however cheap
// each of its values.
TEST(StoppedTrace, AnIntersectionCurveThatNeverClosesEndsAtTheWindowsStop) {
  AllowanceWin w;
  const int sphere = w.AddSphere();
  const int plane = w.Add3(kind::Surface, {"", "", "1"}, {-3, 3}, {-3, 3});
  const std::int16_t i = w.AddIntersectionRecord(static_cast<std::int16_t>(sphere), static_cast<std::int16_t>(plane),
                                                 surface3::kCodeImplicitExplicit);
  ASSERT_GE(i, 0);
  w.Trace().SetClosedCurvePixels(std::numeric_limits<long double>::quiet_NaN());
  w.SetupView();
  constexpr int kAllowed = 100;
  w.allowance = kAllowed;
  w.asks = 0;
  SeedTraceFields(w.Example(i)).SearchPending() = 1;  // its curves are looked for as it is drawn
  std::uint16_t key = 0;
  kvtest::RecordDrawing([&](platform::Dc& dc) { key = w.DrawExample(dc, i); });
  EXPECT_EQ(key, kStop);
  EXPECT_EQ(w.asks, kAllowed + 1);
  EXPECT_LE(w.Trace().LastSteps(), (kAllowed + 1) * StopPoll::kTurns);
}

TEST(StoppedSightLine, ManyChecksAlongALineEndAtTheWindowsStop) {
  AllowanceWin w;
  const int i = w.Add3(kind::ImplicitSurface, {"", "", "", "xx+yy+zz-1"}, {-1, 1}, {-1, 1});
  w.Example(i).boxLow = {-1, -1, -1};
  w.Example(i).boxHigh = {1, 1, 1};
  ASSERT_TRUE(w.View3().SetObserver({60, 80, 60}));
  ASSERT_TRUE(w.View3().SetSightChecks(5'000'000));
  w.allowance = 0;
  w.asks = 0;
  // A point in sight: the whole line is looked along, unless stopped.
  EXPECT_FALSE(w.HiddenByImplicit(static_cast<std::int16_t>(i), {0.3L, 0.4L, 0.9L}));
  EXPECT_EQ(w.asks, 1);
}

TEST_F(StoppedLevels, EachCurveShowsOnTheScreenBeforeThePictureIsDone) {
  lw->InitFromSurface(surface, DefRec::SelectZ, 1, {false, false, true, true});
  if (lw->BackingBitmap(1) == nullptr) lw->CreateBackingBitmaps(1);
  platform::Bitmap* base = lw->BackingBitmap(1);
  ASSERT_NE(base, nullptr);
  const QRgb untouched = qRgb(1, 2, 3);
  QImage& screen = lw->ScreenImage();
  screen.fill(untouched);
  // Drawn as a paint draws it, with no paint of the window meanwhile.
  lw->RunAsHandler([&] {
    platform::Dc dc(*base);
    dc.SetBkColor(lw->DeviceColor(lw->ColorSlot()[0]));
    lw->PaintBackground(dc);
    lw->DrawAll(dc);
  });
  ASSERT_FALSE(w.Example(surface).defList.empty());
  // No paint ran: the screen got the curves while they were drawn.
  const QImage& drawn = base->Image();
  const int width = std::min(screen.width(), drawn.width());
  const int height = std::min(screen.height(), drawn.height());
  ASSERT_GT(width, 0);
  int same = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) same += screen.pixel(x, y) == drawn.pixel(x, y) ? 1 : 0;
  EXPECT_EQ(same, width * height);
}

TEST_F(StoppedLevels, ASearchOfACopyOrAPrintedPictureLeavesTheScreenAlone) {
  lw->InitFromSurface(surface, DefRec::SelectZ, 1, {false, false, true, true});
  const QRgb untouched = qRgb(1, 2, 3);
  lw->ScreenImage().fill(untouched);
  platform::Bitmap copy(200, 200);
  lw->RunAsHandler([&] {
    platform::Dc dc(copy);
    lw->DrawAll(dc);
  });
  ASSERT_FALSE(w.Example(surface).defList.empty());
  EXPECT_EQ(lw->ScreenImage().pixel(10, 10), untouched);
}

}  // namespace
