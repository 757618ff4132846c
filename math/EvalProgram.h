#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "math/ExprNode.h"
#include "math/LdBits.h"
#include "math/RealForm.h"

// What Prepare makes of a tree: its fast real form, and what Matches needs to
// tell that the tree still has the shape it was made from (otherwise the
// walk takes over).
class EvalProgram {
 public:
  // Null when the tree has no real form (a leaf, a node whose operator has
  // none, or deeper than the walk may go). vars: the slots of owner, the
  // interpreter whose variables the form reads.
  static std::unique_ptr<EvalProgram> Build(ExprNode* tree, int depthLimit, const ComplexLd* vars, const void* owner);
  // True when the tree still has the shape, codes and links it was built
  // from, and its constants are still real. The shape is walked only when
  // some tree has changed since it was last seen to hold (ExprEdits).
  bool Matches(const ExprNode* tree) const;
  // The walk of the shape: links, leaves, the constants' codes.
  bool ShapeMatches() const;

  const ExprNode* root = nullptr;
  // The tree as built for Matches: the nodes with children, parents first.
  struct Link {
    const ExprNode* node;
    std::uint16_t code;
    const ExprNode* left;
    const ExprNode* right;
    const ExprNode* third;
  };
  std::vector<Link> links;
  struct Leaf {
    const ExprNode* node;
    std::uint16_t code;
  };
  std::vector<Leaf> leaves;
  // The constants: their imaginary parts must stay +0.
  std::vector<const ExprNode*> constants;
  // Constants whose value the form relies on (the numerator of ARCCOS(1/x),
  // whose rule takes x itself while it is 1), with that value.
  struct Pinned {
    const ExprNode* node;
    long double value;
  };
  std::vector<Pinned> pinned;
  // ExprEdits' count when the shape was last seen to hold.
  mutable std::uint64_t shapeSeen = 0;
  RealProgram real;
  // The real form as machine code, compiled at the first run that asks.
  RealJitCache jit;
  // The runs one point at a time so far, up to TInterpreter::runsBeforeCode.
  int onePointRuns = 0;

  // The one-point lane (TInterpreter::Evaluate): the compiled code the full
  // checks (Matches, the inputs, the code's immediates) last let run, and
  // what must still hold for it to run again without them. Taken after a
  // run those checks passed: every constant's value as it was then (which
  // keeps the pinned values, the code's immediates and the imaginary parts
  // +0), every other place the code took as it was, the inputs' imaginary
  // parts +0, no code made again since, no tree changed since.
  void TakeQuick(const RealJitCode* code, const ComplexLd* vars);
  // The code when all that holds; null otherwise (the full checks decide).
  const RealJitCode* Quick() const;
  struct QuickLane {
    const RealJitCode* code = nullptr;
    std::uint32_t compiles = 0;
    // Sixteen bytes compared at once.
    using Bytes = std::uint64_t __attribute__((vector_size(16)));
    static_assert(sizeof(ComplexLd) == 2 * sizeof(Bytes));
    std::vector<std::array<Bytes, 2>> constants;  // each constant's value, padding included
    struct Place {
      const long double* at;
      LdBits bits;
    };
    std::vector<Place> places;  // the code's other immediates; the inputs' imaginary parts (+0)
    std::vector<RealJitCode::BakedCount> counts;
  };
  QuickLane quick;
  // The columns of batch runs, made at the first one.
  struct Columns {
    std::vector<long double> values;
    std::vector<std::uint8_t> failed;
    std::vector<std::int32_t> records;
    std::vector<std::int32_t> firstRecords;
    std::vector<std::uint8_t> firstFlags;
    std::vector<BatchColumn> results;
    std::vector<long long> work;
    std::vector<long double> acc;
    std::vector<std::uint8_t> running;
    std::vector<std::uint8_t> jump;
  };
  std::unique_ptr<Columns> columns;
};

// Runs before every evaluation of a prepared tree: inline; in the common
// case, where no tree has changed since the last run, it reads the
// constants alone.
inline bool EvalProgram::Matches(const ExprNode* tree) const {
  if (tree != root) return false;
  const std::uint64_t edits = ExprEdits::Count();
  if (edits != shapeSeen) {
    if (!ShapeMatches()) return false;
    shapeSeen = edits;
  }
  // The constants' values are not counted: all ten bytes of each imaginary
  // part must still be zero (+0), and the pinned ones keep their value.
  std::uint64_t imaginary = 0;
  for (const ExprNode* c : constants) {
    const LdBits im = LdBits::Of(&c->value.im);
    imaginary |= im.mantissa | im.exponent;
  }
  for (const Pinned& c : pinned)
    if (c.node->value.re != c.value) return false;
  return imaginary == 0;
}

inline const RealJitCode* EvalProgram::Quick() const {
  if (quick.code == nullptr || quick.compiles != jit.Compiles() || ExprEdits::Count() != shapeSeen) return nullptr;
  // Each constant as all its bytes, each half loaded straight into a
  // register: a value written again the same with other padding only sends
  // one point the full way.
  QuickLane::Bytes all{};
  const std::size_t n = constants.size();
  const ExprNode* const* node = constants.data();
  const std::array<QuickLane::Bytes, 2>* was = quick.constants.data();
  for (std::size_t k = 0; k < n; ++k) {
    QuickLane::Bytes re, im;
    std::memcpy(&re, &node[k]->value.re, sizeof re);
    std::memcpy(&im, &node[k]->value.im, sizeof im);
    all |= (re ^ was[k][0]) | (im ^ was[k][1]);
  }
  std::uint64_t changed = all[0] | all[1];
  for (const QuickLane::Place& p : quick.places) {
    const LdBits b = LdBits::Of(p.at);
    changed |= (b.mantissa ^ p.bits.mantissa) | (b.exponent ^ p.bits.exponent);
  }
  for (const RealJitCode::BakedCount& c : quick.counts) changed |= static_cast<std::uint32_t>(*c.at ^ c.value);
  return changed == 0 ? quick.code : nullptr;
}
