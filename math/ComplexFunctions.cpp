#include "math/ComplexFunctions.h"

#include <cmath>

#include "math/Constants.h"
#include "math/Geometry.h"

namespace {

constexpr long double Eps = TinyEps;
constexpr long double Rmax = HugeValue;
constexpr long double Rmin = TinyValue;
constexpr long double Xmax = ExpLimit;
constexpr long double Cmax = BigValue;
constexpr long double Tmax = AngleLimit;

constexpr ComplexLd Add(ComplexLd a, ComplexLd b) { return {a.re + b.re, a.im + b.im}; }
constexpr ComplexLd Sub(ComplexLd a, ComplexLd b) { return {a.re - b.re, a.im - b.im}; }
constexpr ComplexLd Scale(ComplexLd a, long double f) { return {a.re * f, a.im * f}; }
// i z, -i z
constexpr ComplexLd TimesI(ComplexLd z) { return {-z.im, z.re}; }
constexpr ComplexLd TimesMinusI(ComplexLd z) { return {z.im, -z.re}; }

// a / b without forming |b|², so small and large divisors give the true
// quotient; b must not be 0.
ComplexLd ScaledQuotient(ComplexLd a, ComplexLd b) {
  if (fabsl(b.re) >= fabsl(b.im)) {
    const long double r = b.im / b.re;
    const long double d = b.re + b.im * r;
    return {(a.re + a.im * r) / d, (a.im - a.re * r) / d};
  }
  const long double r = b.re / b.im;
  const long double d = b.re * r + b.im;
  return {(a.re * r + a.im) / d, (a.im * r - a.re) / d};
}

// Clears out below TinyEps and refuses it above BigValue (out keeps the value).
bool BoundComplexResult(ComplexLd& out) {
  const long double a = Abs1(out);
  if (!(a <= Cmax)) return false;
  if (a < Eps) out = ComplexZero;
  return true;
}

// Beyond this |Im z| (circular) or |Re z| (hyperbolic) the reciprocal
// functions are below TinyEps and the direct ones far above BigValue.
constexpr long double FarGrowth = 50.0L;
// tanh x is +-1 to the last bit beyond this.
constexpr long double TanhSaturation = 25.0L;

// sin, cos, sinh and cosh of a complex value from real functions, so no
// intermediate exponential overflows or cancels. No bounds applied.
ComplexLd RawSinh(ComplexLd z) {
  const auto [s, c] = SinCosLd(z.im);
  return {sinhl(z.re) * c, coshl(z.re) * s};
}
ComplexLd RawCosh(ComplexLd z) {
  const auto [s, c] = SinCosLd(z.im);
  return {coshl(z.re) * c, sinhl(z.re) * s};
}

// tanh z in the overflow-free form t = tan y, b = 1 + t², s = sinh x:
// (b s sqrt(1 + s²) + i t) / (1 + b s²). No bounds applied.
ComplexLd RawTanh(ComplexLd z) {
  if (fabsl(z.re) > TanhSaturation) {
    const auto [s, c] = SinCosLd(z.im);
    const long double small = 4.0L * s * c * expl(-2.0L * fabsl(z.re));
    return {copysignl(1.0L, z.re), small};
  }
  const long double t = tanl(z.im);
  const long double b = 1.0L + t * t;
  const long double s = sinhl(z.re);
  const long double d = 1.0L + b * s * s;
  return {b * s * sqrtl(1.0L + s * s) / d, t / d};
}

// A direct value (sin, cos, sinh, cosh): fails above BigValue, NaN included.
bool BoundDirect(ComplexLd value, ComplexLd& out) {
  if (!(Abs1(value) <= Cmax)) return false;
  out = value;
  return true;
}

// 1/w for the reciprocal functions: fails at a pole (w below TinyEps), is 0
// where w is so large that its reciprocal is below TinyEps.
bool Reciprocal(ComplexLd w, ComplexLd& out) {
  const long double a = Abs1(w);
  if (std::isnan(a)) return false;
  if (a > 2.0L / Eps) {
    out = ComplexZero;
    return true;
  }
  return CDivideComplex(ComplexOne, w, out);
}

// sech or csch: 1 over cosh or sinh, 0 where these grow beyond reach.
bool GrowingReciprocal(ComplexLd z, ComplexLd (*raw)(ComplexLd), ComplexLd& out) {
  if (!(Abs1(z) <= Cmax)) return false;
  if (fabsl(z.re) > FarGrowth) {
    out = ComplexZero;
    return true;
  }
  return Reciprocal(raw(z), out);
}

// Principal square root that keeps the sign of a zero imaginary part, so
// the inverse functions below can pick the side of a branch cut.
ComplexLd SignedSqrt(long double x, long double y) {
  if (x == 0 && y == 0) return {0.0L, y};
  const long double t = sqrtl((fabsl(x) + hypotl(x, y)) * 0.5L);
  if (x >= 0) return {t, y / (2 * t)};
  return {fabsl(y) / (2 * t), copysignl(t, y)};
}

// On the branch cuts a zero imaginary part is read as coming from the side
// that keeps the function continuous counter-clockwise around the finite
// branch point: below the cut for x > 0, above it for x < 0.
long double CutSide(long double x, long double y) {
  if (y != 0) return y;
  return x > 0 ? -0.0L : 0.0L;
}

// The argument w of arcsin, arccos or arcosh with 1 - w and 1 + w. Passing
// the differences in lets the reciprocal forms (arcsec z = arccos(1/z))
// take them as (z - 1)/z and (z + 1)/z, exact next to z = +-1.
struct InverseParts {
  ComplexLd w, oneMinus, onePlus;
};

// A zero imaginary part of w gets the sign of its side of the cut, and the
// differences follow it.
InverseParts OnCutSide(InverseParts p, bool arcosh) {
  if (p.w.im == 0) {
    const long double y = !arcosh && fabsl(p.w.re) > 1 ? CutSide(p.w.re, 0.0L) : 0.0L;
    p.w.im = y;
    p.oneMinus.im = -y;
    p.onePlus.im = y;
  }
  return p;
}

InverseParts PartsOf(ComplexLd z, bool arcosh = false) {
  return OnCutSide({z, {1.0L - z.re, -z.im}, {1.0L + z.re, z.im}}, arcosh);
}

// Beyond this magnitude 1 - 1/z and 1 + 1/z lose nothing when formed from
// 1/z, which also keeps infinite operands meaningful.
constexpr long double NearUnitBound = 4.0L;

// The parts of w = 1/z; fails where 1/z does (|z| below TinyEps).
bool ReciprocalParts(ComplexLd z, InverseParts& p, bool arcosh = false) {
  if (!(Abs1(z) >= Eps)) return false;
  const ComplexLd w = ScaledQuotient(ComplexOne, z);
  if (Abs1(z) > NearUnitBound)
    p = {w, Sub(ComplexOne, w), Add(ComplexOne, w)};
  else
    p = {w, ScaledQuotient({z.re - 1.0L, z.im}, z), ScaledQuotient({z.re + 1.0L, z.im}, z)};
  p = OnCutSide(p, arcosh);
  return true;
}

// arcsin, arccos and arcosh in the cancellation-free forms of Kahan's
// "Branch cuts for complex elementary functions": with xi = sqrt(1 - w) and
// eta = sqrt(1 + w), arcsin w = atan2(Re w, Re(xi eta)) + i asinh(Im(conj(xi) eta)),
// arccos w = 2 atan2(Re xi, Re eta) + i asinh(Im(conj(eta) xi)); with
// a = sqrt(w - 1), b = sqrt(w + 1), arcosh w = asinh(Re(conj(a) b)) + 2i atan2(Im a, Re b).
ComplexLd AsinOf(const InverseParts& p) {
  const ComplexLd xi = SignedSqrt(p.oneMinus.re, p.oneMinus.im);
  const ComplexLd eta = SignedSqrt(p.onePlus.re, p.onePlus.im);
  return {atan2l(p.w.re, xi.re * eta.re - xi.im * eta.im), asinhl(xi.re * eta.im - xi.im * eta.re)};
}

ComplexLd AcosOf(const InverseParts& p) {
  const ComplexLd xi = SignedSqrt(p.oneMinus.re, p.oneMinus.im);
  const ComplexLd eta = SignedSqrt(p.onePlus.re, p.onePlus.im);
  return {2.0L * atan2l(xi.re, eta.re), asinhl(eta.re * xi.im - eta.im * xi.re)};
}

ComplexLd AcoshOf(const InverseParts& p) {
  const ComplexLd a = SignedSqrt(-p.oneMinus.re, -p.oneMinus.im);
  const ComplexLd b = SignedSqrt(p.onePlus.re, p.onePlus.im);
  return {asinhl(a.re * b.re + a.im * b.im), 2.0L * atan2l(a.im, b.re)};
}

// artanh z = ln((1 + z)/(1 - z)) / 2 as log1p and atan2 of the parts,
// evaluated for Re z >= 0 (odd symmetry) so log1p never cancels. Fails
// within TinyEps of the poles +-1.
bool AtanhOf(long double x, long double y, ComplexLd& out) {
  if (Abs1({1.0L - x, y}) < Eps || Abs1({1.0L + x, y}) < Eps) return false;
  if (fabsl(x) > 1) y = CutSide(x, y);
  const bool flip = std::signbit(x);
  if (flip) {
    x = -x;
    y = -y;
  }
  const long double u = 1.0L - x;
  const ComplexLd r{0.25L * log1pl(4.0L * x / (u * u + y * y)), 0.5L * atan2l(2.0L * y, u * (1.0L + x) - y * y)};
  out = flip ? ComplexLd{-r.re, -r.im} : r;
  return true;
}

// arcoth z = ln((z + 1)/(z - 1)) / 2, the same way; its cut is [-1, 1],
// where the value is artanh(1/z) read counter-clockwise.
bool AcothOf(long double x, long double y, ComplexLd& out) {
  if (Abs1({x - 1.0L, y}) < Eps || Abs1({x + 1.0L, y}) < Eps) return false;
  if (y == 0) y = std::signbit(x) ? -0.0L : 0.0L;
  const bool flip = std::signbit(x);
  if (flip) {
    x = -x;
    y = -y;
  }
  const long double u = x - 1.0L;
  const ComplexLd r{0.25L * log1pl(4.0L * x / (u * u + y * y)), 0.5L * atan2l(-2.0L * y, u * (x + 1.0L) + y * y)};
  out = flip ? ComplexLd{-r.re, -r.im} : r;
  return true;
}

}  // namespace

