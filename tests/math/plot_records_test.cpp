// Example, start-point and tool-point records: defaults, copies, lists and
// their stored bytes. Expected bytes are laid out here field by field from the
// stored layout, independently of the serializers.

#include <gtest/gtest.h>

#include <cstring>

#include "math/DefRec.h"
#include "math/ExmpPointRec.h"
#include "math/ExmpRec.h"
#include "math/KindCodes.h"
#include "math/KindTable.h"
#include "math/TInterpreter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A zero-filled image written at explicit offsets.
struct Image {
  // Starting from zeros lets a test write only the fields that matter; what it leaves out is
  // thereby expected to be stored as zero. All writes go through at(), so an offset beyond the
  // image throws instead of damaging memory.
  explicit Image(std::size_t n) : b(n, 0) {}
  void U8(std::size_t at, std::uint8_t v) { b.at(at) = v; }
  // Words are stored low byte first: 0x1234 becomes 34 12. Signed values are cast to unsigned by
  // the caller, so -1 is written as FF FF.
  void U16(std::size_t at, std::uint16_t v) {
    b.at(at) = static_cast<std::uint8_t>(v);
    b.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
  }
  // Only the first ten bytes, the x87 extended value, are stored. The remaining bytes of a long
  // double in memory are padding with no defined content, and comparing them would make the tests
  // unstable.
  void Ld(std::size_t at, long double v) {
    std::uint8_t raw[sizeof(long double)] = {};
    std::memcpy(raw, &v, sizeof v);
    for (int i = 0; i < 10; ++i) b.at(at + static_cast<std::size_t>(i)) = raw[i];
  }
  // The terminator is not written; the zero fill behind the text supplies it.
  void Text(std::size_t at, const char* s) {
    for (std::size_t i = 0; s[i] != '\0'; ++i) b.at(at + i) = static_cast<std::uint8_t>(s[i]);
  }
  Bytes b;
};

// Works for each record type with a WriteTo method. The writer appends to the local vector by
// reference, so the vector is returned only after WriteTo is done.
template <typename Rec>
Bytes Write(const Rec& r) {
  Bytes out;
  ByteWriter w(out);
  r.WriteTo(w);
  return out;
}

// The image Init(201, 7, 30) must give.
Image DefaultExplicitImage() {
  Image e(547);
  e.U16(0, 201);
  // 0xFFFF is -1 in sixteen bits: both parent fields start with no parent, the lowest value the
  // reader accepts.
  e.U16(4, 0xFFFF);
  e.U16(6, 0xFFFF);
  e.U16(12, 1);
  e.U16(14, 20);
  e.U16(16, 1);
  e.U16(18, 15);
  e.U16(20, 5);
  e.U16(22, 22);
  e.U16(28, 50);
  e.U16(34, 10);
  e.U16(40, 1);
  e.U16(42, 20);
  // The third argument of Init lands here, the second one at 461.
  e.U16(44, 30);
  e.U8(48, 1);
  e.U8(52, 1);
  e.U8(53, 1);
  e.U8(54, 1);
  // 0.2 as a double, widened: 3FFC CCCCCCCCCCCCD000.
  const std::uint8_t realParam[10] = {0x00, 0xD0, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFC, 0x3F};
  // The bytes are spelled out because 0.2L would not do: it is rounded to the full 64-bit
  // mantissa, while the stored value carries the coarser rounding of a double.
  for (int i = 0; i < 10; ++i) e.U8(61 + static_cast<std::size_t>(i), realParam[i]);
  e.Ld(81, 1.0L);
  e.Ld(91, -5.0L);
  e.Ld(101, 5.0L);
  e.U16(111, 36);
  e.U16(113, 36);
  e.U16(115, 36);
  e.U16(117, 150);
  e.U16(119, 150);
  e.Ld(141, 1.0L);
  e.Ld(151, 1.0L);
  // These are the upper corners of the box and of its initial copy, three coordinates each. Their
  // lower corners at 161 and 221 stay zero, so both boxes run from 0 to 1 on each axis.
  for (std::size_t at : {191u, 201u, 211u, 251u, 261u, 271u}) e.Ld(at, 1.0L);
  e.U16(461, 7);
  e.U16(463, 1);
  return e;
}

