// The export path buffer: traced curves reach the EPS and SVG files as long
// paths.
#include <algorithm>

#include "plot/TPlotWin.h"

bool TPlotWin::ExportPathActive() const { return Exporter() != nullptr && (ExportEps || ExportSvg); }

// Here n is the index of the last entry, not the count: n = 4 gives five slots, 0 to 4. A negative
// n is raised to 0, and current = -1 means no point is stored yet.
void TPlotWin::BeginExportPath(std::int32_t n) {
  if (!ExportPathActive()) return;
  n = std::max<std::int32_t>(n, 0);
  const auto size = static_cast<std::size_t>(n) + 1;
  exportPath_.world.assign(size, {});
  exportPath_.pixels.assign(size, {});
  exportPath_.breaks.assign(size, 0);
  exportPath_.last = n;
  exportPath_.current = -1;
}

// False means only that the buffer is full. With no export running it reports true, so callers do
// not take that state for a full buffer.
bool TPlotWin::NextExportPoint(LdPoint2 world, platform::Point pixel) {
  if (!ExportPathActive()) return true;
  ExportPath& b = exportPath_;
  if (b.current >= b.last) return false;
  ++b.current;
  b.world[b.current] = world;
  b.pixels[b.current] = pixel;
  b.breaks[b.current] = 0;
  return true;
}

// Ends the line at the newest point. NextExportPoint clears the flag of each entry it fills, so
// the mark has to follow its point.
void TPlotWin::MarkExportBreak() {
  if (exportPath_.current >= 0) exportPath_.breaks[exportPath_.current] = 1;
}

void TPlotWin::FlushExportPathColored(std::int16_t colourIndex, std::int16_t width) {
  WriteExportPath(PenCode(colourIndex, width), width);
}

void TPlotWin::WriteExportPath(std::int32_t penCode, std::int32_t width) {
  WriteExportPath(ExportPen{ContrastColor(static_cast<std::uint16_t>(penCode & 0xFFFF)), std::max(width, 1), 0});
}

void TPlotWin::WriteExportPath(const ExportPen& pen) {
  ExportPath& b = exportPath_;
  ExportWriter* writer = Exporter();
  if (!ExportPathActive() || b.current < 0) return;
  std::int32_t i = 0;
  // Each run ends at a break or at the last entry, and j - i is its number of segments. With
  // current = 5 and a break at 2, the runs are 0 to 2 and 3 to 5, both passed with 2. A run of a
  // single point is skipped.
  while (i < b.current) {
    std::int32_t j = i;
    while (j < b.current && b.breaks[j] == 0) ++j;
    if (j > i) writer->Path(&b.world[i], &b.pixels[i], j - i, pen);
    i = j + 1;
  }
  b = ExportPath{};
}

void TPlotWin::AddExportPoint(LdPoint2 world, std::int32_t penCode, std::int32_t width) {
  if (!ExportPathActive()) return;
  AddExportPoint(world, ExportPen{ContrastColor(static_cast<std::uint16_t>(penCode & 0xFFFF)), std::max(width, 1), 0});
}

void TPlotWin::AddExportPoint(LdPoint2 world, const ExportPen& pen) {
  if (!ExportPathActive()) return;
  ExportPath& b = exportPath_;
  if (b.last < 0) BeginExportPath(kExportPathCapacity);
  platform::Point pixel;
  WorldToPixelPoint(world, pixel);
  // Every point is entered twice. When the buffer fills, it is copied before WriteExportPath
  // resets it, and the carried entries keep their break flags so that separate pieces stay
  // separate.
  for (int copy = 0; copy < 2; ++copy) {
    if (NextExportPoint(world, pixel)) continue;
    // Full: write it and start again from its last two entries, the last
    // point written and the one after it, so no segment falls between.
    const std::int32_t from = std::max(b.current - 1, 0);
    const ExportPath kept = b;
    WriteExportPath(pen);
    BeginExportPath(kExportPathCapacity);
    for (std::int32_t k = from; k <= kept.current; ++k) {
      NextExportPoint(kept.world[k], kept.pixels[k]);
      if (kept.breaks[k] != 0) MarkExportBreak();
    }
    NextExportPoint(world, pixel);
  }
}
