// A shown 2D window for the tests of the 2D window levels: settings files
// neither read nor written, messages going to the log.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "platform/MessageBox.h"
#include "plot2d/TPlot2Win.h"

namespace kvtest {

class Plot2DWin : public TPlot2Win {
 public:
  explicit Plot2DWin(bool show = true) : TPlot2Win(nullptr, "sinnombre1.kv2") {
    SetDeleteOnClose(false);
    ReadSettingsFlag = false;
    SaveSettingsFlag = false;
    platform::SetTestMode(true);
    platform::MessageLog::Clear();
    if (!show) return;
    Create();
    Show();
    SetClientSize(400, 300);
    UpdateWindow();
  }
  ~Plot2DWin() override { platform::ResetTestMode(); }

  // Appends an example of `kind` with the texts and compiles it.
  int Add(std::uint16_t kind, std::initializer_list<std::string> texts, long double low = -5, long double high = 5) {
    std::string s[5];
    int k = 0;
    for (const auto& t : texts) s[k++] = t;
    EXPECT_TRUE(AddItem(kind, low, high, s[0], s[1], s[2], s[3], s[4]));
    CompileExample(LastUsed);
    return LastUsed;
  }

  // Tree `slot` of example i at letter slot = v.
  long double At(int i, int slot, long double v, int letterSlot = VarTable::SlotX) {
    ExprNode* t = Example(i).tree[static_cast<std::size_t>(slot)].get();
    EXPECT_NE(t, nullptr) << "example " << i << " tree " << slot;
    if (t == nullptr) return 0;
    long double out = 0;
    EXPECT_TRUE(EvalAt(t, letterSlot, v, out)) << "example " << i << " tree " << slot;
    return out;
  }
};

}  // namespace kvtest
