// The window the search dialogs (zeros, intersections, extremes) work for,
// and how they add the point they found to its inventory.
#pragma once

#include "plot/TPlot1Win.h"

using SearchWindow = TPlot1Win;

// "graficar punto" / "marcar punto": the found point as a point record of
// the window.
void AddSearchPoint(SearchWindow& w, long double x, long double y);
