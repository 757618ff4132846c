// The records the trace, trajectory-trace, slice and point-list tools derive
// from another example. Each keeps its parent's index and the text of the
// value it was taken at, so that it can be rebuilt whenever the parent or a
// parameter in that text changes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "math/VarTable.h"
#include "plot/DependentWalk.h"
#include "plot/ExmpKind.h"
#include "plot/PrecomputedPicture.h"
#include "plot/RecordFields.h"
#include "tools/TDistDlg.h"
#include "tools/TManyPtDlg.h"
#include "tools/TPlot11Win.h"
#include "tools/TPtListDlg.h"
#include "tools/TTraceTrajDlg.h"
#include "tools/ToolFields.h"

namespace {

constexpr std::uint16_t kMsgNotUnderstood = 1;  // "no entiendo"
constexpr std::uint16_t kMsgCannotApproximate = 106;
// Speeds and lengths at or below these two limits count as zero, so AddTrajVectorRecord never
// divides by them.
constexpr long double kTinySpeed = 1e-13L;
constexpr long double kTinyLength = 1e-16L;
// A vector of a trajectory spans this share of the view's diagonal.
constexpr long double kLineShare = 0.35L;
// Counts on the letter codes running in alphabetical order, where R stands 17 places after A.
constexpr std::uint16_t OpVarR = OpVarA + 17;

// The derivations a Taylor parent may have. Taylor polynomials (65) and tangent lines (76) are not
// among them, so an approximation is never taken of another approximation.
bool IsCombinationCode(std::uint16_t code) {
  switch (code) {
    case 0:
    case 42:
    case 43:
    case 45:
    case 47:
    case 94:
    case 177: return true;
    default: return false;
  }
}

ExprPtr Node(std::uint16_t code, ExprPtr a, ExprPtr b) { return ExprNode::MakeNode(code, std::move(a), std::move(b)); }
// A function node keeps its argument as the right child and has no left one.
ExprPtr Fn(std::uint16_t code, ExprPtr arg) { return ExprNode::MakeNode(code, nullptr, std::move(arg)); }
ExprPtr Copy(const ExprNode* t) { return ExprNode::Clone(t); }
ExprPtr Leaf(std::uint16_t code) { return ExprNode::MakeLeaf(code); }
ExprPtr Const(long double x) { return ExprNode::MakeConstant(x); }

// A number as text that the evaluator reads back to the same value, in at
// most 40 characters whatever its size: plain decimals where they need no
// exponent, else a whole number times a power of two (both exact).
std::string ExactNumberText(long double x) {
  // A 64-bit mantissa needs at most 21 significant digits to read back unchanged. The %Lg form
  // changes to an exponent below 1e-4 and from 1e21 on, and only those sizes go on to the
  // power-of-two form. Infinities and NaN contain no 'e', which is why finiteness is tested as
  // well; they become "0".
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.21Lg", x);
  if (std::strchr(buffer, 'e') == nullptr && std::isfinite(x)) return buffer;
  if (!std::isfinite(x)) return "0";
  int exponent = 0;
  long double mantissa = std::ldexp(std::frexp(x, &exponent), 64);  // a whole number below 2^64
  exponent -= 64;
  // Moving factors of two into the exponent keeps the text short without changing the value. For
  // 2^-20 the mantissa starts as 2^63 with exponent -83; 63 halvings leave 1 and -20, written
  // "1/2^20". In the same way 2^100 becomes "1*2^100".
  while (mantissa != 0 && std::fmod(mantissa, 2.0L) == 0) {
    mantissa /= 2;
    ++exponent;
  }
  std::snprintf(buffer, sizeof buffer, "%.0Lf%s2^%d", mantissa, exponent < 0 ? "/" : "*", std::abs(exponent));
  return buffer;
}

}  // namespace

// ------------------------------------------------------------ common tail

namespace {

// The new last record, initialised for `kind`; -1 when there is no room.
std::int16_t AppendBlank(TPlot11Win& w, std::uint16_t kind) {
  if (!w.Inventory().HasRoom()) return -1;
  const std::int16_t i = w.Inventory().Append();
  // The slot is reset before Init, so that no field of an earlier record can remain in it.
  w.Example(i) = ExmpRec{};
  w.Example(i).Init(kind, 0, 50);
  return i;
}

// The new last record of `kind` with the parent's settings and texts, taken
// at text a; with `ownShape` the parent's restriction and kind words go.
std::int16_t AppendFromParent(TPlot11Win& w, std::uint16_t kind, std::int16_t parent, std::uint16_t code,
                              const std::string& a, bool ownShape) {
  const std::int16_t i = AppendBlank(w, kind);
  if (i < 0) return -1;
  ExmpRec& r = w.Example(i);
  // The copy comes first, since the value text, the parent indexes and the derivation set below
  // must replace what came over from the parent.
  r.CopyFrom(w.Example(parent), false);
  r.ClearMarks();
  if (ownShape) {
    tool::ClearRestriction(r);
    r.aux.fill(0);
  }
  r.SetText(TextFourth, a);
  r.parentA = parent;
  r.parentB = -1;
  r.derivation = code;
  return i;
}

// The parent of tool record i and its value text compiled; null when the
// parent does not stand before it or the text does not compile.
ExprPtr ParentAndValue(TPlot11Win& w, std::int16_t i, const ExmpRec*& parent) {
  // On failure `parent` may still be unset, so callers test the returned tree before they touch
  // it. The parent must have a lower index than the record, which rules out a record derived from
  // itself and any cycle.
  if (!w.IsValidIndex(i)) return nullptr;
  ExmpRec& r = w.Example(i);
  if (!ParentStandsBefore(r, i)) return nullptr;
  parent = &w.Example(r.parentA);
  return w.CompileOrNull(tool::ValueText(r));
}

}  // namespace

