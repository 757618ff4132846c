/*
 * Moves a time along a trajectory of a differential equation and evaluates the field at the point
 * reached. The chosen start is kept as a sequence number and looked up by ChosenStart at each use,
 * so a start that has been removed simply yields null. The scroll bar, the typed time and
 * parameter changes all go through ComputeAt, which fills readout_ and Speed and reads the wanted
 * vector length through ReadLength. ShowPointText prints that state, and AddTraceRecord passes it
 * on to the window as a new record.
 */
#include "tools/TTraceTrajDlg.h"

#include <cmath>

#include "math/NumberFormat.h"
#include "math/VarTable.h"
#include "platform/Resources.h"
#include "tools/TPlot11Win.h"
#include "tools/TraceScroll.h"

namespace {
constexpr std::uint16_t kMsgInconsistent = 6;
constexpr std::uint16_t kMsgSelectSomething = 15;
// Comes to 415, so the message number also selects the string.
constexpr int kStrSelectSomething = 400 + kMsgSelectSomething;
// Serves both as the speed below which the field is not scaled and as the smallest length
// accepted.
constexpr long double kTinySpeed = 1e-13L;
constexpr int kTimeLimit = 255;
constexpr int kLengthLimit = 30;
constexpr int kListExtent = 1000;
constexpr int kStartDecimals = 4;
}  // namespace

TTraceTrajDlg::TTraceTrajDlg(TPlot11Win& window, std::string templateName, DlgPosition* remembered,
                             const KindList& kinds)
    : TComboDlg(window, std::move(templateName), remembered, kinds), Plot(window) {
  AcceptDerived = true;
}

// The pointer leads into the record's own defList and must not be kept across a change of that
// list.
const DefRec* TTraceTrajDlg::ChosenStart() const {
  if (chosenSeq_ < 0 || ChosenPosition() < 0 || !Plot.IsValidIndex(ChosenRecord())) return nullptr;
  for (const DefRec& d : Plot.Example(ChosenRecord()).defList)
    if (static_cast<std::int32_t>(d.seq) == chosenSeq_) return &d;
  return nullptr;
}

// The limits come from the chosen start; without one, x and y of the window's range serve as lower
// and upper end. They therefore change whenever chosenSeq_ does.
long double TTraceTrajDlg::Low() const {
  const DefRec* d = ChosenStart();
  return d != nullptr ? d->tFrom : Plot.Tools().Range(0).x;
}

long double TTraceTrajDlg::High() const {
  const DefRec* d = ChosenStart();
  return d != nullptr ? d->tTo : Plot.Tools().Range(0).y;
}

long double TTraceTrajDlg::ScrollValue() const { return tracescroll::ValueAt(*this, Plot, kScrollBar, Low(), High()); }

void TTraceTrajDlg::SetThumbAt(long double value) {
  tracescroll::PlaceThumb(*this, Plot, kScrollBar, Low(), High(), value);
}

void TTraceTrajDlg::SetupWindow() {
  TComboDlg::SetupWindow();
  ListSetHorizontalExtent(kStartList, kListExtent);
  SetTextLimit(kTimeEdit, kTimeLimit);
  SetTextLimit(kLengthEdit, kLengthLimit);
  // The box and its length are set before EvScroll, because ComputeAt reads both through
  // ReadLength.
  SetCheck(kLengths, 1);
  SetText(kLengthEdit, "1.0");
  SetCheck(kThick, Plot.ThickVectors() ? 1 : 0);
  tracescroll::Calibrate(*this, Plot, kScrollBar);
  ScrollSetPosition(kScrollBar, tracescroll::Units(Plot) / 2);
  EvScroll();
  UpdateButtons();
}

void TTraceTrajDlg::SelectionChanged() {
  if (!IsCreated()) return;
  // No start has the number -1, so the first row is selected and treated as a new choice.
  FillStartList(-1);
}

