// The 2D picture the curve benchmarks draw: a 1000 x 800 plot area over
// [-5, 5] x [-4, 4] with `count` explicit curves (ten by default),
// optionally a polar, a parametric and an implicit curve besides.
#pragma once

#include <cmath>
#include <string>

#include "platform/MessageBox.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot/TPlot1Win.h"
#include "plot2d/InventoryDrawing.h"

namespace bench {

inline constexpr int kWidth = 1000;
inline constexpr int kHeight = 800;
inline constexpr int kCurves = 10;

// Curve k of n: sin(x + 5k/n)(1 + 2k/n), so every curve stays in the view.
// For ten curves gnuplot draws the same, as sin(x + k*0.5)*(1 + k*0.2).
inline long double Phase(int k, int n) { return 5.0L * k / n; }
inline long double Gain(int k, int n) { return 1.0L + 2.0L * k / n; }
inline std::string Number(long double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17Lg", v);
  return text;
}
inline std::string ExplicitCurve(int k, int n = kCurves) {
  return "sin(x+" + Number(Phase(k, n)) + ")*" + Number(Gain(k, n));
}

class CurvesWin : public TPlot1Win {
 public:
  explicit CurvesWin(bool mixed, int count = kCurves, bool axes = true) : TPlot1Win(nullptr, "curvas") {
    SetDeleteOnClose(false);
    Settings().SetWritesAtClose(false);
    Axes().SetShown(axes);
    if (!axes) Grid().SetStyle(0);
    Create();
    SetClientSize(kWidth, kHeight);
    SetViewCentre(0, 0, 5);
    ResizeInventory(static_cast<std::int16_t>(count + 4), true);  // room for them all
    for (int k = 0; k < count; ++k) Add(kind::Explicit, "", ExplicitCurve(k, count), "");
    if (mixed) {
      Add(kind::Polar, "", "3cos(2t)", "", 0, 6.2831853L);
      Add(kind::Parametric, "2cos(3t)", "2sin(2t)", "", 0, 6.2831853L);
      Add(kind::Implicit, "", "", "x^2+y^2-13");
      SeedTraceFields(Example(Inventory().LastUsed())).SearchPending() = 1;
    }
  }

  std::uint16_t DrawAll(platform::Dc& dc) override { return plot2d::DrawInventory(*this, dc, flags); }
  std::uint16_t DrawExample(platform::Dc& dc, std::int16_t i) override {
    return plot2d::DrawExampleByKind(*this, dc, i, flags);
  }

  Draw2dFlags flags;

 private:
  void Add(std::uint16_t k, const std::string& x, const std::string& y, const std::string& z, long double lo = -5,
           long double hi = 5) {
    AddItem(k, lo, hi, x, y, z);
    CompileExample(Inventory().LastUsed());
  }
};

}  // namespace bench
