/*
 * Converts between the stored font record, its serialised bytes and a QFont. ToQFont maps the face
 * to a family, gets an em size from PixelSizeFor and then applies weight, style and width;
 * FromQFont goes the other way over a base record. WriteTo and ReadFrom must list the fields in
 * the same order, since the bytes carry no tags. MulDiv does the rounded integer scaling behind
 * HeightFromPoints.
 */
#include "platform/LogFont.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Codepage.h"
#include "platform/FontMap.h"

namespace platform {
namespace {

constexpr int kPointsPerInch = 72;
constexpr int kDefaultPixelSize = 16;  // height 0: 12 points at 96 dpi
constexpr int kMaxPixelSize = LogFont::kMaxHeight;  // a hostile height stays drawable
constexpr int kReferencePixelSize = 1000;
constexpr int kMinStretch = 1;
constexpr int kMaxStretch = 4000;
constexpr int kMinWeight = 1;
constexpr int kMaxWeight = LogFont::kMaxWeight;
constexpr int kPercent = 100;
constexpr uint8_t kNonAntialiasedQuality = 3;
constexpr int kCellFitTries = 4;
constexpr qreal kMetricSlack = 1e-6;  // keeps exact metrics from rounding up

// With the slack, a metric of 15.0000001 stays 15 instead of becoming 16.
int RoundedUp(qreal v) { return static_cast<int>(std::ceil(v - kMetricSlack)); }

// Em size in pixels for a LogFont height (negative: em, positive: cell height).
int PixelSizeFor(const LogFont& font, const QFont& family) {
  if (font.height == 0) return kDefaultPixelSize;
  if (font.height < 0) {
    // Widened before the sign change, because the negative of INT32_MIN does not fit 32 bits.
    const int64_t em = -static_cast<int64_t>(font.height);
    return static_cast<int>(std::clamp<int64_t>(em, 1, kMaxPixelSize));
  }
  // Measures at a large size so that the cell-to-em ratio is fine-grained, then scales down. With
  // ascent 905 and descent 212 the ratio is 1.117, so height 20 starts at em 18. Its cell is 17 +
  // 4 = 21, too tall; em 17 gives 16 + 4 = 20 and is taken.
  QFont reference = family;
  reference.setPixelSize(kReferencePixelSize);
  const QFontMetricsF metrics(reference);
  const qreal cellPerEm = (metrics.ascent() + metrics.descent()) / kReferencePixelSize;
  // Without usable metrics the cell height itself serves as the em size.
  if (cellPerEm <= 0) return std::clamp(font.height, 1, kMaxPixelSize);
  int em = static_cast<int>(std::clamp<long>(std::lround(font.height / cellPerEm), 1, kMaxPixelSize));
  // The cell is ascent and descent each rounded up, as text metrics report
  // them: take the largest em whose cell fits the height.
  for (int tries = 0; tries < kCellFitTries && em > 1; ++tries) {
    QFont candidate = family;
    candidate.setPixelSize(em);
    const QFontMetricsF m(candidate);
    if (RoundedUp(m.ascent()) + RoundedUp(m.descent()) <= font.height) break;
    --em;
  }
  return em;
}

}  // namespace

std::string LogFont::FaceName() const {
  const auto end = std::find(face.begin(), face.end(), '\0');
  return std::string(face.begin(), end);
}

void LogFont::SetFaceName(std::string_view name) {
  face.fill('\0');
  // One byte is held back, so the zero fill above always leaves a terminator.
  const size_t n = std::min(name.size(), kFaceSize - 1);
  std::copy_n(name.begin(), n, face.begin());
}

// Five 4-byte fields, eight single bytes and the 32-byte face make up the 60 bytes of kRecordSize.
void LogFont::WriteTo(ByteWriter& out) const {
  for (const int32_t v : {height, width, escapement, orientation, weight}) out.I32(v);
  for (const uint8_t v : {italic, underline, strikeOut, charset, outPrecision, clipPrecision, quality, pitchAndFamily})
    out.U8(v);
  out.Chars(std::string_view(face.data(), kFaceSize));
}

LogFont LogFont::ReadFrom(ByteReader& in) {
  LogFont f;
  for (int32_t* v : {&f.height, &f.width, &f.escapement, &f.orientation, &f.weight}) *v = in.I32();
  for (uint8_t* v : {&f.italic, &f.underline, &f.strikeOut, &f.charset, &f.outPrecision, &f.clipPrecision, &f.quality,
                     &f.pitchAndFamily})
    *v = in.U8();
  in.Bytes(std::span<uint8_t>(reinterpret_cast<uint8_t*>(f.face.data()), kFaceSize));
  // A face that fills the whole field loses its last byte here.
  f.face[kFaceSize - 1] = '\0';
  // As drawn, so that a font read is saved as it shows.
  f.height = std::clamp(f.height, -kMaxHeight, kMaxHeight);
  f.weight = std::clamp(f.weight, 0, kMaxWeight);
  return f;
}

QFont ToQFont(const LogFont& font) {
  QFont q(MappedFamily(font.FaceName(), font.pitchAndFamily));
  // Same extents on every machine: design metrics, no kerning, no fallback
  // families that differ from host to host.
  q.setHintingPreference(QFont::PreferNoHinting);
  q.setKerning(false);
  const bool aliased = font.quality == kNonAntialiasedQuality;
  q.setStyleStrategy(aliased ? QFont::StyleStrategy(QFont::PreferOutline | QFont::NoAntialias) : QFont::PreferOutline);
  // PixelSizeFor measures copies of q, so family, hinting and style strategy must be set before
  // this. Weight and italic come after it and do not affect the em size.
  q.setPixelSize(PixelSizeFor(font, q));
  const int weight = font.weight == kWeightDontCare ? kWeightNormal : std::clamp(font.weight, kMinWeight, kMaxWeight);
  q.setWeight(static_cast<QFont::Weight>(weight));
  q.setItalic(font.italic != 0);
  q.setUnderline(font.underline != 0);
  q.setStrikeOut(font.strikeOut != 0);
  if (font.width != 0) {
    // Measured once weight and style are set, so the stretch is relative to the font as it will be
    // drawn: width 12 over a natural 8 gives 150 percent. The sign of the width is ignored.
    const qreal natural = QFontMetricsF(q).averageCharWidth();
    if (natural > 0) {
      const long stretch = std::lround(kPercent * std::abs(static_cast<double>(font.width)) / natural);
      q.setStretch(static_cast<int>(std::clamp<long>(stretch, kMinStretch, kMaxStretch)));
    }
  }
  return q;
}

LogFont FromQFont(const QFont& font, int logPixelsY, const LogFont& base) {
  LogFont f = base;
  // Qt reports a pixel size of -1 for a font sized in points; 12 points at 96 dpi then become 12 *
  // 96 / 72 = 16, stored as -16.
  if (font.pixelSize() > 0) {
    f.height = -font.pixelSize();
  } else {
    f.height = -static_cast<int32_t>(std::lround(font.pointSizeF() * logPixelsY / kPointsPerInch));
  }
  // Replaces the width from base too, so the record asks for the natural width.
  f.width = 0;
  f.weight = std::clamp(static_cast<int>(font.weight()), kMinWeight, kMaxWeight);
  f.italic = font.italic() ? 1 : 0;
  f.underline = font.underline() ? 1 : 0;
  f.strikeOut = font.strikeOut() ? 1 : 0;
  f.SetFaceName(ToCp1252(StoredFaceForFamily(font.family())));
  return f;
}

int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator) {
  if (denominator == 0) return -1;
  const int64_t product = static_cast<int64_t>(number) * numerator;
  // Adding half the divisor before the truncating division rounds halves up in magnitude; the sign
  // is put back afterwards. For -5 * 1 / 2 that is (5 + 1) / 2 = 3, hence -3.
  const int64_t half = std::abs(static_cast<int64_t>(denominator)) / 2;
  const bool negative = (product < 0) != (denominator < 0);
  const int64_t magnitude = (std::abs(product) + half) / std::abs(static_cast<int64_t>(denominator));
  const int64_t result = negative ? -magnitude : magnitude;
  if (result > INT32_MAX || result < INT32_MIN) return -1;
  return static_cast<int32_t>(result);
}

// 10 points at 96 dpi are 960 / 72 = 13.33, so the height is -13.
int32_t HeightFromPoints(int points, int logPixelsY) { return -MulDiv(points, logPixelsY, kPointsPerInch); }

}  // namespace platform
