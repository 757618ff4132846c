// Tree passes of the compiler: precedence reduction inside innermost brackets,
// then the rewrites of the finished tree. Everything here is iterative, so
// deep nesting costs heap, not stack.

#include <algorithm>
#include <cmath>

#include "math/TInterpreter.h"

namespace {

// Reduces the token list to one expression tree and reshapes that tree for evaluation. BuildTree
// links the tokens in an ItemList and hands bracket contents to ReduceRange from the inside out,
// where each reduction moves operand nodes under their operator. The later rewrites edit nodes in
// place while walking a list of node pointers taken beforehand, so a rewrite must not free a node
// that is still to be visited.
constexpr int kNoItem = -1;
constexpr long double kIterCountMin = 1.0L;
// This is the largest signed 32-bit value, so an accepted count fits in aux.
constexpr long double kIterCountMax = 2147483647.0L;

// The token list as a doubly linked list over a vector, so reductions unlink
// in constant time.
struct Item {
  std::uint16_t code = 0;  // reduced items count as constants
  ExprPtr node;
  int prev = kNoItem;
  int next = kNoItem;
};

// Unlinked items stay in the vector and its size is fixed after construction, so indices and Item
// references remain valid while a range is being reduced.
class ItemList {
 public:
  explicit ItemList(std::vector<TokenRec>& tokens) {
    // items_[0] and items_.back() are sentinels.
    items_.resize(tokens.size() + 2);
    for (std::size_t i = 0; i < items_.size(); ++i) {
      items_[i].prev = static_cast<int>(i) - 1;
      items_[i].next = i + 1 < items_.size() ? static_cast<int>(i) + 1 : kNoItem;
    }
    items_.front().code = OpMark;
    items_.back().code = OpMark;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      Item& item = items_[i + 1];
      const TokenRec& t = tokens[i];
      item.code = t.code;
      item.node = std::make_unique<ExprNode>(t.code, 0.0L);
      // A JOIN token holds a letter index in value rather than a number, and the node keeps it in
      // aux.
      if (t.code == OpJoin)
        item.node->aux = static_cast<std::int32_t>(t.value.re);
      else
        item.node->value = t.value;
    }
  }

  Item& operator[](int i) { return items_[static_cast<std::size_t>(i)]; }
  int Head() const { return 0; }
  int Tail() const { return static_cast<int>(items_.size()) - 1; }

  // Changes only the neighbours, so item i keeps its old links. A sentinel must not be unlinked,
  // as it lacks one neighbour.
  void Unlink(int i) {
    Item& item = (*this)[i];
    (*this)[item.prev].next = item.next;
    (*this)[item.next].prev = item.prev;
  }

 private:
  std::vector<Item> items_;
};

bool IsOperand(std::uint16_t code) {
  return code == OpConst || IsLetterCode(code) || (code >= OpOverflowVar && code <= OpOverflowVarLast);
}

struct ReductionPass {
  bool leftToRight;
  bool (*matches)(const TokenClassTables&, std::uint16_t);
};

// The order is the precedence, tightest first. Negation and power share one right-to-left pass, so
// -A^B is -(A^B), A^-B is accepted and A^B^C is A^(B^C), while left-to-right sums make A-B-C into
// (A-B)-C. The '|' comes after the sums and before the infix functions, so it gathers the whole
// first argument.
const std::array<ReductionPass, 8>& ReductionPasses() {
  static const std::array<ReductionPass, 8> passes{{
      {true, [](const TokenClassTables& c,
                std::uint16_t k) { return k != OpNeg && TokenClassTables::In(c.unaryFunction, k); }},
      {false, [](const TokenClassTables&, std::uint16_t k) { return k == OpNeg || k == OpPow; }},
      {true, [](const TokenClassTables&, std::uint16_t k) { return k == OpMul || k == OpDiv; }},
      {true, [](const TokenClassTables&, std::uint16_t k) { return k == OpAdd || k == OpSub; }},
      {true, [](const TokenClassTables&, std::uint16_t k) { return k == OpBar; }},
      {false, [](const TokenClassTables&, std::uint16_t k) { return k == OpJoin; }},
      {true, [](const TokenClassTables&,
                std::uint16_t k) { return k == OpSum || k == OpProd || k == OpSumBinder || k == OpSumBounds; }},
      {true,
       [](const TokenClassTables& c, std::uint16_t k) {
         return k != OpJoin && (TokenClassTables::In(c.twoArgument, k) || TokenClassTables::In(c.nArgument, k));
       }},
  }};
  return passes;
}

