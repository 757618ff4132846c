// ".kv3" documents: a 3D window's view and records go through the document
// chain and come back with their geometry computed again; counts and views
// a window cannot take are refused or left at the window's own.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "plot/ExmpKind.h"
#include "plot3d_test_window.h"
#include "shell/FileHeader.h"
#include "tools/PlotDocument.h"

namespace {

using kvtest::Plot3DWin;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kNumbers = kLeadingAreaSize + 2 * plotdoc::kSettingsWords + plotdoc::kFlagBytes;
constexpr std::size_t kFirstRecord = kNumbers + 10 * plotdoc::kNumberSlots;

Bytes Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void Spill(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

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
    w.FileName = config_.Path(name);
    EXPECT_TRUE(w.WriteDocument());
    box_ = {v.BoxMin(), v.BoxMax()};
    return w.FileName;
  }
  std::pair<LdPoint3, LdPoint3> box_{};
  kvtest::ScratchConfig config_;
};

TEST_F(Document3D, TheViewAndTheRecordsComeBack) {
  const std::string path = SaveOne("vista.kv3");
  Plot3DWin back;
  back.FileName = path;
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

TEST_F(Document3D, AGridTheBuffersCannotHoldRefusesTheDocument) {
  const std::string path = SaveOne("rejilla.kv3");
  for (std::uint16_t m : {0, 600}) {
    Bytes b = Slurp(path);
    std::memcpy(b.data() + kFirstRecord + 111, &m, 2);
    const std::string bad = config_.Path("mala.kv3");
    Spill(bad, b);
    Plot3DWin w;
    w.Add3(kind::Point3, {"1", "2", "3"}, {0, 1});
    w.FileName = bad;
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
  back.FileName = path;
  ASSERT_EQ(back.ReadDocument(), 0);
  EXPECT_EQ(back.View3().Observer().x, View3D::kDefaultObserver.x);
  EXPECT_TRUE(std::isfinite(back.View().HalfWidth().x));
}

}  // namespace
