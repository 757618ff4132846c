// The guess window: judging a guess against the hidden curve, the families
// the selection leaves, the asymptotes it draws and its settings.
#include <gtest/gtest.h>

#include <regex>

#include "math/Random.h"
#include "platform/MessageBox.h"
#include "plot2d/TPlotGWin.h"
#include "render_window.h"

namespace {

class GuessWin : public TPlotGWin {
 public:
  GuessWin() : TPlotGWin(nullptr, "") {
    SetDeleteOnClose(false);
    ReadSettingsFlag = false;
    SaveSettingsFlag = false;
    platform::SetTestMode(true);
    Create();
    Show();
    SetClientSize(400, 300);
    UpdateWindow();
  }
  ~GuessWin() override { platform::ResetTestMode(); }
  void Hide(const std::string& formula) {
    Examples[0].SetText(TextY, formula);
    CompileExample(0);
  }
};

TEST(GuessWindow, JudgesGuessesAgainstTheHiddenCurve) {
  SeedRandom(2);
  GuessWin win;
  win.Hide("x^2+2x+1");
  const struct {
    const char* guess;
    bool right;
  } cases[] = {
      {"(x+1)(x+1)", true},
      {"(x+1)(x+1)+0.002", false},
      {"sqrt(-1-x^2)", false},
      {"x^2+2x+1.0005", true},
  };
  for (const auto& c : cases) {
    win.TakeGuess(c.guess);
    EXPECT_EQ(win.Answer, c.right ? "perfecto!" : "trate otra vez?") << c.guess;
    // a wrong guess is drawn beside the hidden curve
    EXPECT_EQ(win.LastUsed, c.right ? 0 : 1) << c.guess;
  }
  win.TakeGuess("(x+1");
  EXPECT_NE(win.Answer, "perfecto!");
  EXPECT_EQ(win.LastUsed, 0);
}

TEST(GuessWindow, HiddenCurveUndefinedEverywhereMatchesNothing) {
  SeedRandom(4);
  GuessWin win;
  win.Hide("sqrt(-1-x^2)");
  win.TakeGuess("sqrt(-2-x^2)");
  EXPECT_EQ(win.Answer, "trate otra vez?");
}

TEST(GuessWindow, RestartGivesShiftedParabolas) {
  SeedRandom(8);
  GuessWin win;
  win.Game.flags.fill(true);
  win.Game.minDegree = 1;
  win.Game.maxDegree = 8;
  for (int k = 0; k < 5; ++k) EXPECT_TRUE(win.NewGraph());
  win.Game.flags.fill(false);
  win.Game.flags[3] = true;
  const std::regex parabola(R"(^(-?\d[-+])?(\(-?\d+/\d+\)|\d+|\(-\d+\))?\(x[-+]\d\)\(x[-+]\d\)$)");
  for (int k = 0; k < 20; ++k) {
    win.NewGraph();
    EXPECT_TRUE(std::regex_match(win.Example(0).text[TextY], parabola)) << win.Example(0).text[TextY];
    EXPECT_TRUE(win.Example(0).tree[TreeY] != nullptr);
  }
}

TEST(GuessWindow, SettingsBlockKeepsFlagsAndDegrees) {
  GuessWin win;
  win.Game.flags.fill(false);
  win.Game.flags[0] = win.Game.flags[12] = true;
  win.Game.minDegree = 3;
  win.Game.maxDegree = 5;
  win.StoreGameSettings();
  win.Game = {};
  win.RestoreGameSettings();
  EXPECT_EQ(guess::FlagsToText(win.Game.flags), "TFFFFFFFFFFFTFF");
  EXPECT_EQ(win.Game.minDegree, 3);
  EXPECT_EQ(win.Game.maxDegree, 5);
  for (auto& b : win.Ini.bytes[0]) b = 'F';
  win.Ini.ints[0][TPlotGWin::kMinDegreeEntry] = 9;
  win.RestoreGameSettings();
  EXPECT_TRUE(win.Game.flags[1]);
  EXPECT_EQ(win.Game.minDegree, 2);
  EXPECT_EQ(win.Game.maxDegree, 2);
}

TEST(GuessWindow, AsymptoteOnTheAxisIsLeftOut) {
  GuessWin win;
  win.VerticalAsymptotes = {0.0L, 2.0L};
  win.HorizontalAsymptotes = {};
  win.AxesShown = true;
  win.AxesKind = 3;
  const auto count = [&win] {
    return kvtest::RecordDrawing([&win](platform::Dc& dc) { win.DrawAsymptotes(dc, 1); }).lines.size();
  };
  EXPECT_EQ(count(), 1u);
  win.AxesShown = false;
  EXPECT_EQ(count(), 2u);
}

}  // namespace