// Runs the record's recompute; drops the record when it fails, else shows it.
static bool FinishToolRecord(TPlot11Win& w, std::int16_t i, bool (TPlot11Win::*recompute)(std::int16_t)) {
  // Record i must be the last one, because a failed recompute drops the last example. The document
  // is marked as modified only after success, so a refused record leaves no change to save.
  // Nothing is reported here; a caller that wants a message acts on the returned false.
  w.Inventory().Name(i).clear();
  w.Inventory().Mark(i) = 0;
  if (!(w.*recompute)(i)) {
    w.DropLastExample();
    return false;
  }
  w.AddEquationCaption(i);
  w.MarkUsedSymbols(i);
  w.Document().SetModified(true);
  if (w.Space().Dimension() == 3) {
    // A 3D window without a precomputed picture shows no frame here; the record itself is kept all
    // the same.
    if (PrecomputedPicture* picture = w.Precomputed())
      picture->ShowAnimationFrame(i, kind::KindRowOf(w.Example(i).kind).surface == kind::SurfaceForm::Plane);
  } else {
    w.AnimateFrame(i);
  }
  w.RefreshToolDialogs(true);
  w.Activate();
  return true;
}

// ------------------------------------------------------------ Taylor polynomial

void TPlot11Win::AddTaylorRecord(std::int16_t parent, int degree, const std::string& a) {
  if (!IsValidIndex(parent)) return;
  const ExmpRec& p = Example(parent);
  // This test comes before the choice by kind, so it also holds for parametric and polar parents,
  // which would otherwise go straight to the tangent line.
  if (!IsCombinationCode(p.derivation)) {
    MessageById(kMsgCannotApproximate);
    return;
  }
  if (!kind::IsGraph(p.kind)) {
    AddTangentLineRecord(parent, a);
    return;
  }
  const std::int16_t i = AppendFromParent(*this, kind::Explicit, parent, kCodeTaylor, a, false);
  if (i < 0) return;
  // Degrees outside 0 to 9 are moved to the nearer end, so 12 is stored as 9 and -1 as 0.
  tool::TaylorDegree(Example(i)) = static_cast<std::uint16_t>(std::clamp(degree, 0, kMaxTaylorDegree));
  if (!FinishToolRecord(*this, i, &TPlot11Win::RecomputeTaylor)) MessageById(kMsgNotUnderstood);
}

// Differentiates the parent's formula symbolically and puts the tree of a in place of X in each
// derivative. For f = X^2, a = 3 and degree 2 the terms are 9, 6 and 1, giving 9 + (X - 3)(6 + (X
// - 3) * 1). The record's trees are replaced only once the whole polynomial exists, so a failure
// on the way leaves them as they were.
bool TPlot11Win::RecomputeTaylor(std::int16_t i) {
  const ExmpRec* parent = nullptr;
  ExprPtr a = ParentAndValue(*this, i, parent);
  // The order matters: `parent` is set only if ParentAndValue got past its checks, which a
  // non-null tree proves.
  if (a == nullptr || parent->tree[TreeY] == nullptr) return false;
  ExmpRec& r = Example(i);
  const ExprNode* f = parent->tree[TreeY].get();
  // Bounded once more, because the stored degree controls how many derivatives are built and may
  // not have come through AddTaylorRecord.
  const int n = std::min<int>(tool::TaylorDegree(r), kMaxTaylorDegree);
  // f(a), f'(a)/1!, ..., f^(n)(a)/n!: each derivative at a, a kept as a tree.
  std::vector<ExprPtr> terms;
  ExprPtr d = Copy(f);
  long double c = 1.0L;
  for (int k = 0;; ++k) {
    terms.push_back(Node(OpMul, Const(c), ExprNode::CloneAndSubstitute(d.get(), OpVarX, a.get())));
    // Leaving before the next differentiation avoids the derivative of order n + 1, which is not
    // needed and whose absence would make the record fail.
    if (k == n) break;
    // c runs through 1, 1, 1/2, 1/6 and so on, that is 1/k! for the term of order k.
    c /= static_cast<long double>(k + 1);
    d = Derivative(d.get(), OpVarX);
    if (d == nullptr) return false;
  }
  // Nested form: t0 + (X - a)(t1 + (X - a)(... + (X - a) tn)).
  ExprPtr poly = std::move(terms.back());
  // Works from the highest term inwards to t0. With n = 2 the first pass gives t1 + (X - a) t2 and
  // the second wraps that with t0; with n = 0 the loop does not run and the constant f(a) remains.
  for (int k = n - 1; k >= 0; --k) {
    ExprPtr shift = Node(OpSub, Leaf(OpVarX), Copy(a.get()));
    poly = Node(OpAdd, std::move(terms[static_cast<std::size_t>(k)]), Node(OpMul, std::move(shift), std::move(poly)));
  }
  r.tree[TreeX] = Leaf(OpVarX);
  r.tree[TreeY] = std::move(poly);
  Interp().Prepare(r.tree[TreeY].get());
  // The number is kept beside the trees. If a has no value at present, the previous number stays
  // and the record is still accepted.
  if (Interp().Evaluate(a.get())) r.realParam = a->value.re;
  BuildDerivatives(i);
  BuildNormalTrees(i);
  MakeDescription(i);
  return true;
}

