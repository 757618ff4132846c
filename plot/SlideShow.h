// The arithmetic of a slide show: the value step between slides, the order
// they are played in and how many fit in memory.
#pragma once

namespace slides {

// Most memory the pictures of one slide show may take.
inline constexpr long long kSlideMemoryBudget = 1LL << 30;

// The step from slide to slide over [min, max] with n + 1 slides; a range
// too small to step through moves by 1/n, and a single slide does not move.
long double SlideStep(long double min, long double max, int n);
// The slide after slide i of slides 0..n going in direction d (+1 or -1):
// it wraps round, or with backAndForth turns at either end.
void NextSlide(int& i, int& d, int n, bool backAndForth);
// How many of `wanted` pictures of width x height fit the budget (at least one).
int AffordableFrames(int wanted, int width, int height);

}  // namespace slides
