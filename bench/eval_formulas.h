/*
 * Holds a compile-time table in which each entry joins a formula's text for the interpreter with a
 * lambda that computes the same value directly. The benchmark turns every tuple element into a
 * row: the text is compiled by TInterpreter, while the lambda is called both through a plain
 * function pointer and straight inside a loop. Each lambda has a type of its own, so the table is
 * a tuple and is walked with an index sequence as long as FormulaCount. An entry's position
 * becomes the number in its benchmark names, so the third polynomial is timed as ours/2. Both
 * halves of an entry must change together, because one disagreement stops the whole run before
 * timing.
 */
#pragma once

// The formulas of bench/eval_bench: twenty of each family, each in our
// language and as long-double C++ the way a programmer would write it
// (loops with a running power or product, not unrolled terms). Inputs lie in
// [0.1, 3].

#include <cmath>
#include <tuple>

namespace evalbench {

using Ld = long double;

// One table entry, kept an aggregate so that it can be built and read in constant expressions. The
// closure type is a template parameter, so the type of an entry alone tells the compiler which
// body direct runs, and the benchmark's Inlined loop can take it as a constexpr value and expand
// it in place. Entries therefore differ in type and cannot share an array; MakeRows evens them out
// by wrapping each direct in a function of one signature. Member order matters: Def fills the
// members by position, and the first two have the same type, so swapping them would still compile.
template <class F>
struct Formula {
  // Grouping key of the summary. PrintSummary uses it as a std::string map key, so entries are
  // matched by their characters: one different letter or a change of case opens a separate family
  // with its own means. The family lines come out in the order in which each key is first met in
  // the table, so SUM, which follows five other families, is printed sixth. Entries of a family
  // need not be adjacent for their means to be right. The column is 16 characters wide, which the
  // longest key, transcendental, fits with its 14.
  const char* family;
  // Source text in the interpreter's language, also printed as the row's label in a column of 46
  // characters; the longest text here has 43. Rows copies the pointer, not the characters, so the
  // text must live as long as the program, as a string literal does. Products may be implied, as
  // in x(x-1). Its C++ partner shows how to read each construct: IFPOS(x^2|x-1,1-x) takes x^2
  // where x-1 is above zero and 1-x elsewhere, giving 4 at x = 2 and 0.5 at x = 0.5. SUM and PROD
  // include both bounds. A text that does not compile keeps every formula from being timed.
  const char* ours;
  // The same function in C++. SidesAgree allows a difference of 1e-14 times the larger of 1 and
  // the size of this result: 1e-14 where the result is 0.5, but 2e-12 where it is 200. The
  // argument arrives by value, so the ITER bodies can overwrite x as their iterate without
  // touching the caller's inputs: ITER(3,x^2-x+1) from 2 goes through 3 and 7 to 43. Some formulas
  // have a pole inside the input range, such as x^2-4 at 2. The 1024 inputs step over it, since 2
  // would need index 670.24; another count or range could land on it.
  F direct;
};

// Builds one entry and deduces F from the lambda, whose type has no name that could be written
// out. Adding a call to Formulas is enough to add a benchmark, since FormulaCount and the rows
// follow the tuple's size; one put in the middle renumbers those after it. In a new lambda, keep
// loop counters out of integer division: n / 4.0L is 0.25 for n = 1, where n / 4 would be 0. A
// running power must match the first index: a sum from n = 1 multiplies before adding, while one
// from n = 0 adds first, so that its first term is x^0 = 1.
template <class F>
constexpr Formula<F> Def(const char* family, const char* ours, F direct) {
  // Fills the members by position: for the entry 3x-7, family becomes polynomial, ours becomes the
  // text 3x-7, and direct is a copy of the lambda, which returns -1 at x = 2. Only the two text
  // pointers are stored, not the characters. The lambdas capture nothing, so copying one carries
  // no state. That also keeps the result a constant: Formulas is constexpr and Inlined reads
  // direct in a constant expression, so a lambda that captured a value known only at run time
  // could not be used here.
  return {family, ours, direct};
}

// C++ partner of HVS: a step that is already 1 at zero. Hence the product Hvs(x - 1) * Hvs(2 - x),
// used for CHI(1,2,x), is 1 on the whole of [1, 2] with both ends, and 0 at 2.5. The difference x
// * Hvs(x - 1) - x * Hvs(x - 2) gives 1.5 at x = 1.5 and 0 at 2.5, where both steps are on. The
// IFPOS lambdas differ at the edge: they test for strictly above zero, so zero takes their second
// branch. A NaN argument compares false and gives 0.
inline Ld Hvs(Ld x) { return x >= 0 ? 1.0L : 0.0L; }

// clang-format off
inline constexpr auto Formulas = std::make_tuple(
    // ---- polynomials
    Def("polynomial", "3x^3-2x^2+x-5", [](Ld x) { return 3 * x * x * x - 2 * x * x + x - 5; }),
    Def("polynomial", "x^5-4x^3+2x", [](Ld x) { return x * x * x * x * x - 4 * x * x * x + 2 * x; }),
    Def("polynomial", "x^2+x+1", [](Ld x) { return x * x + x + 1; }),
    Def("polynomial", "2x^4-3x^2+7", [](Ld x) { return 2 * x * x * x * x - 3 * x * x + 7; }),
    Def("polynomial", "x^6-x^4+x^2-1", [](Ld x) { const Ld x2 = x * x; return x2 * x2 * x2 - x2 * x2 + x2 - 1; }),
    Def("polynomial", "(x-1)(x-2)(x-3)", [](Ld x) { return (x - 1) * (x - 2) * (x - 3); }),
    Def("polynomial", "0.5x^3+1.5x^2-2.5x+3.5", [](Ld x) { return 0.5L * x * x * x + 1.5L * x * x - 2.5L * x + 3.5L; }),
    Def("polynomial", "x^7-2x^5+x^3-x", [](Ld x) { const Ld x2 = x * x; return x2 * x2 * x2 * x - 2 * x2 * x2 * x + x2 * x - x; }),
    Def("polynomial", "4x^2-12x+9", [](Ld x) { return 4 * x * x - 12 * x + 9; }),
    Def("polynomial", "(x+1)^3", [](Ld x) { const Ld u = x + 1; return u * u * u; }),
    Def("polynomial", "x^8+x", [](Ld x) { const Ld x2 = x * x; const Ld x4 = x2 * x2; return x4 * x4 + x; }),
    Def("polynomial", "1+x+x^2/2+x^3/6+x^4/24", [](Ld x) { return 1 + x + x * x / 2 + x * x * x / 6 + x * x * x * x / 24; }),
    Def("polynomial", "x(x-1)(x+1)", [](Ld x) { return x * (x - 1) * (x + 1); }),
    Def("polynomial", "5x^5-3x^4+2x^3-x^2+x-1", [](Ld x) { return ((((5 * x - 3) * x + 2) * x - 1) * x + 1) * x - 1; }),
    Def("polynomial", "(2x-1)^2(x+3)", [](Ld x) { const Ld u = 2 * x - 1; return u * u * (x + 3); }),
    Def("polynomial", "x^4-10x^2+9", [](Ld x) { const Ld x2 = x * x; return x2 * x2 - 10 * x2 + 9; }),
    Def("polynomial", "3x-7", [](Ld x) { return 3 * x - 7; }),
    Def("polynomial", "x^3-3x", [](Ld x) { return x * x * x - 3 * x; }),
    Def("polynomial", "(x^2-1)^2", [](Ld x) { const Ld u = x * x - 1; return u * u; }),
    Def("polynomial", "0.1x^6-0.2x^5+0.3x^4-0.4x^3+0.5x^2-0.6x+0.7",
        [](Ld x) { return (((((0.1L * x - 0.2L) * x + 0.3L) * x - 0.4L) * x + 0.5L) * x - 0.6L) * x + 0.7L; }),
    // ---- rational functions
    Def("rational", "(x^2+1)/(x^2-4)", [](Ld x) { return (x * x + 1) / (x * x - 4); }),
    Def("rational", "1/(1+x^2)", [](Ld x) { return 1 / (1 + x * x); }),
    Def("rational", "x/(x^2+1)", [](Ld x) { return x / (x * x + 1); }),
    Def("rational", "(x-1)/(x+1)", [](Ld x) { return (x - 1) / (x + 1); }),
    Def("rational", "(x^3-1)/(x^2+x+1)", [](Ld x) { return (x * x * x - 1) / (x * x + x + 1); }),
    Def("rational", "1/x+1/(x+1)", [](Ld x) { return 1 / x + 1 / (x + 1); }),
    Def("rational", "(2x+3)/(x^2+4)", [](Ld x) { return (2 * x + 3) / (x * x + 4); }),
    Def("rational", "x^2/(1+x^4)", [](Ld x) { const Ld x2 = x * x; return x2 / (1 + x2 * x2); }),
    Def("rational", "(x^2-3x+2)/(x^2+3x+2)", [](Ld x) { return (x * x - 3 * x + 2) / (x * x + 3 * x + 2); }),
    Def("rational", "1/(x^3+1)", [](Ld x) { return 1 / (x * x * x + 1); }),
    Def("rational", "(x+2)/(x-4)", [](Ld x) { return (x + 2) / (x - 4); }),
    Def("rational", "3/(x^2+x+1)-1/x", [](Ld x) { return 3 / (x * x + x + 1) - 1 / x; }),
    Def("rational", "(x^4+1)/(x^2+1)", [](Ld x) { const Ld x2 = x * x; return (x2 * x2 + 1) / (x2 + 1); }),
    Def("rational", "x/(1+x)^2", [](Ld x) { const Ld u = 1 + x; return x / (u * u); }),
    Def("rational", "(5x^2-2)/(3x^2+7x+1)", [](Ld x) { return (5 * x * x - 2) / (3 * x * x + 7 * x + 1); }),
    Def("rational", "1/(x^2+0.5)+1/(x^2+2)", [](Ld x) { const Ld x2 = x * x; return 1 / (x2 + 0.5L) + 1 / (x2 + 2); }),
    Def("rational", "(x^3+x)/(x^4+3)", [](Ld x) { const Ld x2 = x * x; return (x2 * x + x) / (x2 * x2 + 3); }),
    Def("rational", "(1-x)/(1+x^3)", [](Ld x) { return (1 - x) / (1 + x * x * x); }),
    Def("rational", "10/(x^2+x+10)", [](Ld x) { return 10 / (x * x + x + 10); }),
    Def("rational", "(x^2+2x)/(x+3)^2", [](Ld x) { const Ld u = x + 3; return (x * x + 2 * x) / (u * u); }),
    // ---- transcendental functions
    Def("transcendental", "sin(x)*cos(2x)", [](Ld x) { return sinl(x) * cosl(2 * x); }),
    Def("transcendental", "exp(-x^2/2)", [](Ld x) { return expl(-x * x / 2); }),
    Def("transcendental", "sqrt(1+x^2)", [](Ld x) { return sqrtl(1 + x * x); }),
    Def("transcendental", "ln(x)+x", [](Ld x) { return logl(x) + x; }),
    Def("transcendental", "sin(x)/x", [](Ld x) { return sinl(x) / x; }),
    Def("transcendental", "tan(x)/(1+x^2)", [](Ld x) { return tanl(x) / (1 + x * x); }),
    Def("transcendental", "arctan(x^2)-1/(1+x)", [](Ld x) { return atanl(x * x) - 1 / (1 + x); }),
    Def("transcendental", "cosh(x)*ln(1+x^2)", [](Ld x) { return coshl(x) * logl(1 + x * x); }),
    Def("transcendental", "exp(x)-exp(-x)", [](Ld x) { return expl(x) - expl(-x); }),
    Def("transcendental", "sin(x)+sin(2x)/2+sin(3x)/3", [](Ld x) { return sinl(x) + sinl(2 * x) / 2 + sinl(3 * x) / 3; }),
    Def("transcendental", "ln(1+x)/x", [](Ld x) { return logl(1 + x) / x; }),
    Def("transcendental", "x*exp(-x)", [](Ld x) { return x * expl(-x); }),
    Def("transcendental", "sqrt(x)*ln(x)", [](Ld x) { return sqrtl(x) * logl(x); }),
    Def("transcendental", "cos(x)^2-sin(x)^2", [](Ld x) { const Ld c = cosl(x); const Ld s = sinl(x); return c * c - s * s; }),
    Def("transcendental", "tanh(x)", [](Ld x) { return tanhl(x); }),
    Def("transcendental", "arcsin(x/4)", [](Ld x) { return asinl(x / 4); }),
    Def("transcendental", "exp(sin(x))", [](Ld x) { return expl(sinl(x)); }),
    Def("transcendental", "log(x)", [](Ld x) { return log10l(x); }),
    Def("transcendental", "sinh(x)/x", [](Ld x) { return sinhl(x) / x; }),
    Def("transcendental", "2^x", [](Ld x) { return powl(2, x); }),
    // ---- nested functions
    Def("nested", "exp(sin(x))+cos(exp(x/3))", [](Ld x) { return expl(sinl(x)) + cosl(expl(x / 3)); }),
    Def("nested", "sin(cos(sin(x)))", [](Ld x) { return sinl(cosl(sinl(x))); }),
    Def("nested", "ln(1+exp(x))", [](Ld x) { return logl(1 + expl(x)); }),
    Def("nested", "sqrt(1+sin(x)^2)", [](Ld x) { const Ld s = sinl(x); return sqrtl(1 + s * s); }),
    Def("nested", "exp(-exp(-x))", [](Ld x) { return expl(-expl(-x)); }),
    Def("nested", "sin(x+sin(x+sin(x)))", [](Ld x) { return sinl(x + sinl(x + sinl(x))); }),
    Def("nested", "arctan(exp(x)-1)", [](Ld x) { return atanl(expl(x) - 1); }),
    Def("nested", "ln(cosh(x))", [](Ld x) { return logl(coshl(x)); }),
    Def("nested", "cos(x*exp(-x))", [](Ld x) { return cosl(x * expl(-x)); }),
    Def("nested", "exp(sqrt(x))*sin(ln(x+1))", [](Ld x) { return expl(sqrtl(x)) * sinl(logl(x + 1)); }),
    Def("nested", "sin(x^2)/(1+cos(x)^2)", [](Ld x) { const Ld c = cosl(x); return sinl(x * x) / (1 + c * c); }),
    Def("nested", "tanh(sin(x)+cos(x))", [](Ld x) { return tanhl(sinl(x) + cosl(x)); }),
    Def("nested", "sqrt(x+sqrt(x+sqrt(x)))", [](Ld x) { return sqrtl(x + sqrtl(x + sqrtl(x))); }),
    Def("nested", "exp(cos(x))*sin(sin(x))", [](Ld x) { return expl(cosl(x)) * sinl(sinl(x)); }),
    Def("nested", "ln(2+sin(3x))", [](Ld x) { return logl(2 + sinl(3 * x)); }),
    Def("nested", "arctan(sin(x)/(2+cos(x)))", [](Ld x) { return atanl(sinl(x) / (2 + cosl(x))); }),
    Def("nested", "exp(-x)*cos(5x)+exp(-2x)*sin(3x)", [](Ld x) { return expl(-x) * cosl(5 * x) + expl(-2 * x) * sinl(3 * x); }),
    Def("nested", "sinh(sin(x))", [](Ld x) { return sinhl(sinl(x)); }),
    Def("nested", "cos(ln(1+x^2))", [](Ld x) { return cosl(logl(1 + x * x)); }),
    Def("nested", "1/(1+exp(-3*(x-1.5)))", [](Ld x) { return 1 / (1 + expl(-3 * (x - 1.5L))); }),
    // ---- pieces: IFPOS, HVS, ABS and their kin
    Def("piecewise", "ABS(x-1)+ABS(x+1)", [](Ld x) { return fabsl(x - 1) + fabsl(x + 1); }),
    Def("piecewise", "IFPOS(x^2|x-1,1-x)", [](Ld x) { return x - 1 > 0 ? x * x : 1 - x; }),
    Def("piecewise", "HVS(x-1.5)*x", [](Ld x) { return Hvs(x - 1.5L) * x; }),
    Def("piecewise", "ABS(sin(3x))", [](Ld x) { return fabsl(sinl(3 * x)); }),
    Def("piecewise", "IFPOS(sin(x)|x-2,cos(x))", [](Ld x) { return x - 2 > 0 ? sinl(x) : cosl(x); }),
    Def("piecewise", "ABS(x^2-2)", [](Ld x) { return fabsl(x * x - 2); }),
    Def("piecewise", "x*HVS(x-1)-x*HVS(x-2)", [](Ld x) { return x * Hvs(x - 1) - x * Hvs(x - 2); }),
    Def("piecewise", "IFPOS(1/x|x-0.5,2)", [](Ld x) { return x - 0.5L > 0 ? 1 / x : 2; }),
    Def("piecewise", "ABS(x-1.5)*x", [](Ld x) { return fabsl(x - 1.5L) * x; }),
    Def("piecewise", "IFPOS(2|x-2,IFPOS(1|x-1,0))", [](Ld x) { return x - 2 > 0 ? 2 : (x - 1 > 0 ? 1 : 0); }),
    Def("piecewise", "CHI(1,2,x)*x^2", [](Ld x) { return Hvs(x - 1) * Hvs(2 - x) * x * x; }),
    Def("piecewise", "ABS(ABS(x-1)-0.5)", [](Ld x) { return fabsl(fabsl(x - 1) - 0.5L); }),
    Def("piecewise", "MAX(x,2-x)", [](Ld x) { return fmaxl(x, 2 - x); }),
    Def("piecewise", "MIN(x^2,1)", [](Ld x) { return fminl(x * x, 1); }),
    Def("piecewise", "HVS(x-1)+HVS(x-2)", [](Ld x) { return Hvs(x - 1) + Hvs(x - 2); }),
    Def("piecewise", "IFPOS(exp(x)|1.5-x,exp(1.5))", [](Ld x) { return 1.5L - x > 0 ? expl(x) : expl(1.5L); }),
    Def("piecewise", "ABS(cos(x))+ABS(sin(x))", [](Ld x) { return fabsl(cosl(x)) + fabsl(sinl(x)); }),
    Def("piecewise", "SGN(x-1.5)*x^2", [](Ld x) { return (x > 1.5L ? 1 : x < 1.5L ? -1 : 0) * x * x; }),
    Def("piecewise", "FLOOR(2x)/2", [](Ld x) { return floorl(2 * x) / 2; }),
    Def("piecewise", "IFPOS(x^3-2x|x-1.2,-x)", [](Ld x) { return x - 1.2L > 0 ? x * x * x - 2 * x : -x; }),
    // ---- sums
    Def("SUM", "SUM(x^n/n,n,1,10)", [](Ld x) { Ld s = 0; Ld p = 1; for (int n = 1; n <= 10; ++n) { p *= x; s += p / n; } return s; }),
    Def("SUM", "SUM(x^n/(n+1),n,1,10)", [](Ld x) { Ld s = 0; Ld p = 1; for (int n = 1; n <= 10; ++n) { p *= x; s += p / (n + 1); } return s; }),
    Def("SUM", "SUM(sin(n*x)/n,n,1,10)", [](Ld x) { Ld s = 0; for (int n = 1; n <= 10; ++n) s += sinl(n * x) / n; return s; }),
    Def("SUM", "SUM(cos(n*x)/n^2,n,1,10)", [](Ld x) { Ld s = 0; for (int n = 1; n <= 10; ++n) s += cosl(n * x) / (n * n); return s; }),
    Def("SUM", "SUM(1/(n+x),n,1,10)", [](Ld x) { Ld s = 0; for (int n = 1; n <= 10; ++n) s += 1 / (n + x); return s; }),
    Def("SUM", "SUM(n*x^n,n,1,8)", [](Ld x) { Ld s = 0; Ld p = 1; for (int n = 1; n <= 8; ++n) { p *= x; s += n * p; } return s; }),
    Def("SUM", "SUM((-1)^n*x^n/n,n,1,10)", [](Ld x) { Ld s = 0; Ld p = 1; for (int n = 1; n <= 10; ++n) { p *= -x; s += p / n; } return s; }),
    Def("SUM", "SUM(exp(-n*x),n,1,10)", [](Ld x) { Ld s = 0; for (int n = 1; n <= 10; ++n) s += expl(-n * x); return s; }),
    Def("SUM", "SUM(x/(n^2+x^2),n,1,10)", [](Ld x) { Ld s = 0; for (int n = 1; n <= 10; ++n) s += x / (n * n + x * x); return s; }),
    Def("SUM", "SUM(sin((2n+1)x)/(2n+1),n,0,10)", [](Ld x) { Ld s = 0; for (int n = 0; n <= 10; ++n) s += sinl((2 * n + 1) * x) / (2 * n + 1); return s; }),
    Def("SUM", "SUM(1/(n^2+x),n,1,15)", [](Ld x) { Ld s = 0; for (int n = 1; n <= 15; ++n) s += 1 / (n * n + x); return s; }),
    Def("SUM", "SUM(ln(n+x),n,1,8)", [](Ld x) { Ld s = 0; for (int n = 1; n <= 8; ++n) s += logl(n + x); return s; }),
    Def("SUM", "SUM(x^(2n)/(2n+1),n,0,8)", [](Ld x) { Ld s = 0; Ld p = 1; for (int n = 0; n <= 8; ++n) { s += p / (2 * n + 1); p *= x * x; } return s; }),
    Def("SUM", "SUM(sqrt(n+x),n,1,10)", [](Ld x) { Ld s = 0; for (int n = 1; n <= 10; ++n) s += sqrtl(n + x); return s; }),
    Def("SUM", "SUM(arctan(n*x),n,1,8)", [](Ld x) { Ld s = 0; for (int n = 1; n <= 8; ++n) s += atanl(n * x); return s; }),
    Def("SUM", "SUM(x^n,n,0,12)", [](Ld x) { Ld s = 0; Ld p = 1; for (int n = 0; n <= 12; ++n) { s += p; p *= x; } return s; }),
    Def("SUM", "SUM(cos(n*x),n,0,10)", [](Ld x) { Ld s = 0; for (int n = 0; n <= 10; ++n) s += cosl(n * x); return s; }),
    Def("SUM", "SUM(1/(1+(x-n/4)^2),n,1,12)", [](Ld x) { Ld s = 0; for (int n = 1; n <= 12; ++n) { const Ld u = x - n / 4.0L; s += 1 / (1 + u * u); } return s; }),
    Def("SUM", "SUM(n/(x+n)^2,n,1,10)", [](Ld x) { Ld s = 0; for (int n = 1; n <= 10; ++n) { const Ld u = x + n; s += n / (u * u); } return s; }),
    Def("SUM", "SUM(exp(-(x-n/3)^2),n,0,10)", [](Ld x) { Ld s = 0; for (int n = 0; n <= 10; ++n) { const Ld u = x - n / 3.0L; s += expl(-(u * u)); } return s; }),
    // ---- products
    Def("PROD", "PROD(1+x/n,n,1,10)", [](Ld x) { Ld p = 1; for (int n = 1; n <= 10; ++n) p *= 1 + x / n; return p; }),
    Def("PROD", "PROD(x+n,n,1,6)", [](Ld x) { Ld p = 1; for (int n = 1; n <= 6; ++n) p *= x + n; return p; }),
    Def("PROD", "PROD(1-x^2/(4n^2),n,1,10)", [](Ld x) { Ld p = 1; for (int n = 1; n <= 10; ++n) p *= 1 - x * x / (4 * n * n); return p; }),
    Def("PROD", "PROD(1+x^n/10,n,1,6)", [](Ld x) { Ld p = 1; Ld q = 1; for (int n = 1; n <= 6; ++n) { q *= x; p *= 1 + q / 10; } return p; }),
    Def("PROD", "PROD(n/(n+x),n,1,10)", [](Ld x) { Ld p = 1; for (int n = 1; n <= 10; ++n) p *= n / (n + x); return p; }),
    Def("PROD", "PROD(cos(x/2^n),n,1,8)", [](Ld x) { Ld p = 1; Ld h = 1; for (int n = 1; n <= 8; ++n) { h *= 2; p *= cosl(x / h); } return p; }),
    Def("PROD", "PROD(1+1/(n*x),n,1,8)", [](Ld x) { Ld p = 1; for (int n = 1; n <= 8; ++n) p *= 1 + 1 / (n * x); return p; }),
    Def("PROD", "PROD(x-n/4,n,1,8)", [](Ld x) { Ld p = 1; for (int n = 1; n <= 8; ++n) p *= x - n / 4.0L; return p; }),
    Def("PROD", "PROD((n+x)/(n+1),n,1,10)", [](Ld x) { Ld p = 1; for (int n = 1; n <= 10; ++n) p *= (n + x) / (n + 1); return p; }),
    Def("PROD", "PROD(1+sin(n*x)/4,n,1,8)", [](Ld x) { Ld p = 1; for (int n = 1; n <= 8; ++n) p *= 1 + sinl(n * x) / 4; return p; }),
    Def("PROD", "PROD(2-exp(-n*x),n,1,6)", [](Ld x) { Ld p = 1; for (int n = 1; n <= 6; ++n) p *= 2 - expl(-n * x); return p; }),
    Def("PROD", "PROD(1+x/n^2,n,1,12)", [](Ld x) { Ld p = 1; for (int n = 1; n <= 12; ++n) p *= 1 + x / (n * n); return p; }),
    Def("PROD", "PROD(sqrt(n+x),n,1,6)", [](Ld x) { Ld p = 1; for (int n = 1; n <= 6; ++n) p *= sqrtl(n + x); return p; }),
    Def("PROD", "PROD(1+(x/n)^2,n,1,8)", [](Ld x) { Ld p = 1; for (int n = 1; n <= 8; ++n) { const Ld u = x / n; p *= 1 + u * u; } return p; }),
    Def("PROD", "PROD(x,n,1,5)", [](Ld x) { Ld p = 1; for (int n = 1; n <= 5; ++n) p *= x; return p; }),
    Def("PROD", "PROD(1-x/(n+3),n,1,8)", [](Ld x) { Ld p = 1; for (int n = 1; n <= 8; ++n) p *= 1 - x / (n + 3); return p; }),
    Def("PROD", "PROD(n+x^2,n,1,5)", [](Ld x) { Ld p = 1; for (int n = 1; n <= 5; ++n) p *= n + x * x; return p; }),
    Def("PROD", "PROD(1+cos(n*x)/3,n,1,8)", [](Ld x) { Ld p = 1; for (int n = 1; n <= 8; ++n) p *= 1 + cosl(n * x) / 3; return p; }),
    Def("PROD", "PROD(3/(n+x),n,1,6)", [](Ld x) { Ld p = 1; for (int n = 1; n <= 6; ++n) p *= 3 / (n + x); return p; }),
    Def("PROD", "PROD(1+exp(-n)*x,n,1,10)", [](Ld x) { Ld p = 1; for (int n = 1; n <= 10; ++n) p *= 1 + expl(-n) * x; return p; }),
    // ---- iterations
    Def("ITER", "ITER(5,cos(x))", [](Ld x) { for (int i = 0; i < 5; ++i) x = cosl(x); return x; }),
    Def("ITER", "ITER(4,sqrt(x+1))", [](Ld x) { for (int i = 0; i < 4; ++i) x = sqrtl(x + 1); return x; }),
    Def("ITER", "ITER(6,x/2+1/x)", [](Ld x) { for (int i = 0; i < 6; ++i) x = x / 2 + 1 / x; return x; }),
    Def("ITER", "ITER(3,x^2/4+0.5)", [](Ld x) { for (int i = 0; i < 3; ++i) x = x * x / 4 + 0.5L; return x; }),
    Def("ITER", "ITER(5,sin(x)+0.5)", [](Ld x) { for (int i = 0; i < 5; ++i) x = sinl(x) + 0.5L; return x; }),
    Def("ITER", "ITER(4,exp(-x))", [](Ld x) { for (int i = 0; i < 4; ++i) x = expl(-x); return x; }),
    Def("ITER", "ITER(5,(x+2/x)/2)", [](Ld x) { for (int i = 0; i < 5; ++i) x = (x + 2 / x) / 2; return x; }),
    Def("ITER", "ITER(3,x(3-x)/2)", [](Ld x) { for (int i = 0; i < 3; ++i) x = x * (3 - x) / 2; return x; }),
    Def("ITER", "ITER(6,1+1/x)", [](Ld x) { for (int i = 0; i < 6; ++i) x = 1 + 1 / x; return x; }),
    Def("ITER", "ITER(4,ln(1+x))", [](Ld x) { for (int i = 0; i < 4; ++i) x = logl(1 + x); return x; }),
    Def("ITER", "ITER(5,arctan(x)+1)", [](Ld x) { for (int i = 0; i < 5; ++i) x = atanl(x) + 1; return x; }),
    Def("ITER", "ITER(3,x^3/10+0.3)", [](Ld x) { for (int i = 0; i < 3; ++i) x = x * x * x / 10 + 0.3L; return x; }),
    Def("ITER", "ITER(4,x-sin(x)/2)", [](Ld x) { for (int i = 0; i < 4; ++i) x = x - sinl(x) / 2; return x; }),
    Def("ITER", "ITER(5,0.5cos(x)+x/4)", [](Ld x) { for (int i = 0; i < 5; ++i) x = 0.5L * cosl(x) + x / 4; return x; }),
    Def("ITER", "ITER(3,sqrt(x)+x/2)", [](Ld x) { for (int i = 0; i < 3; ++i) x = sqrtl(x) + x / 2; return x; }),
    Def("ITER", "ITER(4,1/(1+x^2))", [](Ld x) { for (int i = 0; i < 4; ++i) x = 1 / (1 + x * x); return x; }),
    Def("ITER", "ITER(5,exp(x/4)-0.5)", [](Ld x) { for (int i = 0; i < 5; ++i) x = expl(x / 4) - 0.5L; return x; }),
    Def("ITER", "ITER(3,x^2-x+1)", [](Ld x) { for (int i = 0; i < 3; ++i) x = x * x - x + 1; return x; }),
    Def("ITER", "ITER(6,2sin(x))", [](Ld x) { for (int i = 0; i < 6; ++i) x = 2 * sinl(x); return x; }),
    Def("ITER", "ITER(4,tanh(2x))", [](Ld x) { for (int i = 0; i < 4; ++i) x = tanhl(2 * x); return x; }));
// clang-format on

inline constexpr std::size_t FormulaCount = std::tuple_size_v<decltype(Formulas)>;

}  // namespace evalbench
