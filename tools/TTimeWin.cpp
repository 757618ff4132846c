/*
 * Draws the main plot window's trajectories and sequences with t on the horizontal axis. It has
 * two drawing paths: DrawAll copies the main window's records and variables and traces them
 * afresh, while DrawSegment adds a single step to the visible picture. The mode, together with the
 * space dimension, decides which coordinates appear, and the ShowsX, ShowsY and ShowsZ tests apply
 * that choice to the segments. Closing by command only hides the window.
 */
#include "tools/TTimeWin.h"

#include <algorithm>

#include "platform/Application.h"
#include "platform/Codepage.h"
#include "platform/Dc.h"
#include "platform/Resources.h"
#include "plot/ExmpKind.h"
#include "tools/TPlot11Win.h"

namespace {

constexpr int kStrTimeWindow = 162;    // "ventana tiempo"
constexpr int kStrWindowSuffix = 163;  // "-ventana"
constexpr int kStrHelpTopic = 264;     // "ventana de tiempo"
constexpr int kStrFilter = 267;
constexpr int kPromptStop = 1;  // "presione S para salir"
constexpr char kMenuName[] = "TXMENU";
constexpr char kHelpResource[] = "PROGHELP";
constexpr int kCascade = 20;

}  // namespace

KV_DEFINE_COMMANDS(TTimeWin) = {
    {TTimeWin::kCmHelp, &TTimeWin::CmHelp},
    {TTimeWin::kCmClose, &TTimeWin::CmClose},
};

TTimeWin::TTimeWin(platform::Window* parent, TPlot11Win& main, int mode)
    : TPlot1Win(parent, "t"), main_(main), mode_(std::clamp(mode, 0, 3)) {
  // Set first, because the label and view choices below read this window's own dimension.
  Space().SetDimension(main.Space().Dimension());
  SetKindId(9 + mode_);
  Space().SetProjection(static_cast<std::int16_t>(9 + mode_));
  Trace().SetTimeWindow(true);
  Inventory().BorrowRecords();
  Axes().SetShown(true);
  Labels().SetScaleBits(3);
  const bool is3D = Space().Dimension() > 2;
  static const char* const kNames[4] = {"x", "y", "z", ""};
  std::string label = kNames[mode_];
  // In the plane mode 2 stands for both coordinates together, so it drops the name "z" and gets
  // the general title, like mode 3.
  if (mode_ == 2 && !is3D) label.clear();
  Axes().SetName(0, "t");
  Axes().SetName(1, label);
  // Mode 0 puts "x" before the suffix; a mode without a label uses the whole "ventana tiempo"
  // string. The main window's file name follows in brackets.
  std::string title =
      label.empty() ? platform::LoadString(kStrTimeWindow) : label + platform::LoadString(kStrWindowSuffix);
  title += " [" + main.FileNamePart() + "]";
  SetTitle(title);
  AssignMenu(kMenuName);
  LoadAccelerators(kMenuName);
  Settings().SetFileName("time" + std::to_string(mode_) + ".ini");
  FileData().filter = platform::LoadString(kStrFilter);
  FileData().defaultExtension = "kv2";
  FileData().fileName = title;
  // The caption a redraw puts back is the file name: the title.
  Document().SetFileName(platform::Cp1252ToUtf8(title));
  const LdRect v = TimeView(main, mode_);
  // Takes a centre and half sizes, not edges: a vertical range from -2 to 6 becomes centre 2 and
  // half height 4. Time is centred on 0.
  SetViewLimits(0, (v.ymin + v.ymax) / 2, kTimeHalfWidth, (v.ymax - v.ymin) / 2, true);
  if (is3D) {
    View3().SetBox(main.View3().BoxMin(), main.View3().BoxMax());
  }
}

// Picks the vertical range from the coordinates a mode shows; the time range is the same for all
// modes. It is static, needing only the main window and the mode.
LdRect TTimeWin::TimeView(const TPlot11Win& main, int mode) {
  const LdRect& m = main.View().Limits();
  LdRect v{-kTimeHalfWidth, kTimeHalfWidth, m.xmin, m.xmax};
  const bool is3D = main.Space().Dimension() > 2;
  switch (mode) {
    case 0: v.ymin = m.xmin, v.ymax = m.xmax; break;
    case 1: v.ymin = m.ymin, v.ymax = m.ymax; break;
    case 2:
      if (is3D) {
        v.ymin = main.View3().BoxMin().z, v.ymax = main.View3().BoxMax().z;
      } else {
        // Both coordinates share one axis, so the range covers both: x from -5 to 5 and y from -3
        // to 8 give -5 to 8.
        v.ymin = std::min(m.xmin, m.ymin), v.ymax = std::max(m.xmax, m.ymax);
      }
      break;
    default: {
      const LdPoint3& low = main.View3().BoxMin();
      const LdPoint3& high = main.View3().BoxMax();
      // One range wide enough for the whole box, whichever coordinate reaches furthest.
      v.ymin = std::min({low.x, low.y, low.z});
      v.ymax = std::max({high.x, high.y, high.z});
      break;
    }
  }
  return v;
}

