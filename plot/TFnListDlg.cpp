/*
 * Shows a window's examples as list rows and runs the button actions on the selected ones.
 * FillList rebuilds the rows together with rowMap_, which turns a row into an example number;
 * ReadSelection then takes the selected rows and refreshes captions and buttons. Command passes a
 * click on only when CanPress accepts the selection and no action is running, so the handlers may
 * take the first selected example without testing for an empty selection. Handlers that change the
 * inventory note the example numbers first and refill the list afterwards, because row numbers do
 * not outlive a refill.
 */
#include "plot/TFnListDlg.h"

#include <algorithm>

#include "platform/Clipboard.h"
#include "platform/Resources.h"
#include "plot/ExmpKind.h"
#include "plot/MappedImages.h"
#include "plot/PlaneExampleEdits.h"
#include "plot/SpaceExampleEdits.h"
#include "plot/TPlot1Win.h"
#include "shell/TInpDlg.h"

namespace {

constexpr int kStrBox = 104;          // "caja"
constexpr int kStrNet = 150;          // "red"
constexpr int kStrTitle = 165;        // "inventario"
constexpr int kStrHidden = 166;       // "oculto: "
constexpr int kStrMaxLength = 322;    // "longitud max"
constexpr int kStrExampleName = 323;  // "nombre del ejemplo"
constexpr int kStrLevels = 338;       // "niveles" (341 - 3)
constexpr int kStrDerive = 339;       // "derivar" (341 - 2)
constexpr int kStrActive = 340;       // "activo"
constexpr int kStrSwap = 344;         // "intercambio"
constexpr int kStrTable = 346;        // "tabla"
constexpr int kMsgNoRoom = 4;
constexpr int kMsgCannotCopy = 19;
constexpr int kMsgBusy = 111;
constexpr int kMsgCannotSwap = 119;
constexpr int kListExtent = 1000;
constexpr int kNameBuffer = 22;  // 20 characters and the terminator

// The kinds drawn in a plane or in space (not a mapping's own record).
bool IsPlotKind(std::uint16_t k) {
  const kind::Domain domain = kind::KindRowOf(k).domain;
  return domain == kind::Domain::Plane || domain == kind::Domain::Space;
}
// The orbital system has no caption of its own.
bool IsCaptionKind(std::uint16_t k) { return IsPlotKind(k) && k != kind::Orbital; }
// A surface given by an equation derives its gradient field in the table's place.
bool DerivesForTable(std::uint16_t k) { return kind::KindRowOf(k).surface == kind::SurfaceForm::Implicit; }

}  // namespace

TFnListDlg::TFnListDlg(TPlot1Win& win) : TDlg(&win, "INVENT"), win_(win) {}

// The dimension and the mapping state are read once here, and the later button rules and captions
// rely on these stored values. They must be set before FillList, which reaches CanPress through
// ReadSelection.
void TFnListDlg::SetupWindow() {
  TDlg::SetupWindow();
  is3D_ = win_.Space().Dimension() == 3;
  mapApplied_ = win_.Space().MappingOn();
  ListSetHorizontalExtent(kList, kListExtent);
  ShowControl(kClipboard, false);
  SetTitle();
  SetText(kBox, platform::LoadString(is3D_ ? kStrBox : mapApplied_ ? kStrActive : kStrNet));
  ResizeSelection();
  FillList(0);
}

void TFnListDlg::Destroy() {
  rowMap_.clear();
  selectedRows_.clear();
  TDlg::Destroy();
}

void TFnListDlg::SetTitle() { SetCaption(platform::LoadString(kStrTitle) + " [" + win_.FileNamePart() + "]"); }

// Reserves capacity only; neither vector changes its size. LastSlot is an index, hence at least
// one more entry than its value.
void TFnListDlg::ResizeSelection() {
  selectedRows_.reserve(static_cast<std::size_t>(win_.Inventory().LastSlot()) + 10);
  rowMap_.reserve(static_cast<std::size_t>(win_.Inventory().LastSlot()) + 1);
}

