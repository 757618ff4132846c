#include "platform/Codepage.h"

#include <QList>
#include <QStringView>

#include <string>
#include <utility>

namespace platform {
QString FromCp1252(std::string_view bytes) {
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size()));
  for (char b : bytes) out.append(QChar(static_cast<char16_t>(Cp1252ToUnicode(static_cast<unsigned char>(b)))));
  return out;
}

std::string ToCp1252(const QString& text) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  // Walk code points, so a character outside the BMP becomes one '?'.
  for (char32_t cp : text.toUcs4()) out.push_back(UnicodeToCp1252(cp));
  return out;
}

namespace {

// The code point of the well-formed UTF-8 sequence at the start of `s` and
// its length, or a length of 0.
std::pair<char32_t, std::size_t> DecodeUtf8(std::string_view s) {
  const auto lead = static_cast<unsigned char>(s[0]);
  std::size_t length = 0;
  char32_t cp = 0;
  char32_t least = 0;
  if (lead < 0x80) return {lead, 1};
  if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, least = 0x10000;
  } else {
    return {0, 0};
  }
  if (s.size() < length) return {0, 0};
  for (std::size_t k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(s[k]);
    if ((b & 0xC0) != 0x80) return {0, 0};
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past Unicode are not UTF-8.
  if (cp < least || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return {0, 0};
  return {cp, length};
}

}  // namespace

QString FromNative(std::string_view native) {
  std::u32string points;
  points.reserve(native.size());
  while (!native.empty()) {
    const auto [cp, length] = DecodeUtf8(native);
    if (length == 0) {
      points.push_back(Cp1252ToUnicode(static_cast<unsigned char>(native[0])));
      native.remove_prefix(1);
    } else {
      points.push_back(cp);
      native.remove_prefix(length);
    }
  }
  return QString::fromStdU32String(points);
}

std::string Utf8ToCp1252(std::string_view utf8) { return ToCp1252(FromNative(utf8)); }

std::string Cp1252ToUtf8(std::string_view bytes) { return FromCp1252(bytes).toStdString(); }

}  // namespace platform
