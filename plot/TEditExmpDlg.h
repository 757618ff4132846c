// The equation dialog: one modal dialog on the "EQUA<kind>" template through
// which every example is entered or edited. It works on a copy of the record
// and writes it back only when every field is sound.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "math/ExmpRec.h"
#include "platform/DcTypes.h"
#include "plot/EquationControls.h"
#include "shell/TDlg.h"

class TPlot1Win;

// Bits of the change mask the dialog reports on OK.
namespace change {
inline constexpr std::uint32_t Recompile = 1;
inline constexpr std::uint32_t Look = 2;
inline constexpr std::uint32_t Data = 4;
inline constexpr std::uint32_t SegmentPoints = 8;
}  // namespace change

class TEditExmpDlg : public TDlg {
 public:
  // Colour slots of the window the dialog edits.
  static constexpr int kSlotColour1 = 6;
  static constexpr int kSlotColour2 = 7;
  static constexpr int kSlotLine = 8;
  static constexpr int kSlotField = 9;

  TEditExmpDlg(TPlot1Win& window, std::int16_t index, std::uint32_t* changeMask);

  // Reads every field into the copy, checks it and writes the record back;
  // false (dialog stays open, record untouched) after a message.
  bool StoreFields();

 protected:
  void SetupWindow() override;
  bool CanClose() override { return StoreFields(); }
  void CmCancel() override;
  void Command(int id) override;
  void Notify(int id, platform::ControlEvent event) override;

 private:
  bool Has(int id) const { return controls_->Has(id); }
  bool Derived() const;
  std::uint8_t& Byte(int offset);
  void ShowNumber(int id, long double v);
  void ShowInt(int id, long v);
  void ShowBound(int id, long double value, long double firstMark, long double secondMark);
  void SetupChecks();
  void SetupCaptions();
  void Recaption();
  // Field reading: false after the message, with the field selected.
  bool Fail(std::uint16_t code, int id);
  bool ReadFormulas(std::uint32_t& mask);
  bool ReadFormula(int id, int text, std::uint32_t& mask);
  bool ReadBounds(std::uint32_t& mask);
  bool ReadRevolutionBounds(std::uint32_t& mask);
  bool ReadNumbers(std::uint32_t& mask);
  bool ReadInt(int id, std::int32_t lo, std::int32_t hi, std::int32_t& out);
  void ReadChecks(std::uint32_t& mask);
  void ReadRadios(std::uint32_t& mask);
  void WriteBack();
  void ColourButton(int code, int keyword);
  // String ids of the word the colour window shows and of the help topic.
  int ColourKeyword() const;
  int HelpKeyword() const;

  TPlot1Win& win_;
  std::int16_t index_;
  std::uint16_t kind_;
  const EquationControls* controls_;
  std::uint32_t* changeMask_;
  ExmpRec copy_;
  bool colourChanged_ = false;
  std::array<platform::ColorRef, 4> colours_{};
};
