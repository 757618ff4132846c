// The integration dialogs of the 2D window: Riemann sums and integrals,
// arc length, revolution, sector, the volume between two curves, the
// known-section solid, the surface of revolution, the line integral and the
// left-button data choice; their messages, their points, and how they
// follow the inventory and the document.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <numbers>

#include "platform/Codepage.h"
#include "platform/DialogScript.h"
#include "platform/KeyPoll.h"
#include "plot/ExmpKind.h"
#include "plot2d/TPlotCWin.h"
#include "plot2d_test_window.h"
#include "tools/TIntervalDlgs.h"
#include "tools/TLineDlg.h"
#include "tools/TRiemDlg.h"
#include "tools/TSectionDlg.h"
#include "tools/TSurfDlg.h"

namespace {

using kvtest::Plot2DWin;
// Exercises the integration dialogs of the 2D window against integrals whose values are known in
// closed form. A test adds curves, opens a dialog by its menu command, types the fields and
// presses the value button; the dialog reads its fields, computes, shows the value and appends a
// point record to the curves used. Intervals and counts live in the integration state of the
// window's tools, which several dialogs share, so refused input must leave it unchanged. The last
// tests follow the dialogs through deleted records and a saved document. Messages are collected in
// a log that each reading empties.
constexpr long double kPi = std::numbers::pi_v<long double>;

// The texts of the messages shown since the last call.
std::vector<std::string> Messages() {
  // Converting from Cp1252 lets the texts be compared with the UTF-8 literals here. A call whose
  // result is ignored serves to discard what earlier steps logged.
  std::vector<std::string> out;
  for (const platform::LoggedMessage& m : platform::MessageLog::Take()) out.push_back(platform::Cp1252ToUtf8(m.text));
  return out;
}

// The program's own bytes of a text written here.
std::string Cp(const char* utf8) { return platform::Utf8ToCp1252(utf8); }

// Types the interval into an interval dialog.
void Type(TPreRiemDlg& d, const std::string& a, const std::string& b, const std::string& n) {
  // The fields take expressions such as "2pi", and typing computes nothing: the dialog reads them
  // when a button is pressed.
  d.SetText(TPreRiemDlg::kLowerEdit, a);
  d.SetText(TPreRiemDlg::kUpperEdit, b);
  d.SetText(TPreRiemDlg::kCountEdit, n);
}

// The value an interval dialog shows, as a number.
long double Shown(const platform::Dialog& d, int id) { return std::stold(d.GetText(id)); }

// The integration dialog of y = x^2 with the interval typed in.
TRiemDlg& OpenOnParabola(Plot2DWin& w, const std::string& a, const std::string& b, const std::string& n) {
  // The curve must exist before the command, which is disabled while there is no explicit curve.
  w.Add(kind::Explicit, {"", "x^2"});
  EXPECT_TRUE(w.Command(kCmIntegral));
  TRiemDlg& d = *w.RiemannDialog();
  Type(d, a, b, n);
  return d;
}

const ExmpPointRec* LastPoint(Plot2DWin& w, int i) {
  const auto& list = w.Example(i).pointList;
  // The pointer refers into the record's own list, so it should be used before another computation
  // can add to that list.
  return list.empty() ? nullptr : &list.back();
}

TEST(RiemannDialog, ShowsTheSumsOfTheCheckedRules) {
  Plot2DWin w;
  const int f = w.Add(kind::Explicit, {"", "x^2"});
  ASSERT_TRUE(w.Command(kCmIntegral));
  TRiemDlg& d = *w.RiemannDialog();
  EXPECT_EQ(d.Caption(), Cp("integración"));
  // Control 296 is the list of the second curve, which the integral of a single function has no
  // use for.
  EXPECT_FALSE(d.IsControlVisible(296));
  for (int k = 0; k < 6; ++k) d.SetCheck(TRiemDlg::kFirstCheck + k, 1);
  Type(d, "0", "1", "4");
  ASSERT_TRUE(d.Press(TPreRiemDlg::kCmValue));
  // With four steps of 0.25, the left sum is 0.25·(0+1+4+9)/16 = 0.21875, the midpoint sum
  // 0.25·(1+9+25+49)/64 = 0.328125 and the right sum 0.25·(1+4+9+16)/16 = 0.46875. The trapezoid
  // rule is the mean of left and right, and Simpson is exact for a parabola.
  const long double expected[] = {0.21875L, 0.328125L, 0.46875L, 0.34375L, 1.0L / 3.0L};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(d.GetText(TRiemDlg::kSumTexts[k]), w.FormatNumber(expected[k])) << k;
  EXPECT_FALSE(d.GetText(236).empty());
  // Six checked boxes set bits 0 to 5, and 1+2+4+8+16+32 = 63.
  EXPECT_EQ(w.Tools().Integration().riemannOptions, 63);
  const ExmpPointRec* p = LastPoint(w, f);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->kind, 51);
  EXPECT_EQ(p->label, "(izquierda,derecha,valor,subi");  // a label holds 29 bytes
  // The point carries the value in slot 2 and the number of subintervals in slot 3.
  EXPECT_NEAR(p->coord[2], 1.0L / 3.0L, 1e-15L);
  EXPECT_EQ(p->coord[3], 4);
  EXPECT_TRUE(Messages().empty());

  // An unchecked rule empties its line.
  d.SetCheck(TRiemDlg::kFirstCheck, 0);
  ASSERT_TRUE(d.Press(TPreRiemDlg::kCmValue));
  EXPECT_EQ(d.GetText(231), "");
  EXPECT_EQ(w.Example(f).pointList.size(), 1u);  // the same point is kept once
}

