/*
 * Ties a text window to its owner's document: hiding it or opening a file into it marks that
 * document modified, and its caption follows the owner's file name.
 */
#include "shell/TNoteWin.h"

#include "platform/Resources.h"

namespace {

constexpr const char* kMenuName = "NOTEMENU";

}  // namespace

TNoteWin::TNoteWin(TFileMsgWin* owner, const std::string& title, const std::string& fileName, const std::string& text,
                   int fontSlot)
    : TTextWin(owner, title, fileName, text, fontSlot), owner_(owner) {
  AssignMenu(kMenuName);
  LoadAccelerators(kMenuName);
}

// The buffer is emptied before ShowText, which displays it.
void TNoteWin::Clear() {
  TextBuf().clear();
  ShowText();
  SetCaption();
}

void TNoteWin::SetCaption() {
  // Without an owner the brackets stay empty.
  const std::string name = owner_ != nullptr ? owner_->FileNamePart() : std::string();
  SetTitle(platform::LoadString(kStrNotebook) + " [" + name + "]");
}

void TNoteWin::HideWindow() {
  TTextWin::HideWindow();
  if (owner_ != nullptr) owner_->Document().SetModified(true);
}

std::uint16_t TNoteWin::OpenDocument() {
  const std::uint16_t code = TTextWin::OpenDocument();
  // The notebook's text now differs from what the document holds.
  if (code == 0 && owner_ != nullptr) owner_->Document().SetModified(true);
  return code;
}
