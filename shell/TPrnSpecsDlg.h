// The print placement ("PRNSPX0", "PRNSPX1", "PRNSPX2"): width or interval,
// top-left corner, frame and colour, shown in centimetres. It edits the
// owner's block in place; the owner keeps a copy and puts it back unless the
// dialog ends with OK.
#pragma once

#include "shell/PrintSpecRec.h"
#include "shell/TDlg.h"

class TPrnSpecsDlg : public TDlg {
 public:
  static constexpr int kIdWidthInUse = 251;
  static constexpr int kIdIntervalInUse = 252;
  static constexpr int kIdWidth = 211;
  static constexpr int kIdInterval = 212;
  static constexpr int kIdCornerX = 213;
  static constexpr int kIdCornerY = 214;
  static constexpr int kIdFrame = 271;
  static constexpr int kIdColor = 272;
  static constexpr int kFieldChars = 18;
  static constexpr long double kMinInches = 0.25L;
  static constexpr long double kMinInterval = 1e-16L;

  TPrnSpecsDlg(platform::Window* owner, std::string templateName, PrintSpecRec& spec);

 protected:
  void SetupWindow() override;
  bool CanClose() override;

 private:
  long double ReadCm(int id) const;
  bool Offered(int id) const;

  PrintSpecRec& spec_;
};