TEST(RiemannDialog, CheckingTheOverlayDrawsItAtOnce) {
  Plot2DWin w;
  TRiemDlg& d = OpenOnParabola(w, "0", "1", "4");
  ASSERT_TRUE(d.Press(TPreRiemDlg::kCmValue));
  // Painting first leaves no pending request, so a later one can only come from the check box.
  w.UpdateWindow();
  ASSERT_FALSE(w.NeedsPaint());
  // Both directions matter: clearing the box must remove the overlay from the picture as promptly
  // as setting it draws it. The stored composite has to be invalid too, or the old picture would
  // be shown again.
  for (const int state : {1, 0}) {
    ASSERT_TRUE(d.UserSetCheck(TRiemDlg::kFirstCheck + 6, state));
    EXPECT_TRUE(w.NeedsPaint()) << "\"cubierta\" " << state << " waits for nothing";
    EXPECT_FALSE(w.Layers().CompositeValid());
    w.UpdateWindow();
    EXPECT_EQ(w.Tools().Integration().riemannOptions & TRiemDlg::kOverlayBit, state != 0 ? TRiemDlg::kOverlayBit : 0);
  }
}

TEST(RiemannDialog, TheDifferenceModeKeepsItsPointOnBothCurves) {
  Plot2DWin w;
  const int f = w.Add(kind::Explicit, {"", "x"});
  const int g = w.Add(kind::Explicit, {"", "x^2"});
  ASSERT_TRUE(w.Command(kCmDifferenceIntegral));
  TRiemDlg& d = *w.RiemannDialog();
  EXPECT_EQ(d.Caption(), Cp("integración f - g"));
  EXPECT_TRUE(d.IsControlVisible(296));
  // Without a selection the dialog pairs the first two explicit curves in inventory order, which
  // makes the difference x − x².
  EXPECT_EQ(d.ChosenRecord(), f);
  EXPECT_EQ(d.ChosenRecord2(), g);
  Type(d, "0", "1", "10");
  ASSERT_TRUE(d.Press(TPreRiemDlg::kCmValue));
  // The integral is 1/2 − 1/3 = 1/6. Simpson integrates quadratics exactly, so just rounding
  // remains even with ten steps.
  EXPECT_NEAR(w.Tools().Integration().sums[RuleSimpson], 1.0L / 6.0L, 1e-15L);
  // The result belongs to the pair, so each curve gets a point, of kind 52 where the single
  // integral writes 51.
  for (int i : {f, g}) {
    ASSERT_NE(LastPoint(w, i), nullptr) << i;
    EXPECT_EQ(LastPoint(w, i)->kind, 52);
  }
  // The first command shows the same dialog in mode 1 again.
  ASSERT_TRUE(w.Command(kCmIntegral));
  EXPECT_EQ(d.Mode(), 1);
  EXPECT_FALSE(d.IsControlVisible(296));
}

TEST(RiemannDialog, TheSumsShownAreThoseOfTheIntegralItShows) {
  Plot2DWin w;
  w.Add(kind::Explicit, {"", "x^2-2"});
  w.Add(kind::Explicit, {"", "x"});
  ASSERT_TRUE(w.Command(kCmDifferenceIntegral));
  TRiemDlg& d = *w.RiemannDialog();
  for (int k = 0; k < 7; ++k) d.SetCheck(TRiemDlg::kFirstCheck + k, 1);  // the overlay too
  Type(d, "0", "3", "10");
  ASSERT_TRUE(d.Press(TPreRiemDlg::kCmValue));
  // Over 0 to 3 the first curve gives 9 − 6 = 3 and the second 4.5, hence −1.5 for the difference
  // and 3 for the first alone.
  EXPECT_NEAR(Shown(d, TPreRiemDlg::kValueText), -1.5L, 1e-5L);
  // Each command shows its own integral: the other one's sums go, its
  // overlay is drawn again, and the same command again keeps what it shows.
  struct Step {
    int command;
    long double simpson;
  } steps[] = {{kCmIntegral, 3.0L}, {kCmIntegral, 3.0L}, {kCmDifferenceIntegral, -1.5L}};
  int mode = 2;
  for (const Step& s : steps) {
    // Settles all pending painting, so that a request seen after the command is the command's own.
    w.UpdateWindow();
    ASSERT_TRUE(w.Command(s.command));
    // The steps go from mode 2 to 1, stay in 1, and return to 2. The sums must be empty after the
    // first and third commands and still present after the second.
    const bool changed = d.Mode() != mode;
    mode = d.Mode();
    for (const int id : TRiemDlg::kSumTexts)
      EXPECT_EQ(d.GetText(id).empty(), changed) << "mode " << mode << ", static " << id;
    if (changed) {
      EXPECT_TRUE(w.NeedsPaint()) << "mode " << mode;
    }
    ASSERT_TRUE(d.Press(TPreRiemDlg::kCmValue));
    EXPECT_NEAR(Shown(d, TPreRiemDlg::kValueText), s.simpson, 1e-5L) << "mode " << mode;
  }
}

TEST(RiemannDialog, BadFieldsShowTheirMessageAndStoreNothing) {
  // The rows cover an empty interval, a reversed one, a count of zero, a count above the 32-bit
  // signed range, a stray parenthesis and an empty field. A null message asks for exactly one
  // message without fixing its wording.
  struct Case {
    const char* a;
    const char* b;
    const char* n;
    const char* message;
  } cases[] = {
      {"1", "1", "4", "datos inconsistentes"},
      {"2", "1", "4", "datos inconsistentes"},
      {"0", "1", "0", "fuera de límites"},
      {"0", "1", "3000000000", "fuera de límites"},
      {"0", "1)", "4", nullptr},
      {"", "1", "4", nullptr},
  };
  Plot2DWin w;
  const int f = w.Add(kind::Explicit, {"", "x^2"});
  ASSERT_TRUE(w.Command(kCmIntegral));
  TRiemDlg& d = *w.RiemannDialog();
  for (const Case& c : cases) {
    Messages();
    Type(d, c.a, c.b, c.n);
    ASSERT_TRUE(d.Press(TPreRiemDlg::kCmValue));
    const std::vector<std::string> shown = Messages();
    ASSERT_EQ(shown.size(), 1u) << c.a << " " << c.b << " " << c.n;
    if (c.message != nullptr) {
      EXPECT_EQ(shown[0], c.message);
    }
    // These are the values of a new window. The row "2" to "1" shows that the lower limit is not
    // stored ahead of the check on the pair.
    EXPECT_EQ(w.Tools().Integration().riemannInterval.x, 0);
    EXPECT_EQ(w.Tools().Integration().riemannInterval.y, 5);
    EXPECT_EQ(w.Tools().Integration().riemannCount, 1000);
    EXPECT_TRUE(w.Example(f).pointList.empty());
  }
}

