// The region layers of the 2D curve window, painted before the axes: the
// shaded regions of the shade list, and the dot pattern over the regions
// of implicit inequalities (each region in its own phase, or where all of
// them hold in a phase that moves from one repaint to the next).
#include "canvas/ExportWriter.h"
#include "math/Random.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot2d/TPlotCWin.h"
#include "tools/PlotDocument.h"

namespace {

constexpr int kDotStep = 3;
constexpr int kRegionColourSlot = 11;
constexpr int kIntersectionPhases = 5;
constexpr std::uint16_t kFillOpaque = 891;
constexpr std::uint16_t kFillNotXor = 892;
constexpr std::uint16_t kFillXor = 893;

bool IsRegion(const ExmpRec& r) {
  return ImplicitFields<const ExmpRec>::Serves(r.kind) && ImplicitFields(r).Relation() != 0;
}

platform::Rop2 FillRop(std::uint16_t mode) {
  switch (mode) {
    case kFillNotXor: return platform::Rop2::NotXorPen;
    case kFillXor: return platform::Rop2::XorPen;
    case kFillOpaque:
    default: return platform::Rop2::CopyPen;
  }
}

}  // namespace

void TPlotCWin::DrawShades(platform::Dc& dc) {
  if (Regions().Shades().empty()) return;
  // Interval ends tied to parameters take the parameters' current values.
  for (ShadeRec& s : Regions().Shades()) {
    if (s.limited == 0 || s.style <= ShadeRec::PatternCount - 1) continue;
    const int left = s.LeftParam();
    const int right = s.RightParam();
    if (left >= 1 && left <= ShadeRec::MaxParam) s.left = Interp().GetVariable(left);
    if (right >= 1 && right <= ShadeRec::MaxParam) s.right = Interp().GetVariable(right);
  }
  const bool intersection = CarriedFlags()[plotdoc::FlagShadeIntersection] != 0;
  if (!intersection) {
    const platform::Rop2 old = Regions().Fill() ? dc.SetRop2(FillRop(Options().DrawingMode())) : dc.GetRop2();
    for (const ShadeRec& s : Regions().Shades()) PaintShade(dc, s);
    if (Regions().Fill()) dc.SetRop2(old);
  } else if (Regions().Fill()) {
    PaintShadeBetween(dc);
  } else {
    PaintShadeInequality(dc);
  }
}

void TPlotCWin::DrawRegionDots(platform::Dc& dc) {
  if (Regions().DotsIntersection()) {
    DotRegionIntersection(dc);
    return;
  }
  if (!Regions().DotsEachRegion()) return;
  int ordinal = 0;
  for (std::int16_t i = 0; i <= Inventory().LastUsed(); ++i)
    if (IsRegion(Example(i))) DotRegion(dc, i, ordinal++);
}

namespace {

// Dots every s-th pixel of the plot area from phase (dx, dy) where the
// darts of region k hit (every region's when k is negative), a column of
// pixels at a time; the vector exports get the dots too.
void DotGrid(TPlotCWin& w, platform::Dc& dc, int dx, int dy, platform::ColorRef colour, std::int16_t k) {
  int step = kDotStep;
  if (w.Device().Printing()) step *= std::max<int>(1, w.Device().PrinterFactor());
  const int left = w.Device().Printing() ? w.TargetLeft() : 0;
  const int top = w.Device().Printing() ? w.TargetTop() : 0;
  const bool twin = w.Exporting();
  std::vector<LdPoint2> dots;
  const bool thick = w.Device().Printing() && w.Options().PrintedThickness() > 0;
  std::vector<int> rows;
  std::vector<long double> xs, ys;
  std::vector<std::uint8_t> hits;
  for (int row = top + dy; row < top + w.TargetHeight(); row += step) rows.push_back(row);
  for (const int row : rows) ys.push_back(w.PixelToWorldY(row));
  for (int c = left + dx; c < left + w.TargetWidth(); c += step) {
    xs.assign(rows.size(), w.PixelToWorldX(c));
    w.DartHitsAt(xs, ys, k, hits);
    for (std::size_t j = 0; j < rows.size(); ++j) {
      if (hits[j] == 0) continue;
      dc.SetPixel(c, rows[j], colour);
      if (thick) dc.SetPixel(c + 1, rows[j] + 1, colour);
      if (twin) dots.push_back({xs[j], ys[j]});
    }
  }
  if (!dots.empty()) w.Twins().Dots(dots, 1, colour);
}

}  // namespace

void TPlotCWin::DotRegion(platform::Dc& dc, std::int16_t index, int ordinal) {
  if (!IsValidIndex(index) || !IsRegion(Example(index))) return;
  Interp().SaveVariables();
  const std::int16_t colourIndex = ValidColorIndex(ImplicitFields(Example(index)).DartColour());
  const platform::ColorRef colour = ResolveColor(colourIndex, true);
  const int phase = ordinal % ShadeRec::PatternCount;
  DotGrid(*this, dc, ShadeRec::PhaseX[phase], ShadeRec::PhaseY[phase], colour, index);
  Interp().RestoreVariables();
}

void TPlotCWin::DotRegionIntersection(platform::Dc& dc) {
  const int dx = ShadeRec::PhaseX[NextRandom() % kIntersectionPhases];
  const int dy = ShadeRec::PhaseY[NextRandom() % kIntersectionPhases];
  bool any = false;
  for (std::int16_t i = 0; i <= Inventory().LastUsed() && !any; ++i) any = IsRegion(Example(i));
  if (!any) return;
  Interp().SaveVariables();
  const platform::ColorRef colour = ResolveColor(ValidColorIndex(ColorSlot()[kRegionColourSlot]), true);
  DotGrid(*this, dc, dx, dy, colour, -1);
  Interp().RestoreVariables();
}
