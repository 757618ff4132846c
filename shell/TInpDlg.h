// One input line ("ONEINPUT") on the caller's buffer: the edit accepts at
// most bufferSize - 2 characters, and the buffer is written only on OK.
#pragma once

#include "shell/TDlg.h"

class TInpDlg : public TDlg {
 public:
  TInpDlg(platform::Window* parent, std::string caption, std::string prompt, std::string& buffer, int bufferSize);

 protected:
  void SetupWindow() override;
  bool CanClose() override;

 private:
  std::string caption_;
  std::string prompt_;
  std::string& buffer_;
  int limit_;
};
