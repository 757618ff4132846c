/*
 * Runs the initial-value dialogs: TIvpDlg lists the points kept in the chosen record, and three
 * derived dialogs draw trajectories or sequences from a typed start. A draw reads its fields,
 * reports the first error code, draws through the plot window and ends in FinishDraw, which
 * refills the list. CurrentIndex ties the selected row to an entry of the record's defList, and
 * CurrentPoint is the checked way to reach that entry. The derived ShowPoint methods call the base
 * one first and then fill their own fields.
 */
#include "tools/TIvpDlg.h"

#include <algorithm>
#include <cmath>

#include "math/NumberFormat.h"
#include "platform/Resources.h"
#include "plot/ExmpKind.h"
#include "plot/IvpDialogs.h"
#include "tools/TPlot11Win.h"
#include "tools/TPlotAWin.h"

namespace {

constexpr int kStrTitle = 168;     // "pvis"
constexpr int kStrEraseAll = 169;  // "borrar todos los pvis?"
constexpr int kStrCareful = 2;     // "cuidado!"
constexpr std::size_t kLongField = 255;
constexpr std::size_t kShortField = 30;
constexpr std::size_t kTermsField = 20;
constexpr int kListExtent = 1000;
constexpr std::int16_t kMaxWidth = 25;
constexpr long double kShortest = 1e-16L;
constexpr int kYes = 6;
constexpr MouseMode kCoordinatesMode = MouseMode::Coordinates;

}  // namespace

// ------------------------------------------------------------ TIvpDlg

TIvpDlg::TIvpDlg(TPlot11Win& window, std::string templateName, const KindList& kinds, int slot)
    : TComboDlg(window, std::move(templateName), nullptr, kinds), Plot(window), Slot(slot) {
  ThreeD = window.Space().Dimension() == 3;
  AcceptDerived = true;
}

void TIvpDlg::SetupControls() { ListSetHorizontalExtent(kPointList, kListExtent); }

void TIvpDlg::SetupWindow() {
  TComboDlg::SetupWindow();
  if (ChosenPosition() < 0) RefillPointList();  // nothing listed: the fields still show
  if (Plot.ColorWindowOpen()) Plot.OpenColorWindow(kIvpColourSlot);
  SetTitle();
  if (HasControl(kKeepText)) SetCheck(kKeepText, 0);
  if (!ThreeD) {
    ShowControl(kEditZ, false);
    ShowControl(kLabelZ, false);
  }
  // In complex mode one field holds the whole number z, so the y field goes away; ReadStartPoint
  // takes both parts from the first edit.
  if (Plot.Interp().complexMode) {
    ShowControl(kEditY, false);
    ShowControl(kLabelY, false);
    SetText(kLabelX, "z =");
  }
  SetText(kEditWidth, "1");
}

void TIvpDlg::SetTitle() {
  if (IsCreated()) SetCaption(platform::LoadString(kStrTitle) + " [" + Plot.FileNamePart() + "]");
}

// Null unless a curve is chosen, its index is valid and its kind is still accepted, so callers
// must test the result. The pointer goes to the window's own record, not to a copy.
ExmpRec* TIvpDlg::Record() {
  if (ChosenPosition() < 0 || !Plot.IsValidIndex(ChosenRecord())) return nullptr;
  ExmpRec& r = Plot.Example(ChosenRecord());
  return AcceptsKind(r.kind) ? &r : nullptr;
}

// Gives -1 when the dialog is not shown or has no usable record.
std::int16_t TIvpDlg::ShownRecord(TDlg* dialog) {
  auto* ivp = dynamic_cast<TIvpDlg*>(dialog);
  if (!TPlot11Win::IsShown(ivp) || ivp->Record() == nullptr) return -1;
  return ivp->ChosenRecord();
}

// Null when the index falls outside the list: with three points, 0 to 2 are accepted. The pointer
// goes into defList, so it must not be kept across an insertion or an erase.
DefRec* TIvpDlg::CurrentPoint() {
  ExmpRec* r = Record();
  if (r == nullptr || CurrentIndex < 0 || static_cast<std::size_t>(CurrentIndex) >= r->defList.size()) return nullptr;
  return &r->defList[static_cast<std::size_t>(CurrentIndex)];
}

