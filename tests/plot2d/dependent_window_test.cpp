// The plain 2D window and its dependent window: opening it once, what it
// inherits of the owner, the parameter changes passed on slot by slot, and
// the link between the two when either goes.

#include <gtest/gtest.h>

#include "platform/FrameWindow.h"
#include "platform/MenuBar.h"
#include "plot/ExmpKind.h"
#include "plot2d/TPlotDWin.h"
#include "plot2d/TPlotEWin.h"
#include "plot2d_test_window.h"

namespace {

using kvtest::Plot2DWin;

// The letters' slots start at 1, A to Z being 1 to 26, so the number indexes the entries directly.
// The entry is returned by value, so a later change to the window does not alter it.
ComplexLd Slot(const TInterpreter& w, int slot) { return w.vars.entries[static_cast<std::size_t>(slot)]; }

TEST(DependentWindow, OpensOnceWithTheOwnersParametersAndName) {
  Plot2DWin owner;
  owner.Interp().SetVariable(1, 2.5L);    // A
  owner.Interp().SetVariable(26, -7.0L);  // Z
  // Asserted, not expected: the lines below read through the window this command opens.
  ASSERT_TRUE(owner.Command(kCmDependentWindow));
  TPlotDWin* dependent = owner.DependentWindow();
  ASSERT_NE(dependent, nullptr);
  EXPECT_TRUE(dependent->IsVisible());
  EXPECT_EQ(dependent->Parent(), &owner);
  EXPECT_EQ(Slot(dependent->Interp(), 1).re, 2.5L);
  EXPECT_EQ(Slot(dependent->Interp(), 26).re, -7.0L);
  EXPECT_EQ(dependent->Document().Version(), owner.Document().Version());
  EXPECT_EQ(dependent->Document().FileName(), "animlink.kv2");
  // -1 is the last used index of an empty inventory: parameters, version and name come over, the
  // owner's examples do not.
  EXPECT_EQ(dependent->Inventory().LastUsed(), -1);

  // Open and not minimised: nothing, and no second window.
  const auto children = owner.Children().size();
  // The command still reports success when there is nothing to open. The same pointer and the same
  // number of children together rule out both a replaced window and an extra one.
  ASSERT_TRUE(owner.Command(kCmDependentWindow));
  EXPECT_EQ(owner.DependentWindow(), dependent);
  EXPECT_EQ(owner.Children().size(), children);
}

// "&Valores predeterminados" of the owner decides whether the dependent
// window reads its settings file, whatever the owner itself read.
TEST(DependentWindow, ReadsItsSettingsUnlessTheOwnerAsksForDefaults) {
  for (const bool defaults : {false, true}) {
    Plot2DWin owner;
    // The command toggles the setting, so it is sent only when the window does not already stand
    // as this pass needs it. The test then works whatever state a new window starts in.
    if (owner.DefaultValues() != defaults) {
      ASSERT_TRUE(owner.Command(kCmDefaultValues));
    }
    ASSERT_EQ(owner.DefaultValues(), defaults);
    ASSERT_TRUE(owner.Command(kCmDependentWindow));
    ASSERT_NE(owner.DependentWindow(), nullptr);
    // The two are opposites: defaults asked for means no reading at setup.
    EXPECT_EQ(owner.DependentWindow()->Settings().ReadsAtSetup(), !defaults) << defaults;
    owner.DependentWindow()->DestroyWindow();
  }
}

TEST(DependentWindow, HasNoParameterMenuAndKeepsTheOthers) {
  Plot2DWin owner;
  ASSERT_TRUE(owner.Command(kCmDependentWindow));
  TPlotDWin* dependent = owner.DependentWindow();
  ASSERT_NE(dependent, nullptr);
  platform::MenuBar* ownerMenu = owner.Menu();
  platform::MenuBar* menu = dependent->Menu();
  ASSERT_NE(ownerMenu, nullptr);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->PopupCount(), ownerMenu->PopupCount() - 1);
  // Each id is looked up in the owner's menu too. Without that, an id that exists in neither menu
  // would pass as one left out of the dependent window.
  for (int id : {kCmDependentWindow, 600, 601, 624, 831}) {
    EXPECT_NE(ownerMenu->Action(id), nullptr) << id;
    EXPECT_EQ(menu->Action(id), nullptr) << id;
  }
  // The curve, analysis and mouse menus stay.
  for (int id : {kCmZeros, kCmIntersection, 125}) EXPECT_NE(menu->Action(id), nullptr) << id;
  // Nor can the command be given from here: the dependent window has none.
  EXPECT_FALSE(dependent->HasCommand(kCmDependentWindow));
}

