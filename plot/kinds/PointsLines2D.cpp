// Points and segments of the plane, given in Cartesian or polar coordinates
// (a point also as one complex number), a segment with its arrow heads.
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot/kinds/BehaviourRows.h"

namespace kind::behaviour {
namespace {

constexpr std::string_view kPolarSegmentOpening = "polar ";

std::string DescribeSegment(const ExmpRec& r) {
  const auto& f = r.text;
  // Read only: the equation dialog's tables take the accessor's address, so
  // it has no const overload.
  const std::int16_t heads = SegmentFields(r).Heads();
  std::string out =
      std::string(exmp::IsPolar(r) ? kPolarSegmentOpening : "") + "seg (" + f[TextX] + "," + f[TextY] + ")";
  out += std::string(heads == 1 || heads == 3 ? "<" : "") + "--" + (heads == 2 || heads == 3 ? ">" : "");
  out += "(" + f[TextZ] + "," + f[TextFourth] + ")";
  return out;
}

std::string DescribePoint(const ExmpRec& r) {
  const auto& f = r.text;
  if (exmp::IsPolar(r)) return "(r,t) = (" + f[TextX] + "," + f[TextY] + ")";
  if (exmp::IsComplexForm(r)) return "z = " + f[TextX];
  return "(x,y) = (" + f[TextX] + "," + f[TextY] + ")";
}

constexpr KindBehaviour kRows[] = {
    {.code = kind::Segment, .describe = DescribeSegment, .polarOpening = kPolarSegmentOpening},
    {.code = kind::Point, .describe = DescribePoint},
};

}  // namespace

std::span<const KindBehaviour> PointsLines2D() { return kRows; }

}  // namespace kind::behaviour
