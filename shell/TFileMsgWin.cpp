#include "shell/TFileMsgWin.h"

#include "math/NumberFormat.h"
#include "math/Random.h"
#include "platform/Application.h"
#include "platform/Codepage.h"
#include "platform/Dialog.h"
#include "platform/FileRead.h"
#include "platform/Resources.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>

#include <exception>
#include <filesystem>

namespace {

constexpr int kStrSaveChanges = 1;  // "guardar cambios en "
constexpr int kStrCaution = 2;      // "cuidado!"
constexpr int kStrOverwrite = 13;   // "sobreescribir este archivo?"
constexpr int kStrIconName = 999;
constexpr int kYesNoCancel = 2;
constexpr int kPlacementSpreadX = 80;
constexpr int kPlacementSpreadY = 30;
constexpr char kLockedMark[] = "+";

}  // namespace

KV_DEFINE_COMMANDS(TFileMsgWin) = {
    {kCmOpen, &TFileMsgWin::CmOpen},
    {kCmSave, &TFileMsgWin::CmSave, &TFileMsgWin::CeSave},
    {kCmSaveAs, &TFileMsgWin::CmSaveAs, &TFileMsgWin::CeSaveAs},
    {kCmPrintOffset, &TFileMsgWin::CmPrintOffset},
    {kCmClose, &TFileMsgWin::CmClose},
    {kCmCloseDocument, &TFileMsgWin::CmCloseDocument},
    {kCmSetPassword, &TFileMsgWin::CmSetPassword},
    {kCmAuthor, &TFileMsgWin::CmAuthor, &TFileMsgWin::CeAuthor},
};

TFileMsgWin::TFileMsgWin(platform::Window* parent, const std::string& title)
    : platform::FrameWindow(parent, title), parentWin_(parent) {
  // The title its creator gave ("sinnombre1.kv2") names the document until
  // it has a path: captions, questions and the save dialog show it.
  Document().SetFileName(title);
  ComputeScreenMetrics();
  ComputeDefaultPlacement();
  ResetLock();
  SetHidden(false);
}

TFileMsgWin::~TFileMsgWin() = default;

void TFileMsgWin::ComputeScreenMetrics() {
  screenW_ = platform::Application::ScreenWidth();
  screenH_ = platform::Application::ScreenHeight();
  const QStyle* style = QApplication::style();
  const int caption = style != nullptr ? style->pixelMetric(QStyle::PM_TitleBarHeight) : 0;
  const int menuMargin = style != nullptr ? style->pixelMetric(QStyle::PM_MenuBarVMargin) : 0;
  const int menu = QFontMetrics(QApplication::font()).height() + 2 * menuMargin;
  captionMenuH_ = caption + menu;
}

void TFileMsgWin::ComputeDefaultPlacement() {
  // y is drawn before x: seeded runs place windows the same way.
  Placement().y = CaptionMenuH() + NextRandom() % kPlacementSpreadY;
  Placement().x = NextRandom() % kPlacementSpreadX;
  Placement().width = HalfScreenW();
  Placement().height = HalfScreenW();
  Placement().zoomed = 0;
}

void TFileMsgWin::SetupWindow() {
  platform::FrameWindow::SetupWindow();
  iconName_ = platform::LoadString(kStrIconName);
  SetIcon(IconName());
}

void TFileMsgWin::Destroy() {
  TextBuf().clear();
  lock_.SetBlock({});  // the digest wiped, the author cleared
  AbortStream();
  if (parentWin_ && !parentWin_->IsDestroyed()) parentWin_->Activate();
  platform::FrameWindow::Destroy();
}

bool TFileMsgWin::CanClose() { return CanCloseDocument(); }

// ------------------------------------------------------------ caption

std::string TFileMsgWin::FileNamePart() const {
  return platform::Utf8ToCp1252(std::filesystem::path(Document().FileName()).filename().string());
}

