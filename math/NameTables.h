#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The interpreter's vocabulary: the built-in function-name table, the
// token-class tables the compiler and the derivative read, and the list of
// names whose X, Y, Z letters user-function expansion leaves alone.

// One row of the built-in name table: a name of up to 9 characters and its code.
struct FnNameEntry {
  std::array<char, 10> name{};
  std::uint16_t code = 0;

  std::string_view Name() const { return std::string_view(name.data()); }
  static void Set(FnNameEntry& entry, std::string_view name, std::uint16_t code);
};

inline constexpr int NameTableRows = 96;
using NameTable = std::array<FnNameEntry, NameTableRows>;

// Fills the table with the built-in rows, in lookup order.
void FillBuiltinNameTable(NameTable& table);

// The name a code prints as (first row of the table, or a symbol); empty when none.
std::string_view BuiltinNameOfCode(std::uint16_t code);

// Ten 256-entry membership tables, indexed by token code.
struct TokenClassTables {
  using Table = std::array<std::uint8_t, 256>;
  Table letter{};
  Table derivativeLeaf{};
  Table chainProduct{};
  Table twoArgument{};
  Table nArgument{};
  Table binary{};
  Table operatorContext{};
  Table unaryFunction{};
  Table operandStart{};
  Table validCharacter{};

  static bool In(const Table& table, unsigned code) { return code < table.size() && table[code] != 0; }
};

void FillTokenClassTables(TokenClassTables& classes);

// Names that X/Y/Z substitution must not touch: six built-ins, then the names
// of user functions that hold X, Y or Z.
inline constexpr int XyzNameSlots = 31;
inline constexpr int XyzBuiltinLast = 5;
inline constexpr std::size_t XyzNameLength = 9;
struct XyzNameList {
  std::array<std::string, XyzNameSlots> names;
  int lastBuiltin = XyzBuiltinLast;
  int lastUsed = -1;

  void Reset();                        // the six built-ins only
  void Append(std::string_view name);  // when full, overwrites the last slot
};
