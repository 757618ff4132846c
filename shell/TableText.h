// The texts of the tables of values: one builder per family of example
// kinds, written in the table window's number format into a bounded buffer.
// They only read the example and the interpreter (whose variables they
// save and restore), so they run without any window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "math/DefRec.h"
#include "math/ExmpRec.h"

class TInterpreter;

// String ids of the table texts.
inline constexpr int kStrUndefined = 85;         // "indefinido"
inline constexpr int kStrTooMuchData = 154;      // "demasiados datos"
inline constexpr int kStrBody = 217;             // "cuerpo"
inline constexpr int kStrCentreOfGravity = 218;  // "centro de gravedad"
inline constexpr int kStrMass = 220;             // "masa"
inline constexpr int kStrGravity = 221;          // "constante gravitacional"
inline constexpr int kStrInterval = 222;         // "intervalo"
inline constexpr int kStrComputations = 223;     // "cálculos"
inline constexpr int kStrPoints = 279;           // "puntos"
inline constexpr int kStrInconsistent = 406;     // "datos inconsistentes"

// The table window's number format.
struct TableFormat {
  static constexpr char kTab = '\t';
  int decimals = 5;   // d, 0..15
  int width = 10;     // W
  bool tabs = false;  // columns start with the separator instead of being padded to W
  char separator = kTab;
};

// The whole text of a table: at most kCapacity characters. An append that
// would pass the limit (less room for the closing line) writes nothing and
// closes the table with one "demasiados datos" line; later appends are
// ignored, so a builder never writes past the end.
class TableBuffer {
 public:
  static constexpr std::size_t kCapacity = 1000000;
  static constexpr std::size_t kClosingRoom = 64;

  void Clear();
  // False when the table is full (nothing written).
  bool Append(std::string_view text);
  bool Full() const { return full_; }
  std::size_t Length() const { return text_.size(); }
  const std::string& Text() const { return text_; }
  // Replaces the whole text (short messages shown instead of a table).
  void SetMessage(std::string_view text);

 private:
  std::string text_;
  bool full_ = false;
};

// The data of a system of bodies (kind 219) that the plot window keeps
// beside the example's point buffer.
struct BodiesData {
  int count = 0;  // B
  long double gravity = 0.0L;
  long double timeStep = 0.0L;
  long double pointCount = 0.0L;
  long double computations = 0.0L;
};

// Appends the text of one start point's trajectory to the table: the
// buffer, the example index, the start point, the width (-1 in tab mode)
// and the decimals.
using TrajectoryWriter = std::function<void(TableBuffer&, int, const DefRec&, int, int)>;

namespace table_text {

inline constexpr int kMaxBodies = 11;  // twelve entries per block, the last is the centre of gravity
inline constexpr std::size_t kBodyBlock = 12;

// A number as "%<d+2>.<d>Lf" (infinities "+INF"/"-INF", NaN "+NAN"/"-NAN").
std::string Number(long double value, const TableFormat& f);
// A value column: in tab mode the separator and the number, else the number padded (or cut) to W.
std::string ValueColumn(long double value, const TableFormat& f);
// Text right-aligned in n characters, or cut to its first n.
std::string Padded(std::string text, int n);

// The column names of a kind, or empty for a kind without a header.
std::string_view ColumnNames(std::uint16_t kind);
// The header line of a kind, with CR LF.
std::string HeaderLine(std::uint16_t kind, const TableFormat& f);

// Kinds 201, 202, 203: rows over the example's table interval.
void BuildCurveTable(TableBuffer& out, const ExmpRec& ex, TInterpreter& interp, const TableFormat& f);
// Kinds 304, 308: x, y, z over the table interval.
void BuildSpaceCurveTable(TableBuffer& out, const ExmpRec& ex, TInterpreter& interp, const TableFormat& f);
// Kinds 301, 302: the stored surface grid.
void BuildSurfaceGrid(TableBuffer& out, const ExmpRec& ex, const TableFormat& f);
// An iterated function: terms[k] is x(k) for the terms that were computed
// (the rest of 0..count print "indefinido"); plot width and decimals format the values.
void BuildIterationTable(TableBuffer& out, const std::vector<long double>& terms, int count, int plotWidth,
                         int plotDecimals, const TableFormat& f);
// The header of the kind, then the plot window's trajectory rows.
void BuildTrajectoryTable(TableBuffer& out, int index, const ExmpRec& ex, const DefRec& start,
                          const TrajectoryWriter& writer, const TableFormat& f);
// Kind 219: every body, the centre of gravity and the system's constants.
void BuildBodiesTable(TableBuffer& out, const ExmpRec& ex, const BodiesData& data, int plotWidth, int plotDecimals);

}  // namespace table_text
