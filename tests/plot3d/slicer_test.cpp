// The slicer dialog of a 3D window: its caption, the values of the two
// parameters from the scroll bars and the edits, the labels by kind, the
// tangent plane it adds while there is room, the animation of one value,
// and a domain without steps that keeps its values.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/Codepage.h"
#include "platform/KeyPoll.h"
#include "platform/Resources.h"
#include "plot/ExmpKind.h"
#include "plot3d/Plot3Commands.h"
#include "plot3d/TSliceDlg.h"
#include "plot3d_test_window.h"
#include "../support/recording.h"

namespace {

using kvtest::Logged;
using kvtest::Plot3DWin;

TSliceDlg* Open(Plot3DWin& w) {
  EXPECT_TRUE(w.Command(cm3::kSlicer));
  return dynamic_cast<TSliceDlg*>(w.Tool3Dialog(Tool3::Slicer));
}

TEST(Slicer, StartsInTheMiddleAndFollowsTheBars) {
  Plot3DWin w;
  w.Animation().SetSliderSteps(100);
  w.Add3(kind::Surface, {"", "", "xy"}, {-2, 2}, {0, 4});
  TSliceDlg* d = Open(w);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Value().x, 0);
  EXPECT_EQ(d->Value().y, 2);
  EXPECT_EQ(d->GetText(231), "valor actual de x");
  EXPECT_EQ(d->GetText(232), "valor actual de y");
  ASSERT_TRUE(d->UserScroll(TSliceDlg::kXBar, 75));
  EXPECT_EQ(d->Value().x, 1);
  EXPECT_EQ(d->GetText(TSliceDlg::kXEdit), w.FormatNumber(1));
}

TEST(Slicer, ItsCaptionNamesTheTraceAndTheDocument) {
  Plot3DWin w;
  w.Add3(kind::Surface, {"", "", "xy"}, {-2, 2}, {0, 4});
  TSliceDlg* d = Open(w);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Caption(), "traza [sinnombre1.kv3]");
}

TEST(Slicer, TypedValuesAreHeldInTheDomain) {
  Plot3DWin w;
  w.Animation().SetSliderSteps(100);
  w.Add3(kind::Surface, {"", "", "xy"}, {-2, 2}, {0, 4});
  TSliceDlg* d = Open(w);
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(d->UserSetText(TSliceDlg::kXEdit, "9"));
  ASSERT_TRUE(d->UserSetText(TSliceDlg::kYEdit, "1"));
  ASSERT_TRUE(d->PressEnter(TSliceDlg::kXEdit));
  EXPECT_EQ(d->Value().x, 2);
  EXPECT_EQ(d->Value().y, 1);
  EXPECT_EQ(d->ScrollPosition(TSliceDlg::kXBar), 100);
  EXPECT_EQ(d->ScrollPosition(TSliceDlg::kYBar), 25);
  ASSERT_TRUE(d->UserSetText(TSliceDlg::kYEdit, "1+"));
  ASSERT_TRUE(d->PressEnter(TSliceDlg::kYEdit));
  EXPECT_EQ(Logged(), std::vector<std::string>{"no entiendo"});
  EXPECT_EQ(d->Value().y, 1);
}

TEST(Slicer, ACylindricalSurfaceNamesItsParametersRAndT) {
  Plot3DWin w;
  w.Add3(kind::CylSurface, {"", "", "r"}, {0, 1}, {0, 6});
  TSliceDlg* d = Open(w);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->GetText(231), "valor actual de r");
  EXPECT_EQ(d->GetText(232), "valor actual de t");
  EXPECT_EQ(d->GetText(233), "r <--");
  EXPECT_EQ(d->GetText(234), "t <--");
}

TEST(Slicer, TangentAddsAPlaneAndRefusesOneLetterTwice) {
  Plot3DWin w;
  const int s = w.Add3(kind::Surface, {"", "", "xx+yy"}, {-1, 1}, {-1, 1});
  TSliceDlg* d = Open(w);
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(d->Press(TSliceDlg::kCmTangent));
  ASSERT_EQ(w.Inventory().LastUsed(), s + 1);
  EXPECT_EQ(w.Example(s + 1).kind, kind::Plane);
  EXPECT_EQ(w.Example(s + 1).derivation, TPlot11Win::kCodeTangentPlane);
  ASSERT_TRUE(d->UserSetCheck(TSliceDlg::kAnimatedRadio, 1));
  ASSERT_TRUE(d->UserSetCheck(TSliceDlg::kStaticRadio, 0));
  ASSERT_TRUE(d->UserSelect(TSliceDlg::kSecondLetterCombo, {0}));
  ASSERT_TRUE(d->Press(TSliceDlg::kCmTangent));
  EXPECT_EQ(Logged(), std::vector<std::string>{"etiqueta duplicada"});
  EXPECT_EQ(w.Inventory().LastUsed(), s + 1);
}

TEST(Slicer, TangentIsGreyWhileTheInventoryIsFull) {
  Plot3DWin w;
  w.Add3(kind::Surface, {"", "", "xx+yy"}, {-1, 1}, {-1, 1});
  ASSERT_TRUE(w.ResizeInventory(3, true));
  TSliceDlg* d = Open(w);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->IsControlEnabled(TSliceDlg::kCmTangent));
  // Each plane fills a slot; the one that fills the last greys the button.
  while (w.Inventory().HasRoom()) ASSERT_TRUE(d->Press(TSliceDlg::kCmTangent));
  EXPECT_FALSE(d->IsControlEnabled(TSliceDlg::kCmTangent));
  EXPECT_FALSE(d->Press(TSliceDlg::kCmTangent));
  w.DropLastExample();
  w.RefreshToolDialogs(true);
  EXPECT_TRUE(d->IsControlEnabled(TSliceDlg::kCmTangent));
}

