/*
 * Gives the 2D window its identity and menu state, adds records computed from other records, and
 * draws and sums Riemann strips. An adder appends a record, stores its parent indexes and calls
 * the matching Recompute method, which rebuilds the formula trees from the parents; on failure the
 * new record is dropped, on success FinishAppended captions and draws it. Parents must stand
 * before their children in the inventory. The sums and the integral records share DifferenceTree,
 * while the overlay evaluates the two curves' trees separately. All three take their interval from
 * the integration settings, and evaluation goes through the window's interpreter.
 */
#include "tools/TPlotAWin.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "canvas/ExportWriter.h"
#include "math/NumberFormat.h"
#include "math/Random.h"
#include "platform/FrameWindow.h"
#include "platform/Resources.h"
#include "plot/DependentWalk.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "shell/TPlotFrame.h"
#include "tools/Integrate.h"

namespace {
constexpr int kPromptStop = 1;              // "presione S para salir"
}  // namespace

KV_DEFINE_COMMANDS(TPlotAWin) = {
    {kCmConnectPoints, &TPlotAWin::CmConnectPoints, &TPlotAWin::CeConnectPoints},
};

TPlotAWin::TPlotAWin(platform::Window* parent, const std::string& documentPath) : TPlot111Win(parent, kTitle) {
  SetParentWin(parent);
  Labels().SetScaleBits(3);  // numbers on both axes
  Space().SetDimension(2);
  Axes().SetShown(true);
  TakeIdentity({kKindId, kMenuName, kTitle, kSettingsFile, kFilterString, kExtension}, documentPath);
  SetSlopeTrajectories(this);
}

// Takes back the pointer the constructor registered, so that it does not outlive the window.
TPlotAWin::~TPlotAWin() { SetSlopeTrajectories(nullptr); }

void TPlotAWin::Destroy() {
  // The dependent windows go first, while this window still exists, and each reference is emptied
  // so that no handle to a destroyed window remains.
  for (auto* w : {&SurfaceWindow, &SectionWindow}) {
    if (*w) (*w)->DestroyWindow();
    *w = {};
  }
  TPlot111Win::Destroy();
}

bool TPlotAWin::IsDerived(std::int16_t i) {
  if (!IsValidIndex(i)) return false;
  const ExmpRec& r = Example(i);
  return kind::KindRowOf(r.kind).domain == kind::Domain::Plane && exmp::ToolListing(r) >= 0;
}

void TPlotAWin::UpdateMenuChecks(bool redraw) {
  CheckMenuCommand(dynamic_cast<platform::FrameWindow*>(this), kCmConnectPoints, !DotsOnly());
  TPlot111Win::UpdateMenuChecks(redraw);
}

void TPlotAWin::CmConnectPoints() {
  SetDotsOnly(!DotsOnly());
  UpdateMenuChecks(true);
  // The base layer was drawn in the old style, so it is marked invalid before the repaint is
  // requested.
  Layers().SetBaseValid(false);
  Invalidate(false);
}

void TPlotAWin::CeConnectPoints(platform::CommandEnabler& ce) { ce.SetCheck(!DotsOnly()); }

// ------------------------------------------------------------ appending

std::int16_t TPlotAWin::AppendCopy(std::int16_t source) {
  if (!IsValidIndex(source) || !Inventory().HasRoom()) return -1;
  const std::int16_t i = Inventory().Append();
  // Both records are looked up after the append, so no reference obtained before the inventory
  // grew is used.
  Example(i).InitCopy(Example(source), true);
  return i;
}

void TPlotAWin::FinishAppended(std::int16_t i) {
  Inventory().Name(i).clear();
  Inventory().Mark(i) = 0;
  AddEquationCaption(i);
  RefreshToolDialogs(true);
  Document().SetModified(true);
  EvRepaint(1);
}

