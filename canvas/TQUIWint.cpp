/*
 * Text notes on the plot are placed, measured, drawn, hit, dragged, edited and passed to the
 * document stream here. A note's place (x1, y2) is an offset from its anchor: a plotted item, the
 * centre of the frame, or the world origin. The opposite corner (x2, y1) is a position and not an
 * offset, measured in the document's own view. Drawing on the screen stores that corner and the
 * hit test reads it back, so a screen draw has to come before a new note can be clicked. Frame
 * notes follow the view, and their conversions first bring the offsets in line with the document's
 * current half-widths.
 */
#include "canvas/TQUIWint.h"

#include <algorithm>
#include <cmath>

#include "canvas/TTextDlg.h"
#include "math/NumberFormat.h"
#include "platform/Dialog.h"
#include "platform/MouseDrag.h"
#include "platform/Window.h"

KV_DEFINE_COMMANDS(TQUIWint) = {
    {kCmDeleteAllTexts, &TQUIWint::CmDeleteAllTexts, &TQUIWint::CeHasNotes},
    {kCmToggleTexts, &TQUIWint::CmToggleTexts, &TQUIWint::CeHasNotes},
};

namespace {

constexpr int kYes = 6;
constexpr int kYesNo = 1;
constexpr int kPointsPerInch = 72;
// Half-widths closer than this (relative) are the same view fitted again.
constexpr long double kSameHalfWidth = 1e-12L;

// Widened before multiplying, so products of large pixel distances do not overflow int.
long double Dot(platform::Point a, platform::Point b) {
  return static_cast<long double>(a.x) * b.x + static_cast<long double>(a.y) * b.y;
}

}  // namespace

TQUIWint::TQUIWint(platform::Window* parent, const std::string& title) : TGridWin(parent, title) {}

TQUIWint::~TQUIWint() = default;

// Drawing and PicTeX output take their text from here, while EditNoteAt works on the stored text.
std::string TQUIWint::NoteDisplayText(const TextRec& note) { return note.text; }

bool TQUIWint::HasNotes() { return !Notes().empty(); }

void TQUIWint::FreeNotes() { Notes().clear(); }

void TQUIWint::RescaleNotes(LdPoint2 newHalf, LdPoint2 oldHalf) { RescaleList(Notes(), newHalf, oldHalf); }

void TQUIWint::RescaleList(TextList& list, LdPoint2 newHalf, LdPoint2 oldHalf) {
  // Without an earlier half-width there is no ratio to scale by, so the notes stay as they are.
  if (oldHalf.x == 0 || oldHalf.y == 0) return;
  // A view fitted again to the same picture (as a document opens: the view
  // it stored, then the one fitted to its picture) differs from the last in
  // its last digits only: the notes keep their stored places rather than
  // drift by those digits on every opening.
  auto factor = [](long double now, long double before) {
    // The limit is relative: around a half-width of 5, a difference up to 5e-12 counts as the same
    // view and gives exactly 1.
    return std::fabs(now - before) <= kSameHalfWidth * std::fabs(before) ? 1.0L : now / before;
  };
  const long double fx = factor(newHalf.x, oldHalf.x);
  const long double fy = factor(newHalf.y, oldHalf.y);
  if (fx == 1 && fy == 1) return;
  for (TextRec& t : list) {
    // Keeps a frame note at the same fraction of the view. When the half-width goes from 5 to 10,
    // an offset of 1.5 becomes 3, still 0.3 of the way to the edge. Other notes are tied to world
    // positions and must not be scaled. The box corner is left to the next screen draw.
    if (t.anchor != kAnchorFrame) continue;
    t.x1 *= fx;
    t.y2 *= fy;
  }
}

// ------------------------------------------------------------ the document's view

void TQUIWint::SetupView() {
  // The base class goes first, so the notes are compared with the view it has set up.
  TGridWin::SetupView();
  KeepNotesInDocumentView();
}

WorldView TQUIWint::KeepNotesInDocumentView() {
  WorldView kept = DocumentView();
  const LdPoint2 half = kept.HalfWidth();
  // Rescales once per change: notesHalf_ then equals the new half-widths, and later calls fall
  // through. It is updated even when RescaleList treats the change as rounding. Calls are
  // therefore cheap enough to precede each conversion, but one may alter stored offsets.
  if (half.x != notesHalf_.x || half.y != notesHalf_.y) {
    RescaleNotes(half, notesHalf_);
    notesHalf_ = half;
  }
  return kept;
}

