/*
 * Writes a picture as PicTeX source, with points as formatted world coordinates that TeX scales
 * through the units set in the preamble. Begin asks for path and settings, opens the file and has
 * WritePreamble set the coordinate system; the drawing calls follow, and End closes what the
 * preamble opened. Lines become rules or plot lists, regions become shading columns on a dot grid,
 * and labels pass through the TeX text helpers. The style and width kept by WritePreamble are used
 * later by End and Arrow, so it must run before both. Plot lists share one buffer, so only one can
 * be open at a time.
 */
#include "canvas/PicTeXWriter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "canvas/ExportDialogs.h"
#include "canvas/TQUIWing.h"
#include "canvas/TickLabelGaps.h"
#include "math/NumberFormat.h"
#include "platform/Codepage.h"
#include "platform/FontMap.h"

namespace {

constexpr int kStrFilter = 98;
constexpr int kStrSaved = 89;
constexpr int kMsgInconsistent = 6;
constexpr int kFirstBox = 1;
constexpr long double kNoWhitespace = -0.75L;
constexpr long double kUnitTolerance = 0.1L;
constexpr long double kTiny = 1e-16L;
// Two x values closer than this count as the same x when a region's outline is walked.
constexpr long double kEps = 1e-13L;
// Shading rows print six decimals, so columns at least this far apart remain distinct after
// rounding.
constexpr long double kMinColumnStep = 0.0001L;
constexpr int kShadeTable[23] = {5, 1, 7, 8, 14, 17, 11, 9, 19, 4, 6, 18, 3, 11, 12, 22, 2, 13, 15, 20, 21, 23, 16};
constexpr char kEol[] = "\r\n";

std::string F(long double v, int width, int decimals) { return FormatLd(v, width, decimals); }

// A screen pixel in TeX points at the scale of a label's text: TeX sets
// labels in its 10-point text, the screen in the slot's font.
long double TextPointsPerPixel(const ExportFont& font, int screenDpi) {
  constexpr long double kTeXTextPoints = 10;
  constexpr long double kPointsPerInch = 72;
  // A 10-point font at 96 dpi is 13.33 pixels high, so one pixel becomes 10 / 13.33 = 0.75 pt. The
  // lower bounds keep the divisor at 1 or more for a zero font size or dpi.
  const long double pixels = std::max(1, font.pointSize) * std::max(1, screenDpi) / kPointsPerInch;
  return kTeXTextPoints / std::max(pixels, 1.0L);
}

}  // namespace

std::string TeXText(std::string_view text) {
  std::string flat(text);
  std::replace_if(
      flat.begin(), flat.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  // The conversion comes last, because the replacement works on single bytes.
  return platform::Cp1252ToUtf8(flat);
}

std::string TeXLiteral(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '#':
      case '$':
      case '%':
      case '&':
      case '_':
      case '{':
      case '}':
        out += '\\';
        out += c;
        break;
      // The empty group ends the hexadecimal number; without it a following digit or a letter A to
      // F would be read as part of the character code.
      case '~': out += "\\char\"7E{}"; break;
      case '^': out += "\\char\"5E{}"; break;
      case '\\': out += "$\\backslash$"; break;
      default: out += c;
    }
  }
  // The escapes are added while the text still has one byte per character; TeXText then flattens
  // line ends and converts the result, added markup included.
  return TeXText(out);
}

