// The ranges of the numbers a plot document holds, and the reading that
// keeps them: each block's numbers are brought into the range the prompt or
// dialog that sets them accepts, or the document is refused where a value
// cannot be made sound. tools/DocumentNumbers.md lists every field, its
// range and what the reader makes of 0, a negative, NaN, infinity and the
// largest value. A value a saved document holds reads as it was.
#pragma once

#include <cstdint>

#include "math/ExmpRec.h"

namespace plotdoc {

struct PlotDocument;

// Settings words of the axes and labels, whose ranges the settings a
// document keeps elsewhere take too.
enum RangeWord : int {
  WordTickSize = 6,
  WordAxesPrintWidth = 8,
  WordAxesKind = 11,
  WordGridStyle = 14,
  WordScaleBits = 16,
  WordDecimalsX = 21,
  WordDecimalsY = 22,
  WordAxesPenWidth = 38,
  WordPiChar = 39,
};

// The settings words and number slots whose ranges are rows of a table
// (tools/DocumentNumbers.cpp): a value outside its row's range takes the
// row's fallback. The window's reader (TPlot11Win::ClampBlocks) adds the
// rules that tie slots together.
void ApplyBlockRanges(PlotDocument& doc);
// A value of settings word `word` brought into the word's range (as
// ApplyBlockRanges brings it; a word without a row keeps any value): for
// settings a document keeps elsewhere, as a mapping's range window's.
std::int16_t WordInRange(int word, std::int16_t v);

// The numbers of one example record as read, each brought into its range.
void KeepRecordNumbers(ExmpRec& r);

}  // namespace plotdoc
