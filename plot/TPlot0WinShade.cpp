// Region shading of 2D graphs: the region above, below or between explicit
// curves as a dot pattern or as filled polygons, the intersection of every
// shading, their rows for formats that shade by columns and their document
// piece.
#include <algorithm>
#include <cmath>
#include <functional>

#include "canvas/ExportWriter.h"
#include "math/NumberFormat.h"
#include "math/Random.h"
#include "plot/TPlot0Win.h"

namespace {

// Dot phases of the nine patterns within each k x k cell.
constexpr const int* kPhaseX = ShadeRec::PhaseX;
constexpr const int* kPhaseY = ShadeRec::PhaseY;
constexpr int kIntersectionPhase = 1;
// Serves both as the narrowest x range an intersection may have and as the smallest gap between
// boundaries that ShadeRows accepts.
constexpr long double kMinRange = 1e-13L;
constexpr std::uint16_t kEmpty = 6;  // "datos inconsistentes"
constexpr int kPolygonStep = 4;
constexpr int kPrintPolygonStep = 32;
// Eighty halvings shrink the starting interval by a factor of about 1.2e24.
constexpr int kCrossingHalvings = 80;
constexpr int kSubdivisions = 50;
constexpr int kShadeCrossings = 25;
constexpr int kIntersectionCrossings = 50;
constexpr int kRowsPerView = 25;
constexpr int kMinRows = 4;
constexpr std::int32_t kStopKey = 'S';

// The remainder in C++ takes the sign of the dividend, so this brings it back into 0 to k - 1:
// Mod(-3, 8) is 5. The divisor must be positive.
int Mod(int a, int k) { return ((a % k) + k) % k; }

// One shading, or the intersection of several, with its x range.
struct Region {
  // Borrowed pointers to records owned elsewhere, which must stay in place while the region is in
  // use.
  std::vector<const ShadeRec*> shades;
  bool intersection = false;
  long double left = 0;
  long double right = 0;
};

// Evaluates the boundaries of a region and turns them into dots, polygons or rows. The view limits
// are copied at construction, so a painter serves one view only. Evaluating a curve overwrites the
// X variable, so the painting methods save the interpreter's variables first and restore them
// afterwards.
class ShadePainter {
 public:
  explicit ShadePainter(TPlot0Win& w) : w_(w), view_(w.View().Limits()) {}

  // Curve `index` (its y = f(x) tree) at x.
  bool Curve(std::uint16_t index, long double x, long double& y) {
    // A bad index, a missing tree, a failed evaluation and an infinite or NaN result all count as
    // undefined. In each case y keeps its old value.
    if (!w_.IsValidIndex(index)) return false;
    ExprNode* t = w_.Example(index).tree[TreeY].get();
    if (t == nullptr) return false;
    w_.Interp().SetVariable(VarTable::SlotX, x);
    if (!w_.Interp().Evaluate(t) || !std::isfinite(t->value.re)) return false;
    y = t->value.re;
    return true;
  }

  // One shading's own upper and lower values, unclamped (the intersection
  // takes these), or clamped to the view.
  bool ShadeBounds(const ShadeRec& s, long double x, bool clamp, long double& upper, long double& lower) {
    const long double B = view_.ymin;
    const long double T = view_.ymax;
    long double f = 0;
    if (!Curve(s.first, x, f)) return false;
    // The second field holds either a marker for above or below, or the index of another curve.
    // With a view from 0 to 10 and a curve at 12, shading above gives a lower value of 10 when
    // clamped and 12 when not.
    if (s.second == ShadeRec::Above) {
      upper = T;
      lower = clamp ? std::max(B, std::min(f, T)) : f;
    } else if (s.second == ShadeRec::Below) {
      upper = clamp ? std::min(T, std::max(f, B)) : f;
      lower = B;
    } else {
      long double g = 0;
      if (!Curve(s.second, x, g)) return false;
      upper = std::max(f, g);
      lower = std::min(f, g);
      // Each value is limited on one side only. With a view top of 10 and curves at 12 and 15, the
      // upper value becomes 10 and the lower stays 12, so a pair that lies wholly outside the view
      // can come out in reverse order.
      if (clamp) {
        upper = std::min(T, upper);
        lower = std::max(B, lower);
      }
    }
    return true;
  }

