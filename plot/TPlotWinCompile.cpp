// Compiling an example: its formula texts become its seven trees by kind, and
// the trees the drawing code of the kind expects (derivatives, curvature,
// surfaces built from curves) are built from them.
#include <cmath>

#include "math/Constants.h"
#include "math/KindTable.h"
#include "math/TextHelpers.h"
#include "platform/Resources.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot/SurfaceLinks.h"
#include "plot/TPlotWin.h"

namespace {

constexpr int T1 = TreeX, T2 = TreeY, T3 = TreeZ, T4 = TreeCurvature, T5 = TreeDx, T6 = TreeDy, T7 = TreeDz;
constexpr std::uint16_t kCurvature3 = 6;  // the 3D curvature node
constexpr int kCantEditString = 201;      // "no puedo editar eso"

ExprPtr Node(std::uint16_t code, ExprPtr a, ExprPtr b) { return ExprNode::MakeNode(code, std::move(a), std::move(b)); }
ExprPtr Fn(std::uint16_t code, ExprPtr x) { return ExprNode::MakeNode(code, nullptr, std::move(x)); }
ExprPtr Const(long double v) { return ExprNode::MakeConstant(v); }
ExprPtr Leaf(std::uint16_t code) { return ExprNode::MakeLeaf(code); }
ExprPtr Copy(const ExprPtr& t) { return ExprNode::Clone(t.get()); }
ExprPtr Add(ExprPtr a, ExprPtr b) { return Node(OpAdd, std::move(a), std::move(b)); }
ExprPtr Sub(ExprPtr a, ExprPtr b) { return Node(OpSub, std::move(a), std::move(b)); }
ExprPtr Mul(ExprPtr a, ExprPtr b) { return Node(OpMul, std::move(a), std::move(b)); }
ExprPtr Div(ExprPtr a, ExprPtr b) { return Node(OpDiv, std::move(a), std::move(b)); }
ExprPtr Cube(ExprPtr a) { return Node(OpPow, std::move(a), Const(3.0L)); }
bool All(std::initializer_list<const ExprNode*> trees) {
  for (const ExprNode* t : trees)
    if (t == nullptr) return false;
  return true;
}

// Which formula text goes into which of the first four tree slots.
struct CompilePlan {
  bool f1 = false, f2 = false, f3 = false, f4 = false;
};

CompilePlan PlanOf(const ExmpRec& r) {
  const kind::KindRow& row = kind::KindRowOf(r.kind);
  std::uint8_t bits = row.formulas;
  if (row.restriction && exmp::HasRestriction(r)) bits |= kind::kFormula4;
  // A polynomial through points has no formula; a point given as one complex
  // number has no second.
  if (exmp::IsPolynomial(r) || (r.kind == kind::Point && exmp::IsComplexForm(r))) bits &= ~kind::kFormula2;
  // A tangent plane's trees are made from its surface's.
  if (kind::KindRowOf(r.kind).surface == kind::SurfaceForm::Plane && r.derivation == derivation::TangentPlane) bits = 0;
  // A surface of revolution compiles the formulas its profile's row names
  // (a segment profile is built from its ends instead); its fourth tree is
  // its own.
  if (RevolutionFields<ExmpRec>::Serves(r.kind)) {
    const auto profile = static_cast<std::uint16_t>(RevolutionFields(r).Profile());
    const std::uint8_t named = profile == kind::Segment ? 0 : kind::KindRowOf(profile).formulas;
    return {(named & kind::kFormula1) != 0, (named & kind::kFormula2) != 0, (named & kind::kFormula3) != 0, false};
  }
  return {(bits & kind::kFormula1) != 0, (bits & kind::kFormula2) != 0, (bits & kind::kFormula3) != 0,
          (bits & kind::kFormula4) != 0};
}

// "(1-t)(a)+t(b)": the segment from a to b in t.
std::string Interpolation(const std::string& a, const std::string& b) { return "(1-t)(" + a + ")+t(" + b + ")"; }

// The profile (T1, T2) in T of a surface of revolution turning a segment.
// The segment's formulas are its ends x1, y1, x2, y2, or r1, t1, r2, t2 in
// polar form: the profile is the straight segment between them.
void BuildSegmentProfile(TPlotWin& win, ExmpRec& r) {
  auto& t = r.tree;
  t[T1].reset();
  t[T2].reset();
  std::array<ExprPtr, 4> ends;
  for (std::size_t c = 0; c < ends.size(); ++c) ends[c] = win.CompileOrNull(r.text[TextX + c]);
  if (!All({ends[0].get(), ends[1].get(), ends[2].get(), ends[3].get()})) return;
  if (RevolutionFields(r).ProfilePolar())
    for (std::size_t c : {0u, 2u}) {
      ExprPtr radius = std::move(ends[c]);
      ExprPtr angle = std::move(ends[c + 1]);
      ExprNode::MakePolarToCartesian(radius.get(), angle.get(), ends[c], ends[c + 1]);
    }
  t[T1] = ExprNode::MakeSum(OpVarT, ends[0].get(), ends[2].get());
  t[T2] = ExprNode::MakeSum(OpVarT, ends[1].get(), ends[3].get());
}

}  // namespace

