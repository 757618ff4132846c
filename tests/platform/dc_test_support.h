// Small helpers of the drawing tests: a white canvas and pixel queries.
#pragma once

#include <QImage>
#include <string>

#include "platform/Dc.h"

namespace dctest {

inline constexpr platform::ColorRef kWhite = platform::Rgb(255, 255, 255);
inline constexpr platform::ColorRef kBlack = platform::Rgb(0, 0, 0);
inline constexpr platform::ColorRef kRed = platform::Rgb(255, 0, 0);

inline QImage WhiteCanvas(int w = 40, int h = 40) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

inline platform::ColorRef PixelAt(const QImage& image, int x, int y) {
  const QRgb p = image.pixel(x, y);
  return platform::Rgb(qRed(p), qGreen(p), qBlue(p));
}

// Pixels in the image that differ from white.
inline int InkCount(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += PixelAt(image, x, y) != kWhite ? 1 : 0;
  return n;
}

// Row of the image as '#' (not white) and '.' (white), for readable failures.
inline std::string Row(const QImage& image, int y, int x0 = 0, int x1 = -1) {
  if (x1 < 0) x1 = image.width() - 1;
  std::string s;
  for (int x = x0; x <= x1; ++x) s += PixelAt(image, x, y) != kWhite ? '#' : '.';
  return s;
}

inline std::string Column(const QImage& image, int x, int y0 = 0, int y1 = -1) {
  if (y1 < 0) y1 = image.height() - 1;
  std::string s;
  for (int y = y0; y <= y1; ++y) s += PixelAt(image, x, y) != kWhite ? '#' : '.';
  return s;
}

}  // namespace dctest
