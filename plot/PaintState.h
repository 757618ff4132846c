// Where the paint cycle stands: how often the base picture was drawn, a
// fast redraw in progress (drawing polls no keys), output scaled for a
// printer page, the background painted before the picture, and tool
// dialogs waiting to be refreshed once the window is painted; the line
// height of the caption font, once measured, and whether drawing may poll
// the keyboard.
//
// Invariant: the count of base redraws only grows.
#pragma once

#include <cstdint>
#include <optional>

class PaintState {
 public:
  // How often DrawAll drew into the base bitmap.
  int BaseRedrawCount() const { return baseRedraws_; }
  void CountBaseRedraw() { ++baseRedraws_; }

  bool FastRedraw() const { return fastRedraw_; }
  void SetFastRedraw(bool on) { fastRedraw_ = on; }
  bool ScaledOutput() const { return scaledOutput_; }
  void SetScaledOutput(bool on) { scaledOutput_ = on; }
  bool BackgroundFirst() const { return backgroundFirst_; }
  void SetBackgroundFirst(bool on) { backgroundFirst_ = on; }
  bool ToolDialogsPending() const { return toolDialogsPending_; }
  void SetToolDialogsPending(bool on) { toolDialogsPending_ = on; }
  // Pixels from one caption line to the next, measured on the caption font;
  // empty until measured and after the fonts may have changed.
  std::optional<std::int32_t> LineHeight() const { return lineHeight_; }
  void SetLineHeight(std::int32_t pixels) { lineHeight_ = pixels; }
  void ForgetLineHeight() { lineHeight_.reset(); }
  // Drawing never polls the keyboard (a window drawn from another one's
  // command, as the range window of a mapping).
  bool NoKeyPolling() const { return noKeyPolling_; }
  void SetNoKeyPolling(bool on) { noKeyPolling_ = on; }

 private:
  int baseRedraws_ = 0;
  bool fastRedraw_ = false;
  bool scaledOutput_ = false;
  bool backgroundFirst_ = false;
  bool toolDialogsPending_ = false;
  std::optional<std::int32_t> lineHeight_;
  bool noKeyPolling_ = false;
};
