// The "&Una" and "&Dos" commands of the 2D curve window: which are gray,
// one dialog per tool, the dialogs following the inventory, fill window
// and the view operations on implicit curves.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "math/KindTable.h"
#include "platform/DialogScript.h"
#include "plot/ExmpKind.h"
#include "plot/PlotOptionCommands.h"
#include "plot/TFnListDlg.h"
#include "plot2d/NewCurveKinds.h"
#include "plot2d/TPlotCWin.h"
#include "plot2d_test_window.h"
#include "tools/TEvolDlg.h"
#include "tools/TExtrDlg.h"
#include "tools/TInterCCDlg.h"
#include "tools/TIntervalDlgs.h"
#include "tools/TPlotAWin.h"
#include "tools/TRiemDlg.h"
#include "tools/TRoulDlg.h"
#include "tools/TSectionDlg.h"
#include "tools/TShadeDlg.h"
#include "tools/TSurfDlg.h"
#include "tools/TTraceDlg.h"
#include "tools/TTransformDlg.h"
#include "tools/TZeroDlg.h"

namespace {

using kvtest::Plot2DWin;

// Deletes example `gone` as the inventory dialog does: the delete, which
// renumbers every reference, then the refresh after a removal.
void DeleteExample(Plot2DWin& w, int gone) {
  w.DeleteItems({static_cast<std::int16_t>(gone)});
  // The refresh comes second so that the dialogs are rebuilt from the renumbered records.
  w.RemoveItemSymbols();
}

TEST(AnalysisCommands, ToolsAreGrayWithoutTheKindsTheyNeed) {
  Plot2DWin w(false);
  // The inventory grows one kind at a time below, and after each addition the test checks which of
  // these commands have become available.
  const int tools[] = {kCmZeros, kCmExtremes, kCmIntersection, kCmRedraw};
  for (int id : tools) EXPECT_FALSE(w.IsCommandEnabled(id)) << id;
  // Filling the window needs no curve; on an empty inventory it simply leaves the view as it is,
  // as a later test checks.
  EXPECT_TRUE(w.IsCommandEnabled(kCmFillWindow));

  // The strings fill the record's text slots in order. The first two are empty here because an
  // implicit curve keeps its equation in the third.
  w.Add(kind::Implicit, {"", "", "x^2+y^2-1"});
  EXPECT_FALSE(w.IsCommandEnabled(kCmZeros));
  EXPECT_FALSE(w.IsCommandEnabled(kCmExtremes));
  EXPECT_TRUE(w.IsCommandEnabled(kCmIntersection));
  EXPECT_TRUE(w.IsCommandEnabled(kCmRedraw));
  // The polar curve brings extremes but still no zeros, which wait for the explicit curve.
  w.Add(kind::Polar, {"", "", "1"}, 0, 6);
  EXPECT_TRUE(w.IsCommandEnabled(kCmExtremes));
  EXPECT_FALSE(w.IsCommandEnabled(kCmZeros));
  w.Add(kind::Explicit, {"", "x"});
  EXPECT_TRUE(w.IsCommandEnabled(kCmZeros));

  EXPECT_TRUE(w.IsCommandEnabled(kCmExplicit));
  // Moving the last-used index to the last slot makes the inventory count as full without adding a
  // record for every slot.
  w.Inventory().SetLastUsed(w.Inventory().LastSlot());  // a full inventory: no new curves
  EXPECT_FALSE(w.IsCommandEnabled(kCmExplicit));
  // Three records were added, so index 2 is the true last one again.
  w.Inventory().SetLastUsed(2);
}

// Each tool dialog offers the plane kinds whose rows answer its tool's
// question (the transformations: those their table carries), and only those.
TEST(AnalysisCommands, EachToolDialogOffersTheKindsOfItsTool) {
  Plot2DWin w;
  // These two curves are enough to enable every command in the table below, so one window serves
  // all the cases.
  w.Add(kind::Explicit, {"", "x"});
  w.Add(kind::Polar, {"", "", "1"}, 0, 6);
  using Kinds = std::vector<int>;
  using Test = std::function<bool(const kind::KindRow&)>;
  // The bit is captured by value because the predicate outlives the call that makes it.
  const auto answering = [](std::uint32_t bit) -> Test {
    return [bit](const kind::KindRow& r) { return kind::Answers(r, bit) && r.domain == kind::Domain::Plane; };
  };
  // Intersection is decided by the crossing form in the kind's row, not by a tool bit.
  const Test crossing = [](const kind::KindRow& r) {
    return r.domain == kind::Domain::Plane && r.crossing != kind::CrossingForm::None;
  };
  // Reflection and rotation share this test; translation has one of its own.
  const Test reflected = [](const kind::KindRow& r) { return TPlotAWin::CanReflect(r.code); };
  const Test translated = [](const kind::KindRow& r) { return TPlotAWin::CanTranslate(r.code); };
  // The dialog is fetched through a function because it is looked up after its command has run,
  // not while the table is being built.
  const struct {
    int command;
    std::function<const TComboDlg*()> dialog;
    Test offers;
  } kCases[] = {
      {kCmZeros, [&] { return w.ZeroDialog(); }, answering(kind::tool::Zeros)},
      {kCmExtremes, [&] { return w.ExtremesDialog(); }, answering(kind::tool::Curve)},
      {kCmIntersection, [&] { return w.IntersectionDialog(); }, crossing},
      {kCmTrace, [&] { return w.TraceDialog(); }, answering(kind::tool::Curve)},
      {kCmReflect, [&] { return w.ReflectDialog(); }, reflected},
      {kCmRotate, [&] { return w.RotateDialog(); }, reflected},
      {kCmTranslate, [&] { return w.TranslateDialog(); }, translated},
      {kCmCycloids, [&] { return w.RouletteDialog(); }, answering(kind::tool::Curve)},
      {kCmEvolute, [&] { return w.EvoluteDialog(); }, answering(kind::tool::Curve)},
      {kCmShade, [&] { return w.ShadeDialog(); }, answering(kind::tool::Graph)},
      {kCmIntegral, [&] { return w.RiemannDialog(); }, answering(kind::tool::Graph)},
      {kCmSectorArea, [&] { return w.SectorDialog(); }, answering(kind::tool::Curve)},
      {kCmRevolutionVolume, [&] { return w.RevolveDialog(); }, answering(kind::tool::Curve)},
      {kCmSurfaceOfRevolution, [&] { return w.SurfaceDialog(); }, answering(kind::tool::Revolved)},
      {kCmSectionSolid, [&] { return w.SectionDialog(); }, answering(kind::tool::Graph)},
      {kCmTwoCurveVolume, [&] { return w.TwoVolumeDialog(); }, answering(kind::tool::Graph)},
  };
  for (const auto& c : kCases) {
    // Names the command in the message of any failure inside this pass.
    SCOPED_TRACE(c.command);
    ASSERT_TRUE(w.Command(c.command));
    const TComboDlg* d = c.dialog();
    ASSERT_NE(d, nullptr);
    Kinds offered, expected;
    // Asks the dialog about every code its mask can hold, so a kind offered by mistake is caught
    // as well as one left out. The codes come out in ascending order, and the comparison below
    // depends on the order.
    for (int k = 0; k < TComboDlg::kKindMaskSize; ++k)
      if (d->AcceptsKind(static_cast<std::uint16_t>(k))) offered.push_back(k);
    for (std::uint16_t k : kind::KindsWhere(c.offers)) expected.push_back(k);
    // Without this, a predicate that matched nothing would agree with a dialog that offers
    // nothing.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(offered, expected);
  }
}

TEST(AnalysisCommands, InitialValueCommandsNeedARecordOfTheirKind) {
  Plot2DWin w;
  const int ivp[] = {kCmIvp10, kCmIvp11, kCmIvp12};
  for (int id : ivp) EXPECT_FALSE(w.IsCommandEnabled(id)) << id;
  EXPECT_FALSE(w.IsCommandEnabled(MouseModeCommand(MouseMode::Trajectories)));
  // One trajectory record turns on the first of the three commands and leaves the other two gray,
  // so each command looks for its own kind.
  w.Add(kind::Trajectory, {"y", "-x"});
  // Adding a record directly in the test is followed by an explicit refresh, before the state of
  // the commands is asked.
  w.RefreshToolDialogs(false);
  EXPECT_TRUE(w.IsCommandEnabled(kCmIvp10));
  EXPECT_FALSE(w.IsCommandEnabled(kCmIvp11));
  EXPECT_FALSE(w.IsCommandEnabled(kCmIvp12));
  // The trajectories mode wants a shown initial-value dialog with a record.
  EXPECT_FALSE(w.IsCommandEnabled(MouseModeCommand(MouseMode::Trajectories)));
  // Running the command shows the dialog with that record, which is the condition the mouse mode
  // was still lacking.
  ASSERT_TRUE(w.Command(kCmIvp10));
  EXPECT_TRUE(w.IsCommandEnabled(MouseModeCommand(MouseMode::Trajectories)));
}

TEST(AnalysisCommands, TheCommandAgainSearchesAgainInTheSameDialog) {
  Plot2DWin w;
  // The zeros are -1 and 1, so the text in the dialog tells the first search from the second.
  w.Add(kind::Explicit, {"", "x^2-1"});
  ASSERT_TRUE(w.Command(kCmZeros));
  TZeroDlg* first = w.ZeroDialog();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsVisible());
  EXPECT_EQ(first->GetText(TZeroDlg::kResultText), w.FormatNumber(-1.0L));
  ASSERT_TRUE(w.Command(kCmZeros));
  // The same pointer shows that the second command went on with the open dialog instead of making
  // another; the result then moves from -1 to 1.
  EXPECT_EQ(w.ZeroDialog(), first);
  EXPECT_EQ(first->GetText(TZeroDlg::kResultText), w.FormatNumber(1.0L));

