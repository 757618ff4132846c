/*
 * Copies, rewrites, measures, frees and builds expression trees. Walks keep their pending nodes in
 * a vector on the heap, so a very deep tree does not exhaust the call stack. Rewrites work in
 * place: PreOrder lists the nodes first and the caller then changes them, or the method runs its
 * own stack when a change could free nodes still waiting. The builders clone their tree arguments
 * and join the clones through Bin and Unary. Where a result lands in an existing node, it is
 * finished aside and then moved in, so an argument may lie inside the tree being replaced.
 */
#include "math/ExprNode.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Leaves out the children and program. A copied node therefore has no compiled form, and an
// overwritten one keeps its own; setting code moves the edit count, which tells that kept form to
// check itself again.
void CopyFields(const ExprNode& from, ExprNode& to) {
  to.code = from.code;
  to.value = from.value;
  to.aux = from.aux;
  to.branchMemo = from.branchMemo;
  to.fnCode = from.fnCode;
}

// The walks push in this order and pop from the back, so third is visited before right, and right
// before left.
std::array<ExprPtr ExprNode::*, 3> ChildSlots() { return {&ExprNode::left, &ExprNode::right, &ExprNode::third}; }

// Deep copy of the children of from into to (whose own children are replaced),
// with an explicit stack so depth costs heap, not stack.
void CloneChildren(const ExprNode& from, ExprNode& to) {
  // The raw pointers stay good while the tree grows, because moving an ExprPtr moves the link and
  // not the node it owns.
  std::vector<std::pair<const ExprNode*, ExprNode*>> work{{&from, &to}};
  while (!work.empty()) {
    const auto [src, dst] = work.back();
    work.pop_back();
    for (auto slot : ChildSlots()) {
      const ExprNode* child = (src->*slot).get();
      if (child == nullptr) {
        (dst->*slot).reset();
        continue;
      }
      auto copy = std::make_unique<ExprNode>();
      CopyFields(*child, *copy);
      // Must come before the move below, which empties copy.
      work.emplace_back(child, copy.get());
      dst->*slot = std::move(copy);
    }
  }
}

ExprPtr Copy(const ExprNode* t) { return ExprNode::Clone(t); }

ExprPtr Bin(std::uint16_t code, ExprPtr a, ExprPtr b) { return ExprNode::MakeNode(code, std::move(a), std::move(b)); }

// The argument goes in right with left empty, the layout the tree uses for unary functions.
ExprPtr Unary(std::uint16_t code, ExprPtr a) { return ExprNode::MakeNode(code, nullptr, std::move(a)); }

ExprPtr Const(long double x) { return ExprNode::MakeConstant(x); }

ExprPtr Leaf(std::uint16_t code) { return ExprNode::MakeLeaf(code); }

// Moves a freshly built tree into an existing node, replacing its content.
void MoveInto(ExprNode& node, ExprPtr built) { node = std::move(*built); }

}  // namespace

ExprNode::ExprNode(const ExprNode& other) {
  CopyFields(other, *this);
  CloneChildren(other, *this);
}

ExprNode& ExprNode::operator=(const ExprNode& other) {
  if (this != &other) {
    // The full copy is made before anything here is freed, so other may be a descendant of this
    // node. If an allocation throws, this node is still unchanged.
    ExprNode copy(other);
    *this = std::move(copy);
  }
  return *this;
}

// Leaves program alone on both sides, unlike the defaulted move constructor, which carries it to
// the new node. The old children are freed on return, after the last read from other.
ExprNode& ExprNode::operator=(ExprNode&& other) noexcept {
  if (this == &other) return *this;
  // Keep our old children alive until other's are taken: other may be one of them.
  ExprPtr oldLeft = std::move(left);
  ExprPtr oldRight = std::move(right);
  ExprPtr oldThird = std::move(third);
  CopyFields(other, *this);
  left = std::move(other.left);
  right = std::move(other.right);
  third = std::move(other.third);
  return *this;
}

// Children are detached into a heap list before their owner dies, which turns what would be one
// nested destructor call per level into a loop.
ExprNode::~ExprNode() {
  std::vector<ExprPtr> pending;
  for (auto slot : ChildSlots())
    if (this->*slot) pending.push_back(std::move(this->*slot));
  while (!pending.empty()) {
    ExprPtr n = std::move(pending.back());
    pending.pop_back();
    for (auto slot : ChildSlots())
      if (n.get()->*slot) pending.push_back(std::move(n.get()->*slot));
    // n now has no children, so its destructor does not recurse.
  }
}

