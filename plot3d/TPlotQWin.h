// The base of every 3D window: the 3D identity of the window (kind 961, menu
// and keys "PLOT3MENU", title, "kv3.ini", file filter, dimension 3), the copy
// of the 3D settings between the window and its settings file, and the hooks
// through which the 3D plot window reaches its child windows.
#pragma once

#include <cstdint>
#include <string>

#include "canvas/GridLineStyle.h"
#include "plot3d/LevelRequest.h"
#include "plot3d/Settings3D.h"
#include "tools/LevelBlocks.h"
#include "tools/TPlot111Win.h"

class TPlotQWin : public TPlot111Win, public LevelBlocks {
 public:
  static constexpr std::int32_t kKindId = 961;
  static constexpr std::int32_t kHelpId = 961;
  static constexpr char kMenuName[] = "PLOT3MENU";
  static constexpr char kSettingsFile[] = "kv3.ini";
  static constexpr char kTitle[] = "kurvato3";
  static constexpr char kExtension[] = "kv3";
  static constexpr char kHelp[] = "KV3HELP";
  static constexpr int kFilterString = 269;
  // The mouse modes a 3D window starts in; any other becomes the text mode.
  static constexpr MouseMode kFirstStartMode = MouseMode::Text;
  static constexpr MouseMode kLastStartMode = MouseMode::Coordinates;

  // The document path becomes the file name.
  TPlotQWin(platform::Window* parent, const std::string& documentPath);
  ~TPlotQWin() override;

  // ---- the settings file
  // The 3D settings from the settings block, each checked against the range
  // of its command (a value outside it leaves the window's own); nothing
  // unless the settings file was read.
  void ApplyIniDefaults();
  // The window's 3D settings into the settings block, written on Destroy.
  void StoreIniDefaults();
  // The window's settings as the settings file holds them, and back.
  Settings3D CollectSettings3D();
  void ApplySettings3D(const Settings3D& s);
  // A mouse mode outside kFirstStartMode..kLastStartMode becomes the first.
  void ClampStartMouseMode();
  // An empty document with the stored settings, the start mouse mode and
  // the stored placement.
  void StartClean() override;

  // An empty document: the lower levels' clearing, the pictures and the user
  // functions gone, the default view, parameter E = 1.
  void ClearDocument() override;
  // Paints at once, without waiting for the event loop.
  void RedrawNow();

  // ---- drawing primitives (TPlotQWinDraw.cpp). They draw with the pen and
  // brush selected in dc, on the screen and in the export that runs; the
  // long ones poll the keyboard and stop on 'S', which they return.
  // Styles of DrawClippedSegment3: the line, the arrowhead, both.
  static constexpr int kLineOnly = 1;
  static constexpr int kHeadOnly = 2;
  static constexpr int kLineAndHead = 3;
  // The parameter a line of a record walks: the first or the second.
  static constexpr int kAlongFirst = 1;
  static constexpr int kAlongSecond = 2;
  // No line of a record takes more samples than the dialog allows.
  static constexpr std::int32_t kMaxLineSamples = 32000;
  // The picture-plane segment p-q (style 1) and an arrowhead of length
  // `arrowLength` at q pointing along q - p (style 2; only when q is in
  // view); with clip the segment is first cut to the view shrunk by a pixel.
  void DrawClippedSegment3(platform::Dc& dc, LdPoint2 p, LdPoint2 q, long double arrowLength, const GridLineStyle& pen,
                           bool clip, int style);
  // An arrowhead of picture length `length` at the 3D point p pointing along
  // the 3D direction d, in the pen and a brush of its colour; nothing when p
  // is out of view or d has no length in the picture.
  void DrawArrow3(platform::Dc& dc, LdPoint3 p, LdPoint3 d, long double length, const GridLineStyle& pen);
  // The 3D segment p-q: in one piece when plain, or when hidden segments are
  // off and boxTest is clear; otherwise walked in `pieces` steps, leaving out
  // the samples outside the box (boxTest) or behind a surface.
  std::uint16_t DrawSegment3(platform::Dc& dc, LdPoint3 p, LdPoint3 q, bool plain, bool boxTest, std::int32_t pieces);
  // One line of record i: along the first parameter (kAlongFirst) with the
  // second at `fixed`, or the other way round, in `samples` steps; a segment
  // record (308) draws itself whole with its arrowheads. A width above 0
  // stands for the record's own.
  std::uint16_t DrawSlices(platform::Dc& dc, std::int16_t i, int direction, std::int32_t samples, long double fixed,
                           std::int16_t width = 0);
  // Every line of record i along one parameter, for each member of its
  // family, in its own pen.
  std::uint16_t DrawSurface(platform::Dc& dc, std::int16_t i, int direction);
  // Appends a point record (309) at (x, y, z) and draws it; the new index,
  // or -1 after "no hay espacio".
  std::int16_t AddPointRecord(long double x, long double y, long double z);

  // ---- hooks of the child windows (filled by the 3D plot window)
  // Shows the level-curve window on one level of record `record`: the
  // coordinate `variable` (24 x, 25 y, 26 z) held at `value`. False when
  // the window cannot be made.
  virtual bool OpenLevelWindow(std::int16_t /*record*/, std::int16_t /*variable*/, long double /*value*/,
                               const LevelRequest& /*request*/) {
    return false;
  }
  virtual void UpdateLevelWindow() {}
  virtual bool OpenTraceWindow(std::int16_t /*record*/, const LevelRequest& /*request*/) { return false; }
  virtual void UpdateTraceWindow() {}
  virtual void OpenStereogram() {}
  // The parent's inventory changed under a child window that shows it.
  virtual void ParentChanged() {}

  // The stereogram dialog's settings, kept with the window's settings file
  // and its documents.
  const StereogramSettings& Stereogram() const { return stereogram_; }
  StereogramSettings& Stereogram() { return stereogram_; }

 protected:
  // The window keeps the stereogram settings in a document's blocks; a value
  // out of its range there leaves the window's own.
  void CaptureLevelBlocks(plotdoc::PlotDocument& doc) const override;
  void AdoptLevelBlocks(const plotdoc::PlotDocument& doc) override;

 private:
  StereogramSettings stereogram_;
  // The segment of record i (308) between its two end points.
  std::uint16_t DrawSegmentSlice(platform::Dc& dc, std::int16_t i);
  // A straight picture-plane line with the selected pen.
  void DrawPlaneLine(platform::Dc& dc, LdPoint2 a, LdPoint2 b);
};