  ASSERT_TRUE(w.Command(kCmExtremes));
  // A second search for extremes must leave the dialog open.
  ASSERT_TRUE(w.Command(kCmExtremes));
  ASSERT_TRUE(w.ExtremesDialog());
  ASSERT_TRUE(w.Command(kCmIntersection));
  ASSERT_TRUE(w.IntersectionDialog());
}

TEST(AnalysisCommands, AMarkedPointLeavesTheDialogsWhereTheyWere) {
  Plot2DWin w;
  w.Add(kind::Explicit, {"", "x^2-1"});
  ASSERT_TRUE(w.Command(kCmZeros));
  TZeroDlg& d = *w.ZeroDialog();
  // Marking the point adds a record, which changes the inventory while the dialog is open.
  ASSERT_TRUE(d.Press(TZeroDlg::kCmPlotPoint));
  EXPECT_EQ(w.Example(w.Inventory().LastUsed()).kind, kind::Point);
  // A second search would have moved on to 1, so the unchanged -1 is the proof.
  EXPECT_EQ(d.GetText(TZeroDlg::kResultText), w.FormatNumber(-1.0L));  // not searched again
}

TEST(AnalysisCommands, AMarkedPointTakesTheWindowsMarkerStyle) {
  // Both styles are tried, so a marker that always used one fixed value would fail in one of the
  // passes.
  for (std::int16_t style : {0, 1}) {
    Plot2DWin w;
    w.Pens().SetMarker(style);
    w.AddMarkedPoint(0.5L, 2.0L);
    // The new point takes the next free slot, so the last-used index finds it.
    const ExmpRec& p = w.Example(w.Inventory().LastUsed());
    EXPECT_EQ(p.kind, kind::Point);
    EXPECT_EQ(p.pen.c, style);  // a positive style draws a hollow marker
  }
}

