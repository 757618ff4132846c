// A window of the 2D calculus level for the tests of the tool dialogs:
// not shown, settings files neither read nor written, messages going to
// the log.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "platform/MessageBox.h"
#include "tools/TPlotAWin.h"

namespace kvtest {

class ToolWin : public TPlotAWin {
 public:
  ToolWin() : TPlotAWin(nullptr, "sinnombre1.kv2") {
    SetDeleteOnClose(false);
    ReadSettingsFlag = false;
    SaveSettingsFlag = false;
    platform::SetTestMode(true);
    platform::MessageLog::Clear();
  }
  ~ToolWin() override { platform::ResetTestMode(); }

  // Appends an example of `kind` with the texts and compiles it.
  std::int16_t Add(std::uint16_t kind, std::initializer_list<std::string> texts, long double low = -5,
                   long double high = 5) {
    std::string s[5];
    int k = 0;
    for (const auto& t : texts) s[k++] = t;
    EXPECT_TRUE(AddItem(kind, low, high, s[0], s[1], s[2], s[3], s[4]));
    CompileExample(LastUsed);
    MakeDescription(LastUsed);
    return LastUsed;
  }
};

}  // namespace kvtest
