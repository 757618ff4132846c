// Reflected, rotated and translated copies of 2D records. A copy keeps its
// parameters as texts (strings 0 to 2) and is rebuilt symbolically from its
// source's trees, so it follows the source and the parameters A to W.
//
// Every map here is an isometry q = L p + c. Points and curves take the
// whole map; vectors of a field take L alone; a slope m becomes the slope
// of L (1, m); and formulas in x and y (implicit curves, fields, recursions)
// are read at the inverse map, so that the copy at q is the source at p.
#include <cmath>
#include <initializer_list>
#include <optional>

#include "math/KindTable.h"
#include "platform/Resources.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "tools/TPlotAWin.h"

namespace {

constexpr std::uint16_t kSpare = OpOverflowVar;  // slot 27 for simultaneous substitution
constexpr std::uint16_t kNotUnderstood = 1;
constexpr std::int16_t kListEnd = -1;  // 0xFFFF

ExprPtr Leaf(std::uint16_t code) { return ExprNode::MakeLeaf(code); }
ExprPtr Const(long double v) { return ExprNode::MakeConstant(v); }
ExprPtr Copy(const ExprNode* t) { return ExprNode::Clone(t); }
ExprPtr Copy(const ExprPtr& t) { return ExprNode::Clone(t.get()); }
ExprPtr Node(std::uint16_t code, ExprPtr a, ExprPtr b) { return ExprNode::MakeNode(code, std::move(a), std::move(b)); }
ExprPtr Add(ExprPtr a, ExprPtr b) { return Node(OpAdd, std::move(a), std::move(b)); }
ExprPtr Sub(ExprPtr a, ExprPtr b) { return Node(OpSub, std::move(a), std::move(b)); }
ExprPtr Mul(ExprPtr a, ExprPtr b) { return Node(OpMul, std::move(a), std::move(b)); }
ExprPtr Div(ExprPtr a, ExprPtr b) { return Node(OpDiv, std::move(a), std::move(b)); }
ExprPtr Neg(ExprPtr a) { return Node(OpMul, Const(-1.0L), std::move(a)); }
ExprPtr Cos(const ExprPtr& a) { return ExprNode::MakeNode(OpCos, nullptr, Copy(a)); }
ExprPtr Sin(const ExprPtr& a) { return ExprNode::MakeNode(OpSin, nullptr, Copy(a)); }
ExprPtr Square(const ExprPtr& a) { return Mul(Copy(a), Copy(a)); }

// x := a and y := b at once: x goes to the spare slot first, so that a y
// inside a is not caught by the second substitution.
void SubstituteXY(ExprNode* tree, const ExprNode* a, const ExprNode* b) {
  if (tree == nullptr) return;
  ExprNode::RenameCode(tree, OpVarX, kSpare);
  ExprNode::SubstituteCode(tree, OpVarY, b);
  ExprNode::SubstituteCode(tree, kSpare, a);
}

using Pair = std::pair<ExprPtr, ExprPtr>;

// The copy a transform just appended: dropped again unless the transform
// keeps it, however it ends (a refusal, or a record it cannot read), so a
// failed transform leaves the inventory as it was.
class AppendedCopy {
 public:
  explicit AppendedCopy(TPlotAWin& w) : w_(w) {}
  AppendedCopy(const AppendedCopy&) = delete;
  AppendedCopy& operator=(const AppendedCopy&) = delete;
  ~AppendedCopy() {
    if (!kept_) w_.DropLastExample();
  }
  void Keep() { kept_ = true; }

 private:
  TPlotAWin& w_;
  bool kept_ = false;
};

// The map of one copy: its parameters as trees, and the images of points,
// of vectors and of the inverse of (x, y).
class Isometry {
 public:
  Isometry(std::uint16_t code, std::array<ExprPtr, 3> params) : code_(code), p_(std::move(params)) {}