void TTraceTrajDlg::FillStartList(std::int32_t keepSeq) {
  ListClear(kStartList);
  const bool chosen = ChosenPosition() >= 0 && Plot.IsValidIndex(ChosenRecord());
  const DefList* list = chosen ? &Plot.Example(ChosenRecord()).defList : nullptr;
  if (list == nullptr || list->empty()) {
    for (int id : {kTimeEdit, kScrollBar, kTimeLabel}) ShowControl(id, false);
    SetText(kPointText, platform::LoadString(kStrSelectSomething));
    // Must precede UpdateButtons, which finds no start through this value and disables the three
    // commands.
    chosenSeq_ = -1;
    UpdateButtons();
    Plot.Invalidate();
    return;
  }
  int select = 0;
  for (std::size_t k = 0; k < list->size(); ++k) {
    const DefRec& d = (*list)[k];
    // Each row carries its start's sequence number as data, which CmStartPoint reads back.
    ListAdd(kStartList, Plot.FormatOdePoint(d, kStartDecimals), d.seq);
    if (static_cast<std::int32_t>(d.seq) == keepSeq) select = static_cast<int>(k);
  }
  for (int id : {kTimeEdit, kScrollBar, kTimeLabel}) ShowControl(id, true);
  ListSetSelIndex(kStartList, select);
  // Row 0 is also the default, so the row alone does not tell whether keepSeq was found. With
  // numbers 4, 7, 9, keeping 7 selects row 1 and matches; keeping 5 falls to row 0, whose 4
  // differs, and the start is chosen afresh.
  const bool same = keepSeq >= 0 && static_cast<std::int32_t>((*list)[static_cast<std::size_t>(select)].seq) == keepSeq;
  if (same) {
    // The same start point: the time stays where it was.
    UpdateButtons();
    EvScroll();
    return;
  }
  CmStartPoint();
}

void TTraceTrajDlg::RefillCombo() {
  if (!IsCreated()) return;
  // Record and start are noted before the base class refills, since that can change the choice.
  // The old start is looked for again only if the same record index is still chosen.
  const std::int16_t before = ChosenRecord();
  const std::int32_t seq = chosenSeq_;
  TComboDlg::RefillCombo();
  FillStartList(ChosenRecord() == before ? seq : -1);
}

// The order matters: chosenSeq_ fixes the time range, the thumb is then placed within that range,
// and only after that do CmOptions and EvScroll read the thumb.
void TTraceTrajDlg::CmStartPoint() {
  const int row = ListSelIndex(kStartList);
  chosenSeq_ = row >= 0 ? static_cast<std::int32_t>(ListData(kStartList, row)) : -1;
  SetScrollFromText();
  CmOptions();
  EvScroll();
  UpdateButtons();
}

void TTraceTrajDlg::SetScrollFromText() {
  tracescroll::PlaceFromText(*this, Plot, kScrollBar, kTimeEdit, Low(), High());
}

void TTraceTrajDlg::Notify(int id, platform::ControlEvent event) {
  switch (id) {
    case kScrollBar: EvScroll(); return;
    case kStartList:
      if (event == platform::ControlEvent::SelectionChanged) CmStartPoint();
      return;
    case kThick:
    case kLengths: CmOptions(); return;
    default: TComboDlg::Notify(id, event);
  }
}

void TTraceTrajDlg::Command(int id) {
  switch (id) {
    case kCmPoint:
      Plot.SetPointAddedFlag(true);
      AddTraceRecord(TPlot11Win::kCodeTrajPoint);
      Plot.SetPointAddedFlag(false);
      break;
    case kCmVector: AddTraceRecord(TPlot11Win::kCodeTrajVector); break;
    case kCmLine: AddTraceRecord(TPlot11Win::kCodeTrajLine); break;
    default: break;
  }
}

void TTraceTrajDlg::FollowParameters() {
  if (!IsCreated() || ChosenStart() == nullptr) return;
  long double value = 0;
  // A text that fails or lies outside the range gives no message here, unlike in CmOk.
  if (Plot.EvalConstant(GetText(kTimeEdit), value) != 0 || value < Low() || value > High()) value = ScrollValue();
  readout_.t = value;
  if (ComputeAt(readout_.t)) ShowPointText();
}

// Without a start ComputeAt returns false and the texts stay as they are.
void TTraceTrajDlg::EvScroll() {
  readout_.t = ScrollValue();
  if (ComputeAt(readout_.t)) ShowPointText();
}

// The vector is computed again because its length depends on the lengths box.
void TTraceTrajDlg::CmOptions() {
  Plot.SetThickVectors(GetCheck(kThick) == 1);
  ComputeAt(ScrollValue());
  Plot.Invalidate();
}

int TTraceTrajDlg::ReadLength() {
  if (GetCheck(kLengths) != 1) return -1;
  long double value = 0;
  const std::uint16_t code = Plot.EvalConstant(GetText(kLengthEdit).substr(0, kLengthLimit), value);
  if (code != 0) return code;
  // Zero and negative lengths are refused here too. Length is assigned only after this test, so it
  // keeps the last valid value when the input is bad.
  if (value < kTinySpeed) return kMsgOutOfRange;
  Length = value;
  return 0;
}

