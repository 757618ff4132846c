// The domain window of a mapping: it owns the document, the examples (the
// grid in records 0 and 1, the user's curves, series and points, and the
// mappings 401/402), the "&Map" menu, the choice of the xy or z plane, and
// the cursor mode whose image moves in the range window and whose right
// button reads out the Jacobian.
#pragma once

#include <optional>
#include <string>

#include "plot/MappedImages.h"
#include "plot/MarkerSync.h"
#include "plot2d/DomainSettings.h"
#include "plot2d/TMap2Win.h"

class TTextWin;

inline constexpr int kCmNewMapping = 1102;
inline constexpr int kCmMappingGrid = 758;
inline constexpr int kCmMappingTable = 873;
inline constexpr int kCmPlaneXY = 410;
inline constexpr int kCmPlaneZ = 411;

class TDom2Win : public TMap2Win, public MarkerSync, public MappedImages {
  KV_DECLARE_COMMANDS(TDom2Win, TMap2Win);

 public:
  static constexpr std::int16_t kGridMarker = -1;
  static constexpr int kRangeSizeDefault = DomainRangeSettings::kSizeDefault;
  // The first format version that stores the range view in the document.
  static constexpr std::int32_t kRangeViewVersion = 19;

  TDom2Win(platform::Window* parent, const std::string& documentPath);
  ~TDom2Win() override;

  TDom2Win* Domain() override { return this; }

  // ---- the document
  // A fresh document of the current plane: the grid, its view and captions.
  void NewFile() override;
  void BuildFileName();
  void MakeDefaultDomain();
  void SetDefaultGrid() { grid_ = MappingGrid{}; }
  // Records 0 and 1 from the grid (x = const lines, then y = const).
  void MakeGridRecords();
  // The grid as records 0 and 1 hold it.
  MappingGrid GridOfRecords() const;
  // Writes the grid into records 0 and 1 (ranges, counts, colours, shown).
  void SetGridRecords(const MappingGrid& g, bool showX, bool showY);
  bool SaveDocument() override;
  std::uint16_t OpenDocument() override;
  void AfterLoad() override;
  bool IsDerived(std::int16_t i) override;

  // ---- the changes the range window follows: the domain is its mapped
  // images. Whatever makes the domain's picture again (a curve added,
  // edited, hidden or deleted, by any road) makes the range's picture again.
  std::uint16_t DrawAll(platform::Dc& dc) override;
  void SelectMapping(std::int16_t i) override;
  void FrameDrawn(std::int16_t n) override;
  void ExamplesRemoved() override;
  void RepaintLinked() override;
  // The range window mirrors the domain's freehand paths: the domain is
  // their marker sync.
  void AddMarker(const FreehandPtRec& r) override;
  void SyncMarkers() override;
  void ClearMarkers() override;
  // The range window's freehand images rebuilt from the domain's paths.
  void CopyMarkersToRange();
  void RepaintRange();

  // ---- the readouts
  // The Jacobian of the active mapping at p; empty without one.
  std::string JacobianText(LdPoint2 p);
  void ShowJacobian(LdPoint2 p);
  // The table of the active mapping on the grid; empty (after "no hay
  // espacio") when it would not fit.
  std::optional<std::string> TableText();

  // ---- commands
  void CmNewMapping();
  void CmGrid();
  void CmTable();
  void CeTable(platform::CommandEnabler& ce);
  void CmPlaneXY();
  void CmPlaneZ();

  // The grid a new document starts with, as the settings file holds it.
  const MappingGrid& Grid() const { return grid_; }
  void SetGrid(const MappingGrid& g) { grid_ = g; }
  // The text windows of the Jacobian readout and of the mapping table.
  TTextWin* JacobianWindow() const { return jacobianWindow_.Get(); }
  TTextWin* TableWindow() const { return tableWindow_.Get(); }
  // The range settings the settings file holds (read at set-up), and the
  // labels of the range window's axes it gave.
  const DomainRangeSettings& RangeIni() const { return rangeIni_; }
  const std::string& RangeLabel(int axis) const { return rangeLabels_[axis]; }

  // The document holds the range window's view and settings too: a change
  // there is a change of the document.
  bool IsModified() override;
  bool CanCloseDocument() override;

 protected:
  void SetupWindow() override;
  void Destroy() override;
  void EvLButtonDown(platform::Point p) override;
  void EvRButtonDown(platform::Point p) override;

 private:
  void TrackCursor(platform::Point p);
  void CompileGridRecord(std::int16_t i);
  void PrivatizeGridLetters(std::int16_t i);
  void SelectFileData();
  void SetPlane(bool z);
  // The range window's settings into the spare fields of records 0 and 1,
  // and back.
  void StoreRangeSettings();
  void LoadRangeSettings();

  platform::FileDialogOptions ma2FileData_;
  platform::FileDialogOptions mazFileData_;
  MappingGrid grid_;
  platform::WindowRef<TTextWin> jacobianWindow_;
  platform::WindowRef<TTextWin> tableWindow_;
  std::string rangeLabels_[2];
  DomainRangeSettings rangeIni_;
};

// Links the two windows the launcher made for a mapping document of the
// xy (zPlane false) or z plane.
void PairMappingWindows(TDom2Win& domain, TRan2Win& range, bool zPlane);
