#include "tools/TCombineDlg.h"

#include <array>
#include <span>
#include <utility>

#include "platform/Resources.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "tools/TPlot11Win.h"

namespace {

constexpr int kStrCompose = 341;  // "f <-- g"
constexpr int kStrProjection = 347;
constexpr int kStrPerpendicular = 348;
constexpr std::uint16_t kMsgNoRoom = 4;
// Spare variable slots for a simultaneous substitution.
constexpr std::uint16_t kSpareX = OpOverflowVar;
constexpr std::uint16_t kSpareY = OpOverflowVar + 1;

ExprPtr Copy(const ExprPtr& t) { return ExprNode::Clone(t.get()); }
ExprPtr Node(std::uint16_t code, ExprPtr a, ExprPtr b) { return ExprNode::MakeNode(code, std::move(a), std::move(b)); }

// Which of the tree slots 0 to 3 a combination of kind k works on: the
// trees its formulas compile into, for a kind combined tree by tree.
bool UsesSlot(std::uint16_t k, int slot) {
  const kind::KindRow& row = kind::KindRowOf(k);
  return kind::Answers(row, kind::tool::TreeArithmetic) && slot >= 0 && slot < 4 && (row.formulas & (1u << slot)) != 0;
}

// Fields are projected on each other instead of divided.
bool IsField(std::uint16_t k) { return kind::Answers(kind::KindRowOf(k), kind::tool::LineField); }
bool IsMap(std::uint16_t k) {
  const kind::KindRow& row = kind::KindRowOf(k);
  return row.domain == kind::Domain::Mapping && kind::Answers(row, kind::tool::Combined);
}

// x := a and y := b at once, through the spare slots.
ExprPtr SubstituteXY(const ExprPtr& tree, const ExprPtr& a, const ExprPtr& b) {
  ExprPtr t = Copy(tree);
  ExprNode::RenameCode(t.get(), OpVarX, kSpareX);
  ExprNode::RenameCode(t.get(), OpVarY, kSpareY);
  ExprNode::SubstituteCode(t.get(), kSpareX, a.get());
  ExprNode::SubstituteCode(t.get(), kSpareY, b.get());
  return t;
}

// f(g(x)) of two graphs.
bool ComposeGraphs(ExmpRec& r, const ExmpRec& f, const ExmpRec& g) {
  if (!f.tree[TreeY] || !g.tree[TreeY]) return false;
  r.tree[TreeY] = ExprNode::CloneAndSubstitute(f.tree[TreeY].get(), OpVarX, g.tree[TreeY].get());
  return true;
}

// F(G(z)) of two complex maps.
bool ComposeComplexMaps(ExmpRec& r, const ExmpRec& f, const ExmpRec& g) {
  if (!f.tree[TreeX] || !g.tree[TreeX]) return false;
  r.tree[TreeX] = ExprNode::CloneAndSubstitute(f.tree[TreeX].get(), OpVarZ, g.tree[TreeX].get());
  return true;
}

// (U(u, v), V(u, v)) of g's (u, v): the map's x and y are read at g.
bool ComposeInPlane(ExmpRec& r, const ExmpRec& f, const ExmpRec& g) {
  if (!f.tree[TreeX] || !f.tree[TreeY] || !g.tree[TreeX] || !g.tree[TreeY]) return false;
  r.tree[TreeX] = SubstituteXY(f.tree[TreeX], g.tree[TreeX], g.tree[TreeY]);
  r.tree[TreeY] = SubstituteXY(f.tree[TreeY], g.tree[TreeX], g.tree[TreeY]);
  return true;
}

// A map f of a curve g: the curve it carries g to.
bool ComposeMapOfCurve(ExmpRec& r, const ExmpRec& f, const ExmpRec& g) {
  return IsMap(f.kind) && ComposeInPlane(r, f, g);
}

// How f of g is composed, by the kind of the record made (f's, or the
// curve's for a map of a curve). A curve with a curve form takes the common
// way of its form (two graphs compose, a map carries a parametric curve);
// any other kind composes only by a row of its own.
struct KindComposition {
  std::uint16_t code;
  bool (*compose)(ExmpRec& r, const ExmpRec& f, const ExmpRec& g);
};

constexpr KindComposition kCompositions[] = {
    {kind::ComplexMap, ComposeComplexMaps},
    {kind::PlaneMap, ComposeInPlane},
};

const KindComposition* CompositionOf(std::uint16_t code) {
  static const std::span<const KindComposition> families[] = {kCompositions};
  static const kind::KindIndex<KindComposition> index(families);
  if (const KindComposition* row = index.Find(code)) return row;
  static constexpr KindComposition kGraph{0, ComposeGraphs};
  static constexpr KindComposition kCurve{0, ComposeMapOfCurve};
  switch (kind::KindRowOf(code).curveForm) {
    case kind::CurveForm::Graph: return &kGraph;
    case kind::CurveForm::Parametric: return &kCurve;
    case kind::CurveForm::Polar:
    case kind::CurveForm::None: break;
  }
  return nullptr;
}

bool Composition(ExmpRec& r, const ExmpRec& f, const ExmpRec& g) {
  const KindComposition* row = CompositionOf(r.kind);
  return row != nullptr && row->compose(r, f, g);
}

// s = (f . g) / (g . g); code 150 gives s g, 151 f - s g.
bool Projection(ExmpRec& r, const ExmpRec& f, const ExmpRec& g, int d, bool perpendicular) {
  for (int j = 0; j < d; ++j)
    if (!f.tree[static_cast<std::size_t>(j)] || !g.tree[static_cast<std::size_t>(j)]) return false;
  auto dot = [d](const ExmpRec& a, const ExmpRec& b) {
    ExprPtr sum;
    for (int j = 0; j < d; ++j) {
      ExprPtr term = Node(OpMul, Copy(a.tree[static_cast<std::size_t>(j)]), Copy(b.tree[static_cast<std::size_t>(j)]));
      sum = sum ? Node(OpAdd, std::move(sum), std::move(term)) : std::move(term);
    }
    return sum;
  };
  const ExprPtr s = Node(OpDiv, dot(f, g), dot(g, g));
  for (int j = 0; j < d; ++j) {
    const auto k = static_cast<std::size_t>(j);
    ExprPtr part = Node(OpMul, Copy(s), Copy(g.tree[k]));
    r.tree[k] = perpendicular ? Node(OpSub, Copy(f.tree[k]), std::move(part)) : std::move(part);
  }
  return true;
}

bool Cross(ExmpRec& r, const ExmpRec& f, const ExmpRec& g) {
  for (int j = 0; j < 3; ++j)
    if (!f.tree[static_cast<std::size_t>(j)] || !g.tree[static_cast<std::size_t>(j)]) return false;
  std::array<ExprPtr, 3> out;
  ExprNode::MakeCrossProduct(out, {f.tree[0].get(), f.tree[1].get(), f.tree[2].get()},
                             {g.tree[0].get(), g.tree[1].get(), g.tree[2].get()});
  for (int j = 0; j < 3; ++j) r.tree[static_cast<std::size_t>(j)] = std::move(out[static_cast<std::size_t>(j)]);
  return true;
}

bool Arithmetic(ExmpRec& r, const ExmpRec& f, const ExmpRec& g, std::uint16_t code) {
  bool any = false;
  for (int s = 0; s < 4; ++s) {
    if (!UsesSlot(r.kind, s)) continue;
    const auto k = static_cast<std::size_t>(s);
    if (!f.tree[k] || !g.tree[k]) return false;
    r.tree[k] = Node(code, Copy(f.tree[k]), Copy(g.tree[k]));
    any = true;
  }
  return any;
}

}  // namespace

