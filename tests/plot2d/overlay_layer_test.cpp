// The overlay layer of the 2D window: the marks of the open tool dialogs
// and the points of polynomials over the curve picture, in their order, on
// the screen and in the vector files.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "../canvas/export_test_support.h"
#include "platform/Bitmap.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot2d/CurveFields.h"
#include "plot2d/NewCurveKinds.h"
#include "plot2d/TPlotCWin.h"
#include "plot2d_test_window.h"
#include "render_window.h"
#include "tools/TCentroidDlg.h"
#include "tools/TExtrDlg.h"
#include "tools/TInterCCDlg.h"
#include "tools/TRiemDlg.h"
#include "tools/TSurfDlg.h"
#include "tools/TZeroDlg.h"

namespace {

using kvtest::Plot2DWin;
using kvtest::Recording;

using Segment = std::pair<platform::Point, platform::Point>;

// Keeps only the end points, in drawing order, and drops the colour. Two results are therefore
// equal only when the same strokes come in the same order and direction.
std::vector<Segment> Segments(const std::vector<Recording::Line>& lines) {
  std::vector<Segment> out;
  for (const auto& l : lines) out.push_back({l.a, l.b});
  return out;
}

// Each call makes a fresh recording of the overlay pass alone, so a test can change the window's
// state between calls and compare what is drawn before and after.
Recording DrawOverlays(Plot2DWin& w) {
  return kvtest::RecordDrawing([&](platform::Dc& dc) { w.DrawOverlays(dc); });
}

// What one marker alone puts down.
std::vector<Segment> MarkerAlone(Plot2DWin& w, LdPoint2 p, int shape, int size) {
  return Segments(kvtest::RecordDrawing([&](platform::Dc& dc) { w.DrawMarker(dc, p, shape, size); }).lines);
}

// The slot is read at the time of the call, so a test that gives a slot another colour must do so
// before it asks for the ink.
platform::ColorRef SlotInk(Plot2DWin& w, int slot) { return w.ResolveColor(w.ColorSlot()[slot], true); }

// Every test starts from the same fixed view. Marks are compared in device points, so the overlay
// and the lone marker must go through the same scaling.
struct OverlayLayer : ::testing::Test {
  OverlayLayer() { w.SetViewLimits(0, 0, 5, 5, true); }
  Plot2DWin w;
};

TEST_F(OverlayLayer, AZeroIsMarkedWhileItsDialogShows) {
  w.Add(kind::Explicit, {"", "x^2-1"});
  ASSERT_TRUE(w.Command(kCmZeros));
  ASSERT_TRUE(w.ZeroDialog()->ZeroValid());
  const auto marks = Segments(DrawOverlays(w).LinesOf(SlotInk(w, 1)));
  // Without this check an empty overlay and an empty lone marker would compare as equal.
  EXPECT_FALSE(marks.empty());
  // x^2-1 has zeros at -1 and 1; the search started by the command is expected to stop at -1.
  EXPECT_EQ(marks, MarkerAlone(w, {-1, 0}, 11, 5));

  ASSERT_TRUE(w.ZeroDialog()->Press(2));  // "cerrar" hides it
  EXPECT_TRUE(DrawOverlays(w).LinesOf(SlotInk(w, 1)).empty());
}

TEST_F(OverlayLayer, ExtremesAndIntersectionsHaveTheirOwnMarkers) {
  w.Add(kind::Explicit, {"", "x^2-1"});
  w.Add(kind::Explicit, {"", "x+1"});
  ASSERT_TRUE(w.Command(kCmExtremes));
  ASSERT_TRUE(w.ExtremesDialog()->Found());
  // The expected place comes from the dialog's own search. The test therefore ties the mark to the
  // search result and fixes its shape and size, not the accuracy of the extreme.
  const LdPoint2 extreme{w.ExtremesDialog()->Search().X(), w.ExtremesDialog()->Search().Y()};
  EXPECT_EQ(Segments(DrawOverlays(w).LinesOf(SlotInk(w, 1))), MarkerAlone(w, extreme, 8, 7));
  // The extremes marker uses slot 1 as well. If its dialog stayed open, its strokes would be mixed
  // with those of the intersection marker below and the comparison would fail.
  ASSERT_TRUE(w.ExtremesDialog()->Press(2));

  ASSERT_TRUE(w.Command(kCmIntersection));
  ASSERT_EQ(w.IntersectionDialog()->Search().ResultCode(), 1);
  // The curves meet where x^2-x-2 = 0, at (-1, 0) and (2, 3). The test accepts whichever of the
  // two the search reached.
  const LdPoint2 meet{w.IntersectionDialog()->Search().X(), w.IntersectionDialog()->Search().Y()};
  EXPECT_EQ(Segments(DrawOverlays(w).LinesOf(SlotInk(w, 1))), MarkerAlone(w, meet, 9, 7));
}

TEST_F(OverlayLayer, TheIntersectionMarkerIsDrawnLargerInSvg) {
  w.Add(kind::Explicit, {"", "x^2-1"});
  w.Add(kind::Explicit, {"", "x+1"});
  ASSERT_TRUE(w.Command(kCmIntersection));
  ASSERT_EQ(w.IntersectionDialog()->Search().ResultCode(), 1);
  QTemporaryDir dir;
  const std::string path = dir.filePath("i.svg").toStdString();
  {
    // The script has to exist before the command runs, because it answers the file question and
    // the SVG dialog while the command is still busy. Its block ends before the file is opened for
    // reading.
    kvtest::StrictScript script;
    script.ExpectSaveFile(path);
    script.Expect("SVG").Press(1);
    w.Command(87);
  }
  QFile f(QString::fromStdString(path));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const std::string svg = f.readAll().toStdString();
  // The plus of shape 9: a vertical stroke 2 x 75 pixels long.
  const std::regex plus(R"(M (-?\d+) (-?\d+) L \1 (-?\d+) M)");
  bool found = false;
  // The back reference \1 demands the same x at both ends, and groups 2 and 3 are the start and
  // end y. "M 200 80 L 200 230 M" gives 230 - 80 = 150 and counts, while a stroke drawn upwards
  // gives a negative length and does not.
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), plus); it != std::sregex_iterator(); ++it)
    found = found || std::stoi((*it)[3]) - std::stoi((*it)[2]) == 150;
  EXPECT_TRUE(found);
}

