// The parameters' sliders: thumb and value follow each other, Enter widens
// the range, the range ends move, the combined slider and the single ones
// take turns, and the calibration sets the steps of every bar.
#include <gtest/gtest.h>

#include <QImage>

#include "../platform/dialog_test_support.h"
#include "curve_test_window.h"
#include "math/NumberFormat.h"
#include "platform/Bitmap.h"
#include "platform/MessageBox.h"
#include "plot/TSlideDlg.h"
#include "plot_test_window.h"

namespace {

// Slots count from '@' at 0, so A is 1 and C is 3; an entry in the combined slider's letter list
// is one less than its slot.
constexpr int kA = 1;
constexpr int kC = 3;
constexpr int kD = 4;
constexpr int kBar = TSlideDlg::kIdBar;
constexpr int kValue = TSlideDlg::kIdValue;

class Sliders : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetTestMode(true);
    // The log outlives a single test, so texts left by an earlier one would fail the exact
    // comparisons below.
    platform::MessageLog::Clear();
    win.Create();
    win.SetClientSize(120, 90);
    // y = C x uses C and nothing else.
    ASSERT_TRUE(win.AddItem(kind::Explicit, -5, 5, "", "Cx"));
    win.CompileExample(0);
    // One picture is painted up front; the tests then compare redraw counts with the count they
    // find, not with 0.
    QImage screen(120, 90, platform::Bitmap::kFormat);
    platform::Dc dc(screen);
    win.Paint(dc);
  }
  void TearDown() override { platform::ResetTestMode(); }
  // The window keeps the dialog and hands out the same object for the same index, so a reference
  // stays usable after later calls.
  TSlideDlg& Open(int index) {
    win.OpenSlider(index);
    return *win.SliderDialog(index);
  }
  std::string Shown(long double v) const { return FormatLd(v, win.NumberFormat().Decimals() + 2, win.NumberFormat().Decimals()); }

  kvtest::CurveWin win;
};

TEST_F(Sliders, ThumbAndValueFollowEachOther) {
  TSlideDlg& dlg = Open(kC);
  EXPECT_EQ(dlg.Caption(), "valor actual de C");
  EXPECT_EQ(dlg.ScrollMin(kBar), 0);
  EXPECT_EQ(dlg.ScrollMax(kBar), 100);
  EXPECT_EQ(dlg.ScrollPosition(kBar), 50) << "0 in -10..10";
  EXPECT_EQ(dlg.GetText(TSlideDlg::kIdSecond), "23");

  const int redraws = win.Painting().BaseRedrawCount();
  ASSERT_TRUE(dlg.UserScroll(kBar, 75));
  // 75 steps of 20 / 100 above -10 make 5. The comparison is exact, so the expected value depends
  // on this order of operations; another order could round differently.
  const long double expected = 75 * (20.0L / 100) + -10.0L;
  EXPECT_EQ(win.Interp().VariableSlot(kC).re, expected) << "no rounding of the value";
  EXPECT_EQ(dlg.GetText(kValue), Shown(expected));
  EXPECT_EQ(win.Painting().BaseRedrawCount(), redraws + 1) << "the picture is drawn again at once";
  EXPECT_TRUE(win.Document().Modified());

  // A letter no formula uses moves without drawing anything.
  TSlideDlg& d = Open(kD);
  ASSERT_TRUE(d.UserScroll(kBar, 10));
  EXPECT_EQ(win.Interp().VariableSlot(kD).re, 10 * (20.0L / 100) - 10.0L);
  EXPECT_EQ(win.Painting().BaseRedrawCount(), redraws + 1);
}

TEST_F(Sliders, ThumbGoesToTheNearestStepHalvesTowardZero) {
  struct Case {
    long double min, max, value;
    int position;
  };
  // A position is (value - min) / (max - min) * 100, with a width of 0 taken as 1: 5.5 in 5..5
  // gives 0.5 * 100 = 50. An exact half goes down, so 97.5 gives 97, while 2.6 gives 3.
  const Case cases[] = {
      {0, 100, 2.5L, 2},  {0, 100, 2.6L, 3}, {0, 100, 97.5L, 97},
      {0, 100, 150, 100}, {0, 100, -3, 0},   {-1, 1, 0, 50},  // out of range: clamped to the bar
      {5, 5, 5, 0},       {5, 5, 5.5L, 50},                   // no width: as if one wide
  };
  TSlideDlg& dlg = Open(kC);
  for (const Case& c : cases) {
    win.ParamMin()[kC].re = c.min;
    win.ParamMax()[kC].re = c.max;
    // The slot is written without telling the dialog, so the thumb has to be placed by the
    // SetParameter call that follows.
    win.Interp().VariableSlot(kC).re = c.value;
    dlg.SetParameter();
    EXPECT_EQ(dlg.ScrollPosition(kBar), c.position)
        << static_cast<double>(c.value) << " in " << static_cast<double>(c.min) << ".." << static_cast<double>(c.max);
    // Moves the thumb to 0 first, so that SetRange has to place it anew.
    dlg.ScrollSetPosition(kBar, 0);
    dlg.SetRange();
    EXPECT_EQ(dlg.ScrollPosition(kBar), c.position) << "SetRange places it alike";
    EXPECT_EQ(win.Interp().VariableSlot(kC).re, c.value) << "placing the thumb writes no value";
  }
}