  bool Bounds(const Region& r, long double x, long double& upper, long double& lower) {
    if (!r.intersection) return ShadeBounds(*r.shades.front(), x, true, upper, lower);
    // The intersection takes the smallest upper and the largest lower value: 1 to 8 and 3 to 5
    // give 3 to 5. If the upper value falls below the lower one, the column has no common part,
    // which callers see from the order of the two.
    long double u = view_.ymax;
    long double l = view_.ymin;
    for (const ShadeRec* s : r.shades) {
      long double ui = 0, li = 0;
      // One shading that is undefined at x makes the whole intersection undefined there.
      if (!ShadeBounds(*s, x, false, ui, li)) return false;
      u = std::min(u, ui);
      l = std::max(l, li);
    }
    upper = std::max(view_.ymin, u);
    lower = std::min(view_.ymax, l);
    return true;
  }

  // An interval end, or the value of the parameter tied to it.
  long double End(const ShadeRec& s, bool right) {
    // A positive number names a parameter, whose current value is read on each call, so the region
    // follows the parameter as it changes.
    const int p = right ? s.RightParam() : s.LeftParam();
    if (p > 0) return w_.Interp().GetVariable(p);
    return right ? s.right : s.left;
  }

  Region Single(const ShadeRec& s) {
    Region r;
    r.shades = {&s};
    // Without limits the shading spans the whole view. Limits are taken as they stand, neither
    // sorted nor cut to the view, so Columns sorts them and FillPolygons cuts them.
    r.left = s.limited != 0 ? End(s, false) : view_.xmin;
    r.right = s.limited != 0 ? End(s, true) : view_.xmax;
    return r;
  }

  // False when the intersection is empty.
  bool Intersection(const ShadeList& list, Region& r) {
    r.intersection = true;
    r.left = view_.xmin;
    r.right = view_.xmax;
    for (const ShadeRec& s : list) {
      r.shades.push_back(&s);
      if (s.limited == 0) continue;
      // Each limited shading can only narrow the range: a view of -10 to 10 with limits -2 to 6
      // and 1 to 20 leaves 1 to 6.
      r.left = std::max(r.left, End(s, false));
      r.right = std::min(r.right, End(s, true));
    }
    // An empty list counts as an empty intersection, so after a true result callers may take the
    // last shading of the list.
    return !list.empty() && r.right - r.left >= kMinRange;
  }

  // Pixel columns of [a, b] within the plot area.
  void Columns(long double a, long double b, int& first, int& last) const {
    const int x0 = w_.Device().Printing() ? w_.TargetLeft() : 0;
    // Rounding inwards keeps only columns that lie inside the interval, so 2.3 to 7.8 gives 3 to
    // 7. A range with no column inside leaves first greater than last, and the dot loop then does
    // nothing.
    first = std::max(x0, static_cast<int>(std::ceil(w_.WorldToPixelXf(std::min(a, b)))));
    last = std::min(x0 + w_.TargetWidth(), static_cast<int>(std::floor(w_.WorldToPixelXf(std::max(a, b)))));
  }

