#pragma once

#include <stdint.h>

#include "math/ComplexLd.h"

// Special and step functions of the expression language: gamma, factorial,
// binomial coefficient, error function, normal density, zeta, the step
// functions with their jump integers, the modular power and the slope of a
// step function. Same conventions as the complex library: a true result
// means a value was produced; nothing allocates.
//
// A jump integer is the named value truncated toward zero to 32 bits (the
// low 32 bits of the integer part); the evaluator compares it with the
// previous point's to find discontinuities.

// The jump integer of v: truncation toward zero, low 32 bits; 0 for NaN or infinity.
int32_t JumpInteger(long double v);

bool RGamma(long double x, long double& out, int32_t& jump);
// Complex mode: the gamma function on complex values (jump not written).
bool CGamma(bool complexMode, ComplexLd z, ComplexLd& out, int32_t& jump);
// gamma(x + 1); fails beyond |x| > 32767 and at negative integers.
bool Fact(long double x, long double& out, int32_t& jump);
// Generalised binomial coefficient x over k; 1 for k <= 0.
bool Binom(long double x, int32_t k, long double& out);
// Riemann zeta on the real line; fails at the pole 1 and on overflow.
bool Zeta(long double s, long double& out);
bool Erf(long double x, long double& out);
void Gauss(long double x, long double& out);

void Int(long double x, long double& out, int32_t& jump);
void Frac(long double x, long double& out, int32_t& jump);
void Floor(long double x, long double& out, int32_t& jump);
void Ceil(long double x, long double& out, int32_t& jump);
void Hvs(long double x, long double& out, int32_t& jump);
// x - |y| floor(x / |y|); fails for |y| < TinyValue.
bool Mod(long double x, long double y, long double& out, int32_t& jump);
// Real: -1, 0 or +1 (true when |x| > 1e-13); complex: z / |z| (false and
// unchanged when |z|² < TinyEps).
bool Sgn(bool complexMode, ComplexLd z, ComplexLd& out, int32_t& jump);

// a to the n modulo m in integers (the remainder's sign follows a^n);
// a and m must be whole numbers and m >= 2.
bool ModPower(int32_t n, ComplexLd a, ComplexLd m, long double& out);

// Slope of a step function (code 222): value 1 for FRAC, else 0; false at the
// function's jumps. functionCode is the node's function code.
bool StepDerivative(long double x, int functionCode, ComplexLd& value);

// Greatest common divisor of the absolute values.
int32_t GreatestCommonDivisor(int32_t a, int32_t b);
