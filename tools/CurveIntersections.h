// The points where two curves meet, found one at a time. Every pair of
// supported kinds becomes a zero search in one variable on a difference
// expression (the method of the pair); two implicit curves are handled by
// walking the traced branches of the second one.
#pragma once

#include <cstdint>
#include <string>

#include "math/DefRec.h"
#include "math/ExprNode.h"
#include "math/Geometry.h"

class TPlotWin;
struct ExmpRec;

class IntersectionSearch {
 public:
  // Curve categories of the method table.
  static constexpr int kVertical = 0;    // a vertical segment or line
  static constexpr int kExplicit = 1;    // y as a function of x: 201, 205, 208
  static constexpr int kParametric = 2;  // 202, 203
  static constexpr int kImplicit = 3;    // 204
  static constexpr int kNoMethod = -1;
  static constexpr int kBothImplicit = 8;

  // The category of a record, -1 for a kind the search does not know.
  static int Category(const ExmpRec& r);
  // The method of curves a and b (rows a, columns b), -1 for an
  // unsupported pair or one record twice.
  static int MethodOf(int categoryA, int categoryB);
  static int ClassifyPair(const TPlotWin& w, std::int16_t a, std::int16_t b);

  // The first traced branch of b (an implicit curve) becomes current;
  // otherwise none.
  void SelectBranch(TPlotWin& w, std::int16_t b);
  // One search from the step index on: search::kFound with the point in
  // x, y and the angle, kNotFound or kTooMany.
  int Find(TPlotWin& w, std::int16_t a, std::int16_t b);
  // The text of a result (angle in degrees with the flag); a point becomes
  // an "intersección" point of both records.
  std::string Show(TPlotWin& w, std::int16_t a, std::int16_t b, int code, bool degrees);
  // After examples were moved or deleted the branch is taken again.
  void ForgetBranch() { branch_ = -1; }

  std::int16_t stepIndex = 0;
  int method = kNoMethod;
  int methodMod8 = kNoMethod;
  std::int16_t variable = 24;
  long double lo = 0.0L;
  long double hi = 0.0L;
  long double step = 0.0L;
  // The x position of the vertical curve of the pair.
  long double position = 0.0L;
  int resultCode = -1;
  long double x = 0.0L;
  long double y = 0.0L;
  long double angle = 0.0L;  // radians, 0 to pi
  long double parameter = 0.0L;
  // The current point on the traced branch of an implicit curve b.
  LdPoint3 traceState{};

 private:
  struct Pair;
  void SetInterval(const Pair& p);
  ExprPtr BuildDifference(const Pair& p) const;
  bool Refine(TPlotWin& w, const Pair& p, long double at);
  int FindOnBranches(TPlotWin& w, std::int16_t a, std::int16_t b);
  // Branch `index` of b becomes current, from its start point.
  void StartBranch(TPlotWin& w, std::int16_t b, int index);

  // Index of the current branch in b's start-point list, -1 none.
  int branch_ = -1;
};

// One step of the crossing search of a traced curve with an implicit curve:
// traces record r one step (s.tTo) from s, and when g's F changes sign over
// the step, halves it until F vanishes there; s then holds the crossing.
// 0 found, 104 no sign change, -1 the start is on g (found by the step
// before, so not again), 1 an evaluation failed. s's step is given back;
// q is the step's end.
std::int16_t IntersectImplicitStep(TPlotWin& w, std::int16_t r, DefRec& s, std::int16_t g, LdPoint3& q);
