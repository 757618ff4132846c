/*
 * Turns a window's drawing into an Encapsulated PostScript file. Begin gets the path, has
 * SetupPage work out page size, scales and dash patterns, then opens the file and writes the
 * header; the element methods follow, and End writes the trailer and closes the file. An element
 * builds its operators in one string and passes it to Write. World points reach the page through
 * WorldToEps, while pixel positions are first taken back to world units by the window. Since the
 * scales and dash_ are set only in SetupPage, no element may be written before Begin has
 * succeeded.
 */
#include "canvas/EpsWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "canvas/TQUIWing.h"
#include "math/NumberFormat.h"
#include "platform/Clock.h"
#include "platform/Dc.h"

namespace {

constexpr int kStrFilter = 96;
constexpr int kStrSaved = 91;
constexpr int kBackgroundSlot = 0;
// Line width in points for one unit of pen width, independent of the page scale: a pen of 2 is
// written as 0.32.
constexpr long double kLineWidthPerPen = 0.16L;
// A corner radius no larger than this counts as zero, and RoundBox then leaves out its arcs.
constexpr long double kTiny = 1e-13L;
// Highest index into dash_, which SetupPage fills with five patterns; pen styles are checked
// against it before they are used as an index.
constexpr int kMaxStyle = 4;
constexpr int kMarkerStrokeWidth = 2;
constexpr platform::ColorRef kBlack = 0;

std::string C(long double v) { return FormatLd(v, 5, 3); }
std::string LineWidth(long double w) { return FormatLd(kLineWidthPerPen * w, 4, 2) + " setlinewidth"; }

// Keeps a header comment on its line whatever the file name holds.
std::string OneLine(std::string text) {
  // A PostScript comment ends with its line, so whatever followed a line break in the text would
  // be read as program code.
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return text;
}

// A font name PostScript reads as one name: blanks become '-', delimiters
// and other bytes that would end or break the name too.
std::string FontName(const ExportFont& font) {
  std::string name = "/";
  for (const char c : font.face) {
    const auto u = static_cast<unsigned char>(c);
    // Keeps bytes 0x21 to 0x7E except the listed delimiters; each other byte becomes one '-', so
    // the face "A B (C)" gives "/A-B--C-".
    const bool plain = u > ' ' && u < 0x7F && std::string_view("()<>[]{}/%").find(c) == std::string_view::npos;
    name += plain ? c : '-';
  }
  if (font.italic) name += "-Italic";
  return name;
}

}  // namespace

// Makes text fit for a PostScript string in parentheses. Parentheses and backslashes get a
// backslash in front; control bytes and those from 0x7F up become octal escapes, so byte 176 is
// written as \260.
std::string EpsEscape(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '(' || c == ')' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < ' ' || u >= 0x7F) {
      char octal[6];
      // Three digits, padded with zeros, keep a digit that follows in the text from being read as
      // part of the escape. The unsigned value is at most 255, or \377, so the buffer is large
      // enough.
      std::snprintf(octal, sizeof octal, "\\%03o", u);
      out += octal;
    } else {
      out += c;
    }
  }
  return out;
}

// Gives the three operands of setrgbcolor, scaling each channel from 0..255 to 0..1; a channel of
// 51 becomes 0.2.
std::string EpsColorText(platform::ColorRef color) {
  const auto channel = [](int v) { return FormatLd(v / 255.0L, 6, 4); };
  return channel(platform::RedOf(color)) + " " + channel(platform::GreenOf(color)) + " " +
         channel(platform::BlueOf(color));
}

// ------------------------------------------------------------ page

