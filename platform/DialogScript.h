// Scripted answers to modal dialogs, for tests only.
//
// While a DialogScript object lives it is active: every modal Dialog that
// opens takes the next step of the queue instead of entering an event loop.
// The step must name the dialog's template; its actions then run in order
// on the live dialog (set controls, press buttons, call a callback). Pressing
// OK goes through CanClose as a user's press does, so a refusal keeps the
// dialog open and the next action may press another button. File dialogs
// take their own steps (a preset path, or cancel).
//
// Anything unexpected (a dialog the queue does not name, an action a user
// could not do, a dialog still open after its actions, steps left over when
// the script ends) is a failure: reported to the failure handler (tests pass
// one that fails the test) and kept in Failures(); the dialog then ends with
// 2 instead of hanging.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Dialog;

struct FileDialogOptions;

class DialogScript {
 public:
  using FailureHandler = std::function<void(const std::string&)>;

  class Step {
   public:
    Step& SetText(int id, std::string text);      // an edit or an editable combo, as typed
    Step& SetCheck(int id, int state);            // check box or radio button
    Step& Select(int id, std::vector<int> rows);  // list box rows (combo: the first row)
    Step& Scroll(int id, int position);
    Step& Press(int id);
    Step& CloseBox();
    Step& ExpectText(int id, std::string text);     // a control's text must be this
    Step& Do(std::function<void(Dialog&)> action);  // anything else on the live dialog

   private:
    friend class DialogScript;
    enum class Kind { Dialog, OpenFile, SaveFile };
    Kind kind = Kind::Dialog;
    std::string templateName;
    std::optional<std::string> path;  // file steps: the answer (none = cancel)
    std::vector<std::pair<std::string, std::function<bool(Dialog&, std::string&)>>> actions;
  };

  explicit DialogScript(FailureHandler onFailure = {});
  ~DialogScript();  // steps left over are a failure
  DialogScript(const DialogScript&) = delete;
  DialogScript& operator=(const DialogScript&) = delete;

  // The next modal dialog must be of this template.
  Step& Expect(const std::string& templateName);
  // The next file dialog must be an open (save) dialog; nullopt cancels.
  void ExpectOpenFile(std::optional<std::string> path);
  void ExpectSaveFile(std::optional<std::string> path);

  // Sweep mode, for tests that send every command of a window: once the
  // queue is empty, every modal dialog is answered by pressing `button`
  // (ended with cancel if it stays open), and every file, colour and font
  // dialog is cancelled, instead of failing. Layer errors still fail.
  void AnswerEveryDialog(int button);
  bool AnswersEveryDialog() const { return answerButton_.has_value(); }

  bool Done() const { return steps_.empty(); }
  std::size_t Remaining() const { return steps_.size(); }
  const std::vector<std::string>& Failures() const { return failures_; }
  // The templates of the dialogs that opened, in order.
  const std::vector<std::string>& Opened() const { return opened_; }
  // The last file dialog's request (title, filter, default extension...).
  const std::optional<std::string>& LastFileTitle() const { return lastFileTitle_; }
  const std::optional<std::string>& LastFileFilter() const { return lastFileFilter_; }

  static DialogScript* Active();
  void Fail(const std::string& message);

  // Used by Dialog and the file dialogs.
  void RunModal(Dialog& dialog);
  std::optional<std::string> AnswerFile(bool save, const FileDialogOptions& options);

 private:
  FailureHandler onFailure_;
  std::deque<Step> steps_;
  std::vector<std::string> failures_;
  std::vector<std::string> opened_;
  std::optional<std::string> lastFileTitle_;
  std::optional<std::string> lastFileFilter_;
  DialogScript* previous_ = nullptr;
  std::optional<int> answerButton_;
};

}  // namespace platform
