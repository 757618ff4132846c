/*
 * Keeps a parameter's stored value, the thumb of its bar and the text of its value field in step,
 * and plays the parameter as an animation or slide show. The value and its range live in the plot
 * window, and the dialog holds only the slot shown and the play settings. Typed values go to the
 * parameter first and the thumb follows silently, while a user's scroll runs the other way, from
 * thumb to parameter to redraw. Both paths end in PositionChanged, which refreshes the text.
 */
#include "plot/TSlideDlg.h"

#include <cmath>

#include "math/EvalResult.h"
#include "math/NumberFormat.h"
#include "platform/Resources.h"
#include "plot/TPlot1Win.h"

namespace {
constexpr int kStrValueTitle = 345;  // "valor actual de x"
constexpr std::size_t kTitleLetterAt = 16;
constexpr std::size_t kValueTextLimit = 255;
constexpr std::size_t kRangeTextLimit = 30;
constexpr std::size_t kCountTextLimit = 10;
constexpr std::size_t kStopTextLimit = 120;
constexpr std::int16_t kFewestSlides = 3;
constexpr std::int16_t kMostSlides = 200;
constexpr int kMsgNotUnderstood = 1;
constexpr long double kTinyWidth = 1e-16L;
constexpr int kLetterCount = 23;  // A..W
}  // namespace

// ------------------------------------------------------------- TParamBar

TParamBar::TParamBar(TPlot1Win& win, TSlideDlg& dialog, int index) : index_(index), win_(win), dialog_(dialog) {}

void TParamBar::SetPosition(int position) {
  dialog_.ScrollSetPosition(TSlideDlg::kIdBar, position);
  PositionChanged();
}

void TParamBar::ShowPosition(int position) {
  // Thumb positions are whole steps, so without this flag PositionChanged would round the
  // parameter to the nearest step.
  silent_ = true;
  SetPosition(position);
  silent_ = false;
}

void TParamBar::Moved() { PositionChanged(); }

// Over a range of 0 to 10 with 100 steps, thumb 25 writes 2.5. The text is formatted from the
// stored value, not from the thumb, so it is right in silent moves too.
void TParamBar::PositionChanged() {
  const long double min = win_.ParamMin()[index_].re;
  const long double step = (win_.ParamMax()[index_].re - min) / win_.Animation().SliderStepCount();
  if (!silent_ && !initialising_) {
    win_.Interp().VariableSlot(index_).re = dialog_.ScrollPosition(TSlideDlg::kIdBar) * step + min;
    win_.RedrawTraces(index_);
  }
  dialog_.SetText(TSlideDlg::kIdValue, dialog_.FormatValue(win_.Interp().VariableSlot(index_).re));
  dialog_.MakeActive();
  win_.Document().SetModified(true);
}

// ------------------------------------------------------------- TSlideDlg

TSlideDlg::TSlideDlg(TPlot1Win& win, std::string templateName, int index)
    : TDlg(&win, std::move(templateName)),
      win_(win),
      slot_(static_cast<std::int16_t>(index >= kCombinedIndex ? 1 : index)),
      combined_(index >= kCombinedIndex) {
  // Slot 0 leaves bar_ null, which the other methods test for. The combined dialog starts on slot
  // 1 and so has a bar.
  if (slot_ != 0) bar_ = std::make_unique<TParamBar>(win, *this, slot_);
}

TSlideDlg::~TSlideDlg() = default;

std::string TSlideDlg::FormatValue(long double value) const {
  return FormatLd(value, win_.NumberFormat().Decimals() + 2, win_.NumberFormat().Decimals());
}

void TSlideDlg::MakeActive() {
  if (IsVisible()) BringToFront();
}

void TSlideDlg::SetupWindow() {
  TDlg::SetupWindow();
  ShowValue();
}

void TSlideDlg::SetTitle() {
  std::string title = platform::LoadString(kStrValueTitle);
  // Slot 0 gives '@', slot 3 gives 'C'. A title too short to hold the letter stays unchanged.
  if (title.size() > kTitleLetterAt) title[kTitleLetterAt] = static_cast<char>('@' + slot_);
  SetCaption(title);
}

void TSlideDlg::ShowValue() {
  SetRange();
  SetTitle();
  SetCheck(kIdCheck, 0);
  SetText(kIdSecond, slot_ == 0 ? std::string() : std::to_string(frameCount_));
  if (combined_) {
    ComboClear(kIdLetters);
    for (int k = 0; k < kLetterCount; ++k) ComboAdd(kIdLetters, std::string(1, static_cast<char>('A' + k)));
    ComboSetSelIndex(kIdLetters, 0);
  }
  if (bar_) bar_->EndInitialising();
}

int TSlideDlg::ThumbPosition() const {
  const long double min = win_.ParamMin()[slot_].re;
  long double width = win_.ParamMax()[slot_].re - min;
  // A range of no width puts the thumb as if it were one wide.
  if (std::fabs(width) < kTinyWidth) width = 1.0L;
  // With a range of -2 to 2, 100 steps and a value of 1, this gives 3 * 100 / 4 = 75.
  return RoundToInt((win_.Interp().VariableSlot(slot_).re - min) * win_.Animation().SliderStepCount() / width);
}

void TSlideDlg::SetRange() {
  if (slot_ == 0 || !bar_) return;
  ScrollSetRange(kIdBar, 0, win_.Animation().SliderSteps());
  ScrollSetSteps(kIdBar, 1, win_.Animation().SliderPage());
  bar_->ShowPosition(ThumbPosition());
}

