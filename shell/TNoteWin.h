// The notebook of a plot window: a text window whose text belongs to the
// plot document and is saved inside it. Typing in it counts as a change of
// the document; hiding it changes the document too (the document stores
// whether the notebook is shown). It never asks to save on its own, and its
// menu "NOTEMENU" can still open and save separate text files.
#pragma once

#include <string>

#include "shell/TTextWin.h"

class TNoteWin : public TTextWin {
 public:
  static constexpr int kStrNotebook = 93;  // "cuaderno"

  // `owner` (the plot window) is the parent and outlives the notebook.
  TNoteWin(TFileMsgWin* owner, const std::string& title, const std::string& fileName, const std::string& text,
           int fontSlot);

  // Empties the text, shows it and sets the caption.
  void Clear();
  // "cuaderno [" + the owner document's file name + "]".
  void SetCaption();
  using TTextWin::SetCaption;

  // Hides it (the frame's hiding), then marks the owner's document modified.
  void HideWindow() override;
  // A file opened into the notebook changes the owner's document.
  std::uint16_t OpenDocument() override;

  TFileMsgWin* Owner() const { return owner_; }

 protected:
  // Its text is saved with the owner's document.
  bool CanClose() override { return true; }

 private:
  TFileMsgWin* owner_;
};
