// The first window level that exists only for 2D graphs: the identity of a
// 2D document (kind 841, menu and keys "PLOT2MENU", title, "kv2.ini", file
// filter), "Co&nectar puntos", the derivative of a curve (derivation code
// 68), the indefinite integral of f - g (code 73), the point records the
// search dialogs add, and the Riemann overlay and sums.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "math/Integration.h"
#include "plot/SlopeTrajectories.h"
#include "tools/TPlot111Win.h"

enum class TrajectoryEnd;

inline constexpr int kCmConnectPoints = 702;

// Strips the Riemann overlay draws for n subintervals in a plot area
// `plotWidth` pixels wide: n, or fewer so that each is 4 pixels wide.
std::int32_t RiemannOverlayStrips(std::int32_t n, std::int32_t plotWidth);
// The rule of the overlay: the first rule chosen in the mask (left when none).
int RiemannOverlayRule(std::uint16_t mask);

class TPlotAWin : public TPlot111Win, public SlopeTrajectories {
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
  // The last parameter a slider, a link or a bound can name: W.
  static constexpr std::int16_t kTopParameter = 23;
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
  void DeriveRecord(std::int16_t i);
  bool RecomputeDerivative(std::int16_t i);
  // The indefinite integral (kind 206) of f - g, or of f when g is -1,
  // starting at the Riemann interval's a; parameter 1..23 (A..W) takes a as
  // its value and follows the start. 0, kAddFailed or kNoRoom.
  std::uint16_t AddDifferenceRecord(std::int16_t f, std::int16_t g, int parameter);
  bool RecomputeDifference(std::int16_t i);
  // A point record at (x, y) in the window's point marker; nothing (and "no
  // hay espacio") when the inventory is full.
  void AddMarkedPoint(long double x, long double y);

  // ---- transformed copies (TPlotAWinTransform.cpp)
  // Reflections 101..104 (the x-axis, the y-axis, x = y, ax + by = c), the
  // half-turn 105 and the rotation 106 about a centre, the translation 110;
  // 100 is the mirror line drawn with a reflection.
  static constexpr std::uint16_t kCodeMirrorLine = 100;
  static constexpr std::uint16_t kCodeReflectX = 101;
  static constexpr std::uint16_t kCodeReflectY = 102;
  static constexpr std::uint16_t kCodeReflectDiagonal = 103;
  static constexpr std::uint16_t kCodeReflectLine = 104;
  static constexpr std::uint16_t kCodeHalfTurn = 105;
  static constexpr std::uint16_t kCodeRotate = 106;
  static constexpr std::uint16_t kCodeTranslate = 110;
  static constexpr std::uint16_t kCodeRoulette = 82;
  static constexpr std::uint16_t kCodeEvolute = 83;
  // A kind the transform cannot carry over (message 400 + code).
  static constexpr std::uint16_t kCannotTransform = 69;
  // Transforms every listed record (a list may end with 0xFFFF); a negative
  // reflection code also draws the mirror line after the last copy. The
  // first error stops the loop and is shown; the copies made stay.
  void ApplyTransform(const std::vector<std::int16_t>& list, int code, const std::string& s1, const std::string& s2,
                      const std::string& s3);
  // A reflected (rotation false) or rotated copy of source; 0, 1, 4 or
  // kCannotTransform.
  std::uint16_t AddTransformRecords(bool rotation, std::int16_t source, std::uint16_t code, const std::string& s1,
                                    const std::string& s2, const std::string& s3, bool showLine);
  // The copy of source moved by (a, b); 0, a compile error, 1 for an amount
  // that uses x or y, 4 or kCannotTransform.
  std::uint16_t AddTransformedCopy(std::int16_t source, const std::string& a, const std::string& b,
                                   const std::string& c);
  bool RecomputeTransformLine(std::int16_t i);
  bool RecomputeReflection(std::int16_t i);
  bool RecomputeRotation(std::int16_t i);
  bool RecomputeTransformedCopy(std::int16_t i);
  static bool CanReflect(std::uint16_t kind);
  static bool CanTranslate(std::uint16_t kind);

  // ---- roulettes and evolutes (TPlotAWinRoulette.cpp)
  // 0, 1 when the recomputation failed, 4 when the inventory is full.
  std::uint16_t AddRouletteRecord(std::int16_t source, bool left, long double min, long double start, long double max,
                                  long double radius, long double arm);
  std::uint16_t AddEvoluteRecord(std::int16_t source);
  bool RecomputeRoulette(std::int16_t i);
  bool RecomputeEvolute(std::int16_t i);

  // ---- Riemann sums
  // The six sums of f - g (f alone when g is -1) over the Riemann interval
  // into Integration.sums, with the stop prompt in the title meanwhile.
  IntegrationOutcome ShowRiemannSums(std::int16_t f, std::int16_t g);
  // Draws the strips of the first chosen rule between g (or the x axis)
  // and f; returns the last key polled.
  std::uint16_t RiemannOverlay(platform::Dc& dc, std::int16_t f, std::int16_t g);