TEST(RiemannDialog, StepsTheCountAndNeverBelowOne) {
  Plot2DWin w;
  TRiemDlg& d = OpenOnParabola(w, "0", "1", "1");
  // The count is 1 already, so stepping down is refused and the field keeps its text. Stepping up
  // to 2 also computes, which the stored count and sum below show.
  ASSERT_TRUE(d.Press(TRiemDlg::kCmLess));
  EXPECT_EQ(Messages(), std::vector<std::string>{"valor positivo?"});
  EXPECT_EQ(d.GetText(TPreRiemDlg::kCountEdit), "1");
  ASSERT_TRUE(d.Press(TRiemDlg::kCmMore));
  EXPECT_EQ(d.GetText(TPreRiemDlg::kCountEdit), "2");
  EXPECT_EQ(w.Tools().Integration().riemannCount, 2);
  EXPECT_NEAR(w.Tools().Integration().sums[RuleSimpson], 1.0L / 3.0L, 1e-15L);
}

TEST(RiemannDialog, AStopWithSIsAQuietCancel) {
  Plot2DWin w;
  const int f = w.Add(kind::Explicit, {"", "x^2"});
  ASSERT_TRUE(w.Command(kCmIntegral));
  TRiemDlg& d = *w.RiemannDialog();
  d.SetCheck(TRiemDlg::kFirstCheck + 4, 1);
  Type(d, "0", "1", "100");
  // The key is queued before the button is pressed, so the computation finds it waiting. The
  // cancelled run shows no value and adds no point.
  w.InjectKey(platform::MakeKeyEvent(Qt::Key_S, Qt::NoModifier, 's'));
  ASSERT_TRUE(d.Press(TPreRiemDlg::kCmValue));
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(d.GetText(TPreRiemDlg::kValueText), "");
  EXPECT_TRUE(w.Example(f).pointList.empty());
}

TEST(RiemannDialog, TheIndefiniteIntegralStartsAtALinkedLowerLimit) {
  Plot2DWin w;
  w.Add(kind::Explicit, {"", "2x"});
  ASSERT_TRUE(w.Command(kCmIntegral));
  TRiemDlg& d = *w.RiemannDialog();
  // "2@A" gives the value 2 and links the limit to the variable A, which has index 1. Computing
  // therefore also sets A to 2.
  Type(d, "2@A", "3", "10");
  ASSERT_TRUE(d.Press(TRiemDlg::kCmIndefinite));
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(d.LowerLink(), 1);
  EXPECT_EQ(w.Tools().Integration().riemannInterval.x, 2);
  EXPECT_EQ(w.Interp().GetVariable(1), 2);
  // Record 0 is the integrand, so the integral curve becomes record 1.
  ASSERT_EQ(w.Inventory().LastUsed(), 1);
  EXPECT_EQ(w.Example(1).kind, kind::IntegralData);
  // The new curve is listed at once, the choice stays on the first curve.
  EXPECT_EQ(d.ChosenRecord(), 0);
}

TEST(IntervalDialogs, ArcLengthOfALineKeepsItsPoint) {
  Plot2DWin w;
  const int f = w.Add(kind::Explicit, {"", "x"});
  ASSERT_TRUE(w.Command(kCmArcLength));
  auto* d = dynamic_cast<TArcLenDlg*>(w.ToolDialog(ToolDialogSlot::ArcLength));
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(d->IsControlVisible(296));
  Type(*d, "0", "1", "100");
  ASSERT_TRUE(d->Press(TPreRiemDlg::kCmValue));
  // The line has slope 1, so its length over 0 to 1 is √(1+1).
  EXPECT_EQ(d->GetText(TPreRiemDlg::kValueText), w.FormatNumber(std::sqrt(2.0L)));
  const ExmpPointRec* p = LastPoint(w, f);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->kind, 53);
  EXPECT_EQ(p->label, "longitud de arco");
  // Slots 0 and 1 hold the interval, slot 2 the length and slot 3 the count.
  EXPECT_EQ(p->coord[0], 0);
  EXPECT_EQ(p->coord[1], 1);
  EXPECT_NEAR(p->coord[2], std::sqrt(2.0L), 1e-15L);
  EXPECT_EQ(p->coord[3], 100);
}

