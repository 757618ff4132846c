/*
 * Manages the life of one plotted item: giving it defaults, sizing its buffers, copying it, and
 * storing it as a packed record. The kind drives nearly everything, since it decides which buffers
 * exist and how much of them a copy moves. A polynomial through points has a kind of its own only
 * while its buffers are being allocated; afterwards it is an Explicit item with a flag set, and
 * both initialising and reading go through that switch. A deep settings copy fills buffers that
 * already exist, so they must be allocated for the right kind first. The stored record carries
 * settings only, so an item read back has zeroed buffers and no texts, trees or lists.
 */
#include "math/ExmpRec.h"

#include <algorithm>

#include "math/KindCodes.h"
#include "math/KindTable.h"
#include "math/RecordIo.h"

namespace {

// Init writes these starting settings. CopyFrom and ReadFrom replace them with the source's own
// values, so changing one affects only newly made items.
constexpr std::uint16_t DefaultDensity = 1;
constexpr std::uint16_t DefaultRows = 20;
constexpr std::uint16_t DefaultFieldMode = 1;
constexpr std::uint16_t DefaultArrowLength = 15;
constexpr std::uint16_t DefaultColour1 = 5;
constexpr std::uint16_t DefaultColour2 = 22;
constexpr std::int16_t DefaultSweepSlot = 1;
constexpr std::int16_t DefaultSweepSteps = 20;
constexpr std::uint16_t DefaultDivisions = 36;
constexpr std::uint16_t DefaultCuts = 150;
constexpr std::int16_t ExplicitAux2 = 50;
constexpr std::int16_t ExplicitAux5 = 10;
// A new polynomial through points is a parabola: its degree is 1..8 from
// the start, as a document holding it must say.
constexpr std::int16_t LagrangeDegree = 2;
// Index into aux of the slot that holds the polynomial's degree.
constexpr int LagrangeDegreeAux = 4;
constexpr std::uint16_t FieldPenColour = 4;
constexpr std::uint16_t DefaultPenWidth = 1;
// The real parameter's default is the double 0.2 widened, not the 80-bit 0.2.
constexpr long double DefaultRealParam = static_cast<long double>(0.2);
constexpr long double DefaultTableLow = -5.0L;
constexpr long double DefaultTableHigh = 5.0L;
// Flags from this index to the end are cleared by ClearMarks, and LagrangeFlag (10) is among them.
constexpr int FirstMarkFlag = 6;

bool IsSurfaceKind(std::uint16_t kind) { return kind::HeldAsGrid(kind::KindRowOf(kind)); }

// Element counts of the buffers a copy fills, chosen by the source's kind.
std::size_t PointsToCopy(std::uint16_t kind) {
  // A Lagrange polynomial carries the Explicit kind once initialised, so its nine points are
  // covered here. A plain Explicit item has no buffer, and CopyPrefix then copies nothing.
  if (kind == kind::Explicit) return ExmpRec::LagrangePoints;
  if (kind == kind::Orbital) return ExmpRec::OrbitalPoints;
  return ExmpRec::SurfaceBuffer;
}

std::size_t ValuesToCopy(std::uint16_t kind) {
  if (kind == kind::Explicit) return ExmpRec::LagrangePoints;
  if (kind == kind::Orbital) return ExmpRec::OrbitalValues;
  // For kinds not named here SurfaceBuffer is only an upper bound; CopyPrefix cuts it to the real
  // sizes.
  if (kind == kind::PointList) return ExmpRec::ListValues;
  return ExmpRec::SurfaceBuffer;
}

std::size_t ScreenPointsToCopy(std::uint16_t kind) {
  return kind == kind::Orbital ? ExmpRec::OrbitalScreenPoints : ExmpRec::SurfaceBuffer;
}

// Copies at most n elements, never past either buffer.
template <typename T>
void CopyPrefix(std::vector<T>& dst, const std::vector<T>& src, std::size_t n) {
  // Neither vector is resized. With n = 6000, a source of 9 and an empty destination, the minimum
  // is 0 and nothing is copied.
  n = std::min({n, dst.size(), src.size()});
  std::copy_n(src.begin(), n, dst.begin());
}

void WritePoint2(ByteWriter& out, const LdPoint2& p) {
  out.Ld(p.x);
  out.Ld(p.y);
}

void WritePoint3(ByteWriter& out, const LdPoint3& p) {
  out.Ld(p.x);
  out.Ld(p.y);
  out.Ld(p.z);
}

// Each coordinate is read in its own statement, which fixes the order to match WritePoint2.
LdPoint2 ReadPoint2(ByteReader& in) {
  LdPoint2 p{};
  p.x = in.Ld();
  p.y = in.Ld();
  return p;
}

LdPoint3 ReadPoint3(ByteReader& in) {
  LdPoint3 p{};
  p.x = in.Ld();
  p.y = in.Ld();
  p.z = in.Ld();
  return p;
}

// These 12 slots, the 7 trees and one more make 20 slots of 4 bytes, or 80 bytes. The settings
// before them take 467 bytes, which gives the 547 of StoredSize and puts the first tree slot at
// 467 + 48 = 515.
constexpr std::size_t PointerSlotsBeforeTrees = 7 + 4 + 1;  // texts, buffers, defList
constexpr std::size_t PointerSize = 4;

}  // namespace