// ------------------------------------------------------------ tangent line

void TPlot11Win::AddTangentLineRecord(std::int16_t parent, const std::string& a) {
  if (!IsValidIndex(parent)) return;
  // Gives kind 203 in a 2D window and 304 in a 3D one.
  const std::uint16_t lineKind = static_cast<std::uint16_t>(101 * Space().Dimension() + 1);
  const std::int16_t i = AppendFromParent(*this, lineKind, parent, kCodeTangentLine, a, true);
  if (i < 0) return;
  ExmpRec& r = Example(i);
  tool::TaylorDegree(r) = 1;
  const int d = Space().Dimension();
  // The line's parameter runs from -5 to 5 in 2D (4 * 2 - 13 = -5) and from -1 to 1 in 3D (4 * 3 -
  // 13 = -1).
  r.domainLow.x = static_cast<long double>(4 * d - 13);
  r.domainHigh.x = static_cast<long double>(13 - 4 * d);
  r.lockInterval = 0;
  FinishToolRecord(*this, i, &TPlot11Win::RecomputeTangentLine);
}

// Builds each coordinate as slope * T + value, so that T = 0 is the point of contact. For y = X^2
// at a = 3 the line is (1 * T + 3, 6 * T + 9).
bool TPlot11Win::RecomputeTangentLine(std::int16_t i) {
  const ExmpRec* parent = nullptr;
  ExprPtr a = ParentAndValue(*this, i, parent);
  if (a == nullptr) return false;
  ExmpRec& r = Example(i);
  const ExmpRec& p = *parent;
  // An explicit curve y = f(x) is the curve (T, f(T)).
  const bool explicitParent = kind::IsGraph(p.kind);
  const int n = Space().Dimension() == 3 ? 3 : 2;
  std::array<ExprPtr, 3> line;
  for (int c = 0; c < n; ++c) {
    const auto k = static_cast<std::size_t>(c);
    ExprPtr value;
    ExprPtr slope;
    if (explicitParent) {
      const std::uint16_t letter = OpVarX;
      if (c == 0) {
        value = Copy(a.get());
        slope = Const(1);
      } else {
        const ExprNode* f = p.tree[TreeY].get();
        if (f == nullptr) return false;
        // A graph is differentiated here by X, whereas the other curves use the derivative trees
        // already stored with the parent, which must therefore have been built before.
        ExprPtr df = Derivative(f, letter);
        if (df == nullptr) return false;
        value = ExprNode::CloneAndSubstitute(f, letter, a.get());
        slope = ExprNode::CloneAndSubstitute(df.get(), letter, a.get());
      }
    } else {
      // At the parent's own letter; the line runs over t.
      const ExprNode* x = p.tree[k].get();
      const ExprNode* dx = p.tree[TreeDx + k].get();
      if (x == nullptr || dx == nullptr) return false;
      // The value of a goes in before the line's own T is attached. With a parent that also uses T
      // as its letter, the reverse order would replace the line's parameter too.
      value = ExprNode::CloneAndSubstitute(x, CurveParameterCode(p), a.get());
      slope = ExprNode::CloneAndSubstitute(dx, CurveParameterCode(p), a.get());
    }
    line[k] = Node(OpAdd, Node(OpMul, std::move(slope), Leaf(OpVarT)), std::move(value));
  }
  // In 2D the third entry is empty, so this also removes any third tree the record had.
  for (int c = 0; c < 3; ++c) r.tree[static_cast<std::size_t>(c)] = std::move(line[static_cast<std::size_t>(c)]);
  for (int c = 0; c < n; ++c) Interp().Prepare(r.tree[static_cast<std::size_t>(c)].get());
  if (Interp().Evaluate(a.get())) r.realParam = a->value.re;
  PrepareExample(i);
  BuildDerivatives(i);
  BuildNormalTrees(i);
  MakeDescription(i);
  return true;
}

