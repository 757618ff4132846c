// The 3D plot window proper: the perspective view of its box from the
// observer, the surface grids and extents of its records, the "PLOT3MENU"
// command rules, and the 3D tool dialogs and child windows it owns.
//
// Each record is evaluated once into stored geometry (a vertex grid for a
// surface, extents for every record); the window's box is the union of the
// visible records' extents, and the view is fitted around the projected box.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "canvas/GridLineStyle.h"
#include "platform/Bitmap.h"
#include "plot/Occluder.h"
#include "plot/PrecomputedPicture.h"
#include "plot/SpaceExampleEdits.h"
#include "plot3d/PatchOrder.h"
#include "plot3d/RecordSelection.h"
#include "plot3d/TPlotQWin.h"
#include "tools/DrawFlags.h"

class TLevelWin;
class TObsDlg;
class TRDSWin;
class TSliceDlg;
class TTraceDlg;
class TTraceTrajDlg;

// The 3D tool dialogs a window owns, one slot each.
enum class Tool3 : int {
  Slicer,              // "SLICER"
  Stereogram,          // "RDS", the records of a stereogram
  TraceCurves,         // "TRACE3"
  DoubleIntegral,      // "RIEM3", f(x, y) dx dy
  SurfaceArea,         // "RIEM3", area of a parametric surface
  CurveSurface,        // "INTER"
  LineIntegral,        // "RIEM4"
  Flux,                // "RIEM4"
  Levels,              // "LEVELS"
  IntersectionCurves,  // "INTERC"
  Count
};

class TPlotRWin : public TPlotQWin, public Occluder, public PrecomputedPicture, public SpaceExampleEdits {
  KV_DECLARE_COMMANDS(TPlotRWin, TPlotQWin);

 public:
  // The largest ratio of one axis of a record's extents to the sum of the
  // other two.
  static constexpr long double kExtentAspectLimit = 3.0L;
  // Colour choices the overlays use, and the colour window's titles of them.
  static constexpr int kTangentChoice = 4;
  static constexpr int kSecantChoice = 5;
  static constexpr int kFrenetChoice = 9;
  static constexpr int kStandInChoice = 6;  // taken as kFrenetChoice

  TPlotRWin(platform::Window* parent, const std::string& documentPath);
  ~TPlotRWin() override;

  // ---- the window chain
  void ClearDocument() override;
  // Colour choice 6 stands for 9 unless asked otherwise for one call.
  void ChooseColor(int slot) override;
  // The inventory list, the open tool dialogs (each keeps its choice by
  // record) and the first ODE (310) and recursion (312) records.
  void RefreshToolDialogs(bool keepSelection) override;
  // Listed by the inventory: kind 215, or a 3D kind whose tool-listing word
  // is not negative.
  bool IsDerived(std::int16_t i) override;
  // The child windows that share the records follow a resized inventory.
  bool ResizeInventory(std::int16_t lastIndex, bool keep) override;
  // The 3D tool dialogs close with `all`, or when no record they need is left.
  void CloseToolDialogs(bool all) override;
  using TPlot11Win::CloseToolDialogs;
  // Record i computed again (with recompute) and the picture drawn at once.
  void ShowAnimationFrame(std::int16_t i, bool recompute) override;
  // Every record's geometry again, after a parameter changed.
  void RecomputeGeometry() override;
  void AfterLoad() override;
  void UpdateMenuChecks(bool redraw) override;
  void Paint(platform::Dc& dc) override;

  // ---- the view (TPlotRWinView.cpp)
  // Fits the canvas view around the eight projected corners of the box
  // (widened by the axes when they are shown), keeping the box's whole
  // height in the window.
  void SetupView() override;
  // The picture fitted in the document's area as the observer now stands.
  WorldView DocumentView() const override;
  // With recompute the view is set up again; the picture is drawn anew.
  void Rescale(bool recompute);
  // The 3D point at picture-plane offset (s, t) from the target.
  LdPoint3 PlaneOffsetPoint(long double s, long double t) const { return View3().PlaneOffsetPoint(s, t); }

