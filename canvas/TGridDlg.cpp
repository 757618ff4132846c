/*
 * Shows the axis, grid and label settings of a plot window in a dialog and takes the user's
 * changes back. SetupWindow fills the controls from the window; Apply runs ReadControls, which
 * stores each changed setting through its setter and reports whether the plot needs redrawing.
 * Entries that cannot be used leave the old setting in place, and the number fields with a special
 * notation are rewritten afterwards to show what is really stored. Cancel only hides the dialog
 * and undoes nothing.
 */
#include "canvas/TGridDlg.h"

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
// Serves both as the bound an interval must exceed and as the difference below which two intervals
// count as equal.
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
constexpr std::array<KindRadio, 4> kKindRadios{
    {{kIdGridBoth, 3}, {kIdGridKindX, 1}, {kIdGridKindY, 2}, {kIdGridPolar, 4}}};

struct StyleCheck {
  int id;
  std::int16_t bit;
};
// The bits are combined into one style value, so they must stay distinct. The first four rely on
// the quadrant check boxes having consecutive ids.
constexpr std::array<StyleCheck, 7> kStyleChecks{{{kIdGridQuadrantI, 1},
                                                  {kIdGridQuadrantI + 1, 2},
                                                  {kIdGridQuadrantI + 2, 4},
                                                  {kIdGridQuadrantI + 3, 8},
                                                  {kIdGridRectangular, 16},
                                                  {kIdGridPolarSectors, 32},
                                                  {kIdGridDotted, 64}}};

constexpr std::int16_t kScaleX = 1;
constexpr std::int16_t kScaleY = 2;
constexpr std::int16_t kScaleFrame = 4;

// Stores `value` through `set` when it differs from `current`; true then.
template <typename T, typename U, typename Set>
bool Store(T current, U value, Set set) {
  // Converted before the comparison, so that the value compared is exactly the one the setter
  // receives.
  const T v = static_cast<T>(value);
  if (current == v) return false;
  set(v);
  return true;
}

}  // namespace

TGridDlg::TGridDlg(platform::Window* parent, TQUIWing* window) : TDlg(parent, kGridDialogTemplate), window_(window) {}

void TGridDlg::SetupWindow() {
  TDlg::SetupWindow();
  // Mark sizes are shown as a percentage of this width, so it has to be known before FillControls
  // runs.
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
  SetCheck(kIdGridAxes, w.Axes().Shown());
  for (const KindRadio& r : kKindRadios) SetCheck(r.id, w.Axes().Kind() == r.kind);
  SetCheck(kIdGridTicks, w.Axes().TickMarks());
  SetCheck(kIdGridArrows, w.Axes().Arrows());
  SetCheck(kIdGridDots, w.Grid().Dots());
  SetCheck(kIdGridNames, w.Axes().NamesShown());
  SetCheck(kIdGridScaleX, (w.Labels().ScaleBits() & kScaleX) != 0);
  SetCheck(kIdGridScaleY, (w.Labels().ScaleBits() & kScaleY) != 0);
  SetCheck(kIdGridPiX, w.Labels().InPi(0));
  SetCheck(kIdGridPiY, w.Labels().InPi(1));
  // The frame bit is the highest of the three, so comparing with it is the same as testing it.
  SetCheck(kIdGridOnAxes, w.Labels().ScaleBits() < kScaleFrame);
  SetCheck(kIdGridOnFrame, w.Labels().ScaleBits() >= kScaleFrame);
  for (const StyleCheck& c : kStyleChecks) SetCheck(c.id, (w.Grid().Style() & c.bit) != 0);
  SetText(kIdGridEveryX, std::to_string(w.Labels().Every(0)));
  SetText(kIdGridEveryY, std::to_string(w.Labels().Every(1)));
  SetText(kIdGridSectors, std::to_string(w.Grid().PolarSectors()));
  const long double percent = screenWidth_ > 0 ? kPercent * w.Axes().MarkSize() / screenWidth_ : 0;
  SetText(kIdGridMarkSize, FormatLd(percent, 3, 1));
}

void TGridDlg::ShowDecimals() {
  for (int axis = 0; axis < 2; ++axis) {
    const int code = window_->Labels().Decimals(axis);
    // One number holds both the decimals and the wish for a suffix: kSuffixDecimalsCode is added
    // for the suffix, and the remainder gives the decimals back. That constant plus 2 shows as
    // "2@".
    std::string text = std::to_string(code % TQUIWing::kSuffixDecimalsCode);
    if (code > TQUIWing::kMaxLabelDecimals) text += kOriginMark;
    SetText(axis == 0 ? kIdGridDecimalsX : kIdGridDecimalsY, text);
  }
}

