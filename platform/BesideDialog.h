// Where a window shown while a modal dialog runs (the help, a colour table)
// stands, so that the dialog's buttons stay in reach: pure geometry, in
// screen coordinates, on frames (decorations included).
#pragma once

#include <QRect>
#include <QSize>

#include <vector>

namespace platform {

// The frame of a window of frame size `size` on the screen's available
// area `area`, while the dialog of frame `dialog` with these `buttons` runs:
// - beside the dialog (right, left, below, above; lined up with its top or
//   left edge) where the whole window has room;
// - else at the place within the area that hides none of the buttons and
//   covers the least of the dialog;
// - else, when no place of its size hides none, shrunk into the largest
//   part of the area clear of the buttons.
// The result lies within the area (a window larger than the area is cut to
// it) and is never empty while the area is not.
QRect PlaceBesideDialog(const QRect& area, const QRect& dialog, const std::vector<QRect>& buttons, QSize size);

}  // namespace platform
