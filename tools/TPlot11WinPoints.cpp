// A point example entered through its equation dialog (the point commands
// of the 2D, 3D and mapping windows), the freehand pen width, and what a
// font change redoes.
#include <algorithm>

#include "plot/ExmpKind.h"
#include "plot/PrecomputedPicture.h"
#include "plot/RecordFields.h"
#include "plot/TFnListDlg.h"
#include "tools/TPlot11Win.h"

namespace {

constexpr int kModePolarFirst = 1;
constexpr int kModePolarLast = 2;
constexpr int kModeComplex = 4;

}  // namespace

bool TPlot11Win::EnterPoint(int mode) {
  const std::uint16_t pointKind = Is3D() ? kind::Point3 : kind::Point;
  const std::int16_t i =
      AppendNewEquation(pointKind, 0.0L, 1.0L, mode == kModeComplex ? "2.0+1.6i" : "2.54", "pi/3", "pi/4", "", "");
  if (i < 0) return false;
  ExmpRec& r = Example(i);
  r.pen.b = static_cast<std::uint16_t>(Options().StroboPointSize());
  const PointFields point(r);
  if (mode >= kModePolarFirst && mode <= kModePolarLast) point.Polar() = 1;
  if (mode < kModePolarFirst || Is3D()) point.ComponentsDotted() = 1;
  point.Components() = 0;
  if (mode == kModeComplex) point.Complex() = 1;  // one complex number for x and y
  point.Mode() = static_cast<std::int16_t>(mode);
  if (!RunEquationDialog(i)) return false;

  Pens().AdvanceLine();  // a cancelled point gives the next example the same colour
  if (Is3D() && i == 0) Axes().SetShown(true);
  CompileExample(i);
  AddEquationCaption(i);
  Document().SetModified(true);
  // A 3D point is computed first, so that the box and the view hold it.
  if (Is3D()) {
    if (PrecomputedPicture* picture = Precomputed()) picture->ShowAnimationFrame(i, true);
  } else {
    AnimateFrame(i);
  }
  RefreshToolDialogs(true);
  RefreshInventoryDialog(i);
  Activate();
  return true;
}

void TPlot11Win::CmFreehandPenWidth() {
  constexpr int kStrScreenWidthPrompt = 16;  // "ancho on screen"
  std::int16_t width = Pens().FreehandWidth();
  if (!AskPenWidth(width, kStrScreenWidthPrompt)) return;
  // A path needs a pen that shows.
  Pens().SetFreehandWidth(std::max<std::int16_t>(width, 1));
  Document().SetModified(true);
}

void TPlot11Win::Repaint(int code) {
  constexpr int kInventoryFont = 7;
  if (code != kInventoryFont) {
    TPlot1Win::Repaint(code);
    return;
  }
  TFnListDlg* inventory = InventoryDialog();
  if (inventory == nullptr || !inventory->IsCreated()) return;
  const std::vector<std::int16_t> chosen = inventory->SelectedExamples();
  inventory->FillList(chosen.empty() ? -1 : chosen.front());
}