void TGridDlg::ShowIntervals() {
  std::string x = FormatLd(window_->Axes().TickInterval().x, 8, 6);
  // In this field the mark stands for the origin label, not for a suffix as in the decimals
  // fields.
  if (window_->Axes().OriginLabel()) x += kOriginMark;
  SetText(kIdGridIntervalX, x);
  SetText(kIdGridIntervalY, FormatLd(window_->Axes().TickInterval().y, 8, 6));
}

bool TGridDlg::ReadInterval(int id, bool lookForOrigin, long double& value, bool& origin) {
  std::string text = GetText(id).substr(0, kLongFieldChars);
  if (lookForOrigin) {
    // The mark is cut off before evaluation, since it is no part of the expression. `origin` is
    // set even when the evaluation then fails.
    const std::size_t at = text.find(kOriginMark);
    origin = at != std::string::npos;
    if (origin) text.resize(at);
  }
  const std::uint16_t code = window_->EvalConstant(text, value);
  if (code != 0) {
    window_->MessageById(code);
    return false;
  }
  // Zero and negative intervals are refused without a message; only evaluation errors show one.
  return value > kSmallest;
}

bool TGridDlg::ReadDecimals(int id, bool takeSuffix, std::int16_t& code, std::int16_t& suffix) {
  std::string text = GetText(id).substr(0, kShortFieldChars);
  const std::size_t at = text.find(kOriginMark);
  const bool withSuffix = at != std::string::npos;
  if (withSuffix) {
    if (takeSuffix) {
      // "2@176" asks for 2 decimals and character 176 as the suffix. A number outside 33 to 255
      // keeps the previous character.
      const std::int32_t n = ParseLeadingInt(std::string_view(text).substr(at + 1));
      if (n >= kMinSuffixChar && n <= kMaxSuffixChar) suffix = static_cast<std::int16_t>(n);
    }
    text.resize(at);
  }
  const std::int32_t d = ParseLeadingInt(text);
  // `code` is untouched on refusal, though a suffix read above has already been passed back.
  if (d < 0 || d > TQUIWing::kMaxLabelDecimals) return false;
  code = static_cast<std::int16_t>(d + (withSuffix ? TQUIWing::kSuffixDecimalsCode : 0));
  return true;
}

