// What the plot core does differently by kind where data is not enough: one
// row of functions per kind, beside the kind's data row (math/KindTable.h).
// The rows live in one file per family that has any (plot/kinds/, listed in
// KindBehaviour.cpp); a kind with no row, or a null function in its row,
// takes the common way, which the function's comment names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "math/ExmpRec.h"
#include "math/KindTable.h"

namespace kind {

struct KindBehaviour {
  std::uint16_t code = 0;
  // The inventory line of a record whose line depends on its options. Null:
  // the row's describe pattern, or "#code" without one.
  std::string (*describe)(const ExmpRec& r) = nullptr;
  // The words describe opens the line with when the record is given in
  // polar form; empty for the kinds that have no such form.
  std::string_view polarOpening = {};
};

// The behaviour row of a code; an unknown code gets the row of nulls.
const KindBehaviour& BehaviourOf(std::uint16_t code);

// The inventory line of a user's record, in its kind's words.
std::string DescribeKind(const ExmpRec& r);

// Whether a record of kind `code` may be given in polar form by its option
// (a parametric curve as (r(t), theta(t)), a segment by its ends' (r, theta)).
inline bool HasPolarOption(std::uint16_t code) { return !BehaviourOf(code).polarOpening.empty(); }

// Whether `line`, the inventory line of a user's record of kind `code`,
// says the record is given in polar form.
bool DescribesPolarForm(std::uint16_t code, std::string_view line);

// The pieces every description is made of.
namespace behaviour {
// A string of the string table.
std::string Word(int id);
// A number as descriptions show it.
std::string Number(long double v);
// "open a middle b close", a and b as ranges show them.
std::string NumberPair(long double a, long double b, std::string_view open, std::string_view middle,
                       std::string_view close);
}  // namespace behaviour

}  // namespace kind
