#pragma once

#include <stdint.h>

#include "math/ComplexLd.h"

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

// Guarded arithmetic.
bool CDivide(long double x, long double y, long double& out, int32_t& sign);
bool CDivideComplex(ComplexLd a, ComplexLd b, ComplexLd& out);
bool RMultiply(long double x, long double y, long double& out);
bool CMultiply(bool complexMode, ComplexLd a, ComplexLd b, ComplexLd& out);

// Integer powers by repeated squaring (negative exponents divide first).
bool RealIntPower(int32_t n, long double x, long double& out);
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

// MAX returns the first of equal values, MIN the second.
inline long double Max(long double x, long double y) { return y > x ? y : x; }
inline long double Min(long double x, long double y) { return y <= x ? y : x; }
