/*
 * Converts between thumb positions 0..N and values in [lo, hi]. With N = 100 and the range 0 to 5,
 * position 20 gives 1, and the value 1 puts the thumb back at 20.
 */
#include "tools/TraceScroll.h"

#include "math/NumberFormat.h"
#include "plot/TPlotWin.h"

namespace tracescroll {

// At least 1, since ValueAt divides by it.
int Units(const TPlotWin& w) { return w.Animation().SliderSteps() > 0 ? w.Animation().SliderSteps() : 1; }

void Calibrate(platform::Dialog& d, const TPlotWin& w, int bar) {
  d.ScrollSetRange(bar, 0, Units(w));
  d.ScrollSetSteps(bar, w.Animation().SliderPage(), w.Animation().SliderPage());
}

long double ValueAt(const platform::Dialog& d, const TPlotWin& w, int bar, long double lo, long double hi) {
  const int n = Units(w);
  const int position = d.IsCreated() ? d.ScrollPosition(bar) : n / 2;
  // Returns hi itself, as the sum below could miss it by rounding.
  if (position >= n) return hi;
  return lo + ((hi - lo) / static_cast<long double>(n)) * static_cast<long double>(position);
}

void PlaceThumb(platform::Dialog& d, const TPlotWin& w, int bar, long double lo, long double hi, long double value) {
  const long double span = hi - lo;
  // An empty range would divide by zero, so the thumb goes to the middle.
  const long double fraction = span != 0 ? (value - lo) / span : 0.5L;
  d.ScrollSetPosition(bar, RoundToInt(fraction * static_cast<long double>(Units(w))));
}

void PlaceFromText(platform::Dialog& d, TPlotWin& w, int bar, int edit, long double lo, long double hi) {
  if (!d.IsCreated()) return;
  long double value = 0;
  const bool inside = w.EvalConstant(d.GetText(edit), value) == 0 && lo <= value && value <= hi && hi > lo;
  // Must precede PlaceThumb, which scales by the current N.
  Calibrate(d, w, bar);
  PlaceThumb(d, w, bar, lo, hi, inside ? value : (lo + hi) / 2);
}

}  // namespace tracescroll
