// Writing whole files safely; the bytes themselves are made with the codec
// of math/ByteIo.h (reading: platform/FileRead.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QSaveFile;

namespace platform {

// Writes a file through a temporary beside it; Commit renames it over the
// target only when every write, the flush and the close succeeded.
// Destroying an uncommitted writer removes the temporary and leaves the
// target untouched.
class FileWriter {
 public:
  explicit FileWriter(const std::string& path);
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  bool IsOpen() const { return open_; }
  // False once any write has failed.
  bool Write(std::span<const std::uint8_t> bytes);
  bool Write(std::string_view text);
  bool Ok() const { return ok_; }
  bool Commit();
  void Abort();

 private:
  std::unique_ptr<QSaveFile> file_;
  bool open_ = false;
  bool ok_ = true;
};

// The whole file written through a temporary, as FileWriter does.
bool SaveFileBytes(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace platform
