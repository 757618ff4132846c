#include "math/EvalProgram.h"

#include "math/ExprCode.h"
#include "math/Operators.h"
#include "math/VarTable.h"

namespace {

bool IsOverflowCode(std::uint16_t code) { return code >= OpOverflowVar && code <= OpOverflowVarLast; }

// A node on the builder's stack: its children are visited first, in the
// walk's order (left, third, right; PERIODIC evaluates its right child itself).
struct Frame {
  ExprNode* node;
  std::int32_t depth;
  int next = 0;  // children handed out so far
  std::int32_t result[3] = {-1, -1, -1};
};

}  // namespace

std::unique_ptr<EvalProgram> EvalProgram::Build(ExprNode* tree, bool complexMode, int depthLimit) {
  if (tree == nullptr || tree->code == OpConst || tree->code == OpSumBinder || IsLetterCode(tree->code) ||
      IsOverflowCode(tree->code))
    return nullptr;  // a leaf: nothing to gain
  auto program = std::make_unique<EvalProgram>();
  program->root = tree;
  program->complexMode = complexMode;

  std::vector<Frame> stack;
  std::int32_t delivered = -1;
  auto enter = [&](ExprNode* n, std::int32_t depth) {
    program->links.push_back({n, n->code, n->left.get(), n->right.get(), n->third.get()});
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
  return program;
}

bool EvalProgram::Matches(const ExprNode* tree, bool mode) const {
  if (tree != root || mode != complexMode) return false;
  // Parents first: every node read here is a child the tree still holds.
  for (const Link& l : links)
    if (l.node->code != l.code || l.node->left.get() != l.left || l.node->right.get() != l.right ||
        l.node->third.get() != l.third)
      return false;
  return true;
}
