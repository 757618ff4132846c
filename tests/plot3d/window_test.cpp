// The 3D window chain: the window's identity and menu, the rules of its
// menu items, the dependent window that hides instead of closing, the
// surfaces handed to it, and the 3D tool dialogs that close with their kinds.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenuBar>

#include <memory>

#include "../support/pasted_bitmap.h"
#include "platform/Clipboard.h"
#include "platform/DialogScript.h"
#include "platform/FrameWindow.h"
#include "platform/MenuBar.h"
#include "plot/ExmpKind.h"
#include "plot/PlotOptionCommands.h"
#include "plot/RecordFields.h"
#include "plot/SurfaceLinks.h"
#include "plot/TFnListDlg.h"
#include "plot3d/Plot3Commands.h"
#include "plot3d/TPlotSWin.h"
#include "plot3d_test_window.h"
#include "shell/TPreWin.h"
#include "tools/TComboDlg.h"

namespace {

using kvtest::Plot3DWin;

// Checks a freshly made window before it holds any record. LastUsed() is the index of the last
// record, so -1 means an empty inventory, and the view must still have a finite width although
// there is nothing to fit.
TEST(Window3D, IsAThreeDimensionalDocumentWindow) {
  Plot3DWin w;
  EXPECT_EQ(w.KindId(), 961);
  EXPECT_EQ(w.Space().Dimension(), 3);
  EXPECT_EQ(w.Settings().FileName(), "kv3.ini");
  EXPECT_EQ(w.FileData().defaultExtension, "kv3");
  EXPECT_EQ(w.Title(), "sinnombre1.kv3");
  EXPECT_TRUE(w.View3().Is(View3D::Flag::OcclusionEnabled));
  EXPECT_EQ(w.Mode(), TPlotQWin::kFirstStartMode);
  EXPECT_EQ(w.Inventory().LastUsed(), -1);
  EXPECT_TRUE(std::isfinite(w.View().HalfWidth().x));
  // The menu is the 3D one: its own items are there, greyed until the
  // window can run them.
  w.UpdateCommandStates();
  EXPECT_TRUE(w.IsMenuItemEnabled(cm3::kDependentWindow));
  EXPECT_TRUE(w.IsMenuItemEnabled(cm3::kNewExplicit));
  // The view commands need no records, so they are offered in the empty window. The spin and the
  // slicer are not.
  for (int id : {cm3::kCube, cm3::kObserverNearer, cm3::kRotateRight, cm3::kObserverCoords})
    EXPECT_TRUE(w.IsMenuItemEnabled(id)) << id;
  for (int id : {cm3::kSpin, cm3::kSlicer}) EXPECT_FALSE(w.IsMenuItemEnabled(id)) << id;
}

// A wide and a tall window are tried because the view has to match the window's shape. It may
// therefore reach beyond the fitted picture in one direction, so the half widths are only bounded
// from below, with a little slack for rounding.
TEST(Window3D, TheViewHoldsTheWholeProjectedBox) {
  for (const auto& [width, height] : {std::pair{400, 300}, std::pair{200, 500}}) {
    Plot3DWin w;
    w.SetClientSize(width, height);
    w.Add3(kind::Point3, {"1", "2", "3"}, {0, 1});
    const ViewBox fitted = w.View3().FitPicture(false);
    const WorldView& v = w.View();
    EXPECT_GE(v.HalfWidth().x, fitted.halfWidths.x * (1 - 1e-12L)) << width;
    EXPECT_GE(v.HalfWidth().y, fitted.halfWidths.y * (1 - 1e-12L)) << width;
    EXPECT_NEAR(v.Centre().y, fitted.centre.y, 1e-12L) << width;
  }
}

// Each row gives the kinds in the inventory, a command and whether it is allowed. Combinations
// count, not numbers of records: 301 with 305 allows kSurfaceSurface, as does 315 with 305, but
// two records of kind 305 do not.
TEST(Window3D, MenuRulesLookAtTheInventory) {
  struct Case {
    std::vector<std::uint16_t> kinds;
    int id;
    bool allowed;
  } cases[] = {
      {{301, 305}, cm3::kSurfaceSurface, true},  {{305, 305}, cm3::kSurfaceSurface, false},
      {{315, 305}, cm3::kSurfaceSurface, true},  {{301}, cm3::kSurfaceSurface, false},
      {{305, 304}, cm3::kCurveSurface, true},    {{304}, cm3::kCurveSurface, false},
      {{307}, cm3::kSlicer, true},               {{304, 309}, cm3::kDrawAllFast, false},
      {{302}, cm3::kStereogram, true},           {{303}, cm3::kIntegrate, false},
      {{303}, cm3::kSurfaceArea, true},          {{}, cm3::kSpin, false},
      {{304}, cm3::kTraceCurves, true},          {{310}, kCmIvp10, true},
      {{310}, cm3::kTrajectoryMode, false},      {{312}, kCmIvp12, true},
  };
  for (const Case& c : cases) {
    // The records have no expressions, because the rules look only at kinds. RefreshToolDialogs
    // runs after the last one is added and before the question is put, so that what the window
    // notes about its records is current.
    Plot3DWin w(false);
    for (std::uint16_t k : c.kinds) w.Add(k, {});
    w.RefreshToolDialogs(false);
    EXPECT_EQ(Plot3CommandAllowed(w, c.id), c.allowed) << c.id << " with " << c.kinds.size();
  }
  // A full inventory takes no new example.
  Plot3DWin full(false);
  // Asked first while there is room, so that the refusal below can only come from the records
  // added in between.
  EXPECT_TRUE(Plot3CommandAllowed(full, cm3::kNewExplicit));
  while (full.Inventory().LastUsed() < full.Inventory().LastSlot() - 1) full.Add(301, {});
  // The loop stops with LastUsed() one below LastSlot(), so the inventory already counts as full
  // while its last slot is unused.
  EXPECT_FALSE(Plot3CommandAllowed(full, cm3::kNewPlane));
}

// The label of a menu item, without its key hint.
QString MenuLabel(Plot3DWin& w, int id) {
  // A window without a menu and an id without an action both give an empty string, so a comparison
  // fails cleanly instead of following a null pointer. The key hint follows a tab, and section()
  // keeps what stands before it.
  QAction* a = w.Menu() != nullptr ? w.Menu()->Action(id) : nullptr;
  return a == nullptr ? QString() : a->text().section(QLatin1Char('\t'), 0, 0);
}

TEST(Window3D, MenuItemsOfTheDocumentToolsReadAsInEveryPlotWindow) {
  Plot3DWin w;
  // The ampersand marks the underlined key and is part of the comparison, so moving it to another
  // letter fails here too.
  EXPECT_EQ(MenuLabel(w, kCmIvp10), QString::fromUtf8("dy/d&t trayectoria ..."));
  EXPECT_EQ(MenuLabel(w, kCmIvp12), QString::fromUtf8("&Sucesi\u00f3n ..."));
  EXPECT_EQ(MenuLabel(w, 508), QString::fromUtf8("&Lista ..."));
}

// The item needs both a trajectory record and its open dialog. The test goes through no record, a
// record alone, the dialog open and the dialog closed, and calls UpdateCommandStates before each
// look because it sets the enabled states.
TEST(Window3D, TheTrajectoryModeIsOfferedWhileTheDialogShowsARecord) {
  Plot3DWin w;
  w.UpdateCommandStates();
  EXPECT_FALSE(w.IsMenuItemEnabled(cm3::kTrajectoryMode));
  w.Add(kind::Trajectory3, {"y", "-x", "0"});
  w.RefreshToolDialogs(false);
  w.UpdateCommandStates();
  EXPECT_FALSE(w.IsMenuItemEnabled(cm3::kTrajectoryMode));  // no dialog yet
  // Opening the dialog also selects the trajectory mode, which is why the item is expected to be
  // checked without being chosen.
  ASSERT_TRUE(w.Command(kCmIvp10));
  w.UpdateCommandStates();
  EXPECT_TRUE(w.IsMenuItemEnabled(cm3::kTrajectoryMode));
  EXPECT_TRUE(w.Menu()->Action(cm3::kTrajectoryMode)->isChecked());
  // The mode can be chosen again from the menu once another was.
  w.SetMode(MouseMode::Text);
  ASSERT_TRUE(w.Command(cm3::kTrajectoryMode));
  EXPECT_EQ(w.Mode(), MouseMode::Trajectories);
  // The record is still in the inventory, so it is the closing of the dialog alone that takes the
  // mode away.
  ASSERT_TRUE(w.ToolDialog(ToolDialogSlot::Ivp10)->Press(2));  // "cerrar"
  w.UpdateCommandStates();
  EXPECT_FALSE(w.IsMenuItemEnabled(cm3::kTrajectoryMode));
}

TEST(Window3D, FixedAxisLengthsAreCheckedInTheMenu) {
  Plot3DWin w;
  w.Add3(kind::Surface, {"", "", "xy"}, {-1, 1}, {-1, 1});
  // The action is fetched once and kept. The check mark has to change on this same object, and the
  // test does not ask for a menu update, so the command has to set it.
  QAction* item = w.Menu()->Action(cm3::kAxisLength);
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->isChecked());
  // The script reports any dialog or step it did not expect through this function, which turns the
  // report into a test failure.
  auto script = platform::DialogScript([](const std::string& m) { ADD_FAILURE() << m; });
  script.Expect("AXLEN").Press(1);  // "bloquear"
  ASSERT_TRUE(w.Command(cm3::kAxisLength));
  EXPECT_TRUE(w.View3().FixedAxisLength());
  EXPECT_TRUE(item->isChecked());
  script.Expect("AXLEN").Press(2);  // "desbloquear"
  ASSERT_TRUE(w.Command(cm3::kAxisLength));
  EXPECT_FALSE(w.View3().FixedAxisLength());
  EXPECT_FALSE(item->isChecked());
}