TEST(AnalysisCommands, AfterAMarkedPointADialogStillFollowsADelete) {
  Plot2DWin w;
  w.Add(kind::Explicit, {"", "x+3"});
  w.Add(kind::Explicit, {"", "x^2-1"});
  ASSERT_TRUE(w.Command(kCmZeros));
  TZeroDlg& d = *w.ZeroDialog();
  // Entry 1 of the combo is x^2-1, which is also record 1 at this moment. The first curve is there
  // to be deleted in front of it.
  ASSERT_TRUE(d.UserSelect(TComboDlg::kComboId, {1}));
  // The point becomes record 2. After the delete x^2-1 is record 0 and the point is record 1.
  ASSERT_TRUE(d.Press(TZeroDlg::kCmPlotPoint));
  DeleteExample(w, 0);
  ASSERT_TRUE(w.ZeroDialog());
  EXPECT_EQ(d.ChosenRecord(), 0);
  // The number alone could be right by chance, so the text confirms that the dialog still holds
  // the same curve.
  EXPECT_EQ(w.Example(d.ChosenRecord()).text[TextY], "x^2-1");
  EXPECT_EQ(d.LastEntry(), 0);  // the point record is not listed
  // The search goes on from the zero at -1 to the one at 1, so the delete did not throw away the
  // dialog's place.
  ASSERT_TRUE(d.Press(TZeroDlg::kCmNext));
  EXPECT_EQ(d.GetText(TZeroDlg::kResultText), w.FormatNumber(1.0L));
}

