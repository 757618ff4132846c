/*
 * Draws advance one global 64-bit linear congruential state, which seeding and restoring replace
 * outright.
 */
#include "math/Random.h"

namespace {

constexpr std::uint64_t kStartState = 1;  // as if seeded with 1
constexpr int kResultShift = 32;
constexpr std::int32_t kRandomLdGrid = 1000000;
constexpr long double kRandomLdStep = 0.000001L;

std::uint64_t g_state = kStartState;

}  // namespace

void SeedRandom(std::uint32_t seed) {
  g_state = seed;  // high half 0
}

std::int32_t NextRandom() {
  g_state = g_state * RandomMultiplier + 1;
  // Masking off state bit 63 keeps the result non-negative, so the remainder in RandomLd is
  // 0..999999.
  return static_cast<std::int32_t>((g_state >> kResultShift) & static_cast<std::uint64_t>(RandomMax));
}

std::uint64_t RandomState() { return g_state; }

void SetRandomState(std::uint64_t state) { g_state = state; }

// Takes one draw even when a equals b.
long double RandomLd(long double a, long double b) {
  const std::int32_t r = NextRandom() % kRandomLdGrid;
  return a + (b - a) * kRandomLdStep * r;
}
