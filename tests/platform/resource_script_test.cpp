// The resource-script parser: good scripts give the model, broken ones a
// message naming the file, the resource and the line.
#include "platform/ResourceScript.h"
#include "platform/Resources.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using platform::ControlKind;
using platform::MenuItem;
using platform::ParseResourceScript;

TEST(ResourceScript, ParsesDialogWithControlsAndStyles) {
  // One dialog mixes braces instead of BEGIN and END, both comment forms, a doubled quote inside a
  // string and controls with and without text, so that they are tried together.
  const auto p = ParseResourceScript("t.rc", R"(
// comment
TESTDLG DIALOG 0, 0, 200, 55
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION
CAPTION "Título ""citado"""
FONT 8, "MS Sans Serif"
{
  CTEXT "", 231, 8, 6, 184, 26
  EDITTEXT 211, 8, 18, 50, 12, ES_PASSWORD | ES_AUTOHSCROLL
  DEFPUSHBUTTON "ok", 1, 75, 36, 50, 14
  PUSHBUTTON "&si", 88, 20, 36, 50, 14, NOT WS_VISIBLE | WS_DISABLED
  AUTORADIOBUTTON "a", 251, 1, 2, 3, 4, WS_GROUP
  LISTBOX 301, 0, 0, 60, 80, LBS_EXTENDEDSEL | WS_VSCROLL
  COMBOBOX 302, 0, 0, 60, 80, CBS_DROPDOWNLIST
  SCROLLBAR 303, 0, 0, 10, 80, SBS_VERT
  /* block
     comment */
}
)");
  // The checks below index into the result, so a failed parse has to stop the test here. The
  // message is dereferenced only when there is one.
  ASSERT_FALSE(p.error) << *p.error;
  ASSERT_EQ(p.dialogs.size(), 1u);
  const auto& d = p.dialogs[0];
  EXPECT_EQ(d.name, "TESTDLG");
  EXPECT_EQ(d.caption, QString::fromUtf8("Título \"citado\""));
  EXPECT_EQ(d.fontFace, "MS Sans Serif");
  EXPECT_EQ(d.fontPointSize, 8);
  EXPECT_EQ(d.width, 200);
  EXPECT_EQ(d.height, 55);
  ASSERT_EQ(d.controls.size(), 8u);
  EXPECT_EQ(d.controls[0].kind, ControlKind::CenterText);
  EXPECT_TRUE(d.controls[1].Has(platform::StylePassword));
  EXPECT_EQ(d.controls[2].kind, ControlKind::DefPushButton);
  // The numbers after the text are id, x, y, width and height: 1, 75, 36, 50, 14. EDITTEXT has no
  // text and starts with its id.
  EXPECT_EQ(d.controls[2].text, "ok");
  EXPECT_EQ(d.controls[2].x, 75);
  EXPECT_EQ(d.controls[2].h, 14);
  // NOT WS_VISIBLE turns into a flag of its own, StyleHidden. NOT covers just the style next to
  // it, so WS_DISABLED after the bar is still set.
  EXPECT_TRUE(d.controls[3].Has(platform::StyleHidden));
  EXPECT_TRUE(d.controls[3].Has(platform::StyleDisabled));
  // StyleAuto comes from the AUTORADIOBUTTON keyword itself, since the style list holds only
  // WS_GROUP.
  EXPECT_TRUE(d.controls[4].Has(platform::StyleAuto));
  EXPECT_TRUE(d.controls[4].Has(platform::StyleGroup));
  EXPECT_TRUE(d.controls[5].Has(platform::StyleExtendedSel));
  EXPECT_TRUE(d.controls[6].Has(platform::StyleDropDownList));
  EXPECT_TRUE(d.controls[7].Has(platform::StyleScrollVertical));
  ASSERT_NE(d.Find(88), nullptr);
  EXPECT_EQ(d.Find(88)->text, "&si");
  EXPECT_EQ(d.Find(999), nullptr);
}

TEST(ResourceScript, ParsesNestedMenusKeepingMnemonicsAndHints) {
  const auto p = ParseResourceScript("m.rc", R"(
M MENU
BEGIN
  POPUP "&Ventana"
  BEGIN
    MENUITEM "&2-dim\tF2", 402
    MENUITEM SEPARATOR
    POPUP "&Mapping"
    BEGIN
      MENUITEM "Plano &xy", 405, CHECKED
      MENUITEM "Plano &z", 407, GRAYED
    END
  END
END
)");
  ASSERT_FALSE(p.error) << *p.error;
  ASSERT_EQ(p.menus.size(), 1u);
  const auto& top = p.menus[0].items;
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0].kind, MenuItem::Kind::Popup);
  ASSERT_EQ(top[0].items.size(), 3u);
  // The script is a raw string, so the parser itself turns \t into a tab. Label() is what stands
  // before the tab, with its ampersand, and KeyHint() what follows.
  EXPECT_EQ(top[0].items[0].Label(), "&2-dim");
  EXPECT_EQ(top[0].items[0].KeyHint(), "F2");
  EXPECT_EQ(top[0].items[0].id, 402);
  EXPECT_EQ(top[0].items[1].kind, MenuItem::Kind::Separator);
  const auto& mapping = top[0].items[2];
  ASSERT_EQ(mapping.items.size(), 2u);
  EXPECT_TRUE(mapping.items[0].checked);
  EXPECT_TRUE(mapping.items[1].grayed);
  EXPECT_EQ(mapping.items[1].id, 407);
}