TCombineDlg::TCombineDlg(TPlot11Win& window, std::string templateName, DlgPosition* remembered, const KindList& kinds)
    : T2ComboDlg(window, std::move(templateName), remembered, kinds, kinds), Plot(window) {
  AcceptPolynomial = true;
  AcceptDerived = true;
}

bool TCombineDlg::Composes(std::uint16_t code) { return CompositionOf(code) != nullptr; }

bool TCombineDlg::IsCombinationCode(std::uint16_t code) {
  switch (code) {
    case kCodeProduct:
    case kCodeSum:
    case kCodeDifference:
    case kCodeQuotient:
    case kCodePower:
    case kCodeCross:
    case kCodeProjection:
    case kCodePerpendicular:
    case kCodeNode175:
    case kCodeCompose: return true;
    default: return false;
  }
}

std::int16_t TCombineDlg::AddCombination(TPlot11Win& w, std::uint16_t code, std::int16_t f, std::int16_t g) {
  if (!w.IsValidIndex(f) || !w.IsValidIndex(g)) return -1;
  if (!w.Inventory().HasRoom()) {
    w.MessageById(kMsgNoRoom);
    return -1;
  }
  const std::uint16_t kf = w.Example(f).kind;
  const std::uint16_t kg = w.Example(g).kind;
  // A map of a curve is the curve it carries g to.
  const bool mapOfCurve = kind::Answers(kind::KindRowOf(kg), kind::tool::MappedCurve) && IsMap(kf);
  const std::int16_t base = code == kCodeCompose && mapOfCurve ? g : f;
  const std::int16_t i = w.Inventory().Append();
  ExmpRec& r = w.Example(i);
  r.InitCopy(w.Example(base), true);
  r.FreeDefList();
  if (kind::IsGraph(r.kind)) {
    r.ClearMarks();
    const ExmpRec& rg = w.Example(g);
    exmp::LockByte(r) = rg.lockInterval;
    r.domainLow = rg.domainLow;
    r.domainHigh = rg.domainHigh;
  }
  r.parentA = f;
  r.parentB = g;
  r.derivation = code;
  if (!RecomputeCombination(w, i)) {
    w.DropLastExample();
    return -1;
  }
  w.AddEquationCaption(i);
  if (w.Space().Dimension() >= 3) {
    r.boxLowInit = r.boxLow;
    r.boxHighInit = r.boxHigh;
  }
  w.Document().SetModified(true);
  w.RefreshToolDialogs(true);
  w.Repaint(1);
  w.Activate();
  return i;
}

