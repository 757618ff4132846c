// The extras of a point example in the 2D window: its components (the
// segments to the two axes) and, for a point given as (r, t), the radius
// and the arc of angle t.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "math/ExprCode.h"
#include "platform/Dc.h"
#include "plot/ExmpKind.h"
#include "plot2d/LineRenderers.h"
#include "plot2d/TPlotCWin.h"
#include "tools/RecordDrawing.h"

namespace {

constexpr int kDotStyle = 1;
constexpr std::int16_t kThickWidth = 2;

// The option bytes of a point example.
bool ComponentsDotted(const ExmpRec& r) { return r.flags[11] != 0; }
bool ArcShown(const ExmpRec& r) { return r.flags[8] != 0; }
bool ArcDotted(const ExmpRec& r) { return r.flags[2] != 0 || r.flags[7] != 0; }
bool Thick(const ExmpRec& r) { return r.flags[0] != 0; }

// Selects the dotted pen (on the window's background) or the thick pen of
// the example's colour for one drawing, and puts the previous pen back.
class ExtraPen {
 public:
  ExtraPen(TPlotCWin& win, platform::Dc& dc, const ExmpRec& r, bool dotted) : dc_(dc) {
    const std::int16_t c = win.ValidColorIndex(static_cast<std::int16_t>(r.pen.a));
    if (dotted) {
      oldBk_ = dc.SetBkColor(win.GetColor(win.ColorSlot[0]));
      old_ = dc.SelectPen(win.MakePen(TPlotWin::PenCode(c, 1), kDotStyle));
      bk_ = selected_ = true;
    } else if (Thick(r)) {
      old_ = dc.SelectPen(win.MakePen(TPlotWin::PenCode(c, kThickWidth), 0));
      selected_ = true;
    }
  }
  ~ExtraPen() {
    if (selected_) dc_.SelectPen(old_);
    if (bk_) dc_.SetBkColor(oldBk_);
  }
  ExtraPen(const ExtraPen&) = delete;
  ExtraPen& operator=(const ExtraPen&) = delete;
  bool Selected() const { return selected_; }

 private:
  platform::Dc& dc_;
  platform::Pen old_;
  platform::ColorRef oldBk_{};
  bool selected_ = false;
  bool bk_ = false;
};

}  // namespace

void TPlotCWin::DrawPointComponents(platform::Dc& dc, std::int16_t i, LdPoint3 p) {
  if (!IsValidIndex(i) || IsMappingRange()) return;
  const ExmpRec& r = Example(i);
  ExtraPen pen(*this, dc, r, ComponentsDotted(r));
  plot2d::DrawWorldSegment(*this, dc, {p.x, p.y}, {p.x, 0});
  plot2d::DrawWorldSegment(*this, dc, {p.x, p.y}, {0, p.y});
}

void TPlotCWin::DrawPolarArc(platform::Dc& dc, std::int16_t i) {
  if (!IsValidIndex(i)) return;
  ExmpRec& r = Example(i);
  if (r.kind != kind::Point || !exmp::IsPolar(r) || !ArcShown(r)) return;
  ExprNode* rt = r.tree[TreeX].get();
  ExprNode* tt = r.tree[TreeY].get();
  if (rt == nullptr || tt == nullptr) return;
  const long double radius = rt->value.re;
  const long double t = tt->value.re;
  const long double full = 2 * std::numbers::pi_v<long double>;
  const long double a = t > full || t < -full ? full : t;
  ExtraPen pen(*this, dc, r, ArcDotted(r));
  plot2d::DrawWorldSegment(*this, dc, {0, 0}, {radius * std::cos(t), radius * std::sin(t)});
  const auto along = [radius](std::uint16_t fn) {
    return ExprNode::MakeNode(OpMul, ExprNode::MakeConstant(radius),
                              ExprNode::MakeNode(fn, nullptr, ExprNode::MakeLeaf(OpVarT)));
  };
  const ExprPtr x = along(OpCos);
  const ExprPtr y = along(OpSin);
  const records::SampledPen sampled{0, pen.Selected() && !ArcDotted(r) ? kThickWidth : std::int16_t{1}};
  const std::int32_t samples = std::max<std::int32_t>(r.cuts[0], 1);
  SaveVariables();
  records::DrawSampledCurve(*this, dc, x.get(), y.get(), std::min(0.0L, a), std::max(0.0L, a), samples, ArcDotted(r),
                            sampled);
  RestoreVariables();
}
