// Little-endian field-by-field writing and reading of the program's binary files.
//
// Writers append to a byte vector or to a file written through a temporary
// beside the target. Readers work on bytes in memory and check every length
// against what remains before they copy; the first failure sets a sticky error
// and every later read fails too, so a reader can check once at the end.
#pragma once

#include <array>
#include <cfloat>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QSaveFile;

namespace platform {

static_assert(LDBL_MANT_DIG == 64, "files hold 80-bit extended long doubles");
static_assert(sizeof(long double) >= 10);

inline constexpr size_t kLongDoubleFileSize = 10;
// The largest string body a 16-bit length can carry (the length counts the zero).
inline constexpr size_t kMaxStoredStringBytes = 0xFFFF - 1;

// The 10-byte file image of a long double, and back (the remaining in-memory
// bytes are zero).
std::array<uint8_t, kLongDoubleFileSize> LongDoubleToBytes(long double value);
long double LongDoubleFromBytes(std::span<const uint8_t, kLongDoubleFileSize> bytes);

class BinaryWriter {
 public:
  virtual ~BinaryWriter() = default;

  // Each returns false once any write has failed.
  bool WriteU8(uint8_t v);
  bool WriteI8(int8_t v) { return WriteU8(static_cast<uint8_t>(v)); }
  bool WriteU16(uint16_t v);
  bool WriteI16(int16_t v) { return WriteU16(static_cast<uint16_t>(v)); }
  bool WriteU32(uint32_t v);
  bool WriteI32(int32_t v) { return WriteU32(static_cast<uint32_t>(v)); }
  bool WriteU64(uint64_t v);
  bool WriteI64(int64_t v) { return WriteU64(static_cast<uint64_t>(v)); }
  bool WriteLongDouble(long double v);
  bool WriteBytes(std::span<const uint8_t> bytes);
  bool WriteBytes(const void* data, size_t size);
  bool WriteZeros(size_t count);
  // Exactly `length` bytes: the text cut to length - 1 bytes (so a zero always
  // ends it), then zeros. With terminated = false the text may fill all bytes.
  bool WriteFixedString(std::string_view text, size_t length, bool terminated = true);
  // 16-bit length counting the terminating zero, the bytes, the zero. Text longer
  // than kMaxStoredStringBytes is cut.
  bool WriteString(std::string_view text);

  bool Ok() const { return ok_; }
  uint64_t BytesWritten() const { return written_; }

 protected:
  // Appends the bytes; false on failure.
  virtual bool Put(const uint8_t* data, size_t size) = 0;

 private:
  bool ok_ = true;
  uint64_t written_ = 0;
};

// Appends to a vector (its own, or one the caller owns).
class VectorWriter final : public BinaryWriter {
 public:
  VectorWriter() : target_(&own_) {}
  explicit VectorWriter(std::vector<uint8_t>& target) : target_(&target) {}
  const std::vector<uint8_t>& Bytes() const { return *target_; }

 protected:
  bool Put(const uint8_t* data, size_t size) override;

 private:
  std::vector<uint8_t> own_;
  std::vector<uint8_t>* target_;
};

// Writes a file through a temporary beside it; Commit renames it over the
// target only when every write and the close succeeded. Destroying an
// uncommitted writer removes the temporary and leaves the target untouched.
class FileWriter final : public BinaryWriter {
 public:
  explicit FileWriter(const std::string& path);
  ~FileWriter() override;
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  bool IsOpen() const;
  bool Commit();
  void Abort();

 protected:
  bool Put(const uint8_t* data, size_t size) override;

 private:
  std::unique_ptr<QSaveFile> file_;
  bool open_ = false;
};

class BinaryReader {
 public:
  explicit BinaryReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool ReadU8(uint8_t& v);
  bool ReadI8(int8_t& v);
  bool ReadU16(uint16_t& v);
  bool ReadI16(int16_t& v);
  bool ReadU32(uint32_t& v);
  bool ReadI32(int32_t& v);
  bool ReadU64(uint64_t& v);
  bool ReadI64(int64_t& v);
  bool ReadLongDouble(long double& v);
  bool ReadBytes(std::span<uint8_t> out);
  bool ReadBytes(size_t count, std::vector<uint8_t>& out);
  bool Skip(size_t count);
  // `length` bytes; the text is what comes before the first zero.
  bool ReadFixedString(size_t length, std::string& out);
  // A string as WriteString stores it. A body longer than maxLength bytes, or a
  // length beyond the remaining bytes, fails. A stored length of 0 reads as "".
  bool ReadString(std::string& out, size_t maxLength = kMaxStoredStringBytes);

  bool Ok() const { return ok_; }
  void Fail() { ok_ = false; }
  size_t Position() const { return pos_; }
  size_t Remaining() const { return ok_ ? bytes_.size() - pos_ : 0; }
  bool AtEnd() const { return pos_ == bytes_.size(); }

 private:
  // The next `count` bytes, or null (and the sticky error) when fewer remain.
  const uint8_t* Take(size_t count);

  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace platform