ExprPtr TPlotWin::CompileOrNull(const std::string& text, std::uint16_t* error) {
  const std::uint16_t code = Interp().Compile(text);
  if (error != nullptr) *error = code;
  if (code != 0) {
    Interp().currentTree.reset();
    return nullptr;
  }
  return std::move(Interp().currentTree);
}

ExprPtr TPlotWin::Derivative(const ExprNode* tree, std::uint16_t letter) {
  if (tree == nullptr) return nullptr;
  ExprPtr out;
  if (!Interp().Differentiate(tree, letter, out)) return nullptr;
  return out;
}

void TPlotWin::CompileExample(std::int16_t i) {
  if (!IsValidIndex(i)) return;
  ExmpRec& r = Example(i);
  const std::uint16_t k = r.kind;
  const kind::KindRow& row = kind::KindRowOf(k);
  for (int s = T1; s <= T4; ++s) r.tree[s].reset();
  // A graph's first coordinate is its variable x.
  if (row.derivatives == kind::Derivatives::Graph) r.tree[T1] = Leaf(OpVarX);
  const CompilePlan plan = PlanOf(r);
  const bool wanted[4] = {plan.f1, plan.f2, plan.f3, plan.f4};
  for (int s = 0; s < 4; ++s)
    if (wanted[s]) r.tree[s] = CompileOrNull(r.text[s]);
  if (exmp::IsPeriodic(r) && r.tree[T2])
    r.tree[T2] = ExprNode::MakeNode(OpPeriodic, Const(ExplicitFields(r).PeriodStart()), std::move(r.tree[T2]),
                                    Const(ExplicitFields(r).PeriodLength()));
  PrepareExample(i);
  if (k == kind::Segment)
    BuildSegmentDerivative(i);
  else if (k == kind::Line)
    BuildLineDerivative(i);
  else
    BuildDerivatives(i);
  // A surface given by an equation is met by a ray through that equation.
  if (row.surface == kind::SurfaceForm::Explicit || row.surface == kind::SurfaceForm::Implicit) BuildRayTree(i);
  if (row.curvature && !Inventory().NoDerivatives()) BuildNormalTrees(i);
  if (k == kind::Tube) BuildTubeTrees(i);
  if (k == kind::Revolution) BuildRevolutionTrees(i);
  if (k == kind::Plane && r.derivation != derivation::TangentPlane) {
    std::array<ExprPtr, 3> point;
    CompileTriple(r.text[TextFourth], point);
    for (int c = 0; c < 3; ++c) r.tree[T5 + c] = std::move(point[static_cast<std::size_t>(c)]);
    BuildKindTrees(i);
  }
  MarkUsedSymbols(i);
}

