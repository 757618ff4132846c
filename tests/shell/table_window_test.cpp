// The table-of-values window: choosing the table per example, sections of
// long tables with their commands and caption, walking through examples
// and start points, the parameter dialog, the number format and saving.
#include <gtest/gtest.h>

#include <QMenu>

#include <string>
#include <vector>

#include "math/TInterpreter.h"
#include "platform/MenuBar.h"
#include "shell/TTableWin.h"
#include "shell/TableTextHost.h"
#include "shell_test_support.h"

using kvtest::ReadBytes;
using kvtest::ScratchDir;
using kvtest::StrictScript;
using kvtest::TakeMessages;

namespace {

constexpr int kLineLength = 10;  // "line 12345" without CR LF

// A plot window of examples built by the test. Trajectories are `lines`
// lines naming the start point, or one line without any line feed.
class TableHost : public TableTextHost {
 public:
  TFileMsgWin& HostFrame() override { return frame; }
  int ExampleCount() const override { return static_cast<int>(examples.size()); }
  ExmpRec* Example(int index) override {
    // The pointer leads into the vector, so it holds only until the examples change. An index out
    // of range gives null.
    return index >= 0 && index < ExampleCount() ? &examples[static_cast<std::size_t>(index)] : nullptr;
  }
  int Dimension() const override { return dimension; }
  TInterpreter& Interpreter() override { return interp; }
  void SetDefaultSteps(int steps) override { defaultSteps = steps; }
  bool IterationTerms(int, std::vector<long double>& terms) override {
    terms = {1.0L, 2.0L};
    return true;
  }
  void WriteTrajectory(TableBuffer& out, int index, const DefRec& start, int, int) override {
    // With no line feed in this text, the window finds no line end to cut its sections at.
    if (unbrokenLine > 0) {
      out.Append(std::string(static_cast<std::size_t>(unbrokenLine), 'a'));
      return;
    }
    // "e", the example, "s" and the start point take 4 characters while both numbers have one
    // digit. The row number is right-aligned in the other 6, so row 42 reads "e0s1    42", and CR
    // LF brings the line to 12. The min keeps the unsigned count of blanks from wrapping for
    // longer numbers.
    for (int i = 0; i < lines; ++i) {
      std::string n = std::to_string(i);
      out.Append("e" + std::to_string(index) + "s" + std::to_string(static_cast<int>(start.at.x)) +
                 std::string(static_cast<std::size_t>(kLineLength - 4) - std::min<std::size_t>(n.size(), 6), ' ') + n +
                 "\r\n");
    }
  }
  BodiesData Bodies(int) override { return {1, 1.0L, 0.1L, 10.0L, 20.0L}; }

  ExmpRec& Add(std::uint16_t kind, const std::string& formula = "x") {
    ExmpRec ex;
    ex.Init(kind, 1, 4);
    ex.SetText(TextX, formula);
    examples.push_back(std::move(ex));
    // The reference is good only until the next Add, which may move the vector's elements; the
    // tests finish with one example before they add another.
    return examples.back();
  }
  // A start point whose x names it in the trajectory lines.
  static void AddStart(ExmpRec& ex, int name, std::int16_t method = 2) {
    DefRec d;
    d.at.x = name;
    // The selector picks the method named in the title: 0 is Euler, 1 is Euler modificado and 2 is
    // Runge-Kutta.
    d.selector = method;
    ex.defList.push_back(std::move(d));
  }
  void Compile(ExmpRec& ex, int slot, const char* text) {
    // ASSERT_EQ returns from this helper only, so after a failed compile the test carries on
    // without the tree.
    ASSERT_EQ(interp.Compile(text), 0);
    ex.tree[static_cast<std::size_t>(slot)] = std::move(interp.currentTree);
  }

