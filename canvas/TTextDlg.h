// The dialog of a note ("NEWTEXT") or of an evaluated text ("NEWTEXT1").
#pragma once

#include <string>

#include "canvas/TextDlgRec.h"
#include "canvas/TextRec.h"
#include "shell/TDlg.h"

class TQUIWint;

// The dialog of a note ("NEWTEXT") or an evaluated text ("NEWTEXT1", with
// entries): it edits `note` in place and, on OK, leaves the choice there.
class TTextDlg : public TDlg {
 public:
  static constexpr int kIdText = 211;
  static constexpr int kIdHyphenCode = 213;
  static constexpr int kIdAngle = 214;
  static constexpr int kIdLine2 = 220;
  static constexpr int kIdLine3 = 221;
  static constexpr int kIdName = 222;
  static constexpr int kIdDecimals1 = 223;
  static constexpr int kIdFrame = 251;
  static constexpr int kIdFigure = 252;
  static constexpr int kIdOther = 253;
  static constexpr int kIdOpaque = 271;
  static constexpr int kIdHyphen = 272;
  static constexpr int kIdFlag1 = 273;
  static constexpr int kIdAnchorList = 299;
  static constexpr int kIdFont = 60;
  static constexpr int kIdClear = 52;
  static constexpr int kTextLimit = 59;
  static constexpr int kCodeLimit = 8;
  static constexpr int kDefaultHyphenCode = 150;
  static constexpr int kPositionStep = 10;
  static constexpr int kPositionSteps = 6;

  TTextDlg(TQUIWint* window, std::string templateName, TextRec& note, TextDlgRec* entries);

 protected:
  void SetupWindow() override;
  bool CanClose() override;
  void Command(int id) override;

 private:
  bool ReadAnchor();
  // 0 on success, else a message code; true in `leaveEmpty` when the
  // window asked for the note to be left empty.
  int ReadEntries(bool& leaveEmpty);
  void ChooseNoteFont();

  TQUIWint* window_;
  TextRec& note_;
  TextDlgRec* entries_;
};
