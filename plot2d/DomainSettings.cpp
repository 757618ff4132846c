/*
 * Moves a mapping's grid, range window settings and axis labels to and from fixed places in a
 * settings block. Writing copies the values unchecked, apart from cutting the labels to their
 * limit; the checks happen on reading, so a damaged block still yields a usable grid and window
 * size. Both directions share the index constants below, which therefore have to change together
 * with the stored layout.
 */
#include "plot2d/DomainSettings.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr long double kSmallest = 1e-13L;

// Places of the domain's own entries in the settings block: ints of the
// first array after the curve colours, reals in the first long-double
// array, the labels text in the third byte array.
constexpr int kIniRangeBackground = kIniFirstKindEntry;  // 12
constexpr int kIniDivX = kIniFirstKindEntry + 1;
constexpr int kIniDivY = kIniFirstKindEntry + 2;
constexpr int kIniRangeWidth = kIniFirstKindEntry + 3;
constexpr int kIniRangeHeight = kIniFirstKindEntry + 4;
constexpr int kIniXMin = 0, kIniXMax = 1, kIniYMin = 2, kIniYMax = 3;
constexpr int kIniLabelsArray = 2;

}  // namespace

bool MappingGrid::IsValid() const {
  // A NaN bound fails these comparisons, but an infinite one can pass: a maximum of infinity is
  // above any finite minimum. ReadDomainSettings therefore tests for finite bounds as well.
  return CountOk(divX) && CountOk(divY) && max.x >= min.x + kSmallest && max.y >= min.y + kSmallest;
}

std::int32_t ClipRangeSize(std::int32_t v) {
  return v >= DomainRangeSettings::kSizeMin && v <= DomainRangeSettings::kSizeMax ? v
                                                                                  : DomainRangeSettings::kSizeDefault;
}

void WriteDomainSettings(SettingsBlock& block, const MappingGrid& g, const DomainRangeSettings& r,
                         const std::string& labels) {
  auto& ints = block.ints[0];
  ints[kIniRangeBackground] = r.background;
  ints[kIniDivX] = g.divX;
  ints[kIniDivY] = g.divY;
  ints[kIniRangeWidth] = r.width;
  ints[kIniRangeHeight] = r.height;
  auto& lds = block.lds[0];
  lds[kIniXMin] = g.min.x;
  lds[kIniXMax] = g.max.x;
  lds[kIniYMin] = g.min.y;
  lds[kIniYMax] = g.max.y;
  auto& bytes = block.bytes[kIniLabelsArray];
  // Clearing first removes the rest of a longer earlier text and leaves a zero after a short one,
  // where the reader stops. A text of the full 20 bytes gets no zero within the limit.
  bytes.fill(0);
  std::memcpy(bytes.data(), labels.data(), std::min(labels.size(), kDomainLabelsLimit));
}

void ReadDomainSettings(const SettingsBlock& block, MappingGrid& g, DomainRangeSettings& r, std::string& labels) {
  const auto& ints = block.ints[0];
  const auto& lds = block.lds[0];
  MappingGrid read;
  // Clamped before narrowing: 65546 would wrap to 10 as a 16-bit value and look valid, whereas
  // 32767 and -1 both fail CountOk.
  read.divX = static_cast<std::int16_t>(std::clamp(ints[kIniDivX], -1, 32767));
  read.divY = static_cast<std::int16_t>(std::clamp(ints[kIniDivY], -1, 32767));
  read.min = {lds[kIniXMin], lds[kIniYMin]};
  read.max = {lds[kIniXMax], lds[kIniYMax]};
  // One bad count or bound discards the whole stored grid, so good and default values are not
  // mixed.
  g = read.IsValid() && std::isfinite(read.min.x) && std::isfinite(read.min.y) && std::isfinite(read.max.x) &&
              std::isfinite(read.max.y)
          ? read
          : MappingGrid{};
  r.background = ints[kIniRangeBackground];
  r.width = ClipRangeSize(ints[kIniRangeWidth]);
  r.height = ClipRangeSize(ints[kIniRangeHeight]);
  const auto& bytes = block.bytes[kIniLabelsArray];
  // The text ends at the first zero or after 20 bytes, whichever comes first.
  labels.assign(reinterpret_cast<const char*>(bytes.data()),
                std::find(bytes.begin(), bytes.begin() + kDomainLabelsLimit, 0) - bytes.begin());
}
