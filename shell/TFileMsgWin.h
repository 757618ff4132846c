// The frame of every document window: the document's file state, the open,
// save, save-as and close flows with their questions, the caption built from
// the file name, the document string format, messages by string id, the
// about box, the print placement and the per-document password lock.
//
// Derived levels write and read their document bodies through the virtual
// WriteDocument/ReadDocument on `File` (OpenStreamForWrite/Read, then
// CloseStream). A save goes to a temporary beside the target and replaces the
// target only when every write and the close succeeded. A reader reads into a
// fresh state and replaces the window's document only when the whole read
// succeeded, so a failed open leaves the window as it was.
#pragma once

#include "platform/FileDialog.h"
#include "platform/FrameWindow.h"
#include "platform/Printer.h"
#include "shell/DocumentLock.h"
#include "shell/DocumentState.h"
#include "shell/DocumentStream.h"
#include "shell/LockPiece.h"
#include "shell/NumberFormatSettings.h"
#include "shell/PrintSettings.h"
#include "shell/WinPlacementRec.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// Commands every document window inherits.
inline constexpr int kCmOpen = 59;
inline constexpr int kCmSave = 57;
inline constexpr int kCmSaveAs = 58;
inline constexpr int kCmPrintOffset = 304;
inline constexpr int kCmClose = 357;
inline constexpr int kCmCloseDocument = 361;
inline constexpr int kCmSetPassword = 76;
inline constexpr int kCmAuthor = 77;

// Message codes (string 400 + code).
inline constexpr std::uint16_t kMsgIncompatibleVersion = 8;
inline constexpr std::uint16_t kMsgNothingToDo = 9;
inline constexpr std::uint16_t kMsgCannotOpen = 11;
inline constexpr std::uint16_t kMsgCannotSave = 12;
inline constexpr std::uint16_t kMsgOutOfRange = 17;
inline constexpr std::uint16_t kMsgNotAuthorized = 27;
inline constexpr std::uint16_t kMsgUnprotected = 28;
inline constexpr std::uint16_t kMsgProtected = 29;
inline constexpr std::uint16_t kMsgMismatch = 30;
inline constexpr std::uint16_t kMsgCannotSaveYet = 31;
inline constexpr std::uint16_t kMsgCannotPrint = 32;

// Lock bits.
inline constexpr std::int16_t kLockSave = 1;
inline constexpr std::int16_t kLockInventory = 2;
inline constexpr std::int16_t kLockNotebook = 4;
inline constexpr std::int16_t kLockAnyProtection = 1023;
inline constexpr std::int16_t kLockShowAuthor = 1024;

class TFileMsgWin : public platform::FrameWindow {
  KV_DECLARE_COMMANDS(TFileMsgWin, platform::FrameWindow);

 public:
  static constexpr int kPathLength = 256;        // LastPath, InitialPath
  static constexpr int kLockStringLength = 101;  // each lock string, zero included
  static constexpr int kLockTextLimit = kLockStringLength - 1;
  static constexpr int kMessageTextLimit = 255;
  static constexpr int kAuthorTextLimit = 499;
  static constexpr int kAboutTextLimit = 1999;
  static constexpr std::int32_t kInitialVersion = DocumentState::kInitialVersion;
  static constexpr int kSaveBusyDelayUnits = 500;

  TFileMsgWin(platform::Window* parent, const std::string& title);
  ~TFileMsgWin() override;

  // ---- virtual operations of the document chain
  // 0 on success, else a message code shown with MessageById.
  virtual std::uint16_t ReadDocument() { return 0; }
  // True when the whole body was written.
  virtual bool WriteDocument() { return false; }
  // False for a kind whose document cannot be written yet: saving says so
  // instead of asking for a path, and closing is not held up by it.
  virtual bool HasDocumentWriter() const { return true; }
  virtual bool CanCloseDocument();
  virtual bool SaveDocument();
  virtual void ClearModified() { document_.SetModified(false); }
  virtual bool IsModified() { return true; }
  virtual bool CanSaveAs() { return true; }
  // busy: string 1, a blank and the file name (shown while saving);
  // otherwise the file name, `extra`, and "+" when the document has a lock.
  virtual void SetCaption(bool busy, std::string_view extra = {});
  void OpenWithDialog();
  virtual std::uint16_t OpenDocument() { return 0; }
  // OpenDocument with whatever it throws taken as a refusal (kMsgCannotOpen).
  std::uint16_t OpenDocumentGuarded();
  bool CloseDocument();
  virtual void HideWindow();
  // The frame's close box (or the window manager) asks to close: a window
  // that HidesOnClose hides, as its "&Cerrar" does; any other closes.
  void CloseRequested() override;

  // ---- open, save and close helpers
  bool AskSaveChanges();
  // Asks for a path when the document has none; true when it has one.
  bool EnsureFileName();
  // True when the path names no readable file or the user agrees to replace it.
  bool ConfirmOverwrite(const std::string& path);
  // Opens the initial path, or the last path when OpenLast is set; 11 when neither opened.
  std::uint16_t OpenInitialDocument();
  // The name and extension of FileName, as the system's text.
  std::string FileNamePart() const;

