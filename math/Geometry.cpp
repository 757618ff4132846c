/*
 * Vector, angle and box arithmetic in long double for points in the plane and in space.
 * Normalizing is the base for setting a length and for finding normals, and dot and cross products
 * feed the projections and angles. Divisions by a length are guarded by small thresholds, and a
 * degenerate case is reported by false or a fixed angle. Several conversions work in place, so
 * they save the old coordinates before overwriting them.
 */
#include "math/Geometry.h"

#include "math/NumberFormat.h"
#include "math/TrigLd.h"

#include <cmath>
#include <initializer_list>

namespace {

// Beyond this cosine AngleAt treats the two directions as parallel or opposite, so rounding cannot
// push 1 - c*c below zero.
constexpr long double CosineClamp = 0.9999999999999L;
constexpr long double WholeTolerance = 1e-9L;
constexpr long double IntLimit = 2147483647.0L;

}  // namespace

// The threshold applies to the squared length q. On false the vector is unchanged. For (3, 4), q
// is 25, f is 0.2 and the result is (0.6, 0.8).
bool LdPoint2::Normalize() {
  const long double q = x * x + y * y;
  if (q < TinyEps) return false;
  const long double f = 1.0L / sqrtl(q);
  x *= f;
  y *= f;
  return true;
}

// A negative L also reverses the direction. A vector too short to normalize keeps its value.
bool LdPoint2::SetLength(long double L) {
  if (!Normalize()) return false;
  x *= L;
  y *= L;
  return true;
}

void LdPoint2::Rotate(long double a) {
  const auto [s, c] = SinCosLd(a);
  // nx holds the new x back because the y line still needs the old one.
  const long double nx = x * c - y * s;
  y = x * s + y * c;
  x = nx;
}

// Grades |x| + |y| from 1 (smallest) to 5 (largest), with 3 as the ordinary range. The outermost
// limits are tested first, since a value past them also passes the milder test. A NaN fails each
// comparison and gets 3.
int LdPoint2::MagnitudeClass() const {
  const long double s = fabsl(x) + fabsl(y);
  if (s < TinyValue) return 1;
  if (s < TinyEps) return 2;
  if (s > HugeValue) return 5;
  if (s > BigValue) return 4;
  return 3;
}

long double LdPoint2::Dot(const LdPoint2& a, const LdPoint2& b) { return a.x * b.x + a.y * b.y; }

// Points closer than the threshold get exactly 0, so callers can compare with zero.
long double LdPoint2::Distance(const LdPoint2& a, const LdPoint2& b) {
  const long double dx = b.x - a.x;
  const long double dy = b.y - a.y;
  const long double q = dx * dx + dy * dy;
  return q < TinyEps ? 0.0L : sqrtl(q);
}

void LdPoint2::Midpoint(LdPoint2& out, const LdPoint2& a, const LdPoint2& b) {
  out = {(a.x + b.x) * 0.5L, (a.y + b.y) * 0.5L};
}

// Positive when b lies counterclockwise from a, and zero when they are parallel; AngleAt takes its
// sign from this.
long double LdPoint2::Cross(LdPoint2 a, LdPoint2 b) { return a.x * b.y - a.y * b.x; }

long double LdPoint2::TaxicabDistance(const LdPoint2& a, const LdPoint2& b) {
  return fabsl(a.x - b.x) + fabsl(a.y - b.y);
}

bool LdPoint2::FromPolar(long double r, long double a, LdPoint2& out) {
  // Written as a negated <= so that a NaN angle is refused too.
  if (!(fabsl(a) <= AngleLimit)) {
    out = {0.0L, 0.0L};
    return false;
  }
  const auto [s, c] = SinCosLd(a);
  out = {r * c, r * s};
  return true;
}

// Reads x as the radius and y as the angle. They are passed by value, so overwriting p is fine; a
// refused angle leaves p at (0, 0).
bool LdPoint2::FromPolarSelf(LdPoint2& p) { return FromPolar(p.x, p.y, p); }

// The arctangent covers just the right half plane, so for negative x half a turn is added or taken
// off. For (-1, 1) it gives -45 degrees, corrected to 135. An x near zero is handled first to
// avoid the division, and the origin yields a positive quarter turn.
long double LdPoint2::Angle(long double x, long double y) {
  if (fabsl(x) < TinyEps) return y < 0 ? -HalfDoublePi : HalfDoublePi;
  const long double a = atanl(y / x);
  if (x >= 0) return a;
  return y >= 0 ? a + DoublePi : a - DoublePi;
}

