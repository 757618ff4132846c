/*
 * Supplies the date and a counter of hundredths of a second, either live or pinned to values that
 * move only through Advance. Now and Hundredths look at the same pinned record, so both switch
 * together.
 */
#include "platform/Clock.h"

#include <QElapsedTimer>
#include <QLocale>
#include <optional>

#include "platform/Codepage.h"

namespace platform {
namespace {

constexpr int64_t kMillisecondsPerHundredth = 10;

struct PinnedTime {
  QDateTime now;
  int64_t hundredths = 0;
};

std::optional<PinnedTime>& Pinned() {
  static std::optional<PinnedTime> pinned;
  return pinned;
}

// Starts at the first use, so only differences between readings mean anything; changes to the
// system's clock do not affect it.
QElapsedTimer& Monotonic() {
  static QElapsedTimer timer = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return timer;
}

}  // namespace

QDateTime Clock::Now() { return Pinned() ? Pinned()->now : QDateTime::currentDateTime(); }

int64_t Clock::Hundredths() {
  if (Pinned()) return Pinned()->hundredths;
  return Monotonic().elapsed() / kMillisecondsPerHundredth;
}

void Clock::Pin(const QDateTime& now, int64_t hundredths) { Pinned() = PinnedTime{now, hundredths}; }

void Clock::Advance(int64_t hundredths) {
  if (!Pinned()) return;
  Pinned()->hundredths += hundredths;
  // Keeps both values in step: 150 hundredths move the date by 1500 ms.
  Pinned()->now = Pinned()->now.addMSecs(hundredths * kMillisecondsPerHundredth);
}

void Clock::Unpin() { Pinned().reset(); }

bool Clock::IsPinned() { return Pinned().has_value(); }

std::string Clock::LongDateText(const QDate& date) {
  // Fixed, so the text does not depend on the user's locale.
  const QLocale spanish(QLocale::Spanish, QLocale::Spain);
  return ToCp1252(spanish.toString(date, QLocale::LongFormat));
}

}  // namespace platform
