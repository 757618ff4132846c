/*
 * Builds the text of value tables: curves over an interval, surface grids, iterations,
 * trajectories and the data of moving bodies. Each builder empties the TableBuffer and appends
 * headings and rows; where the input makes no table, a message takes their place. The curve
 * builders set the parameter in the interpreter, evaluate the example's trees and read the results
 * from the roots, while the grid and the bodies' table print points already stored in the example.
 * Once an Append does not fit, the buffer closes with a notice and refuses more.
 */
#include "shell/TableText.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "math/KindCodes.h"
#include "math/KindTable.h"
#include "math/NumberFormat.h"
#include "math/TInterpreter.h"
#include "math/VarTable.h"
#include "platform/Resources.h"

namespace {

constexpr char kCrLf[] = "\r\n";
constexpr long long kCapacity = static_cast<long long>(TableBuffer::kCapacity);
constexpr int kRowLimitMargin = 2;     // the rows the estimate keeps in reserve
constexpr int kSpaceCurveColumns = 4;  // t x y z

// Tree slots evaluated and printed per plane-curve kind, over its letter.
struct CurveColumns {
  // Evaluation order; it can differ from the column order in printed, whose slots must all be here
  // too.
  std::vector<int> evaluated;
  std::vector<int> printed;
  int variable;
};

CurveColumns CurveColumnsOf(std::uint16_t code) {
  using kind::CurveForm;
  const int letter = kind::ParameterSlot(code);
  switch (kind::KindRowOf(code).curveForm) {
    case CurveForm::Graph: return {{TreeY}, {TreeY}, letter};
    case CurveForm::Polar: return {{TreeY, TreeX, TreeZ}, {TreeZ, TreeX, TreeY}, letter};
    case CurveForm::Parametric:
    case CurveForm::None: break;
  }
  return {{TreeY, TreeX}, {TreeX, TreeY}, letter};
}

// Evaluates the trees in order; false at the first that fails or is missing.
bool EvaluateTrees(const ExmpRec& ex, TInterpreter& interp, const std::vector<int>& treeSlots) {
  for (int k : treeSlots) {
    ExprNode* tree = ex.tree[static_cast<std::size_t>(k)].get();
    if (tree == nullptr || !interp.Evaluate(tree)) return false;
  }
  return true;
}

// Valid only after EvaluateTrees succeeded for this slot: a missing tree is not checked for here,
// and the value is what the evaluation left.
long double RootValue(const ExmpRec& ex, int k) { return ex.tree[static_cast<std::size_t>(k)]->value.re; }

// The interval and step count of the example's table; false when they make no table.
bool TableInterval(const ExmpRec& ex, long double& low, long double& step, int& n) {
  n = ex.tableSteps;
  low = ex.tableLow;
  const long double span = ex.tableHigh - ex.tableLow;
  // An n below 1 would make the division below meaningless. A high end below the low one passes
  // and gives a falling table: 10 to 0 in 4 steps makes a step of -2.5.
  if (n < 1 || !std::isfinite(low) || !std::isfinite(span)) return false;
  step = span / n;
  return true;
}

// Empties the buffer for a table over the example's interval; when the
// interval makes no table the buffer says so and the answer is false.
bool StartIntervalTable(TableBuffer& out, const ExmpRec& ex, long double& low, long double& step, int& n) {
  out.Clear();
  if (TableInterval(ex, low, step, n)) return true;
  out.SetMessage(platform::LoadString(kStrInconsistent));
  return false;
}

// The last row index: n, unless the rows could not all fit.
int LastRow(int n, std::size_t length, int columns, int width) {
  // A row counts 2 characters beyond its columns, as many as CR LF takes. With 10,000 characters
  // left and 3 columns of width 10, a row takes 32 and 312 rows fit: n = 300 is kept, n = 500
  // becomes 310. Append still enforces the real limit.
  const long long rowLength = static_cast<long long>(columns) * std::max(width, 1) + kRowLimitMargin;
  const long long rows = (kCapacity - static_cast<long long>(length)) / rowLength;
  if (rows >= n) return n;
  return static_cast<int>(std::max(rows - kRowLimitMargin, 0LL));
}

// Truncation toward zero, kept inside int.
int TruncatedCount(long double value) {
  // NaN would slip past both comparisons below and reach the cast, which is undefined for values
  // outside int. Otherwise 2.9 gives 2, -2.9 gives -2 and infinity gives INT_MAX.
  if (std::isnan(value)) return 0;
  const long double t = std::trunc(value);
  if (t > static_cast<long double>(INT_MAX)) return INT_MAX;
  if (t < static_cast<long double>(-INT_MAX)) return -INT_MAX;
  return static_cast<int>(t);
}

// Restores the interpreter's variables however a builder leaves.
class SavedVariables {
 public:
  explicit SavedVariables(TInterpreter& interp) : interp_(interp) { interp_.SaveVariables(); }
  ~SavedVariables() { interp_.RestoreVariables(); }
  SavedVariables(const SavedVariables&) = delete;
  SavedVariables& operator=(const SavedVariables&) = delete;

