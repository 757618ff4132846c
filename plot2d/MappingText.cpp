/*
 * Fits a view to the image of a grid, packs axis labels into one short comma-ended string and
 * takes them apart again, and lays out a mapping's table as text. The functions share no state:
 * mapping and number formatting come in as callables, so nothing here touches a window.
 * MappingTableFits is the test to make before MappingTableText, which divides by nx and ny and has
 * no check of its own.
 */
#include "plot2d/MappingText.h"

#include <cmath>

namespace mapping {

namespace {
constexpr long double kLargeValue = 1.7392749415205010474e18L;  // e^42: an empty bound
constexpr long double kSmallestExtent = 1e-13L;
constexpr long double kMargin = 0.53L;
constexpr std::size_t kLabelLimit = 19;
constexpr std::int64_t kTableLimit = 64001;
}  // namespace

std::optional<GridFit> FitGridImage(const LdRect& box, int nx, int ny, const std::function<bool(LdPoint2&)>& map) {
  if (nx < 1 || ny < 1) return std::nullopt;
  const long double dx = (box.xmax - box.xmin) / nx;
  const long double dy = (box.ymax - box.ymin) / ny;
  // The bounds start inverted, so the first point with an image replaces both of them.
  LdPoint2 lo{kLargeValue, kLargeValue};
  LdPoint2 hi{-kLargeValue, -kLargeValue};
  GridFit fit;
  for (int i = 0; i <= nx; ++i) {
    for (int j = 0; j <= ny; ++j) {
      LdPoint2 p{box.xmin + i * dx, box.ymin + j * dy};
      if (!map(p) || !std::isfinite(p.x) || !std::isfinite(p.y)) continue;
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
      ++fit.mapped;
    }
  }
  if (fit.mapped == 0) return std::nullopt;
  LdPoint2 size{hi.x - lo.x, hi.y - lo.y};
  // An image flat in one direction would give a view of zero width; with size 1 it gets the
  // half-width 0.53.
  if (std::fabs(size.x) < kSmallestExtent) size.x = 1;
  if (std::fabs(size.y) < kSmallestExtent) size.y = 1;
  fit.box.centre = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
  fit.box.halfWidths = {kMargin * size.x, kMargin * size.y};
  fit.box.freeAspect = true;
  return fit;
}

// The commas count towards the limit: two labels of 17 characters in all just fit, 18 give the
// fallback.
std::string JoinLabels(const std::string& domain, const std::string& range, const std::string& fallback) {
  std::string joined = domain + "," + range + ",";
  return joined.size() > kLabelLimit ? fallback : joined;
}

std::vector<std::string> SplitCommaList(const std::string& text, int count, std::size_t limit) {
  std::vector<std::string> fields;
  std::size_t from = 0;
  for (int k = 0; k < count; ++k) {
    // Once the text is used up, from stays at its end and the remaining fields come out empty:
    // "a,b" with count 3 gives "a", "b", "".
    const std::size_t comma = from <= text.size() ? text.find(',', from) : std::string::npos;
    std::string field = from < text.size()
                            ? text.substr(from, comma == std::string::npos ? std::string::npos : comma - from)
                            : std::string();
    if (field.size() > limit) field.resize(limit);
    fields.push_back(std::move(field));
    from = comma == std::string::npos ? text.size() : comma + 1;
  }
  return fields;
}

std::string PadLeft(const std::string& text, std::size_t width) {
  // The early return also keeps the unsigned subtraction from wrapping.
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Bounds the text by nx + 2 lines of ny + 2 cells, each 2(w + 4) wide. For nx = ny = 10 and w = 6
// that is 12 * 2 * 10 * 12 = 2880.
bool MappingTableFits(int nx, int ny, int w) {
  // 64 bits: counts and widths from a document must not wrap the test.
  const std::int64_t size = (static_cast<std::int64_t>(ny) + 2) * 2 * (static_cast<std::int64_t>(w) + 4) *
                            (static_cast<std::int64_t>(nx) + 2);
  return nx >= 1 && ny >= 1 && w >= 0 && size < kTableLimit;
}

std::string MappingTableText(int nx, int ny, const LdRect& box, int w, const ImageAt& image,
                             const std::function<std::string(long double)>& format) {
  const std::size_t field = static_cast<std::size_t>(w) + 1;
  const long double dx = (box.xmax - box.xmin) / nx;
  const long double dy = (box.ymax - box.ymin) / ny;
  std::string header = "x * y";
  header[2] = '\\';
  std::string text = PadLeft(header, field);
  // The four spaces bring a heading to 2 * field + 5 characters, the width of the cells below; for
  // w = 6 both are 19.
  for (int j = 0; j <= ny; ++j) text += PadLeft(format(box.ymin + j * dy), 2 * field + 1) + "    ";
  text += "\r\n";
  for (int i = 0; i <= nx; ++i) {
    const long double x = box.xmin + i * dx;
    text += PadLeft(format(x), field);
    for (int j = 0; j <= ny; ++j) {
      const auto ab = image(x, box.ymin + j * dy);
      const std::string a = PadLeft(ab ? format(ab->first) : kUndefined, field);
      const std::string b = PadLeft(ab ? format(ab->second) : kUndefined, field);
      text += PadLeft("(" + a + "," + b + ")", 2 * field + 5);
    }
    text += "\r\n";
  }
  return text;
}

}  // namespace mapping
