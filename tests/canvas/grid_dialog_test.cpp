// The grid dialog driven as a user: fields shown, entries read back on
// "aplicar", bad entries ignored or refused, "cerrar" only hides.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>

#include "canvas/TGridDlg.h"
#include "view_test_support.h"

namespace {

// Works the grid dialog through its controls: a test types into fields or sets checks, Apply
// presses the apply button, and the window's axes, grid, labels and document show what arrived.
// The fixture opens the dialog on the inherited window and keeps the window's own pointer to it in
// dlg. That pointer ends with DestroyGridDialog, so a test that rebuilds the dialog must fetch it
// again. Fields are also read back after applying, because the dialog rewrites them from the
// stored values.
struct GridDialogTest : kvtest::ViewWinTest {
  GridDialogTest() {
    win->ShowGridDialog();
    dlg = win->GridDialog();
  }
  // A derived destructor runs before its base's, so win can still be used here.
  ~GridDialogTest() override { win->DestroyGridDialog(); }
  // A failed ASSERT leaves just this helper; the calling test carries on with its own checks.
  void Apply() { ASSERT_TRUE(dlg->Press(kIdGridApply)); }
  TGridDlg* dlg = nullptr;
};

}  // namespace

TEST_F(GridDialogTest, ShowsTheWindowsSettings) {
  // Stops the test here on a null dialog, before the lines below dereference it.
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->IsVisible());
  EXPECT_EQ(dlg->GetCheck(kIdGridAxes), win->Axes().Shown() ? 1 : 0);
  EXPECT_EQ(dlg->GetCheck(kIdGridBoth), 1);
  EXPECT_EQ(dlg->GetCheck(kIdGridOnAxes), 1);
  EXPECT_EQ(dlg->GetCheck(kIdGridTicks), 1);
  EXPECT_EQ(dlg->GetCheck(kIdGridRectangular), 0);
  EXPECT_EQ(dlg->GetCheck(kIdGridQuadrantI), 1);
  EXPECT_EQ(dlg->GetText(kIdGridIntervalX), "1.000000");
  EXPECT_EQ(dlg->GetText(kIdGridDecimalsX), "1");
  EXPECT_EQ(dlg->GetText(kIdGridEveryY), "1");
  EXPECT_EQ(dlg->GetText(kIdGridSectors), "12");
  EXPECT_EQ(dlg->GetText(kIdGridMarkSize), "1.0");  // 10 of 1024 pixels
}

TEST_F(GridDialogTest, NothingChangedLeavesTheDocumentAlone) {
  // The mark size shown as 1.0 stands for 10.24 pixels while 10 are stored, so applying untouched
  // text must still not count as a change.
  Apply();
  EXPECT_FALSE(win->Document().Modified());
  EXPECT_TRUE(Messages().empty());
}

TEST_F(GridDialogTest, IntervalWithOriginMark) {
  // The trailing @ is a flag, not part of the number: it switches the origin label on, and the
  // part before it is the interval.
  dlg->UserSetText(kIdGridIntervalX, "0.5@");
  Apply();
  EXPECT_TRUE(win->Axes().OriginLabel());
  // 0.5 has an exact binary form, so comparing with == is sound.
  EXPECT_EQ(win->Axes().TickInterval().x, 0.5L);
  EXPECT_TRUE(win->Document().Modified());
  EXPECT_TRUE(win->Layers().AxesDirty());
  EXPECT_EQ(dlg->GetText(kIdGridIntervalX), "0.500000@");
  // The same number without @ clears the flag again, although the interval itself stays as it was.
  dlg->UserSetText(kIdGridIntervalX, "0.5");
  Apply();
  EXPECT_FALSE(win->Axes().OriginLabel());
}

