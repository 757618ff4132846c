/*
 * Checks the interpreter's numeric functions against tables of reference values. Each table row
 * names a function, a mode, an argument and the expected result; CheckRows walks a table, sends
 * each row through Call to the matching function, and then expects a refusal, an exact zero or a
 * small relative error. Two tests step outside the tables: one calls Mod directly to see its jump
 * integer and strict upper bound, the other compiles and evaluates whole formulas in a new
 * TInterpreter per case. The tolerances and several arguments rely on an 80-bit long double, so
 * they do not suit a platform where long double is plain double.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "math/ComplexFunctions.h"
#include "math/Constants.h"
#include "math/SpecialFunctions.h"
#include "math/TInterpreter.h"

// Values of the built-in functions at the points where cancelling or
// overflowing intermediates, branch cuts or the gamma reflection used to give
// wrong values or none, with their neighbours, and the failures that stay.
// The expected values come from a 256-bit reference evaluation at the exact
// 80-bit arguments, rounded to 21 digits.

namespace {

// Selects the function a row tests. Failure messages print the enumerator as its number, counted
// from Sin = 0, so "function 24" means Gamma and "function 25" means Mod; inserting an entry in
// the middle shifts those numbers.
enum class Fn {
  Sin,
  Cos,
  Tan,
  Sec,
  Csc,
  Cot,
  Sinh,
  Cosh,
  Tanh,
  Sech,
  Coth,
  Csch,
  Arcsin,
  Arccos,
  Arctan,
  Arccot,
  Arcsec,
  Arccsc,
  Argsinh,
  Argcosh,
  Argtanh,
  Argcoth,
  Argsech,
  Argcsch,
  Gamma,
  Mod,
};
// Unscoped, unlike Fn, so that the rows can write Real and Complex bare. CheckRows turns it into
// the bool that Call passes on as cm.
enum Mode { Real, Complex };

// An 80-bit long double has a spacing of about 1.1e-19 just above 1, so 1e-17 leaves a function
// some ninety such steps of rounding error. A plain double, with a spacing of 2.2e-16, could not
// meet it in general.
constexpr long double Exact = 1e-17L;        // relative, on the modulus
constexpr long double StirlingFar = 1e-15L;  // gamma where the Stirling sum has converged
constexpr long double Stirling = 1e-12L;     // gamma of small arguments: the Stirling form's own limit
// Marks a row whose call must return false. The marker is a NaN real part, and NaN compares
// unequal even to itself, so it has to be recognised with isnan and not with ==.
constexpr ComplexLd Fails{std::numeric_limits<long double>::quiet_NaN(), 0};

// One table entry. It stays an aggregate so that the tables can use brace lists; rows that expect
// Fails leave out tol, since no error is computed for them.
struct Row {
  Fn fn;
  Mode mode;
  ComplexLd arg;  // MOD: (x, y)
  // Three kinds of value lead to three checks in CheckRows: Fails demands a refusal, (0, 0)
  // demands exactly zero, and anything else is compared within tol.
  ComplexLd want;
  long double tol = Exact;
};

// Maps a row to the function under test and returns that function's own success flag. The sign or
// jump integer some functions report is dropped here; ModStaysBelowItsDivisor calls Mod itself
// because it needs that integer. The switch has a case for each enumerator and no default, so a
// compiler that warns about unhandled enumerators can point out a newly added one.
bool Call(Fn fn, bool cm, ComplexLd z, ComplexLd& out) {
  int32_t sign = 0;
  ComplexLd w;
  switch (fn) {
    case Fn::Sin: return CSin(cm, z, out);
    case Fn::Cos: return CCos(cm, z, out);
    case Fn::Tan: return CTan(cm, z, out, sign);
    case Fn::Sec: return CSec(cm, z, out, sign);
    case Fn::Csc: return CCsc(cm, z, out, sign);
    case Fn::Cot: return CCot(cm, z, out, sign);
    case Fn::Sinh: return CSinh(cm, z, out);
    case Fn::Cosh: return CCosh(cm, z, out);
    case Fn::Tanh: return CTanh(cm, z, out);
    case Fn::Sech: return CSech(cm, z, out);
    case Fn::Coth: return CCoth(cm, z, out, sign);
    case Fn::Csch: return CCsch(cm, z, out, sign);
    case Fn::Arcsin: return CArcsin(cm, z, out);
    case Fn::Arccos: return CArccos(cm, z, out);
    case Fn::Arctan: return CArctan(cm, z, out);
    case Fn::Arccot: return CArccot(cm, z, out);
    case Fn::Arcsec: return CArcsec(cm, z, out);
    case Fn::Arccsc: return CArccsc(cm, z, out);
    case Fn::Argsinh: return CArgsinh(cm, z, out);
    case Fn::Argcosh: return CArgcosh(cm, z, out);
    case Fn::Argtanh: return CArgtanh(cm, z, out);
    case Fn::Argcoth: return CArgcoth(cm, z, out);
    case Fn::Argsech: return CArgsech(cm, z, out);
    // Computed as the inverse hyperbolic sine of 1/z, with w holding the quotient. The && stops
    // after a failed division, so the row then counts as failed and CArgsinh is not run on w.
    case Fn::Argcsch: return CDivideComplex(ComplexOne, z, w) && CArgsinh(cm, w, out);
    case Fn::Gamma: return CGamma(cm, z, out, sign);
    // The two real operands travel in one complex argument, x in re and y in im. The mode is
    // ignored and only out.re is handed over, so the imaginary part keeps whatever the caller put
    // there.
    case Fn::Mod: return Mod(z.re, z.im, out.re, sign);
  }
  // Reached only by a value outside the enumerators; it reports failure, as a refused argument
  // would.
  return false;
}

// Taking the array by reference lets N be deduced from the table, so rows can be added without
// keeping a count. The function has to return void because ASSERT_TRUE leaves it with a plain
// return.
template <std::size_t N>
void CheckRows(const Row (&rows)[N]) {
  for (const Row& r : rows) {
    const bool cm = r.mode == Complex;
    // Zeroed afresh for each row, so no result carries over from the row before.
    ComplexLd got{};
    const bool ok = Call(r.fn, cm, r.arg, got);
    // The argument is narrowed to double for printing, so the message can hide what makes a row
    // special: 1.00000000000000001L shows as 1, and 1e-2200L shows as 0. Look the row up in its
    // table for the real argument.
    const auto where = ::testing::Message()
                       << "function " << static_cast<int>(r.fn) << (cm ? " complex" : " real") << " at ("
                       << static_cast<double>(r.arg.re) << ", " << static_cast<double>(r.arg.im) << ")";
    // Refusals are handled first, because the ASSERT_TRUE below would otherwise treat a correct
    // refusal as an error and abandon the table. Whatever the function left in got is not looked
    // at.
    if (std::isnan(r.want.re)) {
      EXPECT_FALSE(ok) << where;
      continue;
    }
    // A fatal check: one unexpected refusal ends this table and its remaining rows are not run,
    // whereas the EXPECT checks let the loop go on.
    ASSERT_TRUE(ok) << where;
    if (!cm) got.im = 0;  // real mode leaves the imaginary part to the caller
    // A relative error against zero would divide by zero, so an expected zero is compared exactly
    // and tol plays no part.
    if (r.want == ComplexZero) {
      EXPECT_EQ(got, ComplexZero) << where;
      continue;
    }
    // The distance between the two complex numbers over the modulus of the expected one. A small
    // component is therefore weighed against the whole value: for Tanh at (22, 0.5) the imaginary
    // part is 1.3e-19 beside a real part near 1, which is below the 1e-17 tolerance by itself.
    // Rows with a zero real part, such as Cot at (0, 30), test the imaginary part at full
    // strength.
    const long double err = hypotl(got.re - r.want.re, got.im - r.want.im) / hypotl(r.want.re, r.want.im);
    // If got contains a NaN, err is NaN as well, the comparison is false and the row fails.
    EXPECT_LE(err, r.tol) << where << " gave (" << static_cast<double>(got.re) << ", " << static_cast<double>(got.im)
                          << "), relative error " << static_cast<double>(err);
  }
}

// ARGCOTH: the principal value in every quadrant and on its cut [-1, 1]; exact next to +-1 in both modes.
TEST(BuiltInFunctionValues, ArgcothIsPrincipalOnBothHalfPlanes) {
  // The value is half the logarithm of (z + 1)/(z - 1). At 2 this is ln(3)/2 = 0.5493; at 0.5 the
  // quotient is -3, so the same real part comes with an imaginary part of size pi/2. On the cut,
  // 0.5 takes the sign found just above the axis and -0.5 the sign found just below it, which
  // keeps the function odd. Real mode has no real value to give at 0.5 and must refuse it, and it
  // must also refuse 1.00000000000000001, which in 80 bits is still distinct from 1.
  const Row rows[] = {
      {Fn::Argcoth, Complex, {0.5L, 0.5L}, {0.40235947810852509365L, -1.01722196789785136772L}, Exact},
      {Fn::Argcoth, Complex, {0.5L, -0.5L}, {0.40235947810852509365L, 1.01722196789785136772L}, Exact},
      {Fn::Argcoth, Complex, {-0.5L, 0.5L}, {-0.40235947810852509365L, -1.01722196789785136772L}, Exact},
      {Fn::Argcoth, Complex, {-0.5L, -0.5L}, {-0.40235947810852509365L, 1.01722196789785136772L}, Exact},
      {Fn::Argcoth, Complex, {0, 1e-20L}, {0, -1.57079632679489661922L}, Exact},
      {Fn::Argcoth, Complex, {0.5L, 0}, {0.549306144334054845698L, -1.57079632679489661923L}, Exact},
      {Fn::Argcoth, Complex, {-0.5L, 0}, {-0.549306144334054845698L, 1.57079632679489661923L}, Exact},
      {Fn::Argcoth, Complex, {2, 0}, {0.549306144334054845698L, 0}, Exact},
      {Fn::Argcoth, Complex, {2, 1e-10L}, {0.549306144334054845695L, -3.33333333333333333338e-11L}, Exact},
      {Fn::Argcoth, Complex, {3, 4}, {0.117500907311433888413L, -0.160875277198321096701L}, Exact},
      {Fn::Argcoth, Complex, {1e8L, 1e8L}, {4.99999999999999991667e-9L, -5.00000000000000008333e-9L}, Exact},
      {Fn::Argcoth, Complex, {1e-12L, 1e-12L}, {1.0e-12L, -1.57079632679389661923L}, Exact},
      {Fn::Argcoth, Complex, {1.0000001L, 0}, {8.40562144075939082083L, 0}, Exact},
      {Fn::Argcoth, Complex, {1, 1e-9L}, {10.7082065087531782329L, -0.785398163147448309616L}, Exact},
      {Fn::Argcoth, Complex, {1, 0}, Fails},
      {Fn::Argcoth, Complex, {-1, 0}, Fails},
      {Fn::Argcoth, Real, {2, 0}, {0.549306144334054845698L, 0}, Exact},
      {Fn::Argcoth, Real, {-2, 0}, {-0.549306144334054845698L, 0}, Exact},
      {Fn::Argcoth, Real, {1.0000000001L, 0}, {11.8594990551046981297L, 0}, Exact},
      {Fn::Argcoth, Real, {-1.0000000001L, 0}, {-11.8594990551046981297L, 0}, Exact},
      {Fn::Argcoth, Real, {1.00000000000001L, 0}, {16.4646677253554527661L, 0}, Exact},
      {Fn::Argcoth, Real, {1e17L, 0}, {1.0e-17L, 0}, Exact},
      {Fn::Argcoth, Real, {1, 0}, Fails},
      {Fn::Argcoth, Real, {1.00000000000000001L, 0}, Fails},
      {Fn::Argcoth, Real, {0.5L, 0}, Fails},
  };
  CheckRows(rows);
}

// ARCCOT: pi/2 - arctan x without cancelling for large positive x.
TEST(BuiltInFunctionValues, ArccotStaysPositiveForLargeArguments) {
  // At 1e17 the result is 1e-17, but pi/2 and arctan x then agree to within 1e-17 while long
  // double steps near 1.57 are 1.1e-19, so a plain subtraction would keep about two digits.
  // Negative arguments land above pi/2, for example 3*pi/4 = 2.356 at -1, so the real branch runs
  // from 0 to pi without a jump at 0. The complex point (0, 1) is a logarithmic singularity and
  // must be refused.
  const Row rows[] = {
      {Fn::Arccot, Real, {1e17L, 0}, {1.0e-17L, 0}, Exact},
      {Fn::Arccot, Real, {1e30L, 0}, {9.99999999999999999975e-31L, 0}, Exact},
      {Fn::Arccot, Real, {1e9L, 0}, {9.99999999999999999667e-10L, 0}, Exact},
      {Fn::Arccot, Real, {1, 0}, {0.785398163397448309616L, 0}, Exact},
      {Fn::Arccot, Real, {0, 0}, {1.57079632679489661923L, 0}, Exact},
      {Fn::Arccot, Real, {-1, 0}, {2.35619449019234492885L, 0}, Exact},
      {Fn::Arccot, Real, {-1e17L, 0}, {3.14159265358979322846L, 0}, Exact},
      {Fn::Arccot, Real, {1e-20L, 0}, {1.57079632679489661922L, 0}, Exact},
      {Fn::Arccot, Complex, {1e17L, 0}, {1.0e-17L, 0}, Exact},
      {Fn::Arccot, Complex, {1e17L, 1}, {1.0e-17L, -1.0e-34L}, Exact},
      {Fn::Arccot, Complex, {0.5L, 0.5L}, {1.01722196789785136772L, -0.40235947810852509365L}, Exact},
      {Fn::Arccot, Complex, {-2, 0.1L}, {2.67874408505939246831L, -0.0199706929119014344171L}, Exact},
      {Fn::Arccot, Complex, {0, 2}, {0, -0.549306144334054845698L}, Exact},
      {Fn::Arccot, Complex, {0, -2}, {3.14159265358979323846L, 0.549306144334054845698L}, Exact},
      {Fn::Arccot, Complex, {0, 1}, Fails},
  };
  CheckRows(rows);
}

// GAMMA: the reflection from the distance to the nearest integer; complex values summed as logarithms. The poles, the
// 1e-13 band above a non-positive integer and results above BigValue still fail.
TEST(BuiltInFunctionValues, GammaReflectsExactlyAndNeverOverflowsInside) {
  // The first argument is -1 - 2^-52. Close to -1 gamma behaves like -1/(x + 1), which gives about
  // 2^52 = 4.5036e15. The same distance above -1 falls in the refused band. Expected values belong
  // to the rounded argument, not the decimal literal: -2.00000000000001L is not exactly 1e-14 away
  // from -2, hence -4.99998e13 and not -5e13. Real mode must return tiny results such as
  // -3.6e-1690, while complex mode is expected to give exactly 0 at (-20.5, 0.25).
  const Row rows[] = {
      {Fn::Gamma,
       Real,
       {-1.0000000000000002220446049250313080847263336181640625L, 0},
       {4.50359962737049557722e+15L, 0},
       StirlingFar},
      {Fn::Gamma, Real, {-1.000000000001L, 0}, {1.00000000399538003138e+12L, 0}, StirlingFar},
      {Fn::Gamma, Real, {-2.5L, 0}, {-0.945308720482941881226L, 0}, StirlingFar},
      {Fn::Gamma, Real, {-20.3L, 0}, {-6.4354662049893512262e-19L, 0}, StirlingFar},
      {Fn::Gamma, Real, {-100.5L, 0}, {-3.35369081980767864221e-159L, 0}, StirlingFar},
      {Fn::Gamma, Real, {-700.25L, 0}, {-3.5654316946196130867e-1690L, 0}, StirlingFar},
      {Fn::Gamma, Real, {-2.00000000000001L, 0}, {-4.9999848411945110783e+13L, 0}, StirlingFar},
      {Fn::Gamma, Real, {0.5L, 0}, {1.7724538509055160273L, 0}, Stirling},
      {Fn::Gamma, Real, {5, 0}, {24.0L, 0}, StirlingFar},
      {Fn::Gamma, Real, {20, 0}, {1.21645100408832e+17L, 0}, StirlingFar},
      {Fn::Gamma, Real, {-0.99999999999999977795539507496869191527366638183593750L, 0}, Fails},
      {Fn::Gamma, Real, {-2, 0}, Fails},
      {Fn::Gamma, Real, {0, 0}, Fails},
      {Fn::Gamma, Real, {-1.99999999999999L, 0}, Fails},
      {Fn::Gamma, Real, {900, 0}, Fails},
      {Fn::Gamma, Complex, {20, 0}, {1.21645100408832e+17L, 0}, StirlingFar},
      {Fn::Gamma, Complex, {15.2L, 0}, {1.49037380723386396805e+11L, 0}, StirlingFar},
      {Fn::Gamma, Complex, {20.8L, 0}, {1.33103733751889875238e+18L, 0}, StirlingFar},
      {Fn::Gamma, Complex, {18, 3}, {-1.87235376434026575571e+14L, 2.01959706891643058574e+14L}, StirlingFar},
      {Fn::Gamma, Complex, {5, -30}, {-3.76800885485472302499e-14L, 8.81464770589551592356e-15L}, StirlingFar},
      {Fn::Gamma, Complex, {-14, 0.5L}, {1.53659413129217145644e-11L, -3.65499977392799500431e-12L}, StirlingFar},
      {Fn::Gamma, Complex, {-13.5L, 0}, {1.36044924730317104863e-10L, 0}, StirlingFar},
      {Fn::Gamma, Complex, {-20.5L, 0.25L}, {0, 0}, Exact},
      {Fn::Gamma, Complex, {-0.5L, 0}, {-3.5449077018110320546L, 0}, Stirling},
      {Fn::Gamma, Complex, {0, 1}, {-0.154949828301810685125L, -0.498015668118356042714L}, Stirling},
      {Fn::Gamma, Complex, {-3, 2e-16L}, {-0.209352944738633412121L, 8.33333333333333333348e+14L}, StirlingFar},
      {Fn::Gamma, Complex, {21, 0}, Fails},
      {Fn::Gamma, Complex, {-2, 0}, Fails},
      {Fn::Gamma, Complex, {0, 0}, Fails},
  };
  CheckRows(rows);
}

// MOD: an exact remainder in [0, |y|) for any magnitude of x.
TEST(BuiltInFunctionValues, ModIsAnExactRemainderInRange) {
  // The remainder is x minus |y| times the floor of x/|y|, so the sign of y does not matter and a
  // negative x still gives a non-negative result: -5 with -3 is -5 + 2*3 = 1. Expected values
  // follow the stored operands, which is why -2.7 with 1 gives 0.299999999999999999957: -2.7 has
  // no exact binary form.
  const Row rows[] = {
      {Fn::Mod, Real, {1e20L, 3}, {1.0L, 0}, Exact},
      {Fn::Mod, Real, {-1e20L, 3}, {2.0L, 0}, Exact},
      {Fn::Mod, Real, {-2.563e17L, 0.001L}, {3.62367325317418331286e-4L, 0}, Exact},
      {Fn::Mod, Real, {1e30L, 0.1L}, {0.0311945747558169311897L, 0}, Exact},
      {Fn::Mod, Real, {7.5L, 2}, {1.5L, 0}, Exact},
      {Fn::Mod, Real, {-1, 3}, {2.0L, 0}, Exact},
      {Fn::Mod, Real, {5, -3}, {2.0L, 0}, Exact},
      {Fn::Mod, Real, {-5, -3}, {1.0L, 0}, Exact},
      {Fn::Mod, Real, {-2.7L, 1}, {0.299999999999999999957L, 0}, Exact},
      {Fn::Mod, Real, {1, 1e-2200L}, Fails},
  };
  CheckRows(rows);
}

// Complex circular and hyperbolic functions wherever the value lies between TinyEps and BigValue; reciprocals below
// TinyEps give 0, values above BigValue fail.
TEST(BuiltInFunctionValues, CircularAndHyperbolicAvoidOverflowingIntermediates) {
  // At 6000 cosh is about 1e2605, so a formula that squares it would pass the 80-bit limit of
  // about 1.2e4932 although tanh is simply 1. The reciprocal rows lie on both sides of TinyEps:
  // Sec at (0, 37) must return 1.7e-16, while Sech at 40, truly about 8.5e-18, must be exactly 0.
  // For Sin on the imaginary axis 1.43e18 at 42.5 is accepted and 2.36e18 at 43 is refused.
  const Row rows[] = {
      {Fn::Tanh, Complex, {30, 0}, {1.0L, 0}, Exact},
      {Fn::Tanh, Complex, {-30, 2}, {-1.0L, -1.32538983907989131345e-26L}, Exact},
      {Fn::Tanh, Complex, {6000, 0}, {1.0L, 0}, Exact},
      {Fn::Tanh, Complex, {22, 0.5L}, {0.999999999999999999916L, 1.30951940197346611692e-19L}, Exact},
      {Fn::Tanh, Complex, {26, 0.5L}, {1.0L, 4.39294819875344691361e-23L}, Exact},
      {Fn::Tan, Complex, {1, -30}, {1.59245454089826668305e-26L, -1.0L}, Exact},
      {Fn::Tan, Complex, {1, 30}, {1.59245454089826668305e-26L, 1.0L}, Exact},
      {Fn::Tan, Complex, {0.5L, 0.5L}, {0.40389645531602573987L, 0.564083141267498498301L}, Exact},
      {Fn::Cot, Complex, {0, 30}, {0, -1.0L}, Exact},
      {Fn::Cot, Complex, {1, -30}, {1.59245454089826668305e-26L, 1.0L}, Exact},
      {Fn::Coth, Complex, {-30, 1}, {-1.0L, -1.59245454089826668305e-26L}, Exact},
      {Fn::Coth, Complex, {1e-12L, 0}, {9.99999999999999999997e+11L, 0}, Exact},
      {Fn::Sin, Complex, {0, 40}, {0, 1.17692633418509992704e+17L}, Exact},
      {Fn::Sin, Complex, {1, 40}, {9.9034936147308354772e+16L, 6.35896012197146282396e+16L}, Exact},
      {Fn::Sin, Complex, {1, -36.9L}, {4.46144488253316803085e+15L, -2.86466081547255461869e+15L}, Exact},
      {Fn::Sin, Complex, {0, 42.5L}, {0, 1.43378979584028577978e+18L}, Exact},
      {Fn::Cos, Complex, {0, 40}, {1.17692633418509992704e+17L, 0}, Exact},
      {Fn::Cos, Complex, {2, -42}, {-3.61896882399736291578e+17L, 7.9075911443348980555e+17L}, Exact},
      {Fn::Sinh, Complex, {40, 0}, {1.17692633418509992704e+17L, 0}, Exact},
      {Fn::Sinh, Complex, {-42.5L, 1}, Fails},
      {Fn::Cosh, Complex, {37, 3}, {-5.80093150783346274288e+15L, 8.26902733052317994789e+14L}, Exact},
      {Fn::Sin, Complex, {0, 43}, Fails},
      {Fn::Sinh, Complex, {44, 0}, Fails},
      {Fn::Sec, Complex, {0, 40}, {0, 0}, Exact},
      {Fn::Sec, Complex, {0, 37}, {1.70660952514881315886e-16L, 0}, Exact},
      {Fn::Sech, Complex, {40, 0}, {0, 0}, Exact},
      {Fn::Sech, Complex, {6000, 0}, {0, 0}, Exact},
      {Fn::Csc, Complex, {1, 40}, {0, 0}, Exact},
      {Fn::Csc, Complex, {1, 36}, {3.90362232049891136902e-16L, -2.50648706738878829257e-16L}, Exact},
      {Fn::Csch, Complex, {-45, 0}, {0, 0}, Exact},
      {Fn::Csch, Complex, {-30, 0.5L}, {-1.64241734763979116173e-13L, -8.97256686378252363835e-14L}, Exact},
      {Fn::Sec, Complex, {1.5707963267948966L, 0}, Fails},
  };
  CheckRows(rows);
}

// Complex inverse functions for large arguments, next to the branch points and on the cuts (counter-clockwise
// continuity).
TEST(BuiltInFunctionValues, InverseFunctionsAreStableEverywhere) {
  // The textbook form -i*ln(iz + sqrt(1 - z^2)) shows the danger. For arcsin at (0, 1e8) it adds
  // -1e8 to a root that is larger by only 5e-9, while long double steps there are about 7e-12, so
  // some three digits survive. Near a branch point the result is the root of a small distance:
  // arccos at 1 + 1e-10 has size sqrt(2e-10) = 1.414e-5. On the cuts arcsin stays odd, with -1.317
  // for the imaginary part at 2 and +1.317 at -2.
  const Row rows[] = {
      {Fn::Arcsin, Complex, {-1e9L, 0}, {-1.57079632679489661923L, 21.4164130175063564653L}, Exact},
      {Fn::Arcsin, Complex, {0, 1e8L}, {0, 19.1138279245123108066L}, Exact},
      {Fn::Arcsin, Complex, {1e9L, 1e9L}, {0.785398163397448309491L, 21.7629866077863291203L}, Exact},
      {Fn::Arcsin, Complex, {-3e17L, 2}, {-1.57079632679489661256L, 40.9357060501268316291L}, Exact},
      {Fn::Arcsin, Complex, {2, 0}, {1.57079632679489661923L, -1.31695789692481670863L}, Exact},
      {Fn::Arcsin, Complex, {-2, 0}, {-1.57079632679489661923L, 1.31695789692481670863L}, Exact},
      {Fn::Argsinh, Complex, {1e8L, 0}, {19.1138279245123108066L, 0}, Exact},
      {Fn::Argsinh, Complex, {-1e12L, 1}, {-28.3241682964884935176L, 1.0e-12L}, Exact},
      {Fn::Argsinh, Complex, {0, 2}, {1.31695789692481670863L, 1.57079632679489661923L}, Exact},
      {Fn::Argsinh, Complex, {0, -2}, {-1.31695789692481670863L, -1.57079632679489661923L}, Exact},
      {Fn::Arccos, Complex, {-1e9L, 0}, {3.14159265358979323846L, -21.4164130175063564653L}, Exact},
      {Fn::Arccos, Complex, {1e9L, -5}, {4.99999999999999996083e-9L, 21.4164130175063564778L}, Exact},
      {Fn::Arccos, Complex, {1.0000000001L, 0}, {0, 1.41421356260243751313e-5L}, Exact},
      {Fn::Arccos, Complex, {0.9999999999L, 0}, {1.41421356224268438502e-5L, 0}, Exact},
      {Fn::Arccos, Complex, {1, 1e-12L}, {9.99999999999916666668e-7L, -1.00000000000008333333e-6L}, Exact},
      {Fn::Arccos, Complex, {2, 0}, {0, 1.31695789692481670863L}, Exact},
      {Fn::Arccos, Complex, {-2, 0}, {3.14159265358979323846L, -1.31695789692481670863L}, Exact},
      {Fn::Argcosh, Complex, {1.00000000000001L, 0}, {1.41421570615679310733e-7L, 0}, Exact},
      {Fn::Argcosh, Complex, {1, 1e-12L}, {1.00000000000008333333e-6L, 9.99999999999916666668e-7L}, Exact},
      {Fn::Argcosh, Complex, {0.5L, 0}, {0, 1.04719755119659774615L}, Exact},
      {Fn::Argcosh, Complex, {-2, 0}, {1.31695789692481670863L, 3.14159265358979323846L}, Exact},
      {Fn::Argcosh, Complex, {2, 0}, {1.31695789692481670863L, 0}, Exact},
      {Fn::Argcosh, Complex, {-1e9L, 1}, {21.4164130175063564658L, 3.14159265258979323846L}, Exact},
      {Fn::Arctan, Complex, {0, 2}, {1.57079632679489661923L, 0.549306144334054845698L}, Exact},
      {Fn::Arctan, Complex, {0, -2}, {-1.57079632679489661923L, -0.549306144334054845698L}, Exact},
      {Fn::Arctan, Complex, {0, 0.99999999999L}, {0, 13.010791601032119886L}, Exact},
      {Fn::Arctan, Complex, {1e17L, -1e17L}, {1.57079632679489661423L, -5.0e-18L}, Exact},
      {Fn::Arctan, Complex, {0, 1}, Fails},
      {Fn::Argtanh, Complex, {2, 0}, {0.549306144334054845698L, -1.57079632679489661923L}, Exact},
      {Fn::Argtanh, Complex, {-2, 0}, {-0.549306144334054845698L, 1.57079632679489661923L}, Exact},
      {Fn::Argtanh, Complex, {0.9999999999L, 0}, {11.8594990553257486728L, 0}, Exact},
      {Fn::Argtanh, Complex, {1, 0}, Fails},
      {Fn::Arcsec, Complex, {1e-10L, 0}, {0, 23.7189981105004021496L}, Exact},
      {Fn::Arcsec, Complex, {1e-12L, 1e-12L}, {0.785398163397448309616L, 27.9775947062085208629L}, Exact},
      {Fn::Arccsc, Complex, {1e-10L, 0}, {1.57079632679489661923L, -23.7189981105004021496L}, Exact},
      {Fn::Arccsc, Complex, {-1e-14L, 3e-15L}, {-1.27933953231702952722L, -32.8862496343560587195L}, Exact},
      {Fn::Argcsch, Complex, {1e-10L, 1e-11L}, {23.7140229450738181082L, -0.0996686524911620273764L}, Exact},
      {Fn::Argsech, Complex, {1e-10L, -1e-10L}, {23.3724245202204294949L, 0.785398163397448309621L}, Exact},
      {Fn::Arcsec, Complex, {1.0000000001L, 0}, {1.41421356255529706104e-5L, 0}, Exact},
      {Fn::Arcsec, Complex, {0.9999999999L, 1e-10L}, {6.43594253042897826571e-6L, 1.55377397395749141377e-5L}, Exact},
      {Fn::Argsech, Complex, {0.9999999999L, 0}, {1.41421356228982483709e-5L, 0}, Exact},
      {Fn::Arcsec, Complex, {0.5L, 0}, {0, 1.31695789692481670863L}, Exact},
      {Fn::Arccsc, Complex, {-0.5L, 0}, {-1.57079632679489661923L, 1.31695789692481670863L}, Exact},
      {Fn::Arcsec, Complex, {1e-17L, 0}, Fails},
  };
  CheckRows(rows);
}

// Small arguments in complex mode, and the reciprocal inverse functions next to |x| = 1.
TEST(BuiltInFunctionValues, SmallArgumentsKeepTheirDigits) {
  // Forming sinh at 1e-12 as half of exp(x) - exp(-x) subtracts two numbers near 1 and keeps only
  // about seven digits, far from the 1e-17 asked for. Because the error is relative, returning 0
  // for such an argument fails too. The real rows also fix the domains: arcsec and arccsc refuse
  // |x| < 1, argsech refuses -0.5 and anything such as 1.0001 above 1, and argsech at 1 must be
  // exactly 0.
  const Row rows[] = {
      {Fn::Sinh, Complex, {1e-12L, 0}, {1.0e-12L, 0}, Exact},
      {Fn::Sinh, Complex, {1e-12L, 1e-12L}, {1.0e-12L, 1.0e-12L}, Exact},
      {Fn::Sin, Complex, {1e-12L, -1e-12L}, {1.0e-12L, -1.0e-12L}, Exact},
      {Fn::Tan, Complex, {1e-10L, 0}, {1.00000000000000000002e-10L, 0}, Exact},
      {Fn::Tanh, Complex, {1e-10L, 1e-11L}, {1.00000000000000000002e-10L, 9.99999999999999999993e-12L}, Exact},
      {Fn::Csc, Complex, {1e-10L, 0}, {9.99999999999999999983e+9L, 0}, Exact},
      {Fn::Cot, Complex, {1e-10L, 1e-10L}, {4.99999999999999999987e+9L, -4.99999999999999999994e+9L}, Exact},
      {Fn::Coth, Complex, {1e-10L, 0}, {9.99999999999999999985e+9L, 0}, Exact},
      {Fn::Csch, Complex, {-1e-12L, 1e-12L}, {-4.99999999999999999999e+11L, -4.99999999999999999999e+11L}, Exact},
      {Fn::Arcsin, Complex, {0, 1e-12L}, {0, 1.0e-12L}, Exact},
      {Fn::Arcsin, Complex, {1e-15L, 0}, {9.99999999999999999994e-16L, 0}, Exact},
      {Fn::Arctan, Complex, {1e-12L, 0}, {1.0e-12L, 0}, Exact},
      {Fn::Argsinh, Complex, {1e-12L, 1e-13L}, {1.0e-12L, 9.9999999999999999999e-14L}, Exact},
      {Fn::Argtanh, Complex, {1e-12L, -1e-12L}, {1.0e-12L, -1.0e-12L}, Exact},
      {Fn::Sin, Complex, {1e-17L, 0}, {9.99999999999999999997e-18L, 0}, Exact},
      {Fn::Cot, Complex, {1e-17L, 0}, Fails},
      {Fn::Arcsec, Real, {1.0000000001L, 0}, {1.41421356255529706104e-5L, 0}, Exact},
      {Fn::Arcsec, Real, {-1.0000000001L, 0}, {3.14157851145416768549L, 0}, Exact},
      {Fn::Arcsec, Real, {1.00000000000001L, 0}, {1.41421570615678839326e-7L, 0}, Exact},
      {Fn::Arcsec, Real, {2, 0}, {1.04719755119659774615L, 0}, Exact},
      {Fn::Arcsec, Real, {-1, 0}, {3.14159265358979323846L, 0}, Exact},
      {Fn::Arcsec, Real, {0.5L, 0}, Fails},
      {Fn::Arccsc, Real, {1.0000000001L, 0}, {1.57078218465927106626L, 0}, Exact},
      {Fn::Arccsc, Real, {-1.00000000000001L, 0}, {-1.57079618537332600355L, 0}, Exact},
      {Fn::Arccsc, Real, {0.99L, 0}, Fails},
      {Fn::Argsech, Real, {0.9999999999L, 0}, {1.41421356228982483709e-5L, 0}, Exact},
      {Fn::Argsech, Real, {0.99999999999999L, 0}, {1.41421187292387420787e-7L, 0}, Exact},
      {Fn::Argsech, Real, {0.5L, 0}, {1.31695789692481670863L, 0}, Exact},
      {Fn::Argsech, Real, {1, 0}, {0, 0}, Exact},
      {Fn::Argsech, Real, {1.0001L, 0}, Fails},
      {Fn::Argsech, Real, {-0.5L, 0}, Fails},
  };
  CheckRows(rows);
}

// Calls Mod directly because the table check could not see these properties: a relative tolerance
// would accept the divisor itself as a remainder, and Call discards the jump integer, which is the
// floor of x/y in these cases.
TEST(BuiltInFunctionValues, ModStaysBelowItsDivisor) {
  long double out;
  int32_t jump;
  ASSERT_TRUE(Mod(-1e-30L, 3, out, jump));
  EXPECT_LT(out, 3.0L);  // 3 - 1e-30 rounds to 3: the largest value below it
  EXPECT_GT(out, 2.9999L);
  // The floor of -1e-30/3 is -1, not 0, which matches a remainder that has wrapped to just under
  // 3.
  EXPECT_EQ(jump, -1);
  // Only the range of the remainder is checked here. The quotient is about -2.563e20, far beyond
  // what int32_t can hold, so no value is expected of jump.
  ASSERT_TRUE(Mod(-2.563e17L, 0.001L, out, jump));
  EXPECT_GE(out, 0.0L);
  EXPECT_LT(out, 0.001L);
  // The jump integer steps exactly where the remainder wraps.
  ASSERT_TRUE(Mod(6.0L - 1e-18L, 3, out, jump));
  // Long double steps between 4 and 8 are about 4.3e-19, so 6 - 1e-18 really is stored below 6 and
  // the floor of x/3 is still 1. In plain double the argument would already have rounded to 6.
  EXPECT_EQ(jump, 1);
  ASSERT_TRUE(Mod(6.0L, 3, out, jump));
  // Exactly at the multiple the quotient moves to 2 and the remainder restarts at 0, so 3 * jump +
  // out stays equal to x across the step.
  EXPECT_EQ(jump, 2);
  EXPECT_EQ(out, 0.0L);
}

// The compiler writes ARCSEC(x) as ARCCOS(1/x); the evaluator hands x itself
// to the function, so the values next to |x| = 1 keep their digits.
TEST(BuiltInFunctionValues, ReciprocalFormsThroughTheEvaluator) {
  // Like a Row, but it starts from formula text and carries no tolerance: each case is held to
  // Exact. The expected value must not be zero, since the relative error below has no separate
  // branch for that.
  struct Case {
    const char* formula;
    // Chooses both the interpreter's mode and the variable slot that receives x, so a formula must
    // use Z when this is true and X when it is false.
    bool complexMode;
    ComplexLd x;
    ComplexLd want;
  };
  // ARCSEC(X) and ARCCOS(1/X) share one expected value on purpose. If 1/X were rounded to long
  // double first, an error of up to 2.7e-20 beside a distance from 1 of 1e-10 would change the
  // result by up to about 1.4e-10 relative, far over the tolerance.
  const Case cases[] = {
      {"ARCSEC(X)", false, {1.0000000001L, 0}, {1.41421356255529706104e-5L, 0}},
      {"ARCCOS(1/X)", false, {1.0000000001L, 0}, {1.41421356255529706104e-5L, 0}},
      {"ARGSECH(X)", false, {0.9999999999L, 0}, {1.41421356228982483709e-5L, 0}},
      {"ARCCSC(X)", false, {-1.00000000000001L, 0}, {-1.57079618537332600355L, 0}},
      {"ARCSEC(Z)", true, {0.9999999999L, 1e-10L}, {6.43594253042897826571e-6L, 1.55377397395749141377e-5L}},
      {"ARGSECH(Z)", true, {1.00000000000001L, 1e-10L}, {9.99950001056808645568e-6L, -1.00005000144319400547e-5L}},
  };
  for (const Case& c : cases) {
    // A new interpreter for each case keeps the mode, the compiled tree and the variables of one
    // formula from reaching the next.
    TInterpreter interp;
    interp.complexMode = c.complexMode;
    interp.BuildNameTables();
    // Zero means the formula compiled. A failure here ends the whole test, so the tree is not used
    // after an unsuccessful compile.
    ASSERT_EQ(interp.Compile(c.formula), 0) << c.formula;
    // The argument is stored after compiling and before evaluating, so it is in its slot when the
    // tree is evaluated.
    interp.vars[c.complexMode ? VarTable::SlotZ : VarTable::SlotX] = c.x;
    ASSERT_TRUE(interp.Evaluate(interp.currentTree.get())) << c.formula;
    // Evaluate returns only success or failure; the result is read from the root node of the tree,
    // which the interpreter holds. It is copied here for the comparison.
    const ComplexLd got = interp.currentTree->value;
    // Unlike CheckRows, this does not clear the imaginary part in real mode, so a real formula
    // must itself leave that part at 0, or within the tolerance of it, to pass.
    const long double err = hypotl(got.re - c.want.re, got.im - c.want.im) / hypotl(c.want.re, c.want.im);
    EXPECT_LE(err, Exact) << c.formula << " relative error " << static_cast<double>(err);
  }
}

}  // namespace
