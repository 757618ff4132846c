/*
 * Maps between world coordinates and pixels of the plot area, and holds the plane, settings and
 * menu handling shared by the plot windows. The transforms read limits and scales from view_ and
 * the offset from the drawing target, so SetupView or SettingsChanged must run after the area
 * changes size. Commands change a setting, mark the paint layers that depend on it as stale and
 * then invalidate the window, so the next painting rebuilds just those layers.
 */
#include "canvas/TQUIWing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "canvas/AxesCommands.h"
#include "canvas/CanvasCommands.h"
#include "math/NumberFormat.h"

// The optional third member of an entry decides whether the command is enabled. Here only the
// PicTeX export has one; it asks the virtual CanExportPicTeX, so a derived window can switch the
// command off.
KV_DEFINE_COMMANDS(TQUIWing) = {
    {kCmAxes, &TQUIWing::CmAxes},
    {kCmOpaque, &TQUIWing::CmOpaque},
    {kCmExportPicTeX, &TQUIWing::CmExportPicTeX, &TQUIWing::CeExportPicTeX},
    {kCmExportEps, &TQUIWing::CmExportEps},
    {kCmExportSvg, &TQUIWing::CmExportSvg},
    {kCmMinusSign, &TQUIWing::CmMinusSign},
    {kCmPiSymbol, &TQUIWing::CmPiSymbol},
    {kCmAxisLabels, &TQUIWing::CmAxisLabels},
    {kCmAxesScreenWidth, &TQUIWing::CmAxesScreenWidth},
    {kCmAxesPrinterWidth, &TQUIWing::CmAxesPrinterWidth},
    {kCmSolidArrows, &TQUIWing::CmSolidArrows},
    {kCmGridScreenWidth, &TQUIWing::CmGridScreenWidth},
    {kCmGridPrinterWidth, &TQUIWing::CmGridPrinterWidth},
    {kCmZoomFactor, &TQUIWing::CmZoomFactor},
    {kCmScrollPercent, &TQUIWing::CmScrollPercent},
    {kCmScrollLeft, &TQUIWing::CmScrollLeft},
    {kCmScrollRight, &TQUIWing::CmScrollRight},
    {kCmScrollDown, &TQUIWing::CmScrollDown},
    {kCmScrollUp, &TQUIWing::CmScrollUp},
};

// The idle writer is made with the window because Twins dereferences it without a test whenever no
// export runs.
TQUIWing::TQUIWing(platform::Window* parent, const std::string& title)
    : TQUIWin(parent, title), noExport_(std::make_unique<NoExport>(*this)) {}

TQUIWing::~TQUIWing() = default;

// ------------------------------------------------------------------ view

void TQUIWing::SetupView() {
  // The order matters: the client size feeds the target size, which sets the scales of view_, from
  // which the tick sizes are derived.
  UpdateClientSize();
  view_.SetArea(TargetWidth(), TargetHeight());
  ComputeTickSizes();
}

// ------------------------------------------------------------ transforms

long double TQUIWing::WorldToPixelXf(long double x) const {
  // Neither rounded nor limited to the area. With xmin -5, 50 pixels per unit and TargetLeft 0, x
  // = 1 gives 300.
  return (x - view_.Limits().xmin) * view_.PixelsPerUnit().x + TargetLeft();
}

long double TQUIWing::WorldToPixelYf(long double y) const {
  return (view_.Limits().ymax - y) * view_.PixelsPerUnit().y + TargetTop();
}

namespace {

// Pixel of v in 0..extent; the out-of-area sentinels extent + 1 and -1.
// NaN fails both tests and lands on the first pixel.
std::int32_t PixelOf(long double v, std::int32_t extent, bool& inside) {
  inside = false;
  // The range is tested before rounding, so with an extent of 400 a value of 400.2 gives 401 and
  // -0.3 gives -1, although both would round to a border pixel. The extent itself still counts as
  // inside.
  if (v > extent) return extent + 1;
  if (v < 0) return -1;
  inside = true;
  return RoundToInt(v);
}

}  // namespace

