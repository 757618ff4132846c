/*
 * Turns drawing calls into SVG elements, written as lines of text to the export file. Begin has to
 * come first: it asks for the path and size, opens the file and writes the head; the drawing calls
 * follow, and End closes the root element and the file. Calls with world points convert them
 * through ToPixel and mostly share the pixel writers such as PathPixels, Polygon and Rect, which
 * build one string and pass it to WriteLine. The pattern counter is the state that drawing calls
 * share: it numbers the hatch definitions within a file.
 */
#include "canvas/SvgWriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "canvas/ExportDialogs.h"
#include "canvas/TQUIWing.h"
#include "math/NumberFormat.h"
#include "platform/Codepage.h"
#include "platform/Dc.h"
#include "platform/FontMap.h"

namespace {

constexpr int kStrFilter = 97;
constexpr int kStrSaved = 92;
constexpr int kBackgroundSlot = 0;
constexpr int kAxesSlot = 3;

// ` name="value"` as the element writers build it; `name` carries its own
// leading blank where it has one.
void AttrStr(std::string& out, std::string_view name, std::string_view value) {
  // The name brings its own '=' and the value goes in unescaped, so text that may hold markup
  // characters has to pass through SvgEscape first.
  out += name;
  out += '"';
  out += value;
  out += '"';
}

void AttrInt(std::string& out, std::string_view name, long long value) { AttrStr(out, name, std::to_string(value)); }

// The number straight onto out, after `sep`: a path writes two of these
// for each of its points.
void AppendInt(std::string& out, char sep, long long value) {
  // The longest 64-bit value takes 20 characters with its sign, so the conversion cannot run out
  // of room and its error code needs no look.
  char text[24];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  out += sep;
  out.append(text, end);
}

// A Windows pen of width 0 still draws one pixel, while SVG paints nothing for a zero stroke
// width; hence 0 becomes 1px.
std::string Px(int width) { return std::to_string(width == 0 ? 1 : width) + "px"; }

// The attributes of an unfilled path: no fill, the pen's colour and width.
std::string StrokeOnly(const ExportPen& pen) {
  std::string out;
  AttrStr(out, " fill=", "none");
  AttrStr(out, " stroke=", SvgColor(pen.color));
  AttrStr(out, " stroke-width=", Px(pen.width));
  return out;
}

const char* DashArray(int style) {
  // Lengths alternate between dash and gap: "2,4,6,4" is a dot of 2, a gap of 4, a dash of 6 and a
  // gap of 4. Style 0 is solid and gives null, which tells callers to leave the attribute out;
  // styles without a case of their own share the last pattern.
  switch (style) {
    case 0: return nullptr;
    case 1: return "4,4";
    case 2: return "20,8";
    case 3: return "2,4,6,4";
    default: return "3,3,10,3,3,3";
  }
}

}  // namespace

std::string SvgColor(platform::ColorRef color) {
  // Room for '#', six hex digits and the closing zero.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", platform::RedOf(color), platform::GreenOf(color),
                platform::BlueOf(color));
  return text;
}

std::string SvgEscape(std::string_view text, bool symbol) {
  std::string out;
  // Converting before escaping is sound because the bytes of a multi-byte UTF-8 character are all
  // 0x80 or above and so cannot be mistaken for markup.
  const std::string utf8 =
      symbol ? platform::FromSymbolBytes(text).toUtf8().toStdString() : platform::Cp1252ToUtf8(text);
  for (const char c : utf8) {
    // Where char is signed, bytes from 0x80 up would be negative and fall below 0x20 in the test
    // further down, which would drop all non-ASCII text.
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        // XML 1.0 has no place for the other control characters.
        if (u < 0x20 && c != '\t') break;
        out += c;
    }
  }
  return out;
}

platform::Point SvgWriter::ToPixel(LdPoint2 p) const {
  platform::Point out;
  // The answer of the conversion is not looked at here. Marker calls the window itself because it
  // has to skip points that cannot be converted.
  win_.WorldToPixelPoint(p, out);
  return out;
}