// ------------------------------------------------------------ marked point

void TPlot11Win::AddMarkedPointRecord(std::int16_t parent, const std::string& a) {
  if (!IsValidIndex(parent)) return;
  // Gives kind 209 in a 2D window and 309 in a 3D one.
  const auto pointKind = static_cast<std::uint16_t>(100 * Space().Dimension() + 9);
  const std::int16_t i = AppendFromParent(*this, pointKind, parent, kCodeMarkedPoint, a, true);
  if (i < 0) return;
  ExmpRec& r = Example(i);
  // Replaces the pen width that came over from the parent with the window's current example width.
  r.pen.b = static_cast<std::uint16_t>(Pens().ExampleWidth());
  FinishToolRecord(*this, i, &TPlot11Win::RecomputeMarkedPoint);
}

// Puts the tree of a in place of the parameter letter in each of the parent's coordinates. A graph
// has no formula for its first coordinate, so a itself serves: y = X^2 at a = 3 gives the trees 3
// and 3^2.
bool TPlot11Win::RecomputeMarkedPoint(std::int16_t i) {
  const ExmpRec* parent = nullptr;
  ExprPtr a = ParentAndValue(*this, i, parent);
  if (a == nullptr) return false;
  ExmpRec& r = Example(i);
  const ExmpRec& p = *parent;
  const bool explicitParent = kind::IsGraph(p.kind);
  const std::uint16_t letter = CurveParameterCode(p);
  const int n = Space().Dimension() == 3 ? 3 : 2;
  std::array<ExprPtr, 3> point;
  for (int c = 0; c < n; ++c) {
    const auto k = static_cast<std::size_t>(c);
    const ExprNode* source = explicitParent && c == 0 ? nullptr : p.tree[k].get();
    if (source == nullptr && !(explicitParent && c == 0)) return false;
    point[k] = explicitParent && c == 0 ? Copy(a.get()) : ExprNode::CloneAndSubstitute(source, letter, a.get());
    // Only the coordinate texts are overwritten. The fourth text holds the value the point was
    // taken at and has to survive for the next recompute.
    r.SetText(c, p.text[k]);
  }
  // For a graph the first coordinate is the value itself, so its text takes the place of the one
  // just copied from the parent.
  if (explicitParent) r.SetText(TextX, tool::ValueText(r));
  for (int c = 0; c < 3; ++c) {
    const auto k = static_cast<std::size_t>(c);
    r.tree[k] = std::move(point[k]);
    Interp().Prepare(r.tree[k].get());
  }
  MakeDescription(i);
  return true;
}

// ------------------------------------------------------------ trajectories

void TPlot11Win::CopyTraceFields(const DefRec& start, ExmpRec& r, std::int16_t parent, long double t) const {
  // Start kinds above FormulaKindOffset carry formulas, the others plain numbers. Either way the
  // first four texts become x, y, z and start time, in the order TraceToTarget reads them back.
  // Numbers go through ExactNumberText so that the text loses no digits.
  if (start.kind <= DefRec::FormulaKindOffset) {
    const long double values[4] = {start.at.x, start.at.y, start.at.z, start.tFrom};
    for (int k = 0; k < 4; ++k) r.SetText(k, ExactNumberText(values[k]));
  } else {
    for (int k = 0; k < 4; ++k) r.SetText(k, start.hasTexts ? start.text[static_cast<std::size_t>(k)] : "0");
  }
  r.parentA = parent;
  r.parentB = -1;
  tool::StartPoint(r) = start.at;
  tool::TargetTime(r) = t;
  tool::StartTime(r) = start.tFrom;
  // The kind is stored with its offset still on it, since TraceToTarget tells a formula start from
  // a numeric one by that alone.
  tool::StartKind(r) = start.kind;
  tool::StartMethod(r) = static_cast<std::uint16_t>(start.selector);
  tool::StartParameter(r) = static_cast<std::uint16_t>(start.paramSlot);
}

