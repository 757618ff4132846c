#pragma once

#include <stdint.h>

#include <cmath>

#include "math/ComplexLd.h"
#include "math/Constants.h"
#include "math/TrigLd.h"

// Guarded real and complex arithmetic and the elementary functions of the
// expression language.
//
// Every routine returns true when it produced a value and false otherwise;
// none throws or relies on floating-point exceptions. Overflow, poles and
// domain errors are caught by fixed thresholds (TinyEps, TinyValue,
// HugeValue, ExpLimit, BigValue, AngleLimit) before the runtime's functions
// run. Routines with a real and a complex path take `complexMode` first: in
// real mode they work on the real parts, write out.re and leave out.im as the
// caller set it (the evaluator clears it), unless noted. Routines that feed
// jump detection write a branch number through `sign`.
//
// Nothing here allocates or keeps state.

// |re| + |im| and re² + im².
inline long double Abs1(ComplexLd z) { return (z.re < 0 ? -z.re : z.re) + (z.im < 0 ? -z.im : z.im); }
inline long double Mod2(ComplexLd z) { return z.re * z.re + z.im * z.im; }

// Polar angle of (x, y) in (-pi, pi] (pi the widened double); ±pi/2 when |x| < TinyEps.
long double PolarAngle(long double x, long double y);

// Real paths of the elementary functions, on scalars (the evaluator's real
// mode calls them directly). RSqrt writes (-BigValue, 0) on a negative argument.
inline bool RSin(long double x, long double& out);
inline bool RCos(long double x, long double& out);
inline bool RExp(long double x, long double& out);
inline bool RLn(long double x, long double im, long double& out);
bool RSqrt(long double x, ComplexLd& out);
// The real paths of the other functions, each one the real mode of its C
// form below: out is written as there (left alone where that leaves out.re
// alone); the quotients write the denominator's sign through `sign`.
// RLog is LOG's: RLn over ln 10.
inline bool RLog(long double x, long double& out);
inline bool RTan(long double x, long double& out, int32_t& sign);
inline bool RSec(long double x, long double& out, int32_t& sign);
inline bool RCsc(long double x, long double& out, int32_t& sign);
inline bool RCot(long double x, long double& out, int32_t& sign);
inline bool RArcsin(long double x, long double& out);
inline bool RArccos(long double x, long double& out);
inline bool RArccot(long double x, long double& out);
inline bool RSinh(long double x, long double& out);
inline bool RCosh(long double x, long double& out);
inline bool RTanh(long double x, long double& out);
bool RSech(long double x, long double& out);
bool RCoth(long double x, long double& out, int32_t& sign);
bool RCsch(long double x, long double& out, int32_t& sign);
inline bool RArgsinh(long double x, long double& out);
inline bool RArgcosh(long double x, long double& out);
inline bool RArgtanh(long double x, long double& out);
bool RArgcoth(long double x, long double& out);

// Guarded arithmetic.
// Real quotient: fails (out = 1) when |x| > HugeValue or |y| < TinyValue;
// clamped to +-HugeValue, 0 below TinyValue; sign = +1 when x and y are both
// negative or both not, else -1.
inline bool CDivide(long double x, long double y, long double& out, int32_t& sign);
bool CDivideComplex(ComplexLd a, ComplexLd b, ComplexLd& out);
// Real product: clamped to +-HugeValue; fails (out = BigValue) when both
// factors exceed HugeValue; 0 when both are below TinyValue.
inline bool RMultiply(long double x, long double y, long double& out);
bool CMultiply(bool complexMode, ComplexLd a, ComplexLd b, ComplexLd& out);

// Integer powers by repeated squaring (negative exponents divide first).
inline bool RealIntPower(int32_t n, long double x, long double& out);
bool CIntPower(bool complexMode, int32_t n, ComplexLd z, ComplexLd& out);

// Powers and roots.
bool RPower(long double x, long double y, long double& out);
bool CPower(bool complexMode, ComplexLd z, ComplexLd w, ComplexLd& out);
bool CRoot(bool complexMode, int32_t n, ComplexLd z, ComplexLd& out);
bool CSqrt(bool complexMode, ComplexLd z, ComplexLd& out);

// Exponential and logarithms.
bool CExp(bool complexMode, ComplexLd z, ComplexLd& out);
bool CLn(bool complexMode, ComplexLd z, ComplexLd& out);
bool CLog(bool complexMode, ComplexLd z, ComplexLd& out);
bool CisReal(long double t, ComplexLd& out);
bool CCis(bool complexMode, ComplexLd z, ComplexLd& out);

// Circular functions; sign is the branch number in real mode (sign of the
// cosine for TAN and SEC, of the sine for CSC and COT).
bool CSin(bool complexMode, ComplexLd z, ComplexLd& out);
bool CCos(bool complexMode, ComplexLd z, ComplexLd& out);
bool CTan(bool complexMode, ComplexLd z, ComplexLd& out, int32_t& sign);
bool CSec(bool complexMode, ComplexLd z, ComplexLd& out, int32_t& sign);
bool CCsc(bool complexMode, ComplexLd z, ComplexLd& out, int32_t& sign);
bool CCot(bool complexMode, ComplexLd z, ComplexLd& out, int32_t& sign);