  // ---- solids and surfaces from a curve (TPlotAWinSolids.cpp)
  // Each integrates over the Riemann interval and count and leaves its
  // value in Integration.sums[RuleSimpson]; 0, or the code to show (83 for
  // a stop with 'S', which shows nothing).
  // Revolution of record i about the line a x + b y = c.
  std::uint16_t RevolutionVolume(std::int16_t i, const std::array<long double, 3>& axis);
  std::uint16_t RevolutionSurface(std::int16_t i, const std::array<long double, 3>& axis);
  // The area swept by the ray from the origin along record i.
  std::uint16_t ComputeSectorArea(std::int16_t i);
  // The solid swept by the region between explicit curves f and g turning
  // about the line y = k, or x = k when verticalAxis; the window's interval
  // stays as typed.
  std::uint16_t TwoCurveVolume(std::int16_t f, std::int16_t g, bool verticalAxis, long double k);
  // The solid of known cross-section between f (above) and g: the section
  // fields hold its interval, the count is the Riemann count. The value
  // goes to SectionVolume and a point of kind 57 to both records.
  std::uint16_t ComputeSectionVolume(std::int16_t f, std::int16_t g, int shape, const std::string& height,
                                     bool twoSided);
  // The dependent 3D windows: 0, 4 (no window or no room) or 1 (a formula
  // of the curve does not compile).
  std::uint16_t ShowSurfaceOfRevolution(std::int16_t i);
  std::uint16_t ShowSectionSolid(std::int16_t f, std::int16_t g, int shape, const std::string& height, bool twoSided,
                                 LdPoint2 grid);

  // The surface-of-revolution settings the "SURFREV" dialog keeps: arc,
  // angle range, their parameter links (0 none) and the axis a x + b y = c.
  struct SurfaceSettings {
    long double arcStart = 0.0L;
    long double arcEnd = 1.0L;
    long double angleLow = 0.0L;
    long double angleHigh = 6.283185307179586476925L;
    std::array<std::int32_t, 4> links{};
    std::array<long double, 3> axis{0.0L, 1.0L, 0.0L};
  };
  const SurfaceSettings& Surface() const { return surface_; }
  void SetSurface(const SurfaceSettings& s) { surface_ = s; }
  // The interval of the known-section solid and its parameter links
  // (1..23 for A..W, 0 none), and the last volume.
  LdPoint2 SectionInterval() const { return sectionInterval_; }
  void SetSectionInterval(LdPoint2 v) { sectionInterval_ = v; }
  const std::array<std::int32_t, 2>& SectionLinks() const { return sectionLinks_; }
  void SetSectionLinks(const std::array<std::int32_t, 2>& v) { sectionLinks_ = v; }
  long double SectionVolume() const { return sectionVolume_; }
  void SetSectionVolume(long double v) { sectionVolume_ = v; }

  // ---- trajectories of dy/dx = F(x, y) (TPlotAWinTrajectory.cpp)
  // Draws the trajectory of record i from start record d (or lists its
  // points in `table`) with the window's key poll, singularity guard and
  // animation settings; returns the last key polled.
  std::uint16_t DrawSlopeTrajectory(platform::Dc& dc, std::int16_t i, DefRec& d, std::string* table, int width,
                                    int decimals) override;
  std::uint16_t DrawFromStart(platform::Dc& dc, std::int16_t i, DefRec& d, TrajectoryEnd* why = nullptr);
  // A new start record of record i at p, drawn at once onto the picture. A
  // step too small to move x from p is refused, and a trajectory that
  // could not be drawn past its first step says why.
  std::uint16_t DrawNewTrajectory(std::int16_t i, LdPoint2 p, long double step, long double count, std::int16_t method,
                                  const ShortTriple& pen);

  // Set: curves are plotted as single points instead of being joined.
  bool DotsOnly() const { return dotsOnly_; }

 protected:
  void Destroy() override;
  void CmConnectPoints();
  void CeConnectPoints(platform::CommandEnabler& ce);

  // Appends a deep copy of record `source` as the new last record; -1 when
  // there is no room.
  std::int16_t AppendCopy(std::int16_t source);
  // The dependent 3D window of `slot`, made through the window makers on
  // first use (titled by string `titleId`) and shown; null when the program
  // has no such window.
  TPlot11Win* DependentSurfaceWindow(platform::WindowRef<platform::Window>& slot, int titleId);
  // The tail of every adder: name and flag cleared, caption, tool dialogs
  // refreshed, the record drawn.
  void FinishAppended(std::int16_t i);
  // Tree 1 of f minus tree 1 of g (a copy of f's when g is -1); null when a
  // tree is missing.
  ExprPtr DifferenceTree(std::int16_t f, std::int16_t g) const;

 private:
  SurfaceSettings surface_;
  LdPoint2 sectionInterval_{-5.0L, 5.0L};
  std::array<std::int32_t, 2> sectionLinks_{};
  long double sectionVolume_ = 0.0L;
  void SetDotsOnly(bool on) { dotsOnly_ = on; }
  bool dotsOnly_ = false;

 protected:
  // The dependent 3D windows of the surface and solid tools, null until used.
  platform::WindowRef<platform::Window> SurfaceWindow;
  platform::WindowRef<platform::Window> SectionWindow;
};
