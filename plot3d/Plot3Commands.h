// Command ids of the 3D windows' menu "PLOT3MENU" and the rules that enable
// their items. A rule looks only at the inventory and the open dialogs; the
// window greys an item whose command it has no handler for as well.
#pragma once

#include "shell/MouseMode.h"

namespace cm3 {

// "&Ecua": new examples by kind.
inline constexpr int kNewExplicit = 1001;     // 301
inline constexpr int kNewCylindrical = 1002;  // 302
inline constexpr int kNewParametric = 1003;   // 303
inline constexpr int kNewCurve = 1004;        // 304
inline constexpr int kNewImplicit = 1005;     // 305
inline constexpr int kNewTube = 1006;         // 306
inline constexpr int kNewSegment = 1008;      // 308
inline constexpr int kNewPoint = 1009;        // 309, (x, y, z)
inline constexpr int kNewOde = 1010;          // 310
inline constexpr int kNewRecursion = 1012;    // 312
inline constexpr int kNewPointCylindrical = 1013;
inline constexpr int kNewPointSpherical = 1014;
inline constexpr int kNewPlane = 1015;      // 315
inline constexpr int kNewSpherical = 1016;  // 316
inline constexpr int kMeridian = 795;
inline constexpr int kDrawAllFast = 826;
inline constexpr int kDrawAllSlow = 827;

// Tools.
inline constexpr int kCurveSurface = 710;
inline constexpr int kSurfaceSurface = 787;
inline constexpr int kTraceCurves = 708;
inline constexpr int kSlicer = 766;
inline constexpr int kIntegrate = 774;
inline constexpr int kSurfaceArea = 836;
inline constexpr int kSurfaceIntegral = 833;
inline constexpr int kStereogram = 783;
inline constexpr int kAxisLength = 830;

// View.
inline constexpr int kTrajectoryMode = MouseModeCommand(MouseMode::Trajectories);
inline constexpr int kShowLabels = 116;
inline constexpr int kAxisOption = 118;
inline constexpr int kCube = 700;
inline constexpr int kFillWindow = 764;
inline constexpr int kBox = 773;
inline constexpr int kCoords = 775;
inline constexpr int kHideSegments = 776;
inline constexpr int kAvoidParametrics = 788;
inline constexpr int kDotted = 794;
inline constexpr int kBoxScreenWidth = 807;
inline constexpr int kBoxPrinterWidth = 808;
inline constexpr int kSpin = 725;
inline constexpr int kSpinFrames = 748;
inline constexpr int kObserverCoords = 981;
inline constexpr int kObserverNearer = 982;
inline constexpr int kObserverFarther = 983;
inline constexpr int kRotateRight = 984;
inline constexpr int kRotateLeft = 985;
inline constexpr int kObserverInfinity = 986;
inline constexpr int kRotateUp = 987;
inline constexpr int kRotateDown = 988;
inline constexpr int kObserverAngle = 989;
inline constexpr int kIsometric = 990;
inline constexpr int kRotationMode = 991;
inline constexpr int kLineOfSight = 759;
inline constexpr int kPlanarity = 763;

// Windows.
inline constexpr int kDependentWindow = 874;
inline constexpr int kCloseDependent = 357;

}  // namespace cm3

class TPlotRWin;

// Whether the enabling rule of command `id` lets its item be used in window
// `w` (true for a command without a rule).
bool Plot3CommandAllowed(const TPlotRWin& w, int id);
// Whether the command has a rule of its own.
bool HasPlot3Rule(int id);
