/*
 * Turns small random integers into formula text, together with a view and the asymptote lines that
 * belong to it. ChooseFamily picks a family number and Make sends it to that family's generator;
 * the polynomial and rational families go through a search in which MakeFactors draws exponents,
 * AcceptFactors scales or rejects them and FactorsToText writes them out. All draws come from
 * env_.rand through R, so the order and number of R calls decide which equation a given random
 * sequence yields. Judge compares two functions by sampling, and the last functions move the
 * settings to and from their stored block.
 */
#include "plot2d/GuessGenerators.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace guess {

namespace {

constexpr std::int64_t kIntMax = 2147483647;
// R(kRootChoices) - 4 gives -4..4, the nine roots that a FactorSet has room for; the two constants
// and the literal 4 must change together with its size.
constexpr int kFirstRoot = -4;
constexpr int kRootChoices = 9;

std::string Int(std::int64_t v) { return std::to_string(v); }

// Root -4 sits at index 0 and root 4 at index 8. Nothing checks the range, so k must stay within
// -4..4.
std::int16_t& At(FactorSet& e, int k) { return e[static_cast<std::size_t>(k - kFirstRoot)]; }
std::int16_t At(const FactorSet& e, int k) { return e[static_cast<std::size_t>(k - kFirstRoot)]; }

// "x-h" for h > 0, "x+|h|" for h < 0, "x" for 0.
std::string ShiftedX(int h) {
  if (h > 0) return "x-" + Int(h);
  if (h < 0) return "x+" + Int(-h);
  return "x";
}

}  // namespace

long double Generator::SquareHalfHeight(long double hw) const {
  // A plot area without width would divide by zero, so the half-width is handed back unchanged.
  // Otherwise an 800 by 400 area turns a half-width of 9 into a half-height of 4.5.
  if (env_.width <= 0) return hw;
  return static_cast<long double>(env_.height) * hw / env_.width;
}

int Generator::ChooseFamily() {
  if (!settings_.AnyFamily()) return 3;
  for (int tries = 0; tries < kRedrawLimit; ++tries) {
    const int k = R(kFamilyCount) + 1;
    if (settings_.On(k)) return k;
  }
  // Reached when 1000 draws all hit families that are off: the lowest one that is on is taken. The
  // loop has no upper bound and ends because AnyFamily() was true above.
  for (int k = 1;; ++k)
    if (settings_.On(k)) return k;
}

Result Generator::Make(int family) {
  switch (family) {
    case 1: return MakePolynomial(true);
    case 2: return MakePolynomial(false);
    case 3: return MakeShiftedQuadratic();
    case 10: {
      Result r;
      for (int k = 0; k < kExponentialAttempts; ++k)
        if (MakeExponential(r)) return r;
      return r;  // the last draw, its value at 0 outside the view
    }
    case 11:
    case 12:
    case 13: return MakeLog(family);
    case 14: return MakePower();
    // Any number without a case of its own is forced into 4..9, which keeps the name lookup in
    // MakeTrig within its table.
    default: return MakeTrig(std::clamp(family, 4, 9));
  }
}

// ------------------------------------------------------------ family 3

