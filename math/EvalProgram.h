#pragma once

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
  // from, and its constants are still real.
  bool Matches(const ExprNode* tree) const;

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
  RealProgram real;
  // The real form as machine code, compiled at the first run that asks.
  RealJitCache jit;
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

// Runs before every evaluation of a prepared tree: inline, one test per node.
inline bool EvalProgram::Matches(const ExprNode* tree) const {
  if (tree != root) return false;
  // Parents first: every node read here is a child the tree still holds.
  for (const Link& l : links) {
    const ExprNode& n = *l.node;
    const std::uintptr_t changed =
        static_cast<std::uintptr_t>(n.code ^ l.code) |
        (reinterpret_cast<std::uintptr_t>(n.left.get()) ^ reinterpret_cast<std::uintptr_t>(l.left)) |
        (reinterpret_cast<std::uintptr_t>(n.right.get()) ^ reinterpret_cast<std::uintptr_t>(l.right)) |
        (reinterpret_cast<std::uintptr_t>(n.third.get()) ^ reinterpret_cast<std::uintptr_t>(l.third));
    if (changed != 0) return false;
  }
  // Every parent has been checked: the leaves are still in the tree.
  std::uint16_t changed = 0;
  for (const Leaf& l : leaves) changed |= static_cast<std::uint16_t>(l.node->code ^ l.code);
  // The constants: still constants, with all ten bytes of the imaginary
  // part zero (+0).
  std::uint64_t imaginary = 0;
  for (const ExprNode* c : constants) {
    changed |= static_cast<std::uint16_t>(c->code ^ OpConst);
    const LdBits im = LdBits::Of(&c->value.im);
    imaginary |= im.mantissa | im.exponent;
  }
  for (const Pinned& c : pinned)
    if (c.node->value.re != c.value) return false;
  return changed == 0 && imaginary == 0;
}
