// Table texts per example kind: headers, rows over the table interval,
// failures marked "indefinido", the stored surface grid, iterated terms,
// the bodies listing, number-format variants and the size limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "math/TInterpreter.h"
#include "math/VarTable.h"
#include "shell/TableText.h"

using namespace table_text;

namespace {

constexpr long double kInf = std::numeric_limits<long double>::infinity();

// An example of `kind` with its trees compiled from the texts (slot, text).
ExmpRec MakeExample(TInterpreter& interp, std::uint16_t kind,
                    std::initializer_list<std::pair<int, const char*>> formulas) {
  ExmpRec ex;
  ex.Init(kind, 1, 4);
  for (const auto& [slot, text] : formulas) {
    EXPECT_EQ(interp.Compile(text), 0) << text;
    // Compile leaves its result in currentTree, so each tree is moved out before the next formula
    // is compiled.
    ex.tree[static_cast<std::size_t>(slot)] = std::move(interp.currentTree);
    ex.SetText(slot, text);
  }
  // By default the table runs from 0 to 1 in 4 steps, which makes five rows: 0, 0.25, 0.5, 0.75
  // and 1. Tests change these fields when they need another interval.
  ex.tableLow = 0.0L;
  ex.tableHigh = 1.0L;
  ex.tableSteps = 4;
  return ex;
}

TableFormat Fmt(int d, int w, bool tabs = false) {
  TableFormat f;
  f.decimals = d;
  f.width = w;
  f.tabs = tabs;
  return f;
}

}  // namespace

