// The world window of every plot window: the rectangle of the world shown in
// the plot area (the view), the transforms between world points and pixels,
// clipping of world segments, world lines, text labels at world points, the
// pens and point markers, and the flags through which every primitive also
// writes its export twin.
//
// The plot area is the base window's drawing target (TargetLeft, TargetTop,
// TargetWidth, TargetHeight): columns grow to the right, rows downward,
// world y upward.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "canvas/AxesSettings.h"
#include "canvas/DocumentFrame.h"
#include "canvas/ExportWriter.h"
#include "canvas/SavedView.h"
#include "canvas/WingState.h"
#include "canvas/WorldView.h"
#include "math/Geometry.h"
#include "platform/DcTypes.h"
#include "shell/TQUIWin.h"

// Filled in by the axes and grid layers.
struct TickRange;
struct GridLineStyle;

// A plane n . p = d with a unit normal.
struct PlaneRec {
  long double nx = 0.0L;
  long double ny = 0.0L;
  long double nz = 0.0L;
  long double d = 0.0L;
};

class TQUIWing : public TQUIWin {
  KV_DECLARE_COMMANDS(TQUIWing, TQUIWin);

 public:
  static constexpr long double kDefaultHalfWidth = WorldView::kDefaultHalfWidth;
  static constexpr long double kDefaultZoomFactor = ViewSteps::kDefaultZoomFactor;
  static constexpr long double kDefaultScrollStep = ViewSteps::kDefaultScrollStep;
  static constexpr long double kSmall = 1e-16L;
  static constexpr std::int16_t kDefaultMinusChar = LabelSettings::kDefaultMinusChar;
  static constexpr std::int16_t kDefaultPiChar = LabelSettings::kDefaultPiChar;
  static constexpr int kLowestCharCode = 32;
  static constexpr int kHighestCharCode = 255;
  static constexpr int kDefaultTextSlot = 3;
  static constexpr int kMaxPenWidth = MaxPenWidth;
  static constexpr int kMarkerShapeCount = 13;

  TQUIWing(platform::Window* parent, const std::string& title);
  ~TQUIWing() override;

  // ---- virtual operations of the world window
  virtual void PopView();
  // Re-reads the plot area and recomputes limits (or aspect) and the scales.
  virtual void SetupView();
  virtual void Zoom(bool zoomOut);
  virtual void SetViewCentre(long double cx, long double cy, long double hx);
  virtual void SetViewLimits(long double cx, long double cy, long double hx, long double hy, bool freeAspect);
  virtual void ResetView();
  void PixelToWorldPoint(platform::Point p, LdPoint2& out) const;
  // Text to a number: 0 on success, else an error code.
  virtual std::uint16_t EvalConstant(std::string_view text, long double& out);
  virtual void ToggleAxes();
  virtual void ShiftView(long double fx, long double fy);
  void ApplyViewDialog(LdPoint2 centre, LdPoint2 halfWidths, bool freeAspect);
  void DrawRectGrid(platform::Dc& dc, const TickRange& range, const platform::Pen& penA, const platform::Pen& penB,
                    const GridLineStyle& lineA, const GridLineStyle& lineB);
  void ToggleSolidArrows();
  virtual void PaintPicTeX() {}
  virtual bool CanExportPicTeX() { return true; }
  void CeExportPicTeX(platform::CommandEnabler& ce);
  virtual void PaintEps() {}
  virtual void PaintSvg() {}
  void DrawXTickLabels(platform::Dc& dc, LdPoint2 point, bool frame, bool axis, int fontSlot);
  void DrawYTickLabels(platform::Dc& dc, LdPoint2 point, bool frame, bool axis, int fontSlot);
  // The 3D windows draw their box and axes here.
  virtual int DrawBoxAndAxes(platform::Dc& /*dc*/) { return 0; }

  // ---- overrides of the base window
  void SettingsChanged() override;
  void UpdateMenuChecks(bool redraw) override;
  long double ViewWidth() override;
  void PaintPicture(platform::Dc& dc) override;
  void HeldBitmapChanged() override;

