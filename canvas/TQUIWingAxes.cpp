// The axes layer: tick ranges, axes with ticks, tick labels, arrowheads,
// axis names and the origin letter, and PaintGridAndAxes, the first layer of
// every picture. While an export runs each primitive also calls its twin.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "canvas/GridLineStyle.h"
#include "canvas/TQUIWing.h"
#include "canvas/TickLabelGaps.h"
#include "canvas/TickRange.h"
#include "math/NumberFormat.h"

using platform::Brush;
using platform::Pen;
using platform::PenStyle;

namespace {

// The colour slots index ColorSlot() and the font slots index Fonts(), so these numbers must stay
// in step with the order of those tables.
constexpr int kAxesSlot = 3;
constexpr int kGridSlot = 10;
constexpr int kBackgroundSlot = 0;
constexpr int kTickFontSlot = 1;
constexpr int kNameFontSlot = 5;
constexpr long double kAxisInset = 0.002L;
// Serves as the zero test for tick values, for the distance of the aspect from 1 and for the
// shortest usable arrow shaft.
constexpr long double kOriginTolerance = 1e-13L;
// The largest 32-bit integer. TickIndex accepts only values strictly below it, so a tick loop can
// still increment past its last index without overflowing.
constexpr long double kIndexLimit = 2147483647.0L;
// Every step multiplies by ten: far more than the long double range needs.
constexpr int kMaxIntervalSteps = 5000;
constexpr int kMaxAutoDecimals = 4;
constexpr int kQuadrantIGrid = 17;
constexpr int kGridModulus = 32;
constexpr int kDottedBit = 64;
constexpr int kNameOffsetPixels = 4;
constexpr int kYNameDropPixels = 2;

// The axis kinds are codes, not bits: kind 4 gives an x axis that starts at the origin and no y
// axis.
constexpr std::int16_t kKindX = 1;
constexpr std::int16_t kKindY = 2;
constexpr std::int16_t kKindBoth = 3;
constexpr std::int16_t kKindPolar = 4;

int SaneWidth(int width) { return std::clamp(width, 0, TQUIWing::kMaxPenWidth); }

// Labels divisible by `every`; a stored 0 or less labels every tick.
bool Divisible(std::int32_t i, std::int16_t every) { return every <= 1 || i % every == 0; }

// Truncated quotient as a tick index; false when it cannot be one.
bool TickIndex(long double limit, long double interval, std::int32_t& out) {
  // Truncation goes toward zero, so a lower limit of -3.7 with interval 1 gives -3, inside the
  // view, while a lower limit of 2.5 gives 2, just outside it.
  const long double q = std::trunc(limit / interval);
  // The negated comparison also rejects NaN, which a plain >= test would let through. The cast
  // below is defined only for values that fit in 32 bits.
  if (!(std::fabs(q) < kIndexLimit)) return false;
  out = static_cast<std::int32_t>(q);
  return true;
}

}  // namespace

// ------------------------------------------------------------ sizes

void TQUIWing::ComputeTickSizes() {
  // Tick and arrow sizes are kept in world units but derived from the pixel scale, so they go
  // stale when the scale or the axis or grid settings change.
  metrics_ = TickMetrics(View().UnitsPerPixel(), axes_, grid_);
}

// Recomputes the sizes before asking for a repaint, so that the next picture is drawn with the new
// metrics.
void TQUIWing::ApplyGridSettings() {
  ComputeTickSizes();
  Document().SetModified(true);
  Layers().SetAxesDirty(true);
  Layers().SetBaseValid(false);
  Invalidate(false);
}

// ------------------------------------------------------------ tick range

