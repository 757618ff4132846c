#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "math/ByteIo.h"
#include "math/DefRec.h"
#include "math/ExmpPointRec.h"
#include "math/ExprNode.h"
#include "math/Geometry.h"

// The seven compiled trees of an example, numbered from 0 in the order of the
// record's tree slots (offset 515 + 4 k in the stored record).
enum ExmpTreeSlot : int {
  TreeX = 0,          // x(t), or the first coordinate
  TreeY = 1,          // y(t), f(x) of kind 201
  TreeZ = 2,          // z, the positivity restriction, F of the differential equations
  TreeCurvature = 3,  // curvature, or a fourth formula
  TreeDx = 4,         // dx/dt
  TreeDy = 5,         // dy/dt or dy/dx
  TreeDz = 6,         // dz/dt, or a kind's own extra tree
  ExmpTreeCount = 7
};

// The seven formula texts of an example, numbered from 0 (text k is edited in
// field 11 + k of the equation dialog).
enum ExmpTextSlot : int {
  TextX = 0,            // the x formula
  TextY = 1,            // the y formula; f(x) of kind 201
  TextZ = 2,            // the z formula; the compiled equation of kind 204
  TextFourth = 3,       // a fourth formula; the number list of kind 215
  TextDescription = 4,  // the inventory line; the typed equation of kinds 204 and 305
  TextFifth = 5,
  TextSixth = 6,
  ExmpTextCount = 7
};

// A pixel point of the projected 3D grid.
struct ScreenPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// One plotted item of a window's inventory. In memory an ordinary object that
// owns its texts, trees, buffers and lists; documents store it as the packed
// 547-byte record of WriteTo/ReadFrom, whose pointer slots hold zeros.
struct ExmpRec {
  static constexpr std::size_t StoredSize = 547;
  static constexpr std::size_t MaxText = 255;
  static constexpr int FlagCount = 12;
  static constexpr int AuxCount = 6;
  static constexpr int ExtraCount = 6;
  static constexpr int LagrangeFlag = 10;
  // Buffer sizes by kind.
  static constexpr std::size_t SurfaceBuffer = 6000;
  static constexpr std::size_t LagrangePoints = 9;
  static constexpr std::size_t ListValues = 128;
  static constexpr std::size_t OrbitalPoints = 120;
  static constexpr std::size_t OrbitalScreenPoints = 24;
  static constexpr std::size_t OrbitalValues = 288;

  std::uint16_t kind = 0;
  std::uint16_t derivation = 0;
  std::int16_t parentA = 0;
  std::int16_t parentB = 0;
  std::uint16_t misc1 = 0;
  std::uint16_t misc2 = 0;
  std::uint16_t density = 0;
  std::uint16_t rows = 0;
  std::uint16_t fieldMode = 0;
  std::uint16_t arrowLength = 0;
  std::uint16_t colour1 = 0;
  std::uint16_t colour2 = 0;
  std::array<std::int16_t, AuxCount> aux{};
  std::uint16_t listCount = 0;
  std::uint16_t misc3 = 0;
  std::int16_t sweepSlot = 0;
  std::int16_t sweepSteps = 0;
  std::int16_t tableSteps = 0;
  std::uint8_t sweepOn = 0;
  std::uint8_t lockInterval = 0;
  std::uint8_t visible = 0;
  std::array<std::uint8_t, FlagCount> flags{};
  long double realParam = 0.0L;
  long double sweepFrom = 0.0L;
  long double sweepTo = 0.0L;
  long double tableLow = 0.0L;
  long double tableHigh = 0.0L;
  std::array<std::uint16_t, 3> divisions{};
  std::array<std::uint16_t, 2> cuts{};
  LdPoint2 domainLow{};
  LdPoint2 domainHigh{};
  LdPoint3 boxLow{};
  LdPoint3 boxHigh{};
  LdPoint3 boxLowInit{};
  LdPoint3 boxHighInit{};
  std::array<LdPoint3, ExtraCount> extra{};
  ShortTriple pen{};

  std::array<std::string, ExmpTextCount> text;  // at most MaxText bytes each
  std::vector<LdPoint3> points;                 // sized by kind
  std::vector<ScreenPoint> screenPoints;
  std::vector<long double> values;
  std::vector<std::uint8_t> bytes;
  DefList defList;  // head first
  std::array<ExprPtr, ExmpTreeCount> tree;
  ExmpPointList pointList;  // head first

  // Every field zero, no buffers: a slot of the inventory before Init.
  ExmpRec() = default;
  ExmpRec(const ExmpRec& other);             // deep, kind included
  ExmpRec& operator=(const ExmpRec& other);  // deep, kind included
  ExmpRec(ExmpRec&&) noexcept = default;
  ExmpRec& operator=(ExmpRec&&) noexcept = default;
  ~ExmpRec() = default;

  // Every field to its default; texts empty, buffers of the kind; kind 213
  // becomes 201 with flags[10] set.
  void Init(std::uint16_t kind, std::int16_t colour, std::int16_t steps);
  // Drops texts, trees and lists and allocates the buffers of `kind`.
  void AllocBuffers();
  // Clears flags[0] and flags[6..11].
  void ClearMarks();
  // Releases texts, trees, lists and buffers; the record can be freed or
  // initialised again safely.
  void Free();
  void FreeDefList();
  void FreePointList();
  // Copies every setting of src (all but kind and the owned parts) and the
  // seven texts; with deep also the trees, lists and buffer contents.
  void CopyFrom(const ExmpRec& src, bool deep);
  // Init for src's kind (213 for a Lagrange polynomial), then CopyFrom.
  void InitCopy(const ExmpRec& src, bool deep);
  // Strictly inside the 3D box.
  bool InsideBox(long double x, long double y, long double z) const;
  bool IsLagrange() const;
  // Kinds 301, 302, 303, 306, 307, 315, 316, and 305 when flag is false.
  bool Is3DSurface(bool flag) const;
  // Kinds 303, 306, 307, 316.
  bool Is3DParametric() const;
  // Sets text k, cut to MaxText bytes.
  void SetText(int k, std::string_view value);
  // Puts p at the head of the point list unless an equal point of the same
  // kind is there already; true when it was added.
  bool AddPointOnce(const ExmpPointRec& p);

  // Kinds a document may hold: those whose kind row is stored (a polynomial
  // through points is stored as kind 201 with its flag).
  static bool IsStorableKind(std::uint16_t kind);
  // Grid counts a surface's buffers hold: at least one step each way and
  // (m + 1) x (n + 1) vertices at most SurfaceBuffer.
  static bool GridFits(std::int32_t m, std::int32_t n);

  // The 547 stored bytes (pointer slots as zeros).
  void WriteTo(ByteWriter& out) const;
  // Reads the 547 bytes into a fresh record with the buffers of its kind,
  // empty texts, trees and lists. 0, or 11 when the bytes run short or a
  // kind or count is impossible; `out` is untouched then.
  static std::uint16_t ReadFrom(ByteReader& in, ExmpRec& out);
};
