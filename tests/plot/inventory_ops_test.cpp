// Swapping, deleting, copying and freezing examples: every reference to an
// example (parents, captions, note and picture anchors, the mapping example)
// follows its record or goes with it.
#include <gtest/gtest.h>

#include "platform/DialogScript.h"
#include "plot/ExmpKind.h"
#include "plot/PointNumbers.h"
#include "plot/TFamDlg.h"
#include "plot_test_window.h"

using kvtest::LoggedTexts;
using kvtest::PlotWin;

namespace {

// These tests change which index an example has, or make new examples out of others, and then
// check that the links between records still hold. The fixture offers builders for curves, derived
// examples and notes; a test lays out a small inventory with them, calls one operation on the
// window and reads the records back. Links are plain indices, so a swap or a deletion has to
// rewrite them everywhere. The family tests run the real dialog under a script, which must be set
// up before the command that opens the dialog.
constexpr std::uint16_t kDerivative = 68;
constexpr std::uint16_t kSegmentEnd = 125;

// The size and the view are set before any test runs because note positions are converted between
// world and anchor coordinates, which needs a finished view.
struct InventoryOpsTest : ::testing::Test {
  InventoryOpsTest() {
    win.Create();
    win.SetClientSize(501, 401);
    win.SetupView();
    // Reading the log also empties it, so texts logged during the setup do not reach the first
    // comparison of a test.
    LoggedTexts();
  }
  // An explicit curve with its caption.
  int Curve(const std::string& f) {
    const int i = win.Add(kind::Explicit, {"", f});
    win.AddEquationCaption(static_cast<std::int16_t>(i));
    return i;
  }
  // A derived example of `parent` (its caption too).
  int DerivedOf(int parent, std::uint16_t code = kDerivative) {
    // The formula is a filler: code and parent are written straight into the record, so this makes
    // the link without computing a derivative.
    const int i = Curve("X");
    win.Example(i).derivation = code;
    win.Example(i).parentA = static_cast<std::int16_t>(parent);
    return i;
  }
  // The position is in the anchor's own coordinates; NoteToWorld turns it into world coordinates
  // and NoteToAnchor turns it back.
  TextRec NoteOn(int anchor) {
    TextRec n;
    n.text = "nota";
    n.anchor = static_cast<std::int16_t>(anchor);
    n.x1 = 0.5L;
    n.y2 = 0.25L;
    return n;
  }
  std::string Formula(int i) { return win.Example(i).text[TextY]; }
  // Each entry joins the number of the example a caption belongs to with its text, so one
  // comparison covers both the numbering and the order.
  std::vector<std::string> CaptionTexts() {
    std::vector<std::string> out;
    for (const TextRec& c : win.Captions()) out.push_back(std::to_string(c.number) + ":" + c.text);
    return out;
  }

