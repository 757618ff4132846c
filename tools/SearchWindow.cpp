/*
 * Turns a found point into a point record with its coordinates as text, then compiles, describes
 * and captions it before the dialogs and the picture are refreshed.
 */
#include "tools/SearchWindow.h"

#include "math/NumberFormat.h"
#include "plot/ExmpKind.h"

void AddSearchPoint(SearchWindow& w, long double x, long double y) {
  constexpr int kWidth = 15;
  constexpr int kDecimals = 14;
  if (!w.AddItem(kind::Point, 0.0L, 1.0L, FormatLd(x, kWidth, kDecimals), FormatLd(y, kWidth, kDecimals))) return;
  w.CompileExample(w.LastUsed);
  w.MakeDescription(w.LastUsed);
  w.AddEquationCaption(w.LastUsed);
  w.RefreshToolDialogs(true);
  w.Repaint(1);
}
