// The 2D window's point commands through the point dialog, and the
// inventory dialog waiting while an equation dialog of the window is open.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "platform/DialogScript.h"
#include "plot/ExmpKind.h"
#include "plot/TFnListDlg.h"
#include "plot2d/NewCurveKinds.h"
#include "plot2d_test_window.h"

namespace {

using kvtest::Plot2DWin;

// Unexpected dialogs and unmet steps are reported as failures of the running test.
platform::DialogScript Script() {
  return platform::DialogScript([](const std::string& m) { ADD_FAILURE() << m; });
}

TEST(PointCommands, EachPointCommandAddsAPointOfItsForm) {
  struct Case {
    int command;
    bool polar;
    long double x, y;  // where the default texts put the point
  };
  // Both commands offer the texts 2.54 and pi/3. Read as x and y they give about (2.54, 1.047);
  // read as radius and angle they give (2.54 * 0.5, 2.54 * 0.866), about (1.27, 2.2).
  const long double r = 2.54L;
  const long double a = std::numbers::pi_v<long double> / 3;
  const Case cases[] = {
      {kCmPointXY, false, 2.54L, a},
      {kCmPointRT, true, r * std::cos(a), r * std::sin(a)},
  };
  for (const Case& c : cases) {
    Plot2DWin win;
    // Set before the command so that the 5 can be found again in the new point's pen.
    win.Options().SetStroboPointSize(5);
    auto script = Script();
    // OK is pressed with nothing typed, so the default texts are what the point keeps.
    script.Expect("EQUA309").Press(1);
    ASSERT_TRUE(win.Command(c.command)) << c.command;
    EXPECT_TRUE(script.Done());
    ASSERT_EQ(win.Inventory().LastUsed(), 0) << c.command;
    ExmpRec& p = win.Example(0);
    EXPECT_EQ(p.kind, kind::Point);
    EXPECT_EQ(p.text[TextX], "2.54");
    EXPECT_EQ(p.text[TextY], "pi/3");
    EXPECT_EQ(exmp::IsPolar(p), c.polar) << c.command;
    EXPECT_EQ(p.aux[4], c.polar ? 1 : 0);
    EXPECT_EQ(p.pen.b, 5);  // the window's point size
    EXPECT_EQ(win.Pens().Line(), 1);
    EXPECT_TRUE(win.Document().Modified());
    EXPECT_FALSE(win.Captions().empty());
    // Drawn where the form puts it.
    win.UpdateWindow();
    // The computed position is read only after the window has been updated, since the stored texts
    // alone do not show where the point was drawn.
    EXPECT_NEAR(static_cast<double>(p.extra[0].x), static_cast<double>(c.x), 1e-9) << c.command;
    EXPECT_NEAR(static_cast<double>(p.extra[0].y), static_cast<double>(c.y), 1e-9) << c.command;
  }
}

TEST(PointCommands, CancelledPointLeavesTheInventoryAsItWas) {
  Plot2DWin win;
  win.Add(kind::Explicit, {"", "x"});
  // Read after the curve was added, so that it is the colour a cancelled point has to leave in
  // place.
  const std::int16_t colour = win.Pens().Line();
  for (int command : {kCmPointXY, kCmPointRT}) {
    auto script = Script();
    script.Expect("EQUA309").Press(2);
    win.Command(command);
    EXPECT_EQ(win.Inventory().LastUsed(), 0) << command;
    EXPECT_EQ(win.Pens().Line(), colour) << command;
    // The curve holds slot 0, so a new point would go into slot 1. After cancelling, that slot
    // must be empty again as well as uncounted.
    EXPECT_EQ(win.Example(1).kind, 0) << command;
  }
}

TEST(PointCommands, FullInventoryAddsNoPointAndOpensNoDialog) {
  Plot2DWin win;
  while (win.Inventory().LastUsed() < win.Inventory().LastSlot() - 1) win.Add(kind::Explicit, {"", "x"});
  auto script = Script();  // no dialog may open
  // The loop above stops one short of the last slot, which already counts as full here.
  EXPECT_FALSE(win.EnterPoint(0));
  EXPECT_EQ(win.Inventory().LastUsed(), win.Inventory().LastSlot() - 1);
  // The refusal is reported to the user exactly once.
  EXPECT_EQ(platform::MessageLog::Take().size(), 1u);
}

TEST(EquationEditing, InventoryDialogWaitsWhileANewExampleIsEdited) {
  Plot2DWin win;
  // The inventory dialog is opened first, so that it is there to be held back when the equation
  // dialog comes up.
  win.ShowInventoryDialog();
  TFnListDlg* inventory = win.InventoryDialog();
  ASSERT_NE(inventory, nullptr);
  for (int command : {kCmExplicit, kCmPointXY}) {
    // Button 1 accepts and 2 cancels; the hold on the inventory must be released in both cases.
    for (int button : {1, 2}) {
      bool blocked = false;
      bool refused = false;
      auto script = Script();
      script.Expect(command == kCmPointXY ? "EQUA309" : "EQUA201")
          .Do([&](platform::Dialog&) {
            // Both states exist only while the equation dialog is open, so they are noted here and
            // checked after the command. The flags start as false, so the test also fails if this
            // step never runs.
            blocked = inventory->EquationEditing();
            refused = !win.CheckNotEditing();
          })
          .Press(button);
      win.Command(command);
      EXPECT_TRUE(blocked) << command << " " << button;
      EXPECT_TRUE(refused) << command << " " << button;
      // Free again once the dialog closed, however it closed.
      EXPECT_FALSE(inventory->EquationEditing()) << command << " " << button;
      EXPECT_TRUE(win.CheckNotEditing()) << command << " " << button;
    }
  }
}

}  // namespace