bool CArcsin(bool complexMode, ComplexLd z, ComplexLd& out);
bool CArccos(bool complexMode, ComplexLd z, ComplexLd& out);
bool CArctan(bool complexMode, ComplexLd z, ComplexLd& out);
bool CArccot(bool complexMode, ComplexLd z, ComplexLd& out);

// Hyperbolic functions; sign as above for COTH (sign of tanh) and CSCH (sign of sinh).
bool CSinh(bool complexMode, ComplexLd z, ComplexLd& out);
bool CCosh(bool complexMode, ComplexLd z, ComplexLd& out);
bool CTanh(bool complexMode, ComplexLd z, ComplexLd& out);
bool CSech(bool complexMode, ComplexLd z, ComplexLd& out);
bool CCoth(bool complexMode, ComplexLd z, ComplexLd& out, int32_t& sign);
bool CCsch(bool complexMode, ComplexLd z, ComplexLd& out, int32_t& sign);

bool CArgsinh(bool complexMode, ComplexLd z, ComplexLd& out);
bool CArgcosh(bool complexMode, ComplexLd z, ComplexLd& out);
bool CArgtanh(bool complexMode, ComplexLd z, ComplexLd& out);
bool CArgcoth(bool complexMode, ComplexLd z, ComplexLd& out);

// ARCSEC, ARCCSC and ARGSECH of z itself: the values of CArccos, CArcsin and
// CArgcosh at 1/z, without rounding 1/z first.
bool CArcsec(bool complexMode, ComplexLd z, ComplexLd& out);
bool CArccsc(bool complexMode, ComplexLd z, ComplexLd& out);
bool CArgsech(bool complexMode, ComplexLd z, ComplexLd& out);

// MAX returns the first of equal values, MIN the second.
inline long double Max(long double x, long double y) { return y > x ? y : x; }
inline long double Min(long double x, long double y) { return y <= x ? y : x; }

// pi and pi/2 to the full 64-bit mantissa: the inverse functions give
// their values to the last bit, unlike the angle constants.
inline constexpr long double FullPi = 3.141592653589793238462643383279502884L;
inline constexpr long double FullHalfPi = 1.570796326794896619231321691639751442L;

// ---- inline bodies of the hottest real routines ------------------------------

inline bool RealAngleOk(long double x) { return __builtin_fabsl(x) <= AngleLimit; }

// Real tan, sec, csc and cot: numerator / denominator of the angle's sine and
// cosine. Angles beyond the limit fail untouched; the branch number is the
// denominator's sign; a denominator below the zero threshold fails with the
// denominator left in `out`.
inline bool RealTrigQuotient(long double x, long double numerator, long double denominator, long double& out,
                             int32_t& sign) {
  if (!RealAngleOk(x)) return false;
  out = denominator;
  sign = denominator >= 0 ? 1 : -1;
  if (__builtin_fabsl(denominator) < TinyEps) return false;
  out = numerator / denominator;
  return true;
}

inline bool RSin(long double x, long double& out) {
  if (!RealAngleOk(x)) return false;
  out = SinLd(x);
  return true;
}

inline bool RCos(long double x, long double& out) {
  if (!RealAngleOk(x)) return false;
  out = CosLd(x);
  return true;
}

inline bool RExp(long double x, long double& out) {
  out = 0.0L;
  if (__builtin_fabsl(x) < ExpLimit) {
    out = expl(x);
    return true;
  }
  return x <= -ExpLimit;
}

inline bool RLn(long double x, long double im, long double& out) {
  out = 0.0L;
  if (__builtin_fabsl(im) > 0 || !(x >= TinyEps)) return false;
  out = logl(x);
  return true;
}

inline bool RCosh(long double x, long double& out) {
  if (!(__builtin_fabsl(x) < ExpLimit)) {
    out = -BigValue;
    return false;
  }
  out = coshl(x);
  return true;
}

inline bool RSinh(long double x, long double& out) {
  if (!(__builtin_fabsl(x) < ExpLimit)) {
    out = x > 0 ? BigValue : -BigValue;
    return false;
  }
  out = sinhl(x);
  return true;
}

inline bool RTanh(long double x, long double& out) {
  if (std::isnan(x)) return false;
  if (!(__builtin_fabsl(x) < ExpLimit)) {
    out = x >= 0 ? 1.0L : -1.0L;
    return true;
  }
  out = tanhl(x);
  return true;
}

// Inline, so that a caller's operand and value stay on the x87 stack rather
// than go through memory.
inline bool RLog(long double x, long double& out) {
  if (!RLn(x, 0.0L, out)) return false;
  out /= Ln10;
  return true;
}

inline bool RSec(long double x, long double& out, int32_t& sign) {
  return RealTrigQuotient(x, 1.0L, CosLd(x), out, sign);
}

inline bool RCsc(long double x, long double& out, int32_t& sign) {
  return RealTrigQuotient(x, 1.0L, SinLd(x), out, sign);
}

