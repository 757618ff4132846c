// The view commands of a 3D window: where the observer stands and how it
// turns, the settings they ask for, the observer dialog, and the spin that
// gives the view back as it found it.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "../canvas/canvas_test_support.h"
#include "canvas/CanvasCommands.h"
#include "platform/Bitmap.h"
#include "platform/Codepage.h"
#include "platform/Dc.h"
#include "platform/KeyPoll.h"
#include "plot/ExmpKind.h"
#include "plot3d/Plot3Commands.h"
#include "plot3d/TObsDlg.h"
#include "plot3d_test_window.h"

namespace {

using kvtest::Plot3DWin;

// A window whose box is the cube [-1, 1]^3.
void MakeCube(Plot3DWin& w) {
  // The two points sit on opposite corners of the cube, so the window has records to show. SetBox
  // comes after them and states the box outright, so the tests below can rely on exact limits of
  // -1 and 1.
  w.Add3(kind::Point3, {"-1", "-1", "-1"}, {0, 1});
  w.Add3(kind::Point3, {"1", "1", "1"}, {0, 1});
  w.View3().SetBox({-1, -1, -1}, {1, 1, 1});
}

// The steps form one chain: each command starts from the observer the previous one left. The
// modified mark is cleared first because MakeCube has just added records.
TEST(ViewCommands3D, ObserverCommandsMoveTheObserverAndMarkTheDocument) {
  Plot3DWin w;
  MakeCube(w);
  w.Document().SetModified(false);
  w.Command(cm3::kIsometric);
  EXPECT_EQ(w.View3().Observer().x, 48000.0L);
  EXPECT_EQ(w.View3().Observer().z, 48000.0L);
  EXPECT_FALSE(w.Document().Modified()) << "the isometric view is no change of the document";

  // The infinity command is checked as a distance from the target, 6000, where the isometric view
  // was checked by its coordinates. Unlike the isometric command, it must mark the document.
  w.Command(cm3::kObserverInfinity);
  EXPECT_NEAR(static_cast<double>(LdPoint3::Distance(w.View3().Observer(), w.View3().Target())), 6000.0, 1e-9);
  EXPECT_TRUE(w.Document().Modified());

  // Halving and doubling a binary floating point number loses no digits, so exact comparison is
  // right here, and one step farther must undo one step nearer completely.
  const LdPoint3 before = w.View3().Observer();
  w.Command(cm3::kObserverNearer);
  EXPECT_EQ(w.View3().Observer().x, before.x / 2);
  w.Command(cm3::kObserverFarther);
  EXPECT_EQ(w.View3().Observer().x, before.x);

  // The arrows turn the observer; the box observer follows.
  w.Command(cm3::kRotateRight);
  EXPECT_NE(w.View3().Observer().x, before.x);
  EXPECT_EQ(w.View3().BoxObserver().x, w.View3().NormalizeToBox(w.View3().Observer()).x);
  w.Command(cm3::kRotateLeft);
  // Turning right and then left goes through sines and cosines, so the observer returns to its old
  // x only within rounding. That is why this check has a tolerance.
  EXPECT_NEAR(static_cast<double>(w.View3().Observer().x), static_cast<double>(before.x), 1e-9);
  // The starting height is kept because one turn down merely undoes the turn up. The second turn
  // down is what brings the observer below this height.
  const long double z = w.View3().Observer().z;
  w.Command(cm3::kRotateUp);
  EXPECT_GT(w.View3().Observer().z, z);
  w.Command(cm3::kRotateDown);
  w.Command(cm3::kRotateDown);
  EXPECT_LT(w.View3().Observer().z, z);
}

// Halving (1.5, 0, 9) would give (0.75, 0, 4.5). Its x and y both lie within the cube's -1 to 1,
// so the observer would stand over the box even though z is still above it. The command must then
// leave both the observer and the modified mark alone.
TEST(ViewCommands3D, NearerOverTheBoxChangesNothing) {
  Plot3DWin w;
  MakeCube(w);
  ASSERT_TRUE(w.View3().SetObserver({1.5, 0, 9}));
  w.Document().SetModified(false);
  w.Command(cm3::kObserverNearer);
  EXPECT_EQ(w.View3().Observer().x, 1.5L);
  EXPECT_FALSE(w.Document().Modified());
}

TEST(ViewCommands3D, TogglesFlipTheirFlagsAndChecks) {
  Plot3DWin w;
  MakeCube(w);
  using F = View3D::Flag;
  // Pairs each menu command with the flag it flips. The loop reads the flag's state before the
  // command, so the test does not depend on the defaults, and the menu check must agree with the
  // new state.
  const std::pair<int, F> toggles[] = {{cm3::kBox, F::ShowBox},
                                       {cm3::kDotted, F::DottedMode},
                                       {cm3::kShowLabels, F::ShowLabels},
                                       {cm3::kCoords, F::ShowCoords},
                                       {cm3::kHideSegments, F::HideSegments},
                                       {cm3::kAvoidParametrics, F::AvoidParametrics}};
  for (const auto& [id, flag] : toggles) {
    const bool was = w.View3().Is(flag);
    w.Command(id);
    EXPECT_NE(w.View3().Is(flag), was) << id;
    EXPECT_EQ(w.IsMenuItemChecked(id), !was) << id;
  }
  // The cube setting is outside the table because it is read through CubicBox() and not through a
  // flag.
  w.Command(cm3::kCube);
  EXPECT_TRUE(w.View3().CubicBox());
  EXPECT_TRUE(w.IsMenuItemChecked(cm3::kCube));
  w.Command(cm3::kRotationMode);
  EXPECT_TRUE(w.View3().Is(F::RotationMode));
}

// The same command is sent twice. With no records it must leave the axes hidden, and once the
// window has points it must show them.
TEST(ViewCommands3D, AxesInAnEmptyWindowDoNothing) {
  Plot3DWin w;
  w.Command(kCmAxes);
  EXPECT_FALSE(w.Axes().Shown());
  MakeCube(w);
  w.Command(kCmAxes);
  EXPECT_TRUE(w.Axes().Shown());
}

// The values lie on both sides of each limit: 1 and 201 are refused, 2 and 200 are taken. Each
// case has its own window, so the field opens with 30 every time and a refusal must leave 30 in
// place.
TEST(ViewCommands3D, FrameCountTakesTwoToTwoHundred) {
  struct Case {
    const char* typed;
    int expected;
    bool refused;
  } cases[] = {{"1", 30, true}, {"201", 30, true}, {"2", 2, false}, {"200", 200, false}};
  for (const Case& c : cases) {
    Plot3DWin w;
    // The answers are queued before the command runs, because the dialog opens and closes inside
    // that command.
    kvtest::StrictScript script;
    script.Expect("ONEINPUT").ExpectText(211, "30").SetText(211, c.typed).Press(1);
    w.Command(cm3::kSpinFrames);
    EXPECT_EQ(w.View3().SpinFrames(), c.expected) << c.typed;
    const std::vector<std::string> log = kvtest::Logged();
    // Messages are logged in code page 1252, where the accented letter is one byte, while the
    // literal here holds it in UTF-8 as two. Comparing without the conversion would fail.
    EXPECT_EQ(log, c.refused ? std::vector<std::string>{platform::Utf8ToCp1252("fuera de límites")}
                             : std::vector<std::string>{})
        << c.typed;
  }
}

// The dialog speaks degrees and the view keeps radians: the field opens with 6, and typing 45 must
// store pi/4, about 0.7854. Each script has its own block, so the first is gone before the second
// is set up.
TEST(ViewCommands3D, StepAngleIsTypedInDegrees) {
  Plot3DWin w;
  {
    kvtest::StrictScript script;
    script.Expect("ONEINPUT").ExpectText(211, w.FormatNumber(6)).SetText(211, "45").Press(1);
    w.Command(cm3::kObserverAngle);
  }
  EXPECT_NEAR(static_cast<double>(w.View3().StepAngle()), 0.7853981633974483, 1e-15);
  {
    kvtest::StrictScript script;
    // An unfinished expression must be refused with a message, leaving the step at the 45 degrees
    // typed before.
    script.Expect("ONEINPUT").SetText(211, "4*(").Press(1);
    w.Command(cm3::kObserverAngle);
  }
  EXPECT_NEAR(static_cast<double>(w.View3().StepAngle()), 0.7853981633974483, 1e-15);
  EXPECT_EQ(kvtest::Logged().back(), "no entiendo");
}

// ---- the observer dialog

class ObserverDialog : public ::testing::Test {
 protected:
  // The box is set before the dialog opens, so the dialog starts from a known view. A failed
  // ASSERT in SetUp makes googletest skip the test body, so the tests can use dlg without checking
  // it.
  void SetUp() override {
    MakeCube(w);
    w.Command(cm3::kObserverCoords);
    dlg = w.ObserverDialog();
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(dlg->IsVisible());
  }
  Plot3DWin w;
  // Borrowed from the window, so the fixture does not delete it. Closing the dialog only hides it,
  // which keeps the pointer usable.
  TObsDlg* dlg = nullptr;
};

TEST_F(ObserverDialog, ShowsTheObserverInRectangularOrSphericalCoordinates) {
  // The observer is set directly in the view, not by a command, so the dialog is told to read it
  // again with ShowObserver().
  ASSERT_TRUE(w.View3().SetObserver({0.0L, 10.0L, 10.0L}));
  dlg->ShowObserver();
  EXPECT_EQ(dlg->GetText(213), w.FormatNumber(10));
  // Spherical: (0, 0, 10) is rho 10, theta that of (0, 0), phi 0.
  const LdPoint3 s = TObsDlg::ToSpherical({0, 0, 10});
  EXPECT_EQ(s.x, 10.0L);
  EXPECT_NEAR(static_cast<double>(s.y), 1.5707963, 1e-7);
  EXPECT_EQ(s.z, 0.0L);
  ASSERT_TRUE(dlg->UserSetCheck(TObsDlg::kSpherical, 1));
  EXPECT_EQ(dlg->GetText(231), "rho =");
  EXPECT_EQ(dlg->GetText(233), "phi =");
  // The observer (0, 10, 10) stands over the positive y axis, so theta is pi/2. Its height equals
  // its horizontal distance, and phi is measured from the z axis, so phi is pi/4.
  EXPECT_EQ(dlg->GetText(212), w.FormatNumber(HalfDoublePi));
  EXPECT_EQ(dlg->GetText(213), w.FormatNumber(static_cast<long double>(DoublePi) / 4));
  ASSERT_TRUE(dlg->UserSetCheck(TObsDlg::kDegrees, 1));
  EXPECT_EQ(dlg->GetText(212), w.FormatNumber(90));
  // Degrees change nothing in rectangular coordinates.
  ASSERT_TRUE(dlg->UserSetCheck(TObsDlg::kSpherical, 0));
  EXPECT_EQ(dlg->GetText(231), "x =");
  EXPECT_EQ(dlg->GetText(212), w.FormatNumber(10));
}

TEST_F(ObserverDialog, ApplyMovesTheObserverOrSaysWhy) {
  // Fields are expressions.
  dlg->SetText(211, "2*pi");
  dlg->SetText(212, "0");
  dlg->SetText(213, "3");
  // Apply reads all three fields together. An x of 2*pi, about 6.28, lies outside the cube, so a
  // height of only 3 is accepted.
  ASSERT_TRUE(dlg->Press(TObsDlg::kCmApply));
  EXPECT_NEAR(static_cast<double>(w.View3().Observer().x), 2 * 3.14159265358979, 1e-12);
  EXPECT_EQ(w.View3().Observer().z, 3.0L);
  EXPECT_TRUE(kvtest::Logged().empty());

  struct Case {
    const char* x;
    const char* y;
    const char* z;
    const char* message;
  } cases[] = {
      {"0.5", "0", "1000", "demasiado cercano"},
      {"10^9", "0", "0", "demasiado lejos"},
      {"4*(", "0", "0", "falta paréntesis"},
  };
  // Nearness is not plain distance: (0.5, 0, 1000) is far up but stands over the box, so it is
  // refused. The old observer is read again in each pass, since every refusal must leave it where
  // it was.
  for (const Case& c : cases) {
    const LdPoint3 before = w.View3().Observer();
    dlg->SetText(211, c.x);
    dlg->SetText(212, c.y);
    dlg->SetText(213, c.z);
    ASSERT_TRUE(dlg->Press(TObsDlg::kCmApply));
    EXPECT_EQ(w.View3().Observer().x, before.x) << c.x;
    const std::vector<std::string> log = kvtest::Logged();
    ASSERT_FALSE(log.empty()) << c.x;
    EXPECT_EQ(log.back(), platform::Utf8ToCp1252(c.message));
  }
}

TEST_F(ObserverDialog, FollowsTheArrowKeysAndHidesOnClose) {
  // The test does not call ShowObserver() here, so the command itself has to refresh the fields of
  // the open dialog.
  w.Command(cm3::kRotateRight);
  EXPECT_EQ(dlg->GetText(211), w.FormatNumber(w.View3().Observer().x));
  ASSERT_TRUE(dlg->PressEnter(211));
  EXPECT_TRUE(dlg->IsVisible()) << "Enter does nothing";
  ASSERT_TRUE(dlg->Press(2));
  EXPECT_FALSE(dlg->IsVisible());
  EXPECT_TRUE(dlg->IsCreated());
}

// ---- the spin

platform::KeyEvent Key(int c) {
  // Takes a space or a capital letter. Qt numbers its letter keys in a row, so 'R' becomes Key_R,
  // carrying the character 'r'.
  if (c == ' ') return platform::MakeKeyEvent(Qt::Key_Space, Qt::NoModifier, ' ');
  return platform::MakeKeyEvent(Qt::Key_A + (c - 'A'), Qt::NoModifier, c - 'A' + 'a');
}

// Records where the observer stands at each animated frame, feeds in keys at chosen frames and can
// limit how many frame bitmaps are made, so a whole spin runs inside one command without a user.
class SpinWin : public Plot3DWin {
 public:
  std::vector<LdPoint3> observers;
  std::map<int, std::vector<int>> keysAtFrame;
  int framesMade = 0;
  int frameLimit = 1000;

