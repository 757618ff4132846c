// The password lock of a document: which operations it guards (LockFlags,
// kLock* bits), the password's digest, the author's fields, and whether the
// password was given in this session.
//
// Invariants:
//   Password() is a digest (PasswordDigest.h), never the password itself,
//   and it is wiped from memory when replaced, reset or destroyed;
//   with LockFlags() 0 the lock guards nothing;
//   Guards(mask) holds only while locked and some bit of mask is guarded.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "shell/LockPiece.h"
#include "shell/PasswordDigest.h"

class DocumentLock {
 public:
  DocumentLock() = default;
  DocumentLock(const DocumentLock&) = delete;
  DocumentLock& operator=(const DocumentLock&) = delete;
  ~DocumentLock() { WipeString(block_.password); }

  std::int16_t LockFlags() const { return flags_; }
  void SetLockFlags(std::int16_t flags) { flags_ = flags; }
  bool Unlocked() const { return unlocked_; }
  void SetUnlocked(bool unlocked) { unlocked_ = unlocked; }
  // True when the operations in mask must ask for the password first.
  bool Guards(int mask) const { return !unlocked_ && flags_ >= 1 && (flags_ & mask) != 0; }

  const std::string& Password() const { return block_.password; }
  const std::string& AuthorName() const { return block_.authorName; }
  const std::string& AuthorDate() const { return block_.authorDate; }
  const std::string& AuthorEmail() const { return block_.authorEmail; }
  const std::string& AuthorWeb() const { return block_.authorWeb; }
  // The digest and the author's fields as a document stores them.
  const LockBlock& Block() const { return block_; }

  // Takes the digest and the author's fields of `block`; the flags and the
  // unlocked state stay.
  void SetBlock(LockBlock block) {
    WipeString(block_.password);
    block_ = std::move(block);
  }
  // No protection: flags 0, unlocked, digest wiped and author cleared.
  void Reset() {
    SetBlock({});
    flags_ = 0;
    unlocked_ = true;
  }

 private:
  LockBlock block_;
  std::int16_t flags_ = 0;
  bool unlocked_ = true;
};