  PlotWin win;
};

platform::DialogScript Strict() {
  return platform::DialogScript([](const std::string& m) { ADD_FAILURE() << m; });
}

// The family of the example at `i` as its dialog defines it.
struct Family {
  // The values are texts as typed into the dialog, so a test can pass an expression such as 1/2 or
  // a broken one such as 2*(.
  const char* letter;
  const char* min;
  const char* max;
  const char* steps;
  const char* delay;
  // When checked, the step count is stored negative: 10 steps become -10.
  int watch = 0;
};
// Fills the fields but does not end the dialog; the caller adds the button or the close box to the
// returned step, which lives inside the script.
platform::DialogScript::Step& FillFamily(platform::DialogScript& script, const Family& f) {
  return script.Expect(kFamilyDialogTemplate)
      .SetText(TFamDlg::kIdLetter, f.letter)
      .SetText(TFamDlg::kIdMin, f.min)
      .SetText(TFamDlg::kIdMax, f.max)
      .SetText(TFamDlg::kIdSteps, f.steps)
      .SetText(TFamDlg::kIdDelay, f.delay)
      .SetCheck(TFamDlg::kIdWatch, f.watch);
}
// The script has to exist before CmFamily and stay alive during it, since CmFamily runs the dialog
// that the script answers.
bool DefineFamily(PlotWin& win, int i, const Family& f) {
  auto script = Strict();
  FillFamily(script, f).Press(TFamDlg::kIdDefine);
  return win.CmFamily(static_cast<std::int16_t>(i));
}

TEST_F(InventoryOpsTest, ASwapCarriesDependantsCaptionsAndAnchors) {
  Curve("X^2");                  // 0
  Curve("SIN(X)");               // 1
  DerivedOf(0);                  // 2: derivative of X^2
  win.Example(0).text[0] = "a";  // caption texts tell the records apart
  win.Example(1).text[0] = "b";
  // The texts were written straight into the records, so the captions have to be refreshed before
  // they can show a and b.
  win.UpdateEquationCaption(0);
  win.UpdateEquationCaption(1);
  win.Notes().push_back(NoteOn(1));
  PictureRec picture;
  picture.anchor = 0;
  win.Pictures().push_back(picture);
  win.Space().SetMappingIndex(1);

  // Both directions of renumbering are covered: references to 0 (the derivative and the picture)
  // must become 1, and references to 1 (the note and the mapping) must become 0.
  ASSERT_TRUE(win.MoveItem(1, 0));
  EXPECT_EQ(Formula(0), "SIN(X)");
  EXPECT_EQ(Formula(1), "X^2");
  EXPECT_EQ(win.Example(2).parentA, 1) << "the derivative follows its curve";
  EXPECT_EQ(win.Notes()[0].anchor, 0);
  EXPECT_EQ(win.Pictures()[0].anchor, 1);
  EXPECT_EQ(win.Space().MappingIndex(), 0);
  // The caption numbers stay in order while the texts a and b change places. The derivative has no
  // first text, so its caption is empty.
  EXPECT_EQ(CaptionTexts(), (std::vector<std::string>{"0:b", "1:a", "2:"}));
}

TEST_F(InventoryOpsTest, ASwapThatPutsAnExampleBeforeItsParentIsRefused) {
  struct Case {
    const char* name;
    std::int16_t a, b;
  };
  // 0 A, 1 derivative of A, 2 C, 3 derivative of C.
  Curve("A");
  DerivedOf(0);
  Curve("C");
  DerivedOf(2);
  const Case cases[] = {
      {"an example with its own parent", 0, 1},
      {"the later one has its parent between", 1, 3},
      {"one between depends on the earlier", 0, 2},
      {"both ways round", 2, 0},
  };
  // A refusal must leave no partial swap, also because the next case starts from the same four
  // examples.
  for (const Case& c : cases) {
    EXPECT_FALSE(win.MoveItem(c.a, c.b)) << c.name;
    EXPECT_EQ(Formula(0), "A") << c.name;
    EXPECT_EQ(win.Example(1).parentA, 0) << c.name;
    EXPECT_EQ(Formula(2), "C") << c.name;
    EXPECT_EQ(win.Example(3).parentA, 2) << c.name;
  }
  // The order becomes A, C, derivative of A, derivative of C. Each parent still comes before its
  // child, so the swap is allowed, and the parents are now 0 and 1.
  EXPECT_TRUE(win.MoveItem(1, 2)) << "unrelated neighbours";
  EXPECT_EQ(win.Example(2).parentA, 0);
  EXPECT_EQ(win.Example(3).parentA, 1);
}

TEST_F(InventoryOpsTest, DeletingAParentTakesItsWholeLineAndRenumbersTheRest) {
  Curve("A");                                          // 0
  DerivedOf(0);                                        // 1
  DerivedOf(1);                                        // 2: through a chain
  Curve("B");                                          // 3
  DerivedOf(3);                                        // 4
  const int point = win.Add(kind::Point, {"1", "2"});  // 5
  win.AddEquationCaption(static_cast<std::int16_t>(point));
  win.Notes().push_back(NoteOn(point));
  win.Notes().push_back(NoteOn(2));
  // The note is converted to world coordinates just long enough to keep its place, then turned
  // back, so that the deletion finds it anchored as usual.
  win.NoteToWorld(win.Notes()[1]);
  const long double noteX = win.Notes()[1].x1;
  const long double noteY = win.Notes()[1].y2;
  win.NoteToAnchor(win.Notes()[1]);
  win.Space().SetMappingIndex(4);

  // Example 0 takes 1 and, through it, 2. The survivors 3, 4 and 5 become 0, 1 and 2, and parents,
  // mapping and anchors must shift with them.
  win.DeleteItems({0});
  ASSERT_EQ(win.ExampleCount(), 3);
  EXPECT_EQ(Formula(0), "B");
  EXPECT_EQ(win.Example(1).parentA, 0);
  EXPECT_EQ(win.Example(2).kind, kind::Point);
  EXPECT_EQ(win.Space().MappingIndex(), 1);
  EXPECT_EQ(win.Notes()[0].anchor, 2);
  // A note of a deleted example keeps its text and its place on the picture.
  EXPECT_EQ(win.Notes()[1].anchor, kAnchorFrame);
  EXPECT_EQ(win.Notes()[1].text, "nota");
  // The note now hangs on the frame, so its raw numbers differ from before; the two places can be
  // compared only in world coordinates.
  win.NoteToWorld(win.Notes()[1]);
  // The position went through several conversions, so a tiny rounding difference is allowed.
  EXPECT_NEAR(static_cast<double>(win.Notes()[1].x1), static_cast<double>(noteX), 1e-12);
  EXPECT_NEAR(static_cast<double>(win.Notes()[1].y2), static_cast<double>(noteY), 1e-12);
  ASSERT_EQ(win.Captions().size(), 3u);
  // Captions are numbered without gaps again, 0 to 2, matching the new example indices.
  for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(win.Captions()[k].number, k);
  EXPECT_TRUE(win.Example(3).text[TextY].empty()) << "freed slots are empty";
}

TEST_F(InventoryOpsTest, DeletingTheMappingExampleTurnsTheMappingOff) {
  Curve("A");
  Curve("B");
  win.Space().SetMappingIndex(1);
  win.Space().SetMappingOn(true);
  win.DeleteItems({1});
  // -1 stands for no mapping example; the switch has to go off with it, or the mapping would be on
  // without an example.
  EXPECT_EQ(win.Space().MappingIndex(), -1);
  EXPECT_FALSE(win.Space().MappingOn());
}

TEST_F(InventoryOpsTest, SegmentEndPointsKeepTheirFormulaNumber) {
  // The second parent word of an end point is the segment's formula number:
  // deleting or moving the example it happens to equal leaves it alone.
  const int segment = win.Add(kind::Segment, {"0", "0", "1", "1"});  // 0
  Curve("Q");                                                        // 1
  Curve("R");                                                        // 2
  const int end = win.Add(kind::Point, {"0", "0"});                  // 3
  win.Example(end).derivation = kSegmentEnd;
  win.Example(end).parentA = static_cast<std::int16_t>(segment);
  // The number is chosen to equal the index of R, which is deleted next, so a careless renumbering
  // would show.
  win.Example(end).parentB = 2;
  // The end point itself moves from index 3 to 2, while its formula number stays 2.
  win.DeleteItems({2});
  ASSERT_EQ(win.ExampleCount(), 3);
  EXPECT_EQ(win.Example(2).parentB, 2);
  ASSERT_TRUE(win.MoveItem(1, 0));
  // The swap moves the segment to index 1. The first parent word is an example index and follows
  // it; the second is not and stays.
  EXPECT_EQ(win.Example(2).parentA, 1);
  EXPECT_EQ(win.Example(2).parentB, 2);
}

TEST_F(InventoryOpsTest, ACancelledCopyLeavesNothingBehind) {
  Curve("X^2");
  auto script = Strict();
  script.Expect("EQUA201").Press(2);
  EXPECT_FALSE(win.DuplicateItem(0));
  EXPECT_EQ(win.ExampleCount(), 1);
  // The caption count is checked as well, since a copy brings a caption of its own.
  EXPECT_EQ(win.Captions().size(), 1u);
}

TEST_F(InventoryOpsTest, ACopyTakesItsEditedFormula) {
  Curve("X^2");
  auto script = Strict();
  script.Expect("EQUA201").ExpectText(212, "X^2").SetText(212, "X^3").Press(1);
  EXPECT_TRUE(win.DuplicateItem(0));
  ASSERT_EQ(win.ExampleCount(), 2);
  EXPECT_EQ(Formula(0), "X^2");
  // 2 cubed is 8 where the old formula would give 4, so the copy is compiled from the edited text
  // and does not merely store it.
  EXPECT_EQ(win.At(1, TreeY, 2), 8.0L);
  EXPECT_EQ(win.Captions().size(), 2u);
}

TEST_F(InventoryOpsTest, AFrozenCopyKeepsTheParametersValue) {
  Curve("A*X");
  win.Interp().SetVariable(1, 2.0L);
  // The arguments are the example and the letter's slot; A has slot 1, the one set on the line
  // before.
  ASSERT_TRUE(win.FreezeParameterCopy(0, 1));
  win.Interp().SetVariable(1, 5.0L);
  // The copy keeps A at 2, giving 2 * 3 = 6, while the source follows the new value with 5 * 3 =
  // 15.
  EXPECT_EQ(win.At(1, TreeY, 3), 6.0L);
  EXPECT_EQ(win.At(0, TreeY, 3), 15.0L);
  EXPECT_EQ(win.Example(1).parentA, 0);
  win.DeleteItems({0});
  EXPECT_EQ(win.ExampleCount(), 0) << "the frozen copy goes with its parent";
}

// ------------------------------------------------------------ family dialog

TEST_F(InventoryOpsTest, TheFamilyDialogRefusesValuesOutsideTheirLimits) {
  struct Case {
    Family family;
    const char* message;
  };
  // The cases cover a refused letter, something that is no letter, a minimum above the maximum,
  // too many steps, a delay below and above its range, and a formula that does not parse. \xED is
  // the single Latin-1 byte for the accented i; the escape ends there because m is not a hex
  // digit.
  const Case cases[] = {
      {{"r", "0", "1", "10", "0"}, "fuera de l\xEDmites"},  {{"1", "0", "1", "10", "0"}, "fuera de l\xEDmites"},
      {{"a", "2", "1", "10", "0"}, "datos inconsistentes"}, {{"a", "0", "1", "4001", "0"}, "fuera de l\xEDmites"},
      {{"a", "0", "1", "10", "-1"}, "fuera de l\xEDmites"}, {{"a", "0", "1", "10", "32751"}, "fuera de l\xEDmites"},
      {{"a", "2*(", "1", "10", "0"}, "no entiendo"},
  };
  Curve("A*X");
  // This is a copy, not a reference, so it keeps the old values to compare with after the dialog.
  const ExmpRec before = win.Example(0);
  for (const Case& c : cases) {
    auto script = Strict();
    // A refused entry keeps the dialog open, which the Do step confirms; the close box then ends
    // it, and CmFamily answers false.
    FillFamily(script, c.family)
        .Press(TFamDlg::kIdDefine)
        .Do([](platform::Dialog& d) { EXPECT_FALSE(d.HasEnded()); })
        .CloseBox();
    EXPECT_FALSE(win.CmFamily(0)) << c.family.letter << " " << c.family.min << " " << c.family.steps;
    EXPECT_EQ(LoggedTexts(), std::vector<std::string>{c.message}) << c.family.letter << " " << c.family.min;
    EXPECT_EQ(win.Example(0).sweepOn, before.sweepOn);
    EXPECT_EQ(win.Example(0).sweepSteps, before.sweepSteps);
  }
}

TEST_F(InventoryOpsTest, AFamilyIsDefinedAndUndefinedKeepingItsValues) {
  Curve("A*X");
  EXPECT_TRUE(DefineFamily(win, 0, {"c", "1/2", "3", "10", "5", 1}));
  // The reference stays on the record, so the checks after the second dialog read its current
  // state.
  const ExmpRec& r = win.Example(0);
  EXPECT_EQ(r.sweepOn, 1);
  // c is the third letter, hence slot 3.
  EXPECT_EQ(r.sweepSlot, 3);
  EXPECT_EQ(r.sweepFrom, 0.5L);
  EXPECT_EQ(r.sweepTo, 3.0L);
  // The sign carries the watch box and the size carries the steps, which is why the dialog below
  // shows 10 with the box checked.
  EXPECT_EQ(r.sweepSteps, -10);
  {
    auto script = Strict();
    script.Expect(kFamilyDialogTemplate)
        .ExpectText(TFamDlg::kIdLetter, "c")
        .ExpectText(TFamDlg::kIdSteps, "10")
        .ExpectText(TFamDlg::kIdDelay, "5")
        .Do([](platform::Dialog& d) {
          EXPECT_EQ(d.GetCheck(TFamDlg::kIdWatch), 1);
          EXPECT_EQ(d.Caption(), "familia []");
        })
        .Press(TFamDlg::kIdUndefine);
    // Undefining counts as a change and returns true, but it clears only the switch among the
    // values checked here; steps and lower limit wait for the next time.
    EXPECT_TRUE(win.CmFamily(0));
  }
  EXPECT_EQ(r.sweepOn, 0);
  EXPECT_EQ(r.sweepSteps, -10);
  EXPECT_EQ(r.sweepFrom, 0.5L);
}

// The delay goes where the drawing reads it, not into a word other kinds use
// (the draw list's variable, the plane's second parameter letter).
TEST_F(InventoryOpsTest, AFamilysDelayKeepsToItsOwnWord) {
  const int list = win.Add(kind::PointList, {"", "", "", "1 2 3"});
  // The word gets a known value first, so a delay written into it by mistake would be noticed.
  win.Example(list).misc3 = VarTable::SlotX;
  ASSERT_TRUE(DefineFamily(win, list, {"a", "0", "1", "4", "7"}));
  EXPECT_EQ(exmp::FamilyDelay(win.Example(list)), 7);
  EXPECT_EQ(win.Example(list).misc3, VarTable::SlotX);
}

}  // namespace

