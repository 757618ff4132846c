// What a unit of the evaluator's work costs: for each operator, a formula
// made of it (sixteen copies added up, or one loop), timed in every engine
// that runs it — the tree walk in real and in complex mode, the step forms
// one point at a time, compiled code one point at a time, and a batch of
// points — at the arguments where the operator is dearest. It prints the
// nanoseconds per unit of EvalWork for each, the operator's weight in the
// table, and the largest figure of all: the work limit times that figure is
// how long the longest evaluation can take. Not a test: timings vary.
//
//   work_cost_bench [filter]     only the rows whose formula holds filter

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "math/Operators.h"
#include "math/TInterpreter.h"

namespace {

struct Case {
  const char* op;       // the operator's name in the table
  std::uint16_t code;   // its op code
  std::string formula;  // in X and Y
  std::vector<long double> xs;
  long double y = 0.5L;
};

std::string Copies(const std::string& term, int count) {
  std::string out = term;
  for (int i = 1; i < count; ++i) out += "+" + term;
  return out;
}

Case Unary(const char* name, std::uint16_t code, std::vector<long double> xs) {
  return {name, code, Copies(std::string(name) + "(X)", 16), std::move(xs)};
}

Case Binary(const char* name, std::uint16_t code, std::vector<long double> xs, long double y) {
  return {name, code, Copies(std::string(name) + "(X,Y)", 16), std::move(xs), y};
}

Case Infix(const char* sign, std::uint16_t code, std::vector<long double> xs, long double y) {
  std::string term = std::string("(X") + sign + "Y)";
  return {sign, code, Copies(term, 16), std::move(xs), y};
}

std::vector<Case> Cases() {
  const std::vector<long double> plain{0.7L, 2.5L};
  const std::vector<long double> angles{0.7L, 1e6L, 4e18L};
  return {
      {"+", OpAdd, Copies("X", 32), plain},
      Infix("-", OpSub, plain, 0.5L),
      Infix("*", OpMul, plain, 0.5L),
      Infix("/", OpDiv, plain, 0.3L),
      Infix("^", OpPow, {0.7L, 2.5L}, 2.5L),
      Infix("^", OpPow, {0.7L, 2.5L}, 2147483646.0L),
      Unary("SIN", OpSin, angles),
      Unary("COS", OpCos, angles),
      Unary("TAN", OpTan, angles),
      Unary("SEC", OpSec, angles),
      Unary("CSC", OpCsc, angles),
      Unary("COT", OpCot, angles),
      Unary("EXP", OpExp, {0.7L, 4000.0L}),
      Unary("LN", OpLn, {0.7L, 1e300L}),
      Unary("LOG", OpLog, {0.7L, 1e300L}),
      Unary("SQRT", OpSqrt, plain),
      Unary("ABS", OpAbs, plain),
      Unary("ARCTAN", OpArctan, {0.7L, 1e10L}),
      Unary("ARCSIN", OpArcsin, {0.7L, 0.999L}),
      Unary("ARCCOS", OpArccos, {0.7L, 0.999L}),
      Unary("ARCCOT", OpArccot, {0.7L, 1e10L}),
      Unary("SINH", OpSinh, {0.7L, 4000.0L}),
      Unary("COSH", OpCosh, {0.7L, 4000.0L}),
      Unary("TANH", OpTanh, {0.7L, 4000.0L}),
      Unary("SECH", OpSech, {0.7L, 4000.0L}),
      Unary("COTH", OpCoth, {0.7L, 4000.0L}),
      Unary("CSCH", OpCsch, {0.7L, 4000.0L}),
      Unary("ARGSINH", OpArgsinh, {0.7L, 1e300L}),
      Unary("ARGCOSH", OpArgcosh, {1.5L, 1e300L}),
      Unary("ARGTANH", OpArgtanh, {0.7L, 0.999L}),
      Unary("ARGCOTH", OpArgcoth, {1.5L, 1e300L}),
      Unary("INT", OpInt, {0.7L, 1e30L}),
      Unary("FRAC", OpFrac, {0.7L, 1e30L}),
      Unary("FLOOR", OpFloor, {0.7L, 1e30L}),
      Unary("CEIL", OpCeil, {0.7L, 1e30L}),
      Unary("SGN", OpSgn, plain),
      Unary("HVS", OpHvs, plain),
      Unary("FACT", OpFact, {0.7L, 800.0L, -700.5L}),
      Unary("GAMMA", OpGamma, {0.7L, 800.0L, -700.5L}),
      Unary("ERF", OpErf, {0.7L, 6.3L}),
      Unary("GAUSS", OpGauss, {0.7L, 9.0L}),
      Unary("ZETA", OpZeta, {2.5L}),
      Unary("ARG", OpArg, plain),
      Unary("RE", OpRe, plain),
      Unary("IM", OpIm, plain),
      Unary("RAND", OpRand, plain),
      Binary("MAX", OpMax, plain, 1.0L),
      Binary("MIN", OpMin, plain, 1.0L),
      Binary("MOD", OpMod, {0.7L, 1e30L}, 0.3L),
      Binary("GCD", OpGcd, {12.0L, 2147483000.0L}, 1836311903.0L),
      Binary("ROOT", OpRoot, {3.0L}, 2.5L),
      Binary("POWER", OpPower, {3.0L, 2147483646.0L}, 0.9L),
      Binary("BINOM", OpBinom, {0.5L}, 20.0L),
      Binary("ARG", OpArg2, plain, 0.5L),
      Binary("ABS", OpNorm, plain, 0.5L),
      {"SUM", OpSum, "SUM(N,N,1,100000)", {0.0L}},
      {"PROD", OpProd, "PROD(1,N,1,100000)", {0.0L}},
      {"ITER", OpIter, "ITER(100000,X)", {0.5L}},
      {"IFPOS", OpIfPos, Copies("IFPOS(X|X,Y)", 16), {0.7L, -0.7L}},
      {"JOIN", OpJoin, Copies("JOINX(X|0,Y)", 16), {0.7L, -0.7L}},
  };
}

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec) + static_cast<double>(u.ru_utime.tv_usec) * 1e-6;
}

