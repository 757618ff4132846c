// Differential equations in the plane: an orbital system is named by a word.
#include "plot/kinds/BehaviourRows.h"

namespace kind::behaviour {
namespace {

constexpr int kOrbitalWord = 216;

std::string DescribeOrbital(const ExmpRec&) { return Word(kOrbitalWord); }

constexpr KindBehaviour kRows[] = {
    {.code = kind::Orbital, .describe = DescribeOrbital},
};

}  // namespace

std::span<const KindBehaviour> Ode2D() { return kRows; }

}  // namespace kind::behaviour
