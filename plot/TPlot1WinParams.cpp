// The parameters' commands of plot windows: the slider dialogs, the bar
// calibration, and the show-all toggles of points and captions.
#include <charconv>
#include <cmath>
#include <string>

#include "plot/ExmpKind.h"
#include "plot/TPlot1Win.h"
#include "plot/TSlideDlg.h"
#include "shell/TGenDlg.h"

namespace {
// Runs the parameter sliders and the toggles that show or hide points and captions. Slider dialogs
// are made on first use and afterwards only hidden, so a slot in sliderDialogs_ is either empty or
// holds a created dialog. The calibration command changes the step counts in Animation() and then
// has the open sliders take up the new range. The toggles drop only the cached layer that holds
// what they change.
constexpr int kLockSliderUnits = 2;
constexpr int kCalibTextLength = 20;
constexpr long double kMostSteps = 2147483647.0L;

// Decimal text as a number, 0 when it is none.
long double DecimalValue(const std::string& text) {
  // from_chars accepts no leading blanks, so they are skipped here. It stops at the first
  // character that does not fit: "12abc" gives 12.
  const std::size_t from = text.find_first_not_of(' ');
  if (from == std::string::npos) return 0.0L;
  long double value = 0;
  const auto [end, error] = std::from_chars(text.data() + from, text.data() + text.size(), value);
  (void)end;
  return error == std::errc() ? value : 0.0L;
}
}  // namespace

void TPlot1Win::OpenSlider(int index) {
  if (index < 0 || index > TSlideDlg::kCombinedIndex) return;
  std::unique_ptr<TSlideDlg>& slot = sliderDialogs_[static_cast<std::size_t>(index)];
  if (!slot) {
    const char* name = index == TSlideDlg::kCombinedIndex ? "PARAMS" : (index < 1 ? "TPARAM" : "SPARAM");
    slot = std::make_unique<TSlideDlg>(*this, name, index);
    // A dialog that could not be created is dropped, so the next call tries again.
    if (!slot->CreateHidden()) {
      slot.reset();
      return;
    }
  }
  slot->Show();
  slot->SetParameter();
  slot->BringToFront();
  // The combined slider and the single letters' take turns; '@' stays.
  if (index == TSlideDlg::kCombinedIndex) {
    for (int k = 1; k < TSlideDlg::kCombinedIndex; ++k)
      if (sliderDialogs_[static_cast<std::size_t>(k)]) sliderDialogs_[static_cast<std::size_t>(k)]->HideDialog();
  } else if (index > 0) {
    if (TSlideDlg* combined = sliderDialogs_[TSlideDlg::kCombinedIndex].get()) combined->HideDialog();
  }
}

void TPlot1Win::RefreshSliders() {
  for (std::unique_ptr<TSlideDlg>& slider : sliderDialogs_)
    if (slider && slider->IsCreated()) slider->SetRange();
}

// The command number carries the slider: 600 opens '@', 603 opens C.
void TPlot1Win::CmParameter(int id) { OpenSlider(id - kCmParameterFirst); }

void TPlot1Win::CmParameters() { OpenSlider(TSlideDlg::kCombinedIndex); }

void TPlot1Win::CmEvaluateParameters() {
  evaluateParameters_ = !evaluateParameters_;
  UpdateMenuChecks(false);
}

void TPlot1Win::CmSliderUnits() {
  if (!CheckLock(kLockSliderUnits)) return;
  std::string shortSteps = std::to_string(Animation().SliderSteps());
  // The dialog shows how many pages make up the whole range: 1000 steps with a page of 100 show as
  // 10. A page of 0 is kept out of the division.
  std::string mediumSteps = std::to_string(
      Animation().SliderPage() > 0 ? Animation().SliderSteps() / Animation().SliderPage() : Animation().SliderSteps());
  TGenDlg dialog(this, "CALIB", kCalibTextLength, &shortSteps, &mediumSteps);
  if (dialog.Execute() != platform::Dialog::kIdOk) return;
  const long double a = DecimalValue(shortSteps);
  const long double b = DecimalValue(mediumSteps);
  // Written as a negation so that a NaN fails as well. The upper limit keeps the casts in range, b
  // of at least 1 prevents a division by zero, and a >= b makes the page at least one step.
  if (!(a >= 2 && a <= kMostSteps && b >= 1 && a >= b)) {
    MessageById(kMsgOutOfRange);
    return;
  }
  Animation().SetSliderSteps(static_cast<std::int32_t>(std::trunc(a)));
  // Uses the step count stored just before: 1000 steps and 20 pages give a page of 50.
  Animation().SetSliderPage(Animation().SliderSteps() / static_cast<std::int32_t>(std::trunc(b)));
  RefreshSliders();
  Document().SetModified(true);
}

void TPlot1Win::CmShowPoints() {
  bool found = false;
  std::uint8_t shown = 0;
  for (int i = 0; i <= Inventory().LastUsed(); ++i) {
    ExmpRec& r = Example(i);
    if (r.kind != kind::Point && r.kind != kind::Point3) continue;
    // Every point follows the first one's state, turned over.
    if (!found) shown = r.visible == 0 ? 1 : 0;
    found = true;
    r.visible = shown;
  }
  // Without any point the cached picture stays valid and nothing is redrawn.
  if (!found) return;
  Layers().SetBaseValid(false);
  platform::Window::Invalidate(false);
  RefreshToolDialogs(true);
}

void TPlot1Win::CmShowEquations() { ToggleCaptions(); }

void TPlot1Win::CmClearDrawing() { ClearFreehandAndRedraw(); }

// Only the composite is dropped, so the curves in the base picture need not be drawn again.
void TPlot1Win::ToggleCaptions() {
  if (!Captions().empty()) {
    const std::uint8_t shown = Captions().front().visible == 0 ? 1 : 0;
    for (TextRec& caption : Captions()) caption.visible = shown;
  }
  Layers().SetCompositeValid(false);
  platform::Window::Invalidate(false);
}