platform::KeyEvent Key(int c) {
  if (c == ' ') return platform::MakeKeyEvent(Qt::Key_Space, Qt::NoModifier, ' ');
  return platform::MakeKeyEvent(Qt::Key_A + (c - 'A'), Qt::NoModifier, c - 'A' + 'a');
}

// Notes at every frame of the slicer's animation (the lines drawn again over
// the picture while the dialog is away) the first value, how many pieces of
// the slicer's lines were drawn, whether the window counts an animation as
// running and its caption; presses the keys a frame asks for.
class SliceWin : public Plot3DWin {
 public:
  struct Frame {
    long double value;
    std::size_t lines;
    bool running;
    std::string title;
  };
  std::vector<Frame> frames;
  std::map<std::size_t, std::vector<int>> keysAtFrame;
  platform::ColorRef ink = 0;

  std::uint16_t DrawOverlays(platform::Dc& dc) override {
    kvtest::Recording drawn;
    dc.SetRecorder(&drawn);
    const std::uint16_t r = Plot3DWin::DrawOverlays(dc);
    dc.SetRecorder(nullptr);
    auto* d = dynamic_cast<TSliceDlg*>(Tool3Dialog(Tool3::Slicer));
    if (d == nullptr || d->IsVisible()) return r;
    frames.push_back({d->Value().x, drawn.LinesOf(ink).size(), AnimationRunning(), Title()});
    for (int c : keysAtFrame[frames.size()]) InjectKey(Key(c));
    return r;
  }
};

TEST(Slicer, TheAnimationDrawsItsLinesUnderItsPromptUntilS) {
  SliceWin w;
  w.Animation().SetSliderSteps(4);
  ASSERT_TRUE(w.View3().SetSpinDelay(0));
  const int s = w.Add3(kind::Surface, {"", "", "xy"}, {-2, 2}, {0, 4});
  w.ink = w.ContrastColor(static_cast<std::int16_t>(w.Example(s).pen.a));
  TSliceDlg* d = Open(w);
  ASSERT_NE(d, nullptr);
  // From the middle up to the end and back; space turns it up again.
  w.keysAtFrame = {{1, {'L'}}, {3, {' '}}, {5, {'S'}}};
  ASSERT_TRUE(d->Press(TSliceDlg::kCmReverseX));
  const std::string prompt = platform::LoadString(601);
  const long double expected[] = {0, 1, 2, 1, 2};
  ASSERT_EQ(w.frames.size(), std::size(expected));
  for (std::size_t k = 0; k < w.frames.size(); ++k) {
    EXPECT_EQ(w.frames[k].value, expected[k]) << k;
    EXPECT_GT(w.frames[k].lines, 100u) << k;
    EXPECT_TRUE(w.frames[k].running) << k;
    EXPECT_EQ(w.frames[k].title, prompt) << k;
  }
  EXPECT_EQ(w.View3().SpinDelay(), 5);
  EXPECT_FALSE(w.AnimationRunning());
  EXPECT_EQ(w.Title(), "sinnombre1.kv3");
  EXPECT_TRUE(d->IsVisible());
  EXPECT_EQ(d->Value().x, 2);
  EXPECT_EQ(d->ScrollPosition(TSliceDlg::kXBar), 4);
  EXPECT_EQ(d->GetText(TSliceDlg::kXEdit), w.FormatNumber(2));
}

TEST(Slicer, ADomainWithoutStepsKeepsItsValues) {
  Plot3DWin w;
  w.Animation().SetSliderSteps(0);
  w.Add3(kind::Surface, {"", "", "x"}, {1, 1}, {0, 1});
  TSliceDlg* d = Open(w);
  ASSERT_NE(d, nullptr);
  const LdPoint2 before = d->Value();
  EXPECT_TRUE(std::isfinite(before.x));
  // An animation over nothing returns at once.
  ASSERT_TRUE(d->Press(TSliceDlg::kCmReverseX));
  ASSERT_TRUE(d->Press(TSliceDlg::kCmCycleY));
  EXPECT_EQ(d->Value().x, before.x);
  EXPECT_EQ(d->Value().y, before.y);
}

TEST(Slicer, ItsTwoParameterLinesAreDrawnOverThePictureWhileItShows) {
  Plot3DWin w;
  w.Animation().SetSliderSteps(100);
  const int s = w.Add3(kind::Surface, {"", "", "xy"}, {-2, 2}, {0, 4});
  TSliceDlg* d = Open(w);
  ASSERT_NE(d, nullptr);
  const platform::ColorRef ink = w.ContrastColor(static_cast<std::int16_t>(w.Example(s).pen.a));
  const kvtest::Recording shown = kvtest::RecordDrawing([&](platform::Dc& dc) { w.DrawToolOverlays(dc); });
  // Two lines of 100 steps each (those out of view left out).
  const std::size_t lines = shown.LinesOf(ink).size();
  EXPECT_GT(lines, 100u);
  EXPECT_LE(lines, 200u);
  ASSERT_TRUE(d->Press(2));
  const kvtest::Recording hidden = kvtest::RecordDrawing([&](platform::Dc& dc) { w.DrawToolOverlays(dc); });
  EXPECT_TRUE(hidden.LinesOf(ink).empty());
}

}  // namespace
