/*
 * Stores a plot's shading list in a document and reads it back. The writer and the reader go
 * through the same fields in the same order, so a change to one needs the same change in the
 * other. The reader gathers records in a local list and moves it to the caller only when each has
 * passed its checks.
 */
#include "plot/ShadeRec.h"

#include <cmath>
#include <limits>

#include "math/Constants.h"

namespace {

// The four bytes after the colour and the next pointer are not kept.
constexpr std::size_t kUnusedBytes = 4 + 4;

bool RecordOk(const ShadeRec& s, int exampleCount) {
  if (s.first >= exampleCount) return false;
  // Above and Below are 0xFFFF and 0xFFFE, so comparing second with the count for those shadings
  // would refuse them.
  if (s.IsBetween() && s.second >= exampleCount) return false;
  if (s.LeftParam() > ShadeRec::MaxParam || s.RightParam() > ShadeRec::MaxParam) return false;
  return std::isfinite(s.left) && std::isfinite(s.right) && s.limited <= 1;
}

}  // namespace

void WriteShadePiece(ByteWriter& out, const ShadeList& list) {
  // The count is a 16-bit word: past 65535 records the tail of the list, its oldest shadings, is
  // left out.
  const std::size_t n = std::min<std::size_t>(list.size(), std::numeric_limits<std::uint16_t>::max());
  out.U16(static_cast<std::uint16_t>(n));
  for (std::size_t k = 0; k < n; ++k) {
    const ShadeRec& s = list[k];
    out.U16(s.first);
    out.U16(s.second);
    out.U16(s.style);
    out.U8(s.limited);
    out.Ld(s.left);
    out.Ld(s.right);
    out.U16(s.colour);
    out.Zeros(kUnusedBytes);
  }
}

bool ReadShadePiece(ByteReader& in, ShadeList& out, std::int32_t version, int exampleCount) {
  const std::uint16_t n = in.U16();
  if (!in.Ok() || static_cast<std::size_t>(n) * ShadeRec::StoredSize > in.Remaining()) {
    in.Fail();
    return false;
  }
  ShadeList list;
  list.reserve(n);
  for (std::uint16_t k = 0; k < n; ++k) {
    ShadeRec s;
    s.first = in.U16();
    s.second = in.U16();
    s.style = in.U16();
    s.limited = in.U8();
    s.left = in.Ld();
    s.right = in.Ld();
    s.colour = in.U16();
    in.Skip(kUnusedBytes);
    // Has to come before RecordOk. A style word of 697 would split into pattern 4 and parameters 2
    // and 3; taken modulo 9 it becomes 4, with both parameters 0.
    if (version < kShadeStyleVersion) s.style = static_cast<std::uint16_t>(s.style % ShadeRec::PatternCount);
    if (!in.Ok() || !RecordOk(s, exampleCount)) {
      in.Fail();
      return false;
    }
    s.left = HeldToHuge(s.left);
    s.right = HeldToHuge(s.right);
    list.push_back(s);
  }
  out = std::move(list);
  return true;
}
