#include "plot3d/TPlotRWin.h"

#include <initializer_list>

#include "plot/ExmpKind.h"
#include "plot3d/Plot3Commands.h"
#include "plot3d/TObsDlg.h"
#include "tools/TComboDlg.h"

namespace {
constexpr int kStrTangent = 329;   // "tangente"
constexpr int kStrSecants = 332;   // "secantes"
constexpr int kStrFrenet = 353;    // "Frenet"
constexpr int kLabelFontSlot = 5;  // axis names
constexpr int kPromptStop = 1;     // "presione S para salir"

// What a colour chosen for each slot repaints: the tools' points (slot 1,
// the cursor) and the trace's tangent, secant and Frenet arrows (4, 5, 9)
// lie over the picture; the box (2), the axes (3) and the rest are drawn
// with it.
constexpr TPlotWin::ColourRepaints kColourRepaints = TPlotWin::ColourRepaintsOver({1, 4, 5, 9});

// Which records keep a tool dialog open: a record of space answering `any`
// and, when `also` is set, one answering `also`. A dialog without a rule
// closes only with all.
struct KeepRule {
  Tool3 slot;
  std::uint32_t any;
  std::uint32_t also;
};

namespace tool = kind::tool;
const KeepRule kKeepRules[] = {
    {Tool3::Slicer, tool::SlicerKept, 0},
    {Tool3::Stereogram, tool::Stereogram, 0},
    {Tool3::TraceCurves, tool::Curve, 0},
    {Tool3::DoubleIntegral, tool::DoubleIntegral, 0},
    {Tool3::SurfaceArea, tool::SurfaceArea, 0},
    {Tool3::CurveSurface, tool::Cut, tool::Curve},
    {Tool3::LineIntegral, tool::LinePath | tool::LineField, 0},
    {Tool3::Flux, tool::LineField | tool::FluxSurface, 0},
};

}  // namespace

KV_DEFINE_COMMANDS(TPlotRWin) = {
    {cm3::kShowLabels, &TPlotRWin::CmShowLabels},
    {cm3::kAxisOption, &TPlotRWin::CmToggleAxisOption},
    {cm3::kCube, &TPlotRWin::CmCube},
    {cm3::kFillWindow, &TPlotRWin::CmFillWindow},
    {cm3::kBox, &TPlotRWin::CmBox},
    {cm3::kCoords, &TPlotRWin::CmCoords},
    {cm3::kBoxScreenWidth, &TPlotRWin::CmBoxScreenWidth},
    {cm3::kBoxPrinterWidth, &TPlotRWin::CmBoxPrinterWidth},
    {cm3::kHideSegments, &TPlotRWin::CmHideSegments},
    {cm3::kAvoidParametrics, &TPlotRWin::CmAvoidParametrics},
    {cm3::kDotted, &TPlotRWin::CmDotted},
    {cm3::kSpinFrames, &TPlotRWin::CmFrameCount},
    {cm3::kObserverCoords, &TPlotRWin::CmObserverCoords},
    {cm3::kObserverNearer, &TPlotRWin::CmObserverNearer},
    {cm3::kObserverFarther, &TPlotRWin::CmObserverFarther},
    {cm3::kObserverInfinity, &TPlotRWin::CmObserverInfinity},
    {cm3::kIsometric, &TPlotRWin::CmIsometric},
    {cm3::kRotateRight, &TPlotRWin::CmRotateRight},
    {cm3::kRotateLeft, &TPlotRWin::CmRotateLeft},
    {cm3::kRotateUp, &TPlotRWin::CmRotateUp},
    {cm3::kRotateDown, &TPlotRWin::CmRotateDown},
    {cm3::kObserverAngle, &TPlotRWin::CmObserverAngle},
    {cm3::kRotationMode, &TPlotRWin::CmToggleRotationMode},
    {cm3::kTrajectoryMode, nullptr, &TPlotRWin::CeRule},
    {kCmIvp10, nullptr, &TPlotRWin::CeRule},
    {kCmIvp12, nullptr, &TPlotRWin::CeRule},
    // The new-example commands; 1007 and 1011 are not in use.
    {platform::CommandRange{cm3::kNewExplicit, cm3::kNewTube}, &TPlotRWin::CmNewExample, &TPlotRWin::CeRule},
    {platform::CommandRange{cm3::kNewSegment, cm3::kNewOde}, &TPlotRWin::CmNewExample, &TPlotRWin::CeRule},
    {platform::CommandRange{cm3::kNewRecursion, cm3::kNewSpherical}, &TPlotRWin::CmNewExample, &TPlotRWin::CeRule},
    {cm3::kMeridian, &TPlotRWin::CmMeridian},
    {cm3::kAxisLength, &TPlotRWin::CmAxisLength},
    {cm3::kCurveSurface, &TPlotRWin::CmCurveSurface, &TPlotRWin::CeRule},
    {cm3::kStereogram, &TPlotRWin::CmStereogram, &TPlotRWin::CeRule},
    {cm3::kIntegrate, &TPlotRWin::CmIntegrate, &TPlotRWin::CeRule},
    {cm3::kSurfaceArea, &TPlotRWin::CmSurfaceArea, &TPlotRWin::CeRule},
    {cm3::kSlicer, &TPlotRWin::CmSlicer, &TPlotRWin::CeRule},
    {cm3::kSurfaceSurface, &TPlotRWin::CmSurfaceSurface, &TPlotRWin::CeRule},
    {cm3::kTraceCurves, &TPlotRWin::CmTraceCurves, &TPlotRWin::CeRule},
    {cm3::kSurfaceIntegral, &TPlotRWin::CmSurfaceIntegral},
    {cm3::kSpin, &TPlotRWin::CmSpinZ, &TPlotRWin::CeRule},
    {cm3::kDrawAllFast, &TPlotRWin::CmDrawAllFast, &TPlotRWin::CeRule},
    {cm3::kDrawAllSlow, &TPlotRWin::CmDrawAllSlow, &TPlotRWin::CeRule},
};

