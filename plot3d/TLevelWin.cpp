#include "plot3d/TLevelWin.h"

#include <algorithm>
#include <cmath>

#include "math/Constants.h"
#include "platform/Bitmap.h"
#include "platform/MouseDrag.h"
#include "platform/Resources.h"
#include "plot/ExmpKind.h"
#include "plot/PlotOptionCommands.h"
#include "plot/RecordFields.h"
#include "plot/TEditCoorDlg.h"
#include "plot3d/TPctDlg.h"
#include "plot3d/TPlotRWin.h"
#include "shell/TFWDlg.h"
#include "tools/DrawFlags.h"
#include "tools/RecordDrawing.h"

namespace {

constexpr int kPromptStop = 1;       // "presione S para salir"
constexpr int kStrTheta = 278;       // "theta"
constexpr int kStrGradient = 351;    // "grad"
constexpr int kStrDirection = 354;   // "direccion"
constexpr int kStrDerivative = 355;  // "derivida"
// The text font of the window (its captions).
constexpr int kReadoutFontSlot = kCaptionFontSlot;
constexpr std::int16_t kCursorOption = 50;
constexpr std::int16_t kCursorPointSize = 3;
constexpr int kCursorMarkerShape = 1;
// The tool colour: what new curves are traced in.
constexpr int kToolColourSlot = 8;
// What a colour chosen for each slot repaints: the cursor (slot 1) and the
// gradient and direction readouts (4, 5) lie over the picture; the axes,
// grid and the rest are drawn with it.
constexpr TPlotWin::ColourRepaints kColourRepaints = TPlotWin::ColourRepaintsOver({1, 4, 5});
constexpr std::int16_t kCursorTraceWidth = 1;
// The back buffer DrawAll draws the window's picture into.
constexpr int kBaseBitmap = 1;

// The two coordinates a level of variable v is drawn in (the projection
// code's bit mask: x 1, y 2, z 4) and their axis names.
struct LevelPlane {
  std::int16_t variable;
  std::int16_t plane;
  const char* first;
  const char* second;
};
constexpr LevelPlane kPlanes[] = {
    {DefRec::SelectX, 6, "y", "z"},
    {DefRec::SelectY, 5, "z", "x"},
    {DefRec::SelectZ, 3, "x", "y"},
};

const LevelPlane& PlaneOf(std::int16_t variable) {
  for (const LevelPlane& p : kPlanes)
    if (p.variable == variable) return p;
  return kPlanes[2];
}

// A point's two coordinates in the plane of a level.
LdPoint2 InPlane(std::int16_t plane, LdPoint3 p) {
  switch (plane) {
    case 6: return {p.y, p.z};
    case 5: return {p.z, p.x};
    default: return {p.x, p.y};
  }
}

}  // namespace

KV_DEFINE_COMMANDS(TLevelWin) = {
    {TLevelWin::kCmGradient, &TLevelWin::CmGradient, &TLevelWin::CeReadout},
    {TLevelWin::kCmDirectional, &TLevelWin::CmDirectional, &TLevelWin::CeReadout},
    {MouseModeCommand(MouseMode::Cursor), nullptr, &TLevelWin::CeCursor},
};

TLevelWin::TLevelWin(TPlotRWin& parent, const std::string& title, bool traceMode)
    : TChild3Win(parent, title, kLevelMenu, kLevelSettings, kLevelHelp), traceMode_(traceMode) {
  ColorSlotIdA() = kColourRepaints;
  ColorSlotIdB()[kGradientSlot] = kStrGradient;
  ColorSlotIdB()[kDirectionSlot] = kStrDirection;
}

TLevelWin::~TLevelWin() = default;

