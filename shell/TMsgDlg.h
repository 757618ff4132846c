// A message with ok, si/no or si/no/cancelar buttons on the caller's template
// ("OKMBOX", "YNMBOX", "YNCMBOX"). Execute returns 1, 6, 7 or 2.
#pragma once

#include "shell/TDlg.h"

class TMsgDlg : public TDlg {
 public:
  TMsgDlg(platform::Window* parent, std::string templateName, std::string caption, std::string message);

 protected:
  void SetupWindow() override;
  void Command(int id) override;

 private:
  std::string caption_;
  std::string message_;
};
