// The plot window as the host of its table of values and of its data
// window: opening them from the commands, the tables they show, the
// trajectory of a chosen start point, iterated terms that fail, and both
// windows following their example when examples move or go.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "shell/TDataWin.h"
#include "shell/TTableWin.h"
#include "tool_test_window.h"

using kvtest::ToolWin;

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

// The first numbers of a table row.
std::vector<long double> Numbers(const std::string& row) {
  std::vector<long double> out;
  std::istringstream in(row);
  long double v = 0;
  while (in >> v) out.push_back(v);
  return out;
}

int Count(const std::string& text, const std::string& word) {
  int n = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

DefRec Start(long double x) {
  DefRec d;
  d.Init(210, 0, 1, 2, 0, 0, 0);
  d.at = {x, 2, 0};
  d.tTo = 1;
  d.pen = {3, 2, 0};
  return d;
}

}  // namespace

TEST(PlotTables, TablesCommandShowsTheFirstExampleAndReusesItsWindow) {
  ToolWin win;
  EXPECT_FALSE(win.IsCommandEnabled(kCmTables));
  const int i = win.Add(203, {"2*t", "t^2"}, 0, 1);
  win.Example(i).tableSteps = 4;
  win.Add(203, {"3*t", "t^3"}, 0, 1);
  EXPECT_TRUE(win.IsCommandEnabled(kCmTables));
  win.SetCaption(false);
  const std::string caption = win.Title();

  win.Command(kCmTables);
  TTableWin* table = win.TableWindow();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->ExampleIndex(), 0);
  EXPECT_FALSE(table->Hidden());
  EXPECT_NE(table->Title().find("(2*t,t^2)"), std::string::npos) << table->Title();
  // The working prompt is gone again from the plot window's caption.
  EXPECT_EQ(win.Title(), caption);
  const std::vector<std::string> lines = Lines(table->TableText());
  ASSERT_EQ(lines.size(), 6u);  // header and the rows at 0, 0.25, 0.5, 0.75, 1
  const std::vector<long double> row = Numbers(lines[2]);
  ASSERT_EQ(row.size(), 3u);
  EXPECT_NEAR(static_cast<double>(row[0]), 0.25, 1e-9);
  EXPECT_NEAR(static_cast<double>(row[1]), 0.5, 1e-9);
  EXPECT_NEAR(static_cast<double>(row[2]), 0.0625, 1e-9);

  // The inventory dialog's "tabla" names its example; the window stays the same.
  win.OpenTable(1);
  EXPECT_EQ(win.TableWindow(), table);
  EXPECT_EQ(table->ExampleIndex(), 1);
  EXPECT_NE(table->Title().find("(3*t,t^3)"), std::string::npos) << table->Title();
}

TEST(PlotTables, ClosedTableIsMadeAgainOnTheNextCommand) {
  ToolWin win;
  win.Add(201, {"", "x"}, 0, 1);
  win.OpenTable(0);
  ASSERT_NE(win.TableWindow(), nullptr);
  win.TableWindow()->DestroyWindow();
  win.OpenTable(0);
  ASSERT_NE(win.TableWindow(), nullptr);
  EXPECT_FALSE(win.TableWindow()->IsDestroyed());
  EXPECT_EQ(Lines(win.TableWindow()->TableText()).size(), 52u);  // header and 51 rows of 50 steps
}

TEST(PlotTables, InitialValueTableFollowsTheChosenStartPoint) {
  ToolWin win;
  const int i = win.Add(kind::Trajectory, {"1", "0"});
  ExmpRec& r = win.Example(i);
  r.defList.push_back(Start(1));
  r.defList.push_back(Start(3));

  struct Case {
    const DefRec* start;
    long double firstX;  // 0: no table
  };
  const DefRec foreign = Start(7);
  const Case cases[] = {{&r.defList[1], 3}, {&r.defList[0], 1}, {&foreign, 0}, {nullptr, 0}};
  for (const Case& c : cases) {
    win.OpenIvpTable(static_cast<std::int16_t>(i), c.start);
    const std::string text = win.TableWindow()->TableText();
    if (c.firstX == 0) {
      EXPECT_NE(text.find("no hay tabla"), std::string::npos) << text.substr(0, 200);
      continue;
    }
    const std::vector<std::string> lines = Lines(text);
    ASSERT_GE(lines.size(), 3u) << text.substr(0, 200);
    const std::vector<long double> row = Numbers(lines[1]);
    ASSERT_EQ(row.size(), 3u) << lines[1];
    EXPECT_NEAR(static_cast<double>(row[1]), static_cast<double>(c.firstX), 1e-9) << lines[1];
    EXPECT_NEAR(static_cast<double>(row[2]), 2.0, 1e-9) << lines[1];
  }
  // The first start point is the default of the plain table.
  win.OpenTable(static_cast<std::int16_t>(i));
  EXPECT_EQ(win.TableWindow()->StartPoint(), 0);
}