void TFileMsgWin::SetCaption(bool busy, std::string_view extra) {
  std::string caption;
  if (busy) {
    caption = platform::LoadString(kStrSaveChanges) + " " + FileNamePart();
  } else {
    caption = FileNamePart();
    caption += extra;
    if (Lock().LockFlags() != 0) caption += kLockedMark;
  }
  SetTitle(caption);
}

// ------------------------------------------------------------ saving

bool TFileMsgWin::ConfirmOverwrite(const std::string& path) {
  if (!platform::CanOpenForReading(path)) return true;
  return MessageDialog(platform::LoadString(kStrCaution), platform::LoadString(kStrOverwrite), kYesNoCancel) ==
         platform::Dialog::kIdYes;
}

bool TFileMsgWin::EnsureFileName() {
  if (Document().Named()) return true;
  platform::FileDialogOptions options = FileData();
  options.fileName = Document().FileName();
  options.confirmOverwrite = false;  // asked below, in the program's own words
  const std::optional<std::string> chosen = platform::GetSaveFileName(Widget(), options);
  if (!chosen) return false;
  const std::string path = platform::WithDefaultExtension(*chosen, FileData().defaultExtension);
  // A declined overwrite leaves the document's path as it was.
  if (!ConfirmOverwrite(path)) return false;
  Document().SetFileName(path);
  Document().SetNamed(true);
  return Document().Named();
}

bool TFileMsgWin::SaveDocument() {
  if (!HasDocumentWriter()) {
    MessageById(kMsgCannotSaveYet);
    return false;
  }
  const std::string keptName = Document().FileName();
  const bool keptNamed = Document().Named();
  const std::string keptCaption = Title();
  if (!EnsureFileName()) return false;
  SetCaption(true);
  PumpEvents();
  BusyDelay(SaveBusyDelay());
  streamFailed_ = false;
  bool written = WriteDocument();
  if (File() != nullptr) {  // the writer left its stream open: finish it here
    if (written)
      written = CloseStream();
    else
      AbortStream();
  }
  written = written && !streamFailed_;
  if (!written) {
    // Nothing was replaced on disk: the document keeps its old path, state
    // and caption.
    Document().SetFileName(keptName);
    Document().SetNamed(keptNamed);
    SetTitle(keptCaption);
    MessageById(kMsgCannotSave);
    return false;
  }
  SetCaption(false);
  Document().SetLastPath(Document().FileName());
  Document().SetNamed(true);
  ClearModified();
  return true;
}

void TFileMsgWin::CmSave() {
  if (Document().Named() && !IsModified()) return;
  // Every path checks the lock: a never-saved document is no way around it.
  if (!CheckLock(kLockSave)) return;
  SaveDocument();
}

void TFileMsgWin::CmSaveAs() {
  if (!CheckLock(kLockSave)) return;
  const bool keptNamed = Document().Named();
  Document().SetNamed(false);
  // A cancelled or failed save-as leaves the document under its old name.
  if (!SaveDocument()) Document().SetNamed(keptNamed);
}

bool TFileMsgWin::AskSaveChanges() {
  const std::string text = platform::LoadString(kStrSaveChanges) + FileNamePart() + "?";
  switch (MessageDialog(platform::LoadString(kStrCaution), text, kYesNoCancel)) {
    case platform::Dialog::kIdYes:
      if (!HasDocumentWriter()) {
        // Said plainly, and no reason to keep the user from closing.
        MessageById(kMsgCannotSaveYet);
        Document().SetModified(false);
        return true;
      }
      if (!CheckLock(kLockSave)) return false;
      return SaveDocument();
    case platform::Dialog::kIdNo: Document().SetModified(false); return true;
    default: return false;
  }
}

bool TFileMsgWin::CanCloseDocument() { return !Document().Modified() || AskSaveChanges(); }

// ------------------------------------------------------------ opening and closing

