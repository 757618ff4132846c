/*
 * Applies a reflection, rotation or translation to the chosen example and can erase the newest
 * record again. TTransformDlg holds the common flow: Command gets a code from CodeOfPress, the
 * records from SourceList and three expressions from Texts, and passes them to the window. The
 * derived dialogs add their own defaults and their reading of the controls.
 */
#include "tools/TTransformDlg.h"

#include "platform/Resources.h"
#include "tools/TPlotAWin.h"

TTransformDlg::TTransformDlg(TPlotAWin& window, std::string templateName, DlgPosition* remembered,
                             const KindList& kinds)
    : TComboDlg(window, std::move(templateName), remembered, kinds), Plot(window) {
  AcceptPolynomial = true;
  AcceptDerived = true;
}

void TTransformDlg::SetupWindow() {
  TComboDlg::SetupWindow();
  for (int id : {kEditA, kEditB, kEditC}) SetTextLimit(id, kTextLimit);
  SetDefaults();
  UpdateErase();
}

void TTransformDlg::RefillCombo() {
  TComboDlg::RefillCombo();
  UpdateErase();
}

void TTransformDlg::UpdateErase() {
  if (!IsCreated()) return;
  // Only the last used record can be erased, and only if its derivation code belongs to this
  // dialog. The index test comes first so that Example is not asked for a negative index.
  const bool own = Plot.Inventory().LastUsed() >= 0 && OwnsCode(Plot.Example(Plot.Inventory().LastUsed()).derivation);
  EnableControl(kCmErase, own);
}

// The chosen record comes first and -1 ends the list. Other marked records join only if the chosen
// one is marked too: with 1, 3 and 5 marked and 3 chosen, the result is 3, 1, 5, -1 when the combo
// lists them in that order. Without a choice the list is empty, lacking even the -1.
std::vector<std::int16_t> TTransformDlg::SourceList() const {
  std::vector<std::int16_t> list;
  if (ChosenPosition() < 0 || !Plot.IsValidIndex(ChosenRecord())) return list;
  list.push_back(ChosenRecord());
  auto flagged = [this](std::int16_t i) { return Plot.Inventory().Mark(i) != 0; };
  if (flagged(ChosenRecord()))
    for (std::int16_t k = 0; k <= LastEntry(); ++k) {
      const std::int16_t i = IndexList()[static_cast<std::size_t>(k)];
      if (i != ChosenRecord() && flagged(i)) list.push_back(i);
    }
  list.push_back(-1);
  return list;
}

std::array<std::string, 3> TTransformDlg::Texts() {
  std::array<std::string, 3> t{GetText(kEditA), GetText(kEditB), GetText(kEditC)};
  for (std::string& s : t)
    if (s.size() > kTextLimit) s.resize(kTextLimit);
  return t;
}

void TTransformDlg::Command(int id) {
  if (id == kCmApply) {
    const int code = CodeOfPress();
    // Zero means that nothing is to be applied, as when TReflDlg finds no room.
    if (code == 0) return;
    const std::vector<std::int16_t> list = SourceList();
    if (list.empty()) return;
    const std::array<std::string, 3> t = Texts();
    Plot.ApplyTransform(list, code, t[0], t[1], t[2]);
    UpdateErase();
  } else if (id == kCmErase) {
    if (Plot.Inventory().LastUsed() < 0 || !OwnsCode(Plot.Example(Plot.Inventory().LastUsed()).derivation)) return;
    Plot.DeleteItems({Plot.Inventory().LastUsed()});
    Plot.RecomputeUsedSymbols();
    Plot.Invalidate();
    // The record before the erased one is now the last, so the button stays enabled if that one is
    // also the dialog's own.
    UpdateErase();
  }
}

// ------------------------------------------------------------ reflect

void TReflDlg::SetDefaults() {
  for (int k = 0; k < 4; ++k) SetCheck(kRadioX + k, k == 0 ? 1 : 0);
  SetText(kEditA, "1.0");
  SetText(kEditB, "2.0");
  SetText(kEditC, "3.0");
  SetCheck(kShowLine, 0);
}

// The four radio buttons have consecutive ids, and the codes follow in the same order, so the
// third gives kCodeReflectX + 2. A negative code asks for the line as well.
int TReflDlg::CodeOfPress() {
  if (!Plot.HasRoom(true)) return 0;
  int code = 0;
  for (int k = 0; k < 4; ++k)
    if (GetCheck(kRadioX + k) != 0) code = TPlotAWin::kCodeReflectX + k;
  if (code == 0) code = TPlotAWin::kCodeReflectX;
  return GetCheck(kShowLine) != 0 ? -code : code;
}

// ------------------------------------------------------------ rotate

void TRotaDlg::SetDefaults() {
  SetCheck(kRadioHalfTurn, 1);
  SetCheck(kRadioAngle, 0);
  SetText(kEditA, "pi/3");
  SetText(kEditB, "0.0");
  SetText(kEditC, "0.0");
}

int TRotaDlg::CodeOfPress() {
  return GetCheck(kRadioHalfTurn) != 0 ? TPlotAWin::kCodeHalfTurn : TPlotAWin::kCodeRotate;
}

std::array<std::string, 3> TRotaDlg::Texts() {
  std::array<std::string, 3> t = TTransformDlg::Texts();
  // A half turn ignores the angle typed in the first edit but keeps the other two texts.
  if (GetCheck(kRadioHalfTurn) != 0) t[0] = "pi";
  return t;
}

// ------------------------------------------------------------ translate

void TTranDlg::SetDefaults() {
  // The caption's string id is the base plus the dimension, so plane and space have separate
  // titles.
  SetCaption(platform::LoadString(kCaptionBase + Plot.Space().Dimension()));
  SetText(kEditA, "1.0");
  SetText(kEditB, "2.0");
  SetText(kEditC, "3.0");
  // Outside space the third edit is hidden but keeps its text, which Texts still reads.
  const bool space = Plot.Space().Dimension() >= 3;
  ShowControl(kEditC, space);
  ShowControl(kLabelC, space);
}
