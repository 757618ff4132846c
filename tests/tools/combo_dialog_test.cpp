// The curve lists of the tool dialogs: which records they offer, what a
// choice takes, how a refill keeps the choice on its record, and closing.
#include <gtest/gtest.h>

#include <vector>

#include "../plot/plot_test_window.h"
#include "platform/Resources.h"
#include "plot/ExmpKind.h"
#include "tools/T2ComboDlg.h"

namespace {

// Runs the one-list and two-list tool dialogs against real records, with no template file: the
// dialog layout is script text registered here under the name both test classes pass to their
// base. Each test fills a plot window, creates a dialog with a kind list ended by -1, drives it
// through UserSelect, Press or RefillCombo, and destroys its window at the end. The deletion tests
// depend on order: the record is removed, then the choices are remapped, and only then is the list
// refilled.
void AddTemplate() {
  // The initializer of a local static runs once per process, so the many dialogs built by the
  // tests register the script a single time.
  static const bool added = [] {
    platform::Resources::Global().AddScript("combo_test.rc", R"(
COMBOTEST DIALOG 0, 0, 160, 80
CAPTION "prueba"
BEGIN
  COMBOBOX 295, 6, 6, 148, 60, CBS_DROPDOWNLIST
  COMBOBOX 296, 6, 26, 148, 60, CBS_DROPDOWNLIST
  PUSHBUTTON "cerrar", 2, 94, 56, 60, 14
END
)");
    return true;
  }();
  (void)added;
}

// Counts the SelectionChanged calls, which shows whether a choice was announced as well as stored.
// The template is registered in the constructor body, after the base has been built with its name,
// so it has to be there by Create(), not earlier.
class OneList : public TComboDlg {
 public:
  OneList(TPlotWin& w, const KindList& kinds) : TComboDlg(w, "COMBOTEST", nullptr, kinds) { AddTemplate(); }
  int changes = 0;
  using TComboDlg::ReadSelection;

