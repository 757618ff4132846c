// The paint cycle: the base bitmap holds what DrawAll drew, the composite a
// copy of it with the overlays on top, and the screen gets the composite.
// A paint redraws only the layer that went stale.
#include "platform/Window.h"
#include "plot/ExmpKind.h"
#include "plot/TPlotWin.h"

namespace {
constexpr int kComposite = 0;
constexpr int kBase = 1;
}  // namespace

void TPlotWin::BlitBackBuffer(platform::Dc& dc) {
  if (AxesDirty || !ViewUnchanged) BaseValid = false;
  if (BackingBitmap(kComposite) == nullptr || BackingBitmap(kBase) == nullptr) {
    CreateBackingBitmaps(kBase);
    BaseValid = false;
  }
  if (BaseValid && CompositeValid) {
    CopyBitmapToDC(kComposite, dc);
    return;
  }
  platform::Dc composite(*BackingBitmap(kComposite));
  if (BaseValid) {
    CopyBitmapToDC(kBase, composite);
  } else {
    platform::Dc base(*BackingBitmap(kBase));
    PaintBackground(base);
    base.SetBkColor(DeviceColor(ColorSlot[0]));
    DrawAll(base);  // an interrupted picture stays until the next change
    ++BaseRedrawCount;
    BaseValid = true;
    composite.BitBlt(0, 0, TargetWidth, TargetHeight, base, 0, 0);
  }
  DrawOverlays(composite);
  CompositeValid = true;
  ViewUnchanged = true;
  dc.BitBlt(0, 0, TargetWidth, TargetHeight, composite, 0, 0);
  PaintBuffered(dc);
}

void TPlotWin::EvRepaint(int code) {
  switch (code) {
    case 0:
      BaseValid = false;
      SetBackgroundColor(DeviceColor(ColorSlot[0]));
      platform::Window::Invalidate(false);
      break;
    case 1:
      BaseValid = false;
      platform::Window::Invalidate(false);
      break;
    case 2:
      if (GridDots || GridStyle > 15) {
        BaseValid = false;
        platform::Window::Invalidate(false);
      }
      break;
    case 3:
      Invalidate();
      break;
    default:
      TFuncWin::EvRepaint(code);
      break;
  }
}

void TPlotWin::Repaint(int code) {
  switch (code) {
    case 2:
      MeasureCharSize();
      [[fallthrough]];
    case 1: case 8:
      BaseValid = false;
      CompositeValid = false;
      break;
    case 5:
      BaseValid = false;
      break;
    default:
      return;
  }
  platform::Window::Invalidate(false);
}

void TPlotWin::Invalidate() {
  CompositeValid = false;
  platform::Window::Invalidate(false);
}

void TPlotWin::RedrawTraces(int letter) {
  if (!UsesLetter(letter)) return;
  RecomputeRecord();
  RefreshIvpDialogs();
  ResetImplicitTraces(letter);
  FastRedraw = true;
  {
    platform::ClientDc client(*this);
    BaseValid = false;
    BlitBackBuffer(*client);
  }
  FastRedraw = false;
  RedrawTracesFollowUp();
}

void TPlotWin::ResetImplicitTraces(int letter) {
  for (int i = 0; i <= LastUsed; ++i) {
    ExmpRec& r = Example(i);
    if (r.kind != kind::Implicit) continue;
    // A family in this very letter keeps the traces it was drawn with.
    if (r.sweepOn != 0 && r.sweepSlot == letter) continue;
    r.FreeDefList();
    exmp::SeedSearch(r) = 1;
    r.flags[10] = 0;
    r.flags[11] = 0;
  }
}

bool TPlotWin::PlotPixel(platform::Dc& dc, LdPoint2 p, std::int16_t colorIndex, int marker) {
  platform::Point px{};
  if (!WorldToPixelPoint(p, px)) return false;
  if (Printing || marker > 0)
    DrawMarker(dc, p, marker, MarkerSize);
  else
    dc.SetPixel(px.x, px.y, ResolveColor(colorIndex, true));
  return true;
}
