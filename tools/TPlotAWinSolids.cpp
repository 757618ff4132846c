// The 2D window's solids and surfaces made from curves: volume and surface
// of revolution, the sector area, the solid between two curves turning about
// a line, and the solid of known cross-section.
#include <cmath>

#include "math/NumberFormat.h"
#include "platform/Application.h"
#include "platform/Resources.h"
#include "plot/ExmpKind.h"
#include "plot/PrecomputedPicture.h"
#include "plot/RecordFields.h"
#include "plot/SurfaceLinks.h"
#include "plot/kinds/KindBehaviour.h"
#include "shell/TPlotFrame.h"
#include "tools/Integrate.h"
#include "tools/SectionSolid.h"
#include "tools/TPlotAWin.h"

namespace {

// Computes volumes and areas from plane curves and shows the matching solids in 3D windows. For a
// single curve, copies of its coordinate and derivative trees are joined into an integrand and
// integrated numerically, and the Simpson sum in the shared integration settings is scaled in
// place to the final value. The two-curve volume leaves its result in the same slot, while the
// section volume is stored separately and added to both curves as a point. The display methods
// reuse or make a dependent window and put surfaces into it.
constexpr long double kPi = 3.141592653589793238462643383279503L;
constexpr std::uint16_t kCodeTooLarge = 20;  // "demasiado grande"
constexpr std::uint16_t kCodeInconsistent = 6;
constexpr std::uint16_t kSectionPointKind = 57;
constexpr int kStrSectionLabel = 178;  // "(mínimo,máximo,volumen,subint)"
constexpr int kStrSectionTitle = 179;  // "secciones.kv3"
constexpr int kStrSurfaceTitle = 271;  // "surfrev.kv3"
constexpr std::uint16_t kCompileFailed = 1;
// Packs two grid counts into one 32-bit number, the second multiplied by this: a grid of 20 by 30
// becomes 20 + 65536 * 30 = 1966100.
constexpr std::int32_t kGridHalf = 65536;

ExprPtr Bin(std::uint16_t op, ExprPtr a, ExprPtr b) { return ExprNode::MakeNode(op, std::move(a), std::move(b)); }
// The operand of a one-argument node is its second child; the first stays null.
ExprPtr Unary(std::uint16_t op, ExprPtr a) { return ExprNode::MakeNode(op, nullptr, std::move(a)); }
ExprPtr Copy(const ExprNode* t) { return ExprNode::Clone(t); }
ExprPtr Num(long double v) { return ExprNode::MakeConstant(v); }

// The coordinate trees of a curve record and their derivatives; an
// explicit curve is (x, f(x)) with x' = 1.
struct CurveTrees {
  ExprPtr x, y, dx, dy;
  int slot = VarTable::SlotT;  // the curve's letter
  // A record may lack some trees, which leaves null members here, so callers test this before they
  // combine them.
  bool Complete() const { return x && y && dx && dy; }
};

// Works on copies, so simplifying an integrand later does not alter the record. For a graph x and
// x' are made here, and only y and y' can be missing.
CurveTrees TreesOf(const ExmpRec& r) {
  CurveTrees c;
  auto copy = [&](int k) { return r.tree[static_cast<std::size_t>(k)] ? Copy(r.tree[k].get()) : nullptr; };
  c.slot = CurveParameterSlot(r);
  if (kind::IsGraph(r.kind)) {
    c.x = ExprNode::MakeLeaf(OpVarX);
    c.dx = Num(1.0L);
  } else {
    c.x = copy(TreeX);
    c.dx = copy(TreeDx);
  }
  c.y = copy(TreeY);
  c.dy = copy(TreeDy);
  return c;
}

// a x + (b y - c)
ExprPtr AxisDistance(const CurveTrees& c, const std::array<long double, 3>& axis) {
  // Signed and not normalised: it is the true distance times sqrt(a² + b²). For the axis 3x + 4y =
  // 10 the point (3, 4) gives 9 + (16 - 10) = 15, while its distance is 15 / 5 = 3. Callers divide
  // the extra factor out after integrating.
  return Bin(OpAdd, Bin(OpMul, Num(axis[0]), Copy(c.x.get())),
             Bin(OpSub, Bin(OpMul, Num(axis[1]), Copy(c.y.get())), Num(axis[2])));
}

}  // namespace

