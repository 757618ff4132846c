// A plot window for the plot-core tests: the whole class chain with no
// concrete kind above it, and messages going to the log.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "../support/example_helpers.h"
#include "platform/MessageBox.h"
#include "plot/TPlot1Win.h"

namespace kvtest {

class PlotWin : public WithExamples<TPlot1Win> {
 public:
  PlotWin() : WithExamples<TPlot1Win>(nullptr, "plot") {
    SetDeleteOnClose(false);
    Settings().SetWritesAtClose(false);
    platform::SetTestMode(true);
    platform::MessageLog::Clear();
  }
  ~PlotWin() override { platform::ResetTestMode(); }

  // The point of trees 0..2 of example i at (T, U) = (t, u).
  LdPoint3 PointAt(int i, long double t, long double u) {
    Interp().SetVariable(VarTable::SlotT, t);
    Interp().SetVariable(OpVarU - OpVarAt, u);
    long double p[3] = {};
    for (int c = 0; c < 3; ++c) {
      ExprNode* tree = Example(i).tree[static_cast<std::size_t>(c)].get();
      EXPECT_TRUE(tree != nullptr && Interp().Evaluate(tree)) << "tree " << c;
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
