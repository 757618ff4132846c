/*
 * Scans text for number runs: in "a12 b" one starts at 1 and ends at 3.
 */
#include "plot/PointNumbers.h"

namespace {

bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-'; }

}  // namespace

std::size_t FindNumberStart(std::string_view text, std::size_t from) {
  while (from < text.size() && !IsNumberChar(text[from])) ++from;
  return from;
}

// Returns `at` unchanged when no number character stands there.
std::size_t SkipNumber(std::string_view text, std::size_t at) {
  while (at < text.size() && IsNumberChar(text[at])) ++at;
  return at;
}
