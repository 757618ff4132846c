/*
 * Lets the user edit the axis, tick, label and grid settings of a window in a dialog that is kept
 * between uses. SetupWindow fills the controls from the window's fields; Apply runs ReadControls,
 * which checks the entries one by one, so a refused one does not hold up the rest, and reports
 * whether the picture needs redrawing. ShowDecimals and ShowIntervals write the settings in force
 * back into their fields. TGridWin owns the dialog: it creates it on first request, and Cancel
 * merely hides it.
 */
#include "canvas/GridDialog.h"

#include <array>
#include <cmath>

#include "canvas/TGridWin.h"
#include "canvas/TQUIWing.h"
#include "math/NumberFormat.h"
#include "platform/DcTypes.h"
#include "shell/AskInt.h"

namespace {

constexpr int kLongFieldChars = 19;  // interval, mark size and sector count
constexpr int kShortFieldChars = 8;  // frequency and decimals
constexpr long double kSmallest = 1e-16L;
constexpr long double kMinMarkPercent = 0.2L;
constexpr long double kMaxMarkPercent = 98.0L;
constexpr long double kPercent = 100.0L;
constexpr int kArrowNumerator = 7;
constexpr int kArrowDenominator = 10;
constexpr int kMaxEvery = 98;
constexpr int kMinSectors = 4;
constexpr int kMaxSectors = 100;
constexpr int kMinSuffixChar = 33;
constexpr int kMaxSuffixChar = 255;
constexpr char kOriginMark = '@';

struct KindRadio {
  int id;
  std::int16_t kind;
};
// Pairs each radio button with its AxesKind value; ReadControls takes the first checked one and
// falls back to 0 when none is.
constexpr std::array<KindRadio, 4> kKindRadios{
    {{kIdGridBoth, 3}, {kIdGridKindX, 1}, {kIdGridKindY, 2}, {kIdGridPolar, 4}}};

struct StyleCheck {
  int id;
  std::int16_t bit;
};
// Each check box stands for one bit of GridStyle: the first quadrant box with the dotted box gives
// 1 + 64 = 65.
constexpr std::array<StyleCheck, 7> kStyleChecks{{{kIdGridQuadrantI, 1},
                                                  {kIdGridQuadrantI + 1, 2},
                                                  {kIdGridQuadrantI + 2, 4},
                                                  {kIdGridQuadrantI + 3, 8},
                                                  {kIdGridRectangular, 16},
                                                  {kIdGridPolarSectors, 32},
                                                  {kIdGridDotted, 64}}};

constexpr std::int16_t kScaleX = 1;
constexpr std::int16_t kScaleY = 2;
// The highest of the three bits, which lets FillControls test it by comparison: ScaleBits 3 is
// both scales on the axes, 5 is the x scale on the frame.
constexpr std::int16_t kScaleFrame = 4;

// Stores `value` through `set` when it differs from `current`; true then.
template <typename T, typename U, typename Set>
bool Store(T current, U value, Set set) {
  const T v = static_cast<T>(value);
  if (current == v) return false;
  set(v);
  return true;
}

}  // namespace

TGridDlg::TGridDlg(platform::Window* parent, TQUIWing* window) : TDlg(parent, kGridDialogTemplate), window_(window) {}

void TGridDlg::SetupWindow() {
  TDlg::SetupWindow();
  // Must be known before FillControls, which expresses the mark size as a percentage of this
  // width.
  screenWidth_ = platform::ScreenCaps().horzRes;
  for (int id : {kIdGridMarkSize, kIdGridIntervalX, kIdGridIntervalY, kIdGridSectors})
    SetTextLimit(id, kLongFieldChars);
  for (int id : {kIdGridDecimalsX, kIdGridDecimalsY, kIdGridEveryX, kIdGridEveryY}) SetTextLimit(id, kShortFieldChars);
  FillControls();
  ShowDecimals();
  ShowIntervals();
}

void TGridDlg::FillControls() {
  const TQUIWing& w = *window_;
  SetCheck(kIdGridAxes, w.AxesShown);
  for (const KindRadio& r : kKindRadios) SetCheck(r.id, w.AxesKind == r.kind);
  SetCheck(kIdGridTicks, w.TickMarks);
  SetCheck(kIdGridArrows, w.AxisArrows);
  SetCheck(kIdGridDots, w.GridDots);
  SetCheck(kIdGridNames, w.AxisNamesShown);
  SetCheck(kIdGridScaleX, (w.ScaleBits & kScaleX) != 0);
  SetCheck(kIdGridScaleY, (w.ScaleBits & kScaleY) != 0);
  SetCheck(kIdGridPiX, w.PiLabels[0]);
  SetCheck(kIdGridPiY, w.PiLabels[1]);
  SetCheck(kIdGridOnAxes, w.ScaleBits < kScaleFrame);
  SetCheck(kIdGridOnFrame, w.ScaleBits >= kScaleFrame);
  for (const StyleCheck& c : kStyleChecks) SetCheck(c.id, (w.GridStyle & c.bit) != 0);
  SetText(kIdGridEveryX, std::to_string(w.LabelEvery[0]));
  SetText(kIdGridEveryY, std::to_string(w.LabelEvery[1]));
  SetText(kIdGridSectors, std::to_string(w.PolarSectors));
  // A mark of 15 pixels on a screen 1000 wide shows as 1.5; a width of 0 gives 0 instead of a
  // division by zero.
  const long double percent = screenWidth_ > 0 ? kPercent * w.MarkSize / screenWidth_ : 0;
  SetText(kIdGridMarkSize, FormatLd(percent, 3, 1));
}