using integrate::OutcomeCode;

std::uint16_t TPlotAWin::RevolutionVolume(std::int16_t i, const std::array<long double, 3>& axis) {
  if (!IsValidIndex(i)) return Integrator::kNoIntegrand;
  const long double norm2 = axis[0] * axis[0] + axis[1] * axis[1];
  // With a and b both almost zero there is no line to turn about, and the division by the norm
  // below would break down.
  if (norm2 < 1e-16L) return kCodeInconsistent;
  CurveTrees c = TreesOf(Example(i));
  if (!c.Complete()) return Integrator::kNoIntegrand;
  // The curve's speed along the axis, again times the norm. Its sign depends on the direction of
  // travel, which the final fabs removes.
  ExprPtr along = Bin(OpSub, Bin(OpMul, Num(axis[0]), Copy(c.dy.get())), Bin(OpMul, Num(axis[1]), Copy(c.dx.get())));
  ExprPtr tree = Bin(OpMul, Unary(OpSquare, AxisDistance(c, axis)), std::move(along));
  Interp().Simplify(tree.get());
  Interp().Prepare(tree.get());
  const std::uint16_t code = OutcomeCode(integrate::RiemannSumsWithPrompt(*this, tree.get(), c.slot));
  long double& r = Tools().Integration().sums[RuleSimpson];
  // The squared distance carries the norm twice and the speed once, hence the power 1.5 of norm2.
  // For y = 1 on [0, 3] about the axis (0, 2, 0) the integrand is 4 * (-2) = -8, the integral -24,
  // and 24π / 8 = 3π, the cylinder's volume.
  r = std::fabs(kPi * r / std::pow(norm2, 1.5L));
  return code;
}

std::uint16_t TPlotAWin::RevolutionSurface(std::int16_t i, const std::array<long double, 3>& axis) {
  if (!IsValidIndex(i)) return Integrator::kNoIntegrand;
  const long double norm2 = axis[0] * axis[0] + axis[1] * axis[1];
  if (norm2 < 1e-16L) return kCodeInconsistent;
  CurveTrees c = TreesOf(Example(i));
  if (!c.Complete()) return Integrator::kNoIntegrand;
  ExprPtr zero = Num(0.0L);
  // With a zero third component this is the plane arc speed sqrt(x'² + y'²).
  ExprPtr speed = ExprNode::MakeHypot3(c.dx.get(), c.dy.get(), zero.get());
  // The absolute value belongs inside the integral: where the curve crosses the axis, the areas of
  // both sides must add up and not cancel.
  ExprPtr tree = Bin(OpMul, std::move(speed), Unary(OpAbs, AxisDistance(c, axis)));
  Interp().Simplify(tree.get());
  Interp().Prepare(tree.get());
  const std::uint16_t code = OutcomeCode(integrate::RiemannSumsWithPrompt(*this, tree.get(), c.slot));
  long double& r = Tools().Integration().sums[RuleSimpson];
  // The distance carries the norm once, so one square root removes it. For y = 1 on [0, 3] about
  // (0, 2, 0) the integral is 6, and 2π * 6 / 2 = 6π.
  r = std::fabs(2.0L * kPi * r / std::sqrt(norm2));
  return code;
}

std::uint16_t TPlotAWin::ComputeSectorArea(std::int16_t i) {
  if (!IsValidIndex(i)) return Integrator::kNoIntegrand;
  CurveTrees c = TreesOf(Example(i));
  if (!c.Complete()) return Integrator::kNoIntegrand;
  // x y' - y x'
  ExprPtr tree =
      Bin(OpSub, Bin(OpMul, Copy(c.x.get()), Copy(c.dy.get())), Bin(OpMul, Copy(c.y.get()), Copy(c.dx.get())));
  Interp().Simplify(tree.get());
  Interp().Prepare(tree.get());
  const std::uint16_t code = OutcomeCode(integrate::RiemannSumsWithPrompt(*this, tree.get(), c.slot));
  long double& r = Tools().Integration().sums[RuleSimpson];
  // The sign is dropped only after integrating, so parts swept in opposite directions cancel. A
  // circle of radius 2 run once gives an integrand of 4, an integral of 8π and an area of 4π.
  r = std::fabs(r) * 0.5L;
  return code;
}

