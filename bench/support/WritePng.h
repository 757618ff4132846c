// Writes a picture as PNG the way picture programs do: a picture of at most
// 256 colours goes out with an exact palette (one byte a pixel to filter and
// compress instead of three), any other as true colour. Either way the file
// holds exactly the picture's pixels.
#pragma once

#include <QImage>
#include <QString>
#include <QVector>

#include <cstdint>
#include <cstring>

#include "platform/ImageMemory.h"

namespace bench {

// The picture as an 8-bit indexed image when it has at most 256 colours;
// a null image otherwise.
inline QImage ExactPalette(const QImage& rgb) {
  const QImage source = rgb.format() == QImage::Format_RGB32 ? rgb : rgb.convertToFormat(QImage::Format_RGB32);
  const int width = source.width();
  const int height = source.height();
  QImage indexed = platform::NewImage(width, height, QImage::Format_Indexed8);
  // Open addressing on the colour; 1024 slots for at most 256 colours.
  constexpr std::uint32_t kSlots = 1024;
  std::uint32_t keys[kSlots];
  std::int16_t values[kSlots];
  std::memset(values, -1, sizeof values);
  QVector<QRgb> table;
  table.reserve(256);
  for (int y = 0; y < height; ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    std::uint8_t* out = indexed.scanLine(y);
    QRgb lastColour = 0;
    int lastIndex = -1;
    for (int x = 0; x < width; ++x) {
      const QRgb c = in[x] | 0xff000000u;
      if (c != lastColour || lastIndex < 0) {
        std::uint32_t slot = (c * 2654435761u) >> 22;  // top 10 bits
        while (values[slot] >= 0 && keys[slot] != c) slot = (slot + 1) & (kSlots - 1);
        if (values[slot] < 0) {
          if (table.size() == 256) return QImage();
          keys[slot] = c;
          values[slot] = static_cast<std::int16_t>(table.size());
          table.push_back(c);
        }
        lastColour = c;
        lastIndex = values[slot];
      }
      out[x] = static_cast<std::uint8_t>(lastIndex);
    }
  }
  indexed.setColorTable(table);
  return indexed;
}

inline bool WritePng(const QImage& picture, const QString& path) {
  const QImage indexed = ExactPalette(picture);
  return (indexed.isNull() ? picture : indexed).save(path, "PNG");
}

}  // namespace bench