std::string TeXSymbolLiteral(std::string_view text) {
  // Both tables are indexed by distance from alpha: pi, 0x03C0, lies 15 past 0x03B1 and finds
  // "pi". An empty entry marks a letter without a TeX command of its own, or an unused code, and
  // falls through to TeXLiteral.
  static constexpr const char* kLower[] = {
      "alpha", "beta", "gamma", "delta", "epsilon",  "zeta",  "eta", "theta",   "iota", "kappa", "lambda", "mu",   "nu",
      "xi",    "",     "pi",    "rho",   "varsigma", "sigma", "tau", "upsilon", "phi",  "chi",   "psi",    "omega"};
  static constexpr const char* kUpper[] = {"",      "",       "Gamma",   "Delta", "",   "",    "",     "Theta", "",
                                           "",      "Lambda", "",        "",      "Xi", "",    "Pi",   "",      "",
                                           "Sigma", "",       "Upsilon", "Phi",   "",   "Psi", "Omega"};
  constexpr char32_t kAlpha = 0x03B1;
  constexpr char32_t kCapitalAlpha = 0x0391;
  constexpr char32_t kMinus = 0x2212;
  std::string out;
  for (const char c : text) {
    const char32_t u = platform::SymbolToUnicode(static_cast<unsigned char>(c));
    const char* name = nullptr;
    if (u >= kAlpha && u < kAlpha + 25) name = kLower[u - kAlpha];
    if (u >= kCapitalAlpha && u < kCapitalAlpha + 25) name = kUpper[u - kCapitalAlpha];
    if (name != nullptr && *name != '\0') {
      // Each letter gets its own pair of dollars, which also ends the command name, so a letter
      // after it cannot join the name.
      out += std::string("$\\") + name + "$";
    } else if (u == kMinus) {
      out += "$-$";
    } else {
      out += TeXLiteral(std::string_view(&c, 1));
    }
  }
  return out;
}

std::string PicTeXWriter::Num(long double v) const {
  const int d = win_.NumberFormat().Decimals();
  // The width leaves room for a leading digit and the point: 4 decimals give width 6, as in
  // 0.1234.
  return FormatLd(v, d + 2, d);
}

// ------------------------------------------------------------ file

bool PicTeXWriter::Begin() {
  const std::string path = AskExportPath(win_, kStrFilter, "tex");
  // Cancelling the path ends the export before the settings dialog appears, so the stored style
  // and width are untouched.
  if (path.empty()) return false;
  std::int32_t box = kFirstBox;
  long double radius = kNoWhitespace;
  std::int32_t style = win_.Exports().TexStyle();
  long double widthCm = win_.Exports().TexWidthCm();
  TTeXDlg dialog(&win_, style, box, widthCm, radius);
  const int answer = dialog.Execute();
  // Style and width are stored before the answer is tested, so whatever the dialog left in them is
  // kept even when it was not confirmed. The box number is not stored and starts from kFirstBox
  // each time.
  win_.Exports().SetTexStyle(style);
  win_.Exports().SetTexWidthCm(widthCm);
  if (answer != platform::Dialog::kIdOk) return false;
  if (!OpenFile(path)) return false;
  // Inconsistent units only bring up a message; the file stays open and the export goes on.
  if (!WritePreamble(style, box, widthCm)) win_.MessageById(kMsgInconsistent, "?");
  return true;
}