void TPlotWin::PrepareExample(std::int16_t i) {
  if (!IsValidIndex(i)) return;
  ExmpRec& r = Example(i);
  auto& t = r.tree;
  const std::uint16_t k = r.kind;
  const std::int16_t profile = k == kind::Revolution ? RevolutionFields(r).Profile() : 0;
  // The curve form of the record, or of the profile a surface of revolution turns.
  const kind::CurveForm form = kind::KindRowOf(k == kind::Revolution ? static_cast<std::uint16_t>(profile) : k).curveForm;
  if (exmp::IsPolynomial(r)) {
    // A + X(B + X(C + ... + X I)) with the coefficients from the points in
    // place of A to I: the curve is its table, whatever the parameters hold.
    ExprPtr p = Leaf(OpVarA + 8);
    for (int c = 7; c >= 0; --c) p = Add(Leaf(static_cast<std::uint16_t>(OpVarA + c)), Mul(Leaf(OpVarX), std::move(p)));
    SubstituteCoefficients(i, p.get());
    Interp().Simplify(p.get());
    t[T2] = std::move(p);
  }
  // A surface z = f(x, y) is also the equation f - z = 0.
  if (kind::KindRowOf(k).surface == kind::SurfaceForm::Explicit && t[T3]) t[T4] = Sub(Copy(t[T3]), Leaf(OpVarZ));
  if (form == kind::CurveForm::Polar) {
    // x = r cos a, y = r sin a over the curve's own letter a.
    if (t[T3]) {
      ExprPtr angle = Leaf(kind::ParameterCode(k == kind::Revolution ? static_cast<std::uint16_t>(profile) : k));
      ExprNode::MakePolarToCartesian(t[T3].get(), angle.get(), t[T1], t[T2]);
    }
    if (k == kind::Revolution) t[T3].reset();
  }
  // A surface of revolution keeps its profile's form in a field of its own.
  const bool polar = k == kind::Revolution ? RevolutionFields(r).ProfilePolar() != 0 : exmp::IsPolar(r);
  if (polar && form == kind::CurveForm::Parametric && All({t[T1].get(), t[T2].get()})) {
    ExprPtr radius = std::move(t[T1]);
    ExprPtr angle = std::move(t[T2]);
    ExprNode::MakePolarToCartesian(radius.get(), angle.get(), t[T1], t[T2]);
  }
  // Tree 3 of a parametric curve is its squared distance from the origin.
  if (k != kind::Revolution && form == kind::CurveForm::Parametric) {
    t[T3] = All({t[T1].get(), t[T2].get()}) ? ExprNode::MakeSumOfSquares(t[T1].get(), t[T2].get()) : nullptr;
    return;
  }
  if (k == kind::Trajectory) {
    t[T3] = Const(0.0L);
    return;
  }
  if (k == kind::Revolution && form == kind::CurveForm::Graph) {
    ExprNode::RenameXToT(t[T2].get());
    t[T1] = Leaf(OpVarT);
  }
  // The surface runs along its profile in t (and round the axis in u),
  // whatever letter the profile's kind runs over.
  const std::uint16_t profileLetter = kind::ParameterCode(static_cast<std::uint16_t>(profile));
  if (k == kind::Revolution && form != kind::CurveForm::Graph && form != kind::CurveForm::None &&
      profileLetter != OpVarT)
    for (int s : {T1, T2}) ExprNode::RenameCode(t[s].get(), profileLetter, OpVarT);
  if (k == kind::Revolution && profile == kind::Segment) BuildSegmentProfile(*this, r);
  if (k == kind::Segment3) {
    t[T1] = CompileOrNull(Interpolation(r.text[TextX], r.text[TextFourth]));
    t[T2] = CompileOrNull(Interpolation(r.text[TextY], r.text[TextFifth]));
    t[T3] = CompileOrNull(Interpolation(r.text[TextZ], r.text[TextSixth]));
  }
}

void TPlotWin::BuildDerivatives(std::int16_t i) {
  if (!IsValidIndex(i)) return;
  ExmpRec& r = Example(i);
  auto& t = r.tree;
  const kind::KindRow& row = kind::KindRowOf(r.kind);
  if (Inventory().NoDerivatives() || row.shape == kind::Shape::Point) return;
  using kind::Derivatives;
  const Derivatives form = row.derivatives;
  t[T5].reset();
  if (form != Derivatives::ComplexMap) t[T6].reset();
  if (form != Derivatives::ComplexMap && form != Derivatives::Implicit) t[T7].reset();
  switch (form) {
    case Derivatives::Graph:
      t[T5] = Const(1.0L);
      t[T6] = Derivative(t[T2].get(), OpVarX);
      t[T7] = Derivative(t[T6].get(), OpVarX);
      break;
    case Derivatives::Curve: {
      // In the curve's own letter (t of a space curve).
      const std::uint16_t letter = CurveParameterCode(r);
      t[T5] = Derivative(t[T1].get(), letter);
      t[T6] = Derivative(t[T2].get(), letter);
      t[T7] = Derivative(t[T3].get(), letter);
      break;
    }
    case Derivatives::Implicit:
      t[T5] = Derivative(t[T3].get(), OpVarX);
      t[T6] = Derivative(t[T3].get(), OpVarY);
      break;
    case Derivatives::Surface:
      t[T5] = Derivative(t[T3].get(), OpVarX);
      t[T6] = Derivative(t[T3].get(), OpVarY);
      t[T7] = Const(-1.0L);
      break;
    case Derivatives::ImplicitSurface:
      t[T5] = Derivative(t[T4].get(), OpVarX);
      t[T6] = Derivative(t[T4].get(), OpVarY);
      t[T7] = Derivative(t[T4].get(), OpVarZ);
      break;
    case Derivatives::ComplexMap: t[T5] = Derivative(t[T1].get(), OpVarZ); break;
    case Derivatives::PlaneMap:
      t[T4] = Derivative(t[T1].get(), OpVarX);
      t[T5] = Derivative(t[T1].get(), OpVarY);
      t[T6] = Derivative(t[T2].get(), OpVarX);
      t[T7] = Derivative(t[T2].get(), OpVarY);
      break;
    case Derivatives::None: break;
  }
}

