// The cobweb diagram of an explicit curve: its dialog writes the settings
// into the record, the renderer draws the diagonal and the staircase of the
// orbit between the curve and the diagonal.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../plot/plot_export_support.h"

#include "platform/Bitmap.h"
#include "platform/DialogScript.h"
#include "platform/Resources.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot/TFnListDlg.h"
#include "plot2d/CurveFields.h"
#include "plot2d/TPlotCWin.h"
#include "plot2d_test_window.h"
#include "render_window.h"
#include "tools/TWebDlg.h"

namespace {

using kvtest::Plot2DWin;
using kvtest::Recording;

// Gives a dialog script whose complaints become test failures instead of passing unnoticed.
platform::DialogScript Script() {
  return platform::DialogScript([](const std::string& m) { ADD_FAILURE() << m; });
}

// A window ready to draw a cobweb: cos(x) with the constant start 1 and ten steps, in a view
// reaching from -0.5 to 1.5 both ways. The staircase is given colour 9 and the diagonal colour 3,
// so the tests can tell their lines apart in a recording.
struct Cobweb : ::testing::Test {
  Cobweb() {
    w.SetViewLimits(0.5L, 0.5L, 1.0L, 1.0L, true);
    f = w.Add(kind::Explicit, {"", "cos(x)"}, -1, 2);
    ExmpRec& r = w.Example(f);
    ExplicitFields(r).Web() = 1;
    // A negative letter marks a constant start, so the orbit begins at the seed value set on the
    // next line.
    ExplicitFields(r).SeedLetter() = -1;
    ExplicitFields(r).SeedValue() = 1;
    exmp::WebSteps(r) = 10;
    ExplicitFields(r).WebColour() = 9;
    w.ColorSlot()[12] = 3;
  }

  // Records the drawing calls instead of pixels, so the tests can count lines and read their ends.
  Recording Draw() {
    return kvtest::RecordDrawing([&](platform::Dc& dc) { w.DrawAll(dc); });
  }
  // Picks the staircase out by its resolved colour; the diagonal, drawn in colour 3, is left out.
  std::vector<Recording::Line> WebLines() { return Draw().LinesOf(w.ResolveColor(9, true)); }
  // Expected positions go through the window's own mapping, so the tests compare in whole pixels
  // and do not depend on the size of the window.
  platform::Point Pixel(long double x, long double y) {
    platform::Point p;
    w.WorldToPixelPoint({x, y}, p);
    return p;
  }