TPlotRWin::TPlotRWin(platform::Window* parent, const std::string& documentPath) : TPlotQWin(parent, documentPath) {
  ColorSlotIdA() = kColourRepaints;
  ColorSlotIdB()[kTangentChoice] = kStrTangent;
  ColorSlotIdB()[kSecantChoice] = kStrSecants;
  ColorSlotIdB()[kFrenetChoice] = kStrFrenet;
  SetOccluder(this);
  SetPrecomputedPicture(this);
  SetSpaceExampleEdits(this);
}

TPlotRWin::~TPlotRWin() {
  SetSpaceExampleEdits(nullptr);
  SetPrecomputedPicture(nullptr);
  SetOccluder(nullptr);
}

TObsDlg* TPlotRWin::ObserverDialog() {
  // Made at the first "Coordenadas", then kept hidden between uses.
  if (!observerDialog_ && IsCreated() && !IsDestroyed()) {
    observerDialog_ = std::make_unique<TObsDlg>(*this, &observerDialogPosition_);
    observerDialog_->CreateHidden();
  }
  return observerDialog_.get();
}

void TPlotRWin::Destroy() {
  CloseToolDialogs(true);
  if (observerDialog_) observerDialog_->DestroyWindow();
  observerDialog_.reset();
  for (platform::WindowRef<TPlotQWin>* child : {&LevelWindow, &TraceWindow, &StereogramWindow}) {
    if (TPlotQWin* w = child->Get(); w != nullptr && !w->IsDestroyed()) w->DestroyWindow();
    *child = {};
  }
  TPlotQWin::Destroy();
}

// ------------------------------------------------------------ document

void TPlotRWin::ClearDocument() {
  // The view, the box and the saved settings stay; the axes and the cube
  // go before the view is set up again.
  Axes().SetShown(false);
  View3().SetCubicBox(false);
  CloseToolDialogs(true);
  TPlotQWin::ClearDocument();
  Document().SetModified(false);
  ResetLock();
}

void TPlotRWin::AfterLoad() {
  TPlotQWin::AfterLoad();
  RecomputeRecord();
  // Older documents kept no box of their own; later ones keep the box read.
  constexpr std::int32_t kFirstVersionWithBox = 12;
  if (Document().LoadedVersion() < kFirstVersionWithBox)
    ComputeExtents();
  else
    WidenFlatBox();  // a flat box read would make the height scale infinite
  SetupView();
}

// ------------------------------------------------------------ tool dialogs

void TPlotRWin::ChooseColor(int slot) {
  const bool keep = keepChoice6_;
  keepChoice6_ = false;
  TPlotQWin::ChooseColor(slot == kStandInChoice && !keep ? kFrenetChoice : slot);
}

void TPlotRWin::RefreshToolDialogs(bool keepSelection) {
  // The inventory list first, so that it never shows a record that is gone.
  RefreshInventoryDialog(keepSelection ? Inventory().LastUsed() : std::int16_t{-1});
  TPlotQWin::RefreshToolDialogs(keepSelection);
  CloseToolDialogs(false);
  // Every open dialog refills its lists; each keeps its choice by record.
  for (ToolDialogSlot slot : {ToolDialogSlot::Ivp10, ToolDialogSlot::Ivp12, ToolDialogSlot::Combination})
    if (TDlg* dialog = ToolDialog(slot)) RefillToolDialog(*dialog);
  for (const std::unique_ptr<TDlg>& dialog : tools3_)
    if (dialog) RefillToolDialog(*dialog);
  SetCurrentIvpRecord({FirstIvpItem(0), -1, FirstIvpItem(2)});
}