void EpsWriter::SetupPage(int logPixelsX) {
  // Both the resolution and the pixel spans below are kept at 1 or more, because they are divisors
  // further down.
  logPixelsX = std::max(logPixelsX, 1);
  // The span runs from the first pixel to the last, hence one less than the count: 961 pixels at
  // 96 per inch give 960 * 72 / 96 = 720 points.
  const long double w = std::max<std::int32_t>(win_.TargetWidth(), 2) - 1;
  const long double h = std::max<std::int32_t>(win_.TargetHeight(), 2) - 1;
  const auto roundUp = [](long double v) {
    const long double t = std::trunc(v);
    return t < v ? t + 1 : t;
  };
  const long double exactWidth = w * 72 / logPixelsX;
  // Rounded up to whole points, since the header declares the box in integers and must not cut the
  // drawing short. The height comes from the unrounded width, so the rounding of one side does not
  // carry into the other.
  pageWidth_ = roundUp(exactWidth);
  pageHeight_ = roundUp(exactWidth * h / w);
  pointsPerPixel_ = 72.0L / logPixelsX;
  // Half the page over half the view: a page 720 points wide showing a half-width of 5 gets 72
  // points per unit. As the sides are rounded separately, the two scales can differ slightly even
  // for a view with equal units.
  scaleY_ = pageHeight_ * 0.5L / win_.View().HalfWidth().y;
  scaleX_ = pageWidth_ * 0.5L / win_.View().HalfWidth().x;
  // Converts a dash length from pixels to whole points, never below 2, because setdash rejects a
  // pattern made up of zeros. At 96 pixels per inch the four lengths come out as 3, 5, 2 and 2.
  const auto base = [this](long double f) { return std::max(static_cast<int>(std::trunc(f * pointsPerPixel_)), 2); };
  const int d1 = base(4.3L);
  const int d2 = base(7.8L);
  const int d3 = base(2.5L);
  const int d4 = base(3.7L);
  const auto dash = [](std::initializer_list<int> lengths) {
    std::string text = "[";
    for (int v : lengths) text += (text.size() > 1 ? " " : "") + std::to_string(v);
    return text + "] 0 setdash";
  };
  // The order is that of the pen styles 0 to 4. Entry 0 is the solid line, which the outlines and
  // markers rely on.
  dash_ = {"[] 0 setdash", dash({d1, d1}), dash({3 * d2, d2}), dash({d3, 2 * d3, 3 * d3, 2 * d3}),
          dash({d4, d4, 3 * d4, d4, d4, d4})};
}

// The lower left corner of the view becomes the page origin. PostScript's y grows upwards from the
// bottom, so y needs no flip.
LdPoint2 EpsWriter::WorldToEps(LdPoint2 p) const {
  return {scaleX_ * (p.x - win_.View().Limits().xmin), scaleY_ * (p.y - win_.View().Limits().ymin)};
}

std::string EpsWriter::Xy(LdPoint2 world) const {
  const LdPoint2 e = WorldToEps(world);
  return C(e.x) + " " + C(e.y);
}

bool EpsWriter::Begin() {
  const std::string path = AskExportPath(win_, kStrFilter, "eps");
  if (path.empty()) return false;
  // Has to come before the header, which states the page size, and before any element, which needs
  // the scales.
  SetupPage(platform::ScreenCaps().logPixelsX);
  if (!OpenFile(path)) return false;
  std::string head;
  const auto line = [&head](const std::string& text) { head += text + "\r\n"; };
  line("%!PS-Adobe-3.0 EPSF-3.0");
  line("%%BoundingBox: 0 0 " + std::to_string(static_cast<long long>(pageWidth_)) + " " +
       std::to_string(static_cast<long long>(pageHeight_)));
  line("%%Creator: (" + OneLine(win_.Exports().Creator()) + ")");
  line("%%Title: (" + OneLine(win_.FileNamePart()) + ")");
  line("%%CreationDate:(" + OneLine(platform::Clock::LongDateText(platform::Clock::Now().date())) + ")");
  line("%%Pages: 1");
  line("%%Page: 1 1");
  line(LineWidth(1));
  // Labels near the edge must not ink outside the box declared above.
  line("0 0 " + std::to_string(static_cast<long long>(pageWidth_)) + " " +
       std::to_string(static_cast<long long>(pageHeight_)) + " rectclip");
  Write(head);
  return true;
}

// Fills the whole view, so it covers anything written earlier and belongs before the other
// elements. The outline is black if the print settings ask for a frame; otherwise it takes the
// fill colour and does not show.
void EpsWriter::Background() {
  const LdRect& v = win_.View().Limits();
  const LdPoint2 corners[4] = {{v.xmin, v.ymin}, {v.xmax, v.ymin}, {v.xmax, v.ymax}, {v.xmin, v.ymax}};
  const platform::ColorRef fill = win_.GetColor(win_.ColorSlot()[kBackgroundSlot]);
  FillPolygon(corners, false, fill, 1, win_.Print().PrintSpec().PrintFrame != 0 ? kBlack : fill);
}

bool EpsWriter::End() {
  WriteLine("%%EOF");
  return CloseFile();
}

int EpsWriter::SavedMessageId() const { return kStrSaved; }

// ------------------------------------------------------------ elements

void EpsWriter::Comment(std::string_view text) { WriteLine("%" + OneLine(std::string(text))); }