long double PolarAngle(long double x, long double y) { return LdPoint2::Angle(x, y); }

// ---- real paths --------------------------------------------------------

bool RSech(long double x, long double& out) {
  if (std::isnan(x)) return false;
  out = fabsl(x) < Xmax ? 1.0L / coshl(x) : 0.0L;
  return true;
}

bool RCoth(long double x, long double& out, int32_t& sign) {
  if (std::isnan(x)) return false;
  const long double s0 = x >= 0 ? 1.0L : -1.0L;
  if (!(fabsl(x) < Xmax)) {
    out = s0;
    return true;
  }
  const long double t = tanhl(x);
  sign = t >= 0 ? 1 : -1;
  if (fabsl(t) <= Eps) {
    out = s0 / Eps;
    return false;
  }
  out = 1.0L / t;
  return true;
}

bool RCsch(long double x, long double& out, int32_t& sign) {
  if (std::isnan(x)) return false;
  const long double s0 = x < 0 ? -1.0L : 1.0L;
  if (!(fabsl(x) < Xmax)) {
    out = 0.0L;
    return true;
  }
  const long double s = sinhl(x);
  sign = s >= 0 ? 1 : -1;
  if (fabsl(s) <= Eps) {
    out = s0 / Eps;
    return false;
  }
  out = 1.0L / s;
  return true;
}

