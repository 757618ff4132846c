/*
 * Keeps a whole document in memory between the file and its reader or writer. OpenWrite sets file_
 * and writer_, OpenRead sets reader_, and which of them exists tells the mode afterwards. A stream
 * ends once, by Close or Abort; the destructor aborts one that was never closed, so an abandoned
 * save does not replace the target.
 */
#include "shell/DocumentStream.h"

#include <stdexcept>

#include "platform/FileRead.h"

DocumentStream::DocumentStream(std::string path) : path_(std::move(path)) {}

DocumentStream::~DocumentStream() { Abort(); }

std::unique_ptr<DocumentStream> DocumentStream::OpenWrite(const std::string& path) {
  if (path.empty()) return nullptr;
  std::unique_ptr<DocumentStream> stream(new DocumentStream(path));
  // The temporary is made now, so a folder we cannot write to shows at once.
  stream->file_ = std::make_unique<platform::FileWriter>(path);
  if (!stream->file_->IsOpen()) return nullptr;
  stream->writer_ = std::make_unique<ByteWriter>(stream->bytes_);
  return stream;
}

std::unique_ptr<DocumentStream> DocumentStream::OpenRead(const std::string& path, size_t maxBytes) {
  if (path.empty()) return nullptr;
  auto bytes = platform::ReadWholeFile(path, maxBytes);
  if (!bytes) return nullptr;
  std::unique_ptr<DocumentStream> stream(new DocumentStream(path));
  stream->bytes_ = std::move(*bytes);
  stream->reader_ = std::make_unique<ByteReader>(stream->bytes_);
  return stream;
}

ByteWriter& DocumentStream::Writer() {
  if (writer_ == nullptr) throw std::logic_error("document stream is not open for writing");
  return *writer_;
}

ByteReader& DocumentStream::Reader() {
  if (reader_ == nullptr) throw std::logic_error("document stream is not open for reading");
  return *reader_;
}

bool DocumentStream::Ok() const {
  if (finished_) return false;
  if (file_ != nullptr) return file_->Ok();
  return reader_ != nullptr && reader_->Ok();
}

bool DocumentStream::Close() {
  if (finished_) return false;
  // Set before the outcome is known, so a second Close returns false even after a success, and the
  // destructor's Abort then does nothing.
  finished_ = true;
  // Commit runs only after a complete Write, so a partial file is not renamed over the target.
  if (file_ != nullptr) return file_->Write(bytes_) && file_->Commit();
  return reader_ != nullptr && reader_->Ok();
}

void DocumentStream::Abort() {
  if (finished_) return;
  finished_ = true;
  if (file_ != nullptr) file_->Abort();
}
