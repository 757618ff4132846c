// Freehand paths: recorded by a mouse loop in world coordinates, drawn over
// the graph with the pen of their start, erased by a click near them.
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/MouseDrag.h"
#include "platform/Window.h"
#include "plot/MarkerSync.h"
#include "plot/Stroke.h"
#include "plot/TPlotWin.h"
#include "shell/DocumentStream.h"

namespace {

constexpr int kComposite = 0;

}  // namespace

// Stores one path as a pen record, its points, and a closing record for the button-up position.
// Drawing and erasing both rely on this order. On return p holds the position where the drag
// ended.
void TPlotWin::RecordFreehandPath(platform::Point& p) {
  const FreehandPtRec pen = FreehandPtRec::Pen(GetColor(LineStyle(Pens().Line())),
                                               static_cast<std::uint16_t>(std::max<int>(1, Pens().FreehandWidth())), 0);
  auto append = [this](const FreehandPtRec& r) {
    FreehandPaths().push_back(r);
    if (markers_ != nullptr) markers_->AddMarker(r);
    // Only the composite goes stale, so the blit that follows copies the finished base and adds
    // the overlays without redrawing the graph. Drawing straight to the client area shows the line
    // while the mouse loop is still running.
    Layers().SetCompositeValid(false);
    platform::ClientDc client(*this);
    BlitBackBuffer(*client);
  };
  auto world = [this](platform::Point q) {
    LdPoint2 w{};
    PixelToWorldPoint(q, w);
    return w;
  };
  append(pen);
  append(FreehandPtRec::Point(world(p), false));
  p = platform::TrackLeftDrag(*this, p, [&](platform::Point q) { append(FreehandPtRec::Point(world(q), false)); });
  append(FreehandPtRec::Point(world(p), true));
  Document().SetModified(true);
}

// Removes the first path in list order that passes near p and returns whether there was one. The
// list size serves as "no hit" in hitPath, which also ends the search as soon as a segment
// matches.
bool TPlotWin::EraseFreehandNear(platform::Point p) {
  LdPoint2 q{};
  PixelToWorldPoint(p, q);
  const LdPoint2 upp = View().UnitsPerPixel();
  // The reach is converted from pixels to world units by the coarser axis, so with unequal scales
  // it covers more pixels along the finer one.
  const long double reach = kFreehandHitPixels * std::max(std::fabs(upp.x), std::fabs(upp.y));
  std::size_t penAt = 0;
  std::size_t hitPath = FreehandPaths().size();
  for (std::size_t i = 0; i < FreehandPaths().size() && hitPath == FreehandPaths().size(); ++i) {
    const FreehandPtRec& r = FreehandPaths()[i];
    if (r.kind == FreehandPtRec::kPen) {
      penAt = i;
      continue;
    }
    // Segments between two inner points of one path; the one ending in the
    // button-up point is not tested.
    if (r.kind != FreehandPtRec::kPoint || i == 0 || FreehandPaths()[i - 1].kind != FreehandPtRec::kPoint) continue;
    const FreehandPtRec& a = FreehandPaths()[i - 1];
    const long double dx = r.x - a.x;
    const long double dy = r.y - a.y;
    const long double len2 = dx * dx + dy * dy;
    // Coinciding points would make the division below fail; written this way, the test rejects NaN
    // as well.
    if (!(len2 > 0)) continue;
    // t is the position of the click's foot along the segment. For a = (0, 0), r = (4, 0) and q =
    // (1, 0.5), t = 4 / 16 = 0.25, the foot is (1, 0) and the distance 0.5. A foot at or beyond
    // either end does not count, however near the click is.
    const long double t = ((q.x - a.x) * dx + (q.y - a.y) * dy) / len2;
    if (!(t > 0 && t < 1)) continue;
    const long double distance = std::hypot(a.x + t * dx - q.x, a.y + t * dy - q.y);
    if (distance < reach) hitPath = penAt;
  }
  if (hitPath == FreehandPaths().size()) return false;
  // The path runs from its pen record up to the next pen record or the end of the list, so its
  // closing record goes with it.
  std::size_t end = hitPath + 1;
  while (end < FreehandPaths().size() && FreehandPaths()[end].kind != FreehandPtRec::kPen) ++end;
  FreehandPaths().erase(FreehandPaths().begin() + static_cast<std::ptrdiff_t>(hitPath),
                      FreehandPaths().begin() + static_cast<std::ptrdiff_t>(end));
  Layers().SetCompositeValid(false);
  Document().SetModified(true);
  platform::Window::Invalidate(false);
  if (markers_ != nullptr) markers_->SyncMarkers();
  return true;
}

bool TPlotWin::ClearFreehandPaths() {
  const bool had = !FreehandPaths().empty();
  FreehandPaths().clear();
  return had;
}

// The document's modified flag is not touched here, unlike in EraseFreehandNear.
void TPlotWin::ClearFreehandAndRedraw() {
  ClearFreehandPaths();
  Layers().SetCompositeValid(false);
  platform::Window::Invalidate(false);
  if (markers_ != nullptr) markers_->ClearMarkers();
}

void TPlotWin::DrawFreehandPaths(platform::Dc& dc) {
  if (FreehandPaths().empty()) return;
  Twins().Section(ExportSection::RoughSection);
  // This first selection yields the caller's pen, which is put back at the end; each pen record
  // then selects its own.
  const platform::Pen old = dc.SelectPen(platform::Pen::Make(platform::PenStyle::Solid, 1, platform::Rgb(0, 0, 0)));
  ExportPen exportPen;
  std::optional<Stroke> stroke;
  stroke.emplace(*this, dc, exportPen, Stroke::Options{});
  for (const FreehandPtRec& r : FreehandPaths()) {
    if (r.kind == FreehandPtRec::kPen) {
      // The old stroke is ended before the pen and exportPen change, so nothing of the previous
      // path is finished in the new style.
      stroke.reset();
      dc.SelectPen(
          MakeStylePen(r.colour, static_cast<std::int16_t>(r.width), StyleOfCode(static_cast<std::int16_t>(r.style))));
      exportPen = ExportPen{r.colour, std::max<std::int32_t>(1, r.width), static_cast<std::int16_t>(r.style)};
      stroke.emplace(*this, dc, exportPen, Stroke::Options{});
      continue;
    }
    // The button-up position is not drawn. A fresh stroke is opened at once because the code below
    // uses the optional without testing it.
    if (r.kind == FreehandPtRec::kLast) {
      stroke.reset();
      stroke.emplace(*this, dc, exportPen, Stroke::Options{});
      continue;
    }
    platform::Point px{};
    const LdPoint2 w{r.x, r.y};
    // Outside the drawable range the stroke breaks.
    if (!WorldToPixelPoint(w, px))
      stroke->Lift();
    else
      stroke->Add(w);
  }
  stroke.reset();
  dc.SelectPen(old);
}

bool TPlotWin::WriteFreehandPaths() {
  if (!File() || !File()->IsWriting()) return false;
  WriteFreehandPiece(File()->Writer(), FreehandPaths());
  return true;
}

bool TPlotWin::ReadFreehandPaths() {
  if (!File() || File()->IsWriting()) return false;
  return ReadFreehandPiece(File()->Reader(), FreehandPaths());
}
