/*
 * Independent helpers that rewrite an equation as a difference, read numbers out of loose text,
 * merge sorted values and unpack an index word. They share no state; results go to the caller's
 * storage or the return value.
 */
#include "math/RecordHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "math/Constants.h"

namespace {

constexpr std::uint16_t PackFactor = 9;
constexpr std::uint16_t SlotRange = 25;

bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '.'; }

bool IsValidRun(std::string_view run) {
  const auto points = std::count(run.begin(), run.end(), '.');
  // The search starts at 1 to allow a leading sign: "-5" passes, while "1-2" is rejected whole.
  const bool lateMinus = run.find('-', 1) != std::string_view::npos;
  const bool digit = std::any_of(run.begin(), run.end(), [](char c) { return c >= '0' && c <= '9'; });
  return points <= 1 && !lateMinus && digit;
}

}  // namespace

bool SplitAtEquals(std::string& dest, std::string_view text, std::size_t limit) {
  const std::size_t eq = text.find('=');
  if (eq == std::string_view::npos || eq + 1 >= text.size()) return false;
  const std::string_view before = text.substr(0, eq);
  const std::string_view after = text.substr(eq + 1);
  // Built apart from dest, so a refusal leaves dest untouched and text may view dest itself.
  // "y=x+1" gives "x+1-(y)".
  std::string result;
  result.reserve(after.size() + before.size() + 3);
  result.append(after).append("-(").append(before).append(")");
  if (result.size() > limit) return false;
  dest = std::move(result);
  return true;
}

std::int16_t ScanNumberList(std::string_view text, std::span<long double> out) {
  const std::size_t capacity = std::min(out.size(), MaxListNumbers);
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < text.size() && count < capacity) {
    if (!IsNumberChar(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && IsNumberChar(text[end])) ++end;
    // strtod needs a terminating null, which a view does not promise.
    const std::string run(text.substr(i, end - i));
    if (IsValidRun(run)) out[count++] = static_cast<long double>(std::strtod(run.c_str(), nullptr));
    i = end;
  }
  return static_cast<std::int16_t>(count);
}

void BuildSortedValueList(std::vector<long double>& a, std::span<const long double> b) {
  std::vector<long double> merged = a;
  merged.reserve(a.size() + b.size());
  for (long double v : b) {
    const auto at = std::find_if(merged.begin(), merged.end(), [v](long double x) { return !(x < v); });
    merged.insert(at, v);
  }
  a.clear();
  // Each value is measured against the last one kept, not its neighbour: 0, 0.6 and 1.2 times
  // EqualEps keep the first and third.
  for (long double v : merged)
    if (a.empty() || v - a.back() > EqualEps) a.push_back(v);
}

std::pair<std::int32_t, std::int32_t> SplitPackedIndex(std::uint16_t packed) {
  // The remainder by 9 is discarded: 700 gives q = 77, hence {2, 3}.
  const std::int32_t q = packed / PackFactor;
  return {q % SlotRange, q / SlotRange};
}
