// The document level of plot windows: the document file (its writer and its
// reader), the inventory dialog, the modeless tool dialogs (at most one of
// each per window), the time windows linked to the window and the data
// window, and the hooks through which the concrete 2D and 3D windows plug
// their initial-value, line-integral and loading behaviour in; what only one
// of them keeps in a document, or takes from another window, comes through
// the small interfaces it hands in.
//
// Tool dialogs are owned here and made on first use by MakeToolDialog; the
// dialogs themselves live with their tools. Time windows are children made by
// MakeTimeWindow and live as long as the window.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "math/KindTable.h"
#include "plot/LinkedTraceListener.h"
#include "plot/TPlot1Win.h"
#include "shell/TDlg.h"
#include "tools/DocumentPieces.h"
#include "tools/LevelBlocks.h"
#include "tools/PlotDocument.h"
#include "tools/SurfaceSink.h"

// Commands of the document level.
inline constexpr int kCmPointList = 507;
inline constexpr int kCmManyPoints = 508;
inline constexpr int kCmArcLength = 723;
inline constexpr int kCmCombination = 750;
inline constexpr int kCmIvp10 = 780;
inline constexpr int kCmIvp11 = 781;
inline constexpr int kCmIvp12 = 782;
inline constexpr int kCmLineIntegral = 832;
inline constexpr int kCmExamine = 866;
inline constexpr int kCmDistance = 875;
inline constexpr int kCmPenWidth = 883;
inline constexpr int kCmTimeWindowFirst = 630;  // x(t), y(t), xy(t) or z(t), xyz(t)
inline constexpr int kCmTimeWindowLast = 633;
inline constexpr int kCmTraceTrajectory = 882;

// Record kinds a tool works on, as a window hands them to a tool dialog: at
// most seven, the list ends with -1.
using KindList = std::vector<std::int16_t>;

// The modeless dialogs a plot window owns, one slot each.
enum class ToolDialogSlot : int {
  PointList,        // "PTLIST"
  ManyPoints,       // "MANYPTS"
  Combination,      // "COMBOS"
  Distance,         // "DIST"
  Inequalities,     // the centroid dialog
  ArcLength,        // "ARCLEN"
  Ivp10,            // "IVP10", dy/dt trajectories
  Ivp12,            // "IVP12", sequences
  TraceTrajectory,  // "TRACETRAJ" (the trajectory level below)
  Ivp11,            // "IVP11", dy/dx solutions (2D windows)
  Count
};

class TDataWin;

class TPlot11Win : public TPlot1Win, public LinkedTraceListener {
  KV_DECLARE_COMMANDS(TPlot11Win, TPlot1Win);

 public:
  static constexpr int kTimeWindowCount = 4;
  static constexpr std::size_t kInventoryTemplateLength = 20;
  // Link mask bits (settings word 53): time windows 1, 2, 4, 8; the
  // initial-value dialogs 16 (dy/dt), 32 (dy/dx), 64 (sequences).
  static constexpr int kLinkIvp10 = 16;
  static constexpr int kLinkIvp11 = 32;
  static constexpr int kLinkIvp12 = 64;
  static constexpr int kSupportedVersion = 25;

  TPlot11Win(platform::Window* parent, const std::string& title);
  ~TPlot11Win() override;

  // ---- hooks of the concrete windows (the base does nothing)
  // Once after a document was read, its examples compiled and the derived
  // ones recomputed.
  virtual void AfterLoad() {}
  virtual void OpenLineIntegral() {}
  virtual void OpenIvp10Dialog() {}
  virtual void OpenIvp12Dialog() {}
  // The window that takes surfaces from others (a dependent 3D window);
  // null when this one takes none.
  SurfaceSink* Surfaces() const { return surfaces_; }
  // Which linked windows are open (settings word 53), the dy/dx dialog's
  // bit with them when the window has that dialog.
  int LinkMask();
  // Makes the dialog of a slot (null when the window has none of it).
  virtual std::unique_ptr<TDlg> MakeToolDialog(ToolDialogSlot slot, const KindList& kinds);
  // The dialogs of the point tools: point list, many points, distance and
  // trajectory trace (TPlot11WinDerived.cpp); null for another slot.
  std::unique_ptr<TDlg> MakePointToolDialog(ToolDialogSlot slot, const KindList& kinds);
  // Makes time window `mode` as a child of this window (null: none).
  // Virtual as a test seam (tests stand in bare windows); no window
  // overrides it.
  virtual TPlot1Win* MakeTimeWindow(int mode);
  // Refills the inventory dialog's list (-1: all lines).
  void FillInventoryList(std::int16_t select) { RefreshInventoryDialog(select); }
  // Loads the document's background bitmap; false when it cannot be had.
  bool OpenBitmapFile(const std::string& path);
  // The name a document gives the held background bitmap: the file it came
  // from, or for a pasted one the document's name numbered ("plot1.bmp");
  // empty when the window holds none.
  std::string HeldBitmapName() const;

