// "INTER" of a 3D window: the points where a space curve meets a surface,
// found one per press in increasing t and round again, kept on both
// records, refused outside the surface's box, and stored in a letter.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "plot/ExmpKind.h"
#include "plot3d/Plot3Commands.h"
#include "plot3d/TIntCSDlg.h"
#include "plot3d_test_window.h"
#include "../support/recording.h"

namespace {

using kvtest::Plot3DWin;
constexpr long double kPi = std::numbers::pi_v<long double>;

// Gives the command and fetches the dialog from its slot. The result is null if the slot is empty
// or holds another type, so callers check it before use.
TIntCSDlg* Open(Plot3DWin& w) {
  EXPECT_TRUE(w.Command(cm3::kCurveSurface));
  return dynamic_cast<TIntCSDlg*>(w.Tool3Dialog(Tool3::CurveSurface));
}

// The plane z = 1 - x and the line (t, 2t, t), which meet at t = 0.5.
TIntCSDlg* OpenOnPlaneAndLine(Plot3DWin& w) {
  // The plane becomes record 0 and the line record 1, numbers the tests below rely on. Putting the
  // line into the plane gives t = 1 - t, so the crossing is (0.5, 1, 0.5).
  w.Add3(kind::Surface, {"", "", "1-x"}, {-1, 1}, {-2, 2});
  w.Add3(kind::SpaceCurve, {"t", "2t", "t"}, {0, 1});
  return Open(w);
}

TEST(CurveSurface, TheDefaultSurfaceAndCurveMeetOnceAtSinOne) {
  Plot3DWin w;
  const int s = w.Add3(kind::Surface, {"", "", "sin(xx+yy)/(xx+yy)"}, {-kPi + 0.00001L, kPi}, {-kPi + 0.00001L, kPi});
  // The curve winds round the cylinder xx + yy = 1, where the surface has the constant height
  // sin(1)/1. As z = t on the curve, they meet once, at t = sin(1).
  const int c = w.Add3(kind::SpaceCurve, {"cos(7t)", "sin(7t)", "t"}, {0, 2 * kPi});
  TIntCSDlg* d = Open(w);
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(d->HasPoint());
  EXPECT_NEAR(d->PointT(), std::sin(1.0L), 1e-15L);
  // Searching backwards from position 0 can match only at the very start, so this asks whether the
  // text begins with the line for t.
  EXPECT_EQ(d->GetText(TIntCSDlg::kResultText).rfind("t = " + w.FormatNumber(d->PointT()) + "\r\n", 0), 0u);
  for (int i : {s, c}) {
    ASSERT_EQ(w.Example(i).pointList.size(), 1u) << i;
    EXPECT_EQ(w.Example(i).pointList.front().kind, TIntCSDlg::kPointKind);
    EXPECT_EQ(w.Example(i).pointList.front().label, "int(x,y,z,t)");
  }
  // The only point again, and still kept once.
  ASSERT_TRUE(w.Command(cm3::kCurveSurface));
  EXPECT_NEAR(d->PointT(), std::sin(1.0L), 1e-15L);
  // The search went round and came back to the same crossing. It must recognise the point it
  // already keeps and not add a second copy to the record.
  EXPECT_EQ(w.Example(s).pointList.size(), 1u);
}

TEST(CurveSurface, AHelixCrossesInIncreasingTAndWraps) {
  Plot3DWin w;
  // z = 0.05, 1.05, 2.05, 3.05 in turn as t runs over [0, 4].
  const int s = w.Add3(kind::ImplicitSurface, {"", "", "", "sin(pi*(z-0.05))", "sin(pi*(z-0.05))=0"}, {0, 1});
  // The box reaches past the curve's range of z, 0 to 4, and its radius of 1, so no crossing is
  // lost for being outside it.
  w.Example(s).boxLow = {-2, -2, -1};
  w.Example(s).boxHigh = {2, 2, 5};
  w.Add3(kind::SpaceCurve, {"cos(t)", "sin(t)", "t"}, {0, 4});
  TIntCSDlg* d = Open(w);
  ASSERT_NE(d, nullptr);
  // The zeros of the sine lie one unit apart in z, and z = t on the curve. The fifth entry repeats
  // the first: after 3.05 the search wraps round to the start of the interval.
  const long double expected[] = {0.05L, 1.05L, 2.05L, 3.05L, 0.05L};
  for (long double t : expected) {
    ASSERT_TRUE(d->HasPoint()) << static_cast<double>(t);
    EXPECT_NEAR(d->PointT(), t, 1e-15L);
    ASSERT_TRUE(d->Press(TIntCSDlg::kCmNext));
  }
}

TEST(CurveSurface, AZeroOnAStepEndIsFoundOnce) {
  // t over [0, 10.1] in 101 steps of 0.1: z = 5 lies on the end of a step.
  Plot3DWin w;
  w.Add3(kind::Surface, {"", "", "5"}, {-2, 2}, {-2, 2});
  // The box is opened in z from 0 to 10, with the flat surface at height 5 in the middle.
  w.Example(0).boxLow.z = 0;
  w.Example(0).boxHigh.z = 10;
  w.Add3(kind::SpaceCurve, {"cos(t)", "sin(t)", "t"}, {0, 10.1L});
  TIntCSDlg* d = Open(w);
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(d->HasPoint());
  EXPECT_NEAR(d->PointT(), 5, 1e-15L);
  // Remembers where the next search would begin. If the neighbouring step also claimed the zero on
  // the shared end, the following press would stop there and leave a different step number.
  const std::int16_t after = d->NextStep();
  ASSERT_TRUE(d->Press(TIntCSDlg::kCmNext));
  // Round the other steps, and the same point once more.
  EXPECT_NEAR(d->PointT(), 5, 1e-15L);
  EXPECT_EQ(d->NextStep(), after);
}

TEST(CurveSurface, APointOutsideTheSurfacesBoxIsNone) {
  Plot3DWin w;
  w.Add3(kind::Surface, {"", "", "0.5"}, {-2, 2}, {-2, 2});
  w.Add3(kind::SpaceCurve, {"t", "0", "t"}, {0, 1});
  w.Example(0).boxLow = {0.6, -1, 0};  // x of the crossing is 0.5
  w.Example(0).boxHigh = {2, 1, 1};
  TIntCSDlg* d = Open(w);
  ASSERT_NE(d, nullptr);
  // The line does cross the plane z = 0.5, at (0.5, 0, 0.5), but the box begins at x = 0.6. The
  // dialog then shows no numbers, offers nothing to save and keeps no point on the record.
  EXPECT_FALSE(d->HasPoint());
  EXPECT_EQ(d->GetText(TIntCSDlg::kResultText), "?");
  EXPECT_FALSE(d->IsControlEnabled(TIntCSDlg::kCmSave));
  EXPECT_TRUE(w.Example(0).pointList.empty());
}

TEST(CurveSurface, SaveStoresTheChosenCoordinateInTheLetter) {
  Plot3DWin w;
  TIntCSDlg* d = OpenOnPlaneAndLine(w);
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(d->HasPoint());
  EXPECT_NEAR(d->PointT(), 0.5, 1e-15L);
  ASSERT_TRUE(d->UserSelect(TIntCSDlg::kLetterCombo, {2}));      // C
  ASSERT_TRUE(d->UserSelect(TIntCSDlg::kCoordinateCombo, {1}));  // Y
  ASSERT_TRUE(d->Press(TIntCSDlg::kCmSave));
  // Entry 2 of the letter list is C, which is variable 3 of the interpreter because variables
  // count from 1. The y of the crossing is 2 * 0.5 = 1.
  EXPECT_NEAR(w.Interp().GetVariable(3), 1, 1e-15L);
  ASSERT_TRUE(d->UserSelect(TIntCSDlg::kCoordinateCombo, {3}));  // T
  ASSERT_TRUE(d->Press(TIntCSDlg::kCmSave));
  // Saving again overwrites the same letter, now with the parameter t in place of a coordinate.
  EXPECT_NEAR(w.Interp().GetVariable(3), 0.5, 1e-15L);
}

TEST(CurveSurface, MarkPointAddsAPointRecordAndTheDialogGoesOnFollowingTheInventory) {
  Plot3DWin w;
  TIntCSDlg* d = OpenOnPlaneAndLine(w);
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(d->HasPoint());
  ASSERT_TRUE(d->IsControlEnabled(TIntCSDlg::kCmMarkPoint));
  ASSERT_TRUE(d->Press(TIntCSDlg::kCmMarkPoint));
  // The surface and the line hold 0 and 1, so the marked point is record 2.
  ASSERT_EQ(w.Inventory().LastUsed(), 2);
  EXPECT_EQ(w.Example(2).kind, kind::Point3);
  const long double expected[3] = {0.5L, 1, 0.5L};
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(w.AtPoint(2, k, 0, 0), expected[k], 1e-12L) << k;
  // Marking freezes nothing: a record added later reaches the dialog too.
  w.Add3(kind::SpaceCurve, {"t", "t", "t"}, {0, 1});
  w.RefreshToolDialogs(true);
  // The second list offers the space curves: the line and the one just added. The marked point is
  // not among them.
  EXPECT_EQ(d->ComboCount(TIntCSDlg::kCombo2Id), 2);
}

TEST(CurveSurface, MarkPointWaitsForAPointAndForRoom) {
  Plot3DWin w;
  TIntCSDlg* d = OpenOnPlaneAndLine(w);
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(d->HasPoint());
  EXPECT_TRUE(d->IsControlEnabled(TIntCSDlg::kCmMarkPoint));
  // The inventory fills while the dialog is open.
  while (w.Inventory().HasRoom()) w.Add(kind::Point3, {"0", "0", "0"});
  w.RefreshToolDialogs(true);
  // The dialog still has its crossing, so it is the full inventory alone that disables the button.
  EXPECT_FALSE(d->IsControlEnabled(TIntCSDlg::kCmMarkPoint));
  const std::int16_t last = w.Inventory().LastUsed();
  // Calls the handler directly, past the disabled button. It has to check for room itself, and the
  // last record must stay the same.
  d->CmMarkPoint();
  EXPECT_EQ(w.Inventory().LastUsed(), last);
}

TEST(CurveSurface, ThePointShowsOverThePictureWhileTheDialogDoes) {
  Plot3DWin w;
  TIntCSDlg* d = OpenOnPlaneAndLine(w);
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(d->HasPoint());
  const platform::ColorRef ink = w.ContrastColor(w.ColorSlot()[1]);
  LdPoint2 shown{};
  // Projects the crossing to the plane of the picture and then to pixels, which gives the place
  // where the mark is expected.
  w.TransformPoint3(d->Point(), shown);
  platform::Point px{};
  ASSERT_TRUE(w.WorldToPixelPoint(shown, px));
  // Counts lines and polygon outlines in the mark's colour that begin within 8 pixels of the
  // crossing. Only the first point of each is tested, which is enough for a small mark.
  auto inkNear = [&](const kvtest::Recording& rec) {
    int n = 0;
    for (const auto& l : rec.lines)
      if (l.colour == ink && std::abs(l.a.x - px.x) <= 8 && std::abs(l.a.y - px.y) <= 8) ++n;
    for (const auto& s : rec.polygons)
      if (s.pen == ink && std::abs(s.points.front().x - px.x) <= 8 && std::abs(s.points.front().y - px.y) <= 8) ++n;
    return n;
  };
  const kvtest::Recording shownRec = kvtest::RecordDrawing([&](platform::Dc& dc) { w.DrawToolOverlays(dc); });
  EXPECT_GT(inkNear(shownRec), 0);
  // The dialog is hidden, not closed, and still holds its point. The overlay must therefore depend
  // on whether the dialog is showing.
  d->Hide();
  const kvtest::Recording hiddenRec = kvtest::RecordDrawing([&](platform::Dc& dc) { w.DrawToolOverlays(dc); });
  EXPECT_EQ(inkNear(hiddenRec), 0);
}

}  // namespace
