// Text labels at world points.
#include <algorithm>

#include "canvas/TQUIWing.h"

// Places text labels at world points and passes them to the export writer. DrawLabelAt runs the
// whole path: MeasureText swaps the minus signs, measures the text and turns the anchors into a
// pixel box, then the drawing methods resolve colours and paint box and text. Measuring uses the
// font already selected in the device context, so the caller has to select it first.
// ExportTextTwin and ExportPicTeXText feed the writer alone and do nothing when no export runs.
void TQUIWing::ApplyMinusSign(std::string& text) const {
  if (!Labels().MinusSignOn()) return;
  std::replace(text.begin(), text.end(), '-', static_cast<char>(static_cast<unsigned char>(Labels().MinusChar())));
}

void TQUIWing::MeasureText(platform::Dc& dc, std::string& text, LdPoint2& point, int hAnchor, int vAnchor,
                           platform::Rect& out) const {
  // Comes before the measurement and changes the caller's string, so that the box fits the
  // characters drawn later.
  ApplyMinusSign(text);
  int left = WorldToPixelX(point.x);
  int top = WorldToPixelY(point.y);
  const platform::Size extent = dc.GetTextExtent(text);
  // Integer division truncates toward zero, which centres odd widths one
  // pixel to the right.
  left += ((hAnchor - 1) * extent.cx) / 2;
  // A vertical anchor of -1 puts the top at the point, 0 centres and 1 puts the bottom there.
  // Horizontally 1 starts the text at the point, 0 centres it and -1 ends it there: for a width of
  // 11 the left edge moves by 0, -5 or -11.
  top -= ((vAnchor + 1) * extent.cy) / 2;
  out = {left, top, left + extent.cx, top + extent.cy};
  // The caller's point becomes the world position of the box's top left corner, no longer the
  // anchor.
  point = {PixelToWorldX(left), PixelToWorldY(top)};
}

void TQUIWing::DrawTextAtWorld(platform::Dc& dc, const std::string& text, const platform::Rect& box, int boxColorSlot,
                               int textColorSlot, int fontSlot) const {
  // DrawLabelAt passes -1 on purpose to get the default text colour through this test.
  if (textColorSlot < 0 || textColorSlot >= kColorSlotCount) textColorSlot = kDefaultTextSlot;
  DrawTextAtWorldInColour(dc, text, box, boxColorSlot, ContrastColor(ColorSlot()[textColorSlot]), fontSlot);
}

void TQUIWing::DrawTextAtWorldInColour(platform::Dc& dc, const std::string& text, const platform::Rect& box,
                                       int boxColorSlot, platform::ColorRef textColour, int fontSlot) const {
  // A label that starts left of or above the drawing area is dropped whole, and its export twin
  // with it.
  if (box.left < 0 || box.top < 0) return;
  if (boxColorSlot < 0 || boxColorSlot >= kColorSlotCount) boxColorSlot = 0;
  dc.SetTextAlign(platform::TextAlign::kLeft | platform::TextAlign::kTop);
  dc.SetTextColor(textColour);
  const platform::ColorRef boxColor = GetColor(ColorSlot()[boxColorSlot]);
  // On paper and in a metafile the page is the background: a box in the
  // window's background colour would stand out there, unless the picture
  // goes out with its background ("Con fondo").
  const bool withBox = Labels().Opaque() && (!(Device().Printing() || Device().Metafile()) || WithBackground());
  dc.SetBkMode(withBox ? platform::BkMode::Opaque : platform::BkMode::Transparent);
  if (withBox) {
    dc.SetBkColor(boxColor);
    const platform::Brush oldBrush = dc.SelectBrush(platform::Brush::Solid(boxColor));
    // The outline takes the box colour too, since the pen left in the device context would
    // otherwise draw a border.
    const platform::Pen oldPen = dc.SelectPen(platform::Pen::Make(platform::PenStyle::Solid, 1, boxColor));
    dc.Rectangle(box.left, box.top, box.right, box.bottom);
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
  }
  // The slot is used for the twin's font alone; TextOut below draws with the font selected in dc.
  if (ExportWriter* x = Exporter()) x->Label(dc, text, box, withBox, boxColor, textColour, ExportFontOfSlot(fontSlot));
  dc.TextOut(box.left, box.top, text);
}

void TQUIWing::DrawLabelAt(platform::Dc& dc, std::string text, LdPoint2 point, int hAnchor, int vAnchor,
                           int boxColorSlot, int fontSlot) const {
  platform::Rect box;
  // Must run before the drawing call: it fills box and rewrites the local copy of text, leaving
  // the caller's string as it was.
  MeasureText(dc, text, point, hAnchor, vAnchor, box);
  DrawTextAtWorld(dc, text, box, boxColorSlot, -1, fontSlot);
}

void TQUIWing::ExportTextTwin(platform::Dc& dc, int x, int y, const std::string& text, platform::ColorRef colour,
                              const platform::LogFont& font, int pointSize) const {
  ExportWriter* writer = Exporter();
  if (writer == nullptr) return;
  const ExportFont exportFont{font.FaceName(),  pointSize,       font.weight,
                              font.italic != 0, font.escapement, font.charset == platform::kSymbolCharset};
  writer->Text(dc, x, y, text, colour, exportFont, 1, -1);
}

void TQUIWing::ExportPicTeXText(const std::string& text) const {
  if (ExportWriter* writer = Exporter()) writer->PicTeXText(text);
}
