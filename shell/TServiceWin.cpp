#include "shell/TServiceWin.h"

#include "platform/MessageBox.h"
#include "platform/Resources.h"

namespace {

constexpr int kStrHelpCaption = 297;  // "ayuda kurvato"

}  // namespace

TServiceWin::TServiceWin(platform::Window* parent) : TFileMsgWin(parent, kTitle) {}

void TServiceWin::ShowHelpResource(const std::string& name, const std::string& search) {
  const QString* text = platform::Resources::Global().FindText(name);
  if (text == nullptr) {
    MessageById(kMsgCannotOpen);
    return;
  }
  // Until the text window exists, the help text comes in a message box.
  QWidget* owner = Parent() != nullptr ? Parent()->Widget() : Widget();
  platform::ShowMessage(owner, platform::LoadString(kStrHelpCaption), platform::Resources::Global().TextBytes(name));
}
