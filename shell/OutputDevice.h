// What the picture is being painted for: the screen (or a bitmap), a printed
// page or a metafile, with the resolution and the factors its pens, marks and
// fonts are scaled by there.
//
// Invariants:
//   Printing() holds only while a page is painted and Metafile() only while
//   a metafile is recorded; with neither the picture goes to the screen;
//   ResolutionFactor() is 1 except while a metafile is recorded (1, or 9 at
//   maximum resolution), when the metafile's coordinates and fonts are
//   scaled by it;
//   the printer's factor scales pen widths and marks only while
//   PrinterFactorOn(), and for the whole metafile while one is recorded;
//   TextScale() is Resolution() over the screen's (1 on the screen);
//   PdfFile() non-empty sends printed pages into that PDF file instead of a
//   printer.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

class OutputDevice {
 public:
  bool Printing() const { return printing_; }
  void SetPrinting(bool on) { printing_ = on; }
  bool Metafile() const { return metafile_; }
  void SetMetafile(bool on) { metafile_ = on; }

  // The screen's background (colour slot 0) while a page prints on white.
  std::int16_t ScreenBackground() const { return screenBackground_; }
  void SetScreenBackground(std::int16_t slot) { screenBackground_ = slot; }

  // Dots per inch of the device the text is measured for, and its ratio to
  // the screen's.
  std::int32_t Resolution() const { return resolution_; }
  void SetResolution(std::int32_t dotsPerInch) { resolution_ = dotsPerInch; }
  long double TextScale() const { return textScale_; }
  void SetTextScale(long double scale) { textScale_ = scale; }

  bool PrinterFactorOn() const { return printerFactorOn_; }
  void SetPrinterFactorOn(bool on) { printerFactorOn_ = on; }
  std::int16_t PrinterFactor() const { return printerFactor_; }
  void SetPrinterFactor(std::int16_t factor) { printerFactor_ = factor; }
  std::int16_t ResolutionFactor() const { return resolutionFactor_; }
  void SetResolutionFactor(std::int16_t factor) { resolutionFactor_ = factor; }

  // The printer's dots per inch and the offset of its printable area, as the
  // last page was set up.
  std::int32_t PrinterDpiX() const { return printerDpiX_; }
  std::int32_t PrinterDpiY() const { return printerDpiY_; }
  std::int32_t PrinterOffsetX() const { return printerOffsetX_; }
  std::int32_t PrinterOffsetY() const { return printerOffsetY_; }
  void SetPrinterMetrics(std::int32_t dpiX, std::int32_t dpiY, std::int32_t offsetX, std::int32_t offsetY) {
    printerDpiX_ = dpiX;
    printerDpiY_ = dpiY;
    printerOffsetX_ = offsetX;
    printerOffsetY_ = offsetY;
  }

  const std::string& PdfFile() const { return pdfFile_; }
  void SetPdfFile(std::string path) { pdfFile_ = std::move(path); }

 private:
  bool printing_ = false;
  bool metafile_ = false;
  std::int16_t screenBackground_ = 0;
  std::int32_t resolution_ = 72;
  long double textScale_ = 1.0L;
  bool printerFactorOn_ = false;
  std::int16_t printerFactor_ = 1;
  std::int16_t resolutionFactor_ = 1;
  std::int32_t printerDpiX_ = 0;
  std::int32_t printerDpiY_ = 0;
  std::int32_t printerOffsetX_ = 0;
  std::int32_t printerOffsetY_ = 0;
  std::string pdfFile_;
};