TEST_F(Sliders, EnterTakesTheValueAndWidensTheRange) {
  // Enter typed in the value field, as a user does: the letters' template
  // ends it on a hidden default button, '@' and the combined one on none.
  TSlideDlg& dlg = Open(kC);
  const int redraws = win.Painting().BaseRedrawCount();
  // The text is evaluated as a formula: 15 lies above the upper end 10, so that end moves to 15
  // and the thumb to 100, while the lower end stays.
  ASSERT_TRUE(dlg.UserSetText(kValue, "3*5"));
  ASSERT_TRUE(dlg.PressEnter(kValue));
  EXPECT_EQ(win.Interp().VariableSlot(kC).re, 15.0L);
  EXPECT_EQ(win.ParamMax()[kC].re, 15.0L);
  EXPECT_EQ(win.ParamMin()[kC].re, -10.0L);
  EXPECT_EQ(dlg.ScrollPosition(kBar), 100);
  EXPECT_EQ(dlg.GetText(kValue), "3*5") << "the text stays as typed";
  EXPECT_EQ(win.Painting().BaseRedrawCount(), redraws + 1);
  EXPECT_TRUE(dlg.IsCreated()) << "Enter keeps the slider open";

  ASSERT_TRUE(dlg.UserSetText(kValue, "-12"));
  ASSERT_TRUE(dlg.PressEnter(kValue));
  EXPECT_EQ(win.ParamMin()[kC].re, -12.0L);
  EXPECT_EQ(win.ParamMax()[kC].re, 15.0L) << "the range never narrows";
  EXPECT_EQ(dlg.ScrollPosition(kBar), 0);

  ASSERT_TRUE(dlg.UserSetText(kValue, "3+"));
  ASSERT_TRUE(dlg.PressEnter(kValue));
  EXPECT_EQ(kvtest::LoggedTexts(), std::vector<std::string>{"no entiendo"});
  EXPECT_EQ(win.Interp().VariableSlot(kC).re, -12.0L);

  // '@' has no range to widen.
  TSlideDlg& at = Open(0);
  EXPECT_FALSE(at.HasControl(kBar));
  ASSERT_TRUE(at.UserSetText(kValue, "40"));
  ASSERT_TRUE(at.PressEnter(kValue));
  EXPECT_EQ(win.Interp().VariableSlot(0).re, 40.0L);
  EXPECT_EQ(win.ParamMax()[0].re, 10.0L);

  TSlideDlg& all = Open(TSlideDlg::kCombinedIndex);
  ASSERT_TRUE(all.UserSetText(kValue, "7"));
  ASSERT_TRUE(all.PressEnter(kValue));
  EXPECT_EQ(win.Interp().VariableSlot(1).re, 7.0L) << "the combined slider opens on A";
}

TEST_F(Sliders, RangeEndsMoveOnlyWhereTheRangeStaysOpen) {
  struct Case {
    bool upper;
    const char* text;
    long double min, max, value;
    int position;
  };
  // An accepted end also becomes the value: 4 as upper end turns the value 1 into 4, though 1
  // would still fit in -10..4. A refused one changes nothing, and the thumb stands at (1 + 10) /
  // 20 * 100 = 55.
  const Case cases[] = {
      {false, "2", 2, 10, 2, 0},     {true, "4", -10, 4, 4, 100},
      {false, "11", -10, 10, 1, 55}, {true, "-11", -10, 10, 1, 55},  // would invert the range
      {false, "10", -10, 10, 1, 55}, {true, "x+", -10, 10, 1, 55},   // empty range; no number
  };
  for (const Case& c : cases) {
    // Accepted rows move the ends, so each row starts again from -10..10.
    win.ParamMin()[kC].re = -10;
    win.ParamMax()[kC].re = 10;
    win.Interp().VariableSlot(kC).re = 1;
    TSlideDlg& dlg = Open(kC);
    dlg.SetText(kValue, c.text);
    ASSERT_TRUE(dlg.Press(c.upper ? TSlideDlg::kIdDefD : TSlideDlg::kIdDefI));
    EXPECT_EQ(win.ParamMin()[kC].re, c.min) << c.text;
    EXPECT_EQ(win.ParamMax()[kC].re, c.max) << c.text;
    EXPECT_EQ(win.Interp().VariableSlot(kC).re, c.value) << c.text;
    EXPECT_EQ(dlg.ScrollPosition(kBar), c.position) << c.text;
  }
  EXPECT_TRUE(kvtest::LoggedTexts().empty()) << "refusals are silent";
}