// Builds the line from optional parts, adding a blank only between parts that are present. A
// marked, hidden example named f with the text X^2 reads "$ [oculto] f: X^2"; without mark, hiding
// or name the line is just the text and its description.
std::string TFnListDlg::LineOf(std::int16_t i) const {
  const ExmpRec& r = win_.Example(i);
  std::string line = win_.Inventory().Mark(i) != 0 ? "$" : "";
  if (r.visible == 0) {
    std::string hidden = platform::LoadString(kStrHidden);
    // Cuts the label at its colon, so "oculto: " becomes "[oculto]". Without a colon the whole
    // label is kept.
    hidden = "[" + hidden.substr(0, hidden.find(':')) + "]";
    line += (line.empty() ? "" : " ") + hidden;
  }
  const std::string& name = win_.Inventory().Name(i);
  if (!name.empty()) line += (line.empty() ? "" : " ") + name;
  if (!line.empty()) line += ": ";
  line += r.text[TextX];
  const std::string& description = r.text[TextDescription];
  if (!r.text[TextX].empty() && !description.empty()) line += ' ';
  return line + description;
}

// Does nothing before the window exists, so callers may refill at any time. The final
// ReadSelection replaces selectedRows_ by what the list itself reports, which is also why a list
// of one row ends up selected after a call with -1.
void TFnListDlg::FillList(std::int16_t selectExample) {
  if (!IsCreated()) return;
  win_.NoteParametricSurfaces();
  rowMap_.clear();
  ListClear(kList);
  int selectRow = -1;
  for (std::int16_t i = 0; i <= win_.Inventory().LastUsed(); ++i) {
    // Skipped slots make rows and example numbers differ: if slots 0, 2 and 5 pass, rowMap_ is {0,
    // 2, 5} and row 1 means example 2. Each ListAdd needs its push_back, and the list must keep
    // the order of adding.
    if (!win_.IsDerived(i)) continue;
    const int row = ListAdd(kList, LineOf(i), i);
    rowMap_.push_back(i);
    if (i == selectExample) selectRow = row;
  }
  selectedRows_.clear();
  if (selectExample >= 0 && !rowMap_.empty()) {
    // The wanted example may have no row, for instance after it was removed; the first row stands
    // in.
    if (selectRow < 0) selectRow = 0;
    ListSetSelIndex(kList, selectRow);
    selectedRows_.push_back(selectRow);
  }
  ReadSelection();
}

void TFnListDlg::ReadSelection() {
  if (!IsCreated()) return;
  const int rows = ListCount(kList);
  selectedRows_ = ListSelIndices(kList);
  // A single example is always the selection.
  if (rows == 1 && selectedRows_.empty()) {
    ListSetSel(kList, 0, true);
    selectedRows_ = {0};
  }
  // Drops rows that rowMap_ does not cover, since KindOf and SelectedExamples index it without a
  // check of their own.
  selectedRows_.erase(std::remove_if(selectedRows_.begin(), selectedRows_.end(),
                                     [&](int row) { return row < 0 || row >= static_cast<int>(rowMap_.size()); }),
                      selectedRows_.end());
  // Two selected rows turn the button into a swap in every window; otherwise its caption follows
  // the dimension. CmDerive and CanPress make the same choice and must change together with it.
  SetText(kDerive, platform::LoadString(selectedRows_.size() == 2 ? kStrSwap : is3D_ ? kStrLevels : kStrDerive));
  // The test for an empty selection has to come first, because KindOf(0) reads the first selected
  // row.
  SetText(kTable,
          platform::LoadString(!selectedRows_.empty() && DerivesForTable(KindOf(0)) ? kStrDerive : kStrTable));
  UpdateButtons();
}

std::vector<std::int16_t> TFnListDlg::SelectedExamples() const {
  std::vector<std::int16_t> out;
  for (int row : selectedRows_) out.push_back(rowMap_[static_cast<std::size_t>(row)]);
  return out;
}

// Takes a position within the selection, not a row or an example number; k must be below the size
// of selectedRows_.
std::uint16_t TFnListDlg::KindOf(std::size_t k) const {
  return win_.Example(rowMap_[static_cast<std::size_t>(selectedRows_[k])]).kind;
}

