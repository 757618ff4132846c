#include "math/EvalProgram.h"

#include <utility>

#include "math/ExprCode.h"
#include "math/Geometry.h"
#include "math/Operators.h"
#include "math/VarTable.h"

namespace {

bool IsOverflowCode(std::uint16_t code) { return code >= OpOverflowVar && code <= OpOverflowVarLast; }

// Codes both forms read without looking at the node's children.
bool IsLeafCode(std::uint16_t code) { return code == OpConst || IsLetterCode(code) || IsOverflowCode(code); }

// A node on the builder's stack: its children are visited first, in the
// walk's order (left, third, right; PERIODIC evaluates its right child itself).
struct Frame {
  ExprNode* node;
  std::int32_t depth;
  int next = 0;  // children handed out so far
  std::int32_t result[3] = {-1, -1, -1};
};

// The real steps of a tree, in the walk's order; Operand gives where a
// node's value will be, or null when some node has no real step.
class RealBuilder {
 public:
  RealBuilder(RealProgram& program, const ComplexLd* vars, int depthLimit)
      : p_(program), vars_(vars), depthLimit_(depthLimit) {}

  const long double* Operand(ExprNode* n, int depth) {
    if (n == nullptr) return nullptr;
    const std::uint16_t code = n->code;
    if (code == OpConst) return &n->value.re;
    if (IsLetterCode(code)) {
      const int slot = code - OpVarAt;
      if ((listed_ & (1u << slot)) == 0) p_.imaginary.push_back(&vars_[slot].im);
      listed_ |= 1u << slot;
      return &vars_[slot].re;
    }
    if (depth >= depthLimit_) return nullptr;  // the walk stops there with its limit
    if (code == OpSum || code == OpProd) return Loop(*n, depth);
    return Node(*n, depth);
  }

 private:
  long double* NextValue() { return &p_.values[p_.steps.size()]; }

  const long double* Push(RealStep step, ExprNode& n, std::int32_t start) {
    step.node = &n;
    step.start = start;
    step.out = NextValue();
    step.cost = OperatorRow(n.code).costReal;
    p_.steps.push_back(step);
    return step.out;
  }

  const long double* Node(ExprNode& n, int depth) {
    if (n.third) return nullptr;
    const std::uint16_t code = n.code;
    const OpRow& row = OperatorRow(code);
    RealStep step;
    bool unary = row.shape == OpShape::Function;
    switch (code) {
      case OpAdd: step.op = RealStep::Add; break;
      case OpSub: step.op = RealStep::Sub; break;
      case OpMul: step.op = RealStep::Mul; break;
      case OpDiv: step.op = RealStep::Div; break;
      case OpSquare: step.op = RealStep::Square; break;
      case OpPow: step.op = RealStep::Pow; break;
      case OpPower:
        if (n.right && n.right->code == OpMod) return nullptr;  // the modular power reads its operands' nodes
        step.op = RealStep::Power;
        break;
      case OpSin: step.op = RealStep::Sin; break;
      case OpCos: step.op = RealStep::Cos; break;
      case OpExp: step.op = RealStep::Exp; break;
      case OpLn: step.op = RealStep::Ln; break;
      case OpSqrt: step.op = RealStep::Sqrt; break;
      case OpArctan: step.op = RealStep::Arctan; break;
      case OpAbs: step.op = RealStep::Abs; break;
      case OpTan: step.op = RealStep::Tan; break;
      case OpSec: step.op = RealStep::Sec; break;
      case OpCsc: step.op = RealStep::Csc; break;
      case OpCot: step.op = RealStep::Cot; break;
      case OpCoth: step.op = RealStep::Coth; break;
      case OpCsch: step.op = RealStep::Csch; break;
      case OpLog: step.op = RealStep::Log; break;
      case OpArccot: step.op = RealStep::Arccot; break;
      case OpSinh: step.op = RealStep::Sinh; break;
      case OpCosh: step.op = RealStep::Cosh; break;
      case OpTanh: step.op = RealStep::Tanh; break;
      case OpSech: step.op = RealStep::Sech; break;
      case OpArgsinh: step.op = RealStep::Argsinh; break;
      case OpArgtanh: step.op = RealStep::Argtanh; break;
      case OpArgcoth: step.op = RealStep::Argcoth; break;
      // Of 1/x these rules read x's node, whose value the real form does
      // not write.
      case OpArcsin:
      case OpArccos:
      case OpArgcosh:
        if (const ExprNode* q = n.right.get(); q != nullptr && q->code == OpDiv && q->left && q->left->code == OpConst)
          return nullptr;
        step.op = code == OpArcsin ? RealStep::Arcsin : code == OpArccos ? RealStep::Arccos : RealStep::Argcosh;
        break;
      // Rules whose real path writes only the real part and reads no node
      // but its own.
      case OpMax:
      case OpMin:
      case OpInt:
      case OpFrac:
      case OpFloor:
      case OpCeil:
      case OpHvs:
      case OpMod:
      case OpGcd:
      case OpNorm:
      case OpArg2:
      case OpErf:
      case OpGauss:
      case OpFact:
      case OpGamma:
        step.op = RealStep::Rule;
        step.row = &row;
        break;
      default: return nullptr;
    }
    if (row.rule == nullptr) return nullptr;
    const std::int32_t start = static_cast<std::int32_t>(p_.steps.size());
    if (unary) {
      if (n.left || !n.right) return nullptr;
      step.a = &Zero;
    } else {
      if (!n.left || !n.right) return nullptr;
      step.a = Operand(n.left.get(), depth + 1);
      if (step.a == nullptr) return nullptr;
    }
    step.b = Operand(n.right.get(), depth + 1);
    if (step.b == nullptr) return nullptr;
    // x^2, POWER(3, x)...: the exponent is checked against its value at each run.
    const ExprNode* exponent = code == OpPow ? n.right.get() : code == OpPower ? n.left.get() : nullptr;
    if (exponent != nullptr && exponent->code == OpConst) {
      std::int32_t whole;
      const ComplexLd& e = exponent->value;
      if (IsNearInteger(e.re, e.im, whole) && whole >= 0 && whole <= RealStep::PowWholeLimit && e.im == 0) {
        if (code == OpPower) std::swap(step.a, step.b);  // a the base, b the exponent
        step.op = code == OpPow ? RealStep::PowWhole : RealStep::PowerWhole;
        step.n = whole;
        step.k = e.re;
      }
    }
    return Push(step, n, start);
  }

