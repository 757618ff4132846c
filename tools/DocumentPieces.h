// What a document stores of a window beyond its example records as they
// stand: an explicit curve entered through points keeps its points apart
// from its inline pairs, an orbital system its bodies' current states, and
// the Riemann dialog its settings words. The window that keeps them hands one
// in (TPlot11Win::SetDocumentPieces); without one the records are stored and
// read as they are.
#pragma once

#include <array>
#include <cstdint>

class DocumentPieces {
 public:
  virtual ~DocumentPieces() = default;
  // Before record i is written: what the window keeps apart put back into it.
  virtual void StoreRecordPieces(std::int16_t i) = 0;
  // Record i as soon as it was read, before anything is compiled.
  virtual void ReadRecordPieces(std::int16_t i) = 0;
  // Record i once the document's records were read and it was compiled.
  virtual void LoadRecordPieces(std::int16_t i) = 0;
  // The Riemann dialog's state (settings words 54 to 56), for writing, and
  // the dialog opened again as a document stored it.
  virtual std::array<std::int16_t, 3> RiemannDialogWords() const = 0;
  virtual void RestoreRiemannDialog(std::int16_t record1, std::int16_t record2, std::int16_t state) = 0;
};