 protected:
  void SelectionChanged() override { ++changes; }
};

class TwoLists : public T2ComboDlg {
 public:
  TwoLists(TPlotWin& w, const KindList& kinds) : T2ComboDlg(w, "COMBOTEST", nullptr, kinds, kinds) { AddTemplate(); }
};

// LastEntry() is the position of the last entry, so one more is the count; an empty list gives -1
// and therefore an empty vector.
std::vector<std::int16_t> Listed(const TComboDlg& d) {
  return {d.IndexList().begin(), d.IndexList().begin() + (d.LastEntry() + 1)};
}

// Deletes example `gone` the way the inventory does: the others move up
// and every holder of an index is told through the map.
std::vector<std::int16_t> DeleteExample(kvtest::PlotWin& w, int gone) {
  // Built before Remove, while LastUsed() still covers the old numbering. With four records and
  // gone = 0 the map is -1, 0, 1, 2.
  std::vector<std::int16_t> map;
  for (int k = 0, to = 0; k <= w.Inventory().LastUsed(); ++k) map.push_back(static_cast<std::int16_t>(k == gone ? -1 : to++));
  w.Inventory().Remove(gone);
  return map;
}

TEST(ComboDialog, ListsOnlyTheRecordsTheToolAccepts) {
  kvtest::PlotWin w;
  w.Add(kind::Explicit, {"", "x"});    // 0 listed
  w.Add(kind::Polar, {"", "", "1"});   // 1 other kind
  w.Add(kind::Explicit, {"", "x^2"});  // 2 derived
  w.Example(2).derivation = 68;
  w.Add(kind::Lagrange, {});           // 3 polynomial
  w.Add(kind::Explicit, {"", "x^3"});  // 4 withheld from the tools
  w.Example(4).aux[1] = -1;
  w.Add(kind::Explicit, {"", "x+1"});  // 5 listed
  w.Add(kind::Explicit, {"", "x+2"});  // 6 a kind past the mask
  w.Example(6).kind = 410;
  OneList d(w, {kind::Explicit, 410, kind::Segment, -1, kind::Polar});
  EXPECT_FALSE(d.AcceptsKind(kind::Polar));  // after the end of the list
  EXPECT_FALSE(d.AcceptsKind(410));
  ASSERT_TRUE(d.Create());
  EXPECT_EQ(Listed(d), (std::vector<std::int16_t>{0, 5}));
  EXPECT_EQ(d.ComboCount(TComboDlg::kComboId), 2);
  EXPECT_EQ(d.ComboText(TComboDlg::kComboId, 1), w.Example(5).text[TextDescription]);
  EXPECT_EQ(d.ComboIndexOf(5), 1);
  // Record 2 is derived and so not listed, which a position of -1 reports.
  EXPECT_EQ(d.ComboIndexOf(2), -1);

  // The two flags let in the derived record 2 and the polynomial 3. Records 4 and 6 stay out, as
  // they are barred for other reasons.
  d.SetAccepts(true, true);
  d.RefillCombo();
  EXPECT_EQ(Listed(d), (std::vector<std::int16_t>{0, 2, 3, 5}));
  d.DestroyWindow();
}

TEST(ComboDialog, AChoiceTakesItsRecordKindAndColour) {
  kvtest::PlotWin w;
  w.Add(kind::Polar, {"", "", "1"});
  w.Add(kind::Explicit, {"", "x"});
  w.Add(kind::Explicit, {"", "x^2"});
  w.Example(2).pen.a = 17;
  OneList d(w, {kind::Explicit, -1});
  ASSERT_TRUE(d.Create());
  // Creating the dialog already makes and announces a choice, hence one change before any user
  // action. Record 0 is polar and not listed, so entry 0 is record 1.
  EXPECT_EQ(d.ChosenRecord(), 1);  // the first entry
  EXPECT_EQ(d.changes, 1);
  ASSERT_TRUE(d.UserSelect(TComboDlg::kComboId, {1}));
  EXPECT_EQ(d.ChosenPosition(), 1);
  EXPECT_EQ(d.ChosenRecord(), 2);
  EXPECT_EQ(d.ChosenKind(), kind::Explicit);
  EXPECT_EQ(w.ColorSlot()[TComboDlg::kToolColourSlot], 17);
  EXPECT_EQ(d.changes, 2);
  d.DestroyWindow();
}

TEST(ComboDialog, AnEmptyListChoosesNothing) {
  kvtest::PlotWin w;
  w.Add(kind::Polar, {"", "", "1"});
  OneList d(w, {kind::Explicit, -1});
  ASSERT_TRUE(d.Create());
  EXPECT_EQ(d.LastEntry(), -1);
  EXPECT_EQ(d.ChosenPosition(), -1);
  EXPECT_EQ(d.ChosenRecord(), -1);
  // With nothing to choose, SelectionChanged is not called either.
  EXPECT_EQ(d.changes, 0);
  d.DestroyWindow();
}

TEST(ComboDialog, TheChoiceFollowsItsRecordThroughADelete) {
  kvtest::PlotWin w;
  for (const char* f : {"x", "x^2", "x^3", "x^4"}) w.Add(kind::Explicit, {"", f});
  OneList d(w, {kind::Explicit, -1});
  ASSERT_TRUE(d.Create());
  ASSERT_TRUE(d.UserSelect(TComboDlg::kComboId, {2}));  // x^3
  d.RemapChoices(DeleteExample(w, 0));
  d.RefillCombo();
  // The map -1, 0, 1, 2 carries the choice from record 2 to record 1, so it still means x^3.
  EXPECT_EQ(d.ChosenRecord(), 1);
  EXPECT_EQ(w.Example(d.ChosenRecord()).text[TextY], "x^3");
  EXPECT_EQ(d.ChosenPosition(), 1);

  // Its own record gone, the list falls back to its first entry.
  d.RemapChoices(DeleteExample(w, 1));
  // The second map is 0, -1, 1: the chosen record 1 maps to -1, which no entry matches.
  d.RefillCombo();
  EXPECT_EQ(d.ChosenPosition(), 0);
  EXPECT_EQ(w.Example(d.ChosenRecord()).text[TextY], "x^2");
  d.DestroyWindow();
}

TEST(ComboDialog, TwoListsStartOnTheFirstAndLastAndFallBackSo) {
  kvtest::PlotWin w;
  for (const char* f : {"x", "x^2", "x^3"}) w.Add(kind::Explicit, {"", f});
  TwoLists d(w, {kind::Explicit, -1});
  ASSERT_TRUE(d.Create());
  EXPECT_EQ(d.ChosenRecord(), 0);
  EXPECT_EQ(d.ChosenRecord2(), 2);
  ASSERT_TRUE(d.UserSelect(T2ComboDlg::kCombo2Id, {1}));
  EXPECT_EQ(d.ChosenRecord2(), 1);

  d.RemapChoices(DeleteExample(w, 1));  // the second choice goes
  d.RefillCombo();
  EXPECT_EQ(d.ChosenRecord(), 0);
  EXPECT_EQ(d.ChosenRecord2(), 1);  // the last entry, x^3
  EXPECT_EQ(w.Example(d.ChosenRecord2()).text[TextY], "x^3");
  d.DestroyWindow();
}

TEST(ComboDialog, OneAcceptedRecordIsChosenInBothLists) {
  kvtest::PlotWin w;
  w.Add(kind::Explicit, {"", "x"});
  TwoLists d(w, {kind::Explicit, -1});
  ASSERT_TRUE(d.Create());
  EXPECT_EQ(d.ChosenRecord(), 0);
  // The first and the last entry are the same one here, so both lists may hold one record.
  EXPECT_EQ(d.ChosenRecord2(), 0);
  d.DestroyWindow();
}

TEST(ComboDialog, CloseHidesAndShowingKeepsTheChoice) {
  kvtest::PlotWin w;
  w.Add(kind::Explicit, {"", "x"});
  w.Add(kind::Explicit, {"", "x^2"});
  OneList d(w, {kind::Explicit, -1});
  ASSERT_TRUE(d.Create());
  ASSERT_TRUE(d.UserSelect(TComboDlg::kComboId, {1}));
  // Set by hand so that the check after closing can see the base being invalidated.
  w.Layers().SetBaseValid(true);
  ASSERT_TRUE(d.Press(2));
  EXPECT_TRUE(d.IsCreated());
  EXPECT_TRUE(d.IsHidden());
  EXPECT_FALSE(d.IsVisible());
  EXPECT_FALSE(w.Layers().BaseValid());
  // A refill while the dialog is hidden must not reset the choice to the first entry.
  d.RefillCombo();
  d.ShowDialog();
  EXPECT_FALSE(d.IsHidden());
  EXPECT_EQ(d.ChosenRecord(), 1);
  d.DestroyWindow();
}

}  // namespace
