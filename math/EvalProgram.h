#pragma once

#include <cstdint>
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

  // The one-point lane (TInterpreter::Evaluate, kept in jit.lane): the
  // compiled code the full checks (Matches, the inputs, the code's
  // immediates) last let run for owner, the interpreter whose variables the
  // code reads. It runs again without them while no code has been made
  // again (which empties the lane) and no tree changed since: the code
  // itself tests at its entry that the constants, the places it took and
  // the inputs' imaginary parts hold what it was made with (RealJitCode).
  // Its arguments are made once, as that run had them, and a run changes
  // none (the code writes the work it counts; it reads the owner's jump
  // detection where a record changes). The caller takes it only for a form
  // whose work stays below the first check. A null code takes nothing.
  void TakeQuick(const void* owner, const RealJitCode* code, const RealJitArgs& args);
  // Whether that holds for owner and tree (the full checks decide when not);
  // jit.lane.code is then the code, never null.
  bool Quick(const void* owner, const ExprNode* tree) const;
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
  for (const ExprNode* c : real.constants) {
    const LdBits im = LdBits::Of(&c->value.im);
    imaginary |= im.mantissa | im.exponent;
  }
  for (const Pinned& c : pinned)
    if (c.node->value.re != c.value) return false;
  return imaginary == 0;
}

inline bool EvalProgram::Quick(const void* owner, const ExprNode* tree) const {
  return jit.lane.owner == owner && root == tree && ExprEdits::Count() == shapeSeen;
}