TQUIWint::FrameMap TQUIWint::NoteFrame() {
  // Relates the document's kept view to the one on the screen. If the kept half-width is 5 and the
  // shown one 2.5, the scale is 0.5. The kept half-widths are divisors and must not be zero.
  const WorldView kept = KeepNotesInDocumentView();
  FrameMap map;
  map.kept = kept.Centre();
  map.shown = View().Centre();
  map.scale = {View().HalfWidth().x / kept.HalfWidth().x, View().HalfWidth().y / kept.HalfWidth().y};
  // Exact equality, so that the box conversion is skipped only where it would map a position onto
  // itself.
  map.same = map.scale.x == 1 && map.scale.y == 1 && map.kept.x == map.shown.x && map.kept.y == map.shown.y;
  return map;
}

LdPoint2 TQUIWint::KeptPlace(const TextRec& note) {
  // A frame note is measured from the kept centre here, not from the shown centre that
  // AnchorOrigin returns, because its box is stored in the kept view.
  const LdPoint2 o = note.anchor == kAnchorFrame ? NoteFrame().kept : AnchorOrigin(note.anchor);
  return {o.x + note.x1, o.y + note.y2};
}

void TQUIWint::KeepNoteBox(TextRec& note, platform::Size extent) {
  const WorldView kept = KeepNotesInDocumentView();
  const LdPoint2 place = KeptPlace(note);
  // Where a window of the document's own size draws the note.
  const std::int32_t left = RoundToInt(kept.ColumnOf(place.x));
  // The place is rounded to a whole pixel before the extent is added, and NoteBox rounds the same
  // way. A place at column 100.4 becomes 100; with a 60 pixel text x2 is stored at column 160, and
  // NoteBox gets 160 - 100 = 60 back.
  const std::int32_t top = RoundToInt(kept.RowOf(place.y));
  note.x2 = kept.XAtColumn(static_cast<long double>(left) + extent.cx);
  note.y1 = kept.YAtRow(static_cast<long double>(top) + extent.cy);
}

// Recovers the pixel size KeepNoteBox stored, whatever zoom is on the screen now.
platform::Size TQUIWint::NoteBox(const TextRec& note) {
  const WorldView kept = KeepNotesInDocumentView();
  const LdPoint2 place = KeptPlace(note);
  const long double width =
      static_cast<long double>(RoundToInt(kept.ColumnOf(note.x2))) - RoundToInt(kept.ColumnOf(place.x));
  const long double height =
      static_cast<long double>(RoundToInt(kept.RowOf(note.y1))) - RoundToInt(kept.RowOf(place.y));
  // Clamped first because converting a floating value outside int's range is undefined.
  return {static_cast<int>(std::clamp(width, -1e9L, 1e9L)), static_cast<int>(std::clamp(height, -1e9L, 1e9L))};
}

// ------------------------------------------------------------ anchors

std::optional<std::int16_t> TQUIWint::ChosenAnchorItem(const platform::Dialog& dialog, int listId) const {
  const int rows = dialog.ListCount(listId);
  // A single row counts as chosen even when it is not selected. With more rows, no selection gives
  // no anchor. The list must show the items in the order of AnchorItems, since the row is used as
  // the index.
  const int row = rows == 1 ? 0 : dialog.ListSelIndex(listId);
  if (rows == 0 || row < 0 || static_cast<std::size_t>(row) >= AnchorItems().size()) return std::nullopt;
  return AnchorItems()[static_cast<std::size_t>(row)];
}

LdPoint2 TQUIWint::AnchorOrigin(std::int16_t anchor) {
  // A frame note hangs on the centre of the view shown now. Remaining negative anchors mean plain
  // world coordinates and get a zero offset.
  if (anchor == kAnchorFrame) return View().Centre();
  if (anchor >= 0) return AnchorPoint(anchor);
  return {0.0L, 0.0L};
}

TextRec TQUIWint::WorldNote(const TextRec& note) {
  // Converts a copy, so looking at a note does not disturb its stored digits.
  TextRec world = note;
  NoteToWorld(world);
  return world;
}