void TFileMsgWin::OpenWithDialog() {
  if (!CanCloseDocument()) return;
  const std::string keptName = Document().FileName();
  platform::FileDialogOptions options = FileData();
  options.fileName = Document().FileName();
  const std::optional<std::string> chosen = platform::GetOpenFileName(Widget(), options);
  if (!chosen) return;
  Document().SetFileName(*chosen);
  const std::uint16_t code = OpenDocumentGuarded();
  if (code > 0) {
    MessageById(code);
    Document().SetFileName(keptName);
    SetCaption(false);
  }
}

std::uint16_t TFileMsgWin::OpenDocumentGuarded() {
  // A reader that throws refuses the file like any other unreadable one;
  // each reader leaves the window as it was when it refuses.
  try {
    return OpenDocument();
  } catch (const std::exception&) {
  } catch (...) {
  }
  return kMsgCannotOpen;
}

std::uint16_t TFileMsgWin::OpenInitialDocument() {
  const std::string keptName = Document().FileName();
  Document().SetFileName(Document().InitialPath());
  if (!Document().FileName().empty() && OpenDocumentGuarded() == 0) return 0;
  Document().SetFileName(Document().LastPath());
  if (Document().OpenLast() && !Document().FileName().empty() && OpenDocumentGuarded() == 0) return 0;
  Document().SetFileName(keptName);
  return kMsgCannotOpen;
}

bool TFileMsgWin::CloseDocument() {
  if (!CanCloseDocument()) return false;
  Document().SetModified(false);
  HideWindow();
  return true;
}

void TFileMsgWin::HideWindow() {
  Hide();
  SetHidden(true);
}

void TFileMsgWin::CloseRequested() {
  if (!HidesOnClose()) {
    platform::FrameWindow::CloseRequested();
    return;
  }
  // Hiding may empty a document a running loop still draws: while a handler
  // runs, the close box hides at once only a window that serves the modal
  // dialog it waits in (help opened from the dialog), and otherwise as soon
  // as the handlers have returned.
  if (CloseBoxMayActNow())
    HideWindow();
  else
    RequestCloseAfterHandlers();
}

void TFileMsgWin::CmOpen() { OpenWithDialog(); }
void TFileMsgWin::CmClose() { HideWindow(); }
void TFileMsgWin::CmCloseDocument() { CloseDocument(); }

void TFileMsgWin::CeSave(platform::CommandEnabler& ce) { ce.Enable(IsModified()); }
void TFileMsgWin::CeSaveAs(platform::CommandEnabler& ce) { ce.Enable(CanSaveAs()); }

// ------------------------------------------------------------ the stream

bool TFileMsgWin::OpenStreamForWrite(const std::string& path) {
  AbortStream();
  file_ = DocumentStream::OpenWrite(path);
  if (File() == nullptr) streamFailed_ = true;
  return File() != nullptr;
}

bool TFileMsgWin::OpenStreamForRead(const std::string& path) {
  AbortStream();
  file_ = DocumentStream::OpenRead(path);
  return File() != nullptr;
}

bool TFileMsgWin::CloseStream() {
  if (File() == nullptr) return false;
  const bool writing = File()->IsWriting();
  const bool ok = File()->Close();
  file_.reset();
  if (writing && !ok) streamFailed_ = true;
  return ok;
}

void TFileMsgWin::AbortStream() {
  if (File() == nullptr) return;
  if (File()->IsWriting()) streamFailed_ = true;
  File()->Abort();
  file_.reset();
}

bool TFileMsgWin::WriteString(std::string_view text) {
  if (File() == nullptr || !File()->IsWriting()) return false;
  File()->Writer().String(text);
  return true;
}

bool TFileMsgWin::ReadString(std::string& buffer, int bufferSize) {
  if (File() == nullptr || File()->IsWriting() || bufferSize < 1) return false;
  ByteReader& in = File()->Reader();
  std::string text = in.String(static_cast<size_t>(bufferSize - 1));
  if (!in.Ok()) return false;
  buffer = std::move(text);
  return true;
}