// ------------------------------------------------------------ file

void SvgWriter::Comment(std::string_view text) {
  // "--" may not stand inside an XML comment.
  std::string body = platform::Cp1252ToUtf8(text);
  // The search resumes at the same place, so longer runs are split completely: "---" becomes "-
  // --" and then "- - -".
  for (std::size_t at = body.find("--"); at != std::string::npos; at = body.find("--", at)) body.insert(at + 1, " ");
  WriteLine("<!-- " + body + " -->");
}

bool SvgWriter::Begin() {
  // Both questions come before OpenFile, so cancelling either one leaves no file opened.
  const std::string path = AskExportPath(win_, kStrFilter, "svg");
  if (path.empty()) return false;
  // The size of the plot area is the dialog's starting value; the two members afterwards supply
  // width, height and viewBox.
  width_ = win_.TargetWidth();
  height_ = win_.TargetHeight();
  TSVGDlg dialog(&win_, width_, height_);
  if (dialog.Execute() != platform::Dialog::kIdOk) return false;
  if (!OpenFile(path)) return false;
  std::string line = "<?xml version=";
  AttrStr(line, "", "1.0");
  AttrStr(line, " encoding=", "UTF-8");
  AttrStr(line, " standalone=", "no");
  WriteLine(line + "?>");
  // The opening tag is spread over several lines and stays open until the '>' after the last
  // namespace, so further attributes have to go before that.
  line = "<svg version=";
  AttrStr(line, "", "1.1");
  WriteLine(line);
  line = "baseProfile=";
  AttrStr(line, "", "full");
  WriteLine(line);
  line = "width=";
  AttrInt(line, "", width_);
  AttrInt(line, " height=", height_);
  WriteLine(line);
  // "defer" alone is not a valid value; the alignment after it is the default.
  line = "viewBox=\"0 0 " + std::to_string(width_) + " " + std::to_string(height_) + "\"";
  AttrStr(line, " preserveAspectRatio=", "defer xMidYMid meet");
  WriteLine(line);
  line = "xmlns=";
  AttrStr(line, "", "http://www.w3.org/2000/svg");
  WriteLine(line);
  line = "xmlns:xlink=";
  AttrStr(line, "", "http://www.w3.org/1999/xlink");
  WriteLine(line);
  line = "xmlns:ev=";
  AttrStr(line, "", "http://www.w3.org/2001/xml-events");
  WriteLine(line + ">");
  WriteLine("<title>" + SvgEscape(win_.Exports().Title()) + "</title>");
  // Pattern ids need to be unique only within one file, so numbering restarts here.
  patternCount_ = 0;
  return true;
}

void SvgWriter::Background() {
  const platform::ColorRef fill = win_.GetColor(win_.ColorSlot()[kBackgroundSlot]);
  // Without a print frame the outline takes the background's own colour and does not show.
  const platform::ColorRef stroke = win_.Print().PrintSpec().PrintFrame != 0 ? platform::Rgb(0, 0, 0) : fill;
  Rect(0, 0, win_.TargetWidth(), win_.TargetHeight(), false, fill, 1, stroke);
}

bool SvgWriter::End() {
  WriteLine("</svg>");
  return CloseFile();
}

int SvgWriter::SavedMessageId() const { return kStrSaved; }

// ------------------------------------------------------------ elements

void SvgWriter::LinePixels(int x1, int y1, int x2, int y2, const ExportPen& pen) {
  std::string e = "<line x1=";
  AttrInt(e, "", x1);
  AttrInt(e, " y1=", y1);
  AttrInt(e, " x2=", x2);
  AttrInt(e, " y2=", y2);
  AttrStr(e, " stroke=", SvgColor(pen.color));
  AttrStr(e, " stroke-width=", Px(pen.width));
  // Solid pens give null and get no dash attribute.
  if (const char* dashes = DashArray(pen.style)) AttrStr(e, " stroke-dasharray=", dashes);
  WriteLine(e + " />");
}

