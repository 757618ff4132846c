/*
 * Builds freehand records and turns lists of them into fixed-size stored records and back. Pen and
 * point records share one layout, with the kind stored after the coordinates, so the reader takes
 * in the bytes before it knows what they mean.
 */
#include "plot/FreehandPath.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "math/ByteIo.h"
#include "math/Constants.h"
#include "math/Geometry.h"

namespace {

constexpr std::size_t kPenBytes = 8;

}  // namespace

FreehandPtRec FreehandPtRec::Pen(std::uint32_t colour, std::uint16_t width, std::uint16_t style) {
  FreehandPtRec r;
  r.kind = kPen;
  r.colour = colour;
  r.width = width;
  r.style = style;
  return r;
}

FreehandPtRec FreehandPtRec::Point(LdPoint2 p, bool last) {
  FreehandPtRec r;
  r.x = p.x;
  r.y = p.y;
  r.kind = last ? kLast : kPoint;
  return r;
}

void WriteFreehandPiece(ByteWriter& out, const FreehandList& list) {
  out.U32(static_cast<std::uint32_t>(list.size()));
  for (std::size_t i = 0; i < list.size(); ++i) {
    const FreehandPtRec& r = list[i];
    if (r.kind == FreehandPtRec::kPen) {
      out.U32(r.colour);
      out.U16(r.width);
      out.U16(r.style);
      // Pads the pen to the size of a point's two numbers: 10 - 8 + 10 = 12 bytes, making 26 with
      // kind and link.
      out.Zeros(LdFileSize - kPenBytes + LdFileSize);
    } else {
      out.Ld(r.x);
      out.Ld(r.y);
    }
    out.U16(r.kind);
    // The link word of the old layout: anything but 0 before the last record.
    out.U32(i + 1 < list.size() ? 1u : 0u);
  }
}

bool ReadFreehandPiece(ByteReader& in, FreehandList& list) {
  if (!in.Has(4)) return false;
  const std::uint32_t count = in.U32();
  // Dividing avoids an overflow in count * 26 and bounds the reserve below: 60 bytes left allow
  // two records.
  if (count > in.Remaining() / FreehandPtRec::kStoredSize) return false;
  FreehandList read;
  read.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    // Kept raw because they may be a pen or a number, which only the kind read later tells.
    std::array<std::uint8_t, LdFileSize> xBytes{};
    for (std::uint8_t& b : xBytes) b = in.U8();
    const long double y = in.Ld();
    const std::uint16_t kind = in.U16();
    in.U32();  // the link is ours to make
    if (kind > FreehandPtRec::kLast) return false;
    FreehandPtRec r;
    r.kind = kind;
    if (kind == FreehandPtRec::kPen) {
      // Lowest byte first: hex 10, 20, 30, 40 give 0x40302010.
      r.colour = static_cast<std::uint32_t>(xBytes[0]) | static_cast<std::uint32_t>(xBytes[1]) << 8 |
                 static_cast<std::uint32_t>(xBytes[2]) << 16 | static_cast<std::uint32_t>(xBytes[3]) << 24;
      // A path's pen shows (the pen width prompt takes up to MaxPenWidth).
      r.width = std::clamp<std::uint16_t>(static_cast<std::uint16_t>(xBytes[4] | xBytes[5] << 8), 1, MaxPenWidth);
      r.style = static_cast<std::uint16_t>(xBytes[6] | xBytes[7] << 8);
    } else {
      r.x = LdFromBytes(xBytes.data());
      r.y = y;
      if (!HoldFinite(r.x) || !HoldFinite(r.y)) return false;
    }
    read.push_back(r);
  }
  // Records reach the caller's list only after the whole piece has been read, so a failure midway
  // adds nothing.
  if (!in.Ok()) return false;
  list.insert(list.end(), read.begin(), read.end());
  return true;
}