// Starts from the empty default members and leaves the work to assignment, so the list of copied
// members is kept in one place.
ExmpRec::ExmpRec(const ExmpRec& other) { *this = other; }

ExmpRec& ExmpRec::operator=(const ExmpRec& other) {
  if (this == &other) return *this;
  kind = other.kind;
  // The shallow form is used because the deep one fills buffers only up to their present size. The
  // whole-vector assignments below also take over the source's sizes. The kind is set separately
  // because CopyFrom leaves it out.
  CopyFrom(other, false);
  points = other.points;
  screenPoints = other.screenPoints;
  values = other.values;
  bytes = other.bytes;
  defList = other.defList;
  pointList = other.pointList;
  for (int k = 0; k < ExmpTreeCount; ++k)
    tree[static_cast<std::size_t>(k)] = ExprNode::Clone(other.tree[static_cast<std::size_t>(k)].get());
  return *this;
}

void ExmpRec::Init(std::uint16_t k, std::int16_t colour, std::int16_t steps) {
  kind = k;
  // Must run while kind still holds the requested value: a Lagrange request gets its nine-element
  // buffers here, before the kind is changed to Explicit at the end.
  AllocBuffers();
  domainLow = LdPoint2{0.0L, 0.0L};
  domainHigh = LdPoint2{1.0L, 1.0L};
  boxLow = ZeroPoint3;
  boxHigh = LdPoint3{1.0L, 1.0L, 1.0L};
  boxLowInit = boxLow;
  boxHighInit = boxHigh;
  lockInterval = 0;
  visible = 1;
  flags.fill(0);
  // Flags 3 to 5 lie outside what ClearMarks resets, so they survive the call below.
  flags[3] = 1;
  flags[4] = 1;
  flags[5] = 1;
  sweepOn = 0;
  ClearMarks();
  listCount = 0;
  misc3 = 0;
  aux.fill(0);
  if (k == kind::Explicit) {
    aux[2] = ExplicitAux2;
    aux[5] = ExplicitAux5;
  }
  sweepSlot = DefaultSweepSlot;
  sweepFrom = 0.0L;
  sweepTo = 1.0L;
  sweepSteps = DefaultSweepSteps;
  pen = ShortTriple{static_cast<std::uint16_t>(colour), DefaultPenWidth, 0};
  // These two kinds ignore the colour argument and start with a fixed pen colour.
  if (k == kind::Trajectory || k == kind::SlopeField) pen = ShortTriple{FieldPenColour, DefaultPenWidth, 0};
  extra.fill(ZeroPoint3);
  density = DefaultDensity;
  derivation = 0;
  parentA = -1;
  parentB = -1;
  misc1 = 0;
  misc2 = 0;
  divisions.fill(DefaultDivisions);
  cuts.fill(DefaultCuts);
  fieldMode = DefaultFieldMode;
  arrowLength = DefaultArrowLength;
  realParam = DefaultRealParam;
  rows = DefaultRows;
  colour1 = DefaultColour1;
  colour2 = DefaultColour2;
  tableSteps = steps;
  tableLow = DefaultTableLow;
  tableHigh = DefaultTableHigh;
  // Has to come after flags.fill, ClearMarks and aux.fill, which would wipe the flag and the
  // degree again.
  if (k == kind::Lagrange) {
    kind = kind::Explicit;
    flags[LagrangeFlag] = 1;
    aux[LagrangeDegreeAux] = LagrangeDegree;
  }
}

