// libFuzzer target for the metafile player: any bytes must play (or be
// refused) without reading outside them. Bitmaps in the records go through
// the DIB decoder too; a second decoder run takes the input as a bare DIB.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/EmfPlayer.h"

namespace {

// Touches what it is given, so a bad span would show.
struct SumTarget : platform::EmfTarget {
  void Polyline(std::span<const platform::Point> p) override {
    for (const auto& q : p) sum += static_cast<unsigned>(q.x + q.y);
  }
  void Polygon(std::span<const platform::Point> p) override { Polyline(p); }
  void TextOut(platform::Point, std::string_view t) override {
    for (char c : t) sum += static_cast<unsigned char>(c);
  }
  void StretchDib(const platform::Rect&, const platform::DibPixels& d) override {
    for (std::uint32_t c : d.argb) sum += c;
  }
  unsigned sum = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  SumTarget target;
  platform::EmfPlayStats stats;
  platform::PlayEmf(bytes, platform::Rect{0, 0, 640, 480}, target, &stats);
  if (size > 8) {
    const std::size_t split = data[0] % size;
    platform::DecodeDib(bytes.subspan(1, split > 0 ? split - 1 : 0), bytes.subspan(split));
  }
  return static_cast<int>(target.sum & 0);
}
