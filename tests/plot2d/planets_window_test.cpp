// The planets window: its default system, drawing while it integrates,
// 'S' with an exact replay, the orbital-system dialog and refused exports.
#include <gtest/gtest.h>

#include "math/Random.h"
#include "platform/Codepage.h"
#include "platform/DialogScript.h"
#include "platform/KeyPoll.h"
#include "platform/MenuBar.h"
#include "platform/MessageBox.h"
#include "plot/TFnListDlg.h"
#include "plot2d/OrbitSystem.h"
#include "plot2d/TPlotDWin.h"
#include "plot2d/TPlotXWin.h"
#include "render_window.h"
#include "shell/TColWin.h"
#include "shell/TTableWin.h"
#include "tools/PlotDocument.h"

namespace {

class PlanetsWin : public TPlotXWin {
 public:
  PlanetsWin() : TPlotXWin(nullptr, "planetas1.kv2") {
    // The tests keep this window as a local variable, so closing it must not delete it.
    SetDeleteOnClose(false);
    Settings().SetReadsAtSetup(false);
    Settings().SetWritesAtClose(false);
    platform::SetTestMode(true);
    platform::MessageLog::Clear();
    // Comes after the switches above, so that the settings files are already left alone and
    // messages already go to the log when the window is set up.
    Create();
    SetClientSize(400, 300);
  }
  // Test mode is global, so it is reset here for the tests that follow.
  ~PlanetsWin() override { platform::ResetTestMode(); }
  ExmpRec& System() { return Example(0); }
  // Drawing is also what integrates the system, so a call can change the record: a run that is
  // stopped early writes the number of steps it reached into Positions().
  kvtest::Recording Draw() {
    return kvtest::RecordDrawing([this](platform::Dc& dc) { DrawAll(dc); });
  }
  // The key is queued and not handled at once. A test presses it before drawing, and the
  // integration finds it waiting when it looks for keys.
  void PressS() { InjectKey(platform::MakeKeyEvent(Qt::Key_S, Qt::NoModifier, 'S')); }
};

// A complaint from the script is added as a failure without ending the test, so the checks after
// the dialog still run.
platform::DialogScript Script() {
  return platform::DialogScript([](const std::string& m) { ADD_FAILURE() << m; });
}

TEST(PlanetsWindow, StartsWithThreeBodiesAndDrawsTheirOrbits) {
  // The seed comes before the window because the default system is set up during construction;
  // whatever it takes from the random generator is then the same in every run.
  SeedRandom(1);
  PlanetsWin win;
  EXPECT_EQ(win.KindId(), 842);
  EXPECT_EQ(win.Settings().FileName(), "kvp.ini");
  ASSERT_EQ(win.Inventory().LastUsed(), 0);
  ExmpRec& r = win.System();
  ASSERT_EQ(r.kind, orbit::kKind);
  EXPECT_EQ(OrbitalFields(r).BodyCount(), 3);
  OrbitalFields(r).Positions() = 40;
  const kvtest::Recording rec = win.Draw();
  EXPECT_EQ(OrbitalFields(r).Positions(), 40);
  // each body leaves a trail of segments in its own colour
  for (int b = 0; b < 3; ++b) {
    // Bodies 0, 1 and 2 have the colour indices 4, 5 and 6.
    const platform::ColorRef ink = win.GetColor(win.ValidColorIndex(static_cast<std::int16_t>(4 + b)));
    EXPECT_GE(rec.LinesOf(ink).size(), 30u) << b;
  }
  EXPECT_EQ(rec.discs.size(), 6u);  // start and end of each body
}

TEST(PlanetsWindow, StopWithSKeepsTheStepsAndRepaintsTheSame) {
  SeedRandom(3);
  PlanetsWin win;
  ExmpRec& r = win.System();
  OrbitalFields(r).WindowLimit() = 0;
  // With this step count the run is open-ended, and the waiting key is what stops it.
  OrbitalFields(r).Positions() = orbit::kManySteps;
  win.PressS();
  const kvtest::Recording first = win.Draw();
  const long double steps = OrbitalFields(r).Positions();
  EXPECT_GE(steps, 1);
  // The exact count depends on when the key is noticed, so only a range is checked: at least one
  // step, and far fewer than an open run would make.
  EXPECT_LT(steps, 100);
  // No key is waiting now and Positions() holds the count reached, so this drawing has to replay
  // exactly those steps.
  const kvtest::Recording again = win.Draw();
  EXPECT_EQ(OrbitalFields(r).Positions(), steps);
  // Must hold before the loop, which uses one index for both recordings.
  ASSERT_EQ(again.lines.size(), first.lines.size());
  for (std::size_t k = 0; k < first.lines.size(); ++k) {
    EXPECT_EQ(again.lines[k].a.x, first.lines[k].a.x);
    EXPECT_EQ(again.lines[k].b.y, first.lines[k].b.y);
  }
}

TEST(PlanetsWindow, DialogAddsAndDeletesBodiesAndCancelRestores) {
  SeedRandom(5);
  PlanetsWin win;
  ExmpRec& r = win.System();
  // A copy taken before the dialog opens, because deleting body 1 moves this entry one place down.
  const LdPoint3 body2 = orbit::Entry(r, orbit::kStartPos + 2);
  {
    auto script = Script();
    // 791 adds a body, making four. Then entry 1 is selected, 52 deletes it, and 1 accepts, so
    // three bodies are left.
    script.Expect("EQUA219").Press(791).Select(295, {1}).Press(52).Press(1);
    EXPECT_TRUE(win.EditOrbitalSystem(0));
    EXPECT_TRUE(script.Done());
  }
  EXPECT_EQ(OrbitalFields(r).BodyCount(), 3);
  // The names move with their bodies and are not numbered again: old body 2 now stands at index 1
  // with its name and start position, and the centre of gravity is still the last entry.
  EXPECT_EQ(r.defList[1].text[3], "cuerpo 2");
  EXPECT_EQ(orbit::Entry(r, orbit::kStartPos + 1).x, body2.x);
  EXPECT_EQ(r.defList.back().text[3], "centro de gravedad");
  const std::string before = r.defList[0].text[3];
  {
    auto script = Script();
    // Renames the first body and adds two more, then cancels with 2. Both the name and the count
    // must come back.
    script.Expect("EQUA219").SetText(222, "sol").Press(791).Press(791).Press(2);
    EXPECT_FALSE(win.EditOrbitalSystem(0));
    EXPECT_TRUE(script.Done());
  }
  EXPECT_EQ(OrbitalFields(r).BodyCount(), 3);
  EXPECT_EQ(r.defList[0].text[3], before);
}

TEST(PlanetsWindow, DialogRefusesAnEmptyIntervalAndKeepsZFlat) {
  PlanetsWin win;
  auto script = Script();
  script.Expect("EQUA219")
      .Do([](platform::Dialog& d) { EXPECT_FALSE(d.IsControlVisible(213)); })
      .SetText(219, "0")
      .Press(1)
      .SetText(219, "0.01")
      .SetText(224, "0")
      .Press(1)
      .SetText(224, "10")
      .Press(1);
  // The first two presses of OK are refused, one for "0" in field 219 and one for "0" in field
  // 224. The dialog stays open each time, and the third press closes it.
  EXPECT_TRUE(win.EditOrbitalSystem(0));
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(OrbitalFields(win.System()).Interval(), 0.01L);
  // The step is the interval divided by field 224: 0.01 / 10 = 0.001. The division may round,
  // hence the tiny tolerance.
  EXPECT_NEAR(OrbitalFields(win.System()).Step(), 0.001L, 1e-18L);
}

TEST(PlanetsWindow, DeleteIsOfferedOnlyForBodiesOfALargerSystem) {
  PlanetsWin win;
  auto script = Script();
  // Entry 3 is the centre of gravity, which follows bodies 0 to 2 and cannot be deleted. Deleting
  // body 0 leaves two bodies, and from then on the button is off for a body too. The final 2
  // discards all of it.
  script.Expect("EQUA219")
      .Do([](platform::Dialog& d) { EXPECT_TRUE(d.IsControlEnabled(52)); })
      .Select(295, {3})
      .Do([](platform::Dialog& d) { EXPECT_FALSE(d.IsControlEnabled(52)); })
      .Select(295, {0})
      .Press(52)
      .Do([](platform::Dialog& d) { EXPECT_FALSE(d.IsControlEnabled(52)); })
      .Press(880)
      .ExpectText(295, "cuerpo 1 *")
      .Press(2);
  EXPECT_FALSE(win.EditOrbitalSystem(0));
  EXPECT_TRUE(script.Done());
}

TEST(PlanetsWindow, ColourButtonChoosesTheSelectedBodysColour) {
  SeedRandom(7);
  PlanetsWin win;
  ExmpRec& r = win.System();
  ASSERT_NE(win.ColorWin(), nullptr);
  // The returned step runs later, while the dialog is open, so it holds the index by value; the
  // window is held by reference and outlives the script.
  const auto choose = [&win](int index) {
    return [&win, index](platform::Dialog&) { win.ColorWin()->SelectIndex(index); };
  };
  {
    // chosen, then the choice goes with body 1 through a change of selection
    auto script = Script();
    // Colour 9 is chosen while body 1 is selected, and then the selection moves to body 0 before
    // OK. The choice must stay with body 1 and not follow the selection.
    script.Expect("EQUA219").Select(295, {1}).Press(208).Do(choose(9)).Select(295, {0}).Press(1);
    EXPECT_TRUE(win.EditOrbitalSystem(0));
    EXPECT_TRUE(script.Done());
  }
  EXPECT_EQ(r.defList[1].pen.a, 9);
  EXPECT_EQ(r.defList[0].pen.a, 4);
  // the colour window no longer writes into the dialog that is gone
  EXPECT_EQ(win.ColorWin()->SelectedIndex(), TColWin::kNoSelection);
  OrbitalFields(r).Positions() = 20;
  EXPECT_GE(win.Draw().LinesOf(win.GetColor(9)).size(), 10u);
  {
    auto script = Script();
    // The same choice for body 0, but cancelled, so its colour 4 must survive.
    script.Expect("EQUA219").Press(208).Do(choose(12)).Press(2);
    EXPECT_FALSE(win.EditOrbitalSystem(0));
    EXPECT_TRUE(script.Done());
  }
  EXPECT_EQ(r.defList[0].pen.a, 4);
}

TEST(PlanetsWindow, OwnsADependentWindowLikeThePlain2DWindow) {
  PlanetsWin win;
  // Set before the dependent window exists, to show that it starts with the current values of its
  // owner.
  win.Interp().SetVariable(1, 1.5L);
  ASSERT_TRUE(win.Command(kCmDependentWindow));
  TPlotDWin* dependent = win.DependentWindow();
  ASSERT_NE(dependent, nullptr);
  EXPECT_EQ(dependent->Interp().vars.entries[1].re, 1.5L);
  win.Interp().SetVariable(1, -2.0L);
  // After a change the owner passes variable 1 on through this call, so the dependent window is
  // checked only after it.
  win.RedrawTraces(1);
  EXPECT_EQ(dependent->Interp().vars.entries[1].re, -2.0L);
}

TEST(PlanetsWindow, NewDocumentHidesTheInventoryAndStartsAFreshSystem) {
  SeedRandom(9);
  PlanetsWin win;
  // A value the default system does not have; finding kManySteps again below proves that the
  // system was replaced and not kept.
  OrbitalFields(win.System()).Positions() = 5;
  // the system is edited from the inventory, which the menu opens
  ASSERT_NE(win.Menu(), nullptr);
  ASSERT_NE(win.Menu()->Action(kCmShowInventory), nullptr);
  ASSERT_TRUE(win.Command(kCmShowInventory));
  ASSERT_NE(win.InventoryDialog(), nullptr);
  ASSERT_TRUE(win.InventoryDialog()->IsVisible());
  win.NewFile();
  EXPECT_FALSE(win.InventoryDialog()->IsVisible());
  ASSERT_EQ(win.Inventory().LastUsed(), 0);
  ExmpRec& r = win.System();
  EXPECT_EQ(r.kind, orbit::kKind);
  EXPECT_EQ(OrbitalFields(r).BodyCount(), 3);
  EXPECT_EQ(OrbitalFields(r).Positions(), orbit::kManySteps);
  EXPECT_FALSE(win.IsModified());
}

}  // namespace