bool PicTeXWriter::WritePreamble(int style, int box, long double widthCm) {
  style_ = style;
  widthCm_ = widthCm;
  const std::string e = "\\";
  std::string t;
  // Styles 0 and 1 define the small font and wrap the picture in a numbered box, whose brace End
  // must close. Style 1 also loads pictex between its pre and post files, style 2 loads pictex
  // alone, and style 3 starts directly with the picture.
  if (style == 0 || style == 1) t += e + "font" + e + "fiverm = cmr5" + kEol;
  if (style == 1) t += e + "input prepictex" + kEol;
  if (style >= 0 && style <= 2) t += e + "input pictex" + kEol;
  if (style == 1) t += e + "input postpictex" + kEol;
  if (style == 0 || style == 1) t += e + "setbox" + std::to_string(box) + "=" + e + "vbox{" + kEol;
  t += e + "beginpicture" + kEol;
  Write(t);
  const LdPoint2 half = win_.View().HalfWidth();
  const std::string ux = Num(widthCm * 0.5L / half.x);
  // The unit is read back as printed, because TeX sees only the rounded text. With 8 cm and a half
  // width of 1000 the unit is 0.004; at two decimals it prints as 0.00, the relative error is 1,
  // and the result is reported as inconsistent.
  const long double uRead = ParseLd(ux);
  const bool consistent = !(std::fabs(uRead * 2 * half.x / widthCm - 1) > kUnitTolerance);
  const long double w = std::max<std::int32_t>(win_.TargetWidth(), 1);
  // The picture keeps the target's proportions: 8 cm across a 400 by 300 target with a half height
  // of 3 gives 8 * 300 * 0.5 / (3 * 400) = 1 cm per y unit.
  const std::string uy = Num(widthCm * win_.TargetHeight() * 0.5L / (half.y * w));
  WriteLine(e + "setcoordinatesystem units <" + ux + "cm," + uy + "cm>");
  const LdRect& v = win_.View().Limits();
  // Invisible dots at the four corners make TeX reserve the whole view, even where nothing is
  // drawn near an edge.
  for (const LdPoint2 p : {LdPoint2{v.xmin, v.ymin}, {v.xmin, v.ymax}, {v.xmax, v.ymin}, {v.xmax, v.ymax}})
    PhantomPoint(p);
  WriteLine(e + "setlinear");
  plot_.clear();
  plotCount_ = 0;
  return consistent;
}

// Shading stamps this small dot at the grid points, so a region's darkness comes from the spacing
// that ShadeGrid sets.
void PicTeXWriter::Background() { WriteLine("\\setshadesymbol <z,z,z,z> ({\\fiverm .})"); }

bool PicTeXWriter::End() {
  std::string t = std::string("\\endpicture") + kEol;
  // Matches the box opened by WritePreamble for the same two styles; the test must change together
  // with the one there.
  if (style_ == 0 || style_ == 1) t += std::string("}") + kEol;
  Write(t);
  return CloseFile();
}

int PicTeXWriter::SavedMessageId() const { return kStrSaved; }

// ------------------------------------------------------------ primitives

void PicTeXWriter::PhantomPoint(LdPoint2 p) { WriteLine("\\put {\\phantom{.}} at " + Num(p.x) + " " + Num(p.y)); }

void PicTeXWriter::Multiput() { WriteLine("\\multiput {.} at"); }

void PicTeXWriter::FillDots(LdPoint2 p) { WriteLine(Num(p.x) + " " + Num(p.y)); }

void PicTeXWriter::LineStyle(int style, bool solid) {
  // Style 0 writes nothing in either direction, so a plain pen adds no style lines. A caller that
  // turns a pattern on must call again with the same style and solid set, or the pattern stays in
  // force for what follows.
  if (style <= 0) return;
  const char* text = "\\setsolid";
  if (!solid) {
    switch (style) {
      case 1: text = "\\setdots<2pt>"; break;
      case 2: text = "\\setdashes"; break;
      case 3: text = "\\setdashpattern<3pt,2pt,10pt,2pt>"; break;
      case 4: text = "\\setdashpattern<3pt,2pt,10pt,2pt,3pt,2pt>"; break;
      default: break;
    }
  }
  WriteLine(text);
}

void PicTeXWriter::LineWorld(LdPoint2 a, LdPoint2 b) {
  // A rule with either end outside the view is dropped whole, not clipped. PicTeX rules run only
  // horizontally or vertically, so callers must pass axis-parallel ends.
  if (!win_.PointInView(a) || !win_.PointInView(b)) return;
  WriteLine("\\putrule from " + Num(a.x) + " " + Num(a.y) + " to " + Num(b.x) + " " + Num(b.y));
}

