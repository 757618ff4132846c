// The orbital system: the Euler steps, the close approach, the replay of a
// stopped run, loading and storing the body list, adding and deleting.
#include <gtest/gtest.h>

#include <cmath>

#include "math/Random.h"
#include "plot2d/OrbitSystem.h"

namespace {

using namespace orbit;

// std::to_string gives six decimals, so a number that passes through this text can change by up to
// about 5e-7.
std::string Plain(long double v) { return std::to_string(static_cast<double>(v)); }

// n bodies of mass 1 at the given start points, at rest, K = 1, h = 0.01.
ExmpRec System(std::initializer_list<LdPoint3> starts) {
  ExmpRec r;
  r.Init(kKind, 4, 20);
  EnsureBuffers(r);
  const int n = static_cast<int>(starts.size());
  OrbitalFields(r).BodyCount() = static_cast<std::int16_t>(n);
  // Index n is the centre of gravity's entry, one past the last body.
  OrbitalFields(r).OriginIndex() = static_cast<std::int16_t>(n);
  OrbitalFields(r).Gravity() = 1;
  OrbitalFields(r).Interval() = 0.01L;
  OrbitalFields(r).Calculations() = 1;
  OrbitalFields(r).Step() = 0.01L;
  OrbitalFields(r).Positions() = 10;
  OrbitalFields(r).WindowLimit() = 0;
  int i = 0;
  for (const LdPoint3& p : starts) {
    DefRec d = MakeEntry(static_cast<std::int16_t>(i + 4), BodyName(i));
    d.at = p;
    r.defList.push_back(std::move(d));
    ++i;
  }
  // The list holds one entry more than there are bodies, with the centre last; ScaleSystem refuses
  // any other size.
  r.defList.push_back(MakeEntry(static_cast<std::int16_t>(n + 4), "centro de gravedad"));
  EXPECT_TRUE(ScaleSystem(r));
  // Sets the running state to the start state, so that a test can call the single steps without
  // going through Run.
  for (int k = 0; k < n; ++k) {
    Entry(r, kPos + k) = Entry(r, kStartPos + k);
    Entry(r, kVel + k) = Entry(r, kStartVel + k);
  }
  return r;
}

TEST(OrbitSteps, TwoBodiesFollowExplicitEuler) {
  ExmpRec r = System({{-1, 0, 0}, {1, 0, 0}});
  EXPECT_EQ(Substep(r, true), 0);
  // The bodies are 2 apart, so the pull is 1/4 and one step of 0.01 adds 0.0025 to the velocity.
  EXPECT_NEAR(Entry(r, kVel + 0).x, 0.0025L, 1e-15L);
  EXPECT_EQ(Entry(r, kVel + 0).y, 0);
  EXPECT_EQ(Entry(r, kPos + 0).x, -1);  // the new position uses the old velocity
  EXPECT_EQ(Entry(r, kPos + 1).x, 1);
  Substep(r, true);
  // The second step moves the body by the velocity from the first: -1 + 0.0025 * 0.01 = -0.999975.
  EXPECT_NEAR(Entry(r, kPos + 0).x, -0.999975L, 1e-15L);
  for (int k = 0; k < 50; ++k) Substep(r, true);
  // Exact equality holds because both bodies go through the same operations with opposite signs,
  // so they round alike.
  EXPECT_EQ(Entry(r, kPos + 0).x, -Entry(r, kPos + 1).x);  // symmetric start stays symmetric
  EXPECT_NEAR(Entry(r, kPos + 2).x, 0, 1e-15L);            // the centre of gravity stays put
}

TEST(OrbitSteps, CoincidentBodiesFeelNoForceBetweenThem) {
  ExmpRec r = System({{0, 0, 0}, {0, 0, 0}, {3, 0, 0}});
  // The three stages run by hand in the order they depend on each other. The coincident pair has
  // no usable distance, so it is reported and must add no force, while the pairs at distance 3
  // still count.
  EXPECT_EQ(ComputePairFactors(r), kCloseApproach);
  ComputeDisplacements(r);
  UpdateVelocities(r);
  // bodies 0 and 1 are pulled only by body 2; body 2 by both
  EXPECT_NEAR(Entry(r, kVel + 0).x, 0.01L / 9, 1e-15L);
  EXPECT_NEAR(Entry(r, kVel + 2).x, -0.02L / 9, 1e-15L);
}

TEST(OrbitRun, StoppedRunStoresItsStepsAndReplaysExactly) {
  ExmpRec r = System({{-1, 0, 0}, {1, 0, 0}, {0, 2, 0}});
  OrbitalFields(r).Positions() = kManySteps;
  OrbitalFields(r).Calculations() = 5;
  std::vector<LdPoint3> first, second;
  int polls = 0;
  RunHooks hooks;
  hooks.step = [&] {
    first.push_back(Entry(r, kShown + 2));
    return true;
  };
  // The 37th poll returns the stop key and the run then stores 37 positions, so keys are polled
  // once per position and not once for each of the 5 calculations within it.
  hooks.key = [&]() -> std::uint16_t { return ++polls == 37 ? kKeyStop : 0; };
  EXPECT_EQ(orbit::Run(r, hooks), kKeyStop);
  EXPECT_EQ(OrbitalFields(r).Positions(), 37);
  hooks.step = [&] {
    second.push_back(Entry(r, kShown + 2));
    return true;
  };
  hooks.key = [] { return std::uint16_t{0}; };
  // The second run must begin again from the start values, not from where the first stopped;
  // otherwise the recorded points could not match exactly.
  EXPECT_EQ(orbit::Run(r, hooks), 0);
  ASSERT_EQ(second.size(), first.size());
  for (std::size_t k = 0; k < first.size(); ++k) {
    EXPECT_EQ(second[k].x, first[k].x);
    EXPECT_EQ(second[k].y, first[k].y);
  }
}

TEST(OrbitRun, WindowLimitEndsTheRunAndATrackFollowsOneBody) {
  ExmpRec r = System({{-1, 0, 0}, {1, 0, 0}});
  OrbitalFields(r).WindowLimit() = 1;
  int steps = 0;
  RunHooks hooks;
  // With the window limit on, a false from the step hook ends the run. The fourth call returns it,
  // and that step still counts, so 4 is stored.
  hooks.step = [&] { return ++steps < 4; };
  orbit::Run(r, hooks);
  EXPECT_EQ(OrbitalFields(r).Positions(), 4);
  OrbitalFields(r).Positions() = 6;
  std::vector<LdPoint2> track(16);
  // The track takes the start point and then one point per position: 7 entries for 6 positions.
  // Entry 7 keeps the zero the vector was filled with.
  orbit::Run(r, {}, &track, 1);
  EXPECT_EQ(track[0].x, 1);
  EXPECT_LT(track[6].x, 1);
  EXPECT_EQ(track[7].x, 0);
}

TEST(OrbitRun, RelativeModeKeepsTheOriginBodyAtZero) {
  ExmpRec r = System({{-1, 0, 0}, {1, 0, 0}, {0, 2, 0}});
  OrbitalFields(r).Relative() = 1;
  OrbitalFields(r).OriginIndex() = 1;
  RunHooks hooks;
  hooks.step = [&] {
    EXPECT_EQ(Entry(r, kShown + 1).x, 0);
    EXPECT_EQ(Entry(r, kShown + 1).y, 0);
    return true;
  };
  orbit::Run(r, hooks);
}

TEST(OrbitSystem, RandomSystemHasThreeBodiesOnTheCircle) {
  SeedRandom(1);
  ExmpRec r;
  r.Init(kKind, 4, 20);
  MakeRandomSystem(r, RandomLd, Plain);
  ASSERT_TRUE(IsValid(r));
  EXPECT_EQ(OrbitalFields(r).BodyCount(), 3);
  ASSERT_EQ(r.defList.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    const LdPoint3 p = Entry(r, kStartPos + i);
    const LdPoint3 v = Entry(r, kStartVel + i);
    EXPECT_NEAR(std::hypot(p.x, p.y), 2.4L, 1e-12L);
    EXPECT_NEAR(std::hypot(v.x, v.y), 0.3L, 1e-12L);
    // A zero dot product puts the velocity at a right angle to the radius, and the positive cross
    // product below fixes its sense.
    EXPECT_NEAR(p.x * v.x + p.y * v.y, 0, 1e-12L);
    EXPECT_GT(p.x * v.y - p.y * v.x, 0);  // counter-clockwise
    EXPECT_EQ(r.defList[static_cast<std::size_t>(i)].text[3], "cuerpo " + std::to_string(i));
  }
  EXPECT_EQ(r.defList[3].text[3], "centro de gravedad");
}

TEST(OrbitSystem, StoredBodiesLoadBackTheSameSystem) {
  SeedRandom(9);
  ExmpRec r;
  r.Init(kKind, 4, 20);
  MakeRandomSystem(r, RandomLd, [](long double v) { return std::to_string(static_cast<double>(v)); });
  // Changes the mass in the buffer only, so it survives the reload only if StoreBodies writes it
  // into the list.
  Entry(r, kMass + 1).x = 2.5L;
  StoreBodies(r, Plain);
  ExmpRec loaded;
  loaded.InitCopy(r, false);
  // The list is handed over separately and the buffers are then rebuilt from it by ScaleSystem, so
  // the comparison tests what the list holds.
  loaded.defList = r.defList;
  EnsureBuffers(loaded);
  ASSERT_TRUE(ScaleSystem(loaded));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Entry(loaded, kStartPos + i).x, Entry(r, kStartPos + i).x);
    // Velocities get a tolerance of 1e-6, in line with the six decimals of Plain, while positions
    // have to match exactly.
    EXPECT_NEAR(Entry(loaded, kStartVel + i).y, Entry(r, kStartVel + i).y, 1e-6L);
  }
  EXPECT_EQ(Entry(loaded, kMass + 1).x, 2.5L);
  // The centre's entry carries the total mass: 1 + 2.5 + 1 = 4.5.
  EXPECT_EQ(Entry(loaded, kMass + 3).x, 4.5L);
}

