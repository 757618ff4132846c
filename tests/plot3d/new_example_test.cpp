// The "&Ecua" commands of the 3D window, the meridian, the draw-all
// commands, and the two box dialogs: the record's box and the axis ends.
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "../support/recording.h"
#include "platform/Codepage.h"
#include "platform/DialogScript.h"
#include "platform/Resources.h"
#include "plot/EquationControls.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot3d/NewSurfaceKinds.h"
#include "plot3d/Plot3Commands.h"
#include "plot3d_test_window.h"

namespace {

using kvtest::Logged;
using kvtest::Plot3DWin;

// Drives the commands of the 3D plot window through scripted dialogs and checks what they leave
// behind in the window: inventory records, view, pens, captions, messages and redraw state. A test
// first queues the dialogs it expects on a script, with the texts to enter and the button to
// press, and then issues the command, because the dialogs are answered while the command is still
// running. Button 1 accepts; button 2 cancels, except in the axis dialog, where it releases the
// ends. A script reports its own problems as ordinary test failures through the callback given
// here.
platform::DialogScript Script() {
  return platform::DialogScript([](const std::string& m) { ADD_FAILURE() << m; });
}

// The defaults are compared with EXPECT_EQ, with no tolerance, so the digits matter. A pi with
// more digits could differ in the last bits wherever long double is wider than double.
constexpr long double kPi = 3.141592653589793L;
constexpr long double kTwoPi = 6.283185307179586L;

// ------------------------------------------------------------ new examples

TEST(NewExamples3D, EachCommandGivesItsKindsDefaults) {
  struct Case {
    int command;
    std::uint16_t kind;
    std::vector<std::string> texts;  // texts 0..6 as the dialog finds them
    // Each pair is the range of one parameter, x holding its low end and y its high end. The
    // cylindrical {0, 1.2} is checked as domainLow.x = 0 and domainHigh.x = 1.2, and its second
    // pair goes to the y members.
    LdPoint2 first, second;
    std::int16_t gridM, gridN;
    // In the order they open: the equation dialog first, then the box dialog for the kinds that
    // ask for one.
    std::vector<const char*> dialogs;
  };
  const Case cases[] = {
      {cm3::kNewExplicit,
       301,
       {"", "", "sin(xx+yy)/(xx+yy)"},
       {-3.141582653589793L, kPi},
       {-3.141582653589793L, kPi},
       36,
       36,
       {"EQUA301"}},
      {cm3::kNewCylindrical, 302, {"", "", "rrrcos(3t)/(1+rrrr)"}, {0, 1.2L}, {0, kTwoPi}, 36, 70, {"EQUA302"}},
      {cm3::kNewParametric,
       303,
       {"sin(u)cos(t)", "sin(u)sin(t)", "cos(u)"},
       {0, kTwoPi},
       {0, kPi},
       36,
       36,
       {"EQUA303"}},
      {cm3::kNewCurve, 304, {"cos(7t)", "sin(7t)", "t"}, {0, kTwoPi}, {0, 1}, 36, 36, {"EQUA304"}},
      {cm3::kNewImplicit, 305, {"", "", "", "", "xx+yy+zz=4"}, {0, 1}, {0, 1}, 36, 36, {"EQUA305", "AUTOBOXb"}},
      {cm3::kNewTube, 306, {"cos(7t)", "sin(7t)", "t", "0.3"}, {0, kTwoPi}, {0, kTwoPi}, 120, 16, {"EQUA306"}},
      {cm3::kNewSegment,
       308,
       {"2.54", "1.732", "2.718", "1.618", "", "3.142", "0.577"},
       {0, 1},
       {0, 1},
       36,
       36,
       {"EQUA308"}},
      {cm3::kNewOde, 310, {"10y-10x", "28x-y-xz", "xy-8z/3"}, {0, 1}, {0, 1}, 36, 36, {"EQUA310", "AUTOBOXb"}},
      {cm3::kNewRecursion,
       312,
       {"0.96x-0.28y", "0.28x+0.96y", "z+0.01"},
       {0, 1},
       {0, 1},
       36,
       36,
       {"EQUA312", "AUTOBOXb"}},
      {cm3::kNewPlane,
       315,
       {"2.54", "1.732", "2.718", "1.618,3.142,1.414", "", "2.0"},
       {-1, 1},
       {-1, 1},
       36,
       36,
       {"EQUA315"}},
      {cm3::kNewSpherical, 316, {"", "", "", "1.0+0.25sin(3u)"}, {0, kTwoPi}, {0, kPi}, 36, 36, {"EQUA316"}},
  };
  for (const Case& c : cases) {
    // A new window for each case, so that the record lands in slot 0 and the counts of captions
    // start afresh.
    Plot3DWin w;
    // Starts away from 0 so the step is visible: an accepted command moves the pen on by one line,
    // here from 3 to 4.
    w.Pens().SetLine(3);
    auto script = Script();
    // The record as its equation dialog finds it.
    ExmpRec r;
    // The record is already in slot 0 while the dialog is open. It is copied at that moment
    // because the checks below are about the defaults, not about what accepting the dialog and
    // drawing make of them.
    script.Expect(c.dialogs[0]).Do([&](platform::Dialog&) { r = w.Example(0); }).Press(1);
    for (std::size_t d = 1; d < c.dialogs.size(); ++d) script.Expect(c.dialogs[d]).Press(1);
    ASSERT_TRUE(w.Command(c.command)) << c.command;
    EXPECT_TRUE(script.Done()) << c.command;
    // ASSERT leaves the whole test function, so the remaining cases are not tried once one of them
    // has stored no record.
    ASSERT_EQ(w.Inventory().LastUsed(), 0) << c.command;
    EXPECT_EQ(r.kind, c.kind);
    // Only the listed texts are compared; a case with three entries says nothing about slots 3 to
    // 6.
    for (std::size_t t = 0; t < c.texts.size(); ++t) EXPECT_EQ(r.text[t], c.texts[t]) << c.command << " text " << t;
    EXPECT_EQ(r.domainLow.x, c.first.x) << c.command;
    EXPECT_EQ(r.domainHigh.x, c.first.y) << c.command;
    EXPECT_EQ(r.domainLow.y, c.second.x) << c.command;
    EXPECT_EQ(r.domainHigh.y, c.second.y) << c.command;
    EXPECT_EQ(GridFields(r).M(), c.gridM) << c.command;
    EXPECT_EQ(GridFields(r).N(), c.gridN) << c.command;
    EXPECT_EQ(w.Pens().Line(), 4) << c.command;
    EXPECT_EQ(w.Captions().size(), 1u) << c.command;
    EXPECT_TRUE(w.Document().Modified()) << c.command;
  }
}

TEST(NewExamples3D, KindsWithASetupGetTheirBoxesColoursAndField) {
  // Runs one command with its dialogs accepted and hands back the window itself, since the checks
  // below keep references to records that live in it.
  auto made = [](int command, std::vector<const char*> dialogs) {
    auto w = std::make_unique<Plot3DWin>();
    // The plane's colour is checked against this line further down, so the two numbers must change
    // together.
    w->Pens().SetLine(2);
    auto script = Script();
    for (const char* d : dialogs) script.Expect(d).Press(1);
    w->Command(command);
    return w;
  };
  const auto implicit = made(cm3::kNewImplicit, {"EQUA305", "AUTOBOXb"});
  // The default equation xx+yy+zz=4 is a sphere of radius 2, so a box from -2.1 to 2.1 holds it
  // with 0.1 to spare on each side.
  EXPECT_EQ(implicit->Example(0).boxLow.x, -2.1L);
  EXPECT_EQ(implicit->Example(0).boxHighInit.z, 2.1L);
  // A box that nothing computes stays as given through its first drawing.
  EXPECT_EQ(implicit->Example(0).boxHigh.y, 2.1L);
  const auto ode = made(cm3::kNewOde, {"EQUA310", "AUTOBOXb"});
  const ExmpRec& f = ode->Example(0);
  EXPECT_EQ(f.boxLow.z, -10);
  EXPECT_EQ(f.boxHigh.x, 30);
  EXPECT_EQ(f.boxHigh.z, 50);
  EXPECT_EQ(DirectionFields(f).Density(), 9);
  EXPECT_EQ(f.arrowLength, 20);
  const auto tube = made(cm3::kNewTube, {"EQUA306"});
  ExmpRec& t = tube->Example(0);
  EXPECT_EQ(SurfaceFields(t).TwoSided(), 1);
  EXPECT_EQ(SurfaceFields(t).FrontColour(), 6);
  EXPECT_EQ(SurfaceFields(t).BackColour(), 11);
  const auto plane = made(cm3::kNewPlane, {"EQUA315"});
  EXPECT_EQ(plane->Example(0).colour1, static_cast<std::uint16_t>(plane->LineStyle(2)));
  // The explicit surface keeps the box it was first computed with.
  const auto surface = made(cm3::kNewExplicit, {"EQUA301"});
  const ExmpRec& s = surface->Example(0);
  EXPECT_EQ(s.boxLowInit.z, s.boxLow.z);
  EXPECT_EQ(s.boxHighInit.x, s.boxHigh.x);
  // The domain starts near -3.14, so a low end below -kPi shows that the computed box reaches
  // beyond the domain.
  EXPECT_LT(s.boxLow.x, -kPi);
}

TEST(NewExamples3D, CancelLeavesTheInventoryAsItWas) {
  Plot3DWin w;
  // With a record already in slot 0, a cancel has to remove the new one and nothing else. All the
  // commands share this window, so each pass also relies on the previous one having cleaned up.
  w.Add3(kind::Point3, {"1", "2", "3"}, {0, 1});
  for (int command : {cm3::kNewExplicit, cm3::kNewImplicit, cm3::kNewSegment, cm3::kNewPoint}) {
    auto script = Script();
    // The lookup result is used unchecked, so a command added to the list needs an entry among the
    // new surface kinds.
    script.Expect(EquationTemplate(FindNewSurfaceKind(command)->kind)).Press(2);
    w.Command(command);
    EXPECT_TRUE(script.Done()) << command;
    EXPECT_EQ(w.Inventory().LastUsed(), 0) << command;
    EXPECT_EQ(w.Example(0).kind, kind::Point3) << command;
    // Kind 0 marks a free slot: the record made for the dialog is gone again.
    EXPECT_EQ(w.Example(1).kind, 0) << command;
    EXPECT_EQ(w.Pens().Line(), 0) << command;
    EXPECT_TRUE(w.Captions().empty()) << command;
  }
}

TEST(NewExamples3D, OneEquationDialogAtATime) {
  Plot3DWin w;
  auto script = Script();
  std::vector<std::string> seen;
  script.Expect("EQUA304")
      .Do([&](platform::Dialog&) {
        // Asks for a second example from inside the first one's open dialog. The messages are
        // collected here too, so they are known to come from this request and not from the end of
        // the outer command.
        w.CmNewExample(cm3::kNewExplicit);
        seen = Logged();
      })
      .Press(1);
  w.Command(cm3::kNewCurve);
  ASSERT_EQ(seen.size(), 1u);
  // Messages are logged in code page 1252 while this source is UTF-8, so accented text must be
  // converted before comparing.
  EXPECT_EQ(seen[0], platform::Utf8ToCp1252("se está editando"));
  // One record, and it is the curve: the refused request neither took a slot nor replaced the
  // example being edited.
  EXPECT_EQ(w.Inventory().LastUsed(), 0);
  EXPECT_EQ(w.Example(0).kind, kind::SpaceCurve);
}

TEST(NewExamples3D, AFullInventoryTakesNoNewExample) {
  Plot3DWin w;
  while (w.Inventory().HasRoom()) w.Add(kind::Point3, {"0", "0", "0"});
  const int last = w.Inventory().LastUsed();
  for (int command : {cm3::kNewExplicit, cm3::kNewOde, cm3::kMeridian}) {
    auto script = Script();  // no dialog opens
    w.Command(command);
    EXPECT_EQ(w.Inventory().LastUsed(), last) << command;
    // Reading the log also empties it; otherwise the second pass would find two messages instead
    // of one.
    EXPECT_EQ(Logged(), std::vector<std::string>{"no hay espacio"}) << command;
  }
  // The last free slot stays for the records the tools derive.
  Plot3DWin nearly;
  while (nearly.Inventory().LastUsed() < nearly.Inventory().LastSlot() - 1) nearly.Add(kind::Point3, {"0", "0", "0"});
  // Slot LastSlot() is still free at this point, yet the menu item must be disabled. The states
  // have to be refreshed after filling, before they are queried.
  nearly.UpdateCommandStates();
  EXPECT_FALSE(nearly.IsMenuItemEnabled(cm3::kNewExplicit));
}

TEST(NewExamples3D, ThePointCommandsTakeTheirCoordinates) {
  struct Case {
    int command;
    std::int16_t mode;
    const char* first;  // the dialog's first label
    const char* title;
  } cases[] = {{cm3::kNewPoint, 0, "x =", "punto (x,y,z)"},
               {cm3::kNewPointCylindrical, 1, "r = ", "punto (r,t,z)"},
               {cm3::kNewPointSpherical, 2, "rho =", "punto (rho,theta,phi)"}};
  for (const Case& c : cases) {
    Plot3DWin w;
    auto script = Script();
    std::string title;
    // The three commands share one template, so the caption and the first label are what tell them
    // apart. The caption is read while the dialog is still open.
    script.Expect("EQUA309").ExpectText(281, c.first).Do([&](platform::Dialog& d) { title = d.Caption(); }).Press(1);
    w.Command(c.command);
    EXPECT_TRUE(script.Done()) << c.command;
    EXPECT_EQ(title, c.title) << c.command;
    ASSERT_EQ(w.Inventory().LastUsed(), 0);
    EXPECT_EQ(PointFields(w.Example(0)).Mode(), c.mode);
    // The first point of a window is inside its box.
    EXPECT_TRUE(w.View3().IsInBox(w.Example(0).extra[0])) << c.command;
  }
}

TEST(NewExamples3D, MeridianIsASpaceCurveOverHalfATurn) {
  Plot3DWin w;
  auto script = Script();
  // Field 211 is the radius and 212 the longitude; both are accepted as offered.
  script.Expect("MERID").ExpectText(211, "1.00").ExpectText(212, "0.00").Press(1);
  w.Command(cm3::kMeridian);
  EXPECT_TRUE(script.Done());
  ASSERT_EQ(w.Inventory().LastUsed(), 0);
  const ExmpRec& r = w.Example(0);
  EXPECT_EQ(r.kind, kind::SpaceCurve);
  // The dialog texts go into the formulas unchanged, in parentheses. With radius 1 and longitude 0
  // the curve runs from (0,0,1) at t = 0 through (1,0,0) at t = pi/2 to (0,0,-1) at t = pi.
  EXPECT_EQ(r.text[TextX], "(1.00)sin(t)cos(0.00)");
  EXPECT_EQ(r.text[TextY], "(1.00)sin(t)sin(0.00)");
  EXPECT_EQ(r.text[TextZ], "(1.00)cos(t)");
  EXPECT_EQ(r.domainLow.x, 0);
  EXPECT_EQ(r.domainHigh.x, kPi);
  EXPECT_EQ(w.Captions().size(), 1u);
  // A tree for x shows that the composed text was also compiled, not merely stored.
  EXPECT_NE(r.tree[TreeX], nullptr);
}

TEST(NewExamples3D, MeridianRefusesWhatItCannotMake) {
  struct Case {
    std::string radius, longitude;
  } cases[] = {
      {"2(", "0"},
      {"1", "y)"},
      // Two texts that make a formula longer than a record holds.
      {std::string(125, '1'), std::string(125, '2')},
  };
  for (const Case& c : cases) {
    Plot3DWin w;
    // The message of the first text that does not compile, else the length's.
    std::string expected = platform::Utf8ToCp1252("fuera de límites");
    // Works out the expected message by compiling the texts in the order radius, longitude. An
    // error code selects string 400 + code. In the last case each text has 125 characters, but the
    // x formula joins both with 13 more, 263 in all, so the length message stands.
    for (const std::string* t : {&c.radius, &c.longitude}) {
      if (const std::uint16_t code = w.Interp().Compile(*t); code != 0) {
        expected = platform::LoadString(400 + code);
        break;
      }
    }
    // Drops whatever tree these trial compiles left in the interpreter, so the command starts
    // without it.
    w.Interp().currentTree.reset();
    auto script = Script();
    script.Expect("MERID").SetText(211, c.radius).SetText(212, c.longitude).Press(1);
    w.Command(cm3::kMeridian);
    // An empty inventory reports -1, so nothing was stored.
    EXPECT_EQ(w.Inventory().LastUsed(), -1) << c.radius;
    const auto messages = Logged();
    ASSERT_EQ(messages.size(), 1u) << c.radius;
    EXPECT_EQ(messages[0], expected) << c.radius;
  }
}

TEST(NewExamples3D, DrawAllSlowOrFastTurnsOnlySurfaces) {
  Plot3DWin w;
  w.Add3(kind::Surface, {"", "", "x"}, {-1, 1}, {-1, 1});
  w.Add3(kind::SpaceCurve, {"t", "t", "t"}, {0, 1});
  // Despite its name this kind is not switched by the draw-all commands; only kind::Surface is.
  w.Add3(kind::ImplicitSurface, {}, {0, 1});
  w.Command(cm3::kDrawAllSlow);
  EXPECT_EQ(SurfaceFields(w.Example(0)).WireFrame(), 1);
  EXPECT_EQ(w.Example(1).flags[9], 0);  // the curve's arrow option stays
  EXPECT_EQ(w.Example(2).flags[9], 0);
  w.Command(cm3::kDrawAllFast);
  EXPECT_EQ(SurfaceFields(w.Example(0)).WireFrame(), 0);
}

TEST(NewExamples3D, AnExplicitSurfaceShowsAsAMeshWithItsAxes) {
  Plot3DWin w;
  auto script = Script();
  script.Expect("EQUA301").Press(1);
  w.Command(cm3::kNewExplicit);
  // The slow command turns on the wire frame, which is what makes the surface show up as recorded
  // lines.
  w.Command(cm3::kDrawAllSlow);
  const auto draw = [&w] { return kvtest::RecordDrawing([&](platform::Dc& dc) { w.DrawAll(dc); }); };
  const std::size_t mesh = draw().lines.size();
  // A lower bound of 5550 lines rather than an exact count, so that small changes to the mesh do
  // not break the test.
  EXPECT_GT(mesh, 37u * 150);
  w.Command(109);  // "&Ejes"
  // Exactly three more lines, one for each axis; the mesh itself must come out the same in both
  // drawings.
  EXPECT_EQ(draw().lines.size(), mesh + 3);
}

// ------------------------------------------------------------ the box dialogs

// A curve whose box follows it, and the texts its box dialog shows.
struct BoxDialog : ::testing::Test {
  // The curve (t, 2t, 3t) over 0 to 1 has a different extent on each axis, so mixed-up axes would
  // show. The computed box is kept before any dialog can change it.
  BoxDialog() {
    i = static_cast<std::int16_t>(w.Add3(kind::SpaceCurve, {"t", "2t", "3t"}, {0, 1}));
    low = w.Example(i).boxLow;
    high = w.Example(i).boxHigh;
  }
  Plot3DWin w;
  std::int16_t i = 0;
  LdPoint3 low{}, high{};
};

TEST_F(BoxDialog, FixedBoundsBecomeTheRecordsBox) {
  auto script = Script();
  // Fields 211 to 216 are low and high x, low and high y, low and high z. Check box 272 fixes the
  // box; while it is off the box follows the curve's points.
  script.Expect("AUTOBOXc")
      .ExpectText(211, w.FormatNumber(low.x))
      .ExpectText(216, w.FormatNumber(high.z))
      .SetCheck(272, 1)
      .SetText(211, "-1")
      .SetText(212, "2.5")
      .SetText(213, "-2")
      .SetText(214, "2")
      .SetText(215, "0")
      .SetText(216, "3")
      .Press(1);
  // Taken just before the dialog, so a higher count afterwards can be put down to the new box.
  const int painted = w.Painting().BaseRedrawCount();
  w.AutoBox(i);
  const ExmpRec& r = w.Example(i);
  EXPECT_FALSE(exmp::ExtentsFromPoints(r));
  EXPECT_EQ(r.boxLow.x, -1);
  EXPECT_EQ(r.boxHigh.x, 2.5L);
  EXPECT_EQ(r.boxHigh.z, 3);
  // The view's box follows the record's, this being the only record in the window.
  EXPECT_EQ(w.View3().BoxMin().y, -2);
  EXPECT_GT(w.Painting().BaseRedrawCount(), painted);
  EXPECT_TRUE(w.Document().Modified());
}

TEST_F(BoxDialog, EqualOrReversedBoundsAreInconsistent) {
  // The low bound must be strictly below the high one: 1 to 1 is refused just like 2 to 1.
  for (const auto& [lo, hi] : {std::pair{"1", "1"}, std::pair{"2", "1"}}) {
    auto script = Script();
    script.Expect("AUTOBOXc").SetCheck(272, 1).SetText(213, lo).SetText(214, hi).Press(1);
    w.AutoBox(i);
    EXPECT_EQ(Logged(), std::vector<std::string>{"datos inconsistentes"}) << lo;
    // The refusal covers the check box as well: the box still follows the points and keeps its
    // computed bounds.
    EXPECT_TRUE(exmp::ExtentsFromPoints(w.Example(i)));
    EXPECT_EQ(w.Example(i).boxLow.y, low.y);
  }
}

TEST_F(BoxDialog, UnchangedValuesChangeNothing) {
  // Fixed first, then the same values again.
  {
    auto script = Script();
    script.Expect("AUTOBOXc").SetCheck(272, 1).SetText(211, "0").SetText(212, "1").Press(1);
    w.AutoBox(i);
  }
  const int painted = w.Painting().BaseRedrawCount();
  // The first dialog really changed the record and so marked the document; the mark is cleared to
  // show whether the second one sets it again.
  w.Document().SetModified(false);
  auto script = Script();
  // The check box is left alone because the box is already fixed; the 0 shown is the value entered
  // before.
  script.Expect("AUTOBOXc").ExpectText(211, w.FormatNumber(0)).Press(1);
  w.AutoBox(i);
  EXPECT_EQ(w.Painting().BaseRedrawCount(), painted);
  EXPECT_FALSE(w.Document().Modified());
}

TEST_F(BoxDialog, ReleasingTheBoxComputesItAgain) {
  {
    auto script = Script();
    script.Expect("AUTOBOXc").SetCheck(272, 1).SetText(212, "9").Press(1);
    w.AutoBox(i);
  }
  ASSERT_EQ(w.Example(i).boxHigh.x, 9);
  auto script = Script();
  script.Expect("AUTOBOXc").SetCheck(272, 0).Press(1);
  w.AutoBox(i);
  // The curve's own extents: x from 0 to 1, z from 0 to 3, a tenth wider.
  EXPECT_TRUE(exmp::ExtentsFromPoints(w.Example(i)));
  // The x extent is 1, so a tenth adds 0.1 to the high end; the z extent is 3, which takes the low
  // end from 0 to -0.3. The tolerance absorbs the rounding from long double to double.
  EXPECT_NEAR(static_cast<double>(w.Example(i).boxHigh.x), 1.1, 1e-15);
  EXPECT_NEAR(static_cast<double>(w.Example(i).boxLow.z), -0.3, 1e-15);
}

TEST(BoxDialogs3D, EachKindHasItsDialog) {
  struct Case {
    std::uint16_t kind;
    const char* dialog;
  } cases[] = {{301, "AUTOBOXa"}, {303, "AUTOBOXa"}, {305, "AUTOBOXb"}, {310, "AUTOBOXb"},
               {312, "AUTOBOXb"}, {304, "AUTOBOXc"}, {308, "AUTOBOXc"}, {309, "AUTOBOXc"}};
  for (const Case& c : cases) {
    Plot3DWin w;
    w.Add(c.kind, {"1", "1", "1"}, 0, 1);
    auto script = Script();
    // Cancelling is enough, since only the choice of template is being checked.
    script.Expect(c.dialog).Press(2);
    w.AutoBox(0);
    EXPECT_TRUE(script.Done()) << c.kind;
  }
}

TEST(AxisLength3D, LockAndRelease) {
  Plot3DWin w;
  w.Add3(kind::Point3, {"1", "1", "1"}, {0, 1});
  w.Axes().SetShown(true);
  w.SetupView();
  {
    auto script = Script();
    // The fields are numbered as in the box dialog. The y ends, 213 and 214, are left as shown,
    // and button 1 locks all the ends.
    script.Expect("AXLEN").SetText(211, "-2").SetText(212, "3").SetText(215, "-1").SetText(216, "5").Press(1);
    w.Command(cm3::kAxisLength);
  }
  View3D& v = w.View3();
  EXPECT_TRUE(v.FixedAxisLength());
  EXPECT_EQ(v.AxisLow().x, -2);
  EXPECT_EQ(v.AxisHigh().z, 5);
  // Locked ends stay through a new view.
  w.SetupView();
  EXPECT_EQ(v.AxisHigh().x, 3);
  // "bloquear" again with the same values changes nothing.
  w.Layers().SetBaseValid(true);
  {
    auto script = Script();
    script.Expect("AXLEN").ExpectText(211, w.FormatNumber(-2)).Press(1);
    w.Command(cm3::kAxisLength);
  }
  EXPECT_TRUE(w.Layers().BaseValid());
  // Inconsistent ends are refused while locking, nothing stored.
  {
    auto script = Script();
    script.Expect("AXLEN").SetText(213, "4").SetText(214, "4").Press(1);
    w.Command(cm3::kAxisLength);
  }
  EXPECT_EQ(Logged(), std::vector<std::string>{"datos inconsistentes"});
  EXPECT_EQ(v.AxisLow().x, -2);
  // "desbloquear" releases them, and the box gives them again.
  {
    auto script = Script();
    // Button 2 is an action of its own here: it releases the ends instead of leaving things as
    // they were.
    script.Expect("AXLEN").Press(2);
    w.Command(cm3::kAxisLength);
  }
  EXPECT_FALSE(v.FixedAxisLength());
  // Releasing the ends invalidates the base layer, whereas locking the same values again left it
  // valid.
  EXPECT_FALSE(w.Layers().BaseValid());
  EXPECT_TRUE(Logged().empty());
  w.SetupView();
  // The new ends appear only after the view is set up again: -1 in place of the locked -2.
  EXPECT_EQ(v.AxisLow().x, -1);
}

}  // namespace
