/*
 * Maps points, series and the view through the active mapping for both windows of a pair. MapPoint
 * borrows the domain's records, evaluates the mapping and puts the variables back; the cursor
 * cross and the freehand images are built on it. Changes of these marks end in RepaintImage, which
 * invalidates the drawing layers and blits at once. ComputeImages fits the view to an image, and
 * the domain's mapping setting picks the box it samples: an explicit view change sets it to 1, the
 * fill command sets it back to 0.
 */
#include "plot2d/TMap2Win.h"

#include <algorithm>
#include <cstdlib>

#include "math/Random.h"
#include "platform/Resources.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot/Stroke.h"
#include "plot2d/CurveFields.h"
#include "plot2d/MappingText.h"
#include "plot2d/TDom2Win.h"

namespace {
constexpr int kStrRange = 157;  // "rango"
constexpr std::int16_t kBackgroundColour = 18;
constexpr std::int16_t kFirstFamilyColour = 16;
constexpr std::int16_t kSecondFamilyColour = 5;
constexpr std::int16_t kFreehandColour = 0;
// Red: the cursor cross must stand out on the light background and the grid.
constexpr std::int16_t kCursorColour = 4;
constexpr int kSlotBackground = 0;
constexpr int kSlotCursor = 1;
constexpr int kSlotFirstFamily = 4;
constexpr int kSlotSecondFamily = 5;
constexpr int kSlotFreehand = 13;
constexpr std::int16_t kTickLimit = 31;
constexpr int kPlacementSpreadX = 50;
constexpr int kPlacementSpreadY = 30;
constexpr int kCursorShape = 8;
constexpr int kCursorSize = 7;

// The series' fields in the record.
std::int16_t FirstIndex(const ExmpRec& r) { return static_cast<std::int16_t>(r.divisions[0]); }
std::int16_t LastIndex(const ExmpRec& r) { return static_cast<std::int16_t>(r.divisions[1]); }
}  // namespace

KV_DEFINE_COMMANDS(TMap2Win) = {
    {kCmFillRange, &TMap2Win::CmFillRange},
    {kCmComplexPoint, &TMap2Win::CmPointZ},
    {kCmSeries, &TMap2Win::CmSeries, &TMap2Win::CeSeries},
};

TMap2Win::TMap2Win(platform::Window* parent, const std::string& documentPath) : TPlotEWin(parent, documentPath) {
  ColorSlot()[kSlotBackground] = kBackgroundColour;
  ColorSlot()[kSlotFirstFamily] = kFirstFamilyColour;
  ColorSlot()[kSlotSecondFamily] = kSecondFamilyColour;
  ColorSlot()[kSlotFreehand] = kFreehandColour;
  ColorSlot()[kSlotCursor] = kCursorColour;
  Axes().SetMaxTickCount(kTickLimit);
  Axes().SetShown(false);
  // The domain window stands on the left, its range window beside it.
  const int half = HalfScreenW();
  Placement().x = NextRandom() % kPlacementSpreadX;
  Placement().y = CaptionMenuH() + NextRandom() % kPlacementSpreadY;
  Placement().width = half * 4 / 5;
  Placement().height = half * 4 / 5;
  // The copy is taken before the shift, so both windows start with the same size and y and differ
  // only in x. With half = 960 each is 768 wide, and the range window stands 960 further right,
  // which leaves a gap of 192.
  rangePlacement_ = Placement();
  rangePlacement_.x = Placement().x + half;
}

TMap2Win::~TMap2Win() = default;

void TMap2Win::Destroy() {
  FreehandPaths().clear();
  TPlotEWin::Destroy();
}

void TMap2Win::SetViewCentre(long double cx, long double cy, long double hx) {
  if (TPlot11Win* d = Domain()) d->SetMappingSetting(1);
  TPlotEWin::SetViewCentre(cx, cy, hx);
}

void TMap2Win::SetViewLimits(long double cx, long double cy, long double hx, long double hy, bool freeAspect) {
  if (TPlot11Win* d = Domain()) d->SetMappingSetting(1);
  TPlotEWin::SetViewLimits(cx, cy, hx, hy, freeAspect);
}

void TMap2Win::SetupView() {
  TPlotEWin::SetupView();
  // A domain window, or a range window without its domain, stops here. Otherwise the domain
  // receives the centre and the x half-width; the y half-width is not passed on.
  if (!isRangeWindow_ || domainWindow_ == nullptr) return;
  TPlot11Win& d = *Domain();
  d.SetMappingValues({View().Centre().x, View().Centre().y, View().HalfWidth().x});
}

// ---------------------------------------------------------------- range view

