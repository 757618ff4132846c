// The 2D curve window, the level every concrete 2D window derives from: the
// "&Ecua" menu of new curves by kind, the recomputation of derived curves
// after a change, the view settings the concrete windows keep in their
// settings file, and clearing the document.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "plot/IvpDialogs.h"
#include "plot/PlaneExampleEdits.h"
#include "plot2d/Draw2dFlags.h"
#include "plot2d/OverlayMarks.h"
#include "plot2d/TPlotBWin.h"
#include "plot2d/ViewSettingsBlock.h"

class TRiemDlg;
class TRoulDlg;
class TEvolDlg;
class TRevDlg;
class TSectorDlg;
class TSectionDlg;
class TSurfDlg;
class TReflDlg;
class TRotaDlg;
class TTranDlg;
class T2VolDlg;
class TLineDlg;
class TCentroidDlg;
class TPlotCWin;
class TIvpDlg;
class TZeroDlg;
class TInterCCDlg;
class TExtrDlg;
class TShadeDlg;
class TTraceDlg;

inline constexpr int kCmMouseData = 735;
inline constexpr int kCmPolynomialCoordinates = 824;
inline constexpr int kCmImplicitAutoRecompute = 810;
// The analysis commands of the "&Una" and "&Dos" menus built so far.
inline constexpr int kCmZeros = 707;
inline constexpr int kCmExtremes = 709;
inline constexpr int kCmIntersection = 710;
inline constexpr int kCmTrace = 708;
inline constexpr int kCmFillWindow = 765;
inline constexpr int kCmRedraw = 809;
inline constexpr int kCmIntegral = 721;
inline constexpr int kCmDifferenceIntegral = 722;
inline constexpr int kCmSectorArea = 716;
inline constexpr int kCmRevolutionVolume = 746;
inline constexpr int kCmRevolutionArea = 784;
inline constexpr int kCmSurfaceOfRevolution = 747;
inline constexpr int kCmSectionSolid = 786;
inline constexpr int kCmTwoCurveVolume = 812;
// The construction tools: transformed copies, roulettes, evolutes, shading.
inline constexpr int kCmReflect = 704;
inline constexpr int kCmRotate = 705;
inline constexpr int kCmTranslate = 706;
inline constexpr int kCmCycloids = 789;
inline constexpr int kCmEvolute = 792;
inline constexpr int kCmShade = 713;
inline constexpr int kCmInequalities = 769;
// The polynomial edit mode's own menu.
inline constexpr int kCmEndPolynomial = 822;
inline constexpr int kCmPolynomialAttributes = 823;
inline constexpr int kCmPolynomialEquation = 825;

// The recomputer of a derivation code: brings record i up to date from its
// parents; false when it cannot.
using Recomputer = bool (*)(TPlotCWin& window, std::int16_t i);
struct RecomputerEntry {
  std::uint16_t code;
  Recomputer recompute;
};
// The recomputer of a code; null for a code without one.
Recomputer FindRecomputer(std::uint16_t code);

class TPlotCWin : public TPlotBWin, public IvpDialogs, public DocumentPieces, public PlaneExampleEdits {
  KV_DECLARE_COMMANDS(TPlotCWin, TPlotAWin);

 public:
  static constexpr std::size_t kTangentSlot = 4;
  static constexpr std::size_t kSecantSlot = 5;
  static constexpr std::int32_t kStrTangent = 329;  // "tangente"
  static constexpr std::int32_t kStrSecants = 332;  // "secantes"
  static constexpr std::size_t kPolynomialPoints = 9;
  using Matrix9 = std::array<std::array<long double, kPolynomialPoints>, kPolynomialPoints>;

  TPlotCWin(platform::Window* parent, const std::string& documentPath);
  ~TPlotCWin() override;

  void UpdateMenuChecks(bool redraw) override;
  // Frees every record and list of the document and starts a clean view.
  void ClearDocument() override;
  // Recomputes, in index order, every record derived (directly or through
  // a chain) from record i; i < 0: every derived record.
  void RecomputeDependents(std::int16_t i) override;

