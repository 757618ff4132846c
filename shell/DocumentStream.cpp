#include "shell/DocumentStream.h"

#include <stdexcept>

#include "platform/FileRead.h"

DocumentStream::DocumentStream(std::string path) : path_(std::move(path)) {}

DocumentStream::~DocumentStream() { Abort(); }

std::unique_ptr<DocumentStream> DocumentStream::OpenWrite(const std::string& path) {
  if (path.empty()) return nullptr;
  std::unique_ptr<DocumentStream> stream(new DocumentStream(path));
  stream->writer_ = std::make_unique<platform::FileWriter>(path);
  if (!stream->writer_->IsOpen()) return nullptr;
  return stream;
}

std::unique_ptr<DocumentStream> DocumentStream::OpenRead(const std::string& path, size_t maxBytes) {
  if (path.empty()) return nullptr;
  auto bytes = platform::ReadWholeFile(path, maxBytes);
  if (!bytes) return nullptr;
  std::unique_ptr<DocumentStream> stream(new DocumentStream(path));
  stream->bytes_ = std::move(*bytes);
  stream->reader_ = std::make_unique<platform::BinaryReader>(stream->bytes_);
  return stream;
}

platform::BinaryWriter& DocumentStream::Writer() {
  if (writer_ == nullptr) throw std::logic_error("document stream is not open for writing");
  return *writer_;
}

platform::BinaryReader& DocumentStream::Reader() {
  if (reader_ == nullptr) throw std::logic_error("document stream is not open for reading");
  return *reader_;
}

bool DocumentStream::Ok() const {
  if (finished_) return false;
  if (writer_ != nullptr) return writer_->Ok();
  return reader_ != nullptr && reader_->Ok();
}

bool DocumentStream::Close() {
  if (finished_) return false;
  finished_ = true;
  if (writer_ != nullptr) return writer_->Commit();
  return reader_ != nullptr && reader_->Ok();
}

void DocumentStream::Abort() {
  if (finished_) return;
  finished_ = true;
  if (writer_ != nullptr) writer_->Abort();
}
