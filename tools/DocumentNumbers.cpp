#include "tools/DocumentNumbers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "math/Constants.h"
#include "math/Geometry.h"
#include "math/KindCodes.h"
#include "plot/GridRecordFields.h"
#include "plot/RecordFields.h"
#include "tools/PlotDocument.h"

namespace plotdoc {

namespace {

constexpr std::int16_t kMaxPen = static_cast<std::int16_t>(MaxPenWidth);
constexpr std::int16_t kInt16Max = std::numeric_limits<std::int16_t>::max();
constexpr long double kIntMax = 2147483647.0L;
constexpr long double kTiny = 1e-16L;

// A settings word: a value below lo takes `below`, above hi `above`.
struct WordRange {
  int word;
  std::int16_t lo, hi, below, above;
};

constexpr WordRange kWordRanges[] = {
    {4, 1, 98, 1, 98},                             // a label on every n-th tick, x ("frec")
    {5, 1, 98, 1, 98},                             // the same, y
    {WordTickSize, 1, kInt16Max, 10, kInt16Max},   // tick marks, pixels (a share of the screen in the dialog)
    {WordAxesPrintWidth, 0, kMaxPen, 0, kMaxPen},  // printer width of the axes
    {WordAxesKind, 0, 4, 3, 3},                    // axes: none, x, y, both, polar
    {WordGridStyle, 0, 127, 15, 15},               // grid option bits
    {WordScaleBits, 0, 7, 0, 0},                   // scale bits
    {WordDecimalsX, 0, 19, 1, 1},                  // decimals of the x labels, + 10 with '@'
    {WordDecimalsY, 0, 19, 1, 1},                  // the same, y
    {26, 0, kMaxPen, 0, kMaxPen},                  // screen width of 3D boxes
    {27, 1, kMaxPen, 1, kMaxPen},                  // printer width of 3D boxes
    {WordAxesPenWidth, 1, kMaxPen, 1, kMaxPen},    // screen width of the axes
    {WordPiChar, 32, 255, 112, 112},               // the character of pi
    {40, 2, 100, 8, 100},                          // polar grid sectors (4 to 100 in the dialog)
    {44, 891, 893, 891, 891},                      // fill mode: the command id of "Opaco", "No XOR", "XOR"
    {46, 1, 1000, 50, 50},                         // option of new examples
    {WordCentroidMode, 0, 2, 0, 0},                // centroid dialog: centroide, sombrear, intersección
    {52, 1, 6, 1, 1},                              // freehand pen
};

// A number slot: a value below lo (or -infinity) takes `below`, above hi
// (or +infinity) `above`, NaN `nan` (kNaN: left to the setter that takes it).
struct SlotRange {
  int slot;
  long double lo, hi, below, above, nan;
};

constexpr long double kHuge = HugeValue;
// A NaN left as it is: the setter that takes the slot refuses it and keeps
// the window's own value.
constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();

constexpr SlotRange kSlotRanges[] = {
    {0, -kHuge, kHuge, -kHuge, kHuge, kNaN},  // the view: centre x, y, half-width (the view refuses
    {1, -kHuge, kHuge, -kHuge, kHuge, kNaN},  // what it cannot show: its own stays)
    {2, -kHuge, kHuge, -kHuge, kHuge, kNaN},
    {3, -kHuge, kHuge, -kHuge, kHuge, kNaN},  // the view's limits xmin, xmax, ymin, ymax
    {4, -kHuge, kHuge, -kHuge, kHuge, kNaN},
    {5, -kHuge, kHuge, -kHuge, kHuge, kNaN},
    {6, -kHuge, kHuge, -kHuge, kHuge, kNaN},
    {7, 0.1L, 10.0L, 1.0L, 1.0L, 1.0L},        // parameter animation factor
    {8, kTiny, kHuge, 1.0L, kHuge, 1.0L},      // tick interval x ("intervalo")
    {9, kTiny, kHuge, 1.0L, kHuge, 1.0L},      // tick interval y
    {11, -kHuge, kHuge, -kHuge, kHuge, kNaN},  // 3D observer x (the view refuses NaN: its own stays)
    {12, -kHuge, kHuge, -kHuge, kHuge, kNaN},  // y
    {13, -kHuge, kHuge, -kHuge, kHuge, kNaN},  // z
    {14, -kHuge, kHuge, -kHuge, kHuge, kNaN},  // 3D axis ends
    {15, -kHuge, kHuge, -kHuge, kHuge, kNaN},
    {16, -kHuge, kHuge, -kHuge, kHuge, kNaN},
    {17, -kHuge, kHuge, -kHuge, kHuge, kNaN},
    {18, -kHuge, kHuge, -kHuge, kHuge, kNaN},
    {19, -kHuge, kHuge, -kHuge, kHuge, kNaN},
    {20, kTiny, kHuge, 0.7L, kHuge, 0.7L},     // closed-curve tolerance, pixels
    {21, kTiny, kHuge, 0.1L, kHuge, 0.1L},     // zero-vector tolerance, pixels
    {22, -kHuge, kHuge, -kHuge, kHuge, 0.0L},  // carried plot-core values
    {23, -kHuge, kHuge, -kHuge, kHuge, 0.0L},
    {24, -kHuge, kHuge, -kHuge, kHuge, kNaN},  // 3D turn step, radians
    {25, kTiny, kHuge, 1.01L, kHuge, 1.01L},   // zoom factor
    {26, -kHuge, kHuge, -kHuge, kHuge, 0.0L},  // carried surface-of-revolution range
    {27, -kHuge, kHuge, -kHuge, kHuge, 0.0L},
    {NumStereoDepth, -kHuge, kHuge, -kHuge, kHuge, kNaN},  // stereogram depth (1e-13 up, else the window's)
    {NumRiemannFrom, -kHuge, kHuge, -kHuge, kHuge, 0.0L},
    {NumRiemannFrom + 1, -kHuge, kHuge, -kHuge, kHuge, 1.0L},
    {36, -kHuge, kHuge, -kHuge, kHuge, 0.0L},  // carried plot-core value
    {NumAnimationDelay, 0.0L, kIntMax, 0.0L, kIntMax, 0.0L},
    {41, kTiny, kHuge, 1.0L, kHuge, 1.0L},  // view aspect
    {NumLineFrom, -kHuge, kHuge, -kHuge, kHuge, 0.0L},
    {NumLineFrom + 1, -kHuge, kHuge, -kHuge, kHuge, 1.0L},
    {NumFluxTFrom, -kHuge, kHuge, -kHuge, kHuge, 0.0L},
    {NumFluxTFrom + 1, -kHuge, kHuge, -kHuge, kHuge, 1.0L},
    {NumFluxUFrom, -kHuge, kHuge, -kHuge, kHuge, 0.0L},
    {NumFluxUFrom + 1, -kHuge, kHuge, -kHuge, kHuge, 1.0L},
    {53, -kHuge, kHuge, -kHuge, kHuge, kNaN},  // 3D box: least corner
    {54, -kHuge, kHuge, -kHuge, kHuge, kNaN},
    {55, -kHuge, kHuge, -kHuge, kHuge, kNaN},
    {56, -kHuge, kHuge, -kHuge, kHuge, kNaN},  // greatest corner
    {57, -kHuge, kHuge, -kHuge, kHuge, kNaN},
    {58, -kHuge, kHuge, -kHuge, kHuge, kNaN},
    {59, -kHuge, kHuge, -kHuge, kHuge, 0.0L},  // the range window of a mapping: centre x
    {60, -kHuge, kHuge, -kHuge, kHuge, 0.0L},  // centre y
    {61, -kHuge, kHuge, -kHuge, kHuge, 5.0L},  // half-width
};

// The mapping's first grid record keeps five colours as the bytes of
// extra[3].x and extra[3].y: no numbers.
bool HoldsColourBytes(const ExmpRec& r, const LdPoint3& slot) {
  return gridrec::IsGridRecord(r) && &slot == &gridrec::Colours(r);
}

std::int16_t InRowRange(const WordRange& r, std::int16_t v) { return v < r.lo ? r.below : v > r.hi ? r.above : v; }

}  // namespace

std::int16_t WordInRange(int word, std::int16_t v) {
  for (const WordRange& r : kWordRanges)
    if (r.word == word) return InRowRange(r, v);
  return v;
}

void ApplyBlockRanges(PlotDocument& doc) {
  for (const WordRange& r : kWordRanges) {
    std::int16_t& v = doc.settings[static_cast<std::size_t>(r.word)];
    v = InRowRange(r, v);
  }
  for (const SlotRange& r : kSlotRanges) {
    long double& v = doc.numbers[static_cast<std::size_t>(r.slot)];
    if (std::isnan(v)) v = r.nan;
    if (v < r.lo) v = r.below;
    if (v > r.hi) v = r.above;
  }
}

void KeepRecordNumbers(ExmpRec& r) {
  for (long double* v : {&r.realParam, &r.sweepFrom, &r.sweepTo, &r.tableLow, &r.tableHigh, &r.domainLow.x,
                         &r.domainLow.y, &r.domainHigh.x, &r.domainHigh.y})
    *v = HeldOrZero(*v);
  for (LdPoint3* p : {&r.boxLow, &r.boxHigh, &r.boxLowInit, &r.boxHighInit})
    for (long double* v : {&p->x, &p->y, &p->z}) *v = HeldOrZero(*v);
  for (LdPoint3& p : r.extra) {
    const bool bytes = HoldsColourBytes(r, p);
    for (long double* v : {&p.x, &p.y, &p.z})
      if (!bytes || v == &p.z) *v = HeldOrZero(*v);
  }
  // Steps per pixel of a curve (the equation dialog takes -10000 to 10000).
  r.density = static_cast<std::uint16_t>(std::clamp<std::int16_t>(static_cast<std::int16_t>(r.density), -10000, 10000));
  // A family's members (the family dialog takes 0 to 4000; below 0 they
  // are shown one by one).
  r.sweepSteps = std::clamp<std::int16_t>(r.sweepSteps, -4000, 4000);
  // A direction field's rows (a 3D field draws their cube of arrows), a
  // polynomial's point size: 1 to 100 in the equation dialog.
  if (DirectionFields<ExmpRec>::Serves(r.kind) || r.IsLagrange()) r.rows = std::clamp<std::uint16_t>(r.rows, 1, 100);
  // Samples along each line of a space record: up to 32000 in the dialog.
  if (GridFields<ExmpRec>::Serves(r.kind))
    for (std::uint16_t& c : r.cuts) c = std::min<std::uint16_t>(c, 32000);
}

}  // namespace plotdoc