bool TMap2Win::ComputeImages() {
  TDom2Win* domain = Domain();
  if (domain == nullptr) return false;
  std::optional<mapping::GridFit> fit;
  WithDomainRecords([&] {
    // The grid is examples 0 and 1. With fewer records `fit` stays empty and the method returns
    // false.
    if (Inventory().LastUsed() < 1) return;
    const ExmpRec& r0 = Example(0);
    const ExmpRec& r1 = Example(1);
    // Both extents come from record 0, its sweep giving the first pair and its domain the second;
    // record 1 adds only its step count.
    LdRect box{r0.sweepFrom, r0.sweepTo, r0.domainLow.x, r0.domainHigh.x};
    if (domain->MappingSetting() == 1) box = domain->View().Limits();
    Interp().SaveVariables();
    // Only the size of a step count matters here, so -10 and 10 give the same sampling.
    fit =
        mapping::FitGridImage(box, std::abs(static_cast<int>(r0.sweepSteps)), std::abs(static_cast<int>(r1.sweepSteps)),
                              [this](LdPoint2& p) { return EvalExample(p); });
    Interp().RestoreVariables();
  });
  if (!fit) return false;  // nothing to fit to: the view stays
  View().SetBox(fit->box);
  SetupView();
  return true;
}

void TMap2Win::CmFillRange() {
  // The setting has to be 0 before the fit, or ComputeImages would go on sampling the domain's
  // view limits. Its result is not needed: when nothing can be fitted, the repaint simply shows
  // the old view.
  if (TPlot11Win* d = Domain(); d != nullptr && isRangeWindow_) d->SetMappingSetting(0);
  ComputeImages();
  RepaintImage(1);
}

void TMap2Win::SetCaption(bool busy, std::string_view extra) {
  // `extra` is dropped on this path; busy captions, and those of a window without a domain, go to
  // the base class.
  if (isRangeWindow_ && !busy && domainWindow_ != nullptr)
    SetRangeCaption();
  else
    TPlotEWin::SetCaption(busy, extra);
}

void TMap2Win::SetRangeCaption() {
  std::string caption = platform::LoadString(kStrRange);
  if (TDom2Win* d = Domain()) caption += " [" + d->FileNamePart() + "]";
  SetTitle(caption);
}

// ---------------------------------------------------------------- markers

bool TMap2Win::MapPoint(LdPoint2& p) {
  bool defined = false;
  WithDomainRecords([&] {
    Interp().SaveVariables();
    // p is overwritten by its image, so a caller that still needs the original point must keep a
    // copy.
    defined = EvalExample(p);
    Interp().RestoreVariables();
  });
  return defined;
}

// p arrives in domain coordinates. When it has no image, cursorPoint_ keeps the last good one and
// is only hidden. The curves do not depend on the marker, so repainting the overlays is enough.
void TMap2Win::SetMarker(LdPoint2 p, bool shown) {
  if (MapPoint(p)) {
    cursorPoint_ = p;
    cursorShown_ = shown;
  } else {
    cursorShown_ = false;
  }
  RepaintImage(0);
}

void TMap2Win::AppendImageMarker(const FreehandPtRec& r) {
  // Records other than points are appended unchanged. Each call appends exactly one record, even
  // for a point without an image, so the order of the domain's path is kept.
  FreehandPtRec copy = r;
  if (r.kind == FreehandPtRec::kPoint) {
    LdPoint2 p{r.x, r.y};
    if (MapPoint(p)) {
      copy.x = p.x;
      copy.y = p.y;
    } else {
      copy.kind = FreehandPtRec::kLast;  // a break of the path
    }
  }
  FreehandPaths().push_back(copy);
  RepaintImage(0);
}

std::uint16_t TMap2Win::DrawOverlays(platform::Dc& dc) {
  // The base overlays come first, so the cross lies on top of them; their code is returned whether
  // or not the cross is drawn.
  const std::uint16_t code = TPlotEWin::DrawOverlays(dc);
  if (cursorShown_) {
    const platform::Pen pen =
        platform::Pen::Make(platform::PenStyle::Solid, 1, ResolveColor(ColorSlot()[kSlotCursor], false));
    const platform::Pen old = dc.SelectPen(pen);
    DrawMarker(dc, cursorPoint_, kCursorShape, kCursorSize);
    dc.SelectPen(old);
  }
  return code;
}

void TMap2Win::RepaintImage(int layer) {
  // The flags are cleared even when there is no live window, so that a later paint rebuilds the
  // layers; only the immediate blit needs the window. A new base always needs a new composite,
  // hence the second call without a condition.
  if (layer == 1) Layers().SetBaseValid(false);
  Layers().SetCompositeValid(false);
  if (!IsCreated() || IsDestroyed()) return;
  platform::ClientDc client(*this);
  BlitBackBuffer(*client);
}

// ---------------------------------------------------------------- series