void TIvpDlg::RefillPointList() {
  if (!IsCreated()) return;
  ListClear(kPointList);
  ExmpRec* r = Record();
  const int decimals = Plot.NumberFormat().Decimals();
  if (r != nullptr)
    for (const DefRec& d : r->defList) ListAdd(kPointList, Plot.FormatOdePoint(d, decimals));
  const bool any = ListCount(kPointList) > 0;
  // The selection returns to the first row, or to -1 for an empty list. CurrentIndex has to be set
  // before ShowPoint and UpdateButtons, which both work through CurrentPoint.
  ListSetSelIndex(kPointList, any ? 0 : -1);
  CurrentIndex = any ? 0 : -1;
  Plot.SetCurrentIvpRecord(static_cast<std::size_t>(Slot), r != nullptr ? ChosenRecord() : -1);
  ShowPoint();
  UpdateButtons();
}

void TIvpDlg::UpdateButtons() {
  const bool any = CurrentPoint() != nullptr;
  // The dialogs do not share one set of controls, hence the HasControl test before enabling.
  for (int id : {kCmErase, kCmEraseAll, kCmTable, kCmEndPoint})
    if (HasControl(id)) EnableControl(id, any);
}

void TIvpDlg::ShowPoint() {
  if (DefRec* d = CurrentPoint()) {
    // Kinds from FormulaKindOffset up carry their fields as texts, which are evaluated anew so
    // that the values shown are current. With no current point, the fields repeat the last values
    // shown.
    if (d->kind >= DefRec::FormulaKindOffset) Plot.EvalDefRecFormulas(*d);
    LastShown = d->at;
    LastShownTime = d->tFrom;
  }
  LastRead = {LastShown.x, LastShown.y, 0};
  SetText(kEditX, Plot.FormatNumber(LastShown.x));
  SetText(kEditY, Plot.FormatNumber(LastShown.y));
  SetText(kEditZ, Plot.FormatNumber(LastShown.z));
  SetText(kEditT, Plot.FormatNumber(LastShownTime));
  SetText(kEditDelay, std::to_string(Plot.Trace().TracingDelay()));
  Plot.Invalidate();
}

std::uint16_t TIvpDlg::ReadNumber(int id, long double& out, std::size_t limit) {
  std::string text = GetText(id);
  if (text.size() > limit) text.resize(limit);
  return Plot.EvalConstant(text, out);
}

// Compiles and evaluates the X field itself, because complex mode needs both parts of the value:
// parts 1 and 2 give p.x = 1 and p.y = 2. In real mode Y is read from its own field, and Z only in
// three dimensions. The point may be partly filled on an error, so callers must go by the code.
std::uint16_t TIvpDlg::ReadStartPoint(LdPoint3& p) {
  p = {};
  std::string text = GetText(kEditX);
  if (text.size() > kLongField) text.resize(kLongField);
  std::uint16_t code = Plot.Interp().Compile(text);
  if (code == 0 && Plot.Interp().currentTree != nullptr) {
    // An evaluation that fails without an error number still has to give a nonzero code, so 1
    // stands in.
    if (!Plot.Interp().Evaluate(Plot.Interp().currentTree.get()))
      code = Plot.Interp().evalError != 0 ? Plot.Interp().evalError : 1;
    p.x = Plot.Interp().currentTree->value.re;
    if (Plot.Interp().complexMode) p.y = Plot.Interp().currentTree->value.im;
  }
  // The tree belongs to the shared interpreter and is dropped on success and on failure alike.
  Plot.Interp().currentTree.reset();
  if (code != 0) return code;
  if (!Plot.Interp().complexMode) code = ReadNumber(kEditY, p.y, kLongField);
  if (code == 0 && ThreeD) code = ReadNumber(kEditZ, p.z, kLongField);
  if (code != 0) return code;
  return Plot.IsProjectedPointInView(p) ? 0 : kErrOutOfRange;
}

std::uint16_t TIvpDlg::ReadPositiveInt() {
  long double v = 0;
  // Written as !(v >= 1) so that a NaN is refused too. A fraction such as 3.2 is accepted and goes
  // through RoundToInt; the delay changes only after the test.
  if (ReadNumber(kEditDelay, v, kShortField) != 0 || !(v >= 1)) return kErrNotPositive;
  Plot.Trace().SetTracingDelay(RoundToInt(v));
  return 0;
}

// A bad width is not reported but replaced by 1: 0, 2.5 and 26 all give 1, while 25 is kept.
std::int16_t TIvpDlg::ReadSmallInt() {
  long double v = 0;
  if (ReadNumber(kEditWidth, v, kShortField) != 0 || v != std::floor(v) || v < 1 || v > kMaxWidth) return 1;
  return static_cast<std::int16_t>(v);
}

