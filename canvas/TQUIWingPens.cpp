// Pens from pen codes, point markers, world polylines and the label
// character options.
#include <algorithm>
#include <array>

#include "canvas/CanvasCommands.h"
#include "canvas/TQUIWing.h"
#include "math/NumberFormat.h"
#include "platform/Resources.h"
#include "shell/AskInt.h"
#include "shell/TInpDlg.h"

using platform::Pen;
using platform::PenStyle;

namespace {

// Turns stored pen codes, marker steps and polyline flags into drawing calls, and handles the
// character codes for the minus sign and pi. The pen makers add the print extra and then the
// printer factor before limiting the width. Markers are drawn around a pixel with a half size that
// MarkerPixelSize scales to the device. Polylines draw their visible segments first and then go to
// the export writer as a whole. The character commands ask for a code, and the Apply methods check
// its range and store it.
constexpr int kMarkerResolutionOffset = 1023;
constexpr int kMarkerResolutionDivisor = 2048;
constexpr int kCharCodeFieldSize = 12;  // ten characters typed

// Asks for a character code on the one-line dialog; false when cancelled.
bool AskCharCode(platform::Window* parent, int captionId, int promptId, std::int32_t& code) {
  std::string text = std::to_string(code);
  TInpDlg dialog(parent, platform::LoadString(captionId), platform::LoadString(promptId), text, kCharCodeFieldSize);
  if (dialog.Execute() != platform::Dialog::kIdOk) return false;
  // The range is left to the Apply methods. On a cancelled dialog code keeps the caller's value.
  code = ParseLeadingInt(text);
  return true;
}

// Print extras and printer scaling could push a width anywhere.
int SaneWidth(int width) { return std::clamp(width, 0, TQUIWing::kMaxPenWidth); }

}  // namespace

// A style of -1 draws nothing, and a number not listed falls back to solid.
PenStyle TQUIWing::StyleOfCode(std::int16_t style) {
  switch (style) {
    case -1: return PenStyle::Null;
    case 1: return PenStyle::Dot;
    case 2: return PenStyle::Dash;
    case 3: return PenStyle::DashDot;
    case 4: return PenStyle::DashDotDot;
    default: return PenStyle::Solid;
  }
}

Pen TQUIWing::MakePen(std::int32_t penCode, std::int16_t style) const {
  // The code holds the width in its high 16 bits and the colour index in its low 16. 0x00030005 is
  // width 3, colour 5. The unsigned shift followed by the 16-bit cast restores a negative width,
  // which SaneWidth then raises to 0.
  int width = static_cast<std::int16_t>(static_cast<std::uint32_t>(penCode) >> 16);
  const int colorIndex = static_cast<std::uint16_t>(penCode & 0xFFFF);
  // The extra is added before the factor multiplies, so width 1 with an extra of 1 and a factor of
  // 4 gives 8, not 5.
  if (Device().Printing()) width = static_cast<std::int16_t>(width + PenWidth());
  if (Device().PrinterFactorOn()) width = static_cast<std::int16_t>(width * Device().PrinterFactor());
  const platform::ColorRef color =
      PrintsMonochrome() ? platform::Rgb(0, 0, 0) : ContrastColor(colorIndex);
  return Pen::Make(StyleOfCode(style), SaneWidth(width), color);
}

Pen TQUIWing::MakePenRGB(std::int16_t colorIndex, std::int16_t width, std::int16_t style) const {
  return MakePen(PenCode(colorIndex, width), style);
}

// Takes a finished colour and uses it unchanged, without the monochrome and contrast choices of
// MakePen.
Pen TQUIWing::MakeStylePen(platform::ColorRef color, std::int16_t width, PenStyle style) const {
  int w = width;
  if (Device().Printing()) w = static_cast<std::int16_t>(w + PenWidth());
  if (Device().PrinterFactorOn()) w = w * Device().PrinterFactor();
  return Pen::Make(style, SaneWidth(static_cast<std::int16_t>(w)), color);
}

// ------------------------------------------------------------ markers

