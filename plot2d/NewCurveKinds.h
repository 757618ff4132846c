// The "&Ecua" commands of the 2D curve window: for each command the kind of
// the new example, how it is made, its interval, its default formula texts,
// what is set on the record before its equation dialog (EquationTemplate)
// opens, and whether a mapping's domain window offers it too.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "math/ExmpRec.h"
#include "math/Geometry.h"

// Command ids of the "&Ecua" menu: one range, kCmExplicit..kCmSegmentRT, of
// the 2D window's command table, every one a row of the table below (906,
// 907 and 915 are free).
inline constexpr int kCmExplicit = 901;
inline constexpr int kCmPolar = 902;
inline constexpr int kCmParametric = 903;
inline constexpr int kCmImplicit = 904;
inline constexpr int kCmSegmentXY = 905;
inline constexpr int kCmLine = 908;
inline constexpr int kCmPointXY = 909;
inline constexpr int kCmOdeDyDt = 910;
inline constexpr int kCmOdeDyDx = 911;
inline constexpr int kCmRecursion = 912;
inline constexpr int kCmLagrangePoly = 913;
inline constexpr int kCmPointRT = 914;
inline constexpr int kCmSegmentRT = 916;

struct NewCurveKind {
  enum class Interval { View, Unit, FullTurn };  // the view's x range, [0, 1], [0, 2 pi]
  // What the command writes on the record before its dialog.
  enum class Setup { None, Implicit, SegmentXY, SegmentRT, Recursion };
  // How the record is made: appended and given to its equation dialog, by
  // the point dialog in (x, y) or (r, t), or through the points the user
  // places for a polynomial.
  enum class Road { Equation, PointXY, PointRT, Polynomial };

  int command;
  std::uint16_t kind;
  Interval interval;
  std::array<const char*, 5> texts;  // formula texts 0..4 (the description is 4)
  Setup setup;
  Road road = Road::Equation;
  // The "&Ecua" menu of a mapping's domain window (DOM2MENU, both planes)
  // offers it too; PLOT2MENU (the 2D, planets and dependent 2D windows')
  // offers every command of the table.
  bool mappingDomain = false;
};

// The commands of the table, in menu order.
std::span<const NewCurveKind> NewCurveKinds();
// The entry of a command; null for another id.
const NewCurveKind* FindNewCurveKind(int command);
// The interval of a new example of entry k in a view spanning [xmin, xmax].
LdPoint2 NewCurveInterval(const NewCurveKind& k, long double xmin, long double xmax);
// The recursion's first text in complex mode.
inline constexpr char kComplexRecursionText[] = "(0.9+0.1i)z";
// Writes what entry k sets before the dialog; complexMode is the window's.
void PrepareNewCurve(const NewCurveKind& k, ExmpRec& r, bool complexMode);
