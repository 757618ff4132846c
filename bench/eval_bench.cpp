// Evaluator speed on formulas typical of plotting, on the same inputs: our
// evaluator (real mode) in its flat form and walking the tree, the same
// formula as compiled long double C++ (the floor), and muparser (double
// precision) when available; then a 200 x 200 grid of an implicit function.
// After the runs it prints the time per evaluation and the ratios
// ours/direct and ours/muparser per formula and as geometric means.
// Typical run on a shared machine (repetitions taken in turn with the other
// rows', so a burst of load does not fall on one side only):
// eval_bench --benchmark_repetitions=25 --benchmark_min_time=0.02
//            --benchmark_enable_random_interleaving=true

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "math/TInterpreter.h"

#ifdef KV_HAVE_MUPARSER
#include <muParser.h>
#endif

namespace {

constexpr int InputCount = 1024;
constexpr long double InputLow = 0.1L;
constexpr long double InputHigh = 3.0L;
// Agreement of the sides: ours against the long double code, and muparser
// (double precision) against it.
constexpr long double OursTolerance = 1e-15L;
constexpr long double MuParserTolerance = 1e-12L;

struct Formula {
  const char* ours;  // our expression language
  long double (*direct)(long double);
  const char* muparser;  // the same in muparser's syntax
};

// The SUM as its ten terms, each power written out as the formula reads.
long double SumPowers(long double x) {
  return x / 1 + x * x / 2 + x * x * x / 3 + x * x * x * x / 4 + x * x * x * x * x / 5 + x * x * x * x * x * x / 6 +
         x * x * x * x * x * x * x / 7 + x * x * x * x * x * x * x * x / 8 + x * x * x * x * x * x * x * x * x / 9 +
         x * x * x * x * x * x * x * x * x * x / 10;
}

const Formula Formulas[] = {
    {"3x^3-2x^2+x-5", [](long double x) { return 3 * x * x * x - 2 * x * x + x - 5; }, "3*x^3-2*x^2+x-5"},
    {"x^5-4x^3+2x", [](long double x) { return x * x * x * x * x - 4 * x * x * x + 2 * x; }, "x^5-4*x^3+2*x"},
    {"(x^2+1)/(x^2-4)", [](long double x) { return (x * x + 1) / (x * x - 4); }, "(x^2+1)/(x^2-4)"},
    {"sin(x)*cos(2x)", [](long double x) { return sinl(x) * cosl(2 * x); }, "sin(x)*cos(2*x)"},
    {"exp(-x^2/2)", [](long double x) { return expl(-x * x / 2); }, "exp(-x^2/2)"},
    {"sqrt(1+x^2)", [](long double x) { return sqrtl(1 + x * x); }, "sqrt(1+x^2)"},
    {"ln(x)+x", [](long double x) { return logl(x) + x; }, "ln(x)+x"},
    {"sin(x)/x", [](long double x) { return sinl(x) / x; }, "sin(x)/x"},
    {"tan(x)/(1+x^2)", [](long double x) { return tanl(x) / (1 + x * x); }, "tan(x)/(1+x^2)"},
    {"exp(sin(x))+cos(exp(x/3))", [](long double x) { return expl(sinl(x)) + cosl(expl(x / 3)); },
     "exp(sin(x))+cos(exp(x/3))"},
    {"ABS(x-1)+ABS(x+1)", [](long double x) { return fabsl(x - 1) + fabsl(x + 1); }, "abs(x-1)+abs(x+1)"},
    {"arctan(x^2)-1/(1+x)", [](long double x) { return atanl(x * x) - 1 / (1 + x); }, "atan(x^2)-1/(1+x)"},
    {"cosh(x)*ln(1+x^2)", [](long double x) { return coshl(x) * logl(1 + x * x); }, "cosh(x)*ln(1+x^2)"},
    {"SUM(x^n/n,n,1,10)", SumPowers, "x/1+x^2/2+x^3/3+x^4/4+x^5/5+x^6/6+x^7/7+x^8/8+x^9/9+x^10/10"},
};
constexpr int FormulaCount = static_cast<int>(std::size(Formulas));

const std::vector<long double>& Inputs() {
  static const std::vector<long double> inputs = [] {
    std::vector<long double> v(InputCount);
    for (int i = 0; i < InputCount; ++i) v[i] = InputLow + (InputHigh - InputLow) * i / (InputCount - 1);
    return v;
  }();
  return inputs;
}

// Our evaluator in its flat form (the default), or walking the tree.
void Evaluator(benchmark::State& state, int index, bool fast) {
  TInterpreter interp;
  interp.fastEvaluation = fast;
  if (interp.Compile(Formulas[index].ours) != 0) {
    state.SkipWithError("does not compile");
    return;
  }
  ExprNode* tree = interp.currentTree.get();
  const auto& inputs = Inputs();
  for (auto _ : state) {
    long double sum = 0;
    for (long double x : inputs) {
      interp.vars[VarTable::SlotX] = {x, 0.0L};
      interp.Evaluate(tree);
      sum += tree->value.re;
    }
    benchmark::DoNotOptimize(sum);
  }
}

void Direct(benchmark::State& state, int index) {
  const auto f = Formulas[index].direct;
  const auto& inputs = Inputs();
  for (auto _ : state) {
    long double sum = 0;
    for (long double x : inputs) {
      benchmark::DoNotOptimize(x);
      sum += f(x);
    }
    benchmark::DoNotOptimize(sum);
  }
}

void Ours(benchmark::State& state, int index) { Evaluator(state, index, true); }
void Walk(benchmark::State& state, int index) { Evaluator(state, index, false); }

// A picture's worth: an implicit curve f(x, y) = 0 sampled on a 200 x 200
// grid, point by point, as a level-curve or implicit plot does.
constexpr int GridSide = 200;
constexpr const char* GridFormula = "x^4-x^2+y^2+SIN(3x*y)/10";

long double GridDirect(long double x, long double y) { return x * x * x * x - x * x + y * y + sinl(3 * x * y) / 10; }

long double GridCoordinate(int i) { return -1.5L + 3.0L * i / (GridSide - 1); }

void GridOurs(benchmark::State& state, bool fast) {
  TInterpreter interp;
  interp.fastEvaluation = fast;
  if (interp.Compile(GridFormula) != 0) {
    state.SkipWithError("does not compile");
    return;
  }
  ExprNode* tree = interp.currentTree.get();
  for (auto _ : state) {
    long double sum = 0;
    for (int i = 0; i < GridSide; ++i) {
      interp.vars[VarTable::SlotY] = {GridCoordinate(i), 0.0L};
      for (int j = 0; j < GridSide; ++j) {
        interp.vars[VarTable::SlotX] = {GridCoordinate(j), 0.0L};
        interp.Evaluate(tree);
        sum += tree->value.re;
      }
    }
    benchmark::DoNotOptimize(sum);
  }
}

void GridDirectRun(benchmark::State& state) {
  for (auto _ : state) {
    long double sum = 0;
    for (int i = 0; i < GridSide; ++i) {
      long double y = GridCoordinate(i);
      for (int j = 0; j < GridSide; ++j) {
        long double x = GridCoordinate(j);
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
        sum += GridDirect(x, y);
      }
    }
    benchmark::DoNotOptimize(sum);
  }
}

#ifdef KV_HAVE_MUPARSER
void MuParser(benchmark::State& state, int index) {
  double x = 0;
  mu::Parser parser;
  parser.DefineVar("x", &x);
  parser.SetExpr(Formulas[index].muparser);
  std::vector<double> inputs(Inputs().begin(), Inputs().end());
  for (auto _ : state) {
    double sum = 0;
    for (double v : inputs) {
      x = v;
      sum += parser.Eval();
    }
    benchmark::DoNotOptimize(sum);
  }
}
#endif

bool Agrees(long double value, long double expected, long double tolerance) {
  return std::fabs(value - expected) <= tolerance * std::max<long double>(1, std::fabs(expected));
}

// Prints every formula whose sides disagree on some input; true when none
// does, so that each row measures the formula it names.
bool SidesAgree() {
  bool all = true;
  for (const Formula& f : Formulas) {
    TInterpreter interp;
    if (interp.Compile(f.ours) != 0) {
      std::fprintf(stderr, "%s: does not compile\n", f.ours);
      all = false;
      continue;
    }
    ExprNode* tree = interp.currentTree.get();
#ifdef KV_HAVE_MUPARSER
    double mx = 0;
    mu::Parser parser;
    parser.DefineVar("x", &mx);
    parser.SetExpr(f.muparser);
#endif
    for (long double x : Inputs()) {
      const long double expected = f.direct(x);
      interp.vars[VarTable::SlotX] = {x, 0.0L};
      interp.Evaluate(tree);
      if (!Agrees(tree->value.re, expected, OursTolerance)) {
        std::fprintf(stderr, "%s at x = %.6Lg: ours %.18Lg, direct %.18Lg\n", f.ours, x, tree->value.re, expected);
        all = false;
        break;
      }
#ifdef KV_HAVE_MUPARSER
      mx = static_cast<double>(x);
      const long double mu = parser.Eval();
      if (!Agrees(mu, expected, MuParserTolerance)) {
        std::fprintf(stderr, "%s at x = %.6Lg: muparser %.18Lg, direct %.18Lg\n", f.muparser, x, mu, expected);
        all = false;
        break;
      }
#endif
    }
  }
  return all;
}

// Collects the time per iteration of every run for the summary.
class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  // Per iteration; with --benchmark_repetitions the fastest repetition,
  // the estimate least disturbed by other load on the machine.
  std::map<std::string, double> nanoseconds;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const std::string name = run.run_name.function_name;
      const double t = run.GetAdjustedRealTime();
      const auto it = nanoseconds.find(name);
      if (it == nanoseconds.end() || t < it->second) nanoseconds[name] = t;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

std::string Name(const char* kind, int index) { return std::string(kind) + "/" + std::to_string(index); }

void PrintSummary(const CollectingReporter& reporter) {
  auto perEval = [&](const std::string& name) {
    const auto it = reporter.nanoseconds.find(name);
    return it == reporter.nanoseconds.end() ? 0.0 : it->second / InputCount;
  };
  std::printf("\n%-28s %10s %10s %10s %10s %12s %12s\n", "formula", "ours ns", "walk ns", "direct ns", "muparser",
              "ours/direct", "ours/muparser");
  double logDirect = 0, logMu = 0;
  int countDirect = 0, countMu = 0;
  for (int i = 0; i < FormulaCount; ++i) {
    const double ours = perEval(Name("ours", i));
    const double walk = perEval(Name("walk", i));
    const double direct = perEval(Name("direct", i));
    const double mu = perEval(Name("muparser", i));
    const double rDirect = direct > 0 ? ours / direct : 0;
    const double rMu = mu > 0 ? ours / mu : 0;
    if (rDirect > 0) {
      logDirect += std::log(rDirect);
      ++countDirect;
    }
    if (rMu > 0) {
      logMu += std::log(rMu);
      ++countMu;
    }
    std::printf("%-28s %10.1f %10.1f %10.1f %10.1f %12.2f %12.2f\n", Formulas[i].ours, ours, walk, direct, mu, rDirect,
                rMu);
  }
  std::printf("%-28s %10s %10s %10s %10s %12.2f %12.2f\n", "geometric mean", "", "", "", "",
              countDirect ? std::exp(logDirect / countDirect) : 0.0, countMu ? std::exp(logMu / countMu) : 0.0);
  auto perPoint = [&](const char* name) {
    const auto it = reporter.nanoseconds.find(name);
    return it == reporter.nanoseconds.end() ? 0.0 : it->second / (GridSide * GridSide);
  };
  const double gridOurs = perPoint("grid/ours");
  const double gridDirect = perPoint("grid/direct");
  std::printf("\n%dx%d grid of %s: ours %.1f ns per point, walk %.1f, direct %.1f, ours/direct %.2f\n", GridSide,
              GridSide, GridFormula, gridOurs, perPoint("grid/walk"), gridDirect,
              gridDirect > 0 ? gridOurs / gridDirect : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  if (!SidesAgree()) {
    std::fprintf(stderr, "the sides disagree: nothing timed\n");
    return 1;
  }
  for (int i = 0; i < FormulaCount; ++i) {
    benchmark::RegisterBenchmark(Name("ours", i).c_str(), Ours, i);
    benchmark::RegisterBenchmark(Name("walk", i).c_str(), Walk, i);
    benchmark::RegisterBenchmark(Name("direct", i).c_str(), Direct, i);
#ifdef KV_HAVE_MUPARSER
    benchmark::RegisterBenchmark(Name("muparser", i).c_str(), MuParser, i);
#endif
  }
  benchmark::RegisterBenchmark("grid/ours", GridOurs, true);
  benchmark::RegisterBenchmark("grid/walk", GridOurs, false);
  benchmark::RegisterBenchmark("grid/direct", GridDirectRun);
  benchmark::Initialize(&argc, argv);
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  PrintSummary(reporter);
  return 0;
}
