// TGenDlg with at most six edits plus check boxes 271 and 272 on the
// caller's byte flags (1 checked, 0 clear), written on OK only.
#pragma once

#include "shell/TGenDlg.h"

#include <cstdint>

class TGenBoolDlg : public TGenDlg {
 public:
  TGenBoolDlg(platform::Window* parent, std::string templateName, std::uint8_t* flag1, std::uint8_t* flag2,
              int textLength, std::string* buffer1, std::string* buffer2 = nullptr, std::string* buffer3 = nullptr,
              std::string* buffer4 = nullptr, std::string* buffer5 = nullptr, std::string* buffer6 = nullptr);

 protected:
  void SetupWindow() override;
  bool CanClose() override;

 private:
  std::uint8_t* flag1_;
  std::uint8_t* flag2_;
};
