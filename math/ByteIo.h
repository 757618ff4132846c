// Little-endian byte writer and checked reader for the records the documents
// store. The math core cannot use the platform's file layer, so it serialises
// into and out of plain byte buffers; the document code moves the buffers.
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

static_assert(LDBL_MANT_DIG == 64, "records store 80-bit extended long doubles");
static_assert(sizeof(long double) >= 10);

inline constexpr std::size_t LdFileSize = 10;

// Appends fields to a byte vector.
class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    void U8(std::uint8_t v) { out_.push_back(v); }
    void U16(std::uint16_t v)
    {
        U8(static_cast<std::uint8_t>(v & 0xFF));
        U8(static_cast<std::uint8_t>(v >> 8));
    }
    void I16(std::int16_t v) { U16(static_cast<std::uint16_t>(v)); }
    void U32(std::uint32_t v)
    {
        U16(static_cast<std::uint16_t>(v & 0xFFFF));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    // The first ten bytes of the x87 value: mantissa, then sign and exponent.
    void Ld(long double v)
    {
        std::array<std::uint8_t, sizeof(long double)> raw{};
        std::memcpy(raw.data(), &v, sizeof v);
        out_.insert(out_.end(), raw.begin(), raw.begin() + LdFileSize);
    }
    void Zeros(std::size_t n) { out_.insert(out_.end(), n, 0); }
    // Exactly `length` bytes: the text cut to length - 1 bytes, then zeros,
    // so a terminator always fits and no stale bytes follow it.
    void FixedString(std::string_view text, std::size_t length)
    {
        if (length == 0)
            return;
        const std::size_t n = std::min(text.size(), length - 1);
        out_.insert(out_.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
        Zeros(length - n);
    }
    std::size_t Size() const { return out_.size(); }

private:
    std::vector<std::uint8_t>& out_;
};

// Reads fields from bytes in memory. A read past the end fails, yields zero
// and makes every later read fail too, so a caller checks Ok() once.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> in) : in_(in) {}

    bool Ok() const { return ok_; }
    std::size_t Position() const { return pos_; }
    std::size_t Remaining() const { return ok_ ? in_.size() - pos_ : 0; }
    bool Has(std::size_t n) const { return ok_ && n <= in_.size() - pos_; }

    std::uint8_t U8()
    {
        if (!Take(1))
            return 0;
        return in_[pos_ - 1];
    }
    std::uint16_t U16()
    {
        if (!Take(2))
            return 0;
        const std::uint8_t* p = in_.data() + pos_ - 2;
        return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    }
    std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
    std::uint32_t U32()
    {
        if (!Take(4))
            return 0;
        const std::uint8_t* p = in_.data() + pos_ - 4;
        return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8)
               | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }
    long double Ld()
    {
        long double v = 0.0L;
        if (!Take(LdFileSize))
            return v;
        std::array<std::uint8_t, sizeof(long double)> raw{};
        std::memcpy(raw.data(), in_.data() + pos_ - LdFileSize, LdFileSize);
        std::memcpy(&v, raw.data(), sizeof v);
        return v;
    }
    void Skip(std::size_t n) { Take(n); }
    // A field of `length` bytes holding text up to its first zero; text that
    // fills the whole field without a zero is cut to length - 1 bytes and
    // `terminated` (when given) tells whether a zero was there.
    std::string FixedString(std::size_t length, bool* terminated = nullptr)
    {
        if (terminated != nullptr)
            *terminated = false;
        if (length == 0 || !Take(length))
            return {};
        const auto* p = reinterpret_cast<const char*>(in_.data() + pos_ - length);
        const std::size_t n = static_cast<std::size_t>(std::find(p, p + length, '\0') - p);
        if (terminated != nullptr)
            *terminated = n < length;
        return std::string(p, std::min(n, length - 1));
    }

private:
    bool Take(std::size_t n)
    {
        if (!Has(n)) {
            ok_ = false;
            return false;
        }
        pos_ += n;
        return true;
    }

    std::span<const std::uint8_t> in_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};
