// The view of a world window: the rectangle of the world shown in a plot
// area of W x H pixels, with the scales between the two.
//
// It has two forms. Set by centre, x half-width and aspect, the y half-width
// follows from the plot area; set by its corners ("free aspect"), the aspect
// follows instead. Every operation leaves all the fields agreeing:
//   xmin = cx - hx, xmax = cx + hx, ymin = cy - hy, ymax = cy + hy,
//   units per pixel = 2 h / (extent - 1), pixels per unit = its inverse,
// and one that would give a scale that is zero, negative or not finite is
// refused (false, the view unchanged).
#pragma once

#include <cstdint>

#include "canvas/SavedView.h"
#include "math/Geometry.h"

// A requested view as the view operations take it: centre and half-widths,
// with the flag for the corners form.
struct ViewBox {
  LdPoint2 centre{0.0L, 0.0L};
  LdPoint2 halfWidths{0.0L, 0.0L};
  bool freeAspect = false;
};

class WorldView {
 public:
  static constexpr long double kDefaultHalfWidth = 5.0L;
  static constexpr std::int32_t kDefaultExtent = 501;

  WorldView();

  LdPoint2 Centre() const { return centre_; }
  LdPoint2 HalfWidth() const { return halfWidth_; }
  LdPoint2 UnitsPerPixel() const { return unitsPerPixel_; }
  LdPoint2 PixelsPerUnit() const { return pixelsPerUnit_; }
  const LdRect& Limits() const { return limits_; }
  // World height per pixel over world width per pixel; 1: equal scales.
  long double Aspect() const { return aspect_; }
  bool FreeAspect() const { return freeAspect_; }
  std::int32_t AreaWidth() const { return width_; }
  std::int32_t AreaHeight() const { return height_; }
  // A world point's column and row in the view's own area (not rounded),
  // and back.
  long double ColumnOf(long double x) const { return (x - limits_.xmin) * pixelsPerUnit_.x; }
  long double RowOf(long double y) const { return (limits_.ymax - y) * pixelsPerUnit_.y; }
  long double XAtColumn(long double column) const { return limits_.xmin + unitsPerPixel_.x * column; }
  long double YAtRow(long double row) const { return limits_.ymax - unitsPerPixel_.y * row; }
  // The limits shrunk by one pixel step on every side.
  LdRect InnerLimits() const {
    return {limits_.xmin + unitsPerPixel_.x, limits_.xmax - unitsPerPixel_.x, limits_.ymin + unitsPerPixel_.y,
            limits_.ymax - unitsPerPixel_.y};
  }

  // ---- the operations; each returns false and changes nothing when refused
  // Centre form: the y half-width follows from the aspect and the area.
  bool SetCentre(LdPoint2 centre, long double halfWidthX, long double aspect = 1.0L);
  // Corners form: the aspect follows from the corners and the area.
  bool SetCorners(const LdRect& corners);
  // Centre form at the current aspect, the x half-width widened until the
  // requested y half-width fits.
  bool FitBox(LdPoint2 centre, LdPoint2 halfWidths);
  // Corners with the flag, otherwise FitBox.
  bool SetBox(const ViewBox& box);
  // A new plot area: the form's derived fields follow. A view the area can
  // no longer scale falls back to the default view (false).
  bool SetArea(std::int32_t width, std::int32_t height);
  // A new plot area with the world box kept, as on a printed page: only the
  // scales follow.
  bool ScaleToArea(std::int32_t width, std::int32_t height);
  // Centre (0, 0), half-width 5, aspect 1, in the current area.
  void Reset();

  // ---- requests of the view commands, applied by the window's operations
  // The half-widths times `factor` about the same centre.
  ViewBox ZoomedBy(long double factor) const;
  // Moved by fractions of the view's full width and height.
  ViewBox ShiftedBy(long double fx, long double fy) const;
  // From the corners form: aspect 1 with the x half-width grown when y had
  // the coarser scale, so that the old box stays in view.
  ViewBox Squared() const;

  // ---- "last window"
  SavedViewNode Saved() const;
  bool Restore(const SavedViewNode& node);

  // True when a view with these half-widths about `centre` can be drawn in
  // an area of width x height pixels.
  static bool IsUsable(LdPoint2 centre, LdPoint2 halfWidths, std::int32_t width, std::int32_t height);

 private:
  // Commits a candidate whose half-widths and limits are set; false (nothing
  // committed) when it cannot be drawn.
  bool Commit(WorldView candidate);
  void DeriveScales();
  // The y half-width of the centre form for this area.
  long double DerivedHalfHeight(long double halfWidthX, long double aspect) const;

  LdPoint2 centre_{0.0L, 0.0L};
  LdPoint2 halfWidth_{kDefaultHalfWidth, kDefaultHalfWidth};
  LdPoint2 unitsPerPixel_{};
  LdPoint2 pixelsPerUnit_{};
  LdRect limits_{-kDefaultHalfWidth, kDefaultHalfWidth, -kDefaultHalfWidth, kDefaultHalfWidth};
  long double aspect_ = 1.0L;
  bool freeAspect_ = false;
  std::int32_t width_ = kDefaultExtent;
  std::int32_t height_ = kDefaultExtent;
};
