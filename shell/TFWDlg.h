// The number-format dialog: decimals (edit 211), field width (edit 212) and
// fixed fields or tabs (radio buttons 251 and 252), as the owner's format
// kind asks. It shows the owner's number format and stores it back on OK
// after checking it; a bad value shows its message and keeps the dialog open.
#pragma once

#include <cstdint>
#include <string>

#include "shell/NumberFormatSettings.h"
#include "shell/TDlg.h"

class TFileMsgWin;

inline constexpr std::int32_t kFormatDecimals = 1;  // format-kind bits
inline constexpr std::int32_t kFormatWidth = 2;
inline constexpr std::int32_t kFormatTabs = 16;
inline constexpr int kMaxDecimals = 15;

struct NumberFormatValues {
  std::int16_t decimals = 5;
  std::int16_t fieldWidth = 7;
  std::uint8_t useTabs = 0;
  bool operator==(const NumberFormatValues&) const = default;
};

// What the dialog's controls say, as typed.
struct NumberFormatInput {
  std::string decimals;
  std::string fieldWidth;
  bool tabs = false;
};

// Checks the input for a format kind and, when it is good, stores it into
// `values`: 0, or 17 (decimals outside 0..15, width below minWidth or above
// kMaxFieldWidth) or 6 (decimals + 2 wider than the width). The width is
// raised to decimals + 2 when smaller. On an error `values` is unchanged.
int ApplyNumberFormat(std::int32_t formatKind, const NumberFormatInput& input, std::int16_t minWidth,
                      NumberFormatValues& values);

// Signed decimal text as the dialogs read it: leading blanks, an optional
// sign, digits up to the first other character; no digits give 0. Values
// beyond the int32 range saturate.
std::int32_t ParseDialogInt(const std::string& text);

class TFWDlg : public TDlg {
 public:
  static constexpr int kIdDecimals = 211;
  static constexpr int kIdWidth = 212;
  static constexpr int kIdFields = 251;
  static constexpr int kIdTabs = 252;
  static constexpr std::size_t kReadLimit = 19;  // characters read from an edit

  TFWDlg(TFileMsgWin* owner, std::string templateName);

 protected:
  void SetupWindow() override;
  bool CanClose() override;

 private:
  TFileMsgWin* owner_;
  std::int32_t kind_;
};
