// The plot-window levels stack on the world window: view operations reach
// the note layer and typed numbers are evaluated as expressions.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "platform/DcTypes.h"
#include "platform/KeyPoll.h"
#include "plot/TPlot1Win.h"

namespace {

class ChainWin : public TPlot1Win {
 public:
  ChainWin() : TPlot1Win(nullptr, "chain") {
    SetDeleteOnClose(false);
    Settings().SetWritesAtClose(false);
  }
  std::vector<std::pair<LdPoint2, LdPoint2>> rescales;
  void RescaleNotes(LdPoint2 newHalf, LdPoint2 oldHalf) override { rescales.push_back({newHalf, oldHalf}); }
  void SetViewCentre(long double cx, long double cy, long double hx) override { TPlot1Win::SetViewCentre(cx, cy, hx); }
};

}  // namespace

TEST(ClassChain, TypedNumbersAreEvaluatedAsExpressions) {
  ChainWin win;
  TQUIWing& world = win;
  long double v = 0;
  EXPECT_EQ(world.EvalConstant("2*(3+4)", v), 0);
  EXPECT_EQ(v, 14.0L);
  EXPECT_NE(world.EvalConstant("2*(3", v), 0);
}

// A window class's own reading of typed numbers is the one its interpreter
// uses, also for the whole numbers of the dialogs.
TEST(ClassChain, TheInterpreterReadsNumbersAsItsWindowDoes) {
  class HalvingWin : public ChainWin {
   public:
    std::uint16_t EvalConstant(std::string_view text, long double& out) override {
      const std::uint16_t code = ChainWin::EvalConstant(text, out);
      out /= 2;
      return code;
    }
  };
  HalvingWin win;
  long double v = 0;
  EXPECT_EQ(win.Interp().EvalConstant("2*(3+4)", v), 0);
  EXPECT_EQ(v, 7.0L);
  std::int32_t n = 0;
  EXPECT_EQ(win.Interp().EvalIntInRange("20", 0, 100, n), 0);
  EXPECT_EQ(n, 10);
  EXPECT_NE(win.Interp().EvalIntInRange("2*(3", 0, 100, n), 0);
}

TEST(ClassChain, TheKeySStopsALongEvaluation) {
  ChainWin win;
  TQUIWing& world = win;
  // Past the evaluator's first poll, and with its simplifying within the
  // one budget of a constant.
  const char* const longSum = "SUM(SUM(M,M,1,1000),N,1,1000)";
  long double v = 0;
  win.InjectKey(platform::MakeKeyEvent(Qt::Key_S, Qt::NoModifier, 's'));
  EXPECT_EQ(world.EvalConstant(longSum, v), TInterpreter::EvalStopped);
  // The stop is left for the poll of the loop around the evaluation, which
  // then stops as well.
  EXPECT_EQ(win.KeyPressed(), 'S');
  // Other keys leave it running, and wait for that poll too; without a key
  // it ends with its value.
  win.InjectKey(platform::MakeKeyEvent(Qt::Key_P, Qt::NoModifier, 'p'));
  EXPECT_EQ(world.EvalConstant(longSum, v), 0);
  EXPECT_EQ(v, 500500.0L * 1000);
  EXPECT_EQ(win.KeyPressed(), 'P');
}

// Each view operation that changes the view lets the notes follow it, from
// the half-widths before to those after; one that leaves the view (nothing
// to go back to) moves none.
TEST(ClassChain, ViewOperationsLetTheNotesFollow) {
  ChainWin win;
  TQUIWing& world = win;
  const std::pair<const char*, std::function<void()>> operations[] = {
      {"centre", [&] { world.SetViewCentre(1, 2, 3); }},
      {"zoom", [&] { world.Zoom(true); }},
      {"last window", [&] { world.PopView(); }},
      {"reset", [&] { world.ResetView(); }},
      {"corners", [&] { world.SetViewLimits(0, 0, 1, 1, true); }},
  };
  for (const auto& [name, operate] : operations) {
    SCOPED_TRACE(name);
    const LdPoint2 before = world.View().HalfWidth();
    const std::size_t count = win.rescales.size();
    operate();
    ASSERT_EQ(win.rescales.size(), count + 1);
    EXPECT_EQ(win.rescales.back().first.x, world.View().HalfWidth().x);
    EXPECT_EQ(win.rescales.back().first.y, world.View().HalfWidth().y);
    EXPECT_EQ(win.rescales.back().second.x, before.x);
    EXPECT_EQ(win.rescales.back().second.y, before.y);
  }
  const std::size_t count = win.rescales.size();
  world.ResetView();
  world.PopView();
  EXPECT_EQ(win.rescales.size(), count + 1);
}