void PicTeXWriter::Line(LdPoint2 a, LdPoint2 b, int dots) {
  // Skips segments whose dx and dy together are under a fifth of a pixel: at 0.01 units per pixel,
  // anything below 0.002.
  if ((std::fabs(a.x - b.x) + std::fabs(a.y - b.y)) * 5 < win_.View().UnitsPerPixel().x) return;
  if (dots > 0) WriteLine("\\setdots <" + std::to_string(dots) + "pt>");
  // A slanted segment needs a plot list; one with no real extent in x or y goes out as a rule, and
  // only that branch applies LineWorld's view test.
  if (std::fabs(a.x - b.x) >= kTiny && std::fabs(a.y - b.y) >= kTiny) {
    WriteLine("\\plot " + Num(a.x) + " " + Num(a.y) + " " + Num(b.x) + " " + Num(b.y) + " /");
  } else {
    LineWorld(a, b);
  }
  if (dots > 0) WriteLine("\\setsolid");
}

std::string PicTeXWriter::MarkerSymbol(int size, bool hollow) {
  // Sizes below 1 give a plain dot and ignore `hollow`. Sizes 1 and 2 use the smallest math style,
  // 3 and 4 the next, and larger ones the normal size. The string stops after "at" so that the
  // caller can append the coordinates.
  if (size < 1) return "\\put {\\fiverm .} at ";
  std::string style;
  if (size <= 2)
    style = "\\scriptscriptstyle";
  else if (size <= 4)
    style = "\\scriptstyle";
  return "\\put {$" + style + (hollow ? "\\circ" : "\\bullet") + "$} at ";
}

void PicTeXWriter::MarkerAt(LdPoint2 p, int size, bool hollow) {
  WriteLine(MarkerSymbol(size, hollow) + Num(p.x) + " " + Num(p.y));
}

void PicTeXWriter::PutText(const std::string& text, std::string_view anchor, LdPoint2 p, bool math) {
  const std::string dollar = math ? "$" : "";
  // The text goes out as it stands, so callers must have escaped or converted it already.
  WriteLine("\\put {" + dollar + text + dollar + "} " + std::string(anchor) + " at " + Num(p.x) + " " + Num(p.y));
}

void PicTeXWriter::PlotOpen() {
  plot_ = std::string("\\plot ") + kEol;
  plotCount_ = 0;
}

void PicTeXWriter::PlotPoint(LdPoint2 p) {
  plot_ += Num(p.x) + " " + Num(p.y) + kEol;
  ++plotCount_;
  // Writes the buffer once it exceeds 63900 characters. The list stays open in the file and
  // plotCount_ keeps counting, so later points continue the same list.
  if (plot_.size() + kPlotBufferMargin > kPlotBufferSize) {
    Write(plot_);
    plot_.clear();
  }
}

void PicTeXWriter::PlotClose() {
  plot_ += std::string("/") + kEol;
  // A list with a single point draws nothing and is dropped. One that was flushed earlier has many
  // points counted, so its closing slash is still written.
  if (plotCount_ > 1) Write(plot_);
  plot_.clear();
  plotCount_ = 0;
}

// Plots the points in the order given and adds no closing edge; a closed outline must repeat its
// first point at the end.
void PicTeXWriter::Background(std::span<const LdPoint2> points) {
  PlotOpen();
  for (const LdPoint2& p : points) PlotPoint(p);
  PlotClose();
}

bool PicTeXWriter::ShadeGrid(int level) {
  // Level 1 means no shading: nothing is written, and callers must then leave out the region.
  if (level == 1) return false;
  std::string span = "0.2";
  if (level != 0) {
    // Levels from 2 up index the table and wrap after 23, so 25 repeats 2. Level 2 takes the entry
    // 5 and gets 1.96 - 0.20 = 1.76 pt; negative levels use 24 and get 1.00 pt.
    const int k = level < 0 ? 24 : kShadeTable[(level - 2) % 23];
    span = F(1.96L - 0.04L * k, 9, 7);
  }
  WriteLine("\\setshadegrid span <" + span + "pt>");
  return true;
}

