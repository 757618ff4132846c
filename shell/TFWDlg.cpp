/*
 * Lets the user edit the owner's number format, with the checking kept in a free function that
 * needs no window. SetupWindow fills the controls the format kind asks for; CanClose collects
 * them, has ApplyNumberFormat check them against a copy of the owner's values, and writes that
 * copy back only on success.
 */
#include "shell/TFWDlg.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "shell/TFileMsgWin.h"

namespace {

constexpr int kErrOutOfRange = 17;
constexpr int kErrInconsistent = 6;

}  // namespace

std::int32_t ParseDialogInt(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  // Either sign is stepped over, but only a minus sets the flag.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  constexpr long long kLimit = std::numeric_limits<std::int32_t>::max();
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
    // Capping at 2147483648 keeps long digit strings from overflowing. The cap is one above the
    // int32 maximum so that -2147483648 can still be reached; without a minus the result drops to
    // 2147483647.
    if (value > kLimit + 1) value = kLimit + 1;
  }
  if (negative) return static_cast<std::int32_t>(-value);
  return static_cast<std::int32_t>(value > kLimit ? kLimit : value);
}

int ApplyNumberFormat(std::int32_t formatKind, const NumberFormatInput& input, std::int16_t minWidth,
                      NumberFormatValues& values) {
  // Starting from the current values lets a setting outside the format kind keep its value.
  std::int32_t decimals = values.decimals;
  std::int32_t width = values.fieldWidth;
  if (formatKind & kFormatDecimals) {
    decimals = ParseDialogInt(input.decimals);
    if (decimals < 0 || decimals > kMaxDecimals) return kErrOutOfRange;
  }
  if (formatKind & kFormatWidth) {
    width = ParseDialogInt(input.fieldWidth);
    if (width < minWidth || width > kMaxFieldWidth) return kErrOutOfRange;
    // Two typed values that clash are refused: 8 decimals need a width of 10, so 9 fails.
    if ((formatKind & kFormatDecimals) && LeastFieldWidth(decimals) > width) return kErrInconsistent;
  }
  std::uint8_t useTabs = values.useTabs;
  if (formatKind & kFormatTabs) useTabs = input.tabs ? 1 : 0;
  // Reached with a narrow width only when one of the two was typed: 8 decimals with a kept width
  // of 7 give 10.
  width = std::max(width, LeastFieldWidth(decimals));
  values.decimals = static_cast<std::int16_t>(decimals);
  values.fieldWidth = static_cast<std::int16_t>(width);
  values.useTabs = useTabs;
  return 0;
}

// The format kind is taken once, so filling and reading back use the same controls.
TFWDlg::TFWDlg(TFileMsgWin* owner, std::string templateName)
    : TDlg(owner, std::move(templateName)), owner_(owner), kind_(owner->NumberFormat().FormatKind()) {}

void TFWDlg::SetupWindow() {
  TDlg::SetupWindow();
  if (kind_ & kFormatDecimals) SetText(kIdDecimals, std::to_string(owner_->NumberFormat().Decimals()));
  if (kind_ & kFormatWidth) SetText(kIdWidth, std::to_string(owner_->NumberFormat().FieldWidth()));
  if (kind_ & kFormatTabs) {
    SetCheck(kIdTabs, owner_->NumberFormat().UseTabs() ? 1 : 0);
    SetCheck(kIdFields, owner_->NumberFormat().UseTabs() ? 0 : 1);
  }
}

bool TFWDlg::CanClose() {
  NumberFormatInput input;
  auto read = [this](int id) { return GetText(id).substr(0, kReadLimit); };
  if (kind_ & kFormatDecimals) input.decimals = read(kIdDecimals);
  if (kind_ & kFormatWidth) input.fieldWidth = read(kIdWidth);
  if (kind_ & kFormatTabs) input.tabs = GetCheck(kIdTabs) == 1;
  NumberFormatValues values{owner_->NumberFormat().Decimals(), owner_->NumberFormat().FieldWidth(),
                            static_cast<std::uint8_t>(owner_->NumberFormat().UseTabs() ? 1 : 0)};
  // Returning false after the message keeps the dialog open with the typed text.
  if (const int code = ApplyNumberFormat(kind_, input, owner_->NumberFormat().MinFieldWidth(), values); code != 0) {
    owner_->MessageById(code);
    return false;
  }
  owner_->NumberFormat().SetDecimalsAndWidth(values.decimals, values.fieldWidth);
  owner_->NumberFormat().SetUseTabs(values.useTabs == 1);
  return true;
}
