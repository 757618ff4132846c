// Printing of plot windows: one sheet with the picture at the place and
// size of the window's print layout, several documents on one sheet, the
// printer set-up, and the font scaling around printer devices.
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cstdlib>

#include "math/NumberFormat.h"
#include "platform/Codepage.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/Printer.h"
#include "platform/Resources.h"
#include "shell/AskInt.h"
#include "shell/TInpDlg.h"
#include "shell/TQUIWin.h"
#include "shell/TTextout.h"

namespace {

constexpr int kStrBatchCaption = 23;  // "impresión simultánea"
constexpr int kStrBatchPrompt = 22;   // "numero de archivos"
constexpr const char* kBatchDefault = "2";
constexpr int kBatchBufferSize = 10;
constexpr long double kMinViewWidth = 0.25L;  // inches
constexpr std::int16_t kPrintBackground = 1;  // white

}  // namespace

void TQUIWin::CmPrint() {
  batch_.Clear();
  PrintPicture();
}

void TQUIWin::PrintPicture() {
  std::unique_ptr<QPrinter> pdf;
  QPrinter* printer = nullptr;
  if (!Device().PdfFile().empty()) {
    pdf = platform::MakePdfPrinter(Device().PdfFile());
    printer = pdf.get();
  } else {
    if (printer_ == nullptr) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!PrinterReady(platform::RunPrintDialog(Widget(), *printer_))) return;
    printer = printer_.get();
  }
  std::string title = FileNamePart();
  if (title.size() > TTextout::kTitleLimit) title.resize(TTextout::kTitleLimit);
  printer->setDocName(platform::FromCp1252(title));

  const std::int16_t background = ColorSlot()[0];
  Device().SetScreenBackground(background);
  ColorSlot()[0] = kPrintBackground;
  RunPrintout(*printer);
  ResetClientFrame();
  ColorSlot()[0] = background;
  Invalidate(false);
}

bool TQUIWin::RunPrintout(QPrinter& printer) {
  const TTextout::PageGeometry g = TTextout::GeometryOf(printer);
  platform::Dc dc(printer, platform::CapsOfDevice(printer));
  if (dc.Painter() == nullptr || !dc.Painter()->isActive()) {
    MessageById(kMsgCannotPrint);
    return false;
  }
  const long double w = std::max(ViewWidth(), kMinViewWidth);
  SetPrinterMetrics(g.dpiX, g.dpiY, g.offsetX, g.offsetY);
  const int count = batch_.Count();
  for (int k = 0; k < count; ++k) {
    if (batch_.Active()) {
      ReloadDocument(batch_.Paths()[static_cast<std::size_t>(k)]);
      UpdateClientSize();  // each picture keeps its own window's proportions
    }
    Device().SetPrinting(true);
    SetTargetLeft(static_cast<std::int16_t>(RoundToInt(g.dpiX * Print().PrintSpec().PrintCornerX) - g.offsetX));
    SetTargetTop(static_cast<std::int16_t>(RoundToInt(g.dpiY * Print().PrintSpec().PrintCornerY) - g.offsetY));
    const long double r = TargetHeight() * w / std::max<std::int32_t>(1, TargetWidth());
    SetTargetWidth(RoundToInt(g.dpiX * w));
    SetTargetHeight(RoundToInt(g.dpiY * r));
    SettingsChanged();
    const bool prepared = PrepareForPrinter(dc);
    if (prepared) PaintPicture(dc);
    Device().SetPrinting(false);
    if (!prepared) {
      printer.abort();
      return false;
    }
  }
  return true;
}

void TQUIWin::CmSimultaneousPrint() {
  if (!CanCloseDocument()) return;
  const std::string keptPath = Document().Named() ? Document().FileName() : std::string();
  const std::string ownName = Document().FileName();
  std::string entry = kBatchDefault;
  TInpDlg dialog(this, platform::LoadString(kStrBatchCaption), platform::LoadString(kStrBatchPrompt), entry,
                 kBatchBufferSize);
  if (dialog.Execute() != platform::Dialog::kIdOk) return;
  int n = ParseLeadingInt(entry);
  if (n < 1 || n > kMaxBatch) {
    MessageById(kMsgOutOfRange);
    return;
  }
  std::vector<std::string> paths;
  while (n > 0 && paths.size() < static_cast<std::size_t>(kMaxBatch)) {
    const std::optional<std::string> path = platform::GetOpenFileName(Widget(), FileData());
    if (!path) break;
    paths.push_back(*path);
    --n;
  }
  if (paths.empty()) return;
  MoveWindow(Placement().x, Placement().y, Placement().width, Placement().height);
  Hide();
  batch_.Start(std::move(paths));
  PrintPicture();
  batch_.Clear();
  // The window had its own document before the batch replaced it. An unnamed
  // one was empty or given up at the save question: it comes back empty under
  // its own name, never as the last printed file.
  if (!keptPath.empty()) {
    ReloadDocument(keptPath);
  } else {
    Document().SetFileName(ownName);
    ClearDocument();
    Document().SetModified(false);
    SetCaption(false);
  }
  Show();
}

void TQUIWin::CmPrinterSetup() {
  if (printer_ == nullptr) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  platform::RunPrintDialog(Widget(), *printer_);
}

void TQUIWin::SetPrinterMetrics(std::int32_t dpiX, std::int32_t dpiY, std::int32_t offsetX, std::int32_t offsetY) {
  device_.SetPrinterMetrics(dpiX, dpiY, offsetX, offsetY);
}

void TQUIWin::MeasureText(platform::Dc& dc) {
  // Fonts are measured from their records, so the device's resolution is
  // what changes the text's height.
  Device().SetResolution(dc.Caps().logPixelsY);
  Device().SetTextScale(static_cast<long double>(Device().Resolution()) /
                        std::max(1, platform::ScreenCaps().logPixelsY));
}

void TQUIWin::ScaleFonts(bool on, std::int32_t dotsPerInch) {
  if (on) {
    KeepFonts();
    for (FontSlot& slot : Fonts()) slot.font.height = platform::HeightFromPoints(std::abs(slot.pointSize), dotsPerInch);
    return;
  }
  RestoreFonts();
}