// Leaves only a comment in the file to mark where a part starts; nothing is painted, and the
// Riemann overlay gets no mark.
void EpsWriter::Section(ExportSection section) {
  switch (section) {
    case ExportSection::RoughSection: Comment("begin rough section"); break;
    case ExportSection::ThrowingDarts: Comment("begin throwing darts"); break;
    case ExportSection::OneSlice: Comment("begin one slice"); break;
    case ExportSection::Axes3D: Comment("draw axis"); break;
    case ExportSection::ViewBox: Comment("begin view box"); break;
    case ExportSection::RiemannOverlay: break;
  }
}

void EpsWriter::LineWorld(LdPoint2 a, LdPoint2 b, const ExportPen& pen) {
  // The style indexes dash_, so a bad one must be dropped here. A width of 0 is let through, and
  // PostScript draws it as the thinnest line the device has, whereas FillPolygon raises 0 to 1.
  if (pen.style < 0 || pen.style > kMaxStyle || pen.width < 0 || pen.width > 0xFFFF) return;
  std::string t;
  t += EpsColorText(pen.color) + " setrgbcolor\r\n";
  t += LineWidth(pen.width) + "\r\n";
  t += dash_[pen.style] + "\r\n";
  t += "newpath\r\n";
  t += Xy(a) + " moveto\r\n";
  t += Xy(b) + " lineto\r\n";
  t += "stroke\r\n";
  Write(t);
}

void EpsWriter::LinePixels(int x1, int y1, int x2, int y2, const ExportPen& pen) {
  LineWorld({win_.PixelToWorldX(x1), win_.PixelToWorldY(y1)}, {win_.PixelToWorldX(x2), win_.PixelToWorldY(y2)}, pen);
}

void EpsWriter::RoundBoxPixels(int left, int top, int w, int h, bool white, platform::ColorRef fill, int width,
                               platform::ColorRef stroke, int radius) {
  // The first corner is the upper left and the second the lower right, the order RoundBox expects.
  // The radius is converted with the x scale alone.
  RoundBox({win_.PixelToWorldX(left), win_.PixelToWorldY(top)},
           {win_.PixelToWorldX(left + w), win_.PixelToWorldY(top + h)}, white, fill, width, stroke,
           radius * win_.View().UnitsPerPixel().x);
}

void EpsWriter::MarkerPixel(int x, int y, int r, int width, bool filled, bool stroked, platform::ColorRef color) {
  LdPoint2 centre;
  win_.PixelToWorldPoint({x, y}, centre);
  // The radius in world units is the x distance between the centre and the pixel r to its right.
  CircleMarker(centre, win_.PixelToWorldX(x + r) - centre.x, width, filled, stroked, color);
}

// Paints a closed polygon and then its outline. A width of 0 counts as 1 and a negative width
// means no outline; white overrides the fill colour, and white without an outline writes nothing
// at all.
void EpsWriter::FillPolygon(std::span<const LdPoint2> points, bool white, platform::ColorRef fill, int width,
                            platform::ColorRef stroke) {
  if ((white && width < 0) || points.empty()) return;
  if (width == 0) width = 1;
  std::string t = "newpath\r\n";
  for (std::size_t i = 0; i < points.size(); ++i) t += Xy(points[i]) + (i == 0 ? " moveto\r\n" : " lineto\r\n");
  // Returns to the first point explicitly, so that the outline includes the last side.
  t += Xy(points[0]) + " lineto\r\n";
  // The fill operator uses up the current path; gsave and grestore bring it back for the stroke.
  t += "gsave\r\n";
  t += (white ? std::string("1.0000 1.0000 1.0000") : EpsColorText(fill)) + " setrgbcolor\r\n";
  t += "fill\r\ngrestore\r\n";
  t += dash_[0] + "\r\n";
  if (width > 0) t += EpsColorText(stroke) + " setrgbcolor\r\n" + LineWidth(width) + "\r\nstroke\r\n";
  Write(t);
}

