// The orbital system of the planets window (an example of kind 219): bodies
// that attract each other with a force K m_i m_j / r^2, integrated with
// explicit Euler steps from stored start values. Pure: drawing and the key
// poll come in as hooks, so a run can be replayed and tested exactly.
//
// Where the record keeps the system (fields of ExmpRec):
//   aux[0] body count n (2..11), aux[1] origin index (0..n, n = centre of
//   gravity), aux[3] point size; flags[2] window limit, flags[3] watch,
//   flags[4] relative positions, flags[5] markers; extra[0] = (positions,
//   calculations, K), extra[1] = (interval, step h, 0); points: the body
//   block (ten groups of 12 entries); values[12 i + j]: pair factors;
//   screenPoints: the last pixel of each body; defList: one entry per body
//   and the centre of gravity last (start position in `at`, mass in
//   `paramValue`, start velocity as texts 0..2, name as text 3).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "math/ExmpRec.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"

namespace orbit {

inline constexpr std::uint16_t kKind = kind::Orbital;
inline constexpr std::uint16_t kBodyKind = 1219;
inline constexpr int kGroup = 12;
inline constexpr int kMinBodies = 2;
inline constexpr int kMaxBodies = 11;
// Groups of the body block (entry = group + index).
inline constexpr int kPos = 0;
inline constexpr int kVel = 12;
inline constexpr int kMass = 24;
inline constexpr int kShown = 36;
inline constexpr int kDisp = 48;
inline constexpr int kStartPos = 60;
inline constexpr int kStartVel = 72;
inline constexpr int kFirstPixel = 96;
inline constexpr int kBlockEntries = 120;
inline constexpr std::int16_t kCloseApproach = 130;
inline constexpr long double kMinDistance = 0.001L;
inline constexpr long double kManySteps = 2147483647.0L;
inline constexpr std::uint16_t kKeyStop = 83;  // 'S'
// Longest track an export writes (points per body).
inline constexpr std::int64_t kMaxExportSteps = 1000000;

// ---- the fields
inline LdPoint3& Entry(ExmpRec& r, int e) { return r.points[static_cast<std::size_t>(e)]; }
inline long double& Factor(ExmpRec& r, int i, int j) { return r.values[static_cast<std::size_t>(kGroup * i + j)]; }
inline long double& Mass(DefRec& d) { return d.paramValue; }

// Whether the record is a system the window can run: its buffers, a body
// count of 2..11, a body list of n + 1 entries and an origin inside it.
bool IsValid(const ExmpRec& r);
// The buffers of kind 219, sized again when a record came without them.
void EnsureBuffers(ExmpRec& r);

// A body-list entry: mass 1, pen (colour, 1, 0), velocity texts "0.0".
DefRec MakeEntry(std::int16_t colour, const std::string& name);
std::string BodyName(int i);

// Three bodies of mass 1 on the circle of radius 2.4, about 2 radians
// apart, each moving counter-clockwise at speed 0.3. `randomLd(a, b)` draws
// an angle; `format` writes a number as the window shows it.
void MakeRandomSystem(ExmpRec& r, const std::function<long double(long double, long double)>& randomLd,
                      const std::function<std::string(long double)>& format);

void ComputeMassFractions(ExmpRec& r);
void ComputeCentreOfMass(ExmpRec& r, int base);
void MakePositionsRelative(ExmpRec& r);
std::int16_t ComputePairFactors(ExmpRec& r);
void ComputeDisplacements(ExmpRec& r);
void UpdateVelocities(ExmpRec& r);
void AdvancePositions(ExmpRec& r, bool lastSubstep);
// One substep: factors, displacements, velocities, positions; the factor
// code (0 or 130).
std::int16_t Substep(ExmpRec& r, bool lastSubstep);

// The block's start values from the body list (after reading a document);
// false, and the record untouched, when the system is not valid.
bool ScaleSystem(ExmpRec& r);
// The body list from the block's start values (before writing).
void StoreBodies(ExmpRec& r, const std::function<std::string(long double)>& format);

// A body before the centre of gravity (at most 11 bodies); false when full.
bool AddBody(ExmpRec& r);
// Deletes body i (never the centre; at least two bodies stay), moving every
// later entry of each block group down with its list entry; the origin is
// cleared. False when it may not be deleted.
bool DeleteBody(ExmpRec& r, int i);

// What a run asks of its window.
struct RunHooks {
  // Before the first step, with the displayed start positions made.
  std::function<void()> start;
  // After each outer step without a track: draws the segments; false when
  // some body left the view.
  std::function<bool()> step;
  // The key poll after each outer step (83 stops).
  std::function<std::uint16_t()> key;
  // The window's stop, asked after each substep (true stops): a step may
  // take a great many of them between two key polls.
  std::function<bool()> stop;
};

// One run from the start values. With `track`, point k of the track gets the
// displayed position of body j after step k (point 0 before the first);
// without, the hooks draw. The record's positions field becomes the number
// of steps done. Returns the last key code (or factor code).
std::uint16_t Run(ExmpRec& r, const RunHooks& hooks, std::vector<LdPoint2>* track = nullptr, int j = 0);

// The number of points an export of the record tracks per body, or -1 when
// it is too many to export.
std::int64_t ExportSteps(ExmpRec& r);

}  // namespace orbit