bool RArgcoth(long double x, long double& out) {
  if (!(fabsl(x) >= 1 + Eps)) return false;
  // ln((x + 1)/(x - 1)) / 2 = log1p(2/(|x| - 1)) / 2 with the sign of x;
  // |x| - 1 is exact next to 1.
  const long double v = 0.5L * log1pl(2.0L / (fabsl(x) - 1.0L));
  out = x < 0 ? -v : v;
  return true;
}

bool RSqrt(long double x, ComplexLd& out) {
  if (x >= 0) {
    out.re = sqrtl(x);
    return true;
  }
  out = {-Cmax, 0.0L};
  return false;
}

// ---- guarded arithmetic ------------------------------------------------

bool CDivideEdge(long double x, long double y, long double& out, int32_t& sign) {
  const long double ax = fabsl(x);
  const long double ay = fabsl(y);
  out = 1.0L;
  if (!(ax <= HugeValue) || !(ay >= TinyValue)) return false;
  long double q = x / y;
  const long double aq = q < 0 ? -q : q;
  if (aq > HugeValue)
    q = sign < 0 ? -HugeValue : HugeValue;
  else if (aq < TinyValue)
    q = 0.0L;
  out = q;
  return true;
}

bool RMultiplyEdge(long double x, long double y, long double& out) {
  const long double ax = x < 0 ? -x : x;
  const long double ay = y < 0 ? -y : y;
  if (ax > HugeValue && ay > HugeValue) {
    out = BigValue;
    return false;
  }
  if (ax < TinyValue && ay < TinyValue) {
    out = 0.0L;
    return true;
  }
  long double p = x * y;
  if (p > HugeValue)
    p = HugeValue;
  else if (p < -HugeValue)
    p = -HugeValue;
  out = p;
  return true;
}

