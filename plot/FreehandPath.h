// Freehand paths drawn over a graph: world points, so they follow zooming
// and scrolling. A path is one pen record, then its points; the last point
// is the one where the button went up.
#pragma once

#include <cstdint>
#include <vector>

#include "math/Geometry.h"

class ByteReader;
class ByteWriter;

struct FreehandPtRec {
  enum Kind : std::uint16_t { kPen = 0, kPoint = 1, kLast = 2 };
  static constexpr std::size_t kStoredSize = 26;

  long double x = 0.0L;  // a pen record keeps its pen below instead
  long double y = 0.0L;
  std::uint16_t kind = kPoint;
  // The pen of a pen record: a colour, a width and a style.
  std::uint32_t colour = 0;
  std::uint16_t width = 1;
  std::uint16_t style = 0;

  static FreehandPtRec Pen(std::uint32_t colour, std::uint16_t width, std::uint16_t style);
  static FreehandPtRec Point(LdPoint2 p, bool last);
  bool operator==(const FreehandPtRec&) const = default;
};

using FreehandList = std::vector<FreehandPtRec>;

// The document piece: a u32 count, then 26 bytes a record (x and y as
// 10-byte extended numbers, a pen record's pen in x's first 8 bytes, the
// u16 kind and a 4-byte link word: 0 in the last record).
void WriteFreehandPiece(ByteWriter& out, const FreehandList& list);
// Appends the piece's records to `list`. False, `list` unchanged, when the
// count runs past the bytes, a record's kind is unknown or a point's place
// is no number. Places are held within +-HugeValue and a pen's width
// within 1..MaxPenWidth.
bool ReadFreehandPiece(ByteReader& in, FreehandList& list);
