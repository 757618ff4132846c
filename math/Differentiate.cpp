// Symbolic derivative of expression trees, and the integrands of the volume
// of revolution. The rules work on the tree's shape; every operand a rule uses
// is a copy, so the result shares no node with its source.

#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

#include "math/Constants.h"
#include "math/TInterpreter.h"

namespace {

constexpr std::uint16_t TooLarge = TInterpreter::EvalOutOfRange;  // "fuera de límites"
constexpr long double TwoPi = 2.0L * DoublePi;

// One derivation by one letter. The first failure stays in `error`; from then on D and C return
// null and the builders accept null operands, so a rule can finish its expression without checking
// each step. Use a new instance for each derivation, since the node count and the error carry
// over.
class Deriver {
 public:
  Deriver(const TInterpreter& in, std::uint16_t letter) : in_(in), letter_(letter) {}

  ExprPtr D(const ExprNode* s);
  std::uint16_t error = 0;

 private:
  // ---- small builders (each counts what it makes against the budget)
  ExprPtr K(long double x) {
    Count(1);
    return ExprNode::MakeConstant(x);
  }
  ExprPtr KComplex(ComplexLd v) {
    ExprPtr n = K(0.0L);
    n->value = v;
    return n;
  }
  // Charges the whole subtree to the budget before cloning it. The copy that crosses the limit is
  // still made; later ones return null. A missing operand becomes the constant 0.
  ExprPtr C(const ExprNode* s) {
    if (error != 0) return nullptr;  // the result is dropped anyway
    Count(ExprNode::CountNodes(s));
    return s != nullptr ? ExprNode::Clone(s) : K(0.0L);
  }
  ExprPtr N(std::uint16_t code, ExprPtr l, ExprPtr r, ExprPtr t = nullptr) {
    Count(1);
    return ExprNode::MakeNode(code, std::move(l), std::move(r), std::move(t));
  }
  // The argument goes into the right child and the left stays empty, which is the shape Rule looks
  // for before it calls Chain.
  ExprPtr F(std::uint16_t code, ExprPtr arg) { return N(code, nullptr, std::move(arg)); }
  ExprPtr Mul(ExprPtr a, ExprPtr b) { return N(OpMul, std::move(a), std::move(b)); }
  ExprPtr Div(ExprPtr a, ExprPtr b) { return N(OpDiv, std::move(a), std::move(b)); }
  ExprPtr Add(ExprPtr a, ExprPtr b) { return N(OpAdd, std::move(a), std::move(b)); }
  ExprPtr Sub(ExprPtr a, ExprPtr b) { return N(OpSub, std::move(a), std::move(b)); }
  ExprPtr Sq(ExprPtr a) { return F(OpSquare, std::move(a)); }
  ExprPtr Neg(ExprPtr a) { return Sub(K(0.0L), std::move(a)); }
  // Counts every node made, also those of temporary or dropped trees, so a derivation can fail
  // although its final tree would fit. The limit is needed because products and quotients copy
  // their operands at each level.
  void Count(std::size_t n) {
    made_ += n;
    if (made_ > TInterpreter::DiffNodeLimit && error == 0) error = TooLarge;
  }
  ExprPtr Fail(std::uint16_t code) {
    if (error == 0) error = code;
    return nullptr;
  }

  bool IsLetterOfDerivative(std::uint16_t code) const;
  bool Depends(const ExprNode* s);
  // Drops what is known of a temporary tree before it is freed.
  void Forget(const ExprNode* s);
  ExprPtr Leaf(const ExprNode& s);
  ExprPtr Rule(const ExprNode& s);
  ExprPtr Chain(const ExprNode& s, const ExprNode* u);
  ExprPtr Power(const ExprNode& s);
  ExprPtr Product(const ExprNode& s);
  ExprPtr SumRule(const ExprNode& s);
  ExprPtr ModRule(const ExprNode& s);

