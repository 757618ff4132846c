// The 2D window's surface of revolution and solid of known section go to a
// dependent 3D window made through the window makers, with the surface's
// link fields written by the 2D side and read by the 3D side, and each
// profile keeping its shape through drawing options, recompiles and files.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include <cmath>
#include <iterator>
#include <memory>
#include <string>

#include "../platform/dialog_test_support.h"
#include "platform/Application.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot/SurfaceLinks.h"
#include "plot3d/Plot3Commands.h"
#include "plot3d/TPlotSWin.h"
#include "plot3d_test_window.h"
#include "shell/TPlotFrame.h"
#include "slow_picture.h"
#include "tools/SectionSolid.h"
#include "tools/TPlotAWin.h"

namespace {

class CurveWin : public kvtest::WithExamples<TPlotAWin> {
 public:
  CurveWin() : WithExamples(nullptr, "sinnombre1.kv2") {
    SetDeleteOnClose(false);
    Settings().SetReadsAtSetup(false);
    Settings().SetWritesAtClose(false);
    platform::SetTestMode(true);
    platform::MessageLog::Clear();
    Create();
  }
  ~CurveWin() override { platform::ResetTestMode(); }

  TPlotSWin* Surfaces() const { return dynamic_cast<TPlotSWin*>(SurfaceWindow.Get()); }
  TPlotSWin* Sections() const { return dynamic_cast<TPlotSWin*>(SectionWindow.Get()); }
};

class SurfaceHandover : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Application::RegisterMaker(kKindDependent3D, [](platform::Window* parent, const std::string& title) {
      auto* w = new TPlotSWin(parent, title);
      w->Settings().SetReadsAtSetup(false);
      w->Settings().SetWritesAtClose(false);
      return static_cast<platform::Window*>(w);
    });
  }
  void TearDown() override { platform::Application::RegisterMaker(kKindDependent3D, nullptr); }

  kvtest::ScratchConfig config_;
};

TEST_F(SurfaceHandover, TheSurfaceOfRevolutionGoesToTheDependentWindow) {
  CurveWin w;
  const int curve = w.Add(kind::Parametric, {"cos(t)", "A+sin(t)"}, 0, 6);
  w.MakeDescription(static_cast<std::int16_t>(curve));
  w.Interp().vars[1] = {3, 0};
  TPlotAWin::SurfaceSettings s = w.Surface();
  s.arcStart = 0.5L;
  s.arcEnd = 2;
  s.angleLow = 0;
  s.angleHigh = 3;
  s.links = {3, 12, 0, 0};  // C is the arc's start, L its end
  s.axis = {0, 1, 0};
  w.SetSurface(s);
  ASSERT_EQ(w.ShowSurfaceOfRevolution(static_cast<std::int16_t>(curve)), 0);
  TPlotSWin* d = w.Surfaces();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->IsVisible());
  EXPECT_EQ(d->Document().FileName(), "surfrev.kv3");
  ASSERT_EQ(d->Inventory().LastUsed(), 0);
  ExmpRec& r = d->Example(0);
  EXPECT_EQ(r.kind, kind::Revolution);
  EXPECT_EQ(RevolutionFields(r).Profile(), kind::Parametric);
  EXPECT_TRUE(RevolutionFields(r).Params());
  EXPECT_EQ(r.text[TextY], "A+sin(t)");
  EXPECT_EQ(r.text[TextSixth], w.Example(curve).text[TextDescription]);
  EXPECT_EQ(r.domainHigh.x, 1);
  EXPECT_EQ(r.domainHigh.y, 1);
  EXPECT_EQ(r.extra[0].y, 1);  // the axis
  const SurfaceLinks links = ReadSurfaceLinks(r);
  EXPECT_EQ(links.code1, 1203);
  EXPECT_EQ(links.code2, 0);
  EXPECT_EQ(links.first.x, 0.5L);
  EXPECT_EQ(links.second.y, 3);
  // The parameters the curve uses go along; the linked ones take the arc.
  EXPECT_EQ(d->Interp().vars[1].re, 3);
  EXPECT_EQ(d->Interp().vars[3].re, 0.5L);
  EXPECT_EQ(d->Interp().vars[12].re, 2);
  EXPECT_EQ(d->Interp().upperBounds[3].re, 2);
  // It was computed: its grid holds the turned curve.
  EXPECT_NE(r.points[0].y, 0);
  EXPECT_TRUE(std::isfinite(d->View3().Target().x));

  // Hidden by "&Cerrar", it comes back for the next surface, alone.
  ASSERT_TRUE(d->Command(cm3::kCloseDependent));
  EXPECT_FALSE(d->IsVisible());
  ASSERT_EQ(w.ShowSurfaceOfRevolution(static_cast<std::int16_t>(curve)), 0);
  EXPECT_EQ(w.Surfaces(), d);
  EXPECT_TRUE(d->IsVisible());
  EXPECT_EQ(d->Inventory().LastUsed(), 0);
}

