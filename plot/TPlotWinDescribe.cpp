// The one-line description every example keeps in its fifth text: what the
// inventory lists, prints and offers in the tool dialogs.
#include <cstdlib>

#include "math/NumberFormat.h"
#include "platform/Resources.h"
#include "plot/ExmpKind.h"
#include "plot/TPlotWin.h"

namespace {

enum DescriptionString {
  kFamily = 134,
  kSteps = 135,
  kAxisX = 142,
  kAxisY = 143,
  kReflect = 144,
  kTube = 145,
  kTurn = 146,
  kAxis = 147,
  kSeedValue = 148,
  kWeb = 150,
  kTrace = 164,
  kStart = 173,
  kCycloid = 202,
  kPolynomial = 204,
  kOrbital = 216,
  kEvolute = 219,
  kPoints = 279,
  kRotate = 280,
  kCentre = 281,
  kAngle = 282,
  kTangent = 329,
  kPlaneWord = 330,
  kSum = 343,
  kGrad = 351,
  kIndef = 352,
};

std::string S(int id) { return platform::LoadString(id); }
std::string Num(long double v) { return FormatLd(v, 5, 3); }
std::string Int(long v) { return std::to_string(v); }

bool IsCombination(std::uint16_t code) {
  return code == '*' || code == '+' || code == '-' || code == '/' || code == '^';
}

// Fallback text of kinds without a row of their own.
std::string KindName(const ExmpRec& r) {
  switch (r.kind) {
    case kind::IntegralData: return "datos de integral indefinida";
    case kind::Cycloid: return "cicloide";
    case kind::PointList: return "dibujar lista " + r.text[TextFourth];
    case kind::Intersection: return "intersección";
    default: return "#" + std::to_string(r.kind);
  }
}

// The curve a surface of revolution turns, in its own kind's words.
std::string ProfileText(const ExmpRec& r) {
  const auto& f = r.text;
  switch (exmp::ProfileKind(r)) {
    case kind::Explicit: return "y = " + f[TextY];
    case kind::Polar: return "r = " + f[TextZ];
    case kind::Segment: return "seg (" + f[TextX] + "," + f[TextY] + ")--(" + f[TextZ] + "," + f[TextFourth] + ")";
    default: return "(" + f[TextX] + "," + f[TextY] + ")";
  }
}

// The operation of a 3D object or of a mapping, in its own kind's words.
std::string SpaceText(const ExmpRec& r) {
  const auto& f = r.text;
  std::string text;
  switch (r.kind) {
    case kind::Surface:
    case kind::CylSurface: text = "z = " + f[TextZ]; break;
    case kind::ImplicitSurface: text = f[TextDescription]; break;
    case kind::ParamSurface:
    case kind::SpaceCurve: text = "x = " + f[TextX] + "; y = " + f[TextY] + "; z = " + f[TextZ]; break;
    case kind::Tube:
      text = S(kTube) + "(" + f[TextX] + "," + f[TextY] + "," + f[TextZ] + "); rad = " + f[TextFourth];
      break;
    case kind::Revolution:
      text = S(kTurn) + " " + ProfileText(r) + " " + S(kAxis) + " ax+by=c (" + Num(exmp::RevolutionAxis(r).x) + "," +
             Num(exmp::RevolutionAxis(r).y) + "," + Num(exmp::RevolutionAxis(r).z) + ")";
      TPlotWin::AppendNumberPair(text, r.domainLow.x, r.domainHigh.x, " [", ",", "] ");
      break;
    case kind::Segment3:
      text = "seg (" + f[TextX] + "," + f[TextY] + "," + f[TextZ] + ") to (" + f[TextFourth] + "," + f[TextFifth] +
             "," + f[TextSixth] + ")";
      break;
    case kind::Point3: {
      static const char* const systems[] = {"(x,y,z) = ", "(r,t,z) = ", "(rho,theta,phi) = "};
      text = systems[r.fieldMode <= 2 ? r.fieldMode : 0];
      text += "(" + f[TextX] + "," + f[TextY] + "," + f[TextZ] + ")";
      break;
    }
    case kind::Trajectory3: text = "x' = " + f[TextX] + "; y' = " + f[TextY] + "; z' = " + f[TextZ]; break;
    case kind::Plane:
      text = S(kPlaneWord) + " (" + f[TextX] + ")(x-k)+(" + f[TextY] + ")(y-m)+(" + f[TextZ] + ")(z-n)=0; (k,m,n) = (" +
             f[TextFourth] + ")";
      break;
    case kind::Recursion3: text = "(x,y,z)==>(" + f[TextX] + "," + f[TextY] + "," + f[TextZ] + ")"; break;
    case kind::SphSurface: text = "r = " + f[TextFourth]; break;
    case kind::ComplexMap: text = "z ==> " + f[TextX]; break;
    case kind::PlaneMap: text = "(x,y)==>(" + f[TextX] + "," + f[TextY] + ")"; break;
    default: text = KindName(r); break;
  }
  return text;
}

}  // namespace