void TGridDlg::ShowDecimals() {
  for (int axis = 0; axis < 2; ++axis) {
    const int code = window_->LabelDecimals[axis];
    // One number carries two facts: the decimals, and kSuffixDecimalsCode added when labels take a
    // suffix. The remainder recovers the decimals and the origin mark shows the suffix; the suffix
    // character itself is not shown.
    std::string text = std::to_string(code % TQUIWing::kSuffixDecimalsCode);
    if (code > TQUIWing::kMaxLabelDecimals) text += kOriginMark;
    SetText(axis == 0 ? kIdGridDecimalsX : kIdGridDecimalsY, text);
  }
}

void TGridDlg::ShowIntervals() {
  std::string x = FormatLd(window_->TickInterval.x, 8, 6);
  // A trailing '@' in the x interval field stands for OriginLabel, and ReadInterval takes it off
  // again.
  if (window_->OriginLabel) x += kOriginMark;
  SetText(kIdGridIntervalX, x);
  SetText(kIdGridIntervalY, FormatLd(window_->TickInterval.y, 8, 6));
}

// Evaluates the field as a constant expression. An evaluation error is reported by message, while
// a value not above kSmallest is refused silently. The origin flag is set before the evaluation,
// so the caller gets it even when the interval is refused.
bool TGridDlg::ReadInterval(int id, bool lookForOrigin, long double& value, bool& origin) {
  std::string text = GetText(id).substr(0, kLongFieldChars);
  if (lookForOrigin) {
    const std::size_t at = text.find(kOriginMark);
    origin = at != std::string::npos;
    // The mark and what follows it are cut off before the evaluation, as they are not part of the
    // expression.
    if (origin) text.resize(at);
  }
  const std::uint16_t code = window_->EvalConstant(text, value);
  if (code != 0) {
    window_->MessageById(code);
    return false;
  }
  return value > kSmallest;
}

// Accepts "2", "2@" or "2@176": the last gives suffix 176 and code 2 + kSuffixDecimalsCode, while
// "2@" leaves the suffix as passed in. A suffix in range is taken over even when the decimals are
// then refused; code is written only on success.
bool TGridDlg::ReadDecimals(int id, bool takeSuffix, std::int16_t& code, std::int16_t& suffix) {
  std::string text = GetText(id).substr(0, kShortFieldChars);
  const std::size_t at = text.find(kOriginMark);
  const bool withSuffix = at != std::string::npos;
  if (withSuffix) {
    if (takeSuffix) {
      const std::int32_t n = ParseLeadingInt(std::string_view(text).substr(at + 1));
      if (n >= kMinSuffixChar && n <= kMaxSuffixChar) suffix = static_cast<std::int16_t>(n);
    }
    text.resize(at);
  }
  const std::int32_t d = ParseLeadingInt(text);
  if (d < 0 || d > TQUIWing::kMaxLabelDecimals) return false;
  code = static_cast<std::int16_t>(d + (withSuffix ? TQUIWing::kSuffixDecimalsCode : 0));
  return true;
}

