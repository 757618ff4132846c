#pragma once

// erf(k/100) for k = 0..640, rounded to double precision: the base points of
// the error function, which integrates from the nearest one.
inline constexpr int ErfTableSize = 641;
extern const long double ErfTable[ErfTableSize];