// ------------------------------------------------------------ derived examples

namespace {

TEST_F(InventoryOpsTest, SegmentEndPointsAreDerivedFromTheSegmentsFormulas) {
  const int s = win.Add(kind::Segment, {"1", "2", "3+1", "-4"});
  // This flag asks for the end points; RebuildItem creates them and clears it, so another rebuild
  // does not find the request again.
  win.Example(s).flags[10] = 1;
  win.RebuildItem(static_cast<std::int16_t>(s));
  // The segment stays at 0 and its two points are appended as 1 and 2.
  ASSERT_EQ(win.ExampleCount(), 3);
  EXPECT_EQ(win.Example(s).flags[10], 0);
  LdPoint3 p{};
  // Point 1 takes the formulas 1 and 2; point 2 takes 3+1 and -4, giving (4, -4).
  ASSERT_TRUE(win.EvalPointOfExample(1, p));
  EXPECT_EQ(p.x, 1.0L);
  EXPECT_EQ(p.y, 2.0L);
  ASSERT_TRUE(win.EvalPointOfExample(2, p));
  EXPECT_EQ(p.x, 4.0L);
  EXPECT_EQ(p.y, -4.0L);
  // A formula that no longer compiles leaves the point without trees.
  win.Example(s).text[2] = "3+";
  // The point is compiled from the segment's current texts, so damaging the segment's third
  // formula breaks point 2, although the point's own record was not touched.
  EXPECT_FALSE(win.RecompileItem(2));
  EXPECT_FALSE(win.EvalPointOfExample(2, p));
  win.DeleteItems({static_cast<std::int16_t>(s)});
  EXPECT_EQ(win.ExampleCount(), 0);
}

TEST_F(InventoryOpsTest, TheDerivativeFieldTakesTheParentsDerivatives) {
  const int c = win.Add(kind::Parametric, {"T^2", "3*T"});
  win.AddDerivativeField(static_cast<std::int16_t>(c));
  ASSERT_EQ(win.ExampleCount(), 2);
  EXPECT_EQ(win.Example(1).kind, kind::Trajectory);
  EXPECT_EQ(win.Example(1).parentA, c);
  // The derivative of T^2 is 2T, which is 10 at T = 5; 3*T gives the constant 3, and the absent
  // third formula gives 0.
  EXPECT_EQ(win.At(1, TreeX, 5, VarTable::SlotT), 10.0L);
  EXPECT_EQ(win.At(1, TreeY, 5, VarTable::SlotT), 3.0L);
  EXPECT_EQ(win.At(1, TreeZ, 5, VarTable::SlotT), 0.0L);
}

TEST_F(InventoryOpsTest, PointsComeFromFormulasInAnIntegerLetter) {
  ExmpRec model;
  model.Init(kind::Point, 0, 50);
  model.SetText(0, "N");
  model.SetText(1, "N^2");
  // The slot is the letter's place in the alphabet: N is 78 in ASCII, and 78 - 64 = 14.
  model.sweepSlot = 'N' - 64;
  model.listCount = 1;
  model.misc3 = 3;
  // 0 means success. With the 1 and 3 set above, N runs through 1, 2 and 3, giving the points (1,
  // 1), (2, 4) and (3, 9).
  EXPECT_EQ(win.BuildPointListFormula(model), 0);
  ASSERT_EQ(win.ExampleCount(), 3);
  for (int k = 0; k < 3; ++k) {
    LdPoint3 p{};
    ASSERT_TRUE(win.EvalPointOfExample(static_cast<std::int16_t>(k), p));
    EXPECT_EQ(p.x, k + 1);
    EXPECT_EQ(p.y, (k + 1) * (k + 1));
  }
  model.SetText(1, "N^");
  // A formula that does not compile gives a nonzero result and adds no point, so the count stays
  // at 3.
  EXPECT_NE(win.BuildPointListFormula(model), 0);
  EXPECT_EQ(win.ExampleCount(), 3);
}

TEST_F(InventoryOpsTest, NumbersAreFoundInPastedText) {
  const std::string text = "(1, 2) y (3, -4.5); 7";
  std::vector<std::string> numbers;
  // When no number is left, the search returns a position at or past the end of the text, which
  // ends the loop.
  for (std::size_t at = FindNumberStart(text, 0); at < text.size(); at = FindNumberStart(text, at)) {
    const std::size_t end = SkipNumber(text, at);
    numbers.push_back(text.substr(at, end - at));
    // The next search starts just behind the number found; starting at its first character again
    // would find the same one forever.
    at = end;
  }
  // The minus sign belongs to the number, while brackets, commas, the semicolon and the letter y
  // are passed over.
  EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "3", "-4.5", "7"}));
}

}  // namespace

