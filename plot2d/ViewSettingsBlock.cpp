/*
 * Moves the view settings between their numbered slots and the integer and long-double arrays of a
 * settings block. Storing and restoring share one mapping from slot to entry, so a slot is read
 * from the place it was written to. Restoring copies the integers first and checks them
 * afterwards, because some checks depend on other slots: the field width needs the checked
 * decimals, and the grid dialog flag needs the mark in slot 13.
 */
#include "plot2d/ViewSettingsBlock.h"

#include <cmath>
#include <initializer_list>
#include <limits>

namespace {

using S = ViewSettings::Slot;

// Where values and reals lie in the settings body.
constexpr int kFirstArraySlots = 2;  // values 1, 2: the last entries of int array 0
constexpr int kSecondArrayFirstSlot = 3;
constexpr int kThirdArrayFirstSlot = 24;
// Indexed by ViewSettings::Real, so the order must follow that enum: ScrollStep, real 3, lies in
// entry 7.
constexpr std::array<int, ViewSettings::RealCount> kRealEntries{0, 1, 2, 7};  // of long-double array 1

// These slots are reduced to 0 or 1 in both directions, so a 5 in the file comes back as 1. They
// need no row in kSlotChecks.
constexpr std::initializer_list<S> kFlagSlots{S::TickPlaceX,
                                              S::TickPlaceY,
                                              S::MinusSignOn,
                                              S::GridDialogFlag,
                                              S::YAxisOption,
                                              S::AxisNames,
                                              S::GridMarks,
                                              S::BlackGraph,
                                              S::AbruptAngleStop,
                                              S::InfiniteSlopeStop,
                                              S::PolynomialCoordinates,
                                              S::IntersectionDegrees,
                                              S::SquareView,
                                              S::SolidArrows,
                                              S::MaxResolution,
                                              S::FillInequalities};
// Slots without a name in the enum. They are zeroed on storing and again on restoring, so a number
// left there in a file does not come back.
constexpr std::initializer_list<int> kZeroSlots{28, 29, 30, 31, 42};

// The check of a restored slot: taken as a 16-bit word first when narrow,
// then a value outside lo..hi becomes the fallback.
struct SlotCheck {
  S slot;
  bool narrow;
  std::int32_t lo;
  std::int32_t hi;
  std::int32_t fallback;
};
// As limits, kAny and kNone leave their side open, since no 32-bit value lies beyond them. The
// tick digits, open on both sides, are therefore only narrowed to 16 bits.
constexpr std::int32_t kAny = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kNone = std::numeric_limits<std::int32_t>::min();
constexpr SlotCheck kSlotChecks[] = {
    {S::FreehandPen, false, 1, 6, 1},       {S::AxesPrintWidth, true, 1, kAny, 2},
    {S::MarkerStep, false, 1, 64, 3},       {S::TraceSteps, false, 1, kAny, 400},
    {S::Decimals, false, 0, 19, 5},         {S::MinusChar, false, 33, 255, 150},
    {S::RiemannOverlay, false, 0, kAny, 0}, {S::GridDialogNumber, false, 1, 100, 10},
    {S::TickDigitsX, true, kNone, kAny, 0}, {S::TickDigitsY, true, kNone, kAny, 0},
    {S::GridStyle, false, 0, kAny, 15},     {S::AxesPlacement, false, 0, 7, 0},
    {S::GridSubdivX, true, 1, 20, 1},       {S::GridSubdivY, true, 1, 20, 1},
    {S::StepsPerUnit, false, 1, 512, 12},   {S::GridPenWidth, true, 1, kAny, 1},
    {S::GridPrintWidth, true, 1, kAny, 2},  {S::AxesPenWidth, true, 1, kAny, 1},
    {S::PiChar, false, 33, 255, 227},
};

// Slot 1 goes to entry kIniArrayLength - 2 of array 0 and slot 2 to its last entry; slot 3 is
// entry 0 of array 1, slot 24 entry 0 of array 2 and slot 44 its entry 20. The slot must lie in
// 1..44, as nothing is checked here.
std::int32_t& Entry(SettingsBlock& block, int slot) {
  if (slot <= kFirstArraySlots)
    return block.ints[0][static_cast<std::size_t>(kIniArrayLength - kFirstArraySlots + slot - 1)];
  if (slot < kThirdArrayFirstSlot) return block.ints[1][static_cast<std::size_t>(slot - kSecondArrayFirstSlot)];
  return block.ints[2][static_cast<std::size_t>(slot - kThirdArrayFirstSlot)];
}

// Returns a copy, so the const_cast only reuses the mapping and lets no write reach the const
// block.
std::int32_t Entry(const SettingsBlock& block, int slot) { return Entry(const_cast<SettingsBlock&>(block), slot); }

bool IsFlag(int slot) {
  for (S s : kFlagSlots)
    if (s == slot) return true;
  return false;
}

// Both limits belong to the range. A value outside becomes the fallback, not the nearer limit.
std::int32_t InRangeOr(std::int32_t v, std::int32_t lo, std::int32_t hi, std::int32_t fallback) {
  return v < lo || v > hi ? fallback : v;
}

}  // namespace

