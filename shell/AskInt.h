// Asks for a whole number on "ONEINPUT". Returns 12 when cancelled (value
// unchanged); otherwise stores the typed number (leading blanks skipped, an
// optional sign, digits up to the first non-digit, none gives 0; a number
// beyond the int32 range saturates) and returns 17 when it lies outside
// [lowest, highest], else 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {
class Window;
}

inline constexpr int AskIntCancelled = 12;
inline constexpr int AskIntOutOfRange = 17;
inline constexpr int AskIntBufferSize = 50;

int AskInt(platform::Window* parent, const std::string& caption, const std::string& prompt, std::int32_t lowest,
           std::int32_t highest, std::int32_t* value);

// The leading signed decimal integer of the text, as AskInt reads it.
std::int32_t ParseLeadingInt(std::string_view text);