  void FillDots(platform::Dc& dc, const Region& r, int px, int py, platform::ColorRef colour, bool ordered) {
    int k = w_.Regions().DotSpacing();
    int dot = 0;  // half the side of a printed dot
    if (w_.Device().Printing()) {
      // On paper the dots become squares and the spacing grows with them. A pen width of 2 gives
      // size 3, squares of 7 pixels and a spacing of 27, while scaled output starts from size 3
      // and multiplies the spacing by the printer factor.
      const int size = w_.Painting().ScaledOutput() ? 3 : w_.PenWidth() + 1;
      dot = size;
      k = 9 * size;
      if (w_.Painting().ScaledOutput()) k *= std::max<int>(1, w_.Device().PrinterFactor());
    }
    const int x0 = w_.Device().Printing() ? w_.TargetLeft() : 0;
    const int y0 = w_.Device().Printing() ? w_.TargetTop() : 0;
    int first = 0, last = 0;
    Columns(r.left, r.right, first, last);
    std::vector<LdPoint2> dots;
    const platform::Brush brush = platform::Brush::Solid(colour);
    // Starts at the first column whose distance from the plot's left edge has remainder px, which
    // keeps the pattern fixed to the plot and not to the region. With an edge at 0, first 10,
    // spacing 8 and phase 3, the start is 11.
    for (int c = first + Mod(px - (first - x0), k); c <= last; c += k) {
      const long double wx = w_.PixelToWorldX(c);
      long double upper = 0, lower = 0;
      if (!Bounds(r, wx, upper, lower) || (ordered && !(upper > lower))) continue;
      const int h = w_.TargetHeight();
      const int ru = std::clamp(static_cast<int>(std::lround(w_.WorldToPixelYf(upper))) - y0, 0, h);
      const int rl = std::clamp(static_cast<int>(std::lround(w_.WorldToPixelYf(lower))) - y0, 0, h);
      // Pixel rows grow downwards while world values grow upwards, so the two rows are sorted
      // before the loop.
      const int top = std::min(ru, rl);
      const int bottom = std::max(ru, rl);
      // The same alignment as for columns, measured from the top of the plot.
      for (int row = top + Mod(py - top, k); row <= bottom; row += k) {
        if (dot > 0)
          dc.FillRect({c - dot, y0 + row - dot, c + dot + 1, y0 + row + dot + 1}, brush);
        else
          dc.SetPixel(c, y0 + row, colour);
        // For an export the dots are also gathered in world coordinates and handed over in a
        // single call after the loops.
        if (w_.Exporting()) dots.push_back({wx, w_.PixelToWorldY(y0 + row)});
      }
    }
    if (!dots.empty()) w_.Twins().Dots(dots, dot > 0 ? 2 * dot + 1 : 1, colour);
  }

  // Where h changes sign between a and b (h(a) and h(b) of opposite signs).
  long double Crossing(const std::function<bool(long double, long double&)>& h, long double a, long double b) {
    long double ha = 0;
    h(a, ha);
    // The sign at a is kept equal to the starting sign, so the change stays between a and b. For x
    // - 0.3 on 0 to 1, the midpoint 0.5 moves b and the next one, 0.25, moves a.
    for (int n = 0; n < kCrossingHalvings; ++n) {
      const long double m = (a + b) / 2;
      long double hm = 0;
      // If the function is undefined at the midpoint, the search ends and the middle of the
      // interval reached so far is returned.
      if (!h(m, hm)) break;
      if ((hm < 0) == (ha < 0)) {
        a = m;
        ha = hm;
      } else {
        b = m;
      }
    }
    return (a + b) / 2;
  }

  // Up to `limit` sign changes of h over [a, b] in kSubdivisions pieces.
  void Crossings(const std::function<bool(long double, long double&)>& h, long double a, long double b, int limit,
                 std::vector<long double>& out) {
    const long double step = (b - a) / kSubdivisions;
    long double prev = 0;
    bool havePrev = h(a, prev);
    int found = 0;
    for (int j = 1; j <= kSubdivisions && found < limit; ++j) {
      const long double x = a + j * step;
      long double v = 0;
      const bool ok = h(x, v);
      // Both ends of the piece must be defined, and zero counts as positive, so a curve that
      // touches zero from above and turns back gives no crossing. Finds are appended to what the
      // list already holds.
      if (ok && havePrev && (v < 0) != (prev < 0)) {
        out.push_back(Crossing(h, x - step, x));
        ++found;
      }
      havePrev = ok;
      prev = v;
    }
  }

