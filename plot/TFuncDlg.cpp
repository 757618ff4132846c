/*
 * Maintains the interpreter's user functions of one to three arguments, with a definition field
 * and a radio button for each argument count. List rows follow userFunctions in order, so a row
 * number is also an index into it, and the list must be refilled after each change. An edit takes
 * two steps joined by target_: LoadSelected notes the row to replace, and EnterFunction hands it
 * to the interpreter, with -1 meaning no row.
 */
#include "plot/TFuncDlg.h"

#include <algorithm>

#include "math/TInterpreter.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"

#include <QDialog>

namespace {

constexpr char FnLibTemplate[] = "FNLIB";
constexpr int MessageBase = 400;
constexpr int SelectSomething = 15;  // "seleccione algo"
// AddUserFunction packs two numbers into one result: 1012 means fault class 1 and message 12.
constexpr int FaultDivisor = 1000;
constexpr int NameFaultClass = 1;
// Differs from the -1 of an empty list in that the user has already been told; callers treat both
// as nothing to do.
constexpr int NoSelection = -2;
constexpr char MessageCaption[] = "?";
const char* const ArgumentLists[] = {"(X) = ", "(X,Y) = ", "(X,Y,Z) = "};

// Changes only a to z, independent of the locale; all other bytes stay as they are.
std::string UpperAscii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

}  // namespace

TFuncDlg::TFuncDlg(platform::Window* parent, TInterpreter& interp, std::function<void()> setModified,
                   std::function<void(int)> showMessage, DlgPosition* remembered)
    : TDlg(parent, FnLibTemplate, remembered),
      interp_(interp),
      setModified_(std::move(setModified)),
      showMessage_(std::move(showMessage)) {}

void TFuncDlg::SetupWindow() {
  TDlg::SetupWindow();
  SetTextLimit(IdName, MaxFieldChars);
  for (int k = 0; k < UserFnRec::MaxArgs; ++k) SetTextLimit(IdDefinition1 + k, MaxFieldChars);
  FillList();
  SetCheck(IdRadio1, 1);
  SetCheck(IdRadio1 + 1, 0);
  SetCheck(IdRadio1 + 2, 0);
  target_ = -1;
}

void TFuncDlg::FillList() {
  ListClear(IdList);
  for (const UserFnRec& f : interp_.userFunctions) {
    // Keeps the index into ArgumentLists within its three entries even if a record carries another
    // count.
    const int args = std::clamp<int>(f.argCount, 1, UserFnRec::MaxArgs);
    ListAdd(IdList, f.name + ArgumentLists[args - 1] + f.definition);
  }
}

// A list of one row needs no highlighted line; its row 0 is taken.
int TFuncDlg::GetSelection() {
  const int rows = ListCount(IdList);
  if (rows == 0) return -1;
  if (rows == 1) return 0;
  const int row = ListSelIndex(IdList);
  if (row >= 0) return row;
  ShowMessage(SelectSomething);
  return NoSelection;
}

int TFuncDlg::CheckedCount() const {
  if (GetCheck(IdRadio1 + 1) != 0) return 2;
  if (GetCheck(IdRadio1 + 2) != 0) return 3;
  return 1;
}

bool TFuncDlg::EnterFunction() {
  const int count = CheckedCount();
  // The definition is read from the field of the checked count: with two arguments, the second
  // field. Text in the other fields is ignored.
  const int definitionField = IdDefinition1 + count - 1;
  const std::string name = UpperAscii(GetText(IdName).substr(0, MaxFieldChars));
  const std::string definition = UpperAscii(GetText(definitionField).substr(0, MaxFieldChars));
  const int r = interp_.AddUserFunction(name, definition, static_cast<std::int16_t>(count), target_);
  // Success clears the fields and target_, so the next entry does not replace the same record
  // again. A failure keeps both, and the user can correct the text and retry.
  if (r % FaultDivisor == 0) {
    FillList();
    SetText(IdName, "");
    SetText(definitionField, "");
    if (setModified_) setModified_();
    SetFocus(IdName);
    target_ = -1;
    return true;
  }
  ShowMessage(r % FaultDivisor);
  // Class 1 points to the name, any other class to the definition, so 2012 selects the definition
  // field.
  const int faulty = r / FaultDivisor == NameFaultClass ? IdName : definitionField;
  SelectText(faulty);
  SetFocus(faulty);
  return false;
}

bool TFuncDlg::CanClose() {
  EnterFunction();
  return true;
}

void TFuncDlg::Command(int id) {
  switch (id) {
    case IdEnter: CmEnter(); break;
    case IdEdit: CmEdit(); break;
    case IdDelete: CmDelete(); break;
    case IdCopy: CmCopy(); break;
    default: break;
  }
}

void TFuncDlg::CmEnter() { EnterFunction(); }

void TFuncDlg::CmEdit() { LoadSelected(true); }

void TFuncDlg::CmCopy() { LoadSelected(false); }

void TFuncDlg::LoadSelected(bool replace) {
  const int row = GetSelection();
  // Covers both negative answers of GetSelection as well as a row beyond the functions.
  if (row < 0 || static_cast<std::size_t>(row) >= interp_.userFunctions.size()) return;
  const UserFnRec& f = interp_.userFunctions[static_cast<std::size_t>(row)];
  const int args = std::clamp<int>(f.argCount, 1, UserFnRec::MaxArgs);
  SetText(IdName, f.name);
  SetText(IdDefinition1 + args - 1, f.definition);
  for (int k = 0; k < UserFnRec::MaxArgs; ++k) SetCheck(IdRadio1 + k, k == args - 1 ? 1 : 0);
  if (replace) target_ = row;
}

// After the erase, target_ must still name the same function: when row 3 is being edited and row 1
// is deleted, it becomes 2; deleting row 3 itself resets it to -1.
void TFuncDlg::CmDelete() {
  const int row = GetSelection();
  if (row < 0 || static_cast<std::size_t>(row) >= interp_.userFunctions.size()) return;
  interp_.userFunctions.erase(interp_.userFunctions.begin() + row);
  interp_.RegisterXYZNames();
  // The edited record may have gone or moved up.
  if (target_ == row)
    target_ = -1;
  else if (target_ > row)
    --target_;
  FillList();
  SetFocus(IdName);
  // A deletion changes the document as an entry does.
  if (setModified_) setModified_();
}

// The callback, when given, receives the bare code. Otherwise the text is loaded from the
// resources at 400 plus the code, so code 15 reads string 415.
void TFuncDlg::ShowMessage(int code) {
  if (showMessage_) {
    showMessage_(code);
    return;
  }
  platform::ShowMessage(Widget(), MessageCaption, platform::LoadString(MessageBase + code));
}
