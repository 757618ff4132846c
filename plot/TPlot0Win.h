// The options level of plot windows: the paint entry points for the screen,
// the printer, the bitmap copy and the metafile.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "math/EvalChain.h"
#include "plot/DartSettings.h"
#include "plot/PlotOptions.h"
#include "plot/RegionShading.h"
#include "plot/TPlotWin.h"

class TFuncDlg;

class TPlot0Win : public TPlotWin {
  KV_DECLARE_COMMANDS(TPlot0Win, TPlotWin);

 public:
  TPlot0Win(platform::Window* parent, const std::string& title);
  ~TPlot0Win() override;

  // ---- operations of this level
  // Client-size check, then the back buffer onto the device.
  virtual void PaintClient(platform::Dc& dc);
  // After a change of client size: the view takes the new size, notes keep
  // their place, and the back buffers are made again at the new size.
  void FollowClientSize();
  // Asks the size of the stroboscope's points; true when it changed.
  bool CmPointSize();

  // ---- options (TPlot0WinOptions.cpp)
  static constexpr std::int16_t kMaxInventoryIndex = kInventoryLimit - 1;
  void UpdateMenuChecks(bool redraw) override;
  // out[1..n]: example i's second tree iterated n times (n its step count)
  // from its start value; false when an evaluation failed, out then holding
  // only the terms before the failure.
  bool EvalExampleAtVar(std::int16_t i, std::vector<long double>& out);
  // The picture's overlays: pictures, notes, evaluated texts, captions and
  // freehand paths.
  std::uint16_t DrawOverlays(platform::Dc& dc) override;

  bool HasShadings() const { return !regions_.Shades().empty(); }

  // ---- mouse modes (TPlot0WinMouse.cpp)
  virtual void EvLButtonDown(platform::Point p);
  virtual void EvRButtonDown(platform::Point p);
  void EvLButtonDoubleClick(platform::Point p);
  // The zoom box: a rubber band from start while the left button is held;
  // the box becomes the view (the old one saved). An empty box changes nothing.
  void TrackRectangle(platform::Point start);

  // ---- state of the options layer
  const PlotOptions& Options() const { return options_; }
  PlotOptions& Options() { return options_; }
  const RegionShading& Regions() const { return regions_; }
  RegionShading& Regions() { return regions_; }
  const DartSettings& Darts() const { return darts_; }
  DartSettings& Darts() { return darts_; }
  // The equation captions in inventory order, as documents store them.
  const TextList& Captions() const { return captions_; }
  TextList& Captions() { return captions_; }

  // ---- equation captions (TPlot0WinCaptions.cpp)
  static constexpr int kCaptionMargin = 3;  // pixels from the plot area's corner
  // Copies example i's formula into the first caption numbered i or above.
  void UpdateEquationCaption(std::int16_t i);
  // Gives the new example i its caption (hidden until captions are shown).
  void AddEquationCaption(std::int16_t i);
  // Every caption back in its stacked place relative to the view centre.
  void HomeEquationCaptions();
  void ClearEquationCaptions() { captions_.clear(); }
  // The captions follow their examples through the map; those of examples
  // that go are dropped. The list stays in inventory order.
  void RenumberCaptions(const ItemMap& map);
  // Captions here; the shading level adds its example indices.
  void RemapItemReferences(const ItemMap& map) override;
  void DrawEquationCaption(platform::Dc& dc);
  // Drags the caption under p; it stays fixed in the figure afterwards.
  bool DragCaptionAt(platform::Point p);
  // The left-button drag of the text and paste modes: a note, an evaluated
  // text, a picture or a caption, the first found.
  void DragObjectAt(platform::Point p);
  void RescaleNotes(LdPoint2 newHalf, LdPoint2 oldHalf) override;
  // A point example's point, else the view centre.
  LdPoint2 AnchorPoint(std::int16_t item) override;

  // ---- notes of a plot window (TPlot0WinCaptions.cpp): evaluated texts show
  // their values, notes and pictures anchor to point examples.
  std::string NoteDisplayText(const TextRec& note) override;
  bool HasNotes() override;
  void FreeNotes() override;
  // Store ids of the evaluated-text notes, in list order.
  std::vector<std::int16_t> EvaluatedNoteIds() const;
  // The symbol table made again: the examples, the live notes and the
  // parameters the shadings follow.
  void RecomputeUsedSymbols() { RecountUsedSymbols(EvaluatedNoteIds(), FollowedLetters()); }
  // The point examples (2D and 3D) by their descriptions.
  void FillAnchorList(platform::Dialog& dialog, int listId, std::int16_t currentAnchor) override;
  int AnchorItemCount() const override { return ExampleCount(); }