  // ---- grids and extents (TPlotRWinGrid.cpp)
  // Evaluates surface record i onto its grid and, when its extents follow
  // its points, sets them; a point that cannot be evaluated is (u, v, 0).
  // False, record unchanged, for grid counts the buffers cannot hold.
  // 'S' stops it between two pieces of a row and is left waiting for the
  // work around it: the record then keeps only the rows it finished and
  // its extents as they were, and holds no grid to draw (exmp::GridHeld);
  // false too.
  bool ComputeRecordGrid(std::int16_t i);
  // The extents of a point (309), curve (304) or segment (308) record
  // whose extents follow its points; other records are left alone.
  void ComputeRecordPoints(std::int16_t i);
  // Record i's geometry: its grid, or its points' extents. A grid whose
  // extents follow its points gets them a tenth wider at both ends
  // whichever road computes it (made, recomputed, read, a box let go), so
  // a surface keeps one box made and read. False only for a grid that was
  // stopped: its extents stay as they were.
  bool ComputeRecordGeometry(std::int16_t i);
  // Cuts the one axis of record i's extents that is more than the aspect
  // limit times the sum of the others (z, then y, then x); false when cut.
  bool LimitExtents(std::int16_t i);
  // Record i computed again, then the window's box and view.
  void RecomputeItem(std::int16_t i);
  // Runs work that computes grids as a handler of this window unless one
  // runs already.
  void RunAsGridWork(const std::function<void()>& work);
  // The window's box from the visible records' extents, the target its
  // centre; false when nothing changed or nothing is visible (the box is
  // then kept).
  bool ComputeExtents();
  // A box axis of no size widened as ComputeExtents widens it; false when
  // the box had none.
  bool WidenFlatBox();

  // ---- the whole picture (TPlotRWinPaint.cpp)
  // The painted surfaces, then every visible record by its kind, then the
  // box and the axes; the first non-zero code (4: no memory for the
  // patches, 83: stopped with 'S') ends the records. Without records the
  // three labelled arrows.
  std::uint16_t DrawAll(platform::Dc& dc) override;
  // The three arrows with the axis names of a window without records.
  void DrawEmptyView(platform::Dc& dc);
  // Every patch of the visible painted surfaces, farthest first: 0, or 4
  // when there is no memory for the list.
  std::uint16_t DrawShadedPatches(platform::Dc& dc);
  // Record i's vertices projected, its patches' depths and sides, and one
  // entry per patch appended after entry `count` of the list.
  void CollectPatches(std::int16_t i, std::vector<PatchRef>& list, std::size_t& count);
  // What painting reads of one surface record, read once a paint: the
  // patches of every record come mixed in the order, and a patch is too
  // small a piece of work to ask the record's kind again.
  struct PatchStyle {
    const ExmpRec* record = nullptr;
    std::size_t columns = 0;  // patches in a row of its grid
    std::int16_t colour = 0;
    std::int32_t penWidth = 0;
    bool heightShaded = false;
    bool twoSided = false;
    bool edges = false;
    std::int16_t edgeColour = 0;
  };
  // The style of every painted record with patches in the list, by index.
  std::vector<PatchStyle> PatchStyles() const;
  // Entries 1..count by their patches' depths, ascending.
  void SortPatches(std::vector<PatchRef>& list, std::size_t count, const std::vector<PatchStyle>& styles);
  // The fill and the outline of a patch: its record's colour, its side's or
  // its height's; `zScale` is 1 / the box's height (0 for a flat box).
  struct PatchColours {
    platform::ColorRef fill = 0;
    platform::ColorRef pen = 0;
  };
  PatchColours PatchColoursOf(const PatchStyle& style, std::size_t vertex, std::size_t patch, long double zScale) const;
  // The level window's cursor and the level curve through it over a copy
  // of the picture, while the level window shows in its cursor mode.
  void PaintOverScreen(platform::Dc& dc) override;

  // ---- drawing by kind (TPlotRWinDraw.cpp)
  // Record i's lines and markers: the mesh of a wire-frame surface, curves,
  // segments, points, traced curves, direction fields. 0 for a hidden record.
  std::uint16_t DrawExample(platform::Dc& dc, std::int16_t i) override;
  // The showing tools' overlays, the lower levels' ones, then the box's
  // corner labels.
  std::uint16_t DrawOverlays(platform::Dc& dc) override;
  // A segment (308) with its arrowheads.
  std::uint16_t DrawSegmentRecord(platform::Dc& dc, std::int16_t i);
  // A space curve (304) and, when asked, its tangent arrow at t0.
  std::uint16_t DrawCurveRecord(platform::Dc& dc, std::int16_t i);
  // The direction field of a 310 record: an arrow at each of the (N + 1)^3
  // points of its box, spaced alike on every axis; 'S' between two planes
  // stops it and is returned.
  std::uint16_t DrawDirectionField(platform::Dc& dc, std::int16_t i);
  // What every arrow of a field is drawn with, read once a field.
  struct FieldArrowStyle {
    long double length = 0;
    long double headSize = 0;
    GridLineStyle pen{};
  };
  // One arrow of that field at p, unless p is hidden. Virtual as a test
  // seam (tests record where arrows are tried); no window overrides it.
  virtual void DrawFieldArrow3(platform::Dc& dc, std::int16_t i, const FieldArrowStyle& style, LdPoint3 p);
  // The lines from point record i's point p to its three coordinate planes.
  void DrawPointComponents(platform::Dc& dc, std::int16_t i, LdPoint3 p);
  // The radius and the angle arcs of point record i, at p, given in
  // cylindrical or spherical coordinates.
  void DrawPolarArc(platform::Dc& dc, std::int16_t i, LdPoint3 p);
  // The tracer draws a differential equation's field before its curves.
  std::uint16_t DrawPointRecord(platform::Dc& dc, std::int16_t i) override;
  // The window's settings as the shared renderers read them.
  DrawFlags RenderFlags();

