#include "canvas/TextRec.h"

#include <algorithm>
#include <cmath>

#include "platform/BinaryIo.h"

namespace {

constexpr std::size_t kLinkBytes = 4;  // the old in-memory link, meaningless on file

bool IsPlace(std::int16_t anchor) { return anchor == kAnchorFixed || anchor == kAnchorFrame; }

}  // namespace

std::array<std::uint8_t, TextRec::kRecordSize> TextRec::ToBytes() const {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kRecordSize);
  platform::VectorWriter w(bytes);
  w.WriteU16(number);
  w.WriteU8(transparent);
  w.WriteFixedString(text, kTextField);
  w.WriteU32(colour);
  w.WriteLongDouble(x1);
  w.WriteLongDouble(x2);
  w.WriteLongDouble(y1);
  w.WriteLongDouble(y2);
  w.WriteBytes(font.ToBytes());
  w.WriteI16(pointSize);
  w.WriteZeros(kLinkBytes);
  w.WriteI16(anchor);
  w.WriteU8(visible);
  w.WriteI16(memoIndex);
  std::array<std::uint8_t, kRecordSize> out{};
  std::copy_n(bytes.begin(), std::min(bytes.size(), kRecordSize), out.begin());
  return out;
}

TextRec TextRec::FromBytes(std::span<const std::uint8_t, kRecordSize> bytes) {
  platform::BinaryReader r(bytes);
  TextRec t;
  r.ReadU16(t.number);
  r.ReadU8(t.transparent);
  r.ReadFixedString(kTextField, t.text);
  if (t.text.size() > kMaxText) t.text.resize(kMaxText);
  r.ReadU32(t.colour);
  r.ReadLongDouble(t.x1);
  r.ReadLongDouble(t.x2);
  r.ReadLongDouble(t.y1);
  r.ReadLongDouble(t.y2);
  std::array<std::uint8_t, platform::LogFont::kRecordSize> font{};
  r.ReadBytes(font);
  t.font = platform::LogFont::FromBytes(font).value_or(platform::LogFont{});
  r.ReadI16(t.pointSize);
  r.Skip(kLinkBytes);
  r.ReadI16(t.anchor);
  r.ReadU8(t.visible);
  r.ReadI16(t.memoIndex);
  return t;
}

void RenumberNotes(TextList& list, std::uint16_t start) {
  for (TextRec& t : list) t.number = start++;
}

bool DeleteNoteNumber(TextList& list, std::uint16_t number) {
  const auto it = std::find_if(list.begin(), list.end(), [&](const TextRec& t) { return t.number == number; });
  if (it == list.end()) return false;
  list.erase(it);
  RenumberNotes(list);
  return true;
}

void ToggleNotesVisible(TextList& list) {
  if (list.empty()) return;
  const std::uint8_t shown = list.front().visible ? 0 : 1;
  for (TextRec& t : list) t.visible = shown;
}

bool WriteNotePiece(platform::BinaryWriter& out, const TextList& list) {
  if (list.size() > UINT16_MAX) return false;
  out.WriteU16(static_cast<std::uint16_t>(list.size()));
  for (const TextRec& t : list) out.WriteBytes(t.ToBytes());
  return out.Ok();
}

bool ReadNotePiece(platform::BinaryReader& in, bool keepVisible, int itemCount, TextList& out) {
  std::uint16_t count = 0;
  if (!in.ReadU16(count)) return false;
  if (static_cast<std::size_t>(count) * TextRec::kRecordSize > in.Remaining()) {
    in.Fail();
    return false;
  }
  TextList list;
  list.reserve(count);
  std::array<std::uint8_t, TextRec::kRecordSize> raw{};
  for (std::uint16_t i = 0; i < count; ++i) {
    if (!in.ReadBytes(raw)) return false;
    TextRec t = TextRec::FromBytes(raw);
    const bool finite = std::isfinite(t.x1) && std::isfinite(t.x2) && std::isfinite(t.y1) && std::isfinite(t.y2);
    const bool anchorOk = IsPlace(t.anchor) || (t.anchor >= 0 && t.anchor < itemCount);
    if (!finite || !anchorOk) {
      in.Fail();
      return false;
    }
    t.memoIndex = -1;
    if (!keepVisible) t.visible = 1;
    list.push_back(std::move(t));
  }
  RenumberNotes(list);
  out = std::move(list);
  return true;
}