std::uint16_t TPlotAWin::TwoCurveVolume(std::int16_t f, std::int16_t g, bool verticalAxis, long double k) {
  if (!IsValidIndex(f) || !IsValidIndex(g)) return Integrator::kNoIntegrand;
  const ExprNode* F = Example(f).tree[TreeY].get();
  const ExprNode* G = Example(g).tree[TreeY].get();
  if (F == nullptr || G == nullptr) return Integrator::kNoIntegrand;
  IntegrationSettings& s = Tools().Integration();
  const std::int32_t n = s.riemannCount;
  const int slot = VarTable::SlotX;
  // Every sum runs on its own interval; the window's [a, b] stays as typed.
  auto sumOver = [&](ExprNode* tree, LdPoint2 interval) {
    Interp().SaveVariables();
    // Each run writes to the same shared sums, so a caller that needs two runs must save the first
    // result in between.
    IntegrationOutcome o = integrate::EngineOf(*this).RiemannSums(tree, slot, interval, n, s.sums);
    Interp().RestoreVariables();
    s.sumsSkipped = o.skipped;
    return OutcomeCode(o);
  };
  auto integrand = [&](bool twoSided) {
    // A placeholder node that the builder fills in place; twoSided matters only for the vertical
    // axis.
    ExprPtr t = Num(0.0L);
    if (verticalAxis)
      Interp().BuildVolumeIntegrand(*t, F, G, k, twoSided);
    else
      Interp().BuildVolumeIntegrand2(*t, F, G, k);
    Interp().Prepare(t.get());
    return t;
  };
  SetFocus();
  ShowAnimationPrompt(1);
  std::uint16_t code = 0;
  if (!verticalAxis) {
    ExprPtr t = integrand(false);
    code = sumOver(t.get(), s.riemannInterval);
  } else {
    // Shells about x = k, measured from the axis.
    const long double a = s.riemannInterval.x - k;
    // From here on the bounds are relative to the axis: [1, 4] about x = 2 becomes a = -1, b = 2.
    const long double b = s.riemannInterval.y - k;
    ExprPtr t = integrand(false);
    // The axis lies outside the interval or, within a small tolerance, at its end, so one run is
    // enough. Left of the axis the signed radius is negative, which is why the sum is negated
    // there.
    if (a > -1e-13L || b < 1e-13L) {
      code = sumOver(t.get(), {a, b});
      if (b < 1e-13L) s.sums[RuleSimpson] = -s.sums[RuleSimpson];
    } else {
      // The axis inside: the longer side beyond the mirror of the shorter
      // one alone, then both sides together out to the shorter side.
      const LdPoint2 outer = b <= -a ? LdPoint2{a, -b} : LdPoint2{-a, b};
      code = sumOver(t.get(), outer);
      // Saved now because the second run overwrites the sums.
      long double v = s.sums[RuleSimpson];
      if (a + b <= 0) v = -v;
      if (code == 0) {
        ExprPtr both = integrand(true);
        code = sumOver(both.get(), {0.0L, std::fmin(b, -a)});
        s.sums[RuleSimpson] += v;
      }
    }
  }
  SetCaption(false);
  return code;
}

