// Finding the numbers in pasted text: a number starts at a digit, '.' or
// '-' and runs while those characters follow.
#pragma once

#include <cstddef>
#include <string_view>

// The position of the next number at or after `from`; text.size() when none.
std::size_t FindNumberStart(std::string_view text, std::size_t from);
// The position just past the number starting at `at`.
std::size_t SkipNumber(std::string_view text, std::size_t at);
