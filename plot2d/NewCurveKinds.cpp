#include "plot2d/NewCurveKinds.h"

#include <numbers>

namespace {

using I = NewCurveKind::Interval;
using S = NewCurveKind::Setup;

constexpr NewCurveKind kKinds[] = {
    {kCmExplicit, 201, I::View, {"", "xsin(x)", "", "", ""}, S::None, "EQUA201"},
    {kCmPolar, 202, I::FullTurn, {"", "", "3cos(2t)", "", ""}, S::None, "EQUA202"},
    {kCmParametric, 203, I::FullTurn, {"3cos(3t)", "3sin(4t)", "", "", ""}, S::None, "EQUA203"},
    {kCmImplicit, 204, I::Unit, {"", "", "", "", "xx+yy=13"}, S::Implicit, "EQUA204"},
    {kCmSegmentXY, 205, I::Unit, {"-1.5", "3.0", "3.5", "1.0", ""}, S::SegmentXY, "EQUA205"},
    {kCmSegmentRT, 205, I::Unit, {"-1.5", "3.0", "3.5", "1.0", ""}, S::SegmentRT, "EQUA205"},
    {kCmLine, 208, I::Unit, {"2.54", "1.732", "3.141", "", ""}, S::None, "EQUA208"},
    {kCmOdeDyDt, 210, I::Unit, {"xx-yy", "2xy", "", "", ""}, S::None, "EQUA210"},
    {kCmOdeDyDx, 211, I::Unit, {"", "", "x-y", "", ""}, S::None, "EQUA211"},
    {kCmRecursion, 212, I::Unit, {"1+abs(x)-y", "x", "", "", ""}, S::Recursion, "EQUA212"},
};

// Record bytes the setups write (offsets in the stored record).
constexpr int kByteComplex = 55;   // 212: complex mode; 204: cleared
constexpr int kByteImplicit = 57;  // 204: cleared
constexpr int kBytePolar = 58;     // 205: end points as (r, t)

std::uint8_t& RecordByte(ExmpRec& r, int offset) { return r.flags[static_cast<std::size_t>(offset - 49)]; }

}  // namespace

std::span<const NewCurveKind> NewCurveKinds() { return kKinds; }

const NewCurveKind* FindNewCurveKind(int command) {
  for (const NewCurveKind& k : kKinds)
    if (k.command == command) return &k;
  return nullptr;
}

LdPoint2 NewCurveInterval(const NewCurveKind& k, long double xmin, long double xmax) {
  switch (k.interval) {
    case I::View: return {xmin, xmax};
    case I::FullTurn: return {0.0L, 2.0L * std::numbers::pi_v<long double>};
    case I::Unit: break;
  }
  return {0.0L, 1.0L};
}

void PrepareNewCurve(const NewCurveKind& k, ExmpRec& r, bool complexMode) {
  switch (k.setup) {
    case S::Implicit:
      RecordByte(r, kByteComplex) = 0;
      RecordByte(r, kByteImplicit) = 0;
      break;
    case S::SegmentXY: RecordByte(r, kBytePolar) = 0; break;
    case S::SegmentRT: RecordByte(r, kBytePolar) = 1; break;
    case S::Recursion:
      RecordByte(r, kByteComplex) = complexMode ? 1 : 0;
      if (complexMode) r.SetText(TextX, kComplexRecursionText);
      break;
    case S::None: break;
  }
}