void TQUIWint::NoteToWorld(TextRec& note) {
  // Away from the frame only x1 and y2 are offsets; x2 and y1 are world positions already and
  // stay.
  if (note.anchor != kAnchorFrame) {
    const LdPoint2 o = AnchorOrigin(note.anchor);
    note.x1 += o.x;
    note.y2 += o.y;
    return;
  }
  // The place and the box keep their places on the frame shown.
  const FrameMap f = NoteFrame();
  // With a kept view of centre 0 and half-width 5, and a shown one of centre 10 and 2.5, the scale
  // is 0.5: an offset x1 of 2 becomes 11, and a box edge x2 of 3 becomes 11.5. The box still
  // covers the same fraction of the frame.
  note.x1 = f.shown.x + note.x1 * f.scale.x;
  note.y2 = f.shown.y + note.y2 * f.scale.y;
  if (f.same) return;
  note.x2 = f.shown.x + (note.x2 - f.kept.x) * f.scale.x;
  note.y1 = f.shown.y + (note.y1 - f.kept.y) * f.scale.y;
}

// Undoes NoteToWorld, provided the view has not changed in between: in the example there, 11 goes
// back to 2 and 11.5 to 3. It uses the anchor the note has now, so a note given another anchor
// keeps its world place.
void TQUIWint::NoteToAnchor(TextRec& note) {
  if (note.anchor != kAnchorFrame) {
    const LdPoint2 o = AnchorOrigin(note.anchor);
    note.x1 -= o.x;
    note.y2 -= o.y;
    return;
  }
  const FrameMap f = NoteFrame();
  note.x1 = (note.x1 - f.shown.x) / f.scale.x;
  note.y2 = (note.y2 - f.shown.y) / f.scale.y;
  if (f.same) return;
  note.x2 = f.kept.x + (note.x2 - f.shown.x) / f.scale.x;
  note.y1 = f.kept.y + (note.y1 - f.shown.y) / f.scale.y;
}

// ------------------------------------------------------------ editing

void TQUIWint::EditNoteAt(platform::Point p) {
  // One routine serves both lists; the mouse mode picks the list, the dialog template and whether
  // the extra entries are used.
  const bool evaluated = Mode() == MouseMode::EvaluatedText;
  TextList& list = evaluated ? EvaluatedTexts() : Notes();
  TextDlgRec entries;

  TextRec note;
  note.visible = 0;
  note.font = Fonts()[kNoteFontSlot].font;
  note.pointSize = static_cast<std::int16_t>(Fonts()[kNoteFontSlot].pointSize);
  note.x1 = note.x2 = PixelToWorldX(p.x);
  note.y1 = note.y2 = PixelToWorldY(p.y);

  platform::Point grab;
  platform::Size box;
  TextRec* hit = FindNoteAt(p, grab, box, list);
  const std::ptrdiff_t found = hit != nullptr ? hit - list.data() : -1;
  // A click on empty ground borrows look, text and anchor from the last note in the list. In an
  // empty list the values set above remain, with the font from the note slot.
  const TextRec* model = hit != nullptr ? hit : (list.empty() ? nullptr : &list.back());
  if (model != nullptr) {
    note.transparent = model->transparent;
    note.text = model->text;
    note.colour = model->colour;
    note.font = model->font;
    note.pointSize = model->pointSize;
    note.anchor = model->anchor;
  }
  if (hit != nullptr) {
    // The dialog is given world positions, so that a change of anchor can be worked out from them
    // afterwards.
    const TextRec world = WorldNote(*hit);
    note.memoIndex = world.memoIndex;
    note.x1 = world.x1;
    note.x2 = world.x2;
    note.y1 = world.y1;
    note.y2 = world.y2;
    if (evaluated) RecallDialogEntries(entries, note.memoIndex);
  } else if (model != nullptr) {
    // A new note is numbered one above the last one in its list.
    note.number = static_cast<std::uint16_t>(model->number + 1);
  }

  TTextDlg dialog(this, evaluated ? kEvaluatedNoteDialogTemplate : kNoteDialogTemplate, note,
                  evaluated ? &entries : nullptr);
  // Cancelling needs no undo, since the dialog edited a copy.
  if (dialog.Execute() != platform::Dialog::kIdOk) return;

  // OK with empty text deletes the note that was hit, and on empty ground adds nothing.
  if (!note.text.empty()) {
    // A note that keeps its anchor keeps its stored place; one that changes
    // it keeps its world place.
    if (found >= 0 && note.anchor == list[static_cast<std::size_t>(found)].anchor) {
      // Taken from the list instead of converted back, which would cost the last digits at each
      // edit.
      const TextRec& kept = list[static_cast<std::size_t>(found)];
      note.x1 = kept.x1;
      note.x2 = kept.x2;
      note.y1 = kept.y1;
      note.y2 = kept.y2;
    } else {
      NoteToAnchor(note);
    }
    TextRec* target = nullptr;
    if (found >= 0) {
      target = &list[static_cast<std::size_t>(found)];
      // Copied field by field, so the number and memo index of an existing note are left alone.
      target->text = note.text;
      target->transparent = note.transparent;
      target->colour = note.colour;
      target->font = note.font;
      target->pointSize = note.pointSize;
      target->anchor = note.anchor;
      target->x1 = note.x1;
      target->x2 = note.x2;
      target->y1 = note.y1;
      target->y2 = note.y2;
      target->visible = note.visible;
    } else {
      list.push_back(note);
      // Taken after push_back, which may move the whole list in memory.
      target = &list.back();
    }
    if (evaluated) StoreDialogEntries(entries, target->memoIndex, false);
  } else if (found >= 0) {
    DeleteNote(list, list[static_cast<std::size_t>(found)].number);
  }
  PaintChanged();
}

