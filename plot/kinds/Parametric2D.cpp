// Curves (x(t), y(t)), also given as (r(t), theta(t)).
#include "plot/ExmpKind.h"
#include "plot/kinds/BehaviourRows.h"

namespace kind::behaviour {
namespace {

// DescribeParametric opens polar lines with this text and the row passes it on as polarOpening.
// DescribesPolarForm compares the two, so both must keep using the one constant.
constexpr std::string_view kPolarOpening = "(r,t)";

std::string DescribeParametric(const ExmpRec& r) {
  const auto& f = r.text;
  return std::string(exmp::IsPolar(r) ? kPolarOpening : "(x,y)") + " = (" + f[TextX] + "," + f[TextY] + ")" +
         IntervalText(r);
}

// HasPolarOption is true for this kind because polarOpening is filled in.
constexpr KindBehaviour kRows[] = {
    {.code = kind::Parametric, .describe = DescribeParametric, .polarOpening = kPolarOpening},
};

}  // namespace

std::span<const KindBehaviour> Parametric2D() { return kRows; }

}  // namespace kind::behaviour
