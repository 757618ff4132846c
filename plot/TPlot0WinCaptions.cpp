// Equation captions: one line per example with its formula, stacked from
// the plot area's top-left corner and kept relative to the view centre
// until the user drags one.
#include <algorithm>

#include "platform/Dialog.h"
#include "plot/ExmpKind.h"
#include "plot/TPlot0Win.h"

void TPlot0Win::AddEquationCaption(std::int16_t i) {
  if (!IsValidIndex(i)) return;
  const LdRect& view = View().Limits();
  const LdPoint2 upp = View().UnitsPerPixel();
  const long double h = CaptionLineHeight();
  TextRec c;
  c.x1 = view.xmin;
  c.x2 = view.xmax;
  c.y1 = view.ymin;
  c.y2 = view.ymax;
  if (Captions().empty()) {
    c.x1 = view.xmin + kCaptionMargin * upp.x;
    c.y2 = view.ymax - kCaptionMargin * upp.y;
  } else {
    // Stored coordinates are relative to the caption's anchor, so the last caption is turned into
    // world coordinates before the new one is placed under it.
    const TextRec last = WorldNote(Captions().back());
    c.x1 = last.x1;
    // h is in pixels and upp.y turns it into world units. With h = 20 and upp.y = 0.02 a line is
    // 0.4 high, so under a caption at 4.94 the next one stands at 4.54. Near the bottom the
    // correction adds two lines: with ymin = -5 and the last caption at -4.3, the result -4.7 is
    // below -4.6 and becomes -3.9, one line above the last.
    c.y2 = last.y2 - h * upp.y;
    // Within a line of the bottom the new caption goes above the last one.
    if (c.y2 < view.ymin + h * upp.y) c.y2 += 2 * h * upp.y;
  }
  const ExmpRec& e = Example(i);
  c.number = static_cast<std::uint16_t>(i);
  c.transparent = 0;
  c.visible = 0;
  c.font = Fonts()[kCaptionFontSlot].font;
  c.pointSize = static_cast<std::int16_t>(Fonts()[kCaptionFontSlot].pointSize);
  c.text = e.text[0].substr(0, TextRec::kMaxText);
  c.colour = GetColor(e.colour1);
  c.anchor = kAnchorFrame;
  // The corners set above are world coordinates. The conversion comes last because it needs both
  // them and the anchor.
  NoteToAnchor(c);
  Captions().push_back(std::move(c));
}

void TPlot0Win::UpdateEquationCaption(std::int16_t i) {
  if (!IsValidIndex(i)) return;
  // The search relies on the inventory order of the list: the first number not below i is i's own
  // caption when it has one. If every number is lower, nothing changes.
  const auto it = std::find_if(Captions().begin(), Captions().end(), [&](const TextRec& c) { return c.number >= i; });
  if (it != Captions().end()) it->text = Example(i).text[0].substr(0, TextRec::kMaxText);
}

void TPlot0Win::HomeEquationCaptions() {
  const LdRect& view = View().Limits();
  const LdPoint2 upp = View().UnitsPerPixel();
  // Pixel rows grow downwards and world y upwards, so the row at pixel 0 has the larger y and h
  // comes out positive, as the world height of one line.
  const long double h = PixelToWorldY(0) - PixelToWorldY(CaptionLineHeight());
  for (std::size_t i = 0; i < Captions().size(); ++i) {
    TextRec& c = Captions()[i];
    // Going back to the frame anchor ends the fixed place that a drag gave the caption.
    c.anchor = kAnchorFrame;
    // Placed on the view shown (its box as it stands), kept in the document's.
    NoteToWorld(c);
    c.x1 = kCaptionMargin * upp.x + view.xmin;
    // The row is the caption's index in the list, hidden ones included, so showing one later does
    // not move the others. With ymax = 5, a margin of 0.06 and h = 0.4, the caption at index 2
    // gets 4.14.
    c.y2 = view.ymax - kCaptionMargin * upp.y - static_cast<long double>(i) * h;
    NoteToAnchor(c);
  }
  // Captions are overlays, so only the composite is out of date and the base layer can stay.
  Layers().SetCompositeValid(false);
  Invalidate(false);
}

