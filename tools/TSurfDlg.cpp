/*
 * Reads the arc, the angle range and the axis of a surface of revolution and has the plot window
 * show the surface. The window keeps the settings between uses: SetupWindow loads them into the
 * fields, ReadBounds stores arc and angles back, and CmViewSurface adds the axis. Axis is the
 * dialog's working copy, changed by the axis buttons or by ReadAxis.
 */
#include "tools/TSurfDlg.h"

#include "tools/TIntervalDlgs.h"
#include "tools/TPlotAWin.h"

namespace {
constexpr std::uint16_t kCodeInconsistent = 6;  // "datos inconsistentes"
constexpr long double kTwoPi = 6.283185307179586476925286766559L;
}  // namespace

TSurfDlg::TSurfDlg(TPlotAWin& window, std::string templateName, DlgPosition* remembered, const KindList& kinds)
    : TComboDlg(window, std::move(templateName), remembered, kinds), Calculus(window) {}

void TSurfDlg::SetupWindow() {
  TComboDlg::SetupWindow();
  const TPlotAWin::SurfaceSettings& s = Calculus.Surface();
  SetText(kArcStartEdit, Calculus.FormatNumber(s.arcStart));
  SetText(kArcEndEdit, Calculus.FormatNumber(s.arcEnd));
  SetText(kAngleLowEdit, Calculus.FormatNumber(s.angleLow));
  SetText(kAngleHighEdit, Calculus.FormatNumber(s.angleHigh));
  Axis = s.axis;
  ShowAxis();
}

void TSurfDlg::ShowAxis() { ShowAxisFields(*this, Calculus, kAxisEdits, Axis); }

std::uint16_t TSurfDlg::ReadBounds() {
  const int ids[4] = {kArcStartEdit, kArcEndEdit, kAngleLowEdit, kAngleHighEdit};
  std::array<long double, 4> v{};
  std::array<std::int32_t, 4> links{};
  std::uint16_t code = 0;
  // The ids alternate low and high ends, so entries 1 and 3 are compared with the entry before
  // them. The first failure ends the loop with nothing stored.
  for (int k = 0; k < 4 && code == 0; ++k) {
    std::string text = GetText(ids[k]);
    int link = 0;
    code = Calculus.Interp().EvalAssignment(text, v[static_cast<std::size_t>(k)], link);
    links[static_cast<std::size_t>(k)] = link;
    // Each range must not be empty.
    if (code == 0 && (k == 1 || k == 3) && v[k] < v[k - 1] + 1e-16L) code = kCodeInconsistent;
  }
  if (code != 0) return code;
  // Starts from the current settings so that the stored axis survives.
  TPlotAWin::SurfaceSettings s = Calculus.Surface();
  s.arcStart = v[0];
  s.arcEnd = v[1];
  s.angleLow = v[2];
  // Limits the range to one full turn: angles 0 and 10 are stored as 0 and 2pi, about 6.283.
  s.angleHigh = std::min(v[3], v[2] + kTwoPi);
  s.links = links;
  Calculus.SetSurface(s);
  return 0;
}

std::uint16_t TSurfDlg::ReadAxis() {
  std::array<long double, 3> axis{};
  for (int k = 0; k < 3; ++k) {
    std::string text = GetText(kAxisEdits[k]);
    int ignored = 0;
    const std::uint16_t code = Calculus.Interp().EvalAssignment(text, axis[static_cast<std::size_t>(k)], ignored);
    if (code != 0) return code;
  }
  // The axis needs a part in the first two components: (1, 0, 0) passes with a sum of 1, while (0,
  // 0, 1) gives 0 and is refused.
  if (axis[0] * axis[0] + axis[1] * axis[1] < 1e-16L) return kCodeInconsistent;
  // Replaced only once the three components have been read and accepted.
  Axis = axis;
  return 0;
}

// Bounds go first and are already stored in the window when the axis fails; the axis is not read
// after bad bounds.
bool TSurfDlg::ReadAll() {
  std::uint16_t code = ReadBounds();
  if (code == 0) code = ReadAxis();
  if (code != 0) Calculus.MessageById(code);
  return code == 0;
}

void TSurfDlg::CmViewSurface() {
  if (!ReadAll()) return;
  TPlotAWin::SurfaceSettings s = Calculus.Surface();
  s.axis = Axis;
  Calculus.SetSurface(s);
  // Tested after storing, so without a chosen curve the settings are still kept, but no surface is
  // shown.
  if (ChosenPosition() < 0) return;
  const std::uint16_t code = Calculus.ShowSurfaceOfRevolution(ChosenRecord());
  if (code != 0) Calculus.MessageById(code);
}

void TSurfDlg::Command(int id) {
  // The axis buttons are tried first; when one has changed Axis, the three edits are rewritten
  // from it.
  if (AxisButton(id, Axis)) {
    ShowAxis();
    return;
  }
  switch (id) {
    case kCmViewSurface: CmViewSurface(); break;
    case kCmViewArc:
      Calculus.Layers().SetBaseValid(false);
      Calculus.Invalidate();
      break;
    default: break;
  }
}