// The copy supplies kind, domain and pen; RecomputeDerivative then replaces its formulas. Parent
// and order are set first because the recomputation reads parentA.
void TPlotAWin::DeriveRecord(std::int16_t source) {
  // An equation F = 0 has no derivative curve.
  if (!IsValidIndex(source) || kind::KindRowOf(Example(source).kind).implicitEquation) return;
  if (!HasRoom(true)) return;
  const std::int16_t i = AppendCopy(source);
  if (i < 0) return;
  ExmpRec& r = Example(i);
  r.ClearMarks();
  r.derivation = kCodeDerivative;
  r.parentA = source;
  r.parentB = -1;
  // One more than the source's order: deriving a record of order 1 gives order 2, with that
  // record, not the original curve, as parent.
  exmp::DerivativeOrder(r) = static_cast<std::int16_t>(exmp::DerivativeOrder(Example(source)) + 1);
  if (!RecomputeDerivative(i)) {
    // Dropping the last record removes exactly the one appended above, since nothing else was
    // added in between.
    DropLastExample();  // no message: the curve has no derivative here
    return;
  }
  FinishAppended(i);
}

// Rebuilds the record in place from its parent, so it serves both a new record and one whose
// parent changed. The old trees are cleared before the kind is checked, so after a false result
// the record must not be used as a curve.
bool TPlotAWin::RecomputeDerivative(std::int16_t i) {
  if (!IsValidIndex(i)) return false;
  ExmpRec& r = Example(i);
  if (!ParentStandsBefore(r, i)) return false;
  const ExmpRec& parent = Example(r.parentA);
  r.tree[TreeX].reset();
  r.tree[TreeY].reset();
  // A plane curve's formulas are derived in its parameter, tree by tree; a
  // graph keeps x as its first tree.
  if (!kind::IsPlaneCurve(r.kind)) return false;
  const kind::KindRow& row = kind::KindRowOf(r.kind);
  const std::uint16_t variable = CurveParameterCode(parent);
  if (kind::IsGraph(r.kind)) r.tree[TreeX] = ExprNode::MakeLeaf(OpVarX);
  for (std::size_t s = 0; s < 4; ++s) {
    // Bit s of the mask says whether the kind uses tree s: a mask of 3 derives trees 0 and 1 and
    // skips 2 and 3.
    if ((row.formulas & (1u << s)) == 0) continue;
    r.tree[s] = Derivative(parent.tree[s].get(), variable);
    if (r.tree[s] == nullptr) return false;
  }
  MakeDescription(i);
  PrepareExample(i);
  BuildDerivatives(i);
  BuildNormalTrees(i);
  return true;
}

// The result is built from clones, so the caller owns it and the parents' trees stay untouched. A
// negative g means f alone, but a g past the end of the inventory gives null.
ExprPtr TPlotAWin::DifferenceTree(std::int16_t f, std::int16_t g) const {
  if (!IsValidIndex(f)) return nullptr;
  const ExprNode* tf = Example(f).tree[TreeY].get();
  if (tf == nullptr) return nullptr;
  if (g < 0) return ExprNode::Clone(tf);
  if (!IsValidIndex(g) || Example(g).tree[TreeY] == nullptr) return nullptr;
  return ExprNode::MakeNode(OpSub, ExprNode::Clone(tf), ExprNode::Clone(Example(g).tree[TreeY].get()));
}