Result Generator::MakeShiftedQuadratic() {
  Result out;
  int a = 0;
  for (int k = 0; k < kRedrawLimit && a == 0; ++k) a = R(kRootChoices) - 4;
  if (a == 0) a = 1;
  const int b = R(kRootChoices) - 4;
  int c0 = 0;
  // c0 is the value wanted at x = 0. It must differ from b, or the coefficient |c0 - b| / a² would
  // be zero and the parabola a flat line.
  for (int k = 0; k < kRedrawLimit && (c0 == 0 || c0 == b); ++k) c0 = R(kRootChoices) - 4;
  if (c0 == 0 || c0 == b) c0 = b == 1 ? 2 : 1;
  // With vertex (a, b) the coefficient |c0 - b| / a² takes the curve through c0 on the y axis when
  // b is not 0. For a = 2, b = 1, c0 = -3 it is 4/4 = 1, and the text 1-(x-2)(x-2) gives -3 at 0.
  std::int64_t n = std::abs(c0 - b);
  std::int64_t d = static_cast<std::int64_t>(a) * a;
  ReduceFraction(n, d);
  // n is still positive here, so the last test means b < 0: abs is used only when the vertex lies
  // below the x axis. The sign flip on the next line has to come after this test.
  const bool absForm = AbsOption() && R(4) == 0 && n * b < 0;
  if (!absForm && R(5) == 0) n = -n;
  std::string text;
  if (absForm) text += "abs(";
  if (b != 0) text += Int(b) + (c0 < b ? "-" : "+");
  // A coefficient of exactly 1 is left out of the text; n cannot be 0 because c0 differs from b.
  if (d != 1)
    text += "(" + Int(n) + "/" + Int(d) + ")";
  else if (n > 1)
    text += Int(n);
  else if (n < 0)
    text += "(" + Int(n) + ")";  // a whole negative coefficient keeps its sign
  const std::string factor = "(" + ShiftedX(a) + ")";
  text += factor + factor;
  if (absForm) text += ")";
  out.text = text;
  out.viewSet = true;
  out.view = {{static_cast<long double>(a), static_cast<long double>(b)}, 9.0L, 0};
  return out;
}

// ------------------------------------------------------------ families 4 to 9

Result Generator::MakeTrig(int family) {
  Result out;
  const bool tanOrCot = family == 6 || family == 9;
  int A = 1;
  // Tangent and cotangent get no amplitude other than 1 or -1; the others get 1 to 3, with a drawn
  // 0 counted as 1.
  if (!tanOrCot) {
    A = R(4);
    if (A == 0) A = 1;
  }
  A = Signed(A);
  const int B = Signed(R(4));
  int K = R(4);
  if (K == 0) K = 1;
  // With |B| below |A| the expression takes both signs, so abs really folds the graph. A sine with
  // |B| at or above |A| never changes sign, and abs would at most mirror it.
  const bool absForm = AbsOption() && R(4) == 0 && std::abs(B) < std::abs(A);
  static constexpr const char* kNames[] = {"sin(", "cos(", "tan(", "sec(", "csc(", "cot("};
  std::string text;
  if (absForm) text += "abs(";
  if (A == -1)
    text += "-";
  else if (A != 1)
    text += Int(A);
  text += kNames[family - 4];
  if (K != 1) text += Int(K);
  text += "x)";
  if (B > 0) text += "+" + Int(B);
  if (B < 0) text += Int(B);
  if (absForm) text += ")";
  out.text = text;
  out.viewSet = true;
  out.view = {{0, 0}, 6.4L, 0};
  // Wide enough that the waves fit between the top and the bottom.
  if (family == 4 || family == 5 || family == 7 || family == 8) {
    // The half-width grows by whole units until the square-scaled half-height exceeds this need.
    // For a square plot area with A = 3 and B = 3 the need is 7, so 6.4 becomes 7.4.
    const long double need = family <= 5 ? std::abs(A) + std::abs(B) + 1 : std::abs(B) + 2;
    while (need >= SquareHalfHeight(out.view.halfWidth)) out.view.halfWidth += 1;
  }
  if (family >= 6) {
    // Poles lie P = pi / K apart: at odd multiples of P/2 for tangent and secant, at multiples of
    // P for cosecant and cotangent. This must follow the widening above, because the lines are
    // listed for the final width. For tan(x) the walk goes down to -7.85 and then lists -4.71,
    // -1.57, 1.57 and 4.71 inside ±6.4.
    const long double P = std::numbers::pi_v<long double> / K;
    const bool halfFirst = family == 6 || family == 7;
    const long double xmin = -out.view.halfWidth;
    const long double xmax = out.view.halfWidth;
    long double c = halfFirst ? P / 2 : P;
    while (c > xmin) c -= P;
    for (long double x = c + P; x < xmax; x += P) out.vertical.push_back(x);
  }
  return out;
}

