// The options level of plot windows: the options menu, the exports and the
// paint entry points.
#pragma once

#include <cstdint>
#include <string>

#include "plot/TPlotWin.h"

class TPlot0Win : public TPlotWin {
 public:
  TPlot0Win(platform::Window* parent, const std::string& title);
  ~TPlot0Win() override;

  // ---- operations of this level
  // Client-size check, then the back buffer onto the device.
  virtual void PaintClient(platform::Dc& dc) {}
  // Asks the point size; true when it changed.
  virtual bool CmPointSize() { return false; }
  virtual void UpdateEquationCaption(std::int16_t i) {}

  // ---- the vector exports: the whole picture (frame, examples, overlays)
  // goes through the writer's twins.
  void PaintPicTeX() override;
  void PaintEps() override;
  void PaintSvg() override;

 private:
  void ExportPicture(ExportWriter::Format format);
};

// The name the plot windows give themselves in exported pictures.
inline constexpr char kExportCreator[] = "QUIllo 2D plotter";
