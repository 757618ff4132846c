// The zeros of a curve y = f(x) (an explicit curve, a segment or a line),
// found one at a time: each search starts at the step after the last zero
// and examines at most one full turn of the domain.
#pragma once

#include <cstdint>
#include <string>

class TPlotWin;

class ZeroSearch {
 public:
  // The search goes on from the domain's lower end.
  void Rewind() { stepIndex_ = 0; }
  // The last zero found, or what the last search left there.
  long double X() const { return x_; }

  // Searches record i of the window: search::kFound with the zero in x,
  // kNotFound, or kTooMany when the curve vanishes on a whole stretch.
  // Leaves the window's bisection tolerance at (b - a) 1e-16.
  int Find(TPlotWin& w, std::int16_t i);
  // The text of a result; a zero becomes a "corte-x" point of record i
  // (once: an equal point is not added again).
  std::string Show(TPlotWin& w, std::int16_t i, int code) const;

 private:
  // The first step the next search examines (0 to search::kSteps).
  std::int16_t stepIndex_ = 0;
  long double x_ = 0.0L;
};