  // ---- the view and its changes (TQUIWingView.cpp)
  // The view model. Changed through the view operations above, which save
  // the view for "last window" and repaint, or through the model's own
  // operations followed by SetupView where nothing is to be saved (a
  // document read, a new document).
  const WorldView& View() const { return view_; }
  WorldView& View() { return view_; }
  // The view as the document keeps it: the one shown, in the document's own
  // plot area (canvas/DocumentFrame.h). Documents are written from it; a
  // window whose view is fitted to its picture keeps that fit instead.
  virtual WorldView DocumentView() const { return documentFrame_.ViewOf(view_); }
  DocumentFrame& DocFrame() { return documentFrame_; }
  // The box through the virtual operations: corners with the flag, else
  // centre and x half-width.
  void ApplyViewRequest(const ViewBox& box);
  // 1 pushes the current view, -1 pops the newest into the window, 0 clears.
  void SaveOrRestoreView(int mode);
  void PushView();

  // ---- transforms
  long double WorldToPixelXf(long double x) const;
  long double WorldToPixelYf(long double y) const;
  std::int32_t WorldToPixelX(long double x) const;
  std::int32_t WorldToPixelY(long double y) const;
  bool WorldToPixelXClip(long double x, std::int32_t& out) const;
  bool WorldToPixelYClip(long double y, std::int32_t& out) const;
  bool WorldToPixelPoint(LdPoint2 p, platform::Point& out) const;
  long double PixelToWorldX(long double px) const;
  long double PixelToWorldY(long double py) const;
  void WorldRectToPixelRect(const LdRect& r, platform::Rect& out) const;
  void PixelRectToWorldRect(const platform::Rect& r, LdRect& out) const;
  bool PointInView(LdPoint2 p) const;
  bool PixelInPlotArea(int x, int y) const;

  // ---- clipping and lines
  // True when part of the segment a-b (with wholeLine: of the line through
  // them) lies in the box; a and b then hold the visible ends.
  static bool ClipSegmentToBox(long double xlo, long double xhi, long double ylo, long double yhi, LdPoint2& a,
                               LdPoint2& b, bool wholeLine);
  bool ClipSegmentToBoxFwd(long double xlo, long double xhi, long double ylo, long double yhi, LdPoint2& a, LdPoint2& b,
                           bool wholeLine) const {
    return ClipSegmentToBox(xlo, xhi, ylo, yhi, a, b, wholeLine);
  }
  // Inside the view unchanged; otherwise clipped one pixel step inside it.
  bool ClipSegmentToView(LdPoint2& a, LdPoint2& b) const;
  // With the selected pen; screen only.
  void DrawWorldLine(platform::Dc& dc, LdPoint2 a, LdPoint2 b, bool clip) const;
  // A world segment with the selected pen (not clipped), and its twin in `pen`.
  void DrawSegment(platform::Dc& dc, LdPoint2 a, LdPoint2 b, const ExportPen& pen) const;
  // The segment between pixels pa and pb (end pixel left out), standing for
  // the world segment wa-wb, and its twin.
  void DrawPixelSegment(platform::Dc& dc, platform::Point pa, platform::Point pb, LdPoint2 wa, LdPoint2 wb,
                        const ExportPen& pen) const;

