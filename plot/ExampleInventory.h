// The examples of a plot window, slot by slot: each slot holds a record, its
// name, its mark (the inventory dialog's '$') and its ray tree (the 3D
// windows' occlusion tree); beside them the table of symbols the examples
// use.
//
// Invariants: the four per-slot tables have the same length, LastSlot() + 1;
// -1 <= LastUsed() <= LastSlot(), so every example index is a valid slot.
// A window that shows another window's records (ShowRecordsOf) reads that
// window's records with its own names, marks and trees, grown to the same
// capacity; it never frees records it does not own.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "math/ExmpRec.h"
#include "plot/ItemMap.h"

class ExampleInventory {
 public:
  static constexpr int kSymbolCount = 256;
  using SymbolTable = std::array<std::uint8_t, kSymbolCount>;

  explicit ExampleInventory(std::int16_t lastSlot);
  ~ExampleInventory();
  // The shown records may be this object's own: it stays where it is.
  ExampleInventory(const ExampleInventory&) = delete;
  ExampleInventory& operator=(const ExampleInventory&) = delete;

  // ---- slots
  std::int16_t LastUsed() const { return lastUsed_; }
  std::int16_t LastSlot() const { return lastSlot_; }
  int Count() const { return lastUsed_ + 1; }
  bool IsValid(int i) const { return i >= 0 && i <= lastUsed_; }
  bool HasRoom() const { return lastUsed_ < lastSlot_; }
  ExmpRec& Record(int i) { return (*shown_)[Slot(i)]; }
  // Every slot's record, in use or not.
  const std::vector<ExmpRec>& Records() const { return *shown_; }
  const ExmpRec& Record(int i) const { return (*shown_)[Slot(i)]; }
  std::string& Name(int i) { return names_[Slot(i)]; }
  const std::string& Name(int i) const { return names_[Slot(i)]; }
  std::uint8_t& Mark(int i) { return marks_[Slot(i)]; }
  std::uint8_t Mark(int i) const { return marks_[Slot(i)]; }
  ExprPtr& RayTree(int i) { return rays_[Slot(i)]; }
  const ExprPtr& RayTree(int i) const { return rays_[Slot(i)]; }
  // Whether the records are freed with the inventory (not another window's).
  bool OwnsRecords() const { return owns_; }

  // ---- operations; each keeps the slots agreeing
  // Takes the next slot with no name, mark or ray tree (the record is the
  // caller's to set up); -1, nothing changed, when the inventory is full.
  std::int16_t Append();
  // Frees the last example and empties its slot.
  void DropLast();
  // Frees every example and empties every slot.
  void Clear();
  // Example i goes and the later ones move up one slot.
  void Remove(int i);
  // Moves the examples as `map` says (-1 drops one); the kept ones are
  // numbered 0, 1, ... in their new order.
  void Apply(const ItemMap& map);
  // New capacity lastIndex + 1; with keep the examples (not their ray trees)
  // move over, else they are freed. False, unchanged, when out of memory.
  bool Resize(std::int16_t lastIndex, bool keep);
  // The examples 0..last are in use (records set up slot by slot, as a
  // document read or a fixed game does). False, unchanged, out of range.
  bool SetLastUsed(std::int16_t last);
  // Trades every slot, the symbols included, with another own inventory.
  void SwapWith(ExampleInventory& other);

  // ---- another window's records
  // Reads owner's records from now on, following its last index.
  void ShowRecordsOf(ExampleInventory& owner);
  // Takes the owner's last index (and the room of its records) again.
  void Follow(const ExampleInventory& owner);
  // Back to the own records, none in use.
  void StopShowing();
  bool ShowsOther() const { return shown_ != &records_; }
  // A copy of other's examples that this window draws but never frees.
  void CopyRecordsOf(const ExampleInventory& other);
  // The records will be copies of another window's: never freed here.
  void BorrowRecords() { owns_ = false; }

  // ---- symbols the examples use, by operator code
  SymbolTable& UsedSymbols() { return usedSymbols_; }
  const SymbolTable& UsedSymbols() const { return usedSymbols_; }
  // The examples are compiled without derivative trees (the guessing game).
  bool NoDerivatives() const { return noDerivatives_; }
  void SetNoDerivatives(bool on) { noDerivatives_ = on; }

 private:
  static std::size_t Slot(int i) { return static_cast<std::size_t>(i); }
  // All four tables to at least `capacity` slots.
  void Grow(std::size_t capacity);
  // No name, mark or ray tree in slot k (its record is the caller's).
  void EmptySlot(std::size_t k);
  void FreeUsed();

  std::vector<ExmpRec> records_;
  std::vector<std::string> names_;
  std::vector<std::uint8_t> marks_;
  std::vector<ExprPtr> rays_;
  std::vector<ExmpRec>* shown_ = &records_;
  std::int16_t lastUsed_ = -1;
  std::int16_t lastSlot_;
  bool owns_ = true;
  bool noDerivatives_ = false;
  SymbolTable usedSymbols_{};
};
