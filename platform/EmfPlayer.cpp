/*
 * Replays an enhanced metafile onto an EmfTarget, scaled so that the picture's frame fills a
 * destination rectangle. PlayEmf checks the header, sets up a Player and walks the records;
 * Player::Handle routes them by type to handlers, which read fields through a bounds-checked Rec,
 * update the current State and pass drawing on in destination pixels. The state is kept here as
 * well as in the target, because pens and fonts must be sized again when the mapping changes and
 * saved states must be sent again when restored. DecodeDib turns embedded bitmaps into ARGB rows,
 * top row first, for the bitmap records.
 */
#include "platform/EmfPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/Cp1252.h"
#include "platform/EmfFormat.h"

namespace platform {
namespace {

using namespace emf;

// 2^27 leaves headroom in an int: the sum or difference of two clamped coordinates is at most
// 2^28, so widths and box centres do not overflow.
constexpr double kCoordLimit = 1 << 27;  // as the Dc clamps
constexpr int kMaxPenWidth = 1000;
constexpr int kMaxFontHeight = 2000;
constexpr std::size_t kMaxSavedStates = 1024;
constexpr std::uint32_t kMaxHandles = 65535;
// Line segments per cubic curve; more gives smoother curves and longer point lists.
constexpr int kBezierSteps = 16;
constexpr int kArcSteps = 64;
constexpr std::uint32_t kOpaqueText = 0x0002;
constexpr std::uint32_t kGeometricPen = 0x00010000;
// Raster-operation codes that Blt can carry out without a source bitmap.
constexpr std::uint32_t kPatCopy = 0x00F00021;
constexpr std::uint32_t kBlackness = 0x00000042;
constexpr std::uint32_t kWhiteness = 0x00FF0062;
constexpr double kPi = 3.14159265358979323846;

// Rounds to the nearest pixel. The clamp comes before lround, so the cast stays within int, and a
// NaN or infinity from a broken transform becomes 0 instead of reaching clamp.
int ToInt(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::lround(std::clamp(v, -kCoordLimit, kCoordLimit)));
}

// Built byte by byte, low byte first, so the result depends neither on the host's byte order nor
// on p being aligned. The caller has to know that the bytes exist.
std::uint16_t Get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Get32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Checked reads inside one record: a read past its end gives 0 and marks it bad.
class Rec {
 public:
  explicit Rec(std::span<const std::uint8_t> bytes) : b_(bytes) {}
  std::size_t Size() const { return b_.size(); }
  // Written as a subtraction so that a huge offset or count cannot wrap around. With 10 bytes,
  // offset 8 and count 4, the test is 4 <= 2 and fails; offset 10 with count 0 still passes.
  bool Has(std::uint64_t offset, std::uint64_t count) const {
    return offset <= b_.size() && count <= b_.size() - offset;
  }
  std::uint32_t U32(std::size_t off) {
    if (!Has(off, 4)) return Bad();
    return Get32(&b_[off]);
  }
  // The 32 bits are reinterpreted as two's complement, so 0xFFFFFFFF reads as -1.
  std::int32_t I32(std::size_t off) { return static_cast<std::int32_t>(U32(off)); }
  std::int16_t I16(std::size_t off) {
    if (!Has(off, 2)) return static_cast<std::int16_t>(Bad());
    return static_cast<std::int16_t>(Get16(&b_[off]));
  }
  std::uint8_t U8(std::size_t off) {
    if (!Has(off, 1)) return static_cast<std::uint8_t>(Bad());
    return b_[off];
  }
  // Copies the bit pattern instead of converting the number. The result may be NaN or infinite,
  // which Rebuild and ToInt allow for.
  float F32(std::size_t off) {
    const std::uint32_t u = U32(off);
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
  }
  // The offsets are 64-bit, so callers can pass a 32-bit count times an element size without
  // overflow. The span points into the record's own bytes and must not outlive them.
  std::span<const std::uint8_t> Bytes(std::uint64_t off, std::uint64_t count) {
    if (!Has(off, count)) {
      Bad();
      return {};
    }
    return b_.subspan(static_cast<std::size_t>(off), static_cast<std::size_t>(count));
  }
  // Once false it stays false. A handler can therefore read several fields in a row and test this
  // once before it acts on them.
  bool ok = true;

