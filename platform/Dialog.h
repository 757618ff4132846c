// A dialog built from a named template of the resources.
//
// Life: the object is made by its caller; Execute() (modal) or Create()
// (modeless) builds the window from the template, lays the controls out in
// dialog units converted with the template font's metrics, runs
// SetupWindow() before the window shows, and binds every control by id.
// When the window goes (the dialog ended, or DestroyWindow()), Destroy() runs
// while the window still exists, then the window is deleted; the object
// stays and may be run again.
//
// Buttons: id 1 runs CmOk() (asks CanClose(), then ends with 1); id 2, Esc
// and the close box run CmCancel() (ends with 2 without asking); any other
// push button runs Command(id). Enter presses the push button that has the
// focus, else the template's default button (shown or hidden; nothing when
// it is disabled), else OK. Check boxes, radio buttons, edits, lists,
// combos and scroll bars report a user's change through Notify(). Setting a
// control from code does not notify.
//
// Texts are the system's Windows-1252 bytes. A call that names an id the
// template lacks, or a control of the wrong kind, throws ResourceError; the
// hooks run guarded, so such an error in a hook is reported and ends the
// dialog with kIdFailed instead of crashing.
//
// While a DialogScript is active (tests) Execute() enters no event loop: the
// script plays the user.
#pragma once

#include "platform/Resources.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QDialog;

namespace platform {

class DialogWindow;

enum class ControlEvent {
  Clicked,           // check box, radio button
  TextChanged,       // edit, editable combo
  SelectionChanged,  // list box, combo box
  DoubleClicked,     // list box row
  Scrolled,          // scroll bar position
};

class Dialog {
 public:
  static constexpr int kIdOk = 1;
  static constexpr int kIdCancel = 2;
  static constexpr int kIdYes = 6;
  static constexpr int kIdNo = 7;
  static constexpr int kIdFailed = -1;  // the dialog could not run (missing template, error in a hook)

  Dialog(QWidget* parent, std::string templateName);
  virtual ~Dialog();  // deletes the window without running Destroy()
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  // ---- life
  // Modal: returns the id of the button that ended the dialog, 2 for the
  // close box, or kIdFailed.
  int Execute();
  // Modeless: builds and shows the window; false when it cannot be built.
  bool Create();
  // The same, left hidden until Show(): for dialogs made ahead of their use.
  bool CreateHidden();
  bool IsCreated() const;
  bool IsModal() const { return modal_; }
  // Ends the dialog: a modal one returns `result` from Execute(); a
  // modeless one is destroyed (Destroy() runs). Safe inside any hook.
  void EndDialog(int result);
  // Destroys the window now without asking (Destroy() runs).
  void DestroyWindow();
  void Show();
  void Hide();
  void BringToFront();
  bool IsVisible() const;
  bool HasEnded() const { return ended_; }
  int Result() const { return result_; }

  const std::string& TemplateName() const { return templateName_; }
  QDialog* Widget() const;
  QWidget* Parent() const { return parent_; }

  // ---- placement: the frame's top-left corner in screen coordinates
  QPoint Position() const;
  void SetPosition(int x, int y);

  // ---- title and any control
  void SetCaption(const std::string& text);
  std::string Caption() const;
  bool HasControl(int id) const;
  void EnableControl(int id, bool enabled);
  bool IsControlEnabled(int id) const;
  void ShowControl(int id, bool visible);
  bool IsControlVisible(int id) const;
  void SetFocus(int id);
  // Statics, buttons, group boxes, check boxes, edits, combos (their text).
  void SetText(int id, const std::string& text);
  std::string GetText(int id) const;

  // ---- edits
  // At most `maxChars` characters: longer text is cut there.
  void SetTextLimit(int id, int maxChars);
  void SelectText(int id, int start = 0, int end = -1);  // -1: to the end

  // ---- check boxes and radio buttons: 1 checked, 0 clear
  void SetCheck(int id, int state);
  int GetCheck(int id) const;

  // ---- list boxes (rows carry a 64-bit value)
  int ListAdd(int id, const std::string& text, std::int64_t data = 0);  // returns the row
  void ListDelete(int id, int row);
  void ListClear(int id);
  int ListCount(int id) const;
  std::string ListText(int id, int row) const;
  void ListSetData(int id, int row, std::int64_t data);
  std::int64_t ListData(int id, int row) const;
  int ListSelIndex(int id) const;         // first selected row, or -1
  void ListSetSelIndex(int id, int row);  // -1 clears the selection
  std::vector<int> ListSelIndices(int id) const;
  void ListSetSel(int id, int row, bool selected);  // multiple-selection lists
  void ListSetTopIndex(int id, int row);
  // The width the rows may scroll to. Qt measures the rows itself, so this
  // only makes sure a horizontal scroll bar appears when they are wider.
  void ListSetHorizontalExtent(int id, int pixels);

  // ---- combo boxes
  int ComboAdd(int id, const std::string& text, std::int64_t data = 0);
  void ComboClear(int id);
  int ComboCount(int id) const;
  std::string ComboText(int id, int row) const;
  std::int64_t ComboData(int id, int row) const;
  int ComboSelIndex(int id) const;
  void ComboSetSelIndex(int id, int row);

  // ---- scroll bars (and sliders)
  void ScrollSetRange(int id, int min, int max);
  void ScrollSetPage(int id, int page);  // the thumb's size; positions end at max - page + 1
  void ScrollSetSteps(int id, int line, int page);
  void ScrollSetPosition(int id, int pos);
  int ScrollPosition(int id) const;
  int ScrollMin(int id) const;
  int ScrollMax(int id) const;  // the last position a user can reach

  // ---- acting as the user (tests and DialogScript). These notify as a
  // user's action would; Press/CloseBox go through CmOk/CmCancel/Command.
  // They return false when a user could not do it (no such control,
  // hidden or disabled).
  bool Press(int id);
  bool PressCloseBox();
  // Enter typed into control id, as a key press the control's window gets.
  bool PressEnter(int id);
  bool UserSetText(int id, const std::string& text);
  bool UserSetCheck(int id, int state);
  bool UserSelect(int id, const std::vector<int>& rows);  // list or combo (first row)
  bool UserScroll(int id, int pos);

  // The error that made the dialog end with kIdFailed, if any.
  const std::string& LastError() const { return lastError_; }

 protected:
  // Hooks.
  virtual void SetupWindow() {}
  virtual bool CanClose() { return true; }
  virtual void Destroy() {}
  virtual void CmOk();
  virtual void CmCancel();
  virtual void Command(int /*id*/) {}
  virtual void Notify(int /*id*/, ControlEvent /*event*/) {}

 private:
  friend class DialogWindow;
  struct Bound;

  bool Build();
  void BuildControl(const DialogControl& c, int group, double baseX, double baseY);
  void TearDown();
  void OnButton(int id);
  void OnEnter();
  void OnNotify(int id, ControlEvent event);
  void OnCloseRequest();
  bool Guard(const std::function<void()>& action);
  void Fail(const std::string& message);

  const Bound& Find(int id) const;
  QWidget* WidgetOf(int id) const;
  template <typename T>
  T* As(int id, const char* kindName) const;
  void CheckRadio(int id);

  QPointer<QWidget> parent_;
  std::string templateName_;
  QPointer<DialogWindow> window_;
  std::map<int, Bound> controls_;
  std::optional<QPoint> pendingPosition_;
  bool modal_ = false;
  bool ended_ = false;
  bool inExec_ = false;
  int result_ = kIdCancel;
  int quiet_ = 0;  // > 0 while code sets controls: no notifications
  std::string lastError_;
};

}  // namespace platform
