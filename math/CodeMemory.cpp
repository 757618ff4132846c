/*
 * Copies machine code into executable memory and takes the room back when its Placed goes.
 * Placed::Of first asks the single Blocks object, which cuts 64-byte units from doubly mapped
 * blocks, and turns to OwnPages when that refuses; block_ remembers which, because the two are
 * freed differently. One mutex guards the block list: Place, Free and Current lock it, and the
 * private helpers count on its being held. A Placed must outlive every call into its code, since
 * freeing overwrites or unmaps it.
 */
#include "math/CodeMemory.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#if defined(__linux__)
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

// Its index in the list is what a Placed keeps, so a released block leaves an empty slot instead
// of being erased.
struct Block {
  std::uint8_t* write = nullptr;  // null once released
  std::uint8_t* exec = nullptr;
  std::size_t bytes = 0;
  // Together with the lengths in free this adds up to bytes.
  std::size_t used = 0;
  std::map<std::size_t, std::size_t> free;  // offset -> length, neighbours merged
};

class Blocks {
 public:
  static Blocks& Get() {
    // Never destroyed: a code may be freed while the program exits.
    static Blocks* blocks = new Blocks;
    return *blocks;
  }

  // Places the bytes in a shared block; false where shared blocks are refused.
  bool Place(const std::uint8_t* bytes, std::size_t size, void** exec, std::size_t* taken, int* block) {
    const std::lock_guard<std::mutex> lock(mutex_);
    // After a refusal the blocks take no new codes, but those placed before it can still be freed.
    if (refused_) return false;
    // 100 bytes take 128. An empty code still takes one unit, so no two codes share an offset.
    const std::size_t need = RoundUp(std::max<std::size_t>(size, 1), kUnit);
    std::size_t i = 0;
    while (i < blocks_.size() && !Take(i, need, bytes, size, exec)) ++i;
    if (i == blocks_.size()) {
      // No room: a fresh block, large enough for the code alone if it must be.
      const int fresh = Map(std::max(kBlockBytes, RoundUp(need, PageSize())));
      if (fresh < 0) return false;
      i = static_cast<std::size_t>(fresh);
      // This finds room at once: the fresh block is one free range of at least need bytes.
      Take(i, need, bytes, size, exec);
    }
    *taken = need;
    *block = static_cast<int>(i);
    return true;
  }

  void Free(int index, void* exec, std::size_t taken) {
    const std::lock_guard<std::mutex> lock(mutex_);
    Block& b = blocks_[static_cast<std::size_t>(index)];
    // The code has the same offset in both mappings; the traps must go in through the writable
    // one.
    const std::size_t at = static_cast<std::size_t>(static_cast<std::uint8_t*>(exec) - b.exec);
    std::memset(b.write + at, kTrap, taken);
    b.used -= taken;
    auto it = b.free.emplace(at, taken).first;
    // With 0..64 and 192..256 free, returning 64..192 first joins the right neighbour to make
    // 64..256, then the left one to make 0..256. Unmerged pieces could not serve a larger code.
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
    // An empty block is kept while it is the only one, so that a formula
    // made again and again does not map and unmap.
    if (b.used == 0 && MappedBlocks() > 1) Release(b);
  }

  Usage Current() {
    const std::lock_guard<std::mutex> lock(mutex_);
    Usage u;
    u.shared = !refused_;
    for (const Block& b : blocks_)
      if (b.write != nullptr) {
        ++u.blocks;
        u.usedBytes += b.used;
      }
    return u;
  }

 private:
  Blocks() = default;

  bool Take(std::size_t index, std::size_t need, const std::uint8_t* bytes, std::size_t size, void** exec) {
    Block& b = blocks_[index];
    if (b.write == nullptr) return false;
    for (auto it = b.free.begin(); it != b.free.end(); ++it) {
      if (it->second < need) continue;
      const std::size_t at = it->first;
      // The rest of the range is entered before the old entry is erased, as its length is read
      // from there: 128 bytes taken from 262144 at offset 0 leave 262016 at offset 128.
      if (it->second > need) b.free.emplace(at + need, it->second - need);
      b.free.erase(it);
      b.used += need;
      std::memcpy(b.write + at, bytes, size);
      std::memset(b.write + at + size, kTrap, need - size);
      *exec = b.exec + at;
      return true;
    }
    return false;
  }

  std::size_t MappedBlocks() const {
    return static_cast<std::size_t>(
        std::count_if(blocks_.begin(), blocks_.end(), [](const Block& b) { return b.write != nullptr; }));
  }

  // Maps a block of that many bytes; its index, or -1 (and no more tries)
  // where the system refuses.
  int Map(std::size_t bytes) {
#if defined(__linux__) && defined(MFD_CLOEXEC)
    const int fd = memfd_create("kurvato-code", MFD_CLOEXEC);
    if (fd >= 0) {
      void* write = MAP_FAILED;
      void* exec = MAP_FAILED;
      if (ftruncate(fd, static_cast<off_t>(bytes)) == 0) {
        // MAP_SHARED makes both views the same memory; with private mappings the written code
        // would not reach the executable address.
        write = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (write != MAP_FAILED) exec = mmap(nullptr, bytes, PROT_READ | PROT_EXEC, MAP_SHARED, fd, 0);
      }
      // The mappings keep the file alive without its descriptor.
      close(fd);
      if (exec != MAP_FAILED) {
        // Fills a released slot first; growing the list moves only the records, not the mapped
        // code.
        auto slot = std::find_if(blocks_.begin(), blocks_.end(), [](const Block& b) { return b.write == nullptr; });
        if (slot == blocks_.end()) slot = blocks_.insert(blocks_.end(), Block{});
        slot->write = static_cast<std::uint8_t*>(write);
        slot->exec = static_cast<std::uint8_t*>(exec);
        slot->bytes = bytes;
        slot->used = 0;
        slot->free = {{0, bytes}};
        return static_cast<int>(slot - blocks_.begin());
      }
      if (write != MAP_FAILED) munmap(write, bytes);
    }
#endif
    static_cast<void>(bytes);
    refused_ = true;
    return -1;
  }

  static void Release(Block& b) {
#if defined(__linux__)
    munmap(b.write, b.bytes);
    munmap(b.exec, b.bytes);
#endif
    // The null write pointer marks the slot as free for Map to use again.
    b = Block{};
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
  // The copy must come first, as the pages lose write access here.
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
  // On failure exec_ is null and the result tests false.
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

// Nulling exec_ in the source passes ownership on; its old size_ and block_ are not used again, as
// Free returns at once on a null exec_.
Placed::Placed(Placed&& other) noexcept
    : exec_(std::exchange(other.exec_, nullptr)), size_(other.size_), block_(other.block_) {}

Placed& Placed::operator=(Placed&& other) noexcept {
  // Without this test a self-move would free the very code it is meant to keep.
  if (this != &other) {
    Free();
    exec_ = std::exchange(other.exec_, nullptr);
    size_ = other.size_;
    block_ = other.block_;
  }
  return *this;
}

// Codes on pages of their own are not counted.
Usage CurrentUsage() { return Blocks::Get().Current(); }

}  // namespace codemem