// ------------------------------------------------------------ family 10

bool Generator::MakeExponential(Result& out) {
  // Make passes the same Result again after a rejected draw, so it is cleared first; otherwise
  // asymptotes of earlier draws would pile up.
  out = Result{};
  int d = Signed(R(4));
  const int b = R(2) + 2;
  int a = 0;
  bool found = false;
  for (int k = 0; k < kRedrawLimit && !found; ++k) {
    a = Signed(R(4));
    // a * d <= 0 keeps a and d from having the same sign, so with a nonzero d the curve crosses
    // the x axis. |a| == b is refused because b * b^x is merely b^(x+1), a shift that c already
    // provides.
    found = a != 0 && std::abs(a) != b && a * d <= 0;
  }
  if (!found) a = d > 0 ? -1 : 1;
  const int c = Signed(R(4));
  const bool absForm = AbsOption() && R(4) == 0 && a * d < 0;
  // Changing both signs leaves the absolute value as it was and gives a positive leading number:
  // abs(-3*2^x+2) becomes abs(3*2^x-2).
  if (absForm && a < 0) {
    a = -a;
    d = -d;
  }
  std::string text;
  if (absForm) text += "abs(";
  if (a == -1)
    text += "-";
  else if (a != 1)
    text += Int(a) + "*";
  text += Int(b) + "^";
  if (c == 0)
    text += "x";
  else
    text += "(" + ShiftedX(c) + ")";
  text += d < 0 ? "-" + Int(-d) : "+" + Int(d);
  if (absForm) text += ")";
  out.text = text;
  out.viewSet = true;
  out.view = {{0, 0}, 9.0L, 0};
  // The asymptote of the graph as drawn: |d| under abs.
  if (d != 0) out.horizontal.push_back(static_cast<long double>(absForm ? std::abs(d) : d));
  // The exponent x - c is -c at x = 0. With a = 2, b = 3, c = -3, d = -1 the value is 2 * 27 - 1 =
  // 53, far above a half-height of 9, so the draw is reported as unusable and Make tries again.
  long double at0 = d + a * std::pow(static_cast<long double>(b), static_cast<long double>(-c));
  if (absForm) at0 = std::fabs(at0);
  const long double hh = SquareHalfHeight(out.view.halfWidth);
  return at0 > -hh && at0 < hh;
}

// ------------------------------------------------------------ families 11 to 13

Result Generator::MakeLog(int family) {
  Result out;
  const int h = Signed(R(4));
  const int k = Signed(R(4));
  const int b = R(2) + 2;
  const char* sign = R(2) == 0 ? "-" : "+";
  const bool absForm = AbsOption() && R(4) == 0;
  std::string arg;
  if (family == 12) {
    // Only a positive h gives the falling argument h-x; h = -2 gives 2+x. In each case the
    // argument is zero at x = h, which the asymptote added below relies on.
    if (h > 0)
      arg = Int(h) + "-x";
    else if (h < 0)
      arg = Int(-h) + "+x";
    else
      arg = "x";
  } else if (family == 13) {
    arg = "abs(" + ShiftedX(h) + ")";
  } else {
    arg = ShiftedX(h);
  }
  std::string text;
  if (absForm) text += "abs(";
  // The logarithm to base b, 2 or 3, is written as a quotient of two logs.
  text += Int(k) + sign + "log(" + arg + ")/log(" + Int(b) + ")";
  if (absForm) text += ")";
  out.text = text;
  out.viewSet = true;
  out.view = {{0, 0}, 9.0L, 0};
  // For h = 0 no line is added, since the asymptote would be the y axis itself.
  if (h != 0) out.vertical.push_back(static_cast<long double>(h));
  return out;
}

// ------------------------------------------------------------ family 14

