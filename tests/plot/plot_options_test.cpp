// The options layer: the number and integer commands with their limits,
// the inventory size, the simultaneous parameters, the toggles and the
// drawing mode with their check marks, and the enabler of "home captions".
#include <gtest/gtest.h>

#include "platform/DialogScript.h"
#include "plot/ExmpKind.h"
#include "plot/PlotOptionCommands.h"
#include "plot/RecordFields.h"
#include "plot_test_window.h"

using kvtest::LoggedTexts;
using kvtest::PlotWin;

namespace {

// The dialog that Answer() expects for each command, with its edit control below.
constexpr char kInput[] = "ONEINPUT";
constexpr int kEdit = 211;

// Gives each test a window with a menu, whose check marks the tests read, and a view already set
// up, which the pixel tolerances need.
struct PlotOptionsTest : ::testing::Test {
  PlotOptionsTest() {
    win.Create();
    EXPECT_TRUE(win.AssignMenu("PLOTOPTIONSMENU"));
    win.SetClientSize(501, 401);
    win.SetupView();
    // Reading the log also empties it, so messages from the set-up cannot show up in a test's
    // first comparison.
    LoggedTexts();
  }
  // Runs command id answering its one-line dialog with text.
  void Answer(int id, const std::string& text) {
    platform::DialogScript script([](const std::string& m) { ADD_FAILURE() << m; });
    script.Expect(kInput).SetText(kEdit, text).Press(1);
    // The command returns true for a refused text too; a refusal shows only in the message log and
    // in the unchanged setting.
    EXPECT_TRUE(win.Command(id));
  }
  PlotWin win;
};

TEST_F(PlotOptionsTest, InventorySizeAcceptsTheCountAndRefusesWhatDoesNotFit) {
  for (int k = 0; k < 3; ++k) win.Add(kind::Explicit, {"", "X"});
  struct Case {
    const char* text;
    const char* message;  // empty: accepted
    int lastSlot;
  };
  // The last slot is the size less one: 3 gives 2 and 32001 gives 32000. A size of 2 would not
  // hold the three examples, and 32002 is one too many.
  const Case cases[] = {
      {"3", "", 2},         {"2", "datos inconsistentes", 2},       {"32002", "no hay espacio", 2},
      {"32001", "", 32000}, {"abc", "datos inconsistentes", 32000}, {"50", "", 49},
  };
  // The cases share one window and their order matters: a refused text must leave the last slot of
  // the row before, as "abc" keeps 32000.
  for (const Case& c : cases) {
    Answer(kCmInventorySize, c.text);
    const std::vector<std::string> logged = LoggedTexts();
    if (*c.message == 0) {
      EXPECT_TRUE(logged.empty()) << c.text;
    } else {
      EXPECT_EQ(logged, std::vector<std::string>{c.message}) << c.text;
    }
    EXPECT_EQ(win.Inventory().LastSlot(), c.lastSlot) << c.text;
    // Growing and shrinking must both keep the examples, so the count and the text of the last one
    // are checked after each case.
    EXPECT_EQ(win.ExampleCount(), 3) << c.text;
    EXPECT_EQ(win.Example(2).text[TextY], "X") << c.text;
  }
}

TEST_F(PlotOptionsTest, NumberCommandsTakeExpressionsAndRefuseSmallValues) {
  Answer(kCmZeroVectorTolerance, "0");
  EXPECT_EQ(LoggedTexts(), std::vector<std::string>{"valor positivo?"});
  // The refused 0 leaves the value the window started with.
  EXPECT_EQ(win.Trace().ZeroVectorPixels(), 0.1L);
  Answer(kCmZeroVectorTolerance, "1/4");
  EXPECT_EQ(win.Trace().ZeroVectorPixels(), 0.25L);
  EXPECT_NEAR(static_cast<double>(win.Trace().ZeroVectorTolerance()),
              static_cast<double>(0.25L * win.View().UnitsPerPixel().x), 1e-15)
      << "the view set-up turns pixels into world units";
  Answer(kCmClosedCurveTolerance, "2");
  EXPECT_EQ(win.Trace().ClosedCurvePixels(), 2.0L);
  // Positive but still refused: the lower limit lies above 1e-14, while 2e-13 below is accepted.
  Answer(kCmStroboscopeInterval, "1e-14");
  EXPECT_EQ(LoggedTexts(), std::vector<std::string>{"valor positivo?"});
  Answer(kCmStroboscopeInterval, "2/10^13");
  EXPECT_NEAR(static_cast<double>(win.Trace().StroboInterval()), 2e-13, 1e-25);
}

TEST_F(PlotOptionsTest, IntegerCommandsStoreTheirDerivedValues) {
  Answer(kCmPlanarity, "0");
  EXPECT_EQ(LoggedTexts(), std::vector<std::string>{"no entiendo"});
  Answer(kCmPlanarity, "250");
  EXPECT_EQ(win.Options().Planarity(), 250);
  // The entered number counts thousandths: 250 gives a tolerance of 0.25.
  EXPECT_NEAR(static_cast<double>(win.Options().PlanarityTolerance()), 0.25, 1e-15);
  Answer(kCmLineOfSight, "0");
  EXPECT_EQ(LoggedTexts(), std::vector<std::string>{"valor positivo?"});
  Answer(kCmLineOfSight, "8");
  EXPECT_EQ(win.View3().SightChecks(), 8);
  // The step is the reciprocal of the number of checks, 1/8 = 0.125, which binary floating point
  // holds exactly, so it can be compared for equality.
  EXPECT_EQ(win.View3().SightStep(), 0.125L);
  Answer(kCmPrintedThickness, "-1");
  EXPECT_EQ(LoggedTexts(), std::vector<std::string>{"valor positivo?"});
  // Zero is allowed here, unlike for the line of sight; only negative values are refused.
  Answer(kCmPrintedThickness, "0");
  EXPECT_TRUE(LoggedTexts().empty());
}

// "Tamaño Punto ..." asks the size of the stroboscope's points, a whole
// number of pixels from 1; a new size redraws the picture.
TEST_F(PlotOptionsTest, PointSizeAsksTheStroboscopePointSize) {
  const struct {
    const char* text;
    const char* message;  // empty: accepted
    int size;
  } kCases[] = {
      {"0", "no entiendo", 3}, {"7", "", 7}, {"40000", "no entiendo", 7}, {"x", "no entiendo", 7}, {"1", "", 1}};
  for (const auto& c : kCases) {
    // Marked valid before each case, so that an invalid base afterwards can only come from this
    // command. Refused texts must leave it valid and keep the size of the row before.
    win.Layers().SetBaseValid(true);
    Answer(kCmPointSize, c.text);
    const std::vector<std::string> logged = LoggedTexts();
    if (*c.message == 0) {
      EXPECT_TRUE(logged.empty()) << c.text;
      EXPECT_FALSE(win.Layers().BaseValid()) << c.text;
    } else {
      EXPECT_EQ(logged, std::vector<std::string>{c.message}) << c.text;
      EXPECT_TRUE(win.Layers().BaseValid()) << c.text;
    }
    EXPECT_EQ(win.Options().StroboPointSize(), c.size) << c.text;
  }
}

TEST_F(PlotOptionsTest, SimultaneousLettersAreUpperCasedAndCheckedFromTwo) {
  Answer(kCmSimultaneous, "ab");
  EXPECT_TRUE(win.Animation().IsLinked(1));
  EXPECT_TRUE(win.Animation().IsLinked(2));
  EXPECT_FALSE(win.Animation().IsLinked(3));
  EXPECT_TRUE(win.IsMenuItemChecked(kCmSimultaneous));
  {
    platform::DialogScript script([](const std::string& m) { ADD_FAILURE() << m; });
    // The dialog opens with the letters now linked, in upper case. The new text replaces them
    // instead of adding to them, so A and B are dropped and only C stays.
    script.Expect(kInput).ExpectText(kEdit, "AB").SetText(kEdit, "c").Press(1);
    win.Command(kCmSimultaneous);
  }
  EXPECT_FALSE(win.Animation().IsLinked(1));
  EXPECT_TRUE(win.Animation().IsLinked(3));
  EXPECT_FALSE(win.IsMenuItemChecked(kCmSimultaneous)) << "one letter links nothing";
  // A text without letters is accepted and clears the set: C was linked before, and the count is
  // now 0.
  Answer(kCmSimultaneous, "1+2");
  EXPECT_EQ(win.Animation().LinkedCount(), 0);
}

TEST_F(PlotOptionsTest, TogglesAndModesShowTheirCheckMarks) {
  struct Toggle {
    int id;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    bool (*flag)(const PlotWin&);
  };
  const Toggle toggles[] = {
      {kCmStroboscope, [](const PlotWin& w) { return w.Trace().Stroboscope(); }},
      {kCmAbruptAngles, [](const PlotWin& w) { return w.Trace().AbruptAngleStop(); }},
      {kCmInfiniteSlopes, [](const PlotWin& w) { return w.Options().InfiniteSlopeStop(); }},
      {kCmFillInequalities, [](const PlotWin& w) { return w.Regions().Fill(); }},
  };
  for (const Toggle& t : toggles) {
    // The starting state is read, not assumed, so the test holds whichever way a flag is set by
    // default. The second command must bring the mark back to it.
    const bool before = t.flag(win);
    EXPECT_TRUE(win.Command(t.id));
    EXPECT_EQ(t.flag(win), !before) << t.id;
    EXPECT_EQ(win.IsMenuItemChecked(t.id), !before) << t.id;
    win.Command(t.id);
    EXPECT_EQ(win.IsMenuItemChecked(t.id), before) << t.id;
  }
  // "Gráfica negra" is the flag the settings keep: new curves come in black.
  win.Command(kCmBlackGraph);
  EXPECT_TRUE(win.SingleColor());
  EXPECT_TRUE(win.IsMenuItemChecked(kCmBlackGraph));
  // While the flag is on, even a request for style 3 yields 0.
  EXPECT_EQ(win.LineStyle(3), 0);

  EXPECT_TRUE(win.IsMenuItemChecked(kCmDrawOpaque));
  // The drawing modes exclude each other: choosing one has to clear the mark of the other. The
  // mouse modes below behave the same way.
  win.Command(kCmDrawXor);
  EXPECT_EQ(win.Options().DrawingMode(), kCmDrawXor);
  EXPECT_FALSE(win.IsMenuItemChecked(kCmDrawOpaque));
  EXPECT_TRUE(win.IsMenuItemChecked(kCmDrawXor));

  win.Command(MouseModeCommand(MouseMode::Zoom));
  EXPECT_EQ(win.Mode(), MouseMode::Zoom);
  EXPECT_TRUE(win.IsMenuItemChecked(MouseModeCommand(MouseMode::Zoom)));
  win.Command(MouseModeCommand(MouseMode::Freehand));
  EXPECT_FALSE(win.IsMenuItemChecked(MouseModeCommand(MouseMode::Zoom)));
  EXPECT_TRUE(win.IsMenuItemChecked(MouseModeCommand(MouseMode::Freehand)));
}

TEST_F(PlotOptionsTest, HomeCaptionsIsGreyedWithoutCaptions) {
  EXPECT_FALSE(win.IsCommandEnabled(kCmHomeEquations));
  win.Add(kind::Explicit, {"", "X"});
  // The caption belongs to example 0, so that example has to be added first.
  win.AddEquationCaption(0);
  EXPECT_TRUE(win.IsCommandEnabled(kCmHomeEquations));
}

TEST_F(PlotOptionsTest, TheIteratedValuesStartFromTheSeed) {
  const int i = win.Add(kind::Explicit, {"", "X/2"});
  ExmpRec& r = win.Example(i);
  r.aux[0] = -1;  // a constant seed
  ExplicitFields(r).SeedValue() = 8;
  // Three iterations, which with the seed itself make four values: 8, 4, 2, 1.
  r.aux[5] = 3;
  std::vector<long double> v;
  ASSERT_TRUE(win.EvalExampleAtVar(static_cast<std::int16_t>(i), v));
  EXPECT_EQ(v, (std::vector<long double>{8, 4, 2, 1}));
  r.aux[0] = 1;  // the seed is parameter A
  // Slot 1 is A, now 2, so the values run 2, 1, 0.5, 0.25 and the stored seed 8 is not used.
  win.Interp().SetVariable(1, 2);
  // The vector still holds the first run's four values; the call must replace them, not append.
  ASSERT_TRUE(win.EvalExampleAtVar(static_cast<std::int16_t>(i), v));
  EXPECT_EQ(v, (std::vector<long double>{2, 1, 0.5L, 0.25L}));
}

}  // namespace
