// Small routines the plot subsystems share around the example records.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Most numbers a kind-215 list holds.
inline constexpr std::size_t MaxListNumbers = 128;

// The equation "left=right" as the expression "right-(left)" in dest. False,
// dest untouched, when there is no '=', nothing after it, or the result would
// be longer than limit bytes.
bool SplitAtEquals(std::string& dest, std::string_view text, std::size_t limit = 255);

// The numbers of a list text (runs of digits, '-' and '.'; a run with two
// points, a '-' after its first character or no digit is skipped), at most
// MaxListNumbers and at most out.size(); returns how many were stored.
std::int16_t ScanNumberList(std::string_view text, std::span<long double> out);

// Merges the values of b into the ascending list a, each before the first
// value not below it, then keeps a value only when it is the first or exceeds
// the last kept one by more than EqualEps. b is left as it was.
void BuildSortedValueList(std::vector<long double>& a, std::span<const long double> b);

// The two letter slots packed into a region's 16-bit index word:
// q = word / 9, first = q mod 25, second = q / 25 (0 for none).
std::pair<std::int32_t, std::int32_t> SplitPackedIndex(std::uint16_t packed);

inline bool StringNotEmpty(std::string_view s) { return !s.empty(); }

inline void ClearString(std::string& s) { s.clear(); }