namespace {

// The table of a system lists every body and then the system's constants
// as its dialog shows them.
TEST(PlanetsWindow, TheTableListsTheBodiesAndTheSystemsConstants) {
  SeedRandom(1);
  PlanetsWin win;
  ExmpRec& r = win.System();
  // The object is const, but its methods return references into the record, so these assignments
  // change the system itself.
  const OrbitalFields system(r);
  system.Gravity() = 2.5L;
  system.Interval() = 0.004L;
  system.Positions() = 60;
  system.Calculations() = 50;
  win.OpenTable(0);
  ASSERT_NE(win.TableWindow(), nullptr);
  // The table text is in code page 1252. It is converted first so that the accented word in the
  // list below can match its UTF-8 literal.
  const std::string text = platform::Cp1252ToUtf8(win.TableWindow()->TableText());
  for (const char* body : {"cuerpo 0", "cuerpo 1", "cuerpo 2", "centro de gravedad"})
    EXPECT_NE(text.find(body), std::string::npos) << body << "\n" << text;
  // The three bodies are numbered 0 to 2, so the centre of gravity must not be listed as a fourth
  // one.
  EXPECT_EQ(text.find("cuerpo 3"), std::string::npos);
  for (const char* line : {"constante gravitacional 2.5", "intervalo 0.004", "puntos 60", "cálculos 50"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  win.TableWindow()->DestroyWindow();
}

TEST(PlanetsDocument, ImpossibleSystemsAreNotRead) {
  PlanetsWin win;
  plotdoc::PlotDocument doc;
  win.CaptureDocument(doc);
  // Writes the body to memory and reads it back with the same version; 0 means the reader accepted
  // it.
  const auto read = [](const plotdoc::PlotDocument& d) {
    ByteWriter out;
    plotdoc::WriteBody(out, d);
    ByteReader in(out.Data());
    plotdoc::PlotDocument back;
    return plotdoc::ReadBody(in, d.version, back);
  };
  // The unchanged document must pass, or the refusals below would prove nothing.
  EXPECT_EQ(read(doc), 0);
  const struct {
    std::int16_t count, origin;
    int extraEntries;
  } cases[] = {{12, 3, 9}, {1, 1, -2}, {3, 9, 0}, {3, 3, 2}, {-1, 0, -4}};
  // The default system has four entries, three bodies and the centre. The cases are too many
  // bodies (12 with 13 entries), too few (1 with 2), an origin of 9 among four entries, six
  // entries for three bodies, and a negative count with an empty list. Where only the body count
  // is wrong, the list length still fits it, so that the count itself must be refused.
  for (const auto& c : cases) {
    plotdoc::PlotDocument bad = doc;
    ExmpRec& r = bad.examples[0].record;
    r.aux[0] = c.count;
    r.aux[1] = c.origin;
    if (c.extraEntries > 0) r.defList.insert(r.defList.end(), static_cast<std::size_t>(c.extraEntries), r.defList[0]);
    if (c.extraEntries < 0) r.defList.resize(r.defList.size() - static_cast<std::size_t>(-c.extraEntries));
    EXPECT_NE(read(bad), 0) << c.count << " " << c.origin;
  }
}

}  // namespace
