// Trajectories of the slope equations dy/dx = F(x, y) (kind 211) drawn from
// their start records, and a new trajectory started at a point.
#include "platform/Dc.h"
#include "tools/TPlotAWin.h"
#include "tools/Trajectory.h"

namespace {
constexpr int kPromptStop = 1;  // "presione S para salir"
constexpr int kBase = 1;        // the back-buffer bitmap of the picture
}  // namespace

std::uint16_t TPlotAWin::DrawFromStart(platform::Dc& dc, std::int16_t i, DefRec& d, std::string* table) {
  TrajectoryOptions options;
  options.noPoll = FastRedraw;
  options.singularityGuard = AbruptAngleStop;
  options.animate = ShowTracing;
  options.delay = TracingDelay;
  return DrawTrajectory(*this, dc, i, d, table, options);
}

std::uint16_t TPlotAWin::DrawNewTrajectory(std::int16_t i, LdPoint2 p, long double step, long double count,
                                           std::int16_t method, const ShortTriple& pen) {
  if (!IsValidIndex(i)) return 0;
  DefRec& d = NewOdeStart(i, LdPoint3{p.x, p.y, 0.0L}, step, count, method, pen);
  std::uint16_t key = 0;
  platform::Bitmap* base = BackingBitmap(kBase);
  if (BaseValid && base != nullptr) {
    // Drawn onto the kept picture, so the rest need not be drawn again.
    SetFocus();
    ShowAnimationPrompt(kPromptStop);
    platform::Dc dc(*base);
    key = DrawFromStart(dc, i, d, nullptr);
    SetCaption(false);
    CompositeValid = false;
    Invalidate(false);
  } else {
    Invalidate();
  }
  Modified = true;
  return key;
}
