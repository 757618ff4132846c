// The grid of a mapping document ("&Cuadrícula ..."): the rectangle the
// domain window covers with lines x = const and y = const, the cells in
// each direction, whether each family shows, and its colour. It reads the
// domain's grid records and writes them back on OK.
#pragma once

#include <cstdint>

#include "math/Geometry.h"
#include "plot2d/DomainSettings.h"
#include "shell/TDlg.h"

class TDom2Win;

class TMapGridDlg : public TDlg {
 public:
  static constexpr int kIdXMin = 211;
  static constexpr int kIdXMax = 212;
  static constexpr int kIdXCells = 213;
  static constexpr int kIdYMin = 214;
  static constexpr int kIdYMax = 215;
  static constexpr int kIdYCells = 216;
  static constexpr int kIdShowX = 271;
  static constexpr int kIdShowY = 272;
  static constexpr int kIdColourX = 204;
  static constexpr int kIdColourY = 205;
  static constexpr std::size_t kNumberLength = 28;

  TMapGridDlg(platform::Window* parent, TDom2Win& owner);

  // Reads and checks the six edits: 0, or the code of the message to show.
  std::uint16_t ReadEdits();

  // The grid as the edits last read it.
  const MappingGrid& Grid() const { return grid_; }

 protected:
  void SetupWindow() override;
  bool CanClose() override;
  void Command(int id) override;

 private:
  TDom2Win& owner_;
  MappingGrid grid_;
  bool colourChanged_ = false;
};
