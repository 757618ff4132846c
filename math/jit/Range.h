#pragma once

// The range analysis: what compiled code knows, as it is made, of a value
// it computes, from its constants, the window its inputs lie in and the
// arithmetic between. A guard whose condition a range proves is left out.
// Pure functions of ranges; the compiler follows a range for each value on
// the x87 stack (math/jit/X87Code.h).

namespace jit {

// Whether a value may be 0, and that any other value has one of the signs
// marked and a magnitude in [2^lo, 2^hi). Nothing when !known. window: it
// rests on the inputs lying in the input window (InInputWindow).
struct Range {
  bool known = false;
  bool zero = false;
  bool pos = false, neg = false;
  int lo = 0, hi = 0;
  bool window = false;
  // Any 0 in it is +0 (vacuous without zero). Left false wherever it is
  // not shown: a range built anew does not claim it.
  bool plusZero = false;
  bool Nonzero() const { return pos || neg; }
};

// A constant's range (nothing for a denormal, an infinity or NaN).
Range RangeOfValue(long double c);
// An input's: 0 or within the input window, either sign.
Range InputWindowRange();
// Whether every value of r is 0 (when zero) or of magnitude within
// [lowest, highest]; the bounds positive or 0 and infinity.
bool RangeWithin(const Range& r, long double lowest, long double highest, bool zero);
// Either value.
Range Union(const Range& a, const Range& b);
// -a, |a|, a*a, a/b, a+b, sqrt(a) as the x87 instructions round them.
Range Negated(Range a);
Range Absolute(Range a);
Range Product(const Range& a, const Range& b);
Range Quotient(const Range& a, const Range& b);
Range Sum(const Range& a, const Range& b);
Range SquareRoot(Range a);
// The magnitudes of every partial product of x^m, m from 1 to n, for x in
// r (n >= 1); its signs are r's.
Range PartialPowers(const Range& r, int n);

}  // namespace jit
