// The scroll bar of the trace dialogs: 0..N units of the window's
// calibration ("Unidades barra") across a parameter range [lo, hi].
#pragma once

#include "platform/Dialog.h"

class TPlotWin;

namespace tracescroll {
// N: the window's units across the bar (at least 1).
int Units(const TPlotWin& w);
// Range 0..N and the window's line step.
void Calibrate(platform::Dialog& d, const TPlotWin& w, int bar);
// The value at the thumb; the ends are lo and hi exactly.
long double ValueAt(const platform::Dialog& d, const TPlotWin& w, int bar, long double lo, long double hi);
// The thumb where value lies in [lo, hi].
void PlaceThumb(platform::Dialog& d, const TPlotWin& w, int bar, long double lo, long double hi, long double value);
// Calibrates the bar again and puts the thumb where the text of `edit`
// lies, in the middle when it does not evaluate or lies outside [lo, hi].
void PlaceFromText(platform::Dialog& d, TPlotWin& w, int bar, int edit, long double lo, long double hi);
}  // namespace tracescroll
