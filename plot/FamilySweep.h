// The family sweep of an example: with its family flag set, one record
// stands for |count| + 1 members, its family variable running from the
// first value to the last in equal steps. A negative count animates. The
// sweep leaves the variable one step past the last member. Each member is
// a whole drawing: between members the window's stop is asked (the hook
// its evaluations ask), and a stop ends the family with the member drawn.
#pragma once

#include <cstdlib>

#include "math/ExmpRec.h"
#include "math/TInterpreter.h"

class FamilySweep {
 public:
  FamilySweep(TInterpreter& in, const ExmpRec& r) : in_(in), r_(r) {
    if (r.sweepOn == 0) return;
    last_ = std::abs(static_cast<int>(r.sweepSteps));
    in.SetVariable(r.sweepSlot, r.sweepFrom);
    if (last_ > 0) step_ = (r.sweepTo - r.sweepFrom) / last_;
  }
  // Index of the last member: 0 without a family.
  int Last() const { return last_; }
  bool Animated() const { return r_.sweepOn != 0 && r_.sweepSteps < 0; }
  // Moves the variable on to the next member; after a stop, Last() is the
  // member drawn.
  void Next() {
    if (r_.sweepOn == 0) return;
    in_.AddToVariable(r_.sweepSlot, step_);
    ++member_;
    if (member_ <= last_ && in_.StopRequested()) last_ = member_ - 1;
  }

 private:
  TInterpreter& in_;
  const ExmpRec& r_;
  int last_ = 0;
  int member_ = 0;
  long double step_ = 0;
};