// The dependent window is shown and drawn at once, its first paint still
// due; the draw's key polls let that paint through, which made the back
// buffers and the view again under the draw. The draw ends first; then the
// window paints the same picture.
TEST_F(SurfaceHandover, ARevolvedPolarCurveIsDrawnWholeInANewWindow) {
  using SlowWin = kvtest::SlowPicture<TPlotSWin>;
  platform::Application::RegisterMaker(kKindDependent3D, [](platform::Window* parent, const std::string& title) {
    auto* w = new SlowWin(parent, title);
    w->Settings().SetReadsAtSetup(false);
    w->Settings().SetWritesAtClose(false);
    return static_cast<platform::Window*>(w);
  });
  CurveWin w;
  const int curve = w.Add(kind::Polar, {"", "", "1+cos(t)"}, 0, 6);
  w.MakeDescription(static_cast<std::int16_t>(curve));
  ASSERT_EQ(w.ShowSurfaceOfRevolution(static_cast<std::int16_t>(curve)), 0);
  auto* d = dynamic_cast<SlowWin*>(w.Surfaces());
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(d->IsVisible());
  EXPECT_GT(d->draws, 0);
  EXPECT_EQ(d->nested, 0);
  EXPECT_TRUE(d->bufferKept);
  QCoreApplication::processEvents();
  ASSERT_FALSE(d->NeedsPaint());
  const platform::Bitmap* composite = d->BackingBitmap(0);
  ASSERT_NE(composite, nullptr);
  EXPECT_EQ(composite->Width(), d->ClientWidth());
  EXPECT_EQ(composite->Height(), d->ClientHeight());
  const QImage drawn = d->ScreenImage().copy();
  int painted = 0;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x) painted += drawn.pixel(x, y) != drawn.pixel(0, 0) ? 1 : 0;
  EXPECT_GT(painted, 100);
  // Painted anew, the picture is the one the draw showed.
  d->EvRepaint(1);
  d->UpdateWindow();
  EXPECT_EQ(d->ScreenImage(), drawn);
}

// ------------------------------------------------------------ the profile's shape

// The angle a profile turns through, kept whole by the dialog's number format.
constexpr long double kTurn = 2;

// A curve of the plane turned about the x axis: the point at (t, u) is its
// profile's point p(t), t over [0, 1], turned by the angle u kTurn:
// (p.x, p.y cos, p.y sin).
struct Profile {
  const char* name;
  std::uint16_t kind;
  std::initializer_list<std::string> texts;
  bool polar;
  LdPoint2 (*at)(long double s);
};

const Profile kProfiles[] = {
    {"y = f(x)", kind::Explicit, {"", "1+x^2"}, false, [](long double s) { return LdPoint2{s, 1 + s * s}; }},
    {"(x,y)", kind::Parametric, {"2t", "1+t"}, false, [](long double s) { return LdPoint2{2 * s, 1 + s}; }},
    // (0,1)--(2,1): a cylinder of radius 1 from x = 0 to 2.
    {"seg", kind::Segment, {"0", "1", "2", "1"}, false, [](long double s) { return LdPoint2{2 * s, 1}; }},
    // The ends (1,1) and (3,1) in polar form: the straight segment between
    // them, not a spiral from one radius and angle to the other.
    {"polar seg", kind::Segment, {"sqrt(2)", "pi/4", "sqrt(10)", "atn(1/3)"}, true,
     [](long double s) { return LdPoint2{1 + 2 * s, 1}; }},
    {"r = f(t)", kind::Polar, {"", "", "1+t"}, false,
     [](long double s) { return LdPoint2{(1 + s) * cosl(s), (1 + s) * sinl(s)}; }},
    {"(r,t)", kind::Parametric, {"1+t", "t"}, true,
     [](long double s) { return LdPoint2{(1 + s) * cosl(s), (1 + s) * sinl(s)}; }},
};

