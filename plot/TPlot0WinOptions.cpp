// The options layer's commands: the tracer's tolerances, the toggles, the
// inventory size, the simultaneous parameters, the drawing mode and the
// mouse modes, with their menu check marks.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/Resources.h"
#include "plot/ExmpKind.h"
#include "plot/PlotOptionCommands.h"
#include "plot/RecordFields.h"
#include "plot/TFuncDlg.h"
#include "plot/TPlot0Win.h"
#include "shell/AskInt.h"
#include "shell/TInpDlg.h"

namespace {

constexpr int kMsgNotUnderstood = 1;
constexpr int kMsgNoRoom = 4;
constexpr int kMsgInconsistent = 6;
constexpr int kMsgPositive = 14;

constexpr int kStrInput = 5;
constexpr int kStrZeroVectorTitle = 125;
constexpr int kStrPixelUnits = 126;
constexpr int kStrClosedCurveTitle = 127;
constexpr int kStrPositiveInteger = 128;
constexpr int kStrPlanarity = 129;
constexpr int kStrStroboPointSize = 130;
constexpr int kStrChecksPerPoint = 131;
constexpr int kStrLineOfSight = 132;
constexpr int kStrStroboInterval = 133;
constexpr int kStrCurrent = 152;
constexpr int kStrInventorySize = 287;
constexpr int kStrExtraThick = 331;
constexpr int kStrLinkedBars = 334;
constexpr int kStrParameterList = 335;

constexpr int kNumberLimit = 30;
constexpr int kIntegerLimit = 20;
constexpr int kLongLimit = 50;
// AskNumber refuses anything smaller than this, so a zero or negative tolerance never reaches the
// tracer.
constexpr long double kLeastTolerance = 1e-16L;
constexpr long double kLeastInterval = 1e-13L;
constexpr char kParserHelp[] = "PARSER";
constexpr char kComplexParserHelp[] = "CPARSER";
constexpr int kLinkedLetters = 23;  // A..W

}  // namespace

// The two range entries send a whole block of ids to one handler, which receives the id and works
// out from it which item was picked. The caption command also names an enabler, so its item
// follows whether there are captions.
KV_DEFINE_COMMANDS(TPlot0Win) = {
    {platform::CommandRange{kCmMouseModeFirst, kCmMouseModeLast}, &TPlot0Win::CmMouseMode},
    {kCmSimultaneous, &TPlot0Win::CmSimultaneous},
    {kCmInventorySize, &TPlot0Win::CmInventorySize},
    {kCmLibrary, &TPlot0Win::CmLibrary},
    {kCmUserFunctions, &TPlot0Win::CmUserFunctions},
    {kCmStroboscope, &TPlot0Win::CmStroboscope},
    {kCmStroboscopeInterval, &TPlot0Win::CmStroboscopeInterval},
    {kCmZeroVectorTolerance, &TPlot0Win::CmZeroVectorTolerance},
    {kCmClosedCurveTolerance, &TPlot0Win::CmClosedCurveTolerance},
    {kCmAbruptAngles, &TPlot0Win::CmAbruptAngles},
    {kCmPointSize, &TPlot0Win::CmPointSizeCommand},
    {kCmLineOfSight, &TPlot0Win::CmLineOfSight},
    {kCmPlanarity, &TPlot0Win::CmPlanarity},
    {kCmInfiniteSlopes, &TPlot0Win::CmInfiniteSlopes},
    {kCmBlackGraph, &TPlot0Win::CmBlackGraph},
    {kCmFillInequalities, &TPlot0Win::CmFillInequalities},
    {kCmPrintedThickness, &TPlot0Win::CmPrintedThickness},
    {kCmHomeEquations, &TPlot0Win::CmHomeEquations, &TPlot0Win::CanHomeEquations},
    {platform::CommandRange{kCmDrawOpaque, kCmDrawXor}, &TPlot0Win::SetDrawingMode},
};

// The function dialog is created with this window as its parent and with callbacks that capture
// this window. It therefore has to be closed and released before the base class takes the window
// down.
void TPlot0Win::Destroy() {
  if (functions_) functions_->DestroyWindow();
  functions_.reset();
  TPlotWin::Destroy();
}

