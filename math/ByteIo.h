// The one little-endian codec of the program's binary files: records,
// documents and settings are written and read through it field by field.
// Plain C++ on byte buffers, so the math core can use it; moving the bytes to
// and from files is the platform layer's job.
//
// Writing appends to a byte vector. Reading is checked: a read past the end,
// or a length beyond what remains or beyond its field's limit, fails, yields
// zero or empty, and makes every later read fail too, so a reader checks Ok()
// once at the end (and before it acts on a count it read).
#pragma once

#include <algorithm>
#include <array>
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

static_assert(LDBL_MANT_DIG == 64, "files hold 80-bit extended long doubles");
static_assert(sizeof(long double) >= 10);

// A long double in a file: the first ten bytes of the x87 value (mantissa,
// then sign and exponent).
inline constexpr std::size_t LdFileSize = 10;
// The largest body a 16-bit string length can carry (the length counts the
// terminating zero).
inline constexpr std::size_t MaxStoredStringBytes = 0xFFFF - 1;

inline std::array<std::uint8_t, LdFileSize> LdToBytes(long double v) {
  std::array<std::uint8_t, LdFileSize> out{};
  std::memcpy(out.data(), &v, LdFileSize);
  return out;
}

// The remaining in-memory bytes are zero.
inline long double LdFromBytes(const std::uint8_t* bytes) {
  std::array<std::uint8_t, sizeof(long double)> raw{};
  std::memcpy(raw.data(), bytes, LdFileSize);
  long double v;
  std::memcpy(&v, raw.data(), sizeof v);
  return v;
}

class ByteWriter {
 public:
  // Into its own buffer, or appending to the caller's.
  ByteWriter() : out_(&own_) {}
  explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(&out) {}
  ByteWriter(const ByteWriter&) = delete;
  ByteWriter& operator=(const ByteWriter&) = delete;

  void U8(std::uint8_t v) { out_->push_back(v); }
  void I8(std::int8_t v) { U8(static_cast<std::uint8_t>(v)); }
  void U16(std::uint16_t v) { Put(v, 2); }
  void I16(std::int16_t v) { U16(static_cast<std::uint16_t>(v)); }
  void U32(std::uint32_t v) { Put(v, 4); }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void U64(std::uint64_t v) { Put(v, 8); }
  void I64(std::int64_t v) { U64(static_cast<std::uint64_t>(v)); }
  void Ld(long double v) { Bytes(LdToBytes(v)); }
  void Bytes(std::span<const std::uint8_t> bytes) { out_->insert(out_->end(), bytes.begin(), bytes.end()); }
  void Chars(std::string_view text) { out_->insert(out_->end(), text.begin(), text.end()); }
  void Zeros(std::size_t n) { out_->insert(out_->end(), n, 0); }
  // Exactly `length` bytes: the text cut to length - 1 bytes, then zeros, so
  // a terminator always fits and no stale bytes follow it.
  void FixedString(std::string_view text, std::size_t length) {
    if (length == 0) return;
    const std::size_t n = std::min(text.size(), length - 1);
    Chars(text.substr(0, n));
    Zeros(length - n);
  }
  // A 16-bit length counting the terminating zero, the bytes, the zero. Text
  // longer than MaxStoredStringBytes is cut.
  void String(std::string_view text) {
    const std::size_t n = std::min(text.size(), MaxStoredStringBytes);
    U16(static_cast<std::uint16_t>(n + 1));
    Chars(text.substr(0, n));
    U8(0);
  }

  std::size_t Size() const { return out_->size(); }
  const std::vector<std::uint8_t>& Data() const { return *out_; }

 private:
  void Put(std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out_->push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }

  std::vector<std::uint8_t> own_;
  std::vector<std::uint8_t>* out_;
};

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> in) : in_(in) {}

  bool Ok() const { return ok_; }
  // Marks the input as unusable: a field held a value out of its range.
  void Fail() { ok_ = false; }
  std::size_t Position() const { return pos_; }
  std::size_t Remaining() const { return ok_ ? in_.size() - pos_ : 0; }
  bool Has(std::size_t n) const { return ok_ && n <= in_.size() - pos_; }
  bool AtEnd() const { return pos_ == in_.size(); }

  std::uint8_t U8() { return static_cast<std::uint8_t>(Get(1)); }
  std::int8_t I8() { return static_cast<std::int8_t>(U8()); }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Get(2)); }
  std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Get(4)); }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  std::uint64_t U64() { return Get(8); }
  std::int64_t I64() { return static_cast<std::int64_t>(U64()); }
  long double Ld() {
    const std::uint8_t* p = Take(LdFileSize);
    return p != nullptr ? LdFromBytes(p) : 0.0L;
  }
  // Fills `out` exactly; false (out untouched) when fewer bytes remain.
  bool Bytes(std::span<std::uint8_t> out) {
    const std::uint8_t* p = Take(out.size());
    if (p != nullptr && !out.empty()) std::memcpy(out.data(), p, out.size());
    return p != nullptr;
  }
  // `n` bytes, checked against what remains before anything is allocated.
  std::vector<std::uint8_t> Bytes(std::size_t n) {
    const std::uint8_t* p = Take(n);
    return p != nullptr ? std::vector<std::uint8_t>(p, p + n) : std::vector<std::uint8_t>{};
  }
  void Skip(std::size_t n) { Take(n); }
  // A field of `length` bytes holding text up to its first zero; text that
  // fills the whole field without a zero is cut to length - 1 bytes, and
  // `terminated` (when given) tells whether a zero was there.
  std::string FixedString(std::size_t length, bool* terminated = nullptr) {
    if (terminated != nullptr) *terminated = false;
    if (length == 0) return {};
    const std::uint8_t* p = Take(length);
    if (p == nullptr) return {};
    const auto* text = reinterpret_cast<const char*>(p);
    const std::size_t n = static_cast<std::size_t>(std::find(text, text + length, '\0') - text);
    if (terminated != nullptr) *terminated = n < length;
    return std::string(text, std::min(n, length - 1));
  }
  // A string as ByteWriter::String stores it; a stored length of 0 reads as
  // "". A body longer than maxLength bytes fails.
  std::string String(std::size_t maxLength = MaxStoredStringBytes) {
    const std::uint16_t length = U16();
    if (length == 0 || !ok_) return {};
    if (static_cast<std::size_t>(length) - 1 > maxLength) {
      ok_ = false;
      return {};
    }
    return FixedString(length);
  }

 private:
  // The next `n` bytes, or null (and the sticky failure) when fewer remain.
  const std::uint8_t* Take(std::size_t n) {
    if (!Has(n)) {
      ok_ = false;
      return nullptr;
    }
    pos_ += n;
    return in_.data() + pos_ - n;
  }
  std::uint64_t Get(int bytes) {
    const std::uint8_t* p = Take(static_cast<std::size_t>(bytes));
    std::uint64_t v = 0;
    if (p != nullptr)
      for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    return v;
  }

  std::span<const std::uint8_t> in_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};