// The record the surface window holds for profile c, made by "ver superficie".
int Revolve(CurveWin& w, const Profile& c) {
  const int curve = w.Add(c.kind, c.texts, 0, 1);
  ExmpRec& r = w.Example(curve);
  if (c.polar && c.kind == kind::Parametric) ParametricFields(r).Polar() = 1;
  if (c.polar && c.kind == kind::Segment) SegmentFields(r).Polar() = 1;
  w.CompileExample(static_cast<std::int16_t>(curve));
  w.MakeDescription(static_cast<std::int16_t>(curve));
  TPlotAWin::SurfaceSettings s = w.Surface();
  s.arcStart = 0;
  s.arcEnd = 1;
  s.angleLow = 0;
  s.angleHigh = kTurn;
  s.links = {};
  s.axis = {0, 1, 0};
  w.SetSurface(s);
  EXPECT_EQ(w.ShowSurfaceOfRevolution(static_cast<std::int16_t>(curve)), 0) << c.name;
  return w.Surfaces() != nullptr ? w.Surfaces()->Inventory().LastUsed() : -1;
}

// Record i of window d has the shape of profile c.
template <class Win>
void ExpectShape(Win& d, int i, const Profile& c, const std::string& when) {
  for (long double t : {0.0L, 0.5L, 1.0L})
    for (long double u : {0.0L, 0.5L, 1.0L}) {
      const LdPoint2 p = c.at(t);
      const LdPoint3 q = kvtest::PointAt(d, i, t, u);
      const std::string where = std::string(c.name) + " " + when + " at " + std::to_string(static_cast<double>(t)) +
                                "," + std::to_string(static_cast<double>(u));
      EXPECT_NEAR(static_cast<double>(q.x), static_cast<double>(p.x), 1e-15) << where;
      EXPECT_NEAR(static_cast<double>(q.y), static_cast<double>(p.y * cosl(u * kTurn)), 1e-15) << where;
      EXPECT_NEAR(static_cast<double>(q.z), static_cast<double>(p.y * sinl(u * kTurn)), 1e-15) << where;
    }
}

TEST_F(SurfaceHandover, EachProfileTurnsWithItsOwnShape) {
  for (const Profile& c : kProfiles) {
    CurveWin w;
    const int i = Revolve(w, c);
    ASSERT_GE(i, 0) << c.name;
    TPlotSWin& d = *w.Surfaces();
    ExpectShape(d, i, c, "made");
    // Drawn as every new surface is, whatever its profile's form.
    EXPECT_EQ(SurfaceFields(d.Example(i)).WireFrame(), 0) << c.name;
  }
}

// Byte 58 is every surface's "dibujo rápido": setting it, clearing it and
// compiling again leave the profile alone.
TEST_F(SurfaceHandover, DrawingSlowOrFastKeepsTheProfile) {
  for (const Profile& c : kProfiles) {
    CurveWin w;
    const int i = Revolve(w, c);
    ASSERT_GE(i, 0) << c.name;
    TPlotSWin& d = *w.Surfaces();
    ASSERT_TRUE(d.Command(cm3::kDrawAllSlow));
    EXPECT_EQ(SurfaceFields(d.Example(i)).WireFrame(), 1) << c.name;
    d.SetModified();
    ExpectShape(d, i, c, "slow");
    ASSERT_TRUE(d.Command(cm3::kDrawAllFast));
    d.SetModified();
    ExpectShape(d, i, c, "fast");
    // "dibujo rápido" cleared in the surface's own dialog.
    kvtest::StrictScript script;
    script.Expect("EQUA307").SetCheck(274, 0).Press(1);
    d.EditItem(static_cast<std::int16_t>(i), false);
    EXPECT_TRUE(script.Done()) << c.name;
    EXPECT_EQ(SurfaceFields(d.Example(i)).WireFrame(), 1) << c.name;
    d.SetModified();
    ExpectShape(d, i, c, "edited");
  }
}

