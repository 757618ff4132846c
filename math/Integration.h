// Numeric integration of formulas: Riemann sums with six rules at once, arc
// length, the composite Simpson rule, an iterated Simpson integral, the line
// integral of a field along a curve, the flux of a field through a surface
// and the area of a surface. The engine works on an interpreter and
// expression trees only; the windows pass their settings and their key poll.
//
// Every loop asks the key poll once per step; 'S' (83) stops it and leaves a
// partial value. A point where the integrand has no value (an evaluation
// failure or a value that is not finite) is left out of the sums, and the
// outcome counts it, so a caller never shows such a sum as the integral.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "math/ExmpRec.h"
#include "math/Geometry.h"
#include "math/TInterpreter.h"

// The six Riemann sums, in the order the windows keep them.
enum RiemannRule : int {
  RuleLeft = 0,
  RuleMidpoint = 1,
  RuleRight = 2,
  RuleTrapezoid = 3,
  RuleSimpson = 4,
  RuleRandom = 5,
  RiemannRuleCount = 6
};
using RiemannSumSet = std::array<long double, RiemannRuleCount>;

// The integration settings a plot window keeps (and its documents store).
struct IntegrationSettings {
  static constexpr std::int32_t kDefaultRiemannCount = 1000;
  static constexpr std::int32_t kDefaultLineCount = 1000;
  static constexpr std::int32_t kDefaultFluxCount = 100;

  std::int32_t riemannCount = kDefaultRiemannCount;
  std::int32_t lineCount = kDefaultLineCount;
  std::int32_t fluxCountT = kDefaultFluxCount;
  std::int32_t fluxCountU = kDefaultFluxCount;
  LdPoint2 lineInterval{0.0L, 5.0L};     // t from, t to
  LdPoint2 riemannInterval{0.0L, 5.0L};  // a, b
  LdPoint2 fluxIntervalT{0.0L, 5.0L};
  LdPoint2 fluxIntervalU{0.0L, 5.0L};
  RiemannSumSet sums{};              // written by the Riemann sums and the arc length
  std::int64_t sumsSkipped = 0;      // points left out of those sums
  std::uint16_t riemannOptions = 0;  // the Riemann dialog's mask of shown sums
};

// What a run reports beside its value.
struct IntegrationOutcome {
  static constexpr std::uint16_t kStopKey = 83;  // 'S'
  std::uint16_t key = 0;                         // 0 ran to its end; 83 when 'S' stopped it (the value is partial)
  std::int64_t skipped = 0;                      // points without a value, left out of the sums
  std::uint16_t error = 0;  // the integrand could not be built (a message code): nothing was computed

  bool Stopped() const { return key != 0; }
  // A value the caller may show as the integral.
  bool Complete() const { return key == 0 && skipped == 0 && error == 0; }
};

// Asked once per step; returns the key pressed meanwhile, 0 for none.
using KeyPoll = std::function<std::int32_t()>;

class Integrator {
 public:
  // Variable slots the engine sets.
  static constexpr int kSlotT = VarTable::SlotT;
  static constexpr int kSlotU = VarTable::SlotT + 1;
  static constexpr int kSlotX = VarTable::SlotX;
  static constexpr int kSlotY = VarTable::SlotY;
  // The integrand of a record could not be built ("no entiendo").
  static constexpr std::uint16_t kNoIntegrand = 1;

  // `poll` may be empty: nothing then stops a run but the evaluator's own poll.
  Integrator(TInterpreter& interpreter, KeyPoll poll);

  // The six sums of tree in the variable of `slot` over [a, b] in n steps
  // (n < 1: no step, all sums 0).
  IntegrationOutcome RiemannSums(ExprNode* tree, int slot, LdPoint2 interval, std::int32_t n, RiemannSumSet& sums);
  // Arc length of a curve record: the six rules applied to
  // sqrt(x'^2 + y'^2 + z'^2) (z' = 0 when dimension is 2), in x for an
  // explicit curve and in t otherwise; the length is sums[RuleSimpson].
  IntegrationOutcome ArcLength(const ExmpRec& curve, int dimension, LdPoint2 interval, std::int32_t n,
                               RiemannSumSet& sums);
  // Composite Simpson rule with n steps over [from, to] (n < 1: 0).
  IntegrationOutcome SimpsonIntegral(ExprNode* tree, int slot, std::int32_t n, long double from, long double to,
                                     long double& result);
  // Iterated Simpson integral, the outer variable outside: only the real
  // part of its slot is written.
  IntegrationOutcome IntegrateOverParameter(ExprNode* tree, int innerSlot, int outerSlot, std::int32_t innerN,
                                            std::int32_t outerN, LdPoint2 inner, LdPoint2 outer, long double& result);
  // Line integral of the field record's first `dimension` components along
  // the curve record, in t over `interval` with n Simpson steps.
  IntegrationOutcome LineIntegral(const ExmpRec& field, const ExmpRec& curve, int dimension, LdPoint2 interval,
                                  std::int32_t n, long double& result);
  // Flux of the field record through the parametric surface record:
  // F(S(t, u)) . (S_t x S_u), t inside, u outside.
  IntegrationOutcome FluxIntegral(const ExmpRec& field, const ExmpRec& surface, std::int32_t countT,
                                  std::int32_t countU, LdPoint2 rangeT, LdPoint2 rangeU, long double& result);
  // Area of the parametric surface record: |S_t x S_u|, t inside, u outside.
  IntegrationOutcome SurfaceArea(const ExmpRec& surface, std::int32_t countT, std::int32_t countU, LdPoint2 rangeT,
                                 LdPoint2 rangeU, long double& result);

  // The normal S_t x S_u of a surface record's first three trees; false
  // when a component or a derivative is missing.
  bool BuildSurfaceNormal(const ExmpRec& surface, std::array<ExprPtr, 3>& normal);
  // Copy of tree with the leaves X, Y, Z (the first `count` of them)
  // replaced at once by copies of the given trees.
  static ExprPtr SubstituteXYZ(const ExprNode* tree, const std::array<const ExprNode*, 3>& by, int count);

 private:
  // Evaluates tree at slot = x; false (and counted) when it has no finite
  // value, or when the key poll inside the evaluator stopped it.
  bool ValueAt(ExprNode* tree, int slot, long double x, long double& out, IntegrationOutcome& outcome);
  // Polls the keys; true when the run must stop.
  bool PollStop(IntegrationOutcome& outcome);

  TInterpreter& in_;
  KeyPoll poll_;
};