 private:
  std::uint32_t Bad() {
    ok = false;
    return 0;
  }
  std::span<const std::uint8_t> b_;
};

// An affine map for row vectors: x' = x*m11 + y*m21 + dx and y' = x*m12 + y*m22 + dy. The defaults
// are the identity.
struct Xform {
  double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
  Xform Then(const Xform& o) const {  // this, then o
    return {m11 * o.m11 + m12 * o.m21, m11 * o.m12 + m12 * o.m22,      m21 * o.m11 + m22 * o.m21,
            m21 * o.m12 + m22 * o.m22, dx * o.m11 + dy * o.m21 + o.dx, dx * o.m12 + dy * o.m22 + o.dy};
  }
};

// Kept in logical units, because the pixel width depends on the mapping in force when the pen is
// used; DevicePen works it out.
struct LogicalPen {
  PenStyle style = PenStyle::Solid;
  double width = 0;  // logical units; 0: one pixel
  ColorRef color = 0;
};

// One slot of the handle table. `kind` tells which of the three members counts, and None marks a
// free or deleted slot.
struct Object {
  enum class Kind { None, Pen, Brush, Font } kind = Kind::None;
  LogicalPen pen;
  Brush brush;
  LogFont font;
};

// What SaveDc stores and RestoreDc brings back, copied whole. Pen, brush and font are held by
// value and not by handle, so deleting or replacing a handle leaves the selected object and the
// saved states as they were. The current position, the open path and the handle table are outside
// it.
struct State {
  std::uint32_t mapMode = kMmText;
  // Window and viewport extents count only in the isotropic and anisotropic modes, though they are
  // stored in any mode.
  double winOrgX = 0, winOrgY = 0, winExtX = 1, winExtY = 1;
  double vpOrgX = 0, vpOrgY = 0, vpExtX = 1, vpExtY = 1;
  Xform world;
  LogicalPen pen{PenStyle::Solid, 0, Rgb(0, 0, 0)};
  Brush brush = Brush::StockWhite();
  LogFont font;
  ColorRef textColor = Rgb(0, 0, 0);
  ColorRef bkColor = Rgb(255, 255, 255);
  BkMode bkMode = BkMode::Opaque;
  unsigned textAlign = 0;
  Rop2 rop = Rop2::CopyPen;
  FillMode fillMode = FillMode::Alternate;
  // While false, `clip` has no meaning and the limit is the whole destination.
  bool clipped = false;
  Rect clip;  // destination pixels
};

Rect Normalize(Rect r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

// Rectangles that do not meet give an empty one, not an inverted one: spans 0..10 and 20..30 first
// give left 20 and right 10, then right is raised to 20.
Rect Intersect(const Rect& a, const Rect& b) {
  Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

// Codes without a case of their own draw as CopyPen.
Rop2 RopFromCode(std::uint32_t code) {
  switch (code) {
    case 1: return Rop2::Black;
    case 6: return Rop2::Not;
    case 7: return Rop2::XorPen;
    case 10: return Rop2::NotXorPen;
    case 11: return Rop2::Nop;
    case 16: return Rop2::White;
    default: return Rop2::CopyPen;
  }
}

// The mask drops the other flag bits that share the style word, such as the geometric flag of an
// extended pen. Code 0 and codes without a case give a solid line.
PenStyle PenStyleFromCode(std::uint32_t code) {
  switch (code & kPenStyleMask) {
    case 1: return PenStyle::Dash;
    case 2: return PenStyle::Dot;
    case 3: return PenStyle::DashDot;
    case 4: return PenStyle::DashDotDot;
    case 5: return PenStyle::Null;
    case 7: return PenStyle::Dash;  // a user style
    case 8: return PenStyle::Dot;   // alternate
    default: return PenStyle::Solid;
  }
}

class Player {
 public:
  // Works out the picture's frame in reference-device pixels and the factors that stretch it over
  // the destination. Nothing is sent to the target yet; the caller must test Usable() and then
  // call Start().
  Player(const EmfHeaderInfo& header, const Rect& dest, EmfTarget& target, EmfPlayStats& stats)
      : dest_(Normalize(dest)), t_(target), stats_(stats) {
    // There is at least one slot, since index 0 is reserved: Create, Delete and SelectObject all
    // refuse it for table objects.
    handles_.resize(std::clamp<std::uint32_t>(header.handles, 1, kMaxHandles));
    // Reference-device pixels per 0.01 mm, then the frame in those pixels.
    const double mmX = header.millimeters.cx > 0 ? header.millimeters.cx : 1;
    const double mmY = header.millimeters.cy > 0 ? header.millimeters.cy : 1;
    // Pixels per whole millimetre; the frame, in 0.01 mm, is therefore divided by 100 below. A
    // device of 1000 pixels over 250 mm gives 4.
    pxPerMmX_ = header.device.cx > 0 ? header.device.cx / mmX : 1;
    pxPerMmY_ = header.device.cy > 0 ? header.device.cy / mmY : 1;
    // With 4 pixels per mm, a frame from 0 to 9999 runs from 0 to 399.96, and to 400.96 once the
    // last pixel is added.
    double left = header.frame.left * pxPerMmX_ / 100.0;
    double top = header.frame.top * pxPerMmY_ / 100.0;
    // The frame is inclusive: its last pixel is one of the picture's.
    double right = header.frame.right * pxPerMmX_ / 100.0 + 1.0;
    double bottom = header.frame.bottom * pxPerMmY_ / 100.0 + 1.0;
    // An empty frame still measures 1.0 because of the added pixel, hence the limit of 1.5. The
    // bounds, already in device pixels and inclusive too, then take its place.
    if (!(right - left > 1.5) || !(bottom - top > 1.5)) {
      left = header.bounds.left;
      top = header.bounds.top;
      right = header.bounds.right + 1.0;
      bottom = header.bounds.bottom + 1.0;
    }
    frameLeft_ = left;
    frameTop_ = top;
    const double w = right - left;
    const double h = bottom - top;
    // Checked before the divisions below, so kx_ and ky_ do not come from a zero or negative size.
    // If it fails they keep their value of 1 and PlayEmf gives up.
    usable_ = std::isfinite(w) && std::isfinite(h) && w > 0.5 && h > 0.5 && dest_.Width() > 0 && dest_.Height() > 0;
    if (usable_) {
      // A frame 400 pixels wide shown in a destination 200 wide gives kx_ = 0.5. The two axes are
      // scaled separately, so the picture's proportions follow the destination's.
      kx_ = dest_.Width() / w;
      ky_ = dest_.Height() / h;
    }
  }

  bool Usable() const { return usable_; }

  // Sets the target to the initial state. Rebuild has to run first, because the pen width and font
  // height sent by SendState use the scales it computes.
  void Start() {
    Rebuild();
    SendState();
  }

  // False when the play must stop.
  bool Handle(std::uint32_t type, Rec& r);

 private:
  // ---- transforms
  void Rebuild() {
    Xform page = s_.world;
    double sx = 1, sy = 1, ox = 0, oy = 0;
    // Fixed-size units, with y pointing up, hence the negative sy. In kMmLoMetric at 4 pixels per
    // mm a unit is 0.4 pixel, so y = 100 lies 40 pixels above the origin.
    auto metric = [&](double mmPerUnit) {
      sx = mmPerUnit * pxPerMmX_;
      sy = -mmPerUnit * pxPerMmY_;
      ox = s_.vpOrgX - s_.winOrgX * sx;
      oy = s_.vpOrgY - s_.winOrgY * sy;
    };
    switch (s_.mapMode) {
      case kMmLoMetric: metric(0.1); break;
      case kMmHiMetric: metric(0.01); break;
      case kMmLoEnglish: metric(0.254); break;
      case kMmHiEnglish: metric(0.0254); break;
      case kMmTwips: metric(25.4 / 1440); break;
      case kMmIsotropic:
      case kMmAnisotropic: {
        // A zero window extent would divide by zero, so that axis falls back to a factor of 1.
        sx = s_.winExtX != 0 ? s_.vpExtX / s_.winExtX : 1;
        sy = s_.winExtY != 0 ? s_.vpExtY / s_.winExtY : 1;
        if (s_.mapMode == kMmIsotropic) {
          // Both axes take the smaller magnitude but keep their own direction: factors 2 and -3
          // become 2 and -2.
          const double m = std::min(std::abs(sx), std::abs(sy));
          sx = std::copysign(m, sx);
          sy = std::copysign(m, sy);
        }
        ox = s_.vpOrgX - s_.winOrgX * sx;
        oy = s_.vpOrgY - s_.winOrgY * sy;
        break;
      }
      // kMmText, and a mode not known here, map one unit to one device pixel and use only the two
      // origins.
      default:
        ox = s_.vpOrgX - s_.winOrgX;
        oy = s_.vpOrgY - s_.winOrgY;
        break;
    }
    const Xform toDevice{sx, 0, 0, sy, ox, oy};
    // Moves the frame's corner to the destination's corner and scales from there.
    const Xform toDest{kx_, 0, 0, ky_, dest_.left - frameLeft_ * kx_, dest_.top - frameTop_ * ky_};
    // The order matters: world first, then page to device, then device to destination. Then()
    // applies its left side first.
    m_ = page.Then(toDevice).Then(toDest);
    const double det = m_.m11 * m_.m22 - m_.m12 * m_.m21;
    // The square root of the area factor serves as a single scale for pen widths: stretching by 2
    // across and 8 down gives 4. A determinant that is not finite falls back to 1.
    scale_ = std::isfinite(det) ? std::sqrt(std::abs(det)) : 1;
    yScale_ = std::isfinite(m_.m22) ? std::hypot(m_.m12, m_.m22) : 1;
  }

  Point Map(double x, double y) const {
    return {ToInt(x * m_.m11 + y * m_.m21 + m_.dx), ToInt(x * m_.m12 + y * m_.m22 + m_.dy)};
  }
  // The corners are put in order after mapping, since a negative scale, such as y in the metric
  // modes, swaps top and bottom.
  Rect MapRect(double l, double t, double r, double b) const {
    const Point a = Map(l, t);
    const Point c = Map(r, b);
    return Normalize(Rect{a.x, a.y, c.x, c.y});
  }
  // A rectangle in reference-device pixels (regions, bounds) in the destination.
  Rect DeviceRect(double l, double t, double r, double b) const {
    // Goes past m_ on purpose: these coordinates are already device pixels, so the world transform
    // and map mode must not be applied to them.
    return Normalize(Rect{ToInt(dest_.left + (l - frameLeft_) * kx_), ToInt(dest_.top + (t - frameTop_) * ky_),
                          ToInt(dest_.left + (r - frameLeft_) * kx_), ToInt(dest_.top + (b - frameTop_) * ky_)});
  }

  Pen DevicePen() const {
    const double w = s_.pen.width * scale_;
    // A width of 0 or less means one pixel at any scale. Other widths are scaled but do not
    // vanish: 3 units at a scale of 0.1 round to 0 and are raised to 1.
    const int width = s_.pen.width <= 0 ? 1 : std::clamp(ToInt(w), 1, kMaxPenWidth);
    return Pen::Make(s_.pen.style, width, s_.pen.color);
  }
  LogFont DeviceFont() const {
    LogFont f = s_.font;
    const double h = f.height * yScale_;
    // yScale_ is a length and not negative, so the sign of the height, which LOGFONT uses to tell
    // character height from cell height, survives the scaling.
    f.height = std::clamp(ToInt(h), -kMaxFontHeight, kMaxFontHeight);
    f.width = std::clamp(ToInt(f.width * scale_), 0, kMaxFontHeight);
    return f;
  }

  // Sends sizes derived from m_, so it follows Rebuild wherever the mapping has changed.
  void SendSelected() {
    t_.SelectPen(DevicePen());
    t_.SelectBrush(s_.brush);
    t_.SelectFont(DeviceFont());
  }
  // The clip is cut to dest_ at each send, so a record cannot widen it beyond the destination.
  // s_.clip itself is left uncut.
  void SendClip() { t_.SetClipRect(s_.clipped ? Intersect(s_.clip, dest_) : dest_); }
  // Sends the complete state. Needed at the start and after a restore, when any of the values may
  // differ from what the target holds.
  void SendState() {
    SendSelected();
    t_.SetTextColor(s_.textColor);
    t_.SetBkColor(s_.bkColor);
    t_.SetBkMode(s_.bkMode);
    t_.SetTextAlign(s_.textAlign);
    t_.SetRop2(s_.rop);
    t_.SetPolyFillMode(s_.fillMode);
    SendClip();
  }

  // ---- points of a record
  // `count` points of 32 (or 16) bits at `off`; false when they do not fit.
  bool ReadPoints(Rec& r, std::size_t off, std::uint32_t count, bool small, std::vector<Point>& out) {
    const std::uint64_t each = small ? 4 : 8;
    // Tested before reserve(), so a count larger than the record could hold does not lead to a
    // huge allocation.
    if (!r.Has(off, count * each)) return false;
    out.clear();
    out.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::size_t p = off + i * each;
      const double x = small ? r.I16(p) : r.I32(p);
      const double y = small ? r.I16(p + 2) : r.I32(p + 4);
      out.push_back(Map(x, y));
    }
    return r.ok;
  }

  // Appends 16 points in Bernstein form. The loop starts at 1, so p0 is left to the caller, and at
  // i = 16 t is exactly 1 and the last point is p3.
  static void Bezier(Point p0, Point p1, Point p2, Point p3, std::vector<Point>& out) {
    for (int i = 1; i <= kBezierSteps; ++i) {
      const double t = static_cast<double>(i) / kBezierSteps;
      const double u = 1 - t;
      const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
      out.push_back(
          {ToInt(a * p0.x + b * p1.x + c * p2.x + d * p3.x), ToInt(a * p0.y + b * p1.y + c * p2.y + d * p3.y)});
    }
  }
  // Control points after `from` in threes, flattened.
  static std::vector<Point> Flatten(Point from, const std::vector<Point>& ctrl) {
    std::vector<Point> out;
    Point cur = from;
    for (std::size_t i = 0; i + 2 < ctrl.size(); i += 3) {
      Bezier(cur, ctrl[i], ctrl[i + 1], ctrl[i + 2], out);
      cur = ctrl[i + 2];
    }
    return out;
  }

  // ---- drawing, into the path while one is open
  void MoveTo(Point p) {
    pos_ = p;
    if (inPath_) {
      path_.push_back({p});
      return;
    }
    t_.MoveTo(p);
  }
  // Extends the last figure of an open path. When the path has no figure yet, one is begun at
  // pos_, so that the line keeps its starting point.
  void LineTo(Point p) {
    if (inPath_) {
      if (path_.empty()) path_.push_back({pos_});
      path_.back().push_back(p);
    } else {
      t_.LineTo(p);
    }
    pos_ = p;
  }
  // Adds a figure of its own to an open path, or draws at once. pos_ stays where it was, unlike
  // with LineTo.
  void Polyline(const std::vector<Point>& pts) {
    if (pts.empty()) return;
    if (inPath_) {
      path_.push_back(pts);
      return;
    }
    t_.Polyline(pts);
  }
  void Polygon(const std::vector<Point>& pts) {
    if (pts.empty()) return;
    if (inPath_) {
      path_.push_back(pts);
      // The first point is repeated so that the figure is closed even when StrokePath later draws
      // it as a polyline.
      path_.back().push_back(pts.front());
      return;
    }
    t_.Polygon(pts);
  }
  // Polygon draws an outline with the selected pen, so a null pen is swapped in for the call.
  // Afterwards the pen is rebuilt from s_, which leaves the target in step with the state.
  void FillOnly(const std::vector<Point>& pts) {
    t_.SelectPen(Pen::NullPen());
    t_.Polygon(pts);
    t_.SelectPen(DevicePen());
  }
  // Paints the collected figures and uses the path up: it is empty afterwards, so painting again
  // needs a new path. Filling takes at least three points and stroking two, and a figure with
  // fewer is passed over.
  void FinishPath(bool stroke, bool fill) {
    for (const auto& fig : path_) {
      if (fill && fig.size() >= 3) {
        if (stroke) {
          t_.Polygon(fig);
        } else {
          FillOnly(fig);
        }
      } else if (stroke && fig.size() >= 2) {
        t_.Polyline(fig);
      }
    }
    path_.clear();
  }

  // Points of the elliptic arc in `box` from the radial through `a` to the
  // one through `b`, counter-clockwise on the screen.
  static std::vector<Point> ArcPoints(const Rect& box, Point a, Point b) {
    const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    const double rx = box.Width() / 2.0, ry = box.Height() / 2.0;
    // y grows downwards on the screen, so it is negated here and again when the points are made;
    // angles then grow counter-clockwise.
    const double a0 = std::atan2(-(a.y - cy), a.x - cx);
    // The end angle is raised by full turns until it lies beyond the start. Starting at 90 degrees
    // and ending at 0 sweeps 270 degrees, and two equal angles give the full ellipse.
    double a1 = std::atan2(-(b.y - cy), b.x - cx);
    while (a1 <= a0) a1 += 2 * kPi;
    std::vector<Point> out;
    // Both ends are included, which makes kArcSteps + 1 points.
    for (int i = 0; i <= kArcSteps; ++i) {
      const double t = a0 + (a1 - a0) * i / kArcSteps;
      out.push_back({ToInt(cx + rx * std::cos(t)), ToInt(cy - ry * std::sin(t))});
    }
    return out;
  }

  // ---- one handler per family of records, chosen by HandlerOf; a handler
  // marks a malformed record by clearing r.ok.
  using Handler = void (Player::*)(std::uint32_t type, Rec& r);
  struct Route {
    std::uint32_t type;
    Handler handler;
  };
  static const Route kRoutes[];
  static Handler HandlerOf(std::uint32_t type);

  // State: mapping, world transform, modes and colours, saved states.
  void Ignore(std::uint32_t, Rec&) {}
  void Mapping(std::uint32_t type, Rec& r);
  void WorldTransform(std::uint32_t type, Rec& r);
  void Modes(std::uint32_t type, Rec& r);
  void SavedState(std::uint32_t type, Rec& r);
  void RestoreState(std::int32_t which);
  // Drawing: points, polylines, shapes, arcs and paths.
  void Position(std::uint32_t type, Rec& r);
  void Poly(std::uint32_t type, Rec& r);
  void PolyPoly(std::uint32_t type, Rec& r);
  void Shape(std::uint32_t type, Rec& r);
  void ArcShape(std::uint32_t type, Rec& r);
  void Path(std::uint32_t type, Rec& r);
  // Objects: the handle table and what is selected.
  void Select(std::uint32_t type, Rec& r);
  bool SelectObject(std::uint32_t index);
  void Delete(std::uint32_t type, Rec& r);
  void Create(std::uint32_t type, Rec& r);
  static Object ReadPen(Rec& r);
  static Object ReadExtPen(Rec& r);
  static Object ReadBrush(Rec& r);
  static Object ReadFont(Rec& r);
  // Clipping.
  void IntersectClip(std::uint32_t type, Rec& r);
  void ClipRegion(std::uint32_t type, Rec& r);
  // Text.
  void Text(std::uint32_t type, Rec& r);
  // Bitmaps.
  void StretchDiBits(std::uint32_t type, Rec& r);
  void DiBitsToDevice(std::uint32_t type, Rec& r);
  void Blt(std::uint32_t type, Rec& r);
  void Bitmap(Rec& r, const Rect& dest, std::size_t offBmi, std::size_t cbBmi, std::size_t offBits, std::size_t cbBits,
              int xSrc, int ySrc, int cxSrc, int cySrc, bool bottomUpSource);

  // Normalized in the constructor, so its width and height are not negative.
  Rect dest_;
  // The target and the counters belong to PlayEmf's caller or its stack frame; a Player must not
  // outlive them.
  EmfTarget& t_;
  EmfPlayStats& stats_;
  double pxPerMmX_ = 1, pxPerMmY_ = 1;
  double frameLeft_ = 0, frameTop_ = 0;
  double kx_ = 1, ky_ = 1;
  bool usable_ = false;
  // Logical units to destination pixels. Derived from s_ by Rebuild and not to be changed on its
  // own.
  Xform m_;
  double scale_ = 1, yScale_ = 1;
  State s_;
  // A stack with the oldest state first, which RestoreState indexes from either end.
  std::vector<State> saved_;
  std::vector<Object> handles_;
  // Current position, already mapped, so a later change of the mapping does not move it.
  Point pos_;
  bool inPath_ = false;
  // Finished and open figures in destination pixels. They outlive EndPath, since the fill and
  // stroke records come after it.
  std::vector<std::vector<Point>> path_;
};

// ---------------------------------------------------------------- dispatch

const Player::Route Player::kRoutes[] = {
    // State.
    {kHeader, &Player::Ignore},
    {kGdiComment, &Player::Ignore},
    {kSetMapMode, &Player::Mapping},
    {kSetWindowExtEx, &Player::Mapping},
    {kSetWindowOrgEx, &Player::Mapping},
    {kSetViewportExtEx, &Player::Mapping},
    {kSetViewportOrgEx, &Player::Mapping},
    {kSetWorldTransform, &Player::WorldTransform},
    {kModifyWorldTransform, &Player::WorldTransform},
    {kSetBkMode, &Player::Modes},
    {kSetPolyFillMode, &Player::Modes},
    {kSetRop2, &Player::Modes},
    {kSetTextAlign, &Player::Modes},
    {kSetTextColor, &Player::Modes},
    {kSetBkColor, &Player::Modes},
    {kSaveDc, &Player::SavedState},
    {kRestoreDc, &Player::SavedState},
    // Drawing.
    {kMoveToEx, &Player::Position},
    {kLineTo, &Player::Position},
    {kSetPixelV, &Player::Position},
    {kPolyline, &Player::Poly},
    {kPolygon, &Player::Poly},
    {kPolyBezier, &Player::Poly},
    {kPolylineTo, &Player::Poly},
    {kPolyBezierTo, &Player::Poly},
    {kPolyline16, &Player::Poly},
    {kPolygon16, &Player::Poly},
    {kPolyBezier16, &Player::Poly},
    {kPolylineTo16, &Player::Poly},
    {kPolyBezierTo16, &Player::Poly},
    {kPolyPolyline, &Player::PolyPoly},
    {kPolyPolygon, &Player::PolyPoly},
    {kPolyPolyline16, &Player::PolyPoly},
    {kPolyPolygon16, &Player::PolyPoly},
    {kRectangle, &Player::Shape},
    {kEllipse, &Player::Shape},
    {kRoundRect, &Player::Shape},
    {kArc, &Player::ArcShape},
    {kArcTo, &Player::ArcShape},
    {kChord, &Player::ArcShape},
    {kPie, &Player::ArcShape},
    {kBeginPath, &Player::Path},
    {kEndPath, &Player::Path},
    {kAbortPath, &Player::Path},
    {kCloseFigure, &Player::Path},
    {kFillPath, &Player::Path},
    {kStrokePath, &Player::Path},
    {kStrokeAndFillPath, &Player::Path},
    // Objects.
    {kSelectObject, &Player::Select},
    {kDeleteObject, &Player::Delete},
    {kCreatePen, &Player::Create},
    {kExtCreatePen, &Player::Create},
    {kCreateBrushIndirect, &Player::Create},
    {kExtCreateFontIndirectW, &Player::Create},
    // Clipping.
    {kIntersectClipRect, &Player::IntersectClip},
    {kExtSelectClipRgn, &Player::ClipRegion},
    // Text.
    {kExtTextOutW, &Player::Text},
    {kExtTextOutA, &Player::Text},
    // Bitmaps.
    {kStretchDiBits, &Player::StretchDiBits},
    {kSetDiBitsToDevice, &Player::DiBitsToDevice},
    {kBitBlt, &Player::Blt},
    {kStretchBlt, &Player::Blt},
};

// Builds a table indexed by record type on the first call, then looks types up directly. Slots
// without a route stay null, which Handle counts as skipped. Filling the table does not check the
// index, so a type added to kRoutes must be below kTypes.
Player::Handler Player::HandlerOf(std::uint32_t type) {
  static constexpr std::size_t kTypes = 128;  // record types run 1..122
  static const std::array<Handler, kTypes> kByType = [] {
    std::array<Handler, kTypes> byType{};
    for (const Route& route : kRoutes) byType[route.type] = route.handler;
    return byType;
  }();
  return type < kTypes ? kByType[type] : nullptr;
}

// Runs one record and counts it. A type without a handler, or a record that its handler marks bad,
// does not end the play; only kEof does, and that record is not counted.
bool Player::Handle(std::uint32_t type, Rec& r) {
  if (type == kEof) return false;
  const Handler handler = HandlerOf(type);
  if (handler == nullptr) {
    ++stats_.skipped;
    return true;
  }
  (this->*handler)(type, r);
  if (!r.ok)
    ++stats_.skipped;
  else
    ++stats_.played;
  return true;
}

// ---------------------------------------------------------------- state

void Player::Mapping(std::uint32_t type, Rec& r) {
  if (type == kSetMapMode) {
    s_.mapMode = r.U32(8);
  } else {
    // Both values are read and checked before either is stored, so a short record cannot leave
    // half a pair behind.
    const double x = r.I32(8), y = r.I32(12);
    if (!r.ok) return;
    if (type == kSetWindowExtEx) s_.winExtX = x, s_.winExtY = y;
    if (type == kSetWindowOrgEx) s_.winOrgX = x, s_.winOrgY = y;
    if (type == kSetViewportExtEx) s_.vpExtX = x, s_.vpExtY = y;
    if (type == kSetViewportOrgEx) s_.vpOrgX = x, s_.vpOrgY = y;
  }
  // Pen and font sizes follow the new scale, so they are sent again even though the selection
  // itself has not changed.
  Rebuild();
  SendSelected();
}

void Player::WorldTransform(std::uint32_t type, Rec& r) {
  const Xform x{r.F32(8), r.F32(12), r.F32(16), r.F32(20), r.F32(24), r.F32(28)};
  // A set record carries no mode field, so it is treated as a modify record with mode 4, replace.
  const std::uint32_t mode = type == kSetWorldTransform ? 4 : r.U32(32);
  if (!r.ok) return;
  // Mode 2 applies the new matrix before the current one, mode 3 after it. With a current shift of
  // 10 and a new scale of 2, x = 5 becomes 20 in mode 2 and 30 in mode 3. An unknown mode leaves
  // the transform alone.
  if (mode == 1)
    s_.world = Xform{};
  else if (mode == 2)
    s_.world = x.Then(s_.world);
  else if (mode == 3)
    s_.world = s_.world.Then(x);
  else if (mode == 4)
    s_.world = x;
  Rebuild();
  SendSelected();
}

void Player::Modes(std::uint32_t type, Rec& r) {
  const std::uint32_t value = r.U32(8);
  switch (type) {
    case kSetBkMode:
      s_.bkMode = value == 1 ? BkMode::Transparent : BkMode::Opaque;
      t_.SetBkMode(s_.bkMode);
      break;
    case kSetPolyFillMode:
      s_.fillMode = value == 2 ? FillMode::Winding : FillMode::Alternate;
      t_.SetPolyFillMode(s_.fillMode);
      break;
    case kSetRop2:
      s_.rop = RopFromCode(value);
      t_.SetRop2(s_.rop);
      break;
    case kSetTextAlign:
      s_.textAlign = value & 0x1F;
      t_.SetTextAlign(s_.textAlign);
      break;
    case kSetTextColor:
      // The high byte is cut off, leaving the three colour bytes of a COLORREF.
      s_.textColor = value & 0xFFFFFF;
      t_.SetTextColor(s_.textColor);
      break;
    case kSetBkColor:
      s_.bkColor = value & 0xFFFFFF;
      t_.SetBkColor(s_.bkColor);
      break;
    default: break;
  }
}

void Player::SavedState(std::uint32_t type, Rec& r) {
  if (type == kRestoreDc)
    RestoreState(r.I32(8));
  else if (saved_.size() < kMaxSavedStates)
    saved_.push_back(s_);
}

// A negative number counts back from the latest save, a positive one from the first. With three
// states saved, -1 brings back the third and keeps two, while 1 brings back the first and keeps
// none. A number out of range changes nothing; that includes 0, which is also what a failed read
// yields.
void Player::RestoreState(std::int32_t which) {
  std::size_t keep = 0;
  if (which < 0) {
    // Widened to 64 bits first, because negating the lowest 32-bit value would overflow.
    const std::size_t back = static_cast<std::size_t>(-static_cast<std::int64_t>(which));
    if (back > saved_.size()) return;
    keep = saved_.size() - back;
  } else {
    if (which == 0 || static_cast<std::size_t>(which) > saved_.size()) return;
    keep = static_cast<std::size_t>(which) - 1;
  }
  // Copied before the resize, which destroys that entry together with the later ones.
  s_ = saved_[keep];
  saved_.resize(keep);
  Rebuild();
  SendState();
}

// ---------------------------------------------------------------- drawing

void Player::Position(std::uint32_t type, Rec& r) {
  const Point p = Map(r.I32(8), r.I32(12));
  // A pixel is set directly: it neither joins an open path nor moves the current position.
  if (type == kSetPixelV) {
    const ColorRef c = r.U32(16) & 0xFFFFFF;
    if (r.ok) t_.SetPixel(p, c);
  } else if (r.ok) {
    if (type == kMoveToEx)
      MoveTo(p);
    else
      LineTo(p);
  }
}

void Player::Poly(std::uint32_t type, Rec& r) {
  // Relies on the record numbers: the 16-bit forms come after all the 32-bit ones, starting with
  // kPolyBezier16.
  const bool small = type >= kPolyBezier16;
  std::vector<Point> pts;
  if (!ReadPoints(r, 28, r.U32(24), small, pts)) {
    r.ok = false;
    return;
  }
  if (type == kPolyline || type == kPolyline16) {
    Polyline(pts);
  } else if (type == kPolygon || type == kPolygon16) {
    Polygon(pts);
  } else if (type == kPolyBezier || type == kPolyBezier16) {
    // The first point is the start and the rest are control points in threes, so there must be a
    // first one. Four points give one curve: the start plus 16 computed points.
    if (pts.empty()) return;
    std::vector<Point> flat{pts.front()};
    const std::vector<Point> rest(pts.begin() + 1, pts.end());
    const std::vector<Point> curve = Flatten(pts.front(), rest);
    flat.insert(flat.end(), curve.begin(), curve.end());
    Polyline(flat);
  } else {
    // The "To" forms start at the current position, and drawing them through LineTo moves it to
    // their last point, ready for the next record.
    const std::vector<Point> seq = (type == kPolylineTo || type == kPolylineTo16) ? pts : Flatten(pos_, pts);
    for (const Point& p : seq) LineTo(p);
  }
}

// Draws several figures from one record: a list of point counts at offset 32, then the points of
// all figures in one run. With two figures the points begin at offset 40.
void Player::PolyPoly(std::uint32_t type, Rec& r) {
  const bool small = type >= kPolyPolyline16;
  const std::uint32_t polys = r.U32(24), total = r.U32(28);
  if (!r.ok || !r.Has(32, static_cast<std::uint64_t>(polys) * 4)) {
    r.ok = false;
    return;
  }
  const std::size_t pointsAt = 32 + static_cast<std::size_t>(polys) * 4;
  std::vector<Point> pts;
  if (!ReadPoints(r, pointsAt, total, small, pts)) {
    r.ok = false;
    return;
  }
  std::uint64_t at = 0;
  for (std::uint32_t i = 0; i < polys; ++i) {
    const std::uint32_t n = r.U32(32 + static_cast<std::size_t>(i) * 4);
    // The counts are checked against the points really read as the loop goes on. If they run over,
    // figures already drawn stay, and the record is counted as skipped.
    if (at + n > pts.size()) {
      r.ok = false;
      return;
    }
    const std::vector<Point> one(pts.begin() + static_cast<std::ptrdiff_t>(at),
                                 pts.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
    if (type == kPolyPolyline || type == kPolyPolyline16)
      Polyline(one);
    else
      Polygon(one);
  }
}

void Player::Shape(std::uint32_t type, Rec& r) {
  const Rect box = MapRect(r.I32(8), r.I32(12), r.I32(16), r.I32(20));
  if (!r.ok) return;
  if (inPath_) {
    Polygon({{box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}});
  } else if (type == kEllipse) {
    t_.Ellipse(box);
  } else {
    t_.Rectangle(box);
  }
}

void Player::ArcShape(std::uint32_t type, Rec& r) {
  const Rect box = MapRect(r.I32(8), r.I32(12), r.I32(16), r.I32(20));
  const Point a = Map(r.I32(24), r.I32(28));
  const Point b = Map(r.I32(32), r.I32(36));
  if (!r.ok) return;
  std::vector<Point> arc = ArcPoints(box, a, b);
  if (type == kArc && !inPath_) {
    t_.Arc(box, a, b);
  } else if (type == kArc || type == kArcTo) {
    // ArcTo joins the current position to the arc with a line and then continues from the second
    // point. A plain arc in a path instead begins a new figure at its first point.
    if (type == kArcTo) LineTo(arc.front());
    for (std::size_t i = type == kArcTo ? 1 : 0; i < arc.size(); ++i) {
      if (i == 0)
        MoveTo(arc[i]);
      else
        LineTo(arc[i]);
    }
  } else {
    // The centre is added as the last corner, so closing the polygon draws both radii. A chord
    // lacks it and is closed straight from end to start.
    if (type == kPie) arc.push_back({(box.left + box.right) / 2, (box.top + box.bottom) / 2});
    Polygon(arc);
  }
}

void Player::Path(std::uint32_t type, Rec&) {
  switch (type) {
    case kBeginPath:
      inPath_ = true;
      path_.clear();
      break;
    // Only ends the collecting; the figures wait in path_ for a fill or stroke record.
    case kEndPath: inPath_ = false; break;
    case kAbortPath:
      inPath_ = false;
      path_.clear();
      break;
    case kCloseFigure:
      // Closes the last figure by repeating its first point.
      if (!path_.empty() && !path_.back().empty()) path_.back().push_back(path_.back().front());
      break;
    case kFillPath: FinishPath(false, true); break;
    case kStrokePath: FinishPath(true, false); break;
    case kStrokeAndFillPath: FinishPath(true, true); break;
    default: break;
  }
}

// ---------------------------------------------------------------- objects

void Player::Select(std::uint32_t, Rec& r) {
  if (!SelectObject(r.U32(8))) ++stats_.skipped;
}

// Copies a stock object or a table entry into the state and resends the selection. Returns false,
// with the state unchanged, for an unknown stock number, an index outside the table or an empty
// slot.
bool Player::SelectObject(std::uint32_t index) {
  // This flag marks a stock object; the remaining bits are its number and not a table index.
  if (index & kStockObject) {
    switch (index & ~kStockObject) {
      case kWhiteBrush: s_.brush = Brush::Solid(Rgb(255, 255, 255)); break;
      case kLtGrayBrush: s_.brush = Brush::Solid(Rgb(192, 192, 192)); break;
      case kGrayBrush: s_.brush = Brush::Solid(Rgb(128, 128, 128)); break;
      case kDkGrayBrush: s_.brush = Brush::Solid(Rgb(64, 64, 64)); break;
      case kBlackBrush: s_.brush = Brush::Solid(Rgb(0, 0, 0)); break;
      case kNullBrush: s_.brush = Brush::NullBrush(); break;
      case kWhitePen: s_.pen = {PenStyle::Solid, 0, Rgb(255, 255, 255)}; break;
      case kBlackPen: s_.pen = {PenStyle::Solid, 0, Rgb(0, 0, 0)}; break;
      case kNullPen: s_.pen = {PenStyle::Null, 0, 0}; break;
      default:
        if ((index & ~kStockObject) >= 10 && (index & ~kStockObject) <= kDefaultGuiFont)
          s_.font = LogFont{};
        else
          return false;
    }
    SendSelected();
    return true;
  }
  if (index == 0 || index >= handles_.size()) return false;
  const Object& o = handles_[index];
  switch (o.kind) {
    case Object::Kind::Pen: s_.pen = o.pen; break;
    case Object::Kind::Brush: s_.brush = o.brush; break;
    case Object::Kind::Font: s_.font = o.font; break;
    default: return false;
  }
  SendSelected();
  return true;
}

void Player::Delete(std::uint32_t, Rec& r) {
  const std::uint32_t i = r.U32(8);
  // Only the slot is cleared. A pen, brush or font selected from it stays in use, since s_ holds a
  // copy.
  if (r.ok && i > 0 && i < handles_.size()) handles_[i] = Object{};
}

void Player::Create(std::uint32_t type, Rec& r) {
  const std::uint32_t i = r.U32(8);
  Object o;
  switch (type) {
    case kCreatePen: o = ReadPen(r); break;
    case kExtCreatePen: o = ReadExtPen(r); break;
    case kCreateBrushIndirect: o = ReadBrush(r); break;
    default: o = ReadFont(r); break;
  }
  // The readers do not report failure themselves: a field beyond the record's end reads as 0 and
  // clears r.ok. Testing it here keeps an object made from such zeros out of the table. A valid
  // index replaces whatever the slot held.
  if (r.ok && i > 0 && i < handles_.size())
    handles_[i] = o;
  else
    r.ok = false;
}

Object Player::ReadPen(Rec& r) {
  Object o;
  o.kind = Object::Kind::Pen;
  // The width is stored as a point of which only x, at offset 16, is used; the colour therefore
  // follows at 24 and not at 20.
  o.pen = {PenStyleFromCode(r.U32(12)), static_cast<double>(r.I32(16)), r.U32(24) & 0xFFFFFF};
  return o;
}

Object Player::ReadExtPen(Rec& r) {
  Object o;
  o.kind = Object::Kind::Pen;
  const std::uint32_t style = r.U32(28);
  // Only geometric pens have a width in logical units. Cosmetic ones get 0, which DevicePen turns
  // into one pixel at any scale.
  const double width = (style & kGeometricPen) ? static_cast<double>(r.U32(32)) : 0.0;
  o.pen = {PenStyleFromCode(style), width, r.U32(40) & 0xFFFFFF};
  // A null brush inside the pen means that it draws nothing, whatever its line style says.
  if (r.U32(36) == kBrushNull) o.pen.style = PenStyle::Null;
  return o;
}

Object Player::ReadBrush(Rec& r) {
  Object o;
  o.kind = Object::Kind::Brush;
  const std::uint32_t style = r.U32(12);
  const ColorRef color = r.U32(16) & 0xFFFFFF;
  const std::uint32_t hatch = r.U32(20);
  if (style == kBrushNull)
    o.brush = Brush::NullBrush();
  else if (style == kBrushHatched && hatch <= 5)
    o.brush = Brush::Hatched(static_cast<HatchStyle>(hatch), color);
  else
    o.brush = Brush::Solid(color);
  return o;
}

Object Player::ReadFont(Rec& r) {
  Object o;
  o.kind = Object::Kind::Font;
  LogFont& f = o.font;
  f.height = r.I32(12);
  f.width = r.I32(16);
  f.escapement = r.I32(20);
  f.orientation = r.I32(24);
  f.weight = r.I32(28);
  f.italic = r.U8(32);
  f.underline = r.U8(33);
  f.strikeOut = r.U8(34);
  f.charset = r.U8(35);
  f.pitchAndFamily = r.U8(39);
  std::u16string face;
  // Stops at the first zero or after kFaceChars units, so a name that fills the field needs no
  // terminator. A read past the record also gives 0 and ends the loop.
  for (std::size_t k = 0; k < kFaceChars; ++k) {
    const char16_t c = static_cast<char16_t>(static_cast<std::uint16_t>(r.I16(40 + 2 * k)));
    if (c == 0) break;
    face.push_back(c);
  }
  const std::string bytes = Utf16ToCp1252(face);
  f.face.fill(0);
  // At most kFaceSize - 1 bytes go into the zeroed array, so a zero still follows a name that had
  // to be cut.
  std::copy_n(bytes.begin(), std::min(bytes.size(), LogFont::kFaceSize - 1), f.face.begin());
  return o;
}

// ---------------------------------------------------------------- clipping

void Player::IntersectClip(std::uint32_t, Rec& r) {
  const Rect box = MapRect(r.I32(8), r.I32(12), r.I32(16), r.I32(20));
  if (!r.ok) return;
  // The clip is kept in destination pixels, so later mapping changes do not move it. Without an
  // earlier clip the box becomes the clip; SendClip then limits it to the destination.
  s_.clip = s_.clipped ? Intersect(s_.clip, box) : box;
  s_.clipped = true;
  SendClip();
}

void Player::ClipRegion(std::uint32_t, Rec& r) {
  const std::uint32_t size = r.U32(8), mode = r.U32(12);
  if (!r.ok) return;
  // A record without region data removes the clip when its mode is copy.
  if (size == 0) {
    if (mode == kRgnCopy) s_.clipped = false;
    SendClip();
    return;
  }
  const std::uint32_t count = r.U32(16 + 8);
  // The region data starts at 16 with a 32-byte header, so the rectangles begin at 48, 16 bytes
  // each. The count is checked against the record before the loop uses it.
  if (!r.ok || !r.Has(16 + 32, static_cast<std::uint64_t>(count) * 16) || count == 0) {
    r.ok = false;
    return;
  }
  // Starts inside out, so that the first rectangle replaces all four values. State holds a single
  // clip rectangle, so a region is reduced to the box around its parts: 0..10 and 30..40 become
  // 0..40.
  double l = 1e300, t = 1e300, rr = -1e300, b = -1e300;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t p = 48 + static_cast<std::size_t>(i) * 16;
    l = std::min<double>(l, r.I32(p));
    t = std::min<double>(t, r.I32(p + 4));
    rr = std::max<double>(rr, r.I32(p + 8));
    b = std::max<double>(b, r.I32(p + 12));
  }
  const Rect region = DeviceRect(l, t, rr, b);
  if (mode == kRgnCopy) {
    s_.clipped = true;
    s_.clip = region;
  } else if (mode == kRgnAnd) {
    s_.clip = s_.clipped ? Intersect(s_.clip, region) : region;
    s_.clipped = true;
  }
  SendClip();
}

// ---------------------------------------------------------------- text

std::string Utf16Bytes(std::span<const std::uint8_t> bytes) {
  std::u16string s;
  s.reserve(bytes.size() / 2);
  // A last odd byte is ignored.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) s.push_back(static_cast<char16_t>(Get16(&bytes[i])));
  return Utf16ToCp1252(s);
}

void Player::Text(std::uint32_t type, Rec& r) {
  const bool wide = type == kExtTextOutW;
  const int x = r.I32(36), y = r.I32(40);
  const std::uint32_t count = r.U32(44), offString = r.U32(48), options = r.U32(52);
  const Rect box = MapRect(r.I32(56), r.I32(60), r.I32(64), r.I32(68));
  // The offset counts from the start of the record. The length in bytes is computed in 64 bits, so
  // a huge count fails the bounds check instead of wrapping to a small number.
  const std::span<const std::uint8_t> raw = r.Bytes(offString, static_cast<std::uint64_t>(count) * (wide ? 2 : 1));
  if (!r.ok) return;
  std::string text = wide ? Utf16Bytes(raw) : std::string(raw.begin(), raw.end());
  // The text ends at its first zero byte, even if the count runs on.
  if (const auto nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
  // The background box has to be painted first, or it would cover the text.
  if ((options & kOpaqueText) && box.Width() > 0 && box.Height() > 0) t_.FillRect(box, Brush::Solid(s_.bkColor));
  const Point at = Map(x, y);
  if (s_.textAlign & TextAlign::kUpdateCp) t_.MoveTo(pos_);
  t_.TextOut(at, text);
}

// ---------------------------------------------------------------- bitmaps

void Player::StretchDiBits(std::uint32_t, Rec& r) {
  // The far corner is added up in double, since the sum of two 32-bit values may not fit an int.
  const Rect box = MapRect(r.I32(8 + 16), r.I32(28), r.I32(24) + static_cast<double>(r.I32(72)),
                           r.I32(28) + static_cast<double>(r.I32(76)));
  if (!r.ok) return;
  Bitmap(r, box, r.U32(48), r.U32(52), r.U32(56), r.U32(60), r.I32(32), r.I32(36), r.I32(40), r.I32(44), true);
}

void Player::DiBitsToDevice(std::uint32_t, Rec& r) {
  const int cx = r.I32(40), cy = r.I32(44);
  const Rect box =
      MapRect(r.I32(24), r.I32(28), r.I32(24) + static_cast<double>(cx), r.I32(28) + static_cast<double>(cy));
  if (!r.ok) return;
  Bitmap(r, box, r.U32(48), r.U32(52), r.U32(56), r.U32(60), r.I32(32), r.I32(36), cx, cy, true);
}

void Player::Blt(std::uint32_t type, Rec& r) {
  const double x = r.I32(24), y = r.I32(28), cx = r.I32(32), cy = r.I32(36);
  const Rect box = MapRect(x, y, x + cx, y + cy);
  const std::uint32_t rop = r.U32(40);
  const std::uint32_t cbBmi = r.U32(88);
  if (!r.ok) return;
  // The offsets for the source are not read in this case. A raster operation other than these
  // three paints nothing.
  if (cbBmi == 0) {
    // No source: a pattern or a plain fill.
    if (rop == kPatCopy)
      t_.FillRect(box, s_.brush);
    else if (rop == kBlackness)
      t_.FillRect(box, Brush::Solid(Rgb(0, 0, 0)));
    else if (rop == kWhiteness)
      t_.FillRect(box, Brush::Solid(Rgb(255, 255, 255)));
    return;
  }
  // BitBlt does not scale, so its record has no source size and the destination's, in logical
  // units, is used. Only StretchBlt has the two fields at 100 and 104.
  const int cxSrc = type == kStretchBlt ? r.I32(100) : static_cast<int>(cx);
  const int cySrc = type == kStretchBlt ? r.I32(104) : static_cast<int>(cy);
  if (!r.ok) return;
  Bitmap(r, box, r.U32(84), cbBmi, r.U32(92), r.U32(96), r.I32(44), r.I32(48), cxSrc, cySrc, false);
}

// Decodes the record's DIB, cuts out the source rectangle and has the target stretch it over
// `dest`, which is already in destination pixels.
void Player::Bitmap(Rec& r, const Rect& dest, std::size_t offBmi, std::size_t cbBmi, std::size_t offBits,
                    std::size_t cbBits, int xSrc, int ySrc, int cxSrc, int cySrc, bool bottomUpSource) {
  const auto info = r.Bytes(offBmi, cbBmi);
  const auto bits = r.Bytes(offBits, cbBits);
  // Also catches offsets and sizes that the caller failed to read while passing them in, since
  // those reads clear the same flag.
  if (!r.ok) return;
  std::optional<DibPixels> dib = DecodeDib(info, bits);
  if (!dib) return;
  cxSrc = std::abs(cxSrc);
  cySrc = std::abs(cySrc);
  // The decoded rows run from the top, while this source position counts from the bottom. In a
  // bitmap 100 high, a part of 20 rows starting at 10 begins at row 70 from the top.
  if (bottomUpSource) ySrc = dib->height - ySrc - cySrc;
  const int x0 = std::clamp(xSrc, 0, dib->width), y0 = std::clamp(ySrc, 0, dib->height);
  const int x1 = std::clamp(xSrc + cxSrc, 0, dib->width), y1 = std::clamp(ySrc + cySrc, 0, dib->height);
  // Nothing is left when the source rectangle lies outside the bitmap or is empty.
  if (x1 <= x0 || y1 <= y0) return;
  DibPixels part;
  part.width = x1 - x0;
  part.height = y1 - y0;
  part.argb.reserve(static_cast<std::size_t>(part.width) * part.height);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) part.argb.push_back(dib->argb[static_cast<std::size_t>(y) * dib->width + x]);
  t_.StretchDib(dest, part);
}

}  // namespace

// Gives at most one byte per UTF-16 unit, so the reserve is enough.
std::string Utf16ToCp1252(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
      ++i;  // a pair outside the basic plane: one character
      // The pair is not decoded: code page 1252 has no character beyond the basic plane, so one
      // value up there can stand for them all.
      c = 0x10000;
    }
    out.push_back(UnicodeToCp1252(c));
  }
  return out;
}

