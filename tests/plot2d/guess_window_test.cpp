// The guess window: judging a guess against the hidden curve, the families
// the selection leaves, the asymptotes it draws and its settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "math/Random.h"
#include "platform/Bitmap.h"
#include "platform/MessageBox.h"
#include "plot2d/TPlotGWin.h"
#include "render_window.h"
#include "shell/TTextWin.h"

namespace {

// Drives the guessing game through its public window calls: a formula is hidden in record 0, a
// guess is taken, and the answer text, the inventory and the recorded drawing are read back. A
// wrong guess occupies record 1 beside the hidden curve, so the index of the last used record
// tells the two outcomes apart. The fixture turns off reading and writing of settings, so a test
// starts from values it sets itself, and its destructor resets the process-wide test mode. Other
// tests cover the selection flags, the settings block, asymptotes, help pages and painting.
class GuessWin : public TPlotGWin {
 public:
  GuessWin() : TPlotGWin(nullptr, "") {
    SetDeleteOnClose(false);
    Settings().SetReadsAtSetup(false);
    Settings().SetWritesAtClose(false);
    platform::SetTestMode(true);
    Create();
    Show();
    SetClientSize(400, 300);
    UpdateWindow();
  }
  ~GuessWin() override { platform::ResetTestMode(); }
  void Hide(const std::string& formula) {
    Example(0).SetText(TextY, formula);
    CompileExample(0);
  }
};

TEST(GuessWindow, JudgesGuessesAgainstTheHiddenCurve) {
  SeedRandom(2);
  GuessWin win;
  win.Hide("x^2+2x+1");
  // The first guess expands to the hidden polynomial. A shift of 0.0005 still passes and one of
  // 0.002 does not, so the accepted difference lies between them. The root is undefined for every
  // real x.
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
    EXPECT_EQ(win.Answer(), c.right ? "perfecto!" : "trate otra vez?") << c.guess;
    // a wrong guess is drawn beside the hidden curve
    EXPECT_EQ(win.Inventory().LastUsed(), c.right ? 0 : 1) << c.guess;
  }
  // The parenthesis stays open, so there is no curve to draw: the answer is not the winning one
  // and record 1 from an earlier wrong guess must be gone.
  win.TakeGuess("(x+1");
  EXPECT_NE(win.Answer(), "perfecto!");
  EXPECT_EQ(win.Inventory().LastUsed(), 0);
}

TEST(GuessWindow, ItsTitleKeepsItsAccent) {
  GuessWin win;
  EXPECT_EQ(win.TitleText(), QString::fromUtf8("adivinar mi ecuación"));
  ASSERT_TRUE(win.Command(kCmNewGraph));
  EXPECT_EQ(win.TitleText(), QString::fromUtf8("adivinar mi ecuación"));
}

TEST(GuessWindow, HiddenCurveUndefinedEverywhereMatchesNothing) {
  SeedRandom(4);
  GuessWin win;
  // Both radicands are negative for every real x. Two curves with no common defined point must not
  // pass as equal merely because no difference was found.
  win.Hide("sqrt(-1-x^2)");
  win.TakeGuess("sqrt(-2-x^2)");
  EXPECT_EQ(win.Answer(), "trate otra vez?");
}

TEST(GuessWindow, RestartGivesShiftedParabolas) {
  SeedRandom(8);
  GuessWin win;
  win.Game().flags.fill(true);
  win.Game().minDegree = 1;
  win.Game().maxDegree = 8;
  for (int k = 0; k < 5; ++k) EXPECT_TRUE(win.NewGraph());
  // With family 3 alone switched on, the form of the formula is predictable and the pattern below
  // can check it.
  win.Game().flags.fill(false);
  win.Game().Set(3, true);
  // An optional digit with its sign, an optional coefficient, then two linear factors:
  // "3+(-1/2)(x-1)(x+2)" matches.
  const std::regex parabola(R"(^(-?\d[-+])?(\(-?\d+/\d+\)|\d+|\(-\d+\))?\(x[-+]\d\)\(x[-+]\d\)$)");
  for (int k = 0; k < 20; ++k) {
    win.NewGraph();
    EXPECT_TRUE(std::regex_match(win.Example(0).text[TextY], parabola)) << win.Example(0).text[TextY];
    EXPECT_TRUE(win.Example(0).tree[TreeY] != nullptr);
  }
}

TEST(GuessWindow, SettingsBlockKeepsFlagsAndDegrees) {
  GuessWin win;
  win.Game().flags.fill(false);
  win.Game().Set(0, true);
  win.Game().Set(12, true);
  win.Game().minDegree = 3;
  win.Game().maxDegree = 5;
  win.StoreGameSettings();
  // Clearing the live settings proves that the values checked next come from the block.
  win.Game() = {};
  win.RestoreGameSettings();
  EXPECT_EQ(guess::FlagsToText(win.Game().flags), "TFFFFFFFFFFFTFF");
  EXPECT_EQ(win.Game().minDegree, 3);
  EXPECT_EQ(win.Game().maxDegree, 5);
  // A block without one flag set and with a lower degree of 9 above the stored upper 5 is unusable
  // as a selection; restoring then turns flag 1 on and sets both degrees to 2.
  for (auto& b : win.Settings().Block().bytes[0]) b = 'F';
  win.Settings().Block().ints[0][guess::kMinDegreeEntry] = 9;
  win.RestoreGameSettings();
  EXPECT_TRUE(win.Game().On(1));
  EXPECT_EQ(win.Game().minDegree, 2);
  EXPECT_EQ(win.Game().maxDegree, 2);
}