  TInterpreter interp;
  std::vector<ExmpRec> examples;
  int dimension = 2;
  int defaultSteps = 0;
  int lines = 3;
  int unbrokenLine = 0;
  kvtest::TestDocWin frame;  // destroyed first, with the table window it owns
};

struct TableWindowTest : ::testing::Test {
  TableWindowTest() {
    // Set before the table window is made, because the window starts with the number format of its
    // plot window.
    host.frame.NumberFormat().SetDecimals(2);
    // Not deleted here, since the host's frame owns the window. It must also stay alive after a
    // close, as the tests go on using the pointer.
    table = new TTableWin(host);
    table->SetDeleteOnClose(false);
    table->Create();
    // Drops any messages from the setup, so that a test sees only its own.
    TakeMessages();
  }
  void Open(int index, int start = 0) {
    // SetExample only selects the example and the start point; Rebuild produces the text, the
    // sections and the title.
    table->SetExample(index, start);
    table->Rebuild();
  }
  bool SectionPopupEnabled() const { return table->Menu()->Popup(TTableWin::kSectionPopup)->menuAction()->isEnabled(); }
  std::string Shown() const { return table->TextBuf(); }

  TableHost host;
  TTableWin* table = nullptr;
};

}  // namespace

TEST_F(TableWindowTest, StartsWithTheNumberFormatOfThePlotWindow) {
  EXPECT_EQ(table->NumberFormat().Decimals(), 2);
  EXPECT_EQ(table->NumberFormat().FieldWidth(), 7);
  EXPECT_EQ(table->NumberFormat().FormatKind(), kFormatKindTable);
  // Until an example is opened, a placeholder serves as both text and title.
  EXPECT_EQ(table->TableText(), "table");
  EXPECT_EQ(table->Title(), "table");
  EXPECT_FALSE(table->IsCommandEnabled(kCmOpen));
}

TEST_F(TableWindowTest, ChoosesTheTableByKindAndDimension) {
  host.Compile(host.Add(201, "x^2"), TreeY, "x^2");
  host.Add(204);  // no table in a 2D window
  host.Add(211);  // no start point yet
  ExmpRec& cobweb = host.Add(201);
  // These two settings turn a kind 201 example into an iteration, so it gets the table of x(n) and
  // not the one of x and y.
  cobweb.flags[11] = 1;
  cobweb.aux[5] = 1;
  ExmpRec& bodies = host.Add(219);
  // The bodies table reads its values from fixed places in this array, so the array has to be
  // filled before the example is opened.
  bodies.points.assign(120, LdPoint3{});

  Open(0);
  EXPECT_EQ(Shown().substr(0, 14), "      x      y");
  EXPECT_EQ(table->Title(), "tabla [x^2]");
  Open(1);
  EXPECT_EQ(Shown(), "no hay tabla para este ejemplo");
  Open(2);
  EXPECT_EQ(Shown(), "no hay tabla para este ejemplo");
  Open(3);
  EXPECT_EQ(Shown().substr(0, 11), " n     x(n)");
  Open(4);
  EXPECT_EQ(Shown().substr(0, 8), "cuerpo 0");

  // The choice depends on the host's dimension as well as on the kind. The same window now serves
  // a 3D host, where 301 gives the surface grid and 305 has no table.
  host.dimension = 3;
  host.examples.clear();
  host.Add(301).divisions = {1, 1, 36};
  host.Add(305);
  Open(0);
  EXPECT_EQ(Shown().substr(0, 7), "  x \\ y");
  Open(1);
  EXPECT_EQ(Shown(), "no hay tabla para este ejemplo");
}

TEST_F(TableWindowTest, TheTitleNamesTheExampleByItsInventoryLine) {
  ExmpRec& curve = host.Add(201, "");
  host.Compile(curve, TreeY, "x^2");
  curve.SetText(TextDescription, "y = x^2");
  ExmpRec& field = host.Add(211, "");
  // The formula text is empty in both examples, so the name in the title has to come from the
  // description. A differential equation adds the method of its start point, here selector 2.
  field.SetText(TextDescription, "dy/dx = x");
  TableHost::AddStart(field, 7, 2);
  Open(0);
  EXPECT_EQ(table->Title(), "tabla [y = x^2]");
  Open(1);
  EXPECT_EQ(table->Title(), "tabla [dy/dx = x; Runge-Kutta]");
}