  const TInterpreter& in_;
  std::uint16_t letter_;
  std::size_t made_ = 0;
  // Keyed by node address. Entries of a temporary tree must be erased before it is freed, or a new
  // node at the same address would inherit the old answer.
  std::unordered_map<const ExprNode*, bool> depends_;
  int depth_ = 0;
};

// In complex mode Z is made of X and Y, so a Z leaf also varies when the derivative is by X or Y.
bool Deriver::IsLetterOfDerivative(std::uint16_t code) const {
  if (code == letter_) return true;
  return in_.complexMode && code == OpVarZ && (letter_ == OpVarX || letter_ == OpVarY);
}

// Whether the subtree can change with the letter. A SUM or PROD index is
// bound inside its body; ITER feeds X (Z in complex mode) to its body. The
// answer is kept per node, so the rules can ask at every level.
bool Deriver::Depends(const ExprNode* s) {
  if (s == nullptr) return false;
  if (const auto it = depends_.find(s); it != depends_.end()) return it->second;
  // Post-order walk on its own stack, because D asks this before it checks the depth. A node is
  // pushed back marked true, then its children; when it comes up again their answers are already
  // in the map.
  std::vector<std::pair<const ExprNode*, bool>> stack{{s, false}};
  while (!stack.empty()) {
    const auto [n, childrenDone] = stack.back();
    stack.pop_back();
    if (depends_.count(n) != 0) continue;
    const ExprNode* children[] = {n->left.get(), n->right.get(), n->third.get()};
    if (!childrenDone) {
      stack.emplace_back(n, true);
      for (const ExprNode* c : children)
        if (c != nullptr && depends_.count(c) == 0) stack.emplace_back(c, false);
      continue;
    }
    auto child = [&](const ExprNode* c) { return c != nullptr && depends_.at(c); };
    bool dep = false;
    // A join also depends on the letter when it is the variable named by aux. A step from 1 to 2
    // over X has constant pieces, yet its derivative stays a join of two zeros instead of
    // shrinking to a plain 0.
    if (!n->left && !n->right && !n->third)
      dep = IsLetterOfDerivative(n->code);
    else if ((n->code == OpSum || n->code == OpProd) && n->left && n->left->right && n->left->right->code == letter_)
      dep = child(n->right.get());  // the bounds only
    else
      dep = child(children[0]) || child(children[1]) || child(children[2]) ||
            ((n->code == OpJoin || n->code == OpJoinT) && n->aux + OpVarAt == letter_);
    depends_[n] = dep;
  }
  return depends_.at(s);
}

void Deriver::Forget(const ExprNode* s) {
  std::vector<const ExprNode*> stack;
  if (s != nullptr) stack.push_back(s);
  while (!stack.empty()) {
    const ExprNode* n = stack.back();
    stack.pop_back();
    depends_.erase(n);
    for (const ExprNode* c : {n->left.get(), n->right.get(), n->third.get()})
      if (c != nullptr) stack.push_back(c);
  }
}

// Returns the derivative, or null with `error` set. A subtree free of the letter gives 0 before
// any rule is tried, so a code without a rule fails only where the letter reaches it: FACT(3) is
// 0, FACT(X) is an error.
ExprPtr Deriver::D(const ExprNode* s) {
  if (error != 0) return nullptr;
  if (s == nullptr || !Depends(s)) return K(0.0L);
  if (++depth_ > TInterpreter::EvalDepthLimit) {
    --depth_;
    return Fail(TooLarge);
  }
  ExprPtr result = (!s->left && !s->right && !s->third) ? Leaf(*s) : Rule(*s);
  --depth_;
  // After a failure the rule may have built a tree with null operands, so it is dropped here.
  return error != 0 ? nullptr : std::move(result);
}

ExprPtr Deriver::Leaf(const ExprNode& s) {
  if (s.code == letter_) return K(1.0L);
  if (IsLetterOfDerivative(s.code))  // Z in complex mode: dZ/dX = 1, dZ/dY = i
    return letter_ == OpVarX ? K(1.0L) : KComplex(ComplexLd{0.0L, 1.0L});
  return K(0.0L);
}

// u' x S for the functions of one argument u (the right child).
ExprPtr Deriver::Chain(const ExprNode& s, const ExprNode* u) {
  const std::uint16_t code = s.code;
  // Derived once and then moved into the result. Rules that need u' twice must copy it before the
  // first move.
  ExprPtr du = D(u);
  switch (code) {
    case OpSin: return Mul(std::move(du), F(OpCos, C(u)));
    case OpCos: return Neg(Mul(std::move(du), F(OpSin, C(u))));
    case OpTan: return Mul(std::move(du), Sq(F(OpSec, C(u))));
    case OpSec: return Mul(std::move(du), Mul(F(OpSec, C(u)), F(OpTan, C(u))));
    case OpCsc: return Neg(Mul(std::move(du), Mul(F(OpCsc, C(u)), F(OpCot, C(u)))));
    case OpCot: return Neg(Mul(std::move(du), Sq(F(OpCsc, C(u)))));
    case OpSinh: return Mul(std::move(du), F(OpCosh, C(u)));
    case OpCosh: return Mul(std::move(du), F(OpSinh, C(u)));
    case OpTanh: return Mul(std::move(du), Sq(F(OpSech, C(u))));
    case OpSech: return Neg(Mul(std::move(du), Mul(F(OpSech, C(u)), F(OpTanh, C(u)))));
    case OpCoth: return Neg(Mul(std::move(du), Sq(F(OpCsch, C(u)))));
    case OpCsch: return Neg(Mul(std::move(du), Mul(F(OpCsch, C(u)), F(OpCoth, C(u)))));
    case OpExp: return Mul(std::move(du), C(&s));
    case OpCis:  // d cis u = i u' cis u
      return Mul(std::move(du), Mul(KComplex(ComplexLd{0.0L, 1.0L}), C(&s)));
    // 1/u is written as POWER(-1, u) so that Product can fold the next derivative: LN(X) gives 1 *
    // POWER(-1, X), and that gives -1 * POWER(-2, X) times 1.
    case OpLn: return Mul(std::move(du), N(OpPower, K(-1.0L), C(u)));
    case OpLog: return Div(std::move(du), Mul(K(Ln10), C(u)));
    case OpSqrt: return Div(std::move(du), Mul(K(2.0L), F(OpSqrt, C(u))));
    case OpSquare: return Mul(std::move(du), Mul(K(2.0L), C(u)));
    case OpArctan: return Div(std::move(du), Add(K(1.0L), Sq(C(u))));
    case OpArccot: return Neg(Div(std::move(du), Add(K(1.0L), Sq(C(u)))));
    case OpArcsin: return Div(std::move(du), F(OpSqrt, Sub(K(1.0L), Sq(C(u)))));
    case OpArccos: return Neg(Div(std::move(du), F(OpSqrt, Sub(K(1.0L), Sq(C(u))))));
    case OpArgsinh: return Div(std::move(du), F(OpSqrt, Add(Sq(C(u)), K(1.0L))));
    // Two roots instead of SQRT(u² - 1) keep the real domain: at u = -2 the single root would be
    // SQRT(3), while SQRT(-3) has no real value. The squared root in ARGTANH does the same for |u|
    // < 1.
    case OpArgcosh: return Div(std::move(du), Mul(F(OpSqrt, Sub(C(u), K(1.0L))), F(OpSqrt, Add(C(u), K(1.0L)))));
    case OpArgtanh: return Div(std::move(du), Sq(F(OpSqrt, Sub(K(1.0L), Sq(C(u))))));
    case OpArgcoth:  // 1 / (1 - u²), written over the real domain |u| > 1 of ARGCOTH
      return Div(std::move(du), Mul(K(-1.0L), Sq(F(OpSqrt, Sub(Sq(C(u)), K(1.0L))))));
    // In complex mode |u|' = (Re u Re u' + Im u Im u') / |u|. With u = 3 + 4i and u' = 1 this is
    // (3 + 0) / 5 = 0.6.
    case OpAbs: {
      if (!in_.complexMode) return Mul(std::move(du), F(OpSgn, C(u)));
      ExprPtr du2 = C(du.get());
      ExprPtr re = Mul(F(OpRe, C(u)), F(OpRe, std::move(du)));
      ExprPtr im = Mul(F(OpIm, C(u)), F(OpIm, std::move(du2)));
      return Div(Add(std::move(re), std::move(im)), C(&s));
    }
    case OpArg: {
      ExprPtr du2 = C(du.get());
      ExprPtr first = Mul(F(OpRe, C(u)), F(OpIm, std::move(du)));
      ExprPtr second = Mul(F(OpIm, C(u)), F(OpRe, std::move(du2)));
      return Div(Sub(std::move(first), std::move(second)), Sq(F(OpAbs, C(u))));
    }
    case OpErf: return Mul(std::move(du), Mul(K(TwoOverSqrtPi), F(OpExp, Mul(K(-1.0L), Sq(C(u))))));
    case OpGauss: return Mul(std::move(du), Mul(K(-1.0L), Mul(C(u), C(&s))));
    case OpSgn:
    case OpFrac:
    case OpHvs:
    case OpFloor:
    case OpCeil: {
      // The slope of a step function: 1 for FRAC, 0 for the others, failing at its jumps.
      ExprPtr step = F(OpStepSlope, C(u));
      // Five functions share this node type; fnCode tells which one's slope is meant.
      step->fnCode = static_cast<std::int16_t>(code);
      return Mul(std::move(du), std::move(step));
    }
    case OpRe:
    case OpIm:
    case OpConj:  // linear in u (the variable is real)
      return F(code, std::move(du));
    default: return Fail(TInterpreter::DiffNoClosedForm);
  }
}

ExprPtr Deriver::Power(const ExprNode& s) {
  const ExprNode* u = s.left.get();
  const ExprNode* v = s.right.get();
  const bool du = Depends(u);
  const bool dv = Depends(v);
  if (!dv) {
    // v u^(v-1) u': defined wherever u^v is, also for u <= 0 with whole v.
    ExprPtr lowered = (v != nullptr && v->code == OpConst) ? KComplex(ComplexLd{v->value.re - 1.0L, v->value.im})
                                                           : Sub(C(v), K(1.0L));
    return Mul(Mul(C(v), N(OpPow, C(u), std::move(lowered))), D(u));
  }
  // Constant base: 2^X gives 2^X * (LN(2) * 1).
  if (!du) return Mul(C(&s), Mul(F(OpLn, C(u)), D(v)));
  // u^v (v' ln u + v u'/u)
  return Mul(C(&s), Add(Mul(D(v), F(OpLn, C(u))), Mul(C(v), Div(D(u), C(u)))));
}

// The left child pairs the body with the index letter, the right one holds the bounds. When the
// index is the letter itself, D returns 0 or the bounds test fails, so the body is not
// differentiated by its own index.
ExprPtr Deriver::SumRule(const ExprNode& s) {
  const ExprNode* binder = s.left.get();
  const ExprNode* bounds = s.right.get();
  if (binder == nullptr || bounds == nullptr || binder->right == nullptr) return Fail(TInterpreter::DiffNoClosedForm);
  // Bounds must be whole numbers, so a sum is no differentiable function of them.
  if (Depends(bounds)) return Fail(TInterpreter::DiffNoClosedForm);
  const ExprNode* body = binder->left.get();
  if (s.code == OpSum) return N(OpSum, N(OpSumBinder, D(body), C(binder->right.get())), C(bounds));
  // PROD(f)' = PROD(f) SUM(f'/f)
  ExprPtr ratio = Div(D(body), C(body));
  // The index and bounds are copied into the new sum. For PROD of X over three terms this gives X³
  // * (3 / X) = 3X².
  return Mul(C(&s), N(OpSum, N(OpSumBinder, std::move(ratio), C(binder->right.get())), C(bounds)));
}

// MOD(u, v) = u - |v| FLOOR(u / |v|): its derivative is that of the rewrite,
// whose FLOOR slope fails at the jumps.
ExprPtr Deriver::ModRule(const ExprNode& s) {
  const ExprNode* u = s.left.get();
  const ExprNode* v = s.right.get();
  ExprPtr rewrite = Sub(C(u), Mul(F(OpAbs, C(v)), F(OpFloor, Div(C(u), F(OpAbs, C(v))))));
  ExprPtr result = D(rewrite.get());
  // Must run while the rewrite still exists, since it walks its nodes. The result holds only
  // copies and outlives it.
  Forget(rewrite.get());
  return result;
}

ExprPtr Deriver::Product(const ExprNode& s) {
  const ExprNode* l = s.left.get();
  const ExprNode* r = s.right.get();
  // c POWER(n, u) with constants c and n: (c n) POWER(n - 1, u) u'
  if (l != nullptr && l->code == OpConst && r != nullptr && r->code == OpPower && r->left &&
      r->left->code == OpConst && !(r->right && r->right->code == OpMod)) {
    // 5 POWER(3, X) becomes 15 POWER(2, X) times 1. Folding the two constants keeps a single
    // coefficient through repeated derivatives. A modular power is excluded because it has no such
    // rule.
    const long double n = r->left->value.re;
    return Mul(Mul(K(l->value.re * n), N(OpPower, K(n - 1.0L), C(r->right.get()))), D(r->right.get()));
  }
  if (!Depends(l)) return Mul(C(l), D(r));
  if (!Depends(r)) return Mul(C(r), D(l));
  return Add(Mul(C(l), D(r)), Mul(C(r), D(l)));
}

// Handles operators and functions with special operands; single-argument functions fall through to
// Chain. It is reached only for nodes that depend on the letter, but one of their operands may
// still be free of it.
ExprPtr Deriver::Rule(const ExprNode& s) {
  const std::uint16_t code = s.code;
  const ExprNode* l = s.left.get();
  const ExprNode* r = s.right.get();
  switch (code) {
    case OpAdd:
      if (!Depends(r)) return D(l);
      if (!Depends(l)) return D(r);
      return Add(D(l), D(r));
    // Only a constant right side is dropped. With a constant left side the minus sign must stay: 5
    // - X gives 0 - 1.
    case OpSub:
      if (!Depends(r)) return D(l);
      return Sub(D(l), D(r));
    case OpMul: return Product(s);
    case OpDiv:
      // A constant divisor needs no square: X / 4 gives 1 / 4, not (4 * 1 - X * 0) / 16.
      if (!Depends(r)) return Div(D(l), C(r));
      return Div(Sub(Mul(C(r), D(l)), Mul(C(l), D(r))), Sq(C(r)));
    case OpPow: return Power(s);
    case OpJoin:
    case OpJoinT:
    case OpIfPos:
    case OpMaxDeriv:
    case OpMinDeriv: {
      // Piece by piece; the breakpoint or test is copied.
      ExprPtr n = N(code, D(l), D(r), C(s.third.get()));
      // aux names the variable a join tests, so the derivative must carry it to switch at the same
      // place.
      n->aux = s.aux;
      return n;
    }
    case OpMax:
    // The difference l - r is kept as the test between the two derivatives: MAX(X, 2) gives the
    // pieces 1 and 0 with the test X - 2. The resulting code has its own rule above, so it can be
    // differentiated again.
    case OpMin: return N(code == OpMax ? OpMaxDeriv : OpMinDeriv, D(l), D(r), Sub(C(l), C(r)));
    case OpIter: {
      // The chain rule over the iterates holds for the iterated variable only.
      const bool iterated = letter_ == OpVarX || (in_.complexMode && letter_ == OpVarZ);
      if (!iterated) return Fail(TInterpreter::DiffNoClosedForm);
      // Both f' and f are kept because the chain rule needs f' at each iterate. Two passes of X²
      // from 3 give 6 at 3 and 18 at 9, so 108, which is 4 * 3³.
      ExprPtr n = N(OpIterDeriv, D(r), C(r));
      n->aux = s.aux;
      return n;
    }
    // Start and period are read from the nodes' value fields, not copied as trees, so they must be
    // constants. The derivative repeats with the same period.
    case OpPeriodic: {
      ExprPtr start = KComplex(l != nullptr ? l->value : ComplexZero);
      ExprPtr period = KComplex(s.third ? s.third->value : ComplexZero);
      return N(OpPeriodic, std::move(start), D(r), std::move(period));
    }
    case OpSum:
    case OpProd: return SumRule(s);
    // The operands stand the other way round from OpPow: exponent left, base right. POWER(3, X)
    // gives 1 * (3 * POWER(2, X)).
    case OpPower: {
      // POWER(n, u) = u^n for whole n; a modular power is a whole number.
      if (Depends(l) || (r != nullptr && r->code == OpMod)) return Fail(TInterpreter::DiffNoClosedForm);
      ExprPtr lowered = (l != nullptr && l->code == OpConst) ? K(l->value.re - 1.0L) : Sub(C(l), K(1.0L));
      return Mul(D(r), Mul(C(l), N(OpPower, std::move(lowered), C(r))));
    }
    case OpRoot:
      if (Depends(l)) return Fail(TInterpreter::DiffNoClosedForm);
      // Reuses the root itself: ROOT(3, X) at X = 8 gives 2 / (3 * 8) = 1/12.
      return Mul(D(r), Div(C(&s), Mul(C(l), C(r))));
    case OpNorm: return Div(Add(Mul(C(l), D(l)), Mul(C(r), D(r))), C(&s));
    // The OpArg rule with l as real part and r as imaginary part.
    case OpArg2: return Div(Sub(Mul(C(l), D(r)), Mul(C(r), D(l))), Add(Sq(C(l)), Sq(C(r))));
    case OpMod: return ModRule(s);
    case OpNeg: return Neg(D(r));
    case OpInt:
    case OpGcd:
    case OpRand:
    case OpStepSlope:
    case OpNinf:
    case OpPinf:
      // Piecewise constant (away from jumps), or a draw.
      return K(0.0L);
    default: break;
  }
  // The empty left child tells a one-argument function from a two-operand code that has no rule.
  if (l == nullptr && r != nullptr && code >= OpArctan) return Chain(s, r);
  // FACT, GAMMA, BINOM, ZETA, the SUM parts on their own and codes without a rule.
  return Fail(TInterpreter::DiffNoClosedForm);
}

}  // namespace