void TQUIWint::PaintChanged() {
  Document().SetModified(true);
  Layers().SetCompositeValid(false);
  Invalidate(false);
}

// ------------------------------------------------------------ hit test and drag

void TQUIWint::NoteOutline(platform::Point topLeft, platform::Size box, std::int32_t angle,
                           std::array<platform::Point, 4>& corners) {
  // The angle is in tenths of a degree, counterclockwise, while pixel rows grow downwards; hence
  // the minus sign in u. At 900 a box of 60 by 20 gives u = (0, -60) and v = (20, 0), so the text
  // runs upwards. The corners go round the box, with the ends of u and v at 1 and 3.
  const long double a = angle * kRadiansPerTenth;
  const platform::Point u{RoundToInt(box.cx * std::cos(a)), -RoundToInt(box.cx * std::sin(a))};
  const platform::Point v{RoundToInt(box.cy * std::sin(a)), RoundToInt(box.cy * std::cos(a))};
  corners = {topLeft, platform::Point{topLeft.x + u.x, topLeft.y + u.y},
             platform::Point{topLeft.x + u.x + v.x, topLeft.y + u.y + v.y},
             platform::Point{topLeft.x + v.x, topLeft.y + v.y}};
}

TextRec* TQUIWint::FindNoteAt(platform::Point p, platform::Point& grab, platform::Size& box, TextList& list) {
  for (TextRec& t : list) {
    // Hidden notes cannot be clicked. Among overlapping notes the first in the list wins.
    if (!t.visible) continue;
    const TextRec w = WorldNote(t);
    // Overwritten for each visible note tested, so grab and box are meaningful only when a note is
    // returned.
    grab = {p.x - WorldToPixelX(w.x1), p.y - WorldToPixelY(w.y2)};
    box = NoteBox(t);
    bool hit = false;
    if (t.font.escapement == 0) {
      hit = grab.x > 0 && grab.x < box.cx && grab.y > 0 && grab.y < box.cy;
    } else {
      std::array<platform::Point, 4> c;
      // With the corner at (0, 0), corners 1 and 3 are the edge vectors themselves.
      NoteOutline({0, 0}, box, t.font.escapement, c);
      const platform::Point u = c[1];
      const platform::Point v = c[3];
      const long double ou = Dot(grab, u);
      const long double ov = Dot(grab, v);
      // The click is inside if its projection falls strictly within both edges. For 60 by 20 at
      // 900, a grab of (5, -30) gives 1800 within 3600 along u and 100 within 400 along v. A box
      // without size can never be hit.
      hit = ou > 0 && ou < Dot(u, u) && ov > 0 && ov < Dot(v, v);
    }
    if (hit) return &t;
  }
  return nullptr;
}

