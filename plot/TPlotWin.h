// The first plot-window level that knows plotted examples: the inventory of
// example records with their names and marks, compiling an example's formulas
// into its trees, the table of symbols the examples use, the evaluated-text
// store of live notes, the example descriptions and the paint cycle through
// the two back buffers. The virtual operations below are the hooks the
// concrete 2D and 3D windows fill in; every caller goes through them. What
// only one window adds comes through a small interface it hands in.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "canvas/GridLineStyle.h"
#include "canvas/TextDlgRec.h"
#include "math/ExmpRec.h"
#include "math/Geometry.h"
#include "math/Integration.h"
#include "plot/AnimationState.h"
#include "plot/EvaluatedTextStore.h"
#include "plot/ExampleInventory.h"
#include "plot/FreehandPath.h"
#include "plot/InventoryLimit.h"
#include "plot/ItemMap.h"
#include "plot/PaintState.h"
#include "plot/PenDefaults.h"
#include "plot/PlotSpace.h"
#include "plot/TFuncWin.h"
#include "plot/ToolDefaults.h"
#include "plot/TraceField.h"
#include "plot/TraceSettings.h"
#include "plot/View3D.h"
#include "shell/TDlg.h"

class IvpDialogs;
class LinkedTraceListener;
class MarkerSync;
class Occluder;
class PrecomputedPicture;
class SlopeTrajectories;

class TPlotWin : public TFuncWin {
 public:
  // ---- inventory limits
  static constexpr std::int16_t kInitialLastSlot = 35;  // 36 records after construction
  static constexpr std::int32_t kMaxInventorySize = kInventoryLimit;
  static constexpr std::size_t kNameLength = 20;  // 21-byte names
  static constexpr int kSymbolCount = ExampleInventory::kSymbolCount;
  static constexpr int kLetterBase = 64;  // table index of '@'; 'A' is 65
  static constexpr int kEvalStoreSize = EvaluatedTextStore::kSize;
  static constexpr std::int16_t kEvalStoreBase = EvaluatedTextStore::kBase;
  static constexpr std::size_t kDescriptionLength = 255;

  // ---- repaint requests (EvRepaint)
  // 0 the background colour changed; 1 the picture is redrawn; 2 only a
  // grid that depends on the view is; 3 only what lies over the picture.
  static constexpr int kRepaintBackground = 0;
  static constexpr int kRepaintPicture = 1;
  static constexpr int kRepaintViewGrid = 2;
  static constexpr int kRepaintOverlays = 3;
  // A colour slot's change reports its code (the colour window passes it
  // on): the layer of the picture the slot's colour is drawn in. The
  // background repaints as such, every other slot the picture, but for the
  // slots a window kind names as drawn over the picture.
  using ColourRepaints = ColorSlotIds;
  static constexpr ColourRepaints ColourRepaintsOver(std::initializer_list<int> overlaySlots) {
    ColourRepaints codes{};
    codes.fill(kRepaintPicture);
    codes[0] = kRepaintBackground;
    for (const int slot : overlaySlots) codes.at(static_cast<std::size_t>(slot)) = kRepaintOverlays;
    return codes;
  }

  TPlotWin(platform::Window* parent, const std::string& title);
  ~TPlotWin() override;