  // ---- the document stream (`File`)
  bool OpenStreamForWrite(const std::string& path);
  bool OpenStreamForRead(const std::string& path);
  // Finishes the stream: a write is committed only when all went well.
  // Returns the outcome.
  bool CloseStream();
  // Drops the stream; a write in progress leaves the target untouched.
  void AbortStream();
  // Strings on `File`: a 16-bit length counting the terminating zero, then
  // the bytes and the zero. ReadString fails (and the stream with it) when
  // the stored body is longer than bufferSize - 1 bytes or runs past the end.
  bool WriteString(std::string_view text);
  bool ReadString(std::string& buffer, int bufferSize);

  // ---- messages
  // kind 0 "OKMBOX", 1 "YNMBOX", anything else "YNCMBOX"; returns 1, 6, 7 or 2.
  int MessageDialog(const std::string& caption, const std::string& text, int kind);
  // String 400 + code in the standard message box; caption "?" when empty.
  void MessageById(int code, const std::string& caption = {});
  void AboutBox();
  // Title of a long computation: string 600 + kind.
  void ShowAnimationPrompt(int kind);
  // True when a print may go on; "no se puede imprimir" when no printer
  // could be had (a cancelled choice goes quietly).
  bool PrinterReady(platform::PrinterChoice choice);

  // ---- the password lock
  // True when the operations in `mask` may go on (asks for the password once).
  bool CheckLock(int mask);
  void ResetLock();
  // The lock block on `File`. Reading turns a scrambled password of an older
  // document into a digest; it fails on any bad string.
  bool WriteLockBlock();
  bool ReadLockBlock(LockBlock& block);
  // Takes a document's lock after the whole document was read: `flags` from
  // its header record and the block read when flags > 0. An empty password
  // means no protection; a protected document starts locked.
  void AdoptLock(std::int16_t flags, LockBlock block);

  // ---- state
  DocumentState& Document() { return document_; }
  const DocumentState& Document() const { return document_; }
  PrintSettings& Print() { return print_; }
  const PrintSettings& Print() const { return print_; }
  NumberFormatSettings& NumberFormat() { return numberFormat_; }
  const NumberFormatSettings& NumberFormat() const { return numberFormat_; }
  DocumentLock& Lock() { return lock_; }
  const DocumentLock& Lock() const { return lock_; }

  // The window's default placement, which the derived levels apply or replace.
  WinPlacementRec& Placement() { return placement_; }
  const WinPlacementRec& Placement() const { return placement_; }
  // The open and save dialogs' filter, default extension and title.
  platform::FileDialogOptions& FileData() { return fileData_; }
  const platform::FileDialogOptions& FileData() const { return fileData_; }
  // The stream of the document being read or written, or none.
  DocumentStream* File() const { return file_.get(); }
  // A scratch text the derived levels share.
  std::string& TextBuf() { return textBuf_; }
  const std::string& TextBuf() const { return textBuf_; }
  const std::string& IconName() const { return iconName_; }

  // The screen in pixels at construction, and the caption and menu height.
  int ScreenW() const { return screenW_; }
  int ScreenH() const { return screenH_; }
  int HalfScreenW() const { return screenW_ / 2; }
  int CaptionMenuH() const { return captionMenuH_; }
  void SetScreenSize(int width, int height) {
    screenW_ = width;
    screenH_ = height;
  }

  bool Hidden() const { return hidden_; }
  void SetHidden(bool hidden) { hidden_ = hidden; }
  // A window its owner makes once and shows again (text, colour and child
  // plot windows): its frame's close box only hides it, so the owner's
  // pointer stays good and what it holds is kept.
  bool HidesOnClose() const { return hidesOnClose_; }
  void SetHidesOnClose(bool hides) { hidesOnClose_ = hides; }
  // Set while this window's about box is up.
  bool AboutShowing() const { return aboutShowing_; }
  void SetAboutShowing(bool showing) { aboutShowing_ = showing; }
  // How long the busy caption stays during a save (BusyDelay units).
  int SaveBusyDelay() const { return saveBusyDelay_; }
  void SetSaveBusyDelay(int units) { saveBusyDelay_ = units; }
  // The window activated again when this one is destroyed.
  void SetParentWin(platform::Window* parent) { parentWin_ = parent; }

 protected:
  void SetupWindow() override;
  void Destroy() override;
  // Closing the window asks about unsaved changes.
  bool CanClose() override;

  void CmOpen();
  void CmSave();
  void CmSaveAs();
  void CmPrintOffset();
  void CmClose();
  void CmCloseDocument();
  void CmSetPassword();
  void CmAuthor();
  void CeSave(platform::CommandEnabler& ce);
  void CeSaveAs(platform::CommandEnabler& ce);
  void CeAuthor(platform::CommandEnabler& ce);

 private:
  void ComputeScreenMetrics();
  void ComputeDefaultPlacement();

  DocumentState document_;
  PrintSettings print_;
  NumberFormatSettings numberFormat_;
  DocumentLock lock_;
  platform::WindowRef<platform::Window> parentWin_;
  platform::FileDialogOptions fileData_;
  std::unique_ptr<DocumentStream> file_;
  WinPlacementRec placement_;
  std::string textBuf_;
  std::string iconName_;
  int screenW_ = 0;
  int screenH_ = 0;
  int captionMenuH_ = 0;
  bool hidden_ = false;
  bool hidesOnClose_ = false;
  bool aboutShowing_ = false;
  int saveBusyDelay_ = kSaveBusyDelayUnits;
  bool streamFailed_ = false;  // a write of the current save failed
};