void SvgWriter::LineWorld(LdPoint2 a, LdPoint2 b, const ExportPen& pen) {
  const platform::Point pa = ToPixel(a);
  const platform::Point pb = ToPixel(b);
  LinePixels(pa.x, pa.y, pb.x, pb.y, pen);
}

void SvgWriter::PathPixels(std::span<const platform::Point> points, const ExportPen& pen, std::string_view ops) {
  std::string d;
  // Only a guess at the text length, to save reallocations; longer coordinates still fit because
  // the string grows.
  d.reserve(points.size() * 8 + 8);
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Points beyond the end of a non-empty `ops` continue the current subpath.
    const bool move = ops.empty() ? i == 0 : (i < ops.size() && ops[i] == 'M');
    if (move) d += i == 0 ? "M" : " M";
    AppendInt(d, ' ', points[i].x);
    AppendInt(d, ' ', points[i].y);
    // The L is written once and covers the pairs up to the next M. Four points (1,2), (3,4),
    // (5,6), (7,8) with "MLML" give "M 1 2 L 3 4 M 5 6 L 7 8".
    if (move) d += " L";
  }
  std::string e = "<path d=";
  AttrStr(e, "", d);
  WriteLine(e + StrokeOnly(pen) + " />");
}

void SvgWriter::Rect(int x, int y, int w, int h, bool transparent, platform::ColorRef fill, int strokeWidth,
                     platform::ColorRef stroke, int rx, int ry) {
  // A negative stroke width means that the shape has no outline colour of its own. Without a fill
  // there is then nothing left to draw.
  if (transparent && strokeWidth < 0) return;
  std::string e = "<rect x=";
  AttrInt(e, "", x);
  AttrInt(e, " y=", y);
  // SVG does not accept negative sizes, so the magnitude is written.
  AttrInt(e, " width=", std::abs(w));
  AttrInt(e, " height=", std::abs(h));
  AttrStr(e, " fill=", transparent ? std::string("none") : SvgColor(fill));
  // With a negative width the outline takes the fill colour and the magnitude is its thickness: -1
  // gives 1px in the fill's colour. Zero stays 0px here, which FilledRect relies on to get no
  // border.
  AttrStr(e, " stroke=", SvgColor(strokeWidth < 0 ? fill : stroke));
  AttrStr(e, " stroke-width=", std::to_string(std::abs(strokeWidth)) + "px");
  if (rx > 0) {
    AttrInt(e, " rx=", rx);
    AttrInt(e, " ry=", ry);
  }
  WriteLine(e + " />");
}

void SvgWriter::Polygon(std::span<const platform::Point> points, bool transparent, platform::ColorRef fill,
                        int strokeWidth, platform::ColorRef stroke, int hatch) {
  if (transparent && strokeWidth < 0) return;
  std::string fillText = transparent ? std::string("none") : SvgColor(fill);
  // FillPattern writes its definition to the file at once, so it has to run before the polygon's
  // own line is written, and it replaces the colour text by a reference.
  if (!transparent && hatch > 0) FillPattern(fillText, hatch);
  std::string e = "<polygon fill=";
  AttrStr(e, "", fillText);
  AttrStr(e, " stroke=", SvgColor(strokeWidth < 0 ? fill : stroke));
  // Unlike in Rect, a width of 0 comes out as 1px through Px.
  AttrStr(e, " stroke-width=", strokeWidth < 0 ? std::string("1px") : Px(strokeWidth));
  std::string list;
  list.reserve(points.size() * 8);
  for (const platform::Point& p : points) {
    // The points (1,2) and (3,4) build " 1,2 3,4"; the leading blank is cut when the attribute is
    // written.
    AppendInt(list, ' ', p.x);
    AppendInt(list, ',', p.y);
  }
  // An empty list has to start at 0, since taking a substring from position 1 of an empty view
  // throws.
  AttrStr(e, " points=", std::string_view(list).substr(list.empty() ? 0 : 1));  // no blank first
  WriteLine(e + " />");
}

