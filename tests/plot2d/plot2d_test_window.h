// A shown 2D window for the tests of the 2D window levels: settings files
// neither read nor written, messages going to the log.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "../support/example_helpers.h"
#include "platform/MessageBox.h"
#include "plot2d/TPlot2Win.h"

namespace kvtest {

class Plot2DWin : public WithExamples<TPlot2Win> {
 public:
  explicit Plot2DWin(bool show = true) : WithExamples<TPlot2Win>(nullptr, "sinnombre1.kv2") {
    SetDeleteOnClose(false);
    Settings().SetReadsAtSetup(false);
    Settings().SetWritesAtClose(false);
    platform::SetTestMode(true);
    platform::MessageLog::Clear();
    if (!show) return;
    Create();
    Show();
    SetClientSize(400, 300);
    UpdateWindow();
  }
  ~Plot2DWin() override { platform::ResetTestMode(); }
};

}  // namespace kvtest