  // The view settings kept in the settings file: the concrete windows store
  // them before the file is written and restore them after it was read.
  void StoreViewSettings();
  void RestoreViewSettings();
  // An empty document with the stored view, a start mouse mode and the
  // stored placement.
  void StartClean() override;

  // The road of an "&Ecua" command: a new example of the command's kind with
  // its default texts, the equation dialog, and on OK the example compiled,
  // captioned and drawn; cancel leaves the inventory as it was. True when
  // the example was added.
  bool NewCurve(int command);

  // ---- the curve layer: every example by the renderer of its kind
  std::uint16_t DrawAll(platform::Dc& dc) override;
  std::uint16_t DrawExample(platform::Dc& dc, std::int16_t i) override;
  // The window's settings as the renderers take them.
  Draw2dFlags RenderFlags();
  // The kinds drawn by integrating or rolling (TPlotCWinOde.cpp): the
  // differential equation dy/dx with its solutions and slope field, the
  // field alone (also under a system x', y'), one mark of it, the
  // indefinite integral and the cycloid.
  std::uint16_t DrawOdeDyDx(platform::Dc& dc, std::int16_t i);
  std::uint16_t DrawSlopeField(platform::Dc& dc, std::int16_t i);
  void DrawSlopeMark(platform::Dc& dc, std::int16_t i, long double x, long double y, std::int32_t penCode,
                     std::int16_t style);
  std::uint16_t DrawIndefiniteIntegral(platform::Dc& dc, std::int16_t i);
  std::uint16_t DrawCycloid(platform::Dc& dc, std::int16_t i);
  // The point the rolling circle of cycloid i carries at the current T.
  std::uint16_t CycloidPoint(std::int16_t i, long double& arc, LdPoint2 previousBase, LdPoint2& base, LdPoint2& traced,
                             bool backward);
  // ---- initial values and the mouse buttons (TPlotCWinIvp.cpp)
  // The initial-value dialogs: opening one hides the other two and puts
  // the mouse in the trajectory mode.
  std::unique_ptr<TDlg> MakeToolDialog(ToolDialogSlot slot, const KindList& kinds) override;
  void OpenIvp10Dialog() override;
  void OpenIvp11Dialog() override;
  void OpenIvp12Dialog() override;
  void RetitleIvpDialogs() override;
  void RefreshIvpDialogs() override;
  // The dy/dx dialog's bit of the document's link mask.
  bool Ivp11DialogShown() const override;
  // 0 systems, 1 dy/dx, 2 sequences; null when not made.
  TIvpDlg* IvpDialog(int which) const;
  // The first initial-value dialog shown (as IvpDialog counts), -1 when none.
  int ShownIvpDialog() const;
  // The record that dialog works on, -1 when none.
  std::int16_t GetIvpDialogRecord();
  // A solution from the clicked pixel through the dialog shown: 0, 9 when
  // none is, or the code of the field that failed (shown to the user).
  std::uint16_t StartTrajectory(platform::Point pixel, bool left);
  // The coordinates mode's click adds a "cursor" point to the mouse-data record.
  void AddMouseDataPoint(platform::Point pixel);
  void EvLButtonDown(platform::Point p) override;
  void EvRButtonDown(platform::Point p) override;
  // A system x', y' draws its field before its trajectories.
  std::uint16_t DrawPointRecord(platform::Dc& dc, std::int16_t i) override;
  // The series hook of kind 218: only the mapping windows draw series.
  virtual std::uint16_t DrawSeries(platform::Dc& /*dc*/, std::int16_t /*i*/) { return 0; }

