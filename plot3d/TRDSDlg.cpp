/*
 * Picks the surfaces and settings for the owner's stereogram and has it opened. The list and
 * records_ are filled together, so that a selected row leads back to a record index. Drawing reads
 * the fields first, then replaces the owner's chosen records with the selected rows, and opens the
 * window last, when both are in place.
 */
#include "plot3d/TRDSDlg.h"

#include "math/EvalResult.h"
#include "plot/ExmpKind.h"
#include "plot3d/TPlotRWin.h"

namespace {
constexpr int kListExtent = 1000;
constexpr std::size_t kFieldLimit = 30;
}  // namespace

TRDSDlg::TRDSDlg(TPlotRWin& owner) : TDlg(&owner, kTemplate), owner_(owner) {}

void TRDSDlg::SetupWindow() {
  TDlg::SetupWindow();
  ListSetHorizontalExtent(kList, kListExtent);
  FillList();
  const StereogramSettings& s = owner_.Stereogram();
  SetText(kDensity, std::to_string(s.density));
  SetText(kStrips, std::to_string(s.strips));
  SetText(kDotSize, std::to_string(s.dotSize));
  SetText(kDepth, owner_.FormatNumber(s.depth));
}

void TRDSDlg::FillList() {
  // Before the dialog's window exists there is no list to fill; SetupWindow calls this again once
  // it does.
  if (!IsCreated()) return;
  ListClear(kList);
  records_.clear();
  for (std::int16_t i = 0; i <= owner_.Inventory().LastUsed(); ++i) {
    const ExmpRec& r = owner_.Example(i);
    if (!kind::Answers(kind::KindRowOf(r.kind), kind::tool::Stereogram)) continue;
    const int row = ListAdd(kList, r.text[TextDescription], i);
    // With records 0, 2 and 5 listed, records_ is {0, 2, 5} and row 1 stands for record 2.
    records_.push_back(i);
    if (owner_.StereogramRecords().Contains(i)) ListSetSel(kList, row, true);
  }
}

std::uint16_t TRDSDlg::ReadFields() {
  // The fields go into a copy, which replaces the owner's settings only after the last check.
  StereogramSettings s = owner_.Stereogram();
  const std::pair<int, std::int16_t*> counts[] = {{kDensity, &s.density}, {kStrips, &s.strips}, {kDotSize, &s.dotSize}};
  for (const auto& [id, field] : counts) {
    const std::uint16_t code = owner_.Interp().EvalShortInRange(
        GetText(id).substr(0, kFieldLimit), StereogramSettings::kLeast, StereogramSettings::kMost, *field);
    if (!EvalSucceeded(code)) return code;
  }
  const std::uint16_t code = owner_.EvalConstant(GetText(kDepth).substr(0, kFieldLimit), s.depth);
  if (!EvalSucceeded(code)) return code;
  // Written as a negation so that a depth that is not a number is refused too.
  if (!(s.depth >= StereogramSettings::kLeastDepth)) return kMsgPositive;
  owner_.Stereogram() = s;
  return 0;
}

void TRDSDlg::CmDraw() {
  std::uint16_t code = ReadFields();
  // A single surface needs no choosing.
  if (ListCount(kList) == 1) ListSetSel(kList, 0, true);
  const std::vector<int> rows = ListSelIndices(kList);
  // A field error takes precedence over a missing selection. Valid fields are already stored by
  // now, even if nothing is selected.
  if (rows.empty() && code == 0) code = kMsgSelect;
  if (code != 0) {
    owner_.MessageById(code);
    return;
  }
  owner_.StereogramRecords().Clear();
  for (int row : rows)
    if (row >= 0 && static_cast<std::size_t>(row) < records_.size())
      owner_.StereogramRecords().Add(records_[static_cast<std::size_t>(row)]);
  owner_.OpenStereogram();
}

void TRDSDlg::Command(int id) {
  if (id == kCmDraw) CmDraw();
}