TEST_F(Sliders, CombinedSliderAndSingleLettersTakeTurns) {
  // '@' stays visible throughout; only the lettered dialogs and the combined one exclude each
  // other.
  TSlideDlg& at = Open(0);
  TSlideDlg& c = Open(kC);
  TSlideDlg& d = Open(kD);
  TSlideDlg& all = Open(TSlideDlg::kCombinedIndex);
  EXPECT_TRUE(all.IsVisible());
  EXPECT_FALSE(c.IsVisible());
  EXPECT_FALSE(d.IsVisible());
  EXPECT_TRUE(at.IsVisible());
  Open(kD);
  EXPECT_FALSE(all.IsVisible());
  EXPECT_TRUE(d.IsVisible());
  EXPECT_TRUE(at.IsVisible());
  EXPECT_EQ(&Open(kD), &d) << "the same dialog comes back";
}

TEST_F(Sliders, CombinedSliderShowsTheChosenLetterWithoutChangingIt) {
  win.Interp().VariableSlot(kA).re = -10;
  win.Interp().VariableSlot(kC).re = 5;
  TSlideDlg& all = Open(TSlideDlg::kCombinedIndex);
  EXPECT_EQ(all.Caption(), "valor actual de A");
  EXPECT_EQ(all.ComboCount(TSlideDlg::kIdLetters), 23);
  EXPECT_EQ(all.ComboText(TSlideDlg::kIdLetters, 22), "W");
  EXPECT_EQ(all.ScrollPosition(kBar), 0);
  // Entry 2 is C, slot 3. The choice only points the dialog at another slot: it shows C at (5 +
  // 10) / 20 * 100 = 75 and writes neither letter.
  ASSERT_TRUE(all.UserSelect(TSlideDlg::kIdLetters, {2}));
  EXPECT_EQ(all.Caption(), "valor actual de C");
  EXPECT_EQ(all.SlotIndex(), kC);
  EXPECT_EQ(all.ScrollPosition(kBar), 75);
  EXPECT_EQ(win.Interp().VariableSlot(kA).re, -10.0L);
  EXPECT_EQ(win.Interp().VariableSlot(kC).re, 5.0L);
  ASSERT_TRUE(all.UserScroll(kBar, 25));
  EXPECT_EQ(win.Interp().VariableSlot(kC).re, 25 * (20.0L / 100) - 10.0L) << "the bar now moves C";
  EXPECT_EQ(win.Interp().VariableSlot(kA).re, -10.0L);
}

TEST_F(Sliders, CloseOnlyHidesAndTheFieldsStay) {
  TSlideDlg& all = Open(TSlideDlg::kCombinedIndex);
  ASSERT_TRUE(all.UserSelect(TSlideDlg::kIdLetters, {3}));
  // Cancel hides the dialog without destroying it, so the next Open finds the chosen letter still
  // in place.
  ASSERT_TRUE(all.Press(platform::Dialog::kIdCancel));
  EXPECT_FALSE(all.IsVisible());
  EXPECT_EQ(&Open(TSlideDlg::kCombinedIndex), &all);
  EXPECT_EQ(all.SlotIndex(), kD);
  EXPECT_EQ(all.Caption(), "valor actual de D");
}

TEST_F(Sliders, CalibrationSetsStepsAndPageOfEveryBar) {
  TSlideDlg& c = Open(kC);
  {
    // The block ends the script before the results are read. Field 211 is the number of steps, and
    // 50 steps over the 5 in field 212 give a page of 10.
    kvtest::StrictScript script;
    script.Expect("CALIB").ExpectText(211, "100").ExpectText(212, "10").SetText(211, "50").SetText(212, "5").Press(1);
    win.Command(kCmSliderUnits);
  }
  EXPECT_EQ(win.Animation().SliderSteps(), 50);
  EXPECT_EQ(win.Animation().SliderPage(), 10);
  EXPECT_EQ(c.ScrollMax(kBar), 50) << "open bars follow";
  EXPECT_EQ(c.ScrollPosition(kBar), 25);

  // In order: a single step, a divisor larger than the steps, a divisor of zero, no number, and a
  // number beyond a 32-bit int. Each is refused with one message and the former settings stay.
  const char* refused[][2] = {{"1", "1"}, {"4", "5"}, {"10", "0"}, {"abc", "1"}, {"3000000000", "2"}};
  for (const auto& r : refused) {
    kvtest::StrictScript script;
    script.Expect("CALIB").SetText(211, r[0]).SetText(212, r[1]).Press(1);
    win.Command(kCmSliderUnits);
    // One text per round is expected, so reading the log must also empty it.
    EXPECT_EQ(kvtest::LoggedTexts(), std::vector<std::string>{"fuera de l\xEDmites"}) << r[0] << " / " << r[1];
    EXPECT_EQ(win.Animation().SliderSteps(), 50);
    EXPECT_EQ(win.Animation().SliderPage(), 10);
  }
}