void TPlotWin::BuildSegmentDerivative(std::int16_t i) {
  if (!IsValidIndex(i)) return;
  auto& t = Example(i).tree;
  t[T6].reset();
  t[T7].reset();
  if (!All({t[T1].get(), t[T2].get(), t[T3].get(), t[T4].get()})) return;
  t[T7] = ExprNode::MakeLineThroughTwoPoints(t[T1].get(), t[T2].get(), t[T3].get(), t[T4].get());
  Interp().Simplify(t[T7].get());
  t[T6] = Derivative(t[T7].get(), OpVarX);
}

void TPlotWin::BuildLineDerivative(std::int16_t i) {
  if (!IsValidIndex(i)) return;
  auto& t = Example(i).tree;
  t[T6].reset();
  t[T7].reset();
  if (!All({t[T1].get(), t[T2].get(), t[T3].get()})) return;
  t[T7] = ExprNode::MakeLineSolvedForY(t[T1].get(), t[T2].get(), t[T3].get());
  Interp().Simplify(t[T7].get());
  t[T6] = Derivative(t[T7].get(), OpVarX);
}

ExprPtr TPlotWin::CurvatureNumerator(const ExmpRec& r) {
  // y'' of a graph y = f(x); x' y'' - y' x'' (derivatives in T) of a curve.
  const auto& t = r.tree;
  if (kind::IsGraph(r.kind)) return Derivative(t[T6].get(), OpVarX);
  const std::uint16_t letter = CurveParameterCode(r);
  ExprPtr xx = Derivative(t[T5].get(), letter);
  ExprPtr yy = Derivative(t[T6].get(), letter);
  if (!All({xx.get(), yy.get(), t[T5].get(), t[T6].get()})) return nullptr;
  return Sub(Mul(Copy(t[T5]), std::move(yy)), Mul(Copy(t[T6]), std::move(xx)));
}

void TPlotWin::BuildNormalTrees(std::int16_t i) {
  if (!IsValidIndex(i)) return;
  ExmpRec& r = Example(i);
  auto& t = r.tree;
  t[T4].reset();
  if (Space().Dimension() < 3) {
    if (!All({t[T5].get(), t[T6].get()})) return;
    ExprPtr numerator = CurvatureNumerator(r);
    if (!numerator) return;
    t[T4] = Div(std::move(numerator), Cube(ExprNode::MakeHypot(t[T5].get(), t[T6].get())));
    return;
  }
  if (!All({t[T5].get(), t[T6].get(), t[T7].get()})) return;
  std::array<ExprPtr, 3> second = {Derivative(t[T5].get(), OpVarT), Derivative(t[T6].get(), OpVarT),
                                   Derivative(t[T7].get(), OpVarT)};
  if (!All({second[0].get(), second[1].get(), second[2].get()})) return;
  ExprPtr curvature;
  if (static_cast<std::int16_t>(r.derivation) > 0) {
    curvature = Const(0.0L);
  } else {
    std::array<ExprPtr, 3> cross;
    ExprNode::MakeCrossProduct(cross, {t[T5].get(), t[T6].get(), t[T7].get()},
                               {second[0].get(), second[1].get(), second[2].get()});
    curvature = Div(ExprNode::MakeHypot3(cross[0].get(), cross[1].get(), cross[2].get()),
                    Cube(ExprNode::MakeHypot3(t[T5].get(), t[T6].get(), t[T7].get())));
  }
  t[T4] = MakeCurvature3(std::move(second[0]), std::move(second[2]), std::move(second[1]), std::move(curvature));
}

