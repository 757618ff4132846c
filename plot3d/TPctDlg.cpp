/*
 * Edits an angle that the dialog and its scroll bar both hold by reference, so a write by one is
 * seen by the other. A scroll turns the bar's position into an angle; a typed expression sets the
 * angle exactly and moves the bar to the nearest step. Either way the window's ParentChanged
 * follows the new value. Matching the bar to an existing angle goes through PlaceQuietly,
 * otherwise the angle would be rounded to a bar step.
 */
#include "plot3d/TPctDlg.h"

#include <cmath>

#include "math/Constants.h"
#include "math/EvalResult.h"
#include "math/NumberFormat.h"
#include "platform/Resources.h"
#include "plot3d/TPlotQWin.h"

namespace {
constexpr int kStrDirection = 354;  // "direccion"
constexpr int kStrTheta = 278;      // "theta"
constexpr int kMsgNotUnderstood = 1;
constexpr std::size_t kValueTextLimit = 255;
// The formulas' pi is the double one: a typed "2*pi" must be a whole turn.
constexpr long double kTurn = 2.0L * DoublePi;
}  // namespace

// ------------------------------------------------------------- TCycleBar

TCycleBar::TCycleBar(TPctDlg& dialog, int id, TPlotQWin& window, long double& value, int valueEdit)
    : dialog_(dialog), id_(id), window_(window), value_(value), valueEdit_(valueEdit) {}

int TCycleBar::Positions() const { return static_cast<int>(window_.Animation().SliderStepCount()); }

int TCycleBar::Position() const { return dialog_.ScrollPosition(id_); }

void TCycleBar::SetPosition(int position) {
  // No bar before the dialog is made.
  if (!dialog_.IsCreated()) return;
  const int n = Positions();
  position = position < 0 ? 0 : position > n ? n : position;
  dialog_.ScrollSetPosition(id_, position);
  if (!syncing_ && !notLive_) {
    // Position 0 is angle 0 and position n a whole turn: with n = 100, position 25 gives pi / 2.
    value_ = position * kTurn / n;
    window_.ParentChanged();
  }
  const int d = window_.NumberFormat().Decimals();
  dialog_.SetText(valueEdit_, FormatLd(value_, d + 2, d));
  if (dialog_.IsVisible()) dialog_.BringToFront();
}

void TCycleBar::PlaceQuietly(int position) {
  syncing_ = true;
  SetPosition(position);
  syncing_ = false;
}

// ------------------------------------------------------------- TPctDlg

TPctDlg::TPctDlg(TPlotQWin& window, long double& value)
    : TDlg(&window, kTemplate), window_(window), value_(value) {
  bar_ = std::make_unique<TCycleBar>(*this, kBar, window, value, kValueEdit);
}

TPctDlg::~TPctDlg() = default;

void TPctDlg::SetupWindow() {
  TDlg::SetupWindow();
  SetupRange();
  SetCaption(platform::LoadString(kStrDirection) + " (" + platform::LoadString(kStrTheta) + ")");
  bar_->GoLive();
  for (int id : {kSlidesEdit, kDefI, kDefD, kAutoReverse, kAutoCycle, kCloseButton, kSlidesLabel, kAutoShow})
    if (HasControl(id)) ShowControl(id, false);
}

void TPctDlg::SetupRange() {
  ScrollSetRange(kBar, 0, bar_->Positions());
  ScrollSetSteps(kBar, 1, window_.Animation().SliderPage());
  SyncBar();
}

void TPctDlg::SyncBar() {
  // An angle outside 0 to 2 pi leaves the bar at an end, since SetPosition clamps, while the value
  // itself stays.
  bar_->PlaceQuietly(RoundToInt(value_ * bar_->Positions() / kTurn));
}

void TPctDlg::ApplyTypedValue() {
  const std::string text = GetText(kValueEdit).substr(0, kValueTextLimit);
  long double v = 0;
  if (!EvalSucceeded(window_.EvalConstant(text, v)) || !std::isfinite(v)) {
    window_.MessageById(kMsgNotUnderstood);
    return;
  }
  // The fraction of a turn, taken upward for a negative angle.
  const long double f = v / kTurn - std::floor(v / kTurn);
  // For -pi / 2 the quotient is -0.25 and its floor -1, so f is 0.75 and the stored angle 3 pi /
  // 2; a typed whole turn becomes 0.
  bar_->PlaceQuietly(RoundToInt(f * bar_->Positions()));
  value_ = f * kTurn;
  window_.ParentChanged();
  // Placing the bar wrote the earlier angle into the field, so the typed text is put back.
  SetText(kValueEdit, text);
}

void TPctDlg::Notify(int id, platform::ControlEvent event) {
  if (id == kBar && event == platform::ControlEvent::Scrolled) bar_->SetPosition(ScrollPosition(kBar));
}