bool TFnListDlg::AnySelected(bool (*accept)(std::uint16_t)) const {
  for (std::size_t k = 0; k < selectedRows_.size(); ++k)
    if (accept(KindOf(k))) return true;
  return false;
}

// Shows the message itself, so it is a guard for a user action and not a silent query.
bool TFnListDlg::IsBusy() {
  if (!busy_ && !equationEditing_) return false;
  win_.MessageById(kMsgBusy);
  return true;
}

// Serves both to grey the buttons and to guard Command, so a rule changed here changes both. Many
// handlers depend on it for a selection of exactly one.
bool TFnListDlg::CanPress(int id) const {
  const std::size_t n = selectedRows_.size();
  const bool one = n == 1;
  // With nothing selected, -1 and kind 0 are placeholders; the cases that use i as an example
  // number first make sure that something is selected.
  const std::int16_t i = n > 0 ? rowMap_[static_cast<std::size_t>(selectedRows_[0])] : -1;
  const std::uint16_t k = n > 0 ? KindOf(0) : 0;
  const kind::KindRow& row = kind::KindRowOf(k);
  switch (id) {
    case kEdit: return one;
    // A single orbital system among the selected examples blocks the whole deletion.
    case kDelete: return n >= 1 && !AnySelected([](std::uint16_t t) { return t == kind::Orbital; });
    case kDuplicate:
    case kCopy:
    case kName: return one && k != kind::Orbital;
    case kTable: return one && (DerivesForTable(k) || win_.HasTable(i));
    case kFamily: {
      // Several examples are accepted only outside space, and then without a look at their kinds,
      // because CmFamily merely toggles their marks. The tests below concern the sweep dialog of a
      // single example.
      if (n < 1 || (is3D_ && n > 1)) return false;
      if (n > 1) return true;
      const ExmpRec& r = win_.Example(i);
      if (win_.IsExplicitWithFlag(i) || exmp::IsWeb(r)) return false;
      if (k == kind::Orbital) return false;
      return kind::Answers(row, kind::tool::Family);
    }
    // One fitting example is enough, so CmGraph and CmEquation must skip the unfitting ones in a
    // mixed selection.
    case kGraph: return AnySelected(IsPlotKind);
    case kEquation: return AnySelected(IsCaptionKind);
    case kDerive: {
      if (n == 2) return true;
      if (!one) return false;
      // Level curves in space; in the plane a curve's derivative, or the
      // gradient field of a curve F(x, y) = 0.
      if (is3D_) return row.levelCurves;
      if (!kind::IsPlaneCurve(k) && !kind::IsSeededCurve(k)) return false;
      const ExmpRec& r = win_.Example(i);
      // Every expression tree of the record has to pass; one that uses the second argument greys
      // the button.
      for (const ExprPtr& t : r.tree)
        if (!TPlot1Win::TreeFreeOfArg2(t.get())) return false;
      return true;
    }
    case kBox: {
      if (!one || k == kind::Orbital) return false;
      // The mapping applied, a space record's box, a graph's cobweb.
      if (mapApplied_) return row.domain == kind::Domain::Mapping;
      if (is3D_) return row.domain == kind::Domain::Space;
      // A graph that already has a sweep switched on is refused as well.
      return kind::IsGraph(k) && !win_.IsExplicitWithFlag(i) && win_.Example(i).sweepOn == 0;
    }
    case kClose: return true;
    default: return false;
  }
}

void TFnListDlg::UpdateButtons() {
  for (int id : kButtons) EnableControl(id, CanPress(id));
}

void TFnListDlg::Notify(int id, platform::ControlEvent event) {
  if (id != kList) return;
  if (event == platform::ControlEvent::SelectionChanged) ReadSelection();
  if (event == platform::ControlEvent::DoubleClicked) {
    // The selection is read again so that the test below judges the row just clicked.
    ReadSelection();
    if (CanPress(kEdit)) CmEdit();
  }
}

