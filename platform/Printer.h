// Choosing the printer a print job goes to.
//
// Without a screen (tests) no print dialog can be answered: the choice then
// reports that there is no printer, and the caller says so.
#pragma once

#include <memory>
#include <string>

class QPrinter;
class QWidget;

namespace platform {

enum class PrinterChoice {
  Ready,      // `printer` is set up to print
  Cancelled,  // the user closed the print dialog
  None,       // no printer, and nobody to choose one
};

// The print dialog on `printer` (a printer, or a PDF file).
PrinterChoice RunPrintDialog(QWidget* owner, QPrinter& printer);

// `printer` set to the system's default printer; when the system has none,
// the user chooses in the print dialog.
PrinterChoice ChooseDefaultPrinter(QWidget* owner, QPrinter& printer);

// A printer that writes the pages into a PDF file at `path` (native).
std::unique_ptr<QPrinter> MakePdfPrinter(const std::string& path);

}  // namespace platform