TEST(ResourceScript, ParsesAcceleratorsAndStrings) {
  // Without VIRTKEY a quoted character stands for what is typed: "^Q" is Ctrl+Q, "a" is the key
  // without Shift and "A" the key with it. With VIRTKEY the modifiers are written out.
  const auto p = ParseResourceScript("a.rc", R"(
A ACCELERATORS
BEGIN
  VK_F2, 402, VIRTKEY
  VK_PRIOR, 10, VIRTKEY, SHIFT
  "C", 11, VIRTKEY, CONTROL
  "^Q", 12
  "a", 13
  "A", 14
  "+", 15
  "1", 16, VIRTKEY, SHIFT
END
STRINGTABLE
BEGIN
  1, "guardar cambios en "
  2 "tab\there"
END
)");
  ASSERT_FALSE(p.error) << *p.error;
  ASSERT_EQ(p.accelerators.size(), 1u);
  const auto& t = p.accelerators[0];
  EXPECT_EQ(t.CommandFor(Qt::Key_F2, Qt::NoModifier), 402);
  // Modifiers must match exactly, so F2 with Shift finds nothing. The keypad flag in the next
  // check is ignored, as Qt may add it to a key without the user holding anything.
  EXPECT_EQ(t.CommandFor(Qt::Key_F2, Qt::ShiftModifier), std::nullopt);
  EXPECT_EQ(t.CommandFor(Qt::Key_PageUp, Qt::ShiftModifier | Qt::KeypadModifier), 10);
  EXPECT_EQ(t.CommandFor(Qt::Key_C, Qt::ControlModifier), 11);
  EXPECT_EQ(t.CommandFor(Qt::Key_Q, Qt::ControlModifier), 12);
  EXPECT_EQ(t.CommandFor(Qt::Key_A, Qt::NoModifier), 13);
  EXPECT_EQ(t.CommandFor(Qt::Key_A, Qt::ShiftModifier), 14);
  EXPECT_EQ(t.CommandFor(Qt::Key_Plus, Qt::NoModifier), 15);  // typed '+', with or without Shift
  EXPECT_EQ(t.CommandFor(Qt::Key_Plus, Qt::ShiftModifier), 15);
  // Only Shift is left open for a typed sign; Ctrl still makes it a different key. "1" with
  // VIRTKEY and SHIFT is the opposite case and demands Shift.
  EXPECT_EQ(t.CommandFor(Qt::Key_Plus, Qt::ControlModifier), std::nullopt);
  EXPECT_EQ(t.CommandFor(Qt::Key_1, Qt::ShiftModifier), 16);
  EXPECT_EQ(t.CommandFor(Qt::Key_1, Qt::NoModifier), std::nullopt);
  EXPECT_EQ(t.entries[0].Sequence(), QKeySequence(Qt::Key_F2));
  EXPECT_EQ(p.strings.at(1), "guardar cambios en ");
  // This entry has no comma between id and text, which a string table accepts, while a MENUITEM
  // without its comma is an error below.
  EXPECT_EQ(p.strings.at(2), "tab\there");
}

// A script that must fail. The line counts from 1 within the script, and the name also serves as
// the name of the test.
struct BrokenCase {
  const char* name;
  const char* script;
  const char* expected;  // substring of the message, after "b.rc:LINE: "
  int line;
};