  // ---- operations the derived windows fill in
  virtual void RefreshToolDialogs(bool /*flag*/) {}
  // Whether example i is listed by the inventory command.
  virtual bool IsDerived(std::int16_t /*i*/) { return true; }
  // Draws the whole picture; non-zero when the user interrupted.
  virtual std::uint16_t DrawAll(platform::Dc& /*dc*/) { return 0; }
  // The paint cycle proper: redraws the stale layers and copies the
  // composite to the device.
  void BlitBackBuffer(platform::Dc& dc);
  // What goes over each copy of the picture to a device (the precomputed
  // picture's cursor; nothing without one).
  void PaintBuffered(platform::Dc& dc);
  // Recomputes the examples derived from example i (-1: all).
  virtual void RecomputeDependents(std::int16_t /*i*/) {}
  // The precomputed geometry of every example made again after the
  // parameters changed (nothing without a precomputed picture).
  void RecomputeRecord();
  // The window that computes its geometry ahead of the picture hands it in;
  // null for none. It must outlive its use here.
  void SetPrecomputedPicture(PrecomputedPicture* picture) { precomputed_ = picture; }
  PrecomputedPicture* Precomputed() const { return precomputed_; }
  // The initial-value dialogs that follow the window's trajectories, handed
  // in by the window that has them; null for none. They must outlive their
  // use here.
  void SetIvpDialogs(IvpDialogs* dialogs) { ivpDialogs_ = dialogs; }
  IvpDialogs* InitialValueDialogs() const { return ivpDialogs_; }
  // Draws the overlays; non-zero when the user interrupted.
  virtual std::uint16_t DrawOverlays(platform::Dc& /*dc*/) { return 0; }
  // Draws example i's own picture before its traces; non-zero to stop.
  virtual std::uint16_t DrawPointRecord(platform::Dc& /*dc*/, std::int16_t /*i*/) { return 0; }
  // The windows that follow this one's traces, handed in by the level that
  // owns them; null for none. The listener must outlive its use here.
  void SetLinkedTraceListener(LinkedTraceListener* listener) { linked_ = listener; }
  LinkedTraceListener* LinkedTraces() const { return linked_; }
  // Redraws at once after the parameter of letter number k (0 '@', 1..26
  // 'A'..'Z') changed, when a compiled formula uses it.
  virtual void RedrawTraces(int letter);
  // The trajectory of the slope equation i (kind 211) from start d, drawn
  // on dc, or written as rows into `table` when one is given (columns
  // `width` wide, -1 tab-separated, with `decimals`); the slope
  // trajectories handed in integrate it (0, nothing drawn, without them).
  // Returns the last key polled.
  std::uint16_t DrawFromStart(platform::Dc& dc, std::int16_t i, DefRec& d, std::string* table, int width, int decimals);
  // The level that integrates slope equations hands itself in; null for
  // none. It must outlive its use here.
  void SetSlopeTrajectories(SlopeTrajectories* slopes) { slopes_ = slopes; }
  // New capacity lastIndex + 1; with keep the examples move over. False,
  // inventory unchanged, for an impossible size.
  virtual bool ResizeInventory(std::int16_t lastIndex, bool keep);
  // Clears the freehand paths (and their mirror) and repaints.
  void ClearFreehandAndRedraw();

  bool CanMakeEmf() override { return true; }
  // Repaint requests (the codes above); other codes go to the base.
  void EvRepaint(int code) override;
  void RecallDialogEntries(TextDlgRec& entries, std::int16_t memoIndex) override;
  std::int16_t StoreDialogEntries(TextDlgRec& entries, std::int16_t& memoIndex, bool check) override;

  // ---- the inventory
  // The examples with their names, marks and ray trees, and the symbols
  // they use.
  ExampleInventory& Inventory() { return inventory_; }
  const ExampleInventory& Inventory() const { return inventory_; }
  // Number of examples in use.
  int ExampleCount() const { return inventory_.Count(); }
  bool IsValidIndex(int i) const { return inventory_.IsValid(i); }
  ExmpRec& Example(int i) { return inventory_.Record(i); }
  const ExmpRec& Example(int i) const { return inventory_.Record(i); }
  // True when a slot is free; otherwise, with report, "no hay espacio".
  bool HasRoom(bool report);
  // 0 when an inventory of `size` examples can be set, 6 when the examples
  // in use would not fit, 4 when it is too large.
  std::uint16_t CheckInventorySize(std::int32_t size) const;
  // Record i is kind 201 in its polynomial (213) form.
  bool IsExplicitWithFlag(std::int16_t i) const;
  std::int16_t CountExamplesOfKind(std::uint16_t kind) const;
  // Drops the last example (a new one whose dialog was cancelled).
  void DropLastExample();
  // Pixels from one caption line to the next: the caption font's character
  // cell, measured when first asked for after the font may have changed.
  std::int32_t CaptionLineHeight();
  void ForgetCharSize() { painting_.ForgetLineHeight(); }

  // ---- records shown for another window
  // A child window that draws its owner's records (the level-curve and
  // stereogram windows of a 3D window) reads them through Example() from
  // the owner's own array, which the child never frees. The owner's array
  // stays the same object when it grows, so only the last index has to be
  // followed: FollowOwnerRecords takes it (and the room of the per-record
  // tables) from the owner. Without an owner, or once it is gone, the
  // window shows no records.
  void ShowRecordsOf(TPlotWin& owner);
  void FollowOwnerRecords();
  void DropOwnerRecords();
  bool ShowsOwnerRecords() const { return inventory_.ShowsOther(); }

