#include "math/jit/CodeMemory.h"

#include "math/RealJitDrop.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace codemem {
namespace {

// Codes start on cache lines.
constexpr std::size_t kUnit = 64;
constexpr std::size_t kBlockBytes = std::size_t{256} << 10;
// Freed code is overwritten with breakpoints: a stale jump into it stops.
constexpr std::uint8_t kTrap = 0xCC;

std::size_t PageSize() {
#if defined(__linux__)
  static const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return page;
#else
  return 4096;
#endif
}

std::size_t RoundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

struct Block {
  int fd = -1;                   // its memory file
  std::uint8_t* exec = nullptr;  // null once released
  std::size_t bytes = 0;
  std::size_t used = 0;
  std::map<std::size_t, std::size_t> free;  // offset -> length, neighbours merged
  // Written by this process. A forked child that could not copy a block
  // runs no code in it (RealJitDrop) and writes nothing there.
  bool ours = true;
  // While a fork is under way: a copy of the block for the child, or -1.
  int copy = -1;
};

// Writes size bytes at offset at of the block's file, then fill - size
// breakpoints, through a writable view of the pages they lie on, mapped for
// this write alone; false where the system refuses the view.
bool WriteAt(const Block& b, std::size_t at, const std::uint8_t* bytes, std::size_t size, std::size_t fill) {
#if defined(__linux__)
  const std::size_t from = at / PageSize() * PageSize();
  const std::size_t length = RoundUp(at + fill, PageSize()) - from;
  void* view = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, b.fd, static_cast<off_t>(from));
  if (view == MAP_FAILED) return false;
  std::uint8_t* to = static_cast<std::uint8_t*>(view) + (at - from);
  if (size > 0) std::memcpy(to, bytes, size);
  std::memset(to + size, kTrap, fill - size);
  munmap(view, length);
  return true;
#else
  static_cast<void>(b);
  static_cast<void>(at);
  static_cast<void>(bytes);
  static_cast<void>(size);
  static_cast<void>(fill);
  return false;
#endif
}

