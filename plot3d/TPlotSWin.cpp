/*
 * Receives parametric surfaces from other windows and shows them as records of its own document.
 * The window registers itself as the surface sink when built and withdraws when destroyed. A
 * surface handed over is added, completed, compiled and drawn in one call, and LinkSurface can
 * then copy a record's ranges into the interpreter's parameters. Closing only empties the document
 * and hides the window, so the same object serves again later.
 */
#include "plot3d/TPlotSWin.h"

#include "math/KindCodes.h"
#include "platform/Codepage.h"
#include "platform/FrameWindow.h"
#include "platform/MenuBar.h"
#include "platform/Resources.h"
#include "plot/SurfaceLinks.h"
#include "plot3d/Plot3Commands.h"

namespace {
constexpr int kStrClose = 700;  // "&Cerrar"
constexpr std::int32_t kGridHalf = 65536;
}  // namespace

KV_DEFINE_COMMANDS(TPlotSWin) = {
    {cm3::kCloseDependent, &TPlotSWin::CmClose},
};

TPlotSWin::TPlotSWin(platform::Window* owner, const std::string& documentPath) : TPlotRWin(owner, documentPath) {
  // A caption and a sizing border, no close box: it hides, it does not close.
  SetStyle(Style::Tool);
  SetHidesOnClose(true);
  SetSurfaceSink(this);
}

// Withdrawn here so that the sink does not go on pointing at a destroyed window.
TPlotSWin::~TPlotSWin() { SetSurfaceSink(nullptr); }

void TPlotSWin::SetupWindow() {
  TPlotRWin::SetupWindow();
  if (platform::MenuBar* menu = Menu())
    menu->InsertCommand(kCloseItemPosition, cm3::kCloseDependent,
                        platform::FromCp1252(platform::LoadString(kStrClose)));
  // A change to the menu shows only once the bar is redrawn.
  DrawMenuBar();
  SetCaption(false);
  StartClean();
  SetupView();
  UpdateMenuChecks(true);
}

void TPlotSWin::Destroy() {
  // The settings are stored while the window still exists, before the base class takes it down.
  StoreIniDefaults();
  TPlotRWin::Destroy();
}

void TPlotSWin::HideWindow() {
  NewFile();
  SetHidden(true);
  Hide();
}

// ------------------------------------------------------------ handed-over surfaces

std::int16_t TPlotSWin::AddParametricSurface(const std::string& x, const std::string& y, const std::string& z,
                                             LdPoint2 t, LdPoint2 u, std::int32_t grid) {
  // The low half is m and the high half n: a grid of 1966100 is 20 + 65536 * 30, so m = 20 and n =
  // 30.
  const auto m = static_cast<std::int16_t>(grid % kGridHalf);
  const auto n = static_cast<std::int16_t>(grid / kGridHalf);
  if (!ExmpRec::GridFits(m, n) || !HasRoom(false)) return -1;
  if (!AddItem(kind::ParamSurface, t.x, t.y, x, y, z)) return -1;
  // The new record is the last one. AddItem took only the range of t, so the range of u and the
  // grid counts are filled in before the record is described and compiled.
  const std::int16_t i = Inventory().LastUsed();
  ExmpRec& r = Example(i);
  r.domainLow.y = u.x;
  r.domainHigh.y = u.y;
  r.divisions[0] = static_cast<std::uint16_t>(m);
  r.divisions[1] = static_cast<std::uint16_t>(n);
  MakeDescription(i);
  CompileExample(i);
  AddEquationCaption(i);
  r.sweepOn = 1;
  ShowAnimationFrame(i, true);
  RefreshToolDialogs(true);
  Activate();
  return i;
}

void TPlotSWin::LinkSurface(std::int16_t i) {
  if (!IsValidIndex(i)) return;
  const SurfaceLinks links = ReadSurfaceLinks(Example(i));
  auto link = [&](std::int32_t slot, long double value, LdPoint2 range) {
    // Slot 0 or below links nothing; one past the table names no parameter.
    if (slot <= 0 || slot >= VarSlotCount) return;
    const auto k = static_cast<std::size_t>(slot);
    Interp().vars[static_cast<int>(slot)] = {value, 0.0L};
    Interp().lowerBounds[k] = {range.x, 0.0L};
    Interp().upperBounds[k] = {range.y, 0.0L};
  };
  const LinkSlots first = SplitLinkCode(links.code1);
  const LinkSlots second = SplitLinkCode(links.code2);
  // Each code names two parameters for one range: the first starts at the lower end, the second at
  // the upper. For a range from 0 to 2 they get the values 0 and 2, and both get the bounds 0 and
  // 2.
  link(first.lo, links.first.x, links.first);
  link(first.hi, links.first.y, links.first);
  link(second.lo, links.second.x, links.second);
  link(second.hi, links.second.y, links.second);
}
