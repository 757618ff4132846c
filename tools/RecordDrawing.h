// Drawing the examples of a plot document that are not plain function
// curves: implicit curves (seeded once, then retraced from their start
// points), point examples and draw lists, and curves sampled from parameter
// trees. Everything goes through the window's primitives, so the screen,
// the printer and the PicTeX, EPS and SVG exports get the same picture.
#pragma once

#include <cstdint>
#include <vector>

#include "math/Geometry.h"
#include "tools/DrawFlags.h"

class EvalChain;
class TPlotWin;
struct ExprNode;
namespace platform {
class Dc;
}

namespace records {

// Seeding attempts per family member, and the bound of unlimited seeding
// when the window polls no keys (nothing could stop it otherwise).
inline constexpr int kSeedAttempts = 25;
inline constexpr int kUnpolledSeedAttempts = 250;
// A 3D seed whose residual exceeds this is not on the surface.
inline constexpr long double kSeedResidual = 0.001L;

// The implicit curves of example i: retraces its start points, then seeds
// while the example asks for it. 0, 83 when 'S' stopped it, else the last
// key the tracer or the key poll returned.
std::uint16_t DrawRecordCurves(TPlotWin& win, platform::Dc& dc, std::int16_t i, const DrawFlags& flags);

// Point examples (2D 209, 3D 309) and draw lists (215) as markers; returns
// the key the poll read afterwards (0 when the window polls none).
std::uint16_t DrawRecordAt(TPlotWin& win, platform::Dc& dc, std::int16_t i, const DrawFlags& flags);

// A surface example at grid parameters (u, v); false when a tree fails.
bool EvalRecord(TPlotWin& win, std::int16_t i, LdPoint3& out, long double u, long double v);
// The same at (u, v) for each v of vs, evaluated at once: out[j] and ok[j]
// for vs[j] (out[j] is 0 where a tree fails). chain: the scratch.
void EvalRecordRow(TPlotWin& win, std::int16_t i, long double u, const std::vector<long double>& vs,
                   std::vector<LdPoint3>& out, std::vector<std::uint8_t>& ok, EvalChain& chain);

// The pen of a sampled curve: a style word (low half the line style, high
// half the polyline mode; below 65536 the mode is 1) and a width.
struct SampledPen {
  std::int32_t style = 0;
  std::int16_t width = 1;
};

// Samples (x(T), y(T)) at n + 1 equal steps from t0 to t1 (the last exactly
// at t1) and draws the samples inside the view as one polyline, when there
// are at least three. With `dashed` set the stretches are drawn dashed.
void DrawSampledCurve(TPlotWin& win, platform::Dc& dc, ExprNode* tx, ExprNode* ty, long double t0, long double t1,
                      std::int32_t n, bool dashed, SampledPen pen);
// The same for a space curve; a sample hidden behind a surface is drawn
// dashed.
void DrawSampledCurve3(TPlotWin& win, platform::Dc& dc, ExprNode* tx, ExprNode* ty, ExprNode* tz, long double t0,
                       long double t1, std::int32_t n, bool dashed, SampledPen pen);
// Points 0..last with their solid flags, on every active output.
void DrawPolyline(TPlotWin& win, platform::Dc& dc, const LdPoint2* points, const std::uint8_t* solid, std::int32_t last,
                  SampledPen pen);

}  // namespace records