Result Generator::MakePower() {
  Result out;
  int p = 1, q = 1;
  // p and q start equal so that the loop runs at least once. Equal values are refused because
  // power and root would cancel; if the redraws run out, q becomes p + 1.
  for (int k = 0; k < kRedrawLimit && p == q; ++k) {
    p = R(5) + 1;
    q = R(5) + 1;
  }
  if (p == q) q = p + 1;
  const int h = R(4);
  const char* hSign = R(2) == 0 ? "+" : "-";
  const int k = R(4);
  const char* kSign = R(2) == 0 ? "+" : "-";
  const bool absForm = AbsOption() && R(4) == 0;
  std::string text;
  if (absForm) text += "abs(";
  // The power wraps the root, and a power of 1 is left out: p = 3, q = 2, h = 1, k = 2 can give
  // pow(3,root(2,x-1))+2.
  if (p > 1) text += "pow(" + Int(p) + ",";
  text += "root(" + Int(q) + ",x";
  if (h != 0) text += hSign + Int(h);
  text += ")";
  if (p > 1) text += ")";
  if (k != 0) text += kSign + Int(k);
  if (absForm) text += ")";
  out.text = text;
  out.viewSet = true;
  out.view = {{0, 0}, 9.0L, 0};
  return out;
}

// ------------------------------------------------------------ family 1 of degree 1

Result Generator::MakeLinear() {
  Result out;
  const bool absForm = AbsOption() && R(3) == 0;
  const bool rootMinus = R(2) == 0;
  const bool slopeMinus = R(2) == 0;
  // The line has its zero at t or -t and slope u/t up to sign, so without abs it meets the y axis
  // at u or -u and both intercepts are whole. t = 3 and u = 2 can give (2/3)(x+3), through (-3, 0)
  // and (0, 2).
  const int t = R(4) + 1;
  const int u = R(5) + 1;
  std::string slope;
  bool bare = false;
  // With t in 1..4 and u in 1..5 these cases cover every fraction that can be reduced, so the last
  // branch needs no ReduceFraction. bare marks a whole slope, written without parentheses.
  if (t == u) {
    slope.clear();
  } else if (t == 2 && u == 4) {
    slope = "2", bare = true;
  } else if (t == 4 && u == 2) {
    slope = "1/2";
  } else if (t == 1) {
    slope = Int(u), bare = true;
  } else {
    slope = Int(u) + "/" + Int(t);
  }
  std::string text;
  if (slopeMinus) text += "-";
  if (!slope.empty()) text += bare ? slope : "(" + slope + ")";
  if (absForm) text += "abs";
  const std::string core = rootMinus ? "x+" + Int(t) : "x-" + Int(t);
  const bool wrap = !slope.empty() || slopeMinus || absForm;
  text += wrap ? "(" + core + ")" : core;
  out.text = text;
  out.viewSet = true;
  const long double root = rootMinus ? -t : t;
  // Under abs the graph stays on one side of the x axis, so the centre moves 2 towards that side.
  // The minimum half-height |cy| + 1 still keeps the axis in view: centre 2 with half-height 3
  // shows -1 to 5.
  const long double cy = absForm ? (slopeMinus ? -2.0L : 2.0L) : 0.0L;
  out.view = {{root, cy}, 7.0L, std::fabs(cy) + 1};
  return out;
}

// ------------------------------------------------------------ families 1 and 2