  // ---- renumbering examples (TPlotWinItemMap.cpp)
  // Moves the examples as `map` says (the kept ones must be numbered 0, 1,
  // ... in their new order; -1 drops one) and renumbers every reference to
  // them. Swaps, deletions and dropped copies all go through here.
  void ApplyItemMap(const ItemMap& map);
  // Each level renumbers the references it holds, then calls its base:
  // here the parent words, the note and picture anchors and the mapping
  // example. The records have already moved when this runs.
  virtual void RemapItemReferences(const ItemMap& map);

  // ---- freehand paths (TPlotWinFreehand.cpp)
  // Records one path while the left button is held, from the pressed pixel
  // p; p ends at the last mouse position.
  void RecordFreehandPath(platform::Point& p);
  // Removes the path with a segment within three pixels of p; true when one went.
  bool EraseFreehandNear(platform::Point p);
  // True when there was a path.
  bool ClearFreehandPaths();
  // The window that mirrors the paths, handed in by it; null for none. It
  // must outlive its use here.
  void SetMarkerSync(MarkerSync* sync) { markers_ = sync; }
  void DrawFreehandPaths(platform::Dc& dc);
  // The document piece on the open document file; reading appends.
  bool WriteFreehandPaths();
  bool ReadFreehandPaths();
  static constexpr int kFreehandHitPixels = 3;
  FreehandList& FreehandPaths() { return freehand_; }
  const FreehandList& FreehandPaths() const { return freehand_; }

  // ---- compiling (TPlotWinCompile.cpp)
  // Builds every tree of example i from its texts and marks its symbols.
  void CompileExample(std::int16_t i);
  void PrepareExample(std::int16_t i);
  void BuildSegmentDerivative(std::int16_t i);
  void BuildLineDerivative(std::int16_t i);
  void BuildDerivatives(std::int16_t i);
  void BuildRayTree(std::int16_t i);
  void BuildNormalTrees(std::int16_t i);
  void BuildCurvatureTrees(std::int16_t i);
  // The 3D curvature tree: the second derivatives x'', z'', y'' in T and
  // the curvature |v' x v''| / |v'|^3; Curvature3Part gives them back by
  // number (0..3), null when the tree is not one.
  static ExprPtr MakeCurvature3(ExprPtr a, ExprPtr b, ExprPtr c, ExprPtr curvature);
  static const ExprNode* Curvature3Part(const ExprNode* t4, int k);
  // Splits "a,b,c" into three trees; the first piece that does not compile
  // and every later one become the constant 0. Returns that first error.
  std::uint16_t CompileTriple(const std::string& text, std::array<ExprPtr, 3>& out);
  void BuildKindTrees(std::int16_t i);
  void BuildTubeTrees(std::int16_t i);
  void BuildRevolutionTrees(std::int16_t i);
  // The plane through three points as a function a x + b y + c z - d.
  ExprPtr BuildPlaneTree(LdPoint3 p1, LdPoint3 p2, LdPoint3 p3) const;
  void SubstituteInExample(std::int16_t i, std::uint16_t code, std::uint16_t newCode);
  // Formula `k` of example i as an edit shows it ("no puedo editar eso" for
  // a derived example).
  std::string FormulaForControl(std::int16_t i, int k) const;
  // The active mapping applied to p; false when an evaluation failed.
  bool EvalExample(LdPoint2& p);
  bool EvalExample3(LdPoint3& p);
  // Compiles text into a tree; null when it does not compile.
  ExprPtr CompileOrNull(const std::string& text, std::uint16_t* error = nullptr);
  ExprPtr Derivative(const ExprNode* tree, std::uint16_t letter);
  // The tree builders of the band and range trees.
  static ExprPtr MakeClampTree(const ExprNode* f);
  static ExprPtr MakeRangeScaleTree(const ExprNode* f, long double a, long double b);
  static ExprPtr MakeIntervalMaskTree(const ExprNode* f, const ExprNode* g, long double a, long double b);
  static ExprPtr MakeBandTree(const ExprNode* f, int n);
  static ExprPtr MakeBandTreeVariant(const ExprNode* f, int n, int mode);