void EpsWriter::RoundBox(LdPoint2 a, LdPoint2 b, bool white, platform::ColorRef fill, int width,
                         platform::ColorRef stroke, long double r) {
  if (white && width < 0) return;
  // With a the upper left and b the lower right corner, p0 and p3 are the lower left and upper
  // right corners, and p1 and p2 the same corners moved inwards by r. For a = (0, 4), b = (6, 0)
  // and r = 1 they are, before scaling, (0, 0), (6, 4), (1, 1) and (5, 3).
  const LdPoint2 p0 = WorldToEps({a.x, b.y});
  const LdPoint2 p1 = WorldToEps({a.x + r, b.y + r});
  const LdPoint2 p2 = WorldToEps({b.x - r, a.y - r});
  const LdPoint2 p3 = WorldToEps({b.x, a.y});
  const std::string R = C(r * scaleX_);
  const bool arcs = r > kTiny;
  const auto xy = [](long double x, long double y) { return C(x) + " " + C(y); };
  std::string t = "newpath\r\n";
  // Starts on the right side below the upper corner and runs counterclockwise, as arc does.
  // Without arcs the inner points coincide with the corners, to within kTiny, and the lines alone
  // form the rectangle.
  t += xy(p3.x, p2.y) + " moveto\r\n";
  if (arcs) t += xy(p2.x, p2.y) + " " + R + " 0 90 arc\r\n";
  t += xy(p1.x, p3.y) + " lineto\r\n";
  if (arcs) t += xy(p1.x, p2.y) + " " + R + " 90 180 arc\r\n";
  t += xy(p0.x, p1.y) + " lineto\r\n";
  if (arcs) t += xy(p1.x, p1.y) + " " + R + " 180 270 arc\r\n";
  t += xy(p2.x, p0.y) + " lineto\r\n";
  if (arcs) t += xy(p2.x, p1.y) + " " + R + " 270 360 arc\r\n";
  t += xy(p3.x, p2.y) + " lineto\r\n";
  t += "gsave\r\n";
  t += (white ? std::string("1.0000 1.0000 1.0000") : EpsColorText(fill)) + " setrgbcolor\r\n";
  t += "fill\r\n" + dash_[0] + "\r\ngrestore\r\n";
  if (width == 0) width = 1;
  if (width > 0) t += EpsColorText(stroke) + " setrgbcolor\r\n" + LineWidth(width) + "\r\nstroke\r\n";
  Write(t);
}

void EpsWriter::CircleMarker(LdPoint2 centre, long double radius, int width, bool filled, bool stroked,
                             platform::ColorRef color) {
  if (!filled && !stroked) return;
  if (filled) Comment("begin circle fill");
  std::string t = "newpath\r\n";
  t += Xy(centre) + " " + C(radius * scaleX_) + " 0 360 arc\r\n";
  t += "gsave\r\n";
  if (filled) t += EpsColorText(color) + " setrgbcolor\r\nfill\r\n";
  // Every gsave gets its grestore, so no state leaks into what follows.
  if (filled && stroked) t += "grestore\r\n";
  if (stroked) t += LineWidth(width) + "\r\n" + dash_[0] + "\r\n" + EpsColorText(color) + " setrgbcolor\r\nstroke\r\n";
  // With both fill and stroke, the grestore was already written between them to recover the path;
  // with only one of them it is due here. Either way there is exactly one for the gsave.
  if (!(filled && stroked)) t += "grestore\r\n";
  Write(t);
}

// Strokes several separate lines as one path. Each letter of ops belongs to the point of the same
// index: 'M' starts a new line, anything else, or a missing letter, draws to the point. The first
// must be 'M', as lineto fails without a current point after newpath. "MLML" over four points
// gives two lines.
void EpsWriter::Stroke(std::span<const LdPoint2> points, platform::ColorRef color, int width, std::string_view ops) {
  if (points.size() < 2) return;
  std::string t = "newpath\r\n";
  for (std::size_t i = 0; i < points.size(); ++i)
    t += Xy(points[i]) + (i < ops.size() && ops[i] == 'M' ? " moveto\r\n" : " lineto\r\n");
  t += EpsColorText(color) + " setrgbcolor\r\n" + LineWidth(width) + "\r\n" + dash_[0] + "\r\nstroke\r\n";
  Write(t);
}

// ------------------------------------------------------------ twins

void EpsWriter::Arrowhead(LdPoint2 a, LdPoint2 tip, LdPoint2 b, bool solid, const ExportPen& pen) {
  // An open head is two lines in the pen's own style; a solid one is a filled triangle with a
  // solid outline at least 1 wide.
  if (!solid) {
    LineWorld(a, tip, pen);
    LineWorld(tip, b, pen);
    return;
  }
  const LdPoint2 points[3] = {a, tip, b};
  FillPolygon(points, false, pen.color, std::max(pen.width, 1), pen.color);
}