  Plot2DWin w;
  int f = 0;
};

TEST_F(Cobweb, TheOrbitOfCosineSpiralsIntoItsFixedPoint) {
  // The orbit repeats x -> cos(x): cos(1) = 0.5403023, then cos(0.5403023) = 0.8575532, swinging
  // around the fixed point near 0.739.
  std::vector<long double> orbit;
  ASSERT_TRUE(w.EvalExampleAtVar(static_cast<std::int16_t>(f), orbit));
  const double expected[] = {1,         0.5403023, 0.8575532, 0.6542898, 0.7934804, 0.7013688,
                             0.7639597, 0.7221024, 0.7504178, 0.7314040, 0.7442374};
  // The start counts as an entry, so ten steps give eleven values.
  ASSERT_EQ(orbit.size(), 11u);
  for (std::size_t k = 0; k < orbit.size(); ++k) EXPECT_NEAR(static_cast<double>(orbit[k]), expected[k], 5e-7) << k;

  // Ten steps, each up or down to the curve and across to the diagonal.
  const auto lines = WebLines();
  ASSERT_EQ(lines.size(), 20u);
  // The first line runs at x = 1 from the diagonal at y = 1 down to the curve at 0.5403; the
  // second goes across at that height to x = 0.5403, back on the diagonal.
  EXPECT_EQ(lines[0].a.y, Pixel(1, 1).y);  // from the diagonal
  EXPECT_EQ(lines[0].b.y, Pixel(1, orbit[1]).y);
  EXPECT_EQ(lines[1].b.x, Pixel(orbit[1], 0).x);
}

TEST_F(Cobweb, TheFirstStepRisesFromTheAxisWhenAsked) {
  ExplicitFields(w.Example(f)).WebFromAxis() = 1;
  const auto lines = WebLines();
  ASSERT_FALSE(lines.empty());
  // Only the starting height differs from the usual staircase: y = 0 instead of y = 1.
  EXPECT_EQ(lines[0].a.y, Pixel(1, 0).y);
}

TEST_F(Cobweb, ChevronsMarkOnlyTheLongSteps) {
  ExmpRec& r = w.Example(f);
  ExplicitFields(r).WebArrows() = 1;
  // The setting is stored as the size less ten: 3 - 10 = -7.
  ExplicitFields(r).WebArrowSetting() = -7;  // 3 pixels: steps of 12 pixels or more
  int withChevron = 0;
  const auto lines = WebLines();
  std::vector<long double> orbit;
  w.EvalExampleAtVar(static_cast<std::int16_t>(f), orbit);
  // Repeats the staircase in pixels to count the long steps. The vertical and the horizontal part
  // of step k both span orbit[k-1] to orbit[k], but they are measured apart because the scales of
  // the two axes may differ.
  for (int k = 1; k <= 10; ++k) {
    const int up = std::abs(Pixel(0, orbit[k]).y - Pixel(0, orbit[k - 1]).y);
    const int across = std::abs(Pixel(orbit[k], 0).x - Pixel(orbit[k - 1], 0).x);
    withChevron += (up >= 12 ? 1 : 0) + (across >= 12 ? 1 : 0);
  }
  // The two bounds make sure this orbit has both long and short steps; otherwise the count below
  // would not show that the length matters.
  EXPECT_GT(withChevron, 0);
  EXPECT_LT(withChevron, 20);
  // Each chevron adds two lines to the twenty of the staircase.
  EXPECT_EQ(lines.size(), 20u + 2u * static_cast<std::size_t>(withChevron));
}

TEST_F(Cobweb, AnOrbitThatFailsDrawsNoStepAtAll) {
  ExmpRec& r = w.Example(f);
  r.SetText(TextY, "sqrt(x-0.9)");
  // The new text takes effect in the evaluation once it has been compiled.
  w.CompileExample(static_cast<std::int16_t>(f));
  ExplicitFields(r).SeedValue() = 1;  // 1, then sqrt(0.1) < 0.9: undefined
  // The first step, from 1 to about 0.316, could still be drawn, but an orbit that cannot be
  // completed gives no staircase at all.
  EXPECT_TRUE(WebLines().empty());
  EXPECT_FALSE(Draw().LinesOf(w.ResolveColor(3, true)).empty());  // the diagonal stays
}

TEST_F(Cobweb, TheDiagonalNeverTakesTheBackgroundColour) {
  w.ColorSlot()[12] = w.ColorSlot()[0];
  // Drawing writes the colour slot itself, so the change can be read from the window afterwards
  // and not just from the recording.
  Draw();
  EXPECT_EQ(w.ColorSlot()[12], 0);
}

TEST_F(Cobweb, StepsOutsideThePlotAreaAreSkippedOrClamped) {
  QImage image(400, 300, platform::Bitmap::kFormat);
  platform::Dc dc(image);
  Recording rec;
  // The recorder catches the segments, so a refused step can be checked for leaving no line
  // behind.
  dc.SetRecorder(&rec);
  const ShortTriple pen{9, 1, 0};
  EXPECT_FALSE(w.DrawCobwebSegment(dc, {5, 0}, {5, 1}, true, pen, 0, 0));       // column outside
  EXPECT_FALSE(w.DrawCobwebSegment(dc, {0, 5}, {1, 5}, false, pen, 0, 0));      // row outside
  EXPECT_FALSE(w.DrawCobwebSegment(dc, {0, -3}, {0, -2}, true, pen, 0, 0));     // both below
  // The column is inside the view and the far end at 9 lies above its top edge at 1.5, so the step
  // is shortened instead of skipped.
  EXPECT_TRUE(w.DrawCobwebSegment(dc, {0.5L, 0}, {0.5L, 9}, true, pen, 0, 0));  // crosses the top
  // The recording is declared after the drawing context and is destroyed before it, so it is
  // detached here while both still exist.
  dc.SetRecorder(nullptr);
  // The three refused segments drew nothing.
  ASSERT_EQ(rec.lines.size(), 1u);
  // Pixel rows count downwards, so the clamped end is row 0 at the top.
  EXPECT_EQ(rec.lines[0].b.y, 0);
}

// ------------------------------------------------------------ exports

// The texts and the lines of each colour a picture holds.
struct Picture {
  // A multiset keeps repeats, so a label drawn twice on one side and once on the other counts as a
  // difference.
  std::multiset<std::string> texts;
  std::map<platform::ColorRef, int> lines;
};

// What the screen's paint path draws: the curves, then the overlays.
Picture OnScreen(Plot2DWin& w) {
  // Adds the texts to what the base recorder keeps. A local struct cannot use the variables of the
  // function around it, so it reaches the result through a pointer.
  struct Seen : Recording {
    std::multiset<std::string>* texts;
    void TextOut(platform::Point, std::string_view text) override { texts->emplace(text); }
  } rec;
  Picture out;
  // Set before any drawing, since the first text drawn goes through this pointer.
  rec.texts = &out.texts;
  // The image has the window's own target size, so nothing is lost or added by a different picture
  // area.
  QImage image(w.TargetWidth(), w.TargetHeight(), platform::Bitmap::kFormat);
  platform::Dc dc(image);
  dc.SetRecorder(&rec);
  w.DrawAll(dc);
  w.DrawOverlays(dc);
  dc.SetRecorder(nullptr);
  for (const Recording::Line& l : rec.lines) ++out.lines[l.colour];
  return out;
}

// What an SVG file holds of the same.
Picture InSvg(const std::string& svg) {
  Picture out;
  std::istringstream lines(svg);
  // Reads the file line by line, which relies on the export writing each text and each line
  // element at the start of a line of its own.
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("<text", 0) == 0) {
      // The export pads the text with a space on both sides; the search skips the leading one and
      // the end mark below cuts off the trailing one.
      const std::size_t from = line.find("> ") + 2;
      // The replacement below removes three bytes because that is the length of the minus sign in
      // UTF-8; each pass takes one away, so the loop ends.
      std::string text = line.substr(from, line.rfind(" </text>") - from);
      // The file writes the minus sign the screen writes as a hyphen.
      for (std::size_t at; (at = text.find("\u2212")) != std::string::npos;) text.replace(at, 3, "-");
      out.texts.insert(text);
    } else if (line.rfind("<line", 0) == 0) {
      // The nine characters of the search text are skipped to reach the six hex digits. For
      // example, FF8000 splits into 255, 128 and 0.
      const std::size_t at = line.find("stroke=\"#") + 9;
      const auto rgb = std::stoul(line.substr(at, 6), nullptr, 16);
      ++out.lines[platform::Rgb(static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xFF),
                                static_cast<int>(rgb & 0xFF))];
    }
  }
  return out;
}