// Everything owned is dropped first, whatever the kind, so a kind without a branch below, such as
// plain Explicit, ends with no buffers. Settings and flags are left alone, which ReadFrom relies
// on.
void ExmpRec::AllocBuffers() {
  text = {};
  for (ExprPtr& t : tree) t.reset();
  defList.clear();
  pointList.clear();
  points.clear();
  screenPoints.clear();
  values.clear();
  bytes.clear();
  if (IsSurfaceKind(kind)) {
    points.assign(SurfaceBuffer, ZeroPoint3);
    screenPoints.assign(SurfaceBuffer, ScreenPoint{});
    values.assign(SurfaceBuffer, 0.0L);
    bytes.assign(SurfaceBuffer, 0);
  } else if (kind == kind::Lagrange) {
    points.assign(LagrangePoints, ZeroPoint3);
    values.assign(LagrangePoints, 0.0L);
  } else if (kind == kind::PointList) {
    values.assign(ListValues, 0.0L);
  } else if (kind == kind::Orbital) {
    points.assign(OrbitalPoints, ZeroPoint3);
    screenPoints.assign(OrbitalScreenPoints, ScreenPoint{});
    values.assign(OrbitalValues, 0.0L);
  }
}

void ExmpRec::ClearMarks() {
  flags[0] = 0;
  std::fill(flags.begin() + FirstMarkFlag, flags.end(), 0);
}

// Kind and settings stay as they were. The buffers are left with size zero, so a deep CopyFrom
// into this item copies no buffer contents until AllocBuffers or Init has run again.
void ExmpRec::Free() {
  text = {};
  for (ExprPtr& t : tree) ExprNode::FreeTree(t);
  FreeDefList();
  FreePointList();
  // Buffers go too, and nothing stale is left to be freed twice.
  points = {};
  screenPoints = {};
  values = {};
  bytes = {};
}

void ExmpRec::FreeDefList() { defList.clear(); }

void ExmpRec::FreePointList() { pointList.clear(); }

void ExmpRec::CopyFrom(const ExmpRec& src, bool deep) {
  domainLow = src.domainLow;
  domainHigh = src.domainHigh;
  text = src.text;
  density = src.density;
  listCount = src.listCount;
  misc3 = src.misc3;
  fieldMode = src.fieldMode;
  tableSteps = src.tableSteps;
  tableLow = src.tableLow;
  tableHigh = src.tableHigh;
  boxLow = src.boxLow;
  boxHigh = src.boxHigh;
  boxLowInit = src.boxLowInit;
  boxHighInit = src.boxHighInit;
  realParam = src.realParam;
  arrowLength = src.arrowLength;
  rows = src.rows;
  colour1 = src.colour1;
  colour2 = src.colour2;
  lockInterval = src.lockInterval;
  derivation = src.derivation;
  parentA = src.parentA;
  parentB = src.parentB;
  misc2 = src.misc2;
  misc1 = src.misc1;
  visible = src.visible;
  flags = src.flags;
  aux = src.aux;
  extra = src.extra;
  divisions = src.divisions;
  cuts = src.cuts;
  pen = src.pen;
  sweepOn = src.sweepOn;
  sweepFrom = src.sweepFrom;
  sweepTo = src.sweepTo;
  sweepSteps = src.sweepSteps;
  sweepSlot = src.sweepSlot;
  if (!deep) return;
  for (int k = 0; k < ExmpTreeCount; ++k)
    tree[static_cast<std::size_t>(k)] = ExprNode::Clone(src.tree[static_cast<std::size_t>(k)].get());
  defList = src.defList;
  pointList = src.pointList;
  // The counts follow the source's kind, but this item's buffers keep their size. They must
  // already be allocated for that kind, as InitCopy does; otherwise the contents are cut short or
  // skipped.
  CopyPrefix(points, src.points, PointsToCopy(src.kind));
  CopyPrefix(values, src.values, ValuesToCopy(src.kind));
  CopyPrefix(bytes, src.bytes, SurfaceBuffer);
  CopyPrefix(screenPoints, src.screenPoints, ScreenPointsToCopy(src.kind));
}