ExprPtr TPlotWin::MakeCurvature3(ExprPtr a, ExprPtr b, ExprPtr c, ExprPtr curvature) {
  // Four children in three slots: the third slot holds c and the curvature.
  return ExprNode::MakeNode(kCurvature3, std::move(a), std::move(b),
                            ExprNode::MakeNode(kCurvature3, std::move(c), std::move(curvature)));
}

const ExprNode* TPlotWin::Curvature3Part(const ExprNode* t4, int k) {
  if (t4 == nullptr || t4->code != kCurvature3 || !t4->third) return nullptr;
  switch (k) {
    case 0: return t4->left.get();
    case 1: return t4->right.get();
    case 2: return t4->third->left.get();
    case 3: return t4->third->right.get();
    default: return nullptr;
  }
}

void TPlotWin::BuildCurvatureTrees(std::int16_t i) {
  if (!IsValidIndex(i)) return;
  ExmpRec& r = Example(i);
  if (!IsValidIndex(r.parentA) || r.parentA == i) return;
  const ExmpRec& parent = Example(r.parentA);
  const auto& p = parent.tree;
  r.tree[T1].reset();
  r.tree[T2].reset();
  if (!All({p[T1].get(), p[T2].get(), p[T5].get(), p[T6].get()})) return;
  ExprPtr denominator = CurvatureNumerator(parent);
  if (!denominator) return;
  ExprPtr q = Div(ExprNode::MakeSumOfSquares(p[T5].get(), p[T6].get()), std::move(denominator));
  r.tree[T1] = Sub(Copy(p[T1]), Mul(Copy(p[T6]), Copy(q)));
  r.tree[T2] = Add(Copy(p[T2]), Mul(Copy(p[T5]), std::move(q)));
  // The evolute is a parametric curve over t, whatever its parent runs over.
  if (kind::IsGraph(parent.kind)) {
    ExprNode::RenameXToT(r.tree[T1].get());
    ExprNode::RenameXToT(r.tree[T2].get());
  } else if (const std::uint16_t letter = CurveParameterCode(parent); letter != OpVarT) {
    ExprNode::RenameCode(r.tree[T1].get(), letter, OpVarT);
    ExprNode::RenameCode(r.tree[T2].get(), letter, OpVarT);
  }
}

void TPlotWin::BuildRayTree(std::int16_t i) {
  if (!IsValidIndex(i)) return;
  auto& ray = Inventory().RayTree(i);
  ray.reset();
  const ExprPtr& f = Example(i).tree[T4];
  if (!f) return;
  // X, Y, Z -> o + d T, with the ray's origin in slots 27..29 and its
  // direction in 30..32.
  ray = Copy(f);
  const std::uint16_t axes[3] = {OpVarX, OpVarY, OpVarZ};
  for (int c = 0; c < 3; ++c) {
    const auto origin = static_cast<std::uint16_t>(OpOverflowVar + c);
    const auto direction = static_cast<std::uint16_t>(OpOverflowVar + 3 + c);
    ExprPtr line = Add(Leaf(origin), Mul(Leaf(direction), Leaf(OpVarT)));
    ExprNode::SubstituteCode(ray.get(), axes[c], line.get());
  }
}

std::uint16_t TPlotWin::CompileTriple(const std::string& text, std::array<ExprPtr, 3>& out) {
  const std::vector<std::string> pieces = SplitCommaList(text + ",", 3);
  std::uint16_t first = 0;
  for (std::size_t c = 0; c < 3; ++c) {
    std::uint16_t code = 0;
    out[c] = first == 0 ? CompileOrNull(c < pieces.size() ? pieces[c] : std::string{}, &code) : nullptr;
    if (first == 0 && code != 0) first = code;
    if (first != 0) out[c] = Const(0.0L);
  }
  return first;
}

