// A world window with a 501 x 401 plot area for the canvas tests.
#pragma once

#include <gtest/gtest.h>

#include "canvas/TQUIWing.h"
#include "platform/DcTypes.h"
#include "platform/DialogScript.h"
#include "platform/MessageBox.h"

namespace kvtest {

inline constexpr int kPlotWidth = 501;
inline constexpr int kPlotHeight = 401;

// A script that fails the running test on any unexpected dialog.
class StrictScript : public platform::DialogScript {
 public:
  StrictScript() : platform::DialogScript([](const std::string& m) { ADD_FAILURE() << m; }) {}
};

class WorldWin : public TQUIWing {
 public:
  WorldWin() : TQUIWing(nullptr, "world") {
    SetDeleteOnClose(false);
    Settings().SetWritesAtClose(false);
    Settings().SetReadsAtSetup(false);
  }
  using TQUIWing::Paint;
};

struct WorldWinTest : ::testing::Test {
  WorldWinTest() {
    platform::PinScreenCaps(platform::DeviceCaps{1024, 768, 271, 203, 96, 96});
    win = new WorldWin();
    win->Create();
    win->SetClientSize(kPlotWidth, kPlotHeight);
    win->SetupView();
    platform::MessageLog::Clear();
  }
  ~WorldWinTest() override {
    delete win;
    platform::UnpinScreenCaps();
  }
  WorldWin* win;
};

}  // namespace kvtest
