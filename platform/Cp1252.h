// Windows-1252, the code page of the system's own strings, character by
// character. No Qt here: the metafile player uses it too.
#pragma once

namespace platform {

// Byte value the conversions use for a character Windows-1252 cannot hold.
inline constexpr char kUnmappableByte = '?';

// One byte to its Unicode character. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the
// same value, so every byte survives a round trip.
char32_t Cp1252ToUnicode(unsigned char byte);
// One character to its byte, or kUnmappableByte.
char UnicodeToCp1252(char32_t ch);

}  // namespace platform