std::uint16_t TPlotAWin::AddDifferenceRecord(std::int16_t f, std::int16_t g, int parameter) {
  if (!HasRoom(false)) return kNoRoom;
  if (!IsValidIndex(f) || (g >= 0 && !IsValidIndex(g))) return kAddFailed;
  const LdRect& box = View().Limits();
  if (!AddItem(kind::IntegralData, box.xmin, box.xmax)) return kNoRoom;
  const std::int16_t i = Inventory().LastUsed();
  ExmpRec& r = Example(i);
  r.derivation = kCodeDifference;
  r.parentA = f;
  r.parentB = g < 0 ? -1 : g;
  // The Riemann interval's left end becomes the start of the integral, and also the value of the
  // chosen parameter.
  const long double a = Tools().Integration().riemannInterval.x;
  IntegralFields(r).Start() = a;
  if (g < 0) {
    r.boxLow = Example(f).boxLow;
    r.boxHigh = Example(f).boxHigh;
  }
  if (parameter >= 1 && parameter <= kTopParameter) {
    Interp().SetVariable(parameter, a);
    IntegralFields(r).StartLetter() = static_cast<std::int16_t>(parameter);
  } else {
    IntegralFields(r).StartLetter() = 0;
  }
  // Needs both parents set; it fails when a tree is missing or the restricted domains do not meet,
  // and the record is then removed again.
  if (!RecomputeDifference(i)) {
    DropLastExample();
    return kAddFailed;
  }
  MarkUsedSymbols(i);
  FinishAppended(i);
  return 0;
}

bool TPlotAWin::RecomputeDifference(std::int16_t i) {
  if (!IsValidIndex(i)) return false;
  ExmpRec& r = Example(i);
  const std::int16_t f = r.parentA;
  const std::int16_t g = r.parentB;
  // Both parents must precede the record; g may be -1, but f may not.
  if (f < 0 || f >= i || g >= i) return false;
  const ExmpRec& rf = Example(f);
  long double lo = rf.domainLow.x;
  long double hi = rf.domainHigh.x;
  bool restricted = exmp::LockByte(const_cast<ExmpRec&>(rf)) != 0;
  if (g >= 0) {
    const ExmpRec& rg = Example(g);
    // The difference exists only where both curves do: f on [0, 5] and g on [2, 8] leave [2, 5].
    lo = std::max(lo, rg.domainLow.x);
    hi = std::min(hi, rg.domainHigh.x);
    restricted = restricted || rg.lockInterval != 0;
    // Two restricted curves without a common piece of domain.
    if (restricted && lo > hi) return false;
  }
  ExprPtr tree = DifferenceTree(f, g);
  if (tree == nullptr) return false;
  r.tree[TreeY] = std::move(tree);
  Interp().Prepare(r.tree[TreeY].get());
  if (restricted) exmp::LockByte(r) = 1;
  // The record's own range is only ever narrowed here: [-5, 5] with limits 2 and 8 becomes [2, 5].
  r.domainLow.x = std::max(r.domainLow.x, lo);
  r.domainHigh.x = std::min(r.domainHigh.x, hi);
  MakeDescription(i);
  return true;
}

void TPlotAWin::AddMarkedPoint(long double x, long double y) {
  if (!HasRoom(true)) return;
  if (!AddItem(kind::Point, 0.0L, 1.0L)) return;
  const std::int16_t i = Inventory().LastUsed();
  ExmpRec& r = Example(i);
  // The coordinates are stored as formula text and compiled below like typed ones, so the point is
  // as exact as its printed decimals.
  r.SetText(TextX, FormatLd(x, kPointWidth, kPointDecimals));
  r.SetText(TextY, FormatLd(y, kPointWidth, kPointDecimals));
  // Marked points look like the window's other point markers.
  r.pen.c = static_cast<std::uint16_t>(Pens().Marker());
  CompileExample(i);
  MakeDescription(i);
  FinishAppended(i);
}

// ------------------------------------------------------------ Riemann sums

IntegrationOutcome TPlotAWin::ShowRiemannSums(std::int16_t f, std::int16_t g) {
  ExprPtr tree = DifferenceTree(f, g);
  if (tree == nullptr) {
    IntegrationOutcome none;
    none.error = Integrator::kNoIntegrand;
    return none;
  }
  // The temporary tree is owned here and lives until the sums return; it is prepared before
  // anything evaluates it.
  Interp().Prepare(tree.get());
  return integrate::RiemannSumsWithPrompt(*this, tree.get(), kRiemannVariable);
}

