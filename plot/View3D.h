// The 3D view of a plot window: the observer looking at the target, the
// viewing box, the quantities the perspective projection derives from them,
// and the view's own settings (rotation step, spin, cube mapping, the
// occlusion and display flags).
//
// Every operation keeps these invariants:
//   - observer, target and box corners are finite, and once a box is set the
//     target is its centre;
//   - the observer stands off the vertical through the target: its horizontal
//     distance (in box units while the cube mapping is on) is at least 1e-16,
//     so every derived quantity is finite. An operation that would put it on
//     that vertical is refused, or, when the box moves under it, moves it to
//     the default observer's offset from the target;
//   - the derived quantities (view vector, the distances and their ratios,
//     the right vector, the box scales, the box observer, the occlusion
//     offset) agree with observer, target, box and cube flag;
//   - the spin takes 2 to 200 frames and waits a delay of 0 or more, the
//     sight-line tests take at least one check per point with the step
//     1 / checks beside it, the rotation step and the axis ends are finite,
//     the box's pen is at least 0 pixels wide on the screen and 1 printed.
// A value that breaks one of them is refused with false and changes nothing.
#pragma once

#include <cstdint>

#include "canvas/WorldView.h"
#include "math/Constants.h"
#include "math/Geometry.h"

class View3D {
 public:
  static constexpr LdPoint3 kDefaultObserver{60.0L, 80.0L, 60.0L};
  static constexpr long double kTiny = TinyEps;
  static constexpr long double kDefaultStepAngle = DoublePi / 30.0L;  // 6 degrees
  static constexpr std::int16_t kMinSpinFrames = 2;
  static constexpr std::int16_t kMaxSpinFrames = 200;
  static constexpr std::int16_t kDefaultSpinFrames = 30;
  static constexpr std::int32_t kDefaultSpinDelay = 150;
  static constexpr std::int32_t kDefaultSightChecks = 12;
  static constexpr long double kDefaultLabelHalfHeight = 0.2L;
  // The occlusion offset before a box was set, and its share of the box's
  // x and y sizes afterwards.
  static constexpr long double kDefaultBoxTolerance = 0.1L;
  static constexpr long double kSizeToleranceFactor = 0.001L;
  // A point farther from the target than this many taxicab box sizes is too far.
  static constexpr long double kFarFactor = 10000.0L;

  View3D();

  // ---- observer, target and box
  const LdPoint3& Observer() const { return observer_; }
  const LdPoint3& Target() const { return target_; }
  const LdPoint3& BoxMin() const { return boxMin_; }
  const LdPoint3& BoxMax() const { return boxMax_; }
  // False, nothing changed, for a point that is not finite or stands on the
  // vertical through the target.
  bool SetObserver(LdPoint3 p);
  // The box; the target becomes its centre and the box scales and the
  // occlusion offset follow. False, nothing changed, for a corner that is
  // not finite.
  bool SetBox(LdPoint3 min, LdPoint3 max);
  // The observer halved about the origin while it is too far from the target,
  // then doubled while it stands over the box's x-y footprint, each for a
  // bounded number of rounds; one that is still too far or over the box
  // afterwards is put at the default observer's direction from the target,
  // twice the box's taxicab size away.
  void KeepObserverInRange();
  // Taxicab size of the box: |dx| + |dy| + |dz|.
  long double BoxTaxicabSize() const;

  // ---- moving the observer; false (nothing changed) when refused
  // Halfway to the target, unless that point stands over the box's x-y
  // footprint.
  bool MoveNearer();
  // As far again from the target, then kept in range.
  void MoveFarther();
  // At 1000 taxicab box sizes from the target, in the same direction.
  bool MoveToInfinity();
  // At (s, s, s), s = 8000 taxicab box sizes; the target stays.
  bool MoveIsometric();
  // One step of the rotation angle about the vertical through the target
  // (through the world's origin in rotation mode), to the right or left.
  bool RotateHorizontal(bool right);
  // A fortieth of the way to the zenith (or nadir), or a fixed fortieth of a
  // right angle across the horizon; the horizontal position stays.
  bool RotateVertical(bool up);

  // ---- what the projection derives from them
  // d = observer - target, in box units while the cube mapping is on.
  const LdPoint3& ViewVector() const { return viewVector_; }
  long double HorizDistSq() const { return horizDistSq_; }
  long double HorizDist() const { return horizDist_; }
  long double ViewDist() const { return viewDist_; }
  long double DistSqOverHoriz() const { return distSqOverHoriz_; }
  long double DistOverHoriz() const { return distOverHoriz_; }
  long double InvDistProduct() const { return invDistProduct_; }
  // (-dy, dx, 0) / horizontal distance: the picture's x direction.
  const LdPoint3& RightVector() const { return rightVector_; }
  // 1 / (max - min) per axis (1e16 for an axis of no size).
  const LdPoint3& BoxScale() const { return boxScale_; }
  // The observer in box units: N(observer).
  const LdPoint3& BoxObserver() const { return boxObserver_; }
  // How far the occlusion tests look from a point towards the observer.
  long double BoxTolerance() const { return boxTolerance_; }