#if defined(__linux__)
// A new memory file of that many bytes, or -1.
int MemoryFile(std::size_t bytes) {
  const int fd = memfd_create("kurvato-code", MFD_CLOEXEC);
  if (fd >= 0 && ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}
#endif

class Blocks {
 public:
  static Blocks& Get() {
    // Never destroyed: a code may be freed while the program exits.
    static Blocks* blocks = new Blocks;
    return *blocks;
  }

  // Places the bytes in a block; false where blocks are refused.
  bool Place(const std::uint8_t* bytes, std::size_t size, void** exec, std::size_t* taken, int* block) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (refused_) return false;
    const std::size_t need = RoundUp(std::max<std::size_t>(size, 1), kUnit);
    std::size_t i = 0;
    std::size_t at = 0;
    while (i < blocks_.size() && !Take(blocks_[i], need, &at)) ++i;
    if (i == blocks_.size()) {
      // No room: a fresh block, large enough for the code alone if it must be.
      const int fresh = Map(std::max(kBlockBytes, RoundUp(need, PageSize())));
      if (fresh < 0) return false;
      i = static_cast<std::size_t>(fresh);
      Take(blocks_[i], need, &at);
    }
    Block& b = blocks_[i];
    if (!WriteAt(b, at, bytes, size, need)) {
      Give(b, at, need);
      return false;
    }
    *exec = b.exec + at;
    *taken = need;
    *block = static_cast<int>(i);
    return true;
  }

  void Free(int index, void* exec, std::size_t taken) {
    const std::lock_guard<std::mutex> lock(mutex_);
    Block& b = blocks_[static_cast<std::size_t>(index)];
    const auto at = static_cast<std::size_t>(static_cast<std::uint8_t*>(exec) - b.exec);
    if (b.ours) WriteAt(b, at, nullptr, 0, taken);
    Give(b, at, taken);
    // An empty block is kept while it is the only one, so that a formula
    // made again and again does not map and unmap.
    if (b.used == 0 && MappedBlocks() > 1) Release(b);
  }

  Usage Current() {
    const std::lock_guard<std::mutex> lock(mutex_);
    Usage u;
    u.inBlocks = !refused_;
    for (const Block& b : blocks_)
      if (b.exec != nullptr) {
        ++u.blocks;
        u.usedBytes += b.used;
      }
    return u;
  }

 private:
  Blocks() {
#if defined(__linux__)
    pthread_atfork([] { Get().Forking(); }, [] { Get().Forked(false); }, [] { Get().Forked(true); });
#endif
  }

  // Room for need bytes in the block: its offset.
  static bool Take(Block& b, std::size_t need, std::size_t* at) {
    if (b.exec == nullptr || !b.ours) return false;
    for (auto it = b.free.begin(); it != b.free.end(); ++it) {
      if (it->second < need) continue;
      *at = it->first;
      if (it->second > need) b.free.emplace(*at + need, it->second - need);
      b.free.erase(it);
      b.used += need;
      return true;
    }
    return false;
  }

  // The bytes at at free again, merged with free neighbours.
  static void Give(Block& b, std::size_t at, std::size_t taken) {
    b.used -= taken;
    auto it = b.free.emplace(at, taken).first;
    if (auto next = std::next(it); next != b.free.end() && it->first + it->second == next->first) {
      it->second += next->second;
      b.free.erase(next);
    }
    if (it != b.free.begin()) {
      if (auto prev = std::prev(it); prev->first + prev->second == it->first) {
        prev->second += it->second;
        b.free.erase(it);
      }
    }
  }

  std::size_t MappedBlocks() const {
    return static_cast<std::size_t>(
        std::count_if(blocks_.begin(), blocks_.end(), [](const Block& b) { return b.exec != nullptr; }));
  }

  // Maps a block of that many bytes; its index, or -1 (and no more tries)
  // where the system refuses.
  int Map(std::size_t bytes) {
#if defined(__linux__)
    const int fd = MemoryFile(bytes);
    if (fd >= 0) {
      void* exec = mmap(nullptr, bytes, PROT_READ | PROT_EXEC, MAP_SHARED, fd, 0);
      if (exec != MAP_FAILED) {
        auto slot = std::find_if(blocks_.begin(), blocks_.end(), [](const Block& b) { return b.exec == nullptr; });
        if (slot == blocks_.end()) slot = blocks_.insert(blocks_.end(), Block{});
        *slot = Block{fd, static_cast<std::uint8_t*>(exec), bytes, 0, {{0, bytes}}, true};
        return static_cast<int>(slot - blocks_.begin());
      }
      close(fd);
    }
#endif
    static_cast<void>(bytes);
    refused_ = true;
    return -1;
  }

  static void Release(Block& b) {
#if defined(__linux__)
    munmap(b.exec, b.bytes);
    close(b.fd);
#endif
    b = Block{};
  }

  // A fork: each block's code copied to a memory file, taken while nothing
  // places or frees code, before the parent goes on. The child maps its
  // copy where the block was, before anything else runs there, so that the
  // codes it holds run on and neither process's writes reach the other; the
  // parent drops the copies. A child left without a copy of a block drops
  // its compiled code (RealJitDrop). (The child allocates nothing: only
  // system calls.)
  void Forking() {
    mutex_.lock();
#if defined(__linux__)
    for (Block& b : blocks_) {
      if (b.exec == nullptr || !b.ours) continue;
      b.copy = MemoryFile(b.bytes);
      if (b.copy >= 0 && pwrite(b.copy, b.exec, b.bytes, 0) != static_cast<ssize_t>(b.bytes)) {
        close(b.copy);
        b.copy = -1;
      }
    }
#endif
  }

  void Forked(bool child) {
#if defined(__linux__)
    for (Block& b : blocks_) {
      if (b.exec == nullptr || !b.ours) continue;
      if (!child) {
        if (b.copy >= 0) close(b.copy);
      } else if (b.copy >= 0 &&
                 mmap(b.exec, b.bytes, PROT_READ | PROT_EXEC, MAP_SHARED | MAP_FIXED, b.copy, 0) != MAP_FAILED) {
        close(b.fd);
        b.fd = b.copy;
      } else {
        // No copy (no file left to make one in, say): the block is still the
        // parent's, which goes on writing it. The process drops its codes
        // and runs the other forms; the block stays mapped for the codes
        // still held to be freed, but nothing can run there.
        if (b.copy >= 0) close(b.copy);
        b.ours = false;
        mprotect(b.exec, b.bytes, PROT_NONE);
        RealJitDrop::Drop();
      }
      b.copy = -1;
    }
#endif
    static_cast<void>(child);
    mutex_.unlock();
  }

  std::mutex mutex_;
  std::vector<Block> blocks_;
  bool refused_ = false;
};

// Pages of a code's own: written, then made executable and no longer writable.
void* OwnPages(const std::uint8_t* bytes, std::size_t size, std::size_t* taken) {
#if defined(__linux__)
  const std::size_t pages = RoundUp(std::max<std::size_t>(size, 1), PageSize());
  void* memory = mmap(nullptr, pages, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return nullptr;
  std::memcpy(memory, bytes, size);
  if (mprotect(memory, pages, PROT_READ | PROT_EXEC) != 0) {
    munmap(memory, pages);
    return nullptr;
  }
  *taken = pages;
  return memory;
#else
  static_cast<void>(bytes);
  static_cast<void>(size);
  static_cast<void>(taken);
  return nullptr;
#endif
}

}  // namespace

Placed Placed::Of(const std::uint8_t* bytes, std::size_t size) {
  Placed p;
  if (Blocks::Get().Place(bytes, size, &p.exec_, &p.size_, &p.block_)) return p;
  p.block_ = -1;
  p.exec_ = OwnPages(bytes, size, &p.size_);
  return p;
}

void Placed::Free() {
  if (exec_ == nullptr) return;
  if (block_ >= 0) {
    Blocks::Get().Free(block_, exec_, size_);
  } else {
#if defined(__linux__)
    munmap(exec_, size_);
#endif
  }
  exec_ = nullptr;
}

Placed::~Placed() { Free(); }

Placed::Placed(Placed&& other) noexcept
    : exec_(std::exchange(other.exec_, nullptr)), size_(other.size_), block_(other.block_) {}

Placed& Placed::operator=(Placed&& other) noexcept {
  if (this != &other) {
    Free();
    exec_ = std::exchange(other.exec_, nullptr);
    size_ = other.size_;
    block_ = other.block_;
  }
  return *this;
}

Usage CurrentUsage() { return Blocks::Get().Current(); }

}  // namespace codemem
