/*
 * Lays out a text in lines and pages and draws it on a device, one page for each PrintPage call.
 * The read position is the state that joins the pages: PrintPage moves it forward, HasPage
 * compares it with the text's length, and nothing sets it back, so an object prints its text once.
 * Print runs the whole job on a QPrinter, taking the geometry once and using it for each page.
 */
#include "shell/TTextout.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cstdlib>

#include "math/NumberFormat.h"
#include "platform/Codepage.h"

namespace {

constexpr char kFormFeed = '\f';
constexpr char kReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr long double kInchesPerMm = 1.0L / 25.4L;
constexpr long double kTallPageInches = 9.0L;    // printable heights above this are letter-size pages
constexpr long double kTallPageTextEnd = 10.0L;  // inches below the sheet's top
constexpr long double kShortPageTextEnd = 7.5L;

}  // namespace

TTextout::TTextout(std::string title, std::string text, const platform::LogFont& font, int pointSize,
                   long double leftMargin, long double topMargin)
    : title_(std::move(title)),
      text_(std::move(text)),
      font_(font),
      pointSize_(pointSize),
      left_(std::max(leftMargin, kMinMargin)),
      top_(std::max(topMargin, kMinMargin)) {
  if (title_.size() > kTitleLimit) title_.resize(kTitleLimit);
  // The text ends at its first zero, as the buffer it comes from does.
  if (const std::size_t zero = text_.find('\0'); zero != std::string::npos) text_.resize(zero);
}

bool TTextout::HasPage(int page) const { return page >= 0 && position_ < text_.size(); }

// The text's end is measured from the sheet's top, so the top margin comes off it. At 600 dpi with
// a 0.25 inch margin, a printable height of 200 mm (7.87 inches) ends at 7.5 inches: 4350 pixels,
// or 43 lines of height 100.
int TTextout::LinesPerPage(const PageGeometry& geometry, long double topMargin, int lineHeight) {
  const long double printable = geometry.vertSizeMm * kInchesPerMm;
  const long double end = printable > kTallPageInches ? kTallPageTextEnd : kShortPageTextEnd;
  const int lines = RoundToInt(geometry.dpiY * (end - topMargin)) / std::max(1, lineHeight);
  // A page always takes at least one line, so printing always ends.
  return std::max(1, lines);
}

std::vector<TTextout::PrintedLine> TTextout::PrintPage(int page, platform::Dc& dc, const PageGeometry& geometry) {
  std::vector<PrintedLine> printed;
  if (page < 0) return printed;
  // Device coordinates start at the printable area, not at the sheet's edge, so its offset comes
  // off the margin.
  const int x = RoundToInt(geometry.dpiX * left_) - geometry.offsetX;
  int y = RoundToInt(geometry.dpiY * top_) - geometry.offsetY;

  platform::LogFont pageFont = font_;
  pageFont.height = platform::HeightFromPoints(std::abs(pointSize_), geometry.dpiY);
  const platform::LogFont oldFont = dc.SelectFont(pageFont);
  const int h = std::max(1, dc.GetTextExtent("M").cy);
  const int linesPerPage = LinesPerPage(geometry, top_, h);

  std::string line;
  int count = 0;
  while (count < linesPerPage) {
    const bool atEnd = position_ >= text_.size();
    const char c = atEnd ? '\0' : text_[position_];
    if (!atEnd && c != kFormFeed && c != kReturn) {
      line += c;  // lines are kept whole; the printer cuts what does not fit
      ++position_;
      continue;
    }
    // At the end of the text this draws what has gathered, even an empty line, as after a closing
    // CR LF.
    dc.TextOut(x, y, line);
    printed.push_back({x, y, line});
    line.clear();
    y += h;
    ++count;
    if (atEnd) break;
    ++position_;
    // A form feed has its line drawn first, then ends the page however few lines it holds.
    if (c == kFormFeed) break;
    // CR LF is one break; a lone CR is one too.
    if (position_ < text_.size() && text_[position_] == kLineFeed) ++position_;
  }
  dc.SelectFont(oldFont);
  return printed;
}

TTextout::PageGeometry TTextout::GeometryOf(const QPrinter& printer) {
  PageGeometry g;
  g.dpiX = printer.logicalDpiX();
  g.dpiY = printer.logicalDpiY();
  const QRect paint = printer.pageLayout().paintRectPixels(printer.resolution());
  g.offsetX = paint.left();
  g.offsetY = paint.top();
  g.vertSizeMm = printer.heightMM();
  return g;
}

bool TTextout::Print(QPrinter& printer) {
  printer.setDocName(platform::FromCp1252(title_));
  const PageGeometry geometry = GeometryOf(printer);
  platform::Dc dc(printer, platform::CapsOfDevice(printer));
  if (dc.Painter() == nullptr || !dc.Painter()->isActive()) return false;
  for (int page = 1; HasPage(page); ++page) {
    // Painting starts on a first page already, so only later pages ask for a new one.
    if (page > 1 && !printer.newPage()) return false;
    PrintPage(page, dc, geometry);
  }
  return true;
}
