#include "math/EvalProgram.h"

#include <algorithm>

#include "math/ExprCode.h"
#include "math/Geometry.h"
#include "math/Operators.h"
#include "math/VarTable.h"

namespace {

constexpr long double Zero = 0.0L;

bool IsOverflowCode(std::uint16_t code) { return code >= OpOverflowVar && code <= OpOverflowVarLast; }

// The steps of a tree from its operators' rows, in the walk's order.
class RealBuilder {
 public:
  RealBuilder(RealProgram& program, const ComplexLd* vars, int depthLimit, std::vector<EvalProgram::Pinned>& pinned)
      : p_(program), vars_(vars), depthLimit_(depthLimit), pinned_(pinned) {}

  // Where n's value will be; false when some node of n has no real form.
  bool Operand(ExprNode* n, int depth, RealOperand& out) {
    if (n == nullptr) return false;
    const std::uint16_t code = n->code;
    if (code == OpConst) {
      out = {RealOperand::Constant, 0, &n->value.re};
      return true;
    }
    if (IsLetterCode(code)) {
      const int slot = SlotOfCode(code);
      List(slot);
      out = {RealOperand::Variable, slot, &vars_[slot].re};
      return true;
    }
    if (IsOverflowCode(code) || code == OpSumBinder) return false;
    if (depth >= depthLimit_) return false;  // the walk stops there with its limit
    return Node(*n, depth, out);
  }

  // The work of steps [from, to) outside the bodies of SUM and PROD.
  long long StaticCost(std::int32_t from, std::int32_t to) const {
    long long cost = 0;
    for (std::int32_t j = from; j < to; ++j) {
      const RealStep& s = p_.steps[static_cast<std::size_t>(j)];
      cost += s.cost;
      if (s.op->form == RealOp::Form::Loop && s.op->loop != RealOp::Loop::Iterate) j = s.end - 1;
    }
    return cost;
  }

 private:
  void List(int slot) {
    if (slot < 0 || slot >= VarSlotCount || (listed_ & (1u << slot)) != 0) return;
    listed_ |= 1u << slot;
    p_.readSlots.push_back(slot);
  }

  static RealOperand Absent() { return {RealOperand::Absent, 0, &Zero}; }

  std::int32_t Push(const RealStep& step) {
    p_.steps.push_back(step);
    if (step.op->records) p_.recorders.push_back(static_cast<std::int32_t>(p_.steps.size() - 1));
    if (step.op->random) p_.random = true;
    return static_cast<std::int32_t>(p_.steps.size() - 1);
  }

  static RealStep StepOf(const RealOp& op, ExprNode& n) {
    const OpRow& row = OperatorRow(n.code);
    RealStep s;
    s.op = &op;
    s.node = &n;
    s.cost = row.costReal;
    s.jump = row.jump;
    return s;
  }

  bool Node(ExprNode& n, int depth, RealOperand& out) {
    const RealOp* op = OperatorRow(n.code).real;
    if (op == nullptr || (op->declines != nullptr && op->declines(n))) return false;
    // The node's own step (a loop's body follows it).
    std::int32_t step = -1;
    switch (op->form) {
      case RealOp::Form::Kernel: step = Kernel(*op, n, depth); break;
      case RealOp::Form::Select: step = Select(*op, n, depth); break;
      case RealOp::Form::Loop:
        step = op->loop == RealOp::Loop::Iterate ? Iterate(*op, n, depth) : Sum(*op, n, depth);
        break;
    }
    if (step < 0) return false;
    out = {RealOperand::Step, step, nullptr};
    return true;
  }

  // ARCSEC(x) and its kin compile to ARCCOS(1/x): the quotient of a constant.
  static bool IsQuotientOfConstant(const ExprNode* q) {
    return q != nullptr && q->code == OpDiv && q->left && q->right && !q->third && q->left->code == OpConst;
  }

