#pragma once

#include <cstdint>
#include <vector>

#include "math/ExprNode.h"

// The flat form of a tree: its nodes in the order the tree walk finishes
// them (children first: left, third, right), each step knowing where its
// operands' results are. The interpreter runs the steps in one loop instead
// of recursing, with the walk's own rules, so values, codes, branch numbers
// and jumps are those of the walk. Loops (SUM, PROD, ITER and the internal
// derivative forms) run their bodies through the walk.
//
// A program remembers the nodes and links it was built from; when the tree
// has changed since, Matches is false and the walk takes over.
struct EvalStep {
  enum Kind : std::uint8_t {
    LoadVariable,  // a variable leaf: copies its slot
    LoadX,         // complex mode: X reads the real part of Z
    LoadY,         // complex mode: Y reads the imaginary part of Z
    LoadOverflow,  // an overflow leaf
    Operator,      // a node with a rule or a control form
  };
  ExprNode* node = nullptr;
  std::int32_t okLeft = -1;  // step that computes the left operand; -1: cannot fail
  std::int32_t okThird = -1;
  std::int32_t okRight = -1;
  std::int32_t depth = 0;  // nodes with children above it
  std::uint16_t cost = 1;
  std::uint8_t kind = Operator;
  std::uint8_t slot = 0;  // the slot a load reads
};

class EvalProgram {
 public:
  // Null when the tree suits no program (a leaf, or deeper than the walk may go).
  static std::unique_ptr<EvalProgram> Build(ExprNode* tree, bool complexMode, int depthLimit);
  // True when the tree still has the shape, codes and links it was built from.
  bool Matches(const ExprNode* tree, bool complexMode) const;

  const ExprNode* root = nullptr;
  bool complexMode = false;
  std::vector<EvalStep> steps;
  std::vector<std::uint8_t> ok;  // per step, the success of its last run
  // The tree as built, parents first, for Matches.
  struct Link {
    const ExprNode* node;
    std::uint16_t code;
    const ExprNode* left;
    const ExprNode* right;
    const ExprNode* third;
  };
  std::vector<Link> links;
};