TEST_F(OverlayLayer, LayersComeInTheirOrder) {
  // A polynomial's points, then the tool markers, the trace lines and the
  // trajectory trace last.
  w.Add(kind::Explicit, {"", "x^2-1"});
  ASSERT_TRUE(w.Command(kCmLagrangePoly));
  ASSERT_TRUE(w.Command(kCmZeros));
  // The layers are told apart by ink alone, so the strict comparisons below can hold only if slot
  // 1, slot 5 and colour 9 resolve to different colours.
  w.ColorSlot()[5] = 3;
  // The hook takes the place of an open trace dialog: it fills in the marks and returns true to
  // have them drawn. Here the secant runs through (0, 0) and (1, 1).
  w.Overlay().trace = [](TraceMarks& t) {
    t.secants = true;
    t.point = {0, 0};
    t.secantPoint = {1, 1};
    t.secantDirection = {1, 1};
    return true;
  };
  w.Overlay().trajectoryTrace = [](TrajectoryMarks& s) {
    s.colourSlot = 9;
    s.point = {-2, -2};
    s.velocity = {1, 0};
    return true;
  };
  const Recording rec = DrawOverlays(w);
  // Gives the index of the first line in a colour, or -1 when that colour was not drawn at all.
  auto first = [&](platform::ColorRef c) {
    for (std::size_t k = 0; k < rec.lines.size(); ++k)
      if (rec.lines[k].colour == c) return static_cast<int>(k);
    return -1;
  };
  const int marker = first(SlotInk(w, 1));
  const int secant = first(SlotInk(w, 5));
  const int trajectory = first(w.ResolveColor(9, true));
  // With the marker known to be at 0 or above, the two comparisons that follow also prove that the
  // secant and the trajectory were drawn, since a missing one would be -1.
  ASSERT_GE(marker, 0);
  EXPECT_LT(marker, secant);
  EXPECT_LT(secant, trajectory);
  ASSERT_FALSE(rec.discs.empty());       // the polynomial's three points
  EXPECT_EQ(rec.discs.size(), 3u + 2u);  // and the secant's and trajectory's dots
}

TEST_F(OverlayLayer, PolynomialPointsShowInTheEditModeOrWhenAsked) {
  ASSERT_TRUE(w.Command(kCmLagrangePoly));
  ExmpRec& r = w.Example(0);
  // Degree 3 needs four points, at indices 0 to 3. The command supplies the first three, so the
  // fourth is filled in by hand before anything is drawn.
  ExplicitFields(r).PolynomialDegree() = 3;
  r.points[3] = {4, 1, 0};
  auto dots = [&] { return DrawOverlays(w).discs.size(); };
  EXPECT_EQ(dots(), 4u);
  // Ending the polynomial leaves the edit mode; from here on flags[6] alone decides whether the
  // points show.
  ASSERT_TRUE(w.Command(kCmEndPolynomial));
  r.flags[6] = 0;
  EXPECT_EQ(dots(), 0u);
  r.flags[6] = 1;
  EXPECT_EQ(dots(), 4u);
}

