// The equation dialog: one modal dialog on the "EQUA<kind>" template through
// which every example is entered or edited. It works on a copy of the record
// and writes it back only when every field is sound. What each control edits
// is the kind's form (plot/EquationFields.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "math/ExmpRec.h"
#include "platform/DcTypes.h"
#include "plot/EquationControls.h"
#include "plot/EquationFields.h"
#include "shell/TDlg.h"

class TPlot1Win;

class TEditExmpDlg : public TDlg {
 public:
  // Colour slots of the window the dialog edits.
  static constexpr int kSlotColour1 = 6;
  static constexpr int kSlotColour2 = 7;
  static constexpr int kSlotLine = 8;
  static constexpr int kSlotField = 9;

  TEditExmpDlg(TPlot1Win& window, std::int16_t index, std::uint32_t* changeMask);

  // Reads every field into a fresh copy of the record, checks it and writes
  // the record back; false (dialog stays open, record untouched) after a
  // message.
  bool StoreFields();

 protected:
  void SetupWindow() override;
  bool CanClose() override { return StoreFields(); }
  void CmCancel() override;
  void Destroy() override;
  void Command(int id) override;
  void Notify(int id, platform::ControlEvent event) override;

 private:
  // The controls read are the template's; a kind without a form reads none.
  bool Has(int id) const { return form_->kind != 0 && HasControl(id); }
  bool Checked(int id) const { return Has(id) && GetCheck(id) != 0; }
  bool Derived() const;
  void TakeCopy();
  // Set-up.
  void SetupColours();
  void ShowFormulas();
  void ShowNumbers();
  void ShowNumber(const NumberRow& row);
  void ShowBounds();
  void ShowRevolutionBounds();
  void ShowChecks();
  void ShowRadios();
  void ShowLabels();
  void ShowSegmentLabels();
  void ShowPointLabels();
  void ShowRevolutionLabels();
  void Recaption();
  // Reading: false after the message, with the field selected.
  bool Fail(std::uint16_t code, int id);
  std::uint32_t ReadColours();
  std::uint32_t ReadChecks();
  bool ReadFormulas(std::uint32_t& mask);
  bool ReadFormula(const FormulaRow& row, std::uint32_t& mask);
  bool ReadCompiled(int id, std::string typed, int text, std::uint32_t& mask);
  bool ReadPoint(const FormulaRow& row, std::uint32_t& mask);
  bool ReadEquation(const FormulaRow& row, std::uint32_t& mask);
  bool WriteRadius();
  bool ReadBounds(std::uint32_t& mask);
  bool ReadRevolutionBounds(std::uint32_t& mask);
  bool ReadNumbers(std::uint32_t& mask);
  bool ReadNumber(const NumberRow& row, std::uint32_t& mask);
  bool ReadInt(const NumberRow& row, std::string text, std::uint32_t& mask);
  bool ReadReal(const NumberRow& row, std::uint32_t& mask);
  bool ReadFieldLength(const NumberRow& row, std::uint32_t& mask);
  bool ReadBandDivisions(const NumberRow& row, std::uint32_t& mask);
  bool CheckGrid(const NumberRow& row);
  std::uint32_t ReadRadios();
  void Finish(std::uint32_t& mask);
  void WriteBack();
  void ColourButton(int code, int keyword);
  void EdgeColourButton();

  TPlot1Win& win_;
  std::int16_t index_;
  std::uint16_t kind_;
  const EquationForm* form_;
  std::uint32_t* changeMask_;
  ExmpRec copy_;
  bool colourChanged_ = false;
  // The patches' edge colour as chosen so far, and whether the colour
  // window was opened on it.
  std::int16_t edgeColour_ = 0;
  bool edgeColourOpened_ = false;
  std::array<platform::ColorRef, 4> colours_{};
  std::array<std::int32_t, 2> divisions_{};  // as typed, for the checks of the grid
};
