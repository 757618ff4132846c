// Enhanced Metafile records as the public EMF format defines them: the record
// types, stock objects and header fields our recorder writes and our player
// reads. No Qt here, so the player can be fuzzed on its own.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::emf {

// The values are stored in files and must not be renumbered. The fixed underlying type lets any
// 32-bit value read from a file be converted to this enum, including types not listed.
enum RecordType : std::uint32_t {
  kHeader = 1,
  kPolyBezier = 2,
  kPolygon = 3,
  kPolyline = 4,
  kPolyBezierTo = 5,
  kPolylineTo = 6,
  kPolyPolyline = 7,
  kPolyPolygon = 8,
  kSetWindowExtEx = 9,
  kSetWindowOrgEx = 10,
  kSetViewportExtEx = 11,
  kSetViewportOrgEx = 12,
  kEof = 14,
  kSetPixelV = 15,
  kSetMapMode = 17,
  kSetBkMode = 18,
  kSetPolyFillMode = 19,
  kSetRop2 = 20,
  kSetTextAlign = 22,
  kSetTextColor = 24,
  kSetBkColor = 25,
  kMoveToEx = 27,
  kExcludeClipRect = 29,
  kIntersectClipRect = 30,
  kSaveDc = 33,
  kRestoreDc = 34,
  kSetWorldTransform = 35,
  kModifyWorldTransform = 36,
  kSelectObject = 37,
  kCreatePen = 38,
  kCreateBrushIndirect = 39,
  kDeleteObject = 40,
  kEllipse = 42,
  kRectangle = 43,
  kRoundRect = 44,
  kArc = 45,
  kChord = 46,
  kPie = 47,
  kLineTo = 54,
  kArcTo = 55,
  kBeginPath = 59,
  kEndPath = 60,
  kCloseFigure = 61,
  kFillPath = 62,
  kStrokeAndFillPath = 63,
  kStrokePath = 64,
  kAbortPath = 68,
  kGdiComment = 70,
  kExtSelectClipRgn = 75,
  kBitBlt = 76,
  kStretchBlt = 77,
  kSetDiBitsToDevice = 80,
  kStretchDiBits = 81,
  kExtCreateFontIndirectW = 82,
  kExtTextOutA = 83,
  kExtTextOutW = 84,
  // The types ending in 16 store each point as two 16-bit numbers, 4 bytes instead of 8, so they
  // need their own point reading and size checks.
  kPolyBezier16 = 85,
  kPolygon16 = 86,
  kPolyline16 = 87,
  kPolyBezierTo16 = 88,
  kPolylineTo16 = 89,
  kPolyPolyline16 = 90,
  kPolyPolygon16 = 91,
  kExtCreatePen = 95,
};

// Stored little-endian, the bytes in the file read 20 45 4D 46, a space and then "EMF".
inline constexpr std::uint32_t kSignature = 0x464D4520;  // " EMF"
inline constexpr std::uint32_t kVersion = 0x00010000;
// The type and the size, 4 bytes each. A record's size includes these 8 bytes, so a smaller size
// cannot be valid.
inline constexpr std::size_t kRecordHeaderSize = 8;
// The 88 bytes of the smallest header, plus 12 for the pixel format fields and 8 for the size in
// micrometres.
inline constexpr std::size_t kHeaderSize = 108;  // with pixel format and micrometres
inline constexpr std::size_t kMinHeaderSize = 88;
// Despite its name this is no count but the byte offset of the header field that holds the
// description's length; the next constant locates the field holding its offset.
inline constexpr std::size_t kHeaderDescriptionCount = 60;
inline constexpr std::size_t kHeaderDescriptionOffset = 64;
// 28 bytes of numeric fields plus kFaceChars UTF-16 units of 2 bytes: 28 + 64 = 92.
inline constexpr std::size_t kLogFontWSize = 92;
inline constexpr std::size_t kLogFontPanoseSize = 320;
inline constexpr std::size_t kFaceChars = 32;
inline constexpr std::size_t kBitmapInfoHeaderSize = 40;

// The top bit tells a stock object from an index into the file's own handle table: 0x80000007 is
// kBlackPen, while plain 7 is the object created under index 7.
inline constexpr std::uint32_t kStockObject = 0x80000000u;
enum StockObject : std::uint32_t {
  kWhiteBrush = 0,
  kLtGrayBrush = 1,
  kGrayBrush = 2,
  kDkGrayBrush = 3,
  kBlackBrush = 4,
  kNullBrush = 5,
  kWhitePen = 6,
  kBlackPen = 7,
  kNullPen = 8,
  kSystemFont = 13,
  kDefaultGuiFont = 17,
};

// Only the isotropic and anisotropic modes take their scale from the window and viewport extents;
// the others have a fixed scale.
enum MapMode : std::uint32_t {
  kMmText = 1,
  kMmLoMetric = 2,
  kMmHiMetric = 3,
  kMmLoEnglish = 4,
  kMmHiEnglish = 5,
  kMmTwips = 6,
  kMmIsotropic = 7,
  kMmAnisotropic = 8,
};

enum RegionMode : std::uint32_t { kRgnAnd = 1, kRgnOr = 2, kRgnXor = 3, kRgnDiff = 4, kRgnCopy = 5 };

inline constexpr std::uint32_t kBrushSolid = 0;
inline constexpr std::uint32_t kBrushNull = 1;
inline constexpr std::uint32_t kBrushHatched = 2;
// Keeps the line style and drops the cap, join and type bits above it: 0x00010002 becomes 2.
inline constexpr std::uint32_t kPenStyleMask = 0x0F;
inline constexpr std::uint32_t kGraphicsModeCompatible = 1;
inline constexpr std::uint32_t kDibRgbColors = 0;
inline constexpr std::uint32_t kSrcCopy = 0x00CC0020;
inline constexpr std::uint32_t kBiRgb = 0;
// With this compression, colour masks follow the 40-byte header, so the pixels do not start
// directly after it.
inline constexpr std::uint32_t kBiBitfields = 3;

}  // namespace platform::emf
