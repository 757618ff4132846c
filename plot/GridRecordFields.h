// The fields of the domain's grid records (records 0 and 1, both parametric)
// that the grid itself does not use: a document keeps the range window's
// view and display settings there (byte offset of the stored record in
// brackets). Record 0 holds the axes, the view and the colours; record 1
// the labels and the grid pens.
#pragma once

#include <array>
#include <cstdint>

#include "math/ByteIo.h"
#include "math/ExmpRec.h"
#include "math/KindCodes.h"

namespace gridrec {

// Both records: negative on a grid record, which keeps it out of the
// inventory's list.
inline std::int16_t& GridMarker(ExmpRec& r) { return r.aux[1]; }  // [26]
inline std::int16_t GridMarker(const ExmpRec& r) { return r.aux[1]; }
// One of a mapping's grid records, not a curve of its domain.
inline bool IsGridRecord(const ExmpRec& r) { return r.kind == kind::Parametric && GridMarker(r) < 0; }

// Record 0.
inline std::uint16_t& RangeWidth(ExmpRec& r0) { return r0.misc1; }         // [8]
inline std::uint16_t& RangeHeight(ExmpRec& r0) { return r0.misc2; }        // [10]
inline std::int16_t& AxesKind(ExmpRec& r0) { return r0.aux[0]; }           // [24]
inline std::int16_t& GridStyle(ExmpRec& r0) { return r0.aux[2]; }          // [28]
inline std::int16_t& MaxTickCount(ExmpRec& r0) { return r0.aux[3]; }       // [30]
inline std::int16_t& PiChar(ExmpRec& r0) { return r0.aux[5]; }             // [34]
inline std::uint16_t& AxesPenWidth(ExmpRec& r0) { return r0.listCount; }   // [36]
inline std::uint16_t& AxesPrintWidth(ExmpRec& r0) { return r0.misc3; }     // [38]
inline std::uint8_t& AxesShown(ExmpRec& r0) { return r0.flags[0]; }        // [49]
inline std::uint8_t& TickMarks(ExmpRec& r0) { return r0.flags[6]; }        // [55]
inline std::uint8_t& AxisArrows(ExmpRec& r0) { return r0.flags[7]; }       // [56]
inline std::uint8_t& SolidArrows(ExmpRec& r0) { return r0.flags[8]; }      // [57]
inline std::uint8_t& AxisNamesShown(ExmpRec& r0) { return r0.flags[10]; }  // [59]
// A 32-bit field of which the setting fills the low word.
inline std::int16_t ScaleBits(const ExmpRec& r0) { return static_cast<std::int16_t>(r0.cuts[0]); }  // [117]
inline void SetScaleBits(ExmpRec& r0, std::int16_t v) { r0.cuts = {static_cast<std::uint16_t>(v), 0}; }
// The view: centre x, centre y, x half-width.
inline LdPoint3& View(ExmpRec& r0) { return r0.extra[0]; }  // [281]
// The tick intervals x and y, and the zoom factor.
inline LdPoint3& TicksAndZoom(ExmpRec& r0) { return r0.extra[1]; }     // [311]
inline long double& ScrollStep(ExmpRec& r0) { return r0.extra[2].x; }  // [341]
// The view's y half-width, 0 in files older than it.
inline long double& HalfHeight(ExmpRec& r0) { return r0.extra[2].y; }  // [351]
// The 20 bytes of five colours (PutColours, GetColours).
inline LdPoint3& Colours(ExmpRec& r0) { return r0.extra[3]; }  // [371]
inline const LdPoint3& Colours(const ExmpRec& r0) { return r0.extra[3]; }

// The five colours stand in the 20 stored bytes of extra[3].x and
// extra[3].y (10 bytes each), four little-endian bytes a colour: written
// into those bytes and read out of them through the byte codec, whatever
// long doubles the bytes make.
inline void PutColours(LdPoint3& e, const std::array<std::uint32_t, 5>& c) {
  ByteWriter bytes;
  for (const std::uint32_t colour : c) bytes.U32(colour);
  ByteReader in(bytes.Data());
  e.x = in.Ld();
  e.y = in.Ld();
}
inline std::array<std::uint32_t, 5> GetColours(const LdPoint3& e) {
  ByteWriter bytes;
  bytes.Ld(e.x);
  bytes.Ld(e.y);
  ByteReader in(bytes.Data());
  std::array<std::uint32_t, 5> c{};
  for (std::uint32_t& colour : c) colour = in.U32();
  return c;
}

// Record 1.
inline std::int16_t& LabelDecimalsX(ExmpRec& r1) { return r1.aux[0]; }    // [24]
inline std::int16_t& LabelDecimalsY(ExmpRec& r1) { return r1.aux[2]; }    // [28]
inline std::int16_t& MinusChar(ExmpRec& r1) { return r1.aux[3]; }         // [30]
inline std::int16_t& LabelBoxSlot(ExmpRec& r1) { return r1.aux[5]; }      // [34]
inline std::uint16_t& GridPenWidth(ExmpRec& r1) { return r1.listCount; }  // [36]
inline std::uint16_t& GridPrintWidth(ExmpRec& r1) { return r1.misc3; }    // [38]
inline std::uint8_t& OpaqueLabels(ExmpRec& r1) { return r1.flags[0]; }    // [49]
inline std::uint8_t& MinusSignOn(ExmpRec& r1) { return r1.flags[6]; }     // [55]
inline std::uint8_t& PiLabelsX(ExmpRec& r1) { return r1.flags[7]; }       // [56]
inline std::uint8_t& PiLabelsY(ExmpRec& r1) { return r1.flags[8]; }       // [57]
// 32-bit as the scale bits.
inline std::int16_t MarkSize(const ExmpRec& r1) { return static_cast<std::int16_t>(r1.cuts[0]); }  // [117]
inline void SetMarkSize(ExmpRec& r1, std::int16_t v) { r1.cuts = {static_cast<std::uint16_t>(v), 0}; }

// Zeroes the fields above in either record (the grid marker stays): they
// mean nothing to the grid records themselves.
inline void ClearRangeFields(ExmpRec& r) {
  r.misc1 = r.misc2 = r.misc3 = r.listCount = 0;
  r.aux[0] = r.aux[2] = r.aux[3] = r.aux[5] = 0;
  r.flags[0] = r.flags[6] = r.flags[7] = r.flags[8] = r.flags[10] = 0;
  r.cuts = {};
  r.extra[0] = r.extra[1] = r.extra[2] = r.extra[3] = {};
}

}  // namespace gridrec
