/*
 * Paints a plot window to its outputs: the client area, a printer page, a bitmap copy, a metafile
 * and the vector exports. The screen path copies the back buffer, after making the buffers again
 * if the client size changed or none exist yet. The printer and metafile paths draw the picture
 * afresh with DrawAll and then DrawOverlays. Both borrow the window's one view for this, so each
 * keeps a copy, scales the view to its target and puts the copy back at the end.
 */
#include "plot/TPlot0Win.h"

#include "plot/TFuncDlg.h"

namespace {
constexpr int kComposite = 0;
constexpr int kBase = 1;
constexpr int kAxesColour = 1;
}  // namespace

TPlot0Win::TPlot0Win(platform::Window* parent, const std::string& title) : TPlotWin(parent, title) {
  SetAnchorItemsAvailable(true);
}

TPlot0Win::~TPlot0Win() = default;

void TPlot0Win::Paint(platform::Dc& dc) {
  // While printing, the view and fonts may be scaled for the page, so a screen paint then would
  // work with the wrong ones.
  if (Device().Printing()) return;
  PaintClient(dc);
  SetCaption(false);
  if (Painting().ToolDialogsPending()) RefreshToolDialogs(true);
  Painting().SetToolDialogsPending(false);
}

void TPlot0Win::PaintClient(platform::Dc& dc) {
  if (ClientSizeChanged() || BackingBitmap(kComposite) == nullptr) {
    FollowClientSize();
    dc.SelectPen(MakePen(PenCode(kAxesColour, 1), 0));
    // What the back buffers held is gone.
    Layers().SetBaseValid(false);
    Layers().SetCompositeValid(false);
  }
  // The back buffer's copy ends with the buffered overlays.
  BlitBackBuffer(dc);
  UpdateMenuChecks(false);
}

void TPlot0Win::FollowClientSize() {
  SetupView();
  SaveOrRestoreView(0);
  CreateBackingBitmaps(kBase);
}

void TPlot0Win::ResetClientFrame() {
  TPlotWin::ResetClientFrame();
  SetupView();
}

bool TPlot0Win::PaintForPrinter(platform::Dc& dc) {
  // The world box stays; only its scale follows the page.
  const WorldView screen = View();
  View().ScaleToArea(TargetWidth(), TargetHeight());
  MeasureText(dc);
  ScaleFonts(true, Device().Resolution());
  dc.SetClipRect(platform::Rect{TargetLeft(), TargetTop(), TargetLeft() + TargetWidth(), TargetTop() + TargetHeight()});
  // An error from DrawAll skips the overlays but not the lines below: fonts, clip and view must be
  // put back on every path, or the screen would go on with the page's scale.
  std::uint16_t r = DrawAll(dc);
  if (r == 0) r = DrawOverlays(dc);
  ScaleFonts(false, 1);
  dc.ClearClip();
  View() = screen;
  return r == 0;
}

bool TPlot0Win::PaintForBitmapCopy(platform::Dc& dc) {
  if (platform::Bitmap* composite = BackingBitmap(kComposite)) {
    platform::Dc source(*composite);
    dc.BitBlt(0, 0, TargetWidth(), TargetHeight(), source, 0, 0);
  }
  DrawOverlays(dc);
  return true;
}

void TPlot0Win::PrepareMetafileDC(platform::Dc& dc) {
  const WorldView screen = View();
  SetTargetWidth(TargetWidth() * Device().PrinterFactor());
  SetTargetHeight(TargetHeight() * Device().PrinterFactor());
  View().ScaleToArea(TargetWidth(), TargetHeight());
  SettingsChanged();
  Painting().SetScaledOutput(true);
  if (Painting().BackgroundFirst()) PaintBackground(dc);
  if (DrawAll(dc) == 0) DrawOverlays(dc);
  Painting().SetScaledOutput(false);
  // The screen's view must be back before ResetClientFrame, which runs SetupView on it.
  View() = screen;
  ResetClientFrame();
}

// ------------------------------------------------------------ exports

void TPlot0Win::ExportPicture(ExportWriter::Format format) {
  // Each writer takes what its format shows of these (PicTeX neither).
  Exports().SetCreator(kExportCreator);
  Exports().SetTitle(kExportCreator);
  RunExport(format, [this](platform::Dc& dc) {
    PaintPicture(dc);
    DrawAll(dc);
    DrawOverlays(dc);
  });
}

void TPlot0Win::PaintPicTeX() { ExportPicture(ExportWriter::Format::PicTeX); }
void TPlot0Win::PaintEps() { ExportPicture(ExportWriter::Format::Eps); }
void TPlot0Win::PaintSvg() { ExportPicture(ExportWriter::Format::Svg); }