// t is the position along the line, 0 at A and 1 at B, and is not limited to the segment. P = (1,
// 1), A = (0, 0), B = (4, 0) gives t = 0.25 and out = (1, 0). On false, out and t are not written.
bool LdPoint2::ProjectOnLine(LdPoint2 P, LdPoint2 A, LdPoint2 B, LdPoint2& out, long double& t) {
  const LdPoint2 w{P.x - A.x, P.y - A.y};
  const LdPoint2 d{B.x - A.x, B.y - A.y};
  const long double dd = Dot(d, d);
  if (dd < TinyEps) return false;
  t = Dot(w, d) / dd;
  out = {A.x + t * d.x, A.y + t * d.y};
  return true;
}

// Signed angle at vertex A, from the ray to P towards the ray to B, positive counterclockwise.
// Opposite rays give the positive half turn, and a ray of nearly no length gives 0.
long double LdPoint2::AngleAt(LdPoint2 P, LdPoint2 A, LdPoint2 B) {
  const LdPoint2 u{P.x - A.x, P.y - A.y};
  const LdPoint2 v{B.x - A.x, B.y - A.y};
  const long double m = Dot(u, u) * Dot(v, v);
  if (m < TinyEps) return 0.0L;
  const long double c = Dot(u, v) / sqrtl(m);
  if (c < -CosineClamp) return DoublePi;
  if (c > CosineClamp) return 0.0L;
  const long double s = sqrtl(1.0L - c * c);
  long double a = fabsl(c) > TinyEps ? atanl(s / c) : HalfDoublePi;
  // An obtuse angle has c < 0, so the arctangent is negative: -45 degrees becomes 135.
  if (a < 0) a += DoublePi;
  return Cross(u, v) < 0 ? -a : a;
}

// Returns whether the box grew. Low and high are tested independently, so a box started inverted,
// with low above high, takes both corners from its first point.
bool LdPoint2::IncludeInBox(LdPoint2& low, LdPoint2 p, LdPoint2& high) {
  bool moved = false;
  if (p.x < low.x) {
    low.x = p.x;
    moved = true;
  }
  if (p.y < low.y) {
    low.y = p.y;
    moved = true;
  }
  if (p.x > high.x) {
    high.x = p.x;
    moved = true;
  }
  if (p.y > high.y) {
    high.y = p.y;
    moved = true;
  }
  return moved;
}

bool LdRect::Contains(LdPoint2 p, LdRect r) { return r.xmin <= p.x && p.x <= r.xmax && r.ymin <= p.y && p.y <= r.ymax; }

// Compares the length itself, where the plane version compares its square. The negated >= also
// refuses NaN.
bool LdPoint3::Normalize() {
  const long double L = sqrtl(x * x + y * y + z * z);
  if (!(L >= TinyEps)) return false;
  const long double f = 1.0L / L;
  x *= f;
  y *= f;
  z *= f;
  return true;
}

bool LdPoint3::SetLength(long double L) {
  if (!Normalize()) return false;
  x *= L;
  y *= L;
  z *= L;
  return true;
}

// Scales so the smallest component above the threshold gets magnitude 1, with signs kept: (2, -4,
// 0) becomes (1, -2, 0). Components near zero are passed over in the search, and if none is left
// the vector stays as it is.
void LdPoint3::ScaleBySmallest() {
  long double smallest = 0.0L;
  for (long double c : {x, y, z}) {
    if (fabsl(c) > TinyEps && (smallest == 0.0L || fabsl(c) < fabsl(smallest))) smallest = c;
  }
  if (smallest == 0.0L) return;
  const long double f = 1.0L / fabsl(smallest);
  x *= f;
  y *= f;
  z *= f;
}

bool LdPoint3::FromSphericalSelf() {
  const long double theta = y;
  const long double phi = z;
  // Both angles are checked before any coordinate is written, so on false the point still holds
  // its spherical values.
  if (!(fabsl(theta) <= AngleLimit) || !(fabsl(phi) <= AngleLimit)) return false;
  const long double r = x;
  const auto [sp, cp] = SinCosLd(phi);
  const auto [st, ct] = SinCosLd(theta);
  x = r * sp * ct;
  y = r * sp * st;
  z = r * cp;
  return true;
}

// x is the radius, y the angle, and z is already the height, so it stays.
bool LdPoint3::FromCylindricalSelf() {
  const long double a = y;
  if (!(fabsl(a) <= AngleLimit)) return false;
  const long double r = x;
  const auto [s, c] = SinCosLd(a);
  x = r * c;
  y = r * s;
  return true;
}