bool Generator::MakeFactors(FactorSet& e, bool polynomial, int n, int& smallest, int& largest) {
  e.fill(0);
  // The highest multiplicity drawn for one root is 4 in a polynomial and 2 in a quotient. The
  // start values 5 and -5 lie outside the root range, so the first root replaces both.
  const int m = std::min(n, polynomial ? 4 : 2);
  int left = n;
  smallest = 5;
  largest = -5;
  while (left > 0) {
    int k = 0;
    int tries = 0;
    do {
      // Root 0 is never used, which keeps the value at x = 0 defined and nonzero for FactorProduct
      // and AcceptFactors. Each root is taken once; the eight nonzero roots are just enough for
      // degree 8 with simple roots.
      k = R(kRootChoices) - 4;
    } while ((k == 0 || At(e, k) != 0) && ++tries < kRedrawLimit);
    if (k == 0 || At(e, k) != 0) return false;
    int mult = 1;
    if (!simpleRoots_) {
      tries = 0;
      do {
        mult = R(m) + 1;
      } while (mult > left && ++tries < kRedrawLimit);
      if (mult > left) mult = 1;
    }
    At(e, k) = static_cast<std::int16_t>(mult);
    smallest = std::min(smallest, k);
    largest = std::max(largest, k);
    left -= mult;
  }
  // A quotient moves one of the factors already drawn into the denominator by negating its
  // exponent, so n counts the factors above and below together.
  if (!polynomial) {
    int k = 0;
    int tries = 0;
    do {
      k = R(kRootChoices) - 4;
    } while (At(e, k) == 0 && ++tries < kRedrawLimit);
    if (At(e, k) == 0) return false;
    At(e, k) = static_cast<std::int16_t>(-At(e, k));
  }
  return true;
}

// At a root of the denominator this divides by zero; AcceptFactors avoids that by sampling
// strictly between neighbouring roots.
long double Generator::EvalFactors(const FactorSet& e, long double x) {
  long double v = 1;
  for (int k = kFirstRoot; k <= 4; ++k) {
    const int ex = At(e, k);
    for (int j = 0; j < std::abs(ex); ++j) v = ex > 0 ? v * (x - k) : v / (x - k);
  }
  return v;
}

// The absolute value at x = 0 as an unreduced fraction p/q. Exponent 2 at -3 and -1 at 2 give 9/2.
void Generator::FactorProduct(const FactorSet& e, std::int64_t& p, std::int64_t& q) {
  p = 1, q = 1;
  for (int k = kFirstRoot; k <= 4; ++k) {
    const int ex = At(e, k);
    for (int j = 0; j < std::abs(ex); ++j) (ex > 0 ? p : q) *= std::abs(k);
  }
}

// When every exponent is even the product is never negative and abs would change nothing.
// Comparing with != 0 also catches negative odd exponents, whose remainder is -1.
bool Generator::HasOddExponent(const FactorSet& e) {
  return std::any_of(e.begin(), e.end(), [](std::int16_t v) { return v % 2 != 0; });
}

// Euclid's algorithm on the absolute values, so the signs stay where they were: -6/4 becomes -3/2.
// Only 0/0 is left as it is.
void Generator::ReduceFraction(std::int64_t& p, std::int64_t& q) {
  std::int64_t a = std::abs(p), b = std::abs(q);
  while (b != 0) {
    const std::int64_t r = a % b;
    a = b;
    b = r;
  }
  if (a == 0) return;
  p /= a;
  q /= a;
}