std::int32_t TQUIWing::WorldToPixelX(long double x) const {
  bool inside;
  const std::int32_t v = PixelOf((x - view_.Limits().xmin) * view_.PixelsPerUnit().x, TargetWidth(), inside);
  return inside ? v + TargetLeft() : v;
}

std::int32_t TQUIWing::WorldToPixelY(long double y) const {
  bool inside;
  const std::int32_t v = PixelOf((view_.Limits().ymax - y) * view_.PixelsPerUnit().y, TargetHeight(), inside);
  return inside ? v + TargetTop() : v;
}

bool TQUIWing::WorldToPixelXClip(long double x, std::int32_t& out) const {
  bool inside;
  // The offset is added to the sentinels as well, so the return value has to tell whether x was in
  // the area. With TargetLeft 100 and a width of 400, an x too far right gives 501.
  out = PixelOf((x - view_.Limits().xmin) * view_.PixelsPerUnit().x, TargetWidth(), inside) + TargetLeft();
  return inside;
}

bool TQUIWing::WorldToPixelYClip(long double y, std::int32_t& out) const {
  bool inside;
  out = PixelOf((view_.Limits().ymax - y) * view_.PixelsPerUnit().y, TargetHeight(), inside) + TargetTop();
  return inside;
}

bool TQUIWing::WorldToPixelPoint(LdPoint2 p, platform::Point& out) const {
  bool insideX;
  bool insideY;
  const std::int32_t ix = PixelOf((p.x - view_.Limits().xmin) * view_.PixelsPerUnit().x, TargetWidth(), insideX);
  const std::int32_t iy = PixelOf((view_.Limits().ymax - p.y) * view_.PixelsPerUnit().y, TargetHeight(), insideY);
  // Filled in even when the point lies outside; the result then is false because a sentinel fails
  // the range test below.
  out = {TargetLeft() + ix, TargetTop() + iy};
  return ix > -1 && ix <= TargetWidth() && iy > -1 && iy <= TargetHeight();
}

long double TQUIWing::PixelToWorldX(long double px) const {
  // Inverse of WorldToPixelXf. A pixel outside the area is not limited and gives a world x beyond
  // the view.
  return view_.Limits().xmin + view_.UnitsPerPixel().x * (px - TargetLeft());
}

long double TQUIWing::PixelToWorldY(long double py) const {
  return view_.Limits().ymax - view_.UnitsPerPixel().y * (py - TargetTop());
}

void TQUIWing::PixelToWorldPoint(platform::Point p, LdPoint2& out) const {
  out = {PixelToWorldX(p.x), PixelToWorldY(p.y)};
}

void TQUIWing::WorldRectToPixelRect(const LdRect& r, platform::Rect& out) const {
  // The limits turn sentinels into border pixels: with the area at 0 and 400 wide, an edge left of
  // the view comes as -1 and is raised to 0, and one right of it comes as 401 and is lowered to
  // 400.
  out.left = std::max<std::int32_t>(WorldToPixelX(r.xmin), TargetLeft());
  out.right = std::min<std::int32_t>(WorldToPixelX(r.xmax), TargetLeft() + TargetWidth());
  out.top = std::max<std::int32_t>(WorldToPixelY(r.ymax), TargetTop());
  out.bottom = std::min<std::int32_t>(WorldToPixelY(r.ymin), TargetTop() + TargetHeight());
}

void TQUIWing::PixelRectToWorldRect(const platform::Rect& r, LdRect& out) const {
  // The bottom row gives the lowest y, since rows grow downward and world y upward.
  out = {PixelToWorldX(r.left), PixelToWorldX(r.right), PixelToWorldY(r.bottom), PixelToWorldY(r.top)};
}

bool TQUIWing::PointInView(LdPoint2 p) const {
  return view_.Limits().xmin <= p.x && p.x <= view_.Limits().xmax && view_.Limits().ymin <= p.y &&
         p.y <= view_.Limits().ymax;
}

bool TQUIWing::PixelInPlotArea(int x, int y) const {
  // Only while printing is the target's offset taken off first. Both border pixels count as
  // inside.
  if (Device().Printing()) {
    x -= TargetLeft();
    y -= TargetTop();
  }
  return x >= 0 && x <= TargetWidth() && y >= 0 && y <= TargetHeight();
}

