// What the domain window of a mapping keeps in its settings file beside the
// 2D view: the grid of a new document, the range window's background colour
// and size, and the four axis labels as one text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "math/Geometry.h"
#include "shell/SettingsFile.h"

// The grid as a new document and the settings file hold it.
struct MappingGrid {
  LdPoint2 min{-5.0L, -5.0L};
  LdPoint2 max{5.0L, 5.0L};
  std::int16_t divX = 10;
  std::int16_t divY = 10;
  static constexpr std::int16_t kMinCells = 1;
  static constexpr std::int16_t kMaxCells = 200;
  static bool CountOk(int n) { return n >= kMinCells && n <= kMaxCells; }
  // Counts in range and a box that is not reversed or empty.
  bool IsValid() const;
};

// The range window's settings.
struct DomainRangeSettings {
  static constexpr int kSizeMin = 50;
  static constexpr int kSizeMax = 800;
  static constexpr int kSizeDefault = 300;
  std::int32_t background = 18;
  std::int32_t width = kSizeDefault;
  std::int32_t height = kSizeDefault;
};

// A range window size outside kSizeMin..kSizeMax becomes kSizeDefault.
std::int32_t ClipRangeSize(std::int32_t v);

// The labels text holds at most this many bytes.
inline constexpr std::size_t kDomainLabelsLimit = 20;

// The block entries of the domain's settings file (besides the 2D view's).
void WriteDomainSettings(SettingsBlock& block, const MappingGrid& g, const DomainRangeSettings& r,
                         const std::string& labels);
// Reads them back: the grid falls back to the default when a count or the
// box is out of range, each range size outside 50..800 to 300; `labels` is
// the stored label text.
void ReadDomainSettings(const SettingsBlock& block, MappingGrid& g, DomainRangeSettings& r, std::string& labels);