void TQUIWing::ComputeTickRange(TickRange& range) {
  // More than a query: it stores the adjusted tick interval and label decimals and can switch the
  // tick marks off. Drawing code must therefore read those settings after this call, not before.
  const WorldView& view = View();
  const long double half[2] = {view.HalfWidth().x, view.HalfWidth().y};
  const long double lows[2] = {view.Limits().xmin, view.Limits().ymin};
  const long double highs[2] = {view.Limits().xmax, view.Limits().ymax};
  // Both axes are adjusted in this local copy through the pointers, and it is stored once after
  // the loop.
  LdPoint2 tickInterval = axes_.TickInterval();
  long double* intervals[2] = {&tickInterval.x, &tickInterval.y};
  const std::int16_t labelBits[2] = {1, 2};
  // A stored count outside this range would draw nothing or far too much.
  const long double maxCount = std::clamp<int>(Axes().MaxTickCount(), 1, kMaxTickCountLimit);
  // First 1 and last 0 form an empty range, so an axis that fails the checks below has no indices
  // to loop over.
  std::int32_t first[2] = {1, 1};
  std::int32_t last[2] = {0, 0};
  for (int axis = 0; axis < 2; ++axis) {
    long double& interval = *intervals[axis];
    // The number of intervals that fit across the view. With half width 50, interval 0.1 and a
    // limit of 100, r starts at 1000; one step makes the interval 1 and r 100, which is accepted.
    long double r = 2 * half[axis] / interval;
    for (int step = 0; r > maxCount && step < kMaxIntervalSteps; ++step) {
      interval *= 10;
      r /= 10;
    }
    // An interval wider than the whole view might show no tick besides the origin. It is halved
    // once per call: with half width 1, an interval of 3 becomes 1.5.
    if (Axes().TickMarks() && interval > 2 * half[axis]) interval *= 0.5L;
    // The stored value carries two things: the remainder is the number of decimals, and a value
    // above kMaxLabelDecimals means that the suffix character is appended to each label.
    const std::int16_t stored = Labels().Decimals(axis);
    int d = stored % kSuffixDecimalsCode;
    long double t = std::pow(10.0L, -d);
    const long double every = std::max<std::int16_t>(Labels().Every(axis), 1);
    // t is the smallest step that d decimals can show. Decimals are added until t is no larger
    // than the distance between two labels: interval 0.05 with every tick labelled takes d from 0
    // to 2, as 1 and 0.1 are too coarse and 0.01 is not. The count only grows here, so a larger
    // setting is kept.
    while (t > every * interval && d < kMaxAutoDecimals && (Labels().ScaleBits() & labelBits[axis]) != 0) {
      ++d;
      t /= 10;
    }
    // Puts the suffix code back on top of the new decimals; without it the labels would lose their
    // suffix character.
    Labels().SetDecimals(axis, static_cast<std::int16_t>(d + (stored > kMaxLabelDecimals ? kSuffixDecimalsCode : 0)));
    // An interval that could not be brought within the count (zero, NaN,
    // infinite views) leaves the axis without ticks, like an index overflow.
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    if (!(r <= maxCount) || !TickIndex(lows[axis], interval, lo) || !TickIndex(highs[axis], interval, hi)) {
      Axes().SetTickMarks(false);
      continue;
    }
    first[axis] = lo;
    last[axis] = hi;
  }
  axes_.SetTickInterval(tickInterval);
  // The values are positional, with the last y index second and the first y index at the end, so
  // this order must follow the fields of TickRange.
  range = {first[0], last[1], last[0], first[1]};
}

// ------------------------------------------------------------ labels

std::int64_t TQUIWing::GreatestCommonDivisor(std::int64_t a, std::int64_t b) {
  // Euclid's algorithm on magnitudes. A zero argument yields the other one's magnitude, and two
  // zeros yield 0, so callers must test the result before dividing by it.
  a = a < 0 ? -a : a;
  b = b < 0 ? -b : b;
  while (b != 0) {
    const std::int64_t r = a % b;
    a = b;
    b = r;
  }
  return a;
}

