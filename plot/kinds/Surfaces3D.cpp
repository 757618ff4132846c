// Surfaces in space whose line has words of its own: tubes, surfaces of
// revolution (with their profile curve and axis) and planes.
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot/kinds/BehaviourRows.h"

namespace kind::behaviour {
namespace {

constexpr int kTubeWord = 145;
constexpr int kTurnWord = 146;
constexpr int kAxisWord = 147;
constexpr int kPlaneWord = 330;

std::string DescribeTube(const ExmpRec& r) {
  const auto& f = r.text;
  return Word(kTubeWord) + "(" + f[TextX] + "," + f[TextY] + "," + f[TextZ] + "); rad = " + f[TextFourth];
}

// The curve a surface of revolution turns, in its own kind's words.
std::string ProfileText(const ExmpRec& r) {
  const std::string_view pattern = KindRowOf(static_cast<std::uint16_t>(RevolutionFields(r).Profile())).profile;
  return FillKindText(pattern.empty() ? "({x},{y})" : pattern, r);
}

std::string DescribeRevolution(const ExmpRec& r) {
  const LdPoint3& axis = RevolutionFields(r).Axis();
  return Word(kTurnWord) + " " + ProfileText(r) + " " + Word(kAxisWord) + " ax+by=c (" + Number(axis.x) + "," +
         Number(axis.y) + "," + Number(axis.z) + ")" + NumberPair(r.domainLow.x, r.domainHigh.x, " [", ",", "] ");
}

std::string DescribePlane(const ExmpRec& r) {
  const auto& f = r.text;
  return Word(kPlaneWord) + " (" + f[TextX] + ")(x-k)+(" + f[TextY] + ")(y-m)+(" + f[TextZ] +
         ")(z-n)=0; (k,m,n) = (" + f[TextFourth] + ")";
}

constexpr KindBehaviour kRows[] = {
    {.code = kind::Tube, .describe = DescribeTube},
    {.code = kind::Revolution, .describe = DescribeRevolution},
    {.code = kind::Plane, .describe = DescribePlane},
};

}  // namespace

std::span<const KindBehaviour> Surfaces3D() { return kRows; }

}  // namespace kind::behaviour
