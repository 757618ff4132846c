// How the per-document password is kept: a salted PBKDF2-SHA256 digest in
// the lock block's first string, never the password itself. Documents from
// older versions carry the password scrambled byte by byte (ScrambleBytes
// with exponent 19); they still open, and their password is turned into a
// digest as soon as it is read.
//
// The lock guards the program's commands, not the file's contents: anyone
// can read the document's blocks with another tool.
#pragma once

#include <QString>

#include <cstdint>
#include <string>

// base^exponent mod modulus on 32-bit integers; 1 for an exponent below 1.
std::int32_t ModPow(std::int32_t base, std::int32_t exponent, std::int32_t modulus);

// Replaces each non-zero byte b by ModPow(b, exponent, 227), stopping at the
// first zero byte or the first replacement that yields 0 (the rest of the
// text is cut there). Exponents 19 and 119 undo each other for bytes 1..226.
inline constexpr std::int32_t ScrambleModulus = 227;
inline constexpr std::int32_t ScrambleStoreExponent = 19;
inline constexpr std::int32_t ScrambleReadExponent = 119;
void ScrambleBytes(std::string& text, std::int32_t exponent);

// The stored form: "$pbkdf2-sha256$<iterations>$<salt>$<key>" with the salt
// and the key in unpadded base64. It fits the 100 bytes of a lock string.
inline constexpr char PasswordDigestPrefix[] = "$pbkdf2-sha256$";
inline constexpr int PasswordDigestIterations = 100000;
inline constexpr int PasswordSaltBytes = 16;
inline constexpr int PasswordKeyBytes = 32;
// A document cannot make a check take more than a few seconds.
inline constexpr int PasswordDigestMaxIterations = 1000000;

// A fresh digest of the password (salted from the system's random source).
std::string MakePasswordDigest(const QString& password);
// The digest form, well formed (prefix, iterations in range, salt and key of
// the right sizes).
bool IsPasswordDigest(const std::string& stored);
// True when the password matches the stored digest; the keys are compared in
// constant time. False for anything that is not a well-formed digest.
bool VerifyPassword(const QString& password, const std::string& stored);

// The password of an older document's scrambled lock string, as a digest
// ("" stays ""). The password bytes are Windows-1252 text.
std::string DigestFromScrambled(const std::string& scrambled);

// Overwrites the text's bytes before it is released.
void WipeString(std::string& text);
void WipeString(QString& text);