// Reduces the items strictly between before and after to one operand.
bool ReduceRange(ItemList& list, const TokenClassTables& classes, int before, int after, int& result) {
  for (const ReductionPass& pass : ReductionPasses()) {
    int j = pass.leftToRight ? list[before].next : list[after].prev;
    while (j != (pass.leftToRight ? after : before)) {
      Item& item = list[j];
      if (!pass.matches(classes, item.code)) {
        j = pass.leftToRight ? item.next : item.prev;
        continue;
      }
      const int r = item.next;
      if (r == after || !IsOperand(list[r].code)) return false;
      // An operator outside the binary table takes only the operand on its right, and the left of
      // its node stays empty.
      if (TokenClassTables::In(classes.binary, item.code)) {
        const int l = item.prev;
        if (l == before || !IsOperand(list[l].code)) return false;
        item.node->left = std::move(list[l].node);
        list.Unlink(l);
      }
      item.node->right = std::move(list[r].node);
      list.Unlink(r);
      // The item now serves as an operand for later reductions, while its node keeps the
      // operator's code.
      item.code = OpConst;
      // The consumed operands are already unlinked, so this steps past them. In A-B-C the scan
      // reaches the second '-' with the reduced A-B as its left neighbour.
      j = pass.leftToRight ? item.next : item.prev;
    }
  }
  result = list[before].next;
  // An empty range leaves result equal to after and fails, as does a range with more than one item
  // left.
  return result != after && list[result].next == after && IsOperand(list[result].code);
}

}  // namespace

std::uint16_t TInterpreter::BuildTree(std::vector<TokenRec>& tokens, ExprPtr& tree) const {
  if (tokens.empty()) return CompileNothingToDo;
  ItemList list(tokens);
  // Innermost bracket pairs first: the first ')' and the last '(' before it.
  int scan = list[list.Head()].next;
  while (scan != list.Tail()) {
    if (list[scan].code != OpRParen) {
      scan = list[scan].next;
      continue;
    }
    const int close = scan;
    // The scan stopped at the first ')' still in the list, so the nearest '(' before it is its
    // partner and no other bracket lies between them.
    int open = list[close].prev;
    while (open != list.Head() && list[open].code != OpLParen) open = list[open].prev;
    if (open == list.Head()) return CompileInconsistent;
    int inner = kNoItem;
    if (!ReduceRange(list, classes, open, close, inner)) return CompileInconsistent;
    // The brackets go and their content stays as one operand, so in SIN(A+B) the function then has
    // its operand directly to the right.
    list.Unlink(open);
    list.Unlink(close);
    scan = list[inner].next;
  }
  int root = kNoItem;
  // The top level is reduced like the inside of one more bracket. A '(' without a partner is still
  // in the list here and makes this fail.
  if (!ReduceRange(list, classes, list.Head(), list.Tail(), root)) return CompileInconsistent;
  tree = std::move(list[root].node);
  return CompileOk;
}

// Walking the pre-order list backwards handles children first: in -(-3) the inner node becomes the
// constant -3 and the outer one then folds to 3. In -3^2 the minus stands above a power, so it
// becomes -1*(3^2).
void TInterpreter::FoldUnaryMinus(ExprNode* tree) {
  const std::vector<ExprNode*> nodes = ExprNode::PreOrder(tree);
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    ExprNode* n = *it;
    if (n->code != OpNeg) continue;
    if (n->right && n->right->code == OpConst) {
      // A real constant stays real: -(2 + 0i) is -2 + 0i, not -2 - 0i.
      const ComplexLd v = n->right->value;
      ExprNode::MakeConstantInPlace(*n, ComplexLd{-v.re, v.im == 0 ? 0.0L : -v.im});
    } else {
      n->code = OpMul;
      n->left = ExprNode::MakeConstant(-1.0L);
    }
  }
}