TEST(AnalysisCommands, AShownInventoryFollowsEveryChange) {
  Plot2DWin w;
  w.Add(kind::Explicit, {"", "x+3"});
  w.ShowInventoryDialog();
  TFnListDlg& inventory = *w.InventoryDialog();
  // Asks the list anew at each call, so the same helper serves before and after every change.
  auto rows = [&] { return inventory.ListCount(TFnListDlg::kList); };
  ASSERT_EQ(rows(), 1);

  // A new curve from the menu is listed and selected.
  platform::DialogScript script([](const std::string& m) { ADD_FAILURE() << m; });
  // The answers are queued before the command, because the curve's dialog is played through while
  // the command runs.
  script.Expect("EQUA201").SetText(212, "x^2-1").Press(1);
  ASSERT_TRUE(w.Command(kCmExplicit));
  ASSERT_EQ(rows(), 2);
  // The selection moves to the new record 1 and leaves record 0 unselected.
  EXPECT_EQ(inventory.SelectedExamples(), std::vector<std::int16_t>{1});

  // So is a point marked from a search dialog.
  ASSERT_TRUE(w.Command(kCmZeros));
  ASSERT_TRUE(w.ZeroDialog()->UserSelect(TComboDlg::kComboId, {1}));
  ASSERT_TRUE(w.ZeroDialog()->Press(TZeroDlg::kCmPlotPoint));
  // Curves 0 and 1 are followed by the marked point as record 2.
  ASSERT_EQ(w.Inventory().LastUsed(), 2);
  ASSERT_EQ(rows(), 3);
  EXPECT_EQ(inventory.SelectedExamples(), std::vector<std::int16_t>{2});

  // A delete leaves no line of the record that is gone.
  DeleteExample(w, 0);
  ASSERT_EQ(rows(), 2);
  // The text of record 0 is built afresh and compared with the line on show, so a line left over
  // from the deleted curve would differ.
  EXPECT_EQ(inventory.LineOf(0), inventory.ListText(TFnListDlg::kList, 0));
  EXPECT_NE(inventory.ListText(TFnListDlg::kList, 0).find("x^2-1"), std::string::npos);
}

