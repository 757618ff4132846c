// The data window: the kept points of the current example, one line each,
// stepping through the examples, erasing after the question, and lists
// longer than the editor holds.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "math/TInterpreter.h"
#include "platform/Resources.h"
#include "shell/TDataWin.h"
#include "shell/TTableWin.h"
#include "shell/TableTextHost.h"
#include "shell_test_support.h"

using kvtest::StrictScript;

namespace {

// Serves the data window from a plain vector of examples, which a test can grow, shrink or empty
// behind the window's back.
class DataHost : public TableTextHost {
 public:
  TFileMsgWin& HostFrame() override { return frame; }
  int ExampleCount() const override { return static_cast<int>(examples.size()); }
  ExmpRec* Example(int index) override {
    // An index outside the list gives null, so a caller holding an old index can notice that the
    // example is gone.
    return index >= 0 && index < ExampleCount() ? &examples[static_cast<std::size_t>(index)] : nullptr;
  }
  int Dimension() const override { return 2; }
  TInterpreter& Interpreter() override { return interp; }

  // The reference stays valid only until the next Add, which may move the vector's elements. Tests
  // that keep it add no further example.
  ExmpRec& Add(const std::string& formula) {
    ExmpRec ex;
    ex.Init(201, 1, 4);
    ex.SetText(TextX, formula);
    examples.push_back(std::move(ex));
    return examples.back();
  }
  // The coordinates are copied by position without a bounds check, so the values must fit in the
  // point's array; the tests pass at most four.
  static void AddPoint(ExmpRec& ex, const std::string& label, std::vector<long double> values) {
    ExmpPointRec p;
    p.label = label;
    p.count = static_cast<std::uint16_t>(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) p.coord[i] = values[i];
    ex.pointList.push_back(p);
  }

  TInterpreter interp;
  std::vector<ExmpRec> examples;
  kvtest::TestDocWin frame;  // destroyed first, with the data window it owns
};

struct DataWindowTest : ::testing::Test {
  // Two decimals in a field of six: 1.5 becomes "  1.50", which explains the spaces in the
  // expected texts.
  DataWindowTest() {
    host.frame.NumberFormat().SetDecimals(2);
    host.frame.NumberFormat().SetFieldWidth(6);
  }
  void Open() {
    data = new TDataWin(host);
    // The frame owns the data window and deletes it, so closing must not delete it as well.
    data->SetDeleteOnClose(false);
    data->Create();
  }

  DataHost host;
  TDataWin* data = nullptr;
};

}  // namespace

TEST_F(DataWindowTest, ExampleWithoutPointsSaysSo) {
  host.Add("f");
  Open();
  EXPECT_EQ(data->TextBuf(),
            "no hay datos todav\xED"
            "a");
  EXPECT_EQ(data->Title(), "datos [f]");
  EXPECT_EQ(data->PointCount(), 0);
  EXPECT_EQ(data->Document().FileName(), "plotdata.txt");
}

TEST_F(DataWindowTest, TheTitleNamesTheExampleByItsInventoryLine) {
  // The formula is empty here, so the title has to take the description instead.
  host.Add("").SetText(TextDescription, "y = x^2");
  Open();
  EXPECT_EQ(data->Title(), "datos [y = x^2]");
}

TEST_F(DataWindowTest, OneLinePerPointInListOrder) {
  ExmpRec& ex = host.Add("f");
  DataHost::AddPoint(ex, "cero", {1.5L});
  DataHost::AddPoint(ex, "max", {2.0L, -0.25L});
  DataHost::AddPoint(ex, "q", {1, 2, 3, 4});
  DataHost::AddPoint(ex, "inf", {std::numeric_limits<long double>::infinity()});
  Open();
  // A single coordinate stands bare, while two or more are put in parentheses and separated by
  // commas. Each number is padded to six characters, infinity included: "  +INF".
  EXPECT_EQ(data->TextBuf(),
            "cero =   1.50\r\n"
            "max = (  2.00, -0.25)\r\n"
            "q = (  1.00,  2.00,  3.00,  4.00)\r\n"
            "inf =   +INF\r\n");
  EXPECT_EQ(data->PointCount(), 4);
}

