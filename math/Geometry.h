#pragma once

#include <cstdint>
#include <cstring>

#include "math/Constants.h"

// Two- and three-dimensional points and vectors of 80-bit long doubles. The
// guards use the shared tolerances: a squared 2D length or a 3D length below
// TinyEps counts as zero, angles beyond AngleLimit are refused.

struct LdPoint2 {
  long double x;
  long double y;

  // Scales to length 1; false (unchanged) when x² + y² < TinyEps.
  bool Normalize();
  // Normalize, then scale to length L; false (unchanged) when it cannot.
  bool SetLength(long double L);
  // Counter-clockwise rotation by a radians.
  void Rotate(long double a);
  // Magnitude class of |x| + |y|: 1 below TinyValue, 2 below TinyEps,
  // 5 above HugeValue, 4 above BigValue, else 3.
  int MagnitudeClass() const;

  static long double Dot(const LdPoint2& a, const LdPoint2& b);
  // Euclidean distance, 0 when the squared distance is below TinyEps.
  static long double Distance(const LdPoint2& a, const LdPoint2& b);
  static void Midpoint(LdPoint2& out, const LdPoint2& a, const LdPoint2& b);
  static long double Cross(LdPoint2 a, LdPoint2 b);
  static long double TaxicabDistance(const LdPoint2& a, const LdPoint2& b);
  // out = (r cos a, r sin a); out = (0, 0) and false when |a| > AngleLimit.
  static bool FromPolar(long double r, long double a, LdPoint2& out);
  // The point holds (r, angle) and becomes Cartesian (or (0, 0) on failure).
  static bool FromPolarSelf(LdPoint2& p);
  // Polar angle of (x, y) in (-pi, pi]; ±pi/2 when |x| < TinyEps.
  static long double Angle(long double x, long double y);
  // Foot of the perpendicular from P on line AB and its position t along AB;
  // false (out and t untouched) when A and B coincide.
  static bool ProjectOnLine(LdPoint2 P, LdPoint2 A, LdPoint2 B, LdPoint2& out, long double& t);
  // Signed angle at A from ray AP to ray AB, in [-pi, pi].
  static long double AngleAt(LdPoint2 P, LdPoint2 A, LdPoint2 B);
  // Widens the box [low, high] to hold p; true when a bound moved.
  static bool IncludeInBox(LdPoint2& low, LdPoint2 p, LdPoint2& high);
};

struct LdPoint3 {
  long double x;
  long double y;
  long double z;

  // Scales to length 1; false (unchanged) when the length is below TinyEps.
  bool Normalize();
  bool SetLength(long double L);
  // Divides by the smallest component of magnitude above TinyEps (first on
  // ties) so that it becomes ±1; unchanged when there is none.
  void ScaleBySmallest();
  // The point holds (r, theta, phi); false (unchanged) when an angle exceeds AngleLimit.
  bool FromSphericalSelf();
  // The point holds (r, angle, z); false (unchanged) when the angle exceeds AngleLimit.
  bool FromCylindricalSelf();

  static long double Dot(LdPoint3 a, LdPoint3 b);
  static long double Distance(LdPoint3 a, LdPoint3 b);
  static void Average(LdPoint3& out, LdPoint3 a, LdPoint3 b);
  static void Max(LdPoint3 a, LdPoint3 b, LdPoint3& out);
  static void Min(LdPoint3 a, LdPoint3 b, LdPoint3& out);
  static void IncludeInBox(LdPoint3& low, LdPoint3 p, LdPoint3& high);
  static void Cross(LdPoint3& out, const LdPoint3& a, const LdPoint3& b);
  static long double TaxicabDistance(LdPoint3 a, LdPoint3 b);
  // Normal (P2 - P1) x (P0 - P1) of the plane through three points, unit
  // length when `unit`; false with a fallback normal when they are collinear.
  static bool NormalOf3Points(LdPoint3 P0, LdPoint3 P1, LdPoint3 P2, LdPoint3& out, bool unit);
  // Two vectors u, w perpendicular to n, optionally given the length of n.
  static void PerpendicularPair(LdPoint3 n, LdPoint3& u, LdPoint3& w, bool scale);
};

inline constexpr LdPoint3 ZeroPoint3{0.0L, 0.0L, 0.0L};

// Componentwise sum and difference, and the point scaled by k.
constexpr LdPoint3 Plus(LdPoint3 a, LdPoint3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr LdPoint3 Minus(LdPoint3 a, LdPoint3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr LdPoint3 Times(LdPoint3 a, long double k) { return {a.x * k, a.y * k, a.z * k}; }

// The view limits.
struct LdRect {
  long double xmin;
  long double xmax;
  long double ymin;
  long double ymax;

  // Inclusive of the edges.
  static bool Contains(LdPoint2 p, LdRect r);
};

long double Det3(LdPoint3 r0, LdPoint3 r1, LdPoint3 r2);

// True when x + iy is a whole number within 1e-9 and |x| < 2147483647;
// n receives x rounded (halves toward zero) in every case.
inline bool IsNearInteger(long double x, long double y, std::int32_t& n);
bool IsNearIntegerSlow(long double x, long double y, std::int32_t& n);

inline bool IsNearInteger(long double x, long double y, std::int32_t& n) {
  // Fast path for the evaluator's integer exponents and indices: adding
  // 1.5 * 2^63 rounds x to an integer in the 64-bit mantissa, whose low 32
  // bits are then n, with no float-to-int conversion and its control-word
  // switches. Away from a whole number the rounding rule matters, so the
  // general path decides.
  constexpr long double IntLimit = 2147483647.0L;
  constexpr long double WholeTolerance = 1e-9L;
  constexpr long double RoundingShift = 0x1.8p63L;
  const long double ax = x < 0 ? -x : x;
  const long double ay = y < 0 ? -y : y;
  if (ax < IntLimit && ay < WholeTolerance) {
    const long double shifted = x + RoundingShift;
    const long double diff = (shifted - RoundingShift) - x;
    if (diff < WholeTolerance && diff > -WholeTolerance) {
      std::uint64_t mantissa;
      std::memcpy(&mantissa, &shifted, sizeof mantissa);
      n = static_cast<std::int32_t>(static_cast<std::uint32_t>(mantissa));
      return true;
    }
  }
  return IsNearIntegerSlow(x, y, n);
}

struct ShortTriple {
  std::uint16_t a;
  std::uint16_t b;
  std::uint16_t c;
};
// The widest pen, in pixels, and the largest point size a record's pen may
// hold: what the width and size prompts accept, and what a stored pen is
// read into.
inline constexpr std::uint16_t MaxPenWidth = 1000;
struct IntShortShort {
  std::int32_t i;
  std::uint16_t a;
  std::uint16_t b;
};
void SetShortTriple(ShortTriple& t, std::uint16_t a, std::uint16_t b, std::uint16_t c);
void SetIntShortShort(IntShortShort& r, std::int32_t i, std::uint16_t a, std::uint16_t b);
