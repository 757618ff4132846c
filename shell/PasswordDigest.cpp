/*
 * Makes and checks salted password digests, and converts passwords stored in the older scrambled
 * form into them. A digest is one string: prefix, iteration count, salt and key, the last three
 * parted by '$'. Making and verifying share DeriveKey, so both run the same PBKDF2 over the
 * password's UTF-8 bytes. Buffers that held a password or a derived key are overwritten before
 * they are released.
 */
#include "shell/PasswordDigest.h"

#include "platform/Codepage.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <charconv>
#include <cstring>
#include <string_view>

namespace {

constexpr char kSeparator = '$';
constexpr auto kBase64Options = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;

void WipeBytes(QByteArray& bytes) {
  // explicit_bzero is not optimised away as a plain memset before clear() could be. data()
  // detaches a shared array first, so wiping t after key.append(t) cannot blank the key.
  if (!bytes.isEmpty()) explicit_bzero(bytes.data(), static_cast<size_t>(bytes.size()));
  bytes.clear();
}

// The parts of a well-formed digest string.
struct DigestParts {
  int iterations = 0;
  QByteArray salt;
  QByteArray key;
};

bool DecodeBase64(std::string_view text, int expectedBytes, QByteArray& out) {
  auto result = QByteArray::fromBase64Encoding(QByteArray(text.data(), static_cast<qsizetype>(text.size())),
                                               kBase64Options | QByteArray::AbortOnBase64DecodingErrors);
  // A wrong decoded length is refused here, so a parsed salt and key have their fixed sizes.
  if (!result || result.decoded.size() != expectedBytes) return false;
  out = std::move(result.decoded);
  return true;
}

bool ParseDigest(const std::string& stored, DigestParts& parts) {
  const std::string_view prefix(PasswordDigestPrefix);
  std::string_view rest(stored);
  if (!rest.starts_with(prefix)) return false;
  rest.remove_prefix(prefix.size());
  const size_t firstSep = rest.find(kSeparator);
  if (firstSep == std::string_view::npos) return false;
  const std::string_view count = rest.substr(0, firstSep);
  rest.remove_prefix(firstSep + 1);
  const size_t secondSep = rest.find(kSeparator);
  if (secondSep == std::string_view::npos) return false;
  const std::string_view salt = rest.substr(0, secondSep);
  const std::string_view key = rest.substr(secondSep + 1);

  int iterations = 0;
  const auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), iterations);
  // from_chars stops at the first character that is no digit, so "12x" leaves end short of the
  // text's end and is refused.
  if (ec != std::errc() || end != count.data() + count.size() || count.empty()) return false;
  // The count comes from the stored string and sets how many HMAC rounds verifying runs; the upper
  // bound limits that time.
  if (iterations < 1 || iterations > PasswordDigestMaxIterations) return false;
  parts.iterations = iterations;
  return DecodeBase64(salt, PasswordSaltBytes, parts.salt) && DecodeBase64(key, PasswordKeyBytes, parts.key);
}

// PBKDF2 with HMAC-SHA-256 (RFC 8018): block i of the key is
// U1 ^ U2 ^ ... ^ Uc with U1 = HMAC(P, S || INT(i)), Uj = HMAC(P, Uj-1).
QByteArray Pbkdf2Sha256(const QByteArray& secret, const QByteArray& salt, int iterations, int keyBytes) {
  QMessageAuthenticationCode hmac(QCryptographicHash::Sha256, secret);
  QByteArray key;
  // Each SHA-256 block adds 32 bytes and the surplus is cut at the end: a 48-byte key would take
  // two blocks, 64 bytes cut to 48. Block numbers start at 1 and are hashed high byte first.
  for (quint32 block = 1; key.size() < keyBytes; ++block) {
    const char index[4] = {static_cast<char>(block >> 24), static_cast<char>(block >> 16),
                           static_cast<char>(block >> 8), static_cast<char>(block)};
    hmac.reset();
    hmac.addData(salt);
    hmac.addData(index, sizeof index);
    QByteArray u = hmac.result();
    QByteArray t = u;
    // Starts at 1 because t already holds U1; with one iteration the block is U1 itself. reset()
    // clears the message but keeps the secret.
    for (int j = 1; j < iterations; ++j) {
      hmac.reset();
      hmac.addData(u);
      u = hmac.result();
      for (qsizetype k = 0; k < t.size(); ++k) t[k] = static_cast<char>(t[k] ^ u[k]);
    }
    key.append(t);
    WipeBytes(u);
    WipeBytes(t);
  }
  key.truncate(keyBytes);
  return key;
}