// A value shown belongs to the curves chosen: choosing another curve in
// either list takes it away until it is computed again.
TEST(IntervalDialogs, AValueGoesWhenAnotherCurveIsChosen) {
  // Each row gets a new window, so it holds a function that fetches the dialog after the command
  // has opened it. List 295 chooses the first curve and 296 the second.
  struct Case {
    int command;
    TPreRiemDlg* (*dialog)(Plot2DWin&);
    int list;
  } cases[] = {
      {kCmIntegral, [](Plot2DWin& w) -> TPreRiemDlg* { return w.RiemannDialog(); }, 295},
      {kCmDifferenceIntegral, [](Plot2DWin& w) -> TPreRiemDlg* { return w.RiemannDialog(); }, 296},
      {kCmArcLength,
       [](Plot2DWin& w) -> TPreRiemDlg* {
         return dynamic_cast<TPreRiemDlg*>(w.ToolDialog(ToolDialogSlot::ArcLength));
       },
       295},
      {kCmRevolutionVolume, [](Plot2DWin& w) -> TPreRiemDlg* { return w.RevolveDialog(); }, 295},
      {kCmSectorArea, [](Plot2DWin& w) -> TPreRiemDlg* { return w.SectorDialog(); }, 295},
      {kCmTwoCurveVolume, [](Plot2DWin& w) -> TPreRiemDlg* { return w.TwoVolumeDialog(); }, 295},
      {kCmTwoCurveVolume, [](Plot2DWin& w) -> TPreRiemDlg* { return w.TwoVolumeDialog(); }, 296},
  };
  for (const Case& c : cases) {
    Plot2DWin w;
    w.Add(kind::Explicit, {"", "x^2+1"});
    w.Add(kind::Explicit, {"", "x+3"});
    ASSERT_TRUE(w.Command(c.command)) << c.command;
    TPreRiemDlg* d = c.dialog(w);
    ASSERT_NE(d, nullptr) << c.command;
    // The Riemann dialog shows each sum checked; the others show one value.
    const bool sums = dynamic_cast<TRiemDlg*>(d) != nullptr;
    const std::vector<int> shown = sums ? std::vector<int>(TRiemDlg::kSumTexts.begin(), TRiemDlg::kSumTexts.end())
                                        : std::vector<int>{TPreRiemDlg::kValueText};
    if (sums)
      for (int k = 0; k < 6; ++k) d->SetCheck(TRiemDlg::kFirstCheck + k, 1);
    Type(*d, "0", "1", "10");
    ASSERT_TRUE(d->Press(TPreRiemDlg::kCmValue));
    for (const int id : shown) ASSERT_FALSE(d->GetText(id).empty()) << c.command << " " << id;
    // There are two curves, so taking the row not yet selected guarantees a real change of choice.
    const int other = d->ComboSelIndex(c.list) == 0 ? 1 : 0;
    ASSERT_TRUE(d->UserSelect(c.list, {other})) << c.command;
    for (const int id : shown) EXPECT_EQ(d->GetText(id), "") << c.command << " list " << c.list << " " << id;
  }
}

TEST(IntervalDialogs, RevolutionAboutALine) {
  // The axis is the line ax + by = c. The segment y = 1 over a unit length sweeps a cylinder of
  // volume π and lateral area 2π about y = 0. Doubling b names the same line, so the distance must
  // be divided by √(a²+b²) for the values to stay. In the last row the segment turns about x = 0
  // and covers a disc of area π.
  struct Case {
    std::uint16_t kind;
    const char* x;
    const char* y;
    int command;
    const char* a;
    const char* b;
    const char* c;
    long double value;
    std::int16_t pointKind;
  } cases[] = {
      {kind::Parametric, "t", "1", kCmRevolutionVolume, "0", "1", "0", kPi, 54},
      {kind::Parametric, "t", "1", kCmRevolutionArea, "0", "1", "0", 2 * kPi, 56},
      {kind::Parametric, "t", "1", kCmRevolutionVolume, "0", "2", "0", kPi, 54},
      {kind::Parametric, "t", "1", kCmRevolutionArea, "0", "2", "0", 2 * kPi, 56},
      {kind::Explicit, "", "1", kCmRevolutionVolume, "0", "1", "0", kPi, 54},
      {kind::Explicit, "", "1", kCmRevolutionArea, "1", "0", "0", kPi, 56},
  };
  for (const Case& c : cases) {
    Plot2DWin w(false);
    // The last two arguments bound the curve to 0 to 1, the same interval that is typed below.
    const int curve = w.Add(c.kind, {c.x, c.y}, 0, 1);
    ASSERT_TRUE(w.Command(c.command));
    TRevDlg& d = *w.RevolveDialog();
    Type(d, "0", "1", "100");
    d.SetText(214, c.a);
    d.SetText(215, c.b);
    d.SetText(216, c.c);
    ASSERT_TRUE(d.Press(TPreRiemDlg::kCmValue));
    EXPECT_NEAR(Shown(d, TPreRiemDlg::kValueText), c.value, 1e-4L) << c.command << " " << c.b;
    ASSERT_NE(LastPoint(w, curve), nullptr);
    // The volume is kept as kind 54 and the area as kind 56, although one dialog computes both.
    EXPECT_EQ(LastPoint(w, curve)->kind, c.pointKind);
    EXPECT_TRUE(Messages().empty());
  }
}

TEST(IntervalDialogs, TheAxisButtonsOnlyChangeTheAxisFields) {
  Plot2DWin w;
  w.Add(kind::Explicit, {"", "1"}, 0, 1);
  ASSERT_TRUE(w.Command(kCmRevolutionVolume));
  TRevDlg& d = *w.RevolveDialog();
  // The dialog opens on the x axis, 0x + 1y = 0. The button swaps the coefficients to 1 and 0, and
  // the value stays empty because nothing was computed.
  EXPECT_EQ(d.GetText(215), w.FormatNumber(1));
  ASSERT_TRUE(d.Press(TRevDlg::kCmYAxis));
  EXPECT_EQ(d.GetText(214), w.FormatNumber(1));
  EXPECT_EQ(d.GetText(215), w.FormatNumber(0));
  EXPECT_EQ(d.GetText(TPreRiemDlg::kValueText), "");
  // An axis with a = b = 0 is refused.
  d.SetText(214, "0");
  ASSERT_TRUE(d.Press(TPreRiemDlg::kCmValue));
  EXPECT_EQ(Messages(), std::vector<std::string>{"datos inconsistentes"});
  // The area command shows the same dialog with its own button and title.
  ASSERT_TRUE(w.Command(kCmRevolutionArea));
  EXPECT_EQ(d.Caption(), Cp("area de revolución"));
  EXPECT_EQ(d.GetText(TPreRiemDlg::kCmValue), "area");
}

