#include "math/jit/Range.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "math/LdBits.h"
#include "math/RealJit.h"

namespace jit {
namespace {

// Far inside the exponents of a long double: no value in a known range is
// denormal or infinite, and no product of two such ranges either.
constexpr int RangeLimit = 8000;

// Nothing where the exponents leave those bounds.
Range Checked(Range r) {
  if (r.known && r.Nonzero() && (r.lo < -RangeLimit || r.hi > RangeLimit)) return {};
  return r;
}

// The binary exponent of a normal finite long double: v in [2^e, 2^(e+1)).
// Zero, denormals, infinities and NaN give nothing.
bool ExponentOf(long double v, int& e, bool& power) {
  const LdBits b = LdBits::Of(&v);
  const int field = b.Field();
  if (field == 0 || field == LdBits::FieldMax || (b.mantissa >> 63) == 0) return false;
  e = field - LdBits::Bias;
  power = b.mantissa == std::uint64_t{1} << 63;
  return true;
}

}  // namespace

Range RangeOfValue(long double c) {
  Range r;
  if (c == 0) {
    r.known = r.zero = true;
    r.plusZero = !std::signbit(c);
    return r;
  }
  int e = 0;
  bool power = false;
  if (!ExponentOf(c, e, power)) return {};
  r.known = true;
  r.pos = c > 0;
  r.neg = c < 0;
  r.lo = e;
  r.hi = e + 1;
  return Checked(r);
}

bool RangeWithin(const Range& r, long double lowest, long double highest, bool zero) {
  if (!r.known || (r.zero && !zero)) return false;
  if (!r.Nonzero()) return true;
  int e = 0;
  bool power = false;
  // 2^lo >= lowest, 2^hi <= highest.
  if (lowest > 0 && (!ExponentOf(lowest, e, power) || r.lo < (power ? e : e + 1))) return false;
  if (highest != std::numeric_limits<long double>::infinity() && (!ExponentOf(highest, e, power) || r.hi > e))
    return false;
  return true;
}

Range Union(const Range& a, const Range& b) {
  if (!a.known || !b.known) return {};
  if (!a.Nonzero()) {
    Range r{true, a.zero || b.zero, b.pos, b.neg, b.lo, b.hi, a.window || b.window};
    r.plusZero = (a.plusZero || !a.zero) && (b.plusZero || !b.zero);
    return r;
  }
  if (!b.Nonzero()) return Union(b, a);
  Range r = a;
  r.plusZero = (a.plusZero || !a.zero) && (b.plusZero || !b.zero);
  r.zero = a.zero || b.zero;
  r.pos = a.pos || b.pos;
  r.neg = a.neg || b.neg;
  r.lo = std::min(a.lo, b.lo);
  r.hi = std::max(a.hi, b.hi);
  r.window = a.window || b.window;
  return r;
}

Range Negated(Range a) {
  std::swap(a.pos, a.neg);
  a.plusZero = false;
  return a;
}

Range Absolute(Range a) {
  if (a.Nonzero()) a.pos = true;
  a.neg = false;
  a.plusZero = true;
  return a;
}

Range Product(const Range& a, const Range& b) {
  if (!a.known || !b.known) return {};
  Range r;
  r.known = true;
  r.window = a.window || b.window;
  r.zero = a.zero || b.zero;
  // +0 times anything not negative is +0; two nonzero factors within their
  // ranges make no 0.
  r.plusZero = (a.plusZero || !a.zero) && (b.plusZero || !b.zero) && !a.neg && !b.neg;
  if (!a.Nonzero() || !b.Nonzero()) return r;
  r.pos = (a.pos && b.pos) || (a.neg && b.neg);
  r.neg = (a.pos && b.neg) || (a.neg && b.pos);
  // Rounding may reach the upper power of two, never below the lower.
  r.lo = a.lo + b.lo;
  r.hi = a.hi + b.hi + 1;
  return Checked(r);
}

Range Quotient(const Range& a, const Range& b) {
  if (!a.known || !b.known || b.zero || !b.Nonzero()) return {};
  Range r;
  r.known = true;
  r.window = a.window || b.window;
  r.zero = a.zero;
  if (!a.Nonzero()) return r;
  r.pos = (a.pos && b.pos) || (a.neg && b.neg);
  r.neg = (a.pos && b.neg) || (a.neg && b.pos);
  r.lo = a.lo - b.hi;
  r.hi = a.hi - b.lo + 1;
  return Checked(r);
}

Range Sum(const Range& a, const Range& b) {
  if (!a.known || !b.known) return {};
  if (!a.Nonzero()) return Range{true, a.zero && b.zero, b.pos, b.neg, b.lo, b.hi, a.window || b.window};
  if (!b.Nonzero()) return Sum(b, a);
  Range r;
  r.known = true;
  r.window = a.window || b.window;
  r.hi = std::max(a.hi, b.hi) + 1;
  if ((!a.neg && !b.neg) || (!a.pos && !b.pos)) {
    // One sign: no cancellation; the sum is at least each nonzero term.
    r.pos = a.pos;
    r.neg = a.neg;
    r.zero = a.zero && b.zero;
    r.lo = a.zero ? (b.zero ? std::min(a.lo, b.lo) : b.lo) : (b.zero ? a.lo : std::max(a.lo, b.lo));
  } else {
    // Opposite signs, |a| >= |b| say, so |a| >= 2^max(lo): where |b| <= |a|/2
    // the sum keeps at least half of |a|; else b's exponent is at least
    // max(lo) - 1, the difference is exact and a whole multiple of b's last
    // place, 2^(max(lo) - 64) or more when it is not 0. A term that may be
    // 0 leaves the other as the sum.
    r.pos = r.neg = r.zero = true;
    r.lo = std::max(a.lo, b.lo) - 64;
    if (a.zero) r.lo = std::min(r.lo, b.lo);
    if (b.zero) r.lo = std::min(r.lo, a.lo);
  }
  return Checked(r);
}

Range SquareRoot(Range a) {
  if (!a.known || a.neg) return {};
  if (!a.Nonzero()) return a;
  a.lo = a.lo >= 0 ? a.lo / 2 : -((1 - a.lo) / 2);  // floor(lo / 2)
  a.hi = (a.hi + 1) / 2 + 1;
  return Checked(a);
}

Range InputWindowRange() {
  Range r;
  r.known = r.zero = r.pos = r.neg = r.window = true;
  r.lo = -InputWindowExponent;
  r.hi = InputWindowExponent + 1;
  return r;
}

Range PartialPowers(const Range& r, int n) {
  Range partial = r;
  if (r.Nonzero()) {
    // The smallest: x itself, or x^n below 1; the largest likewise, each
    // product rounding up to the next power of two at most.
    partial.lo = std::min(r.lo, r.lo * n);
    partial.hi = std::max(r.hi, (r.hi + 1) * n);
  }
  return partial;
}

}  // namespace jit
