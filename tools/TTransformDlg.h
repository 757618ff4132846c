// The reflection ("reflejar"), rotation ("girar") and translation
// ("trasladar") tools: one curve, or a flagged group of curves, gets a
// transformed copy that follows its source. "borrar" takes back the last
// record the tool appended.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/TComboDlg.h"

class TPlotAWin;

class TTransformDlg : public TComboDlg {
 public:
  static constexpr int kCmApply = 91;
  static constexpr int kCmErase = 98;
  static constexpr int kEditA = 211;
  static constexpr int kEditB = 212;
  static constexpr int kEditC = 213;
  static constexpr int kTextLimit = 255;

  TTransformDlg(TPlotAWin& window, std::string templateName, DlgPosition* remembered, const KindList& kinds);

  void RefillCombo() override;
  // The records one press works on: the chosen one and, when it is flagged,
  // every other flagged record of the list, ended by -1.
  std::vector<std::int16_t> SourceList() const;
  // "borrar" is enabled while the last record is one of this tool's.
  void UpdateErase();

 protected:
  void SetupWindow() override;
  void Command(int id) override;
  // The derivation code of a press (negative: with the mirror line).
  virtual int CodeOfPress() = 0;
  virtual bool OwnsCode(std::uint16_t code) const = 0;
  // The first three fields' texts.
  virtual std::array<std::string, 3> Texts();
  virtual void SetDefaults() = 0;

  TPlotAWin& Plot;
};

class TReflDlg : public TTransformDlg {
 public:
  static constexpr int kRadioX = 251;  // 251..254: x-axis, y-axis, x = y, ax + by = c
  static constexpr int kShowLine = 271;
  using TTransformDlg::TTransformDlg;

 protected:
  int CodeOfPress() override;
  bool OwnsCode(std::uint16_t code) const override { return code >= 100 && code <= 104; }
  void SetDefaults() override;
};

class TRotaDlg : public TTransformDlg {
 public:
  static constexpr int kRadioHalfTurn = 251;
  static constexpr int kRadioAngle = 252;
  using TTransformDlg::TTransformDlg;

 protected:
  int CodeOfPress() override;
  bool OwnsCode(std::uint16_t code) const override { return code == 105 || code == 106; }
  std::array<std::string, 3> Texts() override;
  void SetDefaults() override;
};

class TTranDlg : public TTransformDlg {
 public:
  static constexpr int kCaptionBase = 374;  // + the dimension
  static constexpr int kLabelC = 233;
  using TTransformDlg::TTransformDlg;

 protected:
  int CodeOfPress() override { return 110; }
  bool OwnsCode(std::uint16_t code) const override { return code == 110; }
  void SetDefaults() override;
};