  // ---- box and axes (TPlotRWinBox.cpp)
  // The three axes with their names and arrowheads, then the box's edges;
  // the first non-zero code of a segment stops the rest.
  int DrawBoxAndAxes(platform::Dc& dc) override;
  // Axis ends 30 % beyond the box (unless the user fixed them).
  void AxisLengths() { View3().ComputeAxisLengths(); }
  // Axis k (0 x, 1 y, 2 z) from low to high in `pieces` steps, and its name.
  std::uint16_t DrawAxis(platform::Dc& dc, LdPoint3 low, LdPoint3 high, std::int32_t pieces, int k);
  // The twelve edges of the box, whole on the faces turned towards the
  // observer, and the texts of the corner labels.
  std::uint16_t DrawBoxAxes(platform::Dc& dc, std::int32_t pieces);
  // The two corner labels, while the box and its coordinates are shown.
  void DrawAxisLabels(platform::Dc& dc);
  // A box corner's coordinates and where they were last measured.
  struct CornerLabel {
    std::string text;
    platform::Rect box{};
  };
  const CornerLabel& CornerLabelOf(int k) const { return cornerLabels_[static_cast<std::size_t>(k & 1)]; }

  // ---- new examples (TPlotRWinKinds.cpp)
  // "&Ecua": a new example of the command's kind through its dialog.
  void CmNewExample(int id);
  // A meridian of a sphere as a space curve, from its radius and longitude.
  void CmMeridian();
  // Every surface as painted patches (fast) or as mesh lines (slow).
  void CmDrawAllFast() { RedrawAllRecords(false); }
  void CmDrawAllSlow() { RedrawAllRecords(true); }
  void RedrawAllRecords(bool slow);

  // ---- box dialogs (TPlotRWinBoxDialogs.cpp)
  // The box of record i: fixed by the user or following the record.
  void AutoBox(std::int16_t i) override;
  // "&Fijar longitud": the axis ends locked to typed values, or released.
  void CmAxisLength();

  // ---- derived records (TPlotRWinDerived.cpp)
  // Every record derived from record i, directly or through a chain, in
  // index order (i < 0: every derived record); a combination that is a grid
  // surface gets its grid too.
  void RecomputeDependents(std::int16_t i) override;

  // ---- surface tools (TPlotRWinTools.cpp)
  // "&Integrar f(x,y) dxdy ..." and "&Area de superficie ...": each its
  // own "RIEM3" dialog, made on first use, then shown and focused.
  void CmIntegrate();
  void CmSurfaceArea();
  // "&Curva-superficie ...": the next point where a curve meets a surface.
  void CmCurveSurface();
  // "Traza &curvas...": the trace dialog of space curves, its list refilled.
  void CmTraceCurves();
  // "Integral de &Línea..." and "Integral de &Superficie...": a field (310)
  // along a space curve, and through a parametric surface.
  void OpenLineIntegral() override;
  void CmSurfaceIntegral();
  // "Traza super&ficies...": the slicer dialog, made on first use.
  void CmSlicer();
  // The parameter sliders, then the slicer's scroll bars, follow the
  // window's slider units.
  void RefreshSliders() override;
  // "&Superficie-superficie ...": two surfaces chosen, the record of the
  // curve they meet in (the one the pair already has, or a new one).
  void CmSurfaceSurface();
  // The pair's intersection record with this code, -1 when none.
  std::int16_t FindIntersectionRecord(std::int16_t a, std::int16_t b, std::uint16_t code) const;
  // The pair's record, appended when there is none (-1, with its message,
  // while an equation is edited or with a full inventory).
  std::int16_t AddIntersectionRecord(std::int16_t a, std::int16_t b, std::uint16_t code);
  // The trees, text and box of intersection record i from its parents
  // (derivation codes 143..147); false when they cannot be built.
  bool IntersectSurfaces(std::int16_t i);