TEST(PlotTables, ASlopeEquationListsTheStepsOfItsStartPoint) {
  // dy/dx = y from (0, 1), Euler steps of 0.5: y grows by half each step.
  ToolWin win;
  const auto i = win.Add(kind::SlopeField, {"", "", "y"});
  win.NewOdeStart(i, LdPoint3{0, 1, 0}, 0.5L, 3, DefRec::MethodEuler, ShortTriple{1, 1, 0});
  win.OpenIvpTable(i, &win.Example(i).defList.front());
  const std::vector<std::string> lines = Lines(win.TableWindow()->TableText());
  ASSERT_EQ(lines.size(), 5u) << win.TableWindow()->TableText();  // header, the start and three steps
  const long double expected[][2] = {{0, 1}, {0.5L, 1.5L}, {1, 2.25L}, {1.5L, 3.375L}};
  for (int k = 0; k < 4; ++k) {
    const std::vector<long double> row = Numbers(lines[static_cast<std::size_t>(k) + 1]);
    ASSERT_EQ(row.size(), 2u) << lines[static_cast<std::size_t>(k) + 1];
    EXPECT_NEAR(static_cast<double>(row[0]), static_cast<double>(expected[k][0]), 1e-9);
    EXPECT_NEAR(static_cast<double>(row[1]), static_cast<double>(expected[k][1]), 1e-9);
  }
  EXPECT_NE(win.TableWindow()->Title().find("; Euler]"), std::string::npos) << win.TableWindow()->Title();
}

TEST(PlotTables, IteratedTermsAfterAFailureShowAsUndefined) {
  struct Case {
    const char* formula;
    int undefined;
  };
  for (const Case& c : {Case{"x+1", 0}, Case{"1/x", 3}}) {
    ToolWin w;
    const int i = w.Add(201, {"", c.formula}, 0, 1);
    ExmpRec& r = w.Example(i);
    ExplicitFields(r).Web() = 1;
    ExplicitFields(r).SeedLetter() = -1;
    exmp::WebSteps(r) = 3;
    ExplicitFields(r).SeedValue() = 0;
    w.Interp().SetVariable(VarTable::SlotX, 42);
    w.OpenTable(0);
    const std::string text = w.TableWindow()->TableText();
    EXPECT_EQ(Count(text, "indefinido"), c.undefined) << c.formula << "\n" << text;
    EXPECT_EQ(Lines(text).size(), 5u) << text;  // header and x(0) .. x(3)
    // The table leaves the window's variables as they were.
    EXPECT_EQ(w.Interp().GetVariable(VarTable::SlotX), 42) << c.formula;
  }
}

TEST(PlotTables, TableFollowsItsExampleWhenExamplesMoveOrGo) {
  ToolWin win;
  win.Add(203, {"1*t", "t"}, 0, 1);
  win.Add(203, {"2*t", "t^2"}, 0, 1);
  win.Add(203, {"3*t", "t^3"}, 0, 1);
  win.OpenTable(1);
  TTableWin* table = win.TableWindow();
  ASSERT_TRUE(win.MoveItem(1, 2));
  EXPECT_EQ(table->ExampleIndex(), 2);
  EXPECT_NE(table->Title().find("(2*t,t^2)"), std::string::npos) << table->Title();
  win.DeleteItems({0});
  EXPECT_EQ(table->ExampleIndex(), 1);
  win.DeleteItems({1});
  EXPECT_EQ(table->ExampleIndex(), 0);
  EXPECT_NE(table->Title().find("(3*t,t^3)"), std::string::npos) << table->Title();
}

TEST(PlotDataWindow, ExamineListsThePointsAndFollowsNewOnes) {
  ToolWin win;
  EXPECT_FALSE(win.IsCommandEnabled(kCmExamine));
  win.Add(201, {"", "x"}, 0, 1);
  const int j = win.Add(201, {"", "x^2"}, 0, 1);
  EXPECT_TRUE(win.IsCommandEnabled(kCmExamine));
  win.Command(kCmExamine);
  TDataWin* data = win.DataWindow();
  ASSERT_NE(data, nullptr);
  EXPECT_FALSE(data->Hidden());
  EXPECT_EQ(data->PointCount(), 0);

  // A point a tool keeps with the shown example appears at once.
  ASSERT_TRUE(win.AddPointOnce(0, 10, {0.5L, 0, 0, 0}, 1, "corte-x"));
  EXPECT_EQ(data->PointCount(), 1);

  // The list follows its example through a swap and falls back when it goes.
  ASSERT_TRUE(win.AddPointOnce(static_cast<std::int16_t>(j), 10, {1, 0, 0, 0}, 1, "a"));
  ASSERT_TRUE(win.AddPointOnce(static_cast<std::int16_t>(j), 10, {2, 0, 0, 0}, 1, "b"));
  data->SetExampleIndex(j);
  data->FillText();
  EXPECT_EQ(data->PointCount(), 2);
  ASSERT_TRUE(win.MoveItem(0, 1));
  EXPECT_EQ(data->ExampleIndex(), 0);
  EXPECT_EQ(data->PointCount(), 2);
  win.DeleteItems({0});
  EXPECT_EQ(data->ExampleIndex(), 0);
  EXPECT_EQ(data->PointCount(), 1);

  // A second command shows the same window again.
  data->SetHidden(true);
  win.Command(kCmExamine);
  EXPECT_EQ(win.DataWindow(), data);
  EXPECT_FALSE(data->Hidden());

  // A new document leaves nothing to list.
  win.ClearDocument();
  EXPECT_EQ(data->PointCount(), 0);
}