std::uint16_t TPlotAWin::ComputeSectionVolume(std::int16_t f, std::int16_t g, int shape, const std::string& height,
                                              bool twoSided) {
  if (!IsValidIndex(f) || !IsValidIndex(g)) return Integrator::kNoIntegrand;
  // The integrand is put together as text from both formulas, the shape and the height, and then
  // compiled like typed input.
  const std::string text = section::VolumeIntegrand(Example(f).text[TextY], Example(g).text[TextY], shape, height);
  std::uint16_t error = 0;
  ExprPtr tree = CompileOrNull(text, &error);
  // The compiler's own error code goes first; the general one is used only when it gave none.
  if (tree == nullptr) return error != 0 ? error : Integrator::kNoIntegrand;
  const IntegrationSettings& s = Tools().Integration();
  long double integral = 0.0L;
  SetFocus();
  ShowAnimationPrompt(1);
  Interp().SaveVariables();
  const IntegrationOutcome o = integrate::SimpsonIntegral(*this, tree.get(), VarTable::SlotX, s.riemannCount,
                                                          s.riemannInterval.x, s.riemannInterval.y, integral);
  Interp().RestoreVariables();
  SetCaption(false);
  const std::uint16_t code = OutcomeCode(o);
  // A failed integration leaves here, before the stored volume and the points are touched.
  if (code != 0) return code;
  // The factor of the shape does not vary along the axis, so it is applied once, after
  // integrating.
  SetSectionVolume(integral * section::AreaFactor(shape, twoSided));
  // The order of the values must match the label: minimum, maximum, volume, subintervals.
  const std::array<long double, 4> point{s.riemannInterval.x, s.riemannInterval.y, SectionVolume(),
                                         static_cast<long double>(s.riemannCount)};
  const std::string label = platform::LoadString(kStrSectionLabel);
  AddPointOnce(f, kSectionPointKind, point, 4, label);
  AddPointOnce(g, kSectionPointKind, point, 4, label);
  return 0;
}

TPlot11Win* TPlotAWin::DependentSurfaceWindow(platform::WindowRef<platform::Window>& slot, int titleId) {
  platform::Window* w = slot.Get();
  auto* plot = dynamic_cast<TPlot11Win*>(w);
  // The remembered window is reused only while it exists, is not destroyed and has the expected
  // type; otherwise a new one takes its place in the slot.
  if (w == nullptr || w->IsDestroyed() || plot == nullptr) {
    w = platform::Application::Make(kKindDependent3D, this, platform::LoadString(titleId));
    plot = dynamic_cast<TPlot11Win*>(w);
    if (plot == nullptr) {
      delete w;  // made but never created: nothing else refers to it
      slot = {};
      return nullptr;
    }
    // Copied from this window before Create, so the new one already has these settings when it is
    // created.
    plot->Document().SetNamed(false);
    plot->Document().SetVersion(Document().Version());
    plot->Settings().SetReadsAtSetup(Settings().ReadsAtSetup());
    plot->Settings().SetWritesAtClose(Settings().WritesAtClose());
    plot->Create();
    slot = w;
  }
  plot->SetHidden(false);
  plot->Show();
  return plot;
}

