// The windows a plot window keeps and shows again (help, notebook, colour
// table) hide on their close box, also while a command runs a dialog: the
// close waits for the command's end, it is not dropped.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>

#include <functional>
#include <string>

#include "platform/DialogScript.h"
#include "plot2d/NewCurveKinds.h"
#include "plot2d_test_window.h"
#include "shell/TColWin.h"
#include "shell/TNoteWin.h"

namespace {

using kvtest::Plot2DWin;

constexpr int kColourButton = 208;  // "color" in the equation dialog

void PressCloseBox(platform::Window& w) {
  QCloseEvent close;
  QApplication::sendEvent(w.Widget(), &close);
}

TEST(OwnedWindows, ACloseBoxPressedWhileADialogRunsHidesTheWindow) {
  struct Case {
    const char* name;
    int button;  // what the equation dialog presses to show it, or 0
    std::function<TFileMsgWin*(Plot2DWin&)> window;
  } cases[] = {
      {"help", kCmHelp, [](Plot2DWin& w) -> TFileMsgWin* { return w.HelpWin(); }},
      {"colour", kColourButton, [](Plot2DWin& w) -> TFileMsgWin* { return w.ColorWin(); }},
      {"notebook", 0, [](Plot2DWin& w) -> TFileMsgWin* { return w.Notebook(); }},
  };
  for (const Case& c : cases) {
    Plot2DWin win(false);
    win.SetHasNotebook(true);
    win.Create();
    win.Show();
    if (c.button == 0) {
      ASSERT_TRUE(win.Command(kCmNotebook)) << c.name;
    }
    bool shownInDialog = false;
    platform::DialogScript script([&](const std::string& m) { ADD_FAILURE() << c.name << ": " << m; });
    platform::DialogScript::Step& step = script.Expect("EQUA201");
    if (c.button != 0) step.Press(c.button);
    step.Do([&](platform::Dialog&) {
          TFileMsgWin* w = c.window(win);
          ASSERT_NE(w, nullptr);
          shownInDialog = w->IsVisible();
          PressCloseBox(*w);
        })
        .Press(platform::Dialog::kIdOk);
    ASSERT_TRUE(win.Command(kCmExplicit)) << c.name;
    EXPECT_TRUE(shownInDialog) << c.name;
    // The paints that follow the command, then what waited for its end.
    for (int k = 0; k < 3; ++k) QApplication::processEvents();
    TFileMsgWin* w = c.window(win);
    EXPECT_FALSE(w->IsVisible()) << c.name << " is still there after the dialog";
    EXPECT_TRUE(w->Hidden()) << c.name;
    // Shown again, it stays.
    w->Show();
    QApplication::processEvents();
    EXPECT_TRUE(w->IsVisible()) << c.name;
  }
}

}  // namespace