  // ---- initial values (TPlotRWinTools.cpp)
  // The IVP10 dialog on the differential equations (310), the trajectory
  // mouse mode set; IVP12 on the recursions (312). Opening one hides the
  // other.
  void OpenIvp10Dialog() override;
  void OpenIvp12Dialog() override;
  std::unique_ptr<TDlg> MakeToolDialog(ToolDialogSlot slot, const KindList& kinds) override;
  void OpenIvpDialog(ToolDialogSlot slot, ToolDialogSlot other);

  // ---- overlays of the tools that show (TPlotRWinOverlays.cpp)
  std::uint16_t DrawToolOverlays(platform::Dc& dc);
  // The slicer's two parameter lines through its point, wide.
  void DrawSliceOverlay(platform::Dc& dc, const TSliceDlg& slicer);
  // A marker at 3D point p, when it is in view, on the screen and in the
  // export.
  void DrawPointMark3(platform::Dc& dc, LdPoint3 p, int shape, int halfSize, std::int16_t colour);
  // The vector d from 3D point `from` as an arrow, clipped to the view.
  void DrawVector3(platform::Dc& dc, LdPoint3 from, LdPoint3 d, const GridLineStyle& pen);
  // The curve trace's secant, velocities and Frenet frame as its boxes ask.
  void DrawTraceVectors(platform::Dc& dc, const TTraceDlg& trace);
  // The trajectory trace's point and its field vector, where not hidden.
  void DrawTrajectoryVector(platform::Dc& dc, const TTraceTrajDlg& trajectory);

  // ---- tool dialogs
  TDlg* Tool3Dialog(Tool3 slot) const { return tools3_[static_cast<std::size_t>(slot)].get(); }
  // The dialog of a slot: made on first use, then shown.
  TDlg* OpenTool3Dialog(Tool3 slot);
  void CloseTool3Dialog(Tool3 slot);

  // ---- level curves and stereograms (TPlotRWinLevels.cpp)
  // The inventory's "niveles": the level dialog on record i (a surface with
  // level curves; nothing for any other record), made on first use, turned
  // to record i when it was hidden; the inventory waits.
  void CmLevels(std::int16_t i) override;
  // The level-curve window on one level of a surface with level curves
  // (false for any other record): made on first use
  // (message 3 and false when it cannot be), shown, and drawn at once when
  // a search is asked for.
  bool OpenLevelWindow(std::int16_t record, std::int16_t variable, long double value,
                       const LevelRequest& request) override;
  // The level window and its angle dialog hidden.
  void UpdateLevelWindow() override;
  // The trace window on intersection record `record`, in the plane of the
  // two coordinates its constraint holds: made on first use (message 3 and
  // false when it cannot be), shown, and searched and drawn at once when
  // asked.
  bool OpenTraceWindow(std::int16_t record, const LevelRequest& request) override;
  void UpdateTraceWindow() override;
  // The inventory's "editar" on a 317 record and "&Superficie-superficie
  // ...": "INTERC" on record i, turned to it when it was hidden.
  void CmIntersectionCurves(std::int16_t i);
  void EditIntersection(std::int16_t i) override { CmIntersectionCurves(i); }
  // The record dialog of a slot on record i: made on first use, turned to
  // record i when hidden, then shown; the inventory waits.
  void OpenRecordDialog(Tool3 slot, std::int16_t i);
  TLevelWin* TraceWin() const;
  // "E&stereogramas pts-aleatorios ...": the stereogram dialog.
  void CmStereogram();
  // The stereogram window made on first use, given this window's
  // parameters, shown and drawn anew.
  void OpenStereogram() override;
  TLevelWin* LevelWin() const;
  TRDSWin* StereogramWin() const;
  // The stereogram dialog refills its list too.
  void RefillToolDialog(TDlg& dialog) override;
  // The level dialog, the level window and the stereogram's choice follow
  // their records.
  void RemapItemReferences(const ItemMap& map) override;