// Compares three pictures: both examples shown, the first one hidden through the inventory dialog,
// and a full redraw of the same state. The curve stays visible, so something is left to draw after
// the surface goes.
TEST(Window3D, HidingAnExampleFromTheInventoryTakesItOffTheScreenAtOnce) {
  Plot3DWin w;
  w.Add3(kind::Surface, {"", "", "0"}, {-1, 1}, {-1, 1});
  w.Add3(kind::SpaceCurve, {"cos(t)", "sin(t)", "t/4"}, {0, 6});
  w.ComputeExtents();
  w.SetupView();
  w.Invalidate();
  w.UpdateWindow();
  // copy() makes a deep copy, so later painting of the window cannot change the picture being
  // kept.
  const QImage shown = w.ScreenImage().copy();
  w.ShowInventoryDialog();
  TFnListDlg& inventory = *w.InventoryDialog();
  ASSERT_TRUE(inventory.UserSelect(TFnListDlg::kList, {0}));
  ASSERT_TRUE(inventory.Press(TFnListDlg::kGraph));
  ASSERT_EQ(w.Example(0).visible, 0);
  w.UpdateWindow();
  const QImage afterHiding = w.ScreenImage().copy();
  // First the picture has to change at all. Then invalidating the base layer forces drawing from
  // scratch, and the equal result shows that hiding left no remains of the surface behind.
  EXPECT_NE(afterHiding, shown);
  // What a full redraw of the window now shows.
  w.Layers().SetBaseValid(false);
  w.Invalidate();
  w.UpdateWindow();
  EXPECT_EQ(afterHiding, w.ScreenImage());
}

