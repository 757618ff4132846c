// The dialog entries of the evaluated-text notes: a note refers to its
// entries by store id, kBase + slot.
//
// Invariant: -1 <= LastIndex() < kSize; the ids in use are kBase ..
// kBase + LastIndex(), and Find refuses any other.
#pragma once

#include <array>
#include <cstdint>

#include "canvas/TextDlgRec.h"

class EvaluatedTextStore {
 public:
  static constexpr int kSize = 51;
  static constexpr std::int16_t kBase = 1000;  // store ids 1000..1050

  std::int16_t LastIndex() const { return last_; }
  // The entries of store id `memoIndex`; null when it is not in use.
  const TextDlgRec* Find(std::int16_t memoIndex) const {
    const int k = memoIndex - kBase;
    return k >= 0 && k <= last_ ? &entries_[static_cast<std::size_t>(k)] : nullptr;
  }
  // Slot k (0 <= k < kSize), in use or not, as a document stores it.
  const TextDlgRec& Entry(int k) const { return entries_[static_cast<std::size_t>(k)]; }

  // The entries for store id `memoIndex`; a negative id takes the next
  // free one and sets memoIndex. Null, nothing changed, when the store is
  // full or the id is none of its own.
  TextDlgRec* Take(std::int16_t& memoIndex) {
    if (memoIndex < 0) {
      if (last_ >= kSize - 1) return nullptr;
      memoIndex = static_cast<std::int16_t>(kBase + last_ + 1);
    }
    const int k = memoIndex - kBase;
    if (k < 0 || k >= kSize) return nullptr;
    if (k > last_) last_ = static_cast<std::int16_t>(k);
    return &entries_[static_cast<std::size_t>(k)];
  }
  // Slot k in use with these entries (a document read); false when k is
  // outside the store.
  bool Put(int k, const TextDlgRec& entries) {
    if (k < 0 || k >= kSize) return false;
    entries_[static_cast<std::size_t>(k)] = entries;
    if (k > last_) last_ = static_cast<std::int16_t>(k);
    return true;
  }
  void Clear() {
    for (TextDlgRec& e : entries_) e.Init();
    last_ = -1;
  }

 private:
  std::array<TextDlgRec, kSize> entries_{};
  std::int16_t last_ = -1;
};
