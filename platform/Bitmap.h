// A device-dependent bitmap: pixels in memory that a Dc paints into and blits from.
#pragma once

#include <QImage>
#include <string>

#include "platform/DcTypes.h"

namespace platform {

enum class BitmapLoadError {
  None = 0,
  CannotOpen,  // missing or unreadable file
  NotABitmap,  // not a BMP, truncated, or an unsupported layout
};

class Bitmap {
 public:
  // The pixel format every Dc image uses (raster engine, so XOR works).
  static constexpr QImage::Format kFormat = QImage::Format_RGB32;

  Bitmap() = default;
  // A compatible bitmap of the given size, black like a fresh device bitmap.
  // Sizes below 1 become 1.
  Bitmap(int width, int height);
  // A bitmap whose pixels the caller draws over whole before anyone reads
  // them, so they are not cleared first.
  struct Undefined {};
  Bitmap(int width, int height, Undefined);
  // Takes a copy of the image, converted to kFormat.
  explicit Bitmap(const QImage& image);

  bool IsNull() const { return image_.isNull(); }
  int Width() const { return image_.width(); }
  int Height() const { return image_.height(); }
  Size GetSize() const { return Size{Width(), Height()}; }

  QImage& Image() { return image_; }
  const QImage& Image() const { return image_; }

  ColorRef GetPixel(int x, int y) const;  // kInvalidColor outside
  void Fill(ColorRef color);

  // Reads a BMP file. The header and the pixel data size are checked before
  // decoding, so a truncated or foreign file fails cleanly and *this is unchanged.
  BitmapLoadError LoadBmp(const std::string& path);
  static BitmapLoadError CheckBmpBytes(const QByteArray& bytes);
  // Writes a 24-bit BMP through a temporary file renamed over the target;
  // false when anything failed (the target is then untouched).
  bool SaveBmp(const std::string& path) const;

 private:
  QImage image_;
};

}  // namespace platform