TEST_F(Sliders, SlideCountIsCheckedBeforeTheShowStarts) {
  TSlideDlg& dlg = Open(kC);
  dlg.SetCheck(TSlideDlg::kIdCheck, 1);
  // A count of 2 is refused, so the dialog stays visible and FrameCount keeps 23.
  dlg.SetText(TSlideDlg::kIdSecond, "2");
  ASSERT_TRUE(dlg.Press(TSlideDlg::kIdAutoCycle));
  EXPECT_EQ(kvtest::LoggedTexts(), std::vector<std::string>{"fuera de l\xEDmites"});
  EXPECT_TRUE(dlg.IsVisible()) << "the dialog stays";
  EXPECT_EQ(dlg.FrameCount(), 23);
}

TEST_F(Sliders, EvaluateParametersTogglesWithItsCommand) {
  EXPECT_FALSE(win.EvaluateParameters());
  win.Command(kCmEvaluateParameters);
  EXPECT_TRUE(win.EvaluateParameters());
  win.Command(kCmEvaluateParameters);
  EXPECT_FALSE(win.EvaluateParameters());
}

TEST_F(Sliders, ShowAllTogglesPointsAndCaptionsByTheFirst) {
  ASSERT_TRUE(win.AddItem(kind::Point, -5, 5));
  ASSERT_TRUE(win.AddItem(kind::Point, -5, 5));
  // The two points start out different: the first is visible, so the command hides both, where
  // flipping each one would have shown the second.
  win.Example(1).visible = 1;
  win.Example(2).visible = 0;
  const std::uint8_t curve = win.Example(0).visible;
  win.Command(kCmShowPoints);
  EXPECT_EQ(win.Example(1).visible, 0);
  EXPECT_EQ(win.Example(2).visible, 0);
  EXPECT_EQ(win.Example(0).visible, curve) << "only points";
  win.Command(kCmShowPoints);
  EXPECT_EQ(win.Example(1).visible, 1);
  EXPECT_EQ(win.Example(2).visible, 1);

  win.AddEquationCaption(0);
  win.AddEquationCaption(1);
  ASSERT_EQ(win.Captions().size(), 2u);
  // The first caption's state decides for the whole list, so it is read before the command changes
  // it.
  const std::uint8_t first = win.Captions().front().visible;
  win.Command(kCmShowEquations);
  for (const TextRec& caption : win.Captions()) EXPECT_EQ(caption.visible, first == 0 ? 1 : 0);
}

TEST_F(Sliders, AnimationFromTheDialogHidesItMeanwhile) {
  TSlideDlg& dlg = Open(kC);
  // The first frame's key poll finds 'S'.
  win.InjectKey(platform::MakeKeyEvent(Qt::Key_S, Qt::NoModifier, 's'));
  // Read before the press, because Press returns only after the animation has ended. The key
  // queued above stops it after one step of 0.2, which puts the thumb at (0.2 + 10) / 0.2 = 51.
  const long double before = win.Interp().VariableSlot(kC).re;
  ASSERT_TRUE(dlg.Press(TSlideDlg::kIdAutoReverse));
  EXPECT_EQ(win.Interp().VariableSlot(kC).re, before + 20.0L / 100) << "one step, then 'S'";
  EXPECT_TRUE(dlg.IsVisible());
  EXPECT_EQ(dlg.ScrollPosition(kBar), 51) << "the thumb shows the value reached";
}

}  // namespace

namespace {

TEST(ClearDrawing, CommandClearsTheFreehandPaths) {
  kvtest::CurveWin win;
  EXPECT_FALSE(win.IsCommandEnabled(kCmClearDrawing)) << "nothing drawn yet";
  // The path goes straight into the list without a mouse gesture; one entry is enough to enable
  // the command.
  win.FreehandPaths().push_back(FreehandPtRec::Pen(0, 1, 0));
  EXPECT_TRUE(win.IsCommandEnabled(kCmClearDrawing));
  ASSERT_TRUE(win.Command(kCmClearDrawing));
  EXPECT_TRUE(win.FreehandPaths().empty());
}

}  // namespace