bool Generator::AcceptFactors(const FactorSet& e, int smallest, int largest, long double& ymin, long double& ymax,
                              std::int64_t& p, std::int64_t& q) const {
  ymin = -2, ymax = 2;
  long double lowest = 10000;
  int previous = 0;
  bool havePrevious = false;
  for (int k = kFirstRoot; k <= 4; ++k) {
    if (At(e, k) == 0) continue;
    if (havePrevious) {
      long double hump = 0;
      // Samples every quarter unit between two neighbouring roots, leaving out the roots
      // themselves: 11 points between -1 and 2. With a single root there is no gap, lowest stays
      // at 10000 and the flatness test hardly matters.
      for (int j = 1; j <= 4 * (k - previous) - 1; ++j) {
        const long double y = EvalFactors(e, previous + 0.25L * j);
        ymin = std::min(ymin, y);
        ymax = std::max(ymax, y);
        hump = std::max(hump, std::fabs(y));
      }
      lowest = std::min(lowest, hump);
    }
    previous = k;
    havePrevious = true;
  }
  std::int64_t p0 = 1, q0 = 1;
  FactorProduct(e, p0, q0);
  const long double v = static_cast<long double>(p0) / q0;
  ymin = std::min(ymin, v);
  ymax = std::max(ymax, v);
  // Some hump would be too flat to see.
  if (ymax - ymin > 30 * lowest) return false;
  long double span = largest - smallest;
  if (span < 1) span = std::abs(largest);
  // s is the size of the value at 0 once the curve's height fits a square-scaled view span + 4
  // wide. Its whole part m fixes the coefficient p/q = m / v, so the curve meets the y axis at a
  // whole number. For (x+2)(x-1) in a square area v = 2 and the range is -2.25 to 2, so s =
  // 14/4.25 = 3.29, m = 3 and the coefficient is 3/2.
  const long double s = v * env_.height * (span + 4) / (static_cast<long double>(env_.width) * (ymax - ymin));
  // Written as a negated comparison so that NaN is refused too, before the conversion to an
  // integer.
  if (!(s <= kIntMax)) return false;
  const auto m = static_cast<std::int64_t>(s);
  if (m < 1) return false;
  if (s * q0 > kIntMax) return false;
  p = m * q0;
  q = p0;
  if (p < 1) return false;
  ReduceFraction(p, q);
  // The extents get the same factor as the curve, so the caller can build the view from them
  // directly.
  ymin *= m / v;
  ymax *= m / v;
  return true;
}

std::string Generator::FactorsToText(const FactorSet& e, std::vector<long double>& vertical) {
  std::string numerator, denominator;
  for (int k = kFirstRoot; k <= 4; ++k) {
    const int ex = At(e, k);
    if (ex == 0) continue;
    const std::string factor = "(" + ShiftedX(k) + ")";
    for (int j = 0; j < std::abs(ex); ++j) (ex > 0 ? numerator : denominator) += factor;
  }
  if (numerator.empty()) numerator = "1";
  std::string text = numerator;
  // One factor such as (x-2) has 5 characters and two have at least 10, so a length below 7 means
  // a single factor. Longer denominators get outer parentheses so that the division covers the
  // whole product.
  if (!denominator.empty()) text += "/" + (denominator.size() < 7 ? denominator : "(" + denominator + ")");
  for (int k = kFirstRoot; k <= 4; ++k)
    if (At(e, k) < 0) vertical.push_back(static_cast<long double>(k));
  return text;
}

Result Generator::MakePolynomial(bool polynomial) {
  const int lo = std::clamp(settings_.minDegree, kMinDegree, kMaxDegree);
  const int hi = std::clamp(settings_.maxDegree, lo, kMaxDegree);
  const int n = lo + R(hi - lo + 1);
  if (polynomial && n == 1) return MakeLinear();
  Result out;
  FactorSet e{};
  int smallest = 0, largest = 0;
  long double ymin = 0, ymax = 0;
  std::int64_t p = 1, q = 1;
  bool accepted = false;
  for (int attempt = 0; attempt < kPolynomialAttempts && !accepted; ++attempt) {
    // Three attempts in five ask for simple roots only. MakeFactors reads this through the member,
    // which is reset right after so that a direct call is not affected.
    simpleRoots_ = R(5) < 3;
    const bool made = MakeFactors(e, polynomial, n, smallest, largest);
    simpleRoots_ = false;
    accepted = made && AcceptFactors(e, smallest, largest, ymin, ymax, p, q);
    if (!accepted && env_.stop && env_.stop()) break;
  }
  if (!accepted) {
    // The fixed formula goes back with its text alone, after the attempts run out or the stop
    // callback ends the search.
    out.text = polynomial ? "(x-1)(x-2)(x+1)" : "(x-1)(x-2)/(x+1)";
    return out;
  }
  std::string text = FactorsToText(e, out.vertical);
  ymax = std::max(ymax, 2.0L);
  ymin = std::min(ymin, -2.0L);
  // The folded graph has nothing below zero, so the top takes the larger of both extents and the
  // bottom returns to -2. abs is considered only if some exponent is odd.
  if (AbsOption() && HasOddExponent(e) && R(3) == 0) {
    text = "abs( " + text + " )";
    ymax = std::max(ymax, std::fabs(ymin));
    ymin = -2;
  } else if (!AbsOption() && R(4) == 0) {
    // Mirrors the curve in the x axis: the coefficient changes sign and the extents swap, so -3..5
    // becomes -5..3.
    const long double low = ymin;
    ymin = -ymax;
    ymax = -low;
    p = -p;
  }
  std::string coefficient;
  if (q >= 2)
    coefficient = "(" + Int(p) + "/" + Int(q) + ")";
  else if (p != 1)
    coefficient = Int(p);
  out.text = coefficient + text;
  out.viewSet = true;
  const long double cy = (ymin + ymax) / 2;
  out.view = {{(smallest + largest) / 2.0L, cy}, 7.0L, std::fabs(cy) + 1};
  return out;
}

