// Question dialogs by kind, messages by string id, the about box, the title
// prompts of long computations, and the print placement in centimetres.
#include "platform/Dialog.h"
#include "shell/TFileMsgWin.h"

#include "shell_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using kvtest::StrictScript;
using kvtest::TakeMessages;
using kvtest::TestDocWin;
using platform::Dialog;

// gtest builds a new fixture for each test, so every test gets its own window. The message log
// lives outside the window, so it is emptied by hand; otherwise texts left by an earlier test
// would turn up in TakeMessages.
class MessageServices : public ::testing::Test {
 protected:
  void SetUp() override { platform::MessageLog::Clear(); }
  TestDocWin win;
};

TEST_F(MessageServices, MessageDialogKindChoosesTheTemplate) {
  struct Case {
    int kind;
    const char* templ;
    int press;
    int result;
  };
  // Kinds 0 and 1 have templates of their own; 2, 5 and -1 all end at YNCMBOX, so a kind outside
  // the known ones still gets the three-way question. The pressed id is not always the result: 88
  // comes back as 6 and 89 as 7, while 1 and 2 pass through unchanged.
  for (const Case& c : {Case{0, "OKMBOX", 1, 1}, Case{1, "YNMBOX", 89, 7}, Case{2, "YNCMBOX", 88, 6},
                        Case{5, "YNCMBOX", 2, 2}, Case{-1, "YNCMBOX", 89, 7}}) {
    StrictScript script;
    script.Expect(c.templ)
        .Do([](Dialog& d) { EXPECT_EQ(d.Caption(), "cuidado!"); })
        .ExpectText(231, "¿seguro?")
        .Press(c.press);
    EXPECT_EQ(win.MessageDialog("cuidado!", "¿seguro?", c.kind), c.result) << c.kind;
  }
}

// YNMBOX is closed here without an answer, and the caller gets 2, the same value that button 2
// gives in YNCMBOX.
TEST_F(MessageServices, YesNoBoxClosedByTheCloseBoxGivesCancel) {
  StrictScript script;
  script.Expect("YNMBOX").CloseBox();
  EXPECT_EQ(win.MessageDialog("", "x", 1), 2);
}

TEST_F(MessageServices, MessageByIdShowsString400PlusCode) {
  win.MessageById(11);
  win.MessageById(27, "clave");
  win.MessageById(13);  // no text for this code
  // TakeMessages gives each entry as caption|text. A call without a caption shows "?", and a code
  // without a text still produces an entry, with nothing after the bar. The escape \xF3 ends
  // before the n because n is no hex digit.
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{"?|no se puede abrir el archivo", "clave|sin autorizaci\xF3n", "?|"}));
}

TEST_F(MessageServices, AnEvaluationStoppedWithSSaysSo) {
  // 83 is the code of a long evaluation the key poll stopped.
  win.MessageById(83);
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"?|c\xE1lculo interrumpido"}));
}

TEST_F(MessageServices, AboutBoxShowsOnceWithTheVersionInItsCaption) {
  win.Document().SetVersion(25);
  win.AboutBox();
  const auto shown = platform::MessageLog::Take();
  // ASSERT leaves the test here when the count is wrong, so shown[0] is not read from an empty
  // list.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "acerca de Kurvato [v 1.25]");
  EXPECT_TRUE(
      shown[0].text.starts_with("Windows 95/98/ME/2K/XP/Vista\r\nversi\xF3n compilado 13 octubre 2009\r\n\r\n"));
  EXPECT_TRUE(shown[0].text.ends_with("\r\nAgradecemos sus comentarios y sugerencias"));
  EXPECT_NE(shown[0].text.find("en dos y tres dimensiones.\r\n\r\n"), std::string::npos);
  EXPECT_FALSE(win.AboutShowing());

  // The flag keeps a second box from opening over the first. After a normal run it is down again,
  // as checked just above, so it has to be raised by hand here.
  win.SetAboutShowing(true);  // a box is up already
  win.AboutBox();
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(MessageServices, AnimationPromptSetsTheTitle) {
  win.ShowAnimationPrompt(1);
  EXPECT_EQ(win.Title(), "presione S para salir");
  win.ShowAnimationPrompt(5);
  EXPECT_EQ(win.Title(), "S=salir P=pausa R=mas r\xE1pido L=mas lento");
}

// ---- print placement

class PrintPlacement : public MessageServices {
 protected:
  // gtest calls only the most derived SetUp, so the base version must be called or the log keeps
  // old messages. Print kind 2 is what makes the command open PRNSPX2.
  void SetUp() override {
    MessageServices::SetUp();
    win.Print().SetPrintKind(2);
  }
};

// The record holds inches and the dialog shows centimetres: a width of 3 gives 3 * 2.54 = 7.62, a
// corner of 1 gives 2.54. Leaving with button 2 must change neither the record nor the document.
TEST_F(PrintPlacement, DefaultBlockIsShownInCentimetres) {
  const PrintSpecRec before = win.Print().PrintSpec();
  StrictScript script;
  script.Expect("PRNSPX2")
      .ExpectText(211, "7.62")
      .ExpectText(213, "2.54")
      .ExpectText(214, "2.54")
      .ExpectText(212, "1.00")
      .Do([](Dialog& d) {
        EXPECT_EQ(d.GetCheck(251), 1);
        EXPECT_EQ(d.GetCheck(252), 0);
      })
      .Press(2);
  win.Command(kCmPrintOffset);
  EXPECT_EQ(win.Print().PrintSpec(), before);
  EXPECT_FALSE(win.Document().Modified());
}

// A quarter inch is 0.635 cm, so 0.5 is refused. The refusal leaves the dialog open, which is why
// the script needs a second press to get out.
TEST_F(PrintPlacement, WidthBelowAQuarterInchIsRefusedAndCancelRestores) {
  const PrintSpecRec before = win.Print().PrintSpec();
  StrictScript script;
  script.Expect("PRNSPX2").SetText(211, "0.5").Press(1).Press(2);
  win.Command(kCmPrintOffset);
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"?|fuera de l\xEDmites"}));
  EXPECT_EQ(win.Print().PrintSpec(), before);
}

