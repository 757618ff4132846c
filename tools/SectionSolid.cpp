/*
 * Composes formula texts for a solid whose sections stand between the curves f and g. AxisText
 * supplies the along-the-axis text in u, and BuildFaces puts it in place of x in both curves and
 * the height before it joins them into faces. The volume is found separately, as AreaFactor times
 * the integral of VolumeIntegrand, so a change to a shape has to be made in the faces and in both
 * of these.
 */
#include "tools/SectionSolid.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace section {
namespace {

constexpr long double kPi = 3.141592653589793238462643383279503L;

bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

std::string LetterOf(int link) { return std::string(1, static_cast<char>('A' + link - 1)); }

bool IsParameterLink(int link) { return link >= 1 && link <= 23; }

}  // namespace

long double AreaFactor(int shape, bool twoSided) {
  long double k = 1.0L;
  switch (shape) {
    // An equilateral triangle of side w has height w sqrt(3)/2, so its area is about 0.433 w^2.
    // The semicircle has w as its diameter, which gives pi/8, and the semi-ellipse has half-axes
    // w/2 and the height, which gives pi/4.
    case Equilateral: k = 0.5L * std::sqrt(3.0L) / 2.0L; break;
    case Semicircle: k = kPi / 8.0L; break;
    case Isosceles: k = 0.5L; break;
    case SemiEllipse: k = kPi / 4.0L; break;
    default: break;
  }
  return twoSided ? 2.0L * k : k;
}

std::string VolumeIntegrand(const std::string& f, const std::string& g, int shape, const std::string& height) {
  std::string text = "(" + f + "-(" + g + "))";
  text += UsesHeight(shape) ? "(" + height + ")" : std::string("^2");
  return text;
}

std::string ReplaceVariableX(const std::string& text, const std::string& by) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    const bool isX = c == 'x' || c == 'X';
    // Only a neighbouring letter protects an x, so a coefficient does not: with u for x, 2x+exp(x)
    // becomes 2u+exp(u).
    const bool alone = isX && (k == 0 || !IsLetter(text[k - 1])) && (k + 1 == text.size() || !IsLetter(text[k + 1]));
    if (alone)
      out += by;
    else
      out += c;
  }
  return out;
}

std::string NumberText(long double v) {
  if (!std::isfinite(v)) return "0";
  char buf[80];
  std::snprintf(buf, sizeof buf, "%.15Lf", v);
  // Trailing zeros go first and then a bare point: 2.5 is printed as 2.500000000000000 and ends as
  // 2.5, while 3 ends as 3. A tiny negative value would be left as -0, hence the last test.
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0" || s.empty()) s = "0";
  return s;
}

std::string AxisText(LdPoint2 bounds, int lowLink, int highLink, LdPoint2& range) {
  const bool lowTied = IsParameterLink(lowLink);
  const bool highTied = IsParameterLink(highLink);
  if (!lowTied && !highTied) {
    range = bounds;
    return "u";
  }
  range = {0.0L, 1.0L};
  const std::string low = lowTied ? LetterOf(lowLink) : NumberText(bounds.x);
  // The upper bound is written without its sign, which the operator before it carries. With the
  // lower bound tied to A and an upper bound of -2 the text is (A(1-u)-2u), which runs from A at u
  // = 0 to -2 at u = 1.
  const std::string high = highTied ? LetterOf(highLink) : NumberText(std::fabs(bounds.y));
  const char* sign = highTied || bounds.y > 0 ? "+" : "-";
  return "(" + low + "(1-u)" + sign + high + "u)";
}

bool BuildFaces(const std::string& fText, const std::string& gText, int shape, const std::string& heightText,
                bool twoSided, const std::string& axisText, std::vector<Face>& faces) {
  faces.clear();
  const std::string f = ReplaceVariableX(fText, axisText);
  const std::string g = ReplaceVariableX(gText, axisText);
  const std::string h = ReplaceVariableX(heightText, axisText);
  const std::string& X = axisText;
  const std::string m = "0.5(" + f + "+" + g + ")";
  const std::string s = UsesHeight(shape) ? "(" + h + ")" : "(" + f + "-(" + g + "))";
  const std::string half = "0.5" + s;
  // The flat face at z = 0, from g at t = 0 to f at t = 1. A doubled solid leaves it out, since it
  // would lie inside.
  const std::string base = "t(" + f + ")+(1-t)(" + g + ")";
  const LdPoint2 unit{0.0L, 1.0L};
  const LdPoint2 across = twoSided ? LdPoint2{-1.0L, 1.0L} : unit;

  std::vector<Face> out;
  if (!twoSided) out.push_back({X, base, "0.0", unit});
  switch (shape) {
    case Equilateral:
    case Isosceles: {
      // The height over the side: each side starts on its curve at t = 0 and meets the other above
      // the midline m at t = 1, where an equilateral section is sqrt(0.75) times its width high.
      const std::string p = (shape == Equilateral ? "t*sqrt(0.75)" : "t") + s;
      for (const std::string* side : {&g, &f}) {
        const std::string y = "t(" + m + ")+(1-t)(" + *side + ")";
        out.push_back({X, y, p, unit});
        if (twoSided) out.push_back({X, y, "-" + p, unit});
      }
      break;
    }
    case Semicircle:
    case SemiEllipse: {
      const std::string r = shape == Semicircle ? half : s;
      const LdPoint2 angle{0.0L, twoSided ? 2.0L * kPi : kPi};
      out.push_back({X, m + "+0.5(" + f + "-(" + g + "))cos(t)", r + "sin(t)", angle});
      break;
    }
    default:  // square and rectangle
      // In a doubled solid t runs from -1 to 1, so one wall covers both halves; the top does not
      // depend on t for its height and needs a mirrored copy.
      out.push_back({X, g, "t" + s, across});
      out.push_back({X, f, "t" + s, across});
      out.push_back({X, base, s, unit});
      if (twoSided) out.push_back({X, base, "-" + s, unit});
      break;
  }
  for (const Face& face : out)
    for (const std::string* text : {&face.x, &face.y, &face.z})
      if (text->size() > kTextLimit) return false;
  faces = std::move(out);
  return true;
}

}  // namespace section
