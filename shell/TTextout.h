// Prints a text window's text: lines break at carriage returns (CR LF
// counts as one break), pages at form feeds, inside margins of at least a
// quarter inch. Lines are not wrapped; a line wider than the page is cut by
// the printer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Dc.h"
#include "platform/LogFont.h"

class QPrinter;

class TTextout {
 public:
  static constexpr long double kMinMargin = 0.25L;  // inches
  static constexpr int kTitleLimit = 31;

  // Where a page prints: the device's dots per inch, the offsets of its
  // printable area from the sheet's edges (device pixels) and the printable
  // height in millimetres.
  struct PageGeometry {
    int dpiX = 0;
    int dpiY = 0;
    int offsetX = 0;
    int offsetY = 0;
    int vertSizeMm = 0;
  };

  struct PrintedLine {
    int x = 0;
    int y = 0;
    std::string text;  // Windows-1252
    bool operator==(const PrintedLine&) const = default;
  };

  // `text` (Windows-1252) is copied; margins below kMinMargin are raised to it.
  TTextout(std::string title, std::string text, const platform::LogFont& font, int pointSize, long double leftMargin,
           long double topMargin);

  const std::string& Title() const { return title_; }
  long double LeftMargin() const { return left_; }
  long double TopMargin() const { return top_; }
  std::size_t ReadPosition() const { return position_; }

  // More text is left to print.
  bool HasPage(int page) const;
  // Prints the next page into dc and returns the lines drawn (nothing for a
  // negative page).
  std::vector<PrintedLine> PrintPage(int page, platform::Dc& dc, const PageGeometry& geometry);
  // Lines per page for a line height h.
  static int LinesPerPage(const PageGeometry& geometry, long double topMargin, int lineHeight);

  // Prints every page on the printer; false when it could not start.
  bool Print(QPrinter& printer);
  static PageGeometry GeometryOf(const QPrinter& printer);

 private:
  std::string title_;
  std::string text_;
  platform::LogFont font_;
  int pointSize_;
  std::size_t position_ = 0;
  long double left_;
  long double top_;
};