std::int32_t TQUIWing::MarkerPixelSize(const platform::Dc& dc, int k) const {
  const long double res = dc.GetDeviceCaps(platform::DeviceCap::HorzRes);
  // Scales with the device's width in pixels. At 1024 pixels and k = 2 this is (5120 - 1023) /
  // 2048, just over 2; at k = 0 it comes to almost nothing, and the next line raises it to 1.
  std::int32_t size = RoundToInt((res * (2.0L * k + 1) - kMarkerResolutionOffset) / kMarkerResolutionDivisor);
  size = std::max(size, 1);
  // Applied after the minimum of 1, so the smallest printed marker grows with the factor as well.
  if (Device().PrinterFactorOn()) size *= Device().PrinterFactor();
  return size;
}

void TQUIWing::SetMarkerPixelSize(const platform::Dc& dc) { Markers().SetPixelSize(MarkerPixelSize(dc, Markers().Step())); }

namespace {

// Needs at least one point, since the first is read without a test.
void Line(platform::Dc& dc, std::initializer_list<platform::Point> points) {
  auto it = points.begin();
  dc.MoveTo(it->x, it->y);
  for (++it; it != points.end(); ++it) dc.LineTo(it->x, it->y);
}

void SquareOutline(platform::Dc& dc, int x, int y, int r) {
  Line(dc, {{x - r, y - r}, {x + r, y - r}, {x + r, y + r}, {x - r, y + r}, {x - r, y - r}});
}

void Triangle(platform::Dc& dc, platform::Point a, platform::Point b, platform::Point c) {
  const std::array<platform::Point, 3> points{a, b, c};
  dc.Polygon(points);
}

}  // namespace

// Here r is the distance from the centre to the marker's edge, so a marker spans about 2 r + 1
// pixels. An unknown shape draws nothing. Closed shapes such as 0 to 5 take whatever brush the
// caller has selected.
void TQUIWing::DrawMarkerAtPixel(platform::Dc& dc, int x, int y, int shape, int r) {
  switch (shape) {
    case 0: dc.Rectangle(x - r, y - r, x + r + 1, y + r + 1); break;
    case 1: dc.Ellipse(x - r, y - r, x + r + 1, y + r + 1); break;
    case 2: Triangle(dc, {x - r, y + r}, {x + r, y + r}, {x, y - r}); break;
    case 3: Triangle(dc, {x - r, y - r}, {x + r, y - r}, {x, y + r}); break;
    case 4: Triangle(dc, {x - r, y - r}, {x - r, y + r}, {x + r, y}); break;
    case 5: Triangle(dc, {x + r, y - r}, {x + r, y + r}, {x - r, y}); break;
    case 6:
      Line(dc, {{x, y - r}, {x, y + r + 1}});
      Line(dc, {{x - r, y}, {x + r + 1, y}});
      SquareOutline(dc, x, y, r);
      break;
    case 7: SquareOutline(dc, x, y, r); break;
    case 8:
      Line(dc, {{x - r, y - r}, {x + r + 1, y + r + 1}});
      Line(dc, {{x - r, y + r}, {x + r + 1, y - r - 1}});
      break;
    case 9:
      Line(dc, {{x, y - r}, {x, y + r}});
      Line(dc, {{x - r, y}, {x + r, y}});
      break;
    case 10:
      Line(dc, {{x - r, y - r}, {x + r, y + r}});
      // Draws the second diagonal and goes on round the square in one stroke.
      Line(dc, {{x - r, y + r}, {x + r, y - r}, {x - r, y - r}, {x - r, y + r}, {x + r, y + r}, {x + r, y - r}});
      break;
    case 11:
      // The short arms meet at the marked point and the stem rises three times r above it, so the
      // arrow points down at (x, y). Shape 12 is its mirror image from below.
      Line(dc, {{x, y}, {x, y - 3 * r}});
      Line(dc, {{x, y}, {x + r, y - r}});
      Line(dc, {{x, y}, {x - r, y - r}});
      break;
    case 12:
      Line(dc, {{x, y}, {x, y + 3 * r}});
      Line(dc, {{x, y}, {x + r, y + r}});
      Line(dc, {{x, y}, {x - r, y + r}});
      break;
    default: break;
  }
}

