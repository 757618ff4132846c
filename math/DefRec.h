#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "math/ByteIo.h"
#include "math/ExprNode.h"
#include "math/Geometry.h"

// A start point or definition of a traced curve, trajectory or sequence,
// chained to its example. Documents store its first 95 bytes and then its
// four texts:
//   0 LdPoint3 at, 30 u16 kind, 32 u8 flag, 33 ld tFrom, 43 ld tTo,
//   53 i16 selector, 55 i16 paramSlot, 57 ld paramValue, 67 ld step,
//   77 u16 seq, 79 ShortTriple pen, 85 i16 argA, 87 i16 argB, 89 i16 argC,
//   91 u32 next (link of the old layout: written 0, ignored on reading).
struct DefRec {
  static constexpr std::size_t StoredSize = 95;
  static constexpr int TextCount = 4;
  static constexpr std::size_t MaxText = 255;
  // kind + FormulaKindOffset: the coordinates are given by texts 0..3 (x, y, z, t).
  static constexpr std::uint16_t FormulaKindOffset = 1000;
  // Selector values naming the independent coordinate.
  static constexpr std::int16_t SelectX = 24;
  static constexpr std::int16_t SelectY = 25;
  static constexpr std::int16_t SelectZ = 26;
  // Methods of kind 211 (in `selector`).
  static constexpr std::int16_t MethodEuler = 0;
  static constexpr std::int16_t MethodModifiedEuler = 1;
  static constexpr std::int16_t MethodRungeKutta = 2;

  LdPoint3 at{};
  std::uint16_t kind = 0;
  std::uint8_t flag = 0;
  long double tFrom = 0.0L;
  long double tTo = 0.0L;
  std::int16_t selector = 0;
  std::int16_t paramSlot = 0;
  long double paramValue = 0.0L;
  long double step = 0.0L;
  std::uint16_t seq = 0;
  ShortTriple pen{};
  std::int16_t argA = 0;
  std::int16_t argB = 0;
  std::int16_t argC = 0;
  // The coordinate formulas exist only after AllocStrings.
  bool hasTexts = false;
  std::array<std::string, TextCount> text;
  std::array<ExprPtr, TextCount> tree;

  DefRec() = default;
  DefRec(const DefRec& other);             // deep: texts and trees too
  DefRec& operator=(const DefRec& other);  // deep
  DefRec(DefRec&&) noexcept = default;
  DefRec& operator=(DefRec&&) noexcept = default;
  ~DefRec() = default;

  void Init(std::uint16_t kind, std::int16_t argA, std::int16_t argB, std::int16_t argC, std::int16_t selector,
            std::int16_t paramSlot, std::uint8_t flag);
  // Four empty texts.
  void AllocStrings();
  // Drops the texts and frees the trees.
  void Free();
  // at.x, at.y or at.z for the selectors 24, 25, 26; else 0.
  long double PickCoordinate() const;
  // Bytes 0..90 of `src` (trees and texts are not touched).
  void CopyFields(const DefRec& src);

  void WriteTo(ByteWriter& out) const;
  // Reads the 95 fixed bytes into a fresh record: 0, or 11 when the bytes
  // run short (`out` untouched). Texts and trees are the caller's.
  static std::uint16_t ReadFrom(ByteReader& in, DefRec& out);
};

// The start points of one example, head first: the record in front has the
// highest `seq`, the last one 0.
using DefList = std::vector<DefRec>;

// Number of records in a list.
inline std::uint32_t ListCount(const DefList& list) { return static_cast<std::uint32_t>(list.size()); }