TEST(OrbitSystem, ImpossibleBodyCountsAreRefused) {
  const struct {
    int count;
    int listSize;
  } cases[] = {{1, 2}, {12, 13}, {-3, 0}, {3, 3}, {3, 7}, {200, 201}};
  for (const auto& c : cases) {
    ExmpRec r = System({{-1, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    OrbitalFields(r).BodyCount() = static_cast<std::int16_t>(c.count);
    r.defList.resize(static_cast<std::size_t>(c.listSize), MakeEntry(4, "x"));
    EXPECT_FALSE(ScaleSystem(r)) << c.count << " " << c.listSize;
    EXPECT_EQ(orbit::Run(r, {}), 0);
  }
}

TEST(OrbitSystem, DeletingABodyKeepsTheOthersWhole) {
  ExmpRec r = System({{-1, 0, 0}, {1, 0, 0}, {0, 2, 0}});
  Entry(r, kMass + 0).x = 3;
  Entry(r, kMass + 2).x = 5;
  Entry(r, kStartVel + 2) = {0.5L, 0, 0};
  // Removing the middle body moves body 2 down to index 1. Its mass, start position and velocity
  // have to move with it, and it keeps its old name.
  ASSERT_TRUE(DeleteBody(r, 1));
  EXPECT_EQ(OrbitalFields(r).BodyCount(), 2);
  EXPECT_EQ(r.defList[1].text[3], "cuerpo 2");
  EXPECT_EQ(Entry(r, kStartPos + 0).x, -1);
  EXPECT_EQ(Entry(r, kStartPos + 1).y, 2);
  EXPECT_EQ(Entry(r, kStartVel + 1).x, 0.5L);
  EXPECT_EQ(Entry(r, kMass + 0).x, 3);
  EXPECT_EQ(Entry(r, kMass + 1).x, 5);
  // two bodies stay; the centre entry can't be deleted
  EXPECT_FALSE(DeleteBody(r, 0));
  // A fresh system with three bodies, so that the refusal comes from index 3, the centre, and not
  // from the minimum of two.
  ExmpRec s = System({{-1, 0, 0}, {1, 0, 0}, {0, 2, 0}});
  EXPECT_FALSE(DeleteBody(s, 3));
}

TEST(OrbitSystem, AddingBodiesStopsAtEleven) {
  ExmpRec r = System({{-1, 0, 0}, {1, 0, 0}});
  // Adds until AddBody refuses; from 2 bodies that is nine additions. The centre must still be
  // last afterwards, so new bodies go in before it.
  while (AddBody(r)) {
  }
  EXPECT_EQ(OrbitalFields(r).BodyCount(), kMaxBodies);
  EXPECT_EQ(r.defList.back().text[3], "centro de gravedad");
  EXPECT_EQ(r.defList[10].text[3], "cuerpo 10");
  EXPECT_TRUE(IsValid(r));
}

TEST(OrbitExport, TooLongAnExportIsRefused) {
  ExmpRec r = System({{-1, 0, 0}, {1, 0, 0}});
  OrbitalFields(r).Positions() = kManySteps;
  // A refused export returns -1, while an accepted one returns its number of steps.
  EXPECT_EQ(ExportSteps(r), -1);
  OrbitalFields(r).Positions() = 500;
  EXPECT_EQ(ExportSteps(r), 500);
}

}  // namespace