// Without tabs each name is right-aligned in the field width. With tabs the padding follows the
// decimals and the width of 10 is ignored: 5 decimals give four blanks before each name, 1 decimal
// gives none.
TEST(TableText, HeaderNamesPerKindPaddedOrTabbed) {
  struct Case {
    std::uint16_t kind;
    TableFormat f;
    std::string expected;
  };
  const Case cases[] = {
      {201, Fmt(2, 4), "   x   y\r\n"},       {211, Fmt(2, 4), "   x   y\r\n"},
      {202, Fmt(2, 3), "  t  r  x  y\r\n"},   {212, Fmt(2, 3), "  n  x  y\r\n"},
      {304, Fmt(2, 2), " t x y z\r\n"},       {312, Fmt(2, 2), " n x y z\r\n"},
      {317, Fmt(2, 2), " x y z\r\n"},         {203, Fmt(5, 10, true), "    t\t    x\t    y\r\n"},
      {210, Fmt(1, 10, true), "t\tx\ty\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(HeaderLine(c.kind, c.f), c.expected) << c.kind;
}

TEST(TableText, NumbersArePaddedOrCutToTheFieldWidth) {
  EXPECT_EQ(ValueColumn(123.4L, Fmt(5, 7)), "123.400");  // "123.40000" cut to 7
  EXPECT_EQ(ValueColumn(1.5L, Fmt(2, 7)), "   1.50");
  EXPECT_EQ(ValueColumn(123.4L, Fmt(5, 7, true)), "\t123.40000");  // tabs never cut
  // Infinities and NaNs become signed words, which are padded to the field like numbers.
  EXPECT_EQ(ValueColumn(kInf, Fmt(2, 6)), "  +INF");
  EXPECT_EQ(ValueColumn(-kInf, Fmt(2, 6)), "  -INF");
  EXPECT_EQ(ValueColumn(std::numeric_limits<long double>::quiet_NaN(), Fmt(2, 6)), "  +NAN");
  // Negating a NaN flips only its sign bit, and the column shows that sign.
  EXPECT_EQ(ValueColumn(-std::numeric_limits<long double>::quiet_NaN(), Fmt(2, 6)), "  -NAN");
}

TEST(TableText, PlaneCurveRowsOverTheIntervalAndVariablesRestored) {
  TInterpreter interp;
  ExmpRec ex = MakeExample(interp, 201, {{TreeY, "x*x"}});
  // The table uses x as its running variable, so building it must put the caller's 7 back at the
  // end.
  interp.SetVariable(VarTable::SlotX, 7.0L);
  TableBuffer out;
  BuildCurveTable(out, ex, interp, Fmt(2, 6));
  // The values are rounded for display only: 0.25 squared is 0.0625 and prints as 0.06, 0.75
  // squared is 0.5625 and prints as 0.56.
  EXPECT_EQ(out.Text(),
            "     x     y\r\n"
            "  0.00  0.00\r\n"
            "  0.25  0.06\r\n"
            "  0.50  0.25\r\n"
            "  0.75  0.56\r\n"
            "  1.00  1.00\r\n");
  EXPECT_EQ(interp.GetVariable(VarTable::SlotX), 7.0L);
}

TEST(TableText, ParametricAndPolarColumnsInTheirOrder) {
  TInterpreter interp;
  ExmpRec para = MakeExample(interp, 203, {{TreeX, "t"}, {TreeY, "2*t"}});
  para.tableSteps = 1;
  TableBuffer out;
  // The header and the rows agree on the order t, x, y. At t = 1 the row holds 1, 1 and 2 * 1 = 2.
  BuildCurveTable(out, para, interp, Fmt(1, 5));
  EXPECT_EQ(out.Text(), "    t    x    y\r\n  0.0  0.0  0.0\r\n  1.0  1.0  2.0\r\n");

  // Kind 202: r, x, y after t.
  ExmpRec polar = MakeExample(interp, 202, {{TreeX, "3*t"}, {TreeY, "4*t"}, {TreeZ, "5*t"}});
  polar.tableLow = 1.0L;
  polar.tableHigh = 2.0L;
  polar.tableSteps = 1;
  // The buffer still holds the previous table; each build starts it afresh. The r column comes
  // before x and y, so t = 2 gives 10, 6 and 8.
  BuildCurveTable(out, polar, interp, Fmt(1, 5));
  EXPECT_EQ(out.Text(), "    t    r    x    y\r\n  1.0  5.0  3.0  4.0\r\n  2.0 10.0  6.0  8.0\r\n");
}

TEST(TableText, FailedEvaluationsPrintIndefinidoNeverOldValues) {
  TInterpreter interp;
  // The square root fails at x = -1 only. That row keeps its x and shows the word padded to 12,
  // and the rows after it are calculated as usual.
  ExmpRec ex = MakeExample(interp, 201, {{TreeY, "sqrt(x)"}});
  ex.tableLow = -1.0L;
  ex.tableHigh = 1.0L;
  ex.tableSteps = 2;
  TableBuffer out;
  BuildCurveTable(out, ex, interp, Fmt(2, 12));
  EXPECT_EQ(out.Text(),
            "           x           y\r\n"
            "       -1.00  indefinido\r\n"
            "        0.00        0.00\r\n"
            "        1.00        1.00\r\n");

  // A space curve writes the word unpadded after the parameter.
  ExmpRec space = MakeExample(interp, 304, {{TreeX, "t"}, {TreeY, "ln(t)"}, {TreeZ, "1"}});
  // The interval is still 0 to 1, so the first row needs ln(0) and fails. One word then stands for
  // all three coordinates, although x and z have values there.
  space.tableSteps = 1;
  BuildSpaceCurveTable(out, space, interp, Fmt(1, 5));
  EXPECT_EQ(out.Text(), "    t    x    y    z\r\n  0.0indefinido\r\n  1.0  1.0  0.0  1.0\r\n");
}

TEST(TableText, BadIntervalGivesInconsistentDataInsteadOfATable) {
  TInterpreter interp;
  ExmpRec ex = MakeExample(interp, 201, {{TreeY, "x"}});
  // Zero or negative step counts cannot divide the interval, and the infinite end further down
  // gives no finite step. In each case the message is the whole text, with no header and no line
  // end.
  for (const auto steps : {0, -3}) {
    ex.tableSteps = static_cast<std::int16_t>(steps);
    TableBuffer out;
    BuildCurveTable(out, ex, interp, Fmt(2, 6));
    EXPECT_EQ(out.Text(), "datos inconsistentes");
  }
  ex.tableSteps = 4;
  ex.tableHigh = kInf;
  TableBuffer out;
  BuildCurveTable(out, ex, interp, Fmt(2, 6));
  EXPECT_EQ(out.Text(), "datos inconsistentes");
}

TEST(TableText, HugeStepCountsStopAtTheRowLimit) {
  TInterpreter interp;
  ExmpRec ex = MakeExample(interp, 201, {{TreeY, "x"}});
  ex.tableSteps = 32767;
  // As many steps as the interval is long, so x goes up by 1 and equals the row number.
  ex.tableHigh = 32767.0L;
  // Rows of 2 * 40 + 2 characters: the estimate allows 12194 rows, so rows 0..12192 come out.
  TableBuffer out;
  BuildCurveTable(out, ex, interp, Fmt(2, 40));
  EXPECT_LE(out.Length(), TableBuffer::kCapacity);
  // The row estimate ended the table and not the capacity of the buffer: the header and 12193 rows
  // of 82 characters make 999,908 characters.
  EXPECT_FALSE(out.Full());
  const auto lines = std::count(out.Text().begin(), out.Text().end(), '\n');
  EXPECT_EQ(lines, 1 + 12193);
}

TEST(TableText, TabRowsThatOutgrowTheEstimateStopAtCapacityWithAClosingLine) {
  TInterpreter interp;
  // 10^30 has 31 digits, and the point with two decimals adds 3, which makes the 34 characters per
  // column.
  ExmpRec ex = MakeExample(interp, 202, {{TreeX, "10^30"}, {TreeY, "10^30"}, {TreeZ, "10^30"}});
  ex.tableSteps = 32767;
  // W = 1 makes the estimate allow every row, but each tab column is 34 characters.
  TableBuffer out;
  BuildCurveTable(out, ex, interp, Fmt(2, 1, true));
  EXPECT_TRUE(out.Full());
  // The closing line counts towards the capacity too, so rows have to stop early enough to leave
  // room for it.
  EXPECT_LE(out.Length(), TableBuffer::kCapacity);
  const std::string closing = "demasiados datos\r\n";
  EXPECT_EQ(out.Text().substr(out.Length() - closing.size()), closing);
}

TEST(TableText, SurfaceGridReadsTheStoredPoints) {
  ExmpRec ex;
  ex.Init(302, 1, 4);
  // 1 by 2 divisions make 2 rows of 3 points. The points are stored row by row, so row r, column c
  // reads point 3 * r + c, and r = 1, t = 15 shows point 4.
  ex.divisions = {1, 2, 36};
  ex.domainLow = {0.0L, 10.0L};
  ex.domainHigh = {1.0L, 20.0L};
  for (std::size_t i = 0; i < 6; ++i) ex.points[i].z = static_cast<long double>(i);
  TableBuffer out;
  BuildSurfaceGrid(out, ex, Fmt(1, 6));
  EXPECT_EQ(out.Text(),
            " r \\ t  10.0  15.0  20.0\r\n"
            "   0.0   0.0   1.0   2.0\r\n"
            "   1.0   3.0   4.0   5.0\r\n");

  ex.kind = 301;
  // A grid of 1001 by 1001 values at 10 characters each needs over ten million characters. The
  // result is the message alone, without any rows from the grid.
  ex.divisions = {1000, 1000, 36};
  BuildSurfaceGrid(out, ex, Fmt(5, 10));
  EXPECT_EQ(out.Text(), "demasiados datos");
}

TEST(TableText, SurfaceGridBeyondTheStoredPointsIsUndefined) {
  ExmpRec ex;
  ex.Init(301, 1, 4);
  ex.divisions = {1, 1, 36};
  // One division each way needs four points. With three stored, the last cell would be point 3, so
  // it prints the word, padded to 11, instead of reading past the end.
  ex.points.resize(3);
  TableBuffer out;
  BuildSurfaceGrid(out, ex, Fmt(1, 11));
  EXPECT_NE(out.Text().find("        1.0        0.0 indefinido\r\n"), std::string::npos);
}

TEST(TableText, IterationTableWidthsAndMissingTerms) {
  TableBuffer out;
  // Terms exist for n = 0 and n = 1 only, while the table runs to n = 3. The value column is 8
  // characters wide here, so "indefinido" loses its last two letters.
  BuildIterationTable(out, {0.5L, 0.25L}, 3, 6, 2, Fmt(2, 6));
  EXPECT_EQ(out.Text(),
            " n    x(n)\r\n"
            " 0    0.50\r\n"
            " 1    0.25\r\n"
            " 2indefini\r\n"
            " 3indefini\r\n");
  // The index column grows with the last index, from 2 characters for n = 3 to 4 for n = 1000. An
  // empty list of terms makes every row a missing one.
  BuildIterationTable(out, {}, 1000, 6, 2, Fmt(2, 6));
  EXPECT_EQ(out.Text().substr(0, 6), "   n  ");
  EXPECT_NE(out.Text().find("1000indefini\r\n"), std::string::npos);
}

TEST(TableText, TrajectoryTableIsTheHeaderAndTheWritersRows) {
  ExmpRec ex;
  ex.Init(211, 1, 4);
  DefRec start;
  int seenWidth = 0;
  // Stands in for the plot window's writer. It records the width it is given and writes one line
  // that shows the index and the decimals passed on.
  TrajectoryWriter writer = [&](TableBuffer& out, int index, const DefRec&, int width, int decimals) {
    seenWidth = width;
    out.Append("row " + std::to_string(index) + " " + std::to_string(decimals) + "\r\n");
  };
  TableBuffer out;
  BuildTrajectoryTable(out, 3, ex, start, writer, Fmt(2, 5));
  EXPECT_EQ(out.Text(), "    x    y\r\nrow 3 2\r\n");
  EXPECT_EQ(seenWidth, 5);
  BuildTrajectoryTable(out, 3, ex, start, writer, Fmt(2, 5, true));
  // With tabs on, the writer gets a width of -1 in place of the 5 from the format.
  EXPECT_EQ(seenWidth, -1);
}

TEST(TableText, BodiesTableListsEachBodyAndTheConstants) {
  ExmpRec ex;
  ex.Init(219, 1, 4);
  // The points are read in blocks of 12 with one entry per body: positions from 0, velocities from
  // 12, masses from 24, start positions from 60 and start velocities from 72. Body 0 is the first
  // entry of each block.
  ex.points.assign(120, LdPoint3{});
  ex.points[60] = {1, 2, 0};  // body 0 start position
  ex.points[72] = {3, 4, 0};  // start velocity
  ex.points[0] = {5, 6, 0};   // position
  ex.points[12] = {7, 8, 0};  // velocity
  ex.points[24] = {9, 0, 0};  // mass
  // The last two values print as whole numbers cut towards zero, 12.9 as 12 and -3.7 as -3. The
  // interval 0.25 is rounded to one decimal and prints as 0.2.
  BodiesData data{1, 0.5L, 0.25L, 12.9L, -3.7L};
  TableBuffer out;
  BuildBodiesTable(out, ex, data, 5, 1);
  const std::string body0 =
      "cuerpo 0\r\n\r\n"
      "x0    1.0\r\ny0    2.0\r\nx0'   3.0\r\ny0'   4.0\r\n"
      "x     5.0\r\ny     6.0\r\nx'    7.0\r\ny'    8.0\r\n"
      "masa  9.0\r\n---------------------------\r\n";
  EXPECT_EQ(out.Text().substr(0, body0.size()), body0);
  EXPECT_NE(out.Text().find("centro de gravedad \r\n\r\nx0    0.0\r\n"), std::string::npos);
  const std::string tail = "constante gravitacional   0.5\r\nintervalo   0.2\r\npuntos 12\r\nc\xE1lculos -3\r\n";
  EXPECT_EQ(out.Text().substr(out.Length() - tail.size()), tail);

  // The count is checked before anything is written, so the text is the message alone.
  data.count = 12;  // more bodies than the buffer's blocks hold
  BuildBodiesTable(out, ex, data, 5, 1);
  EXPECT_EQ(out.Text(), "datos inconsistentes");
}