inline bool RCot(long double x, long double& out, int32_t& sign) {
  const auto [s, c] = SinCosLd(x);
  return RealTrigQuotient(x, c, s, out, sign);
}

inline bool RArcsin(long double x, long double& out) {
  if (!(fabsl(x) <= 1)) return false;
  out = asinl(x);
  return true;
}

inline bool RArccos(long double x, long double& out) {
  if (!(fabsl(x) <= 1)) return false;
  out = acosl(x);
  return true;
}

inline bool RArccot(long double x, long double& out) {
  out = x > 0 ? atanl(1.0L / x) : FullHalfPi - atanl(x);
  return true;
}

inline bool RArgsinh(long double x, long double& out) {
  if (std::isnan(x)) return false;
  out = asinhl(x);
  return true;
}

inline bool RArgcosh(long double x, long double& out) {
  if (!(x >= 1)) return false;
  out = acoshl(x);
  return true;
}

inline bool RArgtanh(long double x, long double& out) {
  if (!(fabsl(x) + TinyEps <= 1)) return false;
  out = atanhl(x);
  return true;
}

inline bool RTan(long double x, long double& out, int32_t& sign) {
  const auto [s, c] = SinCosLd(x);
  return RealTrigQuotient(x, s, c, out, sign);
}

// The common range of products and quotients: operands (quotients) or
// products (RMultiply) within it stay far inside the clamping bounds. Its
// ends are doubles, so a test loads no 80-bit constant.
inline constexpr long double QuickHigh = 0x1p1000;
inline constexpr long double QuickLow = 0x1p-1000;

// The quotient outside the common range (operands within 2^+-1000).
bool CDivideEdge(long double x, long double y, long double& out, int32_t& sign);

// Inlined where the evaluator runs it: the common case first, the rest out of line.
[[gnu::always_inline]] inline bool CDivide(long double x, long double y, long double& out, int32_t& sign) {
  sign = ((x < 0) == (y < 0)) ? 1 : -1;
  const long double ax = __builtin_fabsl(x);
  const long double ay = __builtin_fabsl(y);
  // Operands within 2^+-1000 give a quotient far inside both bounds.
  static_assert(QuickHigh * QuickHigh <= HugeValue && QuickLow * QuickLow >= TinyValue);
  if (ax <= QuickHigh && ax >= QuickLow && ay <= QuickHigh && ay >= QuickLow) [[likely]] {
    out = x / y;
    return true;
  }
  // Through locals: a reference handed out of line would keep the caller's
  // value and sign in memory on the common path too.
  long double edge;
  int32_t edgeSign = sign;
  const bool ok = CDivideEdge(x, y, edge, edgeSign);
  out = edge;
  return ok;
}

// The product outside the common range (beyond 2^+-1000).
bool RMultiplyEdge(long double x, long double y, long double& out);

// Inlined where the evaluator runs it: the common case first, the rest out of line.
[[gnu::always_inline]] inline bool RMultiply(long double x, long double y, long double& out) {
  // A product inside (TinyValue², HugeValue] can have come neither from two
  // huge nor from two tiny factors. The test takes a narrower range whose
  // ends are doubles, so it loads no 80-bit constant; the rest of that range
  // gets the same product out of line.
  static_assert(QuickHigh <= HugeValue && QuickLow > TinyValue * TinyValue);
  const long double quick = x * y;
  const long double aq = __builtin_fabsl(quick);
  if (aq <= QuickHigh && aq > QuickLow) [[likely]] {
    out = quick;
    return true;
  }
  long double edge;  // a local, as in CDivide
  const bool ok = RMultiplyEdge(x, y, edge);
  out = edge;
  return ok;
}

// Moderate bases and small exponents keep every partial product of
// RealIntPower far from the clamping bounds: it squares without the guards.
inline constexpr int32_t PlainPowerExponentLimit = 64;
// A power of two, so the test loads no 80-bit constant; 2^(100*64) is far
// inside the clamping bounds.
inline constexpr long double PlainPowerBaseLimit = 0x1p100;
inline bool IsPlainPowerBase(long double x) {
  const long double ax = x < 0 ? -x : x;
  return ax <= PlainPowerBaseLimit && (ax >= 1 / PlainPowerBaseLimit || ax == 0);
}

inline bool RealIntPower(int32_t n, long double x, long double& out) {
  if (n >= 0 && n <= PlainPowerExponentLimit && IsPlainPowerBase(x)) {
    long double r = 1.0L;
    for (int32_t m = n; m >= 1; m /= 2) {
      if (m & 1) r = x * r;
      if (m >= 2) x = x * x;
    }
    out = r;
    return true;
  }
  out = 1.0L;
  if (n < 0) {
    int32_t sign;
    if (!CDivide(1.0L, x, x, sign)) return false;
  }
  long long m = n < 0 ? -static_cast<long long>(n) : n;
  while (m >= 1) {
    if ((m & 1) && !RMultiply(x, out, out)) return false;
    m /= 2;
    if (m >= 1 && !RMultiply(x, x, x)) return false;
  }
  return true;
}
