// The paint cycle: the base bitmap holds what DrawAll drew, the composite a
// copy of it with the overlays on top, and the screen gets the composite.
// A paint redraws only the layer that went stale.
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

#include "canvas/ExportWriter.h"
#include "canvas/GridLineStyle.h"
#include "platform/Window.h"
#include "plot/ExmpKind.h"
#include "plot/IvpDialogs.h"
#include "plot/PrecomputedPicture.h"
#include "plot/RecordFields.h"
#include "plot/TPlotWin.h"
#include "shell/TNoteWin.h"

namespace {
constexpr int kComposite = 0;
constexpr int kBase = 1;
}  // namespace

// Brings the stale layers up to date and copies the result to dc. A stale base forces a new
// composite too, even if that is still marked valid, because the shortcut needs both flags. With
// only the composite stale, the base is copied and the overlays are drawn again.
void TPlotWin::BlitBackBuffer(platform::Dc& dc) {
  if (Layers().AxesDirty() || !Layers().ViewUnchanged()) Layers().SetBaseValid(false);
  // Newly created bitmaps hold no picture, so the base flag must fall whatever it said before.
  if (BackingBitmap(kComposite) == nullptr || BackingBitmap(kBase) == nullptr) {
    CreateBackingBitmaps(kBase);
    Layers().SetBaseValid(false);
  }
  if (Layers().BaseValid() && Layers().CompositeValid()) {
    CopyBitmapToDC(kComposite, dc);
    PaintBuffered(dc);
    return;
  }
  platform::Dc composite(*BackingBitmap(kComposite));
  if (Layers().BaseValid()) {
    CopyBitmapToDC(kBase, composite);
  } else {
    platform::Dc base(*BackingBitmap(kBase));
    if (!TakeFreshBackground(kBase)) PaintBackground(base);
    base.SetBkColor(DeviceColor(ColorSlot()[0]));
    DrawAll(base);  // an interrupted picture stays until the next change
    Painting().CountBaseRedraw();
    Layers().SetBaseValid(true);
    composite.BitBlt(0, 0, TargetWidth(), TargetHeight(), base, 0, 0);
  }
  DrawOverlays(composite);
  Layers().SetCompositeValid(true);
  Layers().SetViewUnchanged(true);
  dc.BitBlt(0, 0, TargetWidth(), TargetHeight(), composite, 0, 0);
  PaintBuffered(dc);
}

// The precomputed picture goes onto the target itself and into neither bitmap, so both ways out of
// BlitBackBuffer have to call this.
void TPlotWin::PaintBuffered(platform::Dc& dc) {
  if (precomputed_ != nullptr) precomputed_->PaintOverScreen(dc);
}

void TPlotWin::RecomputeRecord() {
  if (precomputed_ != nullptr) precomputed_->RecomputeGeometry();
}

// Marks layers stale and asks for a paint; the drawing happens later in BlitBackBuffer. Clearing
// the base flag alone is enough to renew the composite.
void TPlotWin::EvRepaint(int code) {
  switch (code) {
    case kRepaintBackground:
      Layers().SetBaseValid(false);
      SetBackgroundColor(DeviceColor(ColorSlot()[0]));
      platform::Window::Invalidate(false);
      break;
    case kRepaintPicture:
      Layers().SetBaseValid(false);
      platform::Window::Invalidate(false);
      break;
    case kRepaintViewGrid:
      // Other grid settings leave the picture as it is, so no paint is requested for them.
      if (Grid().Dots() || Grid().Style() > 15) {
        Layers().SetBaseValid(false);
        platform::Window::Invalidate(false);
      }
      break;
    case kRepaintOverlays: Invalidate(); break;
    default: TFuncWin::EvRepaint(code); break;
  }
}

// Code 2 also forgets the character size before doing the same as 1 and 8. Unlisted codes return
// without requesting a paint.
void TPlotWin::Repaint(int code) {
  switch (code) {
    case 2: ForgetCharSize(); [[fallthrough]];
    case 1:
    case 8:
      Layers().SetBaseValid(false);
      Layers().SetCompositeValid(false);
      break;
    case 5: Layers().SetBaseValid(false); break;
    default: return;
  }
  platform::Window::Invalidate(false);
}

// Makes the overlays stale as well as requesting a paint. The platform call alone leaves the flags
// as they are, so the existing composite would simply be copied again.
void TPlotWin::Invalidate() {
  Layers().SetCompositeValid(false);
  platform::Window::Invalidate(false);
}

// Redraws at once after a letter has changed, without waiting for a paint event. Stored geometry
// and traces are renewed before the blit, because DrawAll runs inside it. Fast redraw covers just
// this blit, so later paints are not affected.
void TPlotWin::RedrawTraces(int letter) {
  if (!UsesLetter(letter)) return;
  RecomputeRecord();
  if (ivpDialogs_ != nullptr) ivpDialogs_->RefreshIvpDialogs();
  ResetImplicitTraces(letter);
  Painting().SetFastRedraw(true);
  {
    platform::ClientDc client(*this);
    Layers().SetBaseValid(false);
    BlitBackBuffer(*client);
  }
  Painting().SetFastRedraw(false);
}

