/*
 * Edits the print layout in centimetres while the record is kept in inches. The signs of
 * PrintWidth and PrintInterval tell which of the two is in use; the negative one is idle but keeps
 * its size. SetupWindow turns the signs into check marks and converts the lengths inside spec_
 * itself, and CanClose rebuilds the fields from the controls, so between the two calls spec_ holds
 * centimetres and those signs are gone.
 */
#include "shell/TPrnSpecsDlg.h"

#include "math/NumberFormat.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"

#include <QDialog>

#include <cmath>

namespace {
constexpr int kShownWidth = 4;
constexpr int kShownDecimals = 2;
constexpr int kMessageOutOfRange = 417;  // "fuera de límites"
constexpr char kMessageCaption[] = "?";
}  // namespace

TPrnSpecsDlg::TPrnSpecsDlg(platform::Window* owner, std::string templateName, PrintSpecRec& spec)
    : TDlg(owner, std::move(templateName)), spec_(spec) {}

void TPrnSpecsDlg::SetupWindow() {
  TDlg::SetupWindow();
  // The signs must be read before fabs removes them: a width of -2 inches leaves its box clear and
  // is shown as 5.08.
  SetCheck(kIdWidthInUse, spec_.PrintWidth >= 0 ? 1 : 0);
  SetCheck(kIdIntervalInUse, spec_.PrintInterval >= 0 ? 1 : 0);
  spec_.PrintWidth = std::fabs(spec_.PrintWidth) * kCmPerInch;
  spec_.PrintCornerX *= kCmPerInch;
  spec_.PrintCornerY *= kCmPerInch;
  spec_.PrintInterval = std::fabs(spec_.PrintInterval) * kCmPerInch;
  for (int id : {kIdWidth, kIdCornerX, kIdCornerY, kIdInterval}) SetTextLimit(id, kFieldChars);
  SetText(kIdWidth, FormatLd(spec_.PrintWidth, kShownWidth, kShownDecimals));
  SetText(kIdCornerX, FormatLd(spec_.PrintCornerX, kShownWidth, kShownDecimals));
  SetText(kIdCornerY, FormatLd(spec_.PrintCornerY, kShownWidth, kShownDecimals));
  SetText(kIdInterval, FormatLd(spec_.PrintInterval, kShownWidth, kShownDecimals));
  SetCheck(kIdFrame, spec_.PrintFrame != 0 ? 1 : 0);
  SetCheck(kIdColor, spec_.PrintColor != 0 ? 1 : 0);
}

long double TPrnSpecsDlg::ReadCm(int id) const { return ParseLd(GetText(id)) * (1.0L / kCmPerInch); }

bool TPrnSpecsDlg::Offered(int id) const { return IsControlVisible(id); }

bool TPrnSpecsDlg::CanClose() {
  spec_.PrintWidth = ReadCm(kIdWidth);
  spec_.PrintCornerX = ReadCm(kIdCornerX);
  spec_.PrintCornerY = ReadCm(kIdCornerY);
  spec_.PrintInterval = ReadCm(kIdInterval);
  spec_.PrintFrame = GetCheck(kIdFrame) == 1 ? 1 : 0;
  spec_.PrintColor = GetCheck(kIdColor) == 1 ? 1 : 0;
  // A value whose field the template does not offer cannot be corrected
  // here, so only the offered ones are checked.
  auto atLeast = [](long double v, long double low) { return std::isfinite(v) && v >= low; };
  // The test runs before any sign is flipped, so it judges the lengths as typed; infinities and
  // NaN fail it too. The corners are tested even when their fields are hidden.
  const bool widthOk = !Offered(kIdWidth) || atLeast(spec_.PrintWidth, kMinInches);
  const bool intervalOk = !Offered(kIdInterval) || atLeast(spec_.PrintInterval, kMinInterval);
  const bool cornersOk = atLeast(spec_.PrintCornerX, kMinInches) && atLeast(spec_.PrintCornerY, kMinInches);
  if (!widthOk || !intervalOk || !cornersOk) {
    platform::ShowMessage(Widget(), kMessageCaption, platform::LoadString(kMessageOutOfRange));
    return false;
  }
  // The width box alone decides which value becomes negative. With 5.08 and 2.54 cm entered, a
  // clear box stores -2 and 1 inches, a checked one 2 and -1.
  if (GetCheck(kIdWidthInUse) != 1)
    spec_.PrintWidth = -spec_.PrintWidth;
  else
    spec_.PrintInterval = -spec_.PrintInterval;
  return TDlg::CanClose();
}
