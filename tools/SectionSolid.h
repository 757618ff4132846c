// The texts of a solid of known cross-section between two explicit curves:
// the faces the section window draws as parametric surfaces x(t, u),
// y(t, u), z(t, u), and the integrand of its volume.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "math/Geometry.h"

namespace section {

// Section shapes, as the radio buttons 251 to 256 number them.
enum Shape : int {
  Square = 1,
  Equilateral = 2,
  Semicircle = 3,
  Rectangle = 4,
  Isosceles = 5,
  SemiEllipse = 6,
};
// The longest formula text a record holds.
inline constexpr std::size_t kTextLimit = 255;
// Sections across a rounded shape are never fewer than this.
inline constexpr int kMinRoundDivisions = 12;

// Area of a section = factor * width^2 (shapes 1-3) or * width * height
// (shapes 4-6); "doble" doubles it. Shape outside 1..6 counts as 1.
long double AreaFactor(int shape, bool twoSided);
// Shapes 4 to 6 read the height text.
inline bool UsesHeight(int shape) { return shape >= Rectangle && shape <= SemiEllipse; }

// The text whose integral in x is the volume divided by the area factor.
std::string VolumeIntegrand(const std::string& f, const std::string& g, int shape, const std::string& height);

// Every stand-alone x of a formula (in either case) replaced by `by`; the
// x inside a longer name (exp, max, x2) stays.
std::string ReplaceVariableX(const std::string& text, const std::string& by);

// A number as formula text: plain decimals, no exponent.
std::string NumberText(long double v);

// The along-the-axis coordinate X(u) of the faces: "u" when neither bound
// is tied to a parameter (links 1..23 for A..W), else the blend of the two
// bounds over u in [0, 1]. `range` receives the u-range.
std::string AxisText(LdPoint2 bounds, int lowLink, int highLink, LdPoint2& range);

struct Face {
  std::string x, y, z;
  LdPoint2 t;  // the range across the section
};

// The faces of the solid; false (and no faces) when a text would not fit
// in a record's formula.
bool BuildFaces(const std::string& f, const std::string& g, int shape, const std::string& height, bool twoSided,
                const std::string& axisText, std::vector<Face>& faces);

}  // namespace section
