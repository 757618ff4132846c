// "puntos": many point examples at once, from formulas in an index letter
// running over a range or from numbers pasted from the clipboard.
#pragma once

#include <string>

#include "math/ExmpRec.h"
#include "shell/TDlg.h"

class TPlot11Win;

class TManyPtDlg : public TDlg {
 public:
  static constexpr int kSolid = 251;
  static constexpr int kCircle = 252;
  static constexpr int kCartesian = 253;
  static constexpr int kCylindrical = 254;
  static constexpr int kSpherical = 255;
  static constexpr int kFromList = 256;
  static constexpr int kFromClipboard = 257;
  static constexpr int kSizeEdit = 211;
  static constexpr int kFirstFormula = 212;
  static constexpr int kFromEdit = 215;
  static constexpr int kToEdit = 216;
  static constexpr int kFirstLabel = 281;
  static constexpr int kComponents = 271;
  static constexpr int kComponentsDotted = 272;
  static constexpr int kArc = 273;
  static constexpr int kArcDotted = 274;
  static constexpr int kLetterCombo = 295;
  static constexpr int kCmDraw = 91;
  static constexpr int kCmColor = 208;

  TManyPtDlg(TPlot11Win& window, DlgPosition* remembered);
  ~TManyPtDlg() override;

 protected:
  void SetupWindow() override;
  void Notify(int id, platform::ControlEvent event) override;
  void Command(int id) override;
  void CmOk() override {}
  void CmCancel() override;

 private:
  void CmMode();
  void CmDraw();
  int System() const;

  TPlot11Win& Plot;
  // The model every new point copies.
  ExmpRec Scratch;
  bool ColourWindowOpened = false;
};
