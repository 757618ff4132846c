// Trajectories of the slope equations dy/dx = F(x, y) (kind 211) drawn from
// their start records, and a new trajectory started at a point.
#include "platform/Dc.h"
#include "tools/TPlotAWin.h"
#include "tools/Trajectory.h"

namespace {
constexpr int kPromptStop = 1;  // "presione S para salir"
constexpr int kBase = 1;        // the back-buffer bitmap of the picture
constexpr int kMsgStepTooSmall = 33;  // "paso demasiado pequeño"
constexpr int kMsgStepTooLarge = 34;  // "paso demasiado grande"

TrajectoryOptions OptionsOf(const TPlotAWin& w) {
  TrajectoryOptions options;
  options.noPoll = w.Painting().FastRedraw();
  options.singularityGuard = w.Trace().AbruptAngleStop();
  options.animate = w.Trace().ShowTracing();
  options.delay = w.Trace().TracingDelay();
  return options;
}

}  // namespace

std::uint16_t TPlotAWin::DrawSlopeTrajectory(platform::Dc& dc, std::int16_t i, DefRec& d, std::string* table,
                                             int width, int decimals) {
  TrajectoryOptions options = OptionsOf(*this);
  options.tableWidth = width;
  options.tableDecimals = decimals;
  return DrawTrajectory(*this, dc, i, d, table, options);
}

std::uint16_t TPlotAWin::DrawFromStart(platform::Dc& dc, std::int16_t i, DefRec& d, TrajectoryEnd* why) {
  return DrawTrajectory(*this, dc, i, d, nullptr, OptionsOf(*this), why);
}

std::uint16_t TPlotAWin::DrawNewTrajectory(std::int16_t i, LdPoint2 p, long double step, long double count,
                                           std::int16_t method, const ShortTriple& pen) {
  if (!IsValidIndex(i)) return 0;
  // A step lost in x's own digits would leave the trajectory where it is.
  if (p.x + step == p.x) {
    MessageById(kMsgStepTooSmall);
    return 0;
  }
  DefRec& d = NewOdeStart(i, LdPoint3{p.x, p.y, 0.0L}, step, count, method, pen);
  std::uint16_t key = 0;
  TrajectoryEnd why = TrajectoryEnd::Steps;
  platform::Bitmap* base = BackingBitmap(kBase);
  if (Layers().BaseValid() && base != nullptr) {
    // Drawn onto the kept picture, so the rest need not be drawn again.
    SetFocus();
    ShowAnimationPrompt(kPromptStop);
    const platform::DrawScope drawing(*this);
    platform::Dc dc(*base);
    key = DrawFromStart(dc, i, d, &why);
    SetCaption(false);
    Layers().SetCompositeValid(false);
    Invalidate(false);
  } else {
    Invalidate();
  }
  Document().SetModified(true);
  // A trajectory that could not get on says why.
  if (why == TrajectoryEnd::Stuck)
    MessageById(kMsgStepTooSmall);
  else if (why == TrajectoryEnd::Turned && d.tTo == 0)
    MessageById(kMsgStepTooLarge);
  else if (why == TrajectoryEnd::LeftView && d.tTo == 0)
    MessageById(kMsgOutOfRange);
  return key;
}