std::optional<EmfHeaderInfo> ReadEmfHeader(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kMinHeaderSize) return std::nullopt;
  Rec r(bytes);
  const std::uint32_t type = r.U32(0), size = r.U32(4);
  // The size is checked against the data before first(size) below relies on it.
  if (type != kHeader || size < kMinHeaderSize || size > bytes.size() || r.U32(40) != kSignature) return std::nullopt;
  // From here on reads are limited to the header record, so a header that is too short fails
  // instead of picking up bytes of the next record.
  Rec h(bytes.first(size));
  EmfHeaderInfo info;
  info.bounds = {h.I32(8), h.I32(12), h.I32(16), h.I32(20)};
  info.frame = {h.I32(24), h.I32(28), h.I32(32), h.I32(36)};
  info.bytes = h.U32(48);
  info.records = h.U32(52);
  // The field is 16 bits wide; the upper half of the word is reserved.
  info.handles = static_cast<std::uint16_t>(h.U32(56) & 0xFFFF);
  const std::uint32_t chars = h.U32(kHeaderDescriptionCount);
  const std::uint32_t offset = h.U32(kHeaderDescriptionOffset);
  info.device = {h.I32(72), h.I32(76)};
  info.millimeters = {h.I32(80), h.I32(84)};
  if (!h.ok) return std::nullopt;
  // A description that does not lie inside the header is left out.
  if (chars > 0 && offset >= kMinHeaderSize && h.Has(offset, static_cast<std::uint64_t>(chars) * 2)) {
    // The offset counts from the start of the header, which is also the start of `bytes`, so both
    // can be indexed alike.
    for (std::uint32_t i = 0; i < chars; ++i)
      info.description.push_back(static_cast<char16_t>(Get16(&bytes[offset + 2 * i])));
  }
  return info;
}

