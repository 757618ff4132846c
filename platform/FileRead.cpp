#include "platform/FileRead.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Non-blocking, so that opening a pipe with no writer returns at once.
constexpr int kOpenFlags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
constexpr std::size_t kReadStep = std::size_t{64} * 1024;

class Fd {
 public:
  explicit Fd(const std::string& path) : fd_(::open(path.c_str(), kOpenFlags)) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Reads until `buffer` is full or the file ends; the count read, or -1.
ssize_t ReadFully(int fd, std::uint8_t* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, buffer + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

}  // namespace

FileReadStatus ReadFileHead(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& out, bool& more) {
  out.clear();
  more = false;
  const Fd fd(path);
  if (fd.get() < 0) return FileReadStatus::CannotOpen;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return FileReadStatus::CannotOpen;
  if (!S_ISREG(st.st_mode)) return FileReadStatus::NotRegularFile;
  // The reported size only sizes the first step (a device reports 0, a
  // growing file more later); the cap alone bounds the read. A step filled
  // exactly is followed by a read of one byte, so that a file of the size
  // reported is read without growing the buffer for more.
  const auto reported = static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 0);
  std::vector<std::uint8_t> bytes;
  std::size_t step = std::min(maxBytes, reported > 0 ? reported : kReadStep);
  for (;;) {
    const std::size_t had = bytes.size();
    bytes.resize(had + step);
    const ssize_t n = ReadFully(fd.get(), bytes.data() + had, step);
    if (n < 0) return FileReadStatus::ReadFailed;
    bytes.resize(had + static_cast<std::size_t>(n));
    if (static_cast<std::size_t>(n) < step) break;  // the file ended
    std::uint8_t probe = 0;
    const ssize_t beyond = ReadFully(fd.get(), &probe, 1);
    if (beyond < 0) return FileReadStatus::ReadFailed;
    if (beyond == 0) break;
    if (bytes.size() >= maxBytes) {
      more = true;
      break;
    }
    bytes.push_back(probe);
    step = std::min(maxBytes - bytes.size(), kReadStep);
  }
  out = std::move(bytes);
  return FileReadStatus::Ok;
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path, std::size_t maxBytes) {
  std::vector<std::uint8_t> bytes;
  bool more = false;
  if (ReadFileHead(path, maxBytes, bytes, more) != FileReadStatus::Ok || more) return std::nullopt;
  return bytes;
}

bool CanOpenForReading(const std::string& path) { return Fd(path).get() >= 0; }

}  // namespace platform
