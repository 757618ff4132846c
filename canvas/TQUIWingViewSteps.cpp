// The zoom-factor and scroll-step dialogs.
#include <algorithm>
#include <cmath>
#include <string>

#include "canvas/CanvasCommands.h"
#include "canvas/TQUIWing.h"
#include "math/NumberFormat.h"
#include "platform/Resources.h"
#include "shell/TInpDlg.h"

namespace {

constexpr int kStepFieldSize = 22;  // 20 characters
constexpr int kPercentWidth = 4;
constexpr int kPercentDecimals = 2;
constexpr long double kPercent = 0.01L;
constexpr long double kPercentScale = 100.0L;

// Asks for a positive number shown as `shown`. True with `out` set when a
// value was accepted; a refused value has shown its message.
bool AskPositive(TQUIWing& w, int promptId, const std::string& shown, long double& out) {
  std::string text = shown;
  TInpDlg dialog(&w, platform::LoadString(kStrInputCaption), platform::LoadString(promptId), text, kStepFieldSize);
  if (dialog.Execute() != platform::Dialog::kIdOk) return false;
  long double value = 0;
  std::uint16_t code = w.EvalConstant(text, value);
  // Infinite or NaN steps would wreck the view at the next key press.
  if (code == 0 && !(value >= TQUIWing::kSmall && std::isfinite(value))) code = kMsgNotPositive;
  if (code != 0) {
    w.MessageById(code);
    return false;
  }
  out = value;
  return true;
}

}  // namespace

void TQUIWing::CmZoomFactor() {
  const int d = NumberFormat().Decimals();
  long double value = 0;
  if (!AskPositive(*this, kStrZoomFactorPrompt, FormatLd(Steps().ZoomFactor(), d + 2, d), value)) return;
  Steps().SetZoomFactor(value);
  Document().SetModified(true);
}

void TQUIWing::CmScrollPercent() {
  long double value = 0;
  if (!AskPositive(*this, kStrScrollStepPrompt, FormatLd(Steps().ScrollStep() * kPercentScale, kPercentWidth, kPercentDecimals),
                   value))
    return;
  Steps().SetScrollStep(value * kPercent);
  Document().SetModified(true);
}
