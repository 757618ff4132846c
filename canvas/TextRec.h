// A text note, an evaluated text or an equation caption: the 179-byte record
// documents store, and the note lists the plot window keeps.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "math/ByteIo.h"
#include "platform/DcTypes.h"
#include "platform/LogFont.h"

// Anchors of a note: below 0 a place, 0 or more an inventory item.
inline constexpr std::int16_t kAnchorFixed = -1;  // stays at its world place
inline constexpr std::int16_t kAnchorFrame = -2;  // relative to the view centre

struct TextRec {
  static constexpr std::size_t kRecordSize = 179;
  static constexpr std::size_t kTextField = 61;
  static constexpr std::size_t kMaxText = kTextField - 1;

  std::uint16_t number = 0;      // place in its list (captions: the example index)
  std::uint8_t transparent = 0;  // 0: drawn on an opaque box
  std::string text;              // at most kMaxText bytes, Windows-1252
  platform::ColorRef colour = 0;
  long double x1 = 0.0L;   // left, anchor-relative
  long double x2 = 0.0L;   // right, absolute, as drawn at the document's scale
  long double y1 = 0.0L;   // bottom, likewise
  long double y2 = 0.0L;   // top, anchor-relative
  platform::LogFont font;  // escapement: the angle in tenths of a degree
  std::int16_t pointSize = 0;
  std::int16_t anchor = kAnchorFixed;
  std::uint8_t visible = 1;
  std::int16_t memoIndex = -1;  // evaluated texts: id of the remembered entries

  // The kRecordSize bytes of the stored form; the old link field is written
  // as zeros.
  void WriteTo(ByteWriter& out) const;
  // Text and face are cut at their first zero (or at the field's end); a
  // short input fails the reader.
  static TextRec ReadFrom(ByteReader& in);

  bool operator==(const TextRec&) const = default;
};

using TextList = std::vector<TextRec>;

// Numbers the notes from `start` in list order.
void RenumberNotes(TextList& list, std::uint16_t start = 0);
// Removes the note numbered `number` (none: nothing) and renumbers from 0.
bool DeleteNoteNumber(TextList& list, std::uint16_t number);
// Each list takes the opposite of its first note's visibility.
void ToggleNotesVisible(TextList& list);

// A note read from a file can be placed: its positions are numbers and its
// anchor is a place or one of `itemCount` items.
bool IsSoundNote(const TextRec& t, int itemCount);
// A sound note's positions held to the magnitude no evaluation exceeds.
void HoldNotePlace(TextRec& t);

// The document piece of a note list: a 16-bit count, then the records.
bool WriteNotePiece(ByteWriter& out, const TextList& list);
// Reads a piece into `out`; false (out unchanged) on a short piece, a count
// beyond what remains, a position that is not a number, or an anchor that
// is neither a place nor one of `itemCount` items (HoldNotePlace holds the
// positions). Every note gets memoIndex
// -1 and, unless keepVisible, visible 1; the list is numbered from 0.
bool ReadNotePiece(ByteReader& in, bool keepVisible, int itemCount, TextList& out);
