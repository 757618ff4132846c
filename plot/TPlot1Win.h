// The inventory level of plot windows, the base of every concrete 2D and 3D
// window: appending examples, the inventory listing and the default-values
// toggle. What only some windows do for the inventory comes in through the
// small interfaces they hand in (PlaneExampleEdits, SpaceExampleEdits,
// MappedImages).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plot/EquationLock.h"
#include "plot/PlotTableHost.h"
#include "plot/TPlot0Win.h"

class MappedImages;
class PlaneExampleEdits;
class SpaceExampleEdits;
class TSlideDlg;
class TTableWin;

inline constexpr int kCmInventory = 762;
inline constexpr int kCmDefaultValues = 49;
// The parameters' commands: the sliders of '@' (600) and A..W (601..623),
// the combined slider (624) and the ones around them.
inline constexpr int kCmParameterFirst = 600;
inline constexpr int kCmParameterLast = 623;
inline constexpr int kCmParameters = 624;
inline constexpr int kCmEvaluateParameters = 831;
inline constexpr int kCmSliderUnits = 1169;
inline constexpr int kCmShowPoints = 820;
inline constexpr int kCmShowEquations = 821;
inline constexpr int kCmShowInventory = 504;
inline constexpr int kCmClearDrawing = 52;
inline constexpr int kCmTables = 757;

class TFnListDlg;

class TPlot1Win : public TPlot0Win {
  KV_DECLARE_COMMANDS(TPlot1Win, TPlot0Win);

 public:
  static constexpr int kSliderCount = 27;
  static constexpr std::size_t kInventoryTextLimit = 64000;

  TPlot1Win(platform::Window* parent, const std::string& title);
  ~TPlot1Win() override;

  // Appends an example of `kind` with the domain (low, high) and the given
  // formula texts (an empty text keeps the kind's default). False, nothing
  // appended, when every slot is in use.
  bool AddItem(std::uint16_t kind, long double low, long double high, const std::string& s1 = {},
               const std::string& s2 = {}, const std::string& s3 = {}, const std::string& s4 = {},
               const std::string& s5 = {});
  // The road of an equation command: the room test, a new example with
  // these defaults, the equation dialog; OK compiles, labels and repaints
  // it, cancel drops it again. True when the example was added.
  bool NewEquation(std::uint16_t kind, long double low, long double high, const std::string& s1 = {},
                   const std::string& s2 = {}, const std::string& s3 = {}, const std::string& s4 = {},
                   const std::string& s5 = {});
  // Its first steps: the room test and the new example (the last slot is
  // kept for derived examples); the index, or -1 after the message.
  std::int16_t AppendNewEquation(std::uint16_t kind, long double low, long double high, const std::string& s1 = {},
                                 const std::string& s2 = {}, const std::string& s3 = {}, const std::string& s4 = {},
                                 const std::string& s5 = {});
  // The equation dialog on the new last example i: true on OK; otherwise
  // the example is dropped again. The inventory dialog waits meanwhile.
  bool RunEquationDialog(std::int16_t i);
  // Blocks (done false) or frees (done true) the inventory dialog around
  // the equation dialog of a new example, and notes that one is open.
  void MarkEquationEdit(bool done);
  // A modeless dialog takes the equation lock until it gives it back
  // (MarkEquationEdit(true)); a dialog closed before that (a document load,
  // its kinds gone) gives it back as it closes.
  void TakeEquationLock(const void* holder);
  void ReleaseEquationLockOf(const void* holder);
  // An equation dialog of this window is open.
  bool EditingEquation() const { return equationLock_.Held(); }
  void SetEditingEquation(bool on) {
    if (on)
      equationLock_.Hold();
    else
      equationLock_.Release();
  }
  // The descriptions of the listed examples, one a line.
  std::string InventoryText();

