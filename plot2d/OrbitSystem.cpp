/*
 * Moves a few mutually attracting bodies through time by explicit Euler steps, working on groups
 * of twelve entries in the record's points. Run copies the start groups into the current ones,
 * lets Substep compute factors, displacements, velocities and positions in that order, and hands
 * finished steps to a track or to the window's hooks. Entry n of a group, just past the bodies,
 * belongs to the centre of gravity, which is derived from the mass fractions. ScaleSystem and
 * StoreBodies carry start values between body list and block; AddBody and DeleteBody keep the two
 * parallel.
 */
#include "plot2d/OrbitSystem.h"

#include <cmath>
#include <cstdlib>

#include "math/NumberFormat.h"

namespace orbit {

namespace {

constexpr std::int16_t kFirstColour = 4;
constexpr long double kRadius = 2.4L;
constexpr long double kSpeed = 0.3L;
constexpr int kFactorEntries = kGroup * kGroup;

int N(const ExmpRec& r) { return OrbitalFields(r).BodyCount(); }

LdPoint3 Add(LdPoint3 a, LdPoint3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
LdPoint3 Sub(LdPoint3 a, LdPoint3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
LdPoint3 Scale(long double s, LdPoint3 a) { return {s * a.x, s * a.y, s * a.z}; }

}  // namespace

// Entry and Factor index their buffers unchecked, so this test comes before entries are touched.
// With n = 3 the list must hold 4 entries and the origin may be 0..3, where 3 names the centre.
bool IsValid(const ExmpRec& r) {
  if (r.kind != kKind) return false;
  const OrbitalFields system(r);
  const int n = system.BodyCount();
  return n >= kMinBodies && n <= kMaxBodies && r.points.size() >= kBlockEntries && r.values.size() >= kFactorEntries &&
         r.screenPoints.size() >= static_cast<std::size_t>(kGroup) &&
         r.defList.size() == static_cast<std::size_t>(n + 1) && system.OriginIndex() >= 0 && system.OriginIndex() <= n;
}

// Buffers grow but never shrink: what a record already holds survives, and new block entries and
// factors start at zero.
void EnsureBuffers(ExmpRec& r) {
  if (r.points.size() < ExmpRec::OrbitalPoints) r.points.resize(ExmpRec::OrbitalPoints, LdPoint3{0, 0, 0});
  if (r.screenPoints.size() < ExmpRec::OrbitalScreenPoints) r.screenPoints.resize(ExmpRec::OrbitalScreenPoints);
  if (r.values.size() < ExmpRec::OrbitalValues) r.values.resize(ExmpRec::OrbitalValues, 0.0L);
}

std::string BodyName(int i) { return "cuerpo " + std::to_string(i); }

DefRec MakeEntry(std::int16_t colour, const std::string& name) {
  DefRec d;
  d.Init(kBodyKind, -1, -1, -1, -1, -1, 1);
  d.AllocStrings();
  d.pen = {static_cast<std::uint16_t>(colour), 1, 0};
  Mass(d) = 1.0L;
  for (int k = 0; k < 3; ++k) d.text[static_cast<std::size_t>(k)] = "0.0";
  d.text[3] = name;
  return d;
}

void MakeRandomSystem(ExmpRec& r, const std::function<long double(long double, long double)>& randomLd,
                      const std::function<std::string(long double)>& format) {
  EnsureBuffers(r);
  const int n = 3;
  const OrbitalFields system(r);
  system.BodyCount() = n;
  system.Gravity() = 1;
  system.Interval() = 0.002L;
  system.Positions() = kManySteps;
  system.Calculations() = 100;
  system.Step() = system.Interval() / system.Calculations();
  system.WindowLimit() = 1;
  system.Watch() = 1;
  system.Markers() = 1;
  system.Relative() = 0;
  system.OriginIndex() = 3;
  system.PointSize() = 3;
  r.FreeDefList();
  for (int i = 0; i <= n; ++i) {
    DefRec d = MakeEntry(static_cast<std::int16_t>(i + kFirstColour), i < n ? BodyName(i) : "centro de gravedad");
    // The bodies' angles come from 0.7..1.2, 2.7..3.2 and 4.7..5.2. The fourth draw, for the
    // centre, yields block values that ComputeCentreOfMass replaces below.
    const long double t = randomLd(0.7L + 2 * i, 1.2L + 2 * i);
    const LdPoint3 p{kRadius * std::cos(t), kRadius * std::sin(t), 0};
    const LdPoint3 v{-kSpeed * std::sin(t), kSpeed * std::cos(t), 0};
    d.at = p;
    Entry(r, kStartPos + i) = p;
    Entry(r, kPos + i) = p;
    Entry(r, kStartVel + i) = v;
    Entry(r, kVel + i) = v;
    d.text[0] = format(v.x);
    d.text[1] = format(v.y);
    d.text[2] = "0.0";
    Entry(r, kMass + i).x = 1;
    r.defList.push_back(std::move(d));
  }
  ComputeMassFractions(r);
  ComputeCentreOfMass(r, kStartPos);
}

// Masses 1, 1 and 2 give fractions 0.25, 0.25 and 0.5 in y, and entry n gets the total 4 in x. A
// zero total gives zero fractions instead of a division by zero.
void ComputeMassFractions(ExmpRec& r) {
  const int n = N(r);
  long double total = 0;
  for (int i = 0; i < n; ++i) total += Entry(r, kMass + i).x;
  for (int i = 0; i < n; ++i) Entry(r, kMass + i).y = total != 0 ? Entry(r, kMass + i).x / total : 0;
  Entry(r, kMass + n).x = total;
}

// The velocity group is read one group after the position group, so base must be kPos (0,
// velocities at 12) or kStartPos (60, velocities at 72). The fractions must be current: after a
// mass change ComputeMassFractions has to run first.
void ComputeCentreOfMass(ExmpRec& r, int base) {
  const int n = N(r);
  LdPoint3 c{0, 0, 0}, w{0, 0, 0};
  for (int i = 0; i < n; ++i) {
    const long double f = Entry(r, kMass + i).y;
    c = Add(c, Scale(f, Entry(r, base + i)));
    w = Add(w, Scale(f, Entry(r, base + kGroup + i)));
  }
  Entry(r, base + n) = c;
  Entry(r, base + kGroup + n) = w;
}

// With the centre as origin, entry n must already be up to date, so ComputeCentreOfMass goes
// first. The subtraction leaves kPos absolute, and the choice of origin does not affect the
// integration.
void MakePositionsRelative(ExmpRec& r) {
  const OrbitalFields system(r);
  const int n = system.BodyCount();
  const LdPoint3 o = system.Relative() != 0 ? Entry(r, kPos + system.OriginIndex()) : LdPoint3{0, 0, 0};
  for (int i = 0; i < n; ++i) {
    const LdPoint3 q = Sub(Entry(r, kPos + i), o);
    Entry(r, kShown + i) = q;
    Entry(r, kFirstPixel + i) = q;
  }
}

std::int16_t ComputePairFactors(ExmpRec& r) {
  const int n = N(r);
  const long double gravity = OrbitalFields(r).Gravity();
  std::int16_t code = 0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      if (j == i) continue;
      const LdPoint3 d = Sub(Entry(r, kPos + j), Entry(r, kPos + i));
      const long double dist = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
      // Tested before the division by the cubed distance, which would blow up for bodies almost in
      // one place. The other pairs are still computed and the code is returned at the end.
      if (dist < kMinDistance) {
        code = kCloseApproach;
        continue;
      }
      // Rows are filled upwards, so for j < i the mirrored factor was already handled in row j of
      // this pass. K = 1 at distance 2 gives 1 / 8 = 0.125 for both directions.
      Factor(r, i, j) = j > i ? gravity / (dist * dist * dist) : Factor(r, j, i);
    }
  return code;
}

// Uses the velocities from before UpdateVelocities. Swapping the two calls in Substep would move
// the bodies with the new velocities, which is a different integration scheme with different
// orbits.
void ComputeDisplacements(ExmpRec& r) {
  const long double step = OrbitalFields(r).Step();
  for (int i = 0, n = N(r); i < n; ++i) Entry(r, kDisp + i) = Scale(step, Entry(r, kVel + i));
}

void UpdateVelocities(ExmpRec& r) {
  const int n = N(r);
  const long double step = OrbitalFields(r).Step();
  for (int i = 0; i < n; ++i) {
    LdPoint3 a{0, 0, 0};
    for (int j = 0; j < n; ++j) {
      if (j == i) continue;
      // The difference is not normalised because the factor already holds the cubed distance: mass
      // 1, factor 0.125 and distance 2 give an acceleration of 0.25, which is 1 / 2^2.
      a = Add(a, Scale(Entry(r, kMass + j).x * Factor(r, i, j), Sub(Entry(r, kPos + j), Entry(r, kPos + i))));
    }
    Entry(r, kVel + i) = Add(Entry(r, kVel + i), Scale(step, a));
  }
}

void AdvancePositions(ExmpRec& r, bool lastSubstep) {
  for (int i = 0; i < N(r); ++i) Entry(r, kPos + i) = Add(Entry(r, kPos + i), Entry(r, kDisp + i));
  ComputeCentreOfMass(r, kPos);
  // Displayed positions are made once per outer step, as the substeps in between are not shown.
  if (lastSubstep) MakePositionsRelative(r);
}

std::int16_t Substep(ExmpRec& r, bool lastSubstep) {
  const std::int16_t code = ComputePairFactors(r);
  ComputeDisplacements(r);
  UpdateVelocities(r);
  AdvancePositions(r, lastSubstep);
  return code;
}

bool ScaleSystem(ExmpRec& r) {
  // Must precede IsValid, which rejects a record whose buffers are too small.
  EnsureBuffers(r);
  if (!IsValid(r)) return false;
  const int n = N(r);
  for (int i = 0; i <= n; ++i) {
    DefRec& d = r.defList[static_cast<std::size_t>(i)];
    Entry(r, kStartPos + i) = d.at;
    Entry(r, kMass + i).x = Mass(d);
    LdPoint3 v{0, 0, 0};
    if (d.hasTexts) {
      v.x = std::strtold(d.text[0].c_str(), nullptr);
      v.y = std::strtold(d.text[1].c_str(), nullptr);
      v.z = std::strtold(d.text[2].c_str(), nullptr);
    }
    Entry(r, kStartVel + i) = v;
  }
  // Replaces the total and the centre's start values that the loop took from the last list entry,
  // so the centre always follows from the bodies.
  ComputeMassFractions(r);
  ComputeCentreOfMass(r, kStartPos);
  return true;
}

void StoreBodies(ExmpRec& r, const std::function<std::string(long double)>& format) {
  if (!IsValid(r)) return;
  for (int i = 0; i <= N(r); ++i) {
    DefRec& d = r.defList[static_cast<std::size_t>(i)];
    if (!d.hasTexts) d.AllocStrings();
    d.at = Entry(r, kStartPos + i);
    Mass(d) = Entry(r, kMass + i).x;
    const LdPoint3 v = Entry(r, kStartVel + i);
    d.text[0] = format(v.x);
    d.text[1] = format(v.y);
    d.text[2] = format(v.z);
  }
}

// The new body takes over the centre's index, and with it the values in the centre's block
// entries, while the centre moves up by one. With n = 3, entry 3 becomes "cuerpo 3" and the centre
// is entry 4.
bool AddBody(ExmpRec& r) {
  const int n = N(r);
  if (!IsValid(r) || n + 1 > kMaxBodies) return false;
  const DefRec& last = r.defList.back();
  // The centre's name is copied before the old entry is renamed, and the reference into the list
  // is used up before push_back may move the storage.
  DefRec centre = MakeEntry(static_cast<std::int16_t>(last.pen.a), last.text[3]);
  centre.pen = last.pen;
  r.defList.back().text[3] = BodyName(n);
  r.defList.push_back(std::move(centre));
  for (const int g : {kPos, kVel, kStartPos, kStartVel}) Entry(r, g + n + 1) = {0, 0, 0};
  Entry(r, kMass + n + 1) = {1, 0, 0};
  OrbitalFields(r).BodyCount() = static_cast<std::int16_t>(n + 1);
  return true;
}

bool DeleteBody(ExmpRec& r, int i) {
  const int n = N(r);
  if (!IsValid(r) || n <= kMinBodies || i < 0 || i >= n) return false;
  r.defList.erase(r.defList.begin() + i);
  // Every group is indexed by entry: the later bodies and the centre move
  // down one place with their list entries.
  for (int g = 0; g < kBlockEntries; g += kGroup)
    for (int e = i; e < n; ++e) Entry(r, g + e) = Entry(r, g + e + 1);
  const OrbitalFields system(r);
  system.BodyCount() = static_cast<std::int16_t>(n - 1);
  system.Relative() = 0;
  // The centre's index is now n - 1. Deleting from four bodies with origin 4 sets the origin to 3,
  // again the centre.
  if (system.OriginIndex() > n - 1) system.OriginIndex() = static_cast<std::int16_t>(n - 1);
  return true;
}

std::uint16_t Run(ExmpRec& r, const RunHooks& hooks, std::vector<LdPoint2>* track, int j) {
  if (!IsValid(r)) return 0;
  const OrbitalFields system(r);
  const std::int64_t steps = RoundToInt(system.Positions());
  const std::int64_t substeps = RoundToInt(system.Calculations());
  const int n = N(r);
  for (int i = 0; i < n; ++i) {
    Entry(r, kPos + i) = Entry(r, kStartPos + i);
    Entry(r, kVel + i) = Entry(r, kStartVel + i);
  }
  // The centre as it is at the start, so a relative run is replayed exactly.
  ComputeCentreOfMass(r, kPos);
  MakePositionsRelative(r);
  if (hooks.start) hooks.start();
  // Points beyond the end of the track are dropped, so a full track of s steps needs s + 1 places.
  const auto put = [&](std::int64_t k) {
    if (track == nullptr || k < 0 || static_cast<std::size_t>(k) >= track->size()) return;
    const LdPoint3& q = Entry(r, kShown + j);
    (*track)[static_cast<std::size_t>(k)] = {q.x, q.y};
  };
  put(0);
  std::int64_t done = 0;
  std::uint16_t key = 0;
  bool stop = false;
  while (key != kKeyStop && done < steps && !stop) {
    // A stop within a step leaves it uncounted (and the stop waiting for
    // the key poll around the run), so that the steps kept replay alike.
    bool halted = false;
    for (std::int64_t k = 1; k <= substeps && key == 0 && !halted; ++k) {
      key = static_cast<std::uint16_t>(Substep(r, k == substeps));
      // The stop is not asked after the last substep, since the step is then complete and the key
      // poll follows.
      halted = k < substeps && hooks.stop && hooks.stop();
    }
    if (halted) {
      key = kKeyStop;
      break;
    }
    ++done;
    bool inside = true;
    if (track != nullptr)
      put(done);
    else if (hooks.step)
      inside = hooks.step();
    // A track leaves inside true, so the window limit ends a run only when the step hook reports a
    // body outside.
    if (system.WindowLimit() != 0 && !inside) stop = true;
    key = hooks.key ? hooks.key() : 0;
  }
  system.Positions() = static_cast<long double>(done);
  return key;
}

std::int64_t ExportSteps(ExmpRec& r) {
  const std::int64_t steps = RoundToInt(OrbitalFields(r).Positions());
  if (steps < 0 || steps > kMaxExportSteps) return -1;
  return steps;
}

}  // namespace orbit