// ------------------------------------------------------------ judging

bool Judge(const std::function<long double()>& drawX, const std::function<Sample(long double)>& hidden,
           const std::function<Sample(long double)>& guess) {
  long double maxdiff = 0;
  int shared = 0;
  for (int k = 0; k < kJudgeSamples; ++k) {
    const long double x = drawX();
    const Sample h = hidden(x);
    const Sample g = guess(x);
    if (h.defined != g.defined) return false;
    if (!h.defined) continue;
    ++shared;
    const long double d = std::fabs(h.value - g.value);
    // The negated test lets a NaN difference in. Once maxdiff is NaN it stays so, because std::max
    // returns its first argument when the comparison is false, and the final test against the
    // tolerance then fails.
    if (!(d <= maxdiff)) maxdiff = std::isnan(d) ? d : std::max(maxdiff, d);
  }
  return shared > 0 && maxdiff < kJudgeTolerance;
}

// ------------------------------------------------------------ settings

std::string FlagsToText(const FamilyFlags& flags) {
  std::string s;
  for (const bool f : flags) s += f ? 'T' : 'F';
  return s;
}

FamilyFlags FlagsFromText(const std::string& text) {
  FamilyFlags flags{};
  bool any = false;
  for (std::size_t i = 0; i < flags.size(); ++i) {
    flags[i] = i < text.size() && text[i] == 'T';
    // Index 0 is the absolute-value option, so it does not count as a family: the text "TF" still
    // switches family 1 on.
    if (i > 0) any = any || flags[i];
  }
  if (!any) flags[1] = true;
  return flags;
}

void RepairDegrees(int& minDegree, int& maxDegree) {
  if (!(kMinDegree <= minDegree && minDegree <= maxDegree && maxDegree <= kMaxDegree)) minDegree = maxDegree = 2;
}

void StoreSettings(const Settings& s, SettingsBlock& block) {
  const std::string text = FlagsToText(s.flags);
  auto& bytes = block.bytes[kFlagsByteArray];
  // Just the flag characters are written, without a terminator; the remaining entries of the block
  // keep their values.
  for (std::size_t k = 0; k < text.size() && k < bytes.size(); ++k) bytes[k] = static_cast<std::uint8_t>(text[k]);
  block.ints[0][kMinDegreeEntry] = s.minDegree;
  block.ints[0][kMaxDegreeEntry] = s.maxDegree;
}

Settings ReadSettings(const SettingsBlock& block) {
  const auto& bytes = block.bytes[kFlagsByteArray];
  std::string text;
  // A block of zeros holds no 'T' and degrees of 0, so it reads back as family 1 alone with
  // degrees 2..2.
  for (std::size_t k = 0; k < FamilyFlags().size(); ++k) text += static_cast<char>(bytes[k]);
  Settings s;
  s.flags = FlagsFromText(text);
  s.minDegree = block.ints[0][kMinDegreeEntry];
  s.maxDegree = block.ints[0][kMaxDegreeEntry];
  RepairDegrees(s.minDegree, s.maxDegree);
  return s;
}

}  // namespace guess
