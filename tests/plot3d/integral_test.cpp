// The "RIEM3" dialogs of a 3D window: the double integral of z = f(x, y)
// and the area of a parametric surface by Simpson's rule in both
// directions, the refused fields, and the point each value leaves.
#include <gtest/gtest.h>

#include <numbers>

#include "platform/Codepage.h"
#include "plot/ExmpKind.h"
#include "plot3d/Plot3Commands.h"
#include "plot3d/TRiem3Dlg.h"
#include "plot3d_test_window.h"

namespace {

using kvtest::Logged;
using kvtest::Plot3DWin;

// Gives null when the slot holds no dialog or one of another type, so callers assert on the result
// before using it.
TRiem3Dlg* Open(Plot3DWin& w, int command, Tool3 slot) {
  EXPECT_TRUE(w.Command(command));
  return dynamic_cast<TRiem3Dlg*>(w.Tool3Dialog(slot));
}

// Takes lower limit, upper limit and count for the first variable, then the same for the second. A
// failed assertion leaves only this helper, not the calling test.
void Fill(TRiem3Dlg& d, const std::array<std::string, 6>& fields) {
  const int ids[] = {TRiem3Dlg::kXLowEdit, TRiem3Dlg::kXHighEdit, TRiem3Dlg::kXCountEdit,
                     TRiem3Dlg::kYLowEdit, TRiem3Dlg::kYHighEdit, TRiem3Dlg::kYCountEdit};
  for (std::size_t k = 0; k < fields.size(); ++k) ASSERT_TRUE(d.UserSetText(ids[k], fields[k]));
}

// Evaluates the result text as a formula, so its precision is that of the digits shown; tests that
// need more read the stored point.
long double Shown(Plot3DWin& w, TRiem3Dlg& d) {
  long double v = 0;
  EXPECT_EQ(w.EvalConstant(d.GetText(TRiem3Dlg::kResultText), v), 0) << d.GetText(TRiem3Dlg::kResultText);
  return v;
}

TEST(DoubleIntegral, SimpsonIsExactForCubicsInOneDivision) {
  Plot3DWin w;
  const int i = w.Add3(kind::Surface, {"", "", "xxyyy"}, {0, 1}, {0, 1});
  TRiem3Dlg* d = Open(w, cm3::kIntegrate, Tool3::DoubleIntegral);
  ASSERT_NE(d, nullptr);
  // One division each way is enough: over y the rule gives (0 + 4/8 + 1)/6 = 1/4, over x (0 + 4/4
  // + 1)/6 = 1/3, and the product is 1/12.
  Fill(*d, {"0", "1", "1", "0", "1", "1"});
  ASSERT_TRUE(d->Press(TRiem3Dlg::kCmValue));
  EXPECT_TRUE(Logged().empty());
  ASSERT_FALSE(w.Example(i).pointList.empty());
  const ExmpPointRec& p = w.Example(i).pointList.front();
  EXPECT_NEAR(p.coord[0], 1.0L / 12, 1e-18L);
  EXPECT_EQ(p.kind, TRiem3Dlg::kIntegralPointKind);
  // The accented letter is two bytes in UTF-8 and one in code page 1252, so the expected label is
  // converted first.
  EXPECT_EQ(p.label, platform::Utf8ToCp1252("1x1 integración"));
  EXPECT_EQ(p.coord[1], 0);
  EXPECT_EQ(p.coord[2], 1);
  EXPECT_EQ(p.coord[3], 0);
}

TEST(DoubleIntegral, TheDefaultsIntegrateOverTheUnitSquare) {
  Plot3DWin w;
  const int i = w.Add3(kind::Surface, {"", "", "1"}, {-3, 3}, {-3, 3});
  TRiem3Dlg* d = Open(w, cm3::kIntegrate, Tool3::DoubleIntegral);
  ASSERT_NE(d, nullptr);
  // Pressed with no field filled. The surface spans [-3, 3] each way, which would give 36, so a
  // result of 1 shows that the limits come from the dialog's defaults and not from the record.
  ASSERT_TRUE(d->Press(TRiem3Dlg::kCmValue));
  EXPECT_NEAR(Shown(w, *d), 1, 1e-9);
  ASSERT_FALSE(w.Example(i).pointList.empty());
  EXPECT_NEAR(w.Example(i).pointList.front().coord[0], 1, 1e-15L);
  EXPECT_EQ(w.Example(i).pointList.front().label, platform::Utf8ToCp1252("100x100 integración"));
}

// One full turn of t and u from pole to pole cover the unit sphere once. The limits are typed as
// formulas with pi.
TEST(SurfaceArea, TheSphereHasFourPi) {
  Plot3DWin w;
  const int i = w.Add3(kind::ParamSurface, {"sin(u)cos(t)", "sin(u)sin(t)", "cos(u)"}, {0, 2 * std::numbers::pi_v<long double>},
                       {0, std::numbers::pi_v<long double>});
  TRiem3Dlg* d = Open(w, cm3::kSurfaceArea, Tool3::SurfaceArea);
  ASSERT_NE(d, nullptr);
  // Its own dialog, with the parameters' names.
  EXPECT_NE(static_cast<TDlg*>(d), w.Tool3Dialog(Tool3::DoubleIntegral));
  EXPECT_EQ(d->GetText(13), "t inf");
  EXPECT_EQ(d->GetText(9), "u sup");
  Fill(*d, {"0", "2pi", "100", "0", "pi", "100"});
  ASSERT_TRUE(d->Press(TRiem3Dlg::kCmValue));
  ASSERT_FALSE(w.Example(i).pointList.empty());
  const ExmpPointRec& p = w.Example(i).pointList.front();
  // A sine is no cubic, so Simpson's rule only comes near here: with 100 divisions the rule alone
  // is off by about 4e-9, inside the tolerance.
  EXPECT_NEAR(p.coord[0], 4 * std::numbers::pi_v<long double>, 1e-8L);
  EXPECT_EQ(p.kind, TRiem3Dlg::kAreaPointKind);
  EXPECT_EQ(p.label, "100x100 area");
  EXPECT_EQ(d->GetText(TRiem3Dlg::kResultText), w.FormatNumber(p.coord[0]));
}

TEST(DoubleIntegral, RefusedFieldsKeepTheLastReading) {
  // The cases are an empty interval, a reversed one, a count of zero, a count one past the largest
  // signed 32-bit number, and a formula that cannot be read. A null message means that only the
  // number of messages is checked.
  struct Case {
    std::array<std::string, 6> fields;
    const char* message;
  } cases[] = {
      {{"1", "1", "10", "0", "1", "10"}, "datos inconsistentes"},
      {{"0", "1", "10", "2", "1", "10"}, "datos inconsistentes"},
      {{"0", "1", "0", "0", "1", "10"}, "fuera de límites"},
      {{"0", "1", "10", "0", "1", "2147483648"}, "fuera de límites"},
      {{"0", "1", "10", "0", "(", "10"}, nullptr},  // the expression's own message
  };
  Plot3DWin w;
  const int i = w.Add3(kind::Surface, {"", "", "x"}, {0, 1}, {0, 1});
  TRiem3Dlg* d = Open(w, cm3::kIntegrate, Tool3::DoubleIntegral);
  ASSERT_NE(d, nullptr);
  for (const Case& c : cases) {
    // All six fields are written again, so nothing typed in one case reaches the next.
    Fill(*d, c.fields);
    ASSERT_TRUE(d->Press(TRiem3Dlg::kCmValue));
    const std::vector<std::string> shown = Logged();
    ASSERT_EQ(shown.size(), 1u) << c.fields[4];
    if (c.message != nullptr) {
      EXPECT_EQ(shown[0], platform::Utf8ToCp1252(c.message));
    }
    // The first case types a lower limit of 1, and no case types the default x count, so a refused
    // field that was taken over would show here.
    EXPECT_EQ(d->XRange().x, 0);
    EXPECT_EQ(d->XCount(), TRiem3Dlg::kDefaultCount);
  }
  EXPECT_TRUE(w.Example(i).pointList.empty());
}

TEST(DoubleIntegral, WithoutASurfaceOfItsKindItAsksForOne) {
  Plot3DWin w;
  const int i = w.Add3(kind::Surface, {"", "", "x"}, {0, 1}, {0, 1});
  TRiem3Dlg* d = Open(w, cm3::kIntegrate, Tool3::DoubleIntegral);
  ASSERT_NE(d, nullptr);
  // The surface becomes a curve: the list empties, the dialog stays.
  w.Example(i).kind = kind::SpaceCurve;
  // The kind was written straight into the record, so the dialog's list is refilled by hand.
  d->RefillCombo();
  ASSERT_TRUE(d->Press(TRiem3Dlg::kCmValue));
  // Comparing the whole list also rules out a second message.
  EXPECT_EQ(Logged(), std::vector<std::string>{"seleccione algo"});
  EXPECT_TRUE(w.Example(i).pointList.empty());
}

}  // namespace