void SvgWriter::Ellipse(int cx, int cy, int r, platform::ColorRef fill, platform::ColorRef stroke) {
  std::string e = "<ellipse cx=";
  AttrInt(e, "", cx);
  AttrInt(e, " cy=", cy);
  AttrInt(e, " rx=", r);
  AttrInt(e, " ry=", r);
  AttrStr(e, " fill=", SvgColor(fill));
  AttrStr(e, " stroke=", SvgColor(stroke));
  AttrStr(e, " stroke-width=", "1px");
  WriteLine(e + " />");
}

void SvgWriter::Circle(int cx, int cy, int r, const ExportPen* stroke, const platform::ColorRef* fill, int hatch) {
  if (stroke == nullptr && fill == nullptr) return;
  std::string fillText = fill == nullptr ? std::string("none") : SvgColor(*fill);
  // As for polygons, the definition goes out before the element that refers to it.
  if (fill != nullptr && hatch > 0) FillPattern(fillText, hatch);
  std::string e = "<circle cx=";
  AttrInt(e, "", cx);
  AttrInt(e, " cy=", cy);
  AttrInt(e, " r=", r);
  AttrStr(e, " fill=", fillText);
  AttrStr(e, " stroke=", stroke == nullptr ? std::string("none") : SvgColor(stroke->color));
  AttrStr(e, " stroke-width=", Px(stroke == nullptr ? 1 : stroke->width));
  WriteLine(e + " />");
}

void SvgWriter::CircleWorld(LdPoint2 centre, LdPoint2 onCircle, const ExportPen* stroke, const platform::ColorRef* fill,
                            int hatch) {
  const platform::Point c = ToPixel(centre);
  const long double distance = std::hypot(onCircle.x - centre.x, onCircle.y - centre.y);
  // The world radius is divided by the horizontal scale alone, so the result is a true circle even
  // where the vertical scale differs.
  Circle(c.x, c.y, RoundToInt(distance / win_.View().UnitsPerPixel().x), stroke, fill, hatch);
}

void SvgWriter::Arc(LdPoint2 centre, LdPoint2 start, long double angle, const ExportPen& pen) {
  const long double dx = start.x - centre.x;
  const long double dy = start.y - centre.y;
  const long double squared = dx * dx + dy * dy;
  // Distances under 1e-8 count as zero. SVG then draws the arc as a straight line between its
  // ends.
  const long double length = squared < 1e-16L ? 0 : std::sqrt(squared);
  const int r = RoundToInt(length / win_.View().UnitsPerPixel().x);
  // The vector from the centre to the start is rotated by `angle`: with dx = 1, dy = 0 and a
  // quarter turn, the end lies at the centre plus (0, 1).
  const LdPoint2 end{centre.x + dx * std::cos(angle) - dy * std::sin(angle),
                     centre.y + dx * std::sin(angle) + dy * std::cos(angle)};
  const platform::Point s = ToPixel(start);
  const platform::Point e = ToPixel(end);
  // The lower-case 'a' takes its end point relative to the start, hence the differences. The first
  // flag picks the longer way round once the angle exceeds pi; the second stays 0, which turns
  // counterclockwise on the screen.
  const std::string d = "M " + std::to_string(s.x) + "," + std::to_string(s.y) + " a" + std::to_string(r) + "," +
                        std::to_string(r) + " 0 " + (angle > std::numbers::pi_v<long double> ? "1,0 " : " 0,0 ") + " " +
                        std::to_string(e.x - s.x) + "," + std::to_string(e.y - s.y);
  std::string el = "<path d=";
  AttrStr(el, "", d);
  WriteLine(el + StrokeOnly(pen) + " />");
}