// Records are numbered in the order they are added: the list is 0, the surfaces are 1 and 2, then
// kind 312 gets 3 and kind 310 gets 4. The two surfaces differ only in aux[1], and its -1 is what
// makes the second one not derived.
TEST(Window3D, ListsAndDerivedRecords) {
  Plot3DWin w(false);
  const int list = w.Add(215, {});
  const int surface = w.Add(301, {});
  const int hidden = w.Add(301, {});
  w.Example(hidden).aux[1] = -1;
  EXPECT_TRUE(w.IsDerived(static_cast<std::int16_t>(list)));
  EXPECT_TRUE(w.IsDerived(static_cast<std::int16_t>(surface)));
  EXPECT_FALSE(w.IsDerived(static_cast<std::int16_t>(hidden)));
  w.RefreshToolDialogs(false);
  EXPECT_EQ(w.CurrentIvpRecord()[0], -1);
  w.Add(312, {});
  w.Add(310, {});
  w.RefreshToolDialogs(false);
  // Place 0 holds the record of kind 310 and place 2 that of kind 312, whatever order they were
  // added in. Before either existed, place 0 held -1.
  EXPECT_EQ(w.CurrentIvpRecord()[0], 4);
  EXPECT_EQ(w.CurrentIvpRecord()[2], 3);
}

