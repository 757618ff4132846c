// The first plot-window level that knows plotted examples: the inventory of
// example records with their names and marks, compiling an example's formulas
// into its trees, the table of symbols the examples use, the evaluated-text
// store of live notes, the example descriptions and the paint cycle through
// the two back buffers. The virtual operations below are the hooks the
// concrete 2D and 3D windows fill in; every caller goes through them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "canvas/GridSpec.h"
#include "canvas/TextDlgRec.h"
#include "math/ExmpRec.h"
#include "math/Geometry.h"
#include "plot/TFuncWin.h"
#include "shell/TDlg.h"

class TPlotWin : public TFuncWin {
 public:
  // ---- inventory limits
  static constexpr std::int16_t kInitialLastSlot = 35;   // 36 records after construction
  static constexpr std::int32_t kMaxInventorySize = 32001;  // 32002 is the first size refused
  static constexpr std::size_t kNameLength = 20;         // 21-byte names
  static constexpr int kSymbolCount = 256;
  static constexpr int kLetterBase = 64;                 // table index of '@'; 'A' is 65
  static constexpr int kEvalStoreSize = 51;
  static constexpr std::int16_t kEvalStoreBase = 1000;   // store ids 1000..1050
  static constexpr std::size_t kDescriptionLength = 255;
  static constexpr int kDialogPositionCount = 70;

  TPlotWin(platform::Window* parent, const std::string& title);
  ~TPlotWin() override;

  // ---- operations the derived windows fill in
  virtual void RefreshToolDialogs(bool flag) {}
  // Whether example i is listed by the inventory command.
  virtual bool IsDerived(std::int16_t i) { return true; }
  // Draws the whole picture; non-zero when the user interrupted.
  virtual std::uint16_t DrawAll(platform::Dc& dc) { return 0; }
  // The paint cycle proper: redraws the stale layers and copies the
  // composite to the device.
  virtual void BlitBackBuffer(platform::Dc& dc);
  virtual void PaintBuffered(platform::Dc& dc) {}
  // Occlusion tests of the 3D windows: whether example i hides point p.
  virtual bool IsHiddenByCylindrical(std::int16_t i, LdPoint3 p) { return false; }
  virtual bool IsHiddenByImplicit(std::int16_t i, LdPoint3 p) { return false; }
  virtual bool IsHiddenByParametric(std::int16_t i, LdPoint3 p) { return false; }
  virtual bool IsHiddenByPlane(std::int16_t i, LdPoint3 p) { return false; }
  virtual bool IsHiddenByExplicit(std::int16_t i, LdPoint3 p) { return false; }
  // Trace hooks of linked windows.
  virtual void LinkedPointHook() {}
  virtual std::uint16_t AnimateTraceLinked() { return 0; }
  virtual void RepaintLinked() {}
  virtual void RefreshIvpDialogs() {}
  // Recomputes the examples derived from example i (-1: all).
  virtual void RecomputeDependents(std::int16_t i) {}
  virtual void RecomputeRecord() {}
  // Draws the overlays; non-zero when the user interrupted.
  virtual std::uint16_t DrawOverlays(platform::Dc& dc) { return 0; }
  // Marker hooks of the mapping windows.
  virtual void BeforeKindRepaint(std::int16_t kind) {}
  virtual void AfterKindRepaint(std::int16_t kind) {}
  virtual void SyncMarkers() {}
  // Draws example i's own picture before its traces; non-zero to stop.
  virtual std::uint16_t DrawPointRecord(platform::Dc& dc, std::int16_t i) { return 0; }
  virtual void Rescale() {}
  virtual void PointAdded() {}
  // Redraws at once after the parameter of letter number k (0 '@', 1..26
  // 'A'..'Z') changed, when a compiled formula uses it.
  virtual void RedrawTraces(int letter);
  // Runs after RedrawTraces drew; the implicit-curve level follows up.
  virtual void RedrawTracesFollowUp() {}
  virtual std::uint16_t DrawFromStart(platform::Dc& dc, std::int16_t i) { return 0; }
  // New capacity lastIndex + 1; with keep the examples move over. False,
  // inventory unchanged, for an impossible size.
  virtual bool ResizeInventory(std::int16_t lastIndex, bool keep);
  virtual void RecomputeAll() {}
  virtual void AddMarker() {}
  virtual void ClearFreehandAndRedraw() {}

