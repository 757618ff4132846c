// Graphs y = f(x): a polynomial through points describes itself by degree.
#include "plot/ExmpKind.h"
#include "plot/kinds/BehaviourRows.h"

namespace kind::behaviour {
namespace {

constexpr int kPolynomialWord = 204;

std::string DescribeExplicit(const ExmpRec& r) {
  if (exmp::IsPolynomial(r)) return Word(kPolynomialWord) + " " + std::to_string(r.rows) + " #";
  return FillKindText(KindRowOf(r.kind).describe, r);
}

constexpr KindBehaviour kRows[] = {
    {.code = kind::Explicit, .describe = DescribeExplicit},
};

}  // namespace

std::span<const KindBehaviour> Explicit2D() { return kRows; }

}  // namespace kind::behaviour
