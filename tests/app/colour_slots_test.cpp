// A colour chosen in the colour window shows at once: for each colour slot
// of each plot window, with the window in a state where that slot draws
// something, choosing a colour no pixel has yet puts it on the screen with
// the next paint, without any redraw command.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <functional>
#include <memory>
#include <string>

#include "../plot2d/plot2d_test_window.h"
#include "../plot3d/plot3d_test_window.h"
#include "canvas/CanvasCommands.h"
#include "math/KindCodes.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot/TPlotWin.h"
#include "plot2d/TMap2Win.h"
#include "plot2d/TPlotCWin.h"
#include "plot2d/TPlotGWin.h"
#include "plot3d/Plot3Commands.h"
#include "plot3d/TIntCSDlg.h"
#include "plot3d/TLevelWin.h"
#include "shell/ColorTable.h"
#include "shell/TColWin.h"
#include "shell/TQUIWin.h"
#include "sweep_windows.h"
#include "tools/TCentroidDlg.h"
#include "tools/TRiemDlg.h"
#include "tools/TZeroDlg.h"

namespace {

using Setup = std::function<void(TPlotWin&)>;

constexpr std::int16_t kRectangularGrid = 16 + 15;  // rectangular, in all four quadrants

QColor ToQColor(platform::ColorRef c) { return QColor(platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c)); }

int CountPixels(const QImage& image, QColor colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == colour ? 1 : 0;
  return n;
}

// A table entry whose colour no pixel of `image` has.
int UnshownColour(const TPlotWin& w, const QImage& image) {
  for (int k = kFirstValidColor + 1; k <= kLastValidColor; ++k)
    if (k != w.ColorSlot()[0] && CountPixels(image, ToQColor(w.GetColor(k))) == 0) return k;
  return -1;
}

std::unique_ptr<TPlotWin> Make2D() { return std::make_unique<kvtest::Plot2DWin>(); }
std::unique_ptr<TPlotWin> Make3D() { return std::make_unique<kvtest::Plot3DWin>(); }
// A window as the launcher makes it.
std::unique_ptr<TPlotWin> MakeLaunched(const char* kind) {
  platform::Window* made = kvtest::MakeLauncherWindow(kind, "colores");
  auto* w = dynamic_cast<TPlotWin*>(made);
  if (w == nullptr) {
    delete made;
    return nullptr;
  }
  kvtest::ShowForSweep(*w);
  return std::unique_ptr<TPlotWin>(w);
}
std::unique_ptr<TPlotWin> MakeGuess() { return MakeLaunched(kKindGuess); }
std::unique_ptr<TPlotWin> MakeMapping() { return MakeLaunched(kKindDomain); }

kvtest::Plot2DWin& As2D(TPlotWin& w) { return dynamic_cast<kvtest::Plot2DWin&>(w); }
kvtest::Plot3DWin& As3D(TPlotWin& w) { return dynamic_cast<kvtest::Plot3DWin&>(w); }

void Parabola(TPlotWin& w) { As2D(w).Add(kind::Explicit, {"", "x^2/4-1"}, -2, 2); }

// A trace at the origin along the diagonal, with its tangent or secant.
void TraceLines(TPlotWin& w, bool tangent) {
  As2D(w).Overlay().trace = [tangent](TraceMarks& t) {
    t.point = {0, 0};
    t.tangentDirection = {1, 1};
    t.tangentValid = true;
    t.tangents = tangent;
    t.secants = !tangent;
    t.secantPoint = {1, 1};
    t.secantDirection = {1, 1};
    return true;
  };
}

void WithAxes(TPlotWin& w) {
  if (!w.Axes().Shown()) {
    ASSERT_TRUE(w.Command(kCmAxes));
  }
}

// The plane z = 1 - x and the line (t, 2t, t), which meet at t = 0.5.
void PlaneAndLine(TPlotWin& w) {
  kvtest::Plot3DWin& space = As3D(w);
  space.Add3(kind::Surface, {"", "", "1-x"}, {-1, 1}, {-2, 2});
  space.Add3(kind::SpaceCurve, {"t", "2t", "t"}, {0, 1});
}

// The level window of z = xx + yy over [-2, 2]^2, with its cursor shown.
TPlotWin& LevelWindow(TPlotWin& w) {
  kvtest::Plot3DWin& space = As3D(w);
  if (space.LevelWin() == nullptr) {
    const int surface = space.Add3(kind::Surface, {"", "", "xx+yy"}, {-2, 2}, {-2, 2});
    EXPECT_TRUE(space.OpenLevelWindow(static_cast<std::int16_t>(surface), DefRec::SelectZ, 1, {}));
    TLevelWin* level = space.LevelWin();
    level->SetMode(MouseMode::Cursor);
    level->SetCursor({1, 1});
    EXPECT_TRUE(level->CursorApplies());
  }
  return *space.LevelWin();
}

