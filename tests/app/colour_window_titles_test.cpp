// The colour-table window as each of its openers shows it: the colour
// commands of the 2D, 3D and guessing windows and the colour buttons of the
// tool and equation dialogs. Each titles it by what it colours and hands it
// the repaint code its window answers.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/Codepage.h"
#include "platform/DialogScript.h"
#include "plot/EquationControls.h"
#include "plot/ExmpKind.h"
#include "plot2d/TPlotCWin.h"
#include "plot2d/TPlotGWin.h"
#include "shell/TColWin.h"
#include "sweep_windows.h"
#include "tools/TCentroidDlg.h"
#include "tools/TManyPtDlg.h"
#include "tools/TPtListDlg.h"

namespace {

constexpr int kCmColourSlot = 200;  // commands 200 + k choose the colour of slot k
constexpr int kPicture = TPlotWin::kRepaintPicture;
constexpr int kOverlays = TPlotWin::kRepaintOverlays;

// Opens a tool's dialog for the given kinds and presses one of its buttons. A failed ASSERT leaves
// only this helper, so the calling test still goes on to look for the colour window.
void PressInTool(TPlot11Win& w, ToolDialogSlot slot, const KindList& kinds, int button) {
  TDlg* d = w.OpenToolSlot(slot, kinds);
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(d->Press(button));
}

// One row of the test: the launcher kind to create, the action that must leave its colour window
// open, and the title (in UTF-8) and repaint code then expected.
struct Opener {
  const char* name;
  const char* window;
  std::function<void(TPlot11Win&)> open;
  const char* title;
  int repaint;
};

// Each row gets a window of its own, so a colour window left by an earlier opener cannot satisfy a
// later row.
TEST(ColourWindowOpeners, EachTitlesItByWhatItColoursAndGetsItsRepaintCode) {
  const Opener openers[] = {
      {"2D fondo", kKindPlot2D, [](TPlot11Win& w) { w.Command(kCmColourSlot); }, "color", TPlotWin::kRepaintBackground},
      {"2D tangente", kKindPlot2D, [](TPlot11Win& w) { w.Command(kCmColourSlot + 4); }, "tangente", kOverlays},
      {"2D secantes", kKindPlot2D, [](TPlot11Win& w) { w.Command(kCmColourSlot + 5); }, "secantes", kOverlays},
      {"3D tangente", kKindPlot3D, [](TPlot11Win& w) { w.Command(kCmColourSlot + 4); }, "tangente", kOverlays},
      {"3D secantes", kKindPlot3D, [](TPlot11Win& w) { w.Command(kCmColourSlot + 5); }, "secantes", kOverlays},
      {"3D Frenet", kKindPlot3D, [](TPlot11Win& w) { w.Command(kCmColourSlot + 9); }, "Frenet", kOverlays},
      {"3D Frenet (6)", kKindPlot3D, [](TPlot11Win& w) { w.Command(kCmColourSlot + 6); }, "Frenet", kOverlays},
      {"adivinar curva", kKindGuess, [](TPlot11Win& w) { w.Command(kCmColourSlot + TPlotGWin::kHiddenSlot); }, "color",
       TPlotGWin::kRepaintHidden},
      {"adivinar", kKindGuess, [](TPlot11Win& w) { w.Command(kCmColourSlot + TPlotGWin::kGuessSlot); }, "adivinar",
       TPlotGWin::kRepaintGuess},
      {"asíntotas", kKindGuess, [](TPlot11Win& w) { w.Command(kCmColourSlot + TPlotGWin::kAsymptoteSlot); },
       "asíntotas", TPlotGWin::kRepaintAsymptotes},
      {"centroide", kKindPlot2D,
       [](TPlot11Win& w) {
         PressInTool(w, ToolDialogSlot::Inequalities, {kind::Implicit, -1}, TCentroidDlg::kCmColour);
       },
       "color", kPicture},
      {"lista de puntos", kKindPlot2D,
       [](TPlot11Win& w) {
         PressInTool(w, ToolDialogSlot::PointList, {kind::Explicit, -1}, TPtListDlg::kCmColor);
       },
       "puntos", kPicture},
      {"muchos puntos 2D", kKindPlot2D,
       [](TPlot11Win& w) { PressInTool(w, ToolDialogSlot::ManyPoints, {-1}, TManyPtDlg::kCmColor); }, "puntos",
       kPicture},
      {"muchos puntos 3D", kKindPlot3D,
       [](TPlot11Win& w) { PressInTool(w, ToolDialogSlot::ManyPoints, {-1}, TManyPtDlg::kCmColor); }, "puntos",
       kPicture},
      {"ecuación", kKindPlot2D,
       [](TPlot11Win& w) {
         // Gives the equation dialog a record to edit; the inventory's last used index is what is
         // passed to it below.
         w.AddItem(kind::Explicit, -1, 1, "", "x");
         // Must exist before RunEquationDialog, because the dialog is answered from this script; a
         // problem the script reports becomes a test failure.
         platform::DialogScript script([](const std::string& m) { ADD_FAILURE() << m; });
         // Both presses happen while the dialog runs, but the loop looks for the colour window
         // only after RunEquationDialog has returned, so the window has to outlive the dialog.
         script.Expect(EquationTemplate(kind::Explicit)).Do([](platform::Dialog& d) { d.Press(208); }).Press(2);
         w.RunEquationDialog(w.Inventory().LastUsed());
         EXPECT_TRUE(script.Done());
       },
       "curva", kPicture},
  };
  // Declared outside the loop so that it outlasts every window the rows create and close.
  kvtest::ScratchSettings settings;
  for (const Opener& o : openers) {
    platform::Window* made = kvtest::MakeLauncherWindow(o.window, "colores");
    auto* w = dynamic_cast<TPlot11Win*>(made);
    ASSERT_NE(w, nullptr) << o.name;
    kvtest::ShowForSweep(*w);
    o.open(*w);
    TColWin* colours = w->ColorWin();
    ASSERT_NE(colours, nullptr) << o.name;
    EXPECT_TRUE(w->ColorWindowOpen()) << o.name;
    colours->UpdateWindow();
    // The title is held in code page 1252 and the table in UTF-8: the "í" of "asíntotas" is one
    // byte in the first and two in the second, so an unconverted comparison would fail.
    EXPECT_EQ(platform::Cp1252ToUtf8(colours->Title()), o.title) << o.name;
    // Tells apart rows that share a title: "color" is expected with kRepaintBackground,
    // kRepaintHidden and kPicture, depending on the opener.
    EXPECT_EQ(colours->NotifyCode(), o.repaint) << o.name;
    kvtest::CloseAfterSweep(made);
  }
}

// The guessing window's curves take the colour chosen for them at once.
TEST(ColourWindowOpeners, TheGuessingWindowsCurvesTakeTheirChosenColours) {
  kvtest::ScratchSettings settings;
  platform::Window* made = kvtest::MakeLauncherWindow(kKindGuess, "adivinar");
  auto* w = dynamic_cast<TPlotGWin*>(made);
  ASSERT_NE(w, nullptr);
  kvtest::ShowForSweep(*w);
  // Pairs a colour slot with the example record whose pen it sets. The colours differ, so 7 must
  // arrive in record 0 and 9 in record 1.
  const struct {
    int slot;
    int record;
    std::int16_t colour;
  } cases[] = {{TPlotGWin::kHiddenSlot, 0, 7}, {TPlotGWin::kGuessSlot, 1, 9}};
  // Both rows use the same window and nothing here closes the colour window between them, so the
  // second command must point it at the other slot.
  for (const auto& c : cases) {
    w->Command(kCmColourSlot + c.slot);
    // Stops the test here because the next line dereferences ColorWin().
    ASSERT_TRUE(w->ColorWindowOpen()) << c.slot;
    w->ColorWin()->SelectIndex(c.colour);
    // Read straight after SelectIndex, with no repaint or further command between, so the choice
    // itself has to write the pen.
    EXPECT_EQ(w->Example(c.record).pen.a, c.colour) << c.slot;
  }
  kvtest::CloseAfterSweep(made);
}

}  // namespace