TEST_F(OverlayLayer, TraceLinesFollowTheDialogsChoices) {
  w.ColorSlot()[4] = 3;
  TraceMarks trace;
  trace.point = {0, 0};
  trace.tangentDirection = {1, 0};
  trace.tangentValid = true;
  trace.tangents = true;
  bool cleared = false;
  trace.clearText = [&] { cleared = true; };
  // The hook captures the local trace by reference and copies it at each drawing, so later changes
  // to it take effect without setting the hook again.
  w.Overlay().trace = [&](TraceMarks& t) {
    t = trace;
    return true;
  };
  // A straight trace: the tangent only, no circle.
  auto tangentLines = [&] { return DrawOverlays(w).LinesOf(SlotInk(w, 4)).size(); };
  EXPECT_EQ(tangentLines(), 1u);
  // Curvature 1/2 with the circle shown: the tangent and 50 chords.
  trace.curvature = 0.5L;
  // The circle lies on the side the normal points to: curvature 1/2 means radius 2, so for the
  // point (0, 0) and normal (0, 1) its centre is (0, 2).
  trace.normal = {0, 1};
  trace.display = 2;
  EXPECT_EQ(tangentLines(), 51u);
  // An invalid tangent draws nothing; neither box checked empties the text.
  trace.tangentValid = false;
  EXPECT_EQ(tangentLines(), 0u);
  // The tangents box is still checked at this point, and an invalid tangent by itself must not
  // empty the text.
  EXPECT_FALSE(cleared);
  trace.tangents = false;
  DrawOverlays(w);
  EXPECT_TRUE(cleared);
}

TEST_F(OverlayLayer, TheInitialValueStartsAreMarked) {
  w.Overlay().ivpSystem = [](LdPoint2& p) {
    p = {1, 2};
    return true;
  };
  EXPECT_EQ(Segments(DrawOverlays(w).LinesOf(SlotInk(w, 1))), MarkerAlone(w, {1, 2}, 8, 7));
  // Returning false means there is no start to mark, whatever the point holds.
  w.Overlay().ivpSystem = [](LdPoint2&) { return false; };
  EXPECT_TRUE(DrawOverlays(w).LinesOf(SlotInk(w, 1)).empty());
}

TEST_F(OverlayLayer, DartsAreThrownAgainOnlyOnPaper) {
  const int circle = w.Add(kind::Implicit, {"", "", "x^2+y^2-1"});
  ASSERT_TRUE(w.Command(kCmInequalities));
  TCentroidDlg& d = *w.CentroidDialog();
  ASSERT_TRUE(d.Press(TCentroidDlg::kCmToLess));
  ASSERT_EQ(w.Example(circle).aux[0], 1);
  ASSERT_TRUE(d.UserSetCheck(TCentroidDlg::kCentroidRadio, 1));
  ASSERT_TRUE(d.UserSetCheck(TCentroidDlg::kShowDartsBox, 1));
  // The count is the upper bound for the printed discs checked below.
  w.Darts().SetCount(300);
  EXPECT_TRUE(DrawOverlays(w).discs.empty());
  // Printing is switched on for one recording only and off again before the checks, so the window
  // does not go on behaving as if it drew on paper.
  w.Device().SetPrinting(true);
  const std::size_t printed = DrawOverlays(w).discs.size();
  w.Device().SetPrinting(false);
  EXPECT_GT(printed, 0u);
  // Not every dart has to leave a disc, so the test asks for a range and not for exactly 300.
  EXPECT_LE(printed, 300u);
}

TEST_F(OverlayLayer, TheIntegrationDialogsShowTheirStripsAndArc) {
  const int f = w.Add(kind::Explicit, {"", "x^2/4"}, -2, 2);
  ASSERT_TRUE(w.Command(kCmIntegral));
  ASSERT_TRUE(w.RiemannDialog());
  const platform::ColorRef strips = SlotInk(w, 13);
  // The strips follow the dialog's boxes as they are checked now.
  TRiemDlg& d = *w.RiemannDialog();
  d.SetCheck(TRiemDlg::kFirstCheck, 1);
  EXPECT_TRUE(DrawOverlays(w).LinesOf(strips).empty());
  d.SetCheck(TRiemDlg::kFirstCheck + 6, 1);  // "cubierta"
  EXPECT_FALSE(DrawOverlays(w).LinesOf(strips).empty());
  // The options are a bit mask in which box k adds 2^k: boxes 0 and 6 are checked, giving 1 + 64 =
  // 65.
  EXPECT_EQ(w.Tools().Integration().riemannOptions, 1 + 64);
  ASSERT_TRUE(w.RiemannDialog()->Press(2));
  EXPECT_TRUE(DrawOverlays(w).LinesOf(strips).empty());

  // The arc of a surface of revolution: the curve again, only while its dialog shows.
  const platform::ColorRef ink = w.ResolveColor(w.ValidColorIndex(static_cast<std::int16_t>(w.Example(f).pen.a)), true);
  EXPECT_TRUE(DrawOverlays(w).LinesOf(ink).empty());
  ASSERT_TRUE(w.Command(kCmSurfaceOfRevolution));
  ASSERT_TRUE(w.SurfaceDialog());
  EXPECT_FALSE(DrawOverlays(w).LinesOf(ink).empty());
  EXPECT_EQ(w.Example(f).domainLow.x, -2.0L);  // the range comes back
}

}  // namespace