void TFnListDlg::Command(int id) {
  // CanPress goes first, so an action that does not fit the selection is dropped without the busy
  // message.
  if (!CanPress(id) || IsBusy()) return;
  switch (id) {
    case kEdit: CmEdit(); break;
    case kDelete: CmDelete(); break;
    case kDuplicate: CmDuplicate(); break;
    case kCopy: CmCopy(); break;
    case kTable: CmTable(); break;
    case kFamily: CmFamily(); break;
    case kGraph: CmGraph(); break;
    case kEquation: CmEquation(); break;
    case kName: CmName(); break;
    case kDerive: CmDerive(); break;
    case kBox: CmBox(); break;
    default: break;
  }
}

// Intersections and the orbital system have editors of their own; the other kinds go to EditItem.
// busy_ spans the call so that a second command arriving meanwhile is refused.
void TFnListDlg::CmEdit() {
  const std::int16_t i = SelectedExamples().front();
  busy_ = true;
  const std::uint16_t k = win_.Example(i).kind;
  if (k == kind::Intersection) {
    if (SpaceExampleEdits* edits = win_.SpaceEdits()) edits->EditIntersection(i);
  } else if (k == kind::Orbital) {
    if (PlaneExampleEdits* edits = win_.PlaneEdits()) edits->EditOrbitalSystem();
  } else {
    win_.EditItem(i, false);
  }
  busy_ = false;
  // The edit may have shortened the inventory, so the number is capped at the last slot in use.
  FillList(std::min<std::int16_t>(i, win_.Inventory().LastUsed()));
}

void TFnListDlg::CmDelete() {
  // The numbers are copied out before the deletion, while rowMap_ still matches the inventory;
  // selectedRows_ is then emptied, as its rows describe the old list.
  const std::vector<std::int16_t> chosen = SelectedExamples();
  win_.DeleteItems(chosen);
  selectedRows_.clear();
  win_.RemoveItemSymbols();
  FillList(-1);
}

// Room is tested before the kind, so a full inventory gives its message first. On success the last
// used slot is selected as the copy; on failure the source stays selected.
void TFnListDlg::CmDuplicate() {
  const std::int16_t i = SelectedExamples().front();
  if (!win_.HasRoom(false)) {
    win_.MessageById(kMsgNoRoom);
    return;
  }
  if (win_.IsExplicitWithFlag(i)) {
    win_.MessageById(kMsgCannotCopy);
    return;
  }
  busy_ = true;
  // With a parameter's slider showing, the copy keeps that parameter's value.
  const std::int16_t letter = win_.SelectedParameter();
  bool copied = false;
  if (letter > 0 && win_.ExampleUsesLetter(i, letter))
    copied = win_.FreezeParameterCopy(i);
  else
    copied = win_.DuplicateItem(i);
  busy_ = false;
  FillList(copied ? win_.Inventory().LastUsed() : i);
}

void TFnListDlg::CmCopy() {
  const std::string& text = win_.Example(SelectedExamples().front()).text[TextX];
  // The text goes through the control hidden in SetupWindow, and the clipboard receives what that
  // control returns.
  SetText(kClipboard, text);
  SelectText(kClipboard);
  platform::Clipboard::SetText(GetText(kClipboard));
}

void TFnListDlg::CmTable() {
  const std::int16_t i = SelectedExamples().front();
  // Same test as DerivesForTable, which also sets the caption and enables the button; the two must
  // agree.
  if (kind::KindRowOf(win_.Example(i).kind).surface == kind::SurfaceForm::Implicit)
    win_.AddDerivativeField(i);
  else
    win_.OpenTable(i);
}

// One example opens the sweep dialog. Several toggle their marks one by one: with 2 and 5 marked,
// choosing 5 and 7 leaves 2 and 7 marked.
void TFnListDlg::CmFamily() {
  const std::vector<std::int16_t> chosen = SelectedExamples();
  if (chosen.size() == 1) {
    busy_ = true;
    win_.CmFamily(chosen.front());
    busy_ = false;
    FillList(chosen.front());
    return;
  }
  for (std::int16_t i : chosen) {
    std::uint8_t& mark = win_.Inventory().Mark(i);
    mark = mark != 0 ? 0 : 1;
  }
  // A family of one is no family.
  int marked = 0;
  // Counts marks over the whole inventory, not just the selection, since the toggling may leave
  // one elsewhere. With 2, 5 and 7 marked, choosing 2 and 5 leaves only 7, whose mark is then
  // cleared too.
  std::int16_t last = -1;
  for (std::int16_t i = 0; i <= win_.Inventory().LastUsed(); ++i)
    if (win_.Inventory().Mark(i) != 0) {
      ++marked;
      last = i;
    }
  if (marked == 1) win_.Inventory().Mark(last) = 0;
  FillList(-1);
}