std::uint16_t TInterpreter::CheckIterCounts(ExprNode* tree) {
  const std::vector<ExprNode*> nodes = ExprNode::PreOrder(tree);
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    ExprNode* n = *it;
    if (n->code == OpIter) {
      const ExprNode* count = n->left.get();
      // This runs before Simplify, so the count must already be a single constant: 1+2 is refused.
      if (count == nullptr || count->code != OpConst || count->value.im != 0.0L ||
          !(count->value.re >= kIterCountMin && count->value.re <= kIterCountMax))
        return CompileOutOfRange;
      // A fractional count is cut to a whole number, 3.7 to 3.
      n->aux = static_cast<std::int32_t>(std::trunc(count->value.re));
    } else if (n->code == OpSumBinder) {
      const ExprNode* index = n->right.get();
      // The summation index must be a plain letter variable; a digit in its place has become a
      // constant by now and is refused.
      if (index == nullptr || index->code < OpVarA || index->code > OpVarZ) return CompileOutOfRange;
    }
  }
  return CompileOk;
}

// JOIN and IFPOS take the '|' of their first argument apart: left | third.
// A '|' anywhere else has no meaning and is refused.
std::uint16_t TInterpreter::FoldBarArgument(ExprNode* tree) {
  // F(A|B, C) arrives with A|B on the left and C on the right, and leaves with A left, B third and
  // C right. The nodes are listed afresh for each code because the previous round may have freed
  // some '|' nodes.
  for (std::uint16_t code : {std::uint16_t{OpJoin}, std::uint16_t{OpIfPos}}) {
    // Children before parents: a '|' node is freed only after its visit.
    const std::vector<ExprNode*> nodes = ExprNode::PreOrder(tree);
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
      ExprNode* n = *it;
      if (n->code != code || !n->left || n->left->code != OpBar) continue;
      ExprPtr bar = std::move(n->left);
      n->left = std::move(bar->left);
      n->third = std::move(bar->right);
    }
  }
  for (ExprNode* n : ExprNode::PreOrder(tree))
    if (n->code == OpBar) return CompileNotUnderstood;
  return CompileOk;
}

void TInterpreter::RewriteLogBase(ExprNode* tree) {
  for (ExprNode* n : ExprNode::PreOrder(tree)) {
    if (n->code != OpLogBase) continue;
    // Both operands are moved out before left and right are refilled. The left one is the base:
    // base 2 with x = 8 gives ln 8 / ln 2 = 3.
    ExprPtr base = std::move(n->left);
    ExprPtr x = std::move(n->right);
    n->code = OpDiv;
    n->left = ExprNode::MakeNode(OpLn, nullptr, std::move(x));
    n->right = ExprNode::MakeNode(OpLn, nullptr, std::move(base));
  }
}

void TInterpreter::RewriteReciprocalFunctions(ExprNode* tree) {
  for (ExprNode* n : ExprNode::PreOrder(tree)) {
    std::uint16_t to = 0;
    switch (n->code) {
      case OpArcsec: to = OpArccos; break;
      case OpArccsc: to = OpArcsin; break;
      case OpArgsech: to = OpArgcosh; break;
      case OpArgcsch: to = OpArgsinh; break;
      default: continue;
    }
    n->code = to;
    // The old operand becomes the divisor, so ARCSEC(2) turns into ARCCOS(1/2). Nested calls were
    // listed before the change, so they are still visited after moving one level down.
    n->right = ExprNode::MakeNode(OpDiv, ExprNode::MakeConstant(1.0L), std::move(n->right));
  }
}