std::uint16_t TPlotAWin::ShowSurfaceOfRevolution(std::int16_t i) {
  if (!IsValidIndex(i)) return Integrator::kNoIntegrand;
  TPlot11Win* w = DependentSurfaceWindow(SurfaceWindow, kStrSurfaceTitle);
  if (w == nullptr || !w->HasRoom(false)) return kNoRoom;
  const ExmpRec& curve = Example(i);
  // The curve's formulas must compile; the parameters they use go along.
  std::array<std::uint8_t, kSymbolCount> used{};
  for (int k = 0; k < 3; ++k) {
    const std::string& text = curve.text[static_cast<std::size_t>(k)];
    // Unused coordinate texts are skipped, so only a formula that is present can fail to compile.
    if (text.empty()) continue;
    ExprPtr tree = CompileOrNull(text);
    if (tree == nullptr) return kCompileFailed;
    MarkTreeSymbols(tree.get(), used);
  }
  // Only parameters that the formulas use are copied; the others keep their values in the 3D
  // window.
  for (int letter = 1; letter <= kTopParameter; ++letter)
    if (used[static_cast<std::size_t>(kLetterBase + letter)] != 0) w->Interp().vars[letter] = Interp().vars[letter];
  if (!w->AddItem(kind::Revolution, 0.0L, 1.0L, curve.text[TextX], curve.text[TextY], curve.text[TextZ],
                  curve.text[TextFourth]))
    return kNoRoom;
  const std::int16_t j = w->Inventory().LastUsed();
  ExmpRec& r = w->Example(j);
  RevolutionFields(r).Profile() = static_cast<std::int16_t>(curve.kind);
  RevolutionFields(r).Params() = 1;
  const SurfaceSettings& s = Surface();
  SurfaceLinks links;
  // Links 0 and 1 go with the arc range, 2 and 3 with the angle range, in the same order as the
  // two intervals below.
  links.code1 = PackLinkCode(s.links[0], s.links[1]);
  links.code2 = PackLinkCode(s.links[2], s.links[3]);
  links.first = {s.arcStart, s.arcEnd};
  links.second = {s.angleLow, s.angleHigh};
  WriteSurfaceLinks(r, links);
  if (kind::HasPolarOption(curve.kind)) RevolutionFields(r).ProfilePolar() = exmp::IsPolar(curve) ? 1 : 0;
  r.SetText(TextSixth, curve.text[TextDescription]);
  RevolutionFields(r).Axis() = {s.axis[0], s.axis[1], s.axis[2]};
  // The record's own domain is the unit square; the arc and angle ranges travel in the links
  // written above.
  r.domainLow = {0.0L, 0.0L};
  r.domainHigh = {1.0L, 1.0L};
  exmp::RestrictionByte(r) = 1;
  r.pen.c = curve.pen.c;
  if (SurfaceSink* sink = w->Surfaces()) sink->LinkSurface(j);
  w->MakeDescription(j);
  w->CompileExample(j);
  w->AddEquationCaption(j);
  w->RefreshToolDialogs(true);
  if (PrecomputedPicture* picture = w->Precomputed()) picture->ShowAnimationFrame(j, true);
  return 0;
}

std::uint16_t TPlotAWin::ShowSectionSolid(std::int16_t f, std::int16_t g, int shape, const std::string& height,
                                          bool twoSided, LdPoint2 grid) {
  if (!IsValidIndex(f) || !IsValidIndex(g)) return Integrator::kNoIntegrand;
  LdPoint2 range{};
  const std::string axis = section::AxisText(SectionInterval(), SectionLinks()[0], SectionLinks()[1], range);
  std::vector<section::Face> faces;
  // The faces are built before any window is opened, so a solid that is too large leaves the
  // screen as it was.
  if (!section::BuildFaces(Example(f).text[TextY], Example(g).text[TextY], shape, height, twoSided, axis, faces))
    return kCodeTooLarge;
  TPlot11Win* w = DependentSurfaceWindow(SectionWindow, kStrSectionTitle);
  if (w == nullptr) return kNoRoom;
  // A bound tied to a parameter gives that parameter its value there.
  const long double bounds[2] = {SectionInterval().x, SectionInterval().y};
  for (int k = 0; k < 2; ++k) {
    const std::int32_t letter = SectionLinks()[static_cast<std::size_t>(k)];
    // A letter outside 1 to kTopParameter means that the bound is not tied to a parameter.
    if (letter < 1 || letter > kTopParameter) continue;
    const auto slot = static_cast<std::size_t>(letter);
    // Value and both limits are set alike, which pins the parameter: a bound of 2.5 gives 2.5
    // three times. If both bounds name the same letter, the upper one wins.
    w->Interp().vars[letter] = {bounds[k], 0.0L};
    w->Interp().lowerBounds[slot] = {bounds[k], 0.0L};
    w->Interp().upperBounds[slot] = {bounds[k], 0.0L};
  }
  // Across the section in t, along the axis in u.
  const std::int32_t packed = RoundToInt(grid.x) + kGridHalf * RoundToInt(grid.y);
  SurfaceSink* sink = w->Surfaces();
  // Each face shares the same axis range and packed grid. The first one refused ends the loop, and
  // a window without a sink is reported as having no room.
  for (const section::Face& face : faces)
    if (sink == nullptr || sink->AddParametricSurface(face.x, face.y, face.z, face.t, range, packed) < 0) return kNoRoom;
  return 0;
}