TEST(DependentWindow, ASliderChangePassesOnOnlyItsOwnSlot) {
  Plot2DWin owner;
  ASSERT_TRUE(owner.Command(kCmDependentWindow));
  TPlotDWin* dependent = owner.DependentWindow();
  ASSERT_NE(dependent, nullptr);
  // The curve uses a, so the redraw below has something in the dependent window that depends on
  // the changed slot.
  ASSERT_TRUE(dependent->AddItem(kind::Explicit, -5, 5, "", "a*x"));
  dependent->CompileExample(dependent->Inventory().LastUsed());
  // B is given a value that differs from the owner's 4 below. If all slots were copied instead of
  // one, it would turn from 9 into 4.
  dependent->Interp().SetVariable(2, 9.0L);  // B as the dependent last received it
  owner.Interp().SetVariable(1, 3.0L);
  owner.Interp().SetVariable(2, 4.0L);
  // The argument is the slot that changed. The owner's B has changed as well, but it is not named
  // here and so must not be passed on.
  owner.RedrawTraces(1);
  EXPECT_EQ(Slot(dependent->Interp(), 1).re, 3.0L);
  EXPECT_EQ(Slot(dependent->Interp(), 2).re, 9.0L);
}

TEST(DependentWindow, ClosingItUnlinksAndTheNextOneStartsAnew) {
  Plot2DWin owner;
  ASSERT_TRUE(owner.Command(kCmDependentWindow));
  ASSERT_TRUE(owner.DependentWindow()->AddItem(kind::Explicit, -5, 5, "", "x"));
  platform::WindowRef<TPlotDWin> first(owner.DependentWindow());
  ASSERT_TRUE(first->Close());
  EXPECT_EQ(owner.DependentWindow(), nullptr);

  // Set while no dependent window is linked, so the value can reach the next one only through its
  // opening.
  owner.Interp().SetVariable(3, 11.0L);
  ASSERT_TRUE(owner.Command(kCmDependentWindow));
  ASSERT_NE(owner.DependentWindow(), nullptr);
  EXPECT_EQ(owner.DependentWindow()->Inventory().LastUsed(), -1);
  EXPECT_EQ(Slot(owner.DependentWindow()->Interp(), 3).re, 11.0L);
}

TEST(DependentWindow, GoesWithItsOwnerWithoutWritingIntoIt) {
  // On the heap, so that destroying the window and deleting the object are separate steps and the
  // owner can still be asked for its link in between.
  auto* owner = new Plot2DWin;
  ASSERT_TRUE(owner->Command(kCmDependentWindow));
  // Taken before the owner goes, because the owner's own link is null afterwards and would no
  // longer lead to the dependent window.
  platform::WindowRef<TPlotDWin> dependent(owner->DependentWindow());
  owner->DestroyWindow();
  EXPECT_EQ(owner->DependentWindow(), nullptr);
  ASSERT_TRUE(dependent);
  EXPECT_TRUE(dependent->IsDestroyed());
  // The link back must be cleared before the delete below, or it would point to a freed owner.
  EXPECT_EQ(dependent->OwnerLink(), nullptr);
  delete owner;
}

TEST(DependentWindow, StartsInAMouseModeOfTheCleanWindow) {
  struct Case {
    MouseMode stored;
    MouseMode expected;
  };
  using M = MouseMode;
  // Of the modes listed, zoom and polynomial editing are kept and the rest fall back to
  // coordinates.
  for (const Case c :
       {Case{M::Zoom, M::Zoom}, Case{M::PolynomialEdit, M::PolynomialEdit}, Case{M::Freehand, M::Coordinates},
        Case{M::Cursor, M::Coordinates}, Case{M::EvaluatedText, M::Coordinates}, Case{M::None, M::Coordinates}}) {
    Plot2DWin win(false);
    win.StoreMode(c.stored);
    ClampStartMouseMode(win);
    EXPECT_EQ(win.Mode(), c.expected) << MouseModeCode(c.stored);
  }
}

}  // namespace
