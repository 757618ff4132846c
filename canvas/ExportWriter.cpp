#include "canvas/ExportWriter.h"

#include "canvas/TQUIWing.h"
#include "platform/Dc.h"
#include "platform/FileDialog.h"
#include "platform/Resources.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int kStrUnnamed = 29;  // "sinnombre"

}  // namespace

void ExportWriter::Write(std::string_view text) {
  if (win_.File == nullptr || !win_.File->IsWriting()) return;
  win_.File->Writer().Chars(text);
}

void ExportWriter::WriteLine(std::string_view text) {
  std::string line(text);
  line += "\r\n";
  Write(line);
}

bool ExportWriter::OpenFile(const std::string& path) {
  openFailed_ = !win_.OpenStreamForWrite(path);
  return !openFailed_;
}

bool ExportWriter::CloseFile() { return win_.CloseStream(); }

std::string AskExportPath(TQUIWing& win, int filterId, const std::string& ext) {
  platform::FileDialogOptions options;
  options.filter = platform::LoadString(filterId);
  options.defaultExtension = ext;
  options.fileName = platform::LoadString(kStrUnnamed) + "." + ext;
  options.confirmOverwrite = false;  // asked below, in the program's own words
  const std::optional<std::string> chosen = platform::GetSaveFileName(win.Widget(), options);
  if (!chosen) return {};
  const std::string path = platform::WithDefaultExtension(*chosen, ext);
  if (!win.ConfirmOverwrite(path)) return {};
  return path;
}

platform::Point ExportTextOrigin(const platform::Dc& dc, int x, int y, std::string_view text, int escapement,
                                 int anchorX, int anchorY) {
  const platform::Size extent = dc.GetTextExtent(text);
  long double a = (1 - anchorX) * 0.5L;
  long double b = (anchorY + 1) * 0.5L;
  const long double theta = escapement * std::numbers::pi_v<long double> / 1800;
  if (escapement != 0) {
    a *= std::cos(theta);
    b *= std::sin(theta);
  }
  const long x0 = std::lround(x - a * extent.cx);
  const long y0 = std::lround(y - b * extent.cy);
  const int h = extent.cy * 7 / 9;
  if (escapement == 0) return {static_cast<int>(x0), static_cast<int>(y0 + h)};
  return {static_cast<int>(std::lround(x0 + h * std::sin(theta))),
          static_cast<int>(std::lround(y0 + h * std::cos(theta)))};
}

void ExportWriter::TickLabel(platform::Dc& dc, const std::string& text, LdPoint2 point, int axis, bool frame,
                             int fontSlot) {
  platform::Point p;
  win_.WorldToPixelPoint(point, p);
  const int ax = axis == 0 ? 0 : (frame ? 1 : -1);
  const int ay = axis == 0 ? (frame ? 1 : -1) : 0;
  Text(dc, p.x, p.y, text, platform::Rgb(0, 0, 0), win_.ExportFontOfSlot(fontSlot), ax, ay);
}