void TLevelWin::SetupWindow() {
  TChild3Win::SetupWindow();
  cursorRecord_.Init(kind::Point3, ColorSlot()[kCursorSlot], kCursorOption);
  cursorRecord_.pen.b = kCursorPointSize;
  for (int k = TreeX; k <= TreeZ; ++k) cursorRecord_.tree[static_cast<std::size_t>(k)] = ExprNode::MakeConstant(0);
  angleDialog_ = std::make_unique<TPctDlg>(*this, directionAngle_);
  angleDialog_->CreateHidden();
  Trace().SetClosedCurvePixels(kClosedCurvePixels);
  SetupView();
}

void TLevelWin::Destroy() {
  if (angleDialog_ != nullptr && angleDialog_->IsCreated()) angleDialog_->DestroyWindow();
  angleDialog_.reset();
  cursorRecord_.Free();
  TChild3Win::Destroy();
}

// ------------------------------------------------------------ one level

void TLevelWin::InitFromSurface(std::int16_t record, std::int16_t variable, long double value,
                                const LevelRequest& request) {
  const LevelPlane& plane = PlaneOf(variable);
  recordIndex_ = record;
  levelValue_ = value;
  Space().SetLevelVariable(plane.variable);
  TPlotRWin* parent = Parent();
  ExmpRec* r = ParentRecord(record);
  if (r != nullptr) {
    const SeedTraceFields search(*r);
    search.EndlessSearch() = request.endlessSearch ? 1 : 0;
    search.SearchPending() = request.searchNow ? 1 : 0;
    search.SlowTrace() = request.slowTrace ? 1 : 0;
  }
  if (parent != nullptr) {
    Pens().SetMarker(parent->ColorSlot()[kToolColourSlot]);
    // The width this window read is raised when it cannot hold the parent's decimals.
    NumberFormat().SetDecimals(parent->NumberFormat().Decimals());
    View3().SetBox(parent->View3().BoxMin(), parent->View3().BoxMax());
    Interp().vars = parent->Interp().vars;
  }
  if ((request.currentOnly || request.searchNow) && Mode() == MouseMode::Cursor) StoreMode(MouseMode::Coordinates);
  Space().SetProjection(plane.plane);
  Axes().SetName(0, plane.first);
  Axes().SetName(1, plane.second);
  // Within ten units of the last decimal shown; without a current level,
  // every stored level of the coordinate.
  levelTolerance_ = 10.0L;
  for (int d = 0; d < NumberFormat().Decimals(); ++d) levelTolerance_ *= 0.1L;
  if (!request.currentOnly && !request.searchNow) levelTolerance_ = BigValue;
  Trace().SetTraceFilter({Space().LevelVariable(), traceMode_, levelValue_, levelTolerance_});
  if (r != nullptr) {
    const LdPoint2 low = InPlane(plane.plane, r->boxLow);
    const LdPoint2 high = InPlane(plane.plane, r->boxHigh);
    FitViewAround({(low.x + high.x) * 0.5L, (low.y + high.y) * 0.5L},
                  {std::fabs(high.x - low.x) * 0.5L, std::fabs(high.y - low.y) * 0.5L});
  }
  cursor_ = View().Centre();
  UpdateCursorReadout();
  if (!CursorApplies()) showDirectional_ = showGradient_ = false;
  if (showDirectional_ && angleDialog_ != nullptr) angleDialog_->Show();
  UpdateMenuChecks(true);
  Layers().SetBaseValid(false);
}

bool TLevelWin::CursorApplies() {
  const ExmpRec* r = ParentRecord(recordIndex_);
  return r != nullptr && kind::KindRowOf(r->kind).surface == kind::SurfaceForm::Explicit &&
         Space().LevelVariable() == DefRec::SelectZ;
}

// ------------------------------------------------------------ drawing

