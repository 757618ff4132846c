// The random-dot stereogram window of a 3D window: the surfaces z = f(x, y)
// and z = f(r, t) chosen in the stereogram dialog, drawn as a field of dots
// in which every dot repeats to its right, nearer where the surface is
// high. A viewer who focuses behind the picture, until the two guide dots
// at the bottom look like three, sees the surfaces in depth. Every picture
// is drawn anew from the window's size, the settings and the generator.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "plot3d/StereogramGeometry.h"
#include "plot3d/TChild3Win.h"

class TRDSWin : public TChild3Win {
 public:
  static constexpr char kRdsMenu[] = "RDSMENU";
  static constexpr char kRdsSettings[] = "rds.ini";
  static constexpr char kRdsHelp[] = "KV3RDSH";

  TRDSWin(TPlotRWin& parent, const std::string& title);
  ~TRDSWin() override;

  // The geometry of the picture now: settings from the parent, the box of
  // the chosen records; none when nothing can be drawn.
  std::optional<StereogramGeometry> SetupGeometry();
  // Where the dot at x on the row at height y repeats, on record i.
  long double LinkPosition(std::int16_t i, long double x, long double y);
  // The dots of record i, row by row; the key that stopped them.
  std::uint16_t DrawStereogram(platform::Dc& dc, std::int16_t i);
  // Whether record i is one the stereogram shows.
  bool IsShown(std::int16_t i);

  // The geometry of the last picture (none before one was drawn).
  const std::optional<StereogramGeometry>& Geometry() const { return geometry_; }

  // ---- the window chain
  std::uint16_t DrawAll(platform::Dc& dc) override;
  bool CanExportPicTeX() override { return false; }
  // A parameter changed: a new picture.
  void RedrawTraces(int letter) override;

 private:
  // One dot at x on pixel row `row`; false when it falls outside the picture.
  bool DrawDot(platform::Dc& dc, std::int32_t row, platform::ColorRef colour, long double x);
  // While printing: how far the picture has got, in the caption.
  void ShowProgress(const std::string& text, std::int32_t row, std::int32_t rows);

  std::optional<StereogramGeometry> geometry_;
};
