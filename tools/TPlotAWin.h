// The first window level that exists only for 2D graphs: the identity of a
// 2D document (kind 841, menu and keys "PLOT2MENU", title, "kv2.ini", file
// filter), "Co&nectar puntos", the derivative of a curve (derivation code
// 68), the indefinite integral of f - g (code 73), the point records the
// search dialogs add, and the Riemann overlay and sums.
#pragma once

#include <cstdint>
#include <string>

#include "math/Integration.h"
#include "tools/TPlot111Win.h"

inline constexpr int kCmConnectPoints = 702;

// Strips the Riemann overlay draws for n subintervals in a plot area
// `plotWidth` pixels wide: n, or fewer so that each is 4 pixels wide.
std::int32_t RiemannOverlayStrips(std::int32_t n, std::int32_t plotWidth);
// The rule of the overlay: the first rule chosen in the mask (left when none).
int RiemannOverlayRule(std::uint16_t mask);

class TPlotAWin : public TPlot111Win {
  KV_DECLARE_COMMANDS(TPlotAWin, TPlot111Win);

 public:
  static constexpr std::int32_t kKindId = 841;
  static constexpr char kMenuName[] = "PLOT2MENU";
  static constexpr char kSettingsFile[] = "kv2.ini";
  static constexpr char kTitle[] = "kurvato2";
  static constexpr char kExtension[] = "kv2";
  static constexpr int kFilterString = 267;
  static constexpr std::uint16_t kCodeDerivative = 68;
  static constexpr std::uint16_t kCodeDifference = 73;
  // Results of AddDifferenceRecord.
  static constexpr std::uint16_t kAddFailed = 1;
  static constexpr std::uint16_t kNoRoom = 4;  // "no hay espacio"
  static constexpr int kRiemannColourSlot = 13;
  static constexpr int kRiemannVariable = VarTable::SlotX;
  // The Riemann overlay strips are at least this many pixels wide.
  static constexpr int kMinStripPixels = 4;
  // Decimals of the coordinates a marked point stores.
  static constexpr int kPointWidth = 15;
  static constexpr int kPointDecimals = 14;

  // The document path becomes the file name.
  TPlotAWin(platform::Window* parent, const std::string& documentPath);
  ~TPlotAWin() override;

  // Listed by the inventory: a 2D kind whose tool-listing word is not negative.
  bool IsDerived(std::int16_t i) override;
  void UpdateMenuChecks(bool redraw) override;

  // ---- derived records
  // Appends the derivative of record i (not of an implicit curve); a full
  // inventory gives "no hay espacio", a failed derivative leaves nothing.
  void DeriveRecord(std::int16_t i) override;
  bool RecomputeDerivative(std::int16_t i);
  // The indefinite integral (kind 206) of f - g, or of f when g is -1,
  // starting at the Riemann interval's a; parameter 1..23 (A..W) takes a as
  // its value and follows the start. 0, kAddFailed or kNoRoom.
  std::uint16_t AddDifferenceRecord(std::int16_t f, std::int16_t g, int parameter);
  bool RecomputeDifference(std::int16_t i);
  // A point record at (x, y) in the window's point marker; nothing (and "no
  // hay espacio") when the inventory is full.
  void AddMarkedPoint(long double x, long double y);

  // ---- Riemann sums
  // The six sums of f - g (f alone when g is -1) over the Riemann interval
  // into Integration.sums, with the stop prompt in the title meanwhile.
  IntegrationOutcome ShowRiemannSums(std::int16_t f, std::int16_t g);
  // Draws the strips of the first chosen rule between g (or the x axis)
  // and f; returns the last key polled.
  std::uint16_t RiemannOverlay(platform::Dc& dc, std::int16_t f, std::int16_t g);

  // ---- trajectories of dy/dx = F(x, y) (TPlotAWinTrajectory.cpp)
  using TPlotWin::DrawFromStart;
  // Draws the trajectory of record i from start record d (or lists its
  // points in `table`) with the window's key poll, singularity guard and
  // animation settings; returns the last key polled.
  std::uint16_t DrawFromStart(platform::Dc& dc, std::int16_t i, DefRec& d, std::string* table = nullptr);
  // A new start record of record i at p, drawn at once onto the picture.
  std::uint16_t DrawNewTrajectory(std::int16_t i, LdPoint2 p, long double step, long double count, std::int16_t method,
                                  const ShortTriple& pen);

  // Set: curves are plotted as single points instead of being joined.
  bool DotsOnly = false;
  std::int16_t Marker = -1;
  // The dependent 3D windows of the surface and solid tools, null until used.
  platform::WindowRef<platform::Window> SurfaceWindow;
  platform::WindowRef<platform::Window> SectionWindow;

 protected:
  void Destroy() override;
  void CmConnectPoints();
  void CeConnectPoints(platform::CommandEnabler& ce);

  // Appends a deep copy of record `source` as the new last record; -1 when
  // there is no room.
  std::int16_t AppendCopy(std::int16_t source);
  // The tail of every adder: name and flag cleared, caption, tool dialogs
  // refreshed, the record drawn.
  void FinishAppended(std::int16_t i);
  // Tree 1 of f minus tree 1 of g (a copy of f's when g is -1); null when a
  // tree is missing.
  ExprPtr DifferenceTree(std::int16_t f, std::int16_t g) const;
};
