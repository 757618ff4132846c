// Sequences in the plane: a recursion in (x, y) or in one complex z; a
// series with its index range.
#include "plot/ExmpKind.h"
#include "plot/kinds/BehaviourRows.h"

namespace kind::behaviour {
namespace {

constexpr int kSumWord = 343;

std::string DescribeRecursion(const ExmpRec& r) {
  const auto& f = r.text;
  return exmp::IsComplexForm(r) ? "z==>" + f[TextX] : "(x,y)==>(" + f[TextX] + "," + f[TextY] + ")";
}

std::string DescribeSeries(const ExmpRec& r) {
  const auto& f = r.text;
  return Word(kSumWord) + " " + f[TextY] + " [" + f[TextX] + " = " +
         std::to_string(static_cast<std::int16_t>(r.divisions[0])) + " to " +
         std::to_string(static_cast<std::int16_t>(r.divisions[1])) + "]";
}

constexpr KindBehaviour kRows[] = {
    {.code = kind::Recursion, .describe = DescribeRecursion},
    {.code = kind::Series, .describe = DescribeSeries},
};

}  // namespace

std::span<const KindBehaviour> Recursion2D() { return kRows; }

}  // namespace kind::behaviour
