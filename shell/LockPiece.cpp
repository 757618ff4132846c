/*
 * Writes and reads the lock block as five strings in a fixed order, the password first. Reading
 * fills a local block and moves it to the caller's only after the checks have passed. A password
 * not yet in digest form is converted on the way in.
 */
#include "shell/LockPiece.h"

#include <string_view>

#include "shell/PasswordDigest.h"

namespace {

std::string_view Cut(std::string_view text) { return text.substr(0, std::min(text.size(), kLockPieceTextLimit)); }

}  // namespace

void WriteLockPiece(ByteWriter& out, const LockBlock& block) {
  out.String(Cut(block.password));
  out.String(Cut(block.authorName));
  out.String(Cut(block.authorDate));
  out.String(Cut(block.authorEmail));
  out.String(Cut(block.authorWeb));
}

bool ReadLockPiece(ByteReader& in, LockBlock& block) {
  LockBlock read;
  std::string stored = in.String(kLockPieceTextLimit);
  read.authorName = in.String(kLockPieceTextLimit);
  read.authorDate = in.String(kLockPieceTextLimit);
  read.authorEmail = in.String(kLockPieceTextLimit);
  read.authorWeb = in.String(kLockPieceTextLimit);
  if (!in.Ok()) {
    WipeString(stored);
    return false;
  }
  // Older documents carry the password scrambled: keep only its digest. A
  // damaged digest is refused rather than taken for a scrambled password.
  if (std::string_view(stored).starts_with(PasswordDigestPrefix) && !IsPasswordDigest(stored)) {
    WipeString(stored);
    return false;
  }
  // An empty password stays empty, since DigestFromScrambled makes no digest for it. The copy is
  // taken before stored is wiped.
  read.password = IsPasswordDigest(stored) ? stored : DigestFromScrambled(stored);
  WipeString(stored);
  block = std::move(read);
  return true;
}
