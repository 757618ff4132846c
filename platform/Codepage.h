// The system's own strings are bytes of the Windows-1252 code page (as its
// files store them). These convert them to and from Qt's Unicode at the
// layer's edge: controls, titles, drawn text, the clipboard.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace platform {

// Byte value the conversions use for a character Windows-1252 cannot hold.
inline constexpr char kUnmappableByte = '?';

// One byte to its Unicode character. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the
// same value, so every byte survives a round trip.
char32_t Cp1252ToUnicode(unsigned char byte);
// One character to its byte, or kUnmappableByte.
char UnicodeToCp1252(char32_t ch);

QString FromCp1252(std::string_view bytes);
std::string ToCp1252(const QString& text);

// Native (UTF-8) text such as a file path, to and from the system's bytes.
std::string Utf8ToCp1252(std::string_view utf8);
std::string Cp1252ToUtf8(std::string_view bytes);

}  // namespace platform