  // SUM/PROD: the bounds' step, the loop's, then the body's steps.
  const long double* Loop(ExprNode& n, int depth) {
    ExprNode* binder = n.left.get();
    ExprNode* bounds = n.right.get();
    if (n.third || binder == nullptr || bounds == nullptr || binder->code != OpSumBinder ||
        bounds->code != OpSumBounds || !binder->left || !binder->right || !bounds->left || !bounds->right ||
        binder->third || bounds->third || !IsLetterCode(binder->right->code))
      return nullptr;
    if (depth + 1 >= depthLimit_) return nullptr;
    const std::int32_t start = static_cast<std::int32_t>(p_.steps.size());
    RealStep range;
    range.op = RealStep::Bounds;
    range.a = Operand(bounds->left.get(), depth + 2);
    if (range.a == nullptr) return nullptr;
    range.b = Operand(bounds->right.get(), depth + 2);
    if (range.b == nullptr) return nullptr;
    Push(range, *bounds, start);
    p_.hasLoop = true;
    RealStep loop;
    loop.op = n.code == OpSum ? RealStep::Sum : RealStep::Prod;
    loop.n = binder->right->code - OpVarAt;
    const std::size_t index = p_.steps.size();
    const long double* out = Push(loop, n, start);
    // The walk enters the body from the loop's own level.
    const std::size_t before = p_.steps.size();
    const bool hadLoop = p_.hasLoop;
    p_.hasLoop = false;
    const long double* body = Operand(binder->left.get(), depth + 1);
    if (body == nullptr) return nullptr;
    long long bodyCost = 0;
    for (std::size_t i = before; i < p_.steps.size(); ++i) bodyCost += p_.steps[i].cost;
    RealStep& s = p_.steps[index];
    s.a = body;
    // SUM((a^index)/index), a a leaf: the loop can run it without the slot.
    ExprNode* ratio = binder->left.get();
    const std::uint16_t indexCode = binder->right->code;
    if (n.code == OpSum && ratio->code == OpDiv && IsBinary(ratio) && ratio->right->code == indexCode &&
        ratio->left->code == OpPow && IsBinary(ratio->left.get()) && ratio->left->right->code == indexCode &&
        IsPlainLeaf(ratio->left->left.get()) && p_.steps.size() == before + 2) {
      s.powerRatio = true;
      s.ratioNode = ratio;
      s.powerBase = ratio->left->left->code == indexCode ? nullptr : p_.steps[before].a;
    }
    s.end = static_cast<std::int32_t>(p_.steps.size());
    s.bodyCost = p_.hasLoop ? -1 : static_cast<std::int32_t>(bodyCost);
    p_.hasLoop = hadLoop;
    return out;
  }

  static bool IsPlainLeaf(const ExprNode* n) { return n != nullptr && (n->code == OpConst || IsLetterCode(n->code)); }
  static bool IsBinary(const ExprNode* n) { return n->left && n->right && !n->third; }