// ------------------------------------------------------------ dialogs

bool TPlot0Win::AskLine(int title, int prompt, std::string& text, int limit) {
  // The dialog edits a copy, so a cancelled entry leaves the caller's text as it was.
  std::string buffer = text;
  TInpDlg dialog(this, platform::LoadString(title), platform::LoadString(prompt), buffer, limit + 2);
  if (dialog.Execute() != platform::Dialog::kIdOk) return false;
  text = buffer;
  return true;
}

// The value is both the proposal shown and the result, and it is written only when the entry
// passes. The text goes through EvalConstant, so the entry is evaluated as an expression rather
// than scanned as digits.
bool TPlot0Win::AskNumber(int title, int prompt, long double least, long double& value) {
  std::string text = FormatNumber(value);
  if (!AskLine(title, prompt, text, kNumberLimit)) return false;
  long double v = 0;
  // Written as a negated comparison so that a NaN, which fails every comparison, is refused too.
  if (EvalConstant(text, v) != 0 || !(v >= least)) {
    MessageById(kMsgPositive);
    return false;
  }
  value = v;
  return true;
}

// The caller picks the message for a value below the minimum. No upper limit is checked here, so a
// command that needs one must test the result itself, as CmPointSize does through its setter.
bool TPlot0Win::AskInteger(int title, int prompt, int least, int error, std::int32_t& value) {
  std::string text = std::to_string(value);
  if (!AskLine(title, prompt, text, kIntegerLimit)) return false;
  const std::int32_t v = ParseLeadingInt(text);
  if (v < least) {
    MessageById(error);
    return false;
  }
  value = v;
  return true;
}

// A cancelled or refused entry returns before the tracer is touched. An accepted one must be
// followed by SetupView, as for the closed curve tolerance, while the stroboscope interval is
// simply stored.
void TPlot0Win::CmZeroVectorTolerance() {
  long double pixels = Trace().ZeroVectorPixels();
  if (!AskNumber(kStrZeroVectorTitle, kStrPixelUnits, kLeastTolerance, pixels)) return;
  Trace().SetZeroVectorPixels(pixels);
  SetupView();
}

void TPlot0Win::CmClosedCurveTolerance() {
  long double pixels = Trace().ClosedCurvePixels();
  if (!AskNumber(kStrClosedCurveTitle, kStrPixelUnits, kLeastTolerance, pixels)) return;
  Trace().SetClosedCurvePixels(pixels);
  SetupView();
}

void TPlot0Win::CmStroboscopeInterval() {
  long double interval = Trace().StroboInterval();
  if (AskNumber(kStrStroboInterval, kStrCurrent, kLeastInterval, interval)) Trace().SetStroboInterval(interval);
}

void TPlot0Win::CmPlanarity() {
  std::int32_t n = Options().Planarity();
  if (!AskInteger(kStrPositiveInteger, kStrPlanarity, 1, kMsgNotUnderstood, n)) return;
  Options().SetPlanarity(n);
  // The base layer is marked stale before the repaint is requested, so that the picture is rebuilt
  // with the new value instead of being reused.
  Layers().SetBaseValid(false);
  Invalidate(true);
}

// True only when the stored size really changed. Confirming the old number, say 3 over 3, returns
// false and so spares CmPointSizeCommand a repaint.
bool TPlot0Win::CmPointSize() {
  const std::int16_t before = Options().StroboPointSize();
  std::int32_t n = before;
  if (!AskInteger(kStrPositiveInteger, kStrStroboPointSize, 1, kMsgNotUnderstood, n)) return false;
  // The entry is a 32-bit number but the size is read back as 16 bits. The setter has the last
  // word on the range, and its refusal gets the same message as an entry below 1.
  if (!Options().SetStroboPointSize(n)) {
    MessageById(kMsgNotUnderstood);
    return false;
  }
  return n != before;
}

void TPlot0Win::CmPointSizeCommand() {
  if (!CmPointSize()) return;
  Layers().SetBaseValid(false);
  Invalidate(false);
}

