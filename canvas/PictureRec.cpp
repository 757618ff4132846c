/*
 * Writes the picture list into its piece of a document and reads it back. The writer emits a count
 * and then one record per picture. The reader checks the count, sizes and anchors against the
 * bytes left and the items present before using them, and builds a list of its own, so a refused
 * piece leaves the caller's list as it was.
 */
#include "canvas/PictureRec.h"

#include <cmath>
#include <limits>

#include "math/ByteIo.h"
#include "math/Constants.h"
#include "platform/EmfPlayer.h"

namespace {

constexpr std::size_t kAnchorPadding = kPictureAnchorBlock - 4;
// Four positions, the flag and the size: the least a picture takes.
constexpr std::size_t kLeastPictureBytes = 4 * LdFileSize + 1 + 4;

}  // namespace

bool WritePicturePiece(ByteWriter& out, const PictureList& list) {
  if (list.size() > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max())) return false;
  // The count is stored negated to say that anchor blocks follow: three pictures are written as
  // -3.
  out.I16(static_cast<std::int16_t>(-static_cast<int>(list.size())));
  for (const PictureRec& p : list) {
    for (long double v : {p.x1, p.x2, p.y1, p.y2}) out.Ld(v);
    out.U8(p.transparent);
    out.I32(p.anchor);
    out.Zeros(kAnchorPadding);
    out.U32(static_cast<std::uint32_t>(p.emf.size()));
    out.Bytes(p.emf);
  }
  return true;
}

bool ReadPicturePiece(ByteReader& in, int itemCount, PictureList& out) {
  const std::int16_t stored = in.I16();
  if (!in.Ok()) return false;
  const bool withAnchors = stored < 0;
  // Widened to int first, because -32768 has no positive counterpart in 16 bits.
  const std::size_t count = static_cast<std::size_t>(std::abs(static_cast<int>(stored)));
  const std::size_t least = kLeastPictureBytes + (withAnchors ? kPictureAnchorBlock : 0);
  auto refuse = [&] {
    in.Fail();
    return false;
  };
  // Tested before the reserve, so a false count cannot ask for a huge allocation.
  if (count * least > in.Remaining()) return refuse();
  PictureList list;
  list.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    PictureRec p;
    for (long double* v : {&p.x1, &p.x2, &p.y1, &p.y2}) {
      *v = in.Ld();
      if (!HoldFinite(*v)) return refuse();
    }
    p.transparent = in.U8();
    if (withAnchors) {
      p.anchor = in.I32();
      in.Skip(kAnchorPadding);
    }
    const std::uint32_t size = in.U32();
    if (!in.Ok() || size > in.Remaining() || size > kMaxPictureBytes) return refuse();
    if (p.anchor != -1 && (p.anchor < 0 || p.anchor >= itemCount)) return refuse();
    p.emf = in.Bytes(size);
    // An empty metafile is a picture with nothing drawn in it (only its box,
    // when opaque); any other bytes must be a metafile.
    if (!in.Ok() || (size > 0 && !platform::ReadEmfHeader(p.emf))) return refuse();
    p.number = static_cast<std::int32_t>(i);
    list.push_back(std::move(p));
  }
  out = std::move(list);
  return true;
}