TEST(Window3D, AParameterChangeReachesTheDependentWindow) {
  Plot3DWin w;
  ASSERT_TRUE(w.Command(cm3::kDependentWindow));
  TPlotSWin* d = w.DependentWindow();
  ASSERT_NE(d, nullptr);
  // The dependent window is already open when the value changes, so the copy made at opening
  // cannot supply it. It has to arrive through RedrawTraces.
  w.Interp().vars[1] = {2.5L, 0};
  w.RedrawTraces(1);
  EXPECT_EQ(d->Interp().vars[1].re, 2.5L);
}

// Follows one dependent window through opening, a repeated command, both ways of closing and
// showing again. The pointer d is used throughout, which works because closing hides the window
// and does not destroy it.
TEST(DependentWindow3D, OpensOnceHidesOnCloseAndShowsAgain) {
  Plot3DWin w;
  // Set before the dependent window exists, so finding 7 there shows that parameters are copied at
  // opening.
  w.Interp().vars[3] = {7, 0};
  ASSERT_TRUE(w.Command(cm3::kDependentWindow));
  TPlotSWin* d = w.DependentWindow();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->IsVisible());
  EXPECT_EQ(d->Document().FileName(), "animlink.kv2.kv3");
  EXPECT_EQ(d->Interp().vars[3].re, 7);
  // "&Cerrar" stands on the menu bar itself, after the eighth entry.
  const QList<QAction*> bar = d->Menu()->Bar().actions();
  // Stops the test if the bar is too short, since the next lines index it at that position.
  ASSERT_GT(bar.size(), TPlotSWin::kCloseItemPosition);
  EXPECT_EQ(bar[TPlotSWin::kCloseItemPosition]->data().toInt(), cm3::kCloseDependent);
  EXPECT_EQ(bar[TPlotSWin::kCloseItemPosition]->text(), QString("&Cerrar"));

  ASSERT_TRUE(w.Command(cm3::kDependentWindow));
  EXPECT_EQ(w.DependentWindow(), d);
  // Gives the dependent window a record, so that the empty inventory after closing proves
  // something.
  ASSERT_TRUE(d->AddItem(301, 0, 1));
  ASSERT_TRUE(d->Command(cm3::kCloseDependent));
  EXPECT_FALSE(d->IsVisible());
  EXPECT_FALSE(d->IsDestroyed());
  EXPECT_EQ(d->Inventory().LastUsed(), -1);  // hiding empties its document
  // The frame's own close hides it as well.
  ASSERT_TRUE(w.Command(cm3::kDependentWindow));
  EXPECT_EQ(w.DependentWindow(), d);
  EXPECT_TRUE(d->IsVisible());
  d->CloseRequested();
  EXPECT_FALSE(d->IsVisible());
  EXPECT_FALSE(d->IsDestroyed());
  ASSERT_TRUE(w.Command(cm3::kDependentWindow));
  EXPECT_TRUE(d->IsVisible());
}

