/*
 * Asks for a colour in three stages: a queued scripted answer is used first, then an active dialog
 * script refuses or fails the call, and only when neither exists does a real Qt dialog open. The
 * queue is one static object shared by all callers, so unused answers stay in it until they are
 * cleared.
 */
#include "platform/ColorDialog.h"

#include <QColorDialog>
#include <deque>

#include "platform/Codepage.h"
#include "platform/DialogScript.h"

namespace platform {
namespace {

std::deque<ColorDialog::Answer>& Answers() {
  static std::deque<ColorDialog::Answer> answers;
  return answers;
}

}  // namespace

std::optional<ColorRef> ColorDialog::Run(QWidget* parent, ColorRef initial, const std::string& title) {
  if (!Answers().empty()) {
    // The answer leaves the queue before it is called, so a callback that queues another answer or
    // runs this dialog again does not meet itself.
    const Answer answer = std::move(Answers().front());
    Answers().pop_front();
    return answer(initial);
  }
  if (DialogScript* script = DialogScript::Active()) {
    if (script->AnswersEveryDialog()) return std::nullopt;
    script->Fail("unexpected colour dialog \"" + title + "\"");
    return std::nullopt;
  }
  QColorDialog dialog(ToQColor(initial), parent);
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  if (!title.empty()) dialog.setWindowTitle(FromCp1252(title));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return FromQColor(dialog.selectedColor());
}

void ColorDialog::ScriptAnswer(std::optional<ColorRef> answer) {
  Answers().push_back([answer](ColorRef) { return answer; });
}

void ColorDialog::ScriptAnswer(Answer answer) { Answers().push_back(std::move(answer)); }

size_t ColorDialog::PendingAnswers() { return Answers().size(); }

void ColorDialog::ClearAnswers() { Answers().clear(); }

}  // namespace platform
