// The program's one source of the date, the time of day and elapsed time.
// Tests pin it so exports and tables that print a date are reproducible.
#pragma once

#include <QDateTime>
#include <cstdint>
#include <string>

namespace platform {

class Clock {
 public:
  // Local date and time.
  static QDateTime Now();
  // Monotonic time in hundredths of a second (from an arbitrary origin).
  static int64_t Hundredths();

  // Fixes Now() and Hundredths() until Unpin.
  static void Pin(const QDateTime& now, int64_t hundredths = 0);
  // Moves a pinned clock forward (both readings); no effect when not pinned.
  static void Advance(int64_t hundredths);
  static void Unpin();
  static bool IsPinned();

  // The long Spanish date ("sábado, 12 de diciembre de 2026") as Windows-1252 bytes.
  static std::string LongDateText(const QDate& date);
};

}  // namespace platform