bool TGridDlg::ReadControls() {
  TQUIWing& w = *window_;
  bool redraw = false;

  const bool shown = Checked(kIdGridAxes);
  // Stays 0 when no radio button is checked.
  std::int16_t kind = 0;
  for (const KindRadio& r : kKindRadios) {
    if (Checked(r.id)) {
      kind = r.kind;
      break;
    }
  }
  // Both are stored before the results are combined; within one condition, short-circuiting could
  // skip the second setter.
  const bool shownChanged = Store(w.Axes().Shown(), shown, [&](auto v) { w.Axes().SetShown(v); });
  const bool kindChanged = Store(w.Axes().Kind(), kind, [&](auto v) { w.Axes().SetKind(v); });
  // Showing the axes matters only if a kind is chosen, and a change of kind only while they are
  // shown.
  redraw |= (shownChanged && (!shown || kind != 0)) || (kindChanged && shown);

  // The |= evaluates its right side even when `redraw` is already true; a || would skip the
  // setter.
  redraw |= Store(w.Axes().TickMarks(), Checked(kIdGridTicks), [&](auto v) { w.Axes().SetTickMarks(v); });

  long double interval = 0;
  bool origin = w.Axes().OriginLabel();
  if (ReadInterval(kIdGridIntervalX, true, interval, origin) && std::fabs(interval - w.Axes().TickInterval().x) > kSmallest) {
    w.Axes().SetTickInterval({interval, w.Axes().TickInterval().y});
    // Tick marks were stored just above, so this asks for the new state: a new interval is visible
    // only with them on.
    redraw |= w.Axes().TickMarks();
  }
  redraw |= Store(w.Axes().OriginLabel(), origin, [&](auto v) { w.Axes().SetOriginLabel(v); });
  // The vertical interval has no origin mark; this only fills the parameter.
  bool unused = false;
  if (ReadInterval(kIdGridIntervalY, false, interval, unused) && std::fabs(interval - w.Axes().TickInterval().y) > kSmallest) {
    w.Axes().SetTickInterval({w.Axes().TickInterval().x, interval});
    redraw |= w.Axes().TickMarks();
  }

  std::int16_t scale = 0;
  if (Checked(kIdGridScaleX)) scale |= kScaleX;
  if (Checked(kIdGridScaleY)) scale |= kScaleY;
  if (Checked(kIdGridOnFrame)) scale |= kScaleFrame;
  redraw |= Store(w.Labels().ScaleBits(), scale, [&](auto v) { w.Labels().SetScaleBits(v); });
  // Read back after the store, so the tests below follow the new label choice.
  const bool xLabels = (w.Labels().ScaleBits() & kScaleX) != 0;
  const bool yLabels = (w.Labels().ScaleBits() & kScaleY) != 0;
  // Store comes first in the condition, so the setting is kept even while the labels are off; only
  // the redraw depends on them.
  redraw |= Store(w.Labels().InPi(0), Checked(kIdGridPiX), [&](auto v) { w.Labels().SetInPi(0, v); }) && xLabels;
  redraw |= Store(w.Labels().InPi(1), Checked(kIdGridPiY), [&](auto v) { w.Labels().SetInPi(1, v); }) && yLabels;

  const int everyIds[2] = {kIdGridEveryX, kIdGridEveryY};
  const bool labelsOn[2] = {xLabels, yLabels};
  for (int axis = 0; axis < 2; ++axis) {
    const std::int32_t n = ParseLeadingInt(GetText(everyIds[axis]).substr(0, kShortFieldChars));
    // Accepts 1 to 98; any other entry keeps the old step.
    if (n > 0 && n <= kMaxEvery) redraw |= Store(w.Labels().Every(axis), n, [&](auto v) { w.Labels().SetEvery(axis, v); }) && w.Axes().TickMarks() && labelsOn[axis];
  }

  long double percent = 0;
  const std::string markText = GetText(kIdGridMarkSize).substr(0, kLongFieldChars);
  const std::uint16_t markCode = w.EvalConstant(markText, percent);
  if (markCode != 0) {
    w.MessageById(markCode);
  } else if (percent > kMinMarkPercent && percent < kMaxMarkPercent) {
    // 1 percent of a screen 1920 pixels wide is 19.2, stored as 19.
    const std::int32_t size = RoundToInt(percent * 0.01L * screenWidth_);
    redraw |= Store(w.Axes().MarkSize(), size, [&](auto v) { w.Axes().SetMarkSize(v); }) && w.Axes().TickMarks();
    // Arrows follow the mark size at 7/10 in integer arithmetic: 19 gives 13.
    w.Axes().SetArrowSize(static_cast<std::int16_t>(w.Axes().MarkSize() * kArrowNumerator / kArrowDenominator));
  }

  redraw |= Store(w.Axes().Arrows(), Checked(kIdGridArrows), [&](auto v) { w.Axes().SetArrows(v); }) && w.Axes().Shown();
  redraw |= Store(w.Grid().Dots(), Checked(kIdGridDots), [&](auto v) { w.Grid().SetDots(v); });
  std::int16_t style = 0;
  for (const StyleCheck& c : kStyleChecks)
    if (Checked(c.id)) style |= c.bit;
  redraw |= Store(w.Grid().Style(), style, [&](auto v) { w.Grid().SetStyle(v); });
  redraw |= Store(w.Axes().NamesShown(), Checked(kIdGridNames), [&](auto v) { w.Axes().SetNamesShown(v); }) && w.Axes().Shown();

  // Starts from the current character, so a field without a usable suffix number changes nothing.
  std::int16_t suffix = w.Labels().SuffixChar();
  std::int16_t code = 0;
  if (ReadDecimals(kIdGridDecimalsX, true, code, suffix)) redraw |= Store(w.Labels().Decimals(0), code, [&](auto v) { w.Labels().SetDecimals(0, v); });
  // Only the x field may set the suffix character, which both axes share.
  if (ReadDecimals(kIdGridDecimalsY, false, code, suffix)) redraw |= Store(w.Labels().Decimals(1), code, [&](auto v) { w.Labels().SetDecimals(1, v); });
  redraw |= Store(w.Labels().SuffixChar(), suffix, [&](auto v) { w.Labels().SetSuffixChar(v); });
  // Rewrites the fields from the stored codes, so refused entries and typed suffix numbers
  // disappear.
  ShowDecimals();

  const std::int32_t sectors = ParseLeadingInt(GetText(kIdGridSectors).substr(0, kLongFieldChars));
  if (sectors >= kMinSectors && sectors <= kMaxSectors) redraw |= Store(w.Grid().PolarSectors(), sectors, [&](auto v) { w.Grid().SetPolarSectors(v); });
  return redraw;
}

void TGridDlg::CmApply() {
  // Settings are already stored at this point; the window is called only when the change can be
  // seen.
  if (ReadControls()) window_->ApplyGridSettings();
  ShowIntervals();
}

void TGridDlg::Command(int id) {
  if (id == kIdGridApply) CmApply();
}

void TGridDlg::CmCancel() {
  // The dialog is hidden, not closed, and settings applied earlier remain.
  hidden_ = true;
  HideDialog();
}