void TPlotWin::BuildKindTrees(std::int16_t i) {
  if (!IsValidIndex(i)) return;
  ExmpRec& r = Example(i);
  auto& t = r.tree;
  if (!All({t[T1].get(), t[T2].get(), t[T3].get(), t[T5].get(), t[T6].get(), t[T7].get()})) return;
  ExprPtr size = CompileOrNull(r.text[TextFifth]);
  if (!size) size = Const(1.0L);
  // Two unit directions in the plane: e1 = (-b, a, 0) / h and
  // e2 = (-a c, -b c, h^2) / (h |n|), h = sqrt(a^2 + b^2). A normal along z
  // has no such e1: the plane is then spanned by the x and y axes.
  Interp().SaveVariables();
  const bool flat = !(Interp().Evaluate(t[T1].get()) && Interp().Evaluate(t[T2].get())) ||
                    hypotl(t[T1]->value.re, t[T2]->value.re) < EqualEps;
  Interp().RestoreVariables();
  std::array<ExprPtr, 3> e1, e2;
  if (flat) {
    e1 = {Const(1.0L), Const(0.0L), Const(0.0L)};
    e2 = {Const(0.0L), Const(1.0L), Const(0.0L)};
  } else {
    ExprPtr h = ExprNode::MakeHypot(t[T1].get(), t[T2].get());
    ExprPtr hn = Mul(Copy(h), ExprNode::MakeHypot3(t[T1].get(), t[T2].get(), t[T3].get()));
    e1 = {Div(Mul(Const(-1.0L), Copy(t[T2])), Copy(h)), Div(Copy(t[T1]), Copy(h)), Const(0.0L)};
    e2 = {Div(Mul(Const(-1.0L), Mul(Copy(t[T1]), Copy(t[T3]))), Copy(hn)),
          Div(Mul(Const(-1.0L), Mul(Copy(t[T2]), Copy(t[T3]))), Copy(hn)),
          Div(ExprNode::MakeSumOfSquares(t[T1].get(), t[T2].get()), Copy(hn))};
  }
  // p + s (T - 0.5) e1 + s (U - 0.5) e2: centred on p for T, U in [0, 1].
  ExprPtr along = Mul(Copy(size), Add(Leaf(OpVarT), Const(-0.5L)));
  ExprPtr across = Mul(Copy(size), Add(Leaf(OpVarU), Const(-0.5L)));
  for (int c = 0; c < 3; ++c) {
    const auto k = static_cast<std::size_t>(c);
    t[T1 + c] = Add(Add(Copy(t[T5 + c]), Mul(Copy(along), std::move(e1[k]))), Mul(Copy(across), std::move(e2[k])));
    Interp().Simplify(t[T1 + c].get());
  }
}

void TPlotWin::BuildTubeTrees(std::int16_t i) {
  if (!IsValidIndex(i)) return;
  auto& t = Example(i).tree;
  if (!All({t[T1].get(), t[T2].get(), t[T3].get(), t[T4].get()})) return;
  std::array<ExprPtr, 3> d1, d2;
  for (int c = 0; c < 3; ++c) d1[static_cast<std::size_t>(c)] = Derivative(t[T1 + c].get(), OpVarT);
  for (int c = 0; c < 3; ++c)
    d2[static_cast<std::size_t>(c)] = Derivative(d1[static_cast<std::size_t>(c)].get(), OpVarT);
  for (const auto& d : {&d1, &d2})
    for (const auto& x : *d)
      if (!x) return;
  // Unit tangent, binormal r' x r'' and principal normal B x T.
  ExprPtr speed = ExprNode::MakeHypot3(d1[0].get(), d1[1].get(), d1[2].get());
  std::array<ExprPtr, 3> tangent;
  for (std::size_t c = 0; c < 3; ++c) tangent[c] = Div(Copy(d1[c]), Copy(speed));
  std::array<ExprPtr, 3> b;
  ExprNode::MakeCrossProduct(b, {d1[0].get(), d1[1].get(), d1[2].get()}, {d2[0].get(), d2[1].get(), d2[2].get()});
  ExprPtr bLength = ExprNode::MakeHypot3(b[0].get(), b[1].get(), b[2].get());
  for (auto& x : b) x = Div(std::move(x), Copy(bLength));
  std::array<ExprPtr, 3> n;
  ExprNode::MakeCrossProduct(n, {b[0].get(), b[1].get(), b[2].get()},
                             {tangent[0].get(), tangent[1].get(), tangent[2].get()});
  ExprPtr radius = std::move(t[T4]);
  for (std::size_t c = 0; c < 3; ++c) {
    ExprPtr ring = Add(Mul(Fn(OpCos, Leaf(OpVarU)), std::move(n[c])), Mul(Fn(OpSin, Leaf(OpVarU)), std::move(b[c])));
    t[T1 + c] = Add(std::move(t[T1 + c]), Mul(Copy(radius), std::move(ring)));
  }
  t[T4] = std::move(radius);
}

