// The kind table: the families' rows put together into one index by code.
#include "math/KindTable.h"

#include <algorithm>
#include <vector>

#include "math/ExmpRec.h"
#include "math/ExprCode.h"
#include "math/NumberFormat.h"
#include "math/kinds/KindRows.h"

namespace kind {
namespace {

// The list is filled on the first call, not at program start. KindRowOf and AllKindRows both read
// it, so a family left out here is missing from both.
std::span<const std::span<const KindRow>> Families() {
  static const std::span<const KindRow> families[] = {
      rows::Explicit2D(),    rows::Polar2D(),  rows::Parametric2D(), rows::Implicit2D(),
      rows::Ode2D(),         rows::Recursion2D(), rows::PointsLines2D(), rows::Surfaces3D(),
      rows::SpaceCurves3D(), rows::Fields3D(), rows::Mappings(),
  };
  return families;
}

}  // namespace

const KindRow& KindRowOf(std::uint16_t code) {
  // Find gives null for a code outside 200..499 or without a row. This row then stands in, and
  // being static it keeps the returned reference valid after the call.
  static constexpr KindRow kDefault{};
  static const KindIndex<KindRow> index(Families());
  const KindRow* row = index.Find(code);
  return row != nullptr ? *row : kDefault;
}

std::span<const KindRow* const> AllKindRows() {
  static const std::vector<const KindRow*> rows = [] {
    std::vector<const KindRow*> all;
    for (const auto& family : Families())
      for (const KindRow& row : family) all.push_back(&row);
    // The families are joined in the order of their list, so this sort is what gives KindsWhere
    // its code order.
    std::sort(all.begin(), all.end(), [](const KindRow* a, const KindRow* b) { return a->code < b->code; });
    return all;
  }();
  return rows;
}

std::uint16_t ParameterCode(std::uint16_t code) { return static_cast<std::uint16_t>(OpVarAt + ParameterSlot(code)); }

// Only lower case passes: a polar curve takes 't' but not 'T'. Stopping at 'w' leaves out x, y and
// z.
bool FormTakesLetter(CurveForm form, char letter) {
  switch (form) {
    case CurveForm::Graph: return letter == 'x';
    case CurveForm::Polar:
    case CurveForm::Parametric: return letter >= 'a' && letter <= 'w' && letter != 'e' && letter != 'i';
    case CurveForm::None: break;
  }
  return true;
}

std::string IntervalText(const ExmpRec& r) {
  const std::string letter(1, KindRowOf(r.kind).parameter);
  return "; " + FormatLd(r.domainLow.x, 8, 6) + " <= " + letter + " <= " + FormatLd(r.domainHigh.x, 8, 6);
}

// One pass: a text put in is not scanned again, so braces inside it stay. An unknown placeholder
// such as {q} is copied as it stands.
std::string FillKindText(std::string_view pattern, const ExmpRec& r) {
  std::string out;
  out.reserve(pattern.size() + 32);
  for (std::size_t p = 0; p < pattern.size(); ++p) {
    if (pattern[p] == '{' && p + 2 < pattern.size() && pattern[p + 2] == '}') {
      int slot = -1;
      switch (pattern[p + 1]) {
        case 'x': slot = TextX; break;
        case 'y': slot = TextY; break;
        case 'z': slot = TextZ; break;
        case '4': slot = TextFourth; break;
        case '5': slot = TextFifth; break;
        case '6': slot = TextSixth; break;
        case 'd': slot = TextDescription; break;
        case 'i':
          out += IntervalText(r);
          p += 2;
          continue;
        default: break;
      }
      if (slot >= 0) {
        out += r.text[static_cast<std::size_t>(slot)];
        // With the loop's own ++p this steps over the placeholder's three characters.
        p += 2;
        continue;
      }
    }
    out += pattern[p];
  }
  return out;
}

}  // namespace kind