namespace {

// How the bits of one row become pixels.
struct DibFormat {
  std::uint32_t bpp = 0;
  bool fields = false;  // 16 or 32 bits with colour masks
  std::uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
  std::vector<std::uint32_t> palette;  // 1, 4 and 8 bits
};

// The colour under `mask` in v, scaled to 0..255.
std::uint32_t Channel(std::uint32_t v, std::uint32_t mask) {
  // Without this the loop below would never find a set bit and would not end.
  if (mask == 0) return 0;
  int shift = 0;
  while (!(mask & 1u)) {
    mask >>= 1;
    ++shift;
  }
  // Moving mask and value down together keeps the value no larger than the mask, so the result is
  // at most 255. For mask 0x7C00 and v = 0x4210 it is 16 of 31, scaled to 131. The product needs
  // 64 bits when the mask is wide.
  const std::uint64_t value = (v >> shift) & mask;
  return static_cast<std::uint32_t>(value * 255 / mask);
}

std::uint32_t MaskedColour(const DibFormat& f, std::uint32_t v) {
  return Channel(v, f.masks[0]) << 16 | Channel(v, f.masks[1]) << 8 | Channel(v, f.masks[2]);
}

// Pixel x of a row, 0xAARRGGBB.
std::uint32_t DibPixel(const DibFormat& f, const std::uint8_t* line, std::int64_t x) {
  const std::uint32_t opaque = 0xFF000000u;
  switch (f.bpp) {
    // The leftmost pixel is in the highest bit: x = 9 is bit 6 of the second byte. The palette
    // must have an entry for each possible index, which DecodeDib sees to by filling it up.
    case 1: return f.palette[(line[x / 8] >> (7 - x % 8)) & 1];
    // Two pixels to a byte, the left one in the upper half.
    case 4: return f.palette[(line[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xF];
    case 8: return f.palette[line[x]];
    case 16: return opaque | MaskedColour(f, Get16(line + 2 * x));
    // Stored as blue, green, red, so the third byte moves to the red position.
    case 24: return opaque | static_cast<std::uint32_t>(line[3 * x + 2]) << 16 | line[3 * x + 1] << 8 | line[3 * x];
    default: {
      const std::uint32_t v = Get32(line + 4 * x);
      // Without masks the low 24 bits already are red, green and blue. The fourth byte is ignored
      // and the pixel made opaque.
      return opaque | (f.fields ? MaskedColour(f, v) : (v & 0xFFFFFF));
    }
  }
}

}  // namespace

// Decodes an uncompressed DIB into opaque pixels, top row first whatever the order in the file.
// `info` holds the header with its masks or palette, and `bits` the rows. Unsupported formats, bad
// sizes and missing data give nullopt, not a partial picture.
std::optional<DibPixels> DecodeDib(std::span<const std::uint8_t> info, std::span<const std::uint8_t> bits) {
  Rec h(info);
  const std::uint32_t headerSize = h.U32(0);
  const std::int64_t width = h.I32(4);
  const std::int64_t rawHeight = h.I32(8);
  DibFormat f;
  // The word at 12 holds the plane count in its low half and the bits per pixel in its high half.
  f.bpp = h.U32(12) >> 16;
  const std::uint32_t compression = h.U32(16);
  const std::uint32_t used = h.U32(32);
  if (!h.ok || headerSize < kBitmapInfoHeaderSize || headerSize > info.size()) return std::nullopt;
  const bool topDown = rawHeight < 0;
  // A negative height marks rows stored from the top. It was widened to 64 bits, so even the
  // lowest 32-bit value can be negated.
  const std::int64_t height = topDown ? -rawHeight : rawHeight;
  // Both factors are below 2^32 and positive here, so the 64-bit product is exact. The limit is
  // tested before anything is allocated.
  if (width <= 0 || height <= 0 || width * height > DibPixels::kMaxPixels) return std::nullopt;
  const std::uint32_t bpp = f.bpp;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return std::nullopt;
  f.fields = compression == kBiBitfields && (bpp == 16 || bpp == 32);
  if (compression != kBiRgb && !f.fields) return std::nullopt;

  if (bpp == 32) f.masks[0] = 0xFF0000, f.masks[1] = 0xFF00, f.masks[2] = 0xFF;
  std::size_t at = headerSize;
  if (f.fields) {
    for (auto& m : f.masks) {
      m = h.U32(at);
      at += 4;
    }
  } else if (bpp <= 8) {
    const std::uint32_t most = 1u << bpp;
    // A count of 0 means a full palette. More entries than the pixels can address are not read.
    const std::uint32_t n = used == 0 ? most : std::min(used, most);
    for (std::uint32_t i = 0; i < n; ++i, at += 4) {
      const std::uint32_t q = h.U32(at);
      f.palette.push_back(0xFF000000u | (q & 0xFFFFFF));
    }
    // Missing entries become opaque black, so any index found in the pixels is valid: with 4 bits
    // and 3 colours given, 13 are added.
    f.palette.resize(most, 0xFF000000u);
  }
  if (!h.ok) return std::nullopt;

  // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, which take 4 words or
  // 16 bytes.
  const std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bpp + 31) / 32) * 4;
  // Checked once for all rows, since DibPixel reads from them without a check of its own.
  if (stride * static_cast<std::uint64_t>(height) > bits.size()) return std::nullopt;
  DibPixels out;
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.argb.resize(static_cast<std::size_t>(width * height));
  for (std::int64_t row = 0; row < height; ++row) {
    const std::uint8_t* line = bits.data() + stride * static_cast<std::uint64_t>(row);
    // In a bottom-up file the first stored row is the lowest, so it goes to height - 1.
    const std::int64_t y = topDown ? row : height - 1 - row;
    std::uint32_t* dest = &out.argb[static_cast<std::size_t>(y * width)];
    for (std::int64_t x = 0; x < width; ++x) dest[x] = DibPixel(f, line, x);
  }
  return out;
}

