// The window's stop as a loop that runs many evaluations between its key
// polls asks it (a trace, a sight line, a seed search, a sequence): every
// so many turns it asks the hook the evaluator asks (TFuncWin::
// StopRequested), so that a waiting 'S', or a test's stop, ends the loop
// within a moment at the cost of a count per turn. The stop is left waiting
// for the key poll of the work around the loop. Once seen, it stays seen.
#pragma once

#include "plot/TFuncWin.h"

class StopPoll {
 public:
  // A trace step or a sight-line check costs a few evaluations: a few
  // dozen of them take well under a millisecond.
  static constexpr int kTurns = 64;

  explicit StopPoll(TFuncWin& window, int turns = kTurns) : window_(window), turns_(turns) {}

  // Counts one turn; true when a stop was seen, now or before.
  bool Stopped() {
    if (stopped_) return true;
    if (++count_ < turns_) return false;
    count_ = 0;
    stopped_ = window_.StopRequested();
    return stopped_;
  }
  // Whether a stop was seen, without counting a turn.
  bool Seen() const { return stopped_; }

 private:
  TFuncWin& window_;
  int turns_;
  int count_ = 0;
  bool stopped_ = false;
};
