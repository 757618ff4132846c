#include "math/SpecialFunctions.h"

#include <array>
#include <cmath>

#include "math/ComplexFunctions.h"
#include "math/Constants.h"
#include "math/ErfTable.h"
#include "math/Geometry.h"

namespace {

constexpr long double Eps = TinyEps;
constexpr long double StepTolerance = EqualEps;
constexpr long double Cmax = BigValue;
constexpr long double GammaExpBound = 5000.0L;
constexpr long double FactLimit = 32767.0L;
constexpr long double ErfSaturation = 6.409999L;
constexpr long double GaussCutoff = 10.0L;
constexpr int ErfIntervals = 20;
constexpr int32_t BinomTermLimit = 10'000'000;

// Continued-fraction coefficients of the Stirling correction, stored as doubles.
constexpr std::array<long double, 5> GammaT = {
    static_cast<double>(0.712518555170707612589L), static_cast<double>(5.45039225549485095712L),
    static_cast<double>(0.331063649775860391333L), static_cast<double>(2.99142106786406447583L),
    static_cast<double>(0.215427562215066065177L)};

constexpr int CodeSgn = 148;
constexpr int CodeFrac = 149;
constexpr int CodeHvs = 165;

constexpr ComplexLd Add(ComplexLd a, ComplexLd b) { return {a.re + b.re, a.im + b.im}; }
constexpr ComplexLd Sub(ComplexLd a, ComplexLd b) { return {a.re - b.re, a.im - b.im}; }
constexpr ComplexLd Mul(ComplexLd a, ComplexLd b) { return {a.re * b.re - a.im * b.im, a.im * b.re + a.re * b.im}; }
constexpr ComplexLd Real(long double x) { return {x, 0.0L}; }

// The Stirling continued-fraction factor 1 + 1/(24 t + c - 0.5).
long double StirlingDenominator(long double t) {
  long double c = 0.0L;
  for (int j = 4; j >= 0; --j) c = 1.0L / (GammaT[j] * t + c);
  return 1.0L + 1.0L / (24.0L * t + c - 0.5L);
}

// pi to the full mantissa for the reflection formula.
constexpr long double Pi = 3.141592653589793238462643383279502884L;
// |Im z| beyond which gamma of a value left of the imaginary axis is far below TinyEps.
constexpr long double FarImaginary = 1000.0L;

constexpr ComplexLd Quotient(ComplexLd a, ComplexLd b) {
  const long double d = b.re * b.re + b.im * b.im;
  return {(a.re * b.re + a.im * b.im) / d, (a.im * b.re - a.re * b.im) / d};
}

// Principal logarithm of a non-zero value, without the library's limits.
ComplexLd Log(ComplexLd z) { return {logl(hypotl(z.re, z.im)), atan2l(z.im, z.re)}; }

// sin(pi x) from the distance to the nearest integer, so the sine never
// sees a large argument: sin(pi (n + r)) = (-1)^n sin(pi r).
long double SinPi(long double x) {
  const long double n = nearbyintl(x);
  const long double s = sinl(Pi * (x - n));
  return fmodl(n, 2.0L) == 0 ? s : -s;
}

ComplexLd SinPi(ComplexLd z) {
  const long double n = nearbyintl(z.re);
  const long double r = Pi * (z.re - n);
  const long double y = Pi * z.im;
  const ComplexLd s{sinl(r) * coshl(y), cosl(r) * sinhl(y)};
  return fmodl(n, 2.0L) == 0 ? s : ComplexLd{-s.re, -s.im};
}

}  // namespace

int32_t JumpInteger(long double v) {
  if (!std::isfinite(v)) return 0;
  const long double low = fmodl(truncl(v), 4294967296.0L);  // exact
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(low)));
}

// ---- gamma family -----------------------------------------------------------

bool RGamma(long double x, long double& out, int32_t& jump) {
  out = 1.0L;
  jump = JumpInteger(floorl(x));
  bool bad = !(fabsl(x) >= Eps);
  const bool neg = x < 0;
  long double S = 0.0L;
  if (neg) {
    S = SinPi(x);
    if (fabsl(S) < Eps || fabsl(x - floorl(x)) < StepTolerance) bad = true;
    if (!bad) S = Pi * (1.0L - x) / S;
    x = 2.0L - x;
  }
  const long double P = x * (x + 1) * (x + 2) * (x + 3) * (x + 4) * (x + 5);
  const long double t = x + 5.5L;
  const long double L = t * logl(t) - t;
  if (fabsl(L) < GammaExpBound && !bad)
    out = expl(L) / P;
  else
    bad = true;
  out = SqrtTwoPi * out / StirlingDenominator(t);
  if (neg) out = S / out;
  return !bad;
}