std::string TPlotWin::ParentReference(std::int16_t i) const {
  if (!IsValidIndex(i)) return "?";
  const std::string& name = Inventory().Name(i);
  return name.empty() ? Example(i).text[TextDescription] : name;
}

void TPlotWin::AppendNumberPair(std::string& text, long double a, long double b, std::string_view open,
                                std::string_view middle, std::string_view close) {
  text += open;
  text += FormatLd(a, 8, 6);
  text += middle;
  text += FormatLd(b, 8, 6);
  text += close;
}

void TPlotWin::AppendRangeText(std::int16_t i, std::string& text) const {
  if (!IsValidIndex(i)) return;
  const ExmpRec& r = Example(i);
  const std::string variable = r.kind == kind::Explicit ? "x" : "t";
  // The parameter range the curve is drawn over.
  AppendNumberPair(text, r.domainLow.x, r.domainHigh.x, "; ", " <= " + variable + " <= ", "");
}

void TPlotWin::AppendFamilyText(std::int16_t i, std::string& text) const {
  if (!IsValidIndex(i)) return;
  const ExmpRec& r = Example(i);
  if (r.sweepOn == 0) return;
  text += " " + S(kFamily) + "[";
  text += static_cast<char>(r.sweepSlot + 96);
  text += " = " + Num(r.sweepFrom) + " to " + Num(r.sweepTo);
  text += "; " + Int(std::labs(r.sweepSteps)) + " " + S(kSteps) + "]";
}

void TPlotWin::DescribeOperation(std::int16_t i, std::string& out) {
  const ExmpRec& r = Example(i);
  if (IsCombination(r.derivation)) {
    out = "{" + ParentReference(r.parentA) + "} " + static_cast<char>(r.derivation) + " {" +
          ParentReference(r.parentB) + "}";
    return;
  }
  if (r.kind < kind::Surface)
    DescribeCurve(i, out);
  else
    out = SpaceText(r);
}