// Constant with respect to the current diffLetter, so that must be set first. The Z case must
// agree with Deriver::IsLetterOfDerivative.
bool TInterpreter::IsConstantLeaf(std::uint16_t code) const {
  if (code == OpConst) return true;
  if (!IsLetterCode(code) || code == diffLetter) return false;
  return !(complexMode && code == OpVarZ && (diffLetter == OpVarX || diffLetter == OpVarY));
}

bool TInterpreter::DiffRules(const ExprNode* source, ExprNode& target) {
  Deriver d(*this, diffLetter);
  ExprPtr result = d.D(source);
  diffError = d.error;
  if (d.error != 0 || result == nullptr) return false;
  target = std::move(*result);
  return true;
}

// On failure `out` is null and diffError holds the reason. `out` is cleared before the source is
// read, so it must not own `tree`. Prepare comes after Simplify because it has to see the final
// shape.
bool TInterpreter::Differentiate(const ExprNode* tree, std::uint16_t letter, ExprPtr& out) {
  out.reset();
  diffLetter = letter;
  diffError = 0;
  if (!IsLetterCode(letter)) {
    diffError = TooLarge;
    return false;
  }
  auto root = std::make_unique<ExprNode>();
  if (!DiffRules(tree, *root)) return false;
  if (simplifyFlag) Simplify(root.get());
  Prepare(root.get());
  out = std::move(root);
  return true;
}

