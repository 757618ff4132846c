// Evaluator speed against compiled C++ on the formulas of eval_formulas.h
// (twenty of each family), on the same 1024 inputs in [0.1, 3]:
//
//   ours      our evaluator one point at a time (SetVariable and Evaluate
//             per input, as a tool that needs one value calls them: the
//             tree in a local, its root's value read after the call);
//   pointer   the C++ function called through a pointer per input, its
//             argument and result passing through memory as a call's do;
//   floor     the same call behind the one-point interface's data path:
//             the input written into a variable slot and read from there
//             across a call the compiler cannot see into, the value written
//             into a node's value, the caller going on with it (no
//             evaluator behind SetVariable and Evaluate can be faster);
//   batch     our evaluator on all the inputs at once (EvaluateBatch with
//             value, success and jump flag per point, as the curve sampler
//             calls it), then the values summed;
//   inlined   the C++ expression inlined in the loop over the inputs, each
//             value stored where the sampler's caller reads it (an array of
//             long doubles), then the values summed as the batch's are.
//
// Before timing it checks that the sides agree: ours with the C++ on every
// input (to a relative 1e-14: the C++ sums with a running power where we
// take the powers), and the batch with ours bit for bit (values, success,
// jump flags). It times nothing when they do not.
//
// Then a 200 x 200 grid of an implicit function f(x, y), point by point, by
// rows as batches, and inlined.
//
// It prints per formula the time per evaluation and the ratios
// ours/pointer, ours/floor and batch/inlined, their geometric means per
// family and overall, and the largest ratio. Each row is the fastest of its
// repetitions, in CPU time (the machine may be shared: waiting for a core
// is not the formula's cost). Typical run:
// eval_bench --benchmark_repetitions=10 --benchmark_min_time=0.02s
//            --benchmark_enable_random_interleaving=true

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/eval_formulas.h"
#include "math/BatchPoints.h"
#include "math/TInterpreter.h"

namespace {

using evalbench::Formulas;
using evalbench::FormulaCount;
using evalbench::Ld;

constexpr int InputCount = 1024;
constexpr Ld InputLow = 0.1L;
constexpr Ld InputHigh = 3.0L;
constexpr Ld Tolerance = 1e-14L;

const std::vector<Ld>& Inputs() {
  static const std::vector<Ld> inputs = [] {
    std::vector<Ld> v(InputCount);
    for (int i = 0; i < InputCount; ++i) v[i] = InputLow + (InputHigh - InputLow) * i / (InputCount - 1);
    return v;
  }();
  return inputs;
}

// Hands a loop's sum to the optimizer's blind spot once the loop is done.
// DoNotOptimize on the running sum itself makes the compiler keep it in
// memory, a store (and, through a pointer, a load) of ten bytes per input
// that a programmer's loop never has.
[[gnu::noinline]] void Keep(Ld sum) { benchmark::DoNotOptimize(sum); }

struct Row {
  const char* family;
  const char* ours;
  Ld (*direct)(Ld);
  void (*inlined)(benchmark::State&);
};

template <std::size_t I>
void Inlined(benchmark::State& state) {
  constexpr auto f = std::get<I>(Formulas).direct;
  const auto& inputs = Inputs();
  std::vector<Ld> values(inputs.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < inputs.size(); ++i) values[i] = f(inputs[i]);
    Ld sum = 0;
    for (const Ld v : values) sum += v;
    Keep(sum);
  }
}

template <std::size_t I>
Ld Direct(Ld x) {
  return std::get<I>(Formulas).direct(x);
}

template <std::size_t... I>
std::vector<Row> MakeRows(std::index_sequence<I...>) {
  return {Row{std::get<I>(Formulas).family, std::get<I>(Formulas).ours, &Direct<I>, &Inlined<I>}...};
}

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = MakeRows(std::make_index_sequence<FormulaCount>{});
  return rows;
}

void Pointer(benchmark::State& state, int index) {
  Ld (*f)(Ld) = Rows()[static_cast<std::size_t>(index)].direct;
  benchmark::DoNotOptimize(f);
  const auto& inputs = Inputs();
  for (auto _ : state) {
    Ld sum = 0;
    for (Ld x : inputs) sum += f(x);
    Keep(sum);
  }
}