std::int32_t RiemannOverlayStrips(std::int32_t n, std::int32_t plotWidth) {
  if (n < 1) return 0;
  // With 300 strips on 800 pixels, 1200 exceeds 800 and 200 strips are drawn. The product is
  // 64-bit so that a large n cannot overflow; a width below 4 gives 0, which draws nothing.
  if (plotWidth < static_cast<std::int64_t>(TPlotAWin::kMinStripPixels) * n)
    return plotWidth / TPlotAWin::kMinStripPixels;
  return n;
}

int RiemannOverlayRule(std::uint16_t mask) {
  // The lowest set bit wins: mask 6 has bits 1 and 2 set and gives rule 1.
  for (int k = 0; k < RiemannRuleCount; ++k)
    if ((mask & (1u << k)) != 0) return k;
  return RuleLeft;
}

namespace {

// f and g at one x of the overlay's variable.
struct RiemannSample {
  long double f = 0, g = 0;
  bool ok = false;
};

RiemannSample SampleAt(TPlotAWin& w, ExprNode* F, ExprNode* G, long double x) {
  RiemannSample s;
  // g is not evaluated once f has failed, so the values count only when ok is set; infinities and
  // NaN also clear it.
  s.ok = w.Interp().EvalAt(F, TPlotAWin::kRiemannVariable, x, s.f) &&
         w.Interp().EvalAt(G, TPlotAWin::kRiemannVariable, x, s.g) && std::isfinite(s.f) && std::isfinite(s.g);
  return s;
}

// The outline of one strip from x0 to x1 under a rule, each side through
// the curve's values at the left end, the middle and the right end: level
// at `level`, straight between the ends, or the parabola through the three.
class StripOutline {
 public:
  StripOutline(int rule, const LdRect& box, long double pixel) : rule_(rule), box_(box), pixel_(pixel) {}

  // Lower side forward (by g), upper side backward (by f), closed.
  const std::vector<LdPoint2>& Strip(long double x0, long double x1, const RiemannSample& s0,
                                     const RiemannSample& sm, const RiemannSample& s1, const RiemannSample& level) {
    // The buffer is reused from strip to strip, so the returned reference holds only until the
    // next call.
    points_.clear();
    Side(x0, x1, s0.g, sm.g, s1.g, level.g, false);
    Side(x0, x1, s0.f, sm.f, s1.f, level.f, true);
    points_.push_back(points_.front());
    return points_;
  }

 private:
  // Clamping to the view's box keeps a strip near a pole drawable: with ymax 5, a value of 1e30 is
  // drawn at 5.
  long double Row(long double y) const { return std::clamp(y, box_.ymin, box_.ymax); }

  void Side(long double x0, long double x1, long double yl, long double ym, long double yr, long double level,
            bool back) {
    if (rule_ == RuleTrapezoid) {
      points_.push_back({back ? x1 : x0, Row(back ? yr : yl)});
      points_.push_back({back ? x0 : x1, Row(back ? yl : yr)});
      return;
    }
    if (rule_ != RuleSimpson) {
      points_.push_back({back ? x1 : x0, Row(level)});
      points_.push_back({back ? x0 : x1, Row(level)});
      return;
    }
    const long double w = x1 - x0;
    const long double xm = (x0 + x1) * 0.5L;
    // Coefficients about the middle xm, where the parabola equals ym. For yl = 0, ym = 1, yr = 4
    // and w = 2, pa is 1 and pb is 2, which gives 0 at d = -1 and 4 at d = 1.
    const long double pa = 2.0L * (yl + yr - 2.0L * ym) / (w * w);
    const long double pb = (yr - yl) / w;
    const long double steps = std::round(0.06L * w / pixel_);
    // A strip 100 pixels wide gets 12 segments. The count is even, so the middle point is always
    // hit, and it is capped before the conversion to int.
    const int m = std::max(2, 2 * static_cast<int>(std::min(steps, 100000.0L)));
    for (int s = 0; s <= m; ++s) {
      const long double x = back ? x1 - w * s / m : x0 + w * s / m;
      const long double d = x - xm;
      points_.push_back({x, Row((pa * d + pb) * d + ym)});
    }
  }

