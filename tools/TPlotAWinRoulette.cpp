// Roulettes (kind 207, drawn by the cycloid renderer: a circle rolling
// along the source curve) and evolutes (the locus of the source's centres
// of curvature, a parametric curve built symbolically).
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "tools/TPlotAWin.h"
#include "tools/ToolFields.h"

namespace {

// Appends roulette and evolute records derived from an existing curve and rebuilds them from it.
// Each Add method appends a record, stores the link to its source and hands over to the matching
// Recompute method, which refills the trees; if that fails, the new record is dropped again. The
// Recompute methods find the source through the record's own link, so the link must be stored
// first.
constexpr std::uint16_t kFailed = 1;

// A source must stand before the record built from it, which rules out self-reference and cycles:
// record 3 may use 0, 1 or 2, but not 3, 4 or a parent of -1.
bool ValidSource(const TPlotAWin& w, std::int16_t i) {
  if (!w.IsValidIndex(i)) return false;
  const std::int16_t s = w.Example(i).parentA;
  return s >= 0 && s < i;
}

}  // namespace

std::uint16_t TPlotAWin::AddRouletteRecord(std::int16_t source, bool left, long double min, long double start,
                                           long double max, long double radius, long double arm) {
  if (!IsValidIndex(source)) return kFailed;
  if (!HasRoom(false) || !AddItem(kind::Cycloid, min, max)) return kNoRoom;
  const std::int16_t i = Inventory().LastUsed();
  ExmpRec& r = Example(i);
  r.derivation = kCodeRoulette;
  r.parentA = source;
  r.parentB = -1;
  tool::SourceKind(r) = static_cast<std::int16_t>(Example(source).kind);
  // The roulette's settings, where the cycloid entry dialog keeps them.
  CycloidFields(r).RollsLeft() = left ? 1 : 0;
  exmp::FirstValue(r) = start;
  exmp::SecondValue(r) = radius;
  exmp::ThirdValue(r) = arm;
  // The reciprocal of the radius, then the arm measured in radii: radius 2 with arm 3 gives 0.5
  // and 1.5.
  CycloidFields(r).Ratios() = LdPoint3{1.0L / radius, arm / radius, 0.0L};
  r.realParam = start;  // the description shows the start from here
  if (!RecomputeRoulette(i)) {
    DropLastExample();
    return kFailed;
  }
  FinishAppended(i);
  return 0;
}

bool TPlotAWin::RecomputeRoulette(std::int16_t i) {
  if (!ValidSource(*this, i)) return false;
  ExmpRec& r = Example(i);
  const ExmpRec& src = Example(r.parentA);
  const bool explicitSource = kind::IsGraph(src.kind);
  // The needed trees are checked before the first one is replaced, so a refused rebuild leaves the
  // record's old trees alone.
  if (!src.tree[TreeY] || !src.tree[TreeDx] || !src.tree[TreeDy]) return false;
  if (!explicitSource && !src.tree[TreeX]) return false;
  r.tree[TreeY] = ExprNode::Clone(src.tree[TreeY].get());
  r.tree[TreeDx] = ExprNode::Clone(src.tree[TreeDx].get());
  r.tree[TreeDy] = ExprNode::Clone(src.tree[TreeDy].get());
  tool::SourceKind(r) = static_cast<std::int16_t>(src.kind);
  if (explicitSource) {
    // A graph y = f(x) is rewritten as the curve (t, f(t)): x² becomes (t, t²).
    r.tree[TreeX] = ExprNode::MakeLeaf(OpVarT);
    ExprNode::RenameXToT(r.tree[TreeY].get());
    ExprNode::RenameXToT(r.tree[TreeDy].get());
  } else {
    r.tree[TreeX] = ExprNode::Clone(src.tree[TreeX].get());
    // The roulette rolls along t, whatever letter its source runs over.
    if (const std::uint16_t letter = CurveParameterCode(src); letter != OpVarT)
      for (int s : {TreeX, TreeY, TreeDx, TreeDy}) ExprNode::RenameCode(r.tree[s].get(), letter, OpVarT);
  }
  MakeDescription(i);
  return true;
}

std::uint16_t TPlotAWin::AddEvoluteRecord(std::int16_t source) {
  if (!IsValidIndex(source)) return kFailed;
  const ExmpRec& s = Example(source);
  if (!HasRoom(false) || !AddItem(kind::Parametric, s.domainLow.x, s.domainHigh.x)) return kNoRoom;
  const std::int16_t i = Inventory().LastUsed();
  ExmpRec& r = Example(i);
  r.derivation = kCodeEvolute;
  r.parentA = source;
  r.parentB = -1;
  tool::SourceKind(r) = static_cast<std::int16_t>(Example(source).kind);
  if (!RecomputeEvolute(i)) {
    DropLastExample();
    return kFailed;
  }
  FinishAppended(i);
  return 0;
}

bool TPlotAWin::RecomputeEvolute(std::int16_t i) {
  if (!ValidSource(*this, i)) return false;
  ExmpRec& r = Example(i);
  tool::SourceKind(r) = static_cast<std::int16_t>(Example(r.parentA).kind);
  BuildCurvatureTrees(i);
  // BuildCurvatureTrees returns no status, so a missing coordinate tree is the sign of failure.
  // The steps below work on the new coordinates and must stay after this test.
  if (!r.tree[TreeX] || !r.tree[TreeY]) return false;
  PrepareExample(i);
  BuildDerivatives(i);
  BuildNormalTrees(i);
  MakeDescription(i);
  return true;
}