TEST_F(DataWindowTest, NextExampleWrapsAndAShrunkInventoryFallsBack) {
  DataHost::AddPoint(host.Add("f"), "a", {1});
  host.Add("g");
  Open();
  data->Command(kCmNextExample);
  EXPECT_EQ(data->Title(), "datos [g]");
  EXPECT_EQ(data->TextBuf(),
            "no hay datos todav\xED"
            "a");
  // Stepping on from the last example, index 1 of 2, comes back to index 0.
  data->Command(kCmNextExample);
  EXPECT_EQ(data->ExampleIndex(), 0);
  EXPECT_EQ(data->TextBuf(), "a =   1.00\r\n");

  data->SetExampleIndex(1);
  // The example on show disappears without the window being told. FillText has to check its index
  // again and go back to example 0.
  host.examples.pop_back();
  data->FillText();
  EXPECT_EQ(data->ExampleIndex(), 0);
  EXPECT_EQ(data->Title(), "datos [f]");

  // With no example at all the title keeps its empty brackets and the text is the one for an
  // example without points.
  host.examples.clear();
  data->FillText();
  EXPECT_EQ(data->Title(), "datos []");
  EXPECT_EQ(data->TextBuf(),
            "no hay datos todav\xED"
            "a");
  StrictScript none;  // nothing to erase, so no question
  data->Command(kCmEraseData);
}

TEST_F(DataWindowTest, EraseAsksFirst) {
  ExmpRec& ex = host.Add("f");
  DataHost::AddPoint(ex, "a", {1});
  Open();
  {
    StrictScript script;
    script.Expect("YNMBOX").ExpectText(231, "borrar datos de este ejemplo?").Press(89);  // no
    data->Command(kCmEraseData);
  }
  EXPECT_EQ(ex.pointList.size(), 1u);
  // Answering no must leave the modified flag alone too, not just the points.
  EXPECT_FALSE(host.frame.Document().Modified());
  EXPECT_EQ(data->TextBuf(), "a =   1.00\r\n");
  {
    StrictScript script;
    script.Expect("YNMBOX").Press(88);  // yes
    data->Command(kCmEraseData);
  }
  EXPECT_TRUE(ex.pointList.empty());
  // The points are part of the frame's document, so erasing them counts as an unsaved change
  // there.
  EXPECT_TRUE(host.frame.Document().Modified());
  EXPECT_EQ(data->TextBuf(),
            "no hay datos todav\xED"
            "a");
}

TEST_F(DataWindowTest, AListLongerThanTheEditorEndsWithAClosingLine) {
  // Wide fields make the list long quickly: a line takes at least 6 + 4 * 40 + 3 + 1 + 2 = 172
  // characters, so 1000 points need more than 170,000.
  host.frame.NumberFormat().SetFieldWidth(40);
  ExmpRec& ex = host.Add("f");
  for (int i = 0; i < 1000; ++i) DataHost::AddPoint(ex, "p" + std::to_string(i), {1, 2, 3, 4});
  Open();
  EXPECT_LE(data->TextBuf().size(), static_cast<std::size_t>(TTextWin::kTextLimit));
  const std::string closing = "demasiados datos\r\n";
  // The closing line counts towards the limit as well, so the fill has to stop early enough to
  // leave room for it.
  EXPECT_EQ(data->TextBuf().substr(data->TextBuf().size() - closing.size()), closing);
  // PointCount gives the points that got a line, not the length of the list, which is 1000 here.
  EXPECT_GT(data->PointCount(), 0);
  EXPECT_LT(data->PointCount(), 1000);
  // "1.00" takes four characters of a field of 40, which leaves 36 spaces.
  const std::string line = "p0 = (" + std::string(36, ' ') + "1.00," + std::string(36, ' ') + "2.00,";
  EXPECT_EQ(data->TextBuf().substr(0, line.size()), line);
}

TEST(DataWindowKeys, F2StepsToTheNextExampleInTableAndDataWindows) {
  for (const char* name : {"DATAMENU", "TABLEMENU"}) {
    const platform::AcceleratorTable* keys = platform::Resources::Global().FindAccelerators(name);
    // The lookup gives null for an unknown name; stopping here keeps the next lines from using it.
    ASSERT_NE(keys, nullptr) << name;
    EXPECT_EQ(keys->CommandFor(Qt::Key_F2, Qt::NoModifier), kCmNextExample) << name;
    EXPECT_EQ(keys->CommandFor(Qt::Key_F3, Qt::NoModifier), kCmTextFindNext) << name;
  }
  // The section keys are checked for the table window only, while F2 and F3 are checked in both.
  const platform::AcceleratorTable* table = platform::Resources::Global().FindAccelerators("TABLEMENU");
  EXPECT_EQ(table->CommandFor(Qt::Key_B, Qt::ControlModifier), kCmSectionBack);
  EXPECT_EQ(table->CommandFor(Qt::Key_J, Qt::ControlModifier), kCmSectionJump);
  EXPECT_EQ(table->CommandFor(Qt::Key_F, Qt::ControlModifier), kCmSectionForward);
}
