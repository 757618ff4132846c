// The document level's dialog slots, linked windows and new documents.
#include <gtest/gtest.h>

#include "math/KindTable.h"
#include "platform/DialogScript.h"
#include "tools_test_window.h"

namespace {

using kvtest::DocWin;

// Each test builds its own DocWin, calls Create first, stocks it with examples through Add, then
// acts by Command or a direct call and reads the window back. Dialogs are looked up by slot, and
// win.made counts how many were built for each one; Slot turns the scoped enum into the index that
// count needs. Linked windows are checked as bits of a mask, and documents by their name, modified
// flag and example count.
std::size_t Slot(ToolDialogSlot s) { return static_cast<std::size_t>(s); }

TEST(ToolDialogSlots, ASecondCommandShowsTheSameDialog) {
  DocWin win;
  ASSERT_TRUE(win.Create());
  win.Add(201, {"", "x^2"});
  win.Command(kCmCombination);
  TDlg* first = win.ToolDialog(ToolDialogSlot::Combination);
  ASSERT_NE(first, nullptr);
  // Hidden first, so the visibility check below passes only if the second command shows the dialog
  // again.
  first->Hide();
  win.Command(kCmCombination);
  EXPECT_EQ(win.ToolDialog(ToolDialogSlot::Combination), first);
  // The equal pointer alone would not prove reuse, since a new dialog could land at a freed
  // address; the count rules that out.
  EXPECT_EQ(win.made[Slot(ToolDialogSlot::Combination)], 1);
  EXPECT_TRUE(first->IsVisible());
  auto* dialog = static_cast<kvtest::StandInToolDialog*>(first);
  // The kinds of the plane and its mappings that combine, ended by -1.
  KindList combined;
  for (std::uint16_t k : kind::KindsWhere([](const kind::KindRow& r) {
         return kind::Answers(r, kind::tool::Combined) && r.domain != kind::Domain::Space;
       }))
    combined.push_back(static_cast<std::int16_t>(k));
  combined.push_back(-1);
  // If the filter matched nothing, two lists holding just the -1 would compare equal and prove
  // nothing.
  EXPECT_GT(combined.size(), 1u);
  EXPECT_EQ(dialog->kinds, combined);
}

TEST(ToolDialogSlots, TidyingClosesOnlyTheDialogsWhoseKindsAreGone) {
  struct Case {
    std::uint16_t dimension;
    // Needs at least one entry, because the trace below reads kinds[0].
    std::vector<std::uint16_t> kinds;
    bool keepsCombination;
    bool keepsArcLength;
  };
  const Case cases[] = {
      {2, {201}, true, true},
      {2, {210}, false, false},
      // A 3D window with surfaces but no trajectory drops its combination dialog.
      {3, {301}, false, false},
      {3, {301, 310}, true, false},
      {3, {304, 312}, true, true},
  };
  for (const Case& c : cases) {
    DocWin win(c.dimension);
    ASSERT_TRUE(win.Create());
    for (std::uint16_t k : c.kinds) win.Add(k);
    // Opened directly, with a list that holds just its terminator, so the dialogs exist even where
    // the examples give no reason for them.
    win.OpenToolSlot(ToolDialogSlot::Combination, {-1});
    win.OpenToolSlot(ToolDialogSlot::ArcLength, {-1});
    win.OpenToolSlot(ToolDialogSlot::ManyPoints, {-1});
    // With false the ManyPoints dialog stays even when the other two go, as for the lone 210; with
    // true it closes as well.
    win.CloseToolDialogs(false);
    SCOPED_TRACE(testing::Message() << "dimension " << c.dimension << " first kind " << c.kinds[0]);
    EXPECT_EQ(win.ToolDialog(ToolDialogSlot::Combination) != nullptr, c.keepsCombination);
    EXPECT_EQ(win.ToolDialog(ToolDialogSlot::ArcLength) != nullptr, c.keepsArcLength);
    EXPECT_NE(win.ToolDialog(ToolDialogSlot::ManyPoints), nullptr);
    win.CloseToolDialogs(true);
    EXPECT_EQ(win.ToolDialog(ToolDialogSlot::ManyPoints), nullptr);
    EXPECT_EQ(win.ToolDialog(ToolDialogSlot::Combination), nullptr);
  }
}

TEST(ToolDialogSlots, EnablersFollowTheInventory) {
  DocWin win;
  ASSERT_TRUE(win.Create());
  auto enabled = [&](int id) { return win.IsCommandEnabled(id); };
  EXPECT_FALSE(enabled(kCmShowInventory));
  EXPECT_FALSE(enabled(kCmDistance));
  EXPECT_FALSE(enabled(kCmTraceTrajectory));
  win.Add(209, {"1", "2"});
  EXPECT_TRUE(enabled(kCmShowInventory));
  EXPECT_FALSE(enabled(kCmDistance));
  win.Add(209, {"3", "4"});
  EXPECT_TRUE(enabled(kCmDistance));
  const int field = win.Add(210, {"y", "-x"});
  EXPECT_FALSE(enabled(kCmTraceTrajectory));
  EXPECT_FALSE(enabled(kCmLineIntegral));
  // One default record is enough. It goes straight into the example without any command, so the
  // enabler has to look at the inventory when it is asked.
  win.Example(field).defList.push_back(DefRec{});
  EXPECT_TRUE(enabled(kCmTraceTrajectory));
  win.Add(203, {"t", "t"});
  EXPECT_TRUE(enabled(kCmLineIntegral));
}

TEST(LinkedWindows, TheMaskNamesTheShownTimeWindowsAndDialogs) {
  DocWin win;
  ASSERT_TRUE(win.Create());
  EXPECT_EQ(win.LinkMask(), 0);
  win.Command(kCmTimeWindowFirst);      // x(t)
  win.Command(kCmTimeWindowFirst + 3);  // xyz(t)
  win.Command(kCmTimeWindowFirst + 1);  // y(t)
  ASSERT_NE(win.TimeWindow(1), nullptr);
  win.TimeWindow(1)->HideWindow();  // a hidden one counts as closed
  win.OpenToolSlot(ToolDialogSlot::Ivp12, {-1});
  // The dy/dx dialog's bit is the 2D window's to add, not the document's.
  win.OpenToolSlot(ToolDialogSlot::Ivp11, {-1});
  // Window k counts as 1 << k: window 0 gives 1 and window 3 gives 8, while the hidden window 1
  // would have added 2.
  EXPECT_EQ(win.LinkMask(), 1 + 8 + TPlot11Win::kLinkIvp12);
}

TEST(LinkedWindows, ReopeningSkipsTheXyzWindowAndKeepsTheDialogOrder) {
  DocWin win;
  ASSERT_TRUE(win.Create());
  // Bit 8 is the xyz window, which LinkMask reports but ReopenLinks leaves closed. Bit 2 is
  // absent, so window 1 stays closed too. The bits 16, 32 and 64 give the three openings recorded
  // as 10, 11 and 12.
  win.ReopenLinks(1 + 8 + 16 + 32 + 64);
  EXPECT_NE(win.TimeWindow(0), nullptr);
  EXPECT_EQ(win.TimeWindow(1), nullptr);
  EXPECT_EQ(win.TimeWindow(3), nullptr);
  EXPECT_EQ(win.opened, (std::vector<int>{10, 11, 12}));
  // A second opening shows the same window again.
  TPlot1Win* x = win.TimeWindow(0);
  x->HideWindow();
  win.OpenTimeWindow(0);
  EXPECT_EQ(win.TimeWindow(0), x);
  EXPECT_FALSE(x->Hidden());
}

TEST(NewDocument, IsNamedByTheWindowsDimension) {
  for (std::uint16_t dimension : {2, 3}) {
    DocWin win(dimension);
    ASSERT_TRUE(win.Create());
    win.Add(dimension == 3 ? 301 : 201);
    win.Document().SetModified(true);
    win.NewFile();
    EXPECT_EQ(win.Document().FileName(), dimension == 3 ? "sinnombre.kv3" : "sinnombre.kv2");
    EXPECT_EQ(win.ExampleCount(), 0);
    // The default file name does not count as a name given to the document.
    EXPECT_FALSE(win.Document().Named());
  }
}

TEST(NewDocument, IsRefusedWhileAnEquationIsEdited) {
  DocWin win;
  ASSERT_TRUE(win.Create());
  win.Add(201);
  // The argument reads backwards at first sight: false begins the edit and true, further down,
  // ends it.
  win.MarkEquationEdit(false);
  win.NewFile();
  EXPECT_EQ(win.ExampleCount(), 1);
  // The message is in code page 1252, where \xE1 is the accented a. The space after it also ends
  // the hex escape, which would swallow a following hex digit.
  EXPECT_EQ(kvtest::LoggedTexts(), std::vector<std::string>{"se est\xE1 editando"});
  win.MarkEquationEdit(true);
  win.NewFile();
  EXPECT_EQ(win.ExampleCount(), 0);
}

TEST(FreehandPenWidth, TheCommandAsksTheWidthOfNewPaths) {
  struct Case {
    const char* typed;  // null: cancelled
    std::int16_t width;
    bool modified;
  };
  const Case cases[] = {
      {"3", 3, true},
      {"0", 1, true},  // a path needs a pen that shows
      {"-2", 1, false},
      {nullptr, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed != nullptr ? c.typed : "cancel");
    DocWin win;
    ASSERT_TRUE(win.Create());
    // The "0" case starts from 2, so that ending at 1 is a real change and marks the document;
    // "-2" starts from 1 and ends there, so nothing is modified.
    win.Pens().SetFreehandWidth(c.typed != nullptr && std::string(c.typed) == "0" ? 2 : 1);
    win.Document().SetModified(false);
    // The answers are queued before Command runs, because the dialog opens and closes inside that
    // call. Problems the script reports become test failures.
    platform::DialogScript script([](const std::string& m) { ADD_FAILURE() << m; });
    if (c.typed != nullptr)
      script.Expect("ONEINPUT").SetText(211, c.typed).Press(1);
    else
      script.Expect("ONEINPUT").Press(2);
    ASSERT_TRUE(win.Command(kCmPenWidth));
    EXPECT_EQ(win.Pens().FreehandWidth(), c.width);
    EXPECT_EQ(win.Pens().ExampleWidth(), 1);  // new examples keep their own pen
    EXPECT_EQ(win.Document().Modified(), c.modified);
  }
}

}  // namespace