void EpsWriter::Label(platform::Dc& dc, const std::string& text, const platform::Rect& box, bool, platform::ColorRef,
                      platform::ColorRef textColor, const ExportFont& font) {
  // Only the text is written, placed from the box's upper left corner; the unnamed flag and colour
  // are not used, so nothing is filled behind it.
  Text(dc, box.left, box.top, text, textColor, font, 1, -1);
}

void EpsWriter::Text(platform::Dc& dc, int x, int y, const std::string& text, platform::ColorRef color,
                     const ExportFont& font, int anchorX, int anchorY) {
  // The show operator starts at the current point, so the anchor has to be resolved to a start
  // pixel first.
  const platform::Point o = ExportTextOrigin(dc, x, y, text, font.escapement, anchorX, anchorY);
  std::string t = FontName(font) + " findfont\r\n";
  t += std::to_string(font.pointSize) + " scalefont setfont\r\n";
  t += Xy({win_.PixelToWorldX(o.x), win_.PixelToWorldY(o.y)}) + " moveto\r\n";
  // The escapement is in tenths of a degree, so 900 turns the text by 90. Rotating after moveto
  // keeps the start point where it is on the page.
  if (font.escapement != 0) t += std::to_string(font.escapement / 10) + " rotate\r\n";
  t += EpsColorText(color) + " setrgbcolor\r\n";
  t += "(" + EpsEscape(text) + ") show\r\n";
  // Undoes the turn, or all later coordinates would be rotated too. Integer division cuts towards
  // zero for both signs, so 905 gives 90 and then -90.
  if (font.escapement != 0) t += std::to_string(-font.escapement / 10) + " rotate\r\n";
  Write(t);
}

// Here n counts segments, so points holds n + 1 entries, and segment i joins points i - 1 and i.
// Adjoining segments share one subpath, which lets a dash pattern run on across the joints instead
// of starting afresh at each point.
void EpsWriter::Polyline(const LdPoint2* points, const std::uint8_t* solid, int n, int mode, const ExportPen& pen) {
  if (n < 1 || pen.style < 0 || pen.style > kMaxStyle) return;
  std::vector<std::int32_t> marks;
  TQUIWing::PolylineRunMarks(marks, solid, n);
  std::string t = "newpath\r\n";
  bool open = false;
  for (int i = 1; i <= n; ++i) {
    if (!TQUIWing::PolylineSegmentDrawn(marks, i, mode)) {
      // A gap ends the subpath, and the next drawn segment opens another. With n = 4 and segment 3
      // left out, the path goes from point 0 through 1 to 2, then from 3 to 4.
      open = false;
      continue;
    }
    if (!open) t += Xy(points[i - 1]) + " moveto\r\n";
    open = true;
    t += Xy(points[i]) + " lineto\r\n";
  }
  t +=
      LineWidth(pen.width) + "\r\n" + dash_[pen.style] + "\r\n" + EpsColorText(pen.color) + " setrgbcolor\r\nstroke\r\n";
  Write(t);
}

void EpsWriter::Path(const LdPoint2* world, const platform::Point*, int count, const ExportPen& pen) {
  if (count < 2) return;
  // Flags every point alike; count points make count - 1 segments for Polyline. The pixel
  // positions are ignored in favour of the world points.
  const std::vector<std::uint8_t> solid(static_cast<std::size_t>(count), 1);
  Polyline(world, solid.data(), count - 1, 0, pen);
}

