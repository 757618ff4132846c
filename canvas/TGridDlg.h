// The modeless grid dialog ("cuadrícula"): every setting of the axes and
// grid layers. Nothing reaches the window until "aplicar"; "cerrar" only
// hides the dialog. Out-of-range entries are ignored and shown back as
// stored at the next refresh; text the window cannot evaluate gives its
// message.
#pragma once

#include <cstdint>
#include <string>

#include "shell/TDlg.h"

class TQUIWing;

// Control ids of the grid dialog.
inline constexpr int kIdGridMarkSize = 211;
inline constexpr int kIdGridIntervalX = 212;
inline constexpr int kIdGridDecimalsX = 213;
inline constexpr int kIdGridEveryX = 214;
inline constexpr int kIdGridIntervalY = 215;
inline constexpr int kIdGridDecimalsY = 216;
inline constexpr int kIdGridEveryY = 217;
inline constexpr int kIdGridSectors = 218;
inline constexpr int kIdGridBoth = 251;
inline constexpr int kIdGridKindX = 252;
inline constexpr int kIdGridKindY = 253;
inline constexpr int kIdGridPolar = 254;
inline constexpr int kIdGridOnAxes = 255;
inline constexpr int kIdGridOnFrame = 256;
inline constexpr int kIdGridAxes = 271;
inline constexpr int kIdGridTicks = 272;
inline constexpr int kIdGridArrows = 273;
inline constexpr int kIdGridDots = 274;
inline constexpr int kIdGridNames = 275;
inline constexpr int kIdGridScaleX = 276;
inline constexpr int kIdGridPiX = 277;
inline constexpr int kIdGridScaleY = 278;
inline constexpr int kIdGridPiY = 279;
inline constexpr int kIdGridPolarSectors = 280;
inline constexpr int kIdGridRectangular = 281;
inline constexpr int kIdGridQuadrantI = 282;  // 283, 284, 285: II, III, IV
inline constexpr int kIdGridDotted = 286;
inline constexpr int kIdGridApply = 91;

class TGridDlg : public TDlg {
 public:
  TGridDlg(platform::Window* parent, TQUIWing* window);

  // Reads every control into the window; true when the picture must be
  // redrawn.
  bool ReadControls();
  // "aplicar": changes reach the window, the fields show what it holds.
  void CmApply();
  void ShowDecimals();
  void ShowIntervals();

  // Closed by the user; the window shows it again instead of making another.
  bool Hidden() const { return hidden_; }
  void SetHidden(bool hidden) { hidden_ = hidden; }

 protected:
  void SetupWindow() override;
  void Command(int id) override;
  void CmOk() override {}  // Enter does nothing
  void CmCancel() override;

 private:
  void FillControls();
  bool Checked(int id) const { return GetCheck(id) == 1; }
  // The typed interval; false when unreadable (message shown) or not above 1e-16.
  bool ReadInterval(int id, bool lookForOrigin, long double& value, bool& origin);
  bool ReadDecimals(int id, bool takeSuffix, std::int16_t& code, std::int16_t& suffix);

  TQUIWing* window_;
  int screenWidth_ = 0;
  bool hidden_ = false;
};
