// How far a tick label stands off its tick's end or the view's frame on the
// screen, in pixels: the axes draw by these, and PicTeX, which sets labels
// in TeX's own text, writes the same room in points.
#pragma once

// Labels on the frame stand this far inside it, y labels this far off
// their tick's end (x labels hang from it).
inline constexpr int kTickLabelClearPixels = 1;
// And y labels this much further.
inline constexpr int kYTickLabelShiftPixels = 2;
