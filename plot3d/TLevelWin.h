// The level-curve window of a 3D window: one surface of the parent cut by
// planes where x, y or z is constant, its level curves drawn in the plane
// of the other two coordinates. The curves are traced from seeds and kept
// as start points in the surface's own list, so later pictures only trace
// them again. For a surface z = f(x, y) shown by z levels a cursor mode
// reads out z, the gradient and the derivative along a direction at a
// point the user moves.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "plot3d/CursorReadout.h"
#include "plot3d/LevelRequest.h"
#include "plot3d/TChild3Win.h"

class TPctDlg;

class TLevelWin : public TChild3Win {
  KV_DECLARE_COMMANDS(TLevelWin, TChild3Win);

 public:
  static constexpr char kLevelMenu[] = "LEVELMENU";
  static constexpr char kLevelSettings[] = "lev.ini";
  static constexpr char kLevelHelp[] = "KV3LEVH";
  static constexpr int kCmGradient = 834;
  static constexpr int kCmDirectional = 835;
  // Colour choices of the readouts.
  static constexpr int kCursorSlot = 1;
  static constexpr int kGradientSlot = 4;
  static constexpr int kDirectionSlot = 5;
  // Pixels: the closed-curve tolerance, the readouts' margin, and how near
  // the cursor a drag must start.
  static constexpr long double kClosedCurvePixels = 0.5L;
  static constexpr int kMarginPixels = 6;
  static constexpr int kGrabPixels = 6;

  // In trace mode every stored start point of the record is drawn,
  // whatever its coordinate and level.
  TLevelWin(TPlotRWin& parent, const std::string& title, bool traceMode = false);
  ~TLevelWin() override;

  // One level of record `record` of the parent: the coordinate `variable`
  // (24 x, 25 y, 26 z) held at `value`. Takes the parent's tool colour,
  // decimals, box and variables, and sets the view around the record's box.
  void InitFromSurface(std::int16_t record, std::int16_t variable, long double value, const LevelRequest& request);
  // Draws at once into the back buffer and onto the screen (a search runs
  // here when one was asked for); the key that stopped it.
  std::uint16_t RenderLevels();
  // The key that stopped the last picture (83 for 'S'), 0 when none did.
  std::uint16_t LastKey() const { return lastKey_; }
  // In the cursor mode: z, the gradient and the derivative at the cursor.
  void UpdateCursorReadout();
  // Moves the cursor with the mouse when the press was near it.
  void DragCursor(platform::Point p);
  // The cursor at the clicked pixel, then typed in the coordinate dialog.
  void CmLagrangePoint(platform::Point p);
  // The cursor at world point p (the readouts follow).
  void SetCursor(LdPoint2 p);

  // Whether the cursor mode and its readouts apply: z levels of z = f(x, y).
  bool CursorApplies();
  const CursorReadout& Readout() const { return readout_; }
  // The cursor as a point record (kind 309) whose three trees are the
  // cursor's coordinates.
  const ExmpRec& CursorRecord() const { return cursorRecord_; }
  TPctDlg* AngleDialog() const { return angleDialog_.get(); }

  // ---- the window chain
  // Hides the angle dialog too; the parent loses the cursor it showed.
  void HideWindow() override;
  void FormatChanged() override;
  void UpdateMenuChecks(bool redraw) override;
  void SetMode(MouseMode mode) override;
  std::uint16_t DrawAll(platform::Dc& dc) override;
  std::uint16_t DrawOverlays(platform::Dc& dc) override;
  // The parent's records changed, or the direction angle did.
  void ParentChanged() override;

  // The parent's record cut; it follows the record when the parent's
  // inventory changes.
  std::int16_t RecordIndex() const { return recordIndex_; }
  void SetRecordIndex(std::int16_t record) { recordIndex_ = record; }
  bool ShowGradient() const { return showGradient_; }
  bool ShowDirectional() const { return showDirectional_; }
  // Theta of the directional derivative, edited by the angle dialog.
  long double DirectionAngle() const { return directionAngle_; }
  void SetDirectionAngle(long double angle) { directionAngle_ = angle; }
  long double LevelValue() const { return levelValue_; }
  // Stored curves whose level lies this close to LevelValue are drawn.
  long double LevelTolerance() const { return levelTolerance_; }
  bool TraceMode() const { return traceMode_; }

 protected:
  void SetupWindow() override;
  void Destroy() override;
  void EvLButtonDown(platform::Point p) override;
  void EvRButtonDown(platform::Point p) override;

 private:
  enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };

  std::int16_t recordIndex_ = -1;
  bool showGradient_ = false;
  bool showDirectional_ = false;
  long double directionAngle_ = CursorReadout::kDefaultAngle;
  long double levelValue_ = 0.0L;
  long double levelTolerance_ = 0.0L;
  const bool traceMode_;

  void CmGradient();
  void CmDirectional();
  void CeReadout(platform::CommandEnabler& ce);
  void CeCursor(platform::CommandEnabler& ce);
  // The level curve through the cursor, traced and let go again.
  void TraceCursorLevel(platform::Dc& dc, std::int16_t i);
  void DrawReadouts(platform::Dc& dc);
  void DrawNotesAndPictures(platform::Dc& dc);
  // The curves drawn so far into the back buffer, shown on the screen while
  // the picture is still being made.
  void ShowCurvesSoFar(platform::Dc& drawn);
  void DrawReadoutArrow(platform::Dc& dc, LdPoint2 to, int slot);
  void DrawCornerText(platform::Dc& dc, const std::string& text, Corner corner, int slot);
  // The readouts' inset from the view's edges, in device pixels.
  int Margin() const;
  // The parent shows the cursor: it draws again at once.
  void RedrawParent();
  void RepaintOverlays();

  CursorReadout readout_;
  LdPoint2 cursor_{};
  std::uint16_t lastKey_ = 0;
  ExmpRec cursorRecord_;
  std::unique_ptr<TPctDlg> angleDialog_;
};