  // ---- the analysis commands and their dialogs (TPlotCWinTools.cpp)
  // After the inventory changed: the tool dialogs whose kinds are gone
  // close, every other open one refills its lists (keeping its choices),
  // and the initial-value records become the first of their kinds.
  void RefreshToolDialogs(bool selectNew) override;
  void RefreshSliders() override;
  void RedrawTraces(int letter) override;
  // Closes every tool dialog (a new or read document).
  void CloseToolDialogs() override { CloseToolDialogs(false); }
  // Closes the dialogs of the groups whose kinds the inventory no longer
  // holds, or all of them with force.
  void CloseToolDialogs(bool force) override;
  // The choices of the tool dialogs follow examples that moved or went.
  void RemapToolChoices(const std::vector<std::int16_t>& map);
  void RemapItemReferences(const ItemMap& map) override;
  // The "RIEM" dialog's state as documents store it: its record, its
  // second record in mode 2, and its mode plus 4 when shown; (-1, -1, 0)
  // without the dialog.
  std::array<std::int16_t, 3> GetRiemannDialogState() const;
  std::array<std::int16_t, 3> RiemannDialogWords() const override { return GetRiemannDialogState(); }
  // Opens the "RIEM" dialog again as a document stored it (state above 0).
  void RestoreRiemannDialog(std::int16_t record1, std::int16_t record2, std::int16_t state) override;
  // The integration dialogs' part of the three above (TPlotCWinIntegrals.cpp).
  void RefreshIntegralDialogs();
  void CloseIntegralDialogs(bool force);
  void RemapIntegralChoices(const std::vector<std::int16_t>& map);
  void OpenLineIntegral() override;
  // The implicit curves are traced again at the next drawing.
  void RecomputeImplicitCurves();
  // Fill window: the view that shows every visible curve, segment and point.
  void ComputeCurvesExtent();
  // The clicked pixel becomes the view centre, the x half-width times factor.
  void ZoomAtPoint(platform::Point pixel, long double factor);
  // The view operations trace the implicit curves again first when the
  // window's auto-recompute flag is set.
  void ShiftView(long double fx, long double fy) override;
  void Zoom(bool zoomOut) override;
  void PopView() override;
  void ResetView() override;
  // Explicit curves and integrals whose interval is not locked take the
  // view's x-range.
  void SetupView() override;

  // ---- the extras of point examples (TPlotCWinPoints.cpp)
  // The segments from point p of example i to the two axes.
  void DrawPointComponents(platform::Dc& dc, std::int16_t i, LdPoint3 p);
  // The radius and the arc of angle t of a point given as (r, t).
  void DrawPolarArc(platform::Dc& dc, std::int16_t i);
  // A mapping's range window, which draws its domain's records as images
  // (DrawFlags::mappingRange).
  virtual bool IsMappingRange() const { return false; }
  // ---- the overlay layer (TPlotCWinOverlay.cpp)
  std::uint16_t DrawOverlays(platform::Dc& dc) override;
  // The definition points of polynomial i.
  void DrawLagrangePoints(platform::Dc& dc, std::int16_t i);
  // The trace's secant (tangent false) or tangent, with its osculating circle.
  void DrawTraceLines(platform::Dc& dc, bool tangent, const TraceMarks& trace);
  void DrawTrajectoryTracePoint(platform::Dc& dc, const TrajectoryMarks& state);
  // n chords of the circle about c of radius r from angle a0 to a1.
  void DrawCircleArc(platform::Dc& dc, LdPoint2 c, long double r, long double a0, long double a1, int n);
  // The tool dialogs made in other files report their marks here.
  OverlayHooks& Overlay() { return overlay_; }

  // ---- the cobweb diagram (TPlotCWinCobweb.cpp)
  // The diagonal y = x under a cobweb diagram.
  void DrawDiagonal(platform::Dc& dc);
  // The orbit of x(k+1) = f(x(k)) of record i as vertical and horizontal steps.
  void DrawCobweb(platform::Dc& dc, std::int16_t index);
  // One step; a: chevron half-size in pixels (0 none), size: the same in
  // world units. False when the step lies outside the plot area.
  bool DrawCobwebSegment(platform::Dc& dc, LdPoint2 p1, LdPoint2 p2, bool vertical, const ShortTriple& pen, int a,
                         long double size);
  // The cobweb dialog for record i (the inventory's "caja").
  void CmCobweb(std::int16_t i) override;
  // The inventory's "derivar" on a curve.
  void DeriveRecord(std::int16_t i) override { TPlotAWin::DeriveRecord(i); }
  // A plain 2D window has no orbital system; the planets window edits its own.
  void EditOrbitalSystem() override {}