  // L (p, q) + c.
  Pair Point(const ExprNode* p, const ExprNode* q) const {
    switch (code_) {
      case TPlotAWin::kCodeReflectLine: {
        Pair v = Vector(p, q);
        return {Add(U(), std::move(v.first)), Add(V(), std::move(v.second))};
      }
      case TPlotAWin::kCodeHalfTurn:
        return {Sub(Mul(Const(2.0L), Copy(h())), Copy(p)), Sub(Mul(Const(2.0L), Copy(k())), Copy(q))};
      case TPlotAWin::kCodeRotate: return Rotated(p, q, theta_);
      default: return Vector(p, q);
    }
  }

  // L (p, q).
  Pair Vector(const ExprNode* p, const ExprNode* q) const {
    switch (code_) {
      case TPlotAWin::kCodeReflectX: return {Copy(p), Neg(Copy(q))};
      case TPlotAWin::kCodeReflectY: return {Neg(Copy(p)), Copy(q)};
      case TPlotAWin::kCodeReflectDiagonal: return {Copy(q), Copy(p)};
      case TPlotAWin::kCodeReflectLine:
        return {Add(Mul(R(), Copy(p)), Mul(S(), Copy(q))), Add(Mul(S(), Copy(p)), Mul(W(), Copy(q)))};
      case TPlotAWin::kCodeHalfTurn: return {Neg(Copy(p)), Neg(Copy(q))};
      case TPlotAWin::kCodeRotate:
        return {Sub(Mul(Copy(p), Cos(theta_)), Mul(Copy(q), Sin(theta_))),
                Add(Mul(Copy(q), Cos(theta_)), Mul(Copy(p), Sin(theta_)))};
      default: return {Copy(p), Copy(q)};
    }
  }

  // The point whose image is (x, y).
  Pair Inverse() const {
    ExprPtr x = Leaf(OpVarX);
    ExprPtr y = Leaf(OpVarY);
    if (code_ != TPlotAWin::kCodeRotate) return Point(x.get(), y.get());  // its own inverse
    ExprPtr back = Neg(Copy(theta_));
    return Rotated(x.get(), y.get(), back);
  }

  // The slope of the image of the direction (1, m).
  ExprPtr Slope(const ExprNode* m) const {
    ExprPtr one = Const(1.0L);
    Pair d = Vector(one.get(), m);
    return Div(std::move(d.second), std::move(d.first));
  }

  // The line A x + B y = C carried over: the normal by L, C + L(A, B) . c.
  void Line(std::array<ExprPtr, 3>& t) const {
    if (code_ == TPlotAWin::kCodeReflectLine) {
      // Scaled by D = a² + b² to keep whole coefficients whole.
      ExprPtr A = std::move(t[0]), B = std::move(t[1]), C = std::move(t[2]);
      ExprPtr rr = Sub(Square(b()), Square(a()));
      ExprPtr ss = Mul(Const(-2.0L), Mul(Copy(a()), Copy(b())));
      ExprPtr ww = Sub(Square(a()), Square(b()));
      t[0] = Add(Mul(Copy(rr), Copy(A)), Mul(Copy(ss), Copy(B)));
      t[1] = Add(Mul(Copy(ww), Copy(B)), Mul(Copy(ss), Copy(A)));
      ExprPtr ca = Mul(Mul(Const(2.0L), Mul(Copy(a()), Copy(c()))), Copy(A));
      ExprPtr cb = Mul(Mul(Const(2.0L), Mul(Copy(b()), Copy(c()))), Copy(B));
      t[2] = Sub(Mul(std::move(C), D()), Add(std::move(ca), std::move(cb)));
      return;
    }
    Pair n = Vector(t[0].get(), t[1].get());
    ExprPtr zero = Const(0.0L);
    Pair c = Point(zero.get(), zero.get());
    t[2] = Add(std::move(t[2]), Add(Mul(Copy(n.first), std::move(c.first)), Mul(Copy(n.second), std::move(c.second))));
    t[0] = std::move(n.first);
    t[1] = std::move(n.second);
  }

  // Rotation 106 reads its angle here; the others ignore it.
  void SetAngle(ExprPtr theta) { theta_ = std::move(theta); }

