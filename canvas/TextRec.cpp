/*
 * Stores note lists as fixed-size records and reads them back, refusing a damaged piece as a
 * whole. The records are gathered in a local list, handed over only when each has passed its
 * checks. A note's number is its position, so deleting and reading both renumber.
 */
#include "canvas/TextRec.h"

#include <algorithm>
#include <cmath>

#include "math/Constants.h"

namespace {

constexpr std::size_t kLinkBytes = 4;  // the old in-memory link, meaningless on file

bool IsPlace(std::int16_t anchor) { return anchor == kAnchorFixed || anchor == kAnchorFrame; }

}  // namespace

// With 3 items the anchors -2 to 2 pass; -3 and 3 do not.
bool IsSoundNote(const TextRec& t, int itemCount) {
  const bool finite = std::isfinite(t.x1) && std::isfinite(t.x2) && std::isfinite(t.y1) && std::isfinite(t.y2);
  return finite && (IsPlace(t.anchor) || (t.anchor >= 0 && t.anchor < itemCount));
}

void HoldNotePlace(TextRec& t) {
  for (long double* v : {&t.x1, &t.x2, &t.y1, &t.y2}) *v = HeldToHuge(*v);
}

// ReadFrom must take the fields in this same order and with the same widths; the link's zeros keep
// the record at its full length.
void TextRec::WriteTo(ByteWriter& out) const {
  out.U16(number);
  out.U8(transparent);
  out.FixedString(text, kTextField);
  out.U32(colour);
  for (const long double v : {x1, x2, y1, y2}) out.Ld(v);
  font.WriteTo(out);
  out.I16(pointSize);
  out.Zeros(kLinkBytes);
  out.I16(anchor);
  out.U8(visible);
  out.I16(memoIndex);
}

TextRec TextRec::ReadFrom(ByteReader& in) {
  TextRec t;
  t.number = in.U16();
  t.transparent = in.U8();
  t.text = in.FixedString(kTextField);
  t.colour = in.U32();
  for (long double* v : {&t.x1, &t.x2, &t.y1, &t.y2}) *v = in.Ld();
  t.font = platform::LogFont::ReadFrom(in);
  t.pointSize = in.I16();
  in.Skip(kLinkBytes);
  t.anchor = in.I16();
  t.visible = in.U8();
  t.memoIndex = in.I16();
  return t;
}

void RenumberNotes(TextList& list, std::uint16_t start) {
  for (TextRec& t : list) t.number = start++;
}

bool DeleteNoteNumber(TextList& list, std::uint16_t number) {
  const auto it = std::find_if(list.begin(), list.end(), [&](const TextRec& t) { return t.number == number; });
  if (it == list.end()) return false;
  list.erase(it);
  // Closes the gap: deleting 1 from 0, 1, 2 leaves 0 and 1, so a number held from before may now
  // mean another note.
  RenumberNotes(list);
  return true;
}

void ToggleNotesVisible(TextList& list) {
  if (list.empty()) return;
  const std::uint8_t shown = list.front().visible ? 0 : 1;
  for (TextRec& t : list) t.visible = shown;
}

bool WriteNotePiece(ByteWriter& out, const TextList& list) {
  // Checked before any byte goes out, because the count has only 16 bits.
  if (list.size() > UINT16_MAX) return false;
  out.U16(static_cast<std::uint16_t>(list.size()));
  for (const TextRec& t : list) t.WriteTo(out);
  return true;
}

bool ReadNotePiece(ByteReader& in, bool keepVisible, int itemCount, TextList& out) {
  const std::uint16_t count = in.U16();
  if (!in.Ok()) return false;
  // Tested before reserving or reading: a count of 3 needs 537 bytes. More may remain.
  if (static_cast<std::size_t>(count) * TextRec::kRecordSize > in.Remaining()) {
    in.Fail();
    return false;
  }
  TextList list;
  list.reserve(count);
  for (std::uint16_t i = 0; i < count; ++i) {
    TextRec t = TextRec::ReadFrom(in);
    if (!in.Ok()) return false;
    if (!IsSoundNote(t, itemCount)) {
      in.Fail();
      return false;
    }
    // Comes after the soundness check, so an infinite position fails the piece instead of being
    // held to the limit.
    HoldNotePlace(t);
    t.memoIndex = -1;
    if (!keepVisible) t.visible = 1;
    list.push_back(std::move(t));
  }
  RenumberNotes(list);
  out = std::move(list);
  return true;
}
