// The font layer of a document window: its slots after setup, the font
// dialog on a slot, and the number-format command with its checks.
#include <gtest/gtest.h>

#include "platform/FontDialog.h"
#include "shell/TFWDlg.h"
#include "shell/TFontWin.h"
#include "shell_test_support.h"

using kvtest::StrictScript;
using kvtest::TakeMessages;
using platform::FontChoice;
using platform::FontDialog;

namespace {

// Messages are the program's Windows-1252 text.
const std::string kOutOfRange = "?|fuera de l\xEDmites";

// Records the window's callbacks instead of painting, so tests can count them and see the code
// passed to Repaint.
class FontWin : public TFontWin {
 public:
  // The fixture's unique_ptr owns the window. If closing deleted it as well, it would be freed
  // twice.
  FontWin() : TFontWin(nullptr, "fuentes") { SetDeleteOnClose(false); }
  std::vector<int> repaints;
  int formatChanges = 0;
  void Repaint(int code) override { repaints.push_back(code); }
  void FormatChanged() override { ++formatChanges; }
};

struct FontWinTest : ::testing::Test {
  FontWinTest() {
    // Must come before Create, because setup works out the font heights from the screen's
    // resolution. The expected -16 and -11 hold only at 96 dpi.
    platform::PinScreenCaps(platform::DeviceCaps{});  // 96 dpi
    win = std::make_unique<FontWin>();
    win->Create();
    // Discards messages that came up before the test body, so a test compares only its own.
    TakeMessages();
  }
  ~FontWinTest() override {
    win->DestroyWindow();
    // Scripted answers and pinned screen values are not members of the window; left in place, they
    // would reach the next test.
    FontDialog::ClearAnswers();
    platform::UnpinScreenCaps();
  }
  std::unique_ptr<FontWin> win;
};

}  // namespace

TEST_F(FontWinTest, SetupBuildsTheDefaultSlots) {
  EXPECT_EQ(win->Fonts(), DefaultFontSlots(96));
  EXPECT_EQ(win->Fonts()[0].font.height, -16);
  EXPECT_EQ(win->Fonts()[3].font.height, -11);
  EXPECT_EQ(win->TextWindowFontSlot(), 4);
}

TEST_F(FontWinTest, ChoosingAFontStoresWholePointsAndMarksTheDocument) {
  FontChoice seen;
  // The lambda stands in for the user. It notes the choice the dialog was opened with and returns
  // a changed one; it writes to a local by reference, so it must run while this test is still
  // active.
  FontDialog::ScriptAnswer([&](const FontChoice& initial) -> std::optional<FontChoice> {
    seen = initial;
    FontChoice c = initial;
    c.font.SetFaceName("Times");
    c.pointSizeTenths = 105;
    c.color = 0x0000FF;
    return c;
  });
  ASSERT_TRUE(win->ChooseFont(2));
  EXPECT_EQ(seen.pointSizeTenths, 100);
  EXPECT_EQ(seen.font, DefaultFontSlots(96)[2].font);
  EXPECT_EQ(win->Fonts()[2].pointSize, 10);
  EXPECT_EQ(win->Fonts()[2].font.FaceName(), "Times");
  EXPECT_EQ(win->Fonts()[2].color, 0x0000FFu);
  EXPECT_TRUE(win->Document().Modified());
  // Exactly one repaint, and its code is the number of the changed slot.
  EXPECT_EQ(win->repaints, std::vector<int>{2});
}

TEST_F(FontWinTest, CancellingTheFontDialogChangesNothing) {
  // An empty optional stands for Cancel.
  FontDialog::ScriptAnswer(std::optional<FontChoice>{});
  const FontSlots before = win->Fonts();
  EXPECT_FALSE(win->ChooseFont(0));
  EXPECT_EQ(win->Fonts(), before);
  EXPECT_FALSE(win->Document().Modified());
  EXPECT_TRUE(win->repaints.empty());
  // A slot outside the ten is refused without a dialog.
  EXPECT_FALSE(win->ChooseFont(10));
  EXPECT_FALSE(win->ChooseFont(-1));
}

TEST_F(FontWinTest, FontChangeLeavesAnUnchangedDocumentAloneWhenTheFlagIsOff) {
  win->SetFontChangeMarksDocument(false);
  // Answers with the choice it was given. An accepted dialog counts as success even when nothing
  // differs; only the document's modified mark depends on the flag.
  FontDialog::ScriptAnswer([](const FontChoice& c) -> std::optional<FontChoice> { return c; });
  EXPECT_TRUE(win->ChooseFont(1));
  EXPECT_FALSE(win->Document().Modified());
}