void TPlot0Win::CmLineOfSight() {
  std::int32_t n = View3().SightChecks();
  if (!AskInteger(kStrChecksPerPoint, kStrLineOfSight, 1, kMsgPositive, n)) return;
  View3().SetSightChecks(n);
}

void TPlot0Win::CmPrintedThickness() {
  std::int32_t n = Options().PrintedThickness();
  // Zero is allowed here, unlike in the other integer prompts, and stands for no extra thickness.
  if (AskInteger(kStrInput, kStrExtraThick, 0, kMsgPositive, n))
    Options().SetPrintedThickness(n);
}

// The user sees and types a number of slots, while the inventory works with the index of its last
// slot. A last index of 199 is shown as 200, and typing 100 asks for a last index of 99.
void TPlot0Win::CmInventorySize() {
  std::string text = std::to_string(static_cast<int>(Inventory().LastSlot()) + 1);
  if (!AskLine(kStrInput, kStrInventorySize, text, kLongLimit)) return;
  const std::int32_t n = ParseLeadingInt(text) - 1;
  int error = 0;
  // Examples in use are never cut off: with indexes 0 to 9 occupied, the smallest number accepted
  // is 10. The upper limit is tested next, before the value is narrowed to 16 bits for the resize.
  if (n < Inventory().LastUsed()) {
    error = kMsgInconsistent;
  } else if (n > kMaxInventoryIndex) {
    error = kMsgNoRoom;
  } else if (!ResizeInventory(static_cast<std::int16_t>(n), Inventory().LastUsed() >= 0)) {
    error = kMsgNoRoom;
  }
  if (error != 0) MessageById(error);
}

// The linked letters are shown as one string, so letters 1 and 3 appear as AC. On return each
// letter is linked exactly when it occurs in the text, so order, repeats and other characters have
// no effect and an empty text unlinks them all.
void TPlot0Win::CmSimultaneous() {
  std::string text;
  for (int k = 1; k <= kLinkedLetters; ++k)
    if (Animation().IsLinked(k)) text += static_cast<char>('A' + k - 1);
  if (!AskLine(kStrLinkedBars, kStrParameterList, text, kLongLimit)) return;
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char can hold.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (int k = 1; k <= kLinkedLetters; ++k)
    Animation().SetLinked(k, text.find(static_cast<char>('A' + k - 1)) != std::string::npos);
  UpdateMenuChecks(false);
}

void TPlot0Win::CmLibrary() { ShowHelpResource(Interp().complexMode ? kComplexParserHelp : kParserHelp, {}); }

void TPlot0Win::CmUserFunctions() {
  // The dialog is built on first use and then kept until Destroy. Later calls only show it again.
  if (!functions_) {
    functions_ = std::make_unique<TFuncDlg>(
        this, Interp(), [this] { SetModified(); }, [this](int code) { MessageById(code); });
    functions_->Create();
  }
  functions_->Show();
}

// ------------------------------------------------------------ toggles

void TPlot0Win::Toggled() { UpdateMenuChecks(false); }

// This toggle and the next two change a setting and the menu marks only. They request no repaint.
void TPlot0Win::CmStroboscope() {
  Trace().SetStroboscope(!Trace().Stroboscope());
  Toggled();
}

void TPlot0Win::CmAbruptAngles() {
  Trace().SetAbruptAngleStop(!Trace().AbruptAngleStop());
  Toggled();
}

void TPlot0Win::CmInfiniteSlopes() {
  Options().SetInfiniteSlopeStop(!Options().InfiniteSlopeStop());
  Toggled();
}

// The shell's single-colour flag: the one the view settings keep and the
// curve colours and the printout read.
void TPlot0Win::CmBlackGraph() {
  SetSingleColor(!SingleColor());
  Toggled();
}

// PaintShade reads this flag to choose between polygons and dots, so the base layer has to be
// rebuilt, but only if there is a shading to redraw.
void TPlot0Win::CmFillInequalities() {
  Regions().SetFill(!Regions().Fill());
  Toggled();
  Document().SetModified(true);
  if (HasShadings()) {
    Layers().SetBaseValid(false);
    Invalidate(true);
  }
}

