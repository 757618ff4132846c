// The stream of a document being written or read.
//
// Writing collects the bytes in memory; Close writes them to a temporary
// file beside the target and renames it over the target only when every
// write and the close succeeded, so a failed save leaves the previous file
// as it was. Reading takes the whole file into memory first and checks every
// length against what remains.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "math/ByteIo.h"
#include "platform/FileBytes.h"

class DocumentStream {
 public:
  // Documents are far smaller; a larger file is refused rather than loaded.
  static constexpr size_t kMaxDocumentBytes = size_t{64} << 20;

  // Null when the temporary beside the target cannot be created.
  static std::unique_ptr<DocumentStream> OpenWrite(const std::string& path);
  // Null when the file cannot be read (missing, unreadable, too large).
  static std::unique_ptr<DocumentStream> OpenRead(const std::string& path, size_t maxBytes = kMaxDocumentBytes);

  ~DocumentStream();
  DocumentStream(const DocumentStream&) = delete;
  DocumentStream& operator=(const DocumentStream&) = delete;

  bool IsWriting() const { return file_ != nullptr; }
  // Only while writing / reading respectively.
  ByteWriter& Writer();
  ByteReader& Reader();

  // No read has failed so far.
  bool Ok() const;
  // Writing: writes and commits (renames over the target) when all went
  // well, else discards the temporary. Reading: whether every read
  // succeeded. Returns the outcome; the stream is finished afterwards.
  bool Close();
  // Writing: discards the temporary, the target stays untouched.
  void Abort();

  const std::string& Path() const { return path_; }

 private:
  explicit DocumentStream(std::string path);

  std::string path_;
  std::unique_ptr<platform::FileWriter> file_;
  std::vector<std::uint8_t> bytes_;
  std::unique_ptr<ByteWriter> writer_;
  std::unique_ptr<ByteReader> reader_;
  bool finished_ = false;
};