QByteArray DeriveKey(const QString& password, const QByteArray& salt, int iterations) {
  QByteArray secret = password.toUtf8();
  QByteArray key = Pbkdf2Sha256(secret, salt, iterations, PasswordKeyBytes);
  WipeBytes(secret);
  return key;
}

bool ConstantTimeEqual(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  // Differences are gathered over the full length, so the time taken does not tell where the first
  // mismatch lies.
  for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace

// Squares b once per binary digit of the exponent and multiplies it into the result where the
// digit is 1. For 3^5 mod 7, b runs 3, 2, 4 and the result 1, 3, then 3 * 4 mod 7 = 5. The modulus
// must be positive.
std::int32_t ModPow(std::int32_t base, std::int32_t exponent, std::int32_t modulus) {
  if (exponent < 1) return 1;
  // 64-bit products: the operands stay below the modulus after the first step.
  std::int64_t result = 1;
  std::int64_t b = base;
  while (exponent > 0) {
    if (exponent % 2 != 0) result = (result * b) % modulus;
    exponent /= 2;
    if (exponent > 0) b = (b * b) % modulus;
  }
  return static_cast<std::int32_t>(result);
}

// Replaces each byte by its power modulo ScrambleModulus, in place. A zero byte, or a power that
// comes out as 0, ends the text there.
void ScrambleBytes(std::string& text, std::int32_t exponent) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b == 0) {
      text.resize(i);
      return;
    }
    const std::int32_t replaced = ModPow(b, exponent, ScrambleModulus);
    if (replaced == 0) {
      text.resize(i);
      return;
    }
    text[i] = static_cast<char>(replaced);
  }
}

std::string MakePasswordDigest(const QString& password) {
  QByteArray salt(PasswordSaltBytes, '\0');
  // Filled as 32-bit words, so PasswordSaltBytes has to be a multiple of 4 or the last bytes would
  // stay zero. A new salt each time gives equal passwords different digests.
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), PasswordSaltBytes / 4);
  QByteArray key = DeriveKey(password, salt, PasswordDigestIterations);
  std::string out(PasswordDigestPrefix);
  out += std::to_string(PasswordDigestIterations);
  out += kSeparator;
  out += salt.toBase64(kBase64Options).toStdString();
  out += kSeparator;
  out += key.toBase64(kBase64Options).toStdString();
  WipeBytes(key);
  return out;
}

bool IsPasswordDigest(const std::string& stored) {
  DigestParts parts;
  return ParseDigest(stored, parts);
}

bool VerifyPassword(const QString& password, const std::string& stored) {
  DigestParts parts;
  if (!ParseDigest(stored, parts)) return false;
  // Uses the count kept in the digest, not PasswordDigestIterations, so digests made with another
  // count still verify.
  QByteArray key = DeriveKey(password, parts.salt, parts.iterations);
  const bool same = ConstantTimeEqual(key, parts.key);
  WipeBytes(key);
  return same;
}

std::string DigestFromScrambled(const std::string& scrambled) {
  std::string plain = scrambled;
  ScrambleBytes(plain, ScrambleReadExponent);
  // No text means no password: the result is an empty string, which VerifyPassword matches with
  // nothing.
  if (plain.empty()) return {};
  // Decoded to Unicode first, because DeriveKey hashes UTF-8; the raw cp1252 bytes of an accented
  // letter would give another key.
  QString text = platform::FromCp1252(plain);
  std::string digest = MakePasswordDigest(text);
  WipeString(plain);
  WipeString(text);
  return digest;
}

void WipeString(std::string& text) {
  if (!text.empty()) explicit_bzero(text.data(), text.size());
  text.clear();
}

void WipeString(QString& text) {
  // Detaching first keeps other QStrings that share this buffer from being blanked.
  if (!text.isEmpty() && !text.isDetached()) text.detach();
  if (!text.isEmpty()) explicit_bzero(text.data(), static_cast<size_t>(text.size()) * sizeof(QChar));
  text.clear();
}
