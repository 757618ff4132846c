// "EQUA219", the orbital-system dialog: the bodies of a planets window's
// system with their start values, masses, names and pens, and the
// constants of the integration. Changes go into the record as the user
// works; the window puts its copy back when the dialog is cancelled.
#pragma once

#include <cstdint>

#include "shell/TDlg.h"

class TPlot1Win;
struct ExmpRec;

class TBodyDlg : public TDlg {
 public:
  static constexpr int kIdBodies = 295;
  static constexpr int kIdColour = 208;
  static constexpr int kIdX = 211;  // 211..213 position, 214..216 velocity
  static constexpr int kIdVx = 214;
  static constexpr int kIdInitial = 251;
  static constexpr int kIdCurrent = 252;
  static constexpr int kIdMass = 217;
  static constexpr int kIdGravity = 218;
  static constexpr int kIdInterval = 219;
  static constexpr int kIdPositions = 220;
  static constexpr int kIdPenWidth = 221;
  static constexpr int kIdName = 222;
  static constexpr int kIdPointSize = 223;
  static constexpr int kIdCalculations = 224;
  static constexpr int kIdWatch = 271;
  static constexpr int kIdWindowLimit = 272;
  static constexpr int kIdMarkers = 274;
  static constexpr int kIdZLabel = 283;
  static constexpr int kIdVzLabel = 286;
  static constexpr int kIdMany = 779;
  static constexpr int kIdNewBody = 791;
  static constexpr int kIdDelete = 52;
  static constexpr int kIdAbsolute = 881;
  static constexpr int kIdOrigin = 880;
  static constexpr int kIdClear = 871;
  static constexpr int kIdHelp = 354;

  TBodyDlg(TPlot1Win& window, std::int16_t index);

  int Selected() const { return selected_; }
  // The colour the colour-table window chooses for the selected entry; it
  // goes into the entry's pen as the entry is read.
  std::int16_t Colour() const { return colour_; }

 protected:
  void SetupWindow() override;
  bool CanClose() override;
  void Command(int id) override;
  void Notify(int id, platform::ControlEvent event) override;
  void Destroy() override;

 private:
  ExmpRec& Record();
  void FillCombo();
  void Select(int i);
  void ShowBody();
  void ReadBody();
  void UpdateButtons();
  // Opens the colour-table window on the selected entry's colour.
  void ShowColorWindow();

  TPlot1Win& win_;
  std::int16_t index_;
  int selected_ = 0;
  std::int16_t colour_ = 0;
  bool colourUsed_ = false;
};
