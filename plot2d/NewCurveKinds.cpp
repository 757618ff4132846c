/*
 * Holds the table that describes the new-curve commands and the functions that read it. A command
 * id is looked up first; the row found then gives the starting interval and the settings to write
 * on the new record. The table is constant, so the pointers and the span handed out stay valid for
 * the whole run.
 */
#include "plot2d/NewCurveKinds.h"

#include <numbers>

#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"

namespace {

using I = NewCurveKind::Interval;
using S = NewCurveKind::Setup;
using R = NewCurveKind::Road;
constexpr bool kMapped = true;  // offered in a mapping's domain window too

// Rows that stop after the setup take the defaults of the struct: the equation dialog, and no
// place in a mapping's domain window. Two rows may share a kind, as the segments and points do, so
// the command is the key and not the kind.
constexpr NewCurveKind kKinds[] = {
    {kCmExplicit, kind::Explicit, I::View, {"", "xsin(x)", "", "", ""}, S::None, R::Equation, kMapped},
    {kCmPolar, kind::Polar, I::FullTurn, {"", "", "3cos(2t)", "", ""}, S::None, R::Equation, kMapped},
    {kCmParametric, kind::Parametric, I::FullTurn, {"3cos(3t)", "3sin(4t)", "", "", ""}, S::None, R::Equation, kMapped},
    {kCmImplicit, kind::Implicit, I::Unit, {"", "", "", "", "xx+yy=13"}, S::Implicit, R::Equation, kMapped},
    {kCmSegmentXY, kind::Segment, I::Unit, {"-1.5", "3.0", "3.5", "1.0", ""}, S::SegmentXY, R::Equation, kMapped},
    {kCmSegmentRT, kind::Segment, I::Unit, {"-1.5", "3.0", "3.5", "1.0", ""}, S::SegmentRT},
    {kCmLine, kind::Line, I::Unit, {"2.54", "1.732", "3.141", "", ""}, S::None, R::Equation, kMapped},
    {kCmPointXY, kind::Point, I::Unit, {"", "", "", "", ""}, S::None, R::PointXY, kMapped},
    {kCmPointRT, kind::Point, I::Unit, {"", "", "", "", ""}, S::None, R::PointRT},
    {kCmOdeDyDt, kind::Trajectory, I::Unit, {"xx-yy", "2xy", "", "", ""}, S::None},
    {kCmOdeDyDx, kind::SlopeField, I::Unit, {"", "", "x-y", "", ""}, S::None},
    {kCmRecursion, kind::Recursion, I::Unit, {"1+abs(x)-y", "x", "", "", ""}, S::Recursion},
    {kCmLagrangePoly, kind::Lagrange, I::View, {"", "", "", "", ""}, S::None, R::Polynomial},
};

}  // namespace

std::span<const NewCurveKind> NewCurveKinds() { return kKinds; }

const NewCurveKind* FindNewCurveKind(int command) {
  for (const NewCurveKind& k : kKinds)
    if (k.command == command) return &k;
  return nullptr;
}

// The view's limits matter for I::View alone; the other intervals ignore them.
LdPoint2 NewCurveInterval(const NewCurveKind& k, long double xmin, long double xmax) {
  switch (k.interval) {
    case I::View: return {xmin, xmax};
    case I::FullTurn: return {0.0L, 2.0L * std::numbers::pi_v<long double>};
    case I::Unit: break;
  }
  return {0.0L, 1.0L};
}

// Where two commands make the same kind, the flag written here tells their records apart: a
// segment gets Polar 0 or 1.
void PrepareNewCurve(const NewCurveKind& k, ExmpRec& r, bool complexMode) {
  switch (k.setup) {
    case S::Implicit:
      SeedTraceFields(r).EndlessSearch() = 0;
      SeedTraceFields(r).SlowTrace() = 0;
      break;
    case S::SegmentXY: SegmentFields(r).Polar() = 0; break;
    case S::SegmentRT: SegmentFields(r).Polar() = 1; break;
    case S::Recursion:
      // Written in both modes, so that no earlier value stays on the record.
      RecursionFields(r).Complex() = complexMode ? 1 : 0;
      // Replaces the table's first text, so this has to run after the default texts are copied, or
      // they would overwrite it.
      if (complexMode) r.SetText(TextX, kComplexRecursionText);
      break;
    case S::None: break;
  }
}