TEST_F(TableWindowTest, ShortTableHasOneSectionAndAGreyedPopup) {
  TableHost::AddStart(host.Add(211, "y'=x"), 7, 1);
  Open(0);
  EXPECT_EQ(table->SectionCount(), 1);
  EXPECT_FALSE(SectionPopupEnabled());
  EXPECT_EQ(table->Title(), "tabla [y'=x; Euler modificado]");
  // With one section the window shows the complete text, and neither the section menu nor the jump
  // command has anything to offer.
  EXPECT_EQ(Shown(), table->TableText());
  EXPECT_FALSE(table->IsCommandEnabled(kCmSectionJump));
}

TEST_F(TableWindowTest, LongTableIsShownInSectionsOfWholeLines) {
  // Exactly 5800 * 12 = 69,600 characters, plus 16 for the header line. That is more than two
  // sections of 30,000 can hold and fits in three.
  host.lines = 5800;  // 12 characters per line: about 70,000 characters
  TableHost::AddStart(host.Add(211, "f"), 1, 0);
  Open(0);
  ASSERT_EQ(table->SectionCount(), 3);
  EXPECT_TRUE(SectionPopupEnabled());
  EXPECT_EQ(table->Title(), "tabla [f; Euler] [secci\xF3n 1/3]");
  std::string joined;
  for (int s = 0; s < 3; ++s) {
    const std::string section = table->SectionText(s);
    EXPECT_LE(section.size(), TTableWin::kSectionLength);
    // A section ends after a complete line, even if that leaves it shorter than the limit.
    EXPECT_EQ(section.substr(section.size() - 2), "\r\n");
    joined += section;
  }
  // Joined together, the sections give back the table, so no character is lost or repeated at a
  // cut.
  EXPECT_EQ(joined, table->TableText());
  EXPECT_EQ(Shown(), table->SectionText(0));

  EXPECT_FALSE(table->IsCommandEnabled(kCmSectionBack));
  EXPECT_TRUE(table->IsCommandEnabled(kCmSectionForward));
  // Sections count from 0 in the code and from 1 in the title, so two steps forward reach section
  // 2, shown as 3/3. Back is off at the first section and forward at the last.
  table->Command(kCmSectionForward);
  table->Command(kCmSectionForward);
  EXPECT_EQ(table->CurrentSection(), 2);
  EXPECT_EQ(Shown(), table->SectionText(2));
  EXPECT_EQ(table->Title(), "tabla [f; Euler] [secci\xF3n 3/3]");
  EXPECT_FALSE(table->IsCommandEnabled(kCmSectionForward));
  table->Command(kCmSectionBack);
  EXPECT_EQ(table->CurrentSection(), 1);
}

TEST_F(TableWindowTest, ALineWithoutLineFeedsIsCutAtTheSectionLength) {
  host.unbrokenLine = 70000;
  TableHost::AddStart(host.Add(211), 1);
  Open(0);
  // The header line alone, then 30,000 + 30,000 + 10,000 characters.
  ASSERT_EQ(table->SectionCount(), 4);
  // The only line feed within reach of the first cut ends the header, so the section stops there.
  // After it there is no line end left, and the cuts fall at the full length.
  EXPECT_EQ(table->SectionText(0), "      x      y\r\n");
  for (int s = 1; s < 4; ++s) EXPECT_LE(table->SectionText(s).size(), TTableWin::kSectionLength);
}

TEST_F(TableWindowTest, JumpAcceptsOnlyAnotherSectionInRange) {
  host.lines = 5800;
  TableHost::AddStart(host.Add(211), 1);
  Open(0);
  // 0 and 4 lie outside 1 to 3, 1 is the section already shown, and the last two are not numbers.
  // Each is confirmed with OK and still leaves the section alone.
  for (const char* entry : {"0", "4", "1", "dos", ""}) {
    StrictScript script;
    script.Expect("ONEINPUT").ExpectText(211, "1").ExpectText(231, "secci\xF3n [1 ... 3]").SetText(211, entry).Press(1);
    table->Command(kCmSectionJump);
    EXPECT_EQ(table->CurrentSection(), 0) << entry;
  }
  {
    StrictScript script;
    // Button 2 cancels, so even a valid entry has no effect.
    script.Expect("ONEINPUT").SetText(211, "3").Press(2);
    table->Command(kCmSectionJump);
    EXPECT_EQ(table->CurrentSection(), 0);
  }
  StrictScript script;
  script.Expect("ONEINPUT").SetText(211, "3").Press(1);
  table->Command(kCmSectionJump);
  // The dialog counts from 1, so an entry of 3 becomes index 2.
  EXPECT_EQ(table->CurrentSection(), 2);
  EXPECT_EQ(Shown(), table->SectionText(2));
}

