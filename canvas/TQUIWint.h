// The text-note level of plot windows: notes anchored to the view centre, to
// a fixed place or to an example's point, kept in place when the view changes.
//
// A note's x1 and y2 are stored relative to its anchor's point; a frame
// note's, relative to the centre of the view the document keeps, in that
// view's half-widths (KeepNotesInDocumentView). Routines that only look at
// a note (drawing, hit tests, exports) work on its world copy (WorldNote),
// so that the stored numbers stay as read however often the window is
// painted and saved: adding the anchor's point and taking it away again is
// not exact. Routines that move a note convert with NoteToWorld and back
// with NoteToAnchor, once for the move.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "canvas/TGridWin.h"
#include "canvas/TextDlgRec.h"
#include "canvas/TextRec.h"
#include "shell/TDlg.h"

namespace platform {
class Dialog;
}

inline constexpr int kCmDeleteAllTexts = 113;
inline constexpr int kCmToggleTexts = 360;

inline constexpr char kNoteDialogTemplate[] = "NEWTEXT";
inline constexpr char kEvaluatedNoteDialogTemplate[] = "NEWTEXT1";

class TQUIWint : public TGridWin {
  KV_DECLARE_COMMANDS(TQUIWint, TGridWin);

 public:
  static constexpr int kNoteFontSlot = 4;
  static constexpr int kAnchorTableRows = 8000;  // rows of the anchor list box
  static constexpr long double kRadiansPerTenth = 0.00174533L;

  TQUIWint(platform::Window* parent, const std::string& title);
  ~TQUIWint() override;

  // ---- note operations the plot levels override
  // Fills the anchor list box `listId` of `dialog` and the anchor item table.
  virtual void FillAnchorList(platform::Dialog& /*dialog*/, int /*listId*/, std::int16_t /*currentAnchor*/) {}
  // Keeps the notes in place after the half-widths went from `oldHalf` to `newHalf`.
  virtual void RescaleNotes(LdPoint2 newHalf, LdPoint2 oldHalf);
  // Frame notes of a list keep their place relative to the frame.
  static void RescaleList(TextList& list, LdPoint2 newHalf, LdPoint2 oldHalf);
  // The world point a note anchored to example `item` follows.
  virtual LdPoint2 AnchorPoint(std::int16_t /*item*/) { return {0.0L, 0.0L}; }
  virtual void FreeNotes();
  // The text a note shows.
  virtual std::string NoteDisplayText(const TextRec& note);
  virtual void RecallDialogEntries(TextDlgRec& /*entries*/, std::int16_t /*memoIndex*/) {}
  // With `check`: 0 valid, above 0 a message code, below 0 the note is left
  // empty. Without: stores the entries.
  virtual std::int16_t StoreDialogEntries(TextDlgRec& /*entries*/, std::int16_t& /*memoIndex*/, bool /*check*/) {
    return 0;
  }
  virtual bool HasNotes();
  // How many items notes may be anchored to (the inventory's examples).
  virtual int AnchorItemCount() const { return 0; }

  // ---- where the notes are kept
  // Every view change ends here: the frame notes follow the document's view.
  void SetupView() override;
  // The notes are kept in the document's view (DocumentView): a frame
  // note's place as its offset from the centre in that view's half-widths,
  // every note's box at that view's scale; the window shows them in its own
  // view. When the document's view changed since the notes were last looked
  // at, the frame notes follow it, keeping their places on the frame
  // (RescaleNotes). Returns the document's view.
  WorldView KeepNotesInDocumentView();
  // The notes now in the lists were kept in a view of these half-widths (a
  // document just read): they follow the document's view from there.
  void AdoptNotesHalfWidths(LdPoint2 half) { notesHalf_ = half; }
  // Keeps the box of a note drawn at `extent` pixels, measured at the
  // document's scale; and that size in pixels.
  void KeepNoteBox(TextRec& note, platform::Size extent);
  platform::Size NoteBox(const TextRec& note);

