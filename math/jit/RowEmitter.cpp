#include "math/jit/RowEmitter.h"

namespace jit {

void RowEmitter::BailUnlessMagnitude(int i, long double lowest, long double highest, bool lowStrict) {
  if (const long double* c = KnownConstant(i)) {
    // Decided now for a constant that holds (the code is made again when
    // it changes).
    const long double m = *c < 0 ? -*c : *c;
    if ((lowStrict ? m > lowest : m >= lowest) && m <= highest) return;
  }
  // Twice the lowest is a bound a known range can be held to when the
  // lowest itself is excluded.
  if (KnownWithin(i, lowStrict ? 2 * lowest : lowest, highest, false)) return;
  if (KnownWithin(i, lowStrict ? 2 * lowest : lowest, highest, true)) {
    // Within but for an exact 0: that alone leaves, and past it the value
    // is not 0.
    x87_.LoadZero();
    x87_.Compare(i + 1, true);
    BailIfComparedZero(i);
    return;
  }
  // A known range holds no NaN.
  const bool belowHighest = KnownWithin(i, 0.0L, highest, true);
  x87_.Load(i);
  x87_.Abs();
  if (!belowHighest) {
    x87_.LoadConstant(highest);
    x87_.Compare(1, true);
    flow_.BailUnless(Cond::AboveEq);
  }
  // NaN has left: lowest against |v| is ordered.
  x87_.LoadConstant(lowest);
  x87_.Compare(1, true);
  flow_.BailUnless(lowStrict ? Cond::Below : Cond::BelowEq);
  x87_.Pop();
}

void RowEmitter::BailIfComparedZero(int i) {
  flow_.BailIf(cc::Equal);  // equal or unordered
  NotZero(i);
}

void RowEmitter::NotZero(int i) {
  Range r = x87_.RangeAt(i);
  r.zero = false;
  x87_.SetRange(i, r);
}

bool RowEmitter::KnownPlusZeroOrWithin(int i, long double lowest, long double highest) {
  const Range r = x87_.RangeAt(i);
  return (r.plusZero || !r.zero) && x87_.Within(r, lowest, highest, true);
}

int RowEmitter::KnownSign(int i) {
  const Range r = x87_.RangeAt(i);
  if (!r.known) return 0;
  const int sign = !r.zero && r.neg && !r.pos ? -1 : !r.neg ? 1 : 0;
  if (sign != 0 && r.window) c_.needsWindow = true;
  return sign;
}

const long double* RowEmitter::KnownConstant(int i) {
  const RealOperand* o = x87_.IntactOperand(i);
  return o != nullptr ? steps_.KnownValue(*o) : nullptr;
}

}  // namespace jit