  // ---- used symbols and evaluated texts (TPlotWinSymbols.cpp)
  static void MarkTreeSymbols(const ExprNode* tree, std::array<std::uint8_t, kSymbolCount>& table);
  void MarkUsedSymbols(std::int16_t i);
  // The symbol table made again from the examples' formulas, the live
  // notes' expressions (store ids `noteIds` in list order, ending at the
  // first negative) and the parameter letters (1 'A' .. 26 'Z') the window's
  // own settings follow.
  void RecountUsedSymbols(const std::vector<std::int16_t>& noteIds, const std::vector<int>& followedLetters);
  void MarkDefRecSymbols();
  bool UsesLetter(int letter) const;
  // The text with each '~'-delimited expression piece replaced by its value
  // ("?" when it cannot be had); the symbols of the pieces are marked.
  std::string EvaluateTextPieces(const std::string& text, bool startInExpression, int decimals);
  // The text an evaluated-text note of store id `memoIndex` shows.
  std::string EvaluatedNoteText(std::int16_t memoIndex);
  // Forgets the evaluated-text entries.
  void ClearEvalTextStore();

  // ---- descriptions (TPlotWinDescribe.cpp)
  void MakeDescription(std::int16_t i);
  void DescribeOperation(std::int16_t i, std::string& out);
  void DescribeExample(std::int16_t i, std::string& out);
  void AppendFamilyText(std::int16_t i, std::string& text) const;
  void AppendRangeText(std::int16_t i, std::string& text) const;
  // How another example refers to example i: its name, else its description.
  std::string ParentReference(std::int16_t i) const;

  // ---- paint cycle (TPlotWinPaint.cpp)
  // Marks the composite stale and asks for a paint.
  void Invalidate();
  void Invalidate(bool erase) { platform::Window::Invalidate(erase); }
  // Maps p to a pixel and marks it; false (nothing drawn) outside the view.
  bool PlotPixel(platform::Dc& dc, LdPoint2 p, std::int16_t colorIndex, int marker);
  // Frees the traces of every implicit curve except a family in letter k.
  void ResetImplicitTraces(int letter);
  // Codes 1 and 8 redraw everything, 2 after measuring the characters
  // again, 5 the picture under the overlays.
  void Repaint(int code) override;
  // The document counts as changed once it holds an example, or when the
  // notebook has unsaved edits.
  bool IsModified() override;
  // "(x, y)" in the window's number format; "x + yi" in complex mode. No
  // opening character for open = 0; "x y" for close = 0.
  std::string FormatCoordinates(long double x, long double y, char open, char close) const;
  // The segment a-b with an arrowhead at b, in the pen (colour index,
  // width, style).
  void DrawArrow(platform::Dc& dc, LdPoint2 a, LdPoint2 b, const GridLineStyle& pen) {
    DrawArrow(dc, a, b, pen, Metrics().ArrowLength(), Axes().SolidArrows());
  }
  // The same with a head of world length `head`, filled when `solid`.
  void DrawArrow(platform::Dc& dc, LdPoint2 a, LdPoint2 b, const GridLineStyle& pen, long double head, bool solid);
  // Shows the world coordinates under the mouse while the left button is held.
  void DragCoordinateLabel(platform::Point start);
  // The paint cycle's own state.
  const PaintState& Painting() const { return painting_; }
  PaintState& Painting() { return painting_; }

  // ---- the window's other settings
  // The dimension, the projection, the mapping and the level variable.
  const PlotSpace& Space() const { return space_; }
  PlotSpace& Space() { return space_; }
  // Whether the mapping example applies to the points now.
  bool MappingApplies() const { return space_.Maps(ExampleCount()); }
  // The pens of new examples, markers and freehand paths.
  const PenDefaults& Pens() const { return pens_; }
  PenDefaults& Pens() { return pens_; }
  // The entries of the evaluated-text notes.
  const EvaluatedTextStore& EvalTexts() const { return evalTexts_; }
  EvaluatedTextStore& EvalTexts() { return evalTexts_; }
  // What the tool dialogs remember: ranges, integration, dialog positions.
  const ToolDefaults& Tools() const { return tools_; }
  ToolDefaults& Tools() { return tools_; }

  // The plot documents' writer comes with the document chain.
  bool HasDocumentWriter() const override { return false; }

