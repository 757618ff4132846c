/*
 * Checks that the clock can be pinned and moved by hand, and that a long date is Spanish text in
 * Windows-1252.
 */
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Codepage.h"

using platform::Clock;

TEST(Clock, PinnedClockGivesFixedReadingsAndAdvances) {
  const QDateTime fixed(QDate(2026, 12, 12), QTime(18, 30, 0));
  Clock::Pin(fixed, 500);
  EXPECT_TRUE(Clock::IsPinned());
  EXPECT_EQ(Clock::Now(), fixed);
  EXPECT_EQ(Clock::Hundredths(), 500);
  Clock::Advance(150);
  EXPECT_EQ(Clock::Hundredths(), 650);
  // 150 hundredths are 1500 ms, so both readings move by the same time. The pin is shared static
  // state, so it is undone before the test ends.
  EXPECT_EQ(Clock::Now(), fixed.addMSecs(1500));
  Clock::Unpin();
  EXPECT_FALSE(Clock::IsPinned());
  const int64_t a = Clock::Hundredths();
  EXPECT_GE(Clock::Hundredths(), a) << "monotonic";
}

TEST(Clock, LongDateIsSpanishInWindows1252) {
  const std::string text = Clock::LongDateText(QDate(2026, 12, 12));
  EXPECT_EQ(platform::FromCp1252(text), QString::fromUtf8("sábado, 12 de diciembre de 2026"));
  EXPECT_NE(text.find('\xE1'), std::string::npos) << "á as one Windows-1252 byte";
}