// 0.64 cm lies just above the 0.635 limit and passes. Check 251 is on by default, so the width is
// in use and the interval, shown as 1.00, is stored as -1.0 / 2.54; the sign tells which of the
// two counts.
TEST_F(PrintPlacement, AcceptedValuesAreStoredInInchesWithTheUnusedOneNegative) {
  StrictScript script;
  script.Expect("PRNSPX2").SetText(211, "0.64").SetText(213, "1.27").SetCheck(271, 1).Press(1);
  win.Command(kCmPrintOffset);
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_NEAR(static_cast<double>(win.Print().PrintSpec().PrintWidth), 0.64 / 2.54, 1e-12);
  EXPECT_NEAR(static_cast<double>(win.Print().PrintSpec().PrintCornerX), 0.5, 1e-12);
  EXPECT_NEAR(static_cast<double>(win.Print().PrintSpec().PrintInterval), -1.0 / 2.54, 1e-12);
  EXPECT_EQ(win.Print().PrintSpec().PrintFrame, 1);
  EXPECT_TRUE(win.Document().Modified());
}

TEST_F(PrintPlacement, IntervalInUseMakesTheWidthNegative) {
  StrictScript script;
  script.Expect("PRNSPX2").SetCheck(252, 1).SetText(212, "2").Press(1);
  // With this flag off the new values are still stored, but the document stays unmodified, unlike
  // in the test before.
  win.Print().SetFormatMarksModified(false);
  win.Command(kCmPrintOffset);
  EXPECT_NEAR(static_cast<double>(win.Print().PrintSpec().PrintWidth), -3.0, 1e-12);
  EXPECT_NEAR(static_cast<double>(win.Print().PrintSpec().PrintInterval), 2 / 2.54, 1e-12);
  EXPECT_FALSE(win.Document().Modified());
}

TEST_F(PrintPlacement, TextsThatAreNoNumbersAreRefused) {
  // "inf" and "nan" are accepted by the standard text-to-number functions, so a successful
  // conversion is not enough to let a text through.
  for (const char* typed : {"abc", "inf", "nan", "-3"}) {
    const PrintSpecRec before = win.Print().PrintSpec();
    StrictScript script;
    script.Expect("PRNSPX2").SetText(213, typed).Press(1).Press(2);
    win.Command(kCmPrintOffset);
    EXPECT_EQ(TakeMessages().size(), 1u) << typed;
    EXPECT_EQ(win.Print().PrintSpec(), before) << typed;
  }
}

TEST_F(PrintPlacement, FieldsTheTemplateHidesDoNotBlockTheDialog) {
  win.Print().SetPrintKind(0);
  // 0.1 inch is below the quarter-inch limit. PRNSPX0 is accepted all the same, so the limit must
  // not be applied to a field the user cannot see or correct.
  win.Print().PrintSpec().PrintWidth = 0.1L;  // as a damaged settings file might hold it
  StrictScript script;
  script.Expect("PRNSPX0").SetText(213, "3").Press(1);
  win.Command(kCmPrintOffset);
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_NEAR(static_cast<double>(win.Print().PrintSpec().PrintCornerX), 3 / 2.54, 1e-12);
}

}  // namespace