  // ---- projection and visibility (TPlotWinProject.cpp)
  // The 3D view: observer, target, box, the projection's quantities and the
  // view's settings, kept consistent by the value object itself.
  const View3D& View3() const { return view3_; }
  View3D& View3() { return view3_; }
  // Projection codes: 3 (x, y), 5 (z, x), 6 (y, z), 7 the 3D view, 9 to 12
  // time plots; others leave the output as it was.
  static constexpr std::int16_t kProjectXY = PlotSpace::kProjectXY;
  static constexpr std::int16_t kProject3D = 7;
  static constexpr std::int16_t kProjectTimeX = 9;
  // The perspective image of p (the 3D view's projection).
  void TransformPoint3(LdPoint3 p, LdPoint2& out) const { out = view3_.Project(p); }
  bool ProjectToPixel(LdPoint3 p, platform::Point& out) const;
  void ProjectPoint(LdPoint3 p, LdPoint2& out, long double t) const;
  bool IsProjectedPointInView(LdPoint3 p) const;
  bool IsInBox3(LdPoint3 p) const;
  bool IsPointVisible(LdPoint3 p);
  // Asks the occluder of each visible surface example; nothing hides
  // without one.
  bool IsHiddenBySurfaces(LdPoint3 p);
  // The window that draws surfaces hands in its hidden-point tests; null
  // for none. The occluder must outlive its use here.
  void SetOccluder(Occluder* occluder) { occluder_ = occluder; }
  // Clips segment AB to the disc: 0 clipped, 1 missed, -1 tangent (both ends
  // become the touching point). With `whole` A and B become the chord.
  std::int16_t ClipSegmentToCircle(LdPoint2 centre, long double r, LdPoint2& a, LdPoint2& b, bool whole) const;
  void ZoomAtPixel(platform::Point pixel, long double factor);

  // ---- start-point and tool-point lists (TPlotWinStartLists.cpp)
  // The pieces on the open document file; false when there is no file or
  // the piece is refused (the list is then left as it was).
  bool WriteDefRecs(const DefList& list);
  bool ReadDefRecs(DefList& out);
  bool WritePointList(const ExmpPointList& list);
  bool ReadPointList(ExmpPointList& out);
  // Compiles the four formulas of a record and marks their symbols; a
  // formula that does not compile leaves its tree null.
  void CompileDefRec(DefRec& d);
  // Adds a tool point to example i unless an equal one of that kind is
  // there; true when added (the linked windows then hear of it).
  bool AddPointOnce(std::int16_t i, std::uint16_t code, const std::array<long double, 4>& coords, int n,
                    const std::string& label);

  // ---- the curve tracer (TPlotWinTrace.cpp)
  static constexpr std::uint16_t kStopKey = 83;  // 'S'
  // No single trace takes more steps than this, whatever its step length.
  static constexpr std::int64_t kMaxTraceSteps = 4'000'000;
  // Traces one curve from start record d of example i; with `table` the
  // rows go there instead of the drawing. Returns 0 or the stopping key.
  std::uint16_t TraceCurve(platform::Dc& dc, std::int16_t i, DefRec& d, bool& closed, long double& endTime,
                           std::string* table, int width, int decimals);
  // One Heun step of arc length |h| along the field.
  void TraceStep(TraceField& field, LdPoint3& p, long double& h, long double t1, TraceStepState& s, bool zeroFlag,
                 bool viewFlag);
  void SetupView() override;
  void SetPointVariables(LdPoint3 p);
  // Condition value: true when it holds or cannot be evaluated.
  bool EvalTreeAtPoint(LdPoint3 p, ExprNode* tree);
  bool EvalTwoTreesAt(LdPoint3 p, ExprNode* a, ExprNode* b, LdPoint2& out);
  bool EvalTreesAtPoint(LdPoint3 p, TraceField& field, LdPoint3& out);
  bool EvalExampleAt(LdPoint3& p);
  void EvalDefRecFormulas(DefRec& d);
  // Appends one table row; returns the length the text would reach.
  std::size_t FormatTableRow(std::string& text, int rowCode, int width, int decimals, const long double* time,
                             LdPoint3 p) const;
  std::uint16_t DrawTracesToDC(std::string& text, std::int16_t i, DefRec& d, int width, int decimals);
  // One segment a-b of a trace, clipped to the view: the EPS or SVG twin
  // while such an export runs, else the world line on dc; on `second` (the
  // client area) too when given.
  void DrawTraceLine(platform::Dc& dc, platform::Dc* second, LdPoint2 a, LdPoint2 b);
  // The field of record d on example i (selectors, domain, on-curve band).
  TraceField BuildField(std::int16_t i, const DefRec& d);