TEST_F(Cobweb, AnExportHoldsWhatTheScreenShows) {
  // The usual view, whose ticks at +-5 fall on the edges, labelled.
  w.SetViewLimits(0, 0, 5, 5, true);
  w.Labels().SetScaleBits(3);
  w.Repaint(1);
  // Brings the window up to date with the new view and labels before either picture is taken.
  w.UpdateWindow();
  // Taken before the export, so the file is compared with the state the window had on its own.
  const Picture screen = OnScreen(w);
  QTemporaryDir dir;
  const Picture svg = InSvg(kvtest::RunExport(w, dir, "web.svg", kvtest::kCmExportSvg));
  EXPECT_EQ(svg.texts, screen.texts);
  // The diagonal and the steps of the orbit, line for line.
  for (const platform::ColorRef c : {w.ResolveColor(w.ColorSlot()[12], true), w.ResolveColor(9, true)}) {
    // The colour must occur on the screen first; otherwise two empty pictures would agree, and the
    // lookup below would throw.
    ASSERT_GT(screen.lines.count(c), 0u) << std::hex << c;
    // A colour absent from the file counts as zero lines, which gives a readable failure instead
    // of an exception.
    EXPECT_EQ(svg.lines.count(c) ? svg.lines.at(c) : 0, screen.lines.at(c)) << std::hex << c;
  }
}

// ------------------------------------------------------------ the dialog

struct WebDialog : ::testing::Test {
  // Adds a bare cos(x) without any cobweb settings, because here the dialog is what has to write
  // them.
  WebDialog() { f = static_cast<std::int16_t>(w.Add(kind::Explicit, {"", "cos(x)"})); }
  // Fetches the record again at each use, so the checks read its present state.
  ExmpRec& R() { return w.Example(f); }
  Plot2DWin w;
  std::int16_t f = 0;
};

TEST_F(WebDialog, AConstantStartIsStoredNegativeEvenWithoutALetter) {
  auto script = Script();
  // The start is given as an expression, zero steps is a legal entry, and the arrow size 1 is
  // stored as 1 - 10 = -9.
  script.Expect("WEB")
      .SetCheck(TWebDlg::kConstantRadio, 1)
      .SetText(TWebDlg::kStartEdit, "pi/4")
      .SetText(TWebDlg::kStepsEdit, "0")
      .SetText(TWebDlg::kArrowEdit, "1")
      .Press(TWebDlg::kCmDefine);
  w.CmCobweb(f);
  EXPECT_EQ(ExplicitFields(R()).Web(), 1);
  EXPECT_LT(ExplicitFields(R()).SeedLetter(), 0);
  EXPECT_NEAR(static_cast<double>(ExplicitFields(R()).SeedValue()), 0.7853982, 1e-7);
  EXPECT_EQ(exmp::WebSteps(R()), 0);
  EXPECT_EQ(ExplicitFields(R()).WebArrowSetting(), -9);
  EXPECT_TRUE(w.Document().Modified());
  std::vector<long double> orbit;
  // With zero steps the evaluation still succeeds and yields the start itself.
  ASSERT_TRUE(w.EvalExampleAtVar(f, orbit));
  EXPECT_EQ(orbit[0], ExplicitFields(R()).SeedValue());
}

