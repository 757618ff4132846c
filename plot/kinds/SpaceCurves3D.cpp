// Points in space, given in one of three coordinate systems.
#include "plot/kinds/BehaviourRows.h"

namespace kind::behaviour {
namespace {

std::string DescribePoint3(const ExmpRec& r) {
  static const char* const systems[] = {"(x,y,z) = ", "(r,t,z) = ", "(rho,theta,phi) = "};
  const auto& f = r.text;
  return systems[r.fieldMode <= 2 ? r.fieldMode : 0] + ("(" + f[TextX] + "," + f[TextY] + "," + f[TextZ] + ")");
}

constexpr KindBehaviour kRows[] = {
    {.code = kind::Point3, .describe = DescribePoint3},
};

}  // namespace

std::span<const KindBehaviour> SpaceCurves3D() { return kRows; }

}  // namespace kind::behaviour