// Must run before FinishDraw, since refilling the list writes plain numbers over the typed texts
// it copies.
void TIvpDlg::KeepAsText(DefRec& d) {
  d.AllocStrings();
  // The offset is added only once, so a point that is already of a formula kind keeps its kind.
  if (d.kind < DefRec::FormulaKindOffset) d.kind = static_cast<std::uint16_t>(d.kind + DefRec::FormulaKindOffset);
  const int ids[DefRec::TextCount] = {kEditX, kEditY, kEditZ, kEditT};
  for (int k = 0; k < DefRec::TextCount; ++k) {
    std::string text = GetText(ids[k]);
    if (text.size() > DefRec::MaxText) text.resize(DefRec::MaxText);
    d.text[static_cast<std::size_t>(k)] = text;
  }
  // Compiling comes last because it works on the texts just stored.
  Plot.CompileDefRec(d);
}

bool TIvpDlg::Report(std::uint16_t code) {
  if (code == 0) return true;
  Plot.MessageById(code);
  return false;
}

void TIvpDlg::FinishDraw() {
  // Tracing is switched off first, so later repaints do not animate; the refill then brings the
  // new points into the list.
  Plot.Trace().SetShowTracing(false);
  RefillPointList();
  if (IsCreated()) BringToFront();
}

void TIvpDlg::RequestRedraw() {
  Plot.SetMode(kCoordinatesMode);
  TComboDlg::RequestRedraw();
}

void TIvpDlg::OpenTable() {
  if (Record() != nullptr) Plot.OpenIvpTable(ChosenRecord(), CurrentIndex);
}

void TIvpDlg::CmErase() {
  ExmpRec* r = Record();
  if (r == nullptr || CurrentPoint() == nullptr) return;
  // The CurrentPoint test above guarantees that CurrentIndex lies inside the list.
  r->defList.erase(r->defList.begin() + CurrentIndex);
  AfterErase();
}

void TIvpDlg::AfterErase() {
  // The refill comes first, so that CurrentIndex no longer refers to an erased entry when the
  // other windows and dialogs are refreshed.
  RefillPointList();
  Plot.RepaintLinked();
  if (IvpDialogs* dialogs = Plot.InitialValueDialogs()) dialogs->RefreshIvpDialogs();
  // The base layer is marked stale before the repaint is requested, as it still holds the erased
  // curve.
  Plot.Layers().SetBaseValid(false);
  Plot.Invalidate();
  Plot.Document().SetModified(true);
}

void TIvpDlg::CmEraseAll() {
  ExmpRec* r = Record();
  if (r == nullptr || CurrentPoint() == nullptr) return;
  if (Plot.MessageDialog(platform::LoadString(kStrCareful), platform::LoadString(kStrEraseAll), 1) != kYes) return;
  r->FreeDefList();
  AfterErase();
}

void TIvpDlg::CmColour() {
  Plot.ChooseColor(kIvpColourSlot);
  ColourWindowOpened = true;
}

void TIvpDlg::Command(int id) {
  switch (id) {
    case kCmDraw: Draw(false); break;
    case kCmWatch: Draw(true); break;
    case kCmErase: CmErase(); break;
    case kCmEraseAll: CmEraseAll(); break;
    case kCmColour: CmColour(); break;
    case kCmTable:
      if (CurrentPoint() != nullptr) OpenTable();
      break;
    default: break;
  }
}

void TIvpDlg::Notify(int id, platform::ControlEvent event) {
  if (id == kPointList && event == platform::ControlEvent::SelectionChanged) {
    const int row = ListSelIndex(kPointList);
    ExmpRec* r = Record();
    // A row without a matching entry gives -1, which CurrentPoint turns into null and
    // UpdateButtons into disabled buttons.
    CurrentIndex = r != nullptr && row >= 0 && static_cast<std::size_t>(row) < r->defList.size() ? row : -1;
    ShowPoint();
    UpdateButtons();
    return;
  }
  TComboDlg::Notify(id, event);
}

// ------------------------------------------------------------ TIvp10Dlg

TIvp10Dlg::TIvp10Dlg(TPlot11Win& window, const KindList& kinds) : TIvpDlg(window, "IVP10", kinds, 0) {}

void TIvp10Dlg::SetupWindow() {
  TIvpDlg::SetupWindow();
  // The third radio stands for direction 0, the fallback of GetDirection.
  SetCheck(kRadio3, 1);
}

