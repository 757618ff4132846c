#include "math/NumberFormat.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "math/Constants.h"

namespace {

constexpr long double kExponentFormFrom = 1e40L;
constexpr int kCharBufferSize = 5000;  // a long double in fixed form with 40 decimals fits
constexpr int kBusyDelayStepsPerUnit = 2000;

std::string SpecialValueText(long double value) {
  const char* sign = std::signbit(value) ? "-" : "+";
  return std::string(sign) + (std::isnan(value) ? "NAN" : "INF");
}

std::string ToChars(long double value, std::chars_format format, int decimals) {
  std::array<char, kCharBufferSize> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, decimals);
  std::string text(buffer.data(), result.ptr);
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

void PadToWidth(std::string& text, int width) {
  const bool leftAligned = width < 0;
  const long long magnitude = std::llabs(static_cast<long long>(width));
  const auto w = static_cast<std::size_t>(std::min<long long>(magnitude, FormatLdMaxWidth));
  if (text.size() >= w) return;
  if (leftAligned)
    text.append(w - text.size(), ' ');
  else
    text.insert(0, w - text.size(), ' ');
}

}  // namespace

int FormatLd(long double value, int width, int decimals, std::string& destination) {
  const int d = std::clamp(decimals, 0, FormatLdMaxDecimals);
  if (!std::isfinite(value))
    destination = SpecialValueText(value);
  else if (std::fabs(value) >= kExponentFormFrom)
    destination = ToChars(value, std::chars_format::scientific, d);
  else
    destination = ToChars(value, std::chars_format::fixed, d);
  PadToWidth(destination, width);
  return static_cast<int>(destination.size());
}

std::string FormatLd(long double value, int width, int decimals) {
  std::string text;
  FormatLd(value, width, decimals, text);
  return text;
}

std::string FormatLdExp(long double value, int decimals, bool timesTen) {
  const int d = std::clamp(decimals, 0, FormatLdExpMaxDecimals);
  std::string text = ToChars(value, std::chars_format::scientific, d);
  PadToWidth(text, d + 3);
  const std::size_t e = text.find('E');
  if (timesTen && e != std::string::npos) text.replace(e, 1, "*10^");
  return text;
}

long double ParseLd(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // from_chars takes no sign and no hex here; a second sign is no number.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) return 0.0L;
  long double value = 0.0L;
  const auto result = std::from_chars(text.data() + i, text.data() + text.size(), value, std::chars_format::general);
  if (result.ec == std::errc::invalid_argument) return 0.0L;
  if (result.ec == std::errc::result_out_of_range) {
    // strtold: overflow gives infinity, underflow a tiny value or 0.
    const std::string_view digits = text.substr(i, static_cast<std::size_t>(result.ptr - (text.data() + i)));
    const bool underflow = digits.find("e-") != std::string_view::npos || digits.find("E-") != std::string_view::npos;
    value = underflow ? 0.0L : HUGE_VALL;
  }
  return negative ? -value : value;
}

std::int32_t RoundToInt(long double value) {
  if (std::isnan(value)) return 0;
  const std::int32_t sign = value >= 0 ? 1 : -1;
  const long double a = std::fabs(value);
  if (a > static_cast<long double>(RoundToIntLimit)) return sign * RoundToIntLimit;
  // Below 2^31 the whole part fits and the fraction is exact; every pixel
  // of a picture comes through here. The whole part goes through a double
  // (an SSE truncation) rather than straight from the long double, which
  // switches the x87 rounding mode twice a call. A value just below an
  // integer may come out as that integer with a negative fraction, which
  // rounds to the same integer.
  const auto whole = static_cast<std::int64_t>(static_cast<double>(a));
  const long double fraction = a - static_cast<long double>(whole);
  const std::int64_t rounded = whole + (fraction > 0.5L ? 1 : 0);
  return sign * static_cast<std::int32_t>(std::min<std::int64_t>(rounded, RoundToIntLimit));
}

std::int32_t TimeOfDayHundredths(int hour, int minute, int second, int hundredths) {
  constexpr std::int32_t kPerHour = 360000;
  constexpr std::int32_t kPerMinute = 6000;
  constexpr std::int32_t kPerSecond = 100;
  return hour * kPerHour + minute * kPerMinute + second * kPerSecond + hundredths;
}

void BusyDelay(int units) {
  if (units <= 0) return;
  volatile long double x = DoublePi;
  const long long steps = static_cast<long long>(units) * kBusyDelayStepsPerUnit;
  for (long long k = 0; k < steps; ++k) x = std::cos(x);
}