TEST(ExmpRecTest, DefaultsOfAnExplicitCurveAreStoredAtTheirOffsets) {
  ExmpRec r;
  r.Init(201, 7, 30);
  EXPECT_EQ(Write(r), DefaultExplicitImage().b);
}

TEST(ExmpRecTest, EveryFieldIsStoredAtItsOffsetAndReadBack) {
  ExmpRec r;
  r.Init(302, 3, 40);
  // The fields get values that differ from the defaults and mostly from one another, so that a
  // field skipped or swapped with its neighbour changes the bytes.
  r.derivation = '+';
  r.parentA = 4;
  r.parentB = -1;
  r.misc1 = 0x1234;
  r.misc2 = 0xBEEF;
  r.density = 3;
  r.rows = 21;
  r.fieldMode = 2;
  r.arrowLength = 17;
  r.colour1 = 8;
  r.colour2 = 9;
  r.aux = {-1, 2, -3, 4, -5, 6};
  r.listCount = 12;
  r.misc3 = 77;
  r.sweepSlot = 2;
  r.sweepSteps = -30;
  r.sweepOn = 1;
  r.lockInterval = 1;
  r.visible = 0;
  for (int i = 0; i < ExmpRec::FlagCount; ++i) r.flags[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(10 + i);
  r.realParam = 0.1L;
  r.sweepFrom = -2.5L;
  r.sweepTo = 7.25L;
  // Magnitudes this far apart show that the bounds are stored in full, with no detour through a
  // narrower type or a decimal text.
  r.tableLow = -1e300L;
  r.tableHigh = 1e-300L;
  r.divisions = {10, 20, 30};
  r.cuts = {40, 50};
  r.domainLow = {-1.0L, -2.0L};
  r.domainHigh = {3.0L, 4.0L};
  r.boxLow = {-5.0L, -6.0L, -7.0L};
  r.boxHigh = {5.0L, 6.0L, 7.0L};
  r.boxLowInit = {-8.0L, -9.0L, -10.0L};
  r.boxHighInit = {8.0L, 9.0L, 10.0L};
  for (int i = 0; i < ExmpRec::ExtraCount; ++i)
    r.extra[static_cast<std::size_t>(i)] = {i + 0.5L, i + 0.25L, -i - 0.125L};
  r.pen = {1004, 2, 0};
  // The text, the tree and both lists are filled on purpose: the expected image keeps zeros in its
  // tail, so the comparison fails if any of them leaks into the stored bytes.
  r.SetText(TextY, "SIN(X)");
  r.tree[TreeY] = ExprNode::MakeConstant(1.0L);
  r.pointList.push_back(ExmpPointRec{});
  r.defList.emplace_back();

  Image e(547);
  e.U16(0, 302);
  e.U16(2, '+');
  e.U16(4, 4);
  e.U16(6, 0xFFFF);
  e.U16(8, 0x1234);
  e.U16(10, 0xBEEF);
  e.U16(12, 3);
  e.U16(14, 21);
  e.U16(16, 2);
  e.U16(18, 17);
  e.U16(20, 8);
  e.U16(22, 9);
  const std::int16_t aux[6] = {-1, 2, -3, 4, -5, 6};
  for (int i = 0; i < 6; ++i) e.U16(24 + 2 * static_cast<std::size_t>(i), static_cast<std::uint16_t>(aux[i]));
  e.U16(36, 12);
  e.U16(38, 77);
  e.U16(40, 2);
  e.U16(42, static_cast<std::uint16_t>(-30));
  e.U16(44, 40);
  e.U8(46, 1);
  e.U8(47, 1);
  e.U8(48, 0);
  for (int i = 0; i < 12; ++i) e.U8(49 + static_cast<std::size_t>(i), static_cast<std::uint8_t>(10 + i));
  e.Ld(61, 0.1L);
  e.Ld(71, -2.5L);
  e.Ld(81, 7.25L);
  e.Ld(91, -1e300L);
  e.Ld(101, 1e-300L);
  e.U16(111, 10);
  e.U16(113, 20);
  e.U16(115, 30);
  e.U16(117, 40);
  e.U16(119, 50);
  const long double d2[4] = {-1, -2, 3, 4};
  for (int i = 0; i < 4; ++i) e.Ld(121 + 10 * static_cast<std::size_t>(i), d2[i]);
  const long double boxes[12] = {-5, -6, -7, 5, 6, 7, -8, -9, -10, 8, 9, 10};
  for (int i = 0; i < 12; ++i) e.Ld(161 + 10 * static_cast<std::size_t>(i), boxes[i]);
  for (int i = 0; i < 6; ++i) {
    // Each entry takes three values of ten bytes. Entry 5 starts at 281 + 150 = 431 and ends just
    // before 461, where the pen begins.
    const std::size_t at = 281 + 30 * static_cast<std::size_t>(i);
    e.Ld(at, i + 0.5L);
    e.Ld(at + 10, i + 0.25L);
    e.Ld(at + 20, -i - 0.125L);
  }
  e.U16(461, 1004);
  e.U16(463, 2);
  // 467..546: texts, buffers, lists and trees live in memory only.
  const Bytes written = Write(r);
  ASSERT_EQ(written, e.b);

  ExmpRec back;
  ByteReader in(written);
  // ReadFrom returns 0 on success and 11 for a record it refuses. It must also consume the tail,
  // or the next record in a stream would start at the wrong byte.
  ASSERT_EQ(ExmpRec::ReadFrom(in, back), 0);
  EXPECT_EQ(in.Remaining(), 0u);
  EXPECT_EQ(Write(back), written);
  EXPECT_EQ(back.tableLow, -1e300L);
  // The last entry is built with i = 5, so its z is -5 - 0.125 = -5.125.
  EXPECT_EQ(back.extra[5].z, -5.125L);
  // The reader gives the kind's buffers and nothing owned from the file.
  EXPECT_EQ(back.points.size(), ExmpRec::SurfaceBuffer);
  EXPECT_EQ(back.bytes.size(), ExmpRec::SurfaceBuffer);
  EXPECT_TRUE(back.defList.empty());
  EXPECT_TRUE(back.pointList.empty());
  EXPECT_EQ(back.tree[TreeY], nullptr);
  EXPECT_EQ(back.text[TextY], "");
}

TEST(ExmpRecTest, StalePointerSlotsAreIgnored) {
  Image e = DefaultExplicitImage();
  // The 80 bytes at the end of the record carry no meaning when read. Filled with junk they must
  // neither cause a refusal nor come back out, since the writer puts zeros there.
  for (std::size_t at = 467; at < 547; ++at) e.U8(at, 0xAB);
  ExmpRec r;
  ByteReader in(e.b);
  ASSERT_EQ(ExmpRec::ReadFrom(in, r), 0);
  EXPECT_EQ(Write(r), DefaultExplicitImage().b);
}

TEST(ExmpRecTest, ImpossibleRecordsAreRefusedAndLeaveTheTargetAlone) {
  struct Case {
    const char* what;
    std::size_t at;
    std::uint16_t value;
  };
  // Each case spoils a single word of an image that otherwise reads, so the refusal can come only
  // from that word. 129 is one above the longest list allowed, and -2 is one below the "no parent"
  // value.
  const Case cases[] = {
      {"unknown kind", 0, 999},
      {"kind zero", 0, 0},
      {"Lagrange kind is never stored", 0, 213},
      {"code between two kinds", 0, 214},
      {"mapping of space", 0, 403},
      {"list longer than its buffer", 36, 129},
      {"parent below -1", 4, static_cast<std::uint16_t>(-2)},
      {"second parent below -1", 6, static_cast<std::uint16_t>(-7)},
  };
  for (const Case& c : cases) {
    Image e = DefaultExplicitImage();
    e.U16(c.at, c.value);
    ExmpRec target;
    // The target already holds a record of another kind with a text. After a refusal both must be
    // unchanged, so a reader may not fill the target before all checks have passed.
    target.Init(215, 1, 5);
    target.SetText(TextFourth, "1 2 3");
    ByteReader in(e.b);
    EXPECT_EQ(ExmpRec::ReadFrom(in, target), 11) << c.what;
    EXPECT_EQ(target.kind, 215) << c.what;
    EXPECT_EQ(target.text[TextFourth], "1 2 3") << c.what;
  }
  Bytes shortImage = DefaultExplicitImage().b;
  // One byte less than 547 is already too short, even though the missing byte belongs to the
  // ignored tail.
  shortImage.pop_back();
  ExmpRec r;
  ByteReader in(shortImage);
  EXPECT_EQ(ExmpRec::ReadFrom(in, r), 11);
}

// A kind's row says whether documents hold it: every stored kind reads
// back as written, the others are refused.
TEST(ExmpRecTest, EveryStoredKindReadsBack) {
  for (const kind::KindRow* row : kind::AllKindRows()) {
    SCOPED_TRACE(row->code);
    // Two kinds are in the table but not in documents. A Lagrange polynomial is turned into kind
    // 201 with a flag by Init, so its own code does not reach the bytes.
    EXPECT_EQ(ExmpRec::IsStorableKind(row->code), row->code != kind::Lagrange && row->code != kind::Map3);
    if (!row->stored) continue;
    ExmpRec r;
    r.Init(row->code, 1, 5);
    const Bytes bytes = Write(r);
    ExmpRec back;
    ByteReader in(bytes);
    ASSERT_EQ(ExmpRec::ReadFrom(in, back), 0);
    EXPECT_EQ(back.kind, row->code);
    EXPECT_EQ(Write(back), bytes);
  }
}

TEST(ExmpRecTest, WhatIsWrittenReadsBack) {
  ExmpRec r;
  r.Init(215, 1, 5);
  // The reader refuses a list count of 500 and a parent of -9. The successful read below therefore
  // shows that the writer brings them into range first, to 128 and -1, so that a saved record can
  // be opened again.
  r.listCount = 500;
  r.parentA = -9;
  const Bytes bytes = Write(r);
  ExmpRec back;
  ByteReader in(bytes);
  ASSERT_EQ(ExmpRec::ReadFrom(in, back), 0);
  EXPECT_EQ(back.listCount, 128);
  EXPECT_EQ(back.parentA, -1);
}

// A stored pen width is read into what the width prompts accept: a damaged
// word must not reach the drawing as a width no pen can have.
TEST(ExmpRecTest, PenWidthsAreReadIntoTheWidthPromptsRange) {
  // The width is treated as unsigned: 0x8000 and 0xFFFF would be negative as signed words, yet
  // they must end at the upper limit and not at zero. An excessive width is reduced, not refused,
  // so the rest of the record stays usable.
  const struct {
    std::uint16_t stored;
    std::uint16_t read;
  } cases[] = {{0, 0}, {1, 1}, {30, 30}, {MaxPenWidth, MaxPenWidth}, {MaxPenWidth + 1, MaxPenWidth},
               {0x7FFF, MaxPenWidth}, {0x8000, MaxPenWidth}, {0xFFFF, MaxPenWidth}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    Image e = DefaultExplicitImage();
    e.U16(463, c.stored);
    ExmpRec r;
    ByteReader in(e.b);
    ASSERT_EQ(ExmpRec::ReadFrom(in, r), 0);
    EXPECT_EQ(r.pen.b, c.read);

    // The definition record follows the same rule. It is written from memory here instead of being
    // patched at an offset, so the width passes through its writer as well.
    DefRec d;
    d.Init(211, 1, 2, 3, DefRec::MethodRungeKutta, 5, 1);
    d.pen.b = c.stored;
    const Bytes bytes = Write(d);
    DefRec back;
    ByteReader din(bytes);
    ASSERT_EQ(DefRec::ReadFrom(din, back), 0);
    EXPECT_EQ(back.pen.b, c.read);
  }
}

TEST(ExmpRecTest, LagrangePolynomialKeepsItsNinePointBuffers) {
  ExmpRec r;
  r.Init(213, 2, 50);
  // Init rewrites kind 213 to 201 and records the difference in flags[10]. Code that tests the
  // kind alone takes this record for an ordinary explicit curve, so IsLagrange has to be asked.
  EXPECT_EQ(r.kind, 201);
  EXPECT_EQ(r.flags[10], 1);
  EXPECT_TRUE(r.IsLagrange());
  ASSERT_EQ(r.points.size(), 9u);
  ASSERT_EQ(r.values.size(), 9u);
  for (int i = 0; i < 9; ++i) {
    r.points[static_cast<std::size_t>(i)] = {i * 1.0L, i * 2.0L, 0.0L};
    r.values[static_cast<std::size_t>(i)] = i * 3.0L;
  }

  ExmpRec copy;
  // The copy must take the buffers' contents too, not just their sizes: entry 8 holds y = 8 * 2 =
  // 16 and the value 8 * 3 = 24.
  copy.InitCopy(r, true);
  EXPECT_EQ(copy.kind, 201);
  EXPECT_EQ(copy.flags[10], 1);
  ASSERT_EQ(copy.points.size(), 9u);
  EXPECT_EQ(copy.points[8].y, 16.0L);
  EXPECT_EQ(copy.values[8], 24.0L);

  // Read back from its stored bytes it gets the nine-point buffers again.
  const Bytes stored = Write(r);
  // Flag 10 is stored at offset 59 and is what tells the reader to provide nine entries instead of
  // the empty buffers of a plain 201. The points themselves are not part of the bytes, so only the
  // sizes are compared.
  ExmpRec back;
  ByteReader in(stored);
  ASSERT_EQ(ExmpRec::ReadFrom(in, back), 0);
  EXPECT_EQ(back.kind, 201);
  EXPECT_EQ(back.points.size(), 9u);
  EXPECT_EQ(back.values.size(), 9u);
}

TEST(ExmpRecTest, BuffersFollowTheKind) {
  struct Case {
    std::uint16_t kind;
    std::size_t points, screen, values, bytes;
  };
  const Case cases[] = {
      {301, 6000, 6000, 6000, 6000},
      {316, 6000, 6000, 6000, 6000},
      {215, 0, 0, 128, 0},
      {219, 120, 24, 288, 0},
      {305, 0, 0, 0, 0},
      {201, 0, 0, 0, 0},
  };
  // The sizes depend on the kind alone, and a kind without a buffer gets an empty vector; code
  // that indexes these vectors must go by the kind or by size().
  for (const Case& c : cases) {
    ExmpRec r;
    r.Init(c.kind, 1, 1);
    EXPECT_EQ(r.points.size(), c.points) << c.kind;
    EXPECT_EQ(r.screenPoints.size(), c.screen) << c.kind;
    EXPECT_EQ(r.values.size(), c.values) << c.kind;
    EXPECT_EQ(r.bytes.size(), c.bytes) << c.kind;
  }
}

TEST(ExmpRecTest, KindTestsAndBox) {
  ExmpRec r;
  r.Init(305, 1, 1);
  EXPECT_TRUE(r.Is3DSurface(false));
  // Passing true leaves out the implicit surface, which is not evaluated onto a grid; 307 passes
  // both ways.
  EXPECT_FALSE(r.Is3DSurface(true));
  EXPECT_FALSE(r.Is3DParametric());
  r.Init(307, 1, 1);
  EXPECT_TRUE(r.Is3DSurface(true));
  EXPECT_TRUE(r.Is3DParametric());
  r.Init(304, 1, 1);
  EXPECT_FALSE(r.Is3DSurface(false));

  EXPECT_TRUE(r.InsideBox(0.5L, 0.5L, 0.5L));
  // The bounds are exclusive: a coordinate of exactly 0 or 1 lies on a face of the default box and
  // counts as outside. Each axis is checked with such a value.
  EXPECT_FALSE(r.InsideBox(0.0L, 0.5L, 0.5L));
  EXPECT_FALSE(r.InsideBox(0.5L, 1.0L, 0.5L));
  EXPECT_FALSE(r.InsideBox(0.5L, 0.5L, 1.0L));

  r.Init(210, 9, 1);
  // For this kind Init does not keep the 9 passed as its second argument but sets 4.
  EXPECT_EQ(r.pen.a, 4);
  EXPECT_EQ(r.aux[5], 0);
}

TEST(ExmpRecTest, ShallowCopyKeepsOwnTreesButTakesTexts) {
  ExmpRec src;
  src.Init(201, 3, 50);
  src.SetText(TextY, "X^2");
  src.tree[TreeY] = ExprNode::MakeConstant(5.0L);
  src.defList.emplace_back();
  src.pointList.push_back(ExmpPointRec{});
  src.domainHigh = {9.0L, 9.0L};

  ExmpRec dst;
  dst.Init(201, 1, 50);
  dst.tree[TreeY] = ExprNode::MakeConstant(7.0L);
  // With false, plain fields and texts are taken over, but the target keeps its own tree, here the
  // constant 7, and the source's lists are not copied. Texts and trees may then disagree until the
  // trees are built again.
  dst.CopyFrom(src, false);
  EXPECT_EQ(dst.text[TextY], "X^2");
  EXPECT_EQ(dst.domainHigh.x, 9.0L);
  ASSERT_NE(dst.tree[TreeY], nullptr);
  EXPECT_EQ(dst.tree[TreeY]->value.re, 7.0L);
  EXPECT_TRUE(dst.defList.empty());
  EXPECT_TRUE(dst.pointList.empty());

  dst.CopyFrom(src, true);
  ASSERT_NE(dst.tree[TreeY], nullptr);
  // The full copy clones the tree. Each record owns its nodes, and a shared node would be released
  // twice or be left dangling once one of the two is freed.
  EXPECT_NE(dst.tree[TreeY].get(), src.tree[TreeY].get());
  EXPECT_EQ(dst.tree[TreeY]->value.re, 5.0L);
  EXPECT_EQ(dst.defList.size(), 1u);
  EXPECT_EQ(dst.pointList.size(), 1u);

  // A deep copy outlives its source.
  ExmpRec kept(src);
  src.Free();
  ASSERT_NE(kept.tree[TreeY], nullptr);
  EXPECT_EQ(kept.tree[TreeY]->value.re, 5.0L);
  EXPECT_EQ(kept.text[TextY], "X^2");
}

TEST(ExmpRecTest, FreeReleasesEverythingAndMayRunTwice) {
  ExmpRec r;
  r.Init(301, 1, 1);
  r.tree[TreeZ] = ExprNode::MakeConstant(1.0L);
  r.defList.emplace_back();
  r.Free();
  // A second call finds the buffers empty and the trees null and must cope with that, so callers
  // need not track whether a record was freed already.
  r.Free();
  EXPECT_TRUE(r.points.empty());
  EXPECT_TRUE(r.values.empty());
  EXPECT_EQ(r.tree[TreeZ], nullptr);
  EXPECT_TRUE(r.defList.empty());
}

TEST(ExmpRecTest, TextsAreCutAt255Bytes) {
  ExmpRec r;
  r.Init(201, 1, 1);
  r.SetText(TextDescription, std::string(300, 'A'));
  EXPECT_EQ(r.text[TextDescription].size(), 255u);
  // ExmpTextCount is the first index past the end and -1 the last one before the start. Both calls
  // must return without writing outside the text array.
  r.SetText(ExmpTextCount, "ignored");
  r.SetText(-1, "ignored");
}

TEST(ExmpPointRecTest, EqualPointsOfOneKindAreStoredOnce) {
  ExmpRec r;
  r.Init(201, 1, 1);
  ExmpPointRec p;
  p.kind = 10;
  p.count = 2;
  p.coord = {1.0L, 2.0L, 0.0L, 0.0L};
  EXPECT_TRUE(r.AddPointOnce(p));
  ExmpPointRec near = p;
  // Coordinates are compared with a tolerance: a difference of 1e-14 still counts as equal, while
  // 1e-12 further down makes a new point.
  near.coord[0] += 1e-14L;
  near.coord[2] = 99.0L;  // beyond count: not compared
  EXPECT_FALSE(r.AddPointOnce(near));
  ExmpPointRec other = near;
  // The kind is part of the comparison, so the same coordinates under another kind are stored
  // again. That leaves p, this one and the far one, three in all.
  other.kind = 20;
  EXPECT_TRUE(r.AddPointOnce(other));
  ExmpPointRec far = p;
  far.coord[1] += 1e-12L;
  EXPECT_TRUE(r.AddPointOnce(far));
  ASSERT_EQ(r.pointList.size(), 3u);
  EXPECT_EQ(r.pointList.front().coord[1], far.coord[1]);  // new points go in front
}

TEST(ExmpPointRecTest, StoredBytesAndRefusals) {
  ExmpPointRec p;
  p.kind = 30;
  // All four coordinates are stored although count is 3; count limits what is used and compared,
  // not what is written.
  p.coord = {1.5L, -2.0L, 3.0L, 4.0L};
  p.label = "extremo";
  p.count = 3;
  Image e(78);
  e.U16(0, 30);
  e.Ld(2, 1.5L);
  e.Ld(12, -2.0L);
  e.Ld(22, 3.0L);
  e.Ld(32, 4.0L);
  e.Text(42, "extremo");
  e.U16(72, 3);
  ASSERT_EQ(Write(p), e.b);

  ExmpPointRec back;
  ByteReader in(e.b);
  ASSERT_EQ(ExmpPointRec::ReadFrom(in, back), 0);
  EXPECT_EQ(back.label, "extremo");
  EXPECT_EQ(back.count, 3);
  EXPECT_EQ(back.coord[1], -2.0L);

  // A 29-byte label fills the field with its terminator; a longer one is cut.
  p.label = std::string(40, 'L');
  const Bytes cut = Write(p);
  EXPECT_EQ(cut.size(), 78u);
  EXPECT_EQ(cut[42 + 28], 'L');
  EXPECT_EQ(cut[42 + 29], 0);

  // A count the reader would refuse is never written.
  for (std::uint16_t count : {0, 9}) {
    ExmpPointRec odd = p;
    odd.count = count;
    const Bytes bytes = Write(odd);
    ByteReader r(bytes);
    ExmpPointRec read;
    ASSERT_EQ(ExmpPointRec::ReadFrom(r, read), 0) << count;
    EXPECT_EQ(read.count, count == 0 ? 1 : 4);
  }

  // Here the bad count is put directly into the bytes, past the writer's correction. The reader
  // refuses it instead of correcting it, and the target keeps its label.
  for (std::uint16_t count : {0, 5, 0xFFFF}) {
    Image bad = e;
    bad.U16(72, count);
    ExmpPointRec target;
    target.label = "kept";
    ByteReader r(bad.b);
    EXPECT_EQ(ExmpPointRec::ReadFrom(r, target), 11) << count;
    EXPECT_EQ(target.label, "kept");
  }
  Image unterminated = e;
  // With all thirty label bytes filled there is no terminator. The reader must refuse, because
  // taking this as a C string would run on into the count field.
  for (std::size_t at = 42; at < 72; ++at) unterminated.U8(at, 'x');
  ByteReader r(unterminated.b);
  EXPECT_EQ(ExmpPointRec::ReadFrom(r, back), 11);
  Bytes shortImage(e.b.begin(), e.b.end() - 1);
  ByteReader s(shortImage);
  EXPECT_EQ(ExmpPointRec::ReadFrom(s, back), 11);
}

TEST(DefRecTest, InitDefaultsAndStoredBytes) {
  DefRec d;
  // The arguments are not stored in the order they are passed: 1, 2 and 3 go to offsets 85, 87 and
  // 89, while the 5 goes to 55.
  d.Init(211, 1, 2, 3, DefRec::MethodRungeKutta, 5, 1);
  EXPECT_EQ(d.tTo, 1.0L);
  EXPECT_FALSE(d.hasTexts);
  d.at = {1.0L, 2.0L, 3.0L};
  d.tFrom = -0.5L;
  d.paramValue = 0.75L;
  d.step = 0.01L;
  d.seq = 4;
  d.pen = {6, 2, 0};

  Image e(95);
  e.Ld(0, 1.0L);
  e.Ld(10, 2.0L);
  e.Ld(20, 3.0L);
  e.U16(30, 211);
  e.U8(32, 1);
  e.Ld(33, -0.5L);
  e.Ld(43, 1.0L);
  e.U16(53, 2);
  e.U16(55, 5);
  e.Ld(57, 0.75L);
  e.Ld(67, 0.01L);
  e.U16(77, 4);
  e.U16(79, 6);
  e.U16(81, 2);
  e.U16(85, 1);
  e.U16(87, 2);
  e.U16(89, 3);
  ASSERT_EQ(Write(d), e.b);

  Image stale = e;
  // The last four bytes are ignored on reading and written as zeros, so junk in them disappears on
  // the next save.
  for (std::size_t at = 91; at < 95; ++at) stale.U8(at, 0xCD);
  DefRec back;
  ByteReader in(stale.b);
  ASSERT_EQ(DefRec::ReadFrom(in, back), 0);
  EXPECT_EQ(Write(back), e.b);

  Bytes shortImage(e.b.begin(), e.b.end() - 1);
  ByteReader s(shortImage);
  // The marker value shows that a refused read leaves the record as it was.
  back.seq = 99;
  EXPECT_EQ(DefRec::ReadFrom(s, back), 11);
  EXPECT_EQ(back.seq, 99);
}

TEST(DefRecTest, CopiesAreDeepAndCoordinatesArePicked) {
  DefRec d;
  d.Init(1210, -1, -1, -1, DefRec::SelectY, 0, 0);
  d.at = {1.0L, 2.0L, 3.0L};
  // The texts start out absent, so AllocStrings comes before the first assignment to text.
  d.AllocStrings();
  d.text[0] = "T+1";
  d.tree[0] = ExprNode::MakeConstant(4.0L);
  // Building the list copies d twice. Freeing d right afterwards proves that each entry owns its
  // texts and trees instead of pointing into the original.
  DefList list{d, d};
  d.Free();
  EXPECT_FALSE(d.hasTexts);
  EXPECT_EQ(d.tree[0], nullptr);
  EXPECT_EQ(ListCount(list), 2u);
  ASSERT_NE(list[1].tree[0], nullptr);
  EXPECT_EQ(list[1].tree[0]->value.re, 4.0L);
  EXPECT_EQ(list[1].text[0], "T+1");

  EXPECT_EQ(list[0].PickCoordinate(), 2.0L);
  list[0].selector = DefRec::SelectZ;
  EXPECT_EQ(list[0].PickCoordinate(), 3.0L);
  // A selector that names no coordinate gives 0 and is not treated as an error, so a caller cannot
  // tell it from a coordinate that is really zero.
  list[0].selector = 27;
  EXPECT_EQ(list[0].PickCoordinate(), 0.0L);
}

}  // namespace
