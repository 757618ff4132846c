// The texts of a known-section solid: the variable x replaced as a
// variable, the faces each shape gets, and texts no record could hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/SectionSolid.h"

namespace {

// The functions under test turn curve and bound texts into formula texts, with no window involved,
// and the results are compared character by character, so brackets and signs matter. BuildFaces
// applies the same replacement of x to the curves it is given, which is why the x inside exp must
// survive and longer names such as xx stay whole. A capital X is replaced too.
TEST(SectionSolidTexts, OnlyTheVariableXIsReplaced) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"x^2", "u^2"},
      {"exp(x)", "exp(u)"},
      {"max(x,2)-X", "max(u,2)-u"},
      {"2x+sin(3*x)", "2u+sin(3*u)"},
      {"xx+xy", "xx+xy"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(section::ReplaceVariableX(c.text, "u"), c.expected) << c.text;
}

TEST(SectionSolidTexts, TheAxisFollowsTiedBounds) {
  LdPoint2 range{};
  EXPECT_EQ(section::AxisText({-1, 2}, 0, 0, range), "u");
  EXPECT_EQ(range.x, -1);
  EXPECT_EQ(range.y, 2);
  // The third argument ties the upper bound and the second the lower one, with 0 for untied and 1
  // for A. A tied bound makes the text run from A at u = 0 to 2 at u = 1, so the range becomes 0
  // to 1.
  EXPECT_EQ(section::AxisText({-1, 2}, 1, 0, range), "(A(1-u)+2u)");
  EXPECT_EQ(range.x, 0);
  EXPECT_EQ(range.y, 1);
  EXPECT_EQ(section::AxisText({-3, -0.5L}, 0, 2, range), "(-3(1-u)+Bu)");
  // A negative upper bound brings its own sign, so no plus is written before it.
  EXPECT_EQ(section::AxisText({-3, -0.5L}, 1, 0, range), "(A(1-u)-0.5u)");
}

TEST(SectionSolidTexts, EachShapeGetsItsFaces) {
  struct Case {
    int shape;
    bool twoSided;
    std::size_t faces;
  } cases[] = {
      {section::Square, false, 4},     {section::Square, true, 4},      {section::Equilateral, false, 3},
      {section::Equilateral, true, 4}, {section::Semicircle, false, 2}, {section::Semicircle, true, 1},
      {section::Rectangle, false, 4},  {section::Isosceles, true, 4},   {section::SemiEllipse, false, 2},
  };
  for (const Case& c : cases) {
    std::vector<section::Face> faces;
    ASSERT_TRUE(section::BuildFaces("1", "0", c.shape, "2.0", c.twoSided, "u", faces));
    EXPECT_EQ(faces.size(), c.faces) << c.shape << " " << c.twoSided;
  }
  std::vector<section::Face> faces;
  ASSERT_TRUE(section::BuildFaces("exp(x)", "0", section::Square, "", false, "u", faces));
  // t = 0 gives the lower curve and t = 1 the upper one, already written in u.
  EXPECT_EQ(faces[0].y, "t(exp(u))+(1-t)(0)");  // the floor
  EXPECT_EQ(faces[0].z, "0.0");
  // At t = 1 the height equals the distance between the curves, as a square needs.
  EXPECT_EQ(faces[1].z, "t(exp(u)-(0))");
}

TEST(SectionSolidTexts, TextsNoRecordCanHoldAreRefused) {
  // A half disc names the curve twice in one text.
  const std::string longCurve(130, '1');
  std::vector<section::Face> faces;
  // The 130 characters appear twice, at least 260 in one text. A refusal must leave no faces
  // behind.
  EXPECT_FALSE(section::BuildFaces(longCurve, "0", section::Semicircle, "", false, "u", faces));
  EXPECT_TRUE(faces.empty());
  EXPECT_TRUE(section::BuildFaces(std::string(100, '1'), "0", section::Rectangle, "1", false, "u", faces));
}

TEST(SectionSolidTexts, AreaFactorsOfTheShapes) {
  EXPECT_DOUBLE_EQ(static_cast<double>(section::AreaFactor(section::Square, false)), 1.0);
  EXPECT_DOUBLE_EQ(static_cast<double>(section::AreaFactor(section::Square, true)), 2.0);
  // The factor multiplies the squared distance between the curves: sqrt(3)/4 here, and pi/8 for
  // the half disc on that distance as diameter.
  EXPECT_NEAR(static_cast<double>(section::AreaFactor(section::Equilateral, false)), 0.4330127, 1e-7);
  EXPECT_NEAR(static_cast<double>(section::AreaFactor(section::Semicircle, false)), 0.3926991, 1e-7);
  EXPECT_DOUBLE_EQ(static_cast<double>(section::AreaFactor(section::Isosceles, false)), 0.5);
  // The two-sided factor is double: pi/4 becomes pi/2.
  EXPECT_NEAR(static_cast<double>(section::AreaFactor(section::SemiEllipse, true)), 1.5707963, 1e-7);
  // The square ignores the height text "9"; the rectangle below multiplies by it instead of
  // squaring.
  EXPECT_EQ(section::VolumeIntegrand("x", "0", section::Square, "9"), "(x-(0))^2");
  EXPECT_EQ(section::VolumeIntegrand("x", "0", section::Rectangle, "9"), "(x-(0))(9)");
}

}  // namespace
