/*
 * Copies, resets and serialises one start-point record. Assignment takes the stored fields through
 * CopyFields and then duplicates texts and trees; the copy constructor goes through it. WriteTo
 * and ReadFrom walk the same 95-byte layout field by field, so a change of order or width in one
 * must be made in the other. Neither handles texts or trees, which stay with the caller.
 */
#include "math/DefRec.h"

#include <algorithm>

#include "math/RecordIo.h"

DefRec::DefRec(const DefRec& other) { *this = other; }

DefRec& DefRec::operator=(const DefRec& other) {
  if (this == &other) return *this;
  CopyFields(other);
  hasTexts = other.hasTexts;
  text = other.text;
  // Each tree is cloned because a record owns its nodes: freeing or editing one copy leaves the
  // other's formulas intact.
  for (int i = 0; i < TextCount; ++i)
    tree[static_cast<std::size_t>(i)] = ExprNode::Clone(other.tree[static_cast<std::size_t>(i)].get());
  return *this;
}

void DefRec::Init(std::uint16_t k, std::int16_t a, std::int16_t b, std::int16_t c, std::int16_t sel, std::int16_t slot,
                  std::uint8_t f) {
  at = ZeroPoint3;
  kind = k;
  flag = f;
  tFrom = 0.0L;
  tTo = 1.0L;
  selector = sel;
  paramSlot = slot;
  paramValue = 0.0L;
  step = 0.0L;
  seq = 0;
  pen = ShortTriple{0, 0, 0};
  argA = a;
  argB = b;
  argC = c;
  hasTexts = false;
  text = {};
  for (ExprPtr& t : tree) t.reset();
}

void DefRec::AllocStrings() {
  hasTexts = true;
  text = {};
}

void DefRec::Free() {
  hasTexts = false;
  text = {};
  for (ExprPtr& t : tree) ExprNode::FreeTree(t);
}

long double DefRec::PickCoordinate() const {
  switch (selector) {
    case SelectX: return at.x;
    case SelectY: return at.y;
    case SelectZ: return at.z;
    default: return 0.0L;
  }
}

// hasTexts is left alone too, so the target keeps its own formulas when it takes another record's
// fields.
void DefRec::CopyFields(const DefRec& src) {
  at = src.at;
  kind = src.kind;
  flag = src.flag;
  tFrom = src.tFrom;
  tTo = src.tTo;
  selector = src.selector;
  paramSlot = src.paramSlot;
  paramValue = src.paramValue;
  step = src.step;
  seq = src.seq;
  pen = src.pen;
  argA = src.argA;
  argB = src.argB;
  argC = src.argC;
}

void DefRec::WriteTo(ByteWriter& out) const {
  out.Ld(at.x);
  out.Ld(at.y);
  out.Ld(at.z);
  out.U16(kind);
  out.U8(flag);
  out.Ld(tFrom);
  out.Ld(tTo);
  out.I16(selector);
  out.I16(paramSlot);
  out.Ld(paramValue);
  out.Ld(step);
  out.U16(seq);
  out.U16(pen.a);
  out.U16(pen.b);
  out.U16(pen.c);
  out.I16(argA);
  out.I16(argB);
  out.I16(argC);
  out.U32(0);  // link of the old layout
}

std::uint16_t DefRec::ReadFrom(ByteReader& in, DefRec& out) {
  if (!in.Has(StoredSize)) return RecordReadError;
  DefRec d;
  d.at.x = in.Ld();
  d.at.y = in.Ld();
  d.at.z = in.Ld();
  d.kind = in.U16();
  d.flag = in.U8();
  d.tFrom = in.Ld();
  d.tTo = in.Ld();
  d.selector = in.I16();
  d.paramSlot = in.I16();
  d.paramValue = in.Ld();
  d.step = in.Ld();
  d.seq = in.U16();
  d.pen.a = in.U16();
  // A wider pen in the file is cut to MaxPenWidth.
  d.pen.b = std::min(in.U16(), MaxPenWidth);
  d.pen.c = in.U16();
  d.argA = in.I16();
  d.argB = in.I16();
  d.argC = in.I16();
  in.U32();  // stale link
  if (!in.Ok()) return RecordReadError;
  // The fresh record replaces the whole target, so texts and trees it held before are gone as
  // well.
  out = std::move(d);
  return 0;
}