void TFnListDlg::CmGraph() {
  for (std::int16_t i : SelectedExamples()) {
    ExmpRec& r = win_.Example(i);
    // Each example flips on its own, so a selection of one shown and one hidden example swaps them
    // instead of making them alike.
    if (IsPlotKind(r.kind)) r.visible = r.visible != 0 ? 0 : 1;
  }
  FillList(-1);
  win_.ShowFlagsChanged();
}

void TFnListDlg::CmEquation() {
  for (std::int16_t i : SelectedExamples()) {
    if (!IsCaptionKind(win_.Example(i).kind)) continue;
    // A caption belongs to an example through its number, and every caption carrying that number
    // is flipped.
    for (TextRec& c : win_.Captions())
      if (c.number == static_cast<std::uint16_t>(i)) c.visible = c.visible != 0 ? 0 : 1;
  }
  win_.Document().SetModified(true);
  win_.Layers().SetCompositeValid(false);
  win_.Invalidate();
}

void TFnListDlg::CmName() {
  const std::int16_t i = SelectedExamples().front();
  std::string& stored = win_.Inventory().Name(i);
  // The dialog works on this copy, so a cancelled entry leaves the stored name alone.
  std::string name = stored;
  TInpDlg dialog(&win_, platform::LoadString(kStrMaxLength) + ": " + std::to_string(TPlotWin::kNameLength),
                 platform::LoadString(kStrExampleName), name, kNameBuffer);
  busy_ = true;
  const int result = dialog.Execute();
  busy_ = false;
  // An unchanged name returns here, before the document is marked as modified or dependents are
  // recomputed.
  if (result != kIdOk || name == stored) return;
  stored = name.substr(0, TPlotWin::kNameLength);
  win_.Document().SetModified(true);
  win_.RecomputeDependents(i);
  FillList(i);
}

void TFnListDlg::CmDerive() {
  const std::vector<std::int16_t> chosen = SelectedExamples();
  // With two rows the button swaps instead of deriving. Only a successful move marks the document
  // and refills the list; a refusal shows a message and leaves both as they were.
  if (chosen.size() == 2) {
    if (win_.MoveItem(chosen[0], chosen[1])) {
      win_.RefreshToolDialogs(false);
      win_.Document().SetModified(true);
      FillList(chosen[1]);
    } else {
      win_.MessageById(kMsgCannotSwap);
    }
    return;
  }
  const std::int16_t i = chosen.front();
  if (is3D_) {
    if (SpaceExampleEdits* edits = win_.SpaceEdits()) edits->CmLevels(i);
  } else if (kind::IsSeededCurve(win_.Example(i).kind)) {
    win_.AddDerivativeField(i);
  } else if (PlaneExampleEdits* edits = win_.PlaneEdits()) {
    edits->DeriveRecord(i);
  }
  FillList(win_.Inventory().LastUsed());
}

// Follows the order of the tests in CanPress: an applied mapping comes before the dimension, so a
// window in space with a mapping selects the mapping rather than fitting a box.
void TFnListDlg::CmBox() {
  const std::int16_t i = SelectedExamples().front();
  if (mapApplied_) {
    if (MappedImages* images = win_.Mapped()) images->SelectMapping(i);
  } else if (is3D_) {
    if (SpaceExampleEdits* edits = win_.SpaceEdits()) edits->AutoBox(i);
  } else {
    busy_ = true;
    if (PlaneExampleEdits* edits = win_.PlaneEdits()) edits->CmCobweb(i);
    busy_ = false;
  }
  FillList(i);
}
