#include "platform/ImageMemory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// Below two large pages an image gains little from them.
constexpr std::size_t kLargePage = std::size_t{2} << 20;
constexpr std::size_t kLargeImage = 2 * kLargePage;

void FreeImageMemory(void* memory) { std::free(memory); }

}  // namespace

QImage NewImage(int width, int height, QImage::Format format) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  const int depth = QImage::toPixelFormat(format).bitsPerPixel();
  // Scan lines are 32-bit aligned, as QImage's own.
  const qsizetype bytesPerLine = ((static_cast<qsizetype>(width) * depth + 31) / 32) * 4;
  const std::size_t bytes = static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(height);
  if (bytes < kLargeImage || depth < 8) return QImage(width, height, format);
  void* memory = nullptr;
  if (posix_memalign(&memory, kLargePage, bytes) != 0) return QImage(width, height, format);
  // Only advice: where the kernel has no large pages the memory works as any other.
  madvise(memory, bytes, MADV_HUGEPAGE);
  return QImage(static_cast<uchar*>(memory), width, height, bytesPerLine, format, FreeImageMemory, memory);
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