TEST(IntervalDialogs, SectorOfTheUnitCircle) {
  Plot2DWin w;
  // The parameter runs to 7, past 2π ≈ 6.283, so the whole turn typed below lies inside the
  // curve's range.
  const int circle = w.Add(kind::Parametric, {"cos(t)", "sin(t)"}, 0, 7);
  ASSERT_TRUE(w.Command(kCmSectorArea));
  TSectorDlg& d = *w.SectorDialog();
  Type(d, "0", "2pi", "100");
  ASSERT_TRUE(d.Press(TPreRiemDlg::kCmValue));
  // The sector area is half the integral of x dy − y dx. On the unit circle the integrand is 1,
  // which gives 2π/2 = π.
  EXPECT_EQ(d.GetText(TPreRiemDlg::kValueText), w.FormatNumber(kPi));
  EXPECT_EQ(LastPoint(w, circle)->kind, 55);
  EXPECT_EQ(LastPoint(w, circle)->label, "area");
}

TEST(IntervalDialogs, TheVolumeBetweenTwoCurvesLeavesTheIntervalAsTyped) {
  struct Case {
    const char* a;
    const char* b;
    bool vertical;
    const char* k;
    long double value;
  } cases[] = {
      {"-1", "2", true, "0", 4 * kPi},   // the axis inside: a cylinder of radius 2
      {"1", "2", true, "0", 3 * kPi},    // a shell from 1 to 2
      {"-2", "-1", true, "0", 3 * kPi},  // the same on the left of the axis
      {"0", "1", false, "0", kPi},       // a disc of radius 1 about y = 0
      {"0", "1", false, "1", kPi},       // the same about y = 1
  };
  for (const Case& c : cases) {
    Plot2DWin w(false);
    w.Add(kind::Explicit, {"", "1"});
    w.Add(kind::Explicit, {"", "0"});
    ASSERT_TRUE(w.Command(kCmTwoCurveVolume));
    T2VolDlg& d = *w.TwoVolumeDialog();
    EXPECT_EQ(d.GetText(T2VolDlg::kAxisEdit), "0.0");
    Type(d, c.a, c.b, "100");
    // Both radio buttons are set explicitly, so exactly one of them is on whatever the dialog
    // opened with.
    d.SetCheck(T2VolDlg::kHorizontalRadio, c.vertical ? 0 : 1);
    d.SetCheck(T2VolDlg::kVerticalRadio, c.vertical ? 1 : 0);
    d.SetText(T2VolDlg::kAxisEdit, c.k);
    ASSERT_TRUE(d.Press(TPreRiemDlg::kCmValue));
    EXPECT_NEAR(Shown(d, TPreRiemDlg::kValueText), c.value, 1e-4L) << c.a << " " << c.b;
    // In the first row the part from −1 to 0 turns inside the part from 0 to 2 and adds no volume.
    // However the computation treats such a strip, the state and the point must keep −1 and 2 as
    // typed.
    EXPECT_EQ(w.Tools().Integration().riemannInterval.x, std::stold(c.a));
    EXPECT_EQ(w.Tools().Integration().riemannInterval.y, std::stold(c.b));
    const ExmpPointRec* p = LastPoint(w, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->coord[0], std::stold(c.a));
    EXPECT_EQ(p->coord[1], std::stold(c.b));
  }
}

TEST(SectionSolid, VolumesOfSquareSections) {
  Plot2DWin w;
  const int top = w.Add(kind::Explicit, {"", "1"});
  const int bottom = w.Add(kind::Explicit, {"", "0"});
  ASSERT_TRUE(w.Command(kCmSectionSolid));
  TSectionDlg& d = *w.SectionDialog();
  EXPECT_EQ(d.GetText(TSectionDlg::kHeightEdit), "2.0");
  EXPECT_EQ(d.GetCheck(TSectionDlg::kFirstShape), 1);
  d.SetText(TSectionDlg::kLowEdit, "0");
  d.SetText(TSectionDlg::kHighEdit, "2");
  d.SetText(TSectionDlg::kCountEdit, "10");
  // The curves lie 1 apart, so the sections are unit squares and a length of 2 gives the volume 2.
  // The height of 2.0 plays no part for squares.
  ASSERT_TRUE(d.Press(TSectionDlg::kCmVolume));
  EXPECT_EQ(d.GetText(TSectionDlg::kValueText), w.FormatNumber(2));
  for (int i : {top, bottom}) {
    ASSERT_NE(LastPoint(w, i), nullptr);
    EXPECT_EQ(LastPoint(w, i)->kind, 57);
    // The label is cut at 29 bytes, counted in Cp1252, where an accented letter takes one byte.
    EXPECT_EQ(LastPoint(w, i)->label, Cp("(mínimo,máximo,volumen,subint"));
  }
  d.SetCheck(TSectionDlg::kDoubleCheck, 1);
  // The double option counts the solid twice: 2·2 = 4.
  ASSERT_TRUE(d.Press(TSectionDlg::kCmVolume));
  EXPECT_EQ(d.GetText(TSectionDlg::kValueText), w.FormatNumber(4));
  // A rectangle of height 3 over a strip of width 1.
  d.SetCheck(TSectionDlg::kDoubleCheck, 0);
  d.SetCheck(TSectionDlg::kFirstShape, 0);
  d.SetCheck(TSectionDlg::kFirstShape + 3, 1);
  d.SetText(TSectionDlg::kHeightEdit, "3");
  ASSERT_TRUE(d.Press(TSectionDlg::kCmVolume));
  // Height 3 times width 1 times length 2 gives 6.
  EXPECT_EQ(d.GetText(TSectionDlg::kValueText), w.FormatNumber(6));
  // This dialog stores its interval and count in the same fields as the Riemann dialog, so
  // computing here changes what that one works from.
  EXPECT_EQ(w.Tools().Integration().riemannInterval.y, 2);
  EXPECT_EQ(w.Tools().Integration().riemannCount, 10);
  EXPECT_TRUE(Messages().empty());
}

