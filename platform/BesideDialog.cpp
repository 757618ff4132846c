#include "platform/BesideDialog.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace platform {

namespace {

int Clamp(int low, int size, int areaLow, int areaSize) {
  return std::clamp(low, areaLow, std::max(areaLow, areaLow + areaSize - size));
}

bool HidesAny(const QRect& frame, const std::vector<QRect>& buttons) {
  return std::any_of(buttons.begin(), buttons.end(), [&](const QRect& b) { return frame.intersects(b); });
}

long long Area(const QRect& r) { return r.isEmpty() ? 0 : static_cast<long long>(r.width()) * r.height(); }

long long Covered(const QRect& frame, const QRect& dialog) { return Area(frame.intersected(dialog)); }

// Of the places whose left edge is one of xs and top edge one of ys (each
// moved into `within`), the first that hides no button and covers the
// least of the dialog.
std::optional<QRect> BestPlace(const QRect& within, const QRect& dialog, const std::vector<QRect>& buttons, QSize size,
                               const std::vector<int>& xs, const std::vector<int>& ys) {
  std::optional<QRect> best;
  long long bestCovered = 0;
  for (const int y : ys) {
    for (const int x : xs) {
      const QRect frame(Clamp(x, size.width(), within.left(), within.width()),
                        Clamp(y, size.height(), within.top(), within.height()), size.width(), size.height());
      if (HidesAny(frame, buttons)) continue;
      const long long covered = Covered(frame, dialog);
      if (!best || covered < bestCovered) best = frame, bestCovered = covered;
    }
  }
  return best;
}

// The left edges worth trying for a frame of width w: against each side of
// the dialog, of `within` and of each button. A place clear of the buttons,
// if any, slides left until it meets the area's edge or a button: the
// tries find one whenever there is one.
std::vector<int> EdgesX(const QRect& within, const QRect& d, const std::vector<QRect>& buttons, int w) {
  std::vector<int> xs = {d.right() + 1, d.left() - w, within.right() + 1 - w, within.left(), d.left()};
  for (const QRect& b : buttons) xs.insert(xs.end(), {b.right() + 1, b.left() - w});
  return xs;
}

std::vector<int> EdgesY(const QRect& within, const QRect& d, const std::vector<QRect>& buttons, int h) {
  std::vector<int> ys = {d.top(), d.bottom() + 1, d.top() - h, within.bottom() + 1 - h, within.top()};
  for (const QRect& b : buttons) ys.insert(ys.end(), {b.bottom() + 1, b.top() - h});
  return ys;
}

// The frame of a window of frame size `size`, placed as PlaceBesideDialog says.
QRect PlaceFrame(const QRect& area, const QRect& dialog, const std::vector<QRect>& buttons, QSize size) {
  if (area.isEmpty()) return QRect(area.topLeft(), size);
  size = size.expandedTo(QSize(1, 1)).boundedTo(area.size());
  const int w = size.width();
  const int h = size.height();
  const QRect& d = dialog;

  // Beside the dialog, with room for the whole window.
  const int alongY = Clamp(d.top(), h, area.top(), area.height());
  const int alongX = Clamp(d.left(), w, area.left(), area.width());
  for (const QPoint& p : {QPoint(d.right() + 1, alongY), QPoint(d.left() - w, alongY), QPoint(alongX, d.bottom() + 1),
                          QPoint(alongX, d.top() - h)}) {
    const QRect frame(p, size);
    if (area.contains(frame)) return frame;
  }

  // Over part of the dialog, clear of its buttons.
  if (const auto place = BestPlace(area, d, buttons, size, EdgesX(area, d, buttons, w), EdgesY(area, d, buttons, h)))
    return *place;

  // Shrunk into the largest band of the area beside the buttons' bounds.
  QRect bounds;
  for (const QRect& b : buttons) bounds |= b;
  const QRect bands[] = {
      QRect(QPoint(area.left(), area.top()), QPoint(area.right(), bounds.top() - 1)),
      QRect(QPoint(area.left(), bounds.bottom() + 1), QPoint(area.right(), area.bottom())),
      QRect(QPoint(area.left(), area.top()), QPoint(bounds.left() - 1, area.bottom())),
      QRect(QPoint(bounds.right() + 1, area.top()), QPoint(area.right(), area.bottom())),
  };
  const QRect& roomiest = *std::max_element(std::begin(bands), std::end(bands),
                                            [](const QRect& a, const QRect& b) { return Area(a) < Area(b); });
  if (!roomiest.isEmpty()) {
    const QSize cut = size.boundedTo(roomiest.size());
    if (const auto place = BestPlace(roomiest, d, buttons, cut, EdgesX(roomiest, d, buttons, cut.width()),
                                     EdgesY(roomiest, d, buttons, cut.height())))
      return *place;
  }
  return QRect(area.topLeft(), size);
}

QMargins Widest(const QMargins& a, const QMargins& b) {
  return {std::max(a.left(), b.left()), std::max(a.top(), b.top()), std::max(a.right(), b.right()),
          std::max(a.bottom(), b.bottom())};
}

}  // namespace

QMargins EstimatedBorder(const KnownBorders& known) {
  if (!known.own.isNull()) return known.own;
  QMargins widest = Widest(known.dialog, known.lastShown);
  for (const QMargins& owner : known.owners) widest = Widest(widest, owner);
  return widest;
}

QRect PlaceBesideDialog(const QRect& area, const QRect& dialog, const std::vector<QRect>& buttons, QSize client,
                        const KnownBorders& known) {
  const QMargins border = EstimatedBorder(known);
  const QRect frame = PlaceFrame(area, dialog, buttons, client.expandedTo(QSize(1, 1)).grownBy(border));
  return QRect(frame.topLeft() + QPoint(border.left(), border.top()),
               frame.size().shrunkBy(border).expandedTo(QSize(1, 1)));
}

}  // namespace platform
