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

// Clears out below TinyEps and refuses it above BigValue (out keeps the value).
bool BoundComplexResult(ComplexLd& out)
{
    const long double a = Abs1(out);
    if (!(a <= Cmax))
        return false;
    if (a < Eps)
        out = ComplexZero;
    return true;
}

bool RealAngleOk(long double x) { return fabsl(x) <= Tmax; }

// Real tan, sec, csc and cot: numerator / denominator of the angle's sine and
// cosine. Angles beyond the limit fail untouched; the branch number is the
// denominator's sign; a denominator below the zero threshold fails with the
// denominator left in `out`.
bool RealTrigQuotient(long double x, long double numerator, long double denominator, ComplexLd& out,
                      int32_t& sign)
{
    if (!RealAngleOk(x))
        return false;
    out.re = denominator;
    sign = denominator >= 0 ? 1 : -1;
    if (fabsl(denominator) < Eps)
        return false;
    out.re = numerator / denominator;
    return true;
}

// E = e^(iz) and R = 1/E, the pieces of the complex circular functions;
// with `iz` false, e^z and e^-z for the hyperbolic ones.
bool ExpPair(ComplexLd z, bool iz, ComplexLd& e, ComplexLd& r)
{
    return CExp(true, iz ? TimesI(z) : z, e) && CDivideComplex(ComplexOne, e, r);
}

} // namespace

long double PolarAngle(long double x, long double y)
{
    return LdPoint2::Angle(x, y);
}

// ---- real paths --------------------------------------------------------

bool RSin(long double x, long double& out)
{
    if (!RealAngleOk(x))
        return false;
    out = sinl(x);
    return true;
}

bool RCos(long double x, long double& out)
{
    if (!RealAngleOk(x))
        return false;
    out = cosl(x);
    return true;
}

bool RExp(long double x, long double& out)
{
    out = 0.0L;
    if (fabsl(x) < Xmax) {
        out = expl(x);
        return true;
    }
    return x <= -Xmax;
}

bool RLn(long double x, long double im, long double& out)
{
    out = 0.0L;
    if (fabsl(im) > 0 || !(x >= Eps))
        return false;
    out = logl(x);
    return true;
}

bool RSqrt(long double x, ComplexLd& out)
{
    if (x >= 0) {
        out.re = sqrtl(x);
        return true;
    }
    out = {-Cmax, 0.0L};
    return false;
}

// ---- guarded arithmetic ------------------------------------------------

bool CDivideComplex(ComplexLd a, ComplexLd b, ComplexLd& out)
{
    out = ComplexOne;
    if (!(Abs1(a) <= Cmax) || !(Abs1(b) >= Eps))
        return false;
    // Scaled division: no intermediate square of the divisor, so small
    // divisors give the true quotient.
    if (fabsl(b.re) >= fabsl(b.im)) {
        const long double r = b.im / b.re;
        const long double d = b.re + b.im * r;
        out = {(a.re + a.im * r) / d, (a.im - a.re * r) / d};
    } else {
        const long double r = b.re / b.im;
        const long double d = b.re * r + b.im;
        out = {(a.re * r + a.im) / d, (a.im * r - a.re) / d};
    }
    return BoundComplexResult(out);
}

bool CMultiply(bool complexMode, ComplexLd a, ComplexLd b, ComplexLd& out)
{
    if (!complexMode)
        return RMultiply(a.re, b.re, out.re);
    if (!(Abs1(a) <= Cmax) || !(Abs1(b) <= Cmax)) {
        out = {Cmax, Cmax};
        return false;
    }
    out = {a.re * b.re - a.im * b.im, a.im * b.re + a.re * b.im};
    return BoundComplexResult(out);
}

// ---- integer powers ----------------------------------------------------

bool CIntPower(bool complexMode, int32_t n, ComplexLd z, ComplexLd& out)
{
    out = ComplexOne;
    if (n < 0 && !CDivideComplex(ComplexOne, z, z))
        return false;
    long long m = n < 0 ? -static_cast<long long>(n) : n;
    while (m >= 1) {
        if (m & 1) {
            if (!CMultiply(complexMode, z, out, out))
                return false;
        }
        m /= 2;
        if (m >= 1 && !CMultiply(complexMode, z, z, z))
            return false;
    }
    return true;
}