  // The tracer's step, tolerances and ways of showing a trace.
  const TraceSettings& Trace() const { return trace_; }
  TraceSettings& Trace() { return trace_; }

  // ---- trace drivers (TPlotWinTraceDrivers.cpp)
  // Traces the start points of record i's list that the trace filter lets
  // through, oldest first; `traced` runs after each curve.
  std::uint16_t TraceCurvesOfList(platform::Dc& dc, std::int16_t i,
                                  const std::function<void(platform::Dc&)>& traced = {});
  std::uint16_t TraceSequence(platform::Dc& dc, std::int16_t i, DefRec& d, std::string* table, int width, int decimals);
  // Traces record d off the screen with the variables kept; unless
  // keepStart, up to startValue instead of the record's end.
  std::uint16_t TraceOnce(std::int16_t i, DefRec& d, TraceSummary& summaryOut, long double startValue, bool keepStart);
  // Traces forward (direction >= 0) and backward (<= 0) from p; the new
  // start records stay in the list. A negative duration sets no time limit.
  static constexpr long double kOpenDuration = 1e9L;
  std::uint16_t TraceBothWays(platform::Dc& dc, std::int16_t i, LdPoint3 p, long double t0, int direction,
                              std::int16_t parameterIndex, std::int16_t width, long double duration);
  // Both ways from p, without a time limit, leaving the list as it is: the
  // curve a paint shows through a point (the level cursor's). A paint may
  // run inside another trace's key poll, which holds a record of the list.
  std::uint16_t TraceGlance(platform::Dc& dc, std::int16_t i, LdPoint3 p, std::int16_t width);
  std::uint16_t TraceSequenceOver(platform::Dc& dc, std::int16_t i);
  std::uint16_t TraceListOver(platform::Dc& dc, std::int16_t i);
  // Steps record d without drawing; pointOut ends at the last point.
  std::uint16_t TraceFromPoint(std::int16_t i, DefRec& d, LdPoint3& pointOut);
  void RandomPointInBox(LdPoint3 low, LdPoint3 size, LdPoint3& out);
  // A point near where tree changes sign in the box (bisection from random
  // pairs); false when none was found, or when a search that lasted found
  // a stop key waiting (left for the caller's poll).
  bool FindSeedPoint(ExprNode* tree, LdPoint3 low, LdPoint3 size, LdPoint3& out);
  bool IsPixelOfColor(platform::Dc& dc, LdPoint3 p, const platform::ColorRef* colour);
  bool IsInBoxXY(LdPoint3 p) const { return view3_.IsInBoxXY(p); }
  DefRec& NewStartRecord(std::int16_t i, LdPoint3 p, long double t0, std::uint8_t flag, int direction,
                         std::int16_t parameterIndex, std::int16_t width, long double duration);
  // The record NewStartRecord puts first in the list, not put there.
  DefRec MakeStartRecord(std::int16_t i, LdPoint3 p, long double t0, std::uint8_t flag, int direction,
                         std::int16_t parameterIndex, std::int16_t width, long double duration);
  DefRec& NewOdeStart(std::int16_t i, LdPoint3 p, long double step, long double count, std::int16_t method,
                      const ShortTriple& pen);
  DefRec& NewSequenceStart(std::int16_t i, LdPoint3 p, std::int16_t markerCode, std::int16_t width, std::int32_t terms);
  void SetStartMarkers(std::int16_t i, std::int16_t code);
  void SetStartWidths(std::int16_t i, std::int16_t width);
  std::string FormatOdePoint(const DefRec& d, int decimals) const;
  bool HasTable(std::int16_t i) const;
  void SubstituteCoefficients(std::int16_t i, ExprNode* tree) const;

