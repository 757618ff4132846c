// How well two pictures agree: the share of the inked (not white) pixels
// of `a` that have an inked pixel of `b` within one pixel.
#pragma once

#include <QImage>

namespace bench {

inline double Covered(const QImage& a, const QImage& b) {
  constexpr QRgb kWhite = 0xFFFFFFFFu;
  long inked = 0, found = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) == kWhite) continue;
      ++inked;
      bool hit = false;
      for (int dy = -1; dy <= 1 && !hit; ++dy)
        for (int dx = -1; dx <= 1 && !hit; ++dx) hit = b.valid(x + dx, y + dy) && b.pixel(x + dx, y + dy) != kWhite;
      found += hit ? 1 : 0;
    }
  return inked == 0 ? 0 : static_cast<double>(found) / inked;
}

}  // namespace bench