// Leaves readout_.t to the callers, which set it themselves. With a start chosen it returns true
// even if a field component could not be evaluated.
bool TTraceTrajDlg::ComputeAt(long double time) {
  const DefRec* start = ChosenStart();
  if (start == nullptr) return false;
  ExmpRec& r = Plot.Example(ChosenRecord());
  Plot.Interp().SaveVariables();
  readout_.p = {};
  // Works on a copy whose end time is the wanted one, so the stored start keeps its own range.
  DefRec d = *start;
  d.tTo = time;
  Plot.TraceFromPoint(ChosenRecord(), d, readout_.p);
  // The field's trees read the point and the time from the interpreter, so both are set before the
  // loop; RestoreVariables undoes this at the end.
  Plot.SetPointVariables(readout_.p);
  Plot.Interp().SetVariable(VarTable::SlotT, time);
  const int n = Plot.Space().Dimension() == 3 ? 3 : 2;
  long double* out[3] = {&readout_.F.x, &readout_.F.y, &readout_.F.z};
  readout_.F = {};
  for (int c = 0; c < n; ++c) {
    ExprNode* tree = r.tree[static_cast<std::size_t>(c)].get();
    // A missing or failing component stays 0 from the reset above.
    if (tree != nullptr && Plot.Interp().Evaluate(tree)) *out[c] = tree->value.re;
  }
  Speed = std::sqrt(LdPoint3::Dot(readout_.F, readout_.F));
  readout_.V = readout_.F;
  // Gives V the wanted length: F = (3, 4) has speed 5, so length 1 makes k = 0.2 and V = (0.6,
  // 0.8). With lengths off, a bad length or almost no speed, V stays equal to F.
  if (ReadLength() == 0 && Speed > kTinySpeed) {
    const long double k = Length / Speed;
    readout_.V = {readout_.F.x * k, readout_.F.y * k, readout_.F.z * k};
  }
  Plot.Interp().RestoreVariables();
  return true;
}

void TTraceTrajDlg::ShowPointText() {
  const bool space = Plot.Space().Dimension() == 3;
  auto num = [this](long double x) { return Plot.FormatNumber(x); };
  SetText(kTimeEdit, num(readout_.t));
  std::string text = "( " + num(readout_.p.x) + " , " + num(readout_.p.y) + (space ? " , " + num(readout_.p.z) : std::string()) + " )\r\n";
  // Prints F and not V, so the numbers do not depend on the chosen length.
  text += "[ " + num(readout_.F.x) + " , " + num(readout_.F.y) + (space ? " , " + num(readout_.F.z) : std::string()) + " ]";
  SetText(kPointText, text);
  Plot.Invalidate();
}

void TTraceTrajDlg::CmOk() {
  const DefRec* start = ChosenStart();
  if (start == nullptr) return;
  long double value = 0;
  std::uint16_t code = Plot.EvalConstant(GetText(kTimeEdit), value);
  // Each test runs only while code is 0, so the first failure is the one reported; ComputeAt comes
  // last because it changes the readout.
  if (code == 0 && (value < Low() || value > High())) code = kMsgOutOfRange;
  if (code == 0 && !ComputeAt(value)) code = kMsgInconsistent;
  if (code != 0) {
    Plot.MessageById(code);
    return;
  }
  readout_.t = value;
  SetThumbAt(value);
  ShowPointText();
}

void TTraceTrajDlg::AddTraceRecord(std::uint16_t code) {
  const DefRec* start = ChosenStart();
  if (start == nullptr || !Plot.HasRoom(true)) return;
  long double value = 0;
  std::uint16_t error = Plot.EvalConstant(GetText(kTimeEdit), value);
  const int r = ReadLength();
  // The -1 for lengths off is no error; only positive results are message codes, and an error in
  // the time comes first.
  if (error == 0 && r > 0) error = static_cast<std::uint16_t>(r);
  if (error != 0) {
    Plot.MessageById(error);
    return;
  }
  SetThumbAt(value);
  readout_.t = value;
  // Also refreshes Speed, which the vector and line records receive below.
  ComputeAt(value);
  ShowPointText();
  // With lengths off the vector spans one unit of time.
  const long double length = r < 0 ? -Length : Length;
  // A copy stays valid even if adding a record moves the list that start points into.
  const DefRec chosen = *start;
  const std::int16_t parent = ChosenRecord();
  if (code == TPlot11Win::kCodeTrajPoint)
    Plot.AddTrajPointRecord(parent, chosen, value);
  else
    Plot.AddTrajVectorRecord(parent, chosen, value, length, Speed, code);
  UpdateButtons();
}

void TTraceTrajDlg::UpdateButtons() {
  const bool on = ChosenStart() != nullptr && Plot.Inventory().HasRoom();
  for (int id : {kCmPoint, kCmVector, kCmLine}) EnableControl(id, on);
}