void EpsWriter::Marker(LdPoint2 p, int shape, int size, platform::ColorRef color) {
  // The size in pixels is converted with the x scale, and the result is used both across and up.
  const long double s = size * win_.View().UnitsPerPixel().x;
  const long double x = p.x;
  const long double y = p.y;
  const LdRect& v = win_.View().Limits();
  const auto triangle = [&](LdPoint2 a, LdPoint2 b, LdPoint2 c) {
    const LdPoint2 points[3] = {a, b, c};
    FillPolygon(points, false, color, 1, color);
  };
  const auto stroke = [&](std::initializer_list<LdPoint2> points, std::string_view ops) {
    // The span only refers to the list's points, which live until the call returns; Stroke keeps
    // no hold on them.
    Stroke(std::span<const LdPoint2>(points.begin(), points.size()), color, kMarkerStrokeWidth, ops);
  };
  // Shapes 2 to 5 are triangles pointing up, down, right and left. Shapes 11 and 12 are arrows
  // with their tip at the point, coming from above and from below, and 13 draws lines through the
  // point across the whole view. An unknown shape draws nothing.
  switch (shape) {
    case 0: RoundBox({x - s, y + s}, {x + s, y - s}, false, color, 1, color, 0); break;
    case 1: CircleMarker(p, s, 1, true, true, color); break;
    case 2: triangle({x - s, y - s}, {x + s, y - s}, {x, y + s}); break;
    case 3: triangle({x - s, y + s}, {x + s, y + s}, {x, y - s}); break;
    case 4: triangle({x - s, y - s}, {x - s, y + s}, {x + s, y}); break;
    case 5: triangle({x + s, y - s}, {x + s, y + s}, {x - s, y}); break;
    case 6:
    case 9: stroke({{x, y - s}, {x, y + s}, {x - s, y}, {x + s, y}}, "MLML"); break;
    case 7:
      stroke({{x, y - s},
              {x, y + s},
              {x - s, y},
              {x + s, y},
              {x - s, y - s},
              {x + s, y - s},
              {x + s, y + s},
              {x - s, y + s},
              {x - s, y - s}},
             "MLMLMLLLL");
      break;
    case 8: stroke({{x - s, y - s}, {x + s, y + s}, {x - s, y + s}, {x + s, y - s}}, "MLML"); break;
    case 10:
      stroke({{x - s, y - s},
              {x + s, y + s},
              {x - s, y + s},
              {x + s, y - s},
              {x - s, y - s},
              {x - s, y + s},
              {x + s, y + s},
              {x + s, y - s},
              {x - s, y - s}},
             "MLMLMLLLL");
      break;
    case 11: stroke({{x, y}, {x, y + 3 * s}, {x, y}, {x + s, y + s}, {x, y}, {x - s, y + s}}, "MLMLML"); break;
    case 12: stroke({{x, y}, {x, y - 3 * s}, {x, y}, {x + s, y - s}, {x, y}, {x - s, y - s}}, "MLMLML"); break;
    case 13: stroke({{x, v.ymin}, {x, v.ymax}, {v.xmin, y}, {v.xmax, y}}, "MLML"); break;
    default: break;
  }
}

void EpsWriter::Frame(const LdPoint2* corners, int width) {
  std::string t = "newpath\r\n";
  // Reads five points, so the caller must supply the first corner again as the last for the frame
  // to close.
  for (int i = 0; i <= 4; ++i) t += Xy(corners[i]) + (i == 0 ? " moveto\r\n" : " lineto\r\n");
  t += EpsColorText(kBlack) + " setrgbcolor\r\n" + LineWidth(width) + "\r\n" + dash_[0] + "\r\nstroke\r\n";
  Write(t);
}

void EpsWriter::FilledPolygon(std::span<const LdPoint2> points, platform::ColorRef color) {
  FillPolygon(points, false, color, 1, color);
}

void EpsWriter::Patch(std::span<const platform::Point> pixels, platform::ColorRef fill, platform::ColorRef outline) {
  std::vector<LdPoint2> points;
  points.reserve(pixels.size());
  for (const platform::Point& p : pixels) points.push_back({win_.PixelToWorldX(p.x), win_.PixelToWorldY(p.y)});
  FillPolygon(points, false, fill, 1, outline);
}

void EpsWriter::FilledRect(const platform::Rect& pixels, platform::ColorRef color) {
  const long double left = win_.PixelToWorldX(pixels.left);
  const long double right = win_.PixelToWorldX(pixels.right);
  const long double top = win_.PixelToWorldY(pixels.top);
  const long double bottom = win_.PixelToWorldY(pixels.bottom);
  const LdPoint2 corners[] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  // A negative width: filled, no outline.
  FillPolygon(corners, false, color, -1, color);
}

void EpsWriter::Dots(std::span<const LdPoint2> points, int size, platform::ColorRef color) {
  if (points.empty()) return;
  // The side in points, for at least one pixel: a size of 4 at 96 pixels per inch gives 3. Each
  // square is shifted by half of it to sit centred on its point.
  const long double side = pointsPerPixel_ * std::max(size, 1);
  const std::string s = C(side);
  std::string t = "newpath\r\n";
  for (const LdPoint2& p : points) {
    const LdPoint2 e = WorldToEps(p);
    t += C(e.x - side / 2) + " " + C(e.y - side / 2) + " moveto " + s + " 0 rlineto 0 " + s + " rlineto -" + s +
         " 0 rlineto closepath\r\n";
  }
  // One fill paints all the squares. They run in the same direction, so under PostScript's nonzero
  // winding rule overlapping ones stay filled.
  t += EpsColorText(color) + " setrgbcolor\r\nfill\r\n";
  Write(t);
}