  // ---- polynomials through points (TPlotCWinPolynomial.cpp)
  void EnterLagrangeMode(std::int16_t i) override;
  void ComputePolynomialCoefficients(std::int16_t i);
  // A polynomial's points from its inline pairs after reading, and back
  // into them before writing.
  void LoadPolynomialPoints(std::int16_t i);
  // After a document was read: the region-display mode it keeps; one saved
  // in the polynomial edit mode opens outside it.
  void AfterLoad() override;
  void StorePolynomialPoints(std::int16_t i);
  // What a document keeps of a record beyond it: a polynomial's points.
  void StoreRecordPieces(std::int16_t i) override;
  void ReadRecordPieces(std::int16_t /*i*/) override {}
  void LoadRecordPieces(std::int16_t i) override;
  // The first definition point within 4 pixels (in x and in y) of (x, y), -1 none.
  std::int16_t FindLagrangePoint(LdPoint2 p) const;
  void DragLagrangePoint(platform::Point pixel);
  void EditLagrangePoint(platform::Point pixel);
  // Coefficients c0..c8 of x^0..x^8 of the polynomial through points
  // 0..d (least squares through the normal equations, solved with x
  // centred and scaled onto [-1, 1]); false, table untouched, when the
  // system is singular.
  bool SolvePolynomial(const std::array<LdPoint2, kPolynomialPoints>& points, int d,
                       std::vector<long double>& coefficients);
  // b = the inverse of the n x n matrix a by Gauss-Jordan elimination.
  static bool InvertMatrix(const Matrix9& a, Matrix9& b, int n);
  // Clears column c of w outside its pivot row, b following; false when no
  // pivot above 1e-16 is left in the column.
  static bool EliminateColumn(Matrix9& w, Matrix9& b, int n, int c);
  void CmLagrangePoly();
  void CmEndLagrangeMode();
  void CmLagrangeAttributes();
  void CmLagrangeCoordinates();
  void CmViewLagrangeEquation();
  // Whether the last solve succeeded (a failed one kept the coefficients).
  bool PolynomialSolved() const { return polynomialSolved_; }
  // The polynomial edited in the edit mode, -1 outside it.
  std::int16_t EditedPolynomial() const { return editedPolynomial_; }
  // The edit mode shows the coordinates of the definition points.
  bool PolynomialCoordinates() const { return polynomialCoordinates_; }
  void SetPolynomialCoordinates(bool on) { polynomialCoordinates_ = on; }

  // ---- inequalities (TPlotCWinInequalities.cpp)
  void CmInequalities();
  // The open inequalities dialog, or null.
  TCentroidDlg* CentroidDialog() const;

  // Angles of intersections shown in degrees ("grados").
  bool IntersectionDegrees() const { return intersectionDegrees_; }
  void SetIntersectionDegrees(bool on) { intersectionDegrees_ = on; }
  // The view operations trace the implicit curves again first.
  bool ImplicitAutoRecompute() const { return implicitAutoRecompute_; }
  // The record that collects clicked points in the coordinates mode, -1 none.
  std::int16_t MouseDataRecord() const { return mouseDataRecord_; }
  void SetMouseDataRecord(std::int16_t i) { mouseDataRecord_ = i; }
  // 1 while a trajectory started with the left button is computed.
  std::uint8_t TrajectoryDirection() const { return trajectoryDirection_; }

  // ---- the tool dialogs the window owns, null while closed
  TZeroDlg* ZeroDialog() const { return zeroDialog_.get(); }
  TInterCCDlg* IntersectionDialog() const { return intersectionDialog_.get(); }
  TExtrDlg* ExtremesDialog() const { return extremesDialog_.get(); }
  TShadeDlg* ShadeDialog() const { return shadeDialog_.get(); }
  TTraceDlg* TraceDialog() const { return traceDialog_.get(); }
  TRoulDlg* RouletteDialog() const { return rouletteDialog_.get(); }
  TEvolDlg* EvoluteDialog() const { return evoluteDialog_.get(); }
  TReflDlg* ReflectDialog() const { return reflectDialog_.get(); }
  TRotaDlg* RotateDialog() const { return rotateDialog_.get(); }
  TTranDlg* TranslateDialog() const { return translateDialog_.get(); }
  TRiemDlg* RiemannDialog() const { return riemannDialog_.get(); }
  TRevDlg* RevolveDialog() const { return revolveDialog_.get(); }
  TSectorDlg* SectorDialog() const { return sectorDialog_.get(); }
  TSectionDlg* SectionDialog() const { return sectionDialog_.get(); }
  TSurfDlg* SurfaceDialog() const { return surfaceDialog_.get(); }
  T2VolDlg* TwoVolumeDialog() const { return twoVolumeDialog_.get(); }
  TLineDlg* LineDialog() const { return lineDialog_.get(); }

