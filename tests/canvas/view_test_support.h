// A grid-level window with a 501 x 401 plot area for the view tests. Its
// EvalConstant reads plain numbers only and answers 1 ("no entiendo") for
// anything else, as the interpreter does for text it cannot read.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "canvas/TGridWin.h"
#include "canvas_test_support.h"
#include "platform/MessageBox.h"

namespace kvtest {

class ViewWin : public TGridWin {
 public:
  ViewWin() : TGridWin(nullptr, "view") {
    SetDeleteOnClose(false);
    Settings().SetWritesAtClose(false);
    Settings().SetReadsAtSetup(false);
  }
  std::uint16_t EvalConstant(std::string_view text, long double& out) override {
    const std::string s(text);
    char* end = nullptr;
    errno = 0;
    out = std::strtold(s.c_str(), &end);
    while (end != nullptr && *end == ' ') ++end;
    if (end == s.c_str() || *end != '\0') return 1;
    return 0;
  }
};

struct ViewWinTest : ::testing::Test {
  ViewWinTest() {
    platform::PinScreenCaps(platform::DeviceCaps{1024, 768, 271, 203, 96, 96});
    win = new ViewWin();
    win->Create();
    win->SetClientSize(kPlotWidth, kPlotHeight);
    win->SetupView();
    win->Document().SetModified(false);
    platform::MessageLog::Clear();
  }
  ~ViewWinTest() override {
    delete win;
    platform::UnpinScreenCaps();
  }
  // The message texts shown since the last call.
  static std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    for (const auto& m : platform::MessageLog::Take()) texts.push_back(m.text);
    return texts;
  }
  ViewWin* win;
};

}  // namespace kvtest