  // Draws example i by its kind; non-zero when the user interrupted.
  virtual std::uint16_t DrawExample(platform::Dc& /*dc*/, std::int16_t /*i*/) { return 0; }
  virtual void CloseToolDialogs() {}
  // Draws example n (below 0: everything) at once into the back buffer and
  // onto the screen, without a full repaint; the mapped images follow.
  std::uint16_t AnimateFrame(std::int16_t n);
  // The refresh after examples were removed: tool dialogs, menu checks,
  // the picture and the used-symbol table; the mapped images follow.
  void RemoveItemSymbols();
  // Full redraw after an example was shown or hidden.
  void ShowFlagsChanged();
  // Puts every open slider's thumb where its parameter now lies.
  virtual void RefreshSliders();
  // Shows every caption when the first is hidden, else hides them all.
  void ToggleCaptions();

  // The edits of examples only the 2D curve window has, handed in by it;
  // null for none. They must outlive their use here.
  void SetPlaneExampleEdits(PlaneExampleEdits* edits) { planeEdits_ = edits; }
  PlaneExampleEdits* PlaneEdits() const { return planeEdits_; }
  // The same for the 3D window's examples.
  void SetSpaceExampleEdits(SpaceExampleEdits* edits) { spaceEdits_ = edits; }
  SpaceExampleEdits* SpaceEdits() const { return spaceEdits_; }
  // The window showing this one's examples under its mapping hands this
  // in; null for none. It must outlive its use here.
  void SetMappedImages(MappedImages* images) { mappedImages_ = images; }
  MappedImages* Mapped() const { return mappedImages_; }

  // ---- inventory operations (TPlot1WinItems.cpp). Every swap and removal
  // goes through ApplyItemMap, so parents, captions, anchors, shadings and
  // the mapping example follow their records.
  // Swaps examples a and b; false, nothing changed, when an example would
  // then come before one it is derived from.
  bool MoveItem(std::int16_t a, std::int16_t b);
  // A copy of example i through its dialog (the caller tested HasRoom);
  // false, the copy gone again, when the dialog changed nothing.
  bool DuplicateItem(std::int16_t i);
  // A copy of example i with the selected parameter frozen at its value.
  bool FreezeParameterCopy(std::int16_t i);
  bool FreezeParameterCopy(std::int16_t i, std::int16_t letter);
  // The trees of a frozen copy again from its parent.
  void ReplaceInDerived(std::int16_t i);
  // Deletes the listed examples and every example derived from them.
  void DeleteItems(const std::vector<std::int16_t>& indices);
  // Runs the equation dialog on example i; true when something changed.
  bool EditItem(std::int16_t i, bool isNew);
  // The family dialog on example i; true on OK.
  bool CmFamily(std::int16_t i);
  // ---- the window's one table of values (TPlot1WinTable.cpp), made on
  // first use and kept: example i from its first start point, or from
  // start point `startPoint` of its list.
  void OpenTable(std::int16_t i);
  void OpenIvpTable(std::int16_t i, int startPoint);
  // The same for a start point of example i's list given by address (none
  // of the list: the table has no start point).
  void OpenIvpTable(std::int16_t i, const DefRec* start);
  TTableWin* TableWindow() const { return tableWin_.Get(); }
  // Builds the shown table again after the document changed under it.
  void RefreshTable();
  // What the table and data windows see of this window.
  PlotTableHost& TableHost() { return tableHost_; }
  // Example i's first two (three in 3D) trees at the current variables.
  bool EvalPointOfExample(std::int16_t i, LdPoint3& p);
  // The letter slot (1..23) a copy freezes: the combined slider's while it
  // shows and EvaluateParameters is on; 0 none.
  std::int16_t SelectedParameter();
  // ---- examples this level derives itself (TPlot1WinDerived.cpp)
  // The two end points of segment i when its end-point byte is set.
  void RebuildItem(std::int16_t i);
  // The trees of end point i from its segment's formulas; false (trees
  // empty) when they do not compile.
  bool RecompileItem(std::int16_t i);
  // The gradient field of example i as a new initial-value problem.
  void AddDerivativeField(std::int16_t i);
  // Derivation code of a copy whose trees DeriveCopy derives again from its
  // parent (the gradient field of an example).
  static constexpr std::uint16_t kCodeDerivedCopy = 71;
  bool DeriveCopy(std::int16_t i);
  // Every record derived from record i, directly or through a chain (i < 0:
  // every derived record), brought up to date in index order by
  // recompute(j), then its caption and the window's parameter use.
  void RecomputeDerivedRecords(std::int16_t i, const std::function<void(std::int16_t)>& recompute);
  // Points from the clipboard's numbers or from formulas in an integer
  // letter, each a copy of `model`: 0, 2 (no text), 4 (inventory full) or
  // a compile error code.
  std::uint16_t PasteClipboardPoints(const ExmpRec& model);
  std::uint16_t BuildPointListFormula(const ExmpRec& model);
  void AddPointItem(const ExmpRec& model);
  static constexpr int kPointPenWidth = 2;