namespace {

ExprPtr CopyOrZero(const ExprNode* t) { return t != nullptr ? ExprNode::Clone(t) : ExprNode::MakeConstant(0.0L); }

ExprPtr Bin(std::uint16_t code, ExprPtr a, ExprPtr b) { return ExprNode::MakeNode(code, std::move(a), std::move(b)); }

}  // namespace

// Shell method about the vertical line x = s: 2 pi X (f - g), where X is the distance from that
// line. A null curve counts as y = 0. After the shift the integration limits must be measured from
// the line too.
void TInterpreter::BuildVolumeIntegrand(ExprNode& out, const ExprNode* f, const ExprNode* g, long double s,
                                        bool twoSided) {
  ExprPtr F = CopyOrZero(f);
  ExprPtr G = CopyOrZero(g);
  if (fabsl(s) > EqualEps) {
    ExprPtr shifted = Bin(OpAdd, ExprNode::Clone(prototypes[0].get()), ExprNode::MakeConstant(s));
    ExprNode::SubstituteCode(F.get(), OpVarX, shifted.get());
    ExprNode::SubstituteCode(G.get(), OpVarX, shifted.get());
  }
  ExprPtr height = Bin(OpSub, ExprNode::Clone(F.get()), ExprNode::Clone(G.get()));
  if (twoSided) {
    // Region on both sides of the axis: the part at -X is mirrored onto X. This must follow the
    // shift, since only then does -X reflect about the axis.
    const ExprNode* negX = prototypes[6].get();
    ExprPtr F2 = ExprNode::CloneAndSubstitute(F.get(), OpVarX, negX);
    ExprPtr G2 = ExprNode::CloneAndSubstitute(G.get(), OpVarX, negX);
    // The common height is subtracted so it is not swept twice. Sides spanning 0..3 and 2..5
    // overlap by 3 - 2 = 1, giving 3 + (3 - 1) = 5. The maximum with 0 covers sides that do not
    // meet.
    ExprPtr overlap = Bin(OpMax, ExprNode::MakeConstant(0.0L),
                          Bin(OpSub, Bin(OpMin, ExprNode::Clone(F.get()), ExprNode::Clone(F2.get())),
                              Bin(OpMax, ExprNode::Clone(G.get()), ExprNode::Clone(G2.get()))));
    ExprPtr other = Bin(OpSub, Bin(OpSub, std::move(F2), std::move(G2)), std::move(overlap));
    height = Bin(OpAdd, std::move(height), std::move(other));
  }
  ExprPtr result =
      Bin(OpMul, ExprNode::MakeConstant(TwoPi), Bin(OpMul, ExprNode::Clone(prototypes[0].get()), std::move(height)));
  out = std::move(*result);
}

