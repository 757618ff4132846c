// A window's placement under a real X server and window manager: the frame
// stands where the placement puts it and the placement read back is the one
// set, also when a dialog showed over the window before the window itself
// (a document that reopens with its tool dialogs), which makes the window's
// native window before its frame is known. Saved and reopened, such a
// window crept up by its title bar each time.
#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QWindow>

#include <cctype>
#include <functional>
#include <memory>
#include <string>

#include "platform/Dialog.h"
#include "platform/FrameWindow.h"
#include "platform/MessageBox.h"
#include "window_manager.h"

namespace {

using kvtest::Framed;
using kvtest::RunUntil;

// Lets the manager's last moves and the window's answers to them arrive.
void Settle() {
  RunUntil([] { return false; }, 300);
}

struct Case {
  const char* name;
  bool dialogFirst;  // a dialog over the window shows before it
  bool placedEarly;  // placed once before the window is made, then again
};

const Case kCases[] = {
    {"placed, then shown", false, false},
    {"placed before it is made and again, then shown", false, true},
    {"a dialog over it shown first", true, false},
    {"placed before it is made, a dialog over it shown first", true, true},
};

class PlacementUnderWindowManager : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server";
    platform::SetTestMode(false);
  }
  void TearDown() override { platform::ResetTestMode(); }
};

TEST_P(PlacementUnderWindowManager, TheFrameStandsWhereItsPlacementPutsIt) {
  const Case& c = GetParam();
  const platform::WindowPlacement asked{100, 54, 700, 600, false};
  platform::WindowPlacement seen{};
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(testing::Message() << c.name << ", round " << round);
    // Each round opens what the last one saved, as a document's window does.
    const platform::WindowPlacement placement = round == 0 ? asked : seen;
    platform::FrameWindow window(nullptr, "colocada");
    window.SetDeleteOnClose(false);
    if (c.placedEarly) window.SetPlacement({30, 60, 500, 400, false});
    ASSERT_TRUE(window.Create());
    std::unique_ptr<platform::Dialog> dialog;
    if (c.dialogFirst) {
      dialog = std::make_unique<platform::Dialog>(window.Widget(), "EQUA201");
      dialog->Create();
      ASSERT_TRUE(RunUntil([&] { return Framed(*dialog->Widget()); })) << "no window manager framed the dialog";
    }
    window.SetPlacement(placement);
    window.Show();
    ASSERT_TRUE(RunUntil([&] { return Framed(*window.Widget()); })) << "no window manager framed the window";
    Settle();
    EXPECT_EQ(window.Widget()->windowHandle()->frameGeometry().topLeft(), QPoint(asked.x, asked.y));
    seen = window.GetPlacement();
    EXPECT_EQ(seen.x, asked.x);
    EXPECT_EQ(seen.y, asked.y);
    EXPECT_EQ(seen.width, asked.width);
    EXPECT_EQ(seen.height, asked.height);
    if (dialog) dialog->DestroyWindow();
    window.DestroyWindow();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PlacementUnderWindowManager, ::testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p != '\0'; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });

}  // namespace