void TPlotWin::DescribeCurve(std::int16_t i, std::string& out) {
  ExmpRec& r = Example(i);
  const auto& f = r.text;
  switch (r.kind) {
    case kind::Explicit:
      if (exmp::IsPolynomial(r))
        out = S(kPolynomial) + " " + Int(r.rows) + " #";
      else
        out = "y = " + f[TextY];
      break;
    case kind::Polar: out = "r = " + f[TextZ]; break;
    case kind::Parametric:
      out = std::string(exmp::IsPolar(r) ? "(r,t)" : "(x,y)") + " = (" + f[TextX] + "," + f[TextY] + ")";
      AppendRangeText(i, out);
      break;
    case kind::Implicit: out = f[TextDescription]; break;
    case kind::Segment: {
      const std::int16_t heads = exmp::ArrowHeads(r);
      out = std::string(exmp::IsPolar(r) ? "polar " : "") + "seg (" + f[TextX] + "," + f[TextY] + ")";
      out += std::string(heads == 1 || heads == 3 ? "<" : "") + "--" + (heads == 2 || heads == 3 ? ">" : "");
      out += "(" + f[TextZ] + "," + f[TextFourth] + ")";
      break;
    }
    case kind::Line: out = "(" + f[TextX] + ")x + (" + f[TextY] + ")y = " + f[TextZ]; break;
    case kind::Point:
      if (exmp::IsPolar(r))
        out = "(r,t) = (" + f[TextX] + "," + f[TextY] + ")";
      else if (exmp::IsComplexForm(r))
        out = "z = " + f[TextX];
      else
        out = "(x,y) = (" + f[TextX] + "," + f[TextY] + ")";
      break;
    case kind::Trajectory: out = "x' = " + f[TextX] + "; y' = " + f[TextY]; break;
    case kind::SlopeField: out = "dy/dx = " + f[TextZ]; break;
    case kind::Recursion:
      out = exmp::IsComplexForm(r) ? "z==>" + f[TextX] : "(x,y)==>(" + f[TextX] + "," + f[TextY] + ")";
      break;
    case kind::Series:
      out = S(kSum) + " " + f[TextY] + " [" + f[TextX] + " = " + Int(static_cast<std::int16_t>(r.divisions[0])) +
            " to " + Int(static_cast<std::int16_t>(r.divisions[1])) + "]";
      break;
    case kind::Orbital: out = S(kOrbital); break;
    default: out = KindName(r); break;
  }
}

void TPlotWin::DescribeExample(std::int16_t i, std::string& out) {
  ExmpRec& r = Example(i);
  const std::string p = ParentReference(r.parentA);
  switch (r.derivation) {
    case 65:  // Taylor polynomial: degree in misc1, centre in realParam
      out = "y = tay{" + p + "; deg " + Int(r.misc1) + " @ x = " + Num(r.realParam) + "}";
      break;
    case 68: out = "der{" + p + "}"; break;
    case 71: {
      const std::size_t eq = p.find('=');
      out = S(kGrad) + " " + (eq == std::string::npos ? p : p.substr(eq + 1));
      break;
    }
    case 73: out = S(kIndef) + " " + p; break;
    case 76: out = "lin{" + p + "} @ t = " + Num(r.realParam); break;
    case 77:
    case 79:
    case 80: out = S(kTangent) + " {" + p + "}"; break;
    case 78:
    case 109: out = S(kTrace) + " {" + p + "}"; break;
    case 82: out = S(kCycloid) + p + "}; " + S(kStart) + Num(r.realParam); break;
    case 83: out = S(kEvolute) + " {" + p + "}"; break;
    case 99: out = S(kPoints); break;
    case 101:
    case 102:
    case 103:
    case 104: {
      const int axis = r.derivation == 101 ? kAxisX : r.derivation == 102 ? kAxisY : kAxis;
      out = S(kReflect) + " {" + p + "} " + S(axis);
      break;
    }
    case 105:
    case 106:
      out = S(kRotate) + " {" + p + "} " + S(kAngle) + " " + Num(r.realParam) + " " + S(kCentre);
      AppendNumberPair(out, exmp::RotationCentre(r).x, exmp::RotationCentre(r).y, " (", ",", ")");
      break;
    default: out = "{" + p + "}"; break;
  }
}

void TPlotWin::MakeDescription(std::int16_t i) {
  if (!IsValidIndex(i)) return;
  ExmpRec& r = Example(i);
  std::string out;
  if (r.derivation == derivation::User || IsCombination(r.derivation))
    DescribeOperation(i, out);
  else
    DescribeExample(i, out);
  if (exmp::IsWeb(r)) {
    out += " " + S(kWeb) + "[" + S(kSeedValue) + " ";
    if (exmp::SeedLetter(r) >= 1)
      out += static_cast<char>(exmp::SeedLetter(r) + 64);
    else
      out += Num(exmp::SeedValue(r));
    out += "; " + Int(exmp::WebSteps(r)) + " " + S(kSteps) + "]";
  }
  r.SetText(TextDescription, out);  // cut to the field's 255 bytes
}