// Plays the records in order until kEof, the end of the data or a broken record size. Returns
// false only for an unreadable header or an empty frame or destination, before anything reaches
// the target. Data that breaks off later still returns true, with `truncated` set and the drawing
// done so far left in place.
bool PlayEmf(std::span<const std::uint8_t> bytes, const Rect& dest, EmfTarget& target, EmfPlayStats* stats) {
  EmfPlayStats local;
  EmfPlayStats& st = stats != nullptr ? *stats : local;
  // Counters from an earlier play are cleared even when this one fails.
  st = EmfPlayStats{};
  const std::optional<EmfHeaderInfo> header = ReadEmfHeader(bytes);
  if (!header) return false;
  Player player(*header, dest, target, st);
  if (!player.Usable()) return false;
  player.Start();
  // Starts at the header record itself, which goes through Handle like the others and is ignored
  // there.
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (bytes.size() - at < kRecordHeaderSize) {
      st.truncated = true;
      break;
    }
    const std::uint32_t type = Get32(&bytes[at]);
    const std::uint32_t size = Get32(&bytes[at + 4]);
    // A size below the record header's would stop `at` from moving past it, and one beyond the
    // data would take the record out of bounds. Where the next record starts is then unknown, so
    // the play ends.
    if (size < kRecordHeaderSize || size > bytes.size() - at) {
      st.truncated = true;
      break;
    }
    Rec r(bytes.subspan(at, size));
    if (!player.Handle(type, r)) break;
    at += size;
  }
  return true;
}

}  // namespace platform
