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
    {kCmOpen, &TFileMsgWin::CmOpen, &TFileMsgWin::CeOpen},
    {kCmSave, &TFileMsgWin::CmSave, &TFileMsgWin::CeSave},
    {kCmSaveAs, &TFileMsgWin::CmSaveAs, &TFileMsgWin::CeSaveAs},
    {kCmPrintOffset, &TFileMsgWin::CmPrintOffset},
    {kCmClose, &TFileMsgWin::CmClose},
    {kCmCloseDocument, &TFileMsgWin::CmCloseDocument},
    {kCmSetPassword, &TFileMsgWin::CmSetPassword},
    {kCmAuthor, &TFileMsgWin::CmAuthor, &TFileMsgWin::CeAuthor},
};

TFileMsgWin::TFileMsgWin(platform::Window* parent, const std::string& title)
    : platform::FrameWindow(parent, title), ParentWin(parent) {
  // The title its creator gave ("sinnombre1.kv2") names the document until
  // it has a path: captions, questions and the save dialog show it.
  FileName = title;
  ComputeScreenMetrics();
  ComputeDefaultPlacement();
  ResetLock();
  Hidden = false;
}

TFileMsgWin::~TFileMsgWin() { WipeLock(); }

void TFileMsgWin::ComputeScreenMetrics() {
  ScreenW = platform::Application::ScreenWidth();
  ScreenH = platform::Application::ScreenHeight();
  HalfScreenW = ScreenW / 2;
  const QStyle* style = QApplication::style();
  const int caption = style != nullptr ? style->pixelMetric(QStyle::PM_TitleBarHeight) : 0;
  const int menuMargin = style != nullptr ? style->pixelMetric(QStyle::PM_MenuBarVMargin) : 0;
  const int menu = QFontMetrics(QApplication::font()).height() + 2 * menuMargin;
  CaptionMenuH = caption + menu;
}

void TFileMsgWin::ComputeDefaultPlacement() {
  // y is drawn before x: seeded runs place windows the same way.
  Placement.y = CaptionMenuH + NextRandom() % kPlacementSpreadY;
  Placement.x = NextRandom() % kPlacementSpreadX;
  Placement.width = HalfScreenW;
  Placement.height = HalfScreenW;
  Placement.zoomed = 0;
}

void TFileMsgWin::SetupWindow() {
  platform::FrameWindow::SetupWindow();
  IconName = platform::LoadString(kStrIconName);
  SetIcon(IconName);
}

void TFileMsgWin::Destroy() {
  TextBuf.clear();
  WipeLock();
  AbortStream();
  if (ParentWin && !ParentWin->IsDestroyed()) ParentWin->Activate();
  platform::FrameWindow::Destroy();
}

bool TFileMsgWin::CanClose() { return CanCloseDocument(); }

// ------------------------------------------------------------ caption

std::string TFileMsgWin::FileNamePart() const {
  return platform::Utf8ToCp1252(std::filesystem::path(FileName).filename().string());
}