bool CGamma(bool complexMode, ComplexLd z, ComplexLd& out, int32_t& jump) {
  if (!complexMode) {
    const bool ok = RGamma(z.re, out.re, jump);
    out.im = 0.0L;
    return ok;
  }
  out = ComplexOne;
  int32_t n;
  IsNearInteger(z.re, 0.0L, n);
  if (!(Abs1(z) <= Cmax) || !(fabsl(z.re) < 2147483647.0L) || (n < 1 && fabsl(z.re - n) + fabsl(z.im) < Eps))
    return false;
  // Stirling's form on w = z, or on 2 - z with the reflection, summed as
  // logarithms so that no intermediate power or product overflows.
  const bool neg = z.re < 0;
  const ComplexLd w = neg ? ComplexLd{2.0L - z.re, -z.im} : z;
  ComplexLd P = w;
  for (int k = 1; k <= 5; ++k) P = Mul(P, Add(w, Real(k)));
  const ComplexLd t = Add(w, Real(5.5L));
  ComplexLd c = ComplexZero;
  for (int j = 4; j >= 0; --j) c = Quotient(ComplexOne, Add({GammaT[j] * t.re, GammaT[j] * t.im}, c));
  const ComplexLd D = Add(ComplexOne, Quotient(ComplexOne, {24.0L * t.re + c.re - 0.5L, 24.0L * t.im + c.im}));
  // ln gamma(w) = t ln t - t - ln P + ln(sqrt(2 pi) / D)
  const ComplexLd lnGamma = Add(Sub(Sub(Mul(Log(t), t), t), Log(P)), Log(Quotient({SqrtTwoPi, 0.0L}, D)));
  ComplexLd L = lnGamma;
  if (neg) {
    // gamma(z) = pi (1 - z) / (sin(pi z) gamma(2 - z)); far from the real
    // axis the sine outgrows everything and the value is below TinyEps.
    if (fabsl(z.im) > FarImaginary) {
      out = ComplexZero;
      return true;
    }
    const ComplexLd S = SinPi(z);
    L = Sub(Sub(Log({Pi * (1.0L - z.re), -Pi * z.im}), Log(S)), lnGamma);
  }
  if (L.re > BigExponent + 1.0L) return false;
  const long double m = expl(L.re);
  ComplexLd value{m * cosl(L.im), m * sinl(L.im)};
  const long double a = Abs1(value);
  if (!(a <= Cmax)) return false;
  out = a < Eps ? ComplexZero : value;
  return true;
}

bool Fact(long double x, long double& out, int32_t& jump) {
  out = 1.0L;
  if (!(fabsl(x) <= FactLimit)) return false;
  return RGamma(x + 1.0L, out, jump);
}

bool Binom(long double x, int32_t k, long double& out) {
  out = 1.0L;
  for (int32_t i = 0; i < k; ++i) {
    out = out * (x - i) / (k - i);
    if (out > Cmax || std::isnan(out)) return false;
    if (out == 0.0L) return true;           // every further factor keeps it 0
    if (i >= BinomTermLimit) return false;  // too many factors to compute in reasonable time
  }
  return true;
}

// ---- zeta -----------------------------------------------------------------

namespace {

constexpr int ZetaTerms = 48;

// Borwein's coefficients d_k for the alternating series of eta(s).
const std::array<long double, ZetaTerms + 1>& BorweinCoefficients() {
  static const std::array<long double, ZetaTerms + 1> d = [] {
    std::array<long double, ZetaTerms + 1> table{};
    const int n = ZetaTerms;
    long double term = 1.0L / n;  // i = 0 term of n (n+i-1)! 4^i / ((n-i)! (2i)!)
    long double sum = term;
    table[0] = n * sum;
    for (int i = 1; i <= n; ++i) {
      term *= static_cast<long double>(n + i - 1) * (n - i + 1) * 4 / (static_cast<long double>(2 * i - 1) * (2 * i));
      sum += term;
      table[i] = n * sum;
    }
    return table;
  }();
  return d;
}

// zeta(s) for s >= -1 through eta(s) = (1 - 2^(1-s)) zeta(s).
bool ZetaRight(long double s, long double& out) {
  const auto& d = BorweinCoefficients();
  const long double dn = d[ZetaTerms];
  long double eta = 0.0L;
  for (int k = 0; k < ZetaTerms; ++k) {
    const long double term = (d[k] - dn) / powl(k + 1.0L, s);
    eta += (k % 2 == 0) ? term : -term;
  }
  eta = -eta / dn;
  const long double factor = -expm1l((1.0L - s) * logl(2.0L));  // 1 - 2^(1-s)
  out = eta / factor;
  return std::isfinite(out);
}

}  // namespace

bool Zeta(long double s, long double& out) {
  out = 0.0L;
  if (!std::isfinite(s) || fabsl(1.0L - s) <= Eps) return false;
  // The alternating series is accurate down to -1; below, the terms cancel
  // and the functional equation takes over.
  if (s >= -1.0L) return ZetaRight(s, out);
  // Trivial zeros at the negative even integers.
  if (s < 0 && floorl(s / 2) == s / 2) return true;
  // Functional equation: zeta(s) = 2^s pi^(s-1) sin(pi s / 2) gamma(1-s) zeta(1-s).
  constexpr long double pi = 3.141592653589793238462643383279502884L;
  long double right;
  if (!ZetaRight(1.0L - s, right)) return false;
  const long double g = tgammal(1.0L - s);
  const long double value = powl(2.0L, s) * powl(pi, s - 1.0L) * sinl(pi * s / 2) * g * right;
  if (!std::isfinite(value) || fabsl(value) > HugeValue) return false;
  out = value;
  return true;
}

