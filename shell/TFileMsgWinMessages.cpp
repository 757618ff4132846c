// Messages of the document frame: question dialogs, messages by string id,
// the about box, the title prompts of long computations and the print
// placement command.
#include "shell/TFileMsgWin.h"

#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "shell/TMsgDlg.h"
#include "shell/TPrnSpecsDlg.h"

namespace {

// Message codes are offsets from this base: code 5 loads string 405.
constexpr int kMessageBase = 400;
constexpr int kPromptBase = 600;
constexpr char kDefaultCaption[] = "?";
constexpr char kLineBreak[] = "\r\n";

constexpr int kStrAboutCaption = 298;  // "acerca de Kurvato"
constexpr int kStrAboutSystem = 300;
constexpr int kStrAboutCompiled = 1440;  // "versión compilado"
constexpr int kStrAboutMonth = 1450;     // "octubre"
constexpr char kAboutDay[] = " 13 ";
constexpr char kAboutYear[] = " 2009";
constexpr int kStrAboutFirst = 301;
constexpr int kStrAboutLast = 308;
constexpr int kStrAboutGroupEnd1 = 303;  // a blank line after these two
constexpr int kStrAboutGroupEnd2 = 307;
constexpr int kStrAboutExtraFirst = 310;
constexpr int kStrAboutExtraLast = 319;
constexpr int kStrAboutThanks = 309;
constexpr char kAboutVersionOpen[] = " [v 1.";
constexpr char kAboutVersionClose[] = "]";

// Kinds other than 0 and 1 get the three-button template.
const char* TemplateForKind(int kind) {
  switch (kind) {
    case 0: return "OKMBOX";
    case 1: return "YNMBOX";
    default: return "YNCMBOX";
  }
}

std::string Cut(std::string text, size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

}  // namespace

int TFileMsgWin::MessageDialog(const std::string& caption, const std::string& text, int kind) {
  TMsgDlg dialog(this, TemplateForKind(kind), caption, text);
  const int result = dialog.Execute();
  // A dialog that could not run counts as cancelled, so callers need no separate case for failure.
  return result == platform::Dialog::kIdFailed ? platform::Dialog::kIdCancel : result;
}

void TFileMsgWin::MessageById(int code, const std::string& caption) {
  const std::string text = Cut(platform::LoadString(kMessageBase + code), kMessageTextLimit);
  // An empty caption is replaced by the default one.
  platform::ShowMessage(Widget(), caption.empty() ? std::string(kDefaultCaption) : caption, text);
}

void TFileMsgWin::AboutBox() {
  // The flag is raised only around ShowMessage below, so a second request while the box is up
  // returns at once.
  if (AboutShowing()) return;
  auto S = [](int id) { return platform::LoadString(id); };
  std::string text = S(kStrAboutSystem);
  text += kLineBreak + S(kStrAboutCompiled) + kAboutDay + S(kStrAboutMonth) + kAboutYear;
  // One operand has to be a std::string, since two character arrays cannot be added.
  text += std::string(kLineBreak) + kLineBreak;
  for (int id = kStrAboutFirst; id <= kStrAboutLast; ++id) {
    text += S(id) + kLineBreak;
    // The breaks after 303 and 307 split the lines into the groups 301 to 303, 304 to 307, and 308
    // alone.
    if (id == kStrAboutGroupEnd1 || id == kStrAboutGroupEnd2) text += kLineBreak;
  }
  text += kLineBreak;
  for (int id = kStrAboutExtraFirst; id < kStrAboutExtraLast; ++id) {
    const std::string line = S(id);
    // The first empty string ends the optional lines, so a gap in the table hides the ones after
    // it.
    if (line.empty()) break;
    text += line + kLineBreak;
  }
  text += kLineBreak + S(kStrAboutThanks);
  // A document version of 7 puts " [v 1.7]" after the caption.
  const std::string caption = S(kStrAboutCaption) + kAboutVersionOpen + std::to_string(Document().Version()) + kAboutVersionClose;

  SetAboutShowing(true);
  platform::ShowMessage(Widget(), caption, Cut(text, kAboutTextLimit));
  SetAboutShowing(false);
}

// Kind 3 shows string 603 as the window title.
void TFileMsgWin::ShowAnimationPrompt(int kind) { SetTitle(platform::LoadString(kPromptBase + kind)); }

void TFileMsgWin::CmPrintOffset() {
  // The record is copied before the dialog gets the live one, so any result but OK can put the old
  // values back.
  const PrintSpecRec kept = Print().PrintSpec();
  // The print kind picks the template: kind 2 opens "PRNSPX2".
  TPrnSpecsDlg dialog(this, "PRNSPX" + std::to_string(Print().PrintKind()), Print().PrintSpec());
  if (dialog.Execute() != platform::Dialog::kIdOk) {
    Print().PrintSpec() = kept;
    return;
  }
  // Confirming marks the document only if format changes are set to count as modifications.
  if (Print().FormatMarksModified()) Document().SetModified(true);
}

bool TFileMsgWin::PrinterReady(platform::PrinterChoice choice) {
  // Only a missing printer is reported here; any other choice that is not Ready returns false
  // without a message.
  if (choice == platform::PrinterChoice::None) MessageById(kMsgCannotPrint);
  return choice == platform::PrinterChoice::Ready;
}
