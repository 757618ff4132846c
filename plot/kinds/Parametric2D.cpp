// Curves (x(t), y(t)), also given as (r(t), theta(t)).
#include "plot/ExmpKind.h"
#include "plot/kinds/BehaviourRows.h"

namespace kind::behaviour {
namespace {

std::string DescribeParametric(const ExmpRec& r) {
  const auto& f = r.text;
  const std::string variable(1, KindRowOf(r.kind).parameter);
  return std::string(exmp::IsPolar(r) ? "(r,t)" : "(x,y)") + " = (" + f[TextX] + "," + f[TextY] + ")" +
         NumberPair(r.domainLow.x, r.domainHigh.x, "; ", " <= " + variable + " <= ", "");
}

constexpr KindBehaviour kRows[] = {
    {.code = kind::Parametric, .describe = DescribeParametric},
};

}  // namespace

std::span<const KindBehaviour> Parametric2D() { return kRows; }

}  // namespace kind::behaviour