  // Polygons between the boundaries, split where they cross; with
  // `ordered` the columns where they are in the wrong order are left out.
  // False when the user stopped it.
  bool FillPolygons(platform::Dc& dc, const Region& r, platform::ColorRef colour, bool ordered) {
    const long double a = std::max(r.left, view_.xmin);
    const long double b = std::min(r.right, view_.xmax);
    // Nothing to fill is not a stop by the user, so the result is still true.
    if (!(b > a)) return true;
    int step = kPolygonStep;
    if (w_.Device().Printing())
      step = kPrintPolygonStep * (w_.Painting().ScaledOutput() ? std::max<int>(1, w_.Device().PrinterFactor()) : 1);
    int first = 0, last = 0;
    Columns(a, b, first, last);
    std::vector<platform::Point> upperChain, lowerChain;
    upperChain.reserve(static_cast<std::size_t>(2 * w_.TargetWidth() / step + 100));
    auto pixel = [&](long double wx, long double wy) {
      return platform::Point{static_cast<int>(std::lround(w_.WorldToPixelXf(wx))),
                             static_cast<int>(std::lround(w_.WorldToPixelYf(wy)))};
    };
    auto add = [&](long double wx, long double u, long double l) {
      upperChain.push_back(pixel(wx, u));
      lowerChain.push_back(pixel(wx, l));
    };
    // Joins the upper chain from left to right with the lower one from right to left into one
    // closed outline. Both chains have the same length, so the size test asks for at least three
    // columns. Clearing them lets the next polygon start fresh.
    auto flush = [&] {
      std::vector<platform::Point> ring = upperChain;
      ring.insert(ring.end(), lowerChain.rbegin(), lowerChain.rend());
      if (ring.size() > 4) {
        dc.Polygon(ring);
        if (w_.Exporting()) {
          std::vector<LdPoint2> world;
          for (const platform::Point& p : ring) world.push_back({w_.PixelToWorldX(p.x), w_.PixelToWorldY(p.y)});
          w_.Twins().FilledPolygon(world, colour);
        }
      }
      upperChain.clear();
      lowerChain.clear();
    };
    auto diff = [&](long double wx, long double& d) {
      long double u = 0, l = 0;
      if (!Bounds(r, wx, u, l)) return false;
      d = u - l;
      return true;
    };
    bool havePrev = false;
    bool prevGood = false;
    long double prevX = 0, prevD = 0;
    bool stopped = false;
    // The loop ends from inside, so that the last pass can use the exact right end b instead of a
    // pixel column. The other columns are kept from falling left of a by rounding.
    for (int c = first;; c += step) {
      const bool lastColumn = c >= last;
      const long double wx = lastColumn ? b : std::max(a, w_.PixelToWorldX(c));
      long double u = 0, l = 0;
      if (!Bounds(r, wx, u, l)) {
        flush();
        // Forgetting the previous column prevents a search for a crossing over the gap where the
        // region is undefined.
        havePrev = false;
      } else {
        const long double d = u - l;
        const bool good = !ordered || d >= 0;
        // The boundaries changed places since the last column, for instance from a difference of 2
        // to one of -1. The current polygon is closed in a point at the crossing and the next one
        // starts from that point. In ordered mode only the side with the right order gets it.
        if (havePrev && (prevD < 0) != (d < 0)) {
          const long double xc = Crossing(diff, prevX, wx);
          long double uc = 0, lc = 0;
          Bounds(r, xc, uc, lc);
          if (prevGood) add(xc, uc, uc);
          flush();
          if (good) add(xc, uc, uc);
        }
        if (good) add(wx, u, l);
        havePrev = true;
        prevGood = good;
        prevX = wx;
        prevD = d;
      }
      // The stop key is polled once per column, except during a fast redraw.
      if (!w_.Painting().FastRedraw() && w_.KeyPressed() == kStopKey) {
        stopped = true;
        break;
      }
      if (lastColumn) break;
    }
    // This also runs after a stop, so the part collected up to then is still painted.
    flush();
    return !stopped;
  }