  // ---- labels
  // '-' replaced by the minus character when that option is on.
  void ApplyMinusSign(std::string& text) const;
  // Places `text` (minus sign applied in place) at the anchors relative to
  // `point`; `point` becomes the world position of the box's top-left corner.
  void MeasureText(platform::Dc& dc, std::string& text, LdPoint2& point, int hAnchor, int vAnchor,
                   platform::Rect& out) const;
  using TQUIWin::MeasureText;
  void DrawTextAtWorld(platform::Dc& dc, const std::string& text, const platform::Rect& box, int boxColorSlot,
                       int textColorSlot, int fontSlot) const;
  // The same in a colour of its own (a font slot's text colour).
  void DrawTextAtWorldInColour(platform::Dc& dc, const std::string& text, const platform::Rect& box, int boxColorSlot,
                               platform::ColorRef textColour, int fontSlot) const;
  void DrawLabelAt(platform::Dc& dc, std::string text, LdPoint2 point, int hAnchor, int vAnchor, int boxColorSlot,
                   int fontSlot) const;
  // The EPS and SVG twin of a text drawn at pixel (x, y) (left-top aligned)
  // in its own font; nothing unless an export runs.
  void ExportTextTwin(platform::Dc& dc, int x, int y, const std::string& text, platform::ColorRef colour,
                      const platform::LogFont& font, int pointSize) const;
  // Text the PicTeX export writes as it stands (notes); nothing unless it runs.
  void ExportPicTeXText(const std::string& text) const;

  // ---- exports (TQUIWingExport.cpp)
  // The writer of the export that is running, or null.
  ExportWriter* Exporter() const { return exporter_.get(); }
  // The twins of the export that is running; a writer that does nothing
  // when none runs, so a primitive calls its twin whatever the format.
  ExportWriter& Twins() const { return exporter_ ? *exporter_ : *noExport_; }
  bool Exporting() const { return exporter_ != nullptr; }
  // One export: the writer's dialogs and header, the flag, the background,
  // `paint` on a bitmap of the plot area, the trailer, the message. Nothing
  // happens when the user cancels; a failed write leaves no file and says so.
  void RunExport(ExportWriter::Format format, const std::function<void(platform::Dc&)>& paint);
  // The twin's pen of an axes or grid line specification.
  ExportPen ExportPenOf(const GridLineStyle& line) const;
  // The font of a window font slot as the text twins take it.
  ExportFont ExportFontOfSlot(int slot) const;
  // The twin's pen of a device pen; false for the null pen.
  static bool ExportPenOfPen(const platform::Pen& pen, ExportPen& out);

  // ---- plane of the occlusion tests
  bool SetPlaneThroughPoints(LdPoint3 p1, LdPoint3 p2, LdPoint3 p3);
  bool SetPlane(PlaneRec& plane);
  static long double PlaneRecSignedDistance(const PlaneRec& plane, LdPoint3 p);
  long double PlaneSignedDistance(LdPoint3 p) const { return PlaneRecSignedDistance(plane_, p); }

