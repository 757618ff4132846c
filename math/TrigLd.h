#pragma once

#include <cmath>
#include <cstdint>

// Sine and cosine of a long double, the runtime's kernels on a reduced angle.
//
// The C library reduces every angle beyond pi/4 with its general multi-word
// algorithm, which costs three times the sine itself; most angles a picture
// takes are a few turns at most. Up to ReducedAngleLimit the angle is brought
// into [-pi/4, pi/4] here, x - k pi/2 with pi/2 in four 40-bit parts (each
// k * part is exact, and each subtraction keeps its rounding error in a
// tail), and the library's sinl/cosl finish it without a reduction of their
// own, the tail added as a first-order term. The result is within an ulp of
// the library's over the whole range, close to multiples of pi/2 included.
// Larger angles, NaN and infinities go to the library as they are.
namespace trig_ld {

inline constexpr long double ReducedAngleLimit = 0x1p20L;
inline constexpr long double QuarterPi = 0.785398163397448309615660845819875721L;
inline constexpr long double TwoOverPi = 0.636619772367581343075535053490057448L;
// pi/2 = Part0 + Part1 + Part2 + Part3 to about 2^-164.
inline constexpr long double Part0 = 0xc90fdaa221p-39L;
inline constexpr long double Part1 = 0xd18469898cp-80L;
inline constexpr long double Part2 = 0xc51701b839p-120L;
inline constexpr long double Part3 = 0xa252049c11p-160L;

// A reduced angle: hi + lo, lo within a few ulps of hi.
struct Split {
  long double hi;
  long double lo;
};

// hi -= b, its rounding error (two-sum, exact) added to lo.
inline void SubtractExact(long double& hi, long double& lo, long double b) {
  const long double d = hi - b;
  const long double bb = hi - d;
  lo += (hi - (d + bb)) + (bb - b);
  hi = d;
}

// x - k pi/2 as hi + lo, with k the nearest whole number to x 2/pi (or next
// to it near a half); the quadrant is k mod 4. Only for pi/4 < |x| <=
// ReducedAngleLimit. Each subtraction keeps its rounding error in lo, so
// hi + lo is the reduced angle to far below an ulp of hi.
inline Split Reduce(long double x, int& quadrant) {
  // The rounding goes through a double: a long double to integer conversion
  // switches the x87 rounding mode twice.
  const double t = static_cast<double>(x * TwoOverPi);
  const std::int64_t whole = static_cast<std::int64_t>(t + (t >= 0 ? 0.5 : -0.5));
  const long double k = static_cast<long double>(whole);
  quadrant = static_cast<int>(whole & 3);
  Split r{x - k * Part0, 0.0L};  // exact: k * Part0 is within a factor 2 of x
  SubtractExact(r.hi, r.lo, k * Part1);
  SubtractExact(r.hi, r.lo, k * Part2);
  SubtractExact(r.hi, r.lo, k * Part3);
  return r;
}

inline bool Reducible(long double x) {
  const long double a = __builtin_fabsl(x);
  return a > QuarterPi && a <= ReducedAngleLimit;
}

// sin(hi + lo) and cos(hi + lo) for |hi| <= pi/4 (about) and lo a few ulps
// of hi, from the library's sine s and cosine c of hi: lo times the
// derivative, which needs only a few digits (series to the 8th power,
// |error| < 4e-6).
inline long double SineOfSplit(const Split& r, long double s) {
  const long double h2 = r.hi * r.hi;
  return s + r.lo * (1.0L - h2 * (0.5L - h2 * (1.0L / 24 - h2 * (1.0L / 720))));
}
inline long double CosineOfSplit(const Split& r, long double c) {
  const long double h = r.hi;
  const long double h2 = h * h;
  return c - r.lo * (h * (1.0L - h2 * (1.0L / 6 - h2 * (1.0L / 120 - h2 * (1.0L / 5040)))));
}

// sin(hi + lo + quadrant pi/2).
inline long double SinOfQuadrant(const Split& r, int quadrant) {
  if ((quadrant & 1) == 0) {
    const long double v = SineOfSplit(r, sinl(r.hi));
    return quadrant == 0 ? v : -v;
  }
  const long double v = CosineOfSplit(r, cosl(r.hi));
  return quadrant == 1 ? v : -v;
}

}  // namespace trig_ld

inline long double SinLd(long double x) {
  if (!trig_ld::Reducible(x)) return sinl(x);
  int quadrant;
  const trig_ld::Split r = trig_ld::Reduce(x, quadrant);
  return trig_ld::SinOfQuadrant(r, quadrant);
}

inline long double CosLd(long double x) {
  if (!trig_ld::Reducible(x)) return cosl(x);
  int quadrant;
  const trig_ld::Split r = trig_ld::Reduce(x, quadrant);
  return trig_ld::SinOfQuadrant(r, (quadrant + 1) & 3);
}

// Both at once, with one reduction: const auto [s, c] = SinCosLd(x).
struct SinCos {
  long double sin;
  long double cos;
};

// The library's sincosl gives the bits of its sinl and cosl at about the
// cost of one of them.
inline SinCos SinCosLd(long double x) {
  SinCos out;
  if (!trig_ld::Reducible(x)) {
    if (!(__builtin_fabsl(x) <= trig_ld::QuarterPi)) return {sinl(x), cosl(x)};  // beyond the range, NaN
    sincosl(x, &out.sin, &out.cos);
    return out;
  }
  int quadrant;
  const trig_ld::Split r = trig_ld::Reduce(x, quadrant);
  long double s, c;
  sincosl(r.hi, &s, &c);
  // sin and cos of the quadrant's angle, as SinOfQuadrant makes each.
  const long double a = trig_ld::SineOfSplit(r, s);
  const long double b = trig_ld::CosineOfSplit(r, c);
  switch (quadrant) {
    case 0: out = {a, b}; break;
    case 1: out = {b, -a}; break;
    case 2: out = {-a, -b}; break;
    default: out = {-b, a}; break;
  }
  return out;
}
