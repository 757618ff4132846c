/*
 * Saves and loads an example's start records and tool points. Both writers put a 16-bit count
 * before the records, and both readers weigh that count against the bytes left before they reserve
 * memory. Records gather in a local list that replaces the caller's only after the last one is
 * read. Start records also have their fields checked and, for formula kinds, carry texts behind
 * the fixed part.
 */
#include "plot/StartLists.h"

#include <algorithm>
#include <limits>

#include "math/Constants.h"
#include "math/ExmpRec.h"

namespace {

// Selectors name one of the example's trees, negated from 8 on; negative
// ones stand for the constant 0.
bool SelectorOk(std::int16_t s) { return s < 16; }

// A start record's numbers are numbers, held to the magnitude no
// evaluation exceeds, and its pen's width one a pen has.
bool RecordOk(DefRec& d) {
  // A formula record's kind is a plain kind plus FormulaKindOffset; the offset comes off so that
  // both sorts pass the same test.
  const std::uint16_t base = d.kind > DefRec::FormulaKindOffset ? d.kind - DefRec::FormulaKindOffset : d.kind;
  if (!ExmpRec::IsStorableKind(base)) return false;
  if (!SelectorOk(d.argA) || !SelectorOk(d.argB) || !SelectorOk(d.argC)) return false;
  for (long double* v : {&d.at.x, &d.at.y, &d.at.z, &d.tFrom, &d.tTo, &d.paramValue, &d.step})
    if (!HoldFinite(*v)) return false;
  // Too large a width is lowered rather than refused, so the check changes the record it is given.
  d.pen.b = std::min(d.pen.b, MaxPenWidth);
  return true;
}

}  // namespace

void WriteDefRecPiece(ByteWriter& out, const DefList& list) {
  const std::size_t n = std::min<std::size_t>(list.size(), std::numeric_limits<std::uint16_t>::max());
  out.U16(static_cast<std::uint16_t>(n));
  for (std::size_t k = 0; k < n; ++k) {
    const DefRec& d = list[k];
    d.WriteTo(out);
    // The reader applies the same test to the kind it has read to know whether texts follow, so
    // nothing else marks them in the piece.
    if (HasFormulaTexts(d))
      for (const std::string& t : d.text) out.String(t.substr(0, DefRec::MaxText));
  }
}

bool ReadDefRecPiece(ByteReader& in, DefList& out) {
  const std::uint16_t n = in.U16();
  // A lower bound only: the texts of formula records come on top of the fixed 95 bytes.
  if (!in.Ok() || static_cast<std::size_t>(n) * DefRec::StoredSize > in.Remaining()) {
    in.Fail();
    return false;
  }
  DefList list;
  list.reserve(n);
  for (std::uint16_t k = 0; k < n; ++k) {
    DefRec d;
    d.Init(210, -1, -1, -1, -1, -1, 1);
    if (DefRec::ReadFrom(in, d) != 0 || !RecordOk(d)) {
      in.Fail();
      return false;
    }
    if (HasFormulaTexts(d)) {
      d.AllocStrings();
      for (std::string& t : d.text) t = in.String(DefRec::MaxText);
      // No call to Fail is needed, since the reader already reports the failure.
      if (!in.Ok()) return false;
    }
    list.push_back(std::move(d));
  }
  out = std::move(list);
  return true;
}

void WritePointListPiece(ByteWriter& out, const ExmpPointList& list) {
  const std::size_t n = std::min<std::size_t>(list.size(), std::numeric_limits<std::uint16_t>::max());
  out.U16(static_cast<std::uint16_t>(n));
  for (std::size_t k = 0; k < n; ++k) list[k].WriteTo(out);
}

bool ReadPointListPiece(ByteReader& in, ExmpPointList& out) {
  const std::uint16_t n = in.U16();
  // Point records have one fixed size, so a count of 100 needs 7800 bytes left.
  if (!in.Ok() || static_cast<std::size_t>(n) * ExmpPointRec::StoredSize > in.Remaining()) {
    in.Fail();
    return false;
  }
  ExmpPointList list;
  list.reserve(n);
  for (std::uint16_t k = 0; k < n; ++k) {
    ExmpPointRec p;
    if (ExmpPointRec::ReadFrom(in, p) != 0) {
      in.Fail();
      return false;
    }
    list.push_back(std::move(p));
  }
  out = std::move(list);
  return true;
}