std::uint16_t TLevelWin::DrawAll(platform::Dc& dc) {
  lastKey_ = 0;
  PaintGridAndAxes(dc);
  ExmpRec* r = ParentRecord(recordIndex_);
  if (r == nullptr) return 0;
  // A search may take long: the picture of another level goes at once.
  if (SeedTraceFields(*r).SearchPending() != 0) ShowCurvesSoFar(dc);
  SetFocus();
  ShowAnimationPrompt(kPromptStop);
  DrawFlags flags;
  flags.planeMode = Space().Projection();
  flags.planeValue = levelValue_;
  flags.greyMode = Device().Printing();
  flags.showCurve = [this](platform::Dc& drawn) { ShowCurvesSoFar(drawn); };
  Interp().SaveVariables();
  lastKey_ = records::DrawRecordCurves(*this, dc, recordIndex_, flags);
  Interp().RestoreVariables();
  SetCaption(false);
  // The parent keeps the colours this window was given.
  if (TPlotRWin* parent = Parent()) parent->SetLevelColours({ColorSlot()[0], ColorSlot()[kCursorSlot]});
  return lastKey_;
}

std::uint16_t TLevelWin::RenderLevels() {
  Layers().SetBaseValid(false);
  Layers().SetCompositeValid(false);
  // Painted now through the window's own paint: the key polls of a long
  // search pump events, and the window may meanwhile be resized or asked
  // to paint again, which a paint in progress holds off.
  Invalidate();
  UpdateWindow();
  SetCaption(false);
  return lastKey_;
}

void TLevelWin::ShowCurvesSoFar(platform::Dc& drawn) {
  // Only the window's own picture: not a printed page, an export or a copy.
  const platform::Bitmap* base = BackingBitmap(kBaseBitmap);
  if (Device().Printing() || Exporting() || base == nullptr || drawn.Image() != &base->Image()) return;
  platform::ClientDc client(*this);
  client->BitBlt(0, 0, TargetWidth(), TargetHeight(), drawn, 0, 0);
  // The readouts wait for the finished picture.
  DrawNotesAndPictures(*client);
}

std::uint16_t TLevelWin::DrawOverlays(platform::Dc& dc) {
  DrawNotesAndPictures(dc);
  if (Mode() == MouseMode::Cursor && CursorApplies()) DrawReadouts(dc);
  return 0;
}

void TLevelWin::DrawNotesAndPictures(platform::Dc& dc) {
  DrawNotes(dc, Notes(), 0);
  DrawNotes(dc, EvaluatedTexts(), 0);
  DrawPictures(dc);
}

void TLevelWin::DrawReadouts(platform::Dc& dc) {
  const LdPoint3 p = readout_.Point();
  const LdPoint2 at{p.x, p.y};
  // The cursor as the point it is.
  const platform::ColorRef ink = ContrastColor(ColorSlot()[kCursorSlot]);
  const platform::Brush oldBrush = dc.SelectBrush(platform::Brush::Solid(ink));
  const platform::Pen oldPen = dc.SelectPen(MakePen(PenCode(ColorSlot()[kCursorSlot], 1), 0));
  if (PointInView(at)) {
    const std::int32_t radius = MarkerPixelSize(dc, cursorRecord_.pen.b);
    DrawMarker(dc, at, kCursorMarkerShape, radius);
    Twins().Marker(at, kCursorMarkerShape, radius, ink);
  }
  dc.SelectPen(oldPen);
  dc.SelectBrush(oldBrush);
  TraceCursorLevel(dc, recordIndex_);
  DrawCornerText(dc, "z = " + FormatNumber(p.z), Corner::TopRight, kCursorSlot);
  if (showDirectional_) {
    const LdPoint2 d = readout_.Direction();
    DrawReadoutArrow(dc, {at.x + d.x, at.y + d.y}, kDirectionSlot);
    DrawCornerText(dc, platform::LoadString(kStrTheta) + " = " + FormatNumber(readout_.Angle()), Corner::BottomLeft,
                   kDirectionSlot);
    DrawCornerText(dc, platform::LoadString(kStrDerivative) + " = " + FormatNumber(readout_.Derivative()),
                   Corner::BottomRight, kDirectionSlot);
  }
  if (showGradient_) {
    const LdPoint2 g = readout_.Gradient();
    DrawReadoutArrow(dc, {at.x + g.x, at.y + g.y}, kGradientSlot);
    DrawCornerText(dc, platform::LoadString(kStrGradient) + " = " + FormatCoordinates(g.x, g.y, '[', ']'),
                   Corner::TopLeft, kGradientSlot);
  }
}