void TQUIWint::DrawOutline(platform::Dc& dc, platform::Point topLeft, platform::Size box, std::int32_t angle) {
  if (angle == 0) {
    dc.Rectangle(topLeft.x, topLeft.y, topLeft.x + box.cx, topLeft.y + box.cy);
    return;
  }
  std::array<platform::Point, 4> corners;
  NoteOutline(topLeft, box, angle, corners);
  dc.Polygon(corners);
}

platform::Point TQUIWint::DragNote(platform::Point p, platform::Point grab, platform::Size box, std::int32_t angle) {
  const platform::Point start{p.x - grab.x, p.y - grab.y};
  platform::ClientDc client(*this);
  platform::Dc& dc = client.Get();
  dc.SelectBrush(platform::Brush::NullBrush());
  dc.SelectPen(platform::Pen::StockBlack());
  DrawOutline(dc, start, box, angle);
  ShowScreen();
  const platform::Point end = platform::TrackLeftDrag(*this, p, [&](platform::Point at) {
    // Restoring the stored bitmap wipes the previous outline before the next one is drawn.
    CopyBitmapToDC(0, dc);
    DrawOutline(dc, platform::Point{at.x - grab.x, at.y - grab.y}, box, angle);
    ShowScreen();
  });
  CopyBitmapToDC(0, dc);
  const platform::Point dropped{end.x - grab.x, end.y - grab.y};
  // A drop whose top-left corner lies outside the plot area is ignored and the old corner
  // returned. The edges themselves are allowed, and the other corners are not checked.
  if (dropped.x < 0 || dropped.y < 0 || dropped.x > TargetWidth() || dropped.y > TargetHeight()) return start;
  return dropped;
}

bool TQUIWint::DragNoteInList(platform::Point p, TextList& list) {
  platform::Point grab;
  platform::Size box;
  TextRec* note = FindNoteAt(p, grab, box, list);
  if (note == nullptr) return false;
  const platform::Point topLeft = DragNote(p, grab, box, note->font.escapement);
  NoteToWorld(*note);
  const long double x = PixelToWorldX(topLeft.x);
  const long double y = PixelToWorldY(topLeft.y);
  // The box moves with the note until the next draw measures it again.
  note->x2 += x - note->x1;
  // Must precede the assignments below, because the shift is measured from the old y2.
  note->y1 += y - note->y2;
  note->x1 = x;
  note->y2 = y;
  NoteToAnchor(*note);
  Document().SetModified(true);
  return true;
}

// ------------------------------------------------------------ drawing

platform::LogFont TQUIWint::DeviceNoteFont(const TextRec& note) const {
  platform::LogFont font = note.font;
  const int points = std::abs(static_cast<int>(note.pointSize));
  if (Device().Metafile()) {
    // A negative height asks for character height without the internal leading. In a metafile it
    // comes to points times factor: 12 points at factor 9 give -108.
    font.height = -platform::MulDiv(points, Device().ResolutionFactor() * kPointsPerInch, kPointsPerInch);
  } else if (Device().Printing()) {
    // At 600 dots per inch, 12 points give -100. On the screen neither branch applies and the
    // stored height is used.
    font.height = -platform::MulDiv(points, Device().Resolution(), kPointsPerInch);
  }
  return font;
}

