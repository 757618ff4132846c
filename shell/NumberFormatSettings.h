// How a document window writes numbers: decimals and field width (the pair
// its numbers go to FormatLd with), fixed fields or tabs, and which of them
// the number-format dialog offers (FormatKind, a mask of kFormat* bits).
//
// Invariants, kept by every setter (a value outside is brought to the
// nearest one inside):
//   0 <= Decimals() <= FormatLdMaxDecimals;
//   LeastFieldWidth(Decimals()) <= FieldWidth() <= kMaxFieldWidth, so a
//   field always holds its number's sign, point and decimals.
#pragma once

#include <algorithm>
#include <cstdint>

#include "math/NumberFormat.h"

// The narrowest field that holds a number with `decimals` decimals (its
// sign and point beside them).
inline int LeastFieldWidth(int decimals) { return decimals + 2; }
// FormatLd writes no wider field; a wider one would not fit the stored int16 either.
inline constexpr int kMaxFieldWidth = 1000;

class NumberFormatSettings {
 public:
  std::int16_t Decimals() const { return decimals_; }
  std::int16_t FieldWidth() const { return fieldWidth_; }
  // Both at once: the width is taken after the decimals it must hold.
  void SetDecimalsAndWidth(int decimals, int width) {
    decimals_ = static_cast<std::int16_t>(std::clamp(decimals, 0, FormatLdMaxDecimals));
    fieldWidth_ = static_cast<std::int16_t>(std::clamp(width, LeastFieldWidth(decimals_), kMaxFieldWidth));
  }
  // The width is raised when the decimals no longer fit it.
  void SetDecimals(int decimals) { SetDecimalsAndWidth(decimals, fieldWidth_); }
  void SetFieldWidth(int width) { SetDecimalsAndWidth(decimals_, width); }

  bool UseTabs() const { return useTabs_; }
  void SetUseTabs(bool useTabs) { useTabs_ = useTabs; }

  std::int32_t FormatKind() const { return formatKind_; }
  void SetFormatKind(std::int32_t kind) { formatKind_ = kind; }
  // The smallest width the number-format dialog accepts.
  std::int16_t MinFieldWidth() const { return minFieldWidth_; }
  // Option bytes the documents do not use yet.
  std::uint8_t FormatOption1() const { return formatOption1_; }
  std::uint8_t FormatOption3() const { return formatOption3_; }
  std::uint8_t FormatExtra() const { return formatExtra_; }

 private:
  std::int32_t formatKind_ = 1;
  std::int16_t decimals_ = 5;
  std::int16_t fieldWidth_ = 7;
  std::uint8_t formatOption1_ = 0;
  bool useTabs_ = false;
  std::uint8_t formatOption3_ = 0;
  std::uint8_t formatExtra_ = 9;
  std::int16_t minFieldWidth_ = 3;
};