void ExprNode::Init(ExprNode& node, std::uint16_t code, long double x) { InitComplex(node, code, ComplexLd{x, 0.0L}); }

// Frees the children the node had. The value comes by copy, so a caller may pass the node's own
// value or one from a child about to be freed.
void ExprNode::InitComplex(ExprNode& node, std::uint16_t code, ComplexLd v) {
  node.code = code;
  node.value = v;
  node.aux = 0;
  node.branchMemo = 0;
  node.fnCode = 0;
  node.left.reset();
  node.right.reset();
  node.third.reset();
}

void ExprNode::FreeTree(ExprPtr& tree) { tree.reset(); }

ExprPtr ExprNode::Clone(const ExprNode* tree) {
  if (tree == nullptr) return nullptr;
  return std::make_unique<ExprNode>(*tree);
}

// A null tree leaves node as it was rather than clearing it. The copy is made first because tree
// may be a child of node, which the assignment frees.
void ExprNode::CopyInto(const ExprNode* tree, ExprNode& node) {
  if (tree == nullptr) return;
  if (tree == &node) return;
  ExprNode copy(*tree);
  node = std::move(copy);
}

ExprPtr ExprNode::MakeConstant(long double x) { return std::make_unique<ExprNode>(OpConst, x); }

ExprPtr ExprNode::MakeLeaf(std::uint16_t code) { return std::make_unique<ExprNode>(code, 0.0L); }

// Takes over the three subtrees; the caller's links are empty afterwards. Callers that want to
// keep their trees pass clones.
ExprPtr ExprNode::MakeNode(std::uint16_t code, ExprPtr l, ExprPtr r, ExprPtr t) {
  auto node = std::make_unique<ExprNode>(code, 0.0L);
  node->left = std::move(l);
  node->right = std::move(r);
  node->third = std::move(t);
  return node;
}

void ExprNode::MakeConstantInPlace(ExprNode& node, ComplexLd v) { InitComplex(node, OpConst, v); }

// Changes inner nodes as well as leaves and keeps their children, so both codes should expect the
// same child layout. ReplaceVariable is the variant that touches leaves alone.
void ExprNode::RenameCode(ExprNode* tree, std::uint16_t from, std::uint16_t to) {
  for (ExprNode* n : ExprNode::PreOrder(tree))
    if (n->code == from) n->code = to;
}

// A JOIN keeps its letter index and breakpoint and changes just its code.
void ExprNode::RenameXToT(ExprNode* tree) {
  for (ExprNode* n : ExprNode::PreOrder(tree)) {
    if (n->code == OpVarX)
      n->code = OpVarT;
    else if (n->code == OpJoin)
      n->code = OpJoinT;
  }
}

// Runs its own stack instead of taking PreOrder's list: a match frees its children, and a list
// made beforehand would still point to them.
void ExprNode::SubstituteCode(ExprNode* tree, std::uint16_t code, const ExprNode* t) {
  if (tree == nullptr || t == nullptr) return;
  const ExprNode pattern(*t);  // t may lie inside tree
  std::vector<ExprNode*> stack{tree};
  while (!stack.empty()) {
    ExprNode* n = stack.back();
    stack.pop_back();
    // A match is replaced together with its whole subtree. Searching the copy as well would not
    // end when the pattern holds the code itself: putting X+1 for X in X*2 must give (X+1)*2 and
    // stop there.
    if (n->code == code) {
      *n = pattern;  // the copy is not searched again
      continue;
    }
    for (auto slot : ChildSlots())
      if (ExprNode* c = (n->*slot).get()) stack.push_back(c);
  }
}

// The source tree stays unchanged. A null t yields a plain copy, and a null tree yields null.
ExprPtr ExprNode::CloneAndSubstitute(const ExprNode* tree, std::uint16_t code, const ExprNode* t) {
  ExprPtr copy = Clone(tree);
  SubstituteCode(copy.get(), code, t);
  return copy;
}

// The test for children keeps inner nodes that happen to carry the same code out of the change.
void ExprNode::ReplaceVariable(ExprNode* tree, std::uint16_t from, std::uint16_t to) {
  for (ExprNode* n : ExprNode::PreOrder(tree))
    if (n->code == from && !n->left && !n->right && !n->third) n->code = to;
}