  bool CanMakeEmf() override { return true; }
  // Repaint requests: 0 to 2 redraw the picture, 3 only the overlays.
  void EvRepaint(int code) override;
  void RecallDialogEntries(TextDlgRec& entries, std::int16_t memoIndex) override;
  std::int16_t StoreDialogEntries(TextDlgRec& entries, std::int16_t& memoIndex, bool check) override;

  // ---- the inventory
  // Number of examples in use.
  int ExampleCount() const { return LastUsed + 1; }
  bool IsValidIndex(int i) const { return i >= 0 && i <= LastUsed; }
  ExmpRec& Example(int i) { return Examples[static_cast<std::size_t>(i)]; }
  const ExmpRec& Example(int i) const { return Examples[static_cast<std::size_t>(i)]; }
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
  // Line height of the caption font.
  void MeasureCharSize();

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
  void RecomputeUsedSymbols();
  void MarkDefRecSymbols();
  bool UsesLetter(int letter) const;
  // The text with each '~'-delimited expression piece replaced by its value
  // ("?" when it cannot be had); the symbols of the pieces are marked.
  std::string EvaluateTextPieces(const std::string& text, bool startInExpression, int decimals);
  // The text an evaluated-text note of store id `memoIndex` shows.
  std::string EvaluatedNoteText(std::int16_t memoIndex);
  // Forgets the evaluated-text entries.
  void ClearEvalTextStore();
  // Store ids of the evaluated-text notes, in list order; the note level
  // supplies them (empty until notes exist).
  virtual std::vector<std::int16_t> EvaluatedNoteIds() const { return {}; }

  // ---- descriptions (TPlotWinDescribe.cpp)
  void MakeDescription(std::int16_t i);
  void DescribeOperation(std::int16_t i, std::string& out);
  void DescribeExample(std::int16_t i, std::string& out);
  void AppendFamilyText(std::int16_t i, std::string& text) const;
  void AppendRangeText(std::int16_t i, std::string& text) const;
  static void AppendNumberPair(std::string& text, long double a, long double b, std::string_view open,
                               std::string_view middle, std::string_view close);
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
  void Repaint(int code);
  // The document counts as changed once it holds an example, or when the
  // notebook has unsaved edits.
  bool IsModified() override;
  // "(x, y)" in the window's number format; "x + yi" in complex mode. No
  // opening character for open = 0; "x y" for close = 0.
  std::string FormatCoordinates(long double x, long double y, char open, char close) const;
  // The segment a-b with an arrowhead at b, in the pen (colour index,
  // width, style).
  void DrawArrow(platform::Dc& dc, LdPoint2 a, LdPoint2 b, const GridSpec& pen);
  // Shows the world coordinates under the mouse while the left button is held.
  void DragCoordinateLabel(platform::Point start);
  // How often DrawAll drew into the base bitmap.
  int BaseRedrawCount = 0;
  bool FastRedraw = false;
  bool ToolDialogsPending = false;
  bool ScaledOutput = false;
  bool BackgroundFirst = false;

  // ---- state: the inventory
  std::int16_t LastUsed = -1;
  std::int16_t LastSlot = kInitialLastSlot;
  std::vector<ExmpRec> Examples;
  std::vector<std::string> Names;
  std::vector<std::uint8_t> ItemFlags;
  std::vector<ExprPtr> RayTrees;
  bool OwnsInventory = true;
  std::uint16_t Dimension = 2;
  std::int16_t CurrentLine = 0;
  std::int16_t DefaultPenWidth = 1;
  std::int16_t NewExampleOption = 50;
  std::int32_t LineHeight = 16;
  bool NoDerivatives = false;
  std::array<std::uint8_t, kSymbolCount> UsedSymbolTable{};
  std::array<TextDlgRec, kEvalStoreSize> EvalTextStore{};
  std::int16_t LastStoreIndex = -1;
  // The active mapping example (-1 none) and whether it is applied.
  std::int16_t MappingIndex = -1;
  bool MappingOn = false;