struct SlotCase {
  const char* name;
  std::function<std::unique_ptr<TPlotWin>()> make;
  int slot;
  Setup setup;
  // The window whose slot is chosen, when not the one made.
  std::function<TPlotWin&(TPlotWin&)> target = nullptr;
};

TEST(ColourSlots, AColourChosenShowsAtOnceInWhatTheSlotDraws) {
  kvtest::ScratchSettings settings;
  const SlotCase cases[] = {
      {"2D marcas", Make2D, 1,
       [](TPlotWin& w) {
         Parabola(w);
         ASSERT_TRUE(w.Command(kCmZeros));
         ASSERT_TRUE(As2D(w).ZeroDialog()->ZeroValid());
       }},
      {"2D ejes", Make2D, 3, WithAxes},
      {"2D tangente", Make2D, 4, [](TPlotWin& w) { TraceLines(w, true); }},
      {"2D secante", Make2D, 5, [](TPlotWin& w) { TraceLines(w, false); }},
      {"2D cuadrícula", Make2D, 10, [](TPlotWin& w) { w.Grid().SetStyle(kRectangularGrid); }},
      {"2D regiones", Make2D, 11,
       [](TPlotWin& w) {
         As2D(w).Add(kind::Implicit, {"", "", "x^2+y^2-9"});
         ASSERT_TRUE(w.Command(kCmInequalities));
         ASSERT_TRUE(As2D(w).CentroidDialog()->Press(TCentroidDlg::kCmToLess));
       }},
      {"2D diagonal", Make2D, 12,
       [](TPlotWin& w) {
         const int f = As2D(w).Add(kind::Explicit, {"", "cos(x)"}, -1, 2);
         ExmpRec& r = w.Example(f);
         ExplicitFields(r).Web() = 1;
         ExplicitFields(r).SeedLetter() = -1;
         ExplicitFields(r).SeedValue() = 1;
         exmp::WebSteps(r) = 10;
       }},
      {"2D Riemann", Make2D, 13,
       [](TPlotWin& w) {
         Parabola(w);
         ASSERT_TRUE(w.Command(kCmIntegral));
         TRiemDlg& d = *As2D(w).RiemannDialog();
         d.SetCheck(TRiemDlg::kFirstCheck, 1);
         d.SetCheck(TRiemDlg::kFirstCheck + 6, 1);  // "cubierta"
       }},
      {"plano xy cursor", MakeMapping, 1,
       [](TPlotWin& w) {
         auto& mapping = dynamic_cast<TMap2Win&>(w);
         mapping.SetMarker({1, 1}, true);
         ASSERT_TRUE(mapping.CursorShown());
       }},
      {"adivinar curva", MakeGuess, TPlotGWin::kHiddenSlot, [](TPlotWin&) {}},
      {"3D cursor", Make3D, 1,
       [](TPlotWin& w) {
         PlaneAndLine(w);
         ASSERT_TRUE(w.Command(cm3::kCurveSurface));
         auto* d = dynamic_cast<TIntCSDlg*>(As3D(w).Tool3Dialog(Tool3::CurveSurface));
         ASSERT_NE(d, nullptr);
         ASSERT_TRUE(d->HasPoint());
       }},
      {"3D caja", Make3D, 2,
       [](TPlotWin& w) {
         PlaneAndLine(w);
         if (!As3D(w).View3().Is(View3D::Flag::ShowBox)) {
           ASSERT_TRUE(w.Command(cm3::kBox));
         }
       }},
      {"3D ejes", Make3D, 3,
       [](TPlotWin& w) {
         PlaneAndLine(w);
         WithAxes(w);
       }},
      {"nivel cursor", Make3D, 1, [](TPlotWin&) {}, LevelWindow},
      {"nivel ejes", Make3D, 3, [](TPlotWin& w) { WithAxes(LevelWindow(w)); }, LevelWindow},
  };
  for (const SlotCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<TPlotWin> made = c.make();
    ASSERT_NE(made, nullptr);
    c.setup(*made);
    TPlotWin* w = c.target ? &c.target(*made) : made.get();
    // The state set up is on the screen before the colour is chosen.
    w->EvRepaint(TPlotWin::kRepaintPicture);
    w->UpdateWindow();
    const QImage before = w->ScreenImage().copy();
    const int colour = UnshownColour(*w, before);
    ASSERT_GT(colour, 0);
    ASSERT_TRUE(w->Command(kCmColorSlotFirst + c.slot));
    TColWin* colours = w->ColorWin();
    ASSERT_NE(colours, nullptr);
    colours->SelectIndex(colour);
    ASSERT_EQ(w->ColorSlot()[static_cast<std::size_t>(c.slot)], colour);
    w->UpdateWindow();
    EXPECT_GT(CountPixels(w->ScreenImage(), ToQColor(w->GetColor(colour))), 0);
    kvtest::CloseAfterSweep(made.release());
  }
}

}  // namespace