bool CDivideComplex(ComplexLd a, ComplexLd b, ComplexLd& out) {
  out = ComplexOne;
  if (!(Abs1(a) <= Cmax) || !(Abs1(b) >= Eps)) return false;
  out = ScaledQuotient(a, b);
  return BoundComplexResult(out);
}

bool CMultiply(bool complexMode, ComplexLd a, ComplexLd b, ComplexLd& out) {
  if (!complexMode) return RMultiply(a.re, b.re, out.re);
  if (!(Abs1(a) <= Cmax) || !(Abs1(b) <= Cmax)) {
    out = {Cmax, Cmax};
    return false;
  }
  out = {a.re * b.re - a.im * b.im, a.im * b.re + a.re * b.im};
  return BoundComplexResult(out);
}

// ---- integer powers ----------------------------------------------------

bool CIntPower(bool complexMode, int32_t n, ComplexLd z, ComplexLd& out) {
  out = ComplexOne;
  if (n < 0 && !CDivideComplex(ComplexOne, z, z)) return false;
  long long m = n < 0 ? -static_cast<long long>(n) : n;
  while (m >= 1) {
    if (m & 1) {
      if (!CMultiply(complexMode, z, out, out)) return false;
    }
    m /= 2;
    if (m >= 1 && !CMultiply(complexMode, z, z, z)) return false;
  }
  return true;
}

// ---- powers and roots --------------------------------------------------

bool RPower(long double x, long double y, long double& out) {
  out = 0.0L;
  if (!(x >= 0)) return false;
  if (x == 0) {
    // 0^y: 0 for a positive exponent, 1 for 0, no value for a negative one.
    if (y > 0) return true;
    if (y == 0) {
      out = 1.0L;
      return true;
    }
    return false;
  }
  const long double p = y * logl(x);
  if (p < -Xmax) return true;
  if (!(p <= Xmax)) return false;
  out = expl(p);
  return true;
}

bool CPower(bool complexMode, ComplexLd z, ComplexLd w, ComplexLd& out) {
  int32_t n;
  if (IsNearInteger(w.re, w.im, n)) return CIntPower(complexMode, n, z, out);
  if (!complexMode) {
    out.im = 0.0L;
    return RPower(z.re, w.re, out.re);
  }
  if (z.re == 0 && z.im == 0) {
    // 0^w: 0 when Re w > 0, no value otherwise.
    out = ComplexZero;
    return w.re > 0;
  }
  out = z;
  ComplexLd L, P;
  if (!CLn(true, z, L)) return false;
  if (!CMultiply(true, w, L, P)) return false;
  return CExp(true, P, out);
}