// Washer method about the horizontal line y = c: pi (R² - r²). Here the curve values are shifted,
// not X, so the integration limits stay as they are.
void TInterpreter::BuildVolumeIntegrand2(ExprNode& out, const ExprNode* f, const ExprNode* g, long double c) {
  ExprPtr F = CopyOrZero(f);
  ExprPtr G = CopyOrZero(g);
  if (fabsl(c) > EqualEps) {
    F = Bin(OpSub, std::move(F), ExprNode::MakeConstant(c));
    G = Bin(OpSub, std::move(G), ExprNode::MakeConstant(c));
  }
  auto minusOne = [](ExprPtr t) { return Bin(OpMul, ExprNode::MakeConstant(-1.0L), std::move(t)); };
  // With f above g, the outer radius is the farther curve and the inner one the nearer, or 0 when
  // the axis lies between them. Heights 3 and 1 give 9 - 1 = 8, 3 and -1 give 9 - 0 = 9, -1 and -3
  // give 9 - 1 = 8.
  ExprPtr outer = Bin(OpMax, ExprNode::Clone(F.get()), minusOne(ExprNode::Clone(G.get())));
  ExprPtr inner = Bin(OpMax, ExprNode::MakeConstant(0.0L),
                      Bin(OpMax, minusOne(ExprNode::Clone(F.get())), ExprNode::Clone(G.get())));
  ExprPtr square = Bin(OpSub, ExprNode::MakeNode(OpSquare, nullptr, std::move(outer)),
                       ExprNode::MakeNode(OpSquare, nullptr, std::move(inner)));
  ExprPtr result = Bin(OpMul, ExprNode::MakeConstant(DoublePi), std::move(square));
  out = std::move(*result);
}