// The denominator is both input and output: it brings in the largest one allowed and returns the
// one found. Denominators are tried upward from 1, so the smallest that fits wins. For 0.75 with a
// limit of 12 the tolerance is about 0.042; 1, 2 and 3 miss by at least 0.25, and 4 gives exactly
// 3/4.
void TQUIWing::ApproximateFraction(long double value, std::int32_t& numerator, std::int32_t& denominator) {
  const std::int32_t maxDenominator = std::max<std::int32_t>(denominator, 1);
  const long double magnitude = std::fabs(value);
  const long double tolerance = 0.5L / maxDenominator;
  std::int32_t p = 0;
  std::int32_t q = 1;
  for (q = 1; q <= maxDenominator; ++q) {
    p = RoundToInt(q * magnitude);
    if (std::fabs(q * magnitude - p) < tolerance) break;
  }
  // If no denominator fits, the loop ends one past the limit. After this correction q matches p
  // again, which still holds the rounding for the largest denominator.
  q = std::min(q, maxDenominator);
  // The fallback can leave a common factor. For 0.53 with a limit of 12 nothing fits, the last try
  // gives 6/12, and this reduces it to 1/2.
  const std::int64_t g = GreatestCommonDivisor(p, q);
  if (g > 1) {
    p = static_cast<std::int32_t>(p / g);
    q = static_cast<std::int32_t>(q / g);
  }
  if (p == 0) q = 1;
  numerator = value < 0 ? -p : p;
  denominator = q;
}

// Writes the value as a fraction of pi, leaving out a coefficient of 1 and a denominator of 1:
// three quarters of pi becomes 3, the pi character and /4, while minus one half of pi becomes a
// minus sign, the pi character and /2.
std::string TQUIWing::FormatTickNumber(long double value, int maxDenominator, int piChar) {
  std::int32_t p = 0;
  std::int32_t q = maxDenominator;
  ApproximateFraction(value / std::numbers::pi_v<long double>, p, q);
  std::string text;
  if (p == -1) {
    text = "-";
  } else if (p != 1) {
    text = std::to_string(p);
  }
  text += static_cast<char>(static_cast<unsigned char>(piChar));
  if (q > 1) text += "/" + std::to_string(q);
  return text;
}

// The pi format takes precedence over the decimals setting, but the suffix character is added in
// either case.
std::string TQUIWing::TickLabelText(long double value, int axis) const {
  const int code = Labels().Decimals(axis);
  const int d = code % kSuffixDecimalsCode;
  std::string text;
  if (Labels().InPi(axis)) {
    text = FormatTickNumber(value, kPiFractionDenominator, Labels().PiChar());
  } else if (d == 0) {
    // The clamp keeps the integer conversion in range. NaN passes through it unchanged and is
    // turned into 0 on the next line.
    const long double whole = std::clamp(std::trunc(value), -kIndexLimit, kIndexLimit);
    text = std::to_string(static_cast<std::int64_t>(std::isnan(whole) ? 0 : whole));
  } else {
    text = FormatLd(value, d + 2, d);
  }
  if (code > kMaxLabelDecimals) text += static_cast<char>(static_cast<unsigned char>(Labels().SuffixChar()));
  return text;
}