 private:
  const ExprPtr& a() const { return p_[0]; }
  const ExprPtr& b() const { return p_[1]; }
  const ExprPtr& c() const { return p_[2]; }
  const ExprPtr& h() const { return p_[1]; }
  const ExprPtr& k() const { return p_[2]; }
  ExprPtr D() const { return Add(Square(a()), Square(b())); }
  ExprPtr R() const { return Div(Sub(Square(b()), Square(a())), D()); }
  ExprPtr S() const { return Div(Mul(Const(-2.0L), Mul(Copy(a()), Copy(b()))), D()); }
  ExprPtr W() const { return Div(Sub(Square(a()), Square(b())), D()); }
  ExprPtr U() const { return Div(Mul(Const(2.0L), Mul(Copy(a()), Copy(c()))), D()); }
  ExprPtr V() const { return Div(Mul(Const(2.0L), Mul(Copy(b()), Copy(c()))), D()); }

  // h + (p - h) cos θ - (q - k) sin θ, k + (q - k) cos θ + (p - h) sin θ.
  Pair Rotated(const ExprNode* p, const ExprNode* q, const ExprPtr& theta) const {
    auto dp = [&] { return Sub(Copy(p), Copy(h())); };
    auto dq = [&] { return Sub(Copy(q), Copy(k())); };
    return {Add(Copy(h()), Sub(Mul(dp(), Cos(theta)), Mul(dq(), Sin(theta)))),
            Add(Copy(k()), Add(Mul(dq(), Cos(theta)), Mul(dp(), Sin(theta))))};
  }

  std::uint16_t code_;
  std::array<ExprPtr, 3> p_;
  ExprPtr theta_;
};

// Points and segments given as (r, θ) become Cartesian in place.
void MakeCartesian(ExmpRec& r) {
  if ((r.kind != kind::Point && r.kind != kind::Segment) || !exmp::IsPolar(r)) return;
  auto& t = r.tree;
  const bool segment = SegmentFields<ExmpRec>::Serves(r.kind);
  for (int e = 0; e < (segment ? 2 : 1); ++e) {
    ExprPtr radius = std::move(t[2 * e]);
    ExprPtr angle = std::move(t[2 * e + 1]);
    if (radius && angle) ExprNode::MakePolarToCartesian(radius.get(), angle.get(), t[2 * e], t[2 * e + 1]);
  }
  if (segment)
    SegmentFields(r).Polar() = 0;
  else
    PointFields(r).Polar() = 0;
}

// An implicit curve is traced anew at the next drawing.
void AskRetrace(ExmpRec& r) {
  if (!kind::IsSeededCurve(r.kind)) return;
  r.FreeDefList();
  SeedTraceFields(r).SearchPending() = 1;
}

// The source of derived record i; null when the record names itself or a
// later record (only a damaged document can).
const ExmpRec* SourceOf(const TPlotAWin& w, std::int16_t i) {
  if (!w.IsValidIndex(i)) return nullptr;
  const std::int16_t s = w.Example(i).parentA;
  if (s < 0 || s >= i) return nullptr;
  return &w.Example(s);
}

bool IsMirrorCode(std::uint16_t code) {
  return code >= TPlotAWin::kCodeReflectX && code <= TPlotAWin::kCodeReflectLine;
}

}  // namespace

void TPlotAWin::ApplyTransform(const std::vector<std::int16_t>& list, int code, const std::string& s1,
                               const std::string& s2, const std::string& s3) {
  const auto k = static_cast<std::uint16_t>(std::abs(code));
  std::uint16_t error = 0;
  bool added = false;
  std::size_t n = 0;
  while (n < list.size() && list[n] != kListEnd) ++n;
  for (std::size_t j = 0; j < n && error == 0; ++j) {
    const std::int16_t before = Inventory().LastUsed();
    if (k == kCodeTranslate)
      error = AddTransformedCopy(list[j], s1, s2, s3);
    else if (k == kCodeHalfTurn || k == kCodeRotate)
      error = AddTransformRecords(true, list[j], k, s1, s2, s3, false);
    else if (IsMirrorCode(k))
      error = AddTransformRecords(false, list[j], k, s1, s2, s3, code < 0 && j + 1 == n);
    else
      error = kNotUnderstood;
    added = added || Inventory().LastUsed() > before;
  }
  if (added) {
    RefreshToolDialogs(true);
    RecomputeUsedSymbols();
    Document().SetModified(true);
    Layers().SetBaseValid(false);
    Invalidate();
  }
  if (error != 0) MessageById(error);
}

