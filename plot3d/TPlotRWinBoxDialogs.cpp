// The two box dialogs of a 3D window: the box of one record, fixed by the
// user or following the record, and the ends of the axes, locked to typed
// values or following the window's box.
#include <array>
#include <string>

#include "plot/ExmpKind.h"
#include "plot3d/TPlotRWin.h"
#include "shell/TGenBoolDlg.h"

namespace {

constexpr std::uint16_t kMsgInconsistent = 6;  // "datos inconsistentes"
constexpr int kTextLength = 21;                // 20 characters a field
constexpr long double kLeastExtent = 1e-13L;
// Corners closer than this (taxicab) are the same.
constexpr long double kSameCorner = 1e-16L;
// Axis ends closer than this are the same.
constexpr long double kSameEnd = 1e-13L;
constexpr char kAxisLengthTemplate[] = "AXLEN";

// The six fields of the box dialogs: x low, x high, y low, y high, z low,
// z high.
using BoxTexts = std::array<std::string, 6>;

BoxTexts TextsOf(const TPlotRWin& w, LdPoint3 low, LdPoint3 high) {
  return {w.FormatNumber(low.x),  w.FormatNumber(high.x), w.FormatNumber(low.y),
          w.FormatNumber(high.y), w.FormatNumber(low.z),  w.FormatNumber(high.z)};
}

// The corners from the texts in the order the dialog reads them; 0, or the
// code of the first text that does not evaluate or of the first axis whose
// high end is not above its low end (6). What was read stays in the corners.
std::uint16_t ReadCorners(TPlotRWin& w, const BoxTexts& t, LdPoint3& low, LdPoint3& high, bool lowsFirst) {
  low = high = LdPoint3{};
  long double* lows[3] = {&low.x, &low.y, &low.z};
  long double* highs[3] = {&high.x, &high.y, &high.z};
  const auto read = [&](int axis, bool high) {
    return w.EvalConstant(t[static_cast<std::size_t>(2 * axis + (high ? 1 : 0))], high ? *highs[axis] : *lows[axis]);
  };
  if (lowsFirst) {
    for (int k = 0; k < 3; ++k)
      if (const std::uint16_t code = read(k, false); code != 0) return code;
    for (int k = 0; k < 3; ++k)
      if (const std::uint16_t code = read(k, true); code != 0) return code;
    for (int k = 0; k < 3; ++k)
      if (*highs[k] < *lows[k] + kLeastExtent) return kMsgInconsistent;
    return 0;
  }
  for (int k = 0; k < 3; ++k)
    if (const std::uint16_t code = read(k, false); code != 0) return code;
  for (int k = 0; k < 3; ++k) {
    if (const std::uint16_t code = read(k, true); code != 0) return code;
    if (*highs[k] < *lows[k] + kLeastExtent) return kMsgInconsistent;
  }
  return 0;
}

}  // namespace

void TPlotRWin::AutoBox(std::int16_t i) {
  if (!IsValidIndex(i)) return;
  ExmpRec& r = Example(i);
  // Grid surfaces, the traced kinds, and curves, segments and points each
  // have their own words for the option.
  const kind::KindRow& row = kind::KindRowOf(r.kind);
  const bool traced = row.startTrace != kind::StartTrace::None || row.implicitEquation;
  const char* name = r.Is3DSurface(true) ? "AUTOBOXa" : traced ? "AUTOBOXb" : "AUTOBOXc";
  BoxTexts texts = TextsOf(*this, r.boxLow, r.boxHigh);
  std::uint8_t option = exmp::BoxOption(r) != 0 ? 1 : 0;
  std::uint8_t fixed = exmp::ExtentsFromPoints(r) ? 0 : 1;
  const std::uint8_t wasFixed = fixed;
  TGenBoolDlg dialog(this, name, &option, &fixed, kTextLength, &texts[0], &texts[1], &texts[2], &texts[3], &texts[4],
                     &texts[5]);
  if (dialog.Execute() != platform::Dialog::kIdOk) return;
  LdPoint3 low{};
  LdPoint3 high{};
  if (fixed != 0) {
    if (const std::uint16_t code = ReadCorners(*this, texts, low, high, true); code != 0) {
      MessageById(code);
      return;
    }
  }
  bool changed = fixed != wasFixed;
  if (!changed && fixed != 0)
    changed = option != exmp::BoxOption(r) || LdPoint3::TaxicabDistance(low, r.boxLow) > kSameCorner ||
              LdPoint3::TaxicabDistance(high, r.boxHigh) > kSameCorner;
  exmp::ExtentsFromPoints(r) = fixed != 0 ? 0 : 1;
  exmp::BoxOption(r) = option;
  if (!changed) return;
  // An automatic box starts from nothing and follows the record.
  r.boxLow = low;
  r.boxHigh = high;
  if (kind::KindRowOf(r.kind).levelCurves) {
    r.boxLowInit = low;
    r.boxHighInit = high;
  }
  ComputeRecordGeometry(i);
  ComputeExtents();
  SetupView();
  Layers().SetBaseValid(false);
  {
    platform::ClientDc client(*this);
    BlitBackBuffer(*client);
  }
  Document().SetModified(true);
}

void TPlotRWin::CmAxisLength() {
  View3D& v = View3();
  BoxTexts texts = TextsOf(*this, v.AxisLow(), v.AxisHigh());
  TGenDlg dialog(this, kAxisLengthTemplate, kTextLength, &texts[0], &texts[1], &texts[2], &texts[3], &texts[4],
                 &texts[5]);
  // "bloquear" locks; "desbloquear" or closing releases.
  const bool lock = dialog.Execute() == platform::Dialog::kIdOk;
  LdPoint3 low{};
  LdPoint3 high{};
  const std::uint16_t code = ReadCorners(*this, texts, low, high, false);
  if (code != 0 && lock) {
    MessageById(code);
    return;
  }
  if (LdPoint3::Distance(high, v.AxisHigh()) < kSameEnd && LdPoint3::Distance(low, v.AxisLow()) < kSameEnd &&
      lock == v.FixedAxisLength())
    return;
  // Released ends are computed again from the box at the next drawing.
  v.SetAxisEnds(low, high);
  v.SetFixedAxisLength(lock);
  UpdateMenuChecks(false);
  Layers().SetBaseValid(false);
  Invalidate(false);
}
