/*
 * Routes each message either into one shared log or into a modal Qt box, asking IsTestMode anew on
 * each call. ReportLayerError goes through ShowMessage, so errors take the same route as ordinary
 * messages. The log and the test-mode setting are shared by all callers without a lock.
 */
#include "platform/MessageBox.h"

#include "platform/Codepage.h"
#include "platform/DialogScript.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QtGlobal>

#include <optional>

namespace platform {
namespace {

constexpr const char* kLayerErrorCaption = "Kurvato";

// An optional, because "set to false" must differ from "not set": false overrides the offscreen
// default.
std::optional<bool> testModeSetting;  // nullopt: follow the platform

std::vector<LoggedMessage>& Log() {
  static std::vector<LoggedMessage> log;
  return log;
}

}  // namespace

void SetTestMode(bool on) { testModeSetting = on; }
void ResetTestMode() { testModeSetting.reset(); }

bool IsTestMode() {
  if (DialogScript::Active() != nullptr) return true;
  if (testModeSetting) return *testModeSetting;
  return QGuiApplication::platformName() == QLatin1String("offscreen");
}

void ShowMessage(QWidget* owner, const std::string& caption, const std::string& text) {
  if (IsTestMode()) {
    MessageLog::Append({caption, text});
    return;
  }
  QMessageBox box(QMessageBox::NoIcon, FromCp1252(caption), FromCp1252(text), QMessageBox::Ok, owner);
  box.exec();
}

void ReportLayerError(QWidget* owner, const std::string& text) {
  qWarning("%s", text.c_str());
  if (DialogScript* script = DialogScript::Active()) script->Fail(text);
  // ShowMessage expects Windows-1252, while `text` is UTF-8; the warning above keeps the UTF-8
  // bytes.
  ShowMessage(owner, kLayerErrorCaption, Utf8ToCp1252(text));
}

const std::vector<LoggedMessage>& MessageLog::Entries() { return Log(); }

std::vector<LoggedMessage> MessageLog::Take() {
  std::vector<LoggedMessage> out;
  out.swap(Log());
  return out;
}

void MessageLog::Clear() { Log().clear(); }

void MessageLog::Append(LoggedMessage message) { Log().push_back(std::move(message)); }

}  // namespace platform
