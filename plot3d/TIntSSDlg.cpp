/*
 * Lists the traced branches of an intersection record and has the owner's trace window find more.
 * CmSearch passes the chosen colour to the record, lets the window add branches to its list, then
 * lists them again; keeping, discarding and deleting are left to T3DIvpDlg once the trace window
 * is updated. selectorFilter_ stays 0 here, so every branch is listed.
 */
#include "plot3d/TIntSSDlg.h"

#include "plot3d/TPlotRWin.h"

TIntSSDlg::TIntSSDlg(TPlotRWin& owner, std::int16_t record) : T3DIvpDlg(owner, kTemplate, record) {}

void TIntSSDlg::SetupWindow() {
  T3DIvpDlg::SetupWindow();
  LoadRecord();
}

void TIntSSDlg::LoadRecord() {
  const ExmpRec* r = Record();
  auto textOf = [&](std::int16_t parent) {
    // With no record the parent is passed as -1, which is meant to fail the index test and leave
    // the text empty.
    return r != nullptr && owner_.IsValidIndex(parent) ? owner_.Example(parent).text[TextDescription] : std::string();
  };
  SetText(kFirstSurface, textOf(r != nullptr ? r->parentA : -1));
  SetText(kSecondSurface, textOf(r != nullptr ? r->parentB : -1));
  ShowItems();
  // The record's colour goes into the slot the colour button changes; CmSearch carries it back to
  // the pen.
  if (r != nullptr) owner_.ColorSlot()[kColourSlot] = static_cast<std::int16_t>(r->pen.a);
  listChanged_ = false;
}

void TIntSSDlg::CmSearch() {
  ExmpRec* r = Record();
  if (r == nullptr) return;
  r->pen.a = static_cast<std::uint16_t>(owner_.ColorSlot()[kColourSlot]);
  const std::size_t before = r->defList.size();
  if (!owner_.OpenTraceWindow(RecordIndex(), {true, true, true, false})) return;
  // What the search stored goes again when the changes are discarded.
  if (const ExmpRec* after = Record(); after != nullptr && after->defList.size() != before) listChanged_ = true;
  ShowItems();
}

void TIntSSDlg::CmView() { owner_.OpenTraceWindow(RecordIndex(), {false, false, false, false}); }

void TIntSSDlg::KeepChanges() {
  owner_.UpdateTraceWindow();
  T3DIvpDlg::KeepChanges();
}

void TIntSSDlg::DiscardChanges() {
  owner_.UpdateTraceWindow();
  T3DIvpDlg::DiscardChanges();
}

void TIntSSDlg::DeleteSelected() {
  owner_.UpdateTraceWindow();
  T3DIvpDlg::DeleteSelected();
}

void TIntSSDlg::DeleteListed() {
  owner_.UpdateTraceWindow();
  T3DIvpDlg::DeleteListed();
}

void TIntSSDlg::Command(int id) {
  switch (id) {
    case kCmSearch: CmSearch(); break;
    case kCmView: CmView(); break;
    default: T3DIvpDlg::Command(id); break;
  }
}
