// Small steps on the extents of 3D records: the box (a, b) of a record is
// its low and high corner.
#pragma once

#include "math/Geometry.h"

// Widens the box by a tenth of its size at both ends, axis by axis.
void TenthStep(LdPoint3& a, LdPoint3& b);
// A range thinner than 1e-13 gets w added at both ends.
void WidenRange(long double& a, long double& b, long double w);
// The extents of a point record: a quarter unit each way about p.
void PointExtents(LdPoint3 p, LdPoint3& low, LdPoint3& high);
// A range that does not reach past 0 by 1e-13 on a side is opened to
// `reach` on that side.
void OpenAroundZero(long double& low, long double& high, long double reach);
