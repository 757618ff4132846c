// The run of an export and what the twins take from the window.
#include <algorithm>

#include "canvas/EpsWriter.h"
#include "canvas/GridLineStyle.h"
#include "canvas/PicTeXWriter.h"
#include "canvas/SvgWriter.h"
#include "canvas/TQUIWing.h"
#include "platform/Dc.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"

namespace {

// Runs an export by painting the picture once with a writer installed, and translates the window's
// pens and fonts into the form writers take. RunExport opens the writer, publishes it in
// exporter_, runs the paint callback on a throwaway device context, then closes and releases it.
// While exporter_ is set a second run is turned away. PaintPicture adds the optional frame before
// handing over to the base class.
constexpr int kStrSuccess = 88;  // "éxito"

std::unique_ptr<ExportWriter> MakeWriter(ExportWriter::Format format, TQUIWing& win) {
  switch (format) {
    case ExportWriter::Format::PicTeX: return std::make_unique<PicTeXWriter>(win);
    case ExportWriter::Format::Eps: return std::make_unique<EpsWriter>(win);
    case ExportWriter::Format::Svg: return std::make_unique<SvgWriter>(win);
  }
  return nullptr;
}

}  // namespace

void TQUIWing::SetExportFlag(ExportWriter::Format format, bool on) {
  exports_.SetRunning(format, on);
}

void TQUIWing::RunExport(ExportWriter::Format format, const std::function<void(platform::Dc&)>& paint) {
  if (exporter_ != nullptr) return;  // the file stream serves one export at a time
  std::unique_ptr<ExportWriter> writer = MakeWriter(format, *this);
  // The writer is still local here, so a failed start leaves exporter_ empty. A failure other than
  // opening the file ends without a message from this method.
  if (!writer->Begin()) {
    AbortStream();
    if (writer->OpenFailed()) MessageById(kMsgCannotSave);
    return;
  }
  // Has to come before paint, because drawing code such as PaintPicture tests exporter_ to decide
  // whether to write.
  exporter_ = std::move(writer);
  SetExportFlag(format, true);
  exporter_->Background();
  {
    // Only the twins write the picture: the screen half of every primitive
    // goes nowhere.
    platform::Dc dc{platform::ScreenCaps()};
    paint(dc);
  }
  const bool ok = exporter_->End();
  // Read before the reset below destroys the writer that supplies it.
  const int savedId = exporter_->SavedMessageId();
  exporter_.reset();
  SetExportFlag(format, false);
  if (!ok) {
    MessageById(kMsgCannotSave);
    return;
  }
  platform::ShowMessage(Widget(), platform::LoadString(kStrSuccess), platform::LoadString(savedId));
}

ExportPen TQUIWing::ExportPenOf(const GridLineStyle& line) const {
  // The colour the screen draws with: an index equal to the background's
  // would leave the line invisible on the exported background.
  return {ContrastColor(line.colorIndex), line.width, line.style};
}

ExportFont TQUIWing::ExportFontOfSlot(int slot) const {
  // A slot outside the table takes the nearest valid one, so -1 uses slot 0.
  slot = std::clamp(slot, 0, kFontSlotCount - 1);
  const FontSlot& f = Fonts()[slot];
  return {f.font.FaceName(),  f.pointSize,       f.font.weight,
          f.font.italic != 0, f.font.escapement, f.font.charset == platform::kSymbolCharset};
}

// Style numbers mirror StyleOfCode, with 0 for solid. A null pen returns false and leaves out
// untouched, which lets DrawWorldPolyline skip the twin of an invisible line.
bool TQUIWing::ExportPenOfPen(const platform::Pen& pen, ExportPen& out) {
  std::int16_t style = 0;
  switch (pen.style) {
    case platform::PenStyle::Null: return false;
    case platform::PenStyle::Dot: style = 1; break;
    case platform::PenStyle::Dash: style = 2; break;
    case platform::PenStyle::DashDot: style = 3; break;
    case platform::PenStyle::DashDotDot: style = 4; break;
    default: break;
  }
  out = {pen.color, pen.width, style};
  return true;
}

void TQUIWing::PaintPicture(platform::Dc& dc) {
  if (Print().PrintSpec().PrintFrame != 0 && exporter_ != nullptr) {
    const LdRect& v = View().Limits();
    const LdPoint2 u = View().UnitsPerPixel();
    // The corners lie one pixel's worth of world units outside the view limits, and the fifth
    // repeats the first to close the outline.
    const LdPoint2 corners[5] = {{v.xmin - u.x, v.ymin - u.y},
                                 {v.xmax + u.x, v.ymin - u.y},
                                 {v.xmax + u.x, v.ymax + u.y},
                                 {v.xmin - u.x, v.ymax + u.y},
                                 {v.xmin - u.x, v.ymin - u.y}};
    exporter_->Frame(corners, PenWidth() + 1);
  }
  TQUIWin::PaintPicture(dc);
}