void TQUIWint::DrawNotes(platform::Dc& dc, TextList& list, int boxSlot) {
  if (list.empty()) return;
  // PicTeX output collects the notes as text commands and draws nothing.
  if (Exports().PicTeX()) {
    PicTeXNote(list);
    return;
  }
  // An unknown colour slot falls back to the first.
  if (boxSlot < 0 || boxSlot >= kColorSlotCount) boxSlot = 0;
  const bool boxes = !Device().Metafile() || WithBackground();
  const platform::ColorRef boxColor = GetColor(ColorSlot()[boxSlot]);
  dc.SetTextAlign(platform::TextAlign::kLeft | platform::TextAlign::kTop);
  if (boxes) dc.SetBkColor(boxColor);
  const platform::Pen oldPen = dc.SelectPen(platform::Pen::NullPen());
  const platform::Brush oldBrush = dc.SelectBrush(platform::Brush::Solid(boxColor));
  const platform::LogFont oldFont = dc.GetFont();
  const bool blackAndWhite = PrintsMonochrome();
  for (TextRec& t : list) {
    const std::string text = NoteDisplayText(t);
    const platform::ColorRef colour = blackAndWhite ? platform::Rgb(0, 0, 0) : t.colour;
    const bool opaque = t.transparent == 0 && boxes;
    dc.SetTextColor(colour);
    dc.SetBkMode(opaque ? platform::BkMode::Opaque : platform::BkMode::Transparent);
    dc.SelectFont(DeviceNoteFont(t));
    const TextRec w = WorldNote(t);
    const platform::Size extent = dc.GetTextExtent(text);
    int x = WorldToPixelX(w.x1);
    int y = WorldToPixelY(w.y2);
    if (Device().Printing()) {
      // Text on the printer has another extent than on the screen, so it is centred on the stored
      // box instead of starting at its corner.
      x = WorldToPixelX((w.x1 + w.x2) / 2) - extent.cx / 2;
      y = WorldToPixelY((w.y1 + w.y2) / 2) - extent.cy / 2;
    }
    // A note that starts left of or above the drawing area is skipped, though its box is still
    // measured below.
    if (x >= 0 && y >= 0 && t.visible) {
      // The rectangle is upright and would not fit a turned note, which relies on the opaque text
      // background alone.
      if (opaque && t.font.escapement == 0) dc.Rectangle(x, y, x + extent.cx, y + extent.cy);
      ExportTextTwin(dc, x, y, text, colour, t.font, t.pointSize);
      dc.TextOut(x, y, text);
    }
    // Printer and metafile extents are in other units and would spoil the boxes used by the hit
    // test. Hidden notes are measured too, so they can be clicked as soon as they are shown.
    if (!Device().Printing() && !Device().Metafile()) KeepNoteBox(t, extent);
  }
  dc.SelectFont(oldFont);
  dc.SelectBrush(oldBrush);
  dc.SelectPen(oldPen);
}

std::string TQUIWint::PicTeXNoteText(TextList& list) {
  std::string out;
  const int d = NumberFormat().Decimals();
  for (TextRec& t : list) {
    const std::string text = NoteDisplayText(t);
    const TextRec w = WorldNote(t);
    // PicTeX centres what it puts on the given point, so the middle of the box is written and not
    // its corner.
    out += "\\put {$" + text + "$} at " + FormatLd((w.x1 + w.x2) / 2, d + 2, d) + " " +
           FormatLd((w.y1 + w.y2) / 2, d + 2, d) + "\r\n";
  }
  return out;
}

void TQUIWint::PicTeXNote(TextList& list) { ExportPicTeXText(PicTeXNoteText(list)); }

// ------------------------------------------------------------ commands

void TQUIWint::CmDeleteAllTexts() {
  // Anything but yes leaves the notes as they are.
  if (MessageDialog("cuidado!", "borrar todo el texto?", kYesNo) != kYes) return;
  FreeNotes();
  PaintChanged();
}

void TQUIWint::CmToggleTexts() {
  // Both lists are switched together. The repaint is requested here and not through PaintChanged,
  // so this command does not itself mark the document as modified.
  ToggleNotesVisible(Notes());
  ToggleNotesVisible(EvaluatedTexts());
  Layers().SetCompositeValid(false);
  Invalidate(false);
}

void TQUIWint::CeHasNotes(platform::CommandEnabler& ce) { ce.Enable(HasNotes()); }

// ------------------------------------------------------------ document piece

bool TQUIWint::WriteNotes(const TextList& list) {
  // The stream must be open in the matching direction; ReadNotes checks for the opposite one and
  // leaves its output untouched if refused.
  if (!File() || !File()->IsWriting()) return false;
  return WriteNotePiece(File()->Writer(), list);
}

bool TQUIWint::ReadNotes(bool keepVisible, int itemCount, TextList& out) {
  if (!File() || File()->IsWriting()) return false;
  return ReadNotePiece(File()->Reader(), keepVisible, itemCount, out);
}

void TQUIWint::Destroy() {
  // The notes and anchor items are emptied before the base class takes the window down.
  FreeNotes();
  AnchorItems().clear();
  TGridWin::Destroy();
}