// The command id itself is stored as the mode, which is why UpdateMenuChecks can compare ids
// directly. Picking the current mode again returns early and does not mark the document as
// modified.
void TPlot0Win::SetDrawingMode(int id) {
  if (id == Options().DrawingMode()) return;
  Options().SetDrawingMode(id);
  Toggled();
  Document().SetModified(true);
  if (Regions().Fill() && HasShadings()) {
    Layers().SetBaseValid(false);
    Invalidate(true);
  }
}

void TPlot0Win::CmMouseMode(int id) {
  // An id that matches no mouse mode gives an empty optional and leaves the current mode alone.
  if (const std::optional<MouseMode> mode = MouseModeFromCode(static_cast<std::uint16_t>(id))) SetMode(*mode);
}

void TPlot0Win::CanHomeEquations(platform::CommandEnabler& ce) { ce.Enable(!Captions().empty()); }

// Every mark is derived afresh from the current state, so callers must change the state first and
// call this afterwards.
void TPlot0Win::UpdateMenuChecks(bool redraw) {
  for (int id = kCmMouseModeFirst; id <= kCmMouseModeLast; ++id) CheckMenuItem(id, id == MouseModeCommand(Mode()));
  CheckMenuItem(kCmStroboscope, Trace().Stroboscope());
  CheckMenuItem(kCmAbruptAngles, Trace().AbruptAngleStop());
  CheckMenuItem(kCmInfiniteSlopes, Options().InfiniteSlopeStop());
  CheckMenuItem(kCmBlackGraph, SingleColor());
  CheckMenuItem(kCmFillInequalities, Regions().Fill());
  for (int id = kCmDrawOpaque; id <= kCmDrawXor; ++id) CheckMenuItem(id, id == Options().DrawingMode());
  // One linked letter has nothing to move together with, so the mark needs at least two.
  CheckMenuItem(kCmSimultaneous, Animation().LinkedCount() >= 2);
  TPlotWin::UpdateMenuChecks(redraw);
}

// ------------------------------------------------------------ helpers

bool TPlot0Win::EvalExampleAtVar(std::int16_t i, std::vector<long double>& out) {
  if (!IsValidIndex(i)) return false;
  ExmpRec& r = Example(i);
  ExprNode* f = r.tree[TreeY].get();
  const std::int16_t start = ExplicitFields(r).SeedLetter();
  // A negative step count is treated as zero. The result has one entry more than the steps, since
  // the starting value comes first.
  const int n = std::max<int>(0, exmp::WebSteps(r));
  out.assign(static_cast<std::size_t>(n) + 1, 0.0L);
  // 0 names no letter: like a negative slot it starts at the stored value.
  long double v = start <= 0 || start >= VarSlotCount ? ExplicitFields(r).SeedValue() : Interp().GetVariable(start);
  out[0] = v;
  for (int k = 1; k <= n; ++k) {
    // Each term becomes the x of the next one: starting at 8 with x/2 and three steps, the list is
    // 8, 4, 2, 1. The starting value was read before this loop because it may come from the X slot
    // that is overwritten here.
    Interp().SetVariable(VarTable::SlotX, v);
    if (f == nullptr || !Interp().Evaluate(f)) {
      // Only the terms that exist stay: a table shows the rest as undefined.
      out.resize(static_cast<std::size_t>(k));
      return false;
    }
    v = f->value.re;
    out[static_cast<std::size_t>(k)] = v;
  }
  return true;
}

// The order is the stacking order: what is drawn later covers what came before, so freehand paths
// end up on top of pictures, notes and captions.
std::uint16_t TPlot0Win::DrawOverlays(platform::Dc& dc) {
  DrawPictures(dc);
  DrawNotes(dc, Notes(), 0);
  DrawNotes(dc, EvaluatedTexts(), 0);
  DrawEquationCaption(dc);
  DrawFreehandPaths(dc);
  return 0;
}
