// The pieces of a mapping document that are plain computation: the view
// fitted to the image of the grid, the joined axis labels its file keeps,
// and the text of the mapping table.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "canvas/WorldView.h"
#include "math/Geometry.h"

namespace mapping {

// The view of the image of the (nx + 1) x (ny + 1) grid points of `box`
// under `map` (false: the point has no image): centred on the images, each
// half-extent 0.53 times their extent (1 when below 1e-13), so they fill
// 1/1.06 of it. Empty when no point has an image.
struct GridFit {
  ViewBox box;
  int mapped = 0;
};
std::optional<GridFit> FitGridImage(const LdRect& box, int nx, int ny, const std::function<bool(LdPoint2&)>& map);

// "d,r," for a domain label d and a range label r; `fallback` ("x,x,")
// when that is longer than the 19 characters a label holds.
std::string JoinLabels(const std::string& domain, const std::string& range, const std::string& fallback);
// The first `count` comma-separated fields of text (missing ones empty),
// each cut to `limit` characters.
std::vector<std::string> SplitCommaList(const std::string& text, int count, std::size_t limit);

// The text "?" stands for a value that could not be computed.
inline constexpr char kUndefined[] = "?";

// The mapping table of the nx x ny grid over [x0, x1] x [y0, y1]: a header
// of the y values, then a line per x with the cell "(a,b)" of each y;
// `image` gives (a, b) or nothing, `format` writes a number. Cells are
// padded to the field width w.
using ImageAt = std::function<std::optional<std::pair<long double, long double>>(long double x, long double y)>;
std::string MappingTableText(int nx, int ny, const LdRect& box, int w, const ImageAt& image,
                             const std::function<std::string(long double)>& format);
// Whether the table fits the text window: false for a grid whose table
// would reach 64001 bytes at width w.
bool MappingTableFits(int nx, int ny, int w);

// Right-aligns text in a field of `width` characters (never cuts it).
std::string PadLeft(const std::string& text, std::size_t width);

}  // namespace mapping