namespace {

// The comparisons are strict, so boxes that merely share an edge do not count as overlapping.
bool Overlap(const platform::Rect& a, const platform::Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool ClearOf(const std::vector<platform::Rect>& boxes, const platform::Rect& box) {
  return std::none_of(boxes.begin(), boxes.end(), [&](const platform::Rect& x) { return Overlap(box, x); });
}

// Texts are not drawn off the left or the top.
bool Drawable(const platform::Rect& box) { return box.left >= 0 && box.top >= 0; }

// A label past the right edge would show only in part.
bool FitsIn(const TQUIWing& w, const platform::Rect& box) {
  return Drawable(box) && box.right <= w.TargetLeft() + w.TargetWidth();
}

}  // namespace

// The frame flag puts the label above its point at the edge of the view, otherwise it hangs below
// the axis. The axis flag tells whether the axis itself is drawn; with neither there is nothing to
// label.
void TQUIWing::DrawXTickLabels(platform::Dc& dc, LdPoint2 point, bool frame, bool axis, int fontSlot) {
  if (!frame && !axis) return;
  const std::string text = TickLabelText(point.x, 0);
  std::string shown = text;
  LdPoint2 corner = point;
  platform::Rect box;
  MeasureText(dc, shown, corner, 0, frame ? 1 : -1, box);
  // A label the edge would cut is left out, in the files as on the screen.
  if (!FitsIn(*this, box)) return;
  // Recorded before the export branch, so that DrawYTickLabels drops the same colliding labels in
  // a file as on the screen.
  xLabelBoxes_.push_back(box);
  if (ExportWriter* x = Exporter()) {
    x->TickLabel(dc, text, point, 0, frame, fontSlot);
    return;
  }
  DrawTextAtWorld(dc, shown, box, Labels().BoxSlot(), -1, fontSlot);
}

void TQUIWing::DrawYTickLabels(platform::Dc& dc, LdPoint2 point, bool frame, bool axis, int fontSlot) {
  // The first index can lie below the view because TickIndex truncates toward zero: with a lower
  // limit of 2.5 and interval 1 it is 2.
  if (point.y < View().Limits().ymin) return;
  if (!frame && !axis) return;
  const std::string text = TickLabelText(point.y, 1);
  // Moves the label away from the line it belongs to: rightward from the frame, leftward from the
  // axis.
  point.x += (frame ? kYTickLabelShiftPixels : -kYTickLabelShiftPixels) * View().UnitsPerPixel().x;
  std::string shown = text;
  LdPoint2 corner = point;
  platform::Rect box;
  MeasureText(dc, shown, corner, frame ? 1 : -1, 0, box);
  // A label the screen leaves out is left out of the files too.
  if (!ClearOf(xLabelBoxes_, box) || !Drawable(box)) return;
  if (ExportWriter* x = Exporter()) {
    x->TickLabel(dc, text, point, 1, frame, fontSlot);
    return;
  }
  DrawTextAtWorld(dc, shown, box, Labels().BoxSlot(), -1, fontSlot);
}

void TQUIWing::DrawAxisNames(platform::Dc& dc) {
  if (!Axes().NamesShown() || !Axes().Shown()) return;
  const platform::LogFont old = dc.SelectFont(Fonts()[kNameFontSlot].font);
  // A format that writes names its own way (PicTeX) takes them instead of
  // the screen label and its twins.
  const auto name = [&](const std::string& text, LdPoint2 at, int h, int v, const char* texAnchor) {
    ExportWriter* x = Exporter();
    if (x != nullptr && x->AxisName(text, at, texAnchor)) return;
    DrawLabelAt(dc, text, at, h, v, Labels().BoxSlot(), kNameFontSlot);
  };
  // With these values the x tick labels sit below the axis, so the name goes above it to stay
  // clear of them. The y name changes sides in the same way.
  const bool xAbove = Labels().ScaleBits() == 1 || Labels().ScaleBits() == 3;
  const LdPoint2 upp = View().UnitsPerPixel();
  const long double xNameY = xAbove ? Metrics().TickHalf().y + kNameOffsetPixels * upp.y : -Metrics().TickHalf().y - kNameOffsetPixels * upp.y;
  name(Axes().Name(0), {View().Limits().xmax - kNameOffsetPixels * upp.x, xNameY}, -1, xAbove ? 1 : -1,
       xAbove ? "[b]" : "[t]");
  const bool yRight = Labels().ScaleBits() == 2 || Labels().ScaleBits() == 3;
  const long double yNameX = yRight ? Metrics().TickHalf().x + kNameOffsetPixels * upp.x : -Metrics().TickHalf().x - kNameOffsetPixels * upp.x;
  name(Axes().Name(1), {yNameX, View().Limits().ymax - kYNameDropPixels * upp.y}, yRight ? 1 : -1, -1,
       yRight ? "[lt]" : "[rt]");
  dc.SelectFont(old);
}

void TQUIWing::DrawOriginLabel(platform::Dc& dc) {
  // Sits below and to the left of the crossing, half a tick away in both directions. It expects
  // the tick font to be selected already, as DrawXAxis does.
  DrawLabelAt(dc, "O", {-Metrics().TickHalf().x, -Metrics().TickHalf().y}, -1, -1, Labels().BoxSlot(), kTickFontSlot);
}

// ------------------------------------------------------------ arrowheads

bool TQUIWing::ArrowGeometry(LdPoint2 v, long double length, LdPoint2& sideA, LdPoint2& sideB) const {
  // Finds the two rear corners relative to the tip, so the caller has to add the tip. Dividing y
  // by the aspect measures the shaft in x units, and the factors of a in the normal keep the head
  // symmetric on screen. With aspect 1, shaft (3, 4), length 1 and width factor 1, back is (-0.6,
  // -0.8) and normal is (-0.4, 0.3).
  const long double a = View().Aspect();
  long double len = 0;
  if (std::fabs(a - 1) < kOriginTolerance) {
    const long double sum = v.x * v.x + v.y * v.y;
    len = sum < kSmall ? 0 : std::sqrt(sum);
  } else {
    len = std::sqrt(v.x * v.x + (v.y / a) * (v.y / a));
  }
  // Refuses a shaft without usable length before anything is divided by it. Being negated, the
  // test also catches NaN. The output corners are left untouched.
  if (!(len >= kOriginTolerance)) return false;
  const LdPoint2 back{-v.x * length / len, -v.y * length / len};
  const long double scale = 0.5L * Metrics().ArrowWidthFactor() * length / (a * len);
  const LdPoint2 normal{-v.y * scale, v.x * a * a * scale};
  sideA = {back.x + normal.x, back.y + normal.y};
  sideB = {back.x - normal.x, back.y - normal.y};
  return true;
}

// For corners that are already known in world coordinates; DrawArrowTip is the variant that works
// them out from a shaft.
void TQUIWing::DrawArrowhead(platform::Dc& dc, LdPoint2 sideA, LdPoint2 tip, LdPoint2 sideB, bool solid,
                             const GridLineStyle& line) const {
  Twins().Arrowhead(sideA, tip, sideB, solid, ExportPenOf(line));
  DrawArrowheadShape(dc, sideA, tip, sideB, solid);
}

// Leaves the twin call to its callers, because DrawArrowhead and DrawArrowTip report the head to
// the export in different forms.
void TQUIWing::DrawArrowheadShape(platform::Dc& dc, LdPoint2 sideA, LdPoint2 tip, LdPoint2 sideB, bool solid) const {
  if (!solid) {
    DrawWorldLine(dc, sideA, tip, true);
    DrawWorldLine(dc, tip, sideB, true);
    return;
  }
  // The tip must stay between the two sides, matching the order in which the open form is drawn.
  std::array<platform::Point, 3> pixels{};
  WorldToPixelPoint(sideA, pixels[0]);
  WorldToPixelPoint(tip, pixels[1]);
  WorldToPixelPoint(sideB, pixels[2]);
  dc.Polygon(pixels);
}

// ------------------------------------------------------------ axes

// The arrowhead at the positive end of an axis, pointing along `direction`.
void TQUIWing::DrawAxisArrow(platform::Dc& dc, LdPoint2 tip, LdPoint2 direction, const platform::Brush& brush,
                             const GridLineStyle& line) {
  const Brush oldBrush = dc.SelectBrush(brush);
  DrawArrowTip(dc, tip, direction, Metrics().ArrowLength(), Axes().SolidArrows(), line);
  dc.SelectBrush(oldBrush);
}

// On screen the shaft supplies only the direction and the length sets the size of the head.
// Returns false, with nothing drawn or exported, when the shaft is too short to have a direction.
bool TQUIWing::DrawArrowTip(platform::Dc& dc, LdPoint2 tip, LdPoint2 shaft, long double length, bool solid,
                            const GridLineStyle& line) const {
  LdPoint2 a{};
  LdPoint2 b{};
  if (!ArrowGeometry(shaft, length, a, b)) return false;
  const LdPoint2 sideA{a.x + tip.x, a.y + tip.y};
  const LdPoint2 sideB{b.x + tip.x, b.y + tip.y};
  Twins().AxisArrow(shaft, tip, length, solid, sideA, sideB, ExportPenOf(line));
  DrawArrowheadShape(dc, sideA, tip, sideB, solid);
  return true;
}

void TQUIWing::DrawXAxis(platform::Dc& dc, const TickRange& range, const Pen& pen, const Brush& brush,
                         const GridLineStyle& line) {
  std::int32_t py0 = 0;
  // py0 is filled in as part of this condition, so it may be used only where drawn is true.
  const bool drawn =
      Axes().Shown() && WorldToPixelYClip(0, py0) && (Axes().Kind() == kKindX || Axes().Kind() == kKindBoth || Axes().Kind() == kKindPolar);
  const bool otherShown = Axes().Shown() && (Axes().Kind() == kKindY || Axes().Kind() == kKindBoth);
  const bool quadrantI = Grid().Style() % kGridModulus == kQuadrantIGrid;
  // Bits 1 and 2 turn on the x and y labels, and a value above 4 moves them to the frame: 3 labels
  // both axes along their lines, 7 labels both at the edge of the view.
  const bool frameLabels = Labels().ScaleBits() > 4;
  // Both ends stop 0.2 percent of the half width short of the limits, so a half width of 10 gives
  // an inset of 0.02.
  LdPoint2 start{View().Limits().xmin + kAxisInset * View().HalfWidth().x, 0};
  LdPoint2 end{View().Limits().xmax - kAxisInset * View().HalfWidth().x, 0};
  if ((Axes().Kind() == kKindPolar || quadrantI) && start.x < 0) start.x = 0;
  const Pen oldPen = dc.SelectPen(pen);
  ExportWriter* x = Exporter();
  if (drawn) {
    if (x != nullptr) x->AxisLine(start, end, ExportPenOf(line));
    DrawWorldLine(dc, start, end, true);
    if (Axes().Arrows()) DrawAxisArrow(dc, {end.x - View().UnitsPerPixel().x, 0}, {Metrics().ArrowLength(), 0}, brush, line);
  }
  // Half the tick length in pixels. It is capped at the target height before the cast, since an
  // extreme zoom could otherwise exceed the range of int.
  const int n = static_cast<int>(std::min<long double>(std::fabs(Metrics().TickHalf().y) * View().PixelsPerUnit().y, TargetHeight()));
  const platform::LogFont oldFont = dc.SelectFont(Fonts()[kTickFontSlot].font);
  std::int32_t firstIndex = range.firstX;
  if (firstIndex < 0 && quadrantI) firstIndex = 0;
  if (firstIndex < 0 && Axes().Kind() == kKindPolar) firstIndex = 1;
  // Frame labels do not depend on the axis line, so they still appear when the axis lies outside
  // the view.
  const bool labels = (Labels().ScaleBits() & 1) != 0 && Axes().TickMarks() && (drawn || frameLabels);
  for (std::int32_t i = firstIndex; i <= range.lastX; ++i) {
    // Multiplying the index, instead of adding the interval repeatedly, keeps rounding errors from
    // building up along the axis.
    const long double v = i * Axes().TickInterval().x;
    const bool atOrigin = std::fabs(v) <= kOriginTolerance;
    // The tick at the origin is drawn only when the x axis stands alone; otherwise it would fall
    // on the crossing.
    if (Axes().TickMarks() && drawn && (!atOrigin || Axes().Kind() == kKindX)) {
      if (x != nullptr) x->AxisLine({v, -Metrics().TickHalf().y}, {v, Metrics().TickHalf().y}, ExportPenOf(line));
      const std::int32_t px = WorldToPixelX(v);
      dc.MoveTo(px, py0 + n);
      // The extra pixel makes up for LineTo leaving out its end point, as in GDI. With py0 100 and
      // n 3 the line runs from 103 toward 96 and covers 103 to 97, symmetric about the axis.
      dc.LineTo(px, py0 - n - 1);
    }
    // The label at zero is dropped when the y axis is shown too, because that axis would run
    // through it.
    if (labels && Divisible(i, Labels().Every(0)) && (!atOrigin || !otherShown)) {
      const LdPoint2 at = frameLabels
                              ? LdPoint2{v, View().Limits().ymin + kTickLabelClearPixels * View().UnitsPerPixel().y}
                              : LdPoint2{v, -Metrics().TickHalf().y};
      DrawXTickLabels(dc, at, frameLabels, drawn, kTickFontSlot);
    }
  }
  // Only this method draws the origin letter, so it appears once even when both axes are shown.
  if (Axes().OriginLabel() && !frameLabels) DrawOriginLabel(dc);
  dc.SelectFont(oldFont);
  dc.SelectPen(oldPen);
}

void TQUIWing::DrawYAxis(platform::Dc& dc, const TickRange& range, const Pen& pen, const Brush& brush,
                         const GridLineStyle& line) {
  std::int32_t px0 = 0;
  // Polar pictures have no y axis. As in DrawXAxis, px0 is meaningful only when drawn is true.
  const bool drawn = Axes().Shown() && WorldToPixelXClip(0, px0) && (Axes().Kind() == kKindY || Axes().Kind() == kKindBoth);
  const bool otherShown = Axes().Shown() && (Axes().Kind() == kKindX || Axes().Kind() == kKindBoth);
  const bool quadrantI = Grid().Style() % kGridModulus == kQuadrantIGrid;
  const bool frameLabels = Labels().ScaleBits() > 4;
  LdPoint2 start{0, View().Limits().ymin + kAxisInset * View().HalfWidth().y};
  LdPoint2 end{0, View().Limits().ymax - kAxisInset * View().HalfWidth().y};
  if (quadrantI && start.y < 0) start.y = 0;
  const Pen oldPen = dc.SelectPen(pen);
  ExportWriter* x = Exporter();
  if (drawn) {
    if (x != nullptr) x->AxisLine(start, end, ExportPenOf(line));
    DrawWorldLine(dc, start, end, true);
    // The shaft passed below is scaled by the aspect because it runs along y, and the tip is held
    // one pixel inside the end of the axis.
    if (Axes().Arrows())
      DrawAxisArrow(dc, {0, end.y - View().UnitsPerPixel().y}, {0, Metrics().ArrowLength() * View().Aspect()}, brush, line);
  }
  const int n = static_cast<int>(std::min<long double>(std::fabs(Metrics().TickHalf().x) * View().PixelsPerUnit().x, TargetWidth()));
  const platform::LogFont oldFont = dc.SelectFont(Fonts()[kTickFontSlot].font);
  std::int32_t firstIndex = range.firstY;
  if (firstIndex < 0 && quadrantI) firstIndex = 0;
  const bool labels = (Labels().ScaleBits() & 2) != 0 && Axes().TickMarks() && (drawn || frameLabels);
  for (std::int32_t j = firstIndex; j <= range.lastY; ++j) {
    const long double v = j * Axes().TickInterval().y;
    const bool atOrigin = std::fabs(v) <= kOriginTolerance;
    if (Axes().TickMarks() && drawn && (!atOrigin || Axes().Kind() == kKindY)) {
      if (x != nullptr) x->AxisLine({-Metrics().TickHalf().x, v}, {Metrics().TickHalf().x, v}, ExportPenOf(line));
      const std::int32_t py = WorldToPixelY(v);
      dc.MoveTo(px0 - n, py);
      dc.LineTo(px0 + n + 1, py);
    }
    if (labels && Divisible(j, Labels().Every(1)) && (!atOrigin || !otherShown)) {
      // A gap between the label and the tick end or the frame; DrawYTickLabels adds its own shift
      // on top of it.
      const long double clear = kTickLabelClearPixels * View().UnitsPerPixel().x;
      const LdPoint2 at = frameLabels ? LdPoint2{View().Limits().xmin + clear, v}
                                      : LdPoint2{-Metrics().TickHalf().x - clear, v};
      DrawYTickLabels(dc, at, frameLabels, drawn, kTickFontSlot);
    }
  }
  dc.SelectFont(oldFont);
  dc.SelectPen(oldPen);
}

// ------------------------------------------------------------ the layer

void TQUIWing::PaintGridAndAxes(platform::Dc& dc) {
  // With no axes, dots or grid style to paint, the tick interval and the label decimals are not
  // recalculated either.
  if (!Axes().Shown() && !Grid().Dots() && Grid().Style() == 0) return;
  const bool monochrome = PrintsMonochrome();
  const auto colorOf = [&](int slot) { return monochrome ? GetColor(0) : ContrastColor(ColorSlot()[slot]); };
  // The printer factor is applied before clamping, so a scaled width still respects the pen limit.
  const auto scaled = [&](int width) {
    return SaneWidth(Device().PrinterFactorOn() ? width * Device().PrinterFactor() : width);
  };
  const platform::ColorRef axesColor = colorOf(kAxesSlot);
  const int axesWidth = scaled(Device().Printing() ? Axes().PrintWidth() : Axes().PenWidth());
  const Pen axesPen = Pen::Make(PenStyle::Solid, axesWidth, axesColor);
  const Brush axesBrush = Brush::Solid(axesColor);
  // A grid in the background colour could not be seen. The stored slot itself is changed, and this
  // has to happen before the grid colour and the line styles are read from it.
  if (ColorSlot()[kGridSlot] == ColorSlot()[kBackgroundSlot]) ColorSlot()[kGridSlot] = 0;
  const platform::ColorRef gridColor = colorOf(kGridSlot);
  const int w1 = scaled(Grid().PenWidth());
  const int w2 = scaled(Grid().PrintWidth());
  // These styles describe the lines to the export as the pens do to the screen, so a change to a
  // pen's width or style needs the same change here.
  const GridLineStyle axesLine{ColorSlot()[kAxesSlot], static_cast<std::int16_t>(axesWidth), 0};
  GridLineStyle lineA{ColorSlot()[kGridSlot], static_cast<std::int16_t>(w1), 0};
  GridLineStyle lineB = lineA;
  Pen penA = Pen::Make(PenStyle::Solid, w1, gridColor);
  Pen penB = penA;
  // A dotted grid uses the first width for both pens. The second width takes effect only for solid
  // lines when printing or when the printer factor is on.
  if ((Grid().Style() & kDottedBit) != 0) {
    penA = Pen::Make(PenStyle::Dot, w1, gridColor);
    penB = penA;
    lineA.style = 1;
    lineB.style = 1;
  } else if (Device().Printing() || Device().PrinterFactorOn()) {
    penB = Pen::Make(PenStyle::Solid, w2, gridColor);
    lineB.width = static_cast<std::int16_t>(w2);
  }
  TickRange range;
  // Must come before any drawing, since the grid and axis methods depend on the range and on the
  // interval it stores.
  ComputeTickRange(range);
  // Boxes from the previous picture would otherwise suppress y labels in this one.
  xLabelBoxes_.clear();
  const Pen oldPen = dc.SelectPen(penA);
  const Brush oldBrush = dc.SelectBrush(axesBrush);
  ExportWriter* x = Exporter();
  const bool dotted = (Grid().Style() & kDottedBit) != 0;
  if (x != nullptr && dotted) x->GridDotted(true);
  DrawRectGrid(dc, range, penA, penB, lineA, lineB);
  DrawPolarGrid(dc, penA, lineA);
  // Dotted mode is ended here so that the grid marks and axes that follow are not exported as
  // dotted.
  if (x != nullptr && dotted) x->GridDotted(false);
  DrawGridMark(dc, range, penA, lineA);
  // The x axis has to come first: its label boxes decide which y labels are left out.
  DrawXAxis(dc, range, axesPen, axesBrush, axesLine);
  DrawYAxis(dc, range, axesPen, axesBrush, axesLine);
  DrawAxisNames(dc);
  // The previous brush and pen go back before the local ones are destroyed, so the device context
  // is not left holding a dead object.
  dc.SelectBrush(oldBrush);
  dc.SelectPen(oldPen);
  Layers().SetAxesDirty(false);
}
