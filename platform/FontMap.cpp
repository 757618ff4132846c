/*
 * Chooses an installed font family for a classic face name, and translates bytes of the symbol
 * character set to Unicode. A face is looked up in the alias table first, then among the installed
 * fonts, and last by its pitch-and-family byte. The way back from family to face is a short fixed
 * list, so several faces share one stored name. Symbol bytes go through two lookup tables, with
 * Windows-1252 as the fallback for a zero entry or a byte outside both. The tables are constant
 * and nothing here keeps state between calls.
 */
#include "platform/FontMap.h"

#include <QFontDatabase>
#include <array>
#include <utility>

#include "platform/Codepage.h"

namespace platform {
namespace {

// Both pointers refer to string literals, so the table can be constexpr and needs no construction
// at start-up.
struct FaceAlias {
  const char* face;
  const char* family;
};

// Classic faces and the installed family with their metrics.
constexpr std::array kFaceAliases{
    FaceAlias{"Arial", kSansFamily},
    FaceAlias{"Helvetica", kSansFamily},
    FaceAlias{"Helv", kSansFamily},
    FaceAlias{"MS Sans Serif", kSansFamily},
    FaceAlias{"Microsoft Sans Serif", kSansFamily},
    FaceAlias{"MS Shell Dlg", kSansFamily},
    FaceAlias{"MS Shell Dlg 2", kSansFamily},
    FaceAlias{"System", kSansFamily},
    FaceAlias{"Tahoma", kSansFamily},
    FaceAlias{"Verdana", kSansFamily},
    FaceAlias{"Times New Roman", kSerifFamily},
    FaceAlias{"Times", kSerifFamily},
    FaceAlias{"Tms Rmn", kSerifFamily},
    FaceAlias{"MS Serif", kSerifFamily},
    FaceAlias{"Symbol", kSerifFamily},
    FaceAlias{"Courier New", kMonoFamily},
    FaceAlias{"Courier", kMonoFamily},
    FaceAlias{"Fixedsys", kMonoFamily},
    FaceAlias{"Terminal", kMonoFamily},
    FaceAlias{"Lucida Console", kMonoFamily},
};

// The byte packs two values: the low two bits hold the pitch, the high four the family.
constexpr uint8_t kPitchMask = 0x03;
constexpr uint8_t kFamilyMask = 0xF0;
constexpr uint8_t kFixedPitchBits = 0x01;
constexpr uint8_t kRomanBits = 0x10;
constexpr uint8_t kModernBits = 0x30;

// Used when the name alone decides nothing. 0x12 gives the serif family, 0x31 the mono family, and
// 0 or an unrecognised family gives sans.
QString FamilyByPitchAndFamily(uint8_t pitchAndFamily) {
  const uint8_t family = pitchAndFamily & kFamilyMask;
  // Tested before the roman bits, so a fixed-pitch roman face, 0x11, gets the mono family: keeping
  // columns aligned outranks keeping serifs.
  if ((pitchAndFamily & kPitchMask) == kFixedPitchBits || family == kModernBits) return kMonoFamily;
  if (family == kRomanBits) return kSerifFamily;
  return kSansFamily;
}

// Symbol character set, bytes 0x20..0x7E and 0xA0..0xFE; 0 keeps the byte's
// Windows-1252 meaning.
constexpr char32_t kSymbolLow[95] = {
    0,      0,      0x2200, 0,      0x2203, 0,      0,      0x220B, 0, 0, 0x2217, 0, 0, 0x2212, 0, 0,  // 0x20
    0,      0,      0,      0,      0,      0,      0,      0,      0, 0, 0,      0, 0, 0,      0, 0,  // 0x30
    0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393,                                    // 0x40
    0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F,                                    // 0x48
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9,                                    // 0x50
    0x039E, 0x03A8, 0x0396, 0,      0x2234, 0,      0x22A5, 0,                                         // 0x58
    0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,                                    // 0x60
    0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF,                                    // 0x68
    0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9,                                    // 0x70
    0x03BE, 0x03C8, 0x03B6, 0,      0,      0,      0x223C,                                            // 0x78
};
// Indexed by byte - 0xA0, so position is meaning: an entry dropped in the middle shifts all that
// follow, and the code still compiles because a short initialiser is filled up with zeros.
constexpr char32_t kSymbolHigh[95] = {
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663,  // 0xA0
    0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193,  // 0xA8
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022,  // 0xB0
    0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5,  // 0xB8
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229,  // 0xC0
    0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209,  // 0xC8
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5,  // 0xD0
    0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,  // 0xD8
    0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C,  // 0xE0
    0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA,  // 0xE8
    0,      0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F,  // 0xF0
    0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD,          // 0xF8
};
// These bounds must match the table sizes: 0x7E - 0x20 + 1 and 0xFE - 0xA0 + 1 are both 95.
// Raising a last value without adding entries would read past the end.
constexpr unsigned char kSymbolLowFirst = 0x20;
constexpr unsigned char kSymbolLowLast = 0x7E;
constexpr unsigned char kSymbolHighFirst = 0xA0;
constexpr unsigned char kSymbolHighLast = 0xFE;

}  // namespace

// The name is trimmed and compared without regard to case, so " ARIAL " finds the "Arial" entry. A
// blank name skips both lookups and is settled by the byte.
QString MappedFamily(std::string_view face, uint8_t pitchAndFamily) {
  const QString name = FromCp1252(face).trimmed();
  if (name.isEmpty()) return FamilyByPitchAndFamily(pitchAndFamily);
  // Aliases come before the installed fonts, so a classic face maps to the same family on every
  // machine, even where a font of that name is installed.
  for (const FaceAlias& alias : kFaceAliases) {
    if (name.compare(QLatin1String(alias.face), Qt::CaseInsensitive) == 0) return alias.family;
  }
  // QFontDatabase needs a running QGuiApplication, so a face outside the alias table cannot be
  // mapped before one exists.
  if (QFontDatabase::hasFamily(name)) return name;
  return FamilyByPitchAndFamily(pitchAndFamily);
}

// Not an exact inverse: "Tahoma" maps to the sans family, which comes back as "Arial". A caller
// that wants to keep the original face must hold on to it, as FontDialog::ChoiceFromQFont does for
// an unchanged family.
QString StoredFaceForFamily(const QString& family) {
  if (family.compare(QLatin1String(kSansFamily), Qt::CaseInsensitive) == 0) return "Arial";
  if (family.compare(QLatin1String(kSerifFamily), Qt::CaseInsensitive) == 0) return "Times New Roman";
  if (family.compare(QLatin1String(kMonoFamily), Qt::CaseInsensitive) == 0) return "Courier New";
  return family;
}

// Byte 0x41 reads low entry 33, which is 0x0391. Byte 0x31 finds a zero and falls back to
// Windows-1252, as do 0x7F to 0x9F and 0xFF, which lie outside both ranges.
char32_t SymbolToUnicode(unsigned char byte) {
  char32_t mapped = 0;
  if (byte >= kSymbolLowFirst && byte <= kSymbolLowLast) mapped = kSymbolLow[byte - kSymbolLowFirst];
  // The two ranges do not overlap, so this cannot replace a value found in the low table.
  if (byte >= kSymbolHighFirst && byte <= kSymbolHighLast) mapped = kSymbolHigh[byte - kSymbolHighFirst];
  return mapped != 0 ? mapped : Cp1252ToUnicode(byte);
}

QString FromSymbolBytes(std::string_view bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (char c : bytes) {
    const char32_t u = SymbolToUnicode(static_cast<unsigned char>(c));
    text.append(QString::fromUcs4(&u, 1));
  }
  return text;
}

}  // namespace platform