 private:
  TInterpreter& interp_;
};

}  // namespace

// ---------------------------------------------------------------- TableBuffer

void TableBuffer::Clear() {
  text_.clear();
  full_ = false;
}

bool TableBuffer::Append(std::string_view text) {
  if (full_) return false;
  // Text goes in whole or not at all. The notice is added past this check, and full_ keeps it from
  // being added twice.
  if (text_.size() + text.size() > kCapacity - kClosingRoom) {
    full_ = true;
    text_ += platform::LoadString(kStrTooMuchData);
    text_ += kCrLf;
    return false;
  }
  text_ += text;
  return true;
}

void TableBuffer::SetMessage(std::string_view text) {
  // Replaces what was built so far and reopens the buffer, so a builder must return after a
  // message or its rows would follow it.
  text_.assign(text.substr(0, kCapacity));
  full_ = false;
}

namespace table_text {

std::string Number(long double value, const TableFormat& f) { return FormatLd(value, f.decimals + 2, f.decimals); }

// Right-aligns in exactly n characters. Longer text loses its right end, so "1234" in 3 becomes
// "123"; a negative n counts as 0 and gives an empty text.
std::string Padded(std::string text, int n) {
  const std::size_t w = static_cast<std::size_t>(std::max(n, 0));
  if (text.size() < w)
    text.insert(0, w - text.size(), ' ');
  else
    text.resize(w);
  return text;
}

std::string ValueColumn(long double value, const TableFormat& f) {
  if (f.tabs) return std::string(1, f.separator) + Number(value, f);
  return Padded(Number(value, f), f.width);
}

std::string HeaderLine(std::uint16_t kind, const TableFormat& f) {
  std::string line;
  const std::string_view names = kind::KindRowOf(kind).tableColumns;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (f.tabs && i > 0) line += f.separator;
    line += Padded(std::string(1, names[i]), f.tabs ? f.decimals : f.width);
  }
  return line + kCrLf;
}

void BuildCurveTable(TableBuffer& out, const ExmpRec& ex, TInterpreter& interp, const TableFormat& f) {
  long double low = 0.0L;
  long double step = 0.0L;
  int n = 0;
  if (!StartIntervalTable(out, ex, low, step, n)) return;
  const CurveColumns columns = CurveColumnsOf(ex.kind);
  out.Append(HeaderLine(ex.kind, f));
  const int last = LastRow(n, out.Length(), static_cast<int>(columns.printed.size()) + 1, f.width);
  const std::string undefined = Padded(platform::LoadString(kStrUndefined), f.width);
  // The loop overwrites the curve's variable; the saved values come back when this leaves scope,
  // also on an exception.
  SavedVariables saved(interp);
  for (int i = 0; i <= last && !out.Full(); ++i) {
    // Computed from i rather than by adding steps, so rounding errors do not pile up: low 0 and
    // step 0.5 give 1.5 in row 3.
    const long double t = low + i * step;
    interp.SetVariable(columns.variable, t);
    std::string row = Padded(Number(t, f), f.width);
    // One failing tree makes the whole row undefined: the word appears once after the parameter,
    // and the table goes on with the next row.
    if (EvaluateTrees(ex, interp, columns.evaluated)) {
      for (int k : columns.printed) row += ValueColumn(RootValue(ex, k), f);
    } else {
      row += undefined;
    }
    out.Append(row + kCrLf);
  }
}

