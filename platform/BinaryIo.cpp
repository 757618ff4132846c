/*
 * Encodes integers, long doubles and strings as little-endian bytes and decodes them again. Writes
 * funnel into WriteBytes, which hands the bytes to the derived class's Put and keeps the success
 * flag and the byte count. Reads funnel into Take, which alone moves the position, so the bounds
 * check lives in one place. A caller may therefore chain calls and test the result once. A
 * FileWriter also needs Commit as its last step, since without it the target file never changes.
 */
#include "platform/BinaryIo.h"

#include <QSaveFile>
#include <algorithm>
#include <cstring>

namespace platform {
namespace {

constexpr size_t kZeroChunk = 256;
constexpr int kBitsPerByte = 8;

template <typename T>
void PutLittleEndian(uint8_t* out, T value) {
  // Widening to 64 bits first keeps the shift defined for each size: 0x1234 as a uint16_t is
  // stored as 0x34, 0x12.
  const auto bits = static_cast<uint64_t>(value);
  for (size_t i = 0; i < sizeof(T); ++i) out[i] = static_cast<uint8_t>(bits >> (kBitsPerByte * i));
}

template <typename T>
T GetLittleEndian(const uint8_t* in) {
  uint64_t v = 0;
  for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<uint64_t>(in[i]) << (kBitsPerByte * i);
  return static_cast<T>(v);
}

}  // namespace

std::array<uint8_t, kLongDoubleFileSize> LongDoubleToBytes(long double value) {
  std::array<uint8_t, kLongDoubleFileSize> out{};
  // Copies just the ten value bytes; the padding a long double may have in memory has no defined
  // content and must not reach a file.
  std::memcpy(out.data(), &value, kLongDoubleFileSize);
  return out;
}

long double LongDoubleFromBytes(std::span<const uint8_t, kLongDoubleFileSize> bytes) {
  long double value;
  // Clears the padding too, so equal file bytes give equal memory bytes.
  std::memset(&value, 0, sizeof value);
  std::memcpy(&value, bytes.data(), kLongDoubleFileSize);
  return value;
}

// ---- writer ------------------------------------------------------------------------

bool BinaryWriter::WriteBytes(const void* data, size_t size) {
  // Once a Put has failed nothing more is passed on, so no later field can land after a gap.
  if (!ok_) return false;
  // Put is never called with size 0, so the null pointer of an empty string_view or span stays
  // harmless.
  if (size == 0) return true;
  ok_ = Put(static_cast<const uint8_t*>(data), size);
  if (ok_) written_ += size;
  return ok_;
}

bool BinaryWriter::WriteBytes(std::span<const uint8_t> bytes) { return WriteBytes(bytes.data(), bytes.size()); }

bool BinaryWriter::WriteU8(uint8_t v) { return WriteBytes(&v, 1); }

bool BinaryWriter::WriteU16(uint16_t v) {
  uint8_t b[sizeof v];
  PutLittleEndian(b, v);
  return WriteBytes(b, sizeof b);
}

bool BinaryWriter::WriteU32(uint32_t v) {
  uint8_t b[sizeof v];
  PutLittleEndian(b, v);
  return WriteBytes(b, sizeof b);
}

bool BinaryWriter::WriteU64(uint64_t v) {
  uint8_t b[sizeof v];
  PutLittleEndian(b, v);
  return WriteBytes(b, sizeof b);
}

bool BinaryWriter::WriteLongDouble(long double v) {
  const auto bytes = LongDoubleToBytes(v);
  return WriteBytes(bytes);
}

// Works in chunks from one static block, so any count needs no allocation: 600 zeros go out as
// 256, 256 and 88. Stops at the first failed chunk.
bool BinaryWriter::WriteZeros(size_t count) {
  static constexpr uint8_t kZeros[kZeroChunk] = {};
  while (count > 0 && ok_) {
    const size_t n = std::min(count, kZeroChunk);
    WriteBytes(kZeros, n);
    count -= n;
  }
  return ok_;
}

bool BinaryWriter::WriteFixedString(std::string_view text, size_t length, bool terminated) {
  // The test for length 0 keeps length - 1 from wrapping round. With length 8, "abc" gives room 7,
  // three text bytes and five zeros; with length 3 it is cut to "ab" and one zero.
  const size_t room = terminated && length > 0 ? length - 1 : length;
  const size_t n = std::min(text.size(), room);
  WriteBytes(text.data(), n);
  return WriteZeros(length - n);
}

bool BinaryWriter::WriteString(std::string_view text) {
  // The cut keeps n + 1 within 16 bits: at most 0xFFFE + 1 = 0xFFFF. "abc" is stored as the length
  // 4, its three bytes and a zero.
  const size_t n = std::min(text.size(), kMaxStoredStringBytes);
  WriteU16(static_cast<uint16_t>(n + 1));
  WriteBytes(text.data(), n);
  // The results of the two writes above can be ignored: after a failure this one fails as well.
  return WriteU8(0);
}

// The bytes must not lie inside the target vector itself, as the insertion may move its storage.
bool VectorWriter::Put(const uint8_t* data, size_t size) {
  target_->insert(target_->end(), data, data + size);
  return true;
}

// A failed open is not reported here: IsOpen tells, and otherwise the first non-empty write or
// Commit returns false.
FileWriter::FileWriter(const std::string& path) : file_(std::make_unique<QSaveFile>(QString::fromStdString(path))) {
  open_ = file_->open(QIODevice::WriteOnly);
}

FileWriter::~FileWriter() { Abort(); }

bool FileWriter::IsOpen() const { return open_; }

bool FileWriter::Put(const uint8_t* data, size_t size) {
  if (!open_) return false;
  const qint64 wrote = file_->write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  // A short write counts as a failure.
  return wrote == static_cast<qint64>(size);
}

bool FileWriter::Commit() {
  if (!open_) return false;
  // Cleared before anything can fail, so a second Commit returns false and the destructor's Abort
  // does nothing.
  open_ = false;
  // Writes sit in the device's buffer until the flush, and a failing final
  // flush does not stop QSaveFile's commit from renaming: check it here.
  if (!Ok() || !file_->flush()) {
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

// ---- reader ------------------------------------------------------------------------

const uint8_t* BinaryReader::Take(size_t count) {
  // Compares with what remains instead of adding to pos_, so a huge count cannot overflow; pos_
  // never passes the size, so the subtraction cannot wrap.
  if (!ok_ || count > bytes_.size() - pos_) {
    ok_ = false;
    return nullptr;
  }
  const uint8_t* p = bytes_.data() + pos_;
  pos_ += count;
  return p;
}

bool BinaryReader::ReadU8(uint8_t& v) {
  const uint8_t* p = Take(1);
  if (p) v = *p;
  return p != nullptr;
}

bool BinaryReader::ReadI8(int8_t& v) {
  // The signed reads go through their unsigned twins and leave v as it was on failure; the cast
  // keeps the bit pattern, so 0xFF becomes -1.
  uint8_t u = 0;
  if (!ReadU8(u)) return false;
  v = static_cast<int8_t>(u);
  return true;
}

bool BinaryReader::ReadU16(uint16_t& v) {
  const uint8_t* p = Take(sizeof v);
  if (p) v = GetLittleEndian<uint16_t>(p);
  return p != nullptr;
}

bool BinaryReader::ReadI16(int16_t& v) {
  uint16_t u = 0;
  if (!ReadU16(u)) return false;
  v = static_cast<int16_t>(u);
  return true;
}

bool BinaryReader::ReadU32(uint32_t& v) {
  const uint8_t* p = Take(sizeof v);
  if (p) v = GetLittleEndian<uint32_t>(p);
  return p != nullptr;
}

bool BinaryReader::ReadI32(int32_t& v) {
  uint32_t u = 0;
  if (!ReadU32(u)) return false;
  v = static_cast<int32_t>(u);
  return true;
}

bool BinaryReader::ReadU64(uint64_t& v) {
  const uint8_t* p = Take(sizeof v);
  if (p) v = GetLittleEndian<uint64_t>(p);
  return p != nullptr;
}

bool BinaryReader::ReadI64(int64_t& v) {
  uint64_t u = 0;
  if (!ReadU64(u)) return false;
  v = static_cast<int64_t>(u);
  return true;
}

bool BinaryReader::ReadLongDouble(long double& v) {
  const uint8_t* p = Take(kLongDoubleFileSize);
  if (p) v = LongDoubleFromBytes(std::span<const uint8_t, kLongDoubleFileSize>(p, kLongDoubleFileSize));
  return p != nullptr;
}

bool BinaryReader::ReadBytes(std::span<uint8_t> out) {
  const uint8_t* p = Take(out.size());
  if (p && !out.empty()) std::memcpy(out.data(), p, out.size());
  return p != nullptr;
}

bool BinaryReader::ReadBytes(size_t count, std::vector<uint8_t>& out) {
  const uint8_t* p = Take(count);
  if (p) out.assign(p, p + count);
  return p != nullptr;
}

bool BinaryReader::Skip(size_t count) { return Take(count) != nullptr; }

bool BinaryReader::ReadFixedString(size_t length, std::string& out) {
  const uint8_t* p = Take(length);
  if (!p) return false;
  // Without a zero in the field, find returns its end and the whole field is the text.
  const uint8_t* end = std::find(p, p + length, uint8_t{0});
  out.assign(reinterpret_cast<const char*>(p), static_cast<size_t>(end - p));
  return true;
}

bool BinaryReader::ReadString(std::string& out, size_t maxLength) {
  uint16_t length = 0;
  if (!ReadU16(length)) return false;
  // WriteString stores at least 1, for the zero; handling 0 here also keeps the length - 1 below
  // from wrapping.
  if (length == 0) {
    out.clear();
    return true;
  }
  if (static_cast<size_t>(length) - 1 > maxLength) {
    // Take has not failed here, so the error is set by hand; the position stays just after the
    // length.
    ok_ = false;
    return false;
  }
  // The length includes the closing zero, which is consumed but left out of the text.
  return ReadFixedString(length, out);
}

}  // namespace platform
