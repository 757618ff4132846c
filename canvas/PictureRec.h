// A picture pasted onto a plot: an enhanced metafile in a world rectangle,
// and the document piece of the picture list.
#pragma once

#include <cstdint>
#include <vector>

class ByteReader;
class ByteWriter;

struct PictureRec {
  std::vector<std::uint8_t> emf;  // the metafile's bytes
  std::int32_t number = 0;        // place in the list
  std::int32_t anchor = -1;       // -1 fixed, 0 or more: follows inventory item n
  std::uint8_t transparent = 1;   // 0: a background box goes under the picture
  long double x1 = 0.0L;          // left, right, bottom, top; anchor-relative for an item
  long double x2 = 0.0L;
  long double y1 = 0.0L;
  long double y2 = 0.0L;

  bool operator==(const PictureRec&) const = default;
};

using PictureList = std::vector<PictureRec>;

inline constexpr std::size_t kPictureAnchorBlock = 40;
inline constexpr std::size_t kMaxPictureBytes = std::size_t{32} << 20;

bool WritePicturePiece(ByteWriter& out, const PictureList& list);
// False (out unchanged) when the piece is short or hostile: a count or size
// beyond the bytes, a size above kMaxPictureBytes, bytes that are no
// metafile (none at all is an empty picture, as the writer keeps one), a
// position that is not a number or an anchor that is neither -1 nor one of
// `itemCount` items. A positive count is the older form without the anchor
// blocks. The pictures are numbered from 0.
bool ReadPicturePiece(ByteReader& in, int itemCount, PictureList& out);