// Drops what seeded curves stored for the old value of the letter and sets their seed search to 1
// again. Other kinds are left alone.
void TPlotWin::ResetImplicitTraces(int letter) {
  for (int i = 0; i <= Inventory().LastUsed(); ++i) {
    ExmpRec& r = Example(i);
    if (!kind::IsSeededCurve(r.kind)) continue;
    // A family in this very letter keeps the traces it was drawn with.
    if (r.sweepOn != 0 && r.sweepSlot == letter) continue;
    r.FreeDefList();
    SeedTraceFields(r).SeedSearch() = 1;
    SeedTraceFields(r).ClearTraceState();
  }
}

// Returns false, with neither the screen nor the twin touched, when the point cannot be mapped to
// a pixel.
bool TPlotWin::PlotPixel(platform::Dc& dc, LdPoint2 p, std::int16_t colorIndex, int marker) {
  platform::Point px{};
  if (!WorldToPixelPoint(p, px)) return false;
  const platform::ColorRef colour = ResolveColor(colorIndex, true);
  // Printing takes the marker route even for marker 0, where the screen would get a single pixel.
  // The twin receives size 0 for that pixel.
  const bool marked = Device().Printing() || marker > 0;
  if (marked)
    DrawMarker(dc, p, marker, Markers().PixelSize());
  else
    dc.SetPixel(px.x, px.y, colour);
  // The twin is what the screen shows: the marker, or the one pixel.
  Twins().PlotMark(p, marker, marked ? Markers().PixelSize() : 0, colour);
  return true;
}

// The document's flag counts only if the inventory holds an example; unsaved notebook text counts
// either way.
bool TPlotWin::IsModified() {
  if (Document().Modified() && Inventory().LastUsed() >= 0) return true;
  const TNoteWin* notebook = Notebook();
  return notebook != nullptr && notebook->EditorModified();
}

// In complex mode the sign is written apart from the magnitude, so 3 and -2 give "3 - 2i" and the
// brackets are ignored. Otherwise '(' and ')' give "(3, -2)", while a zero close drops the comma
// and gives "3 -2" after any opening character.
std::string TPlotWin::FormatCoordinates(long double x, long double y, char open, char close) const {
  if (Interp().complexMode) return FormatNumber(x) + (y < 0 ? " - " : " + ") + FormatNumber(std::fabs(y)) + "i";
  std::string text;
  if (open > 0) text += open;
  text += FormatNumber(x);
  if (close != 0) {
    text += ", " + FormatNumber(y);
    text += close;
  } else {
    text += " " + FormatNumber(y);
  }
  return text;
}

void TPlotWin::DrawArrow(platform::Dc& dc, LdPoint2 a, LdPoint2 b, const GridLineStyle& pen, long double head,
                         bool solid) {
  const platform::Pen old = dc.SelectPen(MakePen(PenCode(pen.colorIndex, pen.width), pen.style));
  const LdPoint2 ends[2] = {a, b};
  const std::uint8_t whole[2] = {1, 1};
  DrawWorldPolyline(dc, ends, whole, 1, 0);
  LdPoint2 sideA{}, sideB{};
  // The two sides come back as offsets from the tip, hence the additions of b. If no head can be
  // computed, the shaft stands alone.
  if (ArrowGeometry(LdPoint2{b.x - a.x, b.y - a.y}, head, sideA, sideB))
    DrawArrowhead(dc, {b.x + sideA.x, b.y + sideA.y}, b, {b.x + sideB.x, b.y + sideB.y}, solid, pen);
  dc.SelectPen(old);
}

// Runs its own mouse loop until the left button is up. Each turn copies the composite over the
// window before writing the label, which wipes the previous one.
void TPlotWin::DragCoordinateLabel(platform::Point start) {
  constexpr int kLabelSlot = 1;
  constexpr int kOffset = 8;
  constexpr int kWaitMs = 20;
  SetCapture();
  platform::Point at = start;
  for (;;) {
    {
      platform::ClientDc client(*this);
      CopyBitmapToDC(0, *client);
      const std::string text = FormatCoordinates(PixelToWorldX(at.x), PixelToWorldY(at.y), '(', ')');
      client->SelectFont(Fonts()[kLabelSlot].font);
      client->SetTextColor(GetColor(ColorSlot()[3]));
      client->SetBkMode(platform::BkMode::Transparent);
      const platform::Size extent = client->GetTextExtent(text);
      // Kept inside the client area whichever corner the mouse is near.
      const int x = std::clamp(at.x + kOffset, 0, std::max(0, ClientWidth() - extent.cx));
      const int y = std::clamp(at.y - kOffset - extent.cy, 0, std::max(0, ClientHeight() - extent.cy));
      client->TextOut(x, y, text);
    }
    const auto event = WaitMouseEvent(kWaitMs);
    if (!event) {
      // A wait that ends without an event checks the button itself, so the loop also ends when the
      // release was never delivered.
      if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) break;
      continue;
    }
    if (event->kind == platform::MouseEvent::Kind::Up) break;
    at = platform::Point{event->x, event->y};
  }
  ReleaseCapture();
  // The layer flags are untouched, so if they are valid the next paint just copies the composite
  // and removes the last label.
  platform::Window::Invalidate(false);
}