TEST_F(FontWinTest, DecimalsOnlyTemplateRaisesTheWidth) {
  StrictScript script;
  // This template asks only for decimals, so nobody enters a matching width: the stored 7 is
  // raised to 9 + 2 = 11. The script must be ready before Command opens the dialog.
  script.Expect("DP").ExpectText(211, "5").SetText(211, "9").Press(1);
  ASSERT_TRUE(win->Command(kCmDecimals));
  EXPECT_EQ(win->NumberFormat().Decimals(), 9);
  EXPECT_EQ(win->NumberFormat().FieldWidth(), 11);
  EXPECT_EQ(win->formatChanges, 1);
}

TEST_F(FontWinTest, TableTemplateChecksAndStaysOpenOnErrors) {
  // The format kind selects the template, so it is set before the command runs. The tab setting
  // should appear as check 252 on and 251 off.
  win->NumberFormat().SetFormatKind(kFormatKindTable);
  win->NumberFormat().SetUseTabs(true);
  StrictScript script;
  // Each refused OK leaves the dialog open with the texts as typed, so later steps build on
  // earlier ones. With 3 decimals and width 2 the sum is wrong too, yet the range message appears,
  // so the range is checked first. The final Press(2) cancels, which is why the format stays at 5
  // and 7; Command still returns true, so its result does not say whether anything changed.
  script.Expect("FWDPTAB")
      .ExpectText(211, "5")
      .ExpectText(212, "7")
      .Do([](platform::Dialog& d) {
        EXPECT_EQ(d.GetCheck(252), 1);
        EXPECT_EQ(d.GetCheck(251), 0);
      })
      .SetText(211, "4")
      .SetText(212, "5")
      .Press(1)  // 4 + 2 > 5: inconsistent
      .SetText(211, "16")
      .Press(1)  // out of range
      .SetText(211, "3")
      .SetText(212, "2")
      .Press(1)  // below the smallest width
      .Press(2);
  ASSERT_TRUE(win->Command(kCmDecimals));
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"?|datos inconsistentes", kOutOfRange, kOutOfRange}));
  EXPECT_EQ(win->NumberFormat().Decimals(), 5);
  EXPECT_EQ(win->NumberFormat().FieldWidth(), 7);
  EXPECT_EQ(win->formatChanges, 0);
}

TEST_F(FontWinTest, TableTemplateStoresTheTabChoice) {
  win->NumberFormat().SetFormatKind(kFormatKindTable);
  StrictScript script;
  script.Expect("FWDPTAB").SetText(211, "2").SetText(212, "12").SetCheck(252, 1).Press(1);
  ASSERT_TRUE(win->Command(kCmDecimals));
  EXPECT_EQ(win->NumberFormat().Decimals(), 2);
  EXPECT_EQ(win->NumberFormat().FieldWidth(), 12);
  EXPECT_TRUE(win->NumberFormat().UseTabs());
  EXPECT_EQ(win->formatChanges, 1);
}

TEST(NumberFormat, CheckTable) {
  struct Case {
    int32_t kind;
    const char* decimals;
    const char* width;
    int code;
    int16_t wantDecimals;
    int16_t wantWidth;
  } cases[] = {
      {1, "9", "", 0, 9, 11},
      {1, "0", "", 0, 0, 7},
      {1, "-1", "", 17, 5, 7},
      {1, "16", "", 17, 5, 7},
      {1, "abc", "", 0, 0, 7},
      {1, " +3x", "", 0, 3, 7},
      {19, "4", "5", 6, 5, 7},
      {19, "4", "6", 0, 4, 6},
      {19, "3", "2", 17, 5, 7},
      {19, "3", "1001", 17, 5, 7},
      {19, "3", "99999999999", 17, 5, 7},
      {2, "", "3", 0, 5, 7},
      {19, "15", "17", 0, 15, 17},
  };
  // Every case starts from 5 decimals and width 7, and a non-zero code must leave both alone. Kind
  // 1 raises the width itself, 9 decimals giving 11. Kind 19 checks the given width: 4 decimals in
  // width 5 fail with 6 because 4 + 2 > 5, while width 6 just fits. Range errors give 17. Text is
  // read up to the first character that is not part of a number, so "abc" counts as 0 and " +3x"
  // as 3 without an error.
  for (const Case& c : cases) {
    NumberFormatValues v{5, 7, 0};
    EXPECT_EQ(ApplyNumberFormat(c.kind, {c.decimals, c.width, false}, 3, v), c.code) << c.decimals << "/" << c.width;
    EXPECT_EQ(v.decimals, c.wantDecimals) << c.decimals << "/" << c.width;
    EXPECT_EQ(v.fieldWidth, c.wantWidth) << c.decimals << "/" << c.width;
  }
  // Both texts lie one step beyond the 32-bit range and stop at its limit. If they wrapped around,
  // a huge entry could land on a small number and pass the range check.
  EXPECT_EQ(ParseDialogInt("-2147483649"), INT32_MIN);
  EXPECT_EQ(ParseDialogInt("2147483648"), INT32_MAX);
}