// A variable slot and a node's value as the interpreter keeps them, out of
// the compiler's sight between the calls.
void Floor(benchmark::State& state, int index) {
  Ld (*f)(Ld) = Rows()[static_cast<std::size_t>(index)].direct;
  benchmark::DoNotOptimize(f);
  const auto& inputs = Inputs();
  ComplexLd slot{}, value{};
  benchmark::DoNotOptimize(&slot);
  benchmark::DoNotOptimize(&value);
  for (auto _ : state) {
    Ld sum = 0;
    for (const Ld& x : inputs) {
      SetReal(slot, x);  // SetVariable
      benchmark::ClobberMemory();
      const Ld v = f(slot.re);  // Evaluate: the value, then an imaginary part of +0
      value.re = v;
      std::memset(&value.im, 0, sizeof value.im);
      benchmark::ClobberMemory();
      sum += v;
    }
    Keep(sum);
  }
}

struct Compiled {
  TInterpreter interp;
  ExprNode* tree = nullptr;
  explicit Compiled(const char* text) {
    if (interp.Compile(text) == 0) tree = interp.currentTree.get();
  }
};

void Ours(benchmark::State& state, int index) {
  Compiled c(Rows()[static_cast<std::size_t>(index)].ours);
  if (c.tree == nullptr) return state.SkipWithError("does not compile");
  const auto& inputs = Inputs();
  ExprNode* const tree = c.tree;
  for (auto _ : state) {
    Ld sum = 0;
    for (const Ld& x : inputs) {
      c.interp.SetVariable(VarTable::SlotX, x);
      c.interp.Evaluate(tree);
      sum += tree->value.re;
    }
    Keep(sum);
  }
}

// The arrays the curve sampler hands over.
struct BatchArrays {
  std::vector<Ld> value = std::vector<Ld>(InputCount);
  std::vector<std::uint8_t> ok = std::vector<std::uint8_t>(InputCount);
  std::vector<std::uint8_t> jump = std::vector<std::uint8_t>(InputCount);
  EvalResults Results() { return {value.data(), ok.data(), jump.data()}; }
};

EvalPoints PointsOf(const std::vector<Ld>& xs) { return SlotPoints(VarTable::SlotX, xs); }

void Batch(benchmark::State& state, int index) {
  Compiled c(Rows()[static_cast<std::size_t>(index)].ours);
  if (c.tree == nullptr) return state.SkipWithError("does not compile");
  const EvalPoints points = PointsOf(Inputs());
  BatchArrays out;
  for (auto _ : state) {
    std::fill(out.jump.begin(), out.jump.end(), 0);
    c.interp.EvaluateBatch(c.tree, points, out.Results());
    Ld sum = 0;
    for (int i = 0; i < InputCount; ++i)
      if (out.ok[i] != 0) sum += out.value[i];
    Keep(sum);
  }
}

bool Agrees(Ld value, Ld expected) {
  return std::fabs(value - expected) <= Tolerance * std::max<Ld>(1, std::fabs(expected));
}

// Prints every formula whose sides disagree; true when none does, so that
// each row measures the formula it names.
bool SidesAgree() {
  bool all = true;
  for (const Row& row : Rows()) {
    Compiled c(row.ours);
    if (c.tree == nullptr) {
      std::fprintf(stderr, "%s: does not compile\n", row.ours);
      all = false;
      continue;
    }
    if (c.tree->program == nullptr) std::fprintf(stderr, "%s: walked (no fast form)\n", row.ours);
    // The batch on a copy, from the same branch numbers.
    ExprPtr copy = ExprNode::Clone(c.tree);
    c.interp.Prepare(copy.get());
    BatchArrays out;
    c.interp.EvaluateBatch(copy.get(), PointsOf(Inputs()), out.Results());
    for (int i = 0; i < InputCount; ++i) {
      const Ld x = Inputs()[static_cast<std::size_t>(i)];
      const Ld expected = row.direct(x);
      c.interp.vars[VarTable::SlotX] = {x, 0.0L};
      c.interp.jumpFlag = false;
      const bool ok = c.interp.Evaluate(c.tree);
      const Ld v = c.tree->value.re;
      if (!ok || !Agrees(v, expected)) {
        std::fprintf(stderr, "%s at x = %.6Lg: ours %.18Lg (%s), direct %.18Lg\n", row.ours, x, v,
                     ok ? "ok" : "failed", expected);
        all = false;
        break;
      }
      if (out.ok[i] != 1 || std::memcmp(&out.value[i], &v, 10) != 0 || out.jump[i] != c.interp.jumpFlag) {
        std::fprintf(stderr, "%s at x = %.6Lg: batch %.18Lg, one point %.18Lg\n", row.ours, x, out.value[i], v);
        all = false;
        break;
      }
    }
  }
  return all;
}