  std::uint16_t DrawAll(platform::Dc& dc) override {
    const std::uint16_t r = Plot3DWin::DrawAll(dc);
    if (!AnimationRunning()) return r;
    // Ordinary paints have already returned, so only animation frames are counted. The observer is
    // stored first, which makes the size the frame's number counting from 1: keysAtFrame[30] goes
    // in while the thirtieth frame is drawn.
    observers.push_back(View3().Observer());
    for (int c : keysAtFrame[static_cast<int>(observers.size())]) InjectKey(Key(c));
    return r;
  }

 protected:
  std::unique_ptr<platform::Bitmap> MakeSpinFrame(int width, int height) override {
    // The limit is tested before counting, so a limit of 4 yields four bitmaps and then null, and
    // a limit of 0 yields null at once.
    if (framesMade >= frameLimit) return nullptr;
    ++framesMade;
    return Plot3DWin::MakeSpinFrame(width, height);
  }
};

TEST(Spin3D, TurnsOnceRoundAndGivesTheViewBack) {
  SpinWin w;
  MakeCube(w);
  const LdPoint3 start = w.View3().Observer();
  const long double step = w.View3().StepAngle();
  ASSERT_TRUE(w.View3().SetSpinDelay(10));
  // The last frame's poll eats the first key; the replay takes the rest.
  w.keysAtFrame = {{30, {'X', 'R', 'R', 'S'}}};
  w.Command(cm3::kSpin);
  // This must stop the test on failure, because the loop below indexes thirty entries.
  ASSERT_EQ(w.observers.size(), 30u);
  const LdPoint3 t = w.View3().Target();
  // Angles are taken about the target in the horizontal plane, since the spin is a turn about the
  // vertical.
  const long double a0 = std::atan2(start.y - t.y, start.x - t.x);
  // One frame is 12 degrees, so frame k must stand (k + 1) * 12 degrees below a0. atan2 jumps by a
  // full turn at its limits, and remainder() folds such jumps back to zero.
  for (std::size_t k = 0; k < 30; ++k) {
    const LdPoint3& p = w.observers[k];
    // Each frame one thirtieth of a turn further to the left.
    const long double turned = a0 - std::atan2(p.y - t.y, p.x - t.x) - (k + 1) * 2 * DoublePi / 30;
    EXPECT_NEAR(static_cast<double>(std::remainder(turned, 2 * DoublePi)), 0.0, 1e-12) << k;
  }
  // The thirtieth frame is the starting view; afterwards the view is exactly the old one.
  EXPECT_NEAR(static_cast<double>(w.observers.back().x), static_cast<double>(start.x), 1e-12);
  // Exact equality is meant here. Thirty added turns would leave rounding errors, so the view must
  // be given back unchanged and not merely turned round to its start.
  EXPECT_EQ(w.View3().Observer().x, start.x);
  EXPECT_EQ(w.View3().Observer().y, start.y);
  EXPECT_EQ(w.View3().Observer().z, start.z);
  EXPECT_EQ(w.View3().StepAngle(), step);
  EXPECT_EQ(w.View3().SpinDelay(), 5) << "R takes 10 to 5 and leaves 5";
  EXPECT_FALSE(w.AnimationRunning());
  EXPECT_EQ(w.Title().find("diapositiva"), std::string::npos);
}

// Thirty frames are asked for but only four can be made. The spin goes on with those four, and the
// view's frame count becomes 4.
TEST(Spin3D, FewerFramesMadeMakeAShorterTurn) {
  SpinWin w;
  MakeCube(w);
  w.frameLimit = 4;
  w.keysAtFrame = {{4, {'S'}}};
  w.Command(cm3::kSpin);
  EXPECT_EQ(w.observers.size(), 4u);
  EXPECT_EQ(w.View3().SpinFrames(), 4);
}

// With no frame at all the count stays at 30, unlike the shorter turn above, where the number made
// replaces it.
TEST(Spin3D, WithoutAnyFrameItEndsAtOnceAndKeepsTheView) {
  SpinWin w;
  MakeCube(w);
  w.frameLimit = 0;
  const LdPoint3 start = w.View3().Observer();
  const long double step = w.View3().StepAngle();
  w.Command(cm3::kSpin);
  EXPECT_TRUE(w.observers.empty());
  EXPECT_EQ(w.View3().Observer().x, start.x);
  EXPECT_EQ(w.View3().StepAngle(), step);
  EXPECT_EQ(w.View3().SpinFrames(), 30);
}

}  // namespace