  // ---- anchors
  // The item of the anchor list's chosen row (the only row, or the selected
  // one); nothing when there is no row or none is selected.
  std::optional<std::int16_t> ChosenAnchorItem(const platform::Dialog& dialog, int listId) const;
  // The point a note's anchor stands for (the view centre for a frame note).
  LdPoint2 AnchorOrigin(std::int16_t anchor);
  // A copy of `note` in the world of the view shown: x1 and y2 in world
  // units, a frame note's place and box moved with the frame.
  TextRec WorldNote(const TextRec& note);
  void NoteToWorld(TextRec& note);
  void NoteToAnchor(TextRec& note);

  // ---- notes on the picture
  // The right click of the text modes: edits the note under p, or makes one.
  void EditNoteAt(platform::Point p);
  // Draws a list; `boxSlot` is the colour slot of the opaque boxes.
  void DrawNotes(platform::Dc& dc, TextList& list, int boxSlot);
  // The note under p (null when none): `grab` is p minus its top-left pixel,
  // `box` its size in pixels. Hidden notes are never found.
  TextRec* FindNoteAt(platform::Point p, platform::Point& grab, platform::Size& box, TextList& list);
  // Drags an outline of `box` (turned by `angle` tenths of a degree) held at
  // `grab` from p; returns the dropped top-left, or the starting one when the
  // drop lies outside the plot area.
  platform::Point DragNote(platform::Point p, platform::Point grab, platform::Size box, std::int32_t angle);
  // Drags the note under p; false when there is none.
  bool DragNoteInList(platform::Point p, TextList& list);
  // The PicTeX lines of a list ("\put {$text$} at x y").
  std::string PicTeXNoteText(TextList& list);
  void PicTeXNote(TextList& list);
  // Removes the note numbered `number` and renumbers the rest from 0.
  void DeleteNote(TextList& list, std::uint16_t number) { DeleteNoteNumber(list, number); }

  // ---- the document piece, on the window's document stream
  bool WriteNotes(const TextList& list);
  // False (out unchanged) when the piece is short or hostile.
  bool ReadNotes(bool keepVisible, int itemCount, TextList& out);

  // ---- state
  TextList& Notes() { return notes_; }
  const TextList& Notes() const { return notes_; }
  // Filled and stored by the plot window.
  TextList& EvaluatedTexts() { return evaluatedTexts_; }
  const TextList& EvaluatedTexts() const { return evaluatedTexts_; }
  // Whether the note dialog offers the anchor list, and the inventory index
  // of each of its rows.
  bool AnchorItemsAvailable() const { return anchorItemsAvailable_; }
  void SetAnchorItemsAvailable(bool on) { anchorItemsAvailable_ = on; }
  std::vector<std::int16_t>& AnchorItems() { return anchorItems_; }
  const std::vector<std::int16_t>& AnchorItems() const { return anchorItems_; }
  // Where the note dialog was last left.
  DlgPosition& TextDialogPosition() { return textDialogPosition_; }

 protected:
  void Destroy() override;

  void CmDeleteAllTexts();
  void CmToggleTexts();
  void CeHasNotes(platform::CommandEnabler& ce);

 private:
  // The note's outline corners from its top-left pixel.
  static void NoteOutline(platform::Point topLeft, platform::Size box, std::int32_t angle,
                          std::array<platform::Point, 4>& corners);
  void DrawOutline(platform::Dc& dc, platform::Point topLeft, platform::Size box, std::int32_t angle);
  // A note's font for the device being painted.
  platform::LogFont DeviceNoteFont(const TextRec& note) const;
  void PaintChanged();
  // How a frame note's place goes from the document's view to the one
  // shown: the two centres, and the shown half-widths over the document's.
  struct FrameMap {
    LdPoint2 kept;
    LdPoint2 shown;
    LdPoint2 scale;
    bool same = false;  // the same centre and half-widths: nothing moves
  };
  FrameMap NoteFrame();
  // A note's place in the document's view.
  LdPoint2 KeptPlace(const TextRec& note);
  TextList notes_;
  TextList evaluatedTexts_;
  bool anchorItemsAvailable_ = false;
  std::vector<std::int16_t> anchorItems_;
  DlgPosition textDialogPosition_;
  // The half-widths of the document's view the frame notes are kept in.
  LdPoint2 notesHalf_{WorldView::kDefaultHalfWidth, WorldView::kDefaultHalfWidth};
};