// ---- a grid --------------------------------------------------------------------------

// A picture's worth: an implicit curve f(x, y) = 0 sampled on a 200 x 200
// grid, as an implicit or level-curve plot does.
constexpr int GridSide = 200;
constexpr const char* GridFormula = "x^4-x^2+y^2+SIN(3x*y)/10";

Ld GridDirect(Ld x, Ld y) { return x * x * x * x - x * x + y * y + sinl(3 * x * y) / 10; }

Ld GridCoordinate(int i) { return -1.5L + 3.0L * i / (GridSide - 1); }

void GridOurs(benchmark::State& state) {
  Compiled c(GridFormula);
  if (c.tree == nullptr) return state.SkipWithError("does not compile");
  ExprNode* const tree = c.tree;
  for (auto _ : state) {
    Ld sum = 0;
    for (int i = 0; i < GridSide; ++i) {
      c.interp.SetVariable(VarTable::SlotY, GridCoordinate(i));
      for (int j = 0; j < GridSide; ++j) {
        c.interp.SetVariable(VarTable::SlotX, GridCoordinate(j));
        c.interp.Evaluate(tree);
        sum += tree->value.re;
      }
    }
    Keep(sum);
  }
}

// Row by row, x varying along a row.
void GridBatch(benchmark::State& state) {
  Compiled c(GridFormula);
  if (c.tree == nullptr) return state.SkipWithError("does not compile");
  std::vector<Ld> xs(GridSide);
  for (int j = 0; j < GridSide; ++j) xs[static_cast<std::size_t>(j)] = GridCoordinate(j);
  const EvalPoints points = PointsOf(xs);
  BatchArrays out;
  for (auto _ : state) {
    Ld sum = 0;
    for (int i = 0; i < GridSide; ++i) {
      c.interp.SetVariable(VarTable::SlotY, GridCoordinate(i));
      std::fill(out.jump.begin(), out.jump.begin() + GridSide, 0);
      c.interp.EvaluateBatch(c.tree, points, out.Results());
      for (int j = 0; j < GridSide; ++j) sum += out.value[static_cast<std::size_t>(j)];
    }
    Keep(sum);
  }
}

// Row by row as the batch: the row's values stored, then summed.
void GridInlined(benchmark::State& state) {
  std::vector<Ld> xs(GridSide), row(GridSide);
  for (int j = 0; j < GridSide; ++j) xs[static_cast<std::size_t>(j)] = GridCoordinate(j);
  for (auto _ : state) {
    Ld sum = 0;
    for (int i = 0; i < GridSide; ++i) {
      const Ld y = GridCoordinate(i);
      for (std::size_t j = 0; j < xs.size(); ++j) row[j] = GridDirect(xs[j], y);
      for (const Ld v : row) sum += v;
    }
    Keep(sum);
  }
}

// ---- the summary ---------------------------------------------------------------------

// Collects the time per iteration of every run: with repetitions the
// fastest, the estimate least disturbed by other load on the machine.
class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> nanoseconds;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const std::string name = run.run_name.function_name;
      const double t = run.GetAdjustedCPUTime();
      const auto it = nanoseconds.find(name);
      if (it == nanoseconds.end() || t < it->second) nanoseconds[name] = t;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double PerPoint(const std::string& name, int points) const {
    const auto it = nanoseconds.find(name);
    return it == nanoseconds.end() ? 0.0 : it->second / points;
  }
};

std::string Name(const char* kind, int index) { return std::string(kind) + "/" + std::to_string(index); }

// Geometric means of ratios, and the largest.
struct Ratios {
  double logSum = 0;
  int count = 0;
  double largest = 0;
  std::string largestName;
  void Add(double r, const char* name) {
    if (!(r > 0)) return;
    logSum += std::log(r);
    ++count;
    if (r > largest) {
      largest = r;
      largestName = name;
    }
  }
  double Mean() const { return count > 0 ? std::exp(logSum / count) : 0.0; }
};

