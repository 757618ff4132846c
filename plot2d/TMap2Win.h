// The common level of the two windows of a mapping: the domain window, where
// the user draws a grid, curves, series and freehand paths, and the range
// window, which draws all of it through the active mapping (kind 401,
// z ==> F(z), or 402, (x,y) ==> (U,V)). This level holds what both share:
// the image of a point, the range view fitted to the image of the grid,
// series, the cursor image and the images of freehand paths.
#pragma once

#include <functional>
#include <string>

#include "plot2d/TPlotEWin.h"
#include "shell/WinPlacementRec.h"

class TDom2Win;
class TRan2Win;

inline constexpr int kCmFillRange = 764;
inline constexpr int kCmComplexPoint = 917;
inline constexpr int kCmSeries = 918;

class TMap2Win : public TPlotEWin {
  KV_DECLARE_COMMANDS(TMap2Win, TPlotEWin);

 public:
  TMap2Win(platform::Window* parent, const std::string& documentPath);
  ~TMap2Win() override;

  // An explicit view in either window of the pair: the fit of the range
  // view then uses the domain's view instead of the grid.
  void SetViewCentre(long double cx, long double cy, long double hx) override;
  void SetViewLimits(long double cx, long double cy, long double hx, long double hy, bool freeAspect) override;
  // In the range window the domain keeps the view for the document.
  void SetupView() override;
  std::uint16_t DrawSeries(platform::Dc& dc, std::int16_t i) override;
  // The notes, captions and freehand paths, then the cursor image.
  std::uint16_t DrawOverlays(platform::Dc& dc) override;

  // ---- operations called on the range window
  // Fits the view to the image of the domain's grid (or of the domain's
  // view once one was set); false, view kept, when no grid point has an image.
  bool ComputeImages();
  // Caption "rango [file of the domain]".
  void SetRangeCaption();
  // A range window always shows its domain's document in its caption.
  void SetCaption(bool busy, std::string_view extra = {}) override;
  // The cursor image: p mapped becomes the marker (hidden when p has no image).
  void SetMarker(LdPoint2 p, bool shown);
  // Appends the image of a freehand record of the domain.
  void AppendImageMarker(const FreehandPtRec& r);
  // Redraws at once through the back buffer: layer 1 the curves, 0 only
  // the overlays.
  void RepaintImage(int layer);
  // Gives back what a range window borrowed of its domain; nothing here.
  virtual void DetachDomain() {}
  // Runs `work` with the domain's examples and variables in this window:
  // the range window borrows them for the time of the call.
  virtual void WithDomainRecords(const std::function<void()>& work) { work(); }
  // The image of p through the mapping, with the domain's records and the
  // variables left as they were; false where the mapping is undefined.
  bool MapPoint(LdPoint2& p);
  // The domain window of the pair (this window for the domain itself).
  virtual TDom2Win* Domain() { return domainWindow_; }

  // The pair: a range window's domain, a domain's range window (null while
  // apart).
  TDom2Win* DomainWindow() const { return domainWindow_; }
  TRan2Win* RangeWindow() const { return rangeWindow_; }
  void SetRangeWindow(TRan2Win* range) { rangeWindow_ = range; }
  // Where the domain puts its range window.
  const WinPlacementRec& RangePlacement() const { return rangePlacement_; }
  // The cursor mark and whether it shows.
  LdPoint2 CursorPoint() const { return cursorPoint_; }
  bool CursorShown() const { return cursorShown_; }
  bool IsRangeWindow() const { return isRangeWindow_; }
  bool IsMappingRange() const override { return isRangeWindow_; }

 protected:
  void SetDomainWindow(TDom2Win* domain) { domainWindow_ = domain; }
  void SetRangeSize(std::int32_t width, std::int32_t height) {
    rangePlacement_.width = width;
    rangePlacement_.height = height;
  }
  void SetCursor(LdPoint2 p, bool shown) {
    cursorPoint_ = p;
    cursorShown_ = shown;
  }
  void MarkAsRangeWindow() { isRangeWindow_ = true; }
  void Destroy() override;
  void CmFillRange();
  void CmPointZ();
  void CmSeries();
  void CeSeries(platform::CommandEnabler& ce);

 private:
  TDom2Win* domainWindow_ = nullptr;
  TRan2Win* rangeWindow_ = nullptr;
  WinPlacementRec rangePlacement_;
  bool cursorShown_ = false;
  LdPoint2 cursorPoint_{};
  bool isRangeWindow_ = false;
};
