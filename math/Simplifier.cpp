// The simplifier: folds constant subexpressions, drops neutral elements, turns
// whole constant exponents into the exact integer power and quotients by
// circular and hyperbolic functions into products. Every walk is iterative.

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "math/ComplexFunctions.h"
#include "math/Constants.h"
#include "math/NumberFormat.h"
#include "math/Random.h"
#include "math/TInterpreter.h"

namespace {

constexpr int kSimplifyTries = 100;
constexpr long double kRandomSpan = 10.0L;
constexpr long double kRandomShift = 5.0L;
constexpr long double kWholeExponentLimit = 2147483647.0L;
constexpr std::array<int, 3> kRandomSlots{VarTable::SlotX, VarTable::SlotY, VarTable::SlotZ};

struct ReciprocalPair {
  std::uint16_t from;
  std::uint16_t to;
};
constexpr std::array<ReciprocalPair, 12> kReciprocals{{
    {OpTan, OpCot},
    {OpCot, OpTan},
    {OpCos, OpSec},
    {OpSec, OpCos},
    {OpSin, OpCsc},
    {OpCsc, OpSin},
    {OpSinh, OpCsch},
    {OpCsch, OpSinh},
    {OpCosh, OpSech},
    {OpSech, OpCosh},
    {OpTanh, OpCoth},
    {OpCoth, OpTanh},
}};

bool IsConstant(const ExprNode* n) { return n != nullptr && n->code == OpConst; }

bool IsConstantZero(const ExprNode* n) {
  return IsConstant(n) && std::fabs(n->value.re) + std::fabs(n->value.im) < TinyEps;
}

bool IsConstantOne(const ExprNode* n) {
  return IsConstant(n) && std::fabs(n->value.re - 1.0L) + std::fabs(n->value.im) < TinyEps;
}

bool IsWholeConstant(const ExprNode* n) {
  if (!IsConstant(n) || std::fabs(n->value.im) > TinyEps || !(std::fabs(n->value.re) <= kWholeExponentLimit))
    return false;
  return std::fabs(static_cast<long double>(RoundToInt(n->value.re)) - n->value.re) < TinyEps;
}

// Nodes reached through left and right only (no third child), parents first;
// the subtrees below the given stop codes are not entered.
template <typename Stop>
std::vector<ExprNode*> LeftRightPreOrder(ExprNode* tree, Stop stop) {
  std::vector<ExprNode*> nodes;
  std::vector<ExprNode*> stack;
  if (tree != nullptr) stack.push_back(tree);
  while (!stack.empty()) {
    ExprNode* n = stack.back();
    stack.pop_back();
    nodes.push_back(n);
    if (stop(n->code)) continue;
    for (ExprNode* c : {n->left.get(), n->right.get()})
      if (c != nullptr) stack.push_back(c);
  }
  return nodes;
}

bool KeptWhole(std::uint16_t code) {
  return code == OpIter || code == OpRand || code == OpJoin || code == OpIfPos || code == OpSumBounds;
}

// The node takes over its child's content in place; pointers to it stay valid.
void ReplaceByChild(ExprNode& node, ExprPtr ExprNode::*child) {
  ExprPtr taken = std::move(node.*child);
  node = std::move(*taken);
}

}  // namespace

bool TInterpreter::Simplify(ExprNode* tree) {
  if (tree == nullptr) return false;
  const bool jumpFlagBefore = jumpFlag;
  SaveVariables();
  if (complexMode) ImaginaryUnit(tree);
  simplifyWorkLeft_ = SimplifyWorkLimit;
  simplifyStopped_ = false;
  bool evaluated = false;
  for (int attempt = 0; attempt < kSimplifyTries && !evaluated && simplifyWorkLeft_ > 0; ++attempt) {
    for (int slot : kRandomSlots) {
      const long double re = RandomLd(0.0L, 1.0L) * kRandomSpan - kRandomShift;
      const long double im = complexMode ? RandomLd(0.0L, 1.0L) * kRandomSpan - kRandomShift : 0.0L;
      vars[slot] = ComplexLd{re, im};
    }
    evaluated = SimplifyEvaluate(tree);
    if (!evaluated && Halted()) break;  // a limit or the key poll: another point will not help
  }
  if (evaluated) {
    SimplifyPowers(tree);
    ReciprocalTrig(tree);
    SimplifyEvaluate(tree);
    if (!Halted())  // out of work or stopped: the rewrites so far stand
      SimplifyRules(tree);
  }
  RestoreVariables();
  jumpFlag = jumpFlagBefore;
  if (simplifyStopped_) evalError = EvalStopped;
  return evaluated;
}

