// The system's own strings are bytes of the Windows-1252 code page (as its
// files store them). These convert them to and from Qt's Unicode at the
// layer's edge: controls, titles, drawn text, the clipboard.
#pragma once

#include <QString>

#include <string>
#include <string_view>

#include "platform/Cp1252.h"

namespace platform {

QString FromCp1252(std::string_view bytes);
std::string ToCp1252(const QString& text);

// Native text such as a file path: UTF-8, where bytes that do not form UTF-8
// (a name from an older system, or the system's own bytes kept as a name)
// stand for their Windows-1252 characters.
QString FromNative(std::string_view native);
// Native text to and from the system's bytes.
std::string Utf8ToCp1252(std::string_view utf8);
std::string Cp1252ToUtf8(std::string_view bytes);

}  // namespace platform