void TPlotWin::BuildRevolutionTrees(std::int16_t i) {
  if (!IsValidIndex(i)) return;
  ExmpRec& r = Example(i);
  auto& t = r.tree;
  if (!All({t[T1].get(), t[T2].get()})) return;
  // The axis a x + b y = c of the plane, scaled to a^2 + b^2 = 1.
  const LdPoint3& axis = RevolutionFields(r).Axis();
  long double a = axis.x, b = axis.y, c = axis.z;
  const long double norm = hypotl(a, b);
  if (!(norm > TinyEps))
    a = 1.0L, b = 0.0L, c = 0.0L;  // no axis: the y axis
  else
    a /= norm, b /= norm, c /= norm;
  ExprPtr x = std::move(t[T1]);
  ExprPtr y = std::move(t[T2]);
  ExprPtr angle;
  if (RevolutionFields(r).Params()) {
    // Bounds given by parameter letters, or by the stored values.
    const SurfaceLinks links = ReadSurfaceLinks(r);
    const LinkSlots p = SplitLinkCode(links.code1);
    const LinkSlots q = SplitLinkCode(links.code2);
    auto bound = [](std::int32_t letter, long double value) {
      return letter > 0 && letter <= 26 ? Leaf(static_cast<std::uint16_t>(OpVarAt + letter)) : Const(value);
    };
    ExprPtr lowT = bound(p.lo, links.first.x), highT = bound(p.hi, links.first.y);
    ExprPtr lowU = bound(q.lo, links.second.x), highU = bound(q.hi, links.second.y);
    ExprPtr alongT = ExprNode::MakeSum(OpVarT, lowT.get(), highT.get());
    x = ExprNode::CloneAndSubstitute(x.get(), OpVarT, alongT.get());
    y = ExprNode::CloneAndSubstitute(y.get(), OpVarT, alongT.get());
    angle = ExprNode::MakeSum(OpVarU, lowU.get(), highU.get());
  } else {
    angle = Leaf(OpVarU);
  }
  const std::int16_t bands = RevolutionFields(r).AxisCode();
  if (bands > 0) {
    const int n = std::max<int>(1, r.divisions[0]);
    const int mode = bands % 10;
    ExprPtr band = MakeBandTreeVariant(Leaf(OpVarT).get(), n, mode);
    if (bands >= 11) {
      ExprPtr scaled = MakeRangeScaleTree(band.get(), 1.0L / (2 * n + 1), 2.0L * n / (2 * n + 1));
      band = std::move(scaled);
    }
    x = ExprNode::CloneAndSubstitute(x.get(), OpVarT, band.get());
    y = ExprNode::CloneAndSubstitute(y.get(), OpVarT, band.get());
  }
  // Distance to the axis, then the point turned about it by the angle.
  ExprPtr distance = Sub(Add(Mul(Const(a), Copy(x)), Mul(Const(b), Copy(y))), Const(c));
  ExprPtr turn = Sub(Fn(OpCos, Copy(angle)), Const(1.0L));
  t[T1] = Add(std::move(x), Mul(Mul(Const(a), Copy(distance)), Copy(turn)));
  t[T2] = Add(std::move(y), Mul(Mul(Const(b), Copy(distance)), std::move(turn)));
  t[T3] = Mul(std::move(distance), Fn(OpSin, std::move(angle)));
  if (bands >= 11) {
    const int n = std::max<int>(1, r.divisions[0]);
    for (int s = T1; s <= T3; ++s) {
      ExprPtr masked = MakeIntervalMaskTree(t[s].get(), Leaf(OpVarT).get(), 1.0L / (2 * n + 1), 2.0L * n / (2 * n + 1));
      t[s] = std::move(masked);
    }
  }
  for (int s = T1; s <= T3; ++s) Interp().Simplify(t[s].get());
}

ExprPtr TPlotWin::MakeClampTree(const ExprNode* f) {
  return Node(OpMin, Const(1.0L), Node(OpMax, Const(0.0L), ExprNode::Clone(f)));
}

ExprPtr TPlotWin::MakeRangeScaleTree(const ExprNode* f, long double a, long double b) {
  if (!(b >= a + EqualEps)) return ExprNode::Clone(f);
  ExprPtr scaled = Mul(Const(1.0L / (b - a)), Sub(ExprNode::Clone(f), Const(a)));
  return MakeClampTree(scaled.get());
}

