// The text-note level of plot windows: notes anchored to the view centre, to
// a fixed place or to an example's point, kept in place when the view changes.
#pragma once

#include <cstdint>
#include <string>

#include "canvas/TGridWin.h"

namespace platform {
class Dialog;
}
struct TextRec;
struct TextDlgRec;

class TQUIWint : public TGridWin {
 public:
  TQUIWint(platform::Window* parent, const std::string& title);
  ~TQUIWint() override;

  // ---- note operations the plot levels override
  // Fills the anchor list box `listId` of `dialog` and the anchor item table.
  virtual void FillAnchorList(platform::Dialog& dialog, int listId, std::int16_t currentAnchor) {}
  // Keeps the notes in place after the half-widths went from `oldHalf` to `newHalf`.
  virtual void RescaleNotes(LdPoint2 newHalf, LdPoint2 oldHalf) {}
  // The world point a note anchored to example `item` follows.
  virtual LdPoint2 AnchorPoint(std::int16_t item) { return {0.0L, 0.0L}; }
  virtual void FreeNotes() {}
  // The text a note shows.
  virtual std::string NoteDisplayText(const TextRec& note);
  virtual void RecallDialogEntries(TextDlgRec& entries, std::int16_t memoIndex) {}
  // With `check`: 0 valid, above 0 a message code, below 0 the note is left
  // empty. Without: stores the entries.
  virtual std::int16_t StoreDialogEntries(TextDlgRec& entries, std::int16_t& memoIndex, bool check) { return 0; }
  virtual bool HasNotes() { return false; }

  // ---- view operations keep the notes in place
  void PopView() override;
  void SetViewCentre(long double cx, long double cy, long double hx) override;
  void SetViewLimits(long double cx, long double cy, long double hx, long double hy, bool freeAspect) override;
  void ResetView() override;

 protected:
  void Destroy() override;
};