namespace {

// The trajectory of record i traced from its stored start to its target
// time; false when a formula start does not evaluate.
bool TraceToTarget(TPlot11Win& w, ExmpRec& r, LdPoint3& p) {
  LdPoint3 at = tool::StartPoint(r);
  long double t0 = tool::StartTime(r);
  // Formula starts are evaluated afresh on each call, so the start follows the parameters its
  // texts mention. The stored numbers serve only for numeric starts.
  if (tool::StartKind(r) > DefRec::FormulaKindOffset) {
    long double v[4] = {0, 0, 0, 0};
    for (int k = 0; k < 4; ++k) {
      // A 2D window has no z text to evaluate; z stays 0.
      if (k == 2 && w.Space().Dimension() != 3) continue;
      if (w.EvalConstant(r.text[static_cast<std::size_t>(k)], v[k]) != 0) return false;
    }
    at = {v[0], v[1], v[2]};
    t0 = v[3];
  }
  DefRec d;
  // The tracer gets the plain kind without the formula offset, because the formulas have been
  // turned into numbers by now.
  d.Init(static_cast<std::uint16_t>(tool::StartKind(r) > DefRec::FormulaKindOffset ? tool::StartKind(r) - DefRec::FormulaKindOffset
                                                                             : tool::StartKind(r)),
         0, 1, 2, static_cast<std::int16_t>(tool::StartMethod(r)), 0, 0);
  d.at = at;
  d.tFrom = t0;
  d.tTo = tool::TargetTime(r);
  // The variables are saved and restored around the trace, so that values it sets on the way do
  // not replace the user's parameters.
  w.Interp().SaveVariables();
  w.TraceFromPoint(r.parentA, d, p);
  w.Interp().RestoreVariables();
  return true;
}

}  // namespace

void TPlot11Win::AddTrajPointRecord(std::int16_t parent, const DefRec& start, long double t) {
  if (!IsValidIndex(parent)) return;
  const std::int16_t i = AppendBlank(*this, static_cast<std::uint16_t>(100 * Space().Dimension() + 9));
  if (i < 0) return;
  ExmpRec& r = Example(i);
  CopyTraceFields(start, r, parent, t);
  r.derivation = kCodeTrajPoint;
  r.pen.b = static_cast<std::uint16_t>(Pens().ExampleWidth());
  FinishToolRecord(*this, i, &TPlot11Win::RecomputeTrajPoint);
}

// Traces the trajectory again from its start and stores the end point as constants. The trees
// therefore hold no link to the parent or the parameters, and a change in either shows only after
// another recompute.
bool TPlot11Win::RecomputeTrajPoint(std::int16_t i) {
  if (!IsValidIndex(i)) return false;
  ExmpRec& r = Example(i);
  if (!ParentStandsBefore(r, i)) return false;
  LdPoint3 p{};
  if (!TraceToTarget(*this, r, p)) return false;
  r.tree[TreeX] = Const(p.x);
  r.tree[TreeY] = Const(p.y);
  r.tree[TreeZ] = Const(p.z);
  MakeDescription(i);
  return true;
}

// Sets only the range of T; the line p + T * velocity itself comes from RecomputeTrajVector, which
// leaves this range alone. Any code other than kCodeTrajVector gets the two-sided range of a
// tangent line.
void TPlot11Win::AddTrajVectorRecord(std::int16_t parent, const DefRec& start, long double t, long double length,
                                     long double speed, std::uint16_t code) {
  if (!IsValidIndex(parent)) return;
  const std::int16_t i = AppendBlank(*this, static_cast<std::uint16_t>(101 * Space().Dimension() + 1));
  if (i < 0) return;
  ExmpRec& r = Example(i);
  CopyTraceFields(start, r, parent, t);
  r.derivation = code;
  if (code == kCodeTrajVector) {
    long double hi = 1.0L;
    // The length drawn is speed times the range of T, so a length of 2 at speed 4 needs T from 0
    // to 0.5. When either is practically zero, the range stays 0 to 1.
    if (length > kTinyLength && speed > kTinySpeed) hi = length / speed;
    r.domainLow.x = 0.0L;
    r.domainHigh.x = hi;
    r.tableHigh = hi;
    // The vector ends in an arrowhead.
    exmp::UpperArrow(r) = 1;
  } else {
    long double hi = 2.0L;
    if (speed > kTinySpeed) {
      const LdRect& box = View().Limits();
      LdPoint3 diagonal{box.xmax - box.xmin, box.ymax - box.ymin, 0.0L};
      if (Space().Dimension() == 3) {
        const LdPoint3& low = View3().BoxMin();
        const LdPoint3& high = View3().BoxMax();
        diagonal = {high.x - low.x, high.y - low.y, high.z - low.z};
      }
      // The share applies to each side of the point. In a view 6 by 8 the diagonal is 10; at speed
      // 2, hi is 0.35 * 10 / 2 = 1.75, and the line reaches 3.5 units each way.
      hi = kLineShare * std::sqrt(LdPoint3::Dot(diagonal, diagonal)) / speed;
    }
    r.domainLow.x = -hi;
    r.domainHigh.x = hi;
  }
  FinishToolRecord(*this, i, &TPlot11Win::RecomputeTrajVector);
}

