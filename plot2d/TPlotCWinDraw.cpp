// The curve layer of the 2D curve window: the renderers by kind with the
// window's own settings.
#include "math/NumberFormat.h"
#include "platform/Dc.h"
#include "plot2d/InventoryDrawing.h"
#include "plot2d/TPlotCWin.h"

// Feeds the shared plot2d renderers with this window's modes and its own drawing routines.
// RenderFlags builds a new bundle on each call, with the current settings copied in and the
// special drawings wrapped as lambdas; DrawAll uses it for the whole inventory, DrawExample for
// one item. The lambdas capture this, so a bundle must not outlive the window.
Draw2dFlags TPlotCWin::RenderFlags() {
  Draw2dFlags flags;
  flags.connectPoints = !DotsOnly();
  flags.mappingRange = IsMappingRange();
  flags.animating = Painting().FastRedraw();
  flags.mouseMode = Mode();
  flags.drawRegions = [this](platform::Dc& dc) {
    DrawShades(dc);
    DrawRegionDots(dc);
  };
  flags.drawSeries = [this](platform::Dc& dc, std::int16_t i) { return DrawSeries(dc, i); };
  flags.drawDiagonal = [this](platform::Dc& dc, std::int16_t) { DrawDiagonal(dc); };
  flags.drawCobweb = [this](platform::Dc& dc, std::int16_t i) { DrawCobweb(dc, i); };
  // An animated family shows each member on the screen as it is drawn.
  flags.showFrame = [this](platform::Dc& dc, int delay) {
    {
      // The inner block ends the client context's life before BusyDelay, so it is not held during
      // the wait.
      platform::ClientDc client(*this);
      client->BitBlt(0, 0, TargetWidth(), TargetHeight(), dc, 0, 0);
    }
    BusyDelay(delay);
  };
  flags.drawIntegral = [this](platform::Dc& dc, std::int16_t i) { return DrawIndefiniteIntegral(dc, i); };
  flags.drawCycloid = [this](platform::Dc& dc, std::int16_t i) { return DrawCycloid(dc, i); };
  flags.drawSlopeField = [this](platform::Dc& dc, std::int16_t i) { return DrawOdeDyDx(dc, i); };
  flags.extraPointHook = [this](platform::Dc& dc, std::int16_t i, LdPoint3 p) { DrawPointComponents(dc, i, p); };
  // The point passed to this hook is ignored; DrawPolarArc gets only the index.
  flags.pointHook = [this](platform::Dc& dc, std::int16_t i, LdPoint3) { DrawPolarArc(dc, i); };
  return flags;
}

std::uint16_t TPlotCWin::DrawAll(platform::Dc& dc) { return plot2d::DrawInventory(*this, dc, RenderFlags()); }

std::uint16_t TPlotCWin::DrawExample(platform::Dc& dc, std::int16_t i) {
  return plot2d::DrawExampleByKind(*this, dc, i, RenderFlags());
}
