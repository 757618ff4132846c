/*
 * Turns the inventory's records into a drop-down list and keeps one of them chosen. FillCombo
 * passes the records through IsListed and builds the combo and the index list in step, so a combo
 * position is also an index into that list. ReadSelection turns the position back into a record,
 * its kind and its pen colour. After records move, RemapChoices has to run before RefillCombo,
 * because the refill looks the choice up by record number.
 */
#include "tools/TComboDlg.h"

#include "plot/ExmpKind.h"
#include "plot/TPlotWin.h"

namespace {


}  // namespace

TComboDlg::TComboDlg(TPlotWin& window, std::string templateName, DlgPosition* remembered, const KindList& kinds)
    : TDlg(&window, std::move(templateName), remembered), Window(window) {
  MarkKinds(kinds, KindMask1);
}

TComboDlg::~TComboDlg() = default;

TComboDlg::KindList TComboDlg::ListOf(const std::vector<std::uint16_t>& kinds) {
  KindList list(kinds.begin(), kinds.end());
  // The -1 ends the list for MarkKinds: kinds 3 and 7 become 3, 7, -1.
  list.push_back(-1);
  return list;
}

void TComboDlg::MarkKinds(const KindList& kinds, KindMask& mask) {
  mask.fill(0);
  for (std::int16_t k : kinds) {
    if (k < 0) break;
    if (k < kKindMaskSize) mask[static_cast<std::size_t>(k)] = 1;
  }
}

bool TComboDlg::IsListed(const KindMask& mask, const ExmpRec& r) const {
  // A kind past the mask is not listed (and not read past the mask).
  if (r.kind >= kKindMaskSize || mask[r.kind] == 0) return false;
  if (!AcceptPolynomial && exmp::IsPolynomial(r)) return false;
  // The mapping windows hide the grid records they make themselves.
  if (exmp::ToolListing(r) < 0) return false;
  // The code is compared as a signed number, so 0 or a value with its top bit set (65535 reads as
  // -1) passes even when derived records are refused.
  return AcceptDerived || static_cast<std::int16_t>(r.derivation) <= 0;
}

void TComboDlg::FillCombo(int id, const KindMask& mask, std::vector<std::int16_t>& list, std::int16_t& last) {
  ComboClear(id);
  list.clear();
  last = -1;
  for (int i = 0; i <= Window.Inventory().LastUsed(); ++i) {
    const ExmpRec& r = Window.Example(i);
    if (!IsListed(mask, r)) continue;
    ComboAdd(id, r.text[TextDescription]);
    list.push_back(static_cast<std::int16_t>(i));
    // Stays one below the list's size, and -1 when nothing is accepted: with records 0, 2 and 5
    // listed it ends at 2, and position 1 means record 2.
    ++last;
  }
}

std::int16_t TComboDlg::PositionOf(const std::vector<std::int16_t>& list, std::int16_t last, std::int16_t record) {
  if (record < 0) return -1;
  for (std::int16_t k = 0; k <= last && static_cast<std::size_t>(k) < list.size(); ++k)
    if (list[static_cast<std::size_t>(k)] == record) return k;
  return -1;
}

std::int16_t TComboDlg::ComboIndexOf(std::int16_t i) const { return PositionOf(indexList_, lastEntry_, i); }

bool TComboDlg::IsLineLike(std::int16_t i) const {
  if (!Window.IsValidIndex(i)) return false;
  // Searched as a graph y(x), as segments and lines are.
  return kind::KindRowOf(Window.Example(i).kind).crossing == kind::CrossingForm::Graph;
}

std::int16_t TComboDlg::Remapped(const std::vector<std::int16_t>& map, std::int16_t record) {
  if (record < 0 || static_cast<std::size_t>(record) >= map.size()) return -1;
  return map[static_cast<std::size_t>(record)];
}

void TComboDlg::RemapChoices(const std::vector<std::int16_t>& map) { chosenRecord_ = Remapped(map, chosenRecord_); }

void TComboDlg::SetupWindow() {
  TDlg::SetupWindow();
  SetupControls();
  FillCombo(kComboId, KindMask1, indexList_, lastEntry_);
  ComboSetSelIndex(kComboId, lastEntry_ >= 0 ? 0 : -1);
  ReadSelection();
}

void TComboDlg::RefillCombo() {
  if (!IsCreated()) return;
  FillCombo(kComboId, KindMask1, indexList_, lastEntry_);
  std::int16_t position = ComboIndexOf(chosenRecord_);
  // A record that went (or is no longer listed) gives way to the first entry.
  if (position < 0) position = lastEntry_ >= 0 ? 0 : -1;
  ComboSetSelIndex(kComboId, position);
  // The same record may now stand at another position, so the position is read again, but
  // SelectionChanged is skipped unless the record differs.
  ReadSelection(true);
}

void TComboDlg::ReadSelection(bool onlyWhenChanged) {
  const std::int16_t before = chosenRecord_;
  const int position = ComboSelIndex(kComboId);
  chosenPosition_ = static_cast<std::int16_t>(position);
  // With no valid selection only the position becomes -1. The record and kind keep their last
  // values, so test ChosenPosition before using them.
  if (position < 0 || position > lastEntry_) {
    chosenPosition_ = -1;
    return;
  }
  chosenRecord_ = indexList_[static_cast<std::size_t>(position)];
  const ExmpRec& r = Window.Example(chosenRecord_);
  chosenKind_ = r.kind;
  Window.ColorSlot()[kToolColourSlot] = static_cast<std::int16_t>(r.pen.a);
  if (!onlyWhenChanged || chosenRecord_ != before) SelectionChanged();
}

void TComboDlg::Notify(int id, platform::ControlEvent event) {
  if (id == kComboId && event == platform::ControlEvent::SelectionChanged) ReadSelection();
}

void TComboDlg::ShowDialog() {
  hidden_ = false;
  Show();
  BringToFront();
}

void TComboDlg::HideDialog() {
  TDlg::HideDialog();
  hidden_ = true;
}

void TComboDlg::CmClose() {
  if (ColourWindowOpened) Window.HideColorWindow();
  HideDialog();
  RequestRedraw();
}

void TComboDlg::RequestRedraw() {
  // Set before the window is invalidated, so IsOpen already answers false when the repaint comes,
  // even if this runs without HideDialog.
  hidden_ = true;
  Window.Layers().SetBaseValid(false);
  Window.Invalidate();
}
