/*
 * Fills a list with one entry per inventory record and mirrors the user's choice into the caller's
 * record index. That index is held by reference, so a change is seen by the owner at once.
 */
#include "tools/TLBDatDlg.h"

#include <utility>

#include "plot/TPlotWin.h"

TLBDatDlg::TLBDatDlg(TPlotWin& window, std::string templateName, DlgPosition* remembered, std::int16_t& record)
    : TDlg(&window, std::move(templateName), remembered), window_(window), record_(record) {}

void TLBDatDlg::SetupWindow() {
  TDlg::SetupWindow();
  ComboClear(kList);
  for (int i = 0; i <= window_.Inventory().LastUsed(); ++i) ComboAdd(kList, window_.Example(i).text[TextDescription]);
  ComboSetSelIndex(kList, window_.Inventory().LastUsed() >= 0 ? 0 : -1);
  // An index outside the inventory falls back to -1: with LastUsed() at 2, a stored 4 selects the
  // "no data" radio.
  if (record_ < 0 || record_ > window_.Inventory().LastUsed()) {
    record_ = -1;
    SetCheck(kNoDataRadio, 1);
    SetCheck(kListRadio, 0);
  } else {
    SetCheck(kNoDataRadio, 0);
    SetCheck(kListRadio, 1);
    ComboSetSelIndex(kList, record_);
  }
}

void TLBDatDlg::ReadChoice() {
  if (GetCheck(kNoDataRadio) != 0) {
    record_ = -1;
    return;
  }
  const int position = ComboSelIndex(kList);
  // The list was filled in inventory order without gaps, so a position is a record index.
  record_ = position >= 0 && position <= window_.Inventory().LastUsed() ? static_cast<std::int16_t>(position) : -1;
}

void TLBDatDlg::Notify(int id, platform::ControlEvent /*event*/) {
  if (id == kList || id == kNoDataRadio || id == kListRadio) ReadChoice();
}