  // ---- the document (TPlot11WinDocument.cpp)
  // The whole file through the leading area and PlotDocument. Reading
  // replaces the window's document only once all of the file was read.
  std::uint16_t ReadDocument() override;
  bool WriteDocument() override;
  bool HasDocumentWriter() const override { return true; }
  // Frees the examples and every list of the document.
  void ClearDocument() override;
  // A new, empty document named "sinnombre.kv2" (".kv3" in a 3D window).
  void NewFile() override;
  // The window's document as its file stores it, and back.
  void CaptureDocument(plotdoc::PlotDocument& doc);
  void AdoptDocument(plotdoc::PlotDocument&& doc);
  // What follows adopting a document: compiling, the derived examples, the
  // view, the inventory dialog, the sliders, the notebook, linked windows.
  void BringUpToDate();

  // ---- the dialogs and linked windows
  // False (and "se está editando") while an equation dialog is open.
  bool CheckNotEditing();
  // A point example (kind 209, 309 in 3D) through the dialog "EQUA309":
  // mode 0 (x, y), 1 and 2 polar, 4 one complex number. True on OK.
  bool EnterPoint(int mode);
  void OpenTimeWindow(int mode);
  // ---- the data window (TPlot11WinData.cpp), made on first use and kept:
  // the points the tools found, per example.
  void OpenDataWindow();
  // Lists the points again when the data window exists.
  void RefreshDataWindow();
  TDataWin* DataWindow() const { return dataWin_.Get(); }
  void ReopenLinks(int mask);
  // Closes the tool dialogs whose kinds are gone; all of them with force.
  virtual void CloseToolDialogs(bool force);
  void CloseToolDialogs() override { CloseToolDialogs(false); }
  // The dialog of a slot: made on first use, then shown and raised.
  TDlg* OpenToolSlot(ToolDialogSlot slot, const KindList& kinds);
  TDlg* ToolDialog(ToolDialogSlot slot) const { return toolDialogs_[static_cast<std::size_t>(slot)].get(); }
  void CloseToolDialog(ToolDialogSlot slot);
  // A dialog the window owns: made on first use (null when it cannot be),
  // then shown and raised; and closed and freed.
  static TDlg* ShowOwnedDialog(std::unique_ptr<TDlg>& dialog, const std::function<std::unique_ptr<TDlg>()>& make);
  void CloseOwnedDialog(std::unique_ptr<TDlg>& dialog);
  TPlot1Win* TimeWindow(int mode) const;
  // The first colour-slot word of each time window, packed in the settings
  // files' linked-window code: x(t) times 1, y(t) times 100, then 10000 and
  // 1000000; a missing window counts 0.
  std::int32_t PackedLinkedColours() const;
  // The first example whose kind's row passes `test`, -1 when none.
  template <typename Test>
  std::int16_t FirstItemWhere(Test test) const {
    for (int i = 0; i <= Inventory().LastUsed(); ++i)
      if (test(kind::KindRowOf(Example(i).kind))) return static_cast<std::int16_t>(i);
    return -1;
  }
  // How many examples' kinds have rows that pass `test`.
  template <typename Test>
  int CountItemsWhere(Test test) const {
    int n = 0;
    for (int i = 0; i <= Inventory().LastUsed(); ++i)
      if (test(kind::KindRowOf(Example(i).kind))) ++n;
    return n;
  }
  // Whether an example's kind answers one of `tools`, in a domain (None: any).
  bool HasItemAnswering(std::uint32_t tools, kind::Domain domain = kind::Domain::None) const {
    return FirstItemWhere([&](const kind::KindRow& r) {
             return kind::Answers(r, tools) && (domain == kind::Domain::None || r.domain == domain);
           }) >= 0;
  }
  // Whether a dialog exists and is not hidden.
  static bool IsShown(const TDlg* dialog) { return dialog != nullptr && dialog->IsVisible(); }