void TInterpreter::ImaginaryUnit(ExprNode* tree) {
  for (ExprNode* n : ExprNode::PreOrder(tree))
    if (n->code == OpVarI && !n->left && !n->right && !n->third)
      ExprNode::MakeConstantInPlace(*n, ComplexLd{0.0L, 1.0L});
}

void TInterpreter::SimplifyPowers(ExprNode* tree) {
  const std::vector<ExprNode*> nodes = ExprNode::PreOrder(tree);
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    ExprNode* n = *it;
    if (n->code != OpPow) continue;
    if (IsConstantOne(n->left.get()) || IsConstantZero(n->right.get())) {
      ExprNode::MakeConstantInPlace(*n, ComplexOne);
    } else if (IsWholeConstant(n->right.get()) && !(n->left && n->left->code == OpMod)) {
      // POWER(k, MOD(a, m)) means a modular power, so MOD(a, m)^k stays a plain power.
      n->code = OpPower;
      std::swap(n->left, n->right);
    }
  }
}

void TInterpreter::ReciprocalTrig(ExprNode* tree) {
  for (ExprNode* n : ExprNode::PreOrder(tree)) {
    if (n->code != OpDiv || !n->right) continue;
    for (const ReciprocalPair& p : kReciprocals) {
      if (n->right->code == p.from) {
        n->right->code = p.to;
        n->code = OpMul;
        break;
      }
    }
  }
}

void TInterpreter::SimplifyRules(ExprNode* tree) {
  const std::vector<ExprNode*> nodes = LeftRightPreOrder(tree, KeptWhole);
  // The MOD of POWER(n, MOD(a, m)) makes it a modular power: folding it to
  // a constant would change the value, so it keeps its form.
  std::vector<const ExprNode*> modularArguments;
  for (const ExprNode* n : nodes)
    if (n->code == OpPower && n->right && n->right->code == OpMod) modularArguments.push_back(n->right.get());
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
    if (std::find(modularArguments.begin(), modularArguments.end(), *it) == modularArguments.end()) SimplifyNode(**it);
}

// One node whose children are simplified already; the first rule that applies wins.
void TInterpreter::SimplifyNode(ExprNode& n) {
  if (!n.right || KeptWhole(n.code)) return;
  const ExprNode* L = n.left.get();
  const ExprNode* R = n.right.get();
  const std::uint16_t code = n.code;

  if ((code == OpMul || code == OpDiv) && IsConstantZero(L)) {
    ExprNode::MakeConstantInPlace(n, ComplexZero);
    return;
  }
  if ((code == OpMul && IsConstantOne(L)) || (code == OpAdd && IsConstantZero(L)) ||
      (code == OpPower && IsConstantOne(L))) {
    ReplaceByChild(n, &ExprNode::right);
    return;
  }
  if (!IsConstant(R)) return;
  const bool unary = TokenClassTables::In(classes.unaryFunction, code);
  const bool binary = TokenClassTables::In(classes.binary, code);
  // A node with a non-constant third child (a breakpoint or a derivative's
  // test) still depends on it.
  const bool thirdConstant = !n.third || IsConstant(n.third.get());
  if (thirdConstant && (unary || (binary && IsConstant(L)))) {
    // Fold with a fresh evaluation of this node alone: its children are
    // constants, and its stored value may be stale (an empty SUM range).
    if (SimplifyEvaluate(&n)) ExprNode::MakeConstantInPlace(n, n.value);
    return;
  }
  if (code == OpMul && IsConstantZero(R)) {
    ExprNode::MakeConstantInPlace(n, ComplexZero);
    return;
  }
  if (((code == OpMul || code == OpPow || code == OpDiv) && IsConstantOne(R)) ||
      ((code == OpAdd || code == OpSub) && IsConstantZero(R))) {
    ReplaceByChild(n, &ExprNode::left);
    return;
  }
  if (code == OpDiv) {
    ComplexLd reciprocal{};
    if (!CDivideComplex(ComplexOne, R->value, reciprocal)) reciprocal = ComplexLd{BigValue, BigValue};
    std::swap(n.left, n.right);
    n.code = OpMul;
    n.left->value = reciprocal;
  }
}
