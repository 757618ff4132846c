/*
 * Draws straight segments and lines given by expression trees, one member of a parameter family
 * after another. Each member is evaluated, clipped to the view and drawn, and the visible piece is
 * written back to the record as bounds and fields. When the window's mapping applies,
 * DrawMappedSegment instead sends points along the segment through the mapping and draws their
 * images. EndMember closes each round by advancing the family, showing an animation frame and, for
 * lines, reading a key.
 */
#include "plot2d/LineRenderers.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "canvas/ExportWriter.h"
#include "canvas/GridLineStyle.h"
#include "platform/Dc.h"
#include "plot/FamilySweep.h"
#include "plot/RecordFields.h"
#include "plot/SelectedPen.h"
#include "plot/Stroke.h"
#include "plot/TPlotWin.h"
#include "plot2d/CurveFields.h"

namespace plot2d {

namespace {


// The ends may come in any order; the low and high corners are sorted for each coordinate
// separately.
void SetBounds(ExmpRec& r, LdPoint2 a, LdPoint2 b) {
  r.domainLow = {std::min(a.x, b.x), std::min(a.y, b.y)};
  r.domainHigh = {std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool EvalReal(TPlotWin& win, ExprNode* tree, long double& out) {
  // On a missing tree or a failed evaluation out keeps its old value, so callers must test the
  // result. Only the real part is used.
  if (tree == nullptr || !win.Interp().Evaluate(tree)) return false;
  out = tree->value.re;
  return true;
}

// After a member: the animation frame, then (where the renderer polls) the
// key that may end the family.
std::uint16_t EndMember(TPlotWin& win, platform::Dc& dc, const ExmpRec& r, FamilySweep& family,
                        const Draw2dFlags& flags, bool poll) {
  // This call is what moves the sweep on, so each pass of a renderer's loop that carries on must
  // come through here once.
  family.Next();
  if (family.Animated() && flags.showFrame) flags.showFrame(dc, exmp::FamilyDelay(r));
  if (!poll || flags.noInterrupt) return 0;
  return static_cast<std::uint16_t>(win.KeyPressed());
}

}  // namespace

void DrawWorldSegment(TPlotWin& win, platform::Dc& dc, LdPoint2 a, LdPoint2 b) {
  const LdPoint2 ends[2] = {a, b};
  const std::uint8_t solid[2] = {1, 1};
  win.DrawWorldPolyline(dc, ends, solid, 1, 0);
}

std::uint16_t DrawSegment(TPlotWin& win, platform::Dc& dc, std::int16_t i, const Draw2dFlags& flags) {
  if (!win.IsValidIndex(i)) return 0;
  ExmpRec& r = win.Example(i);
  SelectedPen pen(win, dc, static_cast<std::int16_t>(r.pen.a), static_cast<std::int16_t>(r.pen.b),
                  static_cast<std::int16_t>(r.pen.c));
  const LdRect& view = win.View().Limits();
  FamilySweep family(win.Interp(), r);
  for (int k = 0; k <= family.Last(); ++k) {
    long double v[4] = {};
    // The four trees hold x and y of the first end, then of the second. One that cannot be
    // evaluated ends the whole family with code 1, whereas DrawLine carries on with the next
    // member.
    for (int j = 0; j < 4; ++j)
      if (!EvalReal(win, r.tree[static_cast<std::size_t>(j)].get(), v[j])) return 1;
    LdPoint2 p1{v[0], v[1]};
    LdPoint2 p2{v[2], v[3]};
    // Polar ends are converted in place, so this has to come before the copies that are clipped. A
    // failed conversion also ends the family with 1.
    if (exmp::IsPolar(r) && r.derivation == 0 && (!LdPoint2::FromPolarSelf(p1) || !LdPoint2::FromPolarSelf(p2)))
      return 1;
    // The arrowheads go where the whole segment ends, not its visible piece.
    LdPoint2 a = p1, b = p2;
    if (win.MappingApplies()) {
      DrawMappedSegment(win, dc, p1, p2, pen.Code(), pen.Style());
    } else if (TPlotWin::ClipSegmentToBox(view.xmin, view.xmax, view.ymin, view.ymax, a, b, false)) {
      DrawWorldSegment(win, dc, a, b);
      // The bounds describe the clipped piece, and each visible member overwrites those of the one
      // before.
      SetBounds(r, a, b);
      LineFields(r).NotVertical() = std::fabs(a.x - b.x) > kNotVerticalGap ? 1 : 0;
      const int mode = SegmentFields(r).Heads();
      if (mode > 0) {
        // On screen the head size is Setting() + 10 pixels in world units: a setting of 5 at 0.02
        // units per pixel gives 0.3. While printing, the size already in the record is kept.
        if (!win.Device().Printing())
          ArrowFields(r).Size() = (ArrowFields(r).Setting() + 10) * win.View().UnitsPerPixel().x;
        const GridLineStyle line{pen.Colour(), pen.Width(), pen.Style()};
        // Mode 1 puts a head at the first end, 2 at the second and 3 at both. A head is drawn only
        // if its own end is in view, and the one at the first end is drawn with the ends swapped.
        if ((mode == 2 || mode == 3) && win.PointInView(p2))
          win.DrawArrow(dc, p1, p2, line, ArrowFields(r).Size(), true);
        if ((mode == 1 || mode == 3) && win.PointInView(p1))
          win.DrawArrow(dc, p2, p1, line, ArrowFields(r).Size(), true);
      }
    }
    EndMember(win, dc, r, family, flags, false);
  }
  return 0;
}

std::uint16_t DrawLine(TPlotWin& win, platform::Dc& dc, std::int16_t i, const Draw2dFlags& flags) {
  if (!win.IsValidIndex(i)) return 0;
  ExmpRec& r = win.Example(i);
  SelectedPen pen(win, dc, static_cast<std::int16_t>(r.pen.a), static_cast<std::int16_t>(r.pen.b),
                  static_cast<std::int16_t>(r.pen.c));
  const LdRect& view = win.View().Limits();
  const LdPoint2 upp = win.View().UnitsPerPixel();
  // The sum of all four limits is at least as large as any coordinate in the view, so ends built
  // from m reach across it before clipping.
  const long double m = std::fabs(view.xmin) + std::fabs(view.xmax) + std::fabs(view.ymax) + std::fabs(view.ymin);
  const bool mapping = win.MappingApplies();
  FamilySweep family(win.Interp(), r);
  std::uint16_t key = 0;
  for (int k = 0; k <= family.Last() && key == 0; ++k) {
    long double a = 0, b = 0, c = 0;
    if (!EvalReal(win, r.tree[TreeX].get(), a) || !EvalReal(win, r.tree[TreeY].get(), b) ||
        !EvalReal(win, r.tree[TreeZ].get(), c))
      a = b = c = 0;
    LdPoint2 p1{}, p2{};
    bool visible = true;
    // The line is a*x + b*y = c. It is solved for x at y = m and y = -m: 2x + y = 4 with m = 40
    // gives (-18, 40) and (22, -40). This also covers vertical lines; when a is about zero the
    // horizontal form below is used, which needs b.
    if (std::fabs(a) > kNotVerticalGap) {
      p1 = {(c - b * m) / a, m};
      p2 = {(c + b * m) / a, -m};
    } else if (std::fabs(b) > kNotVerticalGap) {
      p1 = {m, c / b};
      p2 = {-m, c / b};
    } else {
      visible = false;
    }
    if (visible && !mapping) {
      // The box is one pixel smaller on each side than the view, so the ends stay just inside the
      // border.
      visible = TPlotWin::ClipSegmentToBox(view.xmin + upp.x, view.xmax - upp.x, view.ymin + upp.y, view.ymax - upp.y,
                                           p1, p2, true);
      if (visible) {
        DrawWorldSegment(win, dc, p1, p2);
        const LineFields line(r);
        line.SetClippedEnds(p1, p2);
        line.Visible() = 1;
        line.NotVertical() = std::fabs(b) > kNotVerticalGap ? 1 : 0;
        SetBounds(r, p1, p2);
      }
    }
    const LineFields line(r);
    // With the mapping on, the ends come from the record's fields, which this function writes only
    // while no mapping applies.
    if (mapping && line.Visible() != 0)
      DrawMappedSegment(win, dc, line.ClippedStart(), line.ClippedEnd(), pen.Code(), pen.Style());
    key = EndMember(win, dc, r, family, flags, true);
  }
  return key;
}

void DrawMappedSegment(TPlotWin& win, platform::Dc& dc, LdPoint2 p1, LdPoint2 p2, std::int32_t penCode,
                       std::int16_t style) {
  const platform::Pen old = dc.SelectPen(win.MakePen(penCode, style));
  // The low half of the code is the colour and the high half the width: 0x00020005 means colour 5
  // and width 2. The cast to unsigned makes the shift bring in zeros.
  const auto colour = static_cast<std::int16_t>(penCode & 0xFFFF);
  const auto width = static_cast<std::int16_t>(static_cast<std::uint32_t>(penCode) >> 16);
  const LdPoint2 d{(p2.x - p1.x) / kMappedPieces, (p2.y - p1.y) / kMappedPieces};
  Stroke stroke(win, dc, ExportPen{win.ContrastColor(colour), std::max<std::int32_t>(width, 1), 0}, {});
  LdPoint2 domain = p1;
  for (int k = 0; k <= kMappedPieces; ++k) {
    // The last point is p2 itself, not the running sum, so rounding in the repeated steps cannot
    // move the end.
    domain = k == 0 ? p1 : (k == kMappedPieces ? p2 : LdPoint2{domain.x + d.x, domain.y + d.y});
    // EvalExample replaces its argument with the image, so it works on a copy and the walk along
    // the segment goes on from the unmapped point.
    LdPoint2 image = domain;
    // A point without an image, or with one outside the view, breaks the stroke, so no line is
    // drawn across the gap.
    if (!win.EvalExample(image) || !win.PointInView(image))
      stroke.Lift();
    else
      stroke.Add(image);
  }
  // Finish comes before the old pen goes back, so that whatever the stroke still has to draw uses
  // the pen chosen here.
  stroke.Finish();
  dc.SelectPen(old);
}

}  // namespace plot2d
