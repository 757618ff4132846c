#pragma once

#include <cstdint>

#include "math/ComplexLd.h"
#include "math/ExprNode.h"

// The operators of the expression language, one row per op code: its printed
// name, its shape in formulas, the rule that computes it (calling the math
// library), how its branch number feeds jump detection, its work weight, and
// its real kernel: the same rule on bare real parts, which the fast real
// form of a formula runs (math/RealForm.h). The compiler's class tables, the
// tree printer and the evaluator read their facts about an operator from here.

// What a node looks like in formula text and in the tree.
enum class OpShape : std::uint8_t {
  Other,     // leaves, compiler tokens and internal codes
  Infix,     // a binary operator, or the SUM/PROD parts
  Function,  // one argument, in right
  TwoArg,    // two arguments, left and right
  NArg,      // two or more arguments, chained
};

// How a branch number that a rule stores feeds jump detection: a changed
// number raises the jump flag when the row's condition holds.
enum class OpJump : std::uint8_t {
  None,          // the rule stores no branch number
  RealMode,      // in real mode
  Always,        // in both modes
  RealNegative,  // in real mode, when the new number is negative
  RealBelowOne,  // in real mode, when the new number is below 1
  SmallDivisor,  // when the divisor's magnitude is below DivisionJumpBound (real mode only stores one)
};

// A sign change of a smaller divisor is a pole.
inline constexpr long double DivisionJumpBound = 0.001L;

// What a rule reads and writes. v is (0, 0) on entry; branch holds the
// number of the last evaluation.
struct OpOperands {
  const ExprNode& node;
  bool complexMode;
  const ComplexLd& L;
  const ComplexLd& R;
  ComplexLd& v;
  std::int32_t& branch;
};
using OpRule = bool (*)(const OpOperands&);

struct RealOp;  // math/RealForm.h

struct OpRow {
  const char* name = nullptr;  // printed name; null for codes without one
  OpShape shape = OpShape::Other;
  // Null for codes without a rule: the control forms (either-or, pieces,
  // loops, BINOM's work) that the evaluator runs itself, and codes that
  // keep (0, 0) (the SUM/PROD bounds pair).
  OpRule rule = nullptr;
  OpJump jump = OpJump::None;
  bool control = false;
  std::uint16_t costReal = 1;     // work weight in real mode (units of about 50 ns of the walk)
  std::uint16_t costComplex = 1;  // and in complex mode
  // The fast real form of the operator (a kernel, a choice of pieces or a
  // loop); null: formulas holding it are walked.
  const RealOp* real = nullptr;

  OpRow& Real(const RealOp& op) {
    real = &op;
    return *this;
  }
};

// The row of a code; codes outside the table get an empty row.
const OpRow& OperatorRow(std::uint16_t code);

// A rule's new branch number in its node: a change that is a jump raises
// the flag while detection is on.
inline void RecordBranchNumber(ExprNode& node, std::int32_t branch, bool jumps, bool detection, bool& flag) {
  if (branch != node.aux && jumps && detection) flag = true;
  node.aux = branch;
}

// A choice's piece (0 first, 1 second) in its node's memo: any change
// raises the flag while detection is on.
inline void RecordBranchMemo(ExprNode& node, std::int16_t memo, bool detection, bool& flag) {
  if (memo != node.branchMemo && detection) flag = true;
  node.branchMemo = memo;
}

// Whether a changed branch number of this rule is a jump; r is the right
// operand's real part.
inline bool BranchJumps(OpJump jump, bool complexMode, std::int32_t branch, long double r) {
  switch (jump) {
    case OpJump::RealMode: return !complexMode;
    case OpJump::Always: return true;
    case OpJump::RealNegative: return !complexMode && branch < 0;
    case OpJump::RealBelowOne: return !complexMode && branch < 1;
    case OpJump::SmallDivisor: return (r < 0 ? -r : r) < DivisionJumpBound;
    default: return false;
  }
}
