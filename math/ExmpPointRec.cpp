#include "math/ExmpPointRec.h"

#include <algorithm>
#include <cmath>

#include "math/Constants.h"
#include "math/RecordIo.h"

bool ExmpPointRec::SamePoint(const ExmpPointRec& a, const ExmpPointRec& b) {
  if (a.kind != b.kind) return false;
  const int n = std::clamp<int>(std::min(a.count, b.count), 1, MaxCoords);
  for (int i = 0; i < n; ++i)
    if (!(fabsl(a.coord[static_cast<std::size_t>(i)] - b.coord[static_cast<std::size_t>(i)]) <= EqualEps)) return false;
  return true;
}

void ExmpPointRec::WriteTo(ByteWriter& out) const {
  out.U16(kind);
  for (long double c : coord) out.Ld(c);
  out.FixedString(label, LabelField);
  // Whatever is written must read back: the count is kept to 1..4.
  out.U16(static_cast<std::uint16_t>(std::clamp<int>(count, 1, MaxCoords)));
  out.U32(0);  // link of the old layout
}

std::uint16_t ExmpPointRec::ReadFrom(ByteReader& in, ExmpPointRec& out) {
  if (!in.Has(StoredSize)) return RecordReadError;
  ExmpPointRec p;
  p.kind = in.U16();
  for (long double& c : p.coord) c = in.Ld();
  bool terminated = false;
  p.label = in.FixedString(LabelField, &terminated);
  p.count = in.U16();
  in.U32();  // stale link
  if (!in.Ok() || !terminated || p.count < 1 || p.count > MaxCoords) return RecordReadError;
  // A point found is a point: its coordinates are numbers no evaluation
  // exceeds; those past its count mean nothing and are no NaN either.
  for (int k = 0; k < MaxCoords; ++k) {
    long double& c = p.coord[static_cast<std::size_t>(k)];
    if (!std::isfinite(c) && k < p.count) return RecordReadError;
    c = HeldOrZero(c);
  }
  out = std::move(p);
  return 0;
}