  static constexpr long double Zero = 0.0L;
  RealProgram& p_;
  const ComplexLd* vars_;
  int depthLimit_;
  std::uint32_t listed_ = 0;  // variable slots whose imaginary part is on the list
};

std::unique_ptr<RealProgram> BuildReal(ExprNode* tree, const ComplexLd* vars, const void* owner, int depthLimit) {
  auto program = std::make_unique<RealProgram>();
  program->owner = owner;
  // One value per node at most; sized first, so the steps' pointers stay put.
  program->values.assign(ExprNode::CountNodes(tree), 0.0L);
  RealBuilder builder(*program, vars, depthLimit);
  const long double* root = builder.Operand(tree, 0);
  if (root == nullptr || program->steps.empty()) return nullptr;
  program->root = static_cast<std::int32_t>((root - program->values.data()));
  for (const RealStep& s : program->steps) program->cost += s.cost;
  const std::vector<RealStep>& steps = program->steps;
  program->sumAtRoot = steps.size() == 4 && program->root == 1 && steps[0].op == RealStep::Bounds &&
                       steps[1].op == RealStep::Sum && steps[1].powerRatio;
  return program;
}

}  // namespace

std::unique_ptr<EvalProgram> EvalProgram::Build(ExprNode* tree, bool complexMode, int depthLimit, const ComplexLd* vars,
                                                const void* owner) {
  if (tree == nullptr || tree->code == OpConst || tree->code == OpSumBinder || IsLetterCode(tree->code) ||
      IsOverflowCode(tree->code))
    return nullptr;  // a leaf: nothing to gain
  auto program = std::make_unique<EvalProgram>();
  program->root = tree;
  program->complexMode = complexMode;

  std::vector<Frame> stack;
  std::int32_t delivered = -1;
  auto enter = [&](ExprNode* n, std::int32_t depth) {
    const std::uint16_t code = n->code;
    if (code == OpConst || code == OpSumBinder) {
      delivered = -1;  // read in place; SUM/PROD walk their bodies themselves
      return true;
    }
    EvalStep step;
    step.node = n;
    if (IsLetterCode(code)) {
      step.kind = EvalStep::LoadVariable;
      step.slot = static_cast<std::uint8_t>(code - OpVarAt);
      if (complexMode && code == OpVarX)
        step.kind = EvalStep::LoadX;
      else if (complexMode && code == OpVarY)
        step.kind = EvalStep::LoadY;
      program->steps.push_back(step);
      delivered = -1;
      return true;
    }
    if (IsOverflowCode(code)) {
      step.kind = EvalStep::LoadOverflow;
      step.slot = static_cast<std::uint8_t>(code - OpOverflowVar);
      program->steps.push_back(step);
      delivered = -1;
      return true;
    }
    if (depth >= depthLimit) return false;  // the walk stops there with its limit
    stack.push_back({n, depth});
    return true;
  };
  if (!enter(tree, 0)) return nullptr;
  while (!stack.empty()) {
    Frame& f = stack.back();
    ExprNode* children[3] = {f.node->left.get(), f.node->third.get(),
                             f.node->code == OpPeriodic ? nullptr : f.node->right.get()};
    while (f.next < 3 && children[f.next] == nullptr) ++f.next;
    if (f.next < 3) {
      const int which = f.next++;
      const std::size_t frameIndex = stack.size() - 1;
      const std::size_t before = stack.size();
      if (!enter(children[which], f.depth + 1)) return nullptr;
      if (stack.size() == before) stack[frameIndex].result[which] = delivered;  // a leaf: done at once
      continue;
    }
    EvalStep step;
    step.node = f.node;
    step.okLeft = f.result[0];
    step.okThird = f.result[1];
    step.okRight = f.result[2];
    step.depth = f.depth;
    const OpRow& row = OperatorRow(f.node->code);
    step.cost = complexMode ? row.costComplex : row.costReal;
    step.kind = EvalStep::Operator;
    program->steps.push_back(step);
    const std::int32_t index = static_cast<std::int32_t>(program->steps.size() - 1);
    stack.pop_back();
    if (!stack.empty()) {
      Frame& parent = stack.back();
      parent.result[parent.next - 1] = index;
    }
  }
  program->ok.assign(program->steps.size(), 0);
  if (!complexMode) program->real = BuildReal(tree, vars, owner, depthLimit);
  // Every node, SUM/PROD bodies included (the real steps hold theirs):
  // those with children parents first, then the leaves, whose children
  // nothing reads.
  for (ExprNode* n : ExprNode::PreOrder(tree)) {
    if (n->code == OpConst && program->real)
      program->realConstants.push_back(n);
    else if (IsLeafCode(n->code))
      program->leaves.push_back({n, n->code});
    else
      program->links.push_back({n, n->code, n->left.get(), n->right.get(), n->third.get()});
  }
  return program;
}