namespace {

TEST_F(InventoryOpsTest, ShadingsFollowTheirCurvesAndGoWithThem) {
  Curve("A");  // 0
  Curve("B");  // 1
  Curve("C");  // 2
  // The second member is left at its default, which a later check shows to be Above.
  ShadeRec above;
  above.first = 2;
  ShadeRec between;
  between.first = 0;
  between.second = 1;
  ShadeRec onB;
  onB.first = 1;
  // The second member holds either another curve's index or a marker such as Above or Below; a
  // marker must not be renumbered like an index.
  onB.second = ShadeRec::Below;
  win.Regions().Shades() = {above, between, onB};
  // Curves 0 and 2 change places: the first shading goes from 2 to 0, the second from 0 to 2, and
  // its other curve, 1, stays.
  ASSERT_TRUE(win.MoveItem(0, 2));
  ASSERT_EQ(win.Regions().Shades().size(), 3u);
  EXPECT_EQ(win.Regions().Shades()[0].first, 0);
  EXPECT_EQ(win.Regions().Shades()[0].second, ShadeRec::Above);
  EXPECT_EQ(win.Regions().Shades()[1].first, 2);
  EXPECT_EQ(win.Regions().Shades()[1].second, 1);
  // Curve 1 is the second curve of one shading and the first of another; either role is enough to
  // remove them, so just the one on curve 0 is left.
  win.DeleteItems({1});
  ASSERT_EQ(win.Regions().Shades().size(), 1u) << "the shadings on the deleted curve go";
  EXPECT_EQ(win.Regions().Shades()[0].first, 0);
}

}  // namespace
