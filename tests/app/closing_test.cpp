// Ending the program with changed documents open: every window kind the
// launcher opens asks before its changes go.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "plot2d/TDom2Win.h"
#include "plot2d/TPlotGWin.h"
#include "plot2d/TRan2Win.h"
#include "shell/GenericDialogIds.h"
#include "shell/TTableWin.h"
#include "sweep_windows.h"
#include "tools/TTimeWin.h"

namespace {

// The windows that hold a document of their own, or the table a user may
// have typed into. A time window and the guessing game save nothing and
// ask nothing.
std::vector<platform::Window*> DocumentWindows(TPlotFrame& frame) {
  std::vector<platform::Window*> all;
  kvtest::CollectWindows(frame, all);
  std::vector<platform::Window*> out;
  for (platform::Window* w : all) {
    if (w == &frame || w == frame.ServiceWin() || dynamic_cast<TTimeWin*>(w) != nullptr ||
        dynamic_cast<TPlotGWin*>(w) != nullptr)
      continue;
    if (dynamic_cast<TQUIWin*>(w) != nullptr || dynamic_cast<TTableWin*>(w) != nullptr) out.push_back(w);
  }
  return out;
}

// The change a user makes: an edit of the table's text, any change of a
// plot window's document.
void SetChanged(platform::Window& w, bool changed) {
  if (auto* table = dynamic_cast<TTableWin*>(&w))
    table->SetEditorModified(changed);
  else if (auto* plot = dynamic_cast<TQUIWin*>(&w))
    plot->Document().SetModified(changed);
}

TEST(Closing, EveryWindowAsksBeforeItsChangesGo) {
  kvtest::ScratchSettings settings;
  kvtest::Launcher launcher;
  TPlotFrame& frame = *launcher.frame;
  // The dependent window and a table beside the launcher's own kinds.
  kvtest::OpenEveryKind(frame, {874, 757});
  const std::vector<platform::Window*> windows = DocumentWindows(frame);
  ASSERT_GE(windows.size(), std::size(kvtest::kLauncherItems) + 2);
  for (platform::Window* w : windows) {
    for (platform::Window* other : windows) SetChanged(*other, false);
    SetChanged(*w, true);
    const std::string name = std::string(typeid(*w).name()) + " \"" + w->Title() + "\"";
    platform::DialogScript script([&](const std::string& m) { ADD_FAILURE() << name << ": " << m; });
    script.AnswerEveryDialog(platform::Dialog::kIdCancel);
    // What ending the program asks of each window; the user cancels the
    // question, and the window stays with its changes.
    EXPECT_FALSE(w->CanClose()) << name << " would close without asking";
    EXPECT_EQ(script.Opened().size(), 1u) << name;
  }
  for (platform::Window* w : windows) SetChanged(*w, false);
}

// The range window's view and settings are saved with the domain's document:
// changes in both windows are one question.
TEST(Closing, AMappingPairIsOneDocumentWithOneQuestion) {
  kvtest::ScratchSettings settings;
  kvtest::Launcher launcher;
  auto* domain = dynamic_cast<TDom2Win*>(launcher.frame->NewMapping({}, false));
  ASSERT_NE(domain, nullptr);
  TRan2Win* range = domain->RangeWindow();
  ASSERT_NE(range, nullptr);
  domain->Document().SetModified(true);
  range->Document().SetModified(true);
  EXPECT_TRUE(domain->IsModified());
  platform::DialogScript script([](const std::string& m) { ADD_FAILURE() << m; });
  script.AnswerEveryDialog(kIdNoButton);
  EXPECT_TRUE(range->CanClose());
  EXPECT_TRUE(domain->CanClose());
  EXPECT_EQ(script.Opened().size(), 1u) << [&] {
    std::string list;
    for (const std::string& t : script.Opened()) list += " " + t;
    return list;
  }();
  EXPECT_FALSE(domain->IsModified());
}

}  // namespace