bool TCombineDlg::RecomputeCombination(TPlotWin& w, std::int16_t i) {
  if (!w.IsValidIndex(i)) return false;
  ExmpRec& r = w.Example(i);
  const std::int16_t f = r.parentA;
  const std::int16_t g = r.parentB;
  // A parent must stand before the record: a damaged document can name the
  // record itself, whose trees are about to be replaced.
  if (f < 0 || f >= i || g < 0 || g >= i) return false;
  const ExmpRec& rf = w.Example(f);
  const ExmpRec& rg = w.Example(g);
  const std::uint16_t code = r.derivation;
  std::array<ExprPtr, 4> kept;
  for (int s = 0; s < 4; ++s) kept[static_cast<std::size_t>(s)] = std::move(r.tree[static_cast<std::size_t>(s)]);
  bool ok = false;
  if (code == kCodeProjection || code == kCodePerpendicular)
    ok = Projection(r, rf, rg, w.Space().Dimension() >= 3 ? 3 : 2, code == kCodePerpendicular);
  else if (code == kCodeCross)
    ok = Cross(r, rf, rg);
  else if (code == kCodeCompose)
    ok = Composition(r, rf, rg);
  else
    ok = Arithmetic(r, rf, rg, code);
  if (!ok) {
    for (int s = 0; s < 4; ++s) r.tree[static_cast<std::size_t>(s)] = std::move(kept[static_cast<std::size_t>(s)]);
    return false;
  }
  // The slots the combination did not touch keep what the record had.
  for (int s = 0; s < 4; ++s)
    if (!r.tree[static_cast<std::size_t>(s)])
      r.tree[static_cast<std::size_t>(s)] = std::move(kept[static_cast<std::size_t>(s)]);
  if (kind::IsGraph(r.kind)) {
    ExplicitFields(r).Polynomial() = 0;
    if (!r.tree[TreeX]) r.tree[TreeX] = ExprNode::MakeLeaf(OpVarX);
  }
  // A curve's trees are Cartesian already (its polar option was read).
  if (kind::KindRowOf(r.kind).curveForm != kind::CurveForm::None) exmp::ClearPolar(r);
  w.PrepareExample(i);
  w.BuildDerivatives(i);
  if (kind::IsPlaneCurve(r.kind)) w.BuildNormalTrees(i);
  w.MakeDescription(i);
  return true;
}

// ------------------------------------------------------------ the dialog

void TCombineDlg::SetupWindow() {
  T2ComboDlg::SetupWindow();
  SetText(kCmCompose, Plot.Space().Dimension() < 3 ? platform::LoadString(kStrCompose) : std::string("f X g"));
  UpdateButtons();
}

bool TCombineDlg::BothFields() const {
  return ChosenPosition() >= 0 && ChosenPosition2 >= 0 && ChosenKind() == ChosenKind2 && IsField(ChosenKind());
}

void TCombineDlg::UpdateButtons() {
  if (!IsCreated()) return;
  if (BothFields()) {
    SetText(kCmQuotient, "f " + platform::LoadString(kStrProjection) + " g");
    SetText(kCmPower, "f " + platform::LoadString(kStrPerpendicular) + " g");
  } else {
    SetText(kCmQuotient, "f / g");
    SetText(kCmPower, "f ^ g");
  }
  const bool chosen = ChosenPosition() >= 0 && ChosenPosition2 >= 0;
  const std::uint16_t kf = ChosenKind();
  const std::uint16_t kg = ChosenKind2;
  const bool same = chosen && kf == kg;
  for (int id : {kCmSum, kCmDifference, kCmProduct}) EnableControl(id, same);
  const bool divides = same && kind::Answers(kind::KindRowOf(kf), kind::tool::Divided);
  EnableControl(kCmQuotient, divides);
  EnableControl(kCmPower, divides);
  // f of g: two records of a kind that composes, or a mapping of a curve
  // it carries.
  const bool composes = chosen && kind::Answers(kind::KindRowOf(kf), kind::tool::Composed) &&
                        (kf == kg || (IsMap(kf) && kind::Answers(kind::KindRowOf(kg), kind::tool::MappedCurve)));
  EnableControl(kCmCompose, composes);
}

void TCombineDlg::Command(int id) {
  if (ChosenPosition() < 0 || ChosenPosition2 < 0) return;
  if (!IsControlEnabled(id)) return;
  const bool field = IsField(ChosenKind());
  // Two fields or sequences of space multiply as vectors.
  const bool space = kind::KindRowOf(ChosenKind()).domain == kind::Domain::Space;
  std::uint16_t code = 0;
  switch (id) {
    case kCmSum: code = kCodeSum; break;
    case kCmDifference: code = kCodeDifference; break;
    case kCmProduct: code = kCodeProduct; break;
    case kCmQuotient: code = field ? kCodeProjection : kCodeQuotient; break;
    case kCmPower: code = field ? kCodePerpendicular : kCodePower; break;
    case kCmCompose: code = space ? kCodeCross : kCodeCompose; break;
    default: return;
  }
  AddCombination(Plot, code, ChosenRecord(), ChosenRecord2());
}
