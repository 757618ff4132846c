/*
 * Tests the rules kept by the small value classes behind a document window: number format,
 * document version, mouse mode, print batch, print kind and lock. The tests call a setter or
 * converter and read the outcome back through the getters, and objects are built inside the test
 * that uses them, so the order of tests does not matter. A refused value is judged by the state it
 * leaves: the last accepted value must still be there. Out-of-range format values, in contrast,
 * are adjusted, not refused.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/DocumentLock.h"
#include "shell/DocumentState.h"
#include "shell/MouseMode.h"
#include "shell/NumberFormatSettings.h"
#include "shell/PasswordDigest.h"
#include "shell/PrintBatch.h"
#include "shell/PrintSettings.h"
#include "shell/TFileMsgWin.h"

TEST(NumberFormatSettings, DecimalsAndWidthStayConsistent) {
  struct Case {
    const char* what;
    int decimals, width;
    int wantDecimals, wantWidth;
  } cases[] = {
      {"kept as given", 3, 9, 3, 9},
      {"width raised to hold the decimals", 8, 3, 8, 10},
      {"no decimals: two characters", 0, 1, 0, 2},
      {"negative decimals taken as none", -4, 6, 0, 6},
      {"decimals beyond the formatter", 99, 7, FormatLdMaxDecimals, FormatLdMaxDecimals + 2},
      {"negative width raised", 2, -12, 2, 4},
      {"width beyond the widest field", 5, 40000, 5, kMaxFieldWidth},
  };
  // A width must leave two characters beyond the decimals: 8 decimals in width 3 become width 8 +
  // 2 = 10. The decimals are brought into range first, so 99 gives the formatter's limit plus 2,
  // not 101.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NumberFormatSettings f;
    f.SetDecimalsAndWidth(c.decimals, c.width);
    EXPECT_EQ(f.Decimals(), c.wantDecimals);
    EXPECT_EQ(f.FieldWidth(), c.wantWidth);
  }
}

TEST(NumberFormatSettings, OneSetterKeepsTheOther) {
  NumberFormatSettings f;
  EXPECT_EQ(f.Decimals(), 5);
  EXPECT_EQ(f.FieldWidth(), 7);
  f.SetDecimals(9);  // 7 no longer holds nine decimals
  EXPECT_EQ(f.FieldWidth(), 11);
  f.SetDecimals(2);  // a wide field stays wide
  EXPECT_EQ(f.FieldWidth(), 11);
  // The width gives way here, not the decimals: 1 is raised to 2 + 2 = 4 for the two decimals in
  // force.
  f.SetFieldWidth(1);
  EXPECT_EQ(f.FieldWidth(), 4);
  EXPECT_EQ(f.Decimals(), 2);
}

TEST(DocumentState, VersionBelowTheFirstIsRefused) {
  DocumentState d("sinnombre1.kv2");
  EXPECT_EQ(d.FileName(), "sinnombre1.kv2");
  EXPECT_FALSE(d.Named());
  EXPECT_EQ(d.Version(), DocumentState::kInitialVersion);
  EXPECT_TRUE(d.SetVersion(25));
  for (int bad : {0, -1}) {
    EXPECT_FALSE(d.SetVersion(bad)) << bad;
    EXPECT_EQ(d.Version(), 25) << bad;
  }
}

TEST(MouseMode, OnlyTheMenusCodesAreModes) {
  // Walks all 16-bit codes, so a hole in the menu range or a stray code outside it fails. Code 0
  // is the one mode outside the range.
  for (int code = 0; code <= 0xFFFF; ++code) {
    const std::optional<MouseMode> mode = MouseModeFromCode(static_cast<std::uint16_t>(code));
    const bool known = code == 0 || (code >= kCmMouseModeFirst && code <= kCmMouseModeLast);
    // ASSERT, because *mode below would read an empty optional if a known code were not found.
    ASSERT_EQ(mode.has_value(), known) << code;
    if (known) {
      EXPECT_EQ(MouseModeCode(*mode), code);
      EXPECT_EQ(MouseModeCommand(*mode), code);
    }
  }
  // The codes documents and settings files hold.
  EXPECT_EQ(MouseModeCode(MouseMode::Zoom), 121);
  EXPECT_EQ(MouseModeCode(MouseMode::Text), 123);
  EXPECT_EQ(MouseModeCode(MouseMode::Coordinates), 125);
  EXPECT_EQ(MouseModeCode(MouseMode::PolynomialEdit), 126);
  EXPECT_EQ(MouseModeCode(MouseMode::Cursor), 128);
  EXPECT_EQ(MouseModeCode(MouseMode::EvaluatedText), 129);
}

TEST(PrintBatch, HoldsAtMostTwelveDocumentsAndNeverNone) {
  PrintBatch b;
  EXPECT_FALSE(b.Active());
  EXPECT_EQ(b.Count(), 1);
  EXPECT_FALSE(b.Start({}));
  EXPECT_FALSE(b.Active());
  std::vector<std::string> paths;
  for (int k = 0; k < 15; ++k) paths.push_back("/d/" + std::to_string(k) + ".kv2");
  EXPECT_TRUE(b.Start(paths));
  // Paths 0 to 14 go in and the first twelve stay, so the last one kept is number 11. The surplus
  // is dropped without making Start fail.
  EXPECT_EQ(b.Count(), 12);
  EXPECT_EQ(b.Paths().back(), "/d/11.kv2");
  b.Clear();
  EXPECT_FALSE(b.Active());
  EXPECT_EQ(b.Count(), 1);
}

TEST(PrintSettings, OnlyKindsWithALayoutTemplate) {
  PrintSettings p;
  EXPECT_EQ(p.PrintKind(), 1);
  EXPECT_TRUE(p.FormatMarksModified());
  EXPECT_TRUE(p.SetPrintKind(0));
  EXPECT_TRUE(p.SetPrintKind(PrintSettings::kLastPrintKind));
  for (int bad : {-1, 3}) {
    EXPECT_FALSE(p.SetPrintKind(static_cast<std::int16_t>(bad))) << bad;
    EXPECT_EQ(p.PrintKind(), PrintSettings::kLastPrintKind) << bad;
  }
}

TEST(DocumentLock, GuardsOnlyWhileLockedAndAsked) {
  DocumentLock lock;
  EXPECT_FALSE(lock.Guards(kLockSave));
  // A new lock starts unlocked, so the flag alone guards nothing. Guards needs both the flag of
  // the operation asked about and a locked session.
  lock.SetLockFlags(kLockSave);
  EXPECT_FALSE(lock.Guards(kLockSave));  // unlocked in this session
  lock.SetUnlocked(false);
  EXPECT_TRUE(lock.Guards(kLockSave));
  EXPECT_FALSE(lock.Guards(kLockInventory));  // another operation
  lock.SetLockFlags(0);
  EXPECT_FALSE(lock.Guards(kLockSave));
}

TEST(DocumentLock, ResetDropsEverything) {
  DocumentLock lock;
  // Flags, lock state and block all get non-default values first, otherwise a Reset that forgot
  // one of them would pass. Reset ends unlocked, as a new lock begins.
  lock.SetLockFlags(kLockSave | kLockNotebook);
  lock.SetUnlocked(false);
  lock.SetBlock(LockBlock{MakePasswordDigest(QStringLiteral("clave")), "Ana", "hoy", "a@b.c", "web"});
  EXPECT_EQ(lock.AuthorName(), "Ana");
  EXPECT_EQ(lock.Block().authorWeb, "web");
  lock.Reset();
  EXPECT_EQ(lock.LockFlags(), 0);
  EXPECT_TRUE(lock.Unlocked());
  EXPECT_EQ(lock.Block(), LockBlock{});
}