bool TGridDlg::ReadControls() {
  TQUIWing& w = *window_;
  bool redraw = false;

  const bool shown = Checked(kIdGridAxes);
  std::int16_t kind = 0;
  for (const KindRadio& r : kKindRadios) {
    if (Checked(r.id)) {
      kind = r.kind;
      break;
    }
  }
  const bool shownChanged = Store(w.AxesShown, shown);
  const bool kindChanged = Store(w.AxesKind, kind);
  // Switching the axes on matters only if a kind is chosen, switching them off always does, and a
  // new kind matters only while they are shown.
  redraw |= (shownChanged && (!shown || kind != 0)) || (kindChanged && shown);

  redraw |= Store(w.TickMarks, Checked(kIdGridTicks));

  long double interval = 0;
  bool origin = w.OriginLabel;
  // Differences up to kSmallest count as no change. ReadInterval must come first in the condition
  // because it fills in interval.
  if (ReadInterval(kIdGridIntervalX, true, interval, origin) && std::fabs(interval - w.TickInterval.x) > kSmallest) {
    w.TickInterval.x = interval;
    // A new interval calls for a redraw only while tick marks are drawn.
    redraw |= w.TickMarks;
  }
  redraw |= Store(w.OriginLabel, origin);
  bool unused = false;
  if (ReadInterval(kIdGridIntervalY, false, interval, unused) && std::fabs(interval - w.TickInterval.y) > kSmallest) {
    w.TickInterval.y = interval;
    redraw |= w.TickMarks;
  }

  std::int16_t scale = 0;
  if (Checked(kIdGridScaleX)) scale |= kScaleX;
  if (Checked(kIdGridScaleY)) scale |= kScaleY;
  if (Checked(kIdGridOnFrame)) scale |= kScaleFrame;
  redraw |= Store(w.ScaleBits, scale);
  const bool xLabels = (w.ScaleBits & kScaleX) != 0;
  const bool yLabels = (w.ScaleBits & kScaleY) != 0;
  redraw |= Store(w.PiLabels[0], Checked(kIdGridPiX)) && xLabels;
  redraw |= Store(w.PiLabels[1], Checked(kIdGridPiY)) && yLabels;

  const int everyIds[2] = {kIdGridEveryX, kIdGridEveryY};
  const bool labelsOn[2] = {xLabels, yLabels};
  for (int axis = 0; axis < 2; ++axis) {
    const std::int32_t n = ParseLeadingInt(GetText(everyIds[axis]).substr(0, kShortFieldChars));
    // Frequencies outside 1..98 are ignored and the old one stays. A change is visible only with
    // tick marks on and labels on that axis.
    if (n > 0 && n <= kMaxEvery) redraw |= Store(w.LabelEvery[axis], n) && w.TickMarks && labelsOn[axis];
  }

  long double percent = 0;
  const std::string markText = GetText(kIdGridMarkSize).substr(0, kLongFieldChars);
  const std::uint16_t markCode = w.EvalConstant(markText, percent);
  if (markCode != 0) {
    w.MessageById(markCode);
  } else if (percent > kMinMarkPercent && percent < kMaxMarkPercent) {
    // The field holds a percentage of the screen width, so 1.5 on 1000 pixels gives 15. The limits
    // themselves are excluded: exactly 0.2 or 98 changes nothing.
    const std::int32_t size = RoundToInt(percent * 0.01L * screenWidth_);
    redraw |= Store(w.MarkSize, size) && w.TickMarks;
    // Arrows follow the marks at seven tenths of their size, rounded down: a mark of 15 gives 10.
    w.ArrowSize = static_cast<std::int16_t>(w.MarkSize * kArrowNumerator / kArrowDenominator);
  }

  redraw |= Store(w.AxisArrows, Checked(kIdGridArrows)) && w.AxesShown;
  redraw |= Store(w.GridDots, Checked(kIdGridDots));
  std::int16_t style = 0;
  for (const StyleCheck& c : kStyleChecks)
    if (Checked(c.id)) style |= c.bit;
  redraw |= Store(w.GridStyle, style);
  redraw |= Store(w.AxisNamesShown, Checked(kIdGridNames)) && w.AxesShown;

  // Starts from the present character, so a field without a suffix number keeps it. Only the x
  // field may change it; the y field's '@' merely turns the suffix on for its own axis.
  std::int16_t suffix = w.LabelSuffixChar;
  std::int16_t code = 0;
  if (ReadDecimals(kIdGridDecimalsX, true, code, suffix)) redraw |= Store(w.LabelDecimals[0], code);
  if (ReadDecimals(kIdGridDecimalsY, false, code, suffix)) redraw |= Store(w.LabelDecimals[1], code);
  redraw |= Store(w.LabelSuffixChar, suffix);
  // Rewrites the fields from the window, which removes a typed suffix number and replaces refused
  // decimals.
  ShowDecimals();

  const std::int32_t sectors = ParseLeadingInt(GetText(kIdGridSectors).substr(0, kLongFieldChars));
  if (sectors >= kMinSectors && sectors <= kMaxSectors) redraw |= Store(w.PolarSectors, sectors);
  return redraw;
}

void TGridDlg::CmApply() {
  // ReadControls must run whatever its result, since a setting can change without affecting the
  // picture; the window is told to apply the settings only when it does.
  if (ReadControls()) window_->ApplyGridSettings();
  ShowIntervals();
}

void TGridDlg::Command(int id) {
  if (id == kIdGridApply) CmApply();
}

// The dialog object and its controls survive. FillControls runs only in SetupWindow, so edits that
// were not applied are still there when the dialog is shown again, apart from intervals and
// decimals.
void TGridDlg::CmCancel() {
  Hidden = true;
  HideDialog();
}

// ------------------------------------------------------------ the window

void TGridWin::ShowGridDialog() {
  if (GridDialog == nullptr) {
    auto dialog = std::make_unique<TGridDlg>(this, this);
    // Ownership passes to GridDialog only after a successful Create; on failure the pointer stays
    // null and the next request tries again.
    if (!dialog->Create()) return;
    GridDialog = std::move(dialog);
  } else {
    // The painting may have changed intervals and decimals meanwhile.
    GridDialog->ShowDecimals();
    GridDialog->ShowIntervals();
  }
  GridDialog->Hidden = false;
  GridDialog->Show();
  GridDialog->BringToFront();
}

void TGridWin::DestroyGridDialog() {
  if (GridDialog == nullptr) return;
  // The window goes before its object; the null pointer left by reset makes ShowGridDialog build a
  // new dialog.
  GridDialog->DestroyWindow();
  GridDialog.reset();
}