void ExprNode::ReplaceCodeByConstant(ExprNode* tree, std::uint16_t code, long double x) {
  // Children before parents: a replaced node frees its children after their visit.
  const std::vector<ExprNode*> nodes = ExprNode::PreOrder(tree);
  // Reversing a parents-first list puts descendants first. With one match inside another, the
  // inner one becomes a constant and is then freed with the outer one, after its own turn has
  // passed.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    ExprNode* n = *it;
    if (n->code == code) {
      n->left.reset();
      n->right.reset();
      n->third.reset();
      Init(*n, OpConst, x);
    }
  }
}

// Turns f(v) into f(v - c), which moves the graph by +c, so JOIN breakpoints move by +c too. With
// v = X and a constant c = 2, X becomes X-2 and a breakpoint at 3 becomes 5.
void ExprNode::ShiftVariable(ExprNode* tree, std::uint16_t v, const ExprNode* c) {
  if (tree == nullptr || c == nullptr) return;
  // Taken before the walk, since c may point into the tree being changed.
  const ExprNode shift(*c);
  for (ExprNode* n : ExprNode::PreOrder(tree)) {
    if (n->code == v && !n->left && !n->right && !n->third) {
      // The v leaf inside the new difference is not in the list, so it is not shifted a second
      // time.
      MoveInto(*n, Bin(OpSub, Leaf(v), Copy(&shift)));
    } else if ((n->code == OpJoin || n->code == OpJoinT) && n->third) {
      if (n->third->code == OpConst) {
        n->third->value.re += shift.value.re;
        n->third->value.im += shift.value.im;
      } else {
        // The old breakpoint is moved under the new sum, not copied and freed, so the list's
        // pointers to its nodes stay valid.
        n->third = Bin(OpAdd, std::move(n->third), Copy(&shift));
      }
    }
  }
}

// The cast is harmless because the walk just reads. A null tree gives false.
bool ExprNode::UsesY(const ExprNode* tree) {
  for (ExprNode* n : ExprNode::PreOrder(const_cast<ExprNode*>(tree)))
    if (n->code == OpVarX || n->code == OpVarY) return true;
  return false;
}

// Wraps the node as 0 - node while keeping its address, so a parent's link still holds: SIN(X)
// becomes 0 - SIN(X). The former content moves to a new node, along with any compiled form, and
// hangs on the right.
void ExprNode::FoldNegation(ExprNode& node) {
  auto former = std::make_unique<ExprNode>(std::move(node));
  ExprNode rebuilt(OpSub, 0.0L);
  rebuilt.left = Const(0.0L);
  rebuilt.right = std::move(former);
  node = std::move(rebuilt);
}

// Counts levels in nodes: null gives 0, a lone leaf 1 and X+1 gives 2. Each stack entry carries
// its own level, as the loop has no call depth to read it from.
std::size_t ExprNode::Depth(const ExprNode* tree) {
  std::size_t deepest = 0;
  std::vector<std::pair<const ExprNode*, std::size_t>> stack;
  if (tree != nullptr) stack.emplace_back(tree, 1);
  while (!stack.empty()) {
    const auto [n, d] = stack.back();
    stack.pop_back();
    deepest = std::max(deepest, d);
    for (auto slot : ChildSlots())
      if (const ExprNode* c = (n->*slot).get()) stack.emplace_back(c, d + 1);
  }
  return deepest;
}

// The pointers are borrowed from the tree. A caller that frees nodes while using the list must do
// so after their turn, as ReplaceCodeByConstant does by going backwards.
std::vector<ExprNode*> ExprNode::PreOrder(ExprNode* tree) {
  std::vector<ExprNode*> nodes;
  std::vector<ExprNode*> stack;
  if (tree != nullptr) stack.push_back(tree);
  while (!stack.empty()) {
    ExprNode* n = stack.back();
    stack.pop_back();
    nodes.push_back(n);
    for (auto slot : ChildSlots())
      if (ExprNode* c = (n->*slot).get()) stack.push_back(c);
  }
  return nodes;
}

std::size_t ExprNode::CountNodes(const ExprNode* tree) {
  return ExprNode::PreOrder(const_cast<ExprNode*>(tree)).size();
}

// ---- builders ----

ExprPtr ExprNode::MakeProduct(long double k, const ExprNode* a) { return Bin(OpMul, Const(k), Copy(a)); }

// Linear blend (1 - v)*a + v*b: at v = 0 it equals a, at v = 1 it equals b.
ExprPtr ExprNode::MakeSum(std::uint16_t v, const ExprNode* a, const ExprNode* b) {
  return Bin(OpAdd, Bin(OpMul, Bin(OpSub, Const(1.0L), Leaf(v)), Copy(a)), Bin(OpMul, Leaf(v), Copy(b)));
}