TDlg* TPlotRWin::OpenTool3Dialog(Tool3 slot) {
  TDlg* dialog = ShowOwnedDialog(tools3_[static_cast<std::size_t>(slot)], [&] { return MakeTool3Dialog(slot); });
  if (auto* combo = dynamic_cast<TComboDlg*>(dialog)) combo->MarkShown();
  return dialog;
}

void TPlotRWin::CloseTool3Dialog(Tool3 slot) { CloseOwnedDialog(tools3_[static_cast<std::size_t>(slot)]); }

void TPlotRWin::CloseToolDialogs(bool all) {
  TPlotQWin::CloseToolDialogs(all);
  if (all) {
    for (int k = 0; k < static_cast<int>(Tool3::Count); ++k) CloseTool3Dialog(static_cast<Tool3>(k));
    return;
  }
  for (const KeepRule& rule : kKeepRules) {
    const bool keep = HasItemAnswering(rule.any, kind::Domain::Space) &&
                      (rule.also == 0 || HasItemAnswering(rule.also, kind::Domain::Space));
    if (!keep) CloseTool3Dialog(rule.slot);
  }
}

bool TPlotRWin::IsDerived(std::int16_t i) {
  if (!IsValidIndex(i)) return false;
  const ExmpRec& r = Example(i);
  // The points marked along a space curve are listed too.
  return r.kind == kind::PointList ||
         (kind::KindRowOf(r.kind).domain == kind::Domain::Space && exmp::ToolListing(r) >= 0);
}

bool TPlotRWin::ResizeInventory(std::int16_t lastIndex, bool keep) {
  if (!TPlotQWin::ResizeInventory(lastIndex, keep)) return false;
  for (const platform::WindowRef<TPlotQWin>* child : {&LevelWindow, &TraceWindow, &StereogramWindow})
    if (TPlotQWin* w = child->Get()) w->ParentChanged();
  return true;
}

// ------------------------------------------------------------ drawing

void TPlotRWin::ShowAnimationFrame(std::int16_t i, bool recompute) {
  ShowAnimationPrompt(kPromptStop);
  if (recompute) RecomputeItem(i);
  SetFocus();
  Layers().SetBaseValid(false);
  {
    platform::ClientDc client(*this);
    BlitBackBuffer(*client);
  }
  Document().SetModified(true);
  SetCaption(false);
}

void TPlotRWin::RecomputeGeometry() {
  RunAsGridWork([this] {
    for (int k = 0; k <= Inventory().LastUsed(); ++k) ComputeRecordGeometry(static_cast<std::int16_t>(k));
  });
}

void TPlotRWin::Paint(platform::Dc& dc) {
  // Half the height of a capital in world units: the size of the axis
  // names' arrowheads and of their offsets.
  const platform::LogFont old = dc.SelectFont(Fonts()[kLabelFontSlot].font);
  const platform::Size letter = dc.GetTextExtent("A");
  dc.SelectFont(old);
  View3().SetLabelHalfHeight(View().UnitsPerPixel().x * static_cast<long double>(letter.cy) * 0.5L);
  TPlotQWin::Paint(dc);
}

// ------------------------------------------------------------ menu

void TPlotRWin::UpdateMenuChecks(bool redraw) {
  auto* frame = dynamic_cast<platform::FrameWindow*>(this);
  const View3D& v = View3();
  using F = View3D::Flag;
  const std::pair<int, bool> checks[] = {
      {cm3::kBox, v.Is(F::ShowBox)},
      {cm3::kDotted, v.Is(F::DottedMode)},
      {cm3::kShowLabels, v.Is(F::ShowLabels)},
      {cm3::kCoords, v.Is(F::ShowCoords)},
      {cm3::kHideSegments, v.Is(F::HideSegments)},
      {cm3::kAvoidParametrics, v.Is(F::AvoidParametrics)},
      {cm3::kCube, v.CubicBox()},
      {cm3::kAxisLength, v.FixedAxisLength()},
      {cm3::kAxisOption, v.Is(F::AxisOption)},
      {cm3::kRotationMode, !v.Is(F::RotationMode)},
  };
  for (const auto& [id, on] : checks) CheckMenuCommand(frame, id, on);
  TPlotQWin::UpdateMenuChecks(redraw);
}

void TPlotRWin::CeRule(platform::CommandEnabler& ce) {
  const int id = ce.Id();
  ce.Enable(Plot3CommandAllowed(*this, id) && HasCommand(id));
}