  // ---- region layers under the axes (TPlotCWinRegions.cpp)
  // The shade list by the fill mode, or the intersection of its regions.
  void DrawShades(platform::Dc& dc);
  // The dotted regions of implicit inequalities by the region-display mode.
  void DrawRegionDots(platform::Dc& dc);
  // Dots the region of record index in the phase of `ordinal`.
  void DotRegion(platform::Dc& dc, std::int16_t index, int ordinal);
  // Dots where every region holds, in a random phase.
  void DotRegionIntersection(platform::Dc& dc);

 protected:
  void CmNewCurve(int id);
  void CmZeros();
  void CmExtremes();
  void CmIntersection();
  void CmTrace();
  // What the open trace dialog shows over the picture (TPlotCWinTrace.cpp);
  // false without a shown dialog on a curve.
  bool ReadTraceMarks(TraceMarks& marks);
  // The start point of a shown initial-value dialog (0 systems, 1 dy/dx)
  // and the trajectory trace's point, for the same layer.
  bool ReadIvpStart(int which, LdPoint2& start);
  bool ReadTrajectoryMarks(TrajectoryMarks& marks);
  // The open trace dialogs put their thumbs where their typed values lie
  // again, after the calibration or a parameter changed.
  void PlaceTraceThumbs();
  void CmFillWindow() { ComputeCurvesExtent(); }
  void CmRedraw();
  void CmToggleImplicitRedraw();
  void CmIntegral();
  void CmDifferenceIntegral();
  void CmSectorArea();
  void CmRevolutionVolume();
  void CmRevolutionArea();
  void CmSurfaceOfRevolution();
  void CmSectionSolid();
  void CmTwoCurveVolume();
  void CmMouseData();
  void CeSurfaceCurve(platform::CommandEnabler& ce);
  // The "RIEM" dialog in mode 1 or 2, made on first use.
  void OpenRiemannDialog(int mode);
  // The construction tools (TPlotCWinConstruct.cpp).
  void CmReflect();
  void CmRotate();
  void CmTranslate();
  void CmCycloids();
  void CmEvolute();
  void CmShade();
  void CeTransform(platform::CommandEnabler& ce);
  void CeTranslate(platform::CommandEnabler& ce);
  // Refills, closes and renumbers the construction tools' dialogs.
  void RefreshConstructDialogs();
  void CloseConstructDialogs(bool force);
  void RemapConstructChoices(const std::vector<std::int16_t>& map);
  void CeNewCurve(platform::CommandEnabler& ce);
  void CeExplicitCurve(platform::CommandEnabler& ce);
  void CeCurve(platform::CommandEnabler& ce);
  void CeIntersection(platform::CommandEnabler& ce);
  void CeInventoryNotEmpty(platform::CommandEnabler& ce);
  // 780-782: the initial-value dialog of a kind has a record to work on;
  // mouse mode 122: some initial-value dialog has one.
  void CeIvpRecord(platform::CommandEnabler& ce);
  void CeTrajectoryMode(platform::CommandEnabler& ce);

