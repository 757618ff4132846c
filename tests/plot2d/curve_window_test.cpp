// The 2D curve window: its identity, the "&Ecua" commands through their
// equation dialogs, derived curves that follow their parents, the Riemann
// sums of a difference and clearing the document.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "../support/pasted_bitmap.h"
#include "platform/Clipboard.h"
#include "platform/DialogScript.h"
#include "platform/FrameWindow.h"
#include "shell/TPreWin.h"
#include "platform/MenuBar.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot/EquationControls.h"
#include "plot2d/NewCurveKinds.h"
#include "plot2d_test_window.h"

namespace {

using kvtest::Plot2DWin;

// Turns a complaint of the script into a test failure that does not end the test. The script has
// to be set up before the command that opens the dialog, since the answers are given while the
// command runs.
platform::DialogScript Script() {
  return platform::DialogScript([](const std::string& m) { ADD_FAILURE() << m; });
}

// Pins the texts and numbers by which a 2D document is known; the extension recurs in the file
// filter, the default extension and the name of a new document, and the three have to agree.
TEST(CurveWindow, IdentityOfA2DDocument) {
  Plot2DWin win(false);
  EXPECT_EQ(win.Title(), "kurvato2 v.25");
  EXPECT_EQ(win.KindId(), 841);
  EXPECT_EQ(win.Settings().FileName(), "kv2.ini");
  EXPECT_EQ(win.FileData().filter, "Archivos Plot2D (*.KV2)|*.kv2");
  EXPECT_EQ(win.FileData().defaultExtension, "kv2");
  EXPECT_EQ(win.Document().FileName(), "sinnombre1.kv2");
  EXPECT_EQ(win.Space().Dimension(), 2);
  EXPECT_TRUE(win.Axes().Shown());
}

TEST(CurveWindow, ConnectPointsToggles) {
  Plot2DWin win;
  platform::MenuBar* menu = win.Menu();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(win.DotsOnly());
  ASSERT_TRUE(win.Command(kCmConnectPoints));
  // DotsOnly is the opposite of the command's name: connected points are the starting state, so
  // the first use turns dots on.
  EXPECT_TRUE(win.DotsOnly());
  EXPECT_TRUE(win.NeedsPaint());
  ASSERT_TRUE(win.Command(kCmConnectPoints));
  EXPECT_FALSE(win.DotsOnly());
}

// The commands of the table that go through the equation dialog.
std::vector<NewCurveKind> EquationCommands() {
  // Keeps the table's order, which the next test relies on to match a command's position with its
  // record's index.
  std::vector<NewCurveKind> out;
  for (const NewCurveKind& k : NewCurveKinds())
    if (k.road == NewCurveKind::Road::Equation) out.push_back(k);
  return out;
}

TEST(CurveWindow, EveryEquationCommandOpensItsDialogAndAddsItsRecord) {
  Plot2DWin win;
  const std::vector<NewCurveKind> commands = EquationCommands();
  for (const NewCurveKind& k : commands) {
    // Each command must add exactly one record, so the count is taken afresh before each of them.
    const int before = win.Inventory().LastUsed();
    auto script = Script();
    // Press(1) accepts the dialog with its default texts; the cancelling test further down uses 2.
    script.Expect(EquationTemplate(k.kind)).Press(1);
    ASSERT_TRUE(win.Command(k.command)) << k.command;
    EXPECT_TRUE(script.Done()) << k.command;
    ASSERT_EQ(win.Inventory().LastUsed(), before + 1) << k.command;
    const ExmpRec& r = win.Example(win.Inventory().LastUsed());
    EXPECT_EQ(r.kind, k.kind) << k.command;
    // The default texts went through the dialog (the compiler adds texts of
    // its own, such as the implicit curve's function).
    for (std::size_t t = 0; t < 5; ++t)
      if (*k.texts[t] != '\0') {
        // Texts with an empty default are skipped, since the compiler may have filled them in.
        EXPECT_EQ(r.text[t], k.texts[t]) << k.command << " text " << t;
      }
  }
  // The line pen moves on by one for each curve added, starting from 0.
  EXPECT_EQ(win.Pens().Line(), static_cast<std::int16_t>(commands.size()));
  // The system, the slope field and the recursion became current: each is
  // the record its command made.
  for (std::size_t slot = 0; slot < 3; ++slot) {
    // Looks up the command whose kind belongs to this slot, through the same kind table that
    // assigns the slots.
    const auto made = std::find_if(commands.begin(), commands.end(), [slot](const NewCurveKind& k) {
      return kind::KindRowOf(k.kind).ivpSlot == static_cast<int>(slot);
    });
    ASSERT_NE(made, commands.end()) << slot;
    // The document started empty and each command added one record, so a command's position in the
    // list is also its record's index.
    EXPECT_EQ(win.CurrentIvpRecord()[slot], made - commands.begin()) << slot;
  }
}

TEST(CurveWindow, ANewExplicitCurveIsCompiledCaptionedAndDrawn) {
  Plot2DWin win;
  win.UpdateWindow();
  // The window is painted first and the picture copied, so that there is a fixed image of the
  // empty axes to compare with after the curve is drawn.
  const QImage empty = win.ScreenImage().copy();
  auto script = Script();
  script.Expect("EQUA201").SetText(212, "x^2").Press(1);
  ASSERT_TRUE(win.Command(kCmExplicit));
  ASSERT_EQ(win.Inventory().LastUsed(), 0);
  const ExmpRec& r = win.Example(0);
  // A new curve takes the view's horizontal limits as its domain.
  EXPECT_EQ(r.domainLow.x, win.View().Limits().xmin);
  EXPECT_EQ(r.domainHigh.x, win.View().Limits().xmax);
  EXPECT_EQ(r.colour1, r.pen.a);
  EXPECT_EQ(r.aux[0], -1);
  EXPECT_NEAR(win.At(0, TreeY, 3), 9.0L, 1e-15L);
  EXPECT_FALSE(win.Captions().empty());
  win.UpdateWindow();
  EXPECT_NE(win.ScreenImage(), empty);
}

TEST(CurveWindow, ASegmentWithPointsGetsItsTwoEndPoints) {
  for (bool points : {false, true}) {
    Plot2DWin win;
    auto script = Script();
    script.Expect("EQUA205").SetCheck(275, points ? 1 : 0).Press(1);
    ASSERT_TRUE(win.Command(kCmSegmentXY));
    // Without the points the segment is record 0 alone; with them its ends follow as records 1 and
    // 2.
    ASSERT_EQ(win.Inventory().LastUsed(), points ? 2 : 0) << points;
    if (!points) continue;
    for (int k = 1; k <= 2; ++k) {
      const ExmpRec& end = win.Example(k);
      EXPECT_EQ(end.kind, kind::Point) << k;
      // The points name the segment as their parent.
      EXPECT_EQ(end.parentA, 0) << k;
    }
    // The end points are where the segment's default texts put its ends.
    EXPECT_NEAR(win.At(1, 0, 0), -1.5L, 1e-15L);
    // One coordinate of each end is enough here: slot 0 of the first point, slot 1 of the second.
    EXPECT_NEAR(win.At(2, 1, 0), 1.0L, 1e-15L);
  }
}

TEST(CurveWindow, CancellingLeavesTheInventoryAsItWas) {
  Plot2DWin win;
  auto ok = Script();
  // One accepted equation first, so that cancelling has a state to restore: record 0 is then the
  // current one in slot 0, and the other two slots are still at -1.
  ok.Expect("EQUA210").Press(1);
  ASSERT_TRUE(win.Command(kCmOdeDyDt));
  const std::int16_t colour = win.Pens().Line();
  for (const NewCurveKind& k : EquationCommands()) {
    auto script = Script();
    script.Expect(EquationTemplate(k.kind)).Press(2);
    // The command's result is not checked, just what it leaves behind.
    win.Command(k.command);
    EXPECT_EQ(win.Inventory().LastUsed(), 0) << k.command;
    EXPECT_EQ(win.Pens().Line(), colour) << k.command;
    // Cancelling a kind that uses this slot must bring back record 0, neither clearing the slot
    // nor leaving it on the dropped record 1.
    EXPECT_EQ(win.CurrentIvpRecord()[0], 0) << k.command;
    EXPECT_EQ(win.CurrentIvpRecord()[1], -1) << k.command;
    EXPECT_EQ(win.CurrentIvpRecord()[2], -1) << k.command;
  }
  EXPECT_EQ(win.Example(1).kind, 0);  // the dropped slot is empty again
}

TEST(CurveWindow, AFullInventoryAddsNothing) {
  Plot2DWin win;
  while (win.Inventory().LastUsed() < win.Inventory().LastSlot() - 1) win.Add(kind::Explicit, {"", "x"});
  // The last slot is kept for derived curves: no dialog opens.
  auto script = Script();
  // The script is given no dialog to expect, and the refusal shows as a false result and a single
  // message.
  EXPECT_FALSE(win.NewCurve(kCmExplicit));
  EXPECT_EQ(win.Inventory().LastUsed(), win.Inventory().LastSlot() - 1);
  EXPECT_EQ(platform::MessageLog::Take().size(), 1u);
}

TEST(CurveWindow, DerivativesFollowTheirParent) {
  Plot2DWin win;
  win.Add(kind::Explicit, {"", "x^3"});
  win.DeriveRecord(0);
  ASSERT_EQ(win.Inventory().LastUsed(), 1);
  // Derives the derivative, so record 2 has record 1 as its parent and not the curve itself.
  win.DeriveRecord(1);
  ASSERT_EQ(win.Inventory().LastUsed(), 2);
  EXPECT_EQ(win.Example(1).derivation, TPlotAWin::kCodeDerivative);
  EXPECT_EQ(win.Example(1).parentA, 0);
  EXPECT_EQ(exmp::DerivativeOrder(win.Example(1)), 1);
  EXPECT_EQ(exmp::DerivativeOrder(win.Example(2)), 2);
  // At 2 both 3x^2 and 6x give 12; the values after the edit, cos 1 and -sin 1, tell the two
  // orders apart.
  EXPECT_NEAR(win.At(1, TreeY, 2), 12.0L, 1e-15L);
  EXPECT_NEAR(win.At(2, TreeY, 2), 12.0L, 1e-15L);

  // The user edits the parent: both follow, through the chain.
  win.Example(0).SetText(TextY, "sin(x)");
  win.CompileExample(0);
  // Naming record 0 is enough: record 1 is recomputed from it, and record 2 from record 1.
  win.RecomputeDependents(0);
  EXPECT_NEAR(win.At(1, TreeY, 1), std::cos(1.0L), 1e-15L);
  EXPECT_NEAR(win.At(2, TreeY, 1), -std::sin(1.0L), 1e-15L);
  // rfind with start 0 can match at the front alone, so this asks whether the description begins
  // with "der{".
  EXPECT_EQ(win.Example(2).text[TextDescription].rfind("der{", 0), 0u);
}

TEST(CurveWindow, DerivativesOfPolarAndParametricCurves) {
  Plot2DWin win;
  const int polar = win.Add(kind::Polar, {"", "", "t^2"}, 0, 6);
  const int param = win.Add(kind::Parametric, {"t^2", "t^3"}, 0, 6);
  win.DeriveRecord(static_cast<std::int16_t>(polar));
  win.DeriveRecord(static_cast<std::int16_t>(param));
  ASSERT_EQ(win.Inventory().LastUsed(), 3);
  // Passed to At so that the value 3 is given to t, the variable of both curves.
  const int t = VarTable::SlotT;
  // r' = 2t, drawn as a polar curve.
  EXPECT_NEAR(win.At(2, TreeZ, 3, t), 6.0L, 1e-15L);
  // The polar record is drawn from its radius: x = r' cos t = 6 cos 3.
  EXPECT_NEAR(win.At(2, TreeX, 3, t), 6.0L * std::cos(3.0L), 1e-15L);
  // The parametric curve is differentiated by coordinate: 2t = 6 and 3t^2 = 27 at t = 3.
  EXPECT_NEAR(win.At(3, TreeX, 3, t), 6.0L, 1e-15L);
  EXPECT_NEAR(win.At(3, TreeY, 3, t), 27.0L, 1e-15L);

  // An implicit curve has no derivative record.
  win.Add(kind::Implicit, {"", "", "", "", "xx+yy=1"});
  // Nothing may be added: the last record must still be the implicit curve.
  win.DeriveRecord(win.Inventory().LastUsed());
  EXPECT_EQ(win.Example(win.Inventory().LastUsed()).kind, kind::Implicit);
}

TEST(CurveWindow, IntegralOfADifferenceKeepsToTheCommonDomain) {
  Plot2DWin win;
  const int f = win.Add(kind::Explicit, {"", "x^2"}, 0, 1);
  const int g = win.Add(kind::Explicit, {"", "x"}, 2, 3);
  const int h = win.Add(kind::Explicit, {"", "1"}, 1, 2);
  // The locks make the domains binding: f has [0, 1], g has [2, 3] and h has [1, 2].
  for (int i : {f, g, h}) win.Example(i).lockInterval = 1;
  win.Tools().Integration().riemannInterval = {0.5L, 1.0L};

  // Restricted curves without a common piece: nothing is added.
  EXPECT_EQ(win.AddDifferenceRecord(static_cast<std::int16_t>(f), static_cast<std::int16_t>(g), 0),
            TPlotAWin::kAddFailed);
  // The failed call must not leave a half-made record behind the three curves.
  EXPECT_EQ(win.Inventory().LastUsed(), 2);

  // Touching domains share one point, which is enough.
  ASSERT_EQ(win.AddDifferenceRecord(static_cast<std::int16_t>(f), static_cast<std::int16_t>(h), 0), 0);
  const ExmpRec& d = win.Example(3);
  EXPECT_EQ(d.kind, kind::IntegralData);
  EXPECT_EQ(d.derivation, TPlotAWin::kCodeDifference);
  // [0, 1] and [1, 2] meet in the single point 1, so both ends of the common domain are 1.
  EXPECT_EQ(d.domainLow.x, 1.0L);
  EXPECT_EQ(d.domainHigh.x, 1.0L);
  // The record's real parameter is the left end of the Riemann interval.
  EXPECT_EQ(d.realParam, 0.5L);
  // The formula itself is not cut to the domain: at 4 it still gives 4^2 - 1 = 15.
  EXPECT_NEAR(win.At(3, TreeY, 4), 15.0L, 1e-15L);

  // One curve: its tree and its point fields; parameter C starts at a.
  win.Example(f).boxLow = {1, 2, 3};
  // -1 stands for no second curve, and 3 is the variable slot of the parameter C.
  ASSERT_EQ(win.AddDifferenceRecord(static_cast<std::int16_t>(f), -1, 3), 0);
  const ExmpRec& one = win.Example(4);
  EXPECT_EQ(one.parentB, -1);
  EXPECT_EQ(one.boxLow.z, 3.0L);
  EXPECT_EQ(IntegralFields(win.Example(4)).StartLetter(), 3);
  // Adding the record also sets the variable itself to the interval's left end, 0.5.
  EXPECT_EQ(win.Interp().GetVariable(3), 0.5L);
  EXPECT_NEAR(win.At(4, TreeY, 4), 16.0L, 1e-15L);

  // f follows an edit.
  win.Example(f).SetText(TextY, "2x");
  win.CompileExample(static_cast<std::int16_t>(f));
  win.RecomputeDependents(static_cast<std::int16_t>(f));
  // With f = 2x the difference at 4 is 8 - 1 = 7, and the record of f alone gives 8.
  EXPECT_NEAR(win.At(3, TreeY, 4), 7.0L, 1e-15L);
  EXPECT_NEAR(win.At(4, TreeY, 4), 8.0L, 1e-15L);
}

// A parent must have a lower index than its derived record. That rules out a record that feeds on
// itself and chains that close into a ring.
TEST(CurveWindow, DerivedRecordsRefuseParentsThatDoNotStandBeforeThem) {
  Plot2DWin win;
  win.Add(kind::Explicit, {"", "x"});
  win.DeriveRecord(0);
  win.Example(1).parentA = 1;  // as a damaged document might say
  EXPECT_FALSE(win.RecomputeDerivative(1));
  // An index behind the record, and here also behind the last one in use, is refused in the same
  // way.
  win.Example(1).parentA = 5;
  EXPECT_FALSE(win.RecomputeDerivative(1));
}

TEST(CurveWindow, RiemannSumsOfADifference) {
  Plot2DWin win;
  const int f = win.Add(kind::Explicit, {"", "x^2"});
  const int g = win.Add(kind::Explicit, {"", "x"});
  win.Tools().Integration().riemannInterval = {0, 1};
  win.Tools().Integration().riemannCount = 10;
  const IntegrationOutcome o = win.ShowRiemannSums(static_cast<std::int16_t>(f), static_cast<std::int16_t>(g));
  EXPECT_TRUE(o.Complete());
  // Simpson's rule is exact for a parabola, so ten strips give 1/3 - 1/2 up to rounding.
  EXPECT_NEAR(win.Tools().Integration().sums[RuleSimpson], 1.0L / 3 - 0.5L, 1e-15L);
  // Left sums with step 0.1: the squares of 0 to 0.9 add up to 2.85 and the values to 4.5, each
  // times 0.1.
  EXPECT_NEAR(win.Tools().Integration().sums[RuleLeft], (0.285L - 0.45L) / 1, 1e-15L);
  EXPECT_EQ(win.Title(), "sinnombre1.kv2");  // the stop prompt is gone again
}

TEST(CurveWindow, RiemannOverlayStripCount) {
  // The second argument, 300, allows at most a quarter as many strips, 75; smaller counts pass
  // unchanged, down to 0.
  EXPECT_EQ(RiemannOverlayStrips(1000, 300), 75);
  EXPECT_EQ(RiemannOverlayStrips(10, 300), 10);
  EXPECT_EQ(RiemannOverlayStrips(75, 300), 75);
  EXPECT_EQ(RiemannOverlayStrips(0, 300), 0);
  EXPECT_EQ(RiemannOverlayRule(0), RuleLeft);
  // When several bits are set a single rule is still chosen, and with no bit set it is the left
  // rule.
  EXPECT_EQ(RiemannOverlayRule(64 | 16 | 32), RuleSimpson);
  EXPECT_EQ(RiemannOverlayRule(2 | 8), RuleMidpoint);
}

TEST(CurveWindow, ClearingTheDocumentStartsClean) {
  Plot2DWin win;
  win.Add(kind::Explicit, {"", "x"});
  win.DeriveRecord(0);
  // This and the next lines move each piece of state off its starting value, so that the checks
  // after the clearing cannot pass by chance.
  win.SetCurrentIvpRecord(0, 1);
  win.Pens().SetLine(4);
  win.Interp().SetVariable(VarTable::SlotE, 2);
  win.View().SetCentre({3, 3}, 1);
  win.ClearDocument();
  EXPECT_EQ(win.Inventory().LastUsed(), -1);
  EXPECT_EQ(win.Example(0).kind, 0);
  EXPECT_EQ(win.CurrentIvpRecord()[0], -1);
  EXPECT_EQ(win.Pens().Line(), 0);
  // The variable e can be overwritten like the others, and clearing gives it back its mathematical
  // value.
  EXPECT_EQ(win.Interp().GetVariable(VarTable::SlotE), std::numbers::e_v<long double>);
  EXPECT_EQ(win.View().Centre().x, 0.0L);
  EXPECT_EQ(win.View().HalfWidth().x, 5.0L);
  EXPECT_TRUE(win.Captions().empty());
}

}  // namespace

