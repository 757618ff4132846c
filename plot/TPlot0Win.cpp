#include "plot/TPlot0Win.h"

TPlot0Win::TPlot0Win(platform::Window* parent, const std::string& title) : TPlotWin(parent, title) {}

TPlot0Win::~TPlot0Win() = default;

// ------------------------------------------------------------ exports

void TPlot0Win::ExportPicture(ExportWriter::Format format) {
  if (format != ExportWriter::Format::PicTeX) {
    EpsCreator = kExportCreator;
    PictureTitle = kExportCreator;
  }
  RunExport(format, [this](platform::Dc& dc) {
    PaintPicture(dc);
    DrawAll(dc);
    DrawOverlays(dc);
  });
}

void TPlot0Win::PaintPicTeX() { ExportPicture(ExportWriter::Format::PicTeX); }
void TPlot0Win::PaintEps() { ExportPicture(ExportWriter::Format::Eps); }
void TPlot0Win::PaintSvg() { ExportPicture(ExportWriter::Format::Svg); }