std::int32_t ViewSettings::NewExampleOption() const {
  return InRangeOr((*this)[LineStyleMark], 1, 1000, kDefaultNewExampleOption);
}

void StoreViewBlock(const ViewSettings& view, SettingsBlock& block) {
  for (int k = 1; k <= ViewSettings::SlotCount; ++k) {
    std::int32_t v = view.values[static_cast<std::size_t>(k)];
    if (IsFlag(k)) v = v != 0 ? 1 : 0;
    Entry(block, k) = v;
  }
  for (int k : kZeroSlots) Entry(block, k) = 0;
  // Written after the loop on purpose: it replaces whatever the loop copied from the caller's slot
  // 13.
  Entry(block, S::LineStyleMark) = ViewSettings::kLineStyleMark;
  for (int r = 0; r < ViewSettings::RealCount; ++r) {
    long double v = view.reals[static_cast<std::size_t>(r)];
    // RestoreViewBlock adds the same offset back, so a stored 0 stands for a scroll step of 0.05.
    if (r == ViewSettings::ScrollStep) v -= ViewSettings::kScrollStepOffset;
    block.lds[1][static_cast<std::size_t>(kRealEntries[static_cast<std::size_t>(r)])] = v;
  }
}

ViewSettings RestoreViewBlock(const SettingsBlock& block) {
  ViewSettings v;
  for (int k = 1; k <= ViewSettings::SlotCount; ++k) {
    std::int32_t x = Entry(block, k);
    if (IsFlag(k)) x = x != 0 ? 1 : 0;
    v.values[static_cast<std::size_t>(k)] = x;
  }
  for (int k : kZeroSlots) v.values[static_cast<std::size_t>(k)] = 0;
  v[S::LinkedColours] = 0;  // not restored
  for (const SlotCheck& c : kSlotChecks) {
    std::int32_t& x = v[c.slot];
    // Narrowing comes before the range test and keeps the low 16 bits: 65537 becomes 1 and passes
    // as a pen width, while 40000 becomes -25536 and gives the fallback.
    if (c.narrow) x = static_cast<std::int16_t>(x);
    if (x < c.lo || x > c.hi) x = c.fallback;
  }
  // Without the mark in slot 13, slot 14 is not believed: the flag is cleared, and
  // gridDialogFlagRead tells the caller that 0 was not read from the file.
  v.gridDialogFlagRead = Entry(block, S::LineStyleMark) == ViewSettings::kLineStyleMark;
  if (!v.gridDialogFlagRead) v[S::GridDialogFlag] = 0;
  // The field width must hold the decimals as checked above.
  const std::int32_t minWidth = v[S::Decimals] + 2;
  // With 5 decimals the least width is 7, so a stored 6 and a stored 101 both become 7. Decimals
  // are at most 19 by now, which keeps the minimum at 21 or less, below the limit of 100.
  v[S::FieldWidth] = InRangeOr(v[S::FieldWidth], minWidth, 100, minWidth);

  for (int r = 0; r < ViewSettings::RealCount; ++r) {
    const long double x = block.lds[1][static_cast<std::size_t>(kRealEntries[static_cast<std::size_t>(r)])];
    // A damaged file's NaN or infinity would spread through every view step.
    v.reals[static_cast<std::size_t>(r)] = std::isfinite(x) ? x : 0.0L;
  }
  // Also catches the 0 that the loop above put in place of a NaN or infinity.
  if (!(v.Value(ViewSettings::ZoomFactor) > 1e-16L)) v.Value(ViewSettings::ZoomFactor) = 1.01L;
  v.Value(ViewSettings::ScrollStep) += ViewSettings::kScrollStepOffset;
  return v;
}
