// ".kv3" documents: a 3D window's view, its stereogram settings and records
// go through the document chain and come back with their geometry computed
// again; counts, views and settings a window cannot take are refused or left
// at the window's own, and documents that did not keep them still read.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include "../support/file_bytes.h"
#include "../support/recording.h"
#include "platform/DialogScript.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot3d/Plot3Commands.h"
#include "plot3d_test_window.h"
#include "shell/FileHeader.h"
#include "tools/PlotDocument.h"

namespace {

using kvtest::Bytes;
using kvtest::Plot3DWin;
using kvtest::Slurp;
using kvtest::Spill;

constexpr std::size_t kSettings = kLeadingAreaSize;
constexpr std::size_t kFlags = kSettings + 2 * plotdoc::kSettingsWords;
constexpr std::size_t kNumbers = kFlags + plotdoc::kFlagBytes;
constexpr std::size_t kFirstRecord = kNumbers + 10 * plotdoc::kNumberSlots;

class Document3D : public ::testing::Test {
 protected:
  // A window with one surface and a view of its own, saved at `name`.
  std::string SaveOne(const std::string& name) {
    Plot3DWin w;
    w.Add3(kind::Surface, {"", "", "x*y"}, {-1, 1}, {-1, 1});
    View3D& v = w.View3();
    EXPECT_TRUE(v.SetObserver({-40, 30, 20}));
    v.SetSpinFrames(50);
    v.SetStepAngle(0.3L);
    v.Set(View3D::Flag::HideSegments, true);
    v.Set(View3D::Flag::ShowBox, true);
    v.SetCubicBox(true);
    v.SetAxisEnds({-2, -3, -4}, {5, 6, 7});
    v.SetFixedAxisLength(true);
    v.SetBoxScreenWidth(3);
    v.SetBoxPrinterWidth(4);
    w.Document().SetFileName(config_.Path(name));
    EXPECT_TRUE(w.WriteDocument());
    box_ = {v.BoxMin(), v.BoxMax()};
    return w.Document().FileName();
  }
  std::pair<LdPoint3, LdPoint3> box_{};
  kvtest::ScratchConfig config_;
};

TEST_F(Document3D, TheViewAndTheRecordsComeBack) {
  const std::string path = SaveOne("vista.kv3");
  Plot3DWin back;
  back.Document().SetFileName(path);
  ASSERT_EQ(back.ReadDocument(), 0);
  const View3D& v = back.View3();
  EXPECT_EQ(v.Observer().x, -40);
  EXPECT_EQ(v.Observer().z, 20);
  EXPECT_EQ(v.SpinFrames(), 50);
  EXPECT_EQ(v.StepAngle(), 0.3L);
  EXPECT_TRUE(v.Is(View3D::Flag::HideSegments));
  EXPECT_TRUE(v.Is(View3D::Flag::ShowBox));
  EXPECT_TRUE(v.CubicBox());
  // Axis ends the user locked stay as they were; the box's pen too.
  EXPECT_TRUE(v.FixedAxisLength());
  EXPECT_EQ(v.AxisLow().y, -3);
  EXPECT_EQ(v.AxisHigh().z, 7);
  EXPECT_EQ(v.BoxScreenWidth(), 3);
  EXPECT_EQ(v.BoxPrinterWidth(), 4);
  EXPECT_EQ(v.BoxMin().z, box_.first.z);
  EXPECT_EQ(v.BoxMax().x, box_.second.x);
  // The grid is computed again: the vertex at x = y = -1 is (-1, -1, 1).
  ASSERT_EQ(back.Inventory().LastUsed(), 0);
  const LdPoint3& p = back.Example(0).points[0];
  EXPECT_EQ(p.x, -1);
  EXPECT_EQ(p.y, -1);
  EXPECT_EQ(p.z, 1);
}

// The vertices of record 0 the painter projects, the rest left out.
std::size_t PaintedVertices(Plot3DWin& w) {
  kvtest::RecordDrawing([&](platform::Dc& dc) { EXPECT_EQ(w.DrawShadedPatches(dc), 0); });
  const ExmpRec& r = w.Example(0);
  const auto all = static_cast<std::size_t>(GridFields(r).M() + 1) * static_cast<std::size_t>(GridFields(r).N() + 1);
  std::size_t painted = 0;
  for (std::size_t k = 0; k < all; ++k) painted += r.screenPoints[k].x != exmp::kUndefinedPixel ? 1 : 0;
  return painted;
}

// A new explicit surface with every default, saved and read: the box it
// was made with comes back, and it is painted whole, also when its box
// option is cleared and it is cut at its box.
TEST_F(Document3D, ANewSurfaceKeepsItsBoxAndIsPaintedWholeWhenRead) {
  const std::string path = config_.Path("superficie.kv3");
  std::pair<LdPoint3, LdPoint3> made{};
  {
    Plot3DWin w;
    platform::DialogScript script([](const std::string& m) { ADD_FAILURE() << m; });
    script.Expect("EQUA301").Press(1);
    ASSERT_TRUE(w.Command(cm3::kNewExplicit));
    ASSERT_EQ(w.Inventory().LastUsed(), 0);
    const ExmpRec& r = w.Example(0);
    ASSERT_EQ(SurfaceFields(r).WireFrame(), 0);
    made = {r.boxLow, r.boxHigh};
    // The grid's own extents and a tenth of them more at both ends.
    EXPECT_NEAR(static_cast<double>(made.second.x), 3.7699, 1e-4);
    EXPECT_NEAR(static_cast<double>(made.second.z), 1.1217, 1e-4);
    EXPECT_EQ(PaintedVertices(w), 37u * 37u);
    w.Document().SetFileName(path);
    ASSERT_TRUE(w.WriteDocument());
  }
  Plot3DWin back;
  back.Document().SetFileName(path);
  ASSERT_EQ(back.ReadDocument(), 0);
  ExmpRec& r = back.Example(0);
  EXPECT_EQ(r.boxLow.x, made.first.x);
  EXPECT_EQ(r.boxLow.z, made.first.z);
  EXPECT_EQ(r.boxHigh.y, made.second.y);
  EXPECT_EQ(r.boxHigh.z, made.second.z);
  EXPECT_NE(exmp::BoxOption(r), 0);
  EXPECT_EQ(PaintedVertices(back), 37u * 37u);
  // Cut at its box, the surface still lies strictly inside it.
  exmp::BoxOption(r) = 0;
  EXPECT_EQ(PaintedVertices(back), 37u * 37u);
}

TEST_F(Document3D, AGridTheBuffersCannotHoldRefusesTheDocument) {
  const std::string path = SaveOne("rejilla.kv3");
  for (std::uint16_t m : {0, 600}) {
    Bytes b = Slurp(path);
    std::memcpy(b.data() + kFirstRecord + 111, &m, 2);
    const std::string bad = config_.Path("mala.kv3");
    Spill(bad, b);
    Plot3DWin w;
    w.Add3(kind::Point3, {"1", "2", "3"}, {0, 1});
    w.Document().SetFileName(bad);
    EXPECT_EQ(w.ReadDocument(), 11) << m;
    EXPECT_EQ(w.Inventory().LastUsed(), 0) << m;
    EXPECT_EQ(w.Example(0).kind, kind::Point3) << m;
  }
}

TEST_F(Document3D, AnObserverOverTheTargetIsNotTaken) {
  const std::string path = SaveOne("encima.kv3");
  Bytes b = Slurp(path);
  const long double cx = (box_.first.x + box_.second.x) / 2;
  const long double cy = (box_.first.y + box_.second.y) / 2;
  std::memcpy(b.data() + kNumbers + 10 * 11, &cx, 10);
  std::memcpy(b.data() + kNumbers + 10 * 12, &cy, 10);
  Spill(path, b);
  Plot3DWin back;
  back.Document().SetFileName(path);
  ASSERT_EQ(back.ReadDocument(), 0);
  EXPECT_EQ(back.View3().Observer().x, View3D::kDefaultObserver.x);
  EXPECT_TRUE(std::isfinite(back.View().HalfWidth().x));
}

std::int16_t WordAt(const Bytes& b, std::size_t word) {
  std::int16_t v = 0;
  std::memcpy(&v, b.data() + kSettings + 2 * word, 2);
  return v;
}

void PutWord(Bytes& b, std::size_t word, std::int16_t v) { std::memcpy(b.data() + kSettings + 2 * word, &v, 2); }

long double NumberAt(const Bytes& b, std::size_t slot) {
  long double v = 0;
  std::memcpy(&v, b.data() + kNumbers + 10 * slot, 10);
  return v;
}

void PutNumber(Bytes& b, std::size_t slot, long double v) { std::memcpy(b.data() + kNumbers + 10 * slot, &v, 10); }

constexpr StereogramSettings kOwn{60, 8, 1, 0.75L};

bool Same(const StereogramSettings& a, const StereogramSettings& b) {
  return a.density == b.density && a.strips == b.strips && a.dotSize == b.dotSize && a.depth == b.depth;
}

class Settings3DDocument : public Document3D {
 protected:
  // SaveOne's document, also with stereogram settings of its own and
  // "Evitar paramétricas" on.
  std::string SaveWithSettings(const std::string& name) {
    Plot3DWin w;
    w.Add3(kind::ParamSurface, {"t", "u", "t*u"}, {-1, 1}, {-1, 1});
    w.Stereogram() = {35, 5, 3, 1.25L};
    w.Command(cm3::kAvoidParametrics);
    EXPECT_TRUE(w.View3().Is(View3D::Flag::AvoidParametrics));
    w.Document().SetFileName(config_.Path(name));
    EXPECT_TRUE(w.WriteDocument());
    return w.Document().FileName();
  }
};

TEST_F(Settings3DDocument, TheStereogramAndEvitarParametricasComeBack) {
  const std::string path = SaveWithSettings("estereo.kv3");
  const Bytes b = Slurp(path);
  EXPECT_EQ(WordAt(b, 12), 35);
  EXPECT_EQ(WordAt(b, 17), 5);
  EXPECT_EQ(WordAt(b, 20), 3);
  EXPECT_EQ(NumberAt(b, 28), 1.25L);
  EXPECT_EQ(b[kFlags + 21], 1);
  Plot3DWin back;
  ASSERT_TRUE(Same(back.Stereogram(), kOwn));
  ASSERT_FALSE(back.View3().Is(View3D::Flag::AvoidParametrics));
  back.Document().SetFileName(path);
  ASSERT_EQ(back.ReadDocument(), 0);
  const StereogramSettings& s = back.Stereogram();
  EXPECT_EQ(s.density, 35);
  EXPECT_EQ(s.strips, 5);
  EXPECT_EQ(s.dotSize, 3);
  EXPECT_EQ(s.depth, 1.25L);
  EXPECT_TRUE(back.View3().Is(View3D::Flag::AvoidParametrics));
  // Saved again, the document is the same.
  back.Document().SetFileName(config_.Path("otra.kv3"));
  ASSERT_TRUE(back.WriteDocument());
  const Bytes again = Slurp(back.Document().FileName());
  EXPECT_EQ(WordAt(again, 17), 5);
  EXPECT_EQ(again[kFlags + 21], 1);
}

TEST_F(Settings3DDocument, ADocumentThatDidNotKeepThemReadsAsBefore) {
  // Older documents hold zeros (or anything) where these settings now go.
  for (std::uint8_t old : {0, 2, 0xFF}) {
    Bytes b = Slurp(SaveWithSettings("vieja.kv3"));
    for (std::size_t word : {12, 17, 20}) PutWord(b, word, 0);
    PutNumber(b, 28, 0);
    b[kFlags + 21] = old;
    const std::string path = config_.Path("vieja.kv3");
    Spill(path, b);
    Plot3DWin back;
    back.Stereogram() = {20, 4, 2, 0.5L};
    back.Document().SetFileName(path);
    ASSERT_EQ(back.ReadDocument(), 0) << int{old};
    EXPECT_TRUE(Same(back.Stereogram(), {20, 4, 2, 0.5L})) << int{old};
    EXPECT_FALSE(back.View3().Is(View3D::Flag::AvoidParametrics)) << int{old};
    ASSERT_EQ(back.Inventory().LastUsed(), 0);
    EXPECT_EQ(back.Example(0).kind, kind::ParamSurface);
  }
}

TEST_F(Settings3DDocument, SettingsOutOfTheirRangesLeaveTheWindowsOwn) {
  struct Case {
    std::size_t word;
    std::int16_t value;
  };
  const Case cases[] = {{12, 100}, {17, 0}, {20, -1}};
  for (const Case& c : cases) {
    Bytes b = Slurp(SaveWithSettings("fuera.kv3"));
    PutWord(b, c.word, c.value);
    Spill(config_.Path("fuera.kv3"), b);
    Plot3DWin back;
    back.Document().SetFileName(config_.Path("fuera.kv3"));
    ASSERT_EQ(back.ReadDocument(), 0) << c.word;
    const StereogramSettings& s = back.Stereogram();
    EXPECT_EQ(s.density, c.word == 12 ? kOwn.density : 35) << c.word;
    EXPECT_EQ(s.strips, c.word == 17 ? kOwn.strips : 5) << c.word;
    EXPECT_EQ(s.dotSize, c.word == 20 ? kOwn.dotSize : 3) << c.word;
  }
  for (long double depth : {0.0L, -1.0L, std::numeric_limits<long double>::quiet_NaN()}) {
    Bytes b = Slurp(SaveWithSettings("hondo.kv3"));
    PutNumber(b, 28, depth);
    Spill(config_.Path("hondo.kv3"), b);
    Plot3DWin back;
    back.Document().SetFileName(config_.Path("hondo.kv3"));
    ASSERT_EQ(back.ReadDocument(), 0);
    EXPECT_EQ(back.Stereogram().depth, kOwn.depth);
    EXPECT_EQ(back.Stereogram().density, 35);
  }
}

}  // namespace
