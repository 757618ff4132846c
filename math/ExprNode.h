#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "math/ComplexLd.h"
#include "math/ExprCode.h"

struct ExprNode;
class EvalProgram;

// Counts the changes to the shape of every expression tree: a child set,
// taken or freed, a node's code set. A tree's compiled form (EvalProgram)
// walks the tree again to see that it still holds only after the count has
// moved. Trees live on one thread; the relaxed load and store keep a stray
// use from elsewhere defined, and any change still moves the count.
class ExprEdits {
 public:
  static std::uint64_t Count() noexcept { return count_.load(std::memory_order_relaxed); }
  static void Note() noexcept { count_.store(count_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed); }

 private:
  static inline std::atomic<std::uint64_t> count_{0};
};

// The owning link to a node: a std::unique_ptr whose every change (set,
// reset, release, swap, moved from, destroyed while holding a node) is
// counted by ExprEdits.
class ExprPtr : public std::unique_ptr<ExprNode> {
  using Base = std::unique_ptr<ExprNode>;

 public:
  constexpr ExprPtr() noexcept = default;
  constexpr ExprPtr(std::nullptr_t) noexcept {}
  explicit ExprPtr(ExprNode* node) noexcept : Base(node) {}
  // A node just made (std::make_unique): no tree holds it yet.
  ExprPtr(Base&& made) noexcept : Base(std::move(made)) {}
  ExprPtr(ExprPtr&& other) noexcept : Base(std::move(other)) { ExprEdits::Note(); }
  ExprPtr& operator=(ExprPtr&& other) noexcept {
    ExprEdits::Note();
    Base::operator=(std::move(other));
    return *this;
  }
  ExprPtr& operator=(Base&& made) noexcept {
    ExprEdits::Note();
    Base::operator=(std::move(made));
    return *this;
  }
  ExprPtr& operator=(std::nullptr_t) noexcept {
    ExprEdits::Note();
    Base::operator=(nullptr);
    return *this;
  }
  ~ExprPtr() {
    if (get() != nullptr) ExprEdits::Note();
  }
  void reset(ExprNode* node = nullptr) noexcept {
    ExprEdits::Note();
    Base::reset(node);
  }
  ExprNode* release() noexcept {
    ExprEdits::Note();
    return Base::release();
  }
  void swap(ExprPtr& other) noexcept {
    ExprEdits::Note();
    Base::swap(other);
  }
};

// A node's code, counted by ExprEdits whenever it is set.
class NodeCode {
 public:
  constexpr NodeCode(std::uint16_t code = OpNone) noexcept : code_(code) {}
  NodeCode(const NodeCode&) noexcept = default;
  NodeCode& operator=(const NodeCode& other) noexcept { return *this = other.code_; }
  NodeCode& operator=(std::uint16_t code) noexcept {
    ExprEdits::Note();
    code_ = code;
    return *this;
  }
  constexpr operator std::uint16_t() const noexcept { return code_; }

 private:
  std::uint16_t code_;
};

// One node of an expression tree. A node owns its children; copies are always
// deep and no node is ever shared between two trees. Destruction is iterative,
// so a very deep tree cannot overflow the stack.
//
// Children: binary operators keep their operands in left and right; a unary
// function keeps its argument in right; JOIN and IFPOS keep the breakpoint or
// test in third. POWER, ROOT and ITER keep n left. SUM/PROD: left is a 220 node
// (body, index leaf), right a 221 node (low, high).
struct ExprNode {
  NodeCode code = OpNone;
  ComplexLd value{};            // the constant, or the last computed value
  std::int32_t aux = 0;         // JOIN letter index, ITER count, last branch number
  std::int16_t branchMemo = 0;  // branch IFPOS/JOIN took last time
  std::int16_t fnCode = 0;      // code 222 only: the step function it is the slope of
  ExprPtr left;
  ExprPtr right;
  ExprPtr third;
  // A root's flat form (TInterpreter::Prepare); never copied with the node.
  std::shared_ptr<EvalProgram> program;

  ExprNode() = default;
  ExprNode(std::uint16_t c, long double x) : code(c), value{x, 0.0L} {}
  ExprNode(const ExprNode& other);             // deep
  ExprNode& operator=(const ExprNode& other);  // deep
  ExprNode(ExprNode&&) noexcept = default;
  ExprNode& operator=(ExprNode&& other) noexcept;
  ~ExprNode();

