// libFuzzer target for the formula compiler. The first byte picks real or
// complex mode (bit 0), the simplifier (bit 1) and whether a form runs a few
// times as nested calls before its machine code is made (bit 2; clear: the
// code is made at its first run); the rest is the formula. Every input must
// give a tree or one of the compiler's error codes, the tree must survive
// the tree walks, and its evaluation must end with a value or one of the
// evaluator's codes. scripts/fuzz runs it with a time limit per input, so a
// formula that holds the compiler or the evaluator for long is a finding
// too. The fast real form of the tree (machine code where it compiles) must
// agree with the tree walk, point by point (the second point through the
// one-point code's short way) and as a batch over X and Y.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "math/Random.h"
#include "math/TInterpreter.h"
#include "math/TreePrinter.h"

namespace {

TInterpreter& MakeInterpreter(bool complexMode) {
  auto* in = new TInterpreter;  // lives for the whole run
  in->complexMode = complexMode;
  in->BuildNameTables();
  in->simplifyFlag = false;
  in->userFunctions.push_back({"X^2", "F", 1});
  in->userFunctions.push_back({"X*Y+Z", "H", 3});
  in->userFunctions.push_back({"EXP(X)+Y", "FOX", 2});
  in->userFunctions.push_back({"G(X)+1", "G", 1});
  in->RegisterXYZNames();
  return *in;
}

bool IsCompileError(std::uint16_t code) {
  switch (code) {
    case CompileNotUnderstood:
    case CompileInconsistent:
    case CompileNothingToDo:
    case CompileOutOfRange:
    case CompileMissingData:
    case CompileTooManyArgs:
    case CompileMissingBracket: return true;
    default: return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TInterpreter& real = MakeInterpreter(false);
  static TInterpreter& complex = MakeInterpreter(true);
  static const int nestedRuns = real.runsBeforeCode;
  if (size == 0) return 0;
  TInterpreter& in = (data[0] & 1) != 0 ? complex : real;
  in.simplifyFlag = (data[0] & 2) != 0;
  in.runsBeforeCode = (data[0] & 4) != 0 ? nestedRuns : 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  const std::uint16_t code = in.Compile(text);
  if (code != CompileOk) {
    if (!IsCompileError(code) || in.currentTree != nullptr) __builtin_trap();
    return 0;
  }
  if (in.currentTree == nullptr) __builtin_trap();
  ExprPtr tree = std::move(in.currentTree);
  // The flat form and the tree walk give the same result, code and jump,
  // at one point and then at another.
  ExprPtr walked = ExprNode::Clone(tree.get());
  const std::uint64_t random = RandomState();
  bool toTheLimit = false;
  for (const long double x : {0.5L, -1.5L}) {
    bool ok[2];
    std::uint16_t error[2];
    bool jump[2];
    long double out[2];
    for (int form = 0; form < 2; ++form) {
      SetRandomState(random);
      in.fastEvaluation = form == 0;
      in.jumpFlag = false;
      ok[form] = in.EvalAt(form == 0 ? tree.get() : walked.get(), VarTable::SlotX, x, out[form]);
      error[form] = in.evalError;
      jump[form] = in.jumpFlag;
      toTheLimit |= in.EvalWork() > TInterpreter::EvalWorkLimit;
      if (!ok[form] && error[form] != TInterpreter::EvalNotUnderstood && error[form] != TInterpreter::EvalOutOfRange)
        __builtin_trap();
    }
    in.fastEvaluation = true;
    if (ok[0] != ok[1] || error[0] != error[1] || jump[0] != jump[1] || std::memcmp(&out[0], &out[1], 10) != 0)
      __builtin_trap();
  }
  // A formula that runs to the work limit would only run to it again at
  // each of the points below (ten times the limit's work in all).
  if (!toTheLimit) {
    // A batch of points against the walk at each in turn, from the same
    // branch numbers.
    constexpr int Points = 5;
    const long double xs[Points] = {-2.0L, -0.0L, 0.5L, 1.0L, 1e30L};
    const long double ys[Points] = {3.0L, 0.0L, -1e-300L, 1.0L, 2.5L};
    ExprPtr batched = ExprNode::Clone(walked.get());
    in.Prepare(batched.get());
    SetRandomState(random);
    long double walkValue[Points];
    bool walkOk[Points], walkJump[Points];
    in.fastEvaluation = false;
    for (int i = 0; i < Points; ++i) {
      in.SetVariable(VarTable::SlotX, xs[i]);
      in.SetVariable(VarTable::SlotY, ys[i]);
      in.jumpFlag = false;
      walkOk[i] = in.Evaluate(walked.get());
      walkValue[i] = walked->value.re;
      walkJump[i] = in.jumpFlag;
    }
    in.fastEvaluation = true;
    SetRandomState(random);
    long double value[Points];
    std::uint8_t batchOk[Points], batchJump[Points] = {};
    EvalPoints points;
    points.count = Points;
    points.slot[0] = VarTable::SlotX;
    points.value[0] = xs;
    points.slot[1] = VarTable::SlotY;
    points.value[1] = ys;
    if (in.EvaluateBatch(batched.get(), points, {value, batchOk, batchJump}) != Points) __builtin_trap();
    for (int i = 0; i < Points; ++i)
      if (batchOk[i] != walkOk[i] || batchJump[i] != walkJump[i] || std::memcmp(&value[i], &walkValue[i], 10) != 0)
        __builtin_trap();
  }
  ExprPtr copy = ExprNode::Clone(tree.get());
  if (TreeToText(copy.get()) != TreeToText(tree.get())) __builtin_trap();
  const ExprPtr shift = ExprNode::MakeConstant(1.0L);
  ExprNode::ShiftVariable(copy.get(), OpVarX, shift.get());
  ExprNode::RenameXToT(copy.get());
  ExprNode::SubstituteCode(copy.get(), OpVarT, in.prototypes[6].get());
  ExprNode::ReplaceCodeByConstant(copy.get(), OpSin, 2.0L);
  ExprNode::ReplaceCodeByConstant(copy.get(), OpMul, 3.0L);
  ExprNode::FoldNegation(*copy);
  return 0;
}