TEST(GuessWindow, AsymptoteOnTheAxisIsLeftOut) {
  GuessWin win;
  win.SetAsymptotes({0.0L, 2.0L}, {});
  win.Axes().SetShown(true);
  win.Axes().SetKind(3);
  const auto count = [&win] {
    return kvtest::RecordDrawing([&win](platform::Dc& dc) { win.DrawAsymptotes(dc, 1); }).lines.size();
  };
  // The asymptote at 0 coincides with the shown axis, which leaves the one at 2. Once the axes are
  // hidden, both are drawn.
  EXPECT_EQ(count(), 1u);
  win.Axes().SetShown(false);
  EXPECT_EQ(count(), 2u);
}

TEST(GuessWindow, HelpPagesOfTheMenus) {
  GuessWin win;
  platform::MessageLog::Clear();
  win.Command(kCmHelp);
  EXPECT_EQ(win.HelpWin()->TextBuf().rfind("Adivinar mi ecuaci", 0), 0u);
  const char* menus[] = {"Archivo", "Ecua", "Ver", "Btns", "Misc"};
  for (int k = 0; k < 5; ++k) {
    win.Command(kCmHelpFirst + k);
    const std::string& text = win.HelpWin()->TextBuf();
    EXPECT_NE(text.find(std::string("men\xfa ") + menus[k]), std::string::npos) << k;
  }
  EXPECT_TRUE(platform::MessageLog::Take().empty());
  // the 2D window's further pages are not this window's
  win.Command(kCmHelpFirst + 5);
  EXPECT_EQ(platform::MessageLog::Take().size(), 1u);
}

TEST(GuessWindow, PaintShowsTheWrongGuessBesideTheHiddenCurve) {
  GuessWin win;
  SeedRandom(6);
  win.Hide("x/3+1");
  win.SetAsymptotes({1.5L}, {});
  win.Axes().SetShown(false);
  // the hidden curve's slot starts on the background colour: it shows in
  // the contrasting one
  const platform::ColorRef hidden = win.ResolveColor(win.ColorSlot()[TPlotGWin::kHiddenSlot], true);
  const platform::ColorRef guess = win.ResolveColor(win.ColorSlot()[TPlotGWin::kGuessSlot], true);
  const platform::ColorRef asymptote = win.GetColor(win.ColorSlot()[TPlotGWin::kAsymptoteSlot]);
  const auto paint = [&win] { return kvtest::RecordDrawing([&win](platform::Dc& dc) { win.PaintWindow(dc, true); }); };
  // The hidden curve is x/3+1, which equals (x+3)/3, so the second guess is right and adds no line
  // of its own.
  const struct {
    const char* text;
    bool guessShown;
  } cases[] = {{"x/2", true}, {"(x+3)/3", false}};
  for (const auto& c : cases) {
    win.TakeGuess(c.text);
    const kvtest::Recording rec = paint();
    EXPECT_FALSE(rec.LinesOf(hidden).empty()) << c.text;
    EXPECT_EQ(rec.LinesOf(asymptote).size(), 1u) << c.text;
    EXPECT_EQ(rec.LinesOf(guess).empty(), !c.guessShown) << c.text;
    // the guess is drawn across the whole view, as the hidden curve is
    for (const platform::ColorRef colour : {hidden, guess}) {
      const auto lines = rec.LinesOf(colour);
      if (lines.empty()) continue;
      // Starting from the opposite edges lets the first end point replace both values. On a target
      // 400 wide the lines must begin left of 40 and end right of 360.
      int left = win.TargetWidth(), right = 0;
      for (const auto& l : lines) {
        left = std::min({left, l.a.x, l.b.x});
        right = std::max({right, l.a.x, l.b.x});
      }
      EXPECT_LT(left, win.TargetWidth() / 10) << c.text;
      EXPECT_GT(right, win.TargetWidth() * 9 / 10) << c.text;
    }
  }
  EXPECT_FALSE(win.PaintingNow());
  // The screen gets the same picture, and the composite the text drags
  // restore from holds it too.
  win.TakeGuess("x/2");
  win.Invalidate();
  win.UpdateWindow();
  const QImage& composite = win.BackingBitmap(0)->Image();
  bool guessSeen = false;
  for (int y = 0; y < composite.height() && !guessSeen; ++y)
    for (int x = 0; x < composite.width() && !guessSeen; ++x) guessSeen = win.BackingBitmap(0)->GetPixel(x, y) == guess;
  EXPECT_TRUE(guessSeen);
}

}  // namespace