ExprPtr ExprNode::MakeBinary(const ExprNode* a, const ExprNode* b, const ExprNode* c, const ExprNode* d) {
  return Bin(OpAdd, Bin(OpMul, Copy(a), Copy(b)), Bin(OpMul, Copy(c), Copy(d)));
}

// The dot product of two vectors whose components are trees.
ExprPtr ExprNode::MakeSumOfProducts(const std::array<const ExprNode*, 3>& a, const std::array<const ExprNode*, 3>& b) {
  return Bin(OpAdd, MakeBinary(a[0], b[0], a[1], b[1]), Bin(OpMul, Copy(a[2]), Copy(b[2])));
}

// a*b - c*d, the 2x2 determinant from which MakeCrossProduct forms each component.
ExprPtr ExprNode::MakeDifference(const ExprNode* a, const ExprNode* b, const ExprNode* c, const ExprNode* d) {
  return Bin(OpSub, Bin(OpMul, Copy(a), Copy(b)), Bin(OpMul, Copy(c), Copy(d)));
}

ExprPtr ExprNode::MakeProductMinus(const ExprNode* a, const ExprNode* b, const ExprNode* c) {
  return Bin(OpSub, Bin(OpMul, Copy(a), Copy(b)), Copy(c));
}

ExprPtr ExprNode::MakeScaledProduct(long double k, const ExprNode* a, const ExprNode* b) {
  return Bin(OpMul, Const(k), Bin(OpMul, Copy(a), Copy(b)));
}

ExprPtr ExprNode::MakeQuotient(const ExprNode* a, const ExprNode* b) { return Bin(OpDiv, Copy(a), Copy(b)); }

ExprPtr ExprNode::MakeCodePlusProduct(std::uint16_t c0, std::uint16_t c1, std::uint16_t c2) {
  return Bin(OpAdd, Leaf(c0), Bin(OpMul, Leaf(c1), Leaf(c2)));
}

ExprPtr ExprNode::MakeProductPlus(const ExprNode* a, const ExprNode* b, const ExprNode* c) {
  return Bin(OpAdd, Bin(OpMul, Copy(a), Copy(b)), Copy(c));
}

// k1*c + k2, where c is the code of a leaf and not a tree.
ExprPtr ExprNode::MakeLinearInCode(long double k1, std::uint16_t c, long double k2) {
  return Bin(OpAdd, Bin(OpMul, Const(k1), Leaf(c)), Const(k2));
}

ExprPtr ExprNode::MakeScaledSumOrDifference(long double k, const ExprNode* a, bool plus, const ExprNode* b) {
  return Bin(plus ? OpAdd : OpSub, Bin(OpMul, Const(k), Copy(a)), Copy(b));
}

ExprPtr ExprNode::MakeSumOfDifference(const ExprNode* a, const ExprNode* b, const ExprNode* c) {
  return Bin(OpAdd, Copy(a), Bin(OpSub, Copy(b), Copy(c)));
}

ExprPtr ExprNode::MakeQuotientOfDifferences(const ExprNode* a, const ExprNode* b, const ExprNode* c,
                                            const ExprNode* d) {
  return Bin(OpDiv, Bin(OpSub, Copy(a), Copy(b)), Bin(OpSub, Copy(c), Copy(d)));
}

// Solves a*X + b*y = c for y as (c - a*X)/b; b must be nonzero for the result to have a value. For
// 2X + 4y = 8 the tree is (8 - 2*X)/4, which is 2 at X = 0.
ExprPtr ExprNode::MakeLineSolvedForY(const ExprNode* a, const ExprNode* b, const ExprNode* c) {
  return Bin(OpDiv, Bin(OpSub, Copy(c), Bin(OpMul, Copy(a), Leaf(OpVarX))), Copy(b));
}

// Point-slope form y1 + (y2 - y1)/(x2 - x1)*(X - x1). Through (1, 2) and (3, 6) this is 2 +
// (4/2)*(X - 1), kept as unreduced differences. The points need different x values.
ExprPtr ExprNode::MakeLineThroughTwoPoints(const ExprNode* x1, const ExprNode* y1, const ExprNode* x2,
                                           const ExprNode* y2) {
  return Bin(OpAdd, Copy(y1),
             Bin(OpMul, MakeQuotientOfDifferences(y2, y1, x2, x1), Bin(OpSub, Leaf(OpVarX), Copy(x1))));
}