TEST(SectionSolid, FieldsAreCheckedBeforeAnything) {
  // The x sections are accepted at 59 and refused at 60 and at 0. A count of zero is refused as
  // not positive, and a lower limit of 2 meets the upper limit of 2 and leaves no interval. The
  // first row passes the checks and stops where the solid would get its window.
  struct Case {
    const char* xsec;
    const char* zsec;
    const char* low;
    const char* count;
    const char* message;
  } cases[] = {
      {"59", "99", "0", "10", "no hay espacio"},  // accepted; no 3D window made in these tests
      {"60", "99", "0", "10", "fuera de límites"}, {"0", "40", "0", "10", "valor positivo?"},
      {"1", "40", "0", "0", "valor positivo?"},    {"1", "40", "2", "10", "datos inconsistentes"},
  };
  Plot2DWin w;
  w.Add(kind::Explicit, {"", "1"});
  w.Add(kind::Explicit, {"", "0"});
  ASSERT_TRUE(w.Command(kCmSectionSolid));
  TSectionDlg& d = *w.SectionDialog();
  d.SetText(TSectionDlg::kHighEdit, "2");
  for (const Case& c : cases) {
    Messages();
    d.SetText(TSectionDlg::kXSecEdit, c.xsec);
    d.SetText(TSectionDlg::kZSecEdit, c.zsec);
    d.SetText(TSectionDlg::kLowEdit, c.low);
    d.SetText(TSectionDlg::kCountEdit, c.count);
    ASSERT_TRUE(d.Press(TSectionDlg::kCmShowSolid));
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message}) << c.xsec << " " << c.zsec;
  }
  // One curve in both lists.
  d.UserSelect(296, {0});
  // The two lists now name the same record, and a section needs two different curves to span it.
  ASSERT_TRUE(d.Press(TSectionDlg::kCmVolume));
  EXPECT_EQ(Messages(), std::vector<std::string>{"seleccione dos"});
}

TEST(SectionSolid, FacesNoRecordCouldHoldAreRefusedWithAMessage) {
  Plot2DWin w;
  // The formula still equals 1, but it is 122 characters long. Naming it twice takes 244
  // characters before the rest of the face's text is added.
  w.Add(kind::Explicit, {"", "1+" + std::string(120, '0')});
  w.Add(kind::Explicit, {"", "0"});
  ASSERT_TRUE(w.Command(kCmSectionSolid));
  TSectionDlg& d = *w.SectionDialog();
  // A half disc names each curve twice in one text.
  d.SetCheck(TSectionDlg::kFirstShape, 0);
  d.SetCheck(TSectionDlg::kFirstShape + 2, 1);
  d.SetText(TSectionDlg::kLowEdit, "0");
  d.SetText(TSectionDlg::kHighEdit, "2");
  ASSERT_TRUE(d.Press(TSectionDlg::kCmShowSolid));
  EXPECT_EQ(Messages(), std::vector<std::string>{"demasiado grande"});
}

TEST(SurfaceDialog, StoresTheBoundsAndTheAxisOnlyWhenAllRead) {
  Plot2DWin w;
  w.Add(kind::Explicit, {"", "x"});
  ASSERT_TRUE(w.Command(kCmSurfaceOfRevolution));
  TSurfDlg& d = *w.SurfaceDialog();
  d.SetText(TSurfDlg::kArcStartEdit, "0");
  d.SetText(TSurfDlg::kArcEndEdit, "1");
  d.SetText(TSurfDlg::kAngleLowEdit, "0");
  d.SetText(TSurfDlg::kAngleHighEdit, "10");
  ASSERT_TRUE(d.Press(TRevDlg::kCmYAxis));
  EXPECT_EQ(w.Surface().axis[0], 0);  // "eje-y" alone changes the fields only
  ASSERT_TRUE(d.Press(TSurfDlg::kCmViewSurface));
  // These tests make no 3D windows: there is nowhere to show it.
  EXPECT_EQ(Messages(), std::vector<std::string>{"no hay espacio"});
  // An angle of 10 exceeds a full turn and is stored as 2π, while the field keeps what was typed.
  EXPECT_NEAR(w.Surface().angleHigh, 2 * kPi, 1e-15L);
  EXPECT_EQ(d.GetText(TSurfDlg::kAngleHighEdit), "10");
  EXPECT_EQ(w.Surface().axis, (std::array<long double, 3>{1, 0, 0}));

  // The arc from 0 to 0 is refused. The angle 3 would be valid alone, yet it must not be stored
  // either, so the earlier 1 and 2π remain.
  d.SetText(TSurfDlg::kArcEndEdit, "0");
  d.SetText(TSurfDlg::kAngleHighEdit, "3");
  ASSERT_TRUE(d.Press(TSurfDlg::kCmViewSurface));
  EXPECT_EQ(Messages(), std::vector<std::string>{"datos inconsistentes"});
  EXPECT_EQ(w.Surface().arcEnd, 1);
  EXPECT_NEAR(w.Surface().angleHigh, 2 * kPi, 1e-15L);
}

