// A plot window of the document level for the tests: the whole class chain
// up to the trajectory level, messages going to the log, and tool dialogs and
// time windows made from stand-ins so their slots can be watched.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/example_helpers.h"
#include "platform/MessageBox.h"
#include "plot/IvpDialogs.h"
#include "tools/TPlot111Win.h"

namespace kvtest {

// A tool dialog on a small template of the program.
class StandInToolDialog : public TDlg {
 public:
  StandInToolDialog(platform::Window* parent, ToolDialogSlot slot, KindList kinds)
      : TDlg(parent, "ONEINPUT"), slot(slot), kinds(std::move(kinds)) {}
  ToolDialogSlot slot;
  KindList kinds;
};

// A time window: a bare plot window of the inventory level.
class StandInTimeWindow : public TPlot1Win {
 public:
  StandInTimeWindow(platform::Window* parent, int mode) : TPlot1Win(parent, "tiempo"), mode(mode) {
    Settings().SetWritesAtClose(false);
    Settings().SetReadsAtSetup(false);
  }
  int mode;
};

class DocWin : public WithExamples<TPlot111Win>, public IvpDialogs {
 public:
  explicit DocWin(std::uint16_t dimension = 2) : WithExamples(nullptr, "doc") {
    SetIvpDialogs(this);
    SetDeleteOnClose(false);
    Settings().SetWritesAtClose(false);
    Settings().SetReadsAtSetup(false);
    Space().SetDimension(dimension);
    SetKindId(dimension == 3 ? 961 : 841);
    platform::SetTestMode(true);
    platform::MessageLog::Clear();
  }
  ~DocWin() override {
    SetIvpDialogs(nullptr);
    platform::ResetTestMode();
  }

  std::unique_ptr<TDlg> MakeToolDialog(ToolDialogSlot slot, const KindList& kinds) override {
    ++made[static_cast<std::size_t>(slot)];
    return std::make_unique<StandInToolDialog>(this, slot, kinds);
  }
  TPlot1Win* MakeTimeWindow(int mode) override {
    auto* w = new StandInTimeWindow(this, mode);
    if (!w->Create()) return nullptr;
    return w;
  }
  void OpenIvp10Dialog() override { opened.push_back(10); }
  void OpenIvp11Dialog() override { opened.push_back(11); }
  void RefreshIvpDialogs() override {}
  void RetitleIvpDialogs() override {}
  bool Ivp11DialogShown() const override { return false; }
  void OpenIvp12Dialog() override { opened.push_back(12); }

  // Tests stand in the pieces a higher level keeps.
  using TPlot111Win::SetDocumentPieces;

  // Appends an example, compiles it and describes it.
  int Add(std::uint16_t kind, std::initializer_list<std::string> texts = {}, long double low = -5,
          long double high = 5) {
    const int i = WithExamples::Add(kind, texts, low, high);
    MakeDescription(i);
    return i;
  }

  std::array<int, static_cast<std::size_t>(ToolDialogSlot::Count)> made{};
  std::vector<int> opened;  // the initial-value dialogs asked for, in order
};

inline std::vector<std::string> LoggedTexts() {
  std::vector<std::string> out;
  for (const auto& m : platform::MessageLog::Take()) out.push_back(m.text);
  return out;
}

}  // namespace kvtest
