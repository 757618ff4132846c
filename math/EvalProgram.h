#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "math/ExprNode.h"

struct OpRow;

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

// Real mode's own form: the values travel as bare real parts between steps
// that take their operands straight from variable slots, constants or earlier
// results, and only the root's value is written back to the tree. It holds
// the operators whose real rules never give an imaginary part, so every
// value of the walk has a zero imaginary part as long as the variables and
// constants it reads have one (checked before each run). A SUM or PROD runs
// its body, placed right after it, as a loop over that range of steps.
struct RealStep {
  enum Op : std::uint8_t {
    Add,
    Sub,
    Mul,
    Div,
    Square,
    PowWhole,    // x^n, n a constant whole number 0..PowWholeLimit
    PowerWhole,  // POWER(n, x), the same with a and b the other way round
    Pow,
    Power,
    Sin,
    Cos,
    Exp,
    Ln,
    Sqrt,
    Arctan,
    Abs,
    // Functions of b through their real paths (ComplexFunctions.h), as
    // their rules run in real mode; the first six record a branch number.
    Tan,
    Sec,
    Csc,
    Cot,
    Coth,
    Csch,
    Log,
    Arcsin,
    Arccos,
    Arccot,
    Sinh,
    Cosh,
    Tanh,
    Sech,
    Argsinh,
    Argcosh,
    Argtanh,
    Argcoth,
    Rule,    // the row's rule on (a, 0) and (b, 0)
    Bounds,  // the (low, high) pair of SUM/PROD: no value of its own
    Sum,
    Prod,
  };
  static constexpr Op FirstSigned = Tan, LastSigned = Csch, FirstFunction = Tan, LastFunction = Argcoth;
  static constexpr std::int32_t PowWholeLimit = 8;
  std::uint8_t op = Add;
  std::uint16_t cost = 1;
  std::int32_t start = 0;      // first step of this node's operands; a failure from there on fails it
  std::int32_t end = 0;        // SUM/PROD: one past the last step of the body
  std::int32_t n = 0;          // PowWhole, PowerWhole: the exponent; SUM/PROD: the index slot
  std::int32_t bodyCost = -1;  // SUM/PROD: the work of one pass of a body without loops, else -1
  // SUM of (a^index)/index, a a leaf: a (null when a is the index) and the
  // quotient's node, for a loop that runs those two steps without the slot.
  const long double* powerBase = nullptr;
  ExprNode* ratioNode = nullptr;
  bool powerRatio = false;
  const OpRow* row = nullptr;      // Rule: the operator's row
  const long double* a = nullptr;  // SUM/PROD: the body's value (the bounds are the step before)
  const long double* b = nullptr;
  long double* out = nullptr;
  ExprNode* node = nullptr;
  long double k = 0.0L;  // PowWhole, PowerWhole: the exponent constant's value when built
};

// The function steps, for the evaluator's dispatch.
// clang-format off
#define KV_REAL_FUNCTIONS(X) \
  X(Tan) X(Sec) X(Csc) X(Cot) X(Coth) X(Csch) \
  X(Log) X(Arcsin) X(Arccos) X(Arccot) X(Sinh) X(Cosh) X(Tanh) X(Sech) \
  X(Argsinh) X(Argcosh) X(Argtanh) X(Argcoth)
// clang-format on

// What one real run carries besides the values: failures so far, and
// where branch numbers tell of jumps.
struct RealRun {
  std::uint32_t failures = 0;
  bool detection = true;
  bool* jumpFlag = nullptr;
  void Record(ExprNode& node, std::int32_t branch, bool jumps) const {
    if (branch != node.aux && jumps && detection) *jumpFlag = true;
    node.aux = branch;
  }
};

// A loop-free real form as nested calls: each node computes its step from
// its operand nodes' returned values (or reads them in place) and returns
// its own, so that values pass in registers rather than through memory.
// A failure counts in the run; a node whose operands added to the count
// gives 0 without its rule, as the walk's node does.
struct RealNode {
  using Fn = long double (*)(const RealNode&, RealRun&);
  Fn fn = nullptr;
  const RealStep* step = nullptr;
  const RealNode* left = nullptr;  // the node that computes the step's a; null: a is read in place
  const RealNode* right = nullptr;
};

struct RealProgram {
  const void* owner = nullptr;  // the interpreter whose variable slots the steps read
  std::vector<RealStep> steps;
  std::int32_t root = 0;            // the root's step
  std::vector<long double> values;  // one per step
  // The imaginary parts of variables that must be +0 for the steps to be
  // those of the walk (the constants' are checked with the tree's shape).
  std::vector<const long double*> imaginary;
  long long cost = 0;  // the work of one run when it holds no loop
  bool hasLoop = false;
  // The whole formula is SUM((a^index)/index) with leaf bounds: the steps
  // are the bounds, the loop, the power and the quotient.
  bool sumAtRoot = false;
  std::vector<RealNode> nodes;  // without loops: one per step (TInterpreter::Prepare)
};

class EvalProgram {
 public:
  // Null when the tree suits no program (a leaf, or deeper than the walk may go).
  // owner: the interpreter whose variable slots a real-mode form reads.
  static std::unique_ptr<EvalProgram> Build(ExprNode* tree, bool complexMode, int depthLimit, const ComplexLd* vars,
                                            const void* owner);
  // True when the tree still has the shape, codes and links it was built
  // from, and, with a real form, its constants are still real.
  bool Matches(const ExprNode* tree, bool complexMode) const;

  const ExprNode* root = nullptr;
  bool complexMode = false;
  std::vector<EvalStep> steps;
  std::vector<std::uint8_t> ok;  // per step, the success of its last run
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
  // With a real form, the constants: their imaginary parts must stay +0 too.
  std::vector<const ExprNode*> realConstants;
  // Real mode, when every node of the tree has a real step.
  std::unique_ptr<RealProgram> real;
};

// Runs before every evaluation of a prepared tree: inline, one test per node.
inline bool EvalProgram::Matches(const ExprNode* tree, bool mode) const {
  if (tree != root || mode != complexMode) return false;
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
  // A real form's constants: still constants, with all ten bytes of the
  // imaginary part zero (+0).
  std::uint64_t imaginary = 0;
  for (const ExprNode* c : realConstants) {
    changed |= static_cast<std::uint16_t>(c->code ^ OpConst);
    std::uint64_t mantissa;
    std::uint16_t exponent;
    std::memcpy(&mantissa, &c->value.im, sizeof mantissa);
    std::memcpy(&exponent, reinterpret_cast<const char*>(&c->value.im) + sizeof mantissa, sizeof exponent);
    imaginary |= mantissa | exponent;
  }
  return changed == 0 && imaginary == 0;
}
