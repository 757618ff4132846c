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
};

inline std::vector<std::string> LoggedTexts() {
  std::vector<std::string> out;
  for (const auto& m : platform::MessageLog::Take()) out.push_back(m.text);
  return out;
}

}  // namespace kvtest