  // The records the stereogram shows.
  const RecordSelection& StereogramRecords() const { return stereogramRecords_; }
  RecordSelection& StereogramRecords() { return stereogramRecords_; }
  // The level window's background and cursor colours, kept from one
  // level to the next (-1 before the window was first made).
  const std::array<std::int16_t, 2>& LevelColours() const { return levelColours_; }
  void SetLevelColours(const std::array<std::int16_t, 2>& colours) { levelColours_ = colours; }

  // ---- view commands (TPlotRWinViewCommands.cpp)
  // Axes on or off; the point records' extents follow them.
  void ToggleAxes() override;
  void CmShowLabels();
  void CmToggleAxisOption();
  void CmCube();
  void CmFillWindow();
  void CmBox();
  void CmCoords();
  // "Grosor pa&ntalla ..." and "Grosor i&mpresora ..." of the box: its pen
  // on the screen (0 or more) and printed (1 or more).
  void CmBoxScreenWidth();
  void CmBoxPrinterWidth();
  void CmHideSegments();
  void CmAvoidParametrics();
  void CmDotted();
  // "&Num diaps": the spin's frame count, 2 to 200.
  void CmFrameCount();
  // "&Angulo": the rotation step in degrees.
  void CmObserverAngle();
  void CmToggleRotationMode();
  // The observer moved: nearer, farther, far away, isometric, by the dialog.
  void CmObserverCoords();
  void CmObserverNearer();
  void CmObserverFarther();
  void CmObserverInfinity();
  void CmIsometric();
  // The arrow keys: one step round the vertical, or up and down.
  void CmRotateRight();
  void CmRotateLeft();
  void CmRotateUp();
  void CmRotateDown();
  // One rotation step of the observer; the dialog follows.
  bool RotateHorizontal(bool right);
  bool RotateVertical(bool up);
  // The observer kept off the box and within reach; the dialog follows.
  void KeepObserverInRange();
  // The observer moved to p and the picture drawn anew: 0, or the message
  // code of a point over the box (115) or too far from it (118).
  int MoveObserverTo(LdPoint3 p);
  // The observer dialog (made hidden with the window).
  TObsDlg* ObserverDialog();
  bool ObserverDialogShowing() const;

  // ---- hidden segments and picking (TPlotRWinHidden.cpp)
  // Whether surface record i lies between q and the observer: the window
  // is its own occluder.
  bool HiddenByExplicit(std::int16_t i, LdPoint3 q) override;
  bool HiddenByCylindrical(std::int16_t i, LdPoint3 q) override;
  bool HiddenByImplicit(std::int16_t i, LdPoint3 q) override;
  // Only while "Evitar paramétricas" is on.
  bool HiddenByParametric(std::int16_t i, LdPoint3 q) override;
  bool HiddenByPlane(std::int16_t i, LdPoint3 q) override;
  // The part of the sight line from q to the observer (with wholeLine: of
  // the line through both) over record i's rectangle, `near` at q's end;
  // false when it misses the rectangle or looks straight down or up.
  bool MarchSightLine(std::int16_t i, LdPoint3 q, bool wholeLine, LdPoint3& far, LdPoint3& near);
  // The same over the disc of a cylindrical record.
  bool CylindricalSegmentTest(std::int16_t i, LdPoint3 q, LdPoint3& far, LdPoint3& near);
  // The ends moved into record i's z extent and the span between them;
  // false when the segment passes wholly above or below it.
  bool SegmentHiddenByGrid(std::int16_t i, LdPoint3& far, LdPoint3& near, LdPoint3& step);
  // The side of record i's surface p lies on: +1, -1, or 0 undecided. The
  // variables X, Y, Z (and R, T) are left at p.
  int ExplicitHeightAt(std::int16_t i, LdPoint3 p);
  int ImplicitValueAt(std::int16_t i, LdPoint3 p);
  int CylindricalHeightAt(std::int16_t i, LdPoint3 p, int sheet);
  // The turns of a cylindrical record's angle range, each tested apart.
  int CylindricalSheets(std::int16_t i) const;
  // The nearest crossing of the sight line through pixel (x, y) with a
  // pickable surface (kinds 301 and 305): 0 and the point, else 9.
  std::int16_t PickAlongSightLine(int x, int y, LdPoint3& out);
  // A trajectory of the initial-value dialog's record from the surface
  // point under the pixel, growing on the screen (animate) or drawn at
  // once: 0, or 9 when nothing was picked or no dialog shows.
  std::int16_t PickPoint(platform::Point p, bool animate);
  // The record the initial-value dialog works on while it shows, else -1.
  std::int16_t IvpDialogRecord() const;
  void EvLButtonDown(platform::Point p) override;
  void EvRButtonDown(platform::Point p) override;

