// Two input lines on the caller's template ("TWOINPUT"): prompts 231 and
// 232, edits 211 and 212, each accepting at most bufferSize - 2 characters.
// Both buffers are written only on OK.
#pragma once

#include "shell/TDlg.h"

class TInp2Dlg : public TDlg {
 public:
  TInp2Dlg(platform::Window* parent, std::string caption, std::string templateName, std::string prompt1,
           std::string prompt2, std::string& buffer1, std::string& buffer2, int bufferSize);

 protected:
  void SetupWindow() override;
  bool CanClose() override;

 private:
  std::string caption_;
  std::string prompt1_;
  std::string prompt2_;
  std::string& buffer1_;
  std::string& buffer2_;
  int limit_;
};