// ---- error function and normal density ---------------------------------------

bool Erf(long double x, long double& out) {
  if (std::isnan(x)) {
    out = x;
    return true;
  }
  const long double s = x < 0 ? -1.0L : 1.0L;
  const long double a = fabsl(x);
  if (a > ErfSaturation) {
    out = s;
    return true;
  }
  const int k = static_cast<int>(floorl(100.0L * a));
  const long double x0 = k * static_cast<long double>(0.01);
  const long double h = (a - x0) * 0.05L;
  long double u = x0;
  long double sum = 0.0L;
  for (int i = 0; i <= ErfIntervals; ++i) {
    const int weight = (i == 0 || i == ErfIntervals) ? 1 : (i % 2 == 1 ? 4 : 2);
    sum += weight * expl(-u * u);
    u += h;
  }
  out = s * (ErfTable[k] + TwoOverSqrtPi * h * sum / 3.0L);
  return true;
}

void Gauss(long double x, long double& out) { out = fabsl(x) > GaussCutoff ? 0.0L : expl(-x * x / 2) * InvSqrtTwoPi; }

// ---- step functions -------------------------------------------------------------

void Int(long double x, long double& out, int32_t& jump) {
  const long double whole = floorl(fabsl(x));
  out = x < 0 ? -whole : whole;
  jump = JumpInteger(whole);
}

void Frac(long double x, long double& out, int32_t& jump) {
  const long double a = fabsl(x);
  const long double whole = floorl(a);
  out = x < 0 ? -(a - whole) : a - whole;
  jump = JumpInteger(whole);
}

void Floor(long double x, long double& out, int32_t& jump) {
  out = floorl(x);
  jump = JumpInteger(out);
}

void Ceil(long double x, long double& out, int32_t& jump) {
  out = ceill(x);
  jump = JumpInteger(out);
}

void Hvs(long double x, long double& out, int32_t& jump) {
  out = x >= 0 ? 1.0L : 0.0L;
  jump = x >= 0 ? 1 : 0;
}

bool Mod(long double x, long double y, long double& out, int32_t& jump) {
  const long double ay = fabsl(y);
  if (!(ay >= TinyValue) || !std::isfinite(x) || !std::isfinite(ay)) {
    out = 0.0L;
    return false;
  }
  // fmodl is exact; a negative remainder moves up by |y|, and when that
  // rounds to |y| itself the largest value below it keeps [0, |y|).
  long double r = fmodl(x, ay);
  if (r < 0) {
    r += ay;
    if (r >= ay) r = nextafterl(ay, 0.0L);
  }
  out = r + 0.0L;  // no -0
  jump = JumpInteger(nearbyintl((x - r) / ay));
  return true;
}

bool Sgn(bool complexMode, ComplexLd z, ComplexLd& out, int32_t& jump) {
  if (!complexMode) {
    const long double x = z.re;
    if (x < 0)
      out.re = -1.0L;
    else if (x > 0)
      out.re = 1.0L;
    jump = JumpInteger(out.re);
    return x > StepTolerance || x < -StepTolerance;
  }
  LdPoint2 p{z.re, z.im};
  const bool ok = p.Normalize();
  out = {p.x, p.y};
  return ok;
}

bool ModPower(int32_t n, ComplexLd a, ComplexLd m, long double& out) {
  int32_t base, modulus;
  if (!IsNearInteger(a.re, a.im, base) || !IsNearInteger(m.re, m.im, modulus) || modulus < 2) return false;
  // Square-and-multiply on |a|; the repeated (r a) rem m with a remainder
  // truncated toward zero gives sign(a)^n (|a|^n mod m).
  const int64_t mod = modulus;
  int64_t b = (base < 0 ? -static_cast<int64_t>(base) : base) % mod;
  int64_t r = 1 % mod;
  const bool negative = base < 0 && n > 0 && (n % 2 == 1);
  for (int64_t e = n > 0 ? n : 0; e > 0; e /= 2) {
    if (e & 1) r = r * b % mod;
    b = b * b % mod;
  }
  if (n <= 0) r = 1;
  out = static_cast<long double>(negative ? -r : r);
  return true;
}

bool StepDerivative(long double x, int functionCode, ComplexLd& value) {
  const int m = functionCode % 1000;
  value = m == CodeFrac ? ComplexOne : ComplexZero;
  const bool near0 = fabsl(x) <= StepTolerance;
  const bool nearInt = fabsl(x - truncl(x)) <= StepTolerance;
  if (m == CodeSgn || m == CodeHvs) return !near0;
  if (m == CodeFrac) return !nearInt || near0;
  return !nearInt;
}

int32_t GreatestCommonDivisor(int32_t a, int32_t b) {
  int64_t x = a < 0 ? -static_cast<int64_t>(a) : a;
  int64_t y = b < 0 ? -static_cast<int64_t>(b) : b;
  while (y != 0) {
    const int64_t r = x % y;
    x = y;
    y = r;
  }
  return static_cast<int32_t>(x);
}