  // ---- parameters and their animation (TPlotWinAnimate.cpp)
  // The animatable parameters: '@' (slot 0) and A..W (slots 1..23).
  static constexpr int kParameterCount = AnimationState::kParameterCount;
  static constexpr int kAnimationTimer = 476;
  static constexpr int kAnimationTimerMs = 50;
  // Plays parameter `index` (with the parameters linked to it) through its
  // slider range until 'S'; in time mode '@' follows the clock and, with
  // stopFlag, ends exactly at stopValue. The values reached are kept.
  void AnimateParameter(int index, bool backAndForth, bool stopFlag = false, long double stopValue = 0.0L);
  // Renders lastFrame + 1 values of the parameter's range into bitmaps
  // first, then plays them until 'S'; the parameter gets its value back.
  void StepParameterFrames(int index, bool backAndForth, int lastFrame);
  // One traced curve straight into the back buffer and onto the screen;
  // the tracer's result.
  std::uint16_t AnimateTrace(std::int16_t i, DefRec& start);
  std::uint16_t AnimateTrajectory(std::int16_t i, LdPoint3 p, long double t0, int direction,
                                  std::int16_t parameterIndex, std::int16_t width, long double duration);
  std::uint16_t AnimateSequence(std::int16_t i, LdPoint3 p, std::int16_t width, std::int32_t terms);
  // The slider range of each parameter: the real parts of the interpreter's
  // two bound tables (stored in documents beside the variables).
  SlotTable& ParamMin() { return Interp().lowerBounds; }
  SlotTable& ParamMax() { return Interp().upperBounds; }
  const SlotTable& ParamMin() const { return Interp().lowerBounds; }
  const SlotTable& ParamMax() const { return Interp().upperBounds; }
  // The sliders, the speed and pace of animations, the real-time mode of
  // '@' and the linked parameters.
  const AnimationState& Animation() const { return animation_; }
  AnimationState& Animation() { return animation_; }

 protected:
  void SetupWindow() override;
  void Destroy() override;

 private:
  // TraceBothWays (keep: the start records go into the list) and
  // TraceGlance (they stay out of it).
  std::uint16_t TraceFromStart(platform::Dc& dc, std::int16_t i, LdPoint3 p, long double t0, int direction,
                               std::int16_t parameterIndex, std::int16_t width, long double duration, bool keep);

  View3D view3_;
  AnimationState animation_;
  TraceSettings trace_;
  PaintState painting_;
  ExampleInventory inventory_{kInitialLastSlot};
  PlotSpace space_;
  PenDefaults pens_;
  EvaluatedTextStore evalTexts_;
  ToolDefaults tools_;
  FreehandList freehand_;
  platform::WindowRef<TPlotWin> recordOwner_;
  Occluder* occluder_ = nullptr;
  LinkedTraceListener* linked_ = nullptr;
  MarkerSync* markers_ = nullptr;
  PrecomputedPicture* precomputed_ = nullptr;
  IvpDialogs* ivpDialogs_ = nullptr;
  SlopeTrajectories* slopes_ = nullptr;

  ExprPtr CurvatureNumerator(const ExmpRec& r);
  // Marks the letter words of example i's kind.
  void MarkKindLetters(const ExmpRec& r);
  void MarkDefRecTrees(const ExmpRec& r);

  // The pieces of TraceCurve (TPlotWinTrace.cpp): the walk's state, where
  // its points go, and its steps.
  struct CurveWalk;
  class TraceOutput;
  long double CurveStepLength(ExmpRec& r) const;
  // Whether a 3D trace of record r draws its point p.
  bool VisibleOnExample(const ExmpRec& r, LdPoint3 p);
  void BeginWalk(CurveWalk& walk, TraceOutput& out);
  bool AdvanceWalk(CurveWalk& walk);
  void WalkStep(CurveWalk& walk, TraceOutput& out);
  // The pieces of TraceSequence (TPlotWinTraceDrivers.cpp).
  class SequenceOutput;
  // The term after p; false when it cannot be had.
  bool NextSequenceTerm(const ExmpRec& r, LdPoint3 p, LdPoint3& next);
  // Whether the sequence goes on to `next`: inside its domain (3D), or in
  // view when the record asks for the view limit (2D).
  bool SequenceGoesOn(const ExmpRec& r, LdPoint3 next);
  // The pieces of AnimateParameter (TPlotWinAnimate.cpp).
  struct ParameterRun;
  long double& ParamValue(int slot) { return Interp().VariableSlot(slot).re; }
  // The moving parameters and their steps; false when none moves.
  bool PlanParameterRun(ParameterRun& run);
  void PlayParameterRun(ParameterRun& run);
  void AdvanceParameters(ParameterRun& run);
  // In time mode '@' follows the clock at each tick.
  void FollowClock(ParameterRun& run);
  // One frame into memory; true when the drawing was stopped.
  bool DrawParameterFrame(int index, platform::Dc& memory);
  // Space, R, L and P while the run plays; false when the run ends.
  bool AnswerAnimationKey(ParameterRun& run, int key, platform::Dc& memory);
  void ShowFrame(platform::Dc& memory);
};
