// The application's standard message box, and the message log that replaces
// it in tests.
//
// In test mode nothing is shown: each message is appended to the log
// (caption and text as the system's Windows-1252 bytes), which tests read and
// clear. Test mode is on while a DialogScript is active; otherwise
// SetTestMode() decides, and until it is called (or after ResetTestMode())
// test mode is on exactly when Qt runs on the "offscreen" platform, where
// no user could answer.
#pragma once

#include <string>
#include <vector>

class QWidget;

namespace platform {

struct LoggedMessage {
  std::string caption;
  std::string text;
  bool operator==(const LoggedMessage&) const = default;
};

void SetTestMode(bool on);
void ResetTestMode();
bool IsTestMode();

// A message with an OK button, owned by `owner` (may be null).
void ShowMessage(QWidget* owner, const std::string& caption, const std::string& text);

// An error of the layer itself (a missing resource, a failing dialog):
// shown as a message captioned "Kurvato", logged as a warning, and reported
// to an active DialogScript as a failure.
void ReportLayerError(QWidget* owner, const std::string& text);

class MessageLog {
 public:
  static const std::vector<LoggedMessage>& Entries();
  static std::vector<LoggedMessage> Take();  // returns the entries and clears the log
  static void Clear();
  static void Append(LoggedMessage message);
};

}  // namespace platform
