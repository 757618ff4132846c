/*
 * Gives a 3D window its identity and moves its settings between the live objects, the settings
 * block and a document. Settings3D is the common form: CollectSettings3D fills it from the view,
 * labels, axes, trace and other parts, and ApplySettings3D spreads it back over them. The
 * stereogram settings also travel in a document's own blocks through the LevelBlocks hooks, which
 * the constructor registers. StartClean ties these together by clearing first and then laying the
 * stored settings over the empty document.
 */
#include "plot3d/TPlotQWin.h"

#include <algorithm>

#include "tools/PlotDocument.h"

TPlotQWin::TPlotQWin(platform::Window* parent, const std::string& documentPath) : TPlot111Win(parent, kTitle) {
  SetParentWin(parent);
  Space().SetDimension(3);
  Space().SetProjection(kProject3D);
  View3().Set(View3D::Flag::OcclusionEnabled, true);
  Help().SetMain(kHelp);
  TakeIdentity({kKindId, kMenuName, kTitle, kSettingsFile, kFilterString, kExtension}, documentPath);
  SetLevelBlocks(this);
}

// Withdrawn here because the LevelBlocks base is destroyed before TPlot111Win, which would
// otherwise still hold a pointer to it.
TPlotQWin::~TPlotQWin() { SetLevelBlocks(nullptr); }

// ------------------------------------------------------------ settings file

Settings3D TPlotQWin::CollectSettings3D() {
  const View3D& v = View3();
  Settings3D s;
  s.helpId = kHelpId;
  s.linkedColours = PackedLinkedColours();
  s.mode = MouseModeCode(Mode());
  s.showLabels = v.Is(View3D::Flag::ShowLabels);
  s.markerStep = Markers().Step();
  s.spinFrames = v.SpinFrames();
  s.stereogram = stereogram_;
  s.fieldWidth = NumberFormat().FieldWidth();
  s.minusSignOn = Labels().MinusSignOn();
  s.minusChar = static_cast<std::uint8_t>(Labels().MinusChar());
  s.traceSteps = Trace().TracingDelay();
  // The count is wider than its 16-bit field, so it is capped before the cast: 40000 is stored as
  // 32767 instead of wrapping to a negative number.
  s.sightChecks = static_cast<std::int16_t>(std::min<std::int32_t>(v.SightChecks(), INT16_MAX));
  s.decimals = NumberFormat().Decimals();
  s.abruptAngleStop = Trace().AbruptAngleStop();
  s.piChar = Labels().PiChar();
  s.spinDelay = v.SpinDelay();
  s.axisOption = v.Is(View3D::Flag::AxisOption);
  s.solidArrows = Axes().SolidArrows();
  s.metafileResolution = MaxResolution();
  s.observer = v.Observer();
  s.animationSpeed = Animation().Speed();
  s.stepAngle = v.StepAngle();
  return s;
}

void TPlotQWin::ApplySettings3D(const Settings3D& s) {
  View3D& v = View3();
  // A number that names no mouse mode is refused: the window keeps its own.
  if (const std::optional<MouseMode> mode = MouseModeFromCode(static_cast<std::uint16_t>(s.mode))) StoreMode(*mode);
  v.Set(View3D::Flag::ShowLabels, s.showLabels);
  Markers().SetStep(s.markerStep);
  v.SetSpinFrames(s.spinFrames);
  stereogram_ = s.stereogram;
  Labels().SetMinusSignOn(s.minusSignOn);
  Labels().SetMinusChar(s.minusChar);
  Trace().SetTracingDelay(s.traceSteps);
  v.SetSightChecks(s.sightChecks);
  // Decimals and field width go in through one call, although they are collected separately.
  NumberFormat().SetDecimalsAndWidth(s.decimals, s.fieldWidth);
  Trace().SetAbruptAngleStop(s.abruptAngleStop);
  Labels().SetPiChar(static_cast<std::int16_t>(s.piChar));
  v.SetSpinDelay(s.spinDelay);
  v.Set(View3D::Flag::AxisOption, s.axisOption);
  Axes().SetSolidArrows(s.solidArrows);
  SetMaxResolution(s.metafileResolution);
  // An observer straight above or below the target cannot look at it: the
  // window keeps its own.
  v.SetObserver(s.observer);
  Animation().SetSpeed(s.animationSpeed);
  v.SetStepAngle(s.stepAngle);
}

// ------------------------------------------------------------ documents

void TPlotQWin::CaptureLevelBlocks(plotdoc::PlotDocument& doc) const {
  doc.settings[plotdoc::WordStereoDensity] = stereogram_.density;
  doc.settings[plotdoc::WordStereoStrips] = stereogram_.strips;
  doc.settings[plotdoc::WordStereoDotSize] = stereogram_.dotSize;
  doc.numbers[plotdoc::NumStereoDepth] = stereogram_.depth;
}

void TPlotQWin::AdoptLevelBlocks(const plotdoc::PlotDocument& doc) {
  // Taking is called on the current settings and its result replaces them, so they supply whatever
  // the document's values cannot.
  stereogram_ = stereogram_.Taking(doc.settings[plotdoc::WordStereoDensity], doc.settings[plotdoc::WordStereoStrips],
                                   doc.settings[plotdoc::WordStereoDotSize], doc.numbers[plotdoc::NumStereoDepth]);
}

void TPlotQWin::ApplyIniDefaults() {
  if (!Settings().WasRead()) return;
  // The freshly collected settings are the fallback for stored values that are refused, so
  // applying the result leaves those fields unchanged.
  ApplySettings3D(RestoreSettings3D(Settings().Block(), CollectSettings3D()));
}

void TPlotQWin::StoreIniDefaults() { StoreSettings3D(CollectSettings3D(), Settings().Block()); }

void TPlotQWin::ClampStartMouseMode() {
  // The test relies on the order of the MouseMode enumerators: a mode is kept only when it lies
  // between the two bounds, both included.
  if (Mode() < kFirstStartMode || Mode() > kLastStartMode) StoreMode(kFirstStartMode);
}

void TPlotQWin::StartClean() {
  ClearDocument();
  ApplyIniDefaults();
  // This must follow ApplyIniDefaults, since the stored settings can bring in a mode outside the
  // start range.
  ClampStartMouseMode();
  MoveWindow(Placement().x, Placement().y, Placement().width, Placement().height);
}

// ------------------------------------------------------------ document

void TPlotQWin::ClearDocument() {
  TPlot111Win::ClearDocument();
  // The view returns to its defaults before SetupView works from it.
  View().Reset();
  SetupView();
  UpdateMenuChecks(true);
  // Set after the base has cleared, so that clearing cannot overwrite it.
  Interp().vars[VarTable::SlotE] = {1.0L, 0.0L};
  // An empty document counts as one of the current version, so the version of a file loaded
  // earlier does not linger.
  Document().SetLoadedVersion(Document().Version());
}

void TPlotQWin::RedrawNow() {
  platform::ClientDc client(*this);
  PaintBuffered(*client);
}
