// The "&Ecua" commands' table: kinds, intervals, default texts and the
// fields written before the equation dialog.

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <tuple>

#include "plot2d/NewCurveKinds.h"

namespace {

TEST(NewCurveKinds, EachCommandsKindAndTexts) {
  struct Case {
    int command;
    std::uint16_t kind;
    std::array<std::string, 5> texts;
  };
  // Each row compares all five texts, so a default that lands in the wrong slot fails too.
  // Commands 905 and 916 share kind 205 and the same texts; the last test tells them apart by a
  // flag.
  const Case cases[] = {
      {901, 201, {"", "xsin(x)", "", "", ""}},
      {902, 202, {"", "", "3cos(2t)", "", ""}},
      {903, 203, {"3cos(3t)", "3sin(4t)", "", "", ""}},
      {904, 204, {"", "", "", "", "xx+yy=13"}},
      {905, 205, {"-1.5", "3.0", "3.5", "1.0", ""}},
      {916, 205, {"-1.5", "3.0", "3.5", "1.0", ""}},
      {908, 208, {"2.54", "1.732", "3.141", "", ""}},
      {910, 210, {"xx-yy", "2xy", "", "", ""}},
      {911, 211, {"", "", "x-y", "", ""}},
      {912, 212, {"1+abs(x)-y", "x", "", "", ""}},
  };
  for (const Case& c : cases) {
    const NewCurveKind* k = FindNewCurveKind(c.command);
    // ASSERT rather than EXPECT, because the lines below dereference the pointer.
    ASSERT_NE(k, nullptr) << c.command;
    EXPECT_EQ(k->kind, c.kind) << c.command;
    for (std::size_t t = 0; t < 5; ++t) EXPECT_EQ(k->texts[t], c.texts[t]) << c.command << " text " << t;
  }
  // The point and polynomial commands have their own roads.
  using R = NewCurveKind::Road;
  // Commands 909 and 914 share kind 209, so the kind can't separate them and the road has to.
  const std::tuple<int, std::uint16_t, R> roads[] = {
      {909, 209, R::PointXY}, {914, 209, R::PointRT}, {913, 213, R::Polynomial}, {901, 201, R::Equation}};
  for (const auto& [command, kind, road] : roads) {
    const NewCurveKind* k = FindNewCurveKind(command);
    ASSERT_NE(k, nullptr) << command;
    EXPECT_EQ(k->kind, kind) << command;
    EXPECT_EQ(k->road, road) << command;
  }
  for (int other : {900, 906, 917}) EXPECT_EQ(FindNewCurveKind(other), nullptr) << other;
}

TEST(NewCurveKinds, Intervals) {
  const long double turn = 2 * std::numbers::pi_v<long double>;
  struct Case {
    int command;
    LdPoint2 interval;
  };
  // Of these commands only 901 takes over the -7 and 3 passed in below; 902 and 903 get a full
  // turn and the other three get 0 to 1.
  const Case cases[] = {{901, {-7, 3}}, {902, {0, turn}}, {903, {0, turn}},
                        {904, {0, 1}},  {908, {0, 1}},    {912, {0, 1}}};
  for (const Case& c : cases) {
    const LdPoint2 got = NewCurveInterval(*FindNewCurveKind(c.command), -7, 3);
    EXPECT_EQ(got.x, c.interval.x) << c.command;
    EXPECT_EQ(got.y, c.interval.y) << c.command;
  }
}

TEST(NewCurveKinds, FieldsSetBeforeTheDialog) {
  auto prepared = [](int command, bool complexMode) {
    ExmpRec r;
    r.Init(FindNewCurveKind(command)->kind, 0, 50);
    // 7 is neither of the values a setup writes here, so a flag that still holds it was left
    // alone.
    r.flags.fill(7);
    r.SetText(TextX, "1+abs(x)-y");
    PrepareNewCurve(*FindNewCurveKind(command), r, complexMode);
    return r;
  };
  const ExmpRec implicit = prepared(904, false);
  EXPECT_EQ(implicit.flags[55 - 49], 0);
  EXPECT_EQ(implicit.flags[57 - 49], 0);
  EXPECT_EQ(prepared(905, false).flags[58 - 49], 0);
  // Same kind as 905 but the opposite value, so the setup has to depend on the command's table
  // entry, not on the record's kind.
  EXPECT_EQ(prepared(916, false).flags[58 - 49], 1);
  EXPECT_EQ(prepared(912, false).flags[55 - 49], 0);
  EXPECT_EQ(prepared(912, false).text[TextX], "1+abs(x)-y");
  // Only complex mode replaces the text put in above; the real-mode record two lines up must keep
  // it.
  const ExmpRec complexRecursion = prepared(912, true);
  EXPECT_EQ(complexRecursion.flags[55 - 49], 1);
  EXPECT_EQ(complexRecursion.text[TextX], "(0.9+0.1i)z");
  // A kind without a setup keeps its bytes.
  EXPECT_EQ(prepared(901, true).flags[55 - 49], 7);
}

}  // namespace
