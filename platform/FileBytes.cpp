#include "platform/FileBytes.h"

#include <QSaveFile>

namespace platform {

FileWriter::FileWriter(const std::string& path) : file_(std::make_unique<QSaveFile>(QString::fromStdString(path))) {
  open_ = file_->open(QIODevice::WriteOnly);
}

FileWriter::~FileWriter() { Abort(); }

bool FileWriter::Write(std::span<const std::uint8_t> bytes) {
  if (!open_ || !ok_) return false;
  if (bytes.empty()) return true;
  const qint64 wrote = file_->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  ok_ = wrote == static_cast<qint64>(bytes.size());
  return ok_;
}

bool FileWriter::Write(std::string_view text) {
  return Write(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool FileWriter::Commit() {
  if (!open_) return false;
  open_ = false;
  // Writes sit in the device's buffer until the flush, and a failing final
  // flush does not stop QSaveFile's commit from renaming: check it here.
  if (!ok_ || !file_->flush()) {
    file_->cancelWriting();
    file_->commit();  // discards the temporary
    return false;
  }
  return file_->commit();
}

void FileWriter::Abort() {
  if (!open_) return;
  open_ = false;
  file_->cancelWriting();
  file_->commit();
}

bool SaveFileBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
  FileWriter out(path);
  return out.IsOpen() && out.Write(bytes) && out.Commit();
}

}  // namespace platform
