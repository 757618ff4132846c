/*
 * Loads the guessing game's family switches and degree range into the dialog's controls when it
 * opens and writes them back when it is asked to close; degree entries that do not parse or break
 * the limits keep it open.
 */
#include "plot2d/TSwitchDlg.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "plot2d/TPlotGWin.h"

namespace {

constexpr std::uint16_t kMsgOutOfLimits = 17;

}  // namespace

TSwitchDlg::TSwitchDlg(TPlotGWin& window) : TDlg(&window, "SWITCH"), win_(window) {}

void TSwitchDlg::SetupWindow() {
  TDlg::SetupWindow();
  // Runs to kFamilyCount inclusive, so the check box ids are consecutive from kFirstCheck and
  // number kFamilyCount + 1.
  for (int k = 0; k <= guess::kFamilyCount; ++k) SetCheck(kFirstCheck + k, win_.Game().On(k) ? 1 : 0);
  SetTextLimit(kIdMinDegree, kFieldLimit);
  SetTextLimit(kIdMaxDegree, kFieldLimit);
  SetText(kIdMinDegree, std::to_string(win_.Game().minDegree));
  SetText(kIdMaxDegree, std::to_string(win_.Game().maxDegree));
}

bool TSwitchDlg::CanClose() {
  for (int k = 0; k <= guess::kFamilyCount; ++k) win_.Game().Set(k, GetCheck(kFirstCheck + k) != 0);
  const auto read = [this](int id, int& out) {
    std::string text = GetText(id).substr(0, kFieldLimit);
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str()) return false;
    // strtol stops at the first non-digit, so "3x" reads as 3; clamping before the cast keeps
    // 99999999 from depending on the width of int.
    out = static_cast<int>(std::clamp<long>(v, -1000, 1000));
    return true;
  };
  int lo = 0, hi = 0;
  if (!read(kIdMinDegree, lo) || !read(kIdMaxDegree, hi) || !(guess::kMinDegree <= lo && lo <= hi) ||
      hi > guess::kMaxDegree) {
    win_.MessageById(kMsgOutOfLimits);
    return false;
  }
  win_.Game().minDegree = lo;
  win_.Game().maxDegree = hi;
  return true;
}