void BuildSpaceCurveTable(TableBuffer& out, const ExmpRec& ex, TInterpreter& interp, const TableFormat& f) {
  long double low = 0.0L;
  long double step = 0.0L;
  int n = 0;
  if (!StartIntervalTable(out, ex, low, step, n)) return;
  const std::vector<int> trees{TreeX, TreeY, TreeZ};
  out.Append(HeaderLine(ex.kind, f));
  const int last = LastRow(n, out.Length(), kSpaceCurveColumns, f.width);
  const std::string undefined = platform::LoadString(kStrUndefined);
  SavedVariables saved(interp);
  for (int i = 0; i <= last && !out.Full(); ++i) {
    const long double t = low + i * step;
    interp.SetVariable(VarTable::SlotT, t);
    std::string row = Padded(Number(t, f), f.width);
    if (EvaluateTrees(ex, interp, trees)) {
      for (int k : trees) row += ValueColumn(RootValue(ex, k), f);
    } else {
      row += undefined;
    }
    out.Append(row + kCrLf);
  }
}

void BuildSurfaceGrid(TableBuffer& out, const ExmpRec& ex, const TableFormat& f) {
  out.Clear();
  const long long p = ex.divisions[0];
  const long long q = ex.divisions[1];
  if (p < 1 || q < 1) {
    out.SetMessage(platform::LoadString(kStrInconsistent));
    return;
  }
  // Each line has a label and q + 1 values, and a heading precedes the p + 1 rows: p = q = 20 with
  // width 10 gives 22 * 10 * 22 = 4840. A grid that is too large gives way to the notice as a
  // whole.
  if ((q + 2) * std::max(f.width, 1) * (p + 2) > kCapacity) {
    out.SetMessage(platform::LoadString(kStrTooMuchData));
    return;
  }
  const long double a = ex.domainLow.x;
  const long double b = ex.domainHigh.x;
  const long double c = ex.domainLow.y;
  const long double e = ex.domainHigh.y;
  const bool cylindrical = kind::KindRowOf(ex.kind).surface == kind::SurfaceForm::Cylindrical;
  std::string line = Padded(cylindrical ? "r \\ t" : "x \\ y", f.width);
  for (long long j = 0; j <= q; ++j) line += ValueColumn(c + j * (e - c) / q, f);
  out.Append(line + kCrLf);
  // A grid whose points were never all computed shows the missing ones as undefined.
  const std::string undefined = f.tabs ? std::string(1, f.separator) + platform::LoadString(kStrUndefined)
                                       : Padded(platform::LoadString(kStrUndefined), f.width);
  for (long long i = 0; i <= p && !out.Full(); ++i) {
    line = Padded(Number(a + i * (b - a) / p, f), f.width);
    for (long long j = 0; j <= q; ++j) {
      // The points lie row by row with y running fastest: with q = 20, row 2 and column 3 read
      // point 2 * 21 + 3 = 45.
      const std::size_t at = static_cast<std::size_t>(i * (q + 1) + j);
      line += at < ex.points.size() ? ValueColumn(ex.points[at].z, f) : undefined;
    }
    out.Append(line + kCrLf);
  }
}