  // The region by columns between breakpoints: for each piece its rows of
  // x, lower and upper value.
  std::vector<std::vector<ShadeRow>> ShadeRows(const Region& r, std::vector<long double> breaks) {
    std::vector<std::vector<ShadeRow>> pieces;
    // The breakpoints arrive grouped by the curve that produced them, so they must be sorted
    // before neighbours can bound a piece.
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    const long double width = view_.xmax - view_.xmin;
    for (std::size_t k = 1; k < breaks.size(); ++k) {
      const long double a = breaks[k - 1];
      const long double b = breaks[k];
      if (!(b > a)) continue;
      // Rows are shared out by width: in a view 20 wide, a piece 5 wide gets 6 steps, and one 1
      // wide is raised to the minimum of 4. A piece has one row more than steps.
      const int n = std::max(kMinRows, RoundToInt((b - a) * kRowsPerView / width));
      const long double step = (b - a) / n;
      // A single sample decides whether the piece belongs to the region, as the boundaries should
      // not cross inside it. It is taken between a fifth and four fifths of the way, clear of the
      // ends where the boundaries may meet.
      const long double t = RandomLd(0.2L, 0.8L);
      long double u = 0, l = 0;
      if (!Bounds(r, t * a + (1 - t) * b, u, l) || u < l + kMinRange) continue;
      std::vector<ShadeRow> rows;
      for (int j = 0; j <= n; ++j) {
        const long double wx = a + j * step;
        if (Bounds(r, wx, u, l)) rows.push_back({wx, l, u});
      }
      pieces.push_back(std::move(rows));
    }
    return pieces;
  }

  // Curve i minus the constant c, or minus curve j.
  std::function<bool(long double, long double&)> MinusConstant(std::uint16_t i, long double c) {
    // The returned function keeps a pointer to this painter and must not outlive it.
    return [this, i, c](long double wx, long double& d) {
      long double y = 0;
      if (!Curve(i, wx, y)) return false;
      d = y - c;
      return true;
    };
  }
  std::function<bool(long double, long double&)> MinusCurve(std::uint16_t i, std::uint16_t j) {
    return [this, i, j](long double wx, long double& d) {
      long double y = 0, z = 0;
      if (!Curve(i, wx, y) || !Curve(j, wx, z)) return false;
      d = y - z;
      return true;
    };
  }

  const LdRect& View() const { return view_; }

 private:
  TPlot0Win& w_;
  LdRect view_;
};

std::vector<std::uint16_t> CurvesOf(const ShadeRec& s) {
  // The second field is a curve index only for a shading between two curves. Otherwise it is a
  // marker and must not be looked up.
  if (s.IsBetween()) return {s.first, s.second};
  return {s.first};
}

}  // namespace

void TPlot0Win::PaintShade(platform::Dc& dc, const ShadeRec& s) {
  ShadePainter painter(*this);
  const Region region = painter.Single(s);
  const std::int16_t colourIndex = ValidColorIndex(static_cast<std::int16_t>(s.colour));
  Interp().SaveVariables();
  // A format that shades by columns takes the region between the places
  // where its boundaries cross each other or the view's edges.
  Twins().ShadeBetween(static_cast<int>(s.colour), [&] {
    const LdRect& v = painter.View();
    // The ends of the region are breakpoints themselves, so a region without any crossing still
    // yields one piece.
    std::vector<long double> breaks{region.left, region.right};
    for (std::uint16_t c : CurvesOf(s)) {
      painter.Crossings(painter.MinusConstant(c, v.ymax), region.left, region.right, kShadeCrossings, breaks);
      painter.Crossings(painter.MinusConstant(c, v.ymin), region.left, region.right, kShadeCrossings, breaks);
    }
    if (s.IsBetween())
      painter.Crossings(painter.MinusCurve(s.second, s.first), region.left, region.right, kShadeCrossings, breaks);
    return painter.ShadeRows(region, breaks);
  });
  const platform::ColorRef colour = ResolveColor(colourIndex, true);
  const platform::Brush oldBrush = dc.SelectBrush(platform::Brush::Solid(colour));
  const platform::Pen oldPen = dc.SelectPen(MakePen(PenCode(colourIndex, 1), 0));
  // No order check is asked for, because ShadeBounds already sorts the two curves of a single
  // shading.
  if (Regions().Fill())
    painter.FillPolygons(dc, region, colour, false);
  else
    painter.FillDots(dc, region, kPhaseX[s.Pattern()], kPhaseY[s.Pattern()], colour, false);
  dc.SelectPen(oldPen);
  dc.SelectBrush(oldBrush);
  Interp().RestoreVariables();
}

