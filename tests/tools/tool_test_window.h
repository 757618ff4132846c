// A window of the 2D calculus level for the tests of the tool dialogs:
// not shown, settings files neither read nor written, messages going to
// the log.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "../support/example_helpers.h"
#include "platform/MessageBox.h"
#include "tools/TPlotAWin.h"

namespace kvtest {

class ToolWin : public WithExamples<TPlotAWin> {
 public:
  ToolWin() : WithExamples(nullptr, "sinnombre1.kv2") {
    SetDeleteOnClose(false);
    Settings().SetReadsAtSetup(false);
    Settings().SetWritesAtClose(false);
    platform::SetTestMode(true);
    platform::MessageLog::Clear();
  }
  ~ToolWin() override { platform::ResetTestMode(); }

  // Appends an example of `kind` with the texts, compiles it and describes it.
  std::int16_t Add(std::uint16_t kind, std::initializer_list<std::string> texts, long double low = -5,
                   long double high = 5) {
    const int i = WithExamples::Add(kind, texts, low, high);
    MakeDescription(i);
    return static_cast<std::int16_t>(i);
  }
};

}  // namespace kvtest