TEST(LineIntegralDialog, OnceRoundTheUnitCircle) {
  Plot2DWin w;
  const int field = w.Add(kind::Trajectory, {"-y", "x"});
  const int circle = w.Add(kind::Parametric, {"cos(t)", "sin(t)"});
  ASSERT_TRUE(w.IsCommandEnabled(kCmLineIntegral));
  ASSERT_TRUE(w.Command(kCmLineIntegral));
  TLineDlg& d = *w.LineDialog();
  EXPECT_EQ(d.Caption(), Cp("integral de línea"));
  EXPECT_EQ(d.GetText(213), "1000");
  d.SetText(212, "2pi");
  ASSERT_TRUE(d.Press(TLineDlg::kCmValue));
  // On the circle the field (−y, x) has unit length along the tangent, so the integral equals the
  // circumference, 2π.
  EXPECT_EQ(d.GetText(TLineDlg::kValueText), w.FormatNumber(2 * kPi));
  for (int i : {field, circle}) {
    ASSERT_EQ(w.Example(i).pointList.size(), 1u) << i;
    EXPECT_EQ(w.Example(i).pointList[0].kind, 58);
  }
  // Repeating the same computation must not add a second, equal point.
  ASSERT_TRUE(d.Press(TLineDlg::kCmValue));
  EXPECT_EQ(w.Example(circle).pointList.size(), 1u);

  for (const char* count : {"0", "3000000000"}) {
    d.SetText(213, count);
    ASSERT_TRUE(d.Press(TLineDlg::kCmValue));
    EXPECT_EQ(Messages(), std::vector<std::string>{"fuera de límites"});
  }
  // The count reads as 100, but the upper limit of 0 leaves no interval. The stored count
  // therefore stays at 1000 until both fields are accepted together.
  d.SetText(213, "2*50");
  d.SetText(212, "0");
  ASSERT_TRUE(d.Press(TLineDlg::kCmValue));
  EXPECT_EQ(Messages(), std::vector<std::string>{"datos inconsistentes"});
  EXPECT_EQ(w.Tools().Integration().lineCount, 1000);
  d.SetText(212, "pi");
  ASSERT_TRUE(d.Press(TLineDlg::kCmValue));
  EXPECT_EQ(w.Tools().Integration().lineCount, 100);
}

TEST(LineIntegralDialog, TheFluxReadsBothRangesBeforeStoringAny) {
  Plot2DWin w;
  // The dialog is made directly, with the kinds it should list, because the 2D window holds
  // neither spatial fields nor surfaces.
  TFluxDlg d(w, "RIEM4", nullptr, {kind::Trajectory3, -1}, {kind::ParamSurface, -1});
  ASSERT_TRUE(d.Create());
  EXPECT_EQ(d.Caption(), "integral de superficie");
  EXPECT_TRUE(d.IsControlVisible(214));
  EXPECT_EQ(d.GetText(216), "100");
  // The first range is valid and the second is not. The upper limit of t must still be 5
  // afterwards, which shows that neither was stored early.
  d.SetText(212, "1");
  d.SetText(215, "-1");
  ASSERT_TRUE(d.Press(TLineDlg::kCmValue));
  EXPECT_EQ(Messages(), std::vector<std::string>{"datos inconsistentes"});
  EXPECT_EQ(w.Tools().Integration().fluxIntervalT.y, 5);
  d.SetText(215, "2");
  d.SetText(216, "7");
  ASSERT_TRUE(d.Press(TLineDlg::kCmValue));
  // Stored, but there is no field and no surface to integrate.
  EXPECT_EQ(Messages(), std::vector<std::string>{"seleccione algo"});
  EXPECT_EQ(w.Tools().Integration().fluxIntervalT.y, 1);
  EXPECT_EQ(w.Tools().Integration().fluxIntervalU.y, 2);
  EXPECT_EQ(w.Tools().Integration().fluxCountU, 7);
  // The dialog is closed while the window it was made for still exists.
  d.DestroyWindow();
}

TEST(RiemannDialog, ItsColourWindowClosesWithIt) {
  Plot2DWin w;
  w.Add(kind::Explicit, {"", "x"});
  ASSERT_TRUE(w.Command(kCmIntegral));
  ASSERT_TRUE(w.RiemannDialog()->Press(TRiemDlg::kCmColour));
  EXPECT_TRUE(w.ColorWindowOpen());
  // Button 2 is the standard cancel identifier, which closes the dialog and must take the colour
  // window with it.
  ASSERT_TRUE(w.RiemannDialog()->Press(2));
  EXPECT_FALSE(w.ColorWindowOpen());
}

TEST(MouseDataDialog, ChoosesTheRecordOrNone) {
  Plot2DWin w;
  for (const char* f : {"x", "x^2", "x^3"}) w.Add(kind::Explicit, {"", f});
  {
    platform::DialogScript script([](const std::string& m) { ADD_FAILURE() << m; });
    // The script is prepared first because the dialog is answered while the command runs. Button
    // 252 enables the choice from the list, and row 2 is the third curve.
    script.Expect("LBDATA").SetCheck(252, 1).Select(295, {2}).Press(1);
    ASSERT_TRUE(w.Command(kCmMouseData));
  }
  EXPECT_EQ(w.MouseDataRecord(), 2);
  {
    platform::DialogScript script([](const std::string& m) { ADD_FAILURE() << m; });
    // Opening again must show the record chosen before. Button 251 means no record, which is
    // stored as −1.
    script.Expect("LBDATA").ExpectText(295, w.Example(2).text[TextDescription]).SetCheck(251, 1).Press(1);
    ASSERT_TRUE(w.Command(kCmMouseData));
  }
  EXPECT_EQ(w.MouseDataRecord(), -1);
}