void TLevelWin::TraceCursorLevel(platform::Dc& dc, std::int16_t i) {
  if (ParentRecord(i) == nullptr) return;
  const bool quick = Trace().QuickTrace();
  const std::int16_t colour = Pens().Marker();
  // A glance, not a search: the trace gives up after a moment, and the
  // stored start points stay as they were.
  Trace().SetQuickTrace(true);
  Pens().SetMarker(ColorSlot()[kCursorSlot]);
  TraceGlance(dc, i, readout_.Point(), kCursorTraceWidth);
  Trace().SetQuickTrace(quick);
  Pens().SetMarker(colour);
}

void TLevelWin::DrawReadoutArrow(platform::Dc& dc, LdPoint2 to, int slot) {
  const LdPoint3 p = readout_.Point();
  LdPoint2 a{p.x, p.y};
  LdPoint2 b = to;
  if (!ClipSegmentToView(a, b)) return;
  DrawArrow(dc, a, b, GridLineStyle{ColorSlot()[slot], 1, 0});
}

int TLevelWin::Margin() const {
  int m = kMarginPixels * Device().ResolutionFactor();
  if (Device().Printing()) m *= Device().PrinterFactor();
  return m;
}

void TLevelWin::DrawCornerText(platform::Dc& dc, const std::string& text, Corner corner, int slot) {
  const platform::LogFont oldFont = dc.SelectFont(Fonts()[kReadoutFontSlot].font);
  const platform::Size extent = dc.GetTextExtent(text);
  const int m = Margin();
  const bool left = corner == Corner::TopLeft || corner == Corner::BottomLeft;
  const bool top = corner == Corner::TopLeft || corner == Corner::TopRight;
  const int x = left ? TargetLeft() + m : TargetLeft() + TargetWidth() - m - extent.cx;
  const int y = top ? TargetTop() + m : TargetTop() + TargetHeight() - m - extent.cy;
  DrawTextAtWorld(dc, text, platform::Rect{x, y, x + extent.cx, y + extent.cy}, 0, slot, kReadoutFontSlot);
  dc.SelectFont(oldFont);
}

// ------------------------------------------------------------ the cursor

void TLevelWin::UpdateCursorReadout() {
  if (Mode() != MouseMode::Cursor) return;
  ExmpRec* r = ParentRecord(recordIndex_);
  auto eval = [&](int slot, long double& out) {
    ExprNode* tree = r == nullptr ? nullptr : r->tree[static_cast<std::size_t>(slot)].get();
    if (tree == nullptr || !Interp().Evaluate(tree) || !std::isfinite(tree->value.re)) return false;
    out = tree->value.re;
    return true;
  };
  Interp().SaveVariables();
  Interp().SetVariable(VarTable::SlotX, cursor_.x);
  Interp().SetVariable(VarTable::SlotY, cursor_.y);
  long double z = 0;
  if (!eval(TreeZ, z)) z = 0;
  LdPoint2 gradient{};
  if (!eval(TreeDx, gradient.x) || !eval(TreeDy, gradient.y)) gradient = {0, 0};
  Interp().RestoreVariables();
  readout_.SetPoint({cursor_.x, cursor_.y, z}, gradient);
  readout_.SetAngle(directionAngle_);
  const long double coords[3] = {cursor_.x, cursor_.y, z};
  for (int k = TreeX; k <= TreeZ; ++k)
    if (ExprNode* t = cursorRecord_.tree[static_cast<std::size_t>(k)].get())
      ExprNode::MakeConstantInPlace(*t, ComplexLd{coords[k], 0.0L});
}

void TLevelWin::SetCursor(LdPoint2 p) {
  cursor_ = p;
  UpdateCursorReadout();
}