// ------------------------------------------------------------ planes

bool TQUIWing::SetPlaneThroughPoints(LdPoint3 p1, LdPoint3 p2, LdPoint3 p3) {
  LdPoint3 n{};
  // Points that give no normal leave the stored plane as it was.
  if (!LdPoint3::NormalOf3Points(p1, p2, p3, n, true)) return false;
  // Taking d from p1 makes the signed distance of that point zero.
  plane_ = {n.x, n.y, n.z, LdPoint3::Dot(n, p1)};
  return true;
}

bool TQUIWing::SetPlane(PlaneRec& plane) {
  const long double length = std::sqrt(plane.nx * plane.nx + plane.ny * plane.ny + plane.nz * plane.nz);
  // Refuses a normal of almost no length, and NaN as well, before the division; both planes stay
  // unchanged.
  if (!(length > kSmall)) return false;
  // Dividing d by the same length keeps the plane in place: normal (0, 0, 2) with d = 6 becomes
  // (0, 0, 1) with d = 3, still z = 3. The caller's record is normalised too.
  plane = {plane.nx / length, plane.ny / length, plane.nz / length, plane.d / length};
  plane_ = plane;
  return true;
}

long double TQUIWing::PlaneRecSignedDistance(const PlaneRec& plane, LdPoint3 p) {
  // A true distance only for a unit normal; positive on the side the normal points to. For the
  // plane z = 3, a point at z = 5 gives 2.
  return plane.nx * p.x + plane.ny * p.y + plane.nz * p.z - plane.d;
}

// ------------------------------------------------------------ others

std::uint16_t TQUIWing::EvalConstant(std::string_view text, long double& out) {
  // A string_view need not end in a null character, which strtold relies on, hence the copy.
  const std::string terminated(text);
  out = std::strtold(terminated.c_str(), nullptr);
  return 0;
}

long double TQUIWing::ViewWidth() {
  // A set print width wins. Otherwise the full x width of the view is scaled: a half-width of 5
  // and an interval of 1.5 give 15.
  if (Print().PrintSpec().PrintWidth > 0) return Print().PrintSpec().PrintWidth;
  return 2 * view_.HalfWidth().x * Print().PrintSpec().PrintInterval;
}

void TQUIWing::SettingsChanged() {
  TQUIWin::SettingsChanged();
  // A printed page keeps the world box; only the scales follow its size.
  view_.ScaleToArea(TargetWidth(), TargetHeight());
  UpdateClientRegion();
}

void TQUIWing::UpdateMenuChecks(bool redraw) {
  CheckMenuItem(kCmAxes, Axes().Shown());
  CheckMenuItem(kCmOpaque, Labels().Opaque());
  CheckMenuItem(kCmMinusSign, Labels().MinusSignOn());
  CheckMenuItem(kCmSolidArrows, Axes().SolidArrows());
  TQUIWin::UpdateMenuChecks(redraw);
}

void TQUIWing::HeldBitmapChanged() {
  // The bitmap lies under everything the base buffer holds.
  Layers().SetBaseValid(false);
  TQUIWin::HeldBitmapChanged();
}

void TQUIWing::Destroy() {
  SavedViews().Clear();
  TQUIWin::Destroy();
}

// ------------------------------------------------------------ commands

void TQUIWing::ToggleAxes() {
  Axes().SetShown(!Axes().Shown());
  UpdateMenuChecks(false);
  Layers().SetBaseValid(false);
  Invalidate(false);
}

void TQUIWing::CmAxes() { ToggleAxes(); }

void TQUIWing::CmOpaque() {
  Labels().SetOpaque(!Labels().Opaque());
  Layers().SetCompositeValid(false);
  // The base buffer holds the tick labels together with the axes, so it goes stale only while the
  // axes are shown; the composite is redrawn in either case.
  if (Axes().Shown()) Layers().SetBaseValid(false);
  Document().SetModified(true);
  UpdateMenuChecks(false);
  Invalidate(false);
}

void TQUIWing::CeExportPicTeX(platform::CommandEnabler& ce) { ce.Enable(CanExportPicTeX()); }
