/*
 * Binds the 2D curve window's commands to their handlers and enablers, and sets up, clears and
 * reloads the state of its document. The constructor installs the overlay callbacks and registers
 * the window as the implementation of three interfaces, which the destructor withdraws. Record
 * indices kept outside the inventory use -1 for none, and clearing the document resets them
 * together with the records. A changed record reaches its derived ones through a recomputer looked
 * up by derivation code.
 */
#include "plot2d/TPlotCWin.h"

#include <algorithm>
#include <numbers>

#include "platform/FrameWindow.h"
#include "plot/PlotOptionCommands.h"
#include "plot2d/CurveFields.h"
#include "plot2d/NewCurveKinds.h"
#include "tools/PlotDocument.h"
#include "tools/TEvolDlg.h"
#include "tools/TExtrDlg.h"
#include "tools/TInterCCDlg.h"
#include "tools/TIntervalDlgs.h"
#include "tools/TLineDlg.h"
#include "tools/TRiemDlg.h"
#include "tools/TRoulDlg.h"
#include "tools/TSectionDlg.h"
#include "tools/TShadeDlg.h"
#include "tools/TSurfDlg.h"
#include "tools/TTraceDlg.h"
#include "tools/TTransformDlg.h"
#include "tools/TZeroDlg.h"

namespace {

// What a colour chosen for each slot repaints: the tools' marks (slot 1),
// the trace's tangent and secant (4, 5) and the Riemann strips (13) lie
// over the picture; the axes (3), grid (10), regions (11), the diagonal
// (12) and the rest are drawn with it.
constexpr TPlotWin::ColourRepaints kColourRepaints = TPlotWin::ColourRepaintsOver({1, 4, 5, 13});

}  // namespace

// The first entry covers a whole range of ids with one handler, which receives the id to tell the
// kinds apart. Entries with a null handler supply only the enabler, and entries without a third
// item have no enabler here.
KV_DEFINE_COMMANDS(TPlotCWin) = {
    {platform::CommandRange{kCmExplicit, kCmSegmentRT}, &TPlotCWin::CmNewCurve, &TPlotCWin::CeNewCurve},
    {kCmZeros, &TPlotCWin::CmZeros, &TPlotCWin::CeExplicitCurve},
    {kCmExtremes, &TPlotCWin::CmExtremes, &TPlotCWin::CeCurve},
    {kCmIntersection, &TPlotCWin::CmIntersection, &TPlotCWin::CeIntersection},
    {kCmTrace, &TPlotCWin::CmTrace, &TPlotCWin::CeCurve},
    {kCmFillWindow, &TPlotCWin::CmFillWindow},
    {kCmRedraw, &TPlotCWin::CmRedraw, &TPlotCWin::CeInventoryNotEmpty},
    {kCmImplicitAutoRecompute, &TPlotCWin::CmToggleImplicitRedraw},
    {kCmIntegral, &TPlotCWin::CmIntegral, &TPlotCWin::CeExplicitCurve},
    {kCmDifferenceIntegral, &TPlotCWin::CmDifferenceIntegral, &TPlotCWin::CeExplicitCurve},
    {kCmSectionSolid, &TPlotCWin::CmSectionSolid, &TPlotCWin::CeExplicitCurve},
    {kCmTwoCurveVolume, &TPlotCWin::CmTwoCurveVolume, &TPlotCWin::CeExplicitCurve},
    {kCmSectorArea, &TPlotCWin::CmSectorArea, &TPlotCWin::CeCurve},
    {kCmRevolutionVolume, &TPlotCWin::CmRevolutionVolume, &TPlotCWin::CeCurve},
    {kCmRevolutionArea, &TPlotCWin::CmRevolutionArea, &TPlotCWin::CeCurve},
    {kCmSurfaceOfRevolution, &TPlotCWin::CmSurfaceOfRevolution, &TPlotCWin::CeSurfaceCurve},
    {kCmMouseData, &TPlotCWin::CmMouseData, &TPlotCWin::CeInventoryNotEmpty},
    {kCmReflect, &TPlotCWin::CmReflect, &TPlotCWin::CeTransform},
    {kCmRotate, &TPlotCWin::CmRotate, &TPlotCWin::CeTransform},
    {kCmTranslate, &TPlotCWin::CmTranslate, &TPlotCWin::CeTranslate},
    {kCmCycloids, &TPlotCWin::CmCycloids, &TPlotCWin::CeCurve},
    {kCmEvolute, &TPlotCWin::CmEvolute, &TPlotCWin::CeCurve},
    {kCmShade, &TPlotCWin::CmShade, &TPlotCWin::CeExplicitCurve},
    {kCmEndPolynomial, &TPlotCWin::CmEndLagrangeMode, &TPlotCWin::CeEditingPolynomial},
    {kCmPolynomialAttributes, &TPlotCWin::CmLagrangeAttributes, &TPlotCWin::CeEditingPolynomial},
    {kCmPolynomialCoordinates, &TPlotCWin::CmLagrangeCoordinates},
    {kCmPolynomialEquation, &TPlotCWin::CmViewLagrangeEquation, &TPlotCWin::CeEditingPolynomial},
    {kCmInequalities, &TPlotCWin::CmInequalities, &TPlotCWin::CeImplicitCurve},
    {kCmIvp10, nullptr, &TPlotCWin::CeIvpRecord},
    {kCmIvp11, nullptr, &TPlotCWin::CeIvpRecord},
    {kCmIvp12, nullptr, &TPlotCWin::CeIvpRecord},
    {MouseModeCommand(MouseMode::Trajectories), nullptr, &TPlotCWin::CeTrajectoryMode},
};