namespace {

// A region monotone in x as its two chains from the left end to the right.
struct ShadeChains {
  // Both chains run from xLeft to the right end. Where the left side is vertical, each starts at
  // its own end of that side.
  std::vector<LdPoint2> up;
  std::vector<LdPoint2> low;
  long double xLeft = 0.0L;
};

// The chains of the ring `p` (already in shading axes); false when the
// region is flat or not monotone in x.
bool MonotoneChains(const std::vector<LdPoint2>& p, ShadeChains& out) {
  // The ring must not be empty, since its first point is read below; ShadeRegion ensures at least
  // three.
  const int n = static_cast<int>(p.size());
  int least = 0;
  int greatest = 0;
  for (int i = 1; i < n; ++i) {
    if (p[i].x < p[least].x) least = i;
    if (p[i].x > p[greatest].x) greatest = i;
  }
  const long double xLeft = p[least].x;
  const long double xRight = p[greatest].x;
  if (xRight < xLeft + kEps) return false;
  // Wraps any index around the ring, negative ones included, so the walk can go backward past the
  // first point.
  const auto at = [&](int i) -> const LdPoint2& { return p[((i % n) + n) % n]; };
  // The region must be monotone in x: two turns once around.
  std::vector<int> directions;
  for (int i = 0; i < n; ++i) {
    const long double dx = at(least + i + 1).x - at(least + i).x;
    // Vertical edges are left out, so a straight side does not count as a turn. A rectangle leaves
    // one rightward and one leftward entry, which makes two reversals when compared in a circle.
    if (std::fabs(dx) > kEps) directions.push_back(dx > 0 ? 1 : -1);
  }
  int reversals = 0;
  for (std::size_t i = 0; i < directions.size(); ++i)
    if (directions[i] != directions[(i + 1) % directions.size()]) ++reversals;
  // The two chains from the left end: forward and backward around the ring.
  std::vector<LdPoint2> chain[2];
  for (int side = 0; side < 2; ++side) {
    const int step = side == 0 ? 1 : -1;
    // Each walk first slides along a vertical left side to its far end. For (0,0), (4,0), (4,2),
    // (0,2), the forward chain is (0,0), (4,0) and the backward one slides to (0,2) and then takes
    // (4,2).
    int i = least;
    while (std::fabs(at(i + step).x - xLeft) <= kEps && std::abs(i - least) < n) i += step;
    for (int k = 0; k < n; ++k, i += step) {
      chain[side].push_back(at(i));
      if (at(i).x >= xRight - kEps) break;
    }
  }
  // The size tests also protect the reads of each chain's second point below.
  if (reversals != 2 || chain[0].size() < 2 || chain[1].size() < 2) return false;
  // The upper chain is the one whose first point past the left end lies higher.
  const bool forwardUpper =
      chain[0][1].y > chain[1][1].y || (chain[0][1].y == chain[1][1].y && chain[0][0].y > chain[1][0].y);
  out.up = std::move(forwardUpper ? chain[0] : chain[1]);
  out.low = std::move(forwardUpper ? chain[1] : chain[0]);
  out.xLeft = xLeft;
  return true;
}

// The shading command's columns, one at every corner of either chain;
// false when a column would be too narrow or upside down.
bool ShadeColumns(const ShadeChains& c, const std::string& word, std::string& text) {
  const std::vector<LdPoint2>& up = c.up;
  const std::vector<LdPoint2>& low = c.low;
  // Height of a chain at x on the segment ending at corner k, so k must be at least 1. A segment
  // without width gives its end point's height.
  const auto yAt = [](const std::vector<LdPoint2>& chain, std::size_t k, long double x) {
    const LdPoint2& a = chain[k - 1];
    const LdPoint2& b = chain[k];
    const long double span = b.x - a.x;
    return std::fabs(span) < kEps ? b.y : a.y + (b.y - a.y) * (x - a.x) / span;
  };
  const auto row = [](long double x, long double yl, long double yu) {
    return " " + F(x, 8, 6) + " " + F(yl, 8, 6) + " " + F(yu, 8, 6);
  };
  text = word + row(c.xLeft, low[0].y, up[0].y);
  if (low[0].y > up[0].y) return false;
  long double lastX = c.xLeft;
  std::size_t iu = 1;
  std::size_t il = 1;
  while (iu < up.size() && il < low.size()) {
    const long double xu = up[iu].x;
    const long double xl = low[il].x;
    // Merges the two chains by advancing to the nearer next corner. With upper corners at 0, 2, 4
    // and lower ones at 0, 4, the column at 2 takes the upper corner and interpolates the lower
    // chain; at 4 both advance.
    const long double x = std::min(xu, xl);
    long double yu = xu <= x + kEps ? up[iu].y : yAt(up, iu, x);
    long double yl = xl <= x + kEps ? low[il].y : yAt(low, il, x);
    const bool takeUp = xu <= x + kEps;
    const bool takeLow = xl <= x + kEps;
    if (x - lastX < kMinColumnStep || yl > yu) return false;
    text += row(x, yl, yu);
    lastX = x;
    if (takeUp) ++iu;
    if (takeLow) ++il;
    // A vertical run starts a new set of columns at the same x.
    bool jumped = false;
    while (iu < up.size() && iu > 0 && std::fabs(up[iu].x - x) <= kEps) yu = up[iu++].y, jumped = true;
    while (il < low.size() && il > 0 && std::fabs(low[il].x - x) <= kEps) yl = low[il++].y, jumped = true;
    // One column cannot hold two heights at the same x, so the command is ended and a new one
    // starts with the heights after the jump. At the right end no area follows, so none is
    // started.
    if (jumped && iu < up.size() && il < low.size()) {
      if (yl > yu) return false;
      text += std::string(" /") + kEol + word + row(x, yl, yu);
    }
  }
  text += " /";
  return true;
}

}  // namespace