  // ---- records the trace and slice tools derive from a curve, a surface
  // or a trajectory (TPlot11WinDerived.cpp). Each adder appends the record
  // and computes it; a record that cannot be computed is dropped again.
  static constexpr std::uint16_t kCodeTaylor = 65;
  static constexpr std::uint16_t kCodeTangentLine = 76;
  static constexpr std::uint16_t kCodeTangentPlane = 77;
  static constexpr std::uint16_t kCodeTrajPoint = 78;
  static constexpr std::uint16_t kCodeTrajVector = 79;
  static constexpr std::uint16_t kCodeTrajLine = 80;
  static constexpr std::uint16_t kCodePointList = 99;
  static constexpr std::uint16_t kCodeMarkedPoint = 109;
  static constexpr int kMaxTaylorDegree = 9;
  // The Taylor polynomial of degree `degree` of explicit curve `parent` at
  // the value of text `a`; a parametric or polar curve gets its tangent line.
  // Only entered curves and their combinations can be approximated.
  void AddTaylorRecord(std::int16_t parent, int degree, const std::string& a);
  bool RecomputeTaylor(std::int16_t i);
  void AddTangentLineRecord(std::int16_t parent, const std::string& a);
  bool RecomputeTangentLine(std::int16_t i);
  // The tangent plane of surface `parent` at (k, m), or at the values of
  // parameter slots slot1 and slot2 when they are above 0.
  void AddTangentPlaneRecord(std::int16_t parent, long double k, long double m, std::int16_t slot1, std::int16_t slot2);
  // Record i again from its surface (false for a record that is no plane).
  bool RecomputeTangentPlane(std::int16_t i);
  void AddMarkedPointRecord(std::int16_t parent, const std::string& a);
  bool RecomputeMarkedPoint(std::int16_t i);
  // The point, velocity vector (code 79) or tangent line (code 80) of
  // trajectory `parent` from start record `start` at time t.
  void AddTrajPointRecord(std::int16_t parent, const DefRec& start, long double t);
  bool RecomputeTrajPoint(std::int16_t i);
  void AddTrajVectorRecord(std::int16_t parent, const DefRec& start, long double t, long double length,
                           long double speed, std::uint16_t code);
  bool RecomputeTrajVector(std::int16_t i);
  // The start record's coordinates (or formulas), the parent and the times
  // into record r.
  void CopyTraceFields(const DefRec& start, ExmpRec& r, std::int16_t parent, long double t) const;
  // The point list of record i: its numbers from its list text, the
  // parent's domain and trees (false for a record that is no point list).
  bool DrawPointList(std::int16_t i);
  // Set while a trace dialog adds a marked point.
  bool PointAddedFlag() const { return pointAdded_; }
  void SetPointAddedFlag(bool on) { pointAdded_ = on; }
  // "ancho vectores" / "tangente espesa", shared by the trace dialogs.
  bool ThickVectors() const { return thickVectors_; }
  void SetThickVectors(bool on) { thickVectors_ = on; }

  // ---- overrides of the lower levels
  // A document records which of its dialogs and linked windows show: one
  // shown or closed since the document was read or written (any way, Esc
  // included) is a change to save, as "Guardar" and closing the window see.
  bool IsModified() override;
  bool CanCloseDocument() override;
  void ClearModified() override;
  void SetModified() override;
  void SetupView() override;
  bool ResizeInventory(std::int16_t lastIndex, bool keep) override;
  // The window follows its own traces: the open time windows draw again,
  // the data window shows new points.
  void RepaintLinked() override;
  void PointAdded() override { RefreshDataWindow(); }
  // A font change (7) refills the inventory dialog's lines.
  void Repaint(int code) override;
  void RemapItemReferences(const ItemMap& map) override;
  // Every new step of a traced trajectory goes to the open time windows.
  void TraceStepHook(long double t0, long double t1, LdPoint3 p0, LdPoint3 p1, const ShortTriple& pen) override;

