// The lock block of a document: five strings (the password's digest, the
// author's name, date, e-mail and web page), each with a 16-bit length.
#pragma once

#include <cstddef>
#include <string>

#include "math/ByteIo.h"

// The lock block as a document stores it (the password as its digest).
struct LockBlock {
  std::string password;
  std::string authorName;
  std::string authorDate;
  std::string authorEmail;
  std::string authorWeb;

  bool operator==(const LockBlock&) const = default;
};

inline constexpr std::size_t kLockPieceTextLimit = 100;  // bytes of each string

// Each string cut to kLockPieceTextLimit bytes.
void WriteLockPiece(ByteWriter& out, const LockBlock& block);
// False (block untouched) on a short piece, a string beyond its limit or a
// damaged digest. A password of an older document, stored scrambled, comes
// back as its digest.
bool ReadLockPiece(ByteReader& in, LockBlock& block);
