/*
 * Keeps the per-slot tables in step while examples are added, dropped, renumbered, resized or read
 * from another inventory. Record access goes through shown_, which points at this object's
 * records_ or at another inventory's, while names, marks and ray trees stay its own. lastUsed_
 * bounds the examples in use, and owns_ decides whether FreeUsed frees them. Remove builds an
 * ItemMap and Apply carries it out.
 */
#include "plot/ExampleInventory.h"

#include <algorithm>
#include <new>
#include <utility>

ExampleInventory::ExampleInventory(std::int16_t lastSlot) : lastSlot_(lastSlot) { Grow(Slot(lastSlot) + 1); }

ExampleInventory::~ExampleInventory() { FreeUsed(); }

void ExampleInventory::FreeUsed() {
  if (!owns_) return;
  for (int i = 0; i <= lastUsed_; ++i) Record(i).Free();
}

std::int16_t ExampleInventory::Append() {
  if (!HasRoom()) return -1;
  ++lastUsed_;
  EmptySlot(Slot(lastUsed_));
  return lastUsed_;
}

void ExampleInventory::DropLast() {
  if (lastUsed_ < 0) return;
  ExmpRec& r = Record(lastUsed_);
  r.Free();
  // EmptySlot leaves the record alone, so it is reset here, before --lastUsed_ puts the slot out
  // of use.
  r = ExmpRec{};
  EmptySlot(Slot(lastUsed_));
  --lastUsed_;
}

void ExampleInventory::Clear() {
  for (int i = 0; i <= lastUsed_; ++i) {
    Record(i).Free();
    Record(i) = ExmpRec{};
  }
  lastUsed_ = -1;
  for (std::size_t k = 0; k < names_.size(); ++k) EmptySlot(k);
}

void ExampleInventory::Remove(int i) {
  if (!IsValid(i)) return;
  ItemMap map;
  // With four examples and i = 1 the map is 0, -1, 1, 2.
  for (int k = 0, to = 0; k < Count(); ++k) map.push_back(static_cast<std::int16_t>(k == i ? -1 : to++));
  Apply(map);
}

void ExampleInventory::Apply(const ItemMap& map) {
  const int count = Count();
  const std::size_t capacity = shown_->size();
  // The new tables have full length, so capacity stays and slots that receive nothing end up
  // empty.
  std::vector<ExmpRec> records(capacity);
  std::vector<std::string> names(names_.size());
  std::vector<std::uint8_t> marks(marks_.size(), 0);
  std::vector<ExprPtr> rays(rays_.size());
  int kept = 0;
  for (int k = 0; k < count; ++k) {
    const std::int16_t to = itemmap::Through(map, k);
    // A target outside 0..count - 1 drops the example, as does an index past the map's end, for
    // which Through gives -1.
    if (to < 0 || to >= count) {
      Record(k).Free();
      continue;
    }
    records[Slot(to)] = std::move(Record(k));
    names[Slot(to)] = std::move(names_[Slot(k)]);
    marks[Slot(to)] = marks_[Slot(k)];
    rays[Slot(to)] = std::move(rays_[Slot(k)]);
    ++kept;
  }
  *shown_ = std::move(records);
  names_ = std::move(names);
  marks_ = std::move(marks);
  rays_ = std::move(rays);
  // Holds because kept targets are to be distinct and without gaps: the map 0, -1, 1 keeps two, so
  // lastUsed_ becomes 1.
  lastUsed_ = static_cast<std::int16_t>(kept - 1);
}

bool ExampleInventory::Resize(std::int16_t lastIndex, bool keep) {
  if (lastIndex < 0 || (keep && lastIndex < lastUsed_)) return false;
  const std::size_t capacity = Slot(lastIndex) + 1;
  std::vector<ExmpRec> records;
  std::vector<std::string> names;
  std::vector<std::uint8_t> marks;
  std::vector<ExprPtr> rays;
  // All allocation comes before the first change to a member, so running out of memory leaves the
  // inventory as it was.
  try {
    records.resize(capacity);
    names.resize(capacity);
    marks.assign(capacity, 0);
    rays.resize(capacity);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (keep) {
    for (int i = 0; i <= lastUsed_; ++i) {
      records[Slot(i)] = std::move(records_[Slot(i)]);
      names[Slot(i)] = std::move(names_[Slot(i)]);
      marks[Slot(i)] = marks_[Slot(i)];
    }
  } else {
    // Must run before lastUsed_ is reset and records_ replaced, since it walks the old records up
    // to lastUsed_.
    FreeUsed();
    lastUsed_ = -1;
  }
  records_ = std::move(records);
  names_ = std::move(names);
  marks_ = std::move(marks);
  rays_ = std::move(rays);
  lastSlot_ = lastIndex;
  return true;
}

bool ExampleInventory::SetLastUsed(std::int16_t last) {
  if (last < -1 || last > lastSlot_) return false;
  lastUsed_ = last;
  return true;
}

void ExampleInventory::SwapWith(ExampleInventory& other) {
  // The vectors trade their buffers and stay in place, so both still show
  // their own records.
  records_.swap(other.records_);
  names_.swap(other.names_);
  marks_.swap(other.marks_);
  rays_.swap(other.rays_);
  std::swap(lastUsed_, other.lastUsed_);
  std::swap(lastSlot_, other.lastSlot_);
  std::swap(usedSymbols_, other.usedSymbols_);
}

void ExampleInventory::ShowRecordsOf(ExampleInventory& owner) {
  // Only the vector's address is kept, so the owner has to outlive the showing.
  shown_ = owner.shown_;
  owns_ = false;
  Follow(owner);
}

void ExampleInventory::Follow(const ExampleInventory& owner) {
  Grow(owner.shown_->size());
  lastUsed_ = owner.lastUsed_;
}

void ExampleInventory::StopShowing() {
  if (!ShowsOther()) return;
  shown_ = &records_;
  lastUsed_ = -1;
}

void ExampleInventory::CopyRecordsOf(const ExampleInventory& other) {
  owns_ = false;
  records_ = *other.shown_;
  Grow(records_.size());
  lastUsed_ = std::min<std::int16_t>(other.lastUsed_, lastSlot_);
}

void ExampleInventory::EmptySlot(std::size_t k) {
  names_[k].clear();
  marks_[k] = 0;
  rays_[k].reset();
}

void ExampleInventory::Grow(std::size_t capacity) {
  // Never shrinks: ten slots asked for six stay ten, and shorter tables are brought up to the
  // longest.
  const std::size_t n = std::max({capacity, records_.size(), names_.size()});
  records_.resize(n);
  names_.resize(n);
  marks_.resize(n, 0);
  rays_.resize(n);
  lastSlot_ = static_cast<std::int16_t>(n - 1);
}