  // ---- state
  // The current records of the kinds x10, x11 and x12 (-1 none), by family.
  const std::array<std::int16_t, 3>& CurrentIvpRecord() const { return currentIvpRecord_; }
  void SetCurrentIvpRecord(std::size_t family, std::int16_t i) { currentIvpRecord_[family] = i; }
  void SetCurrentIvpRecord(const std::array<std::int16_t, 3>& records) { currentIvpRecord_ = records; }
  // The mapping windows' settings the document keeps: whether the range
  // follows the domain's view, and the range's centre and half-width.
  std::int16_t MappingSetting() const { return mappingSetting_; }
  void SetMappingSetting(std::int16_t v) { mappingSetting_ = v; }
  const std::array<long double, 3>& MappingValues() const { return mappingValues_; }
  void SetMappingValues(std::size_t k, long double v) { mappingValues_[k] = v; }
  void SetMappingValues(const std::array<long double, 3>& v) { mappingValues_ = v; }
  std::int16_t LevelSetting1() const { return levelSetting1_; }
  void SetLevelSetting1(std::int16_t v) { levelSetting1_ = v; }
  std::int16_t LevelSetting2() const { return levelSetting2_; }
  void SetLevelSetting2(std::int16_t v) { levelSetting2_ = v; }
  // Set while a document's records are brought up to date.
  bool Loading() const { return loading_; }
  void SetLoading(bool on) { loading_ = on; }
  // Steps of a dy/dx solution from a new start point (documents keep it).
  static constexpr std::int32_t kDefaultIvpSteps = 20;
  std::int32_t IvpSteps() const { return ivpSteps_; }
  void SetIvpSteps(std::int32_t v) { ivpSteps_ = v; }
  // The three blocks as last read or made (the fields of this window are
  // written over them when saving).
  const std::array<std::int16_t, plotdoc::kSettingsWords>& CarriedSettings() const { return carriedSettings_; }
  void SetCarriedSettings(std::size_t k, std::int16_t v) { carriedSettings_[k] = v; }
  void SetCarriedSettings(const std::array<std::int16_t, plotdoc::kSettingsWords>& v) { carriedSettings_ = v; }
  const std::array<std::uint8_t, plotdoc::kFlagBytes>& CarriedFlags() const { return carriedFlags_; }
  void SetCarriedFlags(std::size_t k, std::uint8_t v) { carriedFlags_[k] = v; }
  void SetCarriedFlags(const std::array<std::uint8_t, plotdoc::kFlagBytes>& v) { carriedFlags_ = v; }
  const std::array<long double, plotdoc::kNumberSlots>& CarriedNumbers() const { return carriedNumbers_; }
  void SetCarriedNumbers(std::size_t k, long double v) { carriedNumbers_[k] = v; }
  void SetCarriedNumbers(const std::array<long double, plotdoc::kNumberSlots>& v) { carriedNumbers_ = v; }

 protected:
  void SetupWindow() override;
  void Destroy() override;

  void CmPointList();
  void CmManyPoints();
  void CmArcLength();
  void CmCombination();
  void CmIvp10() { OpenIvp10Dialog(); }
  void CmIvp11();
  void CmIvp12() { OpenIvp12Dialog(); }
  void CmLineIntegral() { OpenLineIntegral(); }
  void CmDistance();
  void CmTimeWindow(int id);
  void CmExamine() { OpenDataWindow(); }
  // Asks the pen width of new freehand paths.
  void CmFreehandPenWidth();
  void CeHasExamples(platform::CommandEnabler& ce);
  void CeCurveTools(platform::CommandEnabler& ce);
  void CeCombination(platform::CommandEnabler& ce);
  void CeLineIntegral(platform::CommandEnabler& ce);
  void CeDistance(platform::CommandEnabler& ce);

