#include "plot/EquationControls.h"

#include <algorithm>
#include <array>
#include <string>

#include "math/KindCodes.h"

namespace {

// The tables, kind by kind.
struct Row {
  std::uint16_t kind;
  std::array<std::uint16_t, 16> edits;
  std::array<std::uint16_t, 8> checks;
  std::array<std::uint16_t, 8> radios;
  std::array<std::uint16_t, 6> statics;
};

constexpr Row kRows[] = {
    {201, {212, 215, 221, 223, 227}, {271, 272}, {}, {}},
    {202, {213, 215, 221, 223, 227}, {272}, {}, {}},
    {203, {211, 212, 215, 221, 223, 227, 234, 235}, {271, 276}, {}, {}},
    {204, {214, 218, 227}, {271, 272, 273, 274}, {}, {}},
    {205, {211, 212, 213, 214, 227, 235}, {275}, {251, 252, 253, 254, 255, 256, 257}, {281, 282, 283, 284}},
    {206, {212, 215, 221, 223, 227}, {271}, {}, {}},
    {207, {215, 221, 223, 227, 234, 235, 236}, {}, {251, 252}, {}},
    {208, {211, 212, 213, 227}, {}, {251, 252, 253}, {}},
    {209, {211, 212, 213, 227}, {272, 273, 275, 276, 277}, {251, 252}, {281, 282, 283}},
    {210, {211, 212, 214, 215, 225, 226, 227}, {272, 274, 276}, {251, 252, 253}, {}},
    {211, {213, 225, 226, 227}, {274}, {251, 252}, {}},
    {212, {211, 212}, {274, 276}, {}, {281, 282}},
    {213, {212, 215, 221, 223, 225, 227}, {271, 272}, {}, {}},
    {215, {214, 227}, {}, {}, {281}},
    {218, {211, 212, 216, 217, 227, 235}, {272, 276}, {}, {}},
    {301, {213, 216, 217, 219, 220, 221, 222, 223, 224, 227}, {272, 274, 275, 276}, {}, {}},
    {302, {213, 216, 217, 219, 220, 221, 222, 223, 224, 227}, {272, 274, 275, 276}, {}, {}},
    {303, {211, 212, 213, 216, 217, 219, 220, 221, 222, 223, 224, 227}, {272, 274, 275, 276}, {}, {}},
    {304, {211, 212, 213, 219, 221, 223, 227, 234, 235}, {271}, {}, {}},
    {305, {218, 227}, {}, {}, {}},
    {306, {211, 212, 213, 214, 216, 217, 219, 220, 221, 222, 223, 224, 227}, {272, 274, 275, 276}, {}, {}},
    {307,
     {211, 212, 213, 216, 217, 219, 220, 221, 222, 223, 224, 227, 234, 235, 236},
     {272, 274, 275, 276},
     {},
     {281, 282, 283}},
    {308, {211, 212, 213, 214, 215, 216, 219, 227, 235}, {}, {251, 252, 253, 254}, {}},
    {309, {211, 212, 213, 227}, {272, 273, 275, 276, 277}, {251, 252}, {281, 282, 283}},
    {310, {211, 212, 213, 214, 215, 225, 226, 227}, {271, 272, 276}, {}, {}},
    {312, {211, 212, 213}, {276}, {}, {}},
    {315, {211, 212, 213, 214, 215, 216, 217, 219, 220, 221, 222, 223, 224, 227}, {272, 274, 275, 276}, {}, {}},
    {316, {214, 216, 217, 219, 220, 221, 222, 223, 224, 227}, {272, 274, 275, 276}, {}, {}},
    {317, {218, 227}, {271, 273, 274}, {}, {}},
    {401, {211}, {}, {}, {}},
    {402, {211, 212}, {}, {}, {}},
};

template <std::size_t N>
std::span<const std::uint16_t> Used(const std::array<std::uint16_t, N>& a) {
  const auto end = std::find(a.begin(), a.end(), 0);
  return {a.data(), static_cast<std::size_t>(end - a.begin())};
}

std::array<EquationControls, std::size(kRows)> MakeTable() {
  std::array<EquationControls, std::size(kRows)> out{};
  for (std::size_t k = 0; k < std::size(kRows); ++k) {
    const Row& r = kRows[k];
    out[k] = EquationControls{r.kind, Used(r.edits), Used(r.checks), Used(r.radios), Used(r.statics)};
  }
  return out;
}

const std::array<EquationControls, std::size(kRows)> kTable = MakeTable();
const EquationControls kNone{};

bool Contains(std::span<const std::uint16_t> ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

}  // namespace

bool EquationControls::Has(int id) const {
  return Contains(edits, id) || Contains(checks, id) || Contains(radios, id) || Contains(statics, id);
}

const EquationControls& ControlsOfKind(std::uint16_t kind) {
  for (const EquationControls& c : kTable)
    if (c.kind == kind) return c;
  return kNone;
}

std::string EquationTemplate(std::uint16_t kind) {
  return "EQUA" + std::to_string(kind == kind::Point ? kind::Point3 : kind);
}