// A code holds two parameter numbers as hundreds and units. 1203 links 12 to the upper end of the
// first range and 3 to the lower, so L becomes 2 and C becomes 0.5. 405 does the same with 4 and 5
// on the second range. Both parameters get the whole range as bounds, and a code of 0 links
// nothing.
TEST(DependentWindow3D, LinkCodesGiveTheirParametersTheRanges) {
  struct Case {
    long double code1, code2;
    int slot;
    long double value, low, high;
  } cases[] = {
      {1203, 0, 12, 2.0L, 0.5L, 2.0L},  // L := B
      {1203, 0, 3, 0.5L, 0.5L, 2.0L},   // C := A
      {0, 405, 5, -1.0L, -1.0L, 4.0L},  // E := C
      {0, 405, 4, 4.0L, -1.0L, 4.0L},   // D := E
  };
  for (const Case& c : cases) {
    Plot3DWin owner;
    TPlotSWin d(&owner, "surfrev.kv3");
    // d is a local variable, so the window must not delete itself when it closes. Turning off
    // reading and writing of settings keeps the result independent of any settings file and leaves
    // none behind.
    d.SetDeleteOnClose(false);
    d.Settings().SetReadsAtSetup(false);
    d.Settings().SetWritesAtClose(false);
    d.Create();
    ASSERT_TRUE(d.AddItem(307, 0, 1));
    const int i = d.Inventory().LastUsed();
    SurfaceLinks links;
    links.code1 = c.code1;
    links.code2 = c.code2;
    links.first = {0.5L, 2.0L};
    links.second = {-1.0L, 4.0L};
    WriteSurfaceLinks(d.Example(i), links);
    // Starts from values no case expects, so a parameter that is not set shows up, and so does an
    // imaginary part that is not cleared.
    d.Interp().vars[c.slot] = {99, 99};
    d.LinkSurface(static_cast<std::int16_t>(i));
    EXPECT_EQ(d.Interp().vars[c.slot].re, c.value) << c.slot;
    EXPECT_EQ(d.Interp().vars[c.slot].im, 0) << c.slot;
    EXPECT_EQ(d.Interp().lowerBounds[static_cast<std::size_t>(c.slot)].re, c.low) << c.slot;
    EXPECT_EQ(d.Interp().upperBounds[static_cast<std::size_t>(c.slot)].re, c.high) << c.slot;
    // No other parameter moved.
    EXPECT_EQ(d.Interp().vars[7].re, 0);
  }
}

TEST(DependentWindow3D, AddedSurfacesAreFamiliesOfTheirGrid) {
  Plot3DWin owner;
  TPlotSWin d(&owner, "secciones.kv3");
  d.SetDeleteOnClose(false);
  d.Settings().SetReadsAtSetup(false);
  d.Settings().SetWritesAtClose(false);
  d.Create();
  // The last argument packs both grid counts: the low 16 bits give M = 1 and the part above gives
  // N = 40. The first range belongs to t and the second to u, which is stored as the y part of the
  // domain.
  const std::int16_t i = d.AddParametricSurface("u", "t", "0.0", {0, 1}, {-2, 3}, 1 + 65536 * 40);
  ASSERT_EQ(i, 0);
  const ExmpRec& r = d.Example(i);
  EXPECT_EQ(r.kind, 303);
  EXPECT_EQ(GridFields(r).M(), 1);
  EXPECT_EQ(GridFields(r).N(), 40);
  EXPECT_EQ(r.domainLow.y, -2);
  EXPECT_EQ(r.domainHigh.y, 3);
  EXPECT_EQ(r.sweepOn, 1);
  // The vertex at t = 1, u = 3 is (3, 1, 0).
  EXPECT_EQ(r.points[41 + 40].x, 3);
  // Each row along u has N + 1 = 41 vertices. Index 41 + 40 skips the row at t = 0 and takes the
  // last vertex of the row at t = 1, which is the last of the grid's 82.
  EXPECT_EQ(r.points[41 + 40].y, 1);
  // Grid counts the buffers cannot hold add nothing.
  EXPECT_EQ(d.AddParametricSurface("u", "t", "0", {0, 1}, {0, 1}, 100 + 65536 * 100), -1);
  // A count of zero is refused just like counts that are too large, and neither refusal leaves a
  // half-made record in the inventory.
  EXPECT_EQ(d.AddParametricSurface("u", "t", "0", {0, 1}, {0, 1}, 0 + 65536 * 10), -1);
  EXPECT_EQ(d.Inventory().LastUsed(), 0);
}