bool CRoot(bool complexMode, int32_t n, ComplexLd z, ComplexLd& out) {
  out = z;
  if (n == 0) return false;
  const long double index = n;
  if (!complexMode) {
    const long double x = z.re;
    if (n % 2 == 0 && x < 0) return false;
    out = ComplexOne;
    if (x < 0) out.re = -1.0L;
    if (x == 0) {
      if (n < 0) {
        out.re = Cmax;
        return false;
      }
      out.re = 0.0L;
      return true;
    }
    out = Scale(out, expl(logl(fabsl(x)) / index));
    return true;
  }
  if (z.re == 0 && z.im == 0) {
    // The n-th root of 0 is 0 for n > 0; a negative index has no value.
    out = ComplexZero;
    return n > 0;
  }
  CisReal(PolarAngle(z.re, z.im) / index, out);
  const long double r = hypotl(z.re, z.im);
  out = Scale(out, expl(logl(r) / index));
  return true;
}

bool CSqrt(bool complexMode, ComplexLd z, ComplexLd& out) {
  if (!complexMode) return RSqrt(z.re, out);
  const long double t = PolarAngle(z.re, z.im) / 2;
  const long double r = hypotl(z.re, z.im);
  CisReal(t, out);
  out = Scale(out, sqrtl(r));
  return true;
}

// ---- exponential and logarithms -----------------------------------------

bool CExp(bool complexMode, ComplexLd z, ComplexLd& out) {
  out = ComplexZero;
  if (!complexMode) return RExp(z.re, out.re);
  if (!(Abs1(z) <= Cmax)) return false;
  if (fabsl(z.re) < Xmax) {
    CisReal(z.im, out);
    out = Scale(out, expl(z.re));
    return true;
  }
  return z.re <= -Xmax;
}

bool CLn(bool complexMode, ComplexLd z, ComplexLd& out) {
  out = ComplexZero;
  if (!complexMode) return RLn(z.re, z.im, out.re);
  const long double m = Mod2(z);
  if (!(m >= Eps)) return false;
  out = {logl(m) / 2, PolarAngle(z.re, z.im)};
  return true;
}

bool CLog(bool complexMode, ComplexLd z, ComplexLd& out) {
  if (!CLn(complexMode, z, out)) return false;
  out.re /= Ln10;
  out.im /= Ln10;
  return true;
}

bool CisReal(long double t, ComplexLd& out) {
  const auto [s, c] = SinCosLd(t);
  out = {c, s};
  return true;
}

bool CCis(bool complexMode, ComplexLd z, ComplexLd& out) {
  if (fabsl(z.im) < Eps) return CisReal(z.re, out);
  return CExp(complexMode, TimesI(z), out);
}

// ---- circular functions --------------------------------------------------
// Complex mode works on the real and imaginary parts directly: sin z =
// -i sinh(iz), cos z = cosh(iz), tan z = -i tanh(iz); operands above
// BigValue fail as in the exponential.

bool CCos(bool complexMode, ComplexLd z, ComplexLd& out) {
  if (!complexMode) return RCos(z.re, out.re);
  return Abs1(z) <= Cmax && BoundDirect(RawCosh(TimesI(z)), out);
}

bool CSin(bool complexMode, ComplexLd z, ComplexLd& out) {
  if (!complexMode) return RSin(z.re, out.re);
  return Abs1(z) <= Cmax && BoundDirect(TimesMinusI(RawSinh(TimesI(z))), out);
}

bool CTan(bool complexMode, ComplexLd z, ComplexLd& out, int32_t& sign) {
  if (!complexMode) return RTan(z.re, out.re, sign);
  ComplexLd t;
  if (!CTanh(true, TimesI(z), t)) return false;
  out = TimesMinusI(t);
  return true;
}

bool CSec(bool complexMode, ComplexLd z, ComplexLd& out, int32_t& sign) {
  if (!complexMode) return RSec(z.re, out.re, sign);
  ComplexLd r;
  if (!CSech(true, TimesI(z), r)) return false;
  out = r;
  return true;
}