void BuildIterationTable(TableBuffer& out, const std::vector<long double>& terms, int count, int plotWidth,
                         int plotDecimals, const TableFormat& f) {
  out.Clear();
  constexpr int kIndexWidth = 2;
  constexpr int kWiderAt[] = {99, 999, 9999};
  int indexWidth = kIndexWidth;
  // Padded would cut an index that is too wide, so the column grows with count: 99 keeps 2
  // characters, 100 takes 3 and 1000 takes 4.
  for (int limit : kWiderAt) {
    if (count > limit) ++indexWidth;
  }
  const int valueWidth = f.width + 2;
  out.Append(Padded("n", indexWidth) + Padded("x(n)", valueWidth) + kCrLf);
  const std::string undefined = Padded(platform::LoadString(kStrUndefined), valueWidth);
  for (int k = 0; k <= count && !out.Full(); ++k) {
    std::string row = Padded(std::to_string(k), indexWidth);
    const auto at = static_cast<std::size_t>(k);
    row += at < terms.size() ? Padded(FormatLd(terms[at], plotWidth, plotDecimals), valueWidth) : undefined;
    out.Append(row + kCrLf);
  }
}

void BuildTrajectoryTable(TableBuffer& out, int index, const ExmpRec& ex, const DefRec& start,
                          const TrajectoryWriter& writer, const TableFormat& f) {
  out.Clear();
  out.Append(HeaderLine(ex.kind, f));
  // With separators the width handed over is -1 instead of the column width; an empty writer
  // leaves just the heading.
  if (writer) writer(out, index, start, f.tabs ? -1 : f.width, f.decimals);
}

void BuildBodiesTable(TableBuffer& out, const ExmpRec& ex, const BodiesData& data, int plotWidth, int plotDecimals) {
  out.Clear();
  // Starts of the blocks in ex.points, indexed by body. Blocks of 12 hold up to 11 bodies and, at
  // index count, the centre of gravity; kBlocksNeeded is the end of the last block, 72 + 12.
  constexpr std::size_t kPosition = 0;
  constexpr std::size_t kVelocity = 12;
  constexpr std::size_t kMass = 24;
  constexpr std::size_t kStartPosition = 60;
  constexpr std::size_t kStartVelocity = 72;
  constexpr std::size_t kBlocksNeeded = 84;
  const int bodies = data.count;
  if (bodies < 0 || bodies > kMaxBodies || ex.points.size() < kBlocksNeeded) {
    out.SetMessage(platform::LoadString(kStrInconsistent));
    return;
  }
  const int padTo = plotDecimals + 4;
  auto number = [&](long double v) { return Padded(FormatLd(v, plotWidth, plotDecimals), padTo); };
  auto line = [&](std::string_view label, long double v) { out.Append(std::string(label) + number(v) + kCrLf); };
  // Runs one past the bodies for the centre of gravity: with 3 bodies, k = 3 reads its start
  // position from point 60 + 3 = 63.
  for (int k = 0; k <= bodies; ++k) {
    const auto at = static_cast<std::size_t>(k);
    if (k < bodies)
      out.Append(platform::LoadString(kStrBody) + " " + std::to_string(k) + kCrLf + kCrLf);
    else
      out.Append(platform::LoadString(kStrCentreOfGravity) + " " + kCrLf + kCrLf);
    const LdPoint3& p0 = ex.points[kStartPosition + at];
    const LdPoint3& v0 = ex.points[kStartVelocity + at];
    const LdPoint3& p = ex.points[kPosition + at];
    const LdPoint3& v = ex.points[kVelocity + at];
    line("x0  ", p0.x);
    line("y0  ", p0.y);
    line("x0' ", v0.x);
    line("y0' ", v0.y);
    line("x   ", p.x);
    line("y   ", p.y);
    line("x'  ", v.x);
    line("y'  ", v.y);
    line(platform::LoadString(kStrMass), ex.points[kMass + at].x);
    out.Append(std::string("---------------------------") + kCrLf);
  }
  auto plain = [&](int id, long double v) {
    out.Append(platform::LoadString(id) + " " + FormatLd(v, plotWidth, plotDecimals) + kCrLf);
  };
  plain(kStrGravity, data.gravity);
  plain(kStrInterval, data.timeStep);
  out.Append(platform::LoadString(kStrPoints) + " " + std::to_string(TruncatedCount(data.pointCount)) + kCrLf);
  out.Append(platform::LoadString(kStrComputations) + " " + std::to_string(TruncatedCount(data.computations)) + kCrLf);
}

}  // namespace table_text