namespace {

// Whether the overlay of f drew near world point p (within a pixel).
class OverlayPicture {
 public:
  // Draws the overlay alone on a white image of the window's size, so a pixel that is not white
  // comes from the overlay. The mask stays set in the window's options afterwards. The window is
  // kept by pointer for the later coordinate conversion, so it must outlive the picture and keep
  // its view.
  OverlayPicture(Plot2DWin& win, int f, std::uint16_t mask)
      : image_(win.TargetWidth(), win.TargetHeight(), QImage::Format_RGB32) {
    image_.fill(Qt::white);
    win.Tools().Integration().riemannOptions = mask;
    platform::Dc dc(image_);
    EXPECT_EQ(win.RiemannOverlay(dc, static_cast<std::int16_t>(f), -1), 0);
    win_ = &win;
  }
  bool InkedAt(LdPoint2 p) const {
    const int x = win_->WorldToPixelX(p.x);
    const int y = win_->WorldToPixelY(p.y);
    // Looks at the 3 by 3 pixels round the point to allow for rounding; the validity test matters
    // for points at the image's edge.
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (image_.valid(x + dx, y + dy) && image_.pixel(x + dx, y + dy) != qRgb(255, 255, 255)) return true;
    return false;
  }

 private:
  QImage image_;
  Plot2DWin* win_ = nullptr;
};

TEST(CurveWindow, RiemannOverlayDrawsTheStripsOfTheChosenRule) {
  Plot2DWin win;
  const int f = win.Add(kind::Explicit, {"", "x"});
  win.Tools().Integration().riemannInterval = {1, 3};
  // Two strips of width 1 over [1, 3], with f = x giving the heights 1, 2 and 3 at their borders.
  win.Tools().Integration().riemannCount = 2;
  const OverlayPicture left(win, f, 1);
  EXPECT_TRUE(left.InkedAt({1.5L, 1.0L}));  // level at f(1) over [1, 2]
  EXPECT_TRUE(left.InkedAt({2.5L, 2.0L}));  // level at f(2) over [2, 3]
  EXPECT_TRUE(left.InkedAt({3.0L, 1.0L}));  // the last strip's right side at b
  // This point lies on y = x itself, which the left rule must not trace; the next one is the
  // height a right rule would give.
  EXPECT_FALSE(left.InkedAt({1.5L, 1.5L}));
  EXPECT_FALSE(left.InkedAt({2.5L, 3.0L}));
  const OverlayPicture trapezoid(win, f, 8 | 64);
  EXPECT_TRUE(trapezoid.InkedAt({1.5L, 1.5L}));  // straight from f(1) to f(2)
  EXPECT_TRUE(trapezoid.InkedAt({2.5L, 2.5L}));
  // The level of the left rule must be gone, which shows that the mask chose the shape.
  EXPECT_FALSE(trapezoid.InkedAt({1.5L, 1.0L}));
}

}  // namespace