void SvgWriter::FillPattern(std::string& color, int style) {
  if (patternCount_ >= kMaxPatterns) return;
  // The tile matches the lines drawn in it, so that they join across tile borders: styles 1, 3 and
  // 4 use diagonals 10 units long in each direction, the others straight lines of 8.
  const int tile = (style < 5 && style != 2) ? 10 : 8;
  char id[16];
  std::snprintf(id, sizeof id, "fpat%03d", patternCount_);
  // Rising diagonal, falling diagonal, horizontal and vertical line; the switch below picks one or
  // two of them by index.
  static constexpr std::array<const char*, 4> kPaths{"M0,10 l10,-10", "M0,0 l10,10", "M0,4 l8,0", "M4,0 l0,8"};
  std::vector<int> paths;
  switch (style) {
    case 1: paths = {0}; break;
    case 2: paths = {2, 3}; break;
    case 3: paths = {0, 1}; break;
    case 4: paths = {1}; break;
    case 5: paths = {2}; break;
    default: paths = {3}; break;
  }
  WriteLine("<defs>");
  std::string e = "<pattern id=";
  AttrStr(e, "", id);
  AttrStr(e, " patternUnits=", "userSpaceOnUse");
  AttrInt(e, " x=", 0);
  AttrInt(e, " y=", 0);
  AttrInt(e, " width=", tile);
  AttrInt(e, " height=", tile);
  WriteLine(e + ">");
  e = "<g style=";
  // This needs the plain colour, so `color` may be replaced by the reference only after the
  // definition is written.
  AttrStr(e, "", "fill:none; stroke:" + color + "; stroke-width:1px");
  e += "> ";
  for (int k : paths) {
    e += "<path d=";
    AttrStr(e, "", kPaths[k]);
    e += "/>";
  }
  WriteLine(e + "</g>");
  WriteLine("</pattern>");
  WriteLine("</defs>");
  color = std::string("url(#") + id + ")";
  ++patternCount_;
}

void SvgWriter::GridMark(int x, int y, int r, platform::ColorRef color, bool cross) {
  const std::array<platform::Point, 4> plus{{{x, y - r}, {x, y + r}, {x - r, y}, {x + r, y}}};
  const std::array<platform::Point, 4> diagonal{{{x - r, y - r}, {x + r, y + r}, {x + r, y - r}, {x - r, y + r}}};
  // The points are stored in pairs, and "MLML" makes each pair a separate stroke instead of
  // joining all four.
  PathPixels(cross ? diagonal : plus, {color, 1, 0}, "MLML");
}

void SvgWriter::MarkerPath(int x, int y, int s, int r, platform::ColorRef c) {
  using P = platform::Point;
  // Fill and one-pixel outline share the colour, so the triangle looks solid.
  const auto triangle = [&](P a, P b, P t) {
    const std::array<P, 3> points{a, b, t};
    Polygon(points, false, c, 1, c);
  };
  switch (s) {
    case 0: Rect(x - r, y - r, 2 * r, 2 * r, false, c, 1, c); break;
    case 1: Ellipse(x, y, r, c, c); break;
    // Pixel y grows downwards: the apex at y - r makes shape 2 point up, and shapes 3, 4 and 5
    // point down, right and left.
    case 2: triangle({x - r, y + r}, {x + r, y + r}, {x, y - r}); break;
    case 3: triangle({x - r, y - r}, {x + r, y - r}, {x, y + r}); break;
    case 4: triangle({x - r, y - r}, {x - r, y + r}, {x + r, y}); break;
    case 5: triangle({x + r, y - r}, {x + r, y + r}, {x - r, y}); break;
    case 6:
      // Shapes 6 and 10 combine a plus or a diagonal cross with a square, which is left unfilled
      // so that it does not cover the mark.
      GridMark(x, y, r, c, false);
      Rect(x - r, y - r, 2 * r, 2 * r, true, c, 1, c);
      break;
    case 7: Rect(x - r, y - r, 2 * r, 2 * r, true, c, 1, c); break;
    case 8: GridMark(x, y, r, c, true); break;
    case 9: GridMark(x, y, r, c, false); break;
    case 10:
      GridMark(x, y, r, c, true);
      Rect(x - r, y - r, 2 * r, 2 * r, true, c, 1, c);
      break;
    case 11:
    case 12: {
      const int k = s == 11 ? -1 : 1;
      // Three rays leave the centre, upwards for shape 11 and downwards for 12. With r = 2, shape
      // 11 has a middle ray 6 pixels long and side rays ending 2 pixels across and 2 up.
      const std::array<P, 6> rays{{{x, y}, {x, y + 3 * k * r}, {x, y}, {x + r, y + k * r}, {x, y}, {x - r, y + k * r}}};
      PathPixels(rays, {c, 1, 0}, "MLMLML");
      break;
    }
    case 13: {
      // A cross hair over the whole plot area; the marker size plays no part.
      const std::array<P, 4> hair{{{x, 0}, {x, win_.TargetHeight()}, {0, y}, {win_.TargetWidth(), y}}};
      PathPixels(hair, {c, 1, 0}, "MLML");
      break;
    }
    default: break;
  }
}