  std::int32_t Kernel(const RealOp& op, ExprNode& n, int depth) {
    if (n.third) return -1;
    RealStep s = StepOf(op, n);
    if (OperatorRow(n.code).shape == OpShape::Function) {
      if (n.left || !n.right) return -1;
      s.a = Absent();
    } else if (!n.left || !n.right || !Operand(n.left.get(), depth + 1, s.a)) {
      return -1;
    }
    if (!Operand(n.right.get(), depth + 1, s.b)) return -1;
    if (op.reciprocal != nullptr && IsQuotientOfConstant(n.right.get()) && s.b.kind == RealOperand::Step) {
      // The rule reads the quotient's x while its numerator is 1.
      const ExprNode* numerator = n.right->left.get();
      pinned_.push_back({numerator, numerator->value.re});
      if (numerator->value.re == 1) {
        s.op = op.reciprocal;
        s.a = p_.steps[static_cast<std::size_t>(s.b.index)].b;
      }
    }
    if (op.whole != WholeSide::None) {
      const ExprNode* e = op.whole == WholeSide::Right ? n.right.get() : n.left.get();
      std::int32_t w;
      if (e->code == OpConst && IsNearInteger(e->value.re, e->value.im, w) && w >= 0 && w <= PowWholeLimit &&
          e->value.im == 0) {
        s.SetWhole(w, e->value.re);
      }
    }
    return Push(s);
  }

  // The walk's order: left, third, right; a missing operand reads 0 and succeeds.
  std::int32_t Select(const RealOp& op, ExprNode& n, int depth) {
    RealStep s = StepOf(op, n);
    s.a = s.b = s.c = Absent();
    if (n.left && !Operand(n.left.get(), depth + 1, s.a)) return -1;
    if (n.third && !Operand(n.third.get(), depth + 1, s.c)) return -1;
    if (n.right && !Operand(n.right.get(), depth + 1, s.b)) return -1;
    if (op.slotOf != nullptr) List(op.slotOf(n));
    return Push(s);
  }

  // The loop's step, then its body's, run by the loop.
  std::int32_t Body(std::int32_t index, ExprNode* body, int depth) {
    if (loops_ > 0) p_.nestedLoops = true;
    p_.dynamicWork = true;
    ++loops_;
    RealOperand c;
    const bool ok = Operand(body, depth, c);
    --loops_;
    if (!ok) return -1;
    RealStep& s = p_.steps[static_cast<std::size_t>(index)];
    s.c = c;
    s.end = static_cast<std::int32_t>(p_.steps.size());
    s.bodyCost = StaticCost(index + 1, s.end);
    return index;
  }

  // SUM/PROD: the bounds, the loop, the body; the bounds pair's work is the loop's.
  std::int32_t Sum(const RealOp& op, ExprNode& n, int depth) {
    ExprNode* binder = n.left.get();
    ExprNode* bounds = n.right.get();
    if (n.third || binder == nullptr || bounds == nullptr || binder->code != OpSumBinder ||
        bounds->code != OpSumBounds || !binder->left || !binder->right || !bounds->left || !bounds->right ||
        binder->third || bounds->third || !IsLetterCode(binder->right->code))
      return -1;
    if (depth + 1 >= depthLimit_) return -1;
    RealStep s = StepOf(op, n);
    s.cost = static_cast<std::uint16_t>(s.cost + OperatorRow(OpSumBounds).costReal);
    if (!Operand(bounds->left.get(), depth + 2, s.a) || !Operand(bounds->right.get(), depth + 2, s.b)) return -1;
    s.slot = SlotOfCode(binder->right->code);
    // The walk enters the body from the loop's own level.
    return Body(Push(s), binder->left.get(), depth + 1);
  }

  // ITER(n, f): the count, the loop, the body (its first pass is the walk's
  // evaluation of the operand).
  std::int32_t Iterate(const RealOp& op, ExprNode& n, int depth) {
    if (n.third || !n.left || !n.right) return -1;
    RealStep s = StepOf(op, n);
    if (!Operand(n.left.get(), depth + 1, s.a)) return -1;
    s.b = Absent();
    s.slot = VarTable::SlotX;
    List(s.slot);
    return Body(Push(s), n.right.get(), depth + 1);
  }

