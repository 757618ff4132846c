// The positions of the slicer: a value of a parameter over [min, max] is
// one of N + 1 positions of its scroll bar, and its animation steps through
// them, turning back at either end ("auto rev") or starting again at the
// other end ("auto cicl"). An empty domain or no positions (N < 1) leave
// the value where it is.
#pragma once

#include <cstdint>

namespace slice {

// Whether [min, max] in n steps can be walked at all.
bool CanStep(long double min, long double max, std::int32_t n);
// The position of value: RoundToInt(n (value - min) / (max - min)); 0 when
// the domain cannot be walked.
std::int32_t PositionOf(long double value, long double min, long double max, std::int32_t n);
// The value at position i: min + (max - min) / n x i; `current` when the
// domain cannot be walked.
long double ValueAt(std::int32_t i, long double min, long double max, std::int32_t n, long double current);
// The position after i moving by d (+1 or -1): past an end it turns back
// (reverse, the end shown once per turn) or starts at the other end.
void Step(std::int32_t& i, int& d, std::int32_t n, bool reverse);

}  // namespace slice