  // ---- pens, markers and polylines
  // Pen code: colour index in the low 16 bits, width (signed) in the high 16.
  static constexpr std::int32_t PenCode(std::int16_t colorIndex, std::int16_t width) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(static_cast<std::uint16_t>(width)) << 16) |
                                     static_cast<std::uint16_t>(colorIndex));
  }
  // -1 none, 1 dotted, 2 dashed, 3 dash-dot, 4 dash-dot-dot, else solid.
  static platform::PenStyle StyleOfCode(std::int16_t style);
  platform::Pen MakePen(std::int32_t penCode, std::int16_t style) const;
  platform::Pen MakePenRGB(std::int16_t colorIndex, std::int16_t width, std::int16_t style) const;
  platform::Pen MakeStylePen(platform::ColorRef color, std::int16_t width, platform::PenStyle style) const;
  void SetMarkerPixelSize(const platform::Dc& dc);
  std::int32_t MarkerPixelSize(const platform::Dc& dc, int k) const;
  // Shapes 0..12; any other code draws nothing.
  static void DrawMarkerAtPixel(platform::Dc& dc, int x, int y, int shape, int r);
  void DrawMarker(platform::Dc& dc, LdPoint2 p, int shape, int r) const;
  // marks[i]: -1 for a solid point, else 0 and 1 alternating along a
  // non-solid run. `marks` gets n + 1 entries.
  static void PolylineRunMarks(std::vector<std::int32_t>& marks, const std::uint8_t* solid, int n);
  // Whether the polyline draws its segment from point i - 1 to point i.
  static bool PolylineSegmentDrawn(const std::vector<std::int32_t>& marks, int i, int mode) {
    return mode == 0 || (marks[i - 1] < 0 && marks[i] < 0) || (mode == 1 && marks[i - 1] == 0 && marks[i] == 1);
  }
  // Points and flags hold n + 1 entries; mode 0 draws every segment, 1
  // dashes the non-solid runs, any other mode draws only the solid stretches.
  void DrawWorldPolyline(platform::Dc& dc, const LdPoint2* points, const std::uint8_t* solid, int n, int mode) const;
  // Stores a label character code (32..255): 0, or 17 when out of range.
  std::uint16_t ApplyMinusSignCode(bool on, int code);
  std::uint16_t ApplyPiCharCode(int code);

  // ---- axes, ticks and grids (TQUIWingAxes*.cpp, TQUIWingGrid.cpp)
  static constexpr int kMaxLabelDecimals = 9;
  static constexpr int kSuffixDecimalsCode = 10;
  static constexpr int kMaxTickCountLimit = 1000;  // keeps grid dots and ticks countable
  static constexpr int kAxisNameLength = 19;       // 20-byte stored fields
  static constexpr int kPiFractionDenominator = 100;
  // Axes and grid, then the axis names: the first layer of every picture.
  void PaintGridAndAxes(platform::Dc& dc);
  // Adjusts intervals and decimals to the view and fills `range`.
  void ComputeTickRange(TickRange& range);
  void DrawXAxis(platform::Dc& dc, const TickRange& range, const platform::Pen& pen, const platform::Brush& brush,
                 const GridLineStyle& line);
  void DrawYAxis(platform::Dc& dc, const TickRange& range, const platform::Pen& pen, const platform::Brush& brush,
                 const GridLineStyle& line);
  void DrawAxisNames(platform::Dc& dc);
  void DrawOriginLabel(platform::Dc& dc);
  // Side offsets of an arrowhead of length `length` pointing along `direction`
  // in screen proportions; false (sides left alone) for a null direction.
  bool ArrowGeometry(LdPoint2 direction, long double length, LdPoint2& sideA, LdPoint2& sideB) const;
  void DrawAxisArrow(platform::Dc& dc, LdPoint2 tip, LdPoint2 direction, const platform::Brush& brush,
                     const GridLineStyle& line);
  void DrawArrowhead(platform::Dc& dc, LdPoint2 sideA, LdPoint2 tip, LdPoint2 sideB, bool solid,
                     const GridLineStyle& line) const;
  // The same on the device context only.
  void DrawArrowheadShape(platform::Dc& dc, LdPoint2 sideA, LdPoint2 tip, LdPoint2 sideB, bool solid) const;
  // The arrowhead of an arrow whose shaft ends at `tip` with the vector
  // `shaft` (its direction counts; PicTeX draws the shaft's last `length`
  // itself), `length` long, filled with the selected brush when solid.
  // False, nothing drawn, for a shaft of no direction.
  bool DrawArrowTip(platform::Dc& dc, LdPoint2 tip, LdPoint2 shaft, long double length, bool solid,
                    const GridLineStyle& line) const;
  // A tick label's text for a value of one axis (0 x, 1 y).
  std::string TickLabelText(long double value, int axis) const;
  // value as a fraction of pi: "3p/4", "p", "-p/2", "0p" (p = piChar).
  static std::string FormatTickNumber(long double value, int maxDenominator, int piChar);
  // numerator / denominator close to value, denominator at most its input.
  static void ApproximateFraction(long double value, std::int32_t& numerator, std::int32_t& denominator);
  static std::int64_t GreatestCommonDivisor(std::int64_t a, std::int64_t b);
  void ComputeTickSizes();
  void ApplyGridSettings();
  // The pen-width dialog: true when a new value was stored.
  bool AskPenWidth(std::int16_t& field, int promptId);
  void DrawPolarGrid(platform::Dc& dc, const platform::Pen& penA, const GridLineStyle& lineA);
  void DrawPolarCircle(platform::Dc& dc, LdPoint2 centre, long double radius, long double from, long double to) const;
  // Angles of the view seen from `centre`; true when the centre lies inside.
  static bool PolarGridPart(const LdRect& box, LdPoint2 centre, long double& from, long double& to);
  static void PolarRadiusRange(const LdRect& box, LdPoint2 centre, long double& nearest, long double& farthest);
  // Angle of a vector in (-pi, pi].
  static long double PolarAngle(long double x, long double y);
  static long double PolarAngleOfPoint(LdPoint2 p) { return PolarAngle(p.x, p.y); }
  void DrawGridMark(platform::Dc& dc, const TickRange& range, const platform::Pen& penA, const GridLineStyle& lineA);

  // ---- the window's settings and state, by what they are about
  const AxesSettings& Axes() const { return axes_; }
  AxesSettings& Axes() { return axes_; }
  const GridSettings& Grid() const { return grid_; }
  GridSettings& Grid() { return grid_; }
  const LabelSettings& Labels() const { return labels_; }
  LabelSettings& Labels() { return labels_; }
  // Derived from the view and the settings by ComputeTickSizes.
  const TickMetrics& Metrics() const { return metrics_; }
  const ExportSettings& Exports() const { return exports_; }
  ExportSettings& Exports() { return exports_; }
  const MarkerSettings& Markers() const { return markers_; }
  MarkerSettings& Markers() { return markers_; }
  const PaintLayers& Layers() const { return layers_; }
  PaintLayers& Layers() { return layers_; }
  const ViewSteps& Steps() const { return steps_; }
  ViewSteps& Steps() { return steps_; }
  const SavedViewStack& SavedViews() const { return savedViews_; }
  SavedViewStack& SavedViews() { return savedViews_; }
  // The plane of the occlusion tests (SetPlane, SetPlaneThroughPoints).
  const PlaneRec& OcclusionPlane() const { return plane_; }

 protected:
  void Destroy() override;
  // The export's flag, on or off.
  void SetExportFlag(ExportWriter::Format format, bool on);

  void CmAxes();
  void CmOpaque();
  void CmExportPicTeX() { PaintPicTeX(); }
  void CmExportEps() { PaintEps(); }
  void CmExportSvg() { PaintSvg(); }
  void CmMinusSign();
  void CmPiSymbol();
  void CmAxisLabels();
  void CmAxesScreenWidth();
  void CmAxesPrinterWidth();
  void CmSolidArrows() { ToggleSolidArrows(); }
  void CmGridScreenWidth();
  void CmGridPrinterWidth();
  void CmZoomFactor();
  void CmScrollPercent();
  void CmScrollLeft() { ShiftView(-steps_.ScrollStep(), 0); }
  void CmScrollRight() { ShiftView(steps_.ScrollStep(), 0); }
  void CmScrollDown() { ShiftView(0, -steps_.ScrollStep()); }
  void CmScrollUp() { ShiftView(0, steps_.ScrollStep()); }
  // After a view change: not the saved picture any more, repaint, modified.
  void ViewChanged();
  // After a change of a label option: menu checks, picture redrawn.
  void LabelOptionChanged();

 private:
  // Applies `change` to the view; a change the view refuses leaves it as it
  // was, any other saves the old view first and repaints.
  template <class Change>
  bool ChangeView(Change change);

  WorldView view_;
  DocumentFrame documentFrame_;
  AxesSettings axes_;
  GridSettings grid_;
  LabelSettings labels_;
  TickMetrics metrics_;
  ExportSettings exports_;
  MarkerSettings markers_;
  PaintLayers layers_;
  ViewSteps steps_;
  SavedViewStack savedViews_;
  PlaneRec plane_;
  std::unique_ptr<ExportWriter> exporter_;
  std::unique_ptr<ExportWriter> noExport_;
  // The x tick labels of the axes being painted, in pixels: in a flat
  // window (a time window) the first y labels under the x axis would fall
  // on the x labels beside the origin and cut them, so such a y label
  // gives way.
  std::vector<platform::Rect> xLabelBoxes_;
};
