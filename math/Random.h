#pragma once

#include <cstdint>

// The program's one random generator. Every random draw of the system comes
// from here, in a fixed order, so a seeded run is reproducible.
//
// State: 64 bits. Seeding sets the low half to the seed and the high half to 0.
// A draw sets state := state * 0x0000015A00004E35 + 1 (mod 2^64) and returns
// bits 32..62 of the new state (0 .. 2^31 - 1).

inline constexpr std::uint64_t RandomMultiplier = 0x0000015A00004E35ULL;
inline constexpr std::int32_t RandomMax = 0x7FFFFFFF;

void SeedRandom(std::uint32_t seed);
std::int32_t NextRandom();

// The raw state, so callers that must not disturb the sequence (tests, a
// deterministic replay) can put it back.
std::uint64_t RandomState();
void SetRandomState(std::uint64_t state);

// A random long double in [a, b) (or (b, a] when b < a) on a grid of one
// millionth of the interval.
long double RandomLd(long double a, long double b);