std::uint16_t TPlotAWin::AddTransformRecords(bool rotation, std::int16_t source, std::uint16_t code,
                                             const std::string& s1, const std::string& s2, const std::string& s3,
                                             bool showLine) {
  if (!IsValidIndex(source)) return kNotUnderstood;
  if (!CanReflect(Example(source).kind)) return kCannotTransform;
  if (!HasRoom(false)) return kNoRoom;
  const std::int16_t i = AppendCopy(source);
  if (i < 0) return kNoRoom;
  AppendedCopy copy(*this);
  ExmpRec& r = Example(i);
  if (kind::IsGraph(r.kind)) r.ClearMarks();
  r.derivation = code;
  r.parentA = source;
  r.parentB = -1;
  r.SetText(TextX, s1);
  r.SetText(TextY, s2);
  r.SetText(TextZ, s3);
  r.FreeDefList();
  r.FreePointList();
  const bool ok = rotation ? RecomputeRotation(i) : RecomputeReflection(i);
  if (!ok) return kNotUnderstood;
  copy.Keep();
  AddEquationCaption(i);
  Inventory().Name(i).clear();
  Inventory().Mark(i) = 0;
  AskRetrace(Example(i));
  if (showLine && !rotation && HasRoom(false)) {
    static const char* const kLines[3][3] = {{"0", "1", "0"}, {"1", "0", "0"}, {"1", "-1", "0"}};
    const int m = code - kCodeReflectX;
    const bool general = code == kCodeReflectLine;
    const std::string la = general ? s1 : kLines[m][0];
    const std::string lb = general ? s2 : kLines[m][1];
    const std::string lc = general ? s3 : kLines[m][2];
    if (AddItem(kind::Line, 0.0L, 1.0L, la, lb, lc)) {
      const std::int16_t line = Inventory().LastUsed();
      ExmpRec& l = Example(line);
      l.pen = ShortTriple{0, 1, 1};
      l.derivation = kCodeMirrorLine;
      l.parentA = i;
      l.parentB = -1;
      RecomputeTransformLine(line);
      AddEquationCaption(line);
    }
  }
  return 0;
}

std::uint16_t TPlotAWin::AddTransformedCopy(std::int16_t source, const std::string& a, const std::string& b,
                                            const std::string& c) {
  if (!HasRoom(false)) return kNoRoom;
  if (!IsValidIndex(source)) return kNotUnderstood;
  if (!CanTranslate(Example(source).kind)) return kCannotTransform;
  for (const std::string* text : {&a, &b}) {
    std::uint16_t error = 0;
    ExprPtr t = CompileOrNull(*text, &error);
    if (t == nullptr) return error != 0 ? error : kNotUnderstood;
    if (ExprNode::UsesY(t.get())) return kNotUnderstood;
  }
  const std::int16_t i = AppendCopy(source);
  if (i < 0) return kNoRoom;
  AppendedCopy copy(*this);
  ExmpRec& r = Example(i);
  r.SetText(TextX, a);
  r.SetText(TextY, b);
  r.SetText(TextZ, c);
  r.derivation = kCodeTranslate;
  r.parentA = source;
  r.parentB = -1;
  r.FreeDefList();
  r.FreePointList();
  AskRetrace(r);
  if (!RecomputeTransformedCopy(i)) return kNotUnderstood;
  copy.Keep();
  Inventory().Name(i).clear();
  Inventory().Mark(i) = 0;
  AddEquationCaption(i);
  return 0;
}