void ExmpRec::InitCopy(const ExmpRec& src, bool deep) {
  constexpr std::int16_t CopyColour = 0;
  constexpr std::int16_t CopySteps = 50;
  // The source must be another item, since Init resets this one before anything is copied. Passing
  // the Lagrange kind is what gets the nine-element buffers, because the source's own kind says
  // only Explicit. The colour and step count given here are temporary: CopyFrom overwrites both
  // pen and tableSteps.
  Init(src.IsLagrange() ? kind::Lagrange : src.kind, CopyColour, CopySteps);
  CopyFrom(src, deep);
}

bool ExmpRec::InsideBox(long double x, long double y, long double z) const {
  // A point on a face is outside: with x limits 0 and 1, x = 1 fails. A NaN coordinate fails too,
  // as its comparisons are false.
  return boxLow.x < x && x < boxHigh.x && boxLow.y < y && y < boxHigh.y && boxLow.z < z && z < boxHigh.z;
}

bool ExmpRec::Is3DSurface(bool flag) const {
  // The flag matters only for implicit surfaces; kinds held as a grid count as surfaces either
  // way.
  return IsSurfaceKind(kind) || (kind::KindRowOf(kind).surface == kind::SurfaceForm::Implicit && !flag);
}

bool ExmpRec::Is3DParametric() const {
  return kind::KindRowOf(kind).surface == kind::SurfaceForm::Parametric;
}

bool ExmpRec::IsLagrange() const { return kind == kind::Explicit && flags[LagrangeFlag] != 0; }

void ExmpRec::SetText(int k, std::string_view value) {
  // An index outside the seven slots is ignored without notice.
  if (k < 0 || k >= ExmpTextCount) return;
  text[static_cast<std::size_t>(k)] = std::string(value.substr(0, MaxText));
}

bool ExmpRec::AddPointOnce(const ExmpPointRec& p) {
  for (const ExmpPointRec& q : pointList)
    if (ExmpPointRec::SamePoint(p, q)) return false;
  // Inserting at the front shifts the other points, so references and iterators into the list no
  // longer hold after a successful add.
  pointList.insert(pointList.begin(), p);
  return true;
}

bool ExmpRec::IsStorableKind(std::uint16_t k) { return kind::KindRowOf(k).stored; }

bool ExmpRec::GridFits(std::int32_t m, std::int32_t n) {
  // Vertices are counted, not steps: 99 by 59 steps need 100 x 60 = 6000 and just fit, while 100
  // by 59 need 6060 and do not.
  return m >= 1 && n >= 1 &&
         static_cast<std::int64_t>(m + 1) * static_cast<std::int64_t>(n + 1) <= static_cast<std::int64_t>(SurfaceBuffer);
}