// Finds the point by tracing, then evaluates the parent's own trees there to get the velocity.
// With the point (1, 2) and the velocity (3, -1) the trees are 3 * T + 1 and -1 * T + 2.
bool TPlot11Win::RecomputeTrajVector(std::int16_t i) {
  if (!IsValidIndex(i)) return false;
  ExmpRec& r = Example(i);
  if (!ParentStandsBefore(r, i)) return false;
  LdPoint3 p{};
  if (!TraceToTarget(*this, r, p)) return false;
  ExmpRec& parent = Example(r.parentA);
  const int n = Space().Dimension() == 3 ? 3 : 2;
  LdPoint3 f{};
  Interp().SaveVariables();
  // TraceToTarget has put the variables back, so the point reached and its time must be set again
  // before the parent's trees are evaluated.
  SetPointVariables(p);
  Interp().SetVariable(VarTable::SlotT, tool::TargetTime(r));
  bool ok = true;
  long double* out[3] = {&f.x, &f.y, &f.z};
  for (int c = 0; c < n && ok; ++c) {
    ExprNode* tree = parent.tree[static_cast<std::size_t>(c)].get();
    ok = tree != nullptr && Interp().Evaluate(tree);
    if (ok) *out[c] = tree->value.re;
  }
  // Restoring comes before the test of `ok`, so a failed evaluation does not leave the
  // trajectory's point in the variables either.
  Interp().RestoreVariables();
  if (!ok) return false;
  const long double pc[3] = {p.x, p.y, p.z};
  for (int c = 0; c < 3; ++c) {
    const auto k = static_cast<std::size_t>(c);
    r.tree[k] = c < n ? Node(OpAdd, Node(OpMul, Const(*out[c]), Leaf(OpVarT)), Const(pc[c])) : Const(0);
    Interp().Prepare(r.tree[k].get());
  }
  BuildDerivatives(i);
  BuildNormalTrees(i);
  MakeDescription(i);
  return true;
}

// ------------------------------------------------------------ tangent plane

void TPlot11Win::AddTangentPlaneRecord(std::int16_t parent, long double k, long double m, std::int16_t slot1,
                                       std::int16_t slot2) {
  if (!IsValidIndex(parent)) return;
  // A parameter slot takes precedence over the number passed in, so the stored point starts at the
  // parameter's present value.
  if (slot1 > 0) k = Interp().GetVariable(slot1);
  if (slot2 > 0) m = Interp().GetVariable(slot2);
  if (!AddItem(kind::Plane, -1.0L, 1.0L)) return;
  const std::int16_t i = Inventory().LastUsed();
  ExmpRec& r = Example(i);
  TangentPlaneFields(r).At() = {k, m, 0.0L};
  r.parentA = parent;
  r.parentB = -1;
  r.derivation = kCodeTangentPlane;
  r.domainLow = {-1.0L, -1.0L};
  r.domainHigh = {1.0L, 1.0L};
  // Slot 0 gives the letter base itself, which TakeAtTangentPoint reads as a fixed point; a real
  // slot gives a code above it.
  TangentPlaneFields(r).LetterU() = static_cast<std::int16_t>(slot1 + TangentPlaneFields<ExmpRec>::kLetterBase);
  TangentPlaneFields(r).LetterV() = static_cast<std::int16_t>(slot2 + TangentPlaneFields<ExmpRec>::kLetterBase);
  r.SetText(TextFifth, "2.0");
  // The pen moves on only for a plane that was kept, so a refused one uses up no line style.
  if (FinishToolRecord(*this, i, &TPlot11Win::RecomputeTangentPlane)) Pens().AdvanceLine();
}