// ---- powers and roots --------------------------------------------------

bool RPower(long double x, long double y, long double& out)
{
    out = 0.0L;
    if (!(x >= 0))
        return false;
    if (x == 0) {
        // 0^y: 0 for a positive exponent, 1 for 0, no value for a negative one.
        if (y > 0)
            return true;
        if (y == 0) {
            out = 1.0L;
            return true;
        }
        return false;
    }
    const long double p = y * logl(x);
    if (p < -Xmax)
        return true;
    if (!(p <= Xmax))
        return false;
    out = expl(p);
    return true;
}

bool CPower(bool complexMode, ComplexLd z, ComplexLd w, ComplexLd& out)
{
    int32_t n;
    if (IsNearInteger(w.re, w.im, n))
        return CIntPower(complexMode, n, z, out);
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
    if (!CLn(true, z, L))
        return false;
    if (!CMultiply(true, w, L, P))
        return false;
    return CExp(true, P, out);
}

bool CRoot(bool complexMode, int32_t n, ComplexLd z, ComplexLd& out)
{
    out = z;
    if (n == 0)
        return false;
    const long double index = n;
    if (!complexMode) {
        const long double x = z.re;
        if (n % 2 == 0 && x < 0)
            return false;
        out = ComplexOne;
        if (x < 0)
            out.re = -1.0L;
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

bool CSqrt(bool complexMode, ComplexLd z, ComplexLd& out)
{
    if (!complexMode)
        return RSqrt(z.re, out);
    const long double t = PolarAngle(z.re, z.im) / 2;
    const long double r = hypotl(z.re, z.im);
    CisReal(t, out);
    out = Scale(out, sqrtl(r));
    return true;
}

// ---- exponential and logarithms -----------------------------------------

bool CExp(bool complexMode, ComplexLd z, ComplexLd& out)
{
    out = ComplexZero;
    if (!complexMode)
        return RExp(z.re, out.re);
    if (!(Abs1(z) <= Cmax))
        return false;
    if (fabsl(z.re) < Xmax) {
        CisReal(z.im, out);
        out = Scale(out, expl(z.re));
        return true;
    }
    return z.re <= -Xmax;
}

bool CLn(bool complexMode, ComplexLd z, ComplexLd& out)
{
    out = ComplexZero;
    if (!complexMode)
        return RLn(z.re, z.im, out.re);
    const long double m = Mod2(z);
    if (!(m >= Eps))
        return false;
    out = {logl(m) / 2, PolarAngle(z.re, z.im)};
    return true;
}

bool CLog(bool complexMode, ComplexLd z, ComplexLd& out)
{
    if (!CLn(complexMode, z, out))
        return false;
    out.re /= Ln10;
    out.im /= Ln10;
    return true;
}

bool CisReal(long double t, ComplexLd& out)
{
    out = {cosl(t), sinl(t)};
    return true;
}

bool CCis(bool complexMode, ComplexLd z, ComplexLd& out)
{
    if (fabsl(z.im) < Eps)
        return CisReal(z.re, out);
    return CExp(complexMode, TimesI(z), out);
}

// ---- circular functions --------------------------------------------------

bool CCos(bool complexMode, ComplexLd z, ComplexLd& out)
{
    if (!complexMode)
        return RCos(z.re, out.re);
    ComplexLd e, r;
    if (!ExpPair(z, true, e, r))
        return false;
    out = Scale(Add(e, r), 0.5L);
    return true;
}

bool CSin(bool complexMode, ComplexLd z, ComplexLd& out)
{
    if (!complexMode)
        return RSin(z.re, out.re);
    ComplexLd e, r;
    if (!ExpPair(z, true, e, r))
        return false;
    out = TimesMinusI(Scale(Sub(e, r), 0.5L));
    return true;
}

bool CTan(bool complexMode, ComplexLd z, ComplexLd& out, int32_t& sign)
{
    if (!complexMode)
        return RealTrigQuotient(z.re, sinl(z.re), cosl(z.re), out, sign);
    ComplexLd t;
    if (!CTanh(true, TimesI(z), t))
        return false;
    out = TimesMinusI(t);
    return true;
}

bool CSec(bool complexMode, ComplexLd z, ComplexLd& out, int32_t& sign)
{
    if (!complexMode)
        return RealTrigQuotient(z.re, 1.0L, cosl(z.re), out, sign);
    ComplexLd c;
    return CCos(true, z, c) && CDivideComplex(ComplexOne, c, out);
}

bool CCsc(bool complexMode, ComplexLd z, ComplexLd& out, int32_t& sign)
{
    if (!complexMode)
        return RealTrigQuotient(z.re, 1.0L, sinl(z.re), out, sign);
    ComplexLd s;
    return CSin(true, z, s) && CDivideComplex(ComplexOne, s, out);
}

bool CCot(bool complexMode, ComplexLd z, ComplexLd& out, int32_t& sign)
{
    if (!complexMode)
        return RealTrigQuotient(z.re, cosl(z.re), sinl(z.re), out, sign);
    ComplexLd t;
    int32_t unused;
    return CTan(true, z, t, unused) && CDivideComplex(ComplexOne, t, out);
}

bool CArcsin(bool complexMode, ComplexLd z, ComplexLd& out)
{
    if (!complexMode) {
        if (z.im != 0 || !(fabsl(z.re) <= 1))
            return false;
        out.re = asinl(z.re);
        return true;
    }
    ComplexLd sq, root, L;
    if (!CMultiply(true, z, z, sq) || !CSqrt(true, Sub(ComplexOne, sq), root))
        return false;
    if (!CLn(true, Add(TimesI(z), root), L))
        return false;
    out = TimesMinusI(L);
    return true;
}

bool CArccos(bool complexMode, ComplexLd z, ComplexLd& out)
{
    if (!complexMode) {
        if (z.im != 0 || !(fabsl(z.re) <= 1))
            return false;
        out.re = acosl(z.re);
        return true;
    }
    // Principal value pi/2 - arcsin z (real part in [0, pi]); the form
    // -i ln(z + sqrt(z² - 1)) gives its negative in half of the plane.
    ComplexLd s;
    if (!CArcsin(true, z, s))
        return false;
    out = {HalfDoublePi - s.re, -s.im};
    return true;
}

bool CArctan(bool complexMode, ComplexLd z, ComplexLd& out)
{
    if (!complexMode) {
        out.re = atanl(z.re);
        return true;
    }
    const ComplexLd iz = TimesI(z);
    ComplexLd q, L;
    if (!CDivideComplex(Add(ComplexOne, iz), Sub(ComplexOne, iz), q) || !CLn(true, q, L))
        return false;
    out = Scale(TimesMinusI(L), 0.5L);
    return true;
}

bool CArccot(bool complexMode, ComplexLd z, ComplexLd& out)
{
    if (!complexMode) {
        out.re = HalfDoublePi - atanl(z.re);
        return true;
    }
    ComplexLd t;
    const bool ok = CArctan(true, z, t);
    out = {HalfDoublePi - t.re, -t.im};
    return ok;
}

// ---- hyperbolic functions --------------------------------------------------

bool CCosh(bool complexMode, ComplexLd z, ComplexLd& out)
{
    if (!complexMode) {
        if (!(fabsl(z.re) < Xmax)) {
            out.re = -Cmax;
            return false;
        }
        out.re = coshl(z.re);
        return true;
    }
    ComplexLd e, r;
    if (!ExpPair(z, false, e, r))
        return false;
    out = Scale(Add(e, r), 0.5L);
    return true;
}

bool CSinh(bool complexMode, ComplexLd z, ComplexLd& out)
{
    if (!complexMode) {
        if (!(fabsl(z.re) < Xmax)) {
            out.re = z.re > 0 ? Cmax : -Cmax;
            return false;
        }
        out.re = sinhl(z.re);
        return true;
    }
    ComplexLd e, r;
    if (!ExpPair(z, false, e, r))
        return false;
    out = Scale(Sub(e, r), 0.5L);
    return true;
}

bool CTanh(bool complexMode, ComplexLd z, ComplexLd& out)
{
    if (!complexMode) {
        if (std::isnan(z.re))
            return false;
        if (!(fabsl(z.re) < Xmax)) {
            out.re = z.re >= 0 ? 1.0L : -1.0L;
            return true;
        }
        out.re = tanhl(z.re);
        return true;
    }
    ComplexLd e2;
    if (!CExp(true, Scale(z, 2.0L), e2))
        return false;
    return CDivideComplex(Sub(e2, ComplexOne), Add(e2, ComplexOne), out);
}

bool CSech(bool complexMode, ComplexLd z, ComplexLd& out)
{
    if (!complexMode) {
        if (std::isnan(z.re))
            return false;
        out.re = fabsl(z.re) < Xmax ? 1.0L / coshl(z.re) : 0.0L;
        return true;
    }
    ComplexLd c;
    return CCosh(true, z, c) && CDivideComplex(ComplexOne, c, out);
}

bool CCoth(bool complexMode, ComplexLd z, ComplexLd& out, int32_t& sign)
{
    if (!complexMode) {
        const long double x = z.re;
        if (std::isnan(x))
            return false;
        const long double s0 = x >= 0 ? 1.0L : -1.0L;
        if (!(fabsl(x) < Xmax)) {
            out.re = s0;
            return true;
        }
        const long double t = tanhl(x);
        sign = t >= 0 ? 1 : -1;
        if (fabsl(t) <= Eps) {
            out.re = s0 / Eps;
            return false;
        }
        out.re = 1.0L / t;
        return true;
    }
    ComplexLd t;
    return CTanh(true, z, t) && CDivideComplex(ComplexOne, t, out);
}

bool CCsch(bool complexMode, ComplexLd z, ComplexLd& out, int32_t& sign)
{
    if (!complexMode) {
        const long double x = z.re;
        if (std::isnan(x))
            return false;
        const long double s0 = x < 0 ? -1.0L : 1.0L;
        if (!(fabsl(x) < Xmax)) {
            out.re = 0.0L;
            return true;
        }
        const long double s = sinhl(x);
        sign = s >= 0 ? 1 : -1;
        if (fabsl(s) <= Eps) {
            out.re = s0 / Eps;
            return false;
        }
        out.re = 1.0L / s;
        return true;
    }
    ComplexLd s;
    return CSinh(true, z, s) && CDivideComplex(ComplexOne, s, out);
}

// Real mode writes (value, 0) as the whole result. The library's inverse
// hyperbolic functions are the logarithmic formulas without their
// cancellation for large arguments.
bool CArgsinh(bool complexMode, ComplexLd z, ComplexLd& out)
{
    if (!complexMode) {
        if (z.im != 0 || std::isnan(z.re))
            return false;
        out = {asinhl(z.re), 0.0L};
        return true;
    }
    ComplexLd a;
    if (!CArcsin(true, TimesI(z), a))
        return false;
    out = TimesMinusI(a);
    return true;
}

bool CArgcosh(bool complexMode, ComplexLd z, ComplexLd& out)
{
    if (!complexMode) {
        if (z.im != 0 || !(z.re >= 1))
            return false;
        out = {acoshl(z.re), 0.0L};
        return true;
    }
    // Principal branch: ln(z + sqrt(z + 1) sqrt(z - 1)), positive real part
    // for real z > 1.
    ComplexLd a, b, p, L;
    if (!CSqrt(true, Add(z, ComplexOne), a) || !CSqrt(true, Sub(z, ComplexOne), b))
        return false;
    if (!CMultiply(true, a, b, p) || !CLn(true, Add(z, p), L))
        return false;
    out = L;
    return true;
}

bool CArgtanh(bool complexMode, ComplexLd z, ComplexLd& out)
{
    if (!complexMode) {
        if (z.im != 0 || !(fabsl(z.re) + Eps <= 1))
            return false;
        out = {atanhl(z.re), 0.0L};
        return true;
    }
    ComplexLd a;
    if (!CArctan(true, TimesI(z), a))
        return false;
    out = TimesMinusI(a);
    return true;
}

bool CArgcoth(bool complexMode, ComplexLd z, ComplexLd& out)
{
    if (!complexMode) {
        if (z.im != 0 || !(fabsl(z.re) >= 1 + Eps))
            return false;
        out = {atanhl(1.0L / z.re), 0.0L};
        return true;
    }
    ComplexLd a;
    if (!CArccot(true, TimesI(z), a))
        return false;
    out = TimesI(a);
    return true;
}