ExprPtr ExprNode::MakeSumWithBinary(const ExprNode* a, const ExprNode* b, const ExprNode* c, const ExprNode* d,
                                    const ExprNode* e) {
  return Bin(OpAdd, Copy(a), MakeBinary(b, c, d, e));
}

ExprPtr ExprNode::MakeSumOfSquares(const ExprNode* a, const ExprNode* b) {
  return Bin(OpAdd, Unary(OpSquare, Copy(a)), Unary(OpSquare, Copy(b)));
}

ExprPtr ExprNode::MakeHypot(const ExprNode* a, const ExprNode* b) { return Unary(OpSqrt, MakeSumOfSquares(a, b)); }

ExprPtr ExprNode::MakeHypot3(const ExprNode* a, const ExprNode* b, const ExprNode* c) {
  return Unary(OpSqrt, Bin(OpAdd, MakeSumOfSquares(a, b), Unary(OpSquare, Copy(c))));
}

// The new tree is complete before node is overwritten, so a may be node itself or part of it.
void ExprNode::MakeSqrtOneMinusSquare(ExprNode& node, const ExprNode* a) {
  MoveInto(node, Unary(OpSqrt, Bin(OpSub, Const(1.0L), Unary(OpSquare, Copy(a)))));
}

void ExprNode::MakeCrossProduct(std::array<ExprPtr, 3>& out, const std::array<const ExprNode*, 3>& u,
                                const std::array<const ExprNode*, 3>& v) {
  // Built aside because u and v may point to trees that out owns; filling out directly would free
  // an operand still needed.
  std::array<ExprPtr, 3> result;
  for (int i = 0; i < 3; ++i) {
    // Cyclic indices give the component order: for i = 1, j is 2 and k is 0, hence u2*v0 - u0*v2.
    const int j = (i + 1) % 3;
    const int k = (i + 2) % 3;
    result[i] = MakeDifference(u[j], v[k], u[k], v[j]);
  }
  out = std::move(result);
}

// Both results exist before x or y is assigned, so r and t may be the very trees that x and y
// hold.
void ExprNode::MakePolarToCartesian(const ExprNode* r, const ExprNode* t, ExprPtr& x, ExprPtr& y) {
  ExprPtr newX = Bin(OpMul, Copy(r), Unary(OpCos, Copy(t)));
  ExprPtr newY = Bin(OpMul, Copy(r), Unary(OpSin, Copy(t)));
  x = std::move(newX);
  y = std::move(newY);
}

// p is measured from the z axis and t turns around it: r = 2, t = 0, p = a right angle gives (2,
// 0, 0).
void ExprNode::MakeSphericalToCartesian(const ExprNode* r, const ExprNode* t, const ExprNode* p, ExprPtr& x, ExprPtr& y,
                                        ExprPtr& z) {
  ExprPtr newX = Bin(OpMul, Bin(OpMul, Copy(r), Unary(OpSin, Copy(p))), Unary(OpCos, Copy(t)));
  ExprPtr newY = Bin(OpMul, Bin(OpMul, Copy(r), Unary(OpSin, Copy(p))), Unary(OpSin, Copy(t)));
  ExprPtr newZ = Bin(OpMul, Copy(r), Unary(OpCos, Copy(p)));
  x = std::move(newX);
  y = std::move(newY);
  z = std::move(newZ);
}

// A nonnegative v is used as a leaf code and c is then ignored, as a is when shifted is false.
void ExprNode::MakeLineThroughPoint(ExprNode& node, long double c, int v, bool shifted, long double a) {
  ExprPtr f = shifted ? Bin(OpSub, Leaf(OpVarX), Const(a)) : Leaf(OpVarX);
  ExprPtr offset = v < 0 ? Const(c) : Leaf(static_cast<std::uint16_t>(v));
  MoveInto(node, Bin(OpAdd, Bin(OpMul, std::move(f), Const(0.0L)), std::move(offset)));
}

// The slope's place matches MakeLineThroughPoint, so swapping the factors of the product would
// break callers that fill it in. The offset stays a product k*b and is not multiplied out.
void ExprNode::MakeTangentLine(ExprNode& node, long double a, long double b, long double k) {
  MoveInto(node,
           Bin(OpAdd, Bin(OpMul, Bin(OpSub, Leaf(OpVarX), Const(a)), Const(0.0L)), Bin(OpMul, Const(k), Const(b))));
}