void TLevelWin::DragCursor(platform::Point p) {
  LdPoint2 pressed{};
  PixelToWorldPoint(p, pressed);
  const LdPoint3 c = readout_.Point();
  const long double reach = kGrabPixels * View().UnitsPerPixel().x;
  if (!(std::fabs(pressed.x - c.x) + std::fabs(pressed.y - c.y) <= reach)) return;
  platform::TrackLeftDrag(*this, p, [this](platform::Point q) {
    LdPoint2 w{};
    PixelToWorldPoint(q, w);
    SetCursor(w);
    RedrawParent();
    Layers().SetCompositeValid(false);
    platform::ClientDc client(*this);
    BlitBackBuffer(*client);
  });
}

void TLevelWin::CmLagrangePoint(platform::Point p) {
  // The cursor goes to the clicked point first; the dialog then offers its
  // coordinates to be typed exactly.
  LdPoint2 clicked{};
  PixelToWorldPoint(p, clicked);
  SetCursor(clicked);
  LdPoint2 typed = clicked;
  TEditCoorDlg dialog(this, kCoordinateDialogTemplate, typed, false, false);
  // Cancelled, the cursor stays at the click, drawn there at the next picture.
  if (dialog.Execute() != platform::Dialog::kIdOk) return;
  SetCursor(typed);
  RedrawParent();
  RepaintOverlays();
}

void TLevelWin::EvLButtonDown(platform::Point p) {
  if (Mode() == MouseMode::Cursor)
    DragCursor(p);
  else
    TChild3Win::EvLButtonDown(p);
}

void TLevelWin::EvRButtonDown(platform::Point p) {
  if (Mode() == MouseMode::Cursor)
    CmLagrangePoint(p);
  else
    TChild3Win::EvRButtonDown(p);
}

// ------------------------------------------------------------ commands

void TLevelWin::CmGradient() {
  showGradient_ = !showGradient_;
  UpdateMenuChecks(true);
  RepaintOverlays();
}

void TLevelWin::CmDirectional() {
  showDirectional_ = !showDirectional_;
  if (angleDialog_ != nullptr) {
    if (showDirectional_) {
      angleDialog_->SyncBar();
      angleDialog_->Show();
    } else {
      angleDialog_->HideDialog();
    }
  }
  UpdateMenuChecks(true);
  RepaintOverlays();
}

void TLevelWin::CeReadout(platform::CommandEnabler& ce) { ce.Enable(Mode() == MouseMode::Cursor); }

void TLevelWin::CeCursor(platform::CommandEnabler& ce) { ce.Enable(CursorApplies()); }

// ------------------------------------------------------------ the window chain

void TLevelWin::SetMode(MouseMode mode) {
  const MouseMode old = Mode();
  TChild3Win::SetMode(mode);
  if (old != MouseMode::Cursor && mode != MouseMode::Cursor) return;
  UpdateCursorReadout();
  RedrawParent();
  RepaintOverlays();
}

void TLevelWin::HideWindow() {
  if (angleDialog_ != nullptr) angleDialog_->HideDialog();
  TChild3Win::HideWindow();
  if (Mode() == MouseMode::Cursor) RedrawParent();
}

void TLevelWin::FormatChanged() {
  Layers().SetBaseValid(false);
  Invalidate();
}

void TLevelWin::UpdateMenuChecks(bool redraw) {
  CheckMenuItem(kCmGradient, showGradient_);
  CheckMenuItem(kCmDirectional, showDirectional_);
  TChild3Win::UpdateMenuChecks(redraw);
}

void TLevelWin::ParentChanged() {
  FollowOwnerRecords();
  readout_.SetAngle(directionAngle_);
  Invalidate();
}

void TLevelWin::RedrawParent() {
  if (TPlotRWin* parent = Parent()) parent->RedrawNow();
}

void TLevelWin::RepaintOverlays() { Invalidate(); }