namespace {

// The picture pasted or opened under the curves shows at once, and goes
// at once when it is cut.
TEST(CurveWindow, APastedBitmapShowsAtOnceAndGoesWhenCut) {
  Plot2DWin w;
  w.Add(kind::Explicit, {"", "x"});
  kvtest::ExpectPastedBitmapShowsAtOnceAndGoesWhenCut(w);
}

// Closed with changes, by "Cerrar" or by the close box, a window holding a
// pasted bitmap saves its document, offers the bitmap beside it and closes.
TEST(CurveWindow, ClosingSavesThenOffersAPastedBitmapAndCloses) {
  QTemporaryDir dir;
  struct Case {
    bool named;
    bool menu;
  } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
  int n = 0;
  for (const Case& c : cases) {
    // Each case has its own name, d1 to d4, so a file saved by an earlier one cannot satisfy the
    // checks below.
    const std::string path = dir.filePath(QString("d%1.kv2").arg(++n)).toStdString();
    // Created on the heap because the object is still asked about after its window is destroyed,
    // and then deleted by hand.
    auto* w = new Plot2DWin();
    w->Add(kind::Explicit, {"", "x^2"});
    if (c.named) {
      w->Document().SetFileName(path);
      w->Document().SetNamed(true);
    }
    w->Document().SetModified(true);
    QImage image(6, 3, QImage::Format_RGB32);
    image.fill(Qt::blue);
    platform::Clipboard::SetImage(image);
    ASSERT_TRUE(w->Command(kCmPasteBitmap));
    auto script = Script();
    script.Expect("YNCMBOX").Press(88);
    // A document without a name asks for one between the two message boxes; the script expects the
    // dialogs in that order.
    if (!c.named) script.ExpectSaveFile(path);
    script.Expect("YNMBOX").Press(88);
    if (c.menu)
      w->Command(platform::kCmExit);
    else
      w->CloseRequested();
    // Closing may need the event queue to finish; five rounds at most keep a window that stays
    // open from hanging the test.
    for (int k = 0; k < 5 && !w->IsDestroyed(); ++k) QCoreApplication::processEvents();
    EXPECT_TRUE(script.Done()) << n;
    EXPECT_TRUE(w->IsDestroyed()) << n;
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path))) << n;
    // The bitmap takes the document's name with "1.bmp" added: d1.kv2 goes with d11.bmp.
    EXPECT_TRUE(QFile::exists(dir.filePath(QString("d%1").arg(n) + "1.bmp"))) << n;
    delete w;
  }
}

}  // namespace
