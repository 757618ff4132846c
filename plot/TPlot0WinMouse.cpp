// The mouse modes of the plot windows: what the left and right buttons do
// over the picture in each mode.
#include <algorithm>

#include "platform/MouseDrag.h"
#include "plot/PlotOptionCommands.h"
#include "plot/TPlot0Win.h"

void TPlot0Win::MouseDown(const platform::MouseEvent& event) {
  const platform::Point p{event.x, event.y};
  if (event.button == platform::MouseButton::Left) EvLButtonDown(p);
  if (event.button == platform::MouseButton::Right) EvRButtonDown(p);
}

void TPlot0Win::MouseDoubleClick(const platform::MouseEvent& event) {
  if (event.button == platform::MouseButton::Left) EvLButtonDoubleClick({event.x, event.y});
}

void TPlot0Win::EvLButtonDown(platform::Point p) {
  switch (Mode()) {
    case MouseMode::Zoom:
      // The capture keeps the mouse events coming when the drag leaves the window. DragObjectAt
      // takes its own, so the text and paste modes do without one here.
      SetCapture();
      TrackRectangle(p);
      ReleaseCapture();
      break;
    case MouseMode::Text:
    case MouseMode::Paste:
    case MouseMode::EvaluatedText: DragObjectAt(p); break;
    case MouseMode::Coordinates: DragCoordinateLabel(p); break;
    case MouseMode::Freehand: RecordFreehandPath(p); break;
    default: break;
  }
}

void TPlot0Win::EvRButtonDown(platform::Point p) {
  switch (Mode()) {
    case MouseMode::Zoom: ZoomAtPixel(p, Steps().ZoomFactor()); break;
    case MouseMode::Coordinates: ZoomAtPixel(p, 1.0L); break;
    case MouseMode::Text:
    case MouseMode::EvaluatedText: EditNoteAt(p); break;
    case MouseMode::Paste: EditPictureAt(p.x, p.y); break;
    case MouseMode::Freehand: EraseFreehandNear(p); break;
    default: break;
  }
}

void TPlot0Win::EvLButtonDoubleClick(platform::Point p) {
  if (Mode() == MouseMode::Freehand) EraseFreehandNear(p);
}

void TPlot0Win::TrackRectangle(platform::Point start) {
  platform::Point corner = start;
  // The NOT-XOR pen inverts the pixels under the outline, so drawing the same rectangle again
  // restores them. The null brush leaves the inside alone.
  auto band = [this, start](platform::Point to) {
    platform::ClientDc client(*this);
    client->SelectBrush(platform::Brush::NullBrush());
    client->SelectPen(platform::Pen::Make(platform::PenStyle::Solid, 1, platform::Rgb(0, 0, 0)));
    client->SetRop2(platform::Rop2::NotXorPen);
    client->Rectangle(start.x, start.y, to.x, to.y);
  };
  // The first band has no size, but it has to be drawn because the drag callback starts by erasing
  // the previous one.
  band(corner);
  const platform::Point end = platform::TrackLeftDrag(*this, start, [&](platform::Point q) {
    band(corner);  // drawn twice, the old band is gone
    corner = q;
    band(corner);
  });
  // Erases the last band, so it must use the corner that band was drawn with, before corner takes
  // the end point.
  band(corner);
  corner = end;
  const int left = std::min(start.x, corner.x);
  const int right = std::max(start.x, corner.x);
  const int top = std::min(start.y, corner.y);
  const int bottom = std::max(start.y, corner.y);
  // A click without a drag, or a drag along one line, ends here before the view is touched; a
  // half-size of zero would leave no usable scale.
  if (left == right || top == bottom) return;
  // All four edges are converted while the old view still holds. Pixel rows grow downwards, so the
  // bottom row gives ymin.
  const long double xmin = PixelToWorldX(left);
  const long double xmax = PixelToWorldX(right);
  const long double ymin = PixelToWorldY(bottom);
  const long double ymax = PixelToWorldY(top);
  // The view is set by centre and half-size: xmin = 2 and xmax = 6 give centre 4 and half-width 2.
  SetViewLimits((xmin + xmax) / 2, (ymin + ymax) / 2, (xmax - xmin) / 2, (ymax - ymin) / 2, true);
  // The base layer still shows the old view, so it is marked before the back buffer is asked for.
  Layers().SetBaseValid(false);
  platform::ClientDc client(*this);
  BlitBackBuffer(*client);
}