namespace {

// The normal and a point of a surface as trees in its two parameters (u, v),
// and which letters those are; false when a tree is missing or has no
// derivative.
struct SurfaceFrame {
  // The normal is not scaled to length 1. The default letters T and U are those of a parametric
  // surface, and ParametricFrame relies on them without setting them.
  std::array<ExprPtr, 3> normal;
  std::array<ExprPtr, 3> point;
  std::uint16_t u = OpVarT;
  std::uint16_t v = OpVarU;
};

// z = f(x, y): the normal (f_x, f_y, -1).
bool GraphFrame(TPlot11Win& w, const ExmpRec& s, SurfaceFrame& out) {
  out.u = OpVarX;
  out.v = OpVarY;
  const ExprNode* f = s.tree[TreeZ].get();
  if (f == nullptr) return false;
  // For z = X^2 + Y^2 at (1, 2) the normal comes out as (2, 4, -1).
  out.normal[0] = w.Derivative(f, OpVarX);
  out.normal[1] = w.Derivative(f, OpVarY);
  if (out.normal[0] == nullptr || out.normal[1] == nullptr) return false;
  out.normal[2] = Const(-1);
  out.point = {Leaf(OpVarX), Leaf(OpVarY), Copy(f)};
  return true;
}

// The surface (R cos T, R sin T, f): its normal r_R x r_T is
// (sin T f_T - R cos T f_R, -(cos T f_T + R sin T f_R), R).
bool CylindricalFrame(TPlot11Win& w, const ExmpRec& s, SurfaceFrame& out) {
  // The order of the letters decides what the stored point means: its first number is the radius R
  // and its second the angle T.
  out.u = OpVarR;
  out.v = OpVarT;
  const ExprNode* f = s.tree[TreeZ].get();
  if (f == nullptr) return false;
  ExprPtr fr = w.Derivative(f, OpVarR);
  ExprPtr ft = w.Derivative(f, OpVarT);
  if (fr == nullptr || ft == nullptr) return false;
  // Each call makes a new tree, because a node owns its children and one tree cannot hang in two
  // places.
  auto sinT = [] { return Fn(OpSin, Leaf(OpVarT)); };
  auto cosT = [] { return Fn(OpCos, Leaf(OpVarT)); };
  out.normal[0] = Node(OpSub, Node(OpMul, sinT(), Copy(ft.get())),
                       Node(OpMul, cosT(), Node(OpMul, Copy(fr.get()), Leaf(OpVarR))));
  out.normal[1] = Node(OpSub, Const(0),
                       Node(OpAdd, Node(OpMul, cosT(), Copy(ft.get())),
                            Node(OpMul, sinT(), Node(OpMul, Copy(fr.get()), Leaf(OpVarR)))));
  out.normal[2] = Leaf(OpVarR);
  out.point = {Node(OpMul, Leaf(OpVarR), cosT()), Node(OpMul, Leaf(OpVarR), sinT()), Copy(f)};
  return true;
}

// (x, y, z)(t, u): the normal r_t x r_u.
bool ParametricFrame(TPlot11Win& w, const ExmpRec& s, SurfaceFrame& out) {
  std::array<ExprPtr, 3> dt;
  std::array<ExprPtr, 3> du;
  for (std::size_t c = 0; c < 3; ++c) {
    const ExprNode* x = s.tree[c].get();
    if (x == nullptr) return false;
    dt[c] = w.Derivative(x, OpVarT);
    du[c] = w.Derivative(x, OpVarU);
    if (dt[c] == nullptr || du[c] == nullptr) return false;
    out.point[c] = Copy(x);
  }
  for (std::size_t c = 0; c < 3; ++c) {
    // j and k follow c in cyclic order, which gives the cross product its signs: for c = 0 they
    // are 1 and 2, so the entry is y_t * z_u - z_t * y_u.
    const std::size_t j = (c + 1) % 3;
    const std::size_t k = (j + 1) % 3;
    out.normal[c] = Node(OpSub, Node(OpMul, Copy(dt[j].get()), Copy(du[k].get())),
                         Node(OpMul, Copy(dt[k].get()), Copy(du[j].get())));
  }
  return true;
}

// The frame's trees taken at the tangent plane's point: at its numbers, or
// at the parameters it follows.
void TakeAtTangentPoint(TPlot11Win& w, ExmpRec& r, SurfaceFrame& frame) {
  const bool fixed = TangentPlaneFields(r).LetterU() <= TangentPlaneFields<ExmpRec>::kLetterBase;
  for (auto* trees : {&frame.normal, &frame.point}) {
    for (ExprPtr& t : *trees) {
      if (fixed) {
        ExprNode::ReplaceCodeByConstant(t.get(), frame.u, TangentPlaneFields(r).At().x);
        ExprNode::ReplaceCodeByConstant(t.get(), frame.v, TangentPlaneFields(r).At().y);
        // With both letters replaced by numbers the tree can often be reduced. It is simplified
        // only after a successful evaluation and otherwise stays in full.
        if (w.Interp().Evaluate(t.get())) w.Interp().Simplify(t.get());
      } else {
        // Both at once, so that a letter equal to the other variable is not renamed twice.
        constexpr std::uint16_t kScratch = 0xFFF0;
        // Suppose the frame uses X and Y and the parameters are Y and X. Renaming X to Y directly
        // and then Y to X would turn both into X; by way of the scratch code they change places
        // correctly. The scratch code must not occur in any tree.
        ExprNode::ReplaceVariable(t.get(), frame.u, kScratch);
        ExprNode::ReplaceVariable(t.get(), frame.v, static_cast<std::uint16_t>(TangentPlaneFields(r).LetterV()));
        ExprNode::ReplaceVariable(t.get(), kScratch, static_cast<std::uint16_t>(TangentPlaneFields(r).LetterU()));
      }
      w.Interp().Prepare(t.get());
    }
  }
}

}  // namespace

