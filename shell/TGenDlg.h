// Up to seven edit fields on a caller-chosen template: buffer k belongs to
// edit 210 + k, a null buffer leaves its edit alone. Each edit accepts at
// most textLength - 1 characters; every given buffer is written on OK only.
#pragma once

#include "shell/TDlg.h"

#include <array>

class TGenDlg : public TDlg {
 public:
  static constexpr int kMaxBuffers = 7;

  TGenDlg(platform::Window* parent, std::string templateName, int textLength, std::string* buffer1,
          std::string* buffer2 = nullptr, std::string* buffer3 = nullptr, std::string* buffer4 = nullptr,
          std::string* buffer5 = nullptr, std::string* buffer6 = nullptr, std::string* buffer7 = nullptr);

 protected:
  void SetupWindow() override;
  bool CanClose() override;

  // Reads the bound edits into the buffers.
  void ReadBuffers();

 private:
  std::array<std::string*, kMaxBuffers> buffers_;
  int limit_;
};