bool CCsc(bool complexMode, ComplexLd z, ComplexLd& out, int32_t& sign) {
  if (!complexMode) return RCsc(z.re, out.re, sign);
  // csc z = i csch(iz)
  ComplexLd r;
  int32_t unused;
  if (!CCsch(true, TimesI(z), r, unused)) return false;
  out = TimesI(r);
  return true;
}

bool CCot(bool complexMode, ComplexLd z, ComplexLd& out, int32_t& sign) {
  if (!complexMode) return RCot(z.re, out.re, sign);
  // cot z = i coth(iz)
  ComplexLd r;
  int32_t unused;
  if (!CCoth(true, TimesI(z), r, unused)) return false;
  out = TimesI(r);
  return true;
}

bool CArcsin(bool complexMode, ComplexLd z, ComplexLd& out) {
  if (!complexMode) return z.im == 0 && RArcsin(z.re, out.re);
  if (!(Abs1(z) <= Cmax)) return false;
  out = AsinOf(PartsOf(z));
  return true;
}

bool CArccos(bool complexMode, ComplexLd z, ComplexLd& out) {
  if (!complexMode) return z.im == 0 && RArccos(z.re, out.re);
  if (!(Abs1(z) <= Cmax)) return false;
  out = AcosOf(PartsOf(z));
  return true;
}

bool CArctan(bool complexMode, ComplexLd z, ComplexLd& out) {
  if (!complexMode) {
    out.re = atanl(z.re);
    return true;
  }
  // arctan z = -i artanh(iz)
  ComplexLd a;
  if (!(Abs1(z) <= Cmax) || !AtanhOf(-z.im, z.re, a)) return false;
  out = TimesMinusI(a);
  return true;
}

// pi/2 - arctan z, range (0, pi) on the real line. Where arctan z nears
// pi/2 (Re z > 0) the difference is taken as arctan(1/z) = i arcoth(iz).
bool CArccot(bool complexMode, ComplexLd z, ComplexLd& out) {
  if (!complexMode) return RArccot(z.re, out.re);
  if (!(Abs1(z) <= Cmax)) return false;
  ComplexLd a;
  if (z.re > 0) {
    if (!AcothOf(-z.im, z.re, a)) return false;
    out = TimesI(a);
    return true;
  }
  if (!CArctan(true, z, a)) return false;
  out = {FullHalfPi - a.re, -a.im};
  return true;
}

// ---- hyperbolic functions --------------------------------------------------

bool CCosh(bool complexMode, ComplexLd z, ComplexLd& out) {
  if (!complexMode) return RCosh(z.re, out.re);
  return Abs1(z) <= Cmax && BoundDirect(RawCosh(z), out);
}

bool CSinh(bool complexMode, ComplexLd z, ComplexLd& out) {
  if (!complexMode) return RSinh(z.re, out.re);
  return Abs1(z) <= Cmax && BoundDirect(RawSinh(z), out);
}

bool CTanh(bool complexMode, ComplexLd z, ComplexLd& out) {
  if (!complexMode) return RTanh(z.re, out.re);
  if (!(Abs1(z) <= Cmax)) return false;
  ComplexLd t = RawTanh(z);
  if (!BoundComplexResult(t)) return false;
  out = t;
  return true;
}

bool CSech(bool complexMode, ComplexLd z, ComplexLd& out) {
  if (!complexMode) return RSech(z.re, out.re);
  return GrowingReciprocal(z, RawCosh, out);
}

bool CCoth(bool complexMode, ComplexLd z, ComplexLd& out, int32_t& sign) {
  if (!complexMode) return RCoth(z.re, out.re, sign);
  if (!(Abs1(z) <= Cmax)) return false;
  return Reciprocal(RawTanh(z), out);
}

bool CCsch(bool complexMode, ComplexLd z, ComplexLd& out, int32_t& sign) {
  if (!complexMode) return RCsch(z.re, out.re, sign);
  return GrowingReciprocal(z, RawSinh, out);
}

