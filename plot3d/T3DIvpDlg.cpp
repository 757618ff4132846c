/*
 * Edits the curve list of one record in place and can put it back: RefreshCurrent copies the list
 * at setup, the two deletes change the record itself and raise listChanged_, and KeepChanges or
 * DiscardChanges settles which list stays. ShowItems fills the list control and lineItems_
 * together, so a selected line leads back to its place in the record even when the filter hides
 * some items. The record is held by index and looked up again through Record by the methods that
 * touch it.
 */
#include "plot3d/T3DIvpDlg.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "math/ExmpRec.h"
#include "platform/Resources.h"
#include "plot3d/TPlotRWin.h"
#include "shell/TColWin.h"

namespace {

constexpr int kStrCareful = 2;     // "cuidado!"
constexpr int kStrEraseAll = 169;  // "borrar todos los pvis?"
constexpr int kYesNo = 1;

}  // namespace

T3DIvpDlg::T3DIvpDlg(TPlotRWin& owner, std::string templateName, std::int16_t record)
    : TDlg(&owner, std::move(templateName)), owner_(owner), recordIndex_(record) {}

T3DIvpDlg::~T3DIvpDlg() = default;

// The records are followed before the index is tested, so the test and the reference use the same
// set.
ExmpRec* T3DIvpDlg::Record() {
  owner_.FollowOwnerRecords();
  return owner_.IsValidIndex(recordIndex_) ? &owner_.Example(recordIndex_) : nullptr;
}

void T3DIvpDlg::SetupWindow() {
  TDlg::SetupWindow();
  ListSetHorizontalExtent(kItemList, kListExtent);
  RefreshCurrent();
}

// After Retarget this has to run before a discard: savedItems_ would still hold the former
// record's list, and DiscardChanges would write it into the new one.
void T3DIvpDlg::RefreshCurrent() {
  const ExmpRec* r = Record();
  savedItems_ = r != nullptr ? r->defList : DefList{};
  // The colour window, when open, turns to the curves' colour.
  if (owner_.ColorWindowOpen()) owner_.ChooseColor(kColourSlot);
}

void T3DIvpDlg::ShowItems() {
  ListClear(kItemList);
  lineItems_.clear();
  if (const ExmpRec* r = Record()) {
    std::int32_t count = 0;
    for (const DefRec& d : r->defList) {
      if (selectorFilter_ < 1 || d.selector == selectorFilter_) {
        ListAdd(kItemList, owner_.FormatOdePoint(d, owner_.NumberFormat().Decimals()), count);
        lineItems_.push_back(count);
      }
      ++count;
    }
  }
  if (!lineItems_.empty()) ListSetSelIndex(kItemList, 0);
  UpdateButtons();
}

void T3DIvpDlg::UpdateButtons() {
  if (!IsCreated()) return;
  EnableControl(kCmDeleteOne, ListSelIndex(kItemList) >= 0);
  EnableControl(kCmDeleteAll, !lineItems_.empty());
}

void T3DIvpDlg::RedrawOwner() {
  owner_.Layers().SetBaseValid(false);
  owner_.Invalidate();
}

// Only CmColor raises colourChanged_, so a colour window that was open before stays open unless
// the colour button was used here.
void T3DIvpDlg::HideColourWindow() {
  if (colourChanged_ && owner_.ColorWin() != nullptr) owner_.ColorWin()->HideWindow();
  colourChanged_ = false;
}

void T3DIvpDlg::KeepChanges() {
  HideColourWindow();
  RedrawOwner();
  owner_.UpdateLevelWindow();
  owner_.MarkEquationEdit(true);
  HideDialog();
  listChanged_ = false;
}

void T3DIvpDlg::DiscardChanges() {
  HideColourWindow();
  if (listChanged_) {
    if (ExmpRec* r = Record()) r->defList = savedItems_;
    RedrawOwner();
    listChanged_ = false;
  }
  owner_.UpdateLevelWindow();
  owner_.MarkEquationEdit(true);
  HideDialog();
}

void T3DIvpDlg::DeleteSelected() {
  const int row = ListSelIndex(kItemList);
  ExmpRec* r = Record();
  if (r == nullptr || row < 0 || static_cast<std::size_t>(row) >= lineItems_.size()) return;
  const auto at = static_cast<std::size_t>(lineItems_[static_cast<std::size_t>(row)]);
  // The row was checked against the lines shown; this checks the position against the record's
  // list as it is now.
  if (at >= r->defList.size()) return;
  r->defList.erase(r->defList.begin() + static_cast<std::ptrdiff_t>(at));
  ShowItems();
  RedrawOwner();
  owner_.Document().SetModified(true);
  listChanged_ = true;
}

void T3DIvpDlg::DeleteListed() {
  ExmpRec* r = Record();
  if (r == nullptr) return;
  const std::size_t before = r->defList.size();
  std::erase_if(r->defList, [&](const DefRec& d) { return selectorFilter_ < 1 || d.selector == selectorFilter_; });
  // When nothing matched, the document is not marked modified and a discard has nothing to undo.
  if (r->defList.size() == before) return;
  ShowItems();
  RedrawOwner();
  owner_.Document().SetModified(true);
  listChanged_ = true;
}

void T3DIvpDlg::CmColor() {
  owner_.ChooseColor(kColourSlot);
  colourChanged_ = true;
}

void T3DIvpDlg::CmDeleteAll() {
  if (owner_.MessageDialog(platform::LoadString(kStrCareful), platform::LoadString(kStrEraseAll), kYesNo) ==
      platform::Dialog::kIdYes)
    DeleteListed();
}

void T3DIvpDlg::Command(int id) {
  switch (id) {
    case kCmColor: CmColor(); break;
    case kCmDeleteOne:
      if (ListSelIndex(kItemList) >= 0) DeleteSelected();
      break;
    case kCmDeleteAll:
      if (!lineItems_.empty()) CmDeleteAll();
      break;
    default: break;
  }
}

void T3DIvpDlg::Notify(int id, platform::ControlEvent event) {
  if (id == kItemList && event == platform::ControlEvent::SelectionChanged) UpdateButtons();
}