bool PicTeXWriter::ShadeRegion(std::span<const LdPoint2> input, bool vertical, int level) {
  if (input.size() < 3) return false;
  std::vector<LdPoint2> p(input.begin(), input.end());
  // With the axes swapped, the same chain code handles regions monotone in y; \hshade reads its
  // rows as y, left x, right x.
  if (!vertical)
    for (LdPoint2& q : p) std::swap(q.x, q.y);
  ShadeChains chains;
  if (!MonotoneChains(p, chains)) return false;
  if (!ShadeGrid(level)) return false;
  std::string text;
  // The columns are collected in a string first, because the check can fail halfway and a partial
  // command must not reach the file.
  if (!ShadeColumns(chains, vertical ? "\\vshade" : "\\hshade", text)) return false;
  WriteLine(text);
  return true;
}

// ------------------------------------------------------------ twins

void PicTeXWriter::Arrow(LdPoint2 vector, LdPoint2 tip, long double length, bool solid) {
  // The head's length is converted from x units to centimetres: 0.5 in a view 10 units wide and 8
  // cm across gives 0.4 cm.
  WriteLine("\\arrow <" + F(length * widthCm_ / (win_.View().HalfWidth().x * 2), 5, 3) + "cm> [" + F(kArrowBeta, 5, 3) +
            "," + F(kArrowGamma, 5, 3) + "] from " + F(tip.x - vector.x, 7, 5) + " " + F(tip.y - vector.y, 7, 5) +
            " to " + F(tip.x, 7, 5) + " " + F(tip.y, 7, 5));
  if (!solid) return;
  LdPoint2 a{};
  LdPoint2 b{};
  if (!win_.ArrowGeometry(vector, length, a, b)) return;
  const LdPoint2 triangle[3] = {tip, {tip.x + a.x, tip.y + a.y}, {tip.x + b.x, tip.y + b.y}};
  // A region that cannot be shaded by columns, for instance with corners less than 0.0001 apart in
  // x, is tried again by rows.
  if (!ShadeRegion(triangle, true, 0)) ShadeRegion(triangle, false, 0);
}