TEST_F(GridDialogTest, BadIntervalsAreRefusedOrIgnored) {
  dlg->UserSetText(kIdGridIntervalX, "dos");
  Apply();
  EXPECT_EQ(Messages().size(), 1u);  // the evaluator's message
  EXPECT_EQ(win->Axes().TickInterval().x, 1.0L);
  EXPECT_EQ(dlg->GetText(kIdGridIntervalX), "1.000000");
  // These parse as numbers but are too small to be an interval, so they are dropped without a
  // message, unlike the word above.
  for (const char* text : {"0", "-3", "1e-17"}) {
    dlg->UserSetText(kIdGridIntervalY, text);
    Apply();
    EXPECT_EQ(win->Axes().TickInterval().y, 1.0L) << text;
  }
  // Passes only if the message counted above is no longer in the log, so the three numbers added
  // none.
  EXPECT_TRUE(Messages().empty());
}

TEST_F(GridDialogTest, DecimalsWithSuffixCharacter) {
  // The @ adds 10 to the stored decimals, so 2@ gives 12, and the number after it is the code of
  // the suffix character.
  dlg->UserSetText(kIdGridDecimalsX, "2@39");
  dlg->UserSetText(kIdGridDecimalsY, "3@65");  // y takes no suffix character
  Apply();
  EXPECT_EQ(win->Labels().Decimals(0), 12);
  EXPECT_EQ(win->Labels().Decimals(1), 13);
  // 39 comes from the x field; the 65 typed for y is dropped, though its @ still turns 3 into 13.
  EXPECT_EQ(win->Labels().SuffixChar(), 39);
  EXPECT_EQ(dlg->GetText(kIdGridDecimalsX), "2@");
  dlg->UserSetText(kIdGridDecimalsX, "12");  // out of range: unchanged
  // Without @ nothing is added, so y goes from 13 to a plain 0.
  dlg->UserSetText(kIdGridDecimalsY, "0");
  Apply();
  EXPECT_EQ(win->Labels().Decimals(0), 12);
  EXPECT_EQ(win->Labels().Decimals(1), 0);
  EXPECT_EQ(dlg->GetText(kIdGridDecimalsX), "2@");
}

TEST_F(GridDialogTest, CountsOutsideTheirRangesAreIgnored) {
  struct Case {
    const char* sectors;
    std::int16_t expected;
  };
  // The cases build on each other: a refused entry keeps the value of the case before it, so "x"
  // expects the 100 stored just earlier. 4 and 100 are the accepted ends, 3 and 101 lie just
  // outside, and the last entry does not fit in 32 bits.
  const Case cases[] = {{"3", 12}, {"101", 12}, {"4", 4}, {"100", 100}, {"x", 100}, {"99999999999", 100}};
  for (const Case& c : cases) {
    dlg->UserSetText(kIdGridSectors, c.sectors);
    Apply();
    EXPECT_EQ(win->Grid().PolarSectors(), c.expected) << c.sectors;
  }
  // 99 is refused and 98 taken, which puts the upper limit between them.
  dlg->UserSetText(kIdGridEveryX, "99");
  dlg->UserSetText(kIdGridEveryY, "98");
  Apply();
  EXPECT_EQ(win->Labels().Every(0), 1);
  EXPECT_EQ(win->Labels().Every(1), 98);
}

TEST_F(GridDialogTest, MarkSizeInPercentOfTheScreen) {
  dlg->UserSetText(kIdGridMarkSize, "2");
  Apply();
  // 2 * 1024 / 100 is 20.48, and the fraction is dropped.
  EXPECT_EQ(win->Axes().MarkSize(), 20);  // 2 % of 1024
  EXPECT_EQ(win->Axes().ArrowSize(), 14);
  for (const char* text : {"0.2", "98", "-1"}) {
    dlg->UserSetText(kIdGridMarkSize, text);
    Apply();
    EXPECT_EQ(win->Axes().MarkSize(), 20) << text;
  }
}