void TPlot0Win::DrawEquationCaption(platform::Dc& dc) {
  if (Captions().empty()) return;
  const platform::ColorRef background = GetColor(ColorSlot()[0]);
  const platform::LogFont oldFont = dc.SelectFont(Fonts()[kCaptionFontSlot].font);
  const platform::Brush oldBrush = dc.SelectBrush(platform::Brush::Solid(background));
  const platform::Pen oldPen = dc.SelectPen(platform::Pen::Make(platform::PenStyle::Solid, 1, background));
  dc.SetBkMode(platform::BkMode::Opaque);
  dc.SetBkColor(background);
  dc.SetTextAlign(platform::TextAlign::kLeft | platform::TextAlign::kTop);
  for (TextRec& c : Captions()) {
    // A caption shows only if it is switched on itself and its example exists and is visible too.
    // The index is tested before Example is called with it.
    if (!c.visible || !IsValidIndex(c.number) || !Example(c.number).visible) continue;
    dc.SetTextColor(GetColor(ValidColorIndex(static_cast<std::int16_t>(Example(c.number).colour1))));
    const TextRec w = WorldNote(c);
    int x = WorldToPixelX(w.x1);
    int y = WorldToPixelY(w.y2);
    const platform::Size extent = dc.GetTextExtent(c.text);
    if (!Device().Printing()) {
      KeepNoteBox(c, extent);
    } else if (c.anchor == kAnchorFixed) {
      // In print a dragged caption is centred on the middle of its box, so that a text of another
      // width on paper spreads evenly to both sides. With the middle at pixel 400 and an extent of
      // 120 it starts at 340. Frame captions keep their top-left corner.
      x = WorldToPixelX((w.x1 + w.x2) / 2) - extent.cx / 2;
      y = WorldToPixelY((w.y1 + w.y2) / 2) - extent.cy / 2;
    }
    // Only the top-left corner is tested: a caption that starts outside the target is left out
    // whole, while one that starts inside may run past the edge.
    if (x >= 0 && x <= TargetWidth() && y >= 0 && y <= TargetHeight()) {
      // Pen and brush both have the background colour, so this clears the picture under the text
      // before it is written.
      dc.Rectangle(x, y, x + extent.cx, y + extent.cy);
      ExportTextTwin(dc, x, y, c.text, c.colour, Fonts()[kCaptionFontSlot].font, Fonts()[kCaptionFontSlot].pointSize);
      dc.TextOut(x, y, c.text);
    }
  }
  dc.SelectPen(oldPen);
  dc.SelectBrush(oldBrush);
  dc.SelectFont(oldFont);
}

bool TPlot0Win::DragCaptionAt(platform::Point p) {
  platform::Point grab;
  platform::Size box;
  TextRec* c = FindNoteAt(p, grab, box, Captions());
  if (c == nullptr) return false;
  const platform::Point topLeft = DragNote(p, grab, box, 0);
  // The corner comes back in pixels and is stored as world coordinates, x1 for the left and y2 for
  // the top. With the fixed anchor the caption no longer follows the frame, until
  // HomeEquationCaptions sets it back. Repainting is left to DragObjectAt.
  c->x1 = PixelToWorldX(topLeft.x);
  c->y2 = PixelToWorldY(topLeft.y);
  c->anchor = kAnchorFixed;
  Document().SetModified(true);
  return true;
}

void TPlot0Win::DragObjectAt(platform::Point p) {
  SetCapture();
  // The first drag that reports success ends the chain, so one press moves a single object even
  // where several overlap. The order decides which: captions come last.
  const bool moved =
      DragNoteInList(p, Notes()) || DragNoteInList(p, EvaluatedTexts()) || DragPicture(p.x, p.y) || DragCaptionAt(p);
  if (moved) {
    Layers().SetCompositeValid(false);
    Invalidate(false);
  }
  ReleaseCapture();
}

void TPlot0Win::RescaleNotes(LdPoint2 newHalf, LdPoint2 oldHalf) {
  TPlotWin::RescaleNotes(newHalf, oldHalf);
  RescaleList(EvaluatedTexts(), newHalf, oldHalf);
  RescaleList(Captions(), newHalf, oldHalf);
}

namespace {

// A point given by its coordinates (not a list of them).
bool IsPointKind(std::uint16_t k) {
  const kind::KindRow& row = kind::KindRowOf(k);
  return row.shape == kind::Shape::Point && row.pointAt == kind::PointAt::Coordinates;
}

}  // namespace

