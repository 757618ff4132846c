// View changes of the world window: set by centre or by corners, zoom,
// shift, reset and "last window". Every change saves the view it replaces;
// the view model refuses a view it cannot draw, and the window keeps the old
// one then.
#include "canvas/TQUIWing.h"

// ------------------------------------------------------------ saved views

void TQUIWing::PushView() { SavedViews().Push(view_.Saved()); }

void TQUIWing::SaveOrRestoreView(int mode) {
  SavedViewNode node;
  switch (mode) {
    case 1: PushView(); break;
    case -1:
      if (SavedViews().Pop(node)) view_.Restore(node);
      break;
    case 0: SavedViews().Clear(); break;
    default: break;
  }
  UpdateMenuChecks(false);
}

// ------------------------------------------------------------ changes

void TQUIWing::ViewChanged() {
  Layers().SetViewUnchanged(false);
  Invalidate(false);
  Document().SetModified(true);
}

template <class Change>
bool TQUIWing::ChangeView(Change change) {
  // The change is measured against the plot area it will be shown in.
  UpdateClientSize();
  view_.SetArea(TargetWidth(), TargetHeight());
  const SavedViewNode before = view_.Saved();
  if (!change(view_)) {
    SetupView();
    return false;
  }
  SavedViews().Push(before);
  SetupView();
  ViewChanged();
  return true;
}

void TQUIWing::SetViewCentre(long double cx, long double cy, long double hx) {
  ChangeView([&](WorldView& v) { return v.SetCentre({cx, cy}, hx); });
}

void TQUIWing::SetViewLimits(long double cx, long double cy, long double hx, long double hy, bool freeAspect) {
  ChangeView([&](WorldView& v) { return v.SetBox({{cx, cy}, {hx, hy}, freeAspect}); });
}

void TQUIWing::ApplyViewRequest(const ViewBox& box) {
  if (box.freeAspect)
    SetViewLimits(box.centre.x, box.centre.y, box.halfWidths.x, box.halfWidths.y, true);
  else
    SetViewCentre(box.centre.x, box.centre.y, box.halfWidths.x);
}

void TQUIWing::PopView() {
  SavedViewNode node;
  if (!SavedViews().Pop(node)) return;
  view_.Restore(node);
  SetupView();
  ViewChanged();
}

void TQUIWing::ResetView() {
  SavedViews().Clear();
  view_.Reset();
  SetupView();
  Axes().SetTickInterval({1.0L, 1.0L});
}

void TQUIWing::Zoom(bool zoomOut) { ApplyViewRequest(view_.ZoomedBy(zoomOut ? Steps().ZoomFactor() : 1 / Steps().ZoomFactor())); }

void TQUIWing::ShiftView(long double fx, long double fy) { ApplyViewRequest(view_.ShiftedBy(fx, fy)); }

void TQUIWing::ApplyViewDialog(LdPoint2 centre, LdPoint2 halfWidths, bool freeAspect) {
  ApplyViewRequest({centre, halfWidths, freeAspect});
}
