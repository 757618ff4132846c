#pragma once

#include <cstdint>
#include <string>

#include "math/ByteIo.h"

// A user-defined function: a name of 1..9 letters A..Z and an upper-case
// definition in X (and Y, and Z) of 1..60 characters. The compiler expands
// its calls textually. Documents store it as 77 bytes:
//   0 char[61] definition, 61 char[10] name, 71 i16 argument count,
//   73 u32 link of the old layout (written 0, ignored on reading).
struct UserFnRec {
  static constexpr std::size_t MaxDefinition = 60;
  static constexpr std::size_t MaxName = 9;
  static constexpr std::size_t DefinitionField = MaxDefinition + 1;
  static constexpr std::size_t NameField = MaxName + 1;
  static constexpr std::size_t StoredSize = DefinitionField + NameField + 2 + 4;
  static constexpr std::int16_t MaxArgs = 3;
  static constexpr unsigned char FirstPrintable = 0x20;

  std::string definition;
  std::string name;
  std::int16_t argCount = 1;  // 1: X; 2: X, Y; 3: X, Y, Z

  static bool HasControlByte(const std::string& s) {
    for (char c : s)
      if (static_cast<unsigned char>(c) < FirstPrintable) return true;
    return false;
  }

  void WriteTo(ByteWriter& out) const {
    out.FixedString(definition, DefinitionField);
    out.FixedString(name, NameField);
    out.I16(argCount);
    out.U32(0);
  }

  // False when the bytes run short, a text has no terminator inside its
  // field or holds a control byte (the compiler uses those as marks while
  // it substitutes). An argument count outside 1..3 reads as 1.
  static bool ReadFrom(ByteReader& in, UserFnRec& out) {
    bool definitionEnds = false;
    bool nameEnds = false;
    UserFnRec f;
    f.definition = in.FixedString(DefinitionField, &definitionEnds);
    f.name = in.FixedString(NameField, &nameEnds);
    f.argCount = in.I16();
    in.U32();  // stale link
    if (!in.Ok() || !definitionEnds || !nameEnds || HasControlByte(f.definition) || HasControlByte(f.name))
      return false;
    if (f.argCount < 1 || f.argCount > MaxArgs) f.argCount = 1;
    out = std::move(f);
    return true;
  }
};
