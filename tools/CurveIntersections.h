// The points where two curves meet, found one at a time. Every pair of
// supported kinds becomes a zero search in one variable on a difference
// expression (the method of the pair); two implicit curves are handled by
// walking the traced branches of the second one.
//
// Invariants: the step index is within 0..search::kSteps; the method's
// remainder by 8 is kept with it; a branch is current only while the
// second curve is implicit and traced.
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

  // The search goes on from the first step.
  void Rewind() { stepIndex_ = 0; }
  // No result is pending (a chosen record changed).
  void ClearResult() { resultCode_ = -1; }

  // The method of the last pair searched (MethodOf), kNoMethod for none.
  int Method() const { return method_; }
  // The code Show was last given, -1 before any.
  int ResultCode() const { return resultCode_; }
  // The last point found and the angle the curves meet at (radians, 0 to pi).
  long double X() const { return x_; }
  long double Y() const { return y_; }
  long double Angle() const { return angle_; }

 private:
  struct Pair;
  void SetInterval(const Pair& p);
  ExprPtr BuildDifference(const Pair& p) const;
  bool Refine(TPlotWin& w, const Pair& p, long double at);
  int FindOnBranches(TPlotWin& w, std::int16_t a, std::int16_t b);
  // Branch `index` of b becomes current, from its start point.
  void StartBranch(TPlotWin& w, std::int16_t b, int index);

  std::int16_t stepIndex_ = 0;
  int method_ = kNoMethod;
  int methodMod8_ = kNoMethod;
  std::int16_t variable_ = 24;
  long double lo_ = 0.0L;
  long double hi_ = 0.0L;
  long double step_ = 0.0L;
  // The x position of the vertical curve of the pair.
  long double position_ = 0.0L;
  int resultCode_ = -1;
  long double x_ = 0.0L;
  long double y_ = 0.0L;
  long double angle_ = 0.0L;
  long double parameter_ = 0.0L;
  // The current point on the traced branch of an implicit curve b.
  LdPoint3 traceState_{};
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