void TSlideDlg::SetParameter() {
  if (slot_ == 0 || !bar_) {
    SetText(kIdValue, FormatValue(win_.Interp().VariableSlot(0).re));
    MakeActive();
    return;
  }
  bar_->ShowPosition(ThumbPosition());
}

// Text that can't be evaluated changes nothing but brings up a message.
void TSlideDlg::CmOk() {
  const std::string text = GetText(kIdValue).substr(0, kValueTextLimit);
  long double v = 0;
  if (!EvalSucceeded(win_.EvalConstant(text, v))) {
    win_.MessageById(kMsgNotUnderstood);
    return;
  }
  if (slot_ > 0) {
    // The range widens to take the value; it never narrows here.
    if (v < win_.ParamMin()[slot_].re) win_.ParamMin()[slot_].re = v;
    if (v > win_.ParamMax()[slot_].re) win_.ParamMax()[slot_].re = v;
  }
  win_.Interp().VariableSlot(slot_).re = v;
  if (bar_) {
    bar_->ShowPosition(ThumbPosition());
  }
  win_.RedrawTraces(slot_);
  // Moving the thumb has overwritten the field with the formatted number; this puts the user's own
  // expression back.
  SetText(kIdValue, text);
  MakeActive();
}

void TSlideDlg::CmSelectParameter() {
  if (!combined_ || slot_ == 0 || !bar_) return;
  const int chosen = ComboSelIndex(kIdLetters) + 1;
  if (chosen < 1 || chosen == slot_) return;
  slot_ = static_cast<std::int16_t>(chosen);
  // The bar keeps its own index, which must change along with slot_ before SetParameter, or the
  // text would show the previous letter's value.
  bar_->SetIndex(chosen);
  SetParameter();
  SetTitle();
}

void TSlideDlg::SetRangeEnd(bool upper) {
  if (slot_ == 0 || !bar_) return;
  long double v = 0;
  if (!EvalSucceeded(win_.EvalConstant(GetText(kIdValue).substr(0, kRangeTextLimit), v))) return;
  long double& min = win_.ParamMin()[slot_].re;
  long double& max = win_.ParamMax()[slot_].re;
  // The range may not become empty or inverted.
  if (upper ? !(min + kTinyWidth <= v) : !(v + kTinyWidth <= max)) return;
  (upper ? max : min) = v;
  win_.Interp().VariableSlot(slot_).re = v;
  // Not silent: once set up, the bar rewrites the parameter from the thumb at that end and redraws
  // the traces, so no separate redraw is needed.
  bar_->SetPosition(upper ? win_.Animation().SliderSteps() : 0);
  MakeActive();
}

bool TSlideDlg::IsAutoShow() const { return slot_ >= 1 && GetCheck(kIdCheck) == 1; }

// A count of 3 to 200 is stored as 2 to 199 steps. On failure the evaluator's code serves as the
// message number and frameCount_ keeps its old value.
bool TSlideDlg::ReadFrameCount() {
  std::int16_t count = 0;
  const std::uint16_t code =
      win_.Interp().EvalShortInRange(GetText(kIdSecond).substr(0, kCountTextLimit), kFewestSlides, kMostSlides, count);
  if (code != 0) {
    win_.MessageById(code);
    return false;
  }
  // N slides are N - 1 steps.
  frameCount_ = static_cast<std::int16_t>(count - 1);
  return true;
}

void TSlideDlg::ReadStopValue() {
  // Cleared first, so an unticked box or unreadable text means playing without a stop value.
  stopAtValue_ = false;
  if (slot_ >= 1 || GetCheck(kIdCheck) != 1) return;
  long double v = 0;
  if (!EvalSucceeded(win_.EvalConstant(GetText(kIdSecond).substr(0, kStopTextLimit), v))) {
    win_.MessageById(kMsgNotUnderstood);
    return;
  }
  stopValue_ = v;
  stopAtValue_ = true;
}

void TSlideDlg::Play(bool backAndForth) {
  const bool autoShow = IsAutoShow();
  // Read before hiding, so a bad count leaves the dialog open for correction.
  if (autoShow && !ReadFrameCount()) return;
  Hide();
  if (autoShow) {
    win_.StepParameterFrames(slot_, backAndForth, frameCount_);
  } else if (backAndForth) {
    win_.AnimateParameter(slot_, true);
  } else {
    // Only the '@' dialog runs in real time.
    win_.Animation().SetTimeMode(slot_ == 0);
    ReadStopValue();
    win_.AnimateParameter(slot_, false, stopAtValue_, stopValue_);
  }
  Show();
  // Playing may have moved the parameter, so the thumb and text are brought up to date.
  SetParameter();
}

void TSlideDlg::Command(int id) {
  switch (id) {
    case kIdDefI: CmDefI(); break;
    case kIdDefD: CmDefD(); break;
    case kIdAutoReverse: CmAutoReverse(); break;
    case kIdAutoCycle: CmAutoCycle(); break;
    default: break;
  }
}

void TSlideDlg::Notify(int id, platform::ControlEvent event) {
  if (id == kIdLetters && event == platform::ControlEvent::SelectionChanged) CmSelectParameter();
  if (id == kIdBar && event == platform::ControlEvent::Scrolled && bar_) bar_->Moved();
}
