/*
 * Sets up a printer the caller owns, from the system default or the dialog, or builds a new one
 * for PDF output.
 */
#include "platform/Printer.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/MessageBox.h"

namespace platform {

PrinterChoice RunPrintDialog(QWidget* owner, QPrinter& printer) {
  if (IsTestMode()) return PrinterChoice::None;
  QPrintDialog dialog(&printer, owner);
  return dialog.exec() == QDialog::Accepted ? PrinterChoice::Ready : PrinterChoice::Cancelled;
}

PrinterChoice ChooseDefaultPrinter(QWidget* owner, QPrinter& printer) {
  const QPrinterInfo system = QPrinterInfo::defaultPrinter();
  // This comes before the test-mode check in RunPrintDialog, so Ready is possible in test mode
  // too; None comes back only when there is no default printer.
  if (!system.isNull()) {
    printer.setPrinterName(system.printerName());
    return PrinterChoice::Ready;
  }
  return RunPrintDialog(owner, printer);
}

}  // namespace platform

namespace platform {

std::unique_ptr<QPrinter> MakePdfPrinter(const std::string& path) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(QString::fromStdString(path));
  return printer;
}

}  // namespace platform
