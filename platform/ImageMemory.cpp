#include "platform/ImageMemory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace platform {
namespace {

constexpr std::size_t kSmallPage = std::size_t{4} << 10;
constexpr std::size_t kLargePage = std::size_t{2} << 20;
// From half a large page on, an image gets whole large pages of its own:
// rounding up costs at most as much memory again as the image.
constexpr std::size_t kLargeImage = kLargePage / 2;
// Below this QImage's own memory does: few pages, few faults.
constexpr std::size_t kMappedImage = std::size_t{128} << 10;
// The memory of images dropped that is kept for the next ones.
constexpr std::size_t kKeptBlocks = 4;
constexpr std::size_t kKeptBytes = std::size_t{64} << 20;

// Large pages that images between kMappedImage and kLargeImage share: cut
// one image after another (a window's picture and its two back buffers
// take one large page), freed when the last image cut from them goes.
struct SharedPages {
  void* at = nullptr;
  std::size_t cut = 0;  // bytes handed out from the start
  int live = 0;         // images cut and not yet released
};

// Memory for one image: whole large pages of its own, or a cut of shared ones.
struct Block {
  void* at = nullptr;
  std::size_t bytes = 0;
  SharedPages* shared = nullptr;  // null: large pages of its own
};

// Whole large pages, which the kernel may back as such; where it has none
// the memory works as any other.
void* LargePages(std::size_t bytes) {
  void* at = nullptr;
  if (posix_memalign(&at, kLargePage, bytes) != 0) return nullptr;
  madvise(at, bytes, MADV_HUGEPAGE);
  return at;
}

// The shared large pages images are being cut from. Made once and never
// destroyed: an image may be dropped while the program exits.
class SharedCutter {
 public:
  static SharedCutter& Get() {
    static SharedCutter* cutter = new SharedCutter;
    return *cutter;
  }
  Block Cut(std::size_t bytes) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (current_ == nullptr || current_->cut + bytes > kLargePage) {
      void* at = LargePages(kLargePage);
      if (at == nullptr) return {};
      // The pages left are the last live image's to free: with none live
      // they are cut again from the start (Release), and any image fits.
      current_ = new SharedPages{at};
    }
    Block b{static_cast<char*>(current_->at) + current_->cut, bytes, current_};
    current_->cut += bytes;
    ++current_->live;
    return b;
  }
  void Release(const Block& b) {
    const std::lock_guard<std::mutex> lock(mutex_);
    SharedPages* pages = b.shared;
    if (--pages->live > 0) return;
    if (pages == current_)
      pages->cut = 0;  // cut again from the start: its pages stay mapped
    else
      Free(pages);
  }

 private:
  static void Free(SharedPages* pages) {
    std::free(pages->at);
    delete pages;
  }
  std::mutex mutex_;
  SharedPages* current_ = nullptr;
};

Block FreshBlock(std::size_t bytes) {
  if (bytes >= kLargeImage) {
    // Whole large pages, so that the tail of the picture gets one too.
    Block b;
    b.bytes = (bytes + kLargePage - 1) / kLargePage * kLargePage;
    b.at = LargePages(b.bytes);
    return b.at != nullptr ? b : Block{};
  }
  const Block b = SharedCutter::Get().Cut((bytes + kSmallPage - 1) / kSmallPage * kSmallPage);
  // Its pages mapped by the one call instead of a fault each, where the
  // kernel has no large page for them (and can do it).
#ifdef MADV_POPULATE_WRITE
  if (b.at != nullptr) madvise(b.at, b.bytes, MADV_POPULATE_WRITE);
#endif
  return b;
}

void Release(const Block& b) {
  if (b.shared != nullptr)
    SharedCutter::Get().Release(b);
  else
    std::free(b.at);
}

// Dropped images' memory, handed to the next images that fit it. Fresh
// pages cost far more than pages in use (each is mapped and cleared, in a
// virtual machine at several microseconds a page), and a window makes and
// drops a picture of its size at every repaint. Made once and never
// destroyed: an image may be dropped while the program exits.
class BlockPool {
 public:
  static BlockPool& Get() {
    static BlockPool* pool = new BlockPool;
    return *pool;
  }
  // A kept block for that many bytes wasting at most as many again, or a fresh one.
  Block Take(std::size_t bytes) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      for (std::size_t i = kept_.size(); i-- > 0;) {
        const Block b = kept_[i];
        if (b.bytes >= bytes && b.bytes / 2 <= bytes) {
          kept_.erase(kept_.begin() + static_cast<std::ptrdiff_t>(i));
          keptBytes_ -= b.bytes;
          return b;
        }
      }
    }
    return FreshBlock(bytes);
  }
  // Keeps the block, releasing the oldest kept beyond the limits.
  void Give(const Block& b) {
    std::vector<Block> released;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      kept_.push_back(b);
      keptBytes_ += b.bytes;
      while (kept_.size() > kKeptBlocks || keptBytes_ > kKeptBytes) {
        released.push_back(kept_.front());
        keptBytes_ -= kept_.front().bytes;
        kept_.erase(kept_.begin());
      }
    }
    for (const Block& r : released) Release(r);
  }

 private:
  std::mutex mutex_;
  std::vector<Block> kept_;  // oldest first
  std::size_t keptBytes_ = 0;
};

void GiveBack(void* info) {
  const Block* b = static_cast<const Block*>(info);
  BlockPool::Get().Give(*b);
  delete b;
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
  const Block block = BlockPool::Get().Take(bytes);
  if (block.at == nullptr) return QImage(width, height, format);
  return QImage(static_cast<uchar*>(block.at), width, height, bytesPerLine, format, GiveBack, new Block(block));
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