TEST(AnalysisCommands, DialogsCloseWhenTheirKindsAreGone) {
  Plot2DWin w;
  w.Add(kind::Explicit, {"", "x^3-3x"});
  // The parametric curve has extremes and can take part in intersections, but it has no use in the
  // zeros dialog. That difference decides which dialogs survive the delete.
  w.Add(kind::Parametric, {"cos(t)", "sin(t)"}, 0, 6);
  ASSERT_TRUE(w.Command(kCmZeros));
  ASSERT_TRUE(w.Command(kCmExtremes));
  ASSERT_TRUE(w.Command(kCmIntersection));
  DeleteExample(w, 0);
  EXPECT_FALSE(w.ZeroDialog());
  ASSERT_TRUE(w.ExtremesDialog());
  // The dialog's earlier explicit curve is gone, so it has moved on to the one that remains.
  EXPECT_EQ(w.ExtremesDialog()->ChosenKind(), kind::Parametric);
  // A single remaining curve is enough to keep this dialog open.
  EXPECT_TRUE(w.IntersectionDialog());
  // This closes the dialogs even though a curve they accept is still in the inventory.
  w.CloseToolDialogs(true);  // a new document
  EXPECT_FALSE(w.ExtremesDialog());
  EXPECT_FALSE(w.IntersectionDialog());
}

TEST(AnalysisCommands, FillWindowFitsTheCurves) {
  Plot2DWin w;
  // A single point has no extent, so the window cannot be scaled from it; the view becomes a
  // square reaching 5.15 to each side of (1, 2), for example from -4.15 to 6.15 in x.
  w.Add(kind::Point, {"1", "2"});
  ASSERT_TRUE(w.Command(kCmFillWindow));
  const LdRect& box = w.View().Limits();
  EXPECT_NEAR(static_cast<double>(box.xmin), 1 - 5.15, 1e-9);
  EXPECT_NEAR(static_cast<double>(box.xmax), 1 + 5.15, 1e-9);
  EXPECT_NEAR(static_cast<double>(box.ymin), 2 - 5.15, 1e-9);
  EXPECT_NEAR(static_cast<double>(box.ymax), 2 + 5.15, 1e-9);

  Plot2DWin empty;
  // Held as a copy, so that the command cannot change the values it is compared with.
  const LdRect before = empty.View().Limits();
  // With nothing to fit the command still counts as handled, but the limits stay exactly as they
  // were.
  ASSERT_TRUE(empty.Command(kCmFillWindow));
  EXPECT_EQ(empty.View().Limits().xmin, before.xmin);
  EXPECT_EQ(empty.View().Limits().ymax, before.ymax);
}

TEST(AnalysisCommands, ZoomingTracesImplicitCurvesAgainOnlyWithTheFlag) {
  Plot2DWin w;
  const int i = w.Add(kind::Implicit, {"", "", "x^2+y^2-1"});
  // An empty entry stands in for a traced curve: its presence shows that the old trace was kept,
  // its absence that it was dropped.
  w.Example(i).defList.emplace_back();
  w.Zoom(true);
  EXPECT_EQ(w.Example(i).defList.size(), 1u);
  // Running the command turns the setting on; the same zoom that kept the entry before now clears
  // it.
  ASSERT_TRUE(w.Command(kCmImplicitAutoRecompute));
  EXPECT_TRUE(w.ImplicitAutoRecompute());
  w.Zoom(true);
  EXPECT_TRUE(w.Example(i).defList.empty());
  EXPECT_EQ(w.Example(i).flags[3], 1);
  EXPECT_EQ(w.Example(i).flags[7], 1);
}

TEST(AnalysisCommands, AnUnlockedIntervalFollowsTheView) {
  Plot2DWin w;
  // This curve is added without an interval, the next one with -1 to 1 and then locked, so one
  // zoom shows both behaviours.
  const int loose = w.Add(kind::Explicit, {"", "x"});
  const int locked = w.Add(kind::Explicit, {"", "x"}, -1, 1);
  w.Example(locked).lockInterval = 1;
  w.Zoom(true);
  // Read after the zoom, because the unlocked interval has to match the new limits.
  const LdRect& box = w.View().Limits();
  EXPECT_EQ(w.Example(loose).domainLow.x, box.xmin);
  EXPECT_EQ(w.Example(loose).domainHigh.x, box.xmax);
  // The locked interval keeps its exact ends whatever the view does.
  EXPECT_EQ(w.Example(locked).domainLow.x, -1.0L);
  EXPECT_EQ(w.Example(locked).domainHigh.x, 1.0L);
}

}  // namespace
