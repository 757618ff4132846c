// Qt's own texts in Spanish: the common dialogs' labels and the key names
// of the menus. Skipped where Qt's Spanish translations are not installed.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

#include "platform/MenuBar.h"
#include "platform/Resources.h"
#include "platform/Translations.h"

namespace {

// Compares texts translated by Qt, and key hints translated by platform::LocalKeyHint, with the
// expected Spanish. SetUp loads the translations before each test and skips it when loading fails,
// since the expected texts depend on them.
struct SpanishQt : ::testing::Test {
  void SetUp() override {
    if (!platform::LoadQtTranslations()) GTEST_SKIP() << "Qt's Spanish translations are not installed";
  }
};

}  // namespace

TEST_F(SpanishQt, CommonDialogsSpeakSpanish) {
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Ver en:"));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
}

TEST_F(SpanishQt, MenuKeyHintsUseTheSpanishKeyNames) {
  struct Case {
    const char* hint;
    const char* shown;
  };
  // Combinations are translated key by key, so Ctrl+Shift+S gives Control+Mayúsculas+S. F2 and
  // text that names no key come back unchanged.
  const Case cases[] = {
      {"PgDn", "Av Pág"}, {"PgUp", "Re Pág"},      {"Ctrl+Shift+S", "Control+Mayúsculas+S"},
      {"F2", "F2"},       {"Ctrl+O", "Control+O"}, {"no es tecla", "no es tecla"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::LocalKeyHint(QString::fromUtf8(c.hint)).toStdString(), c.shown) << c.hint;

  QMenuBar bar;
  platform::MenuBar menu(bar, platform::Resources::Global().Menu("GRIDMENU"), {}, {});
  ASSERT_NE(menu.Action(106), nullptr);
  // Only the hint after the tab is localized; the label keeps its ampersand.
  EXPECT_EQ(menu.Action(106)->text().toStdString(), "&Alejar\tAv Pág");
}
