// The picture dialog ("editar gráfica"): size in centimetres, anchor,
// transparency; cut, copy and delete end it with their action code.
#pragma once

#include "canvas/PictureRec.h"
#include "shell/TDlg.h"

class TQUIWinm;

class TMetaDlg : public TDlg {
 public:
  static constexpr int kIdWidth = 211;
  static constexpr int kIdHeight = 212;
  static constexpr int kIdResize = 271;
  static constexpr int kIdAnchored = 272;
  static constexpr int kIdTransparent = 273;
  static constexpr int kIdAnchorList = 299;
  static constexpr int kIdCut = 96;
  static constexpr int kIdCopy = 95;
  static constexpr int kIdDelete = 52;
  static constexpr int kIdWholeView = 86;
  static constexpr int kFieldLimit = 19;
  static constexpr long double kMinCm = 0.1L;
  static constexpr int kActionChanged = 1;

  // Edits the picture `p` (in world units) in place; `action` gets 1 after a
  // change, or the code of the button that ended the dialog.
  TMetaDlg(TQUIWinm* window, PictureRec& picture, int& action);

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void Command(int id) override;

 private:
  // Reads the fields into `out`; false when they are not valid.
  bool ReadFields(PictureRec& out, bool& changed);

  TQUIWinm* window_;
  PictureRec& picture_;
  int& action_;
};
