#include "plot2d/TPlotCWin.h"

#include <algorithm>
#include <numbers>

#include "platform/FrameWindow.h"
#include "plot2d/DependentWalk.h"
#include "plot2d/NewCurveKinds.h"

KV_DEFINE_COMMANDS(TPlotCWin) = {
    {platform::CommandRange{kCmExplicit, kCmSegmentRT}, &TPlotCWin::CmNewCurve, &TPlotCWin::CeNewCurve},
    {kCmZeros, &TPlotCWin::CmZeros, &TPlotCWin::CeExplicitCurve},
    {kCmExtremes, &TPlotCWin::CmExtremes, &TPlotCWin::CeCurve},
    {kCmIntersection, &TPlotCWin::CmIntersection, &TPlotCWin::CeIntersection},
    {kCmFillWindow, &TPlotCWin::CmFillWindow},
    {kCmRedraw, &TPlotCWin::CmRedraw, &TPlotCWin::CeInventoryNotEmpty},
    {kCmImplicitAutoRecompute, &TPlotCWin::CmToggleImplicitRedraw},
};

TPlotCWin::TPlotCWin(platform::Window* parent, const std::string& documentPath) : TPlotBWin(parent, documentPath) {}

TPlotCWin::~TPlotCWin() = default;

void TPlotCWin::UpdateMenuChecks(bool redraw) {
  auto* frame = dynamic_cast<platform::FrameWindow*>(this);
  CheckMenuCommand(frame, kCmMouseData, MouseDataRecord >= 0);
  CheckMenuCommand(frame, kCmPolynomialCoordinates, PolynomialCoordinates);
  CheckMenuCommand(frame, kCmImplicitAutoRecompute, ImplicitAutoRecompute);
  TPlotBWin::UpdateMenuChecks(redraw);
}

void TPlotCWin::ClearDocument() {
  TPlotBWin::ClearDocument();
  DropHeldBitmap();
  for (int i = 0; i <= LastUsed; ++i) {
    Example(i).Free();
    Example(i) = ExmpRec{};
  }
  FreePictures();
  FreeNotes();
  ClearEquationCaptions();
  ClearUserFunctions();
  LastUsed = -1;
  SelectedDyDt = -1;
  SelectedDyDx = -1;
  SelectedSequence = -1;
  MouseDataRecord = -1;
  CloseToolDialogs(true);
  View().Reset();
  SetupView();
  Modified = false;
  PolynomialCounter = 0;
  CurrentLine = 0;
  MappingIndex = -1;
  ResetLock();
  vars[VarTable::SlotE] = {std::numbers::e_v<long double>, 0.0L};
  RecomputeUsedSymbols();
}

// ------------------------------------------------------------ derived records

void TPlotCWin::RecomputeDependents(std::int16_t i) {
  if (i > LastUsed) return;
  WalkDependents(Examples, LastUsed, i, [this](std::int16_t j) {
    if (Recomputer recompute = FindRecomputer(Example(j).derivation)) recompute(*this, j);
    UpdateEquationCaption(j);
  });
  RecomputeUsedSymbols();
}

// ------------------------------------------------------------ view settings

ViewSettings TPlotCWin::CollectViewSettings() {
  using S = ViewSettings;
  ViewSettings v = HeldView;
  v[S::AxesPrintWidth] = AxesPrintWidth;
  v[S::MarkerStep] = MarkerStep;
  v[S::TraceSteps] = TracingDelay;
  v[S::Decimals] = Decimals;
  v[S::MinusSignOn] = MinusSignOn;
  v[S::MinusChar] = MinusChar;
  v[S::RiemannOverlay] = Integration.riemannOptions;
  v[S::IntersectionDegrees] = IntersectionDegrees ? 1 : 0;
  v[S::LineStyleMark] = NewExampleOption;
  v[S::AxisNames] = AxisNamesShown;
  v[S::BlackGraph] = SingleColor;
  v[S::FieldWidth] = FieldWidth;
  v[S::TickDigitsX] = LabelDecimals[0];
  v[S::TickDigitsY] = LabelDecimals[1];
  v[S::GridStyle] = GridStyle;
  v[S::AxesPlacement] = ScaleBits;
  v[S::GridSubdivX] = LabelEvery[0];
  v[S::GridSubdivY] = LabelEvery[1];
  v[S::StepsPerUnit] = DivisionCount3;
  v[S::GridPenWidth] = GridPenWidth;
  v[S::GridPrintWidth] = GridPrintWidth;
  v[S::AbruptAngleStop] = AbruptAngleStop;
  v[S::AxesPenWidth] = AxesPenWidth;
  v[S::PolynomialCoordinates] = PolynomialCoordinates;
  v[S::PiChar] = PiChar;
  v[S::SolidArrows] = SolidArrows;
  v[S::MaxResolution] = MaxResolution;
  v.Value(S::AnimationReal) = AnimationSpeed;
  v.Value(S::ZoomFactor) = ZoomFactor;
  v.Value(S::ScrollStep) = ScrollStep;
  return v;
}

void TPlotCWin::ApplyViewSettings(const ViewSettings& v) {
  using S = ViewSettings;
  auto i16 = [&](S::Slot s) { return static_cast<std::int16_t>(v[s]); };
  HeldView = v;
  AxesPrintWidth = i16(S::AxesPrintWidth);
  MarkerStep = i16(S::MarkerStep);
  TracingDelay = v[S::TraceSteps];
  Decimals = i16(S::Decimals);
  MinusSignOn = v.Flag(S::MinusSignOn);
  MinusChar = i16(S::MinusChar);
  Integration.riemannOptions = static_cast<std::uint16_t>(v[S::RiemannOverlay]);
  IntersectionDegrees = v[S::IntersectionDegrees] != 0;
  NewExampleOption = static_cast<std::int16_t>(v.NewExampleOption());
  AxisNamesShown = v.Flag(S::AxisNames);
  SingleColor = v.Flag(S::BlackGraph);
  FieldWidth = i16(S::FieldWidth);
  LabelDecimals[0] = i16(S::TickDigitsX);
  LabelDecimals[1] = i16(S::TickDigitsY);
  GridStyle = i16(S::GridStyle);
  ScaleBits = i16(S::AxesPlacement);
  LabelEvery[0] = i16(S::GridSubdivX);
  LabelEvery[1] = i16(S::GridSubdivY);
  DivisionCount3 = v[S::StepsPerUnit];
  DivisionStep3 = 1.0L / DivisionCount3;
  GridPenWidth = i16(S::GridPenWidth);
  GridPrintWidth = i16(S::GridPrintWidth);
  AbruptAngleStop = v.Flag(S::AbruptAngleStop);
  AxesPenWidth = i16(S::AxesPenWidth);
  PolynomialCoordinates = v.Flag(S::PolynomialCoordinates);
  PiChar = i16(S::PiChar);
  SolidArrows = v.Flag(S::SolidArrows);
  MaxResolution = v.Flag(S::MaxResolution);
  AnimationSpeed = v.Value(S::AnimationReal);
  ZoomFactor = v.Value(S::ZoomFactor);
  ScrollStep = v.Value(S::ScrollStep);
}

void TPlotCWin::StoreViewSettings() {
  for (int k = 0; k <= std::min<int>(LastUsed, kCurveColorCount - 1); ++k)
    CurveColor[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(Example(k).pen.a);
  CloseToolDialogs(true);
  StoreViewBlock(CollectViewSettings(), Ini);
}

void TPlotCWin::RestoreViewSettings() {
  Mode = kMouseCoordinates;
  if (!SettingsRead) return;
  ApplyViewSettings(RestoreViewBlock(Ini));
}