  // True when no node reached through first and second children has code
  // 191 (an empty tree counts as free).
  static bool TreeFreeOfArg2(const ExprNode* tree);
  // Whether example i's formulas use the parameter of letter slot `letter`.
  bool ExampleUsesLetter(std::int16_t i, std::int16_t letter) const;

  // ---- the inventory dialog (TFnListDlg), made on first use and kept
  // How the inventory shows: its dialog, or its descriptions in the text
  // window ("Inv&entario ...").
  enum class InventoryView { Dialog, Text };
  // Every road that shows the inventory: asks the password of a locked
  // inventory first, and shows nothing when it is refused.
  void ShowInventoryAs(InventoryView view);
  // "Inventario ...": the dialog, past the lock.
  void ShowInventory() { ShowInventoryAs(InventoryView::Dialog); }
  void ShowInventoryDialog();
  TFnListDlg* InventoryDialog() const { return inventoryDialog_.get(); }
  // Refills the dialog after an inventory change (nothing when it is not
  // open); the parametric-surface note follows the inventory either way.
  void RefreshInventoryDialog(std::int16_t select);
  // Notes in the 3D view whether a shown parametric surface (303, 306, 307,
  // 316) is in the inventory: the sight tests then start farther out.
  void NoteParametricSurfaces();

  void UpdateMenuChecks(bool redraw) override;
  void SetCaption(bool busy, std::string_view extra = {}) override;
  void RemapItemReferences(const ItemMap& map) override;

  // "&Valores predeterminados": new windows start from the defaults rather
  // than the settings file.
  bool DefaultValues() const { return defaultValues_; }

  // ---- parameters and sliders (TPlot1WinParams.cpp)
  // Opens the slider of parameter `index` (0 '@', 1..23 A..W, 24 the combined
  // one). The combined slider and the single letters' are never shown together.
  void OpenSlider(int index);
  // One slider dialog per parameter (24: the combined one), made on first use
  // and kept, hidden when closed, until the window goes.
  TSlideDlg* SliderDialog(int index) const {
    return index >= 0 && index < kSliderCount ? sliderDialogs_[static_cast<std::size_t>(index)].get() : nullptr;
  }
  // Whether duplicating an example freezes the combined slider's letter.
  bool EvaluateParameters() const { return evaluateParameters_; }

 protected:
  void SetupWindow() override;
  void Destroy() override;

  void CmInventory();
  // The descriptions in the text window, named after the document.
  void ShowInventoryText();
  void CmDefaultValues();
  void CmParameter(int id);
  void CmParameters();
  void CmEvaluateParameters();
  void CmSliderUnits();
  void CmShowPoints();
  void CmShowEquations();
  void CeShowInventory(platform::CommandEnabler& ce);
  void CmClearDrawing();
  void CeClearDrawing(platform::CommandEnabler& ce);
  void CmTables() { OpenTable(0); }
  void CeTables(platform::CommandEnabler& ce);

 private:
  bool defaultValues_ = true;
  bool evaluateParameters_ = false;
  EquationLock equationLock_;
  std::array<std::unique_ptr<TSlideDlg>, kSliderCount> sliderDialogs_;
  // The table follows its example when examples move or go.
  void RemapTable(const ItemMap& map);

  std::unique_ptr<TFnListDlg> inventoryDialog_;
  PlaneExampleEdits* planeEdits_ = nullptr;
  SpaceExampleEdits* spaceEdits_ = nullptr;
  MappedImages* mappedImages_ = nullptr;
  PlotTableHost tableHost_{*this};
  platform::WindowRef<TTableWin> tableWin_;
};