void TMap2Win::CmPointZ() {
  constexpr int kComplexPoint = 4;  // one complex number for x and y
  EnterPoint(kComplexPoint);
}

void TMap2Win::CeSeries(platform::CommandEnabler& ce) { ce.Enable(Interp().complexMode); }

void TMap2Win::CmSeries() {
  if (!Interp().complexMode || !HasRoom(true)) return;
  const std::int16_t i = AppendNewEquation(kind::Series, 0, 0, "n", "cis(2pi*n/17)");
  if (i < 0) return;
  ExmpRec& r = Example(i);
  // The default terms for n = 1..17 are the 17th roots of unity. Their sum is 0, so the joined
  // partial sums, before any mapping, form a closed regular polygon of 17 unit sides that returns
  // to its start.
  r.divisions[0] = 1;
  r.divisions[1] = 17;
  const SeriesFields series(r);
  series.Joined() = 1;
  series.PointsShown() = 0;
  series.PointSize() = 3;
  r.pen.a = static_cast<std::uint16_t>(LineStyle(Pens().Line()));
  // The line pen moves on only after OK, so a cancelled series uses up no style. Compiling comes
  // before the extent and the drawing, which work with the compiled example.
  if (!RunEquationDialog(i)) return;
  Pens().AdvanceLine();
  CompileExample(i);
  AddEquationCaption(i);
  RefreshToolDialogs(true);
  Document().SetModified(true);
  ComputeCurvesExtent();
  AnimateFrame(i);
}

std::uint16_t TMap2Win::DrawSeries(platform::Dc& dc, std::int16_t i) {
  if (!IsValidIndex(i)) return 0;
  const ExmpRec& r = Example(i);
  ExprNode* index = r.tree[TreeX].get();
  ExprNode* term = r.tree[TreeY].get();
  if (index == nullptr || term == nullptr) return 0;
  // The root of the X tree must be the summation variable itself; its offset from OpVarAt is the
  // slot that the loop writes. Slot 0 and codes beyond the table are refused.
  const int slot = static_cast<int>(index->code) - static_cast<int>(OpVarAt);
  if (slot < 1 || slot >= VarSlotCount) return 0;
  // From here on a failure leaves the loop with break and never returns, because the variables,
  // the brush and the pen are put back at the end.
  Interp().SaveVariables();
  const std::int16_t colour = ValidColorIndex(static_cast<std::int16_t>(r.pen.a));
  const auto width = static_cast<std::int16_t>(r.pen.b);
  const std::int32_t penCode = PenCode(colour, width);
  const platform::Pen pen = MakePen(penCode, 0);
  const platform::Pen oldPen = dc.SelectPen(pen);
  const platform::Brush oldBrush = dc.SelectBrush(platform::Brush::Solid(pen.color));
  // The partial sums joined in order; the twins take the joined ones.
  Stroke stroke(*this, dc, ExportPen{ContrastColor(colour), std::max<std::int32_t>(width, 1), 0}, Stroke::Options{});

  ComplexLd sum{0, 0};
  LdPoint2 start{0, 0};
  // The empty sum 0 is the first corner, joined only if it has an image and lies in view.
  if (EvalExample(start) && PointInView(start) && SeriesFields(r).Joined()) stroke.Add(start);
  // Both bounds are included, and a last index below the first adds no term. n is an int, so a
  // last index of 32767 still ends the loop.
  for (int n = FirstIndex(r); n <= LastIndex(r); ++n) {
    Interp().VariableSlot(slot) = ComplexLd{static_cast<long double>(n), 0};
    // Each partial sum needs all the terms before it, so a term that fails ends the series instead
    // of being skipped.
    if (!Interp().Evaluate(term)) break;
    sum = ComplexLd{sum.re + term->value.re, sum.im + term->value.im};
    // The mapping applies to the partial sum, not to the term. It works on the copy p, so `sum`
    // stays unmapped for the next pass.
    LdPoint2 p{sum.re, sum.im};
    if (!EvalExample(p)) break;
    if (!PointInView(p)) {
      // The line is interrupted but the sum goes on: if only n = 3 is out of view, the line ends
      // at n = 2 and starts again at n = 4.
      stroke.Lift();
      continue;
    }
    if (SeriesFields(r).PointsShown()) {
      stroke.Flush();
      PlotPixel(dc, p, colour, SeriesFields(r).PointSize());
    }
    if (SeriesFields(r).Joined()) stroke.Add(p);
  }
  // The stroke is finished while its pen is still selected in dc.
  stroke.Finish();
  const std::uint16_t key = static_cast<std::uint16_t>(KeyPressed());
  Interp().RestoreVariables();
  dc.SelectBrush(oldBrush);
  dc.SelectPen(oldPen);
  return key;
}
