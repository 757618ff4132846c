// The view of a 3D window: the canvas view fitted around the projected box.
#include "plot3d/TPlotRWin.h"

void TPlotRWin::SetupView() {
  View3D& v = View3();
  if (Axes().Shown() && !v.FixedAxisLength()) v.ComputeAxisLengths();
  const ViewBox fitted = v.FitPicture(Axes().Shown());
  // The canvas keeps its scales equal: it widens x until the box's whole
  // height fits. A view it cannot draw leaves the old one.
  UpdateClientSize();
  View().SetArea(TargetWidth(), TargetHeight());
  View().FitBox(fitted.centre, fitted.halfWidths);
  TPlotQWin::SetupView();
}

WorldView TPlotRWin::DocumentView() const {
  // The picture as it stands fitted in the document's area: the view a
  // document read gives (AfterLoad fits it again), whether or not the
  // window's view was fitted since the observer moved.
  WorldView kept = TPlotQWin::DocumentView();
  const ViewBox fitted = View3().FitPicture(Axes().Shown());
  kept.FitBox(fitted.centre, fitted.halfWidths);
  return kept;
}

void TPlotRWin::Rescale(bool recompute) {
  if (recompute) SetupView();
  Layers().SetBaseValid(false);
  platform::ClientDc client(*this);
  BlitBackBuffer(*client);
}
