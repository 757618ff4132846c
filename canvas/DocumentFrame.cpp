#include "canvas/DocumentFrame.h"

void DocumentFrame::SetArea(std::int32_t width, std::int32_t height) {
  const bool fits = width >= 1 && width <= kMaxExtent && height >= 1 && height <= kMaxExtent;
  area_ = fits ? std::optional<Area>(Area{width, height}) : std::nullopt;
}

WorldView DocumentFrame::ViewOf(const WorldView& shown) const {
  if (!area_) return shown;
  WorldView kept = shown;
  // A view its area cannot draw stays the one shown.
  return kept.SetArea(area_->width, area_->height) ? kept : shown;
}
