/*
 * Finds the Qt line edit behind a dialog control by briefly writing a marker into the control and
 * searching the window's edits for it, so that a password can be read from the widget itself.
 */
#include "shell/PasswordField.h"

#include "platform/Dialog.h"

#include <QDialog>
#include <QLineEdit>

namespace {
// A text no one types: it marks the edit while we look for its widget.
constexpr char kMarker[] = "\x01kv-edit-marker\x02";
}  // namespace

QLineEdit* FindEditControl(platform::Dialog& dialog, int id) {
  QDialog* window = dialog.Widget();
  if (window == nullptr || !dialog.HasControl(id)) return nullptr;
  const std::string saved = dialog.GetText(id);
  dialog.SetText(id, kMarker);
  QLineEdit* found = nullptr;
  const QString marker = QString::fromLatin1(kMarker);
  for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
    if (edit->text() == marker) {
      found = edit;
      break;
    }
  }
  // Runs when no edit was found too, so a control of another type gets its text back.
  dialog.SetText(id, saved);
  return found;
}

QString PasswordText(QLineEdit* edit) { return edit != nullptr ? edit->text() : QString(); }

void ClearPassword(QLineEdit* edit) {
  if (edit != nullptr) edit->clear();
}