// A mode equal to the dimension means all coordinates: mode 2 in the plane shows x and y, mode 3
// in space shows x, y and z. Mode 2 in space shows z alone.
bool TTimeWin::ShowsX() const { return mode_ == 0 || mode_ == Space().Dimension(); }
bool TTimeWin::ShowsY() const { return mode_ == 1 || mode_ == Space().Dimension(); }
bool TTimeWin::ShowsZ() const { return Space().Dimension() == 3 && (mode_ == 2 || mode_ == 3); }

void TTimeWin::SetupWindow() {
  TPlot1Win::SetupWindow();
  // The four modes cascade by 20 pixels.
  const int w = platform::Application::ScreenWidth();
  const int h = platform::Application::ScreenHeight();
  const int shift = kCascade * (mode_ + 1);
  // On a 1400 by 700 screen mode 0 gives 220, 220, 800 and 200: the shift of 20 moves the corner
  // and leaves the size alone.
  SetPlacement(shift + w / 7, shift + 2 * h / 7, 4 * w / 7, 2 * h / 7, false);
  UpdateMenuChecks(false);
}

void TTimeWin::TakeMainInventory() {
  // A copy for this redraw: nothing of the main window is kept between
  // redraws, so a reallocated inventory never leaves this window behind.
  Inventory().CopyRecordsOf(main_.Inventory());
  // The variables come along so that the copied formulas are evaluated with the main window's
  // current parameter values.
  Interp().vars = main_.Interp().vars;
  Interp().complexMode = main_.Interp().complexMode;
}

std::uint16_t TTimeWin::DrawAll(platform::Dc& dc) {
  // Comes before the test for records below, which would otherwise look at the previous redraw's
  // inventory.
  TakeMainInventory();
  PaintGridAndAxes(dc);
  // An empty inventory still shows grid and axes, but takes no focus and shows no prompt.
  if (Inventory().LastUsed() < 0) return 0;
  SetFocus();
  ShowAnimationPrompt(kPromptStop);
  // Paired with RestoreVariables at the end. No return lies between them, so the variables come
  // back even when a key stops the tracing.
  Interp().SaveVariables();
  std::uint16_t key = 0;
  // A nonzero key from a trace ends the loop; overlays, caption and variables are still dealt with
  // before the key is returned. Visible records that are neither systems nor sequences are passed
  // over.
  for (std::int16_t i = 0; i <= Inventory().LastUsed() && key == 0; ++i) {
    const ExmpRec& r = Example(i);
    if (r.visible == 0) continue;
    if (kind::KindRowOf(r.kind).ivpSlot == 0)  // a system x' = F
      key = TraceCurvesOfList(dc, i);
    else if (kind::KindRowOf(r.kind).startTrace == kind::StartTrace::Sequence)
      key = TraceSequenceOver(dc, i);
  }
  DrawOverlays(dc);
  SetCaption(false);
  Interp().RestoreVariables();
  return key;
}

void TTimeWin::DrawSegment(long double t0, long double t1, LdPoint3 p0, LdPoint3 p1, const ShortTriple& pen) {
  // A window not yet created or hidden takes no segments and does not count them; a later DrawAll
  // traces the curves anew.
  if (!IsCreated() || Hidden()) return;
  ++segmentsDrawn_;
  // Draws straight into the client area, so the curve grows without waiting for a repaint.
  platform::ClientDc client(*this);
  const platform::Pen old = client->SelectPen(
      MakePen(PenCode(ValidColorIndex(static_cast<std::int16_t>(pen.a)), static_cast<std::int16_t>(pen.b)), 0));
  // The same time step is drawn once per shown coordinate, so mode 3 in space gives three lines.
  if (ShowsX()) DrawWorldLine(*client, {t0, p0.x}, {t1, p1.x}, true);
  if (ShowsY()) DrawWorldLine(*client, {t0, p0.y}, {t1, p1.y}, true);
  if (ShowsZ()) DrawWorldLine(*client, {t0, p0.z}, {t1, p1.z}, true);
  // The former pen goes back before the drawing context is released at the end of the scope.
  client->SelectPen(old);
}

void TTimeWin::CmHelp() { ShowHelpResource(kHelpResource, platform::LoadString(kStrHelpTopic)); }

void TTimeWin::CmClose() {
  if (ColorWindowOpen()) HideColorWindow();
  // The flag is what DrawSegment tests, so tracing in the main window stops drawing here once the
  // window is closed. The object itself is kept.
  SetHidden(true);
  Hide();
}