void TQUIWing::DrawMarker(platform::Dc& dc, LdPoint2 p, int shape, int r) const {
  platform::Point pixel;
  WorldToPixelPoint(p, pixel);
  DrawMarkerAtPixel(dc, pixel.x, pixel.y, shape, r);
}

// ------------------------------------------------------------ polylines

void TQUIWing::PolylineRunMarks(std::vector<std::int32_t>& marks, const std::uint8_t* solid, int n) {
  // Fills n + 1 marks and reads solid[0] to solid[n]. A solid point gets -1, and the points after
  // it alternate 0, 1, 0. Flags 1, 0, 0, 0, 1 give -1, 0, 1, 0, -1.
  marks.assign(static_cast<std::size_t>(std::max(n, 0)) + 1, 0);
  marks[0] = solid[0] != 0 ? -1 : 0;
  for (int i = 1; i <= n; ++i) marks[i] = solid[i] != 0 ? -1 : (marks[i - 1] + 1) % 2;
}

void TQUIWing::DrawWorldPolyline(platform::Dc& dc, const LdPoint2* points, const std::uint8_t* solid, int n,
                                 int mode) const {
  // Here n counts segments, so points and solid must hold n + 1 entries.
  if (n < 1) return;
  std::vector<std::int32_t> marks;
  PolylineRunMarks(marks, solid, n);
  for (int i = 1; i <= n; ++i) {
    if (PolylineSegmentDrawn(marks, i, mode)) DrawWorldLine(dc, points[i - 1], points[i], false);
  }
  ExportPen pen;
  // The twin's pen is read from the device context, so the caller must have selected the line's
  // pen before the call.
  if (ExportWriter* x = Exporter(); x != nullptr && ExportPenOfPen(dc.GetPen(), pen))
    x->Polyline(points, solid, n, mode, pen);
}

// ------------------------------------------------------------ label characters

std::uint16_t TQUIWing::ApplyMinusSignCode(bool on, int code) {
  // Switching off ignores code and keeps the stored character for later. The result is 0 on
  // success or the id of the message the caller should show.
  if (!on) {
    const bool changed = Labels().MinusSignOn();
    Labels().SetMinusSignOn(false);
    if (changed) LabelOptionChanged();
    return 0;
  }
  if (code < kLowestCharCode || code > kHighestCharCode) return kMsgOutOfRange;
  // Compared before the setters overwrite the old state, so that applying the same code again
  // causes no repaint.
  const bool changed = !Labels().MinusSignOn() || Labels().MinusChar() != code;
  Labels().SetMinusSignOn(true);
  Labels().SetMinusChar(static_cast<std::int16_t>(code));
  if (changed) LabelOptionChanged();
  return 0;
}

std::uint16_t TQUIWing::ApplyPiCharCode(int code) {
  if (code < kLowestCharCode || code > kHighestCharCode) return kMsgOutOfRange;
  Labels().SetPiChar(static_cast<std::int16_t>(code));
  LabelOptionChanged();
  return 0;
}

void TQUIWing::LabelOptionChanged() {
  UpdateMenuChecks(false);
  Layers().SetViewUnchanged(false);
  Invalidate(false);
}

void TQUIWing::CmMinusSign() {
  std::int32_t code = Labels().MinusChar();
  // Leaving the dialog without OK switches the substitution off rather than keeping the previous
  // state.
  if (!AskCharCode(this, kStrMinusCaption, kStrMinusPrompt, code)) {
    ApplyMinusSignCode(false, Labels().MinusChar());
    return;
  }
  if (ApplyMinusSignCode(true, code) != 0) MessageById(kMsgOutOfRange);
}

void TQUIWing::CmPiSymbol() {
  std::int32_t code = Labels().PiChar();
  if (!AskCharCode(this, kStrPiCaption, kStrPiPrompt, code)) return;
  if (ApplyPiCharCode(code) != 0) MessageById(kMsgOutOfRange);
}
