// The domain window of a mapping: it owns the document, the examples (the
// grid in records 0 and 1, the user's curves, series and points, and the
// mappings 401/402), the "&Map" menu, the choice of the xy or z plane, and
// the cursor mode whose image moves in the range window and whose right
// button reads out the Jacobian.
#pragma once

#include <optional>
#include <string>

#include "plot2d/TMap2Win.h"

class TTextWin;

inline constexpr int kCmNewMapping = 1102;
inline constexpr int kCmMappingGrid = 758;
inline constexpr int kCmMappingTable = 873;
inline constexpr int kCmPlaneXY = 410;
inline constexpr int kCmPlaneZ = 411;

// The grid as a new document and the settings file hold it.
struct MappingGrid {
  LdPoint2 min{-5.0L, -5.0L};
  LdPoint2 max{5.0L, 5.0L};
  std::int16_t divX = 10;
  std::int16_t divY = 10;
  static constexpr std::int16_t kMinCells = 1;
  static constexpr std::int16_t kMaxCells = 200;
  static bool CountOk(int n) { return n >= kMinCells && n <= kMaxCells; }
  // Counts in range and a box that is not reversed or empty.
  bool IsValid() const;
};

class TDom2Win : public TMap2Win {
  KV_DECLARE_COMMANDS(TDom2Win, TMap2Win);

 public:
  static constexpr std::int16_t kGridMarker = -1;
  static constexpr int kRangeSizeMin = 50;
  static constexpr int kRangeSizeMax = 800;
  static constexpr int kRangeSizeDefault = 300;
  // The first format version that stores the range view in the document.
  static constexpr std::int32_t kRangeViewVersion = 19;

  TDom2Win(platform::Window* parent, const std::string& documentPath);
  ~TDom2Win() override;

  TDom2Win* Domain() override { return this; }

  // ---- the document
  // A fresh document of the current plane: the grid, its view and captions.
  void NewFile();
  void BuildFileName();
  void MakeDefaultDomain();
  void SetDefaultGrid() { Grid = MappingGrid{}; }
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

  // ---- the changes the range window follows
  void SetCurrentItem(std::int16_t i) override;
  void RepaintLinked() override;
  std::uint16_t AnimateFrame(std::int16_t n) override;
  void RemoveItemSymbols() override;
  void AddMarker(const FreehandPtRec& r) override;
  void SyncMarkers() override;
  void ClearFreehandAndRedraw() override;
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

  // ---- state
  platform::FileDialogOptions Ma2FileData;
  platform::FileDialogOptions MazFileData;
  MappingGrid Grid;
  platform::WindowRef<TTextWin> JacobianWindow;
  platform::WindowRef<TTextWin> TableWindow;
  // Labels of the range window's axes as the settings file gave them.
  std::string RangeLabels[2];

  // The range settings the settings file holds (read at set-up).
  struct RangeSettings {
    std::int32_t background = 18;
    std::int32_t width = kRangeSizeDefault;
    std::int32_t height = kRangeSizeDefault;
  } RangeIni;

  // The settings block entries of "dom2.ini" (besides the 2D view's).
  static void WriteDomainSettings(SettingsBlock& block, const MappingGrid& g, const RangeSettings& r,
                                  const std::string& labels);
  // Reads them back: the grid falls back to the default when a count or
  // the box is out of range, each range size outside 50..800 to 300;
  // `labels` is the stored label text.
  static void ReadDomainSettings(const SettingsBlock& block, MappingGrid& g, RangeSettings& r, std::string& labels);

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
};

// Links the two windows the launcher made for a mapping document of the
// xy (zPlane false) or z plane.
void PairMappingWindows(TDom2Win& domain, TRan2Win& range, bool zPlane);