int TIvp10Dlg::GetDirection() {
  if (GetCheck(kRadio1) != 0) return 1;
  if (GetCheck(kRadio2) != 0) return -1;
  return 0;
}

// Nothing is drawn until all checked fields have passed; each read is skipped once a code is set,
// so the first error is the one reported.
void TIvp10Dlg::Draw(bool watch) {
  ExmpRec* r = Record();
  if (r == nullptr) return;
  LdPoint3 p{};
  std::uint16_t code = ReadStartPoint(p);
  if (code == 0 && watch) code = ReadPositiveInt();
  long double t0 = 0;
  if (code == 0) code = ReadNumber(kEditT, t0, kLongField);
  // A limit of -1 means that the time-limit box is off; a typed limit must be at least kShortest,
  // which rules out zero and negative values.
  long double limit = -1;
  if (code == 0 && GetCheck(kTimeLimit) != 0) {
    code = ReadNumber(kEditCount, limit, kShortField);
    if (code == 0 && !(limit >= kShortest)) code = kErrNotPositive;
  }
  if (!Report(code)) return;
  LastRead = p;
  Plot.Trace().SetShowTracing(watch);
  // Remembers the sequence number at the front of the list, to tell new points from old ones after
  // the draw.
  const int before = r->defList.empty() ? -1 : r->defList.front().seq;
  const int direction = GetDirection();
  const std::int16_t record = ChosenRecord();
  Plot.AnimateTrajectory(record, p, t0, direction, 0, ReadSmallInt(), limit);
  if (Plot.Trace().RedrawTrajectoryFrame()) Plot.AnimateFrame(record);
  // The list is looked up again by record index, as the draw may have changed the window's
  // records.
  if (GetCheck(kKeepText) != 0 && Plot.IsValidIndex(record)) {
    DefList& list = Plot.Example(record).defList;
    if (!list.empty()) KeepAsText(list[0]);
    // Direction 0 can add two points, and the second is kept as text only if it is new. With 7 in
    // front before the draw, a second entry numbered 8 is new, while one numbered 7 is the old
    // front and stays as it is.
    if (direction == 0 && list.size() > 1 && static_cast<int>(list[1].seq) > before) KeepAsText(list[1]);
  }
  FinishDraw();
}

void TIvp10Dlg::CmEndPoint() {
  DefRec* d = CurrentPoint();
  if (d == nullptr) return;
  TraceSummary end;
  // A failed trace leaves the fields alone. On success they show the end point, from which the
  // next draw can start, while the list selection stays.
  if (Plot.TraceOnce(ChosenRecord(), *d, end, 0, true) > 0) return;
  LastShown = end.point;
  LastShownTime = end.time;
  SetText(kEditX, Plot.FormatNumber(end.point.x));
  SetText(kEditY, Plot.FormatNumber(end.point.y));
  SetText(kEditT, Plot.FormatNumber(end.time));
  SetText(kEditZ, Plot.FormatNumber(end.point.z));
}

void TIvp10Dlg::Command(int id) {
  if (id == kCmEndPoint)
    CmEndPoint();
  else
    TIvpDlg::Command(id);
}

// ------------------------------------------------------------ TIvp11Dlg

TIvp11Dlg::TIvp11Dlg(TPlotAWin& window, const KindList& kinds) : TIvpDlg(window, "IVP11", kinds, 1), Calc(window) {}

void TIvp11Dlg::SetupWindow() {
  TIvpDlg::SetupWindow();
  // Euler is preset only without a current point; otherwise ShowPoint has already checked the
  // radio of that point's method.
  if (CurrentPoint() == nullptr) SetCheck(kRadio1, 1);
}

std::int16_t TIvp11Dlg::GetMethod() {
  if (GetCheck(kRadio1) != 0) return DefRec::MethodEuler;
  if (GetCheck(kRadio2) != 0) return DefRec::MethodModifiedEuler;
  return DefRec::MethodRungeKutta;
}

std::uint16_t TIvp11Dlg::ReadNonzeroNumber(long double& h) {
  const std::uint16_t code = ReadNumber(kEditStep, h, kShortField);
  if (code != 0) return code;
  // The size is tested and not the sign, so a step of -0.1 is valid.
  return std::fabs(h) < kShortest ? kErrZeroStep : 0;
}