TPlotCWin::TPlotCWin(platform::Window* parent, const std::string& documentPath) : TPlotBWin(parent, documentPath) {
  ColorSlotIdA() = kColourRepaints;
  // The colour window's titles of the trace tools' slots.
  ColorSlotIdB()[kTangentSlot] = kStrTangent;
  ColorSlotIdB()[kSecantSlot] = kStrSecants;
  // The hooks capture `this`; they are kept in overlay_, a member, and so last no longer than the
  // window. The two initial-value hooks share one reader and differ only in the dialog number, 0
  // for systems and 1 for dy/dx.
  overlay_.trace = [this](TraceMarks& marks) { return ReadTraceMarks(marks); };
  overlay_.ivpSystem = [this](LdPoint2& start) { return ReadIvpStart(0, start); };
  overlay_.ivpSlope = [this](LdPoint2& start) { return ReadIvpStart(1, start); };
  overlay_.trajectoryTrace = [this](TrajectoryMarks& marks) { return ReadTrajectoryMarks(marks); };
  SetIvpDialogs(this);
  SetDocumentPieces(this);
  SetPlaneExampleEdits(this);
}

TPlotCWin::~TPlotCWin() {
  // The interface bases are destroyed before TPlotBWin, so its destructor would otherwise still
  // hold pointers to objects that are gone. The order is the reverse of the registration.
  SetPlaneExampleEdits(nullptr);
  SetDocumentPieces(nullptr);
  SetIvpDialogs(nullptr);
}

void TPlotCWin::UpdateMenuChecks(bool redraw) {
  auto* frame = dynamic_cast<platform::FrameWindow*>(this);
  CheckMenuCommand(frame, kCmMouseData, mouseDataRecord_ >= 0);
  CheckMenuCommand(frame, kCmPolynomialCoordinates, polynomialCoordinates_);
  CheckMenuCommand(frame, kCmImplicitAutoRecompute, implicitAutoRecompute_);
  TPlotBWin::UpdateMenuChecks(redraw);
}

void TPlotCWin::ClearDocument() {
  TPlotBWin::ClearDocument();
  // An index of 0 or more means that a polynomial is being edited. The mode is left before the
  // inventory is cleared below, which removes the edited record.
  if (editedPolynomial_ >= 0) {
    StoreMode(MouseMode::Coordinates);
    LeaveLagrangeMenu();
  }
  DropHeldBitmap();
  Inventory().Clear();
  FreePictures();
  FreeNotes();
  ClearEquationCaptions();
  Interp().ClearUserFunctions();
  // Indices into the emptied inventory must not survive, or they would later name unrelated new
  // records. For the same reason all tool dialogs are closed, whatever their kinds.
  SetCurrentIvpRecord({-1, -1, -1});
  mouseDataRecord_ = -1;
  CloseToolDialogs(true);
  View().Reset();
  SetupView();
  Document().SetModified(false);
  polynomialCounter_ = 0;
  Pens().SetLine(0);
  Space().SetMappingIndex(-1);
  ResetLock();
  // A document may have assigned another value to this variable, so the new one starts again with
  // e as a complex number without imaginary part.
  Interp().vars[VarTable::SlotE] = {std::numbers::e_v<long double>, 0.0L};
  RecomputeUsedSymbols();
}

void TPlotCWin::AfterLoad() {
  TPlotBWin::AfterLoad();
  Regions().SetDisplayMode(CarriedSettings()[plotdoc::WordCentroidMode]);
  // The polynomial mode makes sense only with a record to edit; without one the mouse goes back to
  // coordinates.
  if (Mode() == MouseMode::PolynomialEdit && editedPolynomial_ < 0) StoreMode(MouseMode::Coordinates);
}

// ------------------------------------------------------------ derived records

void TPlotCWin::RecomputeDependents(std::int16_t i) {
  // The callee chooses the records and their order, the callback only brings record j up to date.
  // A derivation code without a recomputer is passed over, and the result of a recomputer is
  // ignored, so one failure does not stop the others.
  RecomputeDerivedRecords(i, [this](std::int16_t j) {
    if (Recomputer recompute = FindRecomputer(Example(j).derivation)) recompute(*this, j);
  });
}

// ------------------------------------------------------------ view settings

void TPlotCWin::StoreViewSettings() {
  // Saves the colours of the first records, as many as the table holds. With LastUsed() = 2 and a
  // larger table, entries 0 to 2 are written and the rest keep their values; with -1 the loop does
  // not run.
  for (int k = 0; k <= std::min<int>(Inventory().LastUsed(), kCurveColorCount - 1); ++k)
    CurveColor()[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(Example(k).pen.a);
  // The dialogs close before the fields are collected, so anything that closing them changes there
  // is included.
  CloseToolDialogs(true);
  StoreViewBlock(CollectViewSettings(), Settings().Block());
}

void TPlotCWin::RestoreViewSettings() {
  // The mode is set before the check, so the window is in the coordinates mode even when no
  // settings were read and the rest is skipped.
  StoreMode(MouseMode::Coordinates);
  if (!Settings().WasRead()) return;
  ApplyViewSettings(RestoreViewBlock(Settings().Block()));
}
