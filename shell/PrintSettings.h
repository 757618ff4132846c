// A document window's print settings: where a printout goes on the page
// (PrintSpec, a plain record the documents store), which layout dialog edits
// it, and whether accepting that dialog marks the document changed.
//
// Invariant: PrintKind() is one of 0..kLastPrintKind, the layout templates
// "PRNSPX0" to "PRNSPX2"; another kind is refused (false, unchanged).
#pragma once

#include <cstdint>

#include "shell/PrintSpecRec.h"

class PrintSettings {
 public:
  static constexpr std::int16_t kLastPrintKind = 2;

  PrintSpecRec& PrintSpec() { return spec_; }
  const PrintSpecRec& PrintSpec() const { return spec_; }

  std::int16_t PrintKind() const { return kind_; }
  bool SetPrintKind(std::int16_t kind) {
    if (kind < 0 || kind > kLastPrintKind) return false;
    kind_ = kind;
    return true;
  }

  bool FormatMarksModified() const { return formatMarksModified_; }
  void SetFormatMarksModified(bool marks) { formatMarksModified_ = marks; }

 private:
  PrintSpecRec spec_;
  std::int16_t kind_ = 1;
  bool formatMarksModified_ = true;
};