  // Life cycle and walks. Null trees are allowed wherever a tree is taken.
  static void Init(ExprNode& node, std::uint16_t code, long double x);
  static void InitComplex(ExprNode& node, std::uint16_t code, ComplexLd v);
  static void FreeTree(ExprPtr& tree);
  static ExprPtr Clone(const ExprNode* tree);
  static void CopyInto(const ExprNode* tree, ExprNode& node);
  static ExprPtr MakeConstant(long double x);
  static ExprPtr MakeLeaf(std::uint16_t code);
  static ExprPtr MakeNode(std::uint16_t code, ExprPtr left, ExprPtr right, ExprPtr third = nullptr);
  static void MakeConstantInPlace(ExprNode& node, ComplexLd v);
  static void RenameCode(ExprNode* tree, std::uint16_t from, std::uint16_t to);
  static void RenameXToT(ExprNode* tree);
  static void SubstituteCode(ExprNode* tree, std::uint16_t code, const ExprNode* t);
  static ExprPtr CloneAndSubstitute(const ExprNode* tree, std::uint16_t code, const ExprNode* t);
  static void ReplaceVariable(ExprNode* tree, std::uint16_t from, std::uint16_t to);
  static void ReplaceCodeByConstant(ExprNode* tree, std::uint16_t code, long double x);
  static void ShiftVariable(ExprNode* tree, std::uint16_t v, const ExprNode* c);
  static bool UsesY(const ExprNode* tree);  // true when the tree holds X or Y
  static void FoldNegation(ExprNode& node);
  static std::size_t Depth(const ExprNode* tree);
  static std::size_t CountNodes(const ExprNode* tree);
  // Every node of the tree, parents before children. The list is taken before
  // the caller changes anything, so nodes a rewrite adds are not visited.
  static std::vector<ExprNode*> PreOrder(ExprNode* tree);

  // Builders: each returns a new tree (or rewrites the given node) and copies
  // every tree argument; the caller keeps and frees its own arguments.
  static ExprPtr MakeProduct(long double k, const ExprNode* a);
  static ExprPtr MakeSum(std::uint16_t v, const ExprNode* a, const ExprNode* b);
  static ExprPtr MakeBinary(const ExprNode* a, const ExprNode* b, const ExprNode* c, const ExprNode* d);
  static ExprPtr MakeSumOfProducts(const std::array<const ExprNode*, 3>& a, const std::array<const ExprNode*, 3>& b);
  static ExprPtr MakeDifference(const ExprNode* a, const ExprNode* b, const ExprNode* c, const ExprNode* d);
  static ExprPtr MakeProductMinus(const ExprNode* a, const ExprNode* b, const ExprNode* c);
  static ExprPtr MakeScaledProduct(long double k, const ExprNode* a, const ExprNode* b);
  static ExprPtr MakeQuotient(const ExprNode* a, const ExprNode* b);
  static ExprPtr MakeCodePlusProduct(std::uint16_t c0, std::uint16_t c1, std::uint16_t c2);
  static ExprPtr MakeProductPlus(const ExprNode* a, const ExprNode* b, const ExprNode* c);
  static ExprPtr MakeLinearInCode(long double k1, std::uint16_t c, long double k2);
  static ExprPtr MakeScaledSumOrDifference(long double k, const ExprNode* a, bool plus, const ExprNode* b);
  static ExprPtr MakeSumOfDifference(const ExprNode* a, const ExprNode* b, const ExprNode* c);
  static ExprPtr MakeQuotientOfDifferences(const ExprNode* a, const ExprNode* b, const ExprNode* c, const ExprNode* d);
  static ExprPtr MakeLineSolvedForY(const ExprNode* a, const ExprNode* b, const ExprNode* c);
  static ExprPtr MakeLineThroughTwoPoints(const ExprNode* x1, const ExprNode* y1, const ExprNode* x2,
                                          const ExprNode* y2);
  static ExprPtr MakeSumWithBinary(const ExprNode* a, const ExprNode* b, const ExprNode* c, const ExprNode* d,
                                   const ExprNode* e);
  static ExprPtr MakeSumOfSquares(const ExprNode* a, const ExprNode* b);
  static ExprPtr MakeHypot(const ExprNode* a, const ExprNode* b);
  static ExprPtr MakeHypot3(const ExprNode* a, const ExprNode* b, const ExprNode* c);
  static void MakeSqrtOneMinusSquare(ExprNode& node, const ExprNode* a);
  static void MakeCrossProduct(std::array<ExprPtr, 3>& out, const std::array<const ExprNode*, 3>& u,
                               const std::array<const ExprNode*, 3>& v);
  static void MakePolarToCartesian(const ExprNode* r, const ExprNode* t, ExprPtr& x, ExprPtr& y);
  static void MakeSphericalToCartesian(const ExprNode* r, const ExprNode* t, const ExprNode* p, ExprPtr& x, ExprPtr& y,
                                       ExprPtr& z);
  // node := F*s + (leaf v, or the constant c when v < 0), F = (X - a) when
  // shifted else X; s is a constant 0 node (node.left.right) the caller
  // overwrites with the slope.
  static void MakeLineThroughPoint(ExprNode& node, long double c, int v, bool shifted, long double a);
  // node := (X - a)*s + k*b, s a constant 0 node (node.left.right).
  static void MakeTangentLine(ExprNode& node, long double a, long double b, long double k);
};