void PicTeXWriter::AxisArrow(LdPoint2 vector, LdPoint2 tip, long double length, bool solid, LdPoint2, LdPoint2,
                             const ExportPen&) {
  Arrow(vector, tip, length, solid);
}

void PicTeXWriter::Arrowhead(LdPoint2 a, LdPoint2 tip, LdPoint2 b, bool solid, const ExportPen&) {
  // The head's axis runs from the middle of its base to the tip; its length
  // is measured as the screen measures it, in x units.
  const LdPoint2 axis{tip.x - (a.x + b.x) / 2, tip.y - (a.y + b.y) / 2};
  const long double aspect = win_.View().Aspect();
  // Dividing by the aspect turns y units into x units: an axis of (3, 8) at aspect 2 becomes (3,
  // 4), length 5. A zero aspect leaves y as it is.
  const long double dy = aspect != 0 ? axis.y / aspect : axis.y;
  const long double length = std::sqrt(axis.x * axis.x + dy * dy);
  // Written as a negation so that a NaN length is rejected along with a zero one.
  if (!(length > kTiny)) return;
  Arrow(axis, tip, length, solid);
}

void PicTeXWriter::CurveBegin(const ExportPen&) {
  curve_.clear();
  curveHasLast_ = false;
}

void PicTeXWriter::CurvePoint(LdPoint2 p, platform::Point) {
  if (curveHasLast_) {
    // Clipping changes copies, so curveLast_ keeps the true point and the next segment starts from
    // the unclipped position.
    LdPoint2 a = curveLast_;
    LdPoint2 b = p;
    if (win_.ClipSegmentToView(a, b)) {
      if (curve_.empty()) curve_.push_back(a);
      curve_.push_back(b);
    }
  }
  curveLast_ = p;
  curveHasLast_ = true;
}

void PicTeXWriter::CurveLift() {
  if (curve_.size() >= 2) {
    const std::vector<std::uint8_t> solid(curve_.size(), 1);
    // Polyline counts segments, not points, hence the size less one; every segment is marked
    // solid.
    Polyline(curve_.data(), solid.data(), static_cast<int>(curve_.size()) - 1, 0, ExportPen{});
  }
  curve_.clear();
  // Forgetting the last point keeps the next one from being joined to the curve across the lift.
  curveHasLast_ = false;
}

void PicTeXWriter::Section(ExportSection section) {
  if (section == ExportSection::RiemannOverlay) Comment("begin Riemann overlay");
}

void PicTeXWriter::ShadeBetween(int level, const std::function<std::vector<std::vector<ShadeRow>>()>& pieces) {
  // Level 1 has no shade grid: such a region is left out.
  if (level == 1 || !ShadeGrid(level)) return;
  // The callback runs only after a shade grid is set, so a level without shading never computes
  // its rows. One grid serves all the pieces.
  for (const std::vector<ShadeRow>& rows : pieces()) VShade(rows);
}

