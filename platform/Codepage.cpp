#include "platform/Codepage.h"

#include <QList>
#include <QStringView>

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

std::string Utf8ToCp1252(std::string_view utf8) {
  return ToCp1252(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

std::string Cp1252ToUtf8(std::string_view bytes) { return FromCp1252(bytes).toStdString(); }

}  // namespace platform