// ------------------------------------------------------------ twins

void SvgWriter::GridDot(LdPoint2, platform::Point pixel, int half, const ExportPen& pen) {
  // The caller has already computed the pixel, so the world point is not needed.
  GridMark(pixel.x, pixel.y, half, pen.color, false);
}

void SvgWriter::Arrowhead(LdPoint2 a, LdPoint2 tip, LdPoint2 b, bool solid, const ExportPen& pen) {
  if (!solid) {
    LineWorld(a, tip, pen);
    LineWorld(tip, b, pen);
    return;
  }
  const std::array<platform::Point, 3> points{ToPixel(a), ToPixel(tip), ToPixel(b)};
  // Held at 1 or more, because Polygon reads a negative width as having no outline of its own.
  Polygon(points, false, pen.color, std::max(pen.width, 1), pen.color);
}

void SvgWriter::Label(platform::Dc& dc, const std::string& text, const platform::Rect& box, bool opaque,
                      platform::ColorRef boxColor, platform::ColorRef textColor, const ExportFont& font) {
  if (opaque) Rect(box.left, box.top, box.right - box.left, box.bottom - box.top, false, boxColor, 1, boxColor);
  Text(dc, box.left, box.top, text, textColor, font, 1, -1);
}

void SvgWriter::Text(platform::Dc& dc, int x, int y, const std::string& text, platform::ColorRef color,
                     const ExportFont& font, int anchorX, int anchorY) {
  platform::Point o = ExportTextOrigin(dc, x, y, text, font.escapement, anchorX, anchorY);
  std::string e;
  const bool rotated = font.escapement != 0;
  if (rotated) {
    std::string g = "<g transform=";
    // Font escapement counts tenths of a degree counterclockwise, whereas SVG turns clockwise in
    // whole degrees here: 900 becomes rotate(-90). The division drops fractions, so 455 gives -45.
    AttrStr(g, "",
            "translate(" + std::to_string(o.x) + "," + std::to_string(o.y) + ") rotate(" +
                std::to_string(-font.escapement / 10) + ")");
    WriteLine(g + ">");
    // The group's translate already carries the position, so the text itself starts at the group's
    // origin.
    o = {0, 0};
  }
  e = "<text x=";
  AttrInt(e, "", o.x);
  AttrInt(e, " y=", o.y);
  AttrStr(e, " font-family=", SvgEscape(font.face));
  // Points to pixels at 96 per inch: 12 points give 16, and 10 give 13 after truncation.
  AttrInt(e, " font-size=", font.pointSize * 4 / 3);
  AttrInt(e, " font-weight=", font.weight);
  if (font.italic) AttrStr(e, " font-style=", "italic");
  AttrStr(e, " fill=", SvgColor(color));
  AttrStr(e, " text-anchor=", "start");
  WriteLine(e + "> " + SvgEscape(text, font.symbol) + " </text>");
  if (rotated) WriteLine("</g>");
}

