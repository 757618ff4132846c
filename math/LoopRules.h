#pragma once

// The meaning of SUM, PROD and ITER at one point, written once for every
// engine that runs them: the tree walk (complex values, math/Evaluator.cpp),
// the step forms one point at a time and over a batch (real values,
// math/RealForm.cpp). An engine hands in how it charges work, writes the
// loop's variable and runs the body; the rules below say what a loop does
// with them.
//
// An engine E of SumAt and IterAt provides:
//   bool ChargeTerms(long long terms)  SUM/PROD: the terms' own work, up front
//   bool ChargePass()                  ITER: one more pass's work
//   void SetIndex(long long k)         SUM/PROD: the index := k
//   void SetX()                        ITER: X := the last pass's value
//   bool Pass()                        runs the body; false when it failed
//   bool Term(bool product, V& acc)    LoopTerm of the last pass's value
//   void Restore()                     the loop's variable as it was
//   void ClearJump()                   the jump flag cleared

#include <cstdint>
#include <type_traits>

#include "math/ComplexFunctions.h"
#include "math/ComplexLd.h"
#include "math/Geometry.h"

// The work of one SUM/PROD term or ITER pass besides its body's.
inline constexpr long long LoopPassWork = 1;

// The bounds of SUM/PROD: both whole numbers and in order.
[[gnu::always_inline]] inline bool LoopRange(long double a, long double aIm, long double b, long double bIm,
                                             std::int32_t& lo, std::int32_t& hi) {
  return IsNearInteger(a, aIm, lo) && IsNearInteger(b, bIm, hi) && hi >= lo;
}
[[gnu::always_inline]] inline bool LoopRange(long double a, long double b, std::int32_t& lo, std::int32_t& hi) {
  return LoopRange(a, 0.0L, b, 0.0L, lo, hi);
}
[[gnu::always_inline]] inline bool LoopRange(const ComplexLd& a, const ComplexLd& b, std::int32_t& lo,
                                             std::int32_t& hi) {
  return LoopRange(a.re, a.im, b.re, b.im, lo, hi);
}

// What SUM and PROD start from.
template <class V>
constexpr V LoopStart(bool product) {
  if constexpr (std::is_same_v<V, ComplexLd>) {
    return product ? V{1.0L, 0.0L} : V{0.0L, 0.0L};
  } else {
    return product ? 1.0L : 0.0L;
  }
}

// One term: SUM adds it, PROD multiplies it in by the guarded product
// (CMultiply; on real values its real mode, RMultiply), whose failure ends
// the loop.
[[gnu::always_inline]] inline bool LoopTerm(bool, bool product, long double x, long double& acc) {
  if (product) return RMultiply(x, acc, acc);
  acc += x;
  return true;
}
[[gnu::always_inline]] inline bool LoopTerm(bool complexMode, bool product, const ComplexLd& x, ComplexLd& acc) {
  if (product) return CMultiply(complexMode, x, acc, acc);
  acc.re += x.re;
  acc.im += x.im;
  return true;
}

// SUM (product false) or PROD of the body for the index from a to b: the
// bounds must be whole and in order, the terms are charged up front, each
// pass's value goes in by LoopTerm, and a failed pass ends the loop. The
// index's slot is put back; success clears the jump flag. value: the sum or
// product so far (0 when the loop did not start).
template <class E, class V>
[[gnu::always_inline]] inline bool SumAt(E& e, bool product, const V& a, const V& b, V& value) {
  std::int32_t lo, hi;
  if (!LoopRange(a, b, lo, hi) || !e.ChargeTerms((static_cast<long long>(hi) - lo + 1) * LoopPassWork)) {
    value = V{};
    return false;
  }
  V acc = LoopStart<V>(product);
  bool ok = true;
  for (long long k = lo; k <= hi; ++k) {
    e.SetIndex(k);
    if (!e.Pass() || !e.Term(product, acc)) {
      ok = false;
      break;
    }
  }
  e.Restore();
  value = acc;
  if (ok) e.ClearJump();
  return ok;
}

// ITER(n, f) once the body's first pass has run at X: n - 1 more passes,
// each charged, with X set to the value before; a failed pass or charge
// ends it. X is put back. The value is the engine's last pass's.
template <class E>
[[gnu::always_inline]] inline bool IterAt(E& e, std::int32_t count) {
  bool ok = true;
  for (std::int32_t i = 1; i < count; ++i) {
    if (!e.ChargePass()) {
      ok = false;
      break;
    }
    e.SetX();
    if (!e.Pass()) {
      ok = false;
      break;
    }
  }
  e.Restore();
  return ok;
}
