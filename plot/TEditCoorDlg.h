// The coordinate dialog of one point (x, y): a definition point of a
// Lagrange polynomial, or a point of a level-curve window. The numbers go
// through the window's evaluation, so expressions and parameters are taken.
#pragma once

#include <string>

#include "math/Geometry.h"
#include "shell/TDlg.h"

class TQUIWing;

inline constexpr char kCoordinateDialogTemplate[] = "LAGPT";

class TEditCoorDlg : public TDlg {
 public:
  static constexpr int kIdX = 211;
  static constexpr int kIdY = 212;
  static constexpr int kIdDelete = 52;
  // Execute's result when the user asked to remove the point.
  static constexpr int kResultDelete = 999;
  static constexpr int kReadLimit = 50;
  static constexpr int kTitleString = 121;  // "coordenadas"

  // `point` is read at set-up and written only after a valid OK.
  TEditCoorDlg(TQUIWing* owner, std::string templateName, LdPoint2& point, bool offerDelete, bool mustBeInView);

 protected:
  void SetupWindow() override;
  bool CanClose() override;
  void Command(int id) override;

 private:
  TQUIWing* owner_;
  LdPoint2& point_;
  bool offerDelete_;
  bool mustBeInView_;
};