LdPoint2 TPlot0Win::AnchorPoint(std::int16_t item) {
  if (IsValidIndex(item) && IsPointKind(Example(item).kind)) {
    // The point as its formulas give it now.
    ExmpRec& e = Example(item);
    ExprNode* x = e.tree[0].get();
    ExprNode* y = e.tree[1].get();
    // Evaluate leaves its result in the node, so both values are read only after both calls
    // succeeded. A missing tree or a failed evaluation falls through to the view centre, so the
    // caller gets a usable point in every case.
    if (x != nullptr && y != nullptr && Interp().Evaluate(x) && Interp().Evaluate(y)) return {x->value.re, y->value.re};
  }
  // The centre of the view the document keeps, so that what follows it
  // stands where the document is read again.
  return DocumentView().Centre();
}

// ------------------------------------------------------------ notes

namespace {

constexpr std::size_t kDescriptionText = 4;

}  // namespace

std::string TPlot0Win::NoteDisplayText(const TextRec& note) {
  // An index from kEvalStoreBase up is an id in the store of evaluated texts; a lower one means
  // the note's own text is shown.
  if (note.memoIndex >= kEvalStoreBase) return EvaluatedNoteText(note.memoIndex);
  return note.text;
}

bool TPlot0Win::HasNotes() { return !Notes().empty() || !EvaluatedTexts().empty(); }

void TPlot0Win::FreeNotes() {
  Notes().clear();
  EvaluatedTexts().clear();
  // The evaluated texts refer to this store by id, so it is emptied together with them. Captions
  // are not touched here.
  ClearEvalTextStore();
}

std::vector<std::int16_t> TPlot0Win::EvaluatedNoteIds() const {
  std::vector<std::int16_t> ids;
  for (const TextRec& t : EvaluatedTexts())
    if (t.memoIndex >= kEvalStoreBase) ids.push_back(t.memoIndex);
  return ids;
}

void TPlot0Win::FillAnchorList(platform::Dialog& dialog, int listId, std::int16_t currentAnchor) {
  dialog.ListClear(listId);
  AnchorItems().clear();
  // AnchorItems takes one example index for each row added, and both are emptied and filled
  // together so that they stay in step. The loop ends early once the table holds kAnchorTableRows
  // entries.
  for (int i = 0; i < ExampleCount() && AnchorItems().size() < static_cast<std::size_t>(kAnchorTableRows); ++i) {
    if (!IsPointKind(Example(i).kind)) continue;
    const int row = dialog.ListAdd(listId, Example(i).text[kDescriptionText], i);
    AnchorItems().push_back(static_cast<std::int16_t>(i));
    if (i == currentAnchor) dialog.ListSetSelIndex(listId, row);
  }
}

// ------------------------------------------------------------ renumbering

void TPlot0Win::RenumberCaptions(const ItemMap& map) {
  // Dropped examples map to a negative index. Their captions must go before the renumbering, since
  // the cast to an unsigned 16-bit number would turn -1 into 65535.
  std::erase_if(Captions(), [&](const TextRec& c) { return itemmap::Through(map, c.number) < 0; });
  for (TextRec& c : Captions()) c.number = static_cast<std::uint16_t>(itemmap::Through(map, c.number));
  // The map may change the order of the examples, and UpdateEquationCaption searches by rising
  // number, so the list is sorted again.
  std::stable_sort(Captions().begin(), Captions().end(),
                   [](const TextRec& a, const TextRec& b) { return a.number < b.number; });
}

void TPlot0Win::RemapItemReferences(const ItemMap& map) {
  RenumberCaptions(map);
  // A shading goes with either of its curves.
  std::erase_if(Regions().Shades(), [&](const ShadeRec& s) {
    // The second curve counts only for a shading between two curves; for the other kinds s.second
    // is neither tested nor changed.
    return itemmap::Through(map, s.first) < 0 || (s.IsBetween() && itemmap::Through(map, s.second) < 0);
  });
  for (ShadeRec& s : Regions().Shades()) {
    s.first = static_cast<std::uint16_t>(itemmap::Through(map, s.first));
    if (s.IsBetween()) s.second = static_cast<std::uint16_t>(itemmap::Through(map, s.second));
  }
  TPlotWin::RemapItemReferences(map);
}
