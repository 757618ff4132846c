// Face names of the program's fonts mapped onto installed families with the
// same metrics, and the symbol character set mapped onto Unicode.
#pragma once

#include <QString>
#include <cstdint>
#include <string_view>

namespace platform {

inline constexpr const char* kSansFamily = "Liberation Sans";
inline constexpr const char* kSerifFamily = "Liberation Serif";
inline constexpr const char* kMonoFamily = "Liberation Mono";

// The installed family that draws a face: the metric-compatible Liberation
// family for the classic faces (case-insensitive), the face itself when it is
// installed, otherwise a Liberation family chosen by the pitch-and-family byte.
QString MappedFamily(std::string_view face, uint8_t pitchAndFamily = 0);

// The classic face name to store for an installed family (the reverse of the
// mapping for the Liberation families, the family itself otherwise).
QString StoredFaceForFamily(const QString& family);

// Unicode character a byte of the symbol character set shows (Greek letters,
// mathematical signs); bytes without a symbol keep their Windows-1252 meaning.
char32_t SymbolToUnicode(unsigned char byte);
QString FromSymbolBytes(std::string_view bytes);

}  // namespace platform