class BrokenScript : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenScript, ReportsFileResourceAndLine) {
  const BrokenCase& c = GetParam();
  const auto p = ParseResourceScript("b.rc", QString::fromUtf8(c.script));
  ASSERT_TRUE(p.error) << c.name;
  const std::string prefix = "b.rc:" + std::to_string(c.line) + ": ";
  // rfind with position 0 can match only at the start, so zero means that the message begins with
  // the file and line; the expected words may stand anywhere in it.
  EXPECT_EQ(p.error->rfind(prefix, 0), 0u) << *p.error;
  EXPECT_NE(p.error->find(c.expected), std::string::npos) << *p.error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenScript,
    ::testing::Values(
        BrokenCase{"unknown control", "D DIALOG 0,0,10,10\nBEGIN\n  FOO 1,2\nEND\n", "in DIALOG D: unknown control", 3},
        BrokenCase{"unknown style", "D DIALOG 0,0,10,10\nBEGIN\n\n EDITTEXT 1,0,0,5,5, ES_BOGUS\nEND",
                   "in DIALOG D: unknown style", 4},
        BrokenCase{"missing END", "D DIALOG 0,0,10,10\nBEGIN\n LTEXT \"a\", -1, 0,0,5,5\n",
                   "in DIALOG D: expected a control", 4},
        BrokenCase{"unterminated string", "M MENU\nBEGIN\n MENUITEM \"abc, 5\nEND", "in MENU M: unterminated string",
                   3},
        BrokenCase{"missing comma", "M MENU\nBEGIN\n MENUITEM \"abc\" 5\nEND", "in MENU M: expected ','", 3},
        BrokenCase{"key name without VIRTKEY", "A ACCELERATORS\nBEGIN\n VK_F2, 1\nEND",
                   "in ACCELERATORS A: a key name needs VIRTKEY", 3},
        BrokenCase{"unknown key", "A ACCELERATORS\nBEGIN\n VK_BOGUS, 1, VIRTKEY\nEND", "unknown key VK_BOGUS", 3},
        BrokenCase{"duplicate string", "STRINGTABLE\nBEGIN\n 1, \"a\"\n 1, \"b\"\nEND",
                   "in STRINGTABLE : duplicate string id 1", 4},
        BrokenCase{"number too big", "STRINGTABLE\nBEGIN\n 99999999999, \"a\"\nEND", "number out of range", 3},
        BrokenCase{"unterminated comment", "\n/* never closed\n", "unterminated comment", 2},
        BrokenCase{"preprocessor", "#include \"x.h\"\n", "preprocessor lines are not supported", 1},
        BrokenCase{"unknown type", "X BITMAP \"a.bmp\"", "unknown resource type BITMAP", 1},
        BrokenCase{"negative size", "D DIALOG 0,0,-10,10\nBEGIN\nEND", "a size out of range", 1},
        BrokenCase{"too deep",
                   "M MENU\nBEGIN\nPOPUP \"a\" BEGIN POPUP \"a\" BEGIN POPUP \"a\" BEGIN POPUP \"a\" BEGIN POPUP \"a\" "
                   "BEGIN POPUP \"a\" BEGIN POPUP \"a\" BEGIN POPUP \"a\" BEGIN POPUP \"a\" BEGIN POPUP \"a\" BEGIN "
                   "POPUP \"a\" BEGIN POPUP \"a\" BEGIN POPUP \"a\" BEGIN POPUP \"a\" BEGIN POPUP \"a\" BEGIN POPUP "
                   "\"a\" BEGIN POPUP \"a\" BEGIN POPUP \"a\" BEGIN",
                   "menus nested too deeply", 3}),
    [](const auto& info) {
      // Google Test takes only letters, digits and underscores in a parameter's name, so spaces
      // are replaced. The names must stay distinct after that.
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST(ResourceScript, KeepsResourcesBeforeAnError) {
  const auto p = ParseResourceScript("k.rc", "STRINGTABLE BEGIN 5, \"five\" END\nD DIALOG 0,0,1,1 BEGIN FOO END");
  ASSERT_TRUE(p.error);
  // The string table was complete before the error and is kept; the dialog that failed halfway is
  // not handed out at all.
  EXPECT_EQ(p.strings.at(5), "five");
  EXPECT_TRUE(p.dialogs.empty());
}

TEST(ResourceScript, SurvivesTruncatedAndMutatedScripts) {
  // Every prefix of a real script must give a result or an error, never hang.
  const QString script = R"(D DIALOG 0,0,10,10
CAPTION "c" FONT 8, "f"
BEGIN EDITTEXT 1, 0,0,5,5, NOT WS_VISIBLE | ES_PASSWORD PUSHBUTTON "x""y", 2, 0, 0, 5, 5 END
M MENU BEGIN POPUP "p" BEGIN MENUITEM "i\tF2", 3 MENUITEM SEPARATOR END END
A ACCELERATORS BEGIN "^C", 4 VK_F2, 5, VIRTKEY, SHIFT END
STRINGTABLE BEGIN 1, "s" END)";
  // Both ends are included, so the empty script and the whole one are tried too. Results are
  // dropped because a crash or a hang is what this looks for.
  for (qsizetype n = 0; n <= script.size(); ++n) (void)ParseResourceScript("p.rc", script.left(n));
  // And scripts with characters changed at random.
  std::mt19937 random(1);
  // Quotes, braces, comment signs and the letters of BEGIN and END are favoured because they open
  // or close things, which is where a parser can lose its place. The generator's fixed seed gives
  // the same scripts on each run.
  const QString alphabet = QStringLiteral("\"{},|-0x9AZ_ \n/*#\\BEGINEND");
  for (int round = 0; round < 2000; ++round) {
    QString mutated = script;
    for (int k = 0; k < 3; ++k) {
      // The script keeps its length, and two of the three changes may fall on the same character.
      const auto at = static_cast<qsizetype>(random() % static_cast<unsigned>(mutated.size()));
      mutated[at] = alphabet[static_cast<qsizetype>(random() % static_cast<unsigned>(alphabet.size()))];
    }
    (void)ParseResourceScript("p.rc", mutated);
  }
  SUCCEED();
}

}  // namespace
