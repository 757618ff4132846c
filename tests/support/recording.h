// A device context's drawing calls as a test reads them back: the lines,
// discs, polygons and pixels in pixel coordinates, each with the pen and
// brush it was made with.
#pragma once

#include <QImage>

#include <span>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Dc.h"
#include "platform/DcRecorder.h"

namespace kvtest {

// Every drawing call, in pixels, with the pen colour it was made with.
struct Recording : platform::DcRecorder {
  struct Line {
    platform::Point a, b;
    platform::ColorRef colour;
  };
  struct Shape {
    std::vector<platform::Point> points;
    platform::ColorRef pen, brush;
  };
  std::vector<Line> lines;
  std::vector<Shape> discs;  // the bounding box's corners
  std::vector<Shape> polygons;
  std::vector<platform::Point> pixels;
  platform::ColorRef pen = 0, brush = 0;
  platform::Point at{};

  void SelectPen(const platform::Pen& p) override { pen = p.color; }
  void SelectBrush(const platform::Brush& b) override { brush = b.color; }
  void MoveTo(platform::Point p) override { at = p; }
  void LineTo(platform::Point p) override {
    lines.push_back({at, p, pen});
    at = p;
  }
  void Polyline(std::span<const platform::Point> points) override {
    for (std::size_t k = 1; k < points.size(); ++k) lines.push_back({points[k - 1], points[k], pen});
  }
  void Polygon(std::span<const platform::Point> points) override {
    polygons.push_back({{points.begin(), points.end()}, pen, brush});
  }
  void Ellipse(const platform::Rect& r) override {
    discs.push_back({{{r.left, r.top}, {r.right, r.bottom}}, pen, brush});
  }
  void SetPixel(platform::Point p, platform::ColorRef) override { pixels.push_back(p); }

  std::vector<Line> LinesOf(platform::ColorRef c) const {
    std::vector<Line> out;
    for (const auto& l : lines)
      if (l.colour == c) out.push_back(l);
    return out;
  }
};

// What draw(dc) puts into an image of width x height pixels.
template <class Draw>
Recording RecordDrawing(Draw&& draw, int width = 400, int height = 300) {
  QImage image(width, height, platform::Bitmap::kFormat);
  platform::Dc dc(image);
  Recording rec;
  dc.SetRecorder(&rec);
  draw(dc);
  dc.SetRecorder(nullptr);
  return rec;
}

inline platform::Point DiscCentre(const Recording::Shape& s) {
  return {(s.points[0].x + s.points[1].x - 1) / 2, (s.points[0].y + s.points[1].y - 1) / 2};
}

}  // namespace kvtest
