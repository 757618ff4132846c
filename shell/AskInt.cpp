/*
 * Asks for an integer in a dialog and reads it leniently: the current value becomes the starting
 * text, and the edited text is parsed and then tested against the range.
 */
#include "shell/AskInt.h"

#include "shell/TInpDlg.h"

#include <cstdint>
#include <limits>

std::int32_t ParseLeadingInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                             text[i] == '\v' || text[i] == '\f'))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  std::int64_t magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    // The cap is 2147483648, one above the int32 maximum, because the minimum has that magnitude:
    // "-2147483648" comes through intact, while the same digits without a sign end as 2147483647.
    // Capping after each digit keeps the next multiplication well inside 64 bits.
    if (magnitude > kMax + 1) magnitude = kMax + 1;  // saturate instead of overflowing
  }
  const std::int64_t signedValue = negative ? -magnitude : magnitude;
  if (signedValue > kMax) return static_cast<std::int32_t>(kMax);
  if (signedValue < kMin) return static_cast<std::int32_t>(kMin);
  return static_cast<std::int32_t>(signedValue);
}

int AskInt(platform::Window* parent, const std::string& caption, const std::string& prompt, std::int32_t lowest,
           std::int32_t highest, std::int32_t* value) {
  std::string text = std::to_string(*value);
  TInpDlg dialog(parent, caption, prompt, text, AskIntBufferSize);
  if (dialog.Execute() != platform::Dialog::kIdOk) return AskIntCancelled;
  // Stored before the range test: the caller sees the rejected number.
  *value = ParseLeadingInt(text);
  return (*value < lowest || *value > highest) ? AskIntOutOfRange : 0;
}