void SvgWriter::Polyline(const LdPoint2* points, const std::uint8_t* solid, int n, int mode, const ExportPen& pen) {
  // `n` is the index of the last point, not the number of points: the loop reads points[0] to
  // points[n].
  if (n < 1) return;
  std::vector<std::int32_t> marks;
  TQUIWing::PolylineRunMarks(marks, solid, n);
  std::string d;
  bool open = false;
  for (int i = 1; i <= n; ++i) {
    // Segment i joins points i - 1 and i. A segment that is not drawn ends the subpath, and the
    // next drawn one opens a new one at its own start. With n = 4 and segment 3 left out, the path
    // runs through points 0, 1, 2 and then 3, 4.
    if (!TQUIWing::PolylineSegmentDrawn(marks, i, mode)) {
      open = false;
      continue;
    }
    if (!open) {
      const platform::Point s = ToPixel(points[i - 1]);
      d += " M";
      AppendInt(d, ' ', s.x);
      AppendInt(d, ' ', s.y);
      d += " L";
      open = true;
    }
    const platform::Point e = ToPixel(points[i]);
    AppendInt(d, ' ', e.x);
    AppendInt(d, ' ', e.y);
  }
  // When no segment is drawn there is no element either.
  if (d.empty()) return;
  std::string e = "<path d=";
  AttrStr(e, "", d);
  if (const char* dashes = DashArray(pen.style)) AttrStr(e, " stroke-dasharray=", dashes);
  WriteLine(e + StrokeOnly(pen) + " />");
}

void SvgWriter::Path(const LdPoint2*, const platform::Point* pixels, int count, const ExportPen& pen) {
  if (count < 2) return;
  PathPixels(std::span<const platform::Point>(pixels, static_cast<std::size_t>(count)), pen);
}

void SvgWriter::Marker(LdPoint2 p, int shape, int size, platform::ColorRef color) {
  platform::Point pixel;
  // A point that cannot be converted gets no marker, as its pixel would mean nothing.
  if (!win_.WorldToPixelPoint(p, pixel)) return;
  MarkerPath(pixel.x, pixel.y, shape, size, color);
}

void SvgWriter::Frame(const LdPoint2* corners, int width) {
  std::array<platform::Point, 4> points{};
  for (int i = 0; i < 4; ++i) points[i] = ToPixel(corners[i]);
  // Unfilled, so the 0 given as fill is not used; with a negative width Polygon writes nothing at
  // all.
  Polygon(points, true, 0, width, platform::Rgb(0, 0, 0));
}

void SvgWriter::FilledPolygon(std::span<const LdPoint2> points, platform::ColorRef color) {
  std::vector<platform::Point> pixels;
  pixels.reserve(points.size());
  for (const LdPoint2& p : points) pixels.push_back(ToPixel(p));
  // The one-pixel outline in the same colour reaches half a pixel beyond the edges.
  Polygon(pixels, false, color, 1, color);
}

void SvgWriter::Patch(std::span<const platform::Point> pixels, platform::ColorRef fill, platform::ColorRef outline) {
  Polygon(pixels, false, fill, 1, outline);
}

void SvgWriter::FilledRect(const platform::Rect& pixels, platform::ColorRef color) {
  // Stroke width 0 keeps the area exactly to the rectangle.
  Rect(pixels.left, pixels.top, pixels.Width(), pixels.Height(), false, color, 0, color);
}

void SvgWriter::Dots(std::span<const LdPoint2> points, int size, platform::ColorRef color) {
  if (points.empty()) return;
  const int side = std::max(size, 1);
  const std::string h = std::to_string(side);
  std::string d;
  // All dots share a single path element, each as a closed square subpath. With side 3 a dot at
  // (10,10) becomes "M 9 9 h 3 v 3 h -3 z".
  for (const LdPoint2& p : points) {
    const platform::Point q = ToPixel(p);
    if (!d.empty()) d += ' ';
    d += "M " + std::to_string(q.x - side / 2) + " " + std::to_string(q.y - side / 2) + " h " + h + " v " + h + " h -" +
         h + " z";
  }
  std::string e = "<path d=";
  AttrStr(e, "", d);
  AttrStr(e, " fill=", SvgColor(color));
  WriteLine(e + " stroke=\"none\" />");
}
