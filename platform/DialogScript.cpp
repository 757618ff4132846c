/*
 * Records the steps a test expects and plays them against the dialogs that open. The Step methods
 * only store labelled closures; nothing touches a dialog until RunModal() takes the front step and
 * runs its actions in order. RunModal() and AnswerFile() draw on the same queue, so steps must be
 * queued in the order the dialogs will open. Each mismatch goes through Fail(), after which the
 * dialog or file request is answered as cancelled.
 */
#include "platform/DialogScript.h"

#include "platform/Dialog.h"
#include "platform/FileDialog.h"

#include <QtGlobal>

#include <exception>

namespace platform {
namespace {

// The innermost living script. Each constructor saves the old value in previous_ and the
// destructor puts it back, so nested scripts must be destroyed in reverse order of creation.
DialogScript* activeScript = nullptr;

std::string IdText(int id) { return std::to_string(id); }

}  // namespace

// ----------------------------------------------------------------- steps

DialogScript::Step& DialogScript::Step::SetText(int id, std::string text) {
  // The label completes the messages of RunModal(), as in "cannot set the text of 5". The closure
  // keeps its own copy of the text because it runs long after this call has returned.
  actions.emplace_back("set the text of " + IdText(id),
                       [id, text](Dialog& d, std::string&) { return d.UserSetText(id, text); });
  return *this;
}

DialogScript::Step& DialogScript::Step::SetCheck(int id, int state) {
  actions.emplace_back("set check " + IdText(id),
                       [id, state](Dialog& d, std::string&) { return d.UserSetCheck(id, state); });
  return *this;
}

DialogScript::Step& DialogScript::Step::Select(int id, std::vector<int> rows) {
  actions.emplace_back("select in " + IdText(id),
                       [id, rows](Dialog& d, std::string&) { return d.UserSelect(id, rows); });
  return *this;
}

DialogScript::Step& DialogScript::Step::Scroll(int id, int position) {
  actions.emplace_back("scroll " + IdText(id),
                       [id, position](Dialog& d, std::string&) { return d.UserScroll(id, position); });
  return *this;
}

DialogScript::Step& DialogScript::Step::Press(int id) {
  actions.emplace_back("press button " + IdText(id), [id](Dialog& d, std::string&) { return d.Press(id); });
  return *this;
}

DialogScript::Step& DialogScript::Step::CloseBox() {
  actions.emplace_back("close the dialog", [](Dialog& d, std::string&) { return d.PressCloseBox(); });
  return *this;
}

DialogScript::Step& DialogScript::Step::ExpectText(int id, std::string text) {
  actions.emplace_back("check the text of " + IdText(id), [id, text](Dialog& d, std::string& why) {
    // GetText() throws for an id the template lacks, so a missing control is refused first, with
    // no reason beyond the label.
    if (!d.HasControl(id)) return false;
    const std::string actual = d.GetText(id);
    if (actual == text) return true;
    why = "text is \"" + actual + "\", expected \"" + text + "\"";
    return false;
  });
  return *this;
}

DialogScript::Step& DialogScript::Step::Do(std::function<void(Dialog&)> action) {
  // The callback returns nothing, so this action can fail only by throwing.
  actions.emplace_back("run a callback", [action = std::move(action)](Dialog& d, std::string&) {
    action(d);
    return true;
  });
  return *this;
}

// ---------------------------------------------------------------- script

DialogScript::DialogScript(FailureHandler onFailure) : onFailure_(std::move(onFailure)), previous_(activeScript) {
  activeScript = this;
}

DialogScript::~DialogScript() {
  // Fail() runs before the previous script is reinstated, so the handler still finds this one
  // active.
  if (!steps_.empty()) {
    const Step& next = steps_.front();
    Fail(std::to_string(steps_.size()) + " scripted step(s) not used; the next expects " +
         (next.kind == Step::Kind::Dialog ? "dialog " + next.templateName : std::string("a file dialog")));
  }
  activeScript = previous_;
}

DialogScript* DialogScript::Active() { return activeScript; }

DialogScript::Step& DialogScript::Expect(const std::string& templateName) {
  // A deque keeps references to its elements valid while others are appended, so the returned Step
  // can still be extended after later steps are queued, until its dialog opens.
  Step& step = steps_.emplace_back();
  step.kind = Step::Kind::Dialog;
  // RunModal() normalizes the dialog's name in the same way, so the two can be compared directly.
  step.templateName = NormalizeResourceName(templateName);
  return step;
}

void DialogScript::ExpectOpenFile(std::optional<std::string> path) {
  Step& step = steps_.emplace_back();
  step.kind = Step::Kind::OpenFile;
  step.path = std::move(path);
}

void DialogScript::ExpectSaveFile(std::optional<std::string> path) {
  Step& step = steps_.emplace_back();
  step.kind = Step::Kind::SaveFile;
  step.path = std::move(path);
}

void DialogScript::AnswerEveryDialog(int button) { answerButton_ = button; }

void DialogScript::Fail(const std::string& message) {
  const std::string text = "dialog script: " + message;
  // Stored before the handler is called, so the handler already finds the text in Failures().
  failures_.push_back(text);
  qWarning("%s", text.c_str());
  if (onFailure_) onFailure_(text);
}

void DialogScript::RunModal(Dialog& dialog) {
  const std::string name = NormalizeResourceName(dialog.TemplateName());
  opened_.push_back(name);
  // Sweep mode applies only once the queue is empty; steps still queued are matched as usual. The
  // result of Press() is ignored, since a missing button or a refused close is covered by
  // EndDialog().
  if (steps_.empty() && answerButton_) {
    dialog.Press(*answerButton_);
    if (!dialog.HasEnded()) dialog.EndDialog(Dialog::kIdCancel);
    return;
  }
  // A step that does not match stays queued. With A and B queued, opening B fails and leaves A in
  // front, so a later A still matches.
  if (steps_.empty() || steps_.front().kind != Step::Kind::Dialog || steps_.front().templateName != name) {
    const std::string expected = steps_.empty()                              ? std::string("nothing")
                                 : steps_.front().kind == Step::Kind::Dialog ? "dialog " + steps_.front().templateName
                                                                             : std::string("a file dialog");
    Fail("unexpected dialog " + name + " (expected " + expected + ")");
    dialog.EndDialog(Dialog::kIdCancel);
    return;
  }
  // Taken off the queue before its actions run: an action may open another modal dialog, which
  // re-enters RunModal() and must find the following step in front.
  const Step step = std::move(steps_.front());
  steps_.pop_front();
  for (const auto& [what, action] : step.actions) {
    // An action that ends the dialog must be the last one: after a successful Press(1), a further
    // SetText() is reported here instead of reaching an ended dialog.
    if (dialog.HasEnded()) {
      Fail("dialog " + name + " ended before the step \"" + what + "\"");
      return;
    }
    std::string why;
    bool ok = false;
    // An exception leaves ok false, and its text becomes the reason in the message.
    try {
      ok = action(dialog, why);
    } catch (const std::exception& e) {
      why = e.what();
    }
    if (!ok) {
      Fail("in dialog " + name + ", cannot " + what + (why.empty() ? std::string() : ": " + why));
      dialog.EndDialog(Dialog::kIdCancel);
      return;
    }
  }
  if (!dialog.HasEnded()) {
    Fail("dialog " + name + " is still open after its scripted steps");
    dialog.EndDialog(Dialog::kIdCancel);
  }
}

std::optional<std::string> DialogScript::AnswerFile(bool save, const FileDialogOptions& options) {
  // Recorded before any check, so a test can also inspect a request that is refused or cancelled.
  lastFileTitle_ = options.title;
  lastFileFilter_ = options.filter;
  const Step::Kind wanted = save ? Step::Kind::SaveFile : Step::Kind::OpenFile;
  if (steps_.empty() && answerButton_) return std::nullopt;
  if (steps_.empty() || steps_.front().kind != wanted) {
    Fail(std::string("unexpected ") + (save ? "save" : "open") + " file dialog \"" + options.title + "\"");
    return std::nullopt;
  }
  // Copied out because pop_front() destroys the step. An empty path is a scripted cancel; the
  // caller cannot tell it from the failure above, only Failures() can.
  std::optional<std::string> path = steps_.front().path;
  steps_.pop_front();
  return path;
}

}  // namespace platform