  // The picture on a printer page; true when it was not interrupted.
  bool PaintForPrinter(platform::Dc& dc);
  // The composite with fresh overlays on a bitmap copy.
  bool PaintForBitmapCopy(platform::Dc& dc);

  void Paint(platform::Dc& dc) override;
  void ResetClientFrame() override;
  void PrepareMetafileDC(platform::Dc& dc) override;
  bool PrepareForPrinter(platform::Dc& dc) override { return PaintForPrinter(dc); }
  bool PrepareForBitmap(platform::Dc& dc) override { return PaintForBitmapCopy(dc); }

  // ---- region shading (TPlot0WinShade.cpp)
  // One shading: dots of its pattern, or filled polygons with
  // fill on; in a PicTeX export its \vshade text.
  void PaintShade(platform::Dc& dc, const ShadeRec& s);
  // The intersection of every shading as filled polygons; 0, or 6 when it
  // is empty.
  std::uint16_t PaintShadeBetween(platform::Dc& dc);
  // The same intersection as dots (or its PicTeX text).
  std::uint16_t PaintShadeInequality(platform::Dc& dc);
  // The document piece on the open file; reading refuses a bad piece and
  // keeps the list.
  bool WriteShadeList();
  bool ReadShadeList(std::int32_t version);
  // The parameters (1 'A' .. 26 'Z') the shadings' interval ends follow.
  std::vector<int> FollowedLetters() const;

  // ---- dart throwing (TPlot0WinDarts.cpp)
  // Throws Darts().Count() darts into the view and averages those inside every
  // region (kind 204 with a relation word), or example k's alone (k >= 0).
  // True when not stopped and at least one dart hit.
  bool ThrowDarts(platform::Dc& dc, LdPoint3& centroid, std::int16_t k, bool show);
  // The same on the window's client area over its back buffer.
  bool ThrowDartsNow(LdPoint3& centroid, std::int16_t k, bool show);
  bool DartHits(LdPoint3 p, std::int16_t k);
  // DartHits at many points of the plane (z = 0) at once: hits[j] for point j.
  void DartHitsAt(const std::vector<long double>& xs, const std::vector<long double>& ys, std::int16_t k,
                  std::vector<std::uint8_t>& hits);
  static constexpr std::int32_t kDefaultDartCount = DartSettings::kDefaultCount;

  // ---- the vector exports: the whole picture (frame, examples, overlays)
  // goes through the writer's twins.
  void PaintPicTeX() override;
  void PaintEps() override;
  void PaintSvg() override;

 protected:
  void MouseDown(const platform::MouseEvent& event) override;
  void MouseDoubleClick(const platform::MouseEvent& event) override;
  void Destroy() override;

  void CmMouseMode(int id);
  void CmSimultaneous();
  void CmInventorySize();
  void CmLibrary();
  void CmUserFunctions();
  void CmStroboscope();
  void CmStroboscopeInterval();
  void CmZeroVectorTolerance();
  void CmClosedCurveTolerance();
  void CmAbruptAngles();
  void CmPointSizeCommand();
  void CmLineOfSight();
  void CmPlanarity();
  void CmInfiniteSlopes();
  void CmBlackGraph();
  void CmFillInequalities();
  void CmPrintedThickness();
  void CmHomeEquations() { HomeEquationCaptions(); }
  void CanHomeEquations(platform::CommandEnabler& ce);
  void SetDrawingMode(int id);

 private:
  PlotOptions options_;
  RegionShading regions_;
  DartSettings darts_;
  TextList captions_;
  EvalChain dartChain_;  // the scratch of DartHitsAt
  void ExportPicture(ExportWriter::Format format);
  // The one-line dialog with string ids for title and prompt; false on cancel.
  bool AskLine(int title, int prompt, std::string& text, int limit);
  // A number of at least `least` through the window's evaluation; false
  // (message 14 after a refused value) when nothing was stored.
  bool AskNumber(int title, int prompt, long double least, long double& value);
  // An integer of at least `least`; message `error` for a refused one.
  bool AskInteger(int title, int prompt, int least, int error, std::int32_t& value);
  void Toggled();

  std::unique_ptr<TFuncDlg> functions_;
};

// The name the plot windows give themselves in exported pictures.
inline constexpr char kExportCreator[] = "QUIllo 2D plotter";
