#pragma once

// The ten bytes of an 80-bit value read as integers. Comparing them loads
// no 80-bit value, and tells apart what == does not (+0 from -0, NaNs).

#include <cstdint>
#include <cstring>

struct LdBits {
  std::uint64_t mantissa = 0;
  std::uint16_t exponent = 0;

  static LdBits Of(const long double* at) {
    LdBits b;
    std::memcpy(&b.mantissa, at, sizeof b.mantissa);
    std::memcpy(&b.exponent, reinterpret_cast<const char*>(at) + sizeof b.mantissa, sizeof b.exponent);
    return b;
  }
  bool operator==(const LdBits&) const = default;
  // +0.
  bool Zero() const { return (mantissa | exponent) == 0; }
  // The exponent field without the sign: Bias for values in [1, 2), FieldMax
  // for infinities and NaNs, 0 for zeros and denormals.
  static constexpr int Bias = 16383;
  static constexpr int FieldMax = 0x7FFF;
  int Field() const { return exponent & FieldMax; }
};