TEST_F(WebDialog, TheInventoryNamesTheCurveAndItsDiagramAtOnce) {
  w.MakeDescription(f);
  w.ShowInventory();
  ASSERT_NE(w.InventoryDialog(), nullptr);
  // A copy, because the description in the record is rewritten when the diagram is defined.
  const std::string plain = R().text[TextDescription];
  ASSERT_EQ(plain.rfind("y = cos(x)", 0), 0u) << plain;
  auto define = Script();
  define.Expect("WEB").SetCheck(TWebDlg::kConstantRadio, 1).SetText(TWebDlg::kStartEdit, "1").Press(TWebDlg::kCmDefine);
  w.CmCobweb(f);
  const std::string web = R().text[TextDescription];
  // The diagram's description keeps the plain one as its beginning and adds to it.
  EXPECT_EQ(web.rfind(plain, 0), 0u) << web;
  EXPECT_GT(web.size(), plain.size()) << web;
  // The list was already open, so its line has to change without being shown again.
  EXPECT_EQ(w.InventoryDialog()->ListText(TFnListDlg::kList, f), web);
  // What opening the document again would show.
  w.MakeDescription(f);
  EXPECT_EQ(R().text[TextDescription], web);

  auto undefine = Script();
  undefine.Expect("WEB").Press(TWebDlg::kCmUndefine);
  w.CmCobweb(f);
  // Removing the diagram takes the addition off again, leaving exactly the first text.
  EXPECT_EQ(R().text[TextDescription], plain);
}

TEST_F(WebDialog, TheLetterGivesTheSlotAndItsSign) {
  struct Case {
    int radio;
    std::int16_t slot;
  };
  for (const Case c : {Case{TWebDlg::kParameterRadio, 3}, Case{TWebDlg::kConstantRadio, -3}}) {
    // A value that neither case enters, so it shows whether the start field was written.
    ExplicitFields(R()).SeedValue() = 7;
    auto script = Script();
    script.Expect("WEB")
        .SetCheck(c.radio, 1)
        .Select(TWebDlg::kLetterCombo, {2})
        .SetText(TWebDlg::kStartEdit, "2")
        .Press(TWebDlg::kCmDefine);
    w.CmCobweb(f);
    // Combo entries count from 0 and slots from 1, since 0 stands for no letter: entry 2 gives
    // slot 3, positive for a parameter and -3 for a constant.
    EXPECT_EQ(ExplicitFields(R()).SeedLetter(), c.slot);
    EXPECT_EQ(ExplicitFields(R()).SeedValue(), c.slot > 0 ? 7 : 2);  // the edit only counts for a constant
  }
}

TEST_F(WebDialog, BadFieldsKeepTheDialogAndTheRecord) {
  auto script = Script();
  // Two attempts fail for different reasons, 1001 steps being out of range and "1+" being an
  // incomplete expression, and the dialog stays open after both until it is closed.
  script.Expect("WEB")
      .SetText(TWebDlg::kStepsEdit, "1001")
      .Press(TWebDlg::kCmDefine)
      .SetText(TWebDlg::kStepsEdit, "5")
      .SetText(TWebDlg::kStartEdit, "1+")
      .Press(TWebDlg::kCmDefine)
      .CloseBox();
  w.CmCobweb(f);
  EXPECT_EQ(ExplicitFields(R()).Web(), 0);
  // On the second attempt the 5 was valid, yet it is not stored: the record is left alone unless
  // the other fields are good too.
  EXPECT_NE(exmp::WebSteps(R()), 5);
  const auto log = platform::MessageLog::Take();
  // One message for each failed attempt, in the order they were made.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].text, platform::LoadString(417));  // "fuera de límites"
  EXPECT_EQ(log[1].text, platform::LoadString(401));  // "no entiendo"
}

TEST_F(WebDialog, ARecordWithoutALetterOpensOnConstantAndUndefineClears) {
  // Slot 0 means no letter and has no sign to tell a parameter from a constant, so the dialog must
  // settle on one; the checks run while it is open.
  ExplicitFields(R()).SeedLetter() = 0;
  ExplicitFields(R()).Web() = 1;
  auto script = Script();
  script.Expect("WEB")
      .Do([](platform::Dialog& d) {
        EXPECT_EQ(d.GetCheck(TWebDlg::kConstantRadio), 1);
        EXPECT_EQ(d.ComboSelIndex(TWebDlg::kLetterCombo), -1);
      })
      .Press(TWebDlg::kCmUndefine);
  w.CmCobweb(f);
  // The flag was set before the dialog opened, so the zero comes from the undefine button.
  EXPECT_EQ(ExplicitFields(R()).Web(), 0);
}

}  // namespace