TEST_F(TableWindowTest, NextExampleWalksStartPointsThenExamplesAndWraps) {
  ExmpRec& de = host.Add(211, "de");
  for (int s : {1, 2, 3}) TableHost::AddStart(de, s);
  host.Add(201, "f");
  // One line per trajectory is enough, since its first four characters name the example and the
  // start point.
  host.lines = 1;
  Open(0);
  std::vector<std::string> seen{Shown()};
  for (int i = 0; i < 4; ++i) {
    table->Command(kCmNextExample);
    seen.push_back(Shown());
  }
  // The search skips the header line, so the four characters compared are the start of the first
  // row.
  EXPECT_EQ(seen[0].substr(seen[0].find("\r\n") + 2, 4), "e0s1");
  EXPECT_EQ(seen[1].substr(seen[1].find("\r\n") + 2, 4), "e0s2");
  EXPECT_EQ(seen[2].substr(seen[2].find("\r\n") + 2, 4), "e0s3");
  EXPECT_EQ(table->Title().substr(0, 8), "tabla [d");
  EXPECT_EQ(seen[3].substr(0, 14), "      x      y");  // example 1, a function
  // Four steps from the first start point pass the second, the third and example 1, then wrap to
  // example 0. The start point goes back to 0 as well.
  EXPECT_EQ(seen[4], seen[0]);                         // back at the first start point
  EXPECT_EQ(table->ExampleIndex(), 0);
  EXPECT_EQ(table->StartPoint(), 0);
}

TEST_F(TableWindowTest, AShrunkInventoryFallsBackToTheFirstExample) {
  host.Add(201, "f");
  host.Add(201, "g");
  Open(1);
  host.examples.pop_back();
  // The window still has index 1 while only example 0 is left. Rebuild has to notice this before
  // it asks the host for the example.
  table->Rebuild();
  EXPECT_EQ(table->ExampleIndex(), 0);
  EXPECT_EQ(table->Title(), "tabla [f]");
  host.examples.clear();
  // With no examples at all there is nothing to wrap around to, and the command must still end in
  // a plain message.
  table->Command(kCmNextExample);
  EXPECT_EQ(Shown(), "no hay tabla para este ejemplo");
}