  // ---- the projection and the tests on it
  // N(p) = (p - target) times the box scale of each axis.
  LdPoint3 NormalizeToBox(LdPoint3 p) const;
  // The point's image in the picture plane through the target: the target
  // goes to (0, 0), and points nearer than the target appear larger. A point
  // level with the observer lands far outside the picture, never at infinity.
  LdPoint2 Project(LdPoint3 p) const;
  // The point of the picture plane at offset (s, t) from the target: the
  // inverse of Project on that plane.
  LdPoint3 PlaneOffsetPoint(long double s, long double t) const;
  // Inside the box on all three axes (bounds included).
  bool IsInBox(LdPoint3 p) const;
  // Over the box's x-y footprint (bounds included); z is not looked at.
  bool IsInBoxXY(LdPoint3 p) const;
  // Farther from the target, taxicab, than kFarFactor box sizes.
  bool IsTooFar(LdPoint3 p) const;
  // p moved towards the observer by the occlusion offset (ten times it while
  // a visible parametric surface is present), so that a surface does not
  // hide its own points; p itself at the observer.
  LdPoint3 SightPoint(LdPoint3 p) const;
  // The picture-plane view around the eight projected corners of the box
  // (widened to hold the axis ends with `withAxes`): centred on them, each
  // half-width 0.55 times their extent plus 0.01.
  ViewBox FitPicture(bool withAxes) const;

  // ---- the axis ends
  const LdPoint3& AxisLow() const { return axisLow_; }
  const LdPoint3& AxisHigh() const { return axisHigh_; }
  bool FixedAxisLength() const { return fixedAxisLength_; }
  // Ends 30 % beyond the box, each axis spanning the origin; nothing while
  // the lengths are fixed.
  void ComputeAxisLengths();
  // Ends as given (false, nothing changed, for one that is not finite), and
  // whether they stay so or follow the box.
  bool SetAxisEnds(LdPoint3 low, LdPoint3 high);
  void SetFixedAxisLength(bool on) { fixedAxisLength_ = on; }

  // ---- the box's pen: its width on the screen (0 or more) and printed
  // (1 or more).
  std::int16_t BoxScreenWidth() const { return boxScreenWidth_; }
  std::int16_t BoxPrinterWidth() const { return boxPrinterWidth_; }
  bool SetBoxScreenWidth(std::int32_t w);
  bool SetBoxPrinterWidth(std::int32_t w);

  // ---- settings
  long double StepAngle() const { return stepAngle_; }
  bool SetStepAngle(long double radians);
  std::int16_t SpinFrames() const { return spinFrames_; }
  bool SetSpinFrames(std::int32_t n);
  std::int32_t SpinDelay() const { return spinDelay_; }
  bool SetSpinDelay(std::int32_t units);
  // Checks per point of the sight-line tests, and the step 1 / checks.
  std::int32_t SightChecks() const { return sightChecks_; }
  long double SightStep() const { return sightStep_; }
  bool SetSightChecks(std::int32_t n);
  long double LabelHalfHeight() const { return labelHalfHeight_; }
  bool SetLabelHalfHeight(long double h);
  // View the box as a cube: points are mapped into box units first.
  bool CubicBox() const { return cubicBox_; }
  void SetCubicBox(bool on);
  // While a visible parametric surface is present the sight point lies ten
  // times farther out.
  bool ParametricPresent() const { return parametricPresent_; }
  void SetParametricPresent(bool on) { parametricPresent_ = on; }

  // Display and occlusion flags without a rule of their own.
  enum class Flag : int {
    RotationMode,      // rotations about the world's z axis instead of the target
    HideSegments,      // "Ocultar segmentos"
    OcclusionEnabled,  // the occlusion tests run at all (the 3D windows set it)
    ShowBox,
    ShowCoords,
    DottedMode,
    AvoidParametrics,
    ShowLabels,
    AxisOption,  // arrowheads on the axes
    Count
  };
  bool Is(Flag f) const { return flags_[static_cast<int>(f)]; }
  void Set(Flag f, bool on) { flags_[static_cast<int>(f)] = on; }
  void Toggle(Flag f) { Set(f, !Is(f)); }

 private:
  // The derived quantities from observer, target, box scales and cube flag.
  void ComputeViewAngles();
  // The horizontal distance an observer at p would have.
  long double HorizontalDistanceOf(LdPoint3 p) const;

  LdPoint3 observer_ = kDefaultObserver;
  LdPoint3 target_{0.0L, 0.0L, 0.0L};
  LdPoint3 boxMin_{0.0L, 0.0L, 0.0L};
  LdPoint3 boxMax_{0.0L, 0.0L, 0.0L};
  LdPoint3 viewVector_{};
  long double horizDistSq_ = 0.0L;
  long double horizDist_ = 0.0L;
  long double viewDist_ = 0.0L;
  long double distSqOverHoriz_ = 0.0L;
  long double distOverHoriz_ = 0.0L;
  long double invDistProduct_ = 0.0L;
  LdPoint3 rightVector_{};
  LdPoint3 boxScale_{1.0L, 1.0L, 1.0L};
  LdPoint3 boxObserver_{};
  long double boxTolerance_ = kDefaultBoxTolerance;
  LdPoint3 axisLow_{-1.0L, -1.0L, -1.0L};
  LdPoint3 axisHigh_{1.0L, 1.0L, 1.0L};
  bool fixedAxisLength_ = false;
  std::int16_t boxScreenWidth_ = 1;
  std::int16_t boxPrinterWidth_ = 2;
  long double stepAngle_ = kDefaultStepAngle;
  std::int16_t spinFrames_ = kDefaultSpinFrames;
  std::int32_t spinDelay_ = kDefaultSpinDelay;
  std::int32_t sightChecks_ = kDefaultSightChecks;
  long double sightStep_ = 1.0L / kDefaultSightChecks;
  long double labelHalfHeight_ = kDefaultLabelHalfHeight;
  bool cubicBox_ = false;
  bool parametricPresent_ = false;
  bool flags_[static_cast<int>(Flag::Count)] = {};
};
