/*
 * Collects two curves, an x interval, division counts, a section shape and a height, then asks the
 * plot window for the volume or the 3D solid. Both commands start with ReadFields, which checks
 * the input and, on success, also stores the interval and its parameter links in the window.
 * CmVolume additionally writes the shared integration settings before computing; CmShowSolid
 * passes the grid divisions directly.
 */
#include "tools/TSectionDlg.h"

#include "tools/SectionSolid.h"
#include "tools/TPlotAWin.h"

namespace {
constexpr std::uint16_t kCodeInconsistent = 6;  // "datos inconsistentes"
constexpr std::uint16_t kCodeNotPositive = 14;  // "valor positivo?"
constexpr std::uint16_t kCodeOutOfRange = 17;   // "fuera de límites"
constexpr std::uint16_t kCodeSelectTwo = 23;    // "seleccione dos"
constexpr std::int32_t kMaxInt = 2147483647;
}  // namespace

TSectionDlg::TSectionDlg(TPlotAWin& window, std::string templateName, DlgPosition* remembered, const KindList& kinds)
    : T2ComboDlg(window, std::move(templateName), remembered, kinds, kinds), Calculus(window) {}

void TSectionDlg::SetupWindow() {
  T2ComboDlg::SetupWindow();
  const LdRect& box = Calculus.View().Limits();
  SetText(kHeightEdit, "2.0");
  SetText(kLowEdit, Calculus.FormatNumber(box.xmin));
  SetText(kHighEdit, Calculus.FormatNumber(box.xmax));
  SetText(kXSecEdit, "1");
  SetText(kZSecEdit, "40");
  SetText(kCountEdit, std::to_string(Calculus.Tools().Integration().riemannCount));
  SetCheck(kFirstShape, 1);
}

std::uint16_t TSectionDlg::ReadFields(Fields& out) {
  // Both lists are built from the same kinds, so the same record can be picked twice; that is
  // refused like a missing choice.
  if (ChosenPosition() < 0 || ChosenPosition2 < 0 || ChosenRecord() == ChosenRecord2()) return kCodeSelectTwo;
  auto text = [&](int id) { return GetText(id); };
  Fields f;
  std::string low = text(kLowEdit);
  std::string high = text(kHighEdit);
  // From here on a step runs only while code is 0, so the first failure decides the message.
  std::uint16_t code = Calculus.Interp().EvalAssignment(low, f.bounds.x, f.links[0]);
  if (code == 0) code = Calculus.Interp().EvalAssignment(high, f.bounds.y, f.links[1]);
  if (code == 0 && f.bounds.y < f.bounds.x + 1e-13L) code = kCodeInconsistent;
  const std::pair<int, std::int32_t*> counts[] = {
      {kXSecEdit, &f.xSections}, {kZSecEdit, &f.zSections}, {kCountEdit, &f.count}};
  for (const auto& [id, target] : counts)
    if (code == 0) code = Calculus.Interp().EvalIntInRange(text(id), -kMaxInt, kMaxInt, *target);
  if (code == 0 && (f.count < 1 || f.xSections < 1 || f.zSections < 1)) code = kCodeNotPositive;
  // Sections bound one more grid line than their number: 1 by 40 makes 2 * 41 = 82 points, while
  // 100 by 59 makes 101 * 60 = 6060 and is refused. The counts can reach the 32-bit maximum, so
  // both are widened before adding 1 and multiplying.
  if (code == 0 &&
      (static_cast<std::int64_t>(f.xSections) + 1) * (static_cast<std::int64_t>(f.zSections) + 1) > kMaxGridPoints)
    code = kCodeOutOfRange;
  if (code != 0) return code;
  for (int k = 0; k < 6; ++k)
    if (GetCheck(kFirstShape + k) != 0) {
      // Shapes are numbered from 1 in button order; with no button checked the default shape 1
      // stays.
      f.shape = k + 1;
      break;
    }
  f.twoSided = GetCheck(kDoubleCheck) != 0;
  // Kept as text and not evaluated here, so a mistake in the height can only show up in the window
  // call that receives it.
  f.height = text(kHeightEdit);
  // The window is changed only after the checks above have passed.
  Calculus.SetSectionInterval(f.bounds);
  Calculus.SetSectionLinks({f.links[0], f.links[1]});
  out = std::move(f);
  return 0;
}

void TSectionDlg::CmVolume() {
  Fields f;
  std::uint16_t code = ReadFields(f);
  if (code == 0) {
    // A reference to the window's own settings: interval and count stay changed even if the
    // computation then fails, and SetupWindow offers this count when the dialog is next set up.
    IntegrationSettings& s = Calculus.Tools().Integration();
    s.riemannInterval = f.bounds;
    s.riemannCount = f.count;
    code = Calculus.ComputeSectionVolume(ChosenRecord(), ChosenRecord2(), f.shape, f.height, f.twoSided);
  }
  if (code == 0) {
    SetText(kValueText, Calculus.FormatNumber(Calculus.SectionVolume()));
    return;
  }
  // A stop by key is the user's own act, so it brings no message; the old value stays displayed.
  if (code != IntegrationOutcome::kStopKey) Calculus.MessageById(code);
}

void TSectionDlg::CmShowSolid() {
  Fields f;
  std::uint16_t code = ReadFields(f);
  if (code == 0) {
    // The minimum for rounded shapes applies to this copy only; the edit field keeps the typed
    // number.
    std::int32_t across = f.xSections;
    if (f.shape == section::Semicircle || f.shape == section::SemiEllipse)
      across = std::max(across, section::kMinRoundDivisions);
    code = Calculus.ShowSectionSolid(ChosenRecord(), ChosenRecord2(), f.shape, f.height, f.twoSided,
                                     {static_cast<long double>(across), static_cast<long double>(f.zSections)});
  }
  if (code != 0) Calculus.MessageById(code);
}

void TSectionDlg::Command(int id) {
  switch (id) {
    case kCmVolume: CmVolume(); break;
    case kCmShowSolid: CmShowSolid(); break;
    default: break;
  }
}

void TSectionDlg::Notify(int id, platform::ControlEvent event) {
  // The shapes with a height take the height field next.
  if (id >= kFirstShape + 3 && id <= kFirstShape + 5 && GetCheck(id) != 0) {
    // Selecting the text lets typing replace the height at once. The return keeps this
    // notification from the base class.
    SetFocus(kHeightEdit);
    SelectText(kHeightEdit);
    return;
  }
  T2ComboDlg::Notify(id, event);
}
