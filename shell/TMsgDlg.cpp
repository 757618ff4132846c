/*
 * Shows a caption and a message, and ends with the answer of the yes or no button pressed; other
 * command ids do nothing in Command.
 */
#include "shell/TMsgDlg.h"

#include "shell/GenericDialogIds.h"

TMsgDlg::TMsgDlg(platform::Window* parent, std::string templateName, std::string caption, std::string message)
    : TDlg(parent, std::move(templateName)), caption_(std::move(caption)), message_(std::move(message)) {}

void TMsgDlg::SetupWindow() {
  TDlg::SetupWindow();
  SetCaption(caption_);
  SetText(kIdPrompt1, message_);
}

void TMsgDlg::Command(int id) {
  if (id == kIdYesButton)
    EndDialog(kIdYes);
  else if (id == kIdNoButton)
    EndDialog(kIdNo);
}
