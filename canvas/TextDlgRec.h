// The entries of the evaluated-text dialog: three lines (expressions when
// their flag is set), a name, the decimals of each line, and the options that
// say what the note shows. The plot window keeps one per evaluated note.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

struct TextDlgRec {
  static constexpr int kLineCount = 3;
  static constexpr int kFlagCount = 5;
  static constexpr int kSpareCount = 10;
  static constexpr std::size_t kMaxString = 255;
  static constexpr std::int32_t kDefaultDecimals = 3;
  // What the dialog takes: decimals of a line, the character code that
  // replaces '-' (0: none).
  static constexpr std::int32_t kMaxDecimals = 15;
  static constexpr std::int32_t kMaxCharCode = 255;

  // Lines 1..3, then the name.
  std::array<std::string, 4> strings{"0", "0", "0", "0"};
  // Lines 1..3 are expressions, the name is shown, the expressions are shown.
  std::array<std::uint8_t, kFlagCount> flags{1, 0, 0, 0, 0};
  std::int32_t evaluatedCount = 1;  // flags set among the first three
  std::int32_t substituteChar = 0;  // replaces '-' in the shown labels; 0 none
  std::array<std::int32_t, kLineCount> decimals{kDefaultDecimals, kDefaultDecimals, kDefaultDecimals};
  std::array<std::int32_t, kSpareCount> spare{};

  // Line k (0..2) is an expression to evaluate.
  bool IsExpression(int k) const { return flags[static_cast<std::size_t>(k)] != 0; }
  bool ShowsName() const { return flags[3] != 0; }
  // The expressions are shown beside their values ("expr = value").
  bool ShowsExpressions() const { return flags[4] != 0; }

  void Init() { *this = TextDlgRec{}; }
  void Free() { strings = {}; }
  // Everything but the strings; the count is taken afresh from the flags.
  void CopyFrom(const TextDlgRec& other) {
    flags = other.flags;
    substituteChar = other.substituteChar;
    decimals = other.decimals;
    spare = other.spare;
    evaluatedCount = CountEvaluated();
  }
  // As read from a file, within what the dialog takes: decimals held within
  // 0..kMaxDecimals, a character code outside 1..kMaxCharCode none, the count
  // taken afresh from the flags.
  void HoldToDialogRanges() {
    for (std::int32_t& d : decimals) d = std::clamp<std::int32_t>(d, 0, kMaxDecimals);
    if (substituteChar < 0 || substituteChar > kMaxCharCode) substituteChar = 0;
    evaluatedCount = CountEvaluated();
  }
  std::int32_t CountEvaluated() const {
    std::int32_t n = 0;
    for (int k = 0; k < kLineCount; ++k) n += IsExpression(k) ? 1 : 0;
    return n;
  }
};