// Real mode writes (value, 0) as the whole result; complex mode gives the
// principal values through the cancellation-free forms above.
bool CArgsinh(bool complexMode, ComplexLd z, ComplexLd& out) {
  if (!complexMode) {
    if (z.im != 0 || !RArgsinh(z.re, out.re)) return false;
    out.im = 0.0L;
    return true;
  }
  // arsinh z = -i arcsin(iz)
  if (!(Abs1(z) <= Cmax)) return false;
  out = TimesMinusI(AsinOf(PartsOf(TimesI(z))));
  return true;
}

bool CArgcosh(bool complexMode, ComplexLd z, ComplexLd& out) {
  if (!complexMode) {
    if (z.im != 0 || !RArgcosh(z.re, out.re)) return false;
    out.im = 0.0L;
    return true;
  }
  if (!(Abs1(z) <= Cmax)) return false;
  out = AcoshOf(PartsOf(z, true));
  return true;
}

bool CArgtanh(bool complexMode, ComplexLd z, ComplexLd& out) {
  if (!complexMode) {
    if (z.im != 0 || !RArgtanh(z.re, out.re)) return false;
    out.im = 0.0L;
    return true;
  }
  return Abs1(z) <= Cmax && AtanhOf(z.re, z.im, out);
}

bool CArgcoth(bool complexMode, ComplexLd z, ComplexLd& out) {
  if (!complexMode) {
    if (z.im != 0 || !RArgcoth(z.re, out.re)) return false;
    out.im = 0.0L;
    return true;
  }
  return Abs1(z) <= Cmax && AcothOf(z.re, z.im, out);
}

// ---- reciprocal inverse functions ---------------------------------------------
// ARCSEC, ARCCSC, ARGSECH and ARGCSCH of z are compiled as ARCCOS, ARCSIN,
// ARGCOSH and ARGSINH of 1/z. With z itself at hand the evaluator calls
// these instead: the same values and domains, without the rounding of 1/z
// that costs digits next to z = +-1.

namespace {

// Real mode: the value when 1/x lies in the real domain (the same test on
// the rounded 1/x as the plain forms), differences clamped at 0 where that
// rounding let a value just outside through.
bool RealReciprocalParts(long double x, bool arcosh, InverseParts& p) {
  const long double w = 1.0L / x;
  if (arcosh ? !(w >= 1) : !(fabsl(w) <= 1)) return false;
  const bool far = fabsl(x) > NearUnitBound;
  const long double oneMinus = far ? 1.0L - w : (x - 1.0L) / x;
  const long double onePlus = far ? 1.0L + w : (x + 1.0L) / x;
  p = {{w, 0.0L}, {arcosh ? fminl(oneMinus, 0.0L) : fmaxl(oneMinus, 0.0L), 0.0L}, {fmaxl(onePlus, 0.0L), 0.0L}};
  return true;
}

// The function `core` at w = 1/z. Real mode writes out.re, and for the
// inverse hyperbolic form (value, 0) as the whole result, like the plain forms.
using InverseCore = ComplexLd (*)(const InverseParts&);
bool ReciprocalInverse(bool complexMode, ComplexLd z, InverseCore core, bool arcosh, ComplexLd& out) {
  InverseParts p;
  if (!complexMode) {
    if (z.im != 0 || !RealReciprocalParts(z.re, arcosh, p)) return false;
    out.re = core(p).re;
    if (arcosh) out.im = 0.0L;
    return true;
  }
  if (!ReciprocalParts(z, p, arcosh)) return false;
  out = core(p);
  return true;
}

}  // namespace

bool CArcsec(bool complexMode, ComplexLd z, ComplexLd& out) {
  return ReciprocalInverse(complexMode, z, AcosOf, false, out);
}

bool CArccsc(bool complexMode, ComplexLd z, ComplexLd& out) {
  return ReciprocalInverse(complexMode, z, AsinOf, false, out);
}

bool CArgsech(bool complexMode, ComplexLd z, ComplexLd& out) {
  return ReciprocalInverse(complexMode, z, AcoshOf, true, out);
}