void PrintSummary(const CollectingReporter& r) {
  std::printf("\n%-46s %7s %7s %6s %7s %6s   %7s %7s %6s\n", "formula (ns per point)", "ours", "pointer", "ratio",
              "floor", "ratio", "batch", "inlined", "ratio");
  struct Family {
    Ratios pointer, floor, batch;
  };
  std::map<std::string, Family> families;
  std::vector<std::string> order;
  Family all;
  for (int i = 0; i < static_cast<int>(Rows().size()); ++i) {
    const Row& row = Rows()[static_cast<std::size_t>(i)];
    const double ours = r.PerPoint(Name("ours", i), InputCount);
    const double pointer = r.PerPoint(Name("pointer", i), InputCount);
    const double floor = r.PerPoint(Name("floor", i), InputCount);
    const double batch = r.PerPoint(Name("batch", i), InputCount);
    const double inlined = r.PerPoint(Name("inlined", i), InputCount);
    const double r1 = pointer > 0 ? ours / pointer : 0;
    const double rf = floor > 0 ? ours / floor : 0;
    const double r2 = inlined > 0 ? batch / inlined : 0;
    std::printf("%-46s %7.1f %7.1f %6.2f %7.1f %6.2f   %7.1f %7.1f %6.2f\n", row.ours, ours, pointer, r1, floor, rf,
                batch, inlined, r2);
    if (families.find(row.family) == families.end()) order.push_back(row.family);
    for (Family* f : {&families[row.family], &all}) {
      f->pointer.Add(r1, row.ours);
      f->floor.Add(rf, row.ours);
      f->batch.Add(r2, row.ours);
    }
  }
  std::printf("\n%-16s %18s %8s %16s %8s %19s %8s\n", "family", "ours/pointer mean", "largest", "ours/floor mean",
              "largest", "batch/inlined mean", "largest");
  const auto line = [](const char* name, const Family& f) {
    std::printf("%-16s %18.2f %8.2f %16.2f %8.2f %19.2f %8.2f\n", name, f.pointer.Mean(), f.pointer.largest,
                f.floor.Mean(), f.floor.largest, f.batch.Mean(), f.batch.largest);
  };
  for (const std::string& f : order) line(f.c_str(), families[f]);
  line("all", all);
  std::printf("largest ours/pointer: %s; ours/floor: %s; batch/inlined: %s\n", all.pointer.largestName.c_str(),
              all.floor.largestName.c_str(), all.batch.largestName.c_str());
  const int cells = GridSide * GridSide;
  const double gridOurs = r.PerPoint("grid/ours", cells);
  const double gridBatch = r.PerPoint("grid/batch", cells);
  const double gridInlined = r.PerPoint("grid/inlined", cells);
  std::printf("\n%dx%d grid of %s, ns per point: ours %.1f, batch %.1f, inlined %.1f, batch/inlined %.2f\n",
              GridSide, GridSide, GridFormula, gridOurs, gridBatch, gridInlined,
              gridInlined > 0 ? gridBatch / gridInlined : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  if (!SidesAgree()) {
    std::fprintf(stderr, "the sides disagree: nothing timed\n");
    return 1;
  }
  for (int i = 0; i < static_cast<int>(Rows().size()); ++i) {
    benchmark::RegisterBenchmark(Name("ours", i).c_str(), Ours, i);
    benchmark::RegisterBenchmark(Name("pointer", i).c_str(), Pointer, i);
    benchmark::RegisterBenchmark(Name("floor", i).c_str(), Floor, i);
    benchmark::RegisterBenchmark(Name("batch", i).c_str(), Batch, i);
    benchmark::RegisterBenchmark(Name("inlined", i).c_str(), Rows()[static_cast<std::size_t>(i)].inlined);
  }
  benchmark::RegisterBenchmark("grid/ours", GridOurs);
  benchmark::RegisterBenchmark("grid/batch", GridBatch);
  benchmark::RegisterBenchmark("grid/inlined", GridInlined);
  benchmark::Initialize(&argc, argv);
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  PrintSummary(reporter);
  return 0;
}