enum Engine { WalkReal, WalkComplex, Steps, Code, Batch, EngineCount };
const char* const EngineNames[EngineCount] = {"walk", "walk-cx", "steps", "code", "batch"};

// Nanoseconds per unit of one evaluation at x, the fastest of five rounds;
// negative when the engine does not take the formula or it fails.
double NanosPerUnit(const Case& c, Engine engine, long double x) {
  TInterpreter in;
  in.complexMode = engine == WalkComplex;
  in.BuildNameTables();
  in.simplifyFlag = false;
  in.fastEvaluation = engine != WalkReal && engine != WalkComplex;
  in.runsBeforeCode = engine == Code ? 0 : 1 << 30;
  if (in.Compile(c.formula) != 0) return -1;
  ExprPtr tree = std::move(in.currentTree);
  in.SetVariable(VarTable::SlotY, c.y);
  constexpr int BatchPoints = 64;
  std::vector<long double> xs(BatchPoints, x), values(BatchPoints);
  std::vector<std::uint8_t> ok(BatchPoints), jump(BatchPoints);
  EvalPoints points;
  points.count = BatchPoints;
  points.slot[0] = VarTable::SlotX;
  points.value[0] = xs.data();
  auto once = [&]() -> int {
    if (engine == Batch) {
      in.EvaluateBatch(tree.get(), points, {values.data(), ok.data(), jump.data()});
      return ok[0] != 0 ? BatchPoints : 0;
    }
    // In complex mode X and Y are the parts of Z.
    if (in.complexMode)
      in.vars[VarTable::SlotZ] = {x, c.y};
    else
      in.SetVariable(VarTable::SlotX, x);
    return in.Evaluate(tree.get()) ? 1 : 0;
  };
  if (once() == 0) return -1;
  const double units = static_cast<double>(in.EvalWork());
  if (engine == Steps && tree->program == nullptr) return -1;
  double best = 1e30;
  for (int round = 0; round < 5; ++round) {
    long long runs = 0, values = 0;
    const double start = CpuSeconds();
    double spent = 0;
    while (spent < 0.02) {
      values += once();
      ++runs;
      if (runs % 16 == 0) spent = CpuSeconds() - start;
    }
    spent = CpuSeconds() - start;
    best = std::min(best, spent / static_cast<double>(values));
  }
  return best * 1e9 / units;
}

}  // namespace

int main(int argc, char** argv) {
  const char* filter = argc > 1 ? argv[1] : nullptr;
  std::printf("%-8s %-22s %6s %6s", "op", "worst at", "real", "cx");
  for (const char* name : EngineNames) std::printf(" %8s", name);
  std::printf("   (ns per unit)\n");
  double worst = 0;
  std::string worstCase;
  for (const Case& c : Cases()) {
    if (filter != nullptr && c.formula.find(filter) == std::string::npos) continue;
    double row[EngineCount] = {};
    long double at = 0;
    for (long double x : c.xs) {
      for (int e = 0; e < EngineCount; ++e) {
        const double ns = NanosPerUnit(c, static_cast<Engine>(e), x);
        if (ns > row[e]) {
          if (e == WalkReal) at = x;
          row[e] = ns;
        }
      }
    }
    const OpRow& r = OperatorRow(c.code);
    char where[32];
    std::snprintf(where, sizeof where, "x=%Lg", at);
    std::printf("%-8s %-22s %6d %6d", c.op, where, r.costReal, r.costComplex);
    for (double ns : row) {
      if (ns > 0)
        std::printf(" %8.1f", ns);
      else
        std::printf(" %8s", "-");
      if (ns > worst) {
        worst = ns;
        worstCase = c.formula.substr(0, 40);
      }
    }
    std::printf("\n");
  }
  std::printf("largest: %.1f ns per unit (%s...); the limit of %lld units: %.2f s\n", worst, worstCase.c_str(),
              TInterpreter::EvalWorkLimit, worst * 1e-9 * static_cast<double>(TInterpreter::EvalWorkLimit));
  return 0;
}