void TIvp11Dlg::ShowPoint() {
  TIvpDlg::ShowPoint();
  const DefRec* d = CurrentPoint();
  SetText(kEditStep, Plot.FormatNumber(d != nullptr ? d->step : kDefaultStep));
  // For these points tTo holds the number of steps, not a time.
  SetText(kEditCount, std::to_string(d != nullptr ? RoundToInt(d->tTo) : Plot.IvpSteps()));
  if (d != nullptr) {
    // A selector outside 0 to 2 is clamped, so 5 checks the third radio. The loop relies on the
    // three radio ids being consecutive.
    const int method = std::clamp<int>(d->selector, 0, 2);
    for (int k = 0; k < 3; ++k) SetCheck(kRadio1 + k, k == method ? 1 : 0);
  }
}

void TIvp11Dlg::Draw(bool watch) {
  if (Record() == nullptr) return;
  LdPoint3 p{};
  std::uint16_t code = ReadNumber(kEditX, p.x, kShortField);
  if (code == 0) code = ReadNumber(kEditY, p.y, kShortField);
  long double h = 0;
  if (code == 0) code = ReadNonzeroNumber(h);
  if (code == 0 && watch) code = ReadPositiveInt();
  if (code == 0) {
    long double v = 0;
    // A bad step count is no error here: the window keeps its last good count and the draw uses
    // that.
    if (ReadNumber(kEditCount, v, kShortField) == 0 && v >= 1) Plot.SetIvpSteps(RoundToInt(v));
  }
  const long double steps = Plot.IvpSteps();
  if (!Report(code)) return;
  LastRead = p;
  Plot.Trace().SetShowTracing(watch);
  const ShortTriple pen{static_cast<std::uint16_t>(Plot.ColorSlot()[kIvpColourSlot]),
                        static_cast<std::uint16_t>(ReadSmallInt()), 0};
  Calc.DrawNewTrajectory(ChosenRecord(), {p.x, p.y}, h, steps, GetMethod(), pen);
  FinishDraw();
}

void TIvp11Dlg::OpenTable() {
  DefRec* d = CurrentPoint();
  if (d == nullptr) return;
  long double v = 0;
  if (ReadNumber(kEditCount, v, kShortField) != 0 || !(v >= 1)) {
    Report(kErrNotPositive);
    return;
  }
  // The typed count is stored in the point itself before the table opens, so opening the table
  // changes the record.
  d->tTo = RoundToInt(v);
  TIvpDlg::OpenTable();
}

// ------------------------------------------------------------ TIvp12Dlg

TIvp12Dlg::TIvp12Dlg(TPlot11Win& window, const KindList& kinds) : TIvpDlg(window, "IVP12", kinds, 2) {}

std::int32_t TIvp12Dlg::ReadTermCount() {
  long double v = 0;
  // The error comes back as a negative number, which cannot be mistaken for a count; Draw only
  // tests for less than 1.
  if (ReadNumber(kEditTerms, v, kTermsField) != 0 || !(v >= 1)) return -static_cast<std::int32_t>(kErrOutOfRange);
  return RoundToInt(v);
}

void TIvp12Dlg::ShowPoint() {
  TIvpDlg::ShowPoint();
  const DefRec* d = CurrentPoint();
  // tTo holds the index of the last term, counted from 0, so 9 shows as 10 terms. Widening to 64
  // bits first keeps the + 1 from overflowing.
  SetText(kEditTerms, std::to_string(d != nullptr ? static_cast<std::int64_t>(RoundToInt(d->tTo)) + 1 : kDefaultTerms));
}

void TIvp12Dlg::Draw(bool watch) {
  if (Record() == nullptr) return;
  LdPoint3 p{};
  std::uint16_t code = ReadStartPoint(p);
  if (code == 0 && watch) code = ReadPositiveInt();
  const std::int32_t terms = ReadTermCount();
  // An earlier error takes precedence over a bad term count.
  if (code == 0 && terms < 1) code = kErrOutOfRange;
  if (!Report(code)) return;
  LastRead = p;
  Plot.Trace().SetShowTracing(watch);
  const std::int16_t record = ChosenRecord();
  // The count is turned back into a last index: 10 terms are passed as 9.
  Plot.AnimateSequence(record, p, ReadSmallInt(), terms - 1);
  if (GetCheck(kKeepText) != 0 && Plot.IsValidIndex(record) && !Plot.Example(record).defList.empty())
    KeepAsText(Plot.Example(record).defList.front());
  FinishDraw();
}
