/*
 * Edits the owner's grid in a working copy, grid_, and hands it back only after every field has
 * passed its check. SetupWindow fills the copy and the controls, ReadEdits parses the controls
 * into the copy, and CanClose either shows the message of the failing code or writes the grid and
 * the two visibility flags. Colours take another path: Command passes them to the owner at once.
 */
#include "plot2d/TMapGridDlg.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "plot2d/TDom2Win.h"

namespace {
constexpr char kTemplate[] = "MAPGRID";
constexpr std::uint16_t kCodeOutOfRange = 17;   // "fuera de límites"
constexpr std::uint16_t kCodeInconsistent = 6;  // "datos inconsistentes"
constexpr long double kSmallest = 1e-13L;
constexpr int kSlotX = 4;
constexpr int kSlotY = 5;
}  // namespace

TMapGridDlg::TMapGridDlg(platform::Window* parent, TDom2Win& owner) : TDlg(parent, kTemplate), owner_(owner) {}

void TMapGridDlg::SetupWindow() {
  TDlg::SetupWindow();
  const MappingGrid g = owner_.GridOfRecords();
  grid_ = g;
  SetText(kIdXMin, owner_.FormatNumber(g.min.x));
  SetText(kIdXMax, owner_.FormatNumber(g.max.x));
  SetText(kIdYMin, owner_.FormatNumber(g.min.y));
  SetText(kIdYMax, owner_.FormatNumber(g.max.y));
  SetText(kIdXCells, std::to_string(g.divX));
  SetText(kIdYCells, std::to_string(g.divY));
  for (int id : {kIdXMin, kIdXMax, kIdYMin, kIdYMax}) SetTextLimit(id, static_cast<int>(kNumberLength));
  // The two line families are examples 0 and 1; without both records the boxes start unchecked.
  const bool haveGrid = owner_.Inventory().LastUsed() >= 1;
  SetCheck(kIdShowX, haveGrid && owner_.Example(0).visible != 0 ? 1 : 0);
  SetCheck(kIdShowY, haveGrid && owner_.Example(1).visible != 0 ? 1 : 0);
  if (owner_.ColorWindowOpen()) owner_.ChooseColor(kSlotX);
}

void TMapGridDlg::Command(int id) {
  if (id != kIdColourX && id != kIdColourY) return;
  owner_.ChooseColor(id == kIdColourX ? kSlotX : kSlotY);
  colourChanged_ = true;
}

std::uint16_t TMapGridDlg::ReadEdits() {
  std::uint16_t code = 0;
  // The targets and the ids must keep the same order. The loop stops at the first bad number, so
  // grid_ may be partly updated when the code is not 0.
  long double* targets[4] = {&grid_.min.x, &grid_.max.x, &grid_.min.y, &grid_.max.y};
  const int ids[4] = {kIdXMin, kIdXMax, kIdYMin, kIdYMax};
  for (int k = 0; k < 4 && code == 0; ++k) {
    std::string text = GetText(ids[k]);
    if (text.size() > kNumberLength) text.resize(kNumberLength);
    long double v = 0;
    code = owner_.EvalConstant(text, v);
    if (code == 0) *targets[k] = v;
  }
  // The counts are checked whatever the numbers gave; their code wins.
  const long x = std::strtol(GetText(kIdXCells).c_str(), nullptr, 10);
  const long y = std::strtol(GetText(kIdYCells).c_str(), nullptr, 10);
  // Clamping comes before the narrowing, so a huge entry is tested as 1000 and a negative one as
  // -1, not as some wrapped number. Text without digits counts as 0.
  if (!MappingGrid::CountOk(static_cast<int>(std::clamp(x, -1L, 1000L))) ||
      !MappingGrid::CountOk(static_cast<int>(std::clamp(y, -1L, 1000L))))
    return kCodeOutOfRange;
  grid_.divX = static_cast<std::int16_t>(x);
  grid_.divY = static_cast<std::int16_t>(y);
  if (code != 0) return code;
  // A reversed or empty box would give a grid the settings file refuses.
  if (grid_.max.x < grid_.min.x + kSmallest || grid_.max.y < grid_.min.y + kSmallest) return kCodeInconsistent;
  return 0;
}

bool TMapGridDlg::CanClose() {
  // Any code other than 0 keeps the dialog open and the owner's grid as it was.
  const std::uint16_t code = ReadEdits();
  if (code != 0) {
    owner_.MessageById(code);
    return false;
  }
  owner_.SetGrid(grid_);
  owner_.SetGridRecords(grid_, GetCheck(kIdShowX) != 0, GetCheck(kIdShowY) != 0);
  // A colour window is hidden only if a colour button was used in this dialog.
  if (colourChanged_) owner_.HideColorWindow();
  return TDlg::CanClose();
}
