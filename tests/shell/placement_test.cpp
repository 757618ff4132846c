// Placements read from files: the check that keeps or replaces them (the
// launcher, an opened document) and the clamp that bounds them (settings
// files, reloaded documents), both safe for values near the int32 limits.
#include <gtest/gtest.h>

#include <ostream>

#include "shell/WinPlacementRec.h"

namespace {

std::ostream& operator<<(std::ostream& os, const WinPlacementRec& p) {
  return os << "(" << p.x << ", " << p.y << ", " << p.width << " x " << p.height << (p.zoomed ? ", zoomed)" : ")");
}

constexpr int kScreenW = 1280;
constexpr int kScreenH = 900;
constexpr int kMax = 2147483647;
constexpr int kMin = -kMax - 1;

struct FitCase {
  WinPlacementRec placement;
  bool fits;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.placement << (c.fits ? " fits" : " does not fit"); }

class PlacementFitTable : public ::testing::TestWithParam<FitCase> {};

TEST_P(PlacementFitTable, ChecksAgainstTheScreen) {
  EXPECT_EQ(PlacementFits(GetParam().placement, kScreenW, kScreenH), GetParam().fits);
}

INSTANTIATE_TEST_SUITE_P(Placements, PlacementFitTable,
                         ::testing::Values(FitCase{{100, 20, 200, 120, 0}, true}, FitCase{{0, 0, 120, 72, 0}, true},
                                           FitCase{{0, 0, 119, 72, 0}, false}, FitCase{{0, 0, 120, 71, 0}, false},
                                           FitCase{{-1, 0, 200, 120, 0}, false}, FitCase{{0, -1, 200, 120, 0}, false},
                                           FitCase{{1080, 780, 200, 120, 0}, true},
                                           FitCase{{1081, 0, 200, 120, 0}, false},
                                           FitCase{{0, 781, 200, 120, 0}, false},
                                           // Sums that overflow 32 bits do not wrap into the screen.
                                           FitCase{{kMax, 0, kMax, 120, 0}, false},
                                           FitCase{{0, 2147483000, 200, 2147483000, 0}, false},
                                           FitCase{{2147483000, 0, 1000, 120, 0}, false}));

struct ClampCase {
  WinPlacementRec placement;
  WinPlacementRec clamped;
};

void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.placement << " -> " << c.clamped; }

class PlacementClampTable : public ::testing::TestWithParam<ClampCase> {};

TEST_P(PlacementClampTable, BoundsToTheScreenAndTheMinimum) {
  const WinPlacementRec got = ClampPlacement(GetParam().placement, kScreenW, kScreenH);
  EXPECT_EQ(got, GetParam().clamped);
  EXPECT_TRUE(PlacementFits(got, kScreenW, kScreenH));
}

INSTANTIATE_TEST_SUITE_P(Placements, PlacementClampTable,
                         ::testing::Values(
                             // One that fits is kept, the zoomed byte too.
                             ClampCase{{100, 20, 640, 480, 1}, {100, 20, 640, 480, 1}},
                             ClampCase{{1080, 780, 200, 120, 0}, {1080, 780, 200, 120, 0}},
                             // Huge sizes become the screen.
                             ClampCase{{30, 40, 640, 2000000, 0}, {30, 0, 640, kScreenH, 0}},
                             ClampCase{{0, 0, kMax, kMax, 1}, {0, 0, kScreenW, kScreenH, 1}},
                             // Tiny or negative sizes become the minimum.
                             ClampCase{{10, 10, 0, -5, 0}, {10, 10, 120, 72, 0}},
                             ClampCase{{10, 10, kMin, kMin, 0}, {10, 10, 120, 72, 0}},
                             // Corners off the screen come back onto it, the size kept.
                             ClampCase{{-300, -20, 400, 300, 0}, {0, 0, 400, 300, 0}},
                             ClampCase{{2147483000, 2147483000, 1000, 1000, 0}, {280, 0, 1000, 900, 0}},
                             ClampCase{{kMin, kMax, 200, 120, 0}, {0, 780, 200, 120, 0}}));

TEST(PlacementClamp, TheMinimumWinsOnAScreenSmallerThanIt) {
  EXPECT_EQ(ClampPlacement(WinPlacementRec{50, 50, 500, 500, 0}, 100, 60), (WinPlacementRec{0, 0, 120, 72, 0}));
}

}  // namespace
