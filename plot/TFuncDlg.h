// The "funciones del usuario" dialog (template FNLIB): enters, edits, copies
// and deletes the user-defined functions of a plot window's interpreter.
#pragma once

#include <functional>
#include <string>

#include "shell/TDlg.h"

class TInterpreter;

class TFuncDlg : public TDlg {
 public:
  // Control ids of the template.
  static constexpr int IdName = 211;
  static constexpr int IdDefinition1 = 212;  // + count - 1 for two and three arguments
  static constexpr int IdRadio1 = 251;       // + count - 1
  static constexpr int IdEnter = 91;
  static constexpr int IdList = 293;
  static constexpr int IdEdit = 51;
  static constexpr int IdDelete = 52;
  static constexpr int IdCopy = 95;
  static constexpr int MaxFieldChars = 255;

  // setModified marks the document changed (the window's SetModified);
  // showMessage shows message 400 + code (default: the standard message box).
  TFuncDlg(platform::Window* parent, TInterpreter& interp, std::function<void()> setModified,
           std::function<void(int)> showMessage = {}, DlgPosition* remembered = nullptr);

  void FillList();
  // -1 with no functions, 0 with one, else the selected row; with several
  // and none selected, message 15 and -2.
  int GetSelection();
  // Enters the fields as a function (or over the edited one); true when stored.
  bool EnterFunction();
  // The record being edited, -1 for none.
  int Target() const { return target_; }

 protected:
  void SetupWindow() override;
  bool CanClose() override;
  void Command(int id) override;

  void CmEnter();
  void CmEdit();
  void CmDelete();
  void CmCopy();
  void LoadSelected(bool replace);

 private:
  int CheckedCount() const;
  void ShowMessage(int code);

  TInterpreter& interp_;
  std::function<void()> setModified_;
  std::function<void(int)> showMessage_;
  int target_ = -1;
};