TEST_F(TableWindowTest, ParamsSetIntervalAndStepsFromFormulas) {
  ExmpRec& ex = host.Add(201, "x");
  host.Compile(ex, TreeY, "x");
  Open(0);
  EXPECT_TRUE(table->IsCommandEnabled(kCmTableParams));
  StrictScript script;
  script.Expect("TABLELOHI")
      .ExpectText(211, "-5.00")
      .ExpectText(212, "5.00")
      .ExpectText(213, "4")
      .SetText(211, "0")
      .SetText(212, "2/2")
      .SetText(213, "8")
      .Press(1);
  table->Command(kCmTableParams);
  // The entries are evaluated as formulas, so "2/2" gives the 1 checked on the next line.
  EXPECT_EQ(ex.tableLow, 0.0L);
  EXPECT_EQ(ex.tableHigh, 1.0L);
  EXPECT_EQ(ex.tableSteps, 8);
  // The accepted step count is also handed to the host as its new default.
  EXPECT_EQ(host.defaultSteps, 8);
  const std::string& text = table->TableText();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10);  // header and nine rows
  // The step is 1 / 8 = 0.125, which prints as 0.12 with two decimals.
  EXPECT_NE(text.find("   0.12   0.12\r\n"), std::string::npos);
  // A row is two fields of 7 characters and CR LF, 16 in all, so this compares the complete last
  // row.
  EXPECT_EQ(text.substr(text.size() - 16), "   1.00   1.00\r\n");
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(TableWindowTest, BadParamsShowAMessageAndChangeNothing) {
  ExmpRec& ex = host.Add(201, "x");
  Open(0);
  struct Case {
    const char* low;
    const char* high;
    const char* steps;
    std::string message;
  };
  // The interval must run upwards and must not be empty. The step count must be a whole number of
  // at least 1, and 40000 is too large for the 16-bit field. An entry that does not compile, such
  // as "(1", shows the message of the formula parser.
  const Case cases[] = {
      {"1", "0", "8", "?|datos inconsistentes"},     {"0", "0", "8", "?|datos inconsistentes"},
      {"0", "1", "0", "?|datos inconsistentes"},     {"0", "1", "-2", "?|datos inconsistentes"},
      {"0", "1", "40000", "?|datos inconsistentes"}, {"0", "1", "2.5", "?|datos inconsistentes"},
      {"0", "1", "", "?|datos inconsistentes"},      {"0", "(1", "8", "?|falta par\xE9ntesis"},
  };
  for (const Case& c : cases) {
    StrictScript script;
    script.Expect("TABLELOHI").SetText(211, c.low).SetText(212, c.high).SetText(213, c.steps).Press(1);
    table->Command(kCmTableParams);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{c.message}) << c.low << " " << c.high << " " << c.steps;
    // The three fields change together or not at all: a good low end must not be kept when the
    // step count is refused.
    EXPECT_EQ(ex.tableLow, -5.0L);
    EXPECT_EQ(ex.tableHigh, 5.0L);
    EXPECT_EQ(ex.tableSteps, 4);
  }
  EXPECT_EQ(host.defaultSteps, 0);
}

TEST_F(TableWindowTest, ParamsOnlyForCurvesWithAnInterval) {
  // A trajectory begins at its start point and has no table interval to edit, so the command is
  // off although the table exists.
  TableHost::AddStart(host.Add(211), 1);
  Open(0);
  EXPECT_FALSE(table->IsCommandEnabled(kCmTableParams));
}

TEST_F(TableWindowTest, NumberFormatDialogRebuildsTheTable) {
  ExmpRec& ex = host.Add(203, "p");
  host.Compile(ex, TreeX, "t");
  host.Compile(ex, TreeY, "t");
  ex.tableLow = 0;
  ex.tableHigh = 1;
  ex.tableSteps = 1;
  Open(0);
  {
    StrictScript script;
    // Field 211 takes the decimals and 212 the width, so 1 and 4 give columns like " 0.0".
    script.Expect("FWDPTAB").SetText(211, "1").SetText(212, "4").Press(1);
    table->Command(kCmDecimals);
  }
  EXPECT_EQ(Shown(), "   t   x   y\r\n 0.0 0.0 0.0\r\n 1.0 1.0 1.0\r\n");
  {
    StrictScript script;
    script.Expect("FWDPTAB").SetText(211, "3").SetText(212, "8").SetCheck(252, 1).Press(1);
    table->Command(kCmDecimals);
  }
  // With tabs only the first number of a row is padded to the width of 8; the others follow their
  // tab directly. The header names are padded to the 3 decimals.
  EXPECT_EQ(Shown(), "  t\t  x\t  y\r\n   0.000\t0.000\t0.000\r\n   1.000\t1.000\t1.000\r\n");
}

TEST_F(TableWindowTest, SavingWritesTheWholeTable) {
  host.lines = 5800;
  TableHost::AddStart(host.Add(211), 1);
  Open(0);
  // Moves to another section first, to show that saving takes the complete text and does not
  // change the section on view.
  table->Command(kCmSectionForward);
  ScratchDir dir;
  table->Document().SetFileName(dir.Path("table.txt"));
  ASSERT_TRUE(table->WriteDocument());
  const std::vector<uint8_t> bytes = ReadBytes(table->Document().FileName());
  const std::string& text = table->TableText();
  // One zero byte follows the text in the file, which accounts for the extra byte.
  ASSERT_EQ(bytes.size(), text.size() + 1);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end() - 1), text);
  EXPECT_EQ(bytes.back(), 0);
  EXPECT_EQ(table->CurrentSection(), 1);
}
