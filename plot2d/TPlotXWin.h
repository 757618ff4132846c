// The planets window: a 2D window whose orbital-system example (kind 219)
// is integrated while it is drawn, so every repaint computes the orbits
// again from the stored start values. 'S' stops a run; the number of steps
// done is kept, so the next repaint draws the same orbits. Like the plain
// 2D window it can own a dependent window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plot2d/TPlotEWin.h"

inline constexpr char kPlanetsSettingsFile[] = "kvp.ini";

class TPlotXWin : public TPlotEWin {
 public:
  static constexpr std::int32_t kPlanetsKindId = 842;
  // Drawing code of an orbital system that could not be exported.
  static constexpr std::uint16_t kNotExported = 3;

  TPlotXWin(platform::Window* parent, const std::string& documentPath);
  ~TPlotXWin() override;

  void NewFile() override;
  // A default random system in example i.
  void MakeRandomSystem(std::int16_t i);
  std::uint16_t DrawExample(platform::Dc& dc, std::int16_t i) override;
  std::uint16_t DrawOrbitsStill(platform::Dc& dc, std::int16_t i);
  std::uint16_t ExportOrbits(platform::Dc& dc, std::int16_t i);
  // One run; with a track, the positions of body j go there instead of
  // being drawn. The last key code.
  std::uint16_t IntegrateOrbits(platform::Dc& dc, std::int16_t i, std::vector<LdPoint2>* track, int j);
  // One segment per body from its last pixel; false when a body is outside
  // the view.
  bool DrawOrbitLines(platform::Dc& dc, std::int16_t i);
  // The start and end markers.
  void DrawBodies(platform::Dc& dc, std::int16_t i);
  // A system's bodies as a document stores them: scaled after reading,
  // their current states into the body table before writing.
  void ScaleSystem(std::int16_t i);
  void StoreBodies(std::int16_t i);
  void StoreRecordPieces(std::int16_t i) override;
  void ReadRecordPieces(std::int16_t i) override;
  // The orbital-system dialog on the first system of the inventory.
  void EditOrbitalSystem() override;
  // On example i: true when the dialog ended with "dibujar".
  bool EditOrbitalSystem(std::int16_t i);
  // Appends a system at the end of the inventory; its index, or -1.
  std::int16_t AppendSystem();

 protected:
  void SetupWindow() override;
  void Destroy() override;

 private:
  // The segments also go to the screen while a run is watched.
  bool watchingRun_ = false;
};