// Builds the normal and the point for the surface's form, then fixes both at the tangent point.
// The record's trees are written last, so a surface without the needed derivatives leaves them
// unchanged.
bool TPlot11Win::RecomputeTangentPlane(std::int16_t i) {
  if (!IsValidIndex(i) || !TangentPlaneFields<ExmpRec>::Serves(Example(i).kind)) return false;
  ExmpRec& r = Example(i);
  const std::int16_t parent = r.parentA;
  if (parent < 0 || parent >= i) return false;
  const ExmpRec& s = Example(parent);
  SurfaceFrame frame;
  const kind::SurfaceForm form = kind::KindRowOf(s.kind).surface;
  // Every form other than explicit and cylindrical is treated as parametric, so a new surface form
  // with its own letters needs a branch here.
  const bool built = form == kind::SurfaceForm::Explicit      ? GraphFrame(*this, s, frame)
                     : form == kind::SurfaceForm::Cylindrical ? CylindricalFrame(*this, s, frame)
                                                              : ParametricFrame(*this, s, frame);
  if (!built) return false;
  TakeAtTangentPoint(*this, r, frame);
  for (std::size_t c = 0; c < 3; ++c) {
    // A plane uses its tree slots in its own way: the first three hold the normal, and those from
    // TreeDx on hold the point rather than derivatives. BuildKindTrees runs afterwards, once both
    // are in place.
    r.tree[c] = std::move(frame.normal[c]);
    r.tree[TreeDx + c] = std::move(frame.point[c]);
  }
  BuildKindTrees(i);
  MakeDescription(i);
  return true;
}

// ------------------------------------------------------------ point list

namespace {

// The numbers of a list text: a run of digits, '-' and '.' is a number when
// it has at most one '.' and a '-' only in front; other runs are skipped.
std::vector<long double> ScanNumberList(const std::string& text, std::size_t limit) {
  // For example "1, -2.5; 3-4 .5" gives 1, -2.5 and 0.5, with "3-4" skipped. An 'e' is a separator
  // like any other character, so "1e5" gives the two numbers 1 and 5.
  std::vector<long double> out;
  auto isPart = [](char c) { return (c >= '0' && c <= '9') || c == '-' || c == '.'; };
  std::size_t at = 0;
  while (at < text.size() && out.size() < limit) {
    if (!isPart(text[at])) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && isPart(text[end])) ++end;
    const std::string token = text.substr(at, end - at);
    // Moves on before the token is judged, so that skipping a bad one cannot loop on it forever.
    at = end;
    const auto dots = std::count(token.begin(), token.end(), '.');
    // The search starts at the second character, which leaves a leading minus allowed.
    const bool minusInside = token.find('-', 1) != std::string::npos;
    const bool hasDigit = token.find_first_of("0123456789") != std::string::npos;
    if (dots > 1 || minusInside || !hasDigit) continue;
    out.push_back(std::strtold(token.c_str(), nullptr));
  }
  return out;
}

}  // namespace

// Draws nothing itself: it refills the record from its list text and its parent. Domain, kind,
// parameter slot, curve form and trees are copies, so it has to run again after the parent
// changes.
bool TPlot11Win::DrawPointList(std::int16_t i) {
  if (!IsValidIndex(i) || !ListFields<ExmpRec>::Serves(Example(i).kind)) return false;
  ExmpRec& r = Example(i);
  const std::int16_t parent = r.parentA;
  if (parent < 0 || parent >= i) return false;
  ExmpRec& p = Example(parent);
  // The record holds at most ListValues numbers; the rest of the text is ignored.
  const std::vector<long double> numbers = ScanNumberList(r.text[TextFourth], ExmpRec::ListValues);
  // The array has its full fixed size, padded with zeros; listCount tells how many entries are
  // real, which is the only way to tell a listed 0 from padding.
  r.values.assign(ExmpRec::ListValues, 0.0L);
  std::copy(numbers.begin(), numbers.end(), r.values.begin());
  r.listCount = static_cast<std::uint16_t>(numbers.size());
  // The list object is a view on r, so what is assigned through it lands in the record.
  const ListFields list(r);
  list.Domain() = {p.domainLow.x, p.domainHigh.x, 0.0L};
  list.ParentKind() = static_cast<std::int16_t>(p.kind);
  list.Slot() = static_cast<std::int16_t>(CurveParameterSlot(p));
  list.ParentForm() = exmp::CurveFormByte(p);
  for (std::size_t c = 0; c < 3; ++c) r.tree[c] = Copy(p.tree[c].get());
  MakeDescription(i);
  return true;
}

// ------------------------------------------------------------ the dialogs

std::unique_ptr<TDlg> TPlot11Win::MakePointToolDialog(ToolDialogSlot slot, const KindList& kinds) {
  switch (slot) {
    case ToolDialogSlot::PointList: return std::make_unique<TPtListDlg>(*this, "PTLIST", nullptr, kinds);
    // This dialog takes no list of kinds, so `kinds` has no effect for its slot.
    case ToolDialogSlot::ManyPoints: return std::make_unique<TManyPtDlg>(*this, nullptr);
    case ToolDialogSlot::Distance: return std::make_unique<TDistDlg>(*this, "DIST", nullptr, kinds);
    case ToolDialogSlot::TraceTrajectory: return std::make_unique<TTraceTrajDlg>(*this, "TRACETRAJ", nullptr, kinds);
    default: return nullptr;
  }
}