void PicTeXWriter::TickLabel(platform::Dc&, const std::string& text, LdPoint2 point, int axis, bool frame,
                             int fontSlot) {
  const ExportFont font = win_.ExportFontOfSlot(fontSlot);
  const std::string literal = font.symbol ? TeXSymbolLiteral(text) : TeXLiteral(text);
  // The label stands at its tick's end (or the frame), which scales with
  // the picture; the room between them belongs to the text, which TeX sets
  // at its own size, so it goes out in points: the label keeps the place
  // the screen gives it beside its text instead of crowding onto the axis
  // of a large window.
  const LdPoint2 upp = win_.View().UnitsPerPixel();
  const long double pt = TextPointsPerPixel(font, win_.ScreenLogPixelsY());
  const int away = frame ? 1 : -1;  // from the frame inwards, from the tick outwards
  const auto shifted = [](const char* anchor, long double dx, long double dy) {
    // A zero shift leaves the bare anchor, so the usual label under its tick carries no extra
    // argument.
    if (dx == 0 && dy == 0) return std::string(anchor);
    return std::string(anchor) + " <" + FormatLd(dx, 1, 2) + "pt," + FormatLd(dy, 1, 2) + "pt>";
  };
  if (axis == 0) {
    // The screen hangs the label's text box, a line tall, from the tick's
    // end: the strut gives the TeX label the same box, room above the
    // digits included.
    const int gap = frame ? kTickLabelClearPixels : 0;
    // The pixel gap is taken out of the world position and put back as a shift in points: 4 pixels
    // at 0.75 pt each go out as 3 pt, whatever the picture's width.
    const LdPoint2 at{point.x, point.y - away * gap * upp.y};
    PutText("\\strut " + literal, shifted(frame ? "[b]" : "[t]", 0, away * gap * pt), at, false);
    return;
  }
  const int gap = kTickLabelClearPixels + kYTickLabelShiftPixels;
  const LdPoint2 at{point.x - away * gap * upp.x, point.y};
  // Inside the frame the label is left-aligned and shifted right; outside, right-aligned and
  // shifted left, so it grows away from the axis in both cases.
  PutText(literal, shifted(frame ? "[l]" : "[r]", away * gap * pt, 0), at, false);
}

bool PicTeXWriter::AxisName(const std::string& text, LdPoint2 point, const char* texAnchor) {
  // Uses TeXText, not TeXLiteral, so TeX markup typed into an axis name takes effect.
  PutText(TeXText(text), texAnchor, point, false);
  return true;
}

// Unlike TeXText, this keeps line breaks and adds none at the end.
void PicTeXWriter::PicTeXText(std::string_view text) { Write(platform::Cp1252ToUtf8(text)); }

// A TeX comment ends with its line, so the text must be a single line.
void PicTeXWriter::Comment(std::string_view text) { WriteLine("% " + platform::Cp1252ToUtf8(text)); }

void PicTeXWriter::Polyline(const LdPoint2* points, const std::uint8_t* solid, int n, int mode, const ExportPen& pen) {
  if (n < 1) return;
  // A styled pen dots or dashes the lists, and solid comes back after them.
  LineStyle(pen.style, false);
  std::vector<std::int32_t> marks;
  TQUIWing::PolylineRunMarks(marks, solid, n);
  bool open = false;
  for (int i = 0; i < n; ++i) {
    // Segments are numbered from 1 here. A segment left out ends the list, and the next drawn one
    // starts a new list at its own first point: with the middle of three missing, the lists are
    // points 0, 1 and 2, 3.
    if (!TQUIWing::PolylineSegmentDrawn(marks, i + 1, mode)) {
      if (open) PlotClose();
      open = false;
      continue;
    }
    if (!open) {
      PlotOpen();
      PlotPoint(points[i]);
      open = true;
    }
    PlotPoint(points[i + 1]);
  }
  // An open list is closed even when an overflow has just emptied its buffer.
  if (open) PlotClose();
  LineStyle(pen.style, true);
}

// Reads five points, the fifth repeating the first so that the outline closes.
void PicTeXWriter::Frame(const LdPoint2* corners, int) { Background(std::span<const LdPoint2>(corners, 5)); }

// Writes the rows unchecked and sets no grid, so the caller must call ShadeGrid first and supply
// rows in order of x.
void PicTeXWriter::VShade(std::span<const std::array<long double, 3>> rows) {
  std::string text = "\\vshade\r\n";
  for (const auto& r : rows) text += F(r[0], 8, 6) + " " + F(r[1], 8, 6) + " " + F(r[2], 8, 6) + "\r\n";
  text += " /\r\n";
  Write(text);
}