// Paints the common part of all shadings as polygons, whatever the fill setting says, in the
// colour of the last shading. An empty intersection returns before any variable, brush or pen is
// changed, so nothing needs restoring on that path.
std::uint16_t TPlot0Win::PaintShadeBetween(platform::Dc& dc) {
  ShadePainter painter(*this);
  Region region;
  if (!painter.Intersection(Regions().Shades(), region)) return kEmpty;
  const std::int16_t colourIndex = ValidColorIndex(static_cast<std::int16_t>(Regions().Shades().back().colour));
  const platform::ColorRef colour = ResolveColor(colourIndex, true);
  Interp().SaveVariables();
  const platform::Brush oldBrush = dc.SelectBrush(platform::Brush::Solid(colour));
  const platform::Pen oldPen = dc.SelectPen(MakePen(PenCode(colourIndex, 1), 0));
  // Here the order matters: columns whose upper value lies below the lower one are outside some
  // shading and must stay blank.
  painter.FillPolygons(dc, region, colour, true);
  dc.SelectPen(oldPen);
  dc.SelectBrush(oldBrush);
  Interp().RestoreVariables();
  return 0;
}

// The counterpart of PaintShadeBetween that draws dots and also offers the region as rows to
// formats that shade by columns.
std::uint16_t TPlot0Win::PaintShadeInequality(platform::Dc& dc) {
  ShadePainter painter(*this);
  Region region;
  if (!painter.Intersection(Regions().Shades(), region)) return kEmpty;
  const ShadeRec& last = Regions().Shades().back();
  Interp().SaveVariables();
  Twins().ShadeBetween(static_cast<int>(last.colour), [&] {
    const LdRect& v = painter.View();
    std::vector<long double> breaks{region.left, region.right};
    auto cross = [&](const std::function<bool(long double, long double&)>& h) {
      painter.Crossings(h, region.left, region.right, kIntersectionCrossings, breaks);
    };
    for (std::size_t k = 0; k < Regions().Shades().size(); ++k) {
      const std::vector<std::uint16_t> mine = CurvesOf(Regions().Shades()[k]);
      for (std::uint16_t c : mine) {
        cross(painter.MinusConstant(c, v.ymax));
        cross(painter.MinusConstant(c, v.ymin));
      }
      if (mine.size() == 2) cross(painter.MinusCurve(mine[1], mine[0]));
      // Starting after k compares each pair of shadings once. Three shadings of one curve each
      // need three such searches, besides the six against the view's edges.
      for (std::size_t later = k + 1; later < Regions().Shades().size(); ++later)
        for (std::uint16_t c : mine)
          for (std::uint16_t d : CurvesOf(Regions().Shades()[later])) cross(painter.MinusCurve(c, d));
    }
    return painter.ShadeRows(region, breaks);
  });
  const std::int16_t colourIndex = ValidColorIndex(static_cast<std::int16_t>(last.colour));
  const platform::ColorRef colour = ResolveColor(colourIndex, true);
  const platform::Brush oldBrush = dc.SelectBrush(platform::Brush::Solid(colour));
  painter.FillDots(dc, region, kIntersectionPhase, kIntersectionPhase, colour, true);
  dc.SelectBrush(oldBrush);
  Interp().RestoreVariables();
  return 0;
}

bool TPlot0Win::WriteShadeList() {
  if (!File() || !File()->IsWriting()) return false;
  WriteShadePiece(File()->Writer(), Regions().Shades());
  return true;
}

bool TPlot0Win::ReadShadeList(std::int32_t version) {
  if (!File() || File()->IsWriting()) return false;
  // The piece is read into a local list, so a failed read leaves the current shadings untouched.
  ShadeList list;
  if (!ReadShadePiece(File()->Reader(), list, version, ExampleCount())) return false;
  Regions().Shades() = std::move(list);
  return true;
}

std::vector<int> TPlot0Win::FollowedLetters() const {
  std::vector<int> letters;
  for (const ShadeRec& s : Regions().Shades()) {
    // Only limited shadings use their parameters, as in Single. A letter tied to several ends is
    // listed once for each of them.
    if (s.limited == 0) continue;
    for (int p : {s.LeftParam(), s.RightParam()})
      if (p >= 1 && p <= ShadeRec::MaxParam) letters.push_back(p);
  }
  return letters;
}