TEST(IntegrationDialogs, ToolsAreGrayWithoutTheirKinds) {
  Plot2DWin w(false);
  const int tools[] = {kCmIntegral,     kCmDifferenceIntegral, kCmSectionSolid,   kCmTwoCurveVolume,
                       kCmSectorArea,   kCmRevolutionVolume,   kCmRevolutionArea, kCmSurfaceOfRevolution,
                       kCmLineIntegral, kCmMouseData};
  for (int id : tools) EXPECT_FALSE(w.IsCommandEnabled(id)) << id;
  // A segment can be revolved and can supply mouse data, but it gives no sector. The kinds added
  // below switch on the further tools step by step.
  w.Add(kind::Segment, {"0", "0", "1", "1"});
  EXPECT_TRUE(w.IsCommandEnabled(kCmSurfaceOfRevolution));
  EXPECT_TRUE(w.IsCommandEnabled(kCmMouseData));
  EXPECT_FALSE(w.IsCommandEnabled(kCmSectorArea));
  w.Add(kind::Polar, {"", "", "1"}, 0, 6);
  EXPECT_TRUE(w.IsCommandEnabled(kCmSectorArea));
  EXPECT_TRUE(w.IsCommandEnabled(kCmRevolutionVolume));
  EXPECT_FALSE(w.IsCommandEnabled(kCmIntegral));
  w.Add(kind::Explicit, {"", "x"});
  // One explicit curve is enough to enable even the tools that work on two; choosing two different
  // ones is checked later, in the dialog.
  for (int id : {kCmIntegral, kCmDifferenceIntegral, kCmSectionSolid, kCmTwoCurveVolume})
    EXPECT_TRUE(w.IsCommandEnabled(id)) << id;
}

TEST(IntegrationDialogs, ChoicesFollowADeleteAndCloseWithTheirKinds) {
  Plot2DWin w;
  w.Add(kind::Polar, {"", "", "1"}, 0, 6);
  w.Add(kind::Explicit, {"", "x"});
  const int f = w.Add(kind::Explicit, {"", "x^2"});
  ASSERT_TRUE(w.Command(kCmIntegral));
  ASSERT_TRUE(w.Command(kCmSectorArea));
  TRiemDlg& d = *w.RiemannDialog();
  // The list holds explicit curves only, so row 1 is record 2; the polar curve at record 0 is not
  // in it.
  d.UserSelect(295, {1});
  ASSERT_EQ(d.ChosenRecord(), f);
  w.SetMouseDataRecord(static_cast<std::int16_t>(f));
  // Removing record 0 moves the later records down by one. The dialog and the mouse choice must
  // follow the curve x^2 from 2 to 1, while its row in the list stays the same.
  w.DeleteItems({0});
  w.RemoveItemSymbols();
  ASSERT_TRUE(w.RiemannDialog());
  EXPECT_EQ(d.ChosenRecord(), f - 1);
  EXPECT_EQ(w.MouseDataRecord(), f - 1);
  EXPECT_EQ(d.ComboSelIndex(295), 1);
  EXPECT_TRUE(w.SectorDialog());  // explicit curves are still there
  // The inventory is now empty, so both dialogs close and the mouse choice falls back to −1.
  w.DeleteItems({0, 1});
  w.RemoveItemSymbols();
  EXPECT_FALSE(w.RiemannDialog());
  EXPECT_EQ(w.MouseDataRecord(), -1);
  EXPECT_FALSE(w.SectorDialog());
}

TEST(IntegrationDialogs, DocumentsKeepTheRiemannDialog) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath("riem.kv2").toStdString();
  {
    Plot2DWin w;
    w.Add(kind::Explicit, {"", "x"});
    w.Add(kind::Explicit, {"", "x^2"});
    w.Add(kind::Explicit, {"", "x^3"});
    // The three numbers are the first record, the second record and a state word. Without a dialog
    // they are −1, −1 and 0. The word holds the mode plus 4 while the dialog is visible, so a
    // visible difference dialog gives 2 + 4 = 6.
    EXPECT_EQ(w.GetRiemannDialogState(), (std::array<std::int16_t, 3>{-1, -1, 0}));
    ASSERT_TRUE(w.Command(kCmDifferenceIntegral));
    w.RiemannDialog()->UserSelect(296, {1});
    EXPECT_EQ(w.GetRiemannDialogState(), (std::array<std::int16_t, 3>{0, 1, 6}));
    w.Document().SetFileName(path);
    ASSERT_TRUE(w.WriteDocument());
  }
  Plot2DWin w;
  w.Document().SetFileName(path);
  ASSERT_EQ(w.ReadDocument(), 0);
  ASSERT_TRUE(w.RiemannDialog());
  EXPECT_EQ(w.RiemannDialog()->Mode(), 2);
  EXPECT_TRUE(w.RiemannDialog()->IsVisible());
  EXPECT_EQ(w.RiemannDialog()->ChosenRecord(), 0);
  EXPECT_EQ(w.RiemannDialog()->ChosenRecord2(), 1);

  // A hidden dialog in mode 1 comes back hidden.
  w.RestoreRiemannDialog(2, -1, 1);
  // The word 1 is mode 1 without the 4 for visible. The second record is −1 because this mode uses
  // one curve.
  EXPECT_EQ(w.RiemannDialog()->Mode(), 1);
  EXPECT_FALSE(w.RiemannDialog()->IsVisible());
  EXPECT_EQ(w.RiemannDialog()->ChosenRecord(), 2);
  EXPECT_EQ(w.GetRiemannDialogState(), (std::array<std::int16_t, 3>{2, -1, 1}));

  // Records a file names wrongly leave the dialog on its own choice.
  w.RestoreRiemannDialog(40, -7, 6);
  // Neither 40 nor −7 names a record here, so the choice of record 2 made just before stays. The
  // word 6 still applies and shows the dialog.
  EXPECT_EQ(w.RiemannDialog()->ChosenRecord(), 2);
  EXPECT_TRUE(w.RiemannDialog()->IsVisible());
  Plot2DWin empty;
  // With no curve to list, restoring must not create a dialog at all, whatever the saved state
  // says.
  empty.RestoreRiemannDialog(0, 1, 6);
  EXPECT_FALSE(empty.RiemannDialog());
}

}  // namespace
