#pragma once

#include <cfloat>
#include <cmath>

#include "math/ComplexLd.h"

static_assert(LDBL_MANT_DIG == 64, "Kurvato needs the 80-bit x87 long double");

// Shared long-double constants of the math core.
//
// They are compile-time literals, so they hold their values before any code
// runs and no static-initialisation order can make a reader see zeros. The
// stored tolerances and bounds are double values widened to 80 bits; the
// derived ones are exactly what the start-up computation (sqrtl, logl, expl on
// the double-precision pi) gives, rounded to the 64-bit mantissa. The tests
// recompute them and compare the 10-byte images.

// Stored literals (double values widened).
inline constexpr long double TinyEps = 1e-16;                  // magnitude that counts as zero
inline constexpr long double EqualEps = 1e-13;                 // two values count as equal
inline constexpr long double PoleBound = 1e-5;                 // zero search: larger final value is a pole
inline constexpr long double AngleLimit = 5e18;                // largest angle whose sine/cosine is taken
inline constexpr long double ExpLimit = 5000.0;                // exponent bound of the complex library
inline constexpr long double BigExponent = 42.0;               // argument of BigValue
inline constexpr long double InvPi = 1.0 / 3.141592653589793;  // 1/pi as a double

// pi and pi/2 as the double-precision values widened; every angle routine
// uses these, not the full 80-bit pi.
inline constexpr long double DoublePi = 3.141592653589793;
inline constexpr long double HalfDoublePi = DoublePi / 2;

// Derived values (from the double pi, in extended precision).
inline constexpr long double SqrtPi = 0xe.2dfc48da77b53fep-3L;         // sqrtl(pi)
inline constexpr long double TwoOverSqrtPi = 0x9.06eba8214db6958p-3L;  // 2 / SqrtPi
inline constexpr long double SqrtTwoPi = 0xa.06c98ffb1382bd1p-2L;      // sqrtl(2 pi)
inline constexpr long double InvSqrtTwoPi = 0xc.c42299ea1b28588p-5L;   // 1 / SqrtTwoPi
inline constexpr long double Sqrt3 = 0xd.db3d742c265539ep-3L;          // sqrtl(3)
inline constexpr long double HalfSqrt3 = Sqrt3 * 0.5L;
inline constexpr long double GoldenRatio = 0xc.f1bbcdcbfa53e0bp-3L;   // (sqrtl(5) + 1) / 2
inline constexpr long double Ln10 = 0x9.35d8dddaaa8ac17p-2L;          // logl(10)
inline constexpr long double HugeValue = 0xb.1ef4b7bf715d351p+7210L;  // expl(5000): real overflow bound
inline constexpr long double TinyValue = 0xb.8284b537225ea68p-7217L;  // expl(-5000): underflow bound
// A number a file holds, held to the magnitude no evaluation exceeds (NaN
// stays NaN: each reader says what it makes of one).
inline constexpr long double HeldToHuge(long double v) {
  return v < -HugeValue ? -HugeValue : v > HugeValue ? HugeValue : v;
}
// A number a file holds where any value reads: NaN as 0, the rest held to
// the same magnitude.
inline long double HeldOrZero(long double v) { return std::isnan(v) ? 0.0L : HeldToHuge(v); }
// A number a file holds where it must be one: false for NaN or an infinity
// (the reader refuses it), else true with v held to the same magnitude.
inline bool HoldFinite(long double& v) {
  if (!std::isfinite(v)) return false;
  v = HeldToHuge(v);
  return true;
}
// exp(42) in double precision, widened: the value of PINF and the complex bound.
inline constexpr long double BigValue = 0xc.1192ac1008ac8p+57L;
inline constexpr long double DegPerRad = InvPi * 180.0L;

inline constexpr ComplexLd ComplexOne{1.0L, 0.0L};
inline constexpr ComplexLd ComplexZero{0.0L, 0.0L};  // also the zero LdPoint2
// ZeroPoint3 lives in math/Geometry.h beside LdPoint3.

// Start-up hook. The constants above are already set at compile time; the
// call is kept so start-up code has one place that readies the math core.
void InitMathConstants();
