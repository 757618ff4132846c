#include "platform/ImageMemory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

constexpr std::size_t kLargePage = std::size_t{2} << 20;
// From half a large page on, rounding up to whole large pages costs at most
// as much memory again as the image, and saves hundreds of faults.
constexpr std::size_t kLargeImage = kLargePage / 2;
// Below this QImage's own memory does: few pages, few faults.
constexpr std::size_t kMappedImage = std::size_t{128} << 10;

void FreeImageMemory(void* memory) { std::free(memory); }

struct Mapping {
  void* at;
  std::size_t bytes;
};

void FreeMapping(void* info) {
  const Mapping* m = static_cast<const Mapping*>(info);
  munmap(m->at, m->bytes);
  delete m;
}

QImage LargePageImage(int width, int height, qsizetype bytesPerLine, QImage::Format format, std::size_t bytes) {
  // Whole large pages, so that the tail of the picture gets one too.
  const std::size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
  void* memory = nullptr;
  if (posix_memalign(&memory, kLargePage, rounded) != 0) return QImage(width, height, format);
  // Only advice: where the kernel has no large pages the memory works as any other.
  madvise(memory, rounded, MADV_HUGEPAGE);
  return QImage(static_cast<uchar*>(memory), width, height, bytesPerLine, format, FreeImageMemory, memory);
}

QImage PopulatedImage(int width, int height, qsizetype bytesPerLine, QImage::Format format, std::size_t bytes) {
  // Every page mapped by the one call instead of a fault each.
  void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  if (memory == MAP_FAILED) return QImage(width, height, format);
  auto* mapping = new Mapping{memory, bytes};
  return QImage(static_cast<uchar*>(memory), width, height, bytesPerLine, format, FreeMapping, mapping);
}

}  // namespace

QImage NewImage(int width, int height, QImage::Format format) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  const int depth = QImage::toPixelFormat(format).bitsPerPixel();
  // Scan lines are 32-bit aligned, as QImage's own.
  const qsizetype bytesPerLine = ((static_cast<qsizetype>(width) * depth + 31) / 32) * 4;
  const std::size_t bytes = static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(height);
  if (depth < 8 || bytes < kMappedImage) return QImage(width, height, format);
  if (bytes >= kLargeImage) return LargePageImage(width, height, bytesPerLine, format, bytes);
  return PopulatedImage(width, height, bytesPerLine, format, bytes);
}

QImage CopyImage(const QImage& image) {
  if (image.isNull()) return QImage();
  QImage copy = NewImage(image.width(), image.height(), image.format());
  if (copy.bytesPerLine() == image.bytesPerLine()) {
    std::memcpy(copy.bits(), image.constBits(), static_cast<std::size_t>(image.sizeInBytes()));
  } else {
    const std::size_t line = static_cast<std::size_t>(std::min(copy.bytesPerLine(), image.bytesPerLine()));
    for (int y = 0; y < image.height(); ++y) std::memcpy(copy.scanLine(y), image.constScanLine(y), line);
  }
  copy.setColorTable(image.colorTable());
  copy.setDotsPerMeterX(image.dotsPerMeterX());
  copy.setDotsPerMeterY(image.dotsPerMeterY());
  copy.setDevicePixelRatio(image.devicePixelRatio());
  copy.setOffset(image.offset());
  return copy;
}

}  // namespace platform