void ExmpRec::WriteTo(ByteWriter& out) const {
  // Values the reader would refuse are written at their nearest valid value.
  out.U16(kind);
  out.U16(derivation);
  // A parent of -5 is written as -1, the lowest value ReadFrom accepts.
  out.I16(std::max<std::int16_t>(parentA, -1));
  out.I16(std::max<std::int16_t>(parentB, -1));
  out.U16(misc1);
  out.U16(misc2);
  out.U16(density);
  out.U16(rows);
  out.U16(fieldMode);
  out.U16(arrowLength);
  out.U16(colour1);
  out.U16(colour2);
  for (std::int16_t a : aux) out.I16(a);
  // A count of 200 is written as 128, the size of the list buffer and the highest count ReadFrom
  // accepts.
  out.U16(static_cast<std::uint16_t>(std::min<std::size_t>(listCount, ListValues)));
  out.U16(misc3);
  out.I16(sweepSlot);
  out.I16(sweepSteps);
  out.I16(tableSteps);
  out.U8(sweepOn);
  out.U8(lockInterval);
  out.U8(visible);
  for (std::uint8_t f : flags) out.U8(f);
  out.Ld(realParam);
  out.Ld(sweepFrom);
  out.Ld(sweepTo);
  out.Ld(tableLow);
  out.Ld(tableHigh);
  for (std::uint16_t d : divisions) out.U16(d);
  for (std::uint16_t c : cuts) out.U16(c);
  WritePoint2(out, domainLow);
  WritePoint2(out, domainHigh);
  WritePoint3(out, boxLow);
  WritePoint3(out, boxHigh);
  WritePoint3(out, boxLowInit);
  WritePoint3(out, boxHighInit);
  for (const LdPoint3& e : extra) WritePoint3(out, e);
  out.U16(pen.a);
  out.U16(pen.b);
  out.U16(pen.c);
  // Texts, buffers, lists and trees live in memory only: their slots are zeros.
  out.Zeros((PointerSlotsBeforeTrees + ExmpTreeCount + 1) * PointerSize);
}

std::uint16_t ExmpRec::ReadFrom(ByteReader& in, ExmpRec& out) {
  if (!in.Has(StoredSize)) return RecordReadError;
  // Reading fills a local record, so a refusal at any point leaves the caller's item as it was.
  // The order of the reads must match WriteTo field for field.
  ExmpRec r;
  r.kind = in.U16();
  r.derivation = in.U16();
  r.parentA = in.I16();
  r.parentB = in.I16();
  r.misc1 = in.U16();
  r.misc2 = in.U16();
  r.density = in.U16();
  r.rows = in.U16();
  r.fieldMode = in.U16();
  r.arrowLength = in.U16();
  r.colour1 = in.U16();
  r.colour2 = in.U16();
  for (std::int16_t& a : r.aux) a = in.I16();
  r.listCount = in.U16();
  r.misc3 = in.U16();
  r.sweepSlot = in.I16();
  r.sweepSteps = in.I16();
  r.tableSteps = in.I16();
  r.sweepOn = in.U8();
  r.lockInterval = in.U8();
  r.visible = in.U8();
  for (std::uint8_t& f : r.flags) f = in.U8();
  r.realParam = in.Ld();
  r.sweepFrom = in.Ld();
  r.sweepTo = in.Ld();
  r.tableLow = in.Ld();
  r.tableHigh = in.Ld();
  for (std::uint16_t& d : r.divisions) d = in.U16();
  for (std::uint16_t& c : r.cuts) c = in.U16();
  r.domainLow = ReadPoint2(in);
  r.domainHigh = ReadPoint2(in);
  r.boxLow = ReadPoint3(in);
  r.boxHigh = ReadPoint3(in);
  r.boxLowInit = ReadPoint3(in);
  r.boxHighInit = ReadPoint3(in);
  for (LdPoint3& e : r.extra) e = ReadPoint3(in);
  r.pen.a = in.U16();
  // Too wide a pen is narrowed to the limit rather than causing the record to be refused.
  r.pen.b = std::min(in.U16(), MaxPenWidth);
  r.pen.c = in.U16();
  in.Skip((PointerSlotsBeforeTrees + ExmpTreeCount + 1) * PointerSize);  // stale pointers
  if (!in.Ok() || !IsStorableKind(r.kind) || r.listCount > ListValues || r.parentA < -1 || r.parentB < -1)
    return RecordReadError;
  // A Lagrange polynomial gets its nine-point buffers.
  const std::uint16_t stored = r.kind;
  // AllocBuffers knows the nine-element buffers only by the Lagrange kind, so that kind is put in
  // for the call and the stored one restored afterwards. Without the switch, a polynomial would
  // come back with empty buffers.
  if (r.IsLagrange()) r.kind = kind::Lagrange;
  r.AllocBuffers();
  r.kind = stored;
  out = std::move(r);
  return 0;
}
