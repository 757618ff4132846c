// The pen-width, axis-name and solid-arrow commands.
#include <gtest/gtest.h>

#include "canvas_test_support.h"

namespace {

using AxesCommands = kvtest::WorldWinTest;

// The size checks in the pen-width test count the messages of one case, which works only if Take()
// also empties the log.
std::vector<std::string> Messages() {
  std::vector<std::string> texts;
  for (const auto& m : platform::MessageLog::Take()) texts.push_back(m.text);
  return texts;
}

}  // namespace

TEST_F(AxesCommands, PenWidthsAreReadStrictly) {
  kvtest::StrictScript script;
  struct Case {
    const char* text;
    std::int16_t expected;
    bool message;
  };
  // The rows run in order on one window, so an expected width depends on the row before: the first
  // sets 3, and the three refused inputs leave it there.
  const Case cases[] = {
      {"3", 3, false},       {"-1", 3, true},  {"abc", 3, true}, {"70000", 3, true},
      {"1000", 1000, false}, {" 0", 0, false}, {"0", 0, false},
  };
  for (const Case& c : cases) {
    // ExpectText checks that the dialog opens with the current width, before SetText replaces it.
    script.Expect("ONEINPUT").ExpectText(211, std::to_string(win->Axes().PenWidth())).SetText(211, c.text).Press(1);
    win->Command(100);
    EXPECT_EQ(win->Axes().PenWidth(), c.expected) << c.text;
    EXPECT_EQ(Messages().size(), c.message ? 1u : 0u) << c.text;
  }
  script.Expect("ONEINPUT").SetText(211, "9").Press(2);  // cancelled
  win->Command(100);
  // The 0 is left from the last row; the cancelled 9 must not reach it.
  EXPECT_EQ(win->Axes().PenWidth(), 0);
}

TEST_F(AxesCommands, PrintWidthsStayAtLeastOne) {
  kvtest::StrictScript script;
  // A 0 is raised to 1 without a message, and clearing the flag first makes each of the two
  // commands set it itself.
  for (int id : {101, 151}) {
    win->Document().SetModified(false);
    script.Expect("ONEINPUT").SetText(211, "0").Press(1);
    win->Command(id);
    EXPECT_TRUE(win->Document().Modified());
  }
  EXPECT_EQ(win->Axes().PrintWidth(), 1);
  EXPECT_EQ(win->Grid().PrintWidth(), 1);
  script.Expect("ONEINPUT").SetText(211, "4").Press(1);
  win->Command(150);
  EXPECT_EQ(win->Grid().PenWidth(), 4);
}

TEST_F(AxesCommands, AxisNamesAreKeptToTheirFieldSize) {
  kvtest::StrictScript script;
  // Field 213 is checked but not filled in, so the third name must survive the accepted dialog as
  // "z".
  script.Expect("AXVBLS")
      .ExpectText(211, "x")
      .ExpectText(213, "z")
      .SetText(211, "tiempo")
      .SetText(212, std::string(30, 'w'))
      .Press(1);
  win->Document().SetModified(false);
  win->Command(102);
  EXPECT_EQ(win->Axes().Name(0), "tiempo");
  EXPECT_EQ(win->Axes().Name(1).size(), static_cast<std::size_t>(TQUIWing::kAxisNameLength));
  EXPECT_EQ(win->Axes().Name(2), "z");
  EXPECT_TRUE(win->Document().Modified());
  script.Expect("AXVBLS").SetText(211, "otro").Press(2);
  win->Command(102);
  EXPECT_EQ(win->Axes().Name(0), "tiempo");
}

TEST_F(AxesCommands, SolidArrowsToggle) {
  // The base is marked valid by hand, so the later check proves that the command invalidated it.
  win->Layers().SetBaseValid(true);
  win->Command(110);
  EXPECT_TRUE(win->Axes().SolidArrows());
  EXPECT_TRUE(win->Document().Modified());
  EXPECT_FALSE(win->Layers().BaseValid());
  win->Command(110);
  EXPECT_FALSE(win->Axes().SolidArrows());
}
