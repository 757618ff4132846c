// A plot window for the plot-core tests: the whole class chain with no
// concrete kind above it, and messages going to the log.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/MessageBox.h"
#include "plot/TPlot1Win.h"

namespace kvtest {

class PlotWin : public TPlot1Win {
 public:
  PlotWin() : TPlot1Win(nullptr, "plot") {
    SetDeleteOnClose(false);
    SaveSettingsFlag = false;
    platform::SetTestMode(true);
    platform::MessageLog::Clear();
  }
  ~PlotWin() override { platform::ResetTestMode(); }

  // Appends an example and compiles it.
  int Add(std::uint16_t kind, std::initializer_list<std::string> texts, long double low = -5, long double high = 5) {
    std::string s[5];
    int k = 0;
    for (const auto& t : texts) s[k++] = t;
    EXPECT_TRUE(AddItem(kind, low, high, s[0], s[1], s[2], s[3], s[4]));
    CompileExample(LastUsed);
    return LastUsed;
  }

  // Tree `slot` of example i at `letter` = v (X and T by default).
  long double At(int i, int slot, long double v, int letterSlot = VarTable::SlotX) {
    const ExprNode* t = Example(i).tree[static_cast<std::size_t>(slot)].get();
    EXPECT_NE(t, nullptr) << "slot " << slot;
    if (t == nullptr) return 0;
    long double out = 0;
    EXPECT_TRUE(EvalAt(const_cast<ExprNode*>(t), letterSlot, v, out)) << "slot " << slot << " at " << static_cast<double>(v);
    return out;
  }

  // The point of trees 0..2 of example i at (T, U) = (t, u).
  LdPoint3 PointAt(int i, long double t, long double u) {
    SetVariable(VarTable::SlotT, t);
    SetVariable(OpVarU - OpVarAt, u);
    long double p[3] = {};
    for (int c = 0; c < 3; ++c) {
      ExprNode* tree = Example(i).tree[static_cast<std::size_t>(c)].get();
      EXPECT_TRUE(tree != nullptr && Evaluate(tree)) << "tree " << c;
      if (tree != nullptr) p[c] = tree->value.re;
    }
    return LdPoint3{p[0], p[1], p[2]};
  }
};

inline std::vector<std::string> LoggedTexts() {
  std::vector<std::string> out;
  for (const auto& m : platform::MessageLog::Take()) out.push_back(m.text);
  return out;
}

}  // namespace kvtest