  // ---- spin (TPlotRWinSpin.cpp)
  // "Giro Eje &Z": one turn round the vertical as frames made once and
  // replayed until 'S'; the view comes back as it was.
  void CmSpinZ();
  // The slicer's animation: `value` walks [min, max] in the slider units'
  // steps, the slicer's lines drawn over the picture at each, until 'S'
  // (space reverses, L slows, R speeds up); past an end it turns back when
  // reversing, else starts again at the other end.
  void AnimateSlice(long double min, long double& value, long double max, bool reverse);
  // Set while the spin or the slicer's animation runs: the pictures then
  // leave the caption alone.
  bool AnimationRunning() const { return animationRunning_; }

 protected:
  void Destroy() override;

  // One frame of the spin; null when there is no memory for it. Virtual as
  // a test seam (tests run out of memory here); no window overrides it.
  virtual std::unique_ptr<platform::Bitmap> MakeSpinFrame(int width, int height);
  using SpinFrames = std::vector<std::unique_ptr<platform::Bitmap>>;
  // As many frames as the spin asks for and memory allows.
  SpinFrames MakeSpinFrames();
  // Renders the turn into the frames, shown as they come; the key that
  // ended it and the index of the last frame rendered.
  int RenderSpinFrames(SpinFrames& frames, int& last);
  // Replays frames 0..last until 'S' (space reverses, L slows, R speeds up).
  void PlaySpinFrames(const SpinFrames& frames, int last, int key);
  // The level window or, in trace mode, the trace window.
  bool OpenCutWindow(bool trace, std::int16_t record, std::int16_t variable, long double value,
                     const LevelRequest& request);
  // Makes the dialog of a slot (null while the window has none of it).
  // Virtual as a test seam (tests stand in small dialogs); no window
  // overrides it.
  virtual std::unique_ptr<TDlg> MakeTool3Dialog(Tool3 slot);
  // Enables an item by its rule and by whether the window can run it.
  void CeRule(platform::CommandEnabler& ce);

  // The child windows that show this window's records.
  platform::WindowRef<TPlotQWin> LevelWindow;
  platform::WindowRef<TPlotQWin> TraceWindow;
  platform::WindowRef<TPlotQWin> StereogramWindow;

 private:
  // Set for one call of ChooseColor: choice 6 is then itself.
  bool keepChoice6_ = false;
  RecordSelection stereogramRecords_;
  std::array<std::int16_t, 2> levelColours_{-1, -1};
  bool animationRunning_ = false;

  // Whether the side of the surface changes along the span from near.
  template <class Side>
  bool MarchFindsCrossing(LdPoint3 near, LdPoint3 span, Side side);
  // The same along the part of the sight line from q over record i.
  template <class Side>
  bool MarchHides(std::int16_t i, LdPoint3 q, Side side);
  // Whether the projected quadrilateral covers the pixel.
  bool QuadCovers(const LdPoint3* corners, platform::Point pixel);
  // The dialog's fields refreshed while it shows.
  void RefreshObserverDialog();
  // The end of every observer command: the dialog refreshed, the document
  // changed, the picture drawn anew.
  void ObserverMoved();

  std::unique_ptr<TObsDlg> observerDialog_;
  DlgPosition observerDialogPosition_;

  // Evaluates record i at every grid point into its vertices (a point that
  // cannot be evaluated becomes (u, v, 0)), row by row; the variables are
  // kept. A stop key waiting ends it: the rows finished until then.
  int EvaluateGrid(std::int16_t i, std::int16_t m, std::int16_t n);
  // RecomputeItem's work.
  void RecomputeOne(std::int16_t i);

  std::array<std::unique_ptr<TDlg>, static_cast<std::size_t>(Tool3::Count)> tools3_;
  // The drawers of DrawExample by kind.
  std::uint16_t DrawPointExample(platform::Dc& dc, std::int16_t i);
  std::uint16_t DrawGridSurface(platform::Dc& dc, std::int16_t i);
  std::uint16_t DrawTracedExample(platform::Dc& dc, std::int16_t i) { return TraceListOver(dc, i); }
  std::uint16_t DrawSequenceExample(platform::Dc& dc, std::int16_t i) { return TraceSequenceOver(dc, i); }
  std::uint16_t DrawIntersectionCurve(platform::Dc& dc, std::int16_t i);

  std::array<CornerLabel, 2> cornerLabels_;
  // The record a record dialog is made for.
  std::int16_t dialogRecord_ = -1;
};