// A window whose 3D tool dialogs are stand-ins: the trace dialog a list of
// the curves, the others a small template.
class ToolsWin : public Plot3DWin {
 public:
  ToolsWin() : Plot3DWin(false) {}

 protected:
  // The trace dialog is a working list of kind 304, with -1 ending the list of kinds. The other
  // tools need only to open and close here, so one small template serves them all.
  std::unique_ptr<TDlg> MakeTool3Dialog(Tool3 slot) override {
    if (slot == Tool3::TraceCurves) return std::make_unique<TComboDlg>(*this, "ARCLEN", nullptr, TComboDlg::KindList{304, -1});
    return std::make_unique<TDlg>(this, "ONEINPUT");
  }
};

TEST(ToolDialogs3D, RefillOnEveryInventoryChange) {
  ToolsWin w;
  w.Add(304, {"t", "t", "t"});
  auto* trace = dynamic_cast<TComboDlg*>(w.OpenTool3Dialog(Tool3::TraceCurves));
  ASSERT_NE(trace, nullptr);
  w.RefreshToolDialogs(true);
  // ComboIndexOf takes a record's index and gives its row in the list. The point added next is
  // record 1 but gets no row, so the second curve, record 2, stands in row 1.
  EXPECT_EQ(trace->ComboIndexOf(0), 0);
  // A point a tool marks is a record like any other: the lists follow.
  w.Add(309, {"1", "1", "1"});
  w.RefreshToolDialogs(true);
  const int second = w.Add(304, {"t", "2t", "t"});
  w.RefreshToolDialogs(true);
  EXPECT_EQ(trace->ComboIndexOf(static_cast<std::int16_t>(second)), 1);
}

// Four tools are opened over a surface, a curve and an ODE. Deleting the curve must close the two
// that cannot do without it, while the line integral still has the ODE and the levels still have
// the surface.
TEST(ToolDialogs3D, CloseWhenTheKindsTheyNeedAreGone) {
  ToolsWin w;
  w.Add(301, {});
  const int curve = w.Add(304, {});
  w.Add(310, {});
  for (Tool3 t : {Tool3::TraceCurves, Tool3::CurveSurface, Tool3::LineIntegral, Tool3::Levels})
    ASSERT_NE(w.OpenTool3Dialog(t), nullptr);
  // The inventory's "borrar" closes them, as in a plane window.
  w.DeleteItems({static_cast<std::int16_t>(curve)});
  w.RemoveItemSymbols();
  EXPECT_EQ(w.Tool3Dialog(Tool3::TraceCurves), nullptr);
  EXPECT_EQ(w.Tool3Dialog(Tool3::CurveSurface), nullptr);
  EXPECT_NE(w.Tool3Dialog(Tool3::LineIntegral), nullptr);  // the ODE is still there
  EXPECT_NE(w.Tool3Dialog(Tool3::Levels), nullptr);
  // With true the dialogs close whatever the inventory holds: the surface that kept the levels
  // dialog open is still there.
  w.CloseToolDialogs(true);
  EXPECT_EQ(w.Tool3Dialog(Tool3::Levels), nullptr);

  // A surface of revolution alone keeps no slicer.
  ToolsWin revolution;
  revolution.Add(307, {});
  ASSERT_NE(revolution.OpenTool3Dialog(Tool3::Slicer), nullptr);
  // With false a dialog closes only when its kinds are lacking. The menu rule allows kSlicer for a
  // lone 307, but this rule is stricter and closes the slicer.
  revolution.CloseToolDialogs(false);
  EXPECT_EQ(revolution.Tool3Dialog(Tool3::Slicer), nullptr);
}

// The picture pasted under the 3D picture shows at once, and goes at once
// when it is cut.
TEST(Window3D, APastedBitmapShowsAtOnceAndGoesWhenCut) {
  Plot3DWin w;
  w.Add3(kind::Surface, {"", "", "x*y"}, {-1, 1}, {-1, 1});
  kvtest::ExpectPastedBitmapShowsAtOnceAndGoesWhenCut(w);
}

}  // namespace
