// The places of a plot document's blocks that a window level above the tool
// levels keeps itself (the 3D windows' stereogram settings). That level
// hands one in (TPlot11Win::SetLevelBlocks); without one the blocks carry
// what was read.
#pragma once

namespace plotdoc {
struct PlotDocument;
}

class LevelBlocks {
 public:
  virtual ~LevelBlocks() = default;
  // Written over the captured blocks.
  virtual void CaptureLevelBlocks(plotdoc::PlotDocument& doc) const = 0;
  // Taken from a document once all of it was read.
  virtual void AdoptLevelBlocks(const plotdoc::PlotDocument& doc) = 0;
};
