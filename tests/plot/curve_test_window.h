// A plot window for the tests and the demo: until the 2D window exists it
// draws the explicit curves y = f(x) (kind 201) as world polylines over the
// axes, and its command 901 enters one through the equation dialog.
#pragma once

#include <string>
#include <vector>

#include "platform/Resources.h"
#include "plot/ExmpKind.h"
#include "plot/TPlot1Win.h"

namespace kvtest {

inline constexpr int kCmExplicit = 901;

// The static is initialised on the first call only, so the menu script is added once however many
// tests call this. The number in the script must be that of kCmExplicit, or the menu item would
// not reach its handler.
inline void AddCurveMenu() {
  static const bool added = [] {
    platform::Resources::Global().AddScript("curve_test.rc", R"(
CURVETESTMENU MENU
BEGIN
  POPUP "&Ecua"
  BEGIN
    MENUITEM "&1. Explícita ...", 901
  END
END
)");
    return true;
  }();
  (void)added;
}

class CurveWin : public TPlot1Win {
  KV_DECLARE_COMMANDS(CurveWin, TPlot1Win);

 public:
  CurveWin() : TPlot1Win(nullptr, "curvas") {
    SetDeleteOnClose(false);
    Settings().SetWritesAtClose(false);
    Axes().SetShown(true);
  }

  int examplesDrawn = 0;

  // The grid and axes are painted first so that the curves lie on top of them. Hidden examples are
  // skipped, but keep their index.
  std::uint16_t DrawAll(platform::Dc& dc) override {
    PaintGridAndAxes(dc);
    for (int i = 0; i <= Inventory().LastUsed(); ++i)
      if (Example(i).visible != 0) DrawExample(dc, static_cast<std::int16_t>(i));
    return 0;
  }

  std::uint16_t DrawExample(platform::Dc& dc, std::int16_t i) override {
    ExmpRec& r = Example(i);
    if (r.kind == kind::Trajectory) return TraceListOver(dc, i);
    if (r.kind == kind::Implicit) return DrawImplicit(dc, i);
    ExprNode* f = r.tree[TreeY].get();
    if (r.kind != kind::Explicit || f == nullptr) return 0;
    ++examplesDrawn;
    const LdRect& box = View().Limits();
    // Values up to four view heights beyond either edge still count as part of the curve, so steep
    // parts run out of the view instead of ending inside it. For y from -1 to 1 the reach is 8,
    // and values between -9 and 9 are kept.
    const long double reach = 4 * (box.ymax - box.ymin);
    // About one step per pixel of the target, and at least two, which also keeps the division by n
    // below from being by zero.
    const int n = std::max(2, static_cast<int>(TargetWidth()));
    std::vector<LdPoint2> points(static_cast<std::size_t>(n) + 1);
    std::vector<std::uint8_t> solid(static_cast<std::size_t>(n) + 1);
    // EvalAt works by giving x a value in the interpreter, so the variables are saved before the
    // loop and put back after it.
    Interp().SaveVariables();
    for (int k = 0; k <= n; ++k) {
      const long double x = box.xmin + (box.xmax - box.xmin) * k / n;
      long double y = 0;
      const bool ok = Interp().EvalAt(f, VarTable::SlotX, x, y) && y > box.ymin - reach && y < box.ymax + reach;
      // A point that cannot be evaluated or is too far off gets a harmless 0 and is marked as not
      // solid, which breaks the line there.
      points[static_cast<std::size_t>(k)] = LdPoint2{x, ok ? y : 0};
      solid[static_cast<std::size_t>(k)] = ok ? 1 : 0;
    }
    Interp().RestoreVariables();
    const platform::Pen old =
        dc.SelectPen(MakePen(PenCode(static_cast<std::int16_t>(r.pen.a), static_cast<std::int16_t>(r.pen.b)), 0));
    DrawWorldPolyline(dc, points.data(), solid.data(), n, 2);
    // The old pen is put back so that the device context leaves here as it came.
    dc.SelectPen(old);
    return 0;
  }

  // Seeds an implicit curve once, tracing both ways from every seed that
  // is not on the curve already; later paints trace the kept records.
  std::uint16_t DrawImplicit(platform::Dc& dc, std::int16_t i) {
    ExmpRec& r = Example(i);
    if (r.tree[TreeZ] == nullptr) return 0;
    // Kept records mean that the curve has been seeded before, so the search below is skipped.
    if (!r.defList.empty()) return TraceListOver(dc, i);
    const LdRect& box = View().Limits();
    const platform::ColorRef colour = ResolveColor(r.pen.a, true);
    Pens().SetMarker(static_cast<std::int16_t>(r.pen.a));
    for (int k = 0; k < 8; ++k) {
      LdPoint3 p{};
      if (!FindSeedPoint(r.tree[TreeZ].get(), {box.xmin, box.ymin, 0}, {box.xmax - box.xmin, box.ymax - box.ymin, 0},
                         p))
        continue;
      // The picture itself tells which branches are done: a seed whose pixel already has the
      // curve's colour lies on a traced branch. This is why each branch is drawn before the next
      // seed is looked for. At most eight seeds are tried.
      if (IsPixelOfColor(dc, p, &colour)) continue;
      // A nonzero result ends the seeding at once and is passed on as the stop key.
      if (TraceBothWays(dc, i, p, 0, 0, 0, static_cast<std::int16_t>(r.pen.b), 1e9L) != 0) return kStopKey;
    }
    return 0;
  }

  // The dialog starts with the x range now in view and a sample formula.
  void CmExplicit() {
    const LdRect& box = View().Limits();
    NewEquation(kind::Explicit, box.xmin, box.xmax, "", "xsin(x)");
  }
};

inline KV_DEFINE_COMMANDS(CurveWin) = {
    {kCmExplicit, &CurveWin::CmExplicit},
};

}  // namespace kvtest