  int rule_;
  LdRect box_;
  long double pixel_;
  std::vector<LdPoint2> points_;
};

}  // namespace

std::uint16_t TPlotAWin::RiemannOverlay(platform::Dc& dc, std::int16_t f, std::int16_t g) {
  if (!IsValidIndex(f) || Example(f).tree[TreeY] == nullptr) return 0;
  Twins().Section(ExportSection::RiemannOverlay);
  ExprNode* F = Example(f).tree[TreeY].get();
  ExprPtr zero;
  ExprNode* G = nullptr;
  if (IsValidIndex(g) && Example(g).tree[TreeY] != nullptr) {
    G = Example(g).tree[TreeY].get();
  } else {
    // Without a usable g the lower side is the constant 0, so the strips stand on the x axis and
    // the loop needs no special case.
    zero = ExprNode::MakeConstant(0.0L);
    G = zero.get();
  }
  const std::int32_t n = RiemannOverlayStrips(Tools().Integration().riemannCount, TargetWidth());
  if (n < 1) return 0;
  const int rule = RiemannOverlayRule(Tools().Integration().riemannOptions);
  const long double a = Tools().Integration().riemannInterval.x;
  const long double b = Tools().Integration().riemannInterval.y;
  const long double h = (b - a) / n;
  StripOutline outline(rule, View().Limits(), View().UnitsPerPixel().x);
  std::vector<std::uint8_t> solid;

  const platform::Pen old = dc.SelectPen(MakePen(PenCode(ColorSlot()[kRiemannColourSlot], 1), 0));
  // Sampling assigns the variable x, so the interpreter's values are saved here and restored after
  // the loop, which a stop key also leaves through its condition.
  Interp().SaveVariables();
  std::uint16_t key = 0;
  long double x0 = a;
  RiemannSample s0 = SampleAt(*this, F, G, x0);
  for (std::int32_t k = 1; k <= n && key != kStopKey; ++k) {
    // The last strip ends at b itself, so rounding from the repeated additions of h leaves no gap
    // or overshoot.
    const long double x1 = k == n ? b : x0 + h;
    const long double xm = (x0 + x1) * 0.5L;
    const long double xr = x0 + h * RandomLd(0.0L, 1.0L);
    const RiemannSample sr = SampleAt(*this, F, G, xr);
    const RiemannSample sm = SampleAt(*this, F, G, xm);
    const RiemannSample s1 = SampleAt(*this, F, G, x1);
    // Rules other than left, midpoint and right fall through to the random point; the trapezoid
    // and parabola outlines ignore the level.
    const RiemannSample& level = rule == RuleLeft ? s0 : rule == RuleMidpoint ? sm : rule == RuleRight ? s1 : sr;
    const bool needsAll = rule == RuleTrapezoid || rule == RuleSimpson;
    // A strip is skipped only when a sample its rule uses is undefined, so a left-rule strip is
    // still drawn when the curve fails at its right end.
    if (needsAll ? (s0.ok && sm.ok && s1.ok) : level.ok) {
      const std::vector<LdPoint2>& points = outline.Strip(x0, x1, s0, sm, s1, level);
      solid.assign(points.size(), 1);
      DrawWorldPolyline(dc, points.data(), solid.data(), static_cast<int>(points.size()) - 1, 0);
    }
    x0 = x1;
    // The right end's sample becomes the next left end, which saves one evaluation of each curve
    // per strip.
    s0 = s1;
    key = static_cast<std::uint16_t>(KeyPressed());
  }
  Interp().RestoreVariables();
  dc.SelectPen(old);
  return key;
}