bool TPlotAWin::RecomputeTransformLine(std::int16_t i) {
  if (!IsValidIndex(i)) return false;
  CompileExample(i);
  MakeDescription(i);
  return true;
}

bool TPlotAWin::RecomputeReflection(std::int16_t i) { return RecomputeRotation(i); }

// Both the reflections and the rotations: the map differs, the steps do not.
namespace {

// The map of rotation or reflection `code` from the copy's parameter texts:
// (a, b, c) of the mirror line, or the angle and the centre. False when a
// text does not compile.
bool ReadIsometry(TPlotAWin& w, const ExmpRec& r, std::uint16_t code, std::optional<Isometry>& out) {
  using C = TPlotAWin;
  std::array<ExprPtr, 3> params;
  const bool needs = code == C::kCodeReflectLine || code == C::kCodeHalfTurn || code == C::kCodeRotate;
  for (int s = 0; s < 3 && needs; ++s) {
    if (s == 0 && code == C::kCodeHalfTurn) continue;
    params[static_cast<std::size_t>(s)] = w.CompileOrNull(r.text[static_cast<std::size_t>(s)]);
    if (params[static_cast<std::size_t>(s)] == nullptr) return false;
  }
  // The rotation's angle is its own; slot 0 stays empty, as for the half-turn.
  ExprPtr theta = code == C::kCodeRotate ? std::move(params[0]) : nullptr;
  out.emplace(code, std::move(params));
  if (code == C::kCodeRotate) out->SetAngle(std::move(theta));
  return true;
}

// The copy drawn as a parametric curve over t: the source's bytes in the
// parametric curve's own slot (a polynomial's degree) must not name another.
void BecomeParametric(ExmpRec& r) {
  r.kind = kind::Parametric;
  ParametricFields(r).ParameterSlot() = 0;
}

// Fresh copies of the source's trees, in the kind the copy is drawn as.
void TakeSourceTrees(ExmpRec& r, const ExmpRec& src, std::uint16_t code) {
  r.kind = src.kind;
  for (int s = 0; s < 4; ++s) r.tree[static_cast<std::size_t>(s)] = Copy(src.tree[static_cast<std::size_t>(s)]);
  auto& t = r.tree;
  if (kind::IsGraph(r.kind)) {
    r.ClearMarks();
    if (t[TreeX] == nullptr) t[TreeX] = Leaf(OpVarX);
    if (code == TPlotAWin::kCodeReflectDiagonal || code == TPlotAWin::kCodeReflectLine ||
        code == TPlotAWin::kCodeRotate) {
      // (t, f(t)): a parametric curve over the same interval.
      t[TreeX] = Leaf(OpVarT);
      ExprNode::RenameXToT(t[TreeY].get());
      BecomeParametric(r);
    }
  }
  if (kind::IsPolarCurve(r.kind)) {
    // Its Cartesian trees 0 and 1, as a parametric curve: over t, as a
    // graph turned parametric is.
    const std::uint16_t letter = CurveParameterCode(r);
    if (letter != OpVarT)
      for (int s = 0; s < 4; ++s) ExprNode::RenameCode(t[static_cast<std::size_t>(s)].get(), letter, OpVarT);
    BecomeParametric(r);
  }
  // A curve's trees are Cartesian already (its polar option was read).
  if (kind::KindRowOf(r.kind).curveForm != kind::CurveForm::None) exmp::ClearPolar(r);
  MakeCartesian(r);
}

// Trees 0 and 1 replaced by their image under `map` as a point or a vector;
// false when either is missing.
bool MapPair(ExprPtr& a, ExprPtr& b, const Isometry& map, bool vector) {
  if (!a || !b) return false;
  Pair p = vector ? map.Vector(a.get(), b.get()) : map.Point(a.get(), b.get());
  a = std::move(p.first);
  b = std::move(p.second);
  return true;
}

// Lines, segments and the kinds given by formulas in x and y (implicit
// curves, fields, recursions) carried over; false when a tree is missing.
void ReadAtInverse(ExmpRec& r, const Pair& inverse, std::initializer_list<int> which) {
  for (int s : which)
    SubstituteXY(r.tree[static_cast<std::size_t>(s)].get(), inverse.first.get(), inverse.second.get());
}

bool CarryLine(TPlotAWin& w, std::int16_t i, const ExmpRec&, const Isometry& map, const Pair&) {
  auto& t = w.Example(i).tree;
  std::array<ExprPtr, 3> line{std::move(t[0]), std::move(t[1]), std::move(t[2])};
  if (!line[0] || !line[1] || !line[2]) return false;
  map.Line(line);
  for (int s = 0; s < 3; ++s) t[static_cast<std::size_t>(s)] = std::move(line[static_cast<std::size_t>(s)]);
  w.BuildLineDerivative(i);
  return true;
}

bool CarrySegment(TPlotAWin& w, std::int16_t i, const ExmpRec&, const Isometry& map, const Pair&) {
  auto& t = w.Example(i).tree;
  if (!MapPair(t[0], t[1], map, false) || !MapPair(t[2], t[3], map, false)) return false;
  w.BuildSegmentDerivative(i);
  return true;
}

bool CarryImplicit(TPlotAWin& w, std::int16_t i, const ExmpRec&, const Isometry&, const Pair& inverse) {
  ExmpRec& r = w.Example(i);
  ReadAtInverse(r, inverse, {TreeZ, TreeCurvature});
  AskRetrace(r);
  w.BuildDerivatives(i);
  return true;
}

// A velocity field: its vectors turn with L, read at the inverse point.
bool CarryTrajectory(TPlotAWin& w, std::int16_t i, const ExmpRec&, const Isometry& map, const Pair& inverse) {
  ExmpRec& r = w.Example(i);
  if (!MapPair(r.tree[0], r.tree[1], map, true)) return false;
  ReadAtInverse(r, inverse, {0, 1, 3});
  w.BuildDerivatives(i);
  return true;
}

bool CarrySlopeField(TPlotAWin& w, std::int16_t i, const ExmpRec&, const Isometry& map, const Pair& inverse) {
  ExmpRec& r = w.Example(i);
  if (!r.tree[TreeZ]) return false;
  ReadAtInverse(r, inverse, {TreeZ});
  r.tree[TreeZ] = map.Slope(r.tree[TreeZ].get());
  w.BuildDerivatives(i);
  return true;
}

// The conjugate map: carried point = M(F(M⁻¹(point))).
bool CarryRecursion(TPlotAWin& w, std::int16_t i, const ExmpRec&, const Isometry& map, const Pair& inverse) {
  ExmpRec& r = w.Example(i);
  if (!MapPair(r.tree[0], r.tree[1], map, false)) return false;
  ReadAtInverse(r, inverse, {0, 1});
  w.BuildDerivatives(i);
  return true;
}

// Explicit and parametric curves and points carried over, with the interval
// of an explicit curve that the map turns end for end.
bool MapCurveTrees(TPlotAWin& w, std::int16_t i, const ExmpRec& s, const Isometry& map, const Pair& inverse) {
  using C = TPlotAWin;
  ExmpRec& r = w.Example(i);
  auto& t = r.tree;
  const bool graph = kind::IsGraph(r.kind);
  const std::uint16_t code = r.derivation;
  if (!t[0] || !t[1]) return false;
  if (graph && code == C::kCodeReflectY) {
    t[TreeY] = ExprNode::CloneAndSubstitute(t[TreeY].get(), OpVarX, inverse.first.get());
    r.domainLow.x = -s.domainHigh.x;
    r.domainHigh.x = -s.domainLow.x;
  } else if (graph) {
    // y = f(x) becomes y = L_y(x, f) read at the inverse x: only the maps
    // that keep a graph a graph stay explicit.
    Pair p = map.Point(t[0].get(), t[1].get());
    t[TreeY] = std::move(p.second);
    ExprNode::SubstituteCode(t[TreeY].get(), OpVarX, inverse.first.get());
    t[TreeX] = Leaf(OpVarX);
  } else {
    MapPair(t[0], t[1], map, false);
  }
  if (graph && code == C::kCodeHalfTurn && exmp::LockByte(r) != 0) {
    long double lo = 0, hi = 0;
    ExprNode* back = inverse.first.get();
    if (!w.Interp().EvalAt(back, VarTable::SlotX, s.domainHigh.x, lo) ||
        !w.Interp().EvalAt(back, VarTable::SlotX, s.domainLow.x, hi))
      return false;
    r.domainLow.x = lo;
    r.domainHigh.x = hi;
  }
  if (kind::KindRowOf(r.kind).shape == kind::Shape::Point) return true;  // no derivatives
  w.PrepareExample(i);
  w.BuildDerivatives(i);
  w.BuildNormalTrees(i);
  return true;
}

// A translation by (a, b) of each kind; false when a tree is missing.
void Plus(ExprPtr& tree, const ExprPtr& d) {
  if (tree) tree = Add(std::move(tree), Copy(d));
}

bool MoveExplicit(TPlotAWin& w, std::int16_t i, const ExprPtr& a, const ExprPtr& b) {
  ExmpRec& r = w.Example(i);
  auto& t = r.tree;
  r.ClearMarks();
  if (!t[TreeY]) return false;
  ExprNode::ShiftVariable(t[TreeY].get(), OpVarX, a.get());
  Plus(t[TreeY], b);
  t[TreeX] = Leaf(OpVarX);
  w.BuildDerivatives(i);
  w.BuildNormalTrees(i);
  return true;
}

// A curve (x, y) of its letter, its trees Cartesian already.
bool MoveCurve(TPlotAWin& w, std::int16_t i, const ExprPtr& a, const ExprPtr& b) {
  ExmpRec& r = w.Example(i);
  exmp::ClearPolar(r);
  Plus(r.tree[TreeX], a);
  Plus(r.tree[TreeY], b);
  w.PrepareExample(i);
  w.BuildDerivatives(i);
  w.BuildNormalTrees(i);
  return true;
}

bool MoveImplicit(TPlotAWin& w, std::int16_t i, const ExprPtr& a, const ExprPtr& b) {
  ExmpRec& r = w.Example(i);
  ExprPtr x = Sub(Leaf(OpVarX), Copy(a));
  ExprPtr y = Sub(Leaf(OpVarY), Copy(b));
  SubstituteXY(r.tree[TreeZ].get(), x.get(), y.get());
  SubstituteXY(r.tree[TreeCurvature].get(), x.get(), y.get());
  AskRetrace(r);
  w.BuildDerivatives(i);
  return true;
}

bool MoveSegment(TPlotAWin& w, std::int16_t i, const ExprPtr& a, const ExprPtr& b) {
  auto& t = w.Example(i).tree;
  Plus(t[0], a);
  Plus(t[1], b);
  Plus(t[2], a);
  Plus(t[3], b);
  w.BuildSegmentDerivative(i);
  return true;
}

bool MoveLine(TPlotAWin& w, std::int16_t i, const ExprPtr& a, const ExprPtr& b) {
  auto& t = w.Example(i).tree;
  if (!t[0] || !t[1] || !t[2]) return false;
  t[2] = Add(Mul(Copy(t[1]), Copy(b)), Add(Mul(Copy(t[0]), Copy(a)), std::move(t[2])));
  w.BuildLineDerivative(i);
  return true;
}

bool MovePoint(TPlotAWin& w, std::int16_t i, const ExprPtr& a, const ExprPtr& b) {
  auto& t = w.Example(i).tree;
  Plus(t[0], a);
  Plus(t[1], b);
  return true;
}

// How the transforms carry a record of each plane kind: an isometry
// (reflection, half-turn, rotation) and a translation, each null where the
// kind is not carried by it. An isometry runs on the copy in the kind it is
// drawn as (a polar curve as a parametric one).
struct KindTransform {
  std::uint16_t code;
  bool (*isometry)(TPlotAWin& w, std::int16_t i, const ExmpRec& source, const Isometry& map, const Pair& inverse);
  bool (*translate)(TPlotAWin& w, std::int16_t i, const ExprPtr& a, const ExprPtr& b);
};

// The kinds of no curve form that are carried.
constexpr KindTransform kTransforms[] = {
    {kind::Implicit, CarryImplicit, MoveImplicit},
    {kind::Segment, CarrySegment, MoveSegment},
    {kind::Line, CarryLine, MoveLine},
    {kind::Point, MapCurveTrees, MovePoint},
    {kind::Trajectory, CarryTrajectory, nullptr},
    {kind::SlopeField, CarrySlopeField, nullptr},
    {kind::Recursion, CarryRecursion, nullptr},
};

// A curve with a curve form is carried by the common code of its form; a
// polar curve is reflected and turned (as the parametric curve of its
// Cartesian trees) but not translated.
constexpr KindTransform kGraphTransform{0, MapCurveTrees, MoveExplicit};
constexpr KindTransform kPolarTransform{0, MapCurveTrees, nullptr};
constexpr KindTransform kParametricTransform{0, MapCurveTrees, MoveCurve};

const KindTransform* TransformOf(std::uint16_t code) {
  static const std::span<const KindTransform> families[] = {kTransforms};
  static const kind::KindIndex<KindTransform> index(families);
  if (const KindTransform* row = index.Find(code)) return row;
  switch (kind::KindRowOf(code).curveForm) {
    case kind::CurveForm::Graph: return &kGraphTransform;
    case kind::CurveForm::Polar: return &kPolarTransform;
    case kind::CurveForm::Parametric: return &kParametricTransform;
    case kind::CurveForm::None: break;
  }
  return nullptr;
}

}  // namespace