 private:
  void OpenIvpDialog(int which);
  // Overlay pens: base width, or on paper the printer's scaled width plus
  // the extra printer width.
  int OverlayPenWidth(int base) const;
  void DrawToolMarker(platform::Dc& dc, LdPoint2 p, int shape, int size, int exportSize);
  void DrawRevolutionArc(platform::Dc& dc);
  void DrawToolMarkers(platform::Dc& dc);
  void DrawOverlayLine(platform::Dc& dc, LdPoint2 a, LdPoint2 b, std::int16_t colourIndex, int width,
                       std::int16_t style);
  // A filled dot of half-size MarkerPixelSize(3), with its twins.
  void DrawFilledDot(platform::Dc& dc, LdPoint2 p, std::int16_t colourIndex);
  // Back to "PLOT2MENU", the title and the inventory after the edit mode.
  void LeaveLagrangeMenu();
  // Recomputes and shows the edited polynomial after its points changed.
  void PolynomialPointsChanged();
  void CeEditingPolynomial(platform::CommandEnabler& ce);
  void CeImplicitCurve(platform::CommandEnabler& ce);

  // The view settings of the window's fields, and back, through one table
  // of slots and fields (TPlotCWinViewSettings.cpp).
  ViewSettings CollectViewSettings();
  void ApplyViewSettings(const ViewSettings& v);
  struct ViewField;
  static std::span<const ViewField> ViewFields();

  OverlayHooks overlay_;
  // The tool dialogs, one of each, and where each was last.
  std::unique_ptr<TZeroDlg> zeroDialog_;
  std::unique_ptr<TInterCCDlg> intersectionDialog_;
  std::unique_ptr<TExtrDlg> extremesDialog_;
  std::unique_ptr<TShadeDlg> shadeDialog_;
  std::unique_ptr<TTraceDlg> traceDialog_;
  std::unique_ptr<TRoulDlg> rouletteDialog_;
  std::unique_ptr<TEvolDlg> evoluteDialog_;
  std::unique_ptr<TReflDlg> reflectDialog_;
  std::unique_ptr<TRotaDlg> rotateDialog_;
  std::unique_ptr<TTranDlg> translateDialog_;
  std::unique_ptr<TRiemDlg> riemannDialog_;
  std::unique_ptr<TRevDlg> revolveDialog_;
  std::unique_ptr<TSectorDlg> sectorDialog_;
  std::unique_ptr<TSectionDlg> sectionDialog_;
  std::unique_ptr<TSurfDlg> surfaceDialog_;
  std::unique_ptr<T2VolDlg> twoVolumeDialog_;
  std::unique_ptr<TLineDlg> lineDialog_;
  DlgPosition zeroPosition_;
  DlgPosition intersectionPosition_;
  DlgPosition extremesPosition_;
  DlgPosition shadePosition_;
  DlgPosition tracePosition_;
  DlgPosition roulettePosition_;
  DlgPosition evolutePosition_;
  DlgPosition reflectPosition_;
  DlgPosition rotatePosition_;
  DlgPosition translatePosition_;
  DlgPosition riemannPosition_;
  DlgPosition revolvePosition_;
  DlgPosition sectorPosition_;
  DlgPosition sectionPosition_;
  DlgPosition surfacePosition_;
  DlgPosition twoVolumePosition_;
  DlgPosition linePosition_;
  DlgPosition mouseDataPosition_;
  // The colour the cobweb dialog's colour window chooses.
  std::int16_t webColourChoice_ = 0;

  bool intersectionDegrees_ = false;
  bool implicitAutoRecompute_ = false;
  std::int16_t mouseDataRecord_ = -1;
  std::uint8_t trajectoryDirection_ = 0;
  // View settings whose owning layer keeps them elsewhere or not yet; they
  // pass through the settings file unchanged.
  ViewSettings heldView_;

  // The polynomial edit mode: the edited record, the title it replaced, the
  // count that numbers new polynomials, and the fitting's work arrays.
  std::int16_t editedPolynomial_ = -1;
  std::string savedTitle_;
  std::int16_t polynomialCounter_ = 0;
  bool polynomialCoordinates_ = false;
  bool polynomialSolved_ = true;
  Matrix9 fitMatrixA_{};
  Matrix9 fitMatrixB_{};
  std::array<LdPoint2, kPolynomialPoints> fitPoints_{};
  std::array<std::array<long double, 2 * kPolynomialPoints>, kPolynomialPoints> fitAugmented_{};
};

// A window set up clean: the mouse modes the 2D window starts in are
// 121..126; any other stored mode becomes the coordinates mode.
void ClampStartMouseMode(TPlotCWin& window);
