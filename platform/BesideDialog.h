// Where a window shown while a modal dialog runs (the help, a colour table)
// stands, so that the dialog's buttons stay in reach: pure geometry, in
// screen coordinates. What must stay clear is the whole frame, the window
// manager's title bar and borders included, and a window's own border is
// known only once it has shown: the first time it is taken from the frames
// already on the screen.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

#include <vector>

namespace platform {

// The borders a window manager draws around clients (left, the title bar
// above, right, bottom) that are known; a null one is not known (not shown
// yet, or no window manager draws any).
struct KnownBorders {
  QMargins own;                  // the window's own, once it has shown
  QMargins dialog;               // the dialog's
  std::vector<QMargins> owners;  // the dialog's owner's, the window's owner's
  QMargins lastShown;            // the last any window showed
};

// The border a window will have: its own when known, else on each side the
// widest of the others known (a window a user may resize may have a
// thicker edge than a dialog: a frame thought too wide leaves a gap, one
// thought too narrow may cover a button or leave the screen).
QMargins EstimatedBorder(const KnownBorders& known);

// Where the client of a window of client size `client` stands, on the
// screen's available area `area`, while the dialog of frame `dialog` with
// these `buttons` runs; its frame is the client grown by EstimatedBorder.
// The frame stands:
// - beside the dialog (right, left, below, above; lined up with its top or
//   left edge) where the whole window has room;
// - else at the place within the area that hides none of the buttons and
//   covers the least of the dialog;
// - else, when no place of its size hides none, shrunk into the largest
//   part of the area clear of the buttons.
// The frame lies within the area, its title bar too (a window larger than
// the area is cut to it), and the client is never empty.
QRect PlaceBesideDialog(const QRect& area, const QRect& dialog, const std::vector<QRect>& buttons, QSize client,
                        const KnownBorders& known);

}  // namespace platform