  // The three blocks: the window's fields over the carried values; older
  // versions' defaults; the reader's limits; and the fields from a document.
  void CaptureBlocks(plotdoc::PlotDocument& doc);
  // The window's state into the settings words, flag bytes and number slots.
  void CaptureSettings(std::array<std::int16_t, plotdoc::kSettingsWords>& s);
  void CaptureFlags(std::array<std::uint8_t, plotdoc::kFlagBytes>& f);
  void CaptureNumbers(std::array<long double, plotdoc::kNumberSlots>& n);
  void ConvertOlderBlocks(plotdoc::PlotDocument& doc);
  static void ClampBlocks(plotdoc::PlotDocument& doc);
  void AdoptBlocks(const plotdoc::PlotDocument& doc);
  // The half-widths of the view a document adopted kept its notes in.
  LdPoint2 StoredHalfWidths(const plotdoc::PlotDocument& doc);
  // The settings words and flag bytes that record which dialogs and linked
  // windows show (the inventory, sliders, notebook, time windows,
  // initial-value dialogs, the Riemann dialog).
  void CaptureShownDialogs(std::array<std::int16_t, plotdoc::kSettingsWords>& s,
                           std::array<std::uint8_t, plotdoc::kFlagBytes>& f);
  struct ShownDialogs {
    std::array<std::int16_t, plotdoc::kSettingsWords> settings{};
    std::array<std::uint8_t, plotdoc::kFlagBytes> flags{};
    bool operator==(const ShownDialogs&) const = default;
  };
  ShownDialogs DialogsShown();
  // True when a document read or written shows other dialogs than its file
  // records.
  bool DialogsChangedSinceFile();
  // The 3D view's share of the blocks.
  void CaptureView3(plotdoc::PlotDocument& doc) const;
  void AdoptView3(const plotdoc::PlotDocument& doc);
  // The blocks a window level above keeps itself, handed in by that level;
  // null for none. They must outlive their use here.
  void SetLevelBlocks(LevelBlocks* blocks) { levelBlocks_ = blocks; }
  // What the window keeps of its records apart and the Riemann dialog,
  // handed in by the window that keeps them; null for none. They must
  // outlive their use here.
  void SetDocumentPieces(DocumentPieces* pieces) { pieces_ = pieces; }
  // The window takes surfaces from others; null for none. It must outlive
  // its use here.
  void SetSurfaceSink(SurfaceSink* sink) { surfaces_ = sink; }

  // The kinds of the combination dialog in this window.
  KindList CombinationKinds() const;
  // The kinds of the window's initial-value dialog `slot` (KindRow::ivpSlot),
  // and the first example of one of them, -1 when none.
  KindList IvpKinds(int slot) const;
  std::int16_t FirstIvpItem(int slot) const;
  bool Is3D() const { return Space().Dimension() == 3; }

 private:
  // What the window held before a read document was adopted: its leading
  // area, its document as the writer writes it, the flags of its file state
  // and the bitmap it held.
  struct KeptDocument {
    LeadingArea area;
    std::vector<std::uint8_t> body;
    std::int32_t loadedVersion = 0;
    bool modified = false;
    std::unique_ptr<platform::Bitmap> bitmap;
    bool bitmapFromFile = false;
  };
  // Adopts a document read whole and brings it up to date; false (nothing
  // changed) when the inventory cannot hold it.
  bool TakeReadDocument(const LeadingArea& area, plotdoc::PlotDocument&& doc);
  KeptDocument KeepDocument();
  // Back to what KeepDocument kept, after a document failed half-way.
  void PutBackDocument(KeptDocument&& kept);

  std::array<std::unique_ptr<TDlg>, static_cast<std::size_t>(ToolDialogSlot::Count)> toolDialogs_;
  std::array<platform::WindowRef<TPlot1Win>, kTimeWindowCount> timeWindows_{};
  platform::WindowRef<TDataWin> dataWin_;
  LevelBlocks* levelBlocks_ = nullptr;
  DocumentPieces* pieces_ = nullptr;
  SurfaceSink* surfaces_ = nullptr;
  // The dialogs shown as the document was last read or written; none for a
  // document that has no file yet.
  std::optional<ShownDialogs> dialogsInFile_;
  bool pointAdded_ = false;
  bool thickVectors_ = false;
  std::string InventoryTemplate = "INVENT";
  std::array<std::int16_t, 3> currentIvpRecord_{-1, -1, -1};
  std::int16_t mappingSetting_ = 0;
  std::int16_t levelSetting1_ = 1;
  std::int16_t levelSetting2_ = 0;
  bool loading_ = false;
  std::uint8_t TraceDisplayOption = 0;
  std::array<long double, 3> mappingValues_{0.0L, 0.0L, 5.0L};
  std::int32_t ivpSteps_ = kDefaultIvpSteps;
  // Set by the reader: show the inventory once the document is up.
  bool ShowInventoryAfterLoading = false;
  std::array<std::int16_t, plotdoc::kSettingsWords> carriedSettings_;
  std::array<std::uint8_t, plotdoc::kFlagBytes> carriedFlags_;
  std::array<long double, plotdoc::kNumberSlots> carriedNumbers_;
  DlgPosition CombinationPosition;
  // The background bitmap a document named, empty when there is none.
  std::string BitmapFileName;
  DlgPosition ArcLengthPosition;
};
