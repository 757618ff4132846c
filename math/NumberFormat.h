#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Number text and rounding. Everything here is locale-independent: the decimal
// point is always '.'.

// Fixed-point text as printf's "%<width>.<decimals>Lf" would write it: right
// aligned in at least width characters (left aligned for a negative width, no
// minimum for 0), never cut. Infinities give "+INF"/"-INF" and NaN
// "+NAN"/"-NAN"; magnitudes of 1e40 and above come out in exponent form.
// Decimals are taken in 0..40. Returns the number of characters written.
inline constexpr int FormatLdMaxDecimals = 40;
inline constexpr int FormatLdMaxWidth = 1000;  // beyond any field the program shows
int FormatLd(long double value, int width, int decimals, std::string& destination);
std::string FormatLd(long double value, int width, int decimals);

// Exponent text "%<decimals+3>.<decimals>LE" (1.50E+03); with timesTen the "E"
// becomes "*10^" (1.50*10^+03). Decimals are taken in 0..39, so the text
// never exceeds 51 characters.
inline constexpr int FormatLdExpMaxDecimals = 39;
std::string FormatLdExp(long double value, int decimals, bool timesTen);

// strtold conventions: leading white space, optional sign, the longest prefix
// that is a decimal number (with exponent); 0 when there is none.
long double ParseLd(std::string_view text);

// Nearest int32 with exact halves toward zero (2.5 -> 2, -2.5 -> -2),
// saturating at +-2147483647; NaN gives 0.
inline constexpr std::int32_t RoundToIntLimit = 2147483647;
std::int32_t RoundToInt(long double value);

// Time of day in hundredths of a second since midnight for the given clock
// reading (the caller reads the clock; this stays pure).
std::int32_t TimeOfDayHundredths(int hour, int minute, int second, int hundredths);

// Spends time by evaluating x = cos(x) units * 2000 times; nothing for units <= 0.
void BusyDelay(int units);
