// Commands of the plot windows' options layer and the mouse modes.
#pragma once

#include <cstdint>

// The mouse modes' menu commands run kCmMouseModeFirst..kCmMouseModeLast.
#include "shell/MouseMode.h"

inline constexpr int kCmSimultaneous = 627;
inline constexpr int kCmInventorySize = 628;
inline constexpr int kCmLibrary = 505;
inline constexpr int kCmUserFunctions = 506;
inline constexpr int kCmStroboscope = 727;
inline constexpr int kCmStroboscopeInterval = 728;
inline constexpr int kCmZeroVectorTolerance = 732;
inline constexpr int kCmClosedCurveTolerance = 733;
inline constexpr int kCmAbruptAngles = 734;
inline constexpr int kCmPointSize = 737;
inline constexpr int kCmLineOfSight = 759;
inline constexpr int kCmPlanarity = 763;
inline constexpr int kCmInfiniteSlopes = 790;
inline constexpr int kCmBlackGraph = 796;
inline constexpr int kCmFillInequalities = 811;
inline constexpr int kCmPrintedThickness = 814;
inline constexpr int kCmHomeEquations = 819;
inline constexpr int kCmDrawOpaque = 891;
inline constexpr int kCmDrawNoXor = 892;
inline constexpr int kCmDrawXor = 893;

// The 3D view flags' menu items, checked from the window's flags.
inline constexpr int kCmBox3 = 773;
inline constexpr int kCmDotted3 = 794;
inline constexpr int kCmShowLabels3 = 116;
inline constexpr int kCmCoords3 = 775;
inline constexpr int kCmHideSegments3 = 776;
inline constexpr int kCmFixLength3 = 830;
inline constexpr int kCmAvoidParametric3 = 788;
inline constexpr int kCmCube3 = 700;
