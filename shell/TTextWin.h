// The plain-text document window: a frame whose whole client is a text
// editor holding at most 64,000 characters, with its own menu "TEXTMENU".
// It opens, saves and prints ".txt" files (Windows-1252, CR LF line ends,
// saved with one zero byte after the text), searches its text, changes its
// font and replaces the minus sign. Plot windows use it for help texts and
// generated output; the notebook, table and data windows derive from it.
//
// TextBuf (the frame's buffer) is the window's copy of the editor's text in
// the system's bytes with CR LF: TakeText refreshes it from the editor,
// ShowText loads it into the editor. Unsaved edits are the editor's own
// modified state; they are asked about before the window closes and before
// another file replaces them, and a font or minus-sign change keeps them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "shell/TFontWin.h"

class QPlainTextEdit;
class QPrinter;

// Commands of the text windows (the file commands are the frame's).
inline constexpr int kCmTextPrint = 97;
inline constexpr int kCmPrinterSetup = 93;
inline constexpr int kCmTextCopy = 95;
inline constexpr int kCmTextCut = 96;
inline constexpr int kCmTextPaste = 99;
inline constexpr int kCmTextSelectAll = 119;
inline constexpr int kCmTextFind = 353;
inline constexpr int kCmTextFindNext = 352;
inline constexpr int kCmTextTop = 53;
inline constexpr int kCmTextFont = 61;
inline constexpr int kCmTextMinusSign = 92;
inline constexpr int kCmTextSearchHelp = 351;

inline constexpr int kTextFontSlot = 6;  // the slot of text windows other than a plot window's own

class TTextWin : public TFontWin {
  KV_DECLARE_COMMANDS(TTextWin, TFontWin);

 public:
  static constexpr int kTextLimit = 64000;  // characters, CR LF counting two
  static constexpr int kPatternLimit = 255;
  static constexpr int kFoundRow = 4;  // a found match scrolls to this visible row
  static constexpr int kMinusBufferSize = 10;
  static constexpr int kMinusLowest = 2;
  static constexpr int kMinusHighest = 255;
  static constexpr char kMinusDefault[] = "150";

  // `text` (Windows-1252) is cut to its first 64,000 characters.
  TTextWin(platform::Window* parent, const std::string& title, const std::string& fileName, const std::string& text,
           int fontSlot);
  ~TTextWin() override;

  // ---- operations the derived windows override
  // Re-creates the editor's font from the slot and shows the text again.
  void ApplyFont();
  // Loads TextBuf into the editor: caret and view at the start, unmodified,
  // the next search starting at the caret.
  virtual void ShowText();
  // Copies the selection to the clipboard and deletes it.
  void CutSelection();

  // ---- the text
  // TextBuf := the editor's text (Windows-1252, CR LF).
  void TakeText();
  // Replaces the text and shows it (generated output, help texts).
  void SetText(const std::string& text);
  QPlainTextEdit* Editor() const { return editor_; }
  bool EditorModified() const;
  void SetEditorModified(bool on);

  // Searches from the selection, ignoring case; selects the match and
  // scrolls it to row 4. Not found: caret to the start, and the next search
  // starts there.
  bool FindText(const std::string& pattern);
  // Scrolls so that the line of the selection's end is the n-th visible one.
  void ScrollCaretToRow(int n);
  // Replaces every '-' by the character `code` (2..255), keeping the
  // modified state; false (and nothing changed) for another code.
  bool ReplaceMinusSign(int code);

  // ---- the document frame's operations
  std::uint16_t ReadDocument() override;
  bool WriteDocument() override;
  bool IsModified() override;
  bool CanSaveAs() override;
  std::uint16_t OpenDocument() override;
  bool CanCloseDocument() override;
  void ClearModified() override;

  // ---- state
  // The font slot of the text (0..kFontSlotCount-1).
  int FontSlotIndex() const { return fontSlotIndex_; }
  // The last search, at most 255 characters; "buscar siguiente" looks for it.
  const std::string& FindPattern() const { return findPattern_; }
  void SetFindPattern(std::string pattern) { findPattern_ = std::move(pattern); }
  // No search ran since the text or the caret changed: the next one starts
  // at the caret itself.
  bool FirstSearch() const { return firstSearch_; }
  // When set, printing goes into this PDF file instead of the default printer.
  const std::string& PrintOutputFile() const { return printOutputFile_; }
  void SetPrintOutputFile(std::string path) { printOutputFile_ = std::move(path); }

 protected:
  void SetupWindow() override;
  bool CanClose() override;

  void CmPrint();
  void CmPrinterSetup();
  void CmCopy();
  void CmCut();
  void CmPaste();
  void CmSelectAll();
  void CmFind();
  void CmFindNext();
  void CmTop();
  void CmFont();
  void CmMinusSign();
  void CmSearchHelp();
  void CeSelection(platform::CommandEnabler& ce);
  void CePaste(platform::CommandEnabler& ce);
  void CeFindNext(platform::CommandEnabler& ce);

 private:
  void LimitLength(int position, int added);
  void ApplyEditorFont();

  QPlainTextEdit* editor_ = nullptr;  // owned by the frame once it is the client
  bool limiting_ = false;
  bool openCut_ = false;  // the last file read was longer than the limit
  std::unique_ptr<QPrinter> setupPrinter_;
  int fontSlotIndex_;
  std::string titleText_;  // the caption set up with the window
  std::string findPattern_;
  bool firstSearch_ = true;
  std::string printOutputFile_;
};
