/*
 * Turns five typed expressions and a left/right choice into one roulette record of the curve
 * picked in the base dialog's list. SetupWindow fills in starting values; the draw command runs
 * ReadFields and calls the window's AddRouletteRecord only when that returns 0. A nonzero code
 * from either step ends up as a message in the plot window.
 */
#include "tools/TRoulDlg.h"

#include <cmath>

#include "tools/TPlotAWin.h"

namespace {
constexpr std::uint16_t kInconsistent = 6;  // "datos inconsistentes"
constexpr long double kLeast = 1e-16L;
}  // namespace

TRoulDlg::TRoulDlg(TPlotAWin& window, std::string templateName, DlgPosition* remembered, const KindList& kinds)
    : TComboDlg(window, std::move(templateName), remembered, kinds), Plot(window) {
  AcceptPolynomial = true;
  AcceptDerived = true;
}

void TRoulDlg::SetupWindow() {
  TComboDlg::SetupWindow();
  const std::pair<int, const char*> defaults[] = {
      {kEditMin, "0.0"}, {kEditStart, "0.0"}, {kEditMax, "2pi"}, {kEditRadius, "1.0"}, {kEditArm, "1.0"}};
  for (const auto& [id, text] : defaults) {
    SetTextLimit(id, static_cast<int>(kTextLimit));
    SetText(id, text);
  }
  SetCheck(kRadioLeft, 1);
  SetCheck(kRadioRight, 0);
}

std::uint16_t TRoulDlg::ReadFields(Fields& out) {
  auto read = [this](int id, long double& v) {
    std::string text = GetText(id);
    if (text.size() > kTextLimit) text.resize(kTextLimit);
    const std::uint16_t code = Plot.EvalConstant(text, v);
    // An infinite or undefined value orders with nothing.
    return code == 0 && !std::isfinite(v) ? kInconsistent : code;
  };
  Fields f;
  if (std::uint16_t e = read(kEditMin, f.min)) return e;
  if (std::uint16_t e = read(kEditStart, f.start)) return e;
  if (std::uint16_t e = read(kEditMax, f.max)) return e;
  // The start must lie within the bounds: the defaults 0, 0 and 2pi pass, while a start of 7 with
  // that maximum gives 6, since 2pi is below 7.
  if (f.start < f.min || f.max < f.start || f.max < f.min + kLeast) return kInconsistent;
  if (std::uint16_t e = read(kEditRadius, f.radius)) return e;
  // Zero and negative radii stop here, whereas the arm may be any finite value.
  if (!(f.radius >= kLeast)) return kInconsistent;
  if (std::uint16_t e = read(kEditArm, f.arm)) return e;
  f.left = GetCheck(kRadioLeft) != 0;
  // Written only after the last check, so a failing read leaves the caller's fields as they were.
  out = f;
  return 0;
}

void TRoulDlg::Command(int id) {
  if (id != kCmDraw || ChosenPosition() < 0) return;
  Fields f;
  if (const std::uint16_t e = ReadFields(f)) {
    Plot.MessageById(e);
    return;
  }
  const std::uint16_t e = Plot.AddRouletteRecord(ChosenRecord(), f.left, f.min, f.start, f.max, f.radius, f.arm);
  if (e > 0) Plot.MessageById(e);
}