bool TPlotAWin::CanReflect(std::uint16_t k) {
  const KindTransform* row = TransformOf(k);
  return row != nullptr && row->isometry != nullptr;
}

bool TPlotAWin::CanTranslate(std::uint16_t k) {
  const KindTransform* row = TransformOf(k);
  return row != nullptr && row->translate != nullptr;
}

bool TPlotAWin::RecomputeRotation(std::int16_t i) {
  const ExmpRec* src = SourceOf(*this, i);
  if (src == nullptr || !CanReflect(src->kind)) return false;
  ExmpRec& r = Example(i);
  const std::uint16_t code = r.derivation;
  if (!IsMirrorCode(code) && code != kCodeHalfTurn && code != kCodeRotate) return false;
  std::optional<Isometry> map;
  if (!ReadIsometry(*this, r, code, map)) return false;
  TakeSourceTrees(r, *src, code);
  const Pair inverse = map->Inverse();
  const KindTransform* row = TransformOf(r.kind);
  if (row == nullptr || row->isometry == nullptr || !row->isometry(*this, i, *src, *map, inverse)) return false;
  MakeDescription(i);
  return true;
}

bool TPlotAWin::RecomputeTransformedCopy(std::int16_t i) {
  const ExmpRec* src = SourceOf(*this, i);
  if (src == nullptr || !CanTranslate(src->kind)) return false;
  ExmpRec& r = Example(i);
  ExprPtr a = CompileOrNull(r.text[TextX]);
  ExprPtr b = CompileOrNull(r.text[TextY]);
  if (a == nullptr || b == nullptr) return false;
  r.kind = src->kind;
  for (int s = 0; s < ExmpTreeCount; ++s)
    r.tree[static_cast<std::size_t>(s)] = Copy(src->tree[static_cast<std::size_t>(s)]);
  MakeCartesian(r);
  const KindTransform* row = TransformOf(r.kind);
  if (row == nullptr || row->translate == nullptr || !row->translate(*this, i, a, b)) return false;
  MakeDescription(i);
  return true;
}