void TFileMsgWin::SetCaption(bool busy, std::string_view extra) {
  std::string caption;
  if (busy) {
    caption = platform::LoadString(kStrSaveChanges) + " " + FileNamePart();
  } else {
    caption = FileNamePart();
    caption += extra;
    if (LockFlags != 0) caption += kLockedMark;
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
  if (Named) return true;
  platform::FileDialogOptions options = FileData;
  options.fileName = FileName;
  options.confirmOverwrite = false;  // asked below, in the program's own words
  const std::optional<std::string> chosen = platform::GetSaveFileName(Widget(), options);
  if (!chosen) return false;
  const std::string path = platform::WithDefaultExtension(*chosen, FileData.defaultExtension);
  // A declined overwrite leaves the document's path as it was.
  if (!ConfirmOverwrite(path)) return false;
  FileName = path;
  Named = true;
  return Named;
}

bool TFileMsgWin::SaveDocument() {
  if (!HasDocumentWriter()) {
    MessageById(kMsgCannotSaveYet);
    return false;
  }
  const std::string keptName = FileName;
  const bool keptNamed = Named;
  const std::string keptCaption = Title();
  if (!EnsureFileName()) return false;
  SetCaption(true);
  PumpEvents();
  BusyDelay(SaveBusyDelay);
  streamFailed_ = false;
  bool written = WriteDocument();
  if (File != nullptr) {  // the writer left its stream open: finish it here
    if (written)
      written = CloseStream();
    else
      AbortStream();
  }
  written = written && !streamFailed_;
  if (!written) {
    // Nothing was replaced on disk: the document keeps its old path, state
    // and caption.
    FileName = keptName;
    Named = keptNamed;
    SetTitle(keptCaption);
    MessageById(kMsgCannotSave);
    return false;
  }
  SetCaption(false);
  LastPath = FileName;
  Named = true;
  ClearModified();
  return true;
}

void TFileMsgWin::CmSave() {
  if (Named && !IsModified()) return;
  // Every path checks the lock: a never-saved document is no way around it.
  if (!CheckLock(kLockSave)) return;
  SaveDocument();
}

void TFileMsgWin::CmSaveAs() {
  if (!CheckLock(kLockSave)) return;
  const bool keptNamed = Named;
  Named = false;
  // A cancelled or failed save-as leaves the document under its old name.
  if (!SaveDocument()) Named = keptNamed;
}

bool TFileMsgWin::AskSaveChanges() {
  const std::string text = platform::LoadString(kStrSaveChanges) + FileNamePart() + "?";
  switch (MessageDialog(platform::LoadString(kStrCaution), text, kYesNoCancel)) {
    case platform::Dialog::kIdYes:
      if (!HasDocumentWriter()) {
        // Said plainly, and no reason to keep the user from closing.
        MessageById(kMsgCannotSaveYet);
        Modified = false;
        return true;
      }
      if (!CheckLock(kLockSave)) return false;
      return SaveDocument();
    case platform::Dialog::kIdNo: Modified = false; return true;
    default: return false;
  }
}

bool TFileMsgWin::CanCloseDocument() { return !Modified || AskSaveChanges(); }

// ------------------------------------------------------------ opening and closing

void TFileMsgWin::OpenWithDialog() {
  if (!CanCloseDocument()) return;
  const std::string keptName = FileName;
  platform::FileDialogOptions options = FileData;
  options.fileName = FileName;
  const std::optional<std::string> chosen = platform::GetOpenFileName(Widget(), options);
  if (!chosen) return;
  FileName = *chosen;
  const std::uint16_t code = OpenDocument();
  if (code > 0) {
    MessageById(code);
    FileName = keptName;
    SetCaption(false);
  }
}

std::uint16_t TFileMsgWin::OpenInitialDocument() {
  const std::string keptName = FileName;
  FileName = InitialPath;
  if (!FileName.empty() && OpenDocument() == 0) return 0;
  FileName = LastPath;
  if (OpenLast && !FileName.empty() && OpenDocument() == 0) return 0;
  FileName = keptName;
  return kMsgCannotOpen;
}

bool TFileMsgWin::CloseDocument() {
  if (!CanCloseDocument()) return false;
  Modified = false;
  HideWindow();
  return true;
}

void TFileMsgWin::HideWindow() {
  Hide();
  Hidden = true;
}

void TFileMsgWin::CloseRequested() {
  if (!HidesOnClose) {
    platform::FrameWindow::CloseRequested();
    return;
  }
  // Hiding may empty a document a running loop still draws: like a menu
  // command, the close box waits for no handler.
  if (!AnyBusy()) HideWindow();
}

void TFileMsgWin::CmOpen() { OpenWithDialog(); }
void TFileMsgWin::CmClose() { HideWindow(); }
void TFileMsgWin::CmCloseDocument() { CloseDocument(); }

void TFileMsgWin::CeOpen(platform::CommandEnabler& ce) { ce.Enable(CanOpen()); }
void TFileMsgWin::CeSave(platform::CommandEnabler& ce) { ce.Enable(IsModified()); }
void TFileMsgWin::CeSaveAs(platform::CommandEnabler& ce) { ce.Enable(CanSaveAs()); }

// ------------------------------------------------------------ the stream

bool TFileMsgWin::OpenStreamForWrite(const std::string& path) {
  AbortStream();
  File = DocumentStream::OpenWrite(path);
  if (File == nullptr) streamFailed_ = true;
  return File != nullptr;
}

bool TFileMsgWin::OpenStreamForRead(const std::string& path) {
  AbortStream();
  File = DocumentStream::OpenRead(path);
  return File != nullptr;
}

bool TFileMsgWin::CloseStream() {
  if (File == nullptr) return false;
  const bool writing = File->IsWriting();
  const bool ok = File->Close();
  File.reset();
  if (writing && !ok) streamFailed_ = true;
  return ok;
}

void TFileMsgWin::AbortStream() {
  if (File == nullptr) return;
  if (File->IsWriting()) streamFailed_ = true;
  File->Abort();
  File.reset();
}

bool TFileMsgWin::WriteString(std::string_view text) {
  if (File == nullptr || !File->IsWriting()) return false;
  File->Writer().String(text);
  return true;
}

bool TFileMsgWin::ReadString(std::string& buffer, int bufferSize) {
  if (File == nullptr || File->IsWriting() || bufferSize < 1) return false;
  ByteReader& in = File->Reader();
  std::string text = in.String(static_cast<size_t>(bufferSize - 1));
  if (!in.Ok()) return false;
  buffer = std::move(text);
  return true;
}