ExprPtr TPlotWin::MakeIntervalMaskTree(const ExprNode* f, const ExprNode* g, long double a, long double b) {
  ExprPtr inside = Sub(Fn(OpHvs, Sub(ExprNode::Clone(g), Const(a - EqualEps))),
                       Fn(OpHvs, Sub(ExprNode::Clone(g), Const(b + EqualEps))));
  return Mul(ExprNode::Clone(f), std::move(inside));
}

ExprPtr TPlotWin::MakeBandTree(const ExprNode* f, int n) {
  const long double step = 1.0L / n;
  ExprPtr saw = Fn(OpAbs, Sub(Fn(OpFrac, Mul(Const(n - 0.5L), ExprNode::Clone(f))), Const(0.5L)));
  ExprPtr band = Sub(Add(Mul(Const(1.0L - 0.5L * step), ExprNode::Clone(f)), Const(0.5L * step)),
                     Mul(Const(step), std::move(saw)));
  return MakeClampTree(band.get());
}

ExprPtr TPlotWin::MakeBandTreeVariant(const ExprNode* f, int n, int mode) {
  // Mode 1 bands the profile, 2 leaves it whole (bands run round the axis
  // only), 3 and 0 band it as 1 does.
  if (mode == 2) return ExprNode::Clone(f);
  return MakeBandTree(f, n);
}

ExprPtr TPlotWin::BuildPlaneTree(LdPoint3 p1, LdPoint3 p2, LdPoint3 p3) const {
  // n = (p2 - p1) x (p3 - p1); the plane is n . (X, Y, Z) - n . p1.
  const LdPoint3 u{p2.x - p1.x, p2.y - p1.y, p2.z - p1.z};
  const LdPoint3 v{p3.x - p1.x, p3.y - p1.y, p3.z - p1.z};
  const LdPoint3 n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
  const long double d = n.x * p1.x + n.y * p1.y + n.z * p1.z;
  return Sub(Add(Add(Mul(Const(n.x), Leaf(OpVarX)), Mul(Const(n.y), Leaf(OpVarY))), Mul(Const(n.z), Leaf(OpVarZ))),
             Const(d));
}

void TPlotWin::SubstituteInExample(std::int16_t i, std::uint16_t code, std::uint16_t newCode) {
  if (!IsValidIndex(i)) return;
  for (ExprPtr& t : Example(i).tree) ExprNode::RenameCode(t.get(), code, newCode);
}

std::string TPlotWin::FormulaForControl(std::int16_t i, int k) const {
  if (!IsValidIndex(i) || k < 0 || k >= ExmpTextCount) return {};
  const ExmpRec& r = Example(i);
  if (exmp::IsDerivedRecord(r)) return platform::LoadString(kCantEditString);
  return r.text[static_cast<std::size_t>(k)];
}

bool TPlotWin::EvalExample(LdPoint2& p) {
  if (!MappingApplies()) return true;
  auto& t = Example(Space().MappingIndex()).tree;
  if (Interp().complexMode) {
    Interp().VariableSlot(VarTable::SlotZ) = ComplexLd{p.x, p.y};
    if (!Interp().Evaluate(t[T1].get()) || !t[T1]) return false;
    p = LdPoint2{t[T1]->value.re, t[T1]->value.im};
    return true;
  }
  if (!All({t[T1].get(), t[T2].get()})) return false;
  Interp().SetVariable(VarTable::SlotX, p.x);
  Interp().SetVariable(VarTable::SlotY, p.y);
  if (!Interp().Evaluate(t[T1].get())) return false;
  const long double x = t[T1]->value.re;
  if (!Interp().Evaluate(t[T2].get())) return false;
  p = LdPoint2{x, t[T2]->value.re};
  return true;
}

bool TPlotWin::EvalExample3(LdPoint3& p) {
  if (!MappingApplies()) return true;
  auto& t = Example(Space().MappingIndex()).tree;
  if (!All({t[T1].get(), t[T2].get(), t[T3].get()})) return false;
  Interp().SetVariable(VarTable::SlotX, p.x);
  Interp().SetVariable(VarTable::SlotY, p.y);
  Interp().SetVariable(VarTable::SlotZ, p.z);
  long double out[3];
  for (int c = 0; c < 3; ++c) {
    if (!Interp().Evaluate(t[T1 + c].get())) return false;
    out[c] = t[T1 + c]->value.re;
  }
  p = LdPoint3{out[0], out[1], out[2]};
  return true;
}
