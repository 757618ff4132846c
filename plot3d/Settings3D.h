// The settings a 3D window keeps in its settings file ("kv3.ini"; the level
// and stereogram windows use the same block in "lev.ini" and "rds.ini"): the
// values themselves and their places in the generic settings block. The
// window copies its fields in and out (TPlotQWin::StoreIniDefaults and
// ApplyIniDefaults); this part only places and checks the numbers.
//
// Places, as offsets in the settings body (the block's int arrays start at
// 0, 84 and 168, its long-double arrays at 252, 462 and 672):
//    76 help id            80 linked-window code   84 mouse mode
//    88 axis names         92 marker size step     96 spin frames
//   100 stereogram density 104 stereogram strips  108 number field width
//   112 minus sign on     116 minus character     120 stereogram dot size
//   132 trajectory steps  140 sight-line checks   152 decimals
//   164 abrupt-angle stop 176 pi character        180 spin delay
//   184 axis arrowheads   188 solid arrows        192 metafile resolution
//   462 observer (x, y, z)  492 animation speed  502 rotation step  512 depth
// 124, 128, 136, 144, 148, 156, 160, 168 and 172 are written as 0.
#pragma once

#include <cstdint>

#include "math/Geometry.h"
#include "shell/SettingsFile.h"

// The stereogram's own settings, each within the range its dialog accepts.
struct StereogramSettings {
  static constexpr std::int16_t kLeast = 1;
  static constexpr std::int16_t kMost = 99;
  static constexpr long double kLeastDepth = 1e-13L;
  std::int16_t density = 60;  // percent of start positions that get a dot
  std::int16_t strips = 8;
  std::int16_t dotSize = 1;
  long double depth = 0.75L;

  // These settings with each given value that lies within its range in
  // place of this one's (what a settings file or a document offers).
  StereogramSettings Taking(std::int32_t density, std::int32_t strips, std::int32_t dotSize, long double depth) const;
};

// The values as the window holds them (TPlotQWin::CollectSettings3D).
struct Settings3D {
  std::int32_t helpId = 0;         // written only
  std::int32_t linkedColours = 0;  // written only
  std::int32_t mode = 0;           // the mouse-button mode, 122 written as 125
  bool showLabels = false;
  std::int16_t markerStep = 0;
  std::int16_t spinFrames = 0;
  StereogramSettings stereogram;
  std::int16_t fieldWidth = 0;
  bool minusSignOn = false;
  std::uint8_t minusChar = 0;
  std::int32_t traceSteps = 0;
  std::int16_t sightChecks = 0;
  std::int16_t decimals = 0;
  bool abruptAngleStop = false;
  std::int32_t piChar = 0;
  std::int32_t spinDelay = 0;
  bool axisOption = false;
  bool solidArrows = false;
  bool metafileResolution = false;
  LdPoint3 observer{};
  long double animationSpeed = 0.0L;
  long double stepAngle = 0.0L;
};

// Writes the values into their places; flags go as 0 or 1, the mode 122 as
// 125. Entries of the block that are not the 3D window's are left alone.
void StoreSettings3D(const Settings3D& s, SettingsBlock& block);
// Reads the values back, each checked against the range of the command that
// sets it: one outside it gives the value of `defaults`. (Whether an
// observer can be looked from is the view's to judge.)
Settings3D RestoreSettings3D(const SettingsBlock& block, const Settings3D& defaults);