TEST_F(GridDialogTest, ChecksAndRadiosRebuildTheBitSets) {
  dlg->UserSetCheck(kIdGridRectangular, 1);
  // Relies on the four quadrant ids being consecutive; the first quadrant stays checked.
  for (int id = kIdGridQuadrantI + 1; id <= kIdGridQuadrantI + 3; ++id) dlg->UserSetCheck(id, 0);
  dlg->UserSetCheck(kIdGridScaleY, 1);
  dlg->UserSetCheck(kIdGridOnFrame, 1);
  dlg->UserSetCheck(kIdGridPolar, 1);
  dlg->UserSetCheck(kIdGridDots, 1);
  Apply();
  // 17 is 16 + 1, so two style bits are left once the other quadrants are off.
  EXPECT_EQ(win->Grid().Style(), 17);
  EXPECT_EQ(win->Labels().ScaleBits(), 6);
  EXPECT_EQ(win->Axes().Kind(), 4);
  EXPECT_TRUE(win->Grid().Dots());
}

TEST_F(GridDialogTest, CloseOnlyHidesAndReopenShowsTheStoredValues) {
  dlg->UserSetText(kIdGridIntervalX, "7");
  ASSERT_TRUE(dlg->Press(2));
  EXPECT_FALSE(dlg->IsVisible());
  EXPECT_EQ(win->Axes().TickInterval().x, 1.0L);  // nothing reaches the window without "aplicar"
  win->ShowGridDialog();
  // Closing keeps the dialog object, so dlg stays valid and showing it again refills the fields,
  // which discards the typed 7.
  EXPECT_EQ(win->GridDialog(), dlg);
  EXPECT_TRUE(dlg->IsVisible());
  EXPECT_EQ(dlg->GetText(kIdGridIntervalX), "1.000000");
}

TEST_F(GridDialogTest, ChangesThatShowNothingAreStoredWithoutARepaint) {
  struct Case {
    int id;
    bool axesShown;
    int scaleBits;
  };
  // pi labels without that axis's labels; arrows, names or another kind with the axes hidden
  const Case cases[] = {
      {kIdGridPiX, true, 0},    {kIdGridPiY, true, 1},    {kIdGridArrows, false, 0},
      {kIdGridNames, false, 0}, {kIdGridKindY, false, 0},
  };
  for (const Case& c : cases) {
    win->Axes().SetShown(c.axesShown);
    win->Labels().SetScaleBits(static_cast<std::int16_t>(c.scaleBits));
    // The dialog is rebuilt so that its controls are filled from the state just set on the window.
    // An old dialog would apply its earlier values over that state.
    win->DestroyGridDialog();
    win->ShowGridDialog();
    dlg = win->GridDialog();
    // Reset after the setup, so a modified document can come from Apply alone.
    win->Document().SetModified(false);
    dlg->UserSetCheck(c.id, 1);
    Apply();
    EXPECT_FALSE(win->Document().Modified()) << c.id;
  }
  // Rounds do not undo each other, so the values stored by the first, third and fifth are all
  // still there after the loop.
  EXPECT_TRUE(win->Labels().InPi(0));
  EXPECT_TRUE(win->Axes().Arrows());
  EXPECT_EQ(win->Axes().Kind(), 2);
  // The last round left the axes hidden, so this check has something to change.
  dlg->UserSetCheck(kIdGridAxes, 1);  // switching the axes on shows the new kind
  Apply();
  EXPECT_TRUE(win->Document().Modified());
}

// Each heading and label reads whole, apart from its neighbours.
TEST_F(GridDialogTest, LabelsFitAndKeepApart) {
  ASSERT_NE(dlg, nullptr);
  const QList<QLabel*> labels = dlg->Widget()->findChildren<QLabel*>();
  ASSERT_FALSE(labels.isEmpty());
  for (const QLabel* label : labels) {
    const int needed = label->fontMetrics().horizontalAdvance(label->text());
    EXPECT_LE(needed, label->width()) << label->text().toStdString();
  }
  for (const QLabel* a : labels) {
    for (const QLabel* b : labels) {
      // Keeps pairs on one row with a to the left of b, which takes each pair once.
      if (a == b || a->y() != b->y() || a->x() >= b->x()) continue;
      // Measures to the end of the text, not of the widget, which may be wider than what it shows.
      const int aEnd = a->x() + a->fontMetrics().horizontalAdvance(a->text());
      EXPECT_GE(b->x() - aEnd, a->fontMetrics().averageCharWidth())
          << a->text().toStdString() << " touches " << b->text().toStdString();
    }
  }
}
