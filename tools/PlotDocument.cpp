#include "tools/PlotDocument.h"

#include <algorithm>

#include "math/Constants.h"
#include "math/KindTable.h"
#include "math/RecordIo.h"
#include "plot/ExmpKind.h"
#include "plot/ItemMap.h"
#include "plot/RecordFields.h"
#include "plot/StartLists.h"
#include "tools/DocumentNumbers.h"

namespace plotdoc {

namespace {

// Kinds whose byte 50 older files left set.
bool IsImplicitKind(std::uint16_t k) { return kind::KindRowOf(k).implicitEquation; }

constexpr int kFewestBodies = 2;
constexpr int kMostBodies = 11;    // the tables hold 12 entries: bodies and the centre
constexpr int kMaxDegree = 8;
constexpr std::uint16_t kMarkedColour = 1000;

constexpr std::size_t kGridOffset = 111;
constexpr std::size_t kColourOffset = 461;

// The grid count compiling doubles: the file keeps the base count.
std::uint16_t StoredGridCount(const ExmpRec& r) {
  const std::uint16_t m = r.divisions[0];
  if (r.kind != kind::Revolution) return m;
  const std::int16_t field = RevolutionFields(r).AxisCode();
  if (field <= 0) return m;
  return static_cast<std::uint16_t>(m / 2 + (field < 11 ? 1 : 0));
}

// And back: the grid the equation dialog keeps for a stored count.
std::uint16_t GridFromStored(const ExmpRec& r) {
  const std::uint16_t s = r.divisions[0];
  if (r.kind != kind::Revolution) return s;
  const std::int16_t field = RevolutionFields(r).AxisCode();
  if (field <= 0) return s;
  if (field < 11) return static_cast<std::uint16_t>(s < 1 ? 0 : 2 * (s - 1));
  return static_cast<std::uint16_t>(2 * s);
}

// `nameBytes` is the name slot's size the settings word gives (0: no slot).
void WriteRecordGroup(ByteWriter& out, const StoredExample& e, std::size_t nameBytes) {
  // The stored copy differs from the record in two fields only; the record
  // itself keeps its values.
  std::vector<std::uint8_t> bytes;
  ByteWriter record(bytes);
  e.record.WriteTo(record);
  const std::uint16_t grid = StoredGridCount(e.record);
  bytes[kGridOffset] = static_cast<std::uint8_t>(grid);
  bytes[kGridOffset + 1] = static_cast<std::uint8_t>(grid >> 8);
  if (e.marked) {
    const auto colour = static_cast<std::uint16_t>(e.record.pen.a % kMarkedColour + kMarkedColour);
    bytes[kColourOffset] = static_cast<std::uint8_t>(colour);
    bytes[kColourOffset + 1] = static_cast<std::uint8_t>(colour >> 8);
  }
  out.Bytes(bytes);
  WriteDefRecPiece(out, e.record.defList);
  WritePointListPiece(out, e.record.pointList);
  for (const std::string& t : e.record.text) out.String(t);
  if (nameBytes > 0) out.FixedString(e.name, nameBytes);
}

std::uint16_t Fail(ByteReader& in) {
  in.Fail();
  return RecordReadError;
}

// A parent word must name an example before record `index`: derived
// records are brought up to date in index order, each after its parents.
bool ParentsFit(const ExmpRec& r, int index) {
  if (r.derivation == 0) return true;
  for (int k = 0; k < 2; ++k)
    if (itemmap::IsParentWord(r, k) && itemmap::ParentWord(r, k) >= index) return false;
  return true;
}

// An orbital system's body count, origin and body list fit its tables; or
// it has no bodies yet, as it is added before they are made (a system
// without bodies is neither drawn nor edited).
bool OrbitalSystemFits(const ExmpRec& r) {
  const OrbitalFields system(r);
  const int n = system.BodyCount();
  const int origin = system.OriginIndex();
  if (n == 0 && origin == 0 && r.defList.empty()) return true;
  return n >= kFewestBodies && n <= kMostBodies && origin >= 0 && origin <= n &&
         r.defList.size() == static_cast<std::size_t>(n + 1);
}

std::uint16_t ReadRecordGroup(ByteReader& in, std::int32_t version, int nameBytes, StoredExample& e) {
  if (ExmpRec::ReadFrom(in, e.record) != 0) return Fail(in);
  ExmpRec& r = e.record;
  KeepRecordNumbers(r);
  e.marked = r.pen.a >= kMarkedColour;
  r.pen.a = static_cast<std::uint16_t>(r.pen.a % kMarkedColour);
  r.divisions[0] = GridFromStored(r);
  // A surface's grid must fit its vertex buffers.
  if (r.Is3DSurface(true) && !ExmpRec::GridFits(static_cast<std::int16_t>(r.divisions[0]),
                                                static_cast<std::int16_t>(r.divisions[1])))
    return Fail(in);
  if (version < 11 && IsImplicitKind(r.kind)) exmp::RestrictionByte(r) = 0;
  if (r.IsLagrange() && (ExplicitFields(r).PolynomialDegree() < 1 || ExplicitFields(r).PolynomialDegree() > kMaxDegree))
    return Fail(in);
  if (!ReadDefRecPiece(in, r.defList) || !ReadPointListPiece(in, r.pointList)) return Fail(in);
  if (OrbitalFields<ExmpRec>::Serves(r.kind) && !OrbitalSystemFits(r)) return Fail(in);
  for (std::string& t : r.text) t = in.String(ExmpRec::MaxText);
  if (nameBytes > 0) e.name = in.FixedString(static_cast<std::size_t>(nameBytes));
  return in.Ok() ? 0 : RecordReadError;
}

void WriteParameters(ByteWriter& out, const PlotDocument& doc) {
  for (const SlotTable& table : doc.parameters)
    for (const ComplexLd& v : table) {
      out.Ld(v.re);
      if (doc.ComplexMode()) out.Ld(v.im);
    }
}

// Slider ends and parameter values are numbers as evaluations give them.
void ReadParameters(ByteReader& in, PlotDocument& doc) {
  for (SlotTable& table : doc.parameters)
    for (ComplexLd& v : table) {
      v.re = HeldOrZero(in.Ld());
      v.im = doc.ComplexMode() ? HeldOrZero(in.Ld()) : 0.0L;
    }
}

bool ReadUserFunctionList(ByteReader& in, std::vector<UserFnRec>& out) {
  const std::int16_t count = in.I16();
  if (!in.Ok() || count < 0) return false;
  if (!in.Has(static_cast<std::size_t>(count) * UserFnRec::StoredSize)) return false;
  std::vector<UserFnRec> list(static_cast<std::size_t>(count));
  for (UserFnRec& f : list)
    if (!UserFnRec::ReadFrom(in, f)) return false;
  out = std::move(list);
  return true;
}

}  // namespace

PlotDocument::PlotDocument() {
  settings[WordNameLength] = static_cast<std::int16_t>(kNameSlot - 1);
  settings[WordEvalTexts] = kNoEvalTexts;
  settings[WordLastIndex] = -1;
  flags[FlagRealMode] = 1;
  flags[FlagNoNotebook] = 1;
  axisNames = {"x", "y", "z"};
}

void WriteEvalText(ByteWriter& out, const EvalText& t) {
  t.note.WriteTo(out);
  out.Zeros(4 * 4);  // the four string pointers
  for (std::uint8_t f : t.entries.flags) out.U8(f);
  out.I32(t.entries.evaluatedCount);
  out.I32(t.entries.substituteChar);
  for (std::int32_t d : t.entries.decimals) out.I32(d);
  for (std::int32_t s : t.entries.spare) out.I32(s);
  for (const std::string& s : t.entries.strings) out.FixedString(s, kEvalStringSize);
}

bool ReadEvalText(ByteReader& in, EvalText& t) {
  EvalText read;
  read.note = TextRec::ReadFrom(in);
  in.Skip(4 * 4);
  for (std::uint8_t& f : read.entries.flags) f = in.U8();
  read.entries.evaluatedCount = in.I32();
  read.entries.substituteChar = in.I32();
  for (std::int32_t& d : read.entries.decimals) d = in.I32();
  for (std::int32_t& s : read.entries.spare) s = in.I32();
  for (std::string& s : read.entries.strings) s = in.FixedString(kEvalStringSize);
  if (!in.Ok()) return false;
  read.entries.HoldToDialogRanges();
  t = std::move(read);
  return true;
}

void WriteBody(ByteWriter& out, const PlotDocument& doc) {
  for (std::int16_t w : doc.settings) out.I16(w);
  for (std::uint8_t b : doc.flags) out.U8(b);
  for (long double v : doc.numbers) out.Ld(v);
  // Names take the slot the settings word declares, as the reader expects:
  // a document read with a shorter slot writes that slot again.
  const int nameLength = std::clamp(static_cast<int>(doc.settings[WordNameLength]), 0, static_cast<int>(kNameSlot) - 1);
  const std::size_t nameBytes = nameLength > 0 ? static_cast<std::size_t>(nameLength) + 1 : 0;
  for (const StoredExample& e : doc.examples) WriteRecordGroup(out, e, nameBytes);
  for (const std::string& name : doc.axisNames) out.String(name);
  // Read when the word is above 0, so written only then: a negative word
  // would otherwise put a block where no reader looks for one.
  if (doc.HasLock()) WriteLockPiece(out, doc.lock);
  WriteParameters(out, doc);
  out.Zeros(kReservedBlocks * kReservedBlockSize);
  out.U16(static_cast<std::uint16_t>(doc.userFunctions.size()));
  for (const UserFnRec& f : doc.userFunctions) f.WriteTo(out);
  WriteNotePiece(out, doc.notes);
  if (doc.HasEvalTexts()) {
    out.U16(static_cast<std::uint16_t>(doc.evalTexts.size()));
    for (const EvalText& t : doc.evalTexts) WriteEvalText(out, t);
  }
  WritePicturePiece(out, doc.pictures);
  WriteNotePiece(out, doc.captions);
  WriteShadePiece(out, doc.shading);
  WriteFreehandPiece(out, doc.freehand);
  if (doc.HasNotebook()) out.String(doc.notebook);
  if (doc.HasBitmap()) out.FixedString(doc.bitmapName, kBitmapNameSize);
}

std::uint16_t ReadBody(ByteReader& in, std::int32_t version, PlotDocument& out) {
  PlotDocument doc;
  doc.version = version;
  for (std::int16_t& w : doc.settings) w = in.I16();
  for (std::uint8_t& b : doc.flags) b = in.U8();
  for (long double& v : doc.numbers) v = in.Ld();
  if (!in.Ok()) return RecordReadError;

  const int lastIndex = doc.settings[WordLastIndex];
  const int nameLength = doc.settings[WordNameLength];
  if (lastIndex < -1 || lastIndex >= kMaxExamples) return Fail(in);
  if (nameLength > static_cast<int>(kNameSlot) - 1) return Fail(in);
  const int count = lastIndex + 1;
  // Every record group takes at least its 547 bytes: a count the file cannot
  // hold is refused before anything is allocated.
  if (!in.Has(static_cast<std::size_t>(count) * ExmpRec::StoredSize)) return Fail(in);
  doc.examples.resize(static_cast<std::size_t>(count));
  const int nameBytes = nameLength > 0 ? nameLength + 1 : 0;
  for (StoredExample& e : doc.examples)
    if (ReadRecordGroup(in, version, nameBytes, e) != 0) return RecordReadError;
  for (int k = 0; k < count; ++k)
    if (!ParentsFit(doc.examples[static_cast<std::size_t>(k)].record, k)) return Fail(in);

  for (std::string& name : doc.axisNames) name = in.String(TextRec::kMaxText);
  if (doc.HasLock() && !ReadLockPiece(in, doc.lock)) return Fail(in);
  ReadParameters(in, doc);
  in.Skip(kReservedBlocks * kReservedBlockSize);
  if (!in.Ok()) return RecordReadError;
  if (!ReadUserFunctionList(in, doc.userFunctions)) return Fail(in);
  if (!ReadNotePiece(in, false, count, doc.notes)) return Fail(in);
  if (doc.HasEvalTexts()) {
    const std::uint16_t n = in.U16();
    if (!in.Ok() || n > kMaxEvalTexts) return Fail(in);
    doc.evalTexts.resize(n);
    for (EvalText& t : doc.evalTexts) {
      if (!ReadEvalText(in, t) || !IsSoundNote(t.note, count)) return Fail(in);
      HoldNotePlace(t.note);
    }
  }
  if (!ReadPicturePiece(in, count, doc.pictures)) return Fail(in);
  if (!ReadNotePiece(in, true, count, doc.captions)) return Fail(in);
  if (!ReadShadePiece(in, doc.shading, version, count)) return Fail(in);
  if (version > 23 && !ReadFreehandPiece(in, doc.freehand)) return Fail(in);
  if (doc.HasNotebook()) {
    doc.notebook = in.String(kNotebookLimit);
    if (!in.Ok()) return RecordReadError;
  }
  if (doc.HasBitmap()) {
    bool terminated = false;
    doc.bitmapName = in.FixedString(kBitmapNameSize, &terminated);
    if (!in.Ok() || !terminated) return Fail(in);
  }
  if (!in.Ok()) return RecordReadError;
  out = std::move(doc);
  return 0;
}

}  // namespace plotdoc