  RealProgram& p_;
  const ComplexLd* vars_;
  int depthLimit_;
  std::vector<EvalProgram::Pinned>& pinned_;
  std::uint32_t listed_ = 0;  // variable slots on the list
  int loops_ = 0;             // loops around the node being built
};

long double TeeNode(const RealNode& n, RealRun& run) {
  const long double v = n.a->fn(*n.a, run);
  *n.keep = v;
  return v;
}

// The one-point form: each step a node calling its operands' nodes. A value
// two steps read (the x of ARCCOS(1/x)) goes through a tee: the first reader
// calls it, the second reads what it kept.
void BuildNodes(RealProgram& p) {
  const std::size_t count = p.steps.size();
  std::vector<int> readers(count, 0);
  std::size_t tees = 0;
  for (const RealStep& s : p.steps)
    for (const RealOperand* o : {&s.a, &s.b, &s.c})
      if (o->kind == RealOperand::Step && ++readers[static_cast<std::size_t>(o->index)] == 2) ++tees;
  p.nodes.assign(count + tees, RealNode{});
  p.kept.assign(tees, 0.0L);
  std::vector<RealNode*> tee(count, nullptr);
  std::size_t nextTee = 0;
  for (std::size_t j = 0; j < count; ++j) {
    if (readers[j] < 2) continue;
    RealNode& t = p.nodes[count + nextTee];
    t.fn = &TeeNode;
    t.a = &p.nodes[j];
    t.keep = &p.kept[nextTee];
    tee[j] = &t;
    ++nextTee;
  }
  std::vector<bool> called(count, false);
  for (std::size_t i = 0; i < count; ++i) {
    const RealStep& s = p.steps[i];
    RealNode& n = p.nodes[i];
    n.step = &s;
    const RealOperand* operands[3] = {&s.a, &s.b, &s.c};
    const RealNode** links[3] = {&n.a, &n.b, &n.c};
    for (int k = 0; k < 3; ++k) {
      const RealOperand& o = *operands[k];
      if (o.kind != RealOperand::Step) {
        n.at[k] = o.at != nullptr ? o.at : &Zero;
        continue;
      }
      const std::size_t j = static_cast<std::size_t>(o.index);
      if (tee[j] == nullptr) {
        *links[k] = &p.nodes[j];
      } else if (!called[j]) {
        *links[k] = tee[j];
        called[j] = true;
      } else {
        n.at[k] = tee[j]->keep;
      }
    }
    const RealOp& op = *s.op;
    if (op.form != RealOp::Form::Kernel) {
      n.fn = op.node[0][0];
    } else if (s.whole >= 0) {
      const bool baseNode = (op.whole == WholeSide::Right ? n.a : n.b) != nullptr;
      n.fn = op.wholeNode[s.whole][baseNode ? 1 : 0];
    } else {
      n.fn = op.node[n.a != nullptr ? 1 : 0][n.b != nullptr ? 1 : 0];
    }
  }
}

}  // namespace

std::unique_ptr<EvalProgram> EvalProgram::Build(ExprNode* tree, int depthLimit, const ComplexLd* vars,
                                                const void* owner) {
  if (tree == nullptr || tree->code == OpConst || tree->code == OpSumBinder || IsLetterCode(tree->code) ||
      IsOverflowCode(tree->code))
    return nullptr;  // a leaf: nothing to gain
  auto program = std::make_unique<EvalProgram>();
  program->root = tree;
  RealProgram& real = program->real;
  real.owner = owner;
  real.vars = vars;
  RealBuilder builder(real, vars, depthLimit, program->pinned);
  RealOperand root;
  if (!builder.Operand(tree, 0, root) || root.kind != RealOperand::Step) return nullptr;
  real.root = root.index;
  real.cost = builder.StaticCost(0, static_cast<std::int32_t>(real.steps.size()));
  real.savedAux.assign(real.recorders.size(), 0);
  real.savedMemo.assign(real.recorders.size(), 0);
  BuildNodes(real);
  // Every node, SUM/PROD bodies included: those with children parents
  // first, then the leaves and constants, whose children nothing reads.
  for (ExprNode* n : ExprNode::PreOrder(tree)) {
    if (n->code == OpConst)
      real.constants.push_back(n);
    else if (IsLetterCode(n->code) || IsOverflowCode(n->code))
      program->leaves.push_back({n, n->code});
    else
      program->links.push_back({n, n->code, n->left.get(), n->right.get(), n->third.get()});
  }
  program->shapeSeen = ExprEdits::Count();
  return program;
}

void EvalProgram::TakeQuick(const void* owner, const RealJitCode* code, const RealJitArgs& args) {
  jit.lane.owner = code != nullptr ? owner : nullptr;
  jit.lane.code = code;
  jit.lane.args = args;
}

bool EvalProgram::ShapeMatches() const {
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
  for (const ExprNode* c : real.constants) changed |= static_cast<std::uint16_t>(c->code ^ OpConst);
  return changed == 0;
}