  // ---- state: defaults the neighbouring layers use
  long double TraceStep = 0.1L;
  long double ZeroVectorPixels = 0.1L;
  long double ClosedCurvePixels = 0.7L;
  long double FarPixels = 5.0L;
  long double AnimationSpeed = 1.0L;
  bool Stroboscope = false;
  bool AbruptAngleStop = true;
  bool SecondIntegrator = true;
  long double StroboInterval = 2.0L * 3.14159265358979323846264338327950288L;
  long double ViewAngle3 = 3.14159265358979323846264338327950288L / 30.0L;
  std::int32_t Planarity = 100;
  std::int32_t DivisionCount3 = 12;
  long double DivisionStep3 = 1.0L / 12.0L;
  LdPoint3 EyePoint{60.0L, 80.0L, 60.0L};
  LdPoint3 EyePointSaved{60.0L, 80.0L, 60.0L};
  LdPoint3 ScaleTriple{2.0L, 2.0L, 2.0L};
  LdPoint3 ScaleTripleSaved{2.0L, 2.0L, 2.0L};
  LdPoint3 UnitTriple{1.0L, 1.0L, 1.0L};
  LdPoint3 UnitTripleSaved{1.0L, 1.0L, 1.0L};
  std::array<LdPoint2, 7> ToolRanges{{{0, 5}, {0, 5}, {0, 5}, {0, 5}, {-5, 5}, {0, 1},
                                      {0, 2.0L * 3.14159265358979323846264338327950288L}}};
  // Remembered screen position of each kind's equation dialog, (-1, -1) none.
  std::array<DlgPosition, kDialogPositionCount> DialogPositions{};
  // Index into DialogPositions of a kind.
  static int KindIndex(std::uint16_t kind);

  // The plot documents' writer comes with the document chain.
  bool HasDocumentWriter() const override { return false; }

  // ---- the export path buffer (TPlotWinExportPath.cpp)
  // While an EPS or SVG export runs, traced curves collect their points
  // here and are written as a few long paths instead of many segments.
  // Without such an export every operation does nothing and succeeds.
  static constexpr std::int32_t kExportPathCapacity = 2000;  // plus one entry
  // Room for n + 1 entries, empty.
  void BeginExportPath(std::int32_t n);
  // False only when the buffer is full.
  bool NextExportPoint(LdPoint2 world, platform::Point pixel);
  // The last stored entry separates two paths (it is not written itself).
  void MarkExportBreak();
  // WriteExportPath with the pen code of a colour index and the width.
  void FlushExportPathColored(std::int16_t colourIndex, std::int16_t width);
  // Writes the stored entries as paths split at the breaks (the last entry
  // is not written) and empties the buffer.
  void WriteExportPath(std::int32_t penCode, std::int32_t width);
  // The tracers' entry: stores the point twice; a full buffer is written
  // and starts again from its last two entries, so the curve has no gap.
  void AddExportPoint(LdPoint2 world, std::int32_t penCode, std::int32_t width);
  // Entries stored.
  std::int32_t ExportPathCount() const { return exportPath_.current + 1; }

 protected:
  void SetupWindow() override;
  void Destroy() override;

 private:
  struct ExportPath {
    std::vector<LdPoint2> world;
    std::vector<platform::Point> pixels;
    std::vector<std::uint8_t> breaks;
    std::int32_t last = -1;
    std::int32_t current = -1;
  };
  bool ExportPathActive() const;

  ExportPath exportPath_;

  ExprPtr CurvatureNumerator(const ExmpRec& r);
  // Marks the letter words of example i's kind.
  void MarkKindLetters(const ExmpRec& r);
  void MarkDefRecTrees(const ExmpRec& r);
};