TEST_F(SurfaceHandover, ADocumentOfTheOldLayoutOpensWithItsShape) {
  // Files written so far kept a profile's polar form in byte 58, and slow
  // drawing set it too: each profile saved drawn slow, as they wrote it.
  CurveWin w;
  for (const Profile& c : kProfiles) ASSERT_GE(Revolve(w, c), 0) << c.name;
  TPlotSWin& d = *w.Surfaces();
  for (int i = 0; i <= d.Inventory().LastUsed(); ++i) {
    ExmpRec& r = d.Example(i);
    RevolutionFields(r).ProfilePolar() = 0;
    SurfaceFields(r).WireFrame() = 1;
  }
  d.Document().SetFileName(config_.Path("giros.kv3"));
  ASSERT_TRUE(d.WriteDocument());
  kvtest::Plot3DWin back;
  back.Document().SetFileName(d.Document().FileName());
  ASSERT_EQ(back.ReadDocument(), 0);
  ASSERT_EQ(back.Inventory().LastUsed(), static_cast<int>(std::size(kProfiles)) - 1);
  for (std::size_t k = 0; k < std::size(kProfiles); ++k) {
    const auto i = static_cast<int>(k);
    ExpectShape(back, i, kProfiles[k], "read");
    EXPECT_EQ(SurfaceFields(back.Example(i)).WireFrame(), 1) << kProfiles[k].name;
  }
  // Saved again in the new layout, the shapes stay.
  ASSERT_TRUE(back.WriteDocument());
  kvtest::Plot3DWin again;
  again.Document().SetFileName(back.Document().FileName());
  ASSERT_EQ(again.ReadDocument(), 0);
  for (std::size_t k = 0; k < std::size(kProfiles); ++k) ExpectShape(again, static_cast<int>(k), kProfiles[k], "again");
}

TEST_F(SurfaceHandover, ACurveThatDoesNotCompileAddsNothing) {
  CurveWin w;
  const int curve = w.Add(kind::Parametric, {"cos(t", "sin(t)"}, 0, 6);
  EXPECT_EQ(w.ShowSurfaceOfRevolution(static_cast<std::int16_t>(curve)), 1);
  ASSERT_NE(w.Surfaces(), nullptr);
  EXPECT_EQ(w.Surfaces()->Inventory().LastUsed(), -1);
}

TEST_F(SurfaceHandover, WithoutADependentWindowThereIsNoRoom) {
  platform::Application::RegisterMaker(kKindDependent3D, nullptr);
  CurveWin w;
  const int curve = w.Add(kind::Explicit, {"", "x"});
  EXPECT_EQ(w.ShowSurfaceOfRevolution(static_cast<std::int16_t>(curve)), TPlotAWin::kNoRoom);
  EXPECT_EQ(w.Surfaces(), nullptr);
}

TEST_F(SurfaceHandover, TheSolidOfKnownSectionIsItsFaces) {
  CurveWin w;
  const int f = w.Add(kind::Explicit, {"", "1"});
  const int g = w.Add(kind::Explicit, {"", "0"});
  w.SetSectionInterval({0, 2});
  ASSERT_EQ(w.ShowSectionSolid(static_cast<std::int16_t>(f), static_cast<std::int16_t>(g), section::Square, "", false,
                               {1, 40}),
            0);
  TPlotSWin* d = w.Sections();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Document().FileName(), "secciones.kv3");
  // The floor, the two sides and the top.
  ASSERT_EQ(d->Inventory().LastUsed(), 3);
  for (int i = 0; i <= d->Inventory().LastUsed(); ++i) {
    const ExmpRec& r = d->Example(i);
    EXPECT_EQ(r.kind, kind::ParamSurface);
    EXPECT_EQ(GridFields(r).M(), 1);
    EXPECT_EQ(GridFields(r).N(), 40);
    EXPECT_EQ(r.domainLow.y, 0);
    EXPECT_EQ(r.domainHigh.y, 2);
  }
  // The solid fills the box [0, 2] x [0, 1] x [0, 1].
  EXPECT_NEAR(d->View3().BoxMax().y, 1, 0.2L);
  // A bound tied to a parameter gives it its value in the solid's window.
  w.SetSectionLinks({1, 0});
  ASSERT_EQ(w.ShowSectionSolid(static_cast<std::int16_t>(f), static_cast<std::int16_t>(g), section::Square, "", false,
                               {1, 40}),
            0);
  EXPECT_EQ(d->Interp().vars[1].re, 0);
  EXPECT_EQ(d->Interp().upperBounds[1].re, 0);
}

}  // namespace
