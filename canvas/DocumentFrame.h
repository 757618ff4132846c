// The plot area a document keeps its view in.
//
// A document's view and its notes belong to the plot area they were drawn
// in: its frame notes' places are measured in that view's half-widths, and
// each note's box at that view's scale. A window of another size shows the
// same view fitted to its own plot area (the frame notes at the same places
// on the frame), so a document opened in any window, and saved, is the
// document that was read. A document with no area of its own (a new one, or
// one from a file that names none) takes the window's.
//
// The area, when there is one, is 1 to kMaxExtent pixels each way.
#pragma once

#include <cstdint>
#include <optional>

#include "canvas/WorldView.h"

class DocumentFrame {
 public:
  static constexpr std::int32_t kMaxExtent = 32767;

  // An extent out of range leaves the document without an area.
  void SetArea(std::int32_t width, std::int32_t height);
  void ClearArea() { area_.reset(); }
  bool HasArea() const { return area_.has_value(); }

  // The view `shown` in the document's area: the same centre and x
  // half-width (corners, when the view is set by them) with the y
  // half-width (the aspect) that area gives. Without an area, `shown`.
  WorldView ViewOf(const WorldView& shown) const;

 private:
  struct Area {
    std::int32_t width;
    std::int32_t height;
  };
  std::optional<Area> area_;
};
