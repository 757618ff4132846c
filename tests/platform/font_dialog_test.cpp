/*
 * Checks how font and colour choices come back from the platform's dialogs. Some tests call the
 * conversion from a QFont directly, others run the real dialog and end it from a timer, and others
 * queue scripted answers that Run takes in place of showing a window. A real run blocks until the
 * dialog closes, so whatever closes it has to be scheduled beforehand. Scripted answers wait in a
 * queue that outlives the call that added them, so the tests check that none is left for the next
 * one.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFontDialog>
#include <QKeyEvent>
#include <QTimer>

#include "platform/ColorDialog.h"
#include "platform/DialogScript.h"
#include "platform/FontDialog.h"

using namespace platform;

namespace {

// A starting choice with distinctive values in the fields the dialog does not edit, so that losing
// one is noticed. Height and point size agree: 120 tenths are 12 points, and 12 * 96 / 72 is 16
// pixels, negative because it measures the characters and not the line.
FontChoice Slot0() {
  FontChoice c;
  c.font.height = -16;
  c.font.weight = kWeightNormal;
  c.font.charset = kAnsiCharset;
  c.font.outPrecision = 8;
  c.font.clipPrecision = 2;
  c.font.quality = 1;
  c.font.pitchAndFamily = 0x31;
  c.font.underline = 1;
  c.font.SetFaceName("Courier New");
  c.pointSizeTenths = 120;
  c.color = Rgb(1, 2, 3);
  return c;
}

// Ends the next modal dialog with accept or reject once it is running.
void EndNextModal(bool accept) {
  // A timer of 0 fires once an event loop runs, which here is the dialog's own. It must therefore
  // be set before Run, and it does nothing when no modal dialog is active by then.
  QTimer::singleShot(0, [accept] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) accept ? d->accept() : d->reject();
  });
}

TEST(FontDialog, OkKeepsTheFieldsTheDialogDoesNotEdit) {
  QFont chosen("Liberation Serif");
  chosen.setPointSizeF(10.5);
  chosen.setBold(true);
  chosen.setUnderline(false);
  const FontChoice initial = Slot0();
  const FontChoice plain = FontDialog::ChoiceFromQFont(chosen, initial, FontDialog::kScreenFonts, 96, Rgb(9, 9, 9));
  EXPECT_EQ(plain.pointSizeTenths, 105);
  // 10.5 * 96 / 72 is exactly 14.
  EXPECT_EQ(plain.font.height, -14) << "10.5 points at 96 dpi";
  EXPECT_EQ(plain.font.weight, kWeightBold);
  // The installed family is translated back to the classic face name it stands in for.
  EXPECT_EQ(plain.font.FaceName(), "Times New Roman");
  EXPECT_EQ(plain.font.outPrecision, 8);
  EXPECT_EQ(plain.font.pitchAndFamily, 0x31);
  EXPECT_EQ(plain.font.underline, 1) << "no effects offered: kept";
  EXPECT_EQ(plain.color, initial.color);

  // With effects offered, the same font now decides the underline, and the colour argument
  // replaces the initial colour.
  const FontChoice effects = FontDialog::ChoiceFromQFont(chosen, initial, FontDialog::kEffects, 96, Rgb(9, 9, 9));
  EXPECT_EQ(effects.font.underline, 0);
  EXPECT_EQ(effects.color, Rgb(9, 9, 9));
}

TEST(FontDialog, AnUnchangedFamilyKeepsTheClassicFaceName) {
  FontChoice symbol = Slot0();
  symbol.font.SetFaceName("Symbol");
  symbol.font.charset = kSymbolCharset;
  QFont sameFamily("Liberation Serif");
  sameFamily.setPointSize(10);
  // Translating the family back would give Times New Roman, as above. The initial face is shown in
  // this same family, so the choice counts as unchanged and its name stays.
  EXPECT_EQ(FontDialog::ChoiceFromQFont(sameFamily, symbol, 0, 96, 0).font.FaceName(), "Symbol");
  QFont other("Liberation Sans");
  other.setPointSize(10);
  EXPECT_EQ(FontDialog::ChoiceFromQFont(other, symbol, 0, 96, 0).font.FaceName(), "Arial");
}

TEST(FontDialog, RealDialogReturnsItsFontOnOkAndNothingOnCancel) {
  EndNextModal(true);
  const auto ok = FontDialog::Run(nullptr, "ventana de texto", Slot0(), FontDialog::kEffects, 96);
  ASSERT_TRUE(ok.has_value());
  // Accepting at once must give back the initial choice, without drift from converting to a QFont
  // and back.
  EXPECT_EQ(ok->pointSizeTenths, 120);
  EXPECT_EQ(ok->font.height, -16);
  EXPECT_EQ(ok->font.FaceName(), "Courier New");
  EXPECT_EQ(ok->color, Rgb(1, 2, 3));
  EndNextModal(false);
  EXPECT_FALSE(FontDialog::Run(nullptr, "x", Slot0(), 0, 96).has_value());
}

TEST(FontDialog, EscapeAnywhereInTheDialogClosesAllOfIt) {
  // Escape typed into the font lists ends the whole dialog, not only the
  // part that holds them (which left an empty frame with its two buttons).
  bool stillOpen = false;
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    QWidget* inner = d->findChild<QFontDialog*>();
    ASSERT_NE(inner, nullptr);
    // The key goes to the widget that has the focus inside the font part, as a typed one would, or
    // to that part itself when nothing has it.
    QWidget* target = inner->focusWidget() != nullptr ? inner->focusWidget() : inner;
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &esc);
  });
  // Run would block forever if Escape failed to close the dialog. After 3 seconds this timer
  // rejects it and sets the flag, which is needed because Run returns nothing in both cases.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&stillOpen] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      stillOpen = true;
      d->reject();
    }
  });
  guard.start(3000);
  EXPECT_FALSE(FontDialog::Run(nullptr, "fuente", Slot0(), FontDialog::kEffects, 96).has_value());
  EXPECT_FALSE(stillOpen) << "the dialog stayed on the screen after Escape";
}

TEST(FontDialog, ScriptedAnswersComeInOrderAndAnUnexpectedDialogFailsTheScript) {
  FontChoice big = Slot0();
  big.pointSizeTenths = 200;
  FontDialog::ScriptAnswer(big);
  FontDialog::ScriptAnswer(std::nullopt);
  // An answer can be a function, which receives the initial choice of the call it answers.
  FontDialog::ScriptAnswer([](const FontChoice& initial) {
    FontChoice c = initial;
    c.color = Rgb(255, 0, 0);
    return std::optional<FontChoice>(c);
  });
  EXPECT_EQ(FontDialog::PendingAnswers(), 3u);
  EXPECT_EQ(FontDialog::Run(nullptr, "t", Slot0(), 0, 96), big);
  EXPECT_FALSE(FontDialog::Run(nullptr, "t", Slot0(), 0, 96).has_value());
  EXPECT_EQ(FontDialog::Run(nullptr, "t", Slot0(), 0, 96)->color, Rgb(255, 0, 0));
  EXPECT_EQ(FontDialog::PendingAnswers(), 0u);

  std::vector<std::string> failures;
  {
    // No answers are queued here, so each dialog reports one failure and returns as cancelled
    // instead of opening.
    DialogScript script([&](const std::string& m) { failures.push_back(m); });
    EXPECT_FALSE(FontDialog::Run(nullptr, "fuente", Slot0(), 0, 96).has_value());
    EXPECT_FALSE(ColorDialog::Run(nullptr, Rgb(1, 1, 1), "color").has_value());
  }
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_NE(failures[0].find("font dialog"), std::string::npos);
  EXPECT_NE(failures[1].find("colour dialog"), std::string::npos);
}

TEST(ColorDialog, RoundTripsColoursAndScriptsAnswers) {
  EndNextModal(true);
  EXPECT_EQ(ColorDialog::Run(nullptr, Rgb(12, 34, 56)), Rgb(12, 34, 56));
  EndNextModal(false);
  EXPECT_FALSE(ColorDialog::Run(nullptr, Rgb(12, 34, 56)).has_value());
  ColorDialog::ScriptAnswer(Rgb(0, 255, 0));
  // Inverts the 24 colour bits, so black, 0, comes back as 0xFFFFFF, white. That shows the
  // function was given the colour passed to Run.
  ColorDialog::ScriptAnswer([](ColorRef c) { return std::optional<ColorRef>(c ^ 0xFFFFFF); });
  EXPECT_EQ(ColorDialog::Run(nullptr, 0), Rgb(0, 255, 0));
  EXPECT_EQ(ColorDialog::Run(nullptr, Rgb(0, 0, 0)), Rgb(255, 255, 255));
  EXPECT_EQ(ColorDialog::PendingAnswers(), 0u);
}

}  // namespace
