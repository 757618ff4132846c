// Graphs y = f(x): a polynomial through points describes itself by its
// point count.
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot/kinds/BehaviourRows.h"

namespace kind::behaviour {
namespace {

constexpr int kPolynomialWord = 204;

std::string DescribeExplicit(const ExmpRec& r) {
  // A polynomial of degree d passes through d + 1 points.
  if (exmp::IsPolynomial(r))
    return Word(kPolynomialWord) + " " + std::to_string(ExplicitFields(r).PolynomialDegree() + 1) + " #";
  return FillKindText(KindRowOf(r.kind).describe, r);
}

constexpr KindBehaviour kRows[] = {
    {.code = kind::Explicit, .describe = DescribeExplicit},
};

}  // namespace

std::span<const KindBehaviour> Explicit2D() { return kRows; }

}  // namespace kind::behaviour