long double LdPoint3::Dot(LdPoint3 a, LdPoint3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

long double LdPoint3::Distance(LdPoint3 a, LdPoint3 b) {
  const long double dx = b.x - a.x;
  const long double dy = b.y - a.y;
  const long double dz = b.z - a.z;
  return sqrtl(dx * dx + dy * dy + dz * dz);
}

void LdPoint3::Average(LdPoint3& out, LdPoint3 a, LdPoint3 b) {
  out = {(a.x + b.x) * 0.5L, (a.y + b.y) * 0.5L, (a.z + b.z) * 0.5L};
}

void LdPoint3::Max(LdPoint3 a, LdPoint3 b, LdPoint3& out) {
  out = {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
}

void LdPoint3::Min(LdPoint3 a, LdPoint3 b, LdPoint3& out) {
  out = {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
}

// Min and Max take their points by value, which lets low and high be both input and output.
void LdPoint3::IncludeInBox(LdPoint3& low, LdPoint3 p, LdPoint3& high) {
  Min(low, p, low);
  Max(high, p, high);
}

void LdPoint3::Cross(LdPoint3& out, const LdPoint3& a, const LdPoint3& b) {
  // Computed in full first, as out may be the same object as a or b.
  const LdPoint3 r{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  out = r;
}

long double LdPoint3::TaxicabDistance(LdPoint3 a, LdPoint3 b) {
  return fabsl(a.x - b.x) + fabsl(a.y - b.y) + fabsl(a.z - b.z);
}

bool LdPoint3::NormalOf3Points(LdPoint3 P0, LdPoint3 P1, LdPoint3 P2, LdPoint3& out, bool unit) {
  const LdPoint3 u{P0.x - P1.x, P0.y - P1.y, P0.z - P1.z};
  const LdPoint3 v{P2.x - P1.x, P2.y - P1.y, P2.z - P1.z};
  LdPoint3 n;
  // v x u, with P1 as the common corner; its length is twice the triangle's area. P1 at the
  // origin, P2 = (1, 0, 0) and P0 = (0, 1, 0) give (0, 0, 1).
  Cross(n, v, u);
  out = n;
  LdPoint3 unitNormal = n;
  if (unitNormal.Normalize()) {
    if (unit) out = unitNormal;
    return true;
  }
  // No usable normal, as with points on one line. out still gets a direction perpendicular to u,
  // or the x axis when u has no extent in x and y, while false reports the fallback.
  if (fabsl(u.x) > TinyEps || fabsl(u.y) > TinyEps) {
    out = {-u.y, u.x, 0.0L};
    out.Normalize();
  } else {
    out = {1.0L, 0.0L, 0.0L};
  }
  return false;
}

// u is chosen perpendicular to n in the xy plane, and w = n x u completes the right-angled set.
// With scale, both take n's length: n = (0, 0, 2) gives u = (2, 0, 0) and w = (0, 2, 0).
void LdPoint3::PerpendicularPair(LdPoint3 n, LdPoint3& u, LdPoint3& w, bool scale) {
  if (fabsl(n.x) > TinyEps || fabsl(n.y) > TinyEps)
    u = {-n.y, n.x, 0.0L};
  else
    u = {1.0L, 0.0L, 0.0L};
  Cross(w, n, u);
  if (scale) {
    const long double length = sqrtl(Dot(n, n));
    u.SetLength(length);
    w.SetLength(length);
  }
}

// Expands along the first row, which equals r0 . (r1 x r2); it is zero when the three rows lie in
// one plane.
long double Det3(LdPoint3 r0, LdPoint3 r1, LdPoint3 r2) {
  return r0.x * (r1.y * r2.z - r1.z * r2.y) - r0.y * (r1.x * r2.z - r1.z * r2.x) + r0.z * (r1.x * r2.y - r1.y * r2.x);
}

// Treats x and y as the parts of a complex number: x must lie close to an integer and y close to
// zero. n is written even when the answer is false, so test the result before using it.
bool IsNearIntegerSlow(long double x, long double y, std::int32_t& n) {
  n = RoundToInt(x);
  return fabsl(x) < IntLimit && fabsl(static_cast<long double>(n) - x) < WholeTolerance && fabsl(y) < WholeTolerance;
}

void SetShortTriple(ShortTriple& t, std::uint16_t a, std::uint16_t b, std::uint16_t c) { t = {a, b, c}; }

void SetIntShortShort(IntShortShort& r, std::int32_t i, std::uint16_t a, std::uint16_t b) { r = {i, a, b}; }
