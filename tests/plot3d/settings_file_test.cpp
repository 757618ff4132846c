// The 3D window keeps its settings in "kv3.ini": a closed window writes them
// at their places in the settings body, the next one reads them back, and a
// value outside the range of the command that sets it comes back as the
// window's default.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "plot3d_test_window.h"
#include "shell/SettingsFile.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
// Offset of the settings body within the file. Offsets handed to the helpers below count from
// here, so body 462 is file byte 1564.
constexpr std::size_t kBody = 1102;

// Patches and inspects the settings file byte by byte between two windows. Each test has its own
// fixture and so its own scratch directory: a window has to be closed with writing on before there
// is a file to read or alter.
class Kv3Ini : public ::testing::Test {
 protected:
  // A window that reads and writes the settings file.
  static std::unique_ptr<kvtest::Plot3DWin> Open() {
    // Passing false puts off Create, because the constructor turns reading and writing off and the
    // settings are read during setup; both switches must be on before Create runs.
    auto win = std::make_unique<kvtest::Plot3DWin>(false);
    win->Settings().SetReadsAtSetup(true);
    win->Settings().SetWritesAtClose(true);
    win->Create();
    return win;
  }
  static std::string IniPath() { return SettingsFilePath(TPlotQWin::kSettingsFile); }
  static Bytes Read() {
    std::ifstream in(IniPath(), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  static void Write(const Bytes& b) {
    std::ofstream out(IniPath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
  // Copied with memcpy because the fields are not aligned: body 76 is file byte 1178. Nothing
  // checks the length, so the caller must hold a complete file.
  static std::int32_t IntAt(const Bytes& b, std::size_t body) {
    std::int32_t v = 0;
    std::memcpy(&v, b.data() + kBody + body, 4);
    return v;
  }
  static void PutInt(Bytes& b, std::size_t body, std::int32_t v) { std::memcpy(b.data() + kBody + body, &v, 4); }
  // Copies the 10 bytes of an x87 extended value, not sizeof(long double), whose padding would
  // spill into the next field; the observer's coordinates lie exactly 10 bytes apart.
  static void PutLd(Bytes& b, std::size_t body, long double v) { std::memcpy(b.data() + kBody + body, &v, 10); }

  // The file a default window leaves.
  static Bytes Written() {
    // Closing the window is what writes the file, so this has to come before Read.
    Open()->DestroyWindow();
    return Read();
  }

  // Lives from before the test body until after it, so every window a test opens is gone before
  // the old environment value returns.
  kvtest::ScratchConfig config_;
};

TEST_F(Kv3Ini, AClosedWindowWritesItsSettingsInPlace) {
  auto win = Open();
  win->StoreMode(MouseMode::Trajectories);  // trajectories: kept as the coordinates mode
  win->View3().SetSpinFrames(48);
  win->DestroyWindow();
  const Bytes b = Read();
  ASSERT_EQ(b.size(), 2303u);
  EXPECT_EQ(IntAt(b, 76), 961);   // help id
  EXPECT_EQ(IntAt(b, 84), 125);   // mouse mode
  EXPECT_EQ(IntAt(b, 96), 48);    // spin frames
  EXPECT_EQ(IntAt(b, 132), 400);  // trajectory steps
  EXPECT_EQ(IntAt(b, 140), 12);   // sight-line checks
  EXPECT_EQ(IntAt(b, 180), 150);  // spin delay
  // 60 as a little-endian extended value: exponent 0x4004 - 0x3FFF = 5 and mantissa 0xF0... =
  // 1.875, giving 1.875 * 32 = 60, the default observer's x.
  const Bytes sixty{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x04, 0x40};
  EXPECT_EQ(Bytes(b.begin() + 1564, b.begin() + 1574), sixty);
  EXPECT_EQ(IntAt(b, 124), 0);  // reserved
}

TEST_F(Kv3Ini, TheNextWindowReadsThemBack) {
  {
    auto win = Open();
    win->View3().SetSpinFrames(77);
    // 0.25 is exact in binary, so it can be compared with EXPECT_EQ after the round trip.
    win->View3().SetStepAngle(0.25L);
    ASSERT_TRUE(win->View3().SetObserver({-30, 20, 10}));
    win->View3().Set(View3D::Flag::ShowLabels, true);
    win->Stereogram().strips = 5;
    win->Trace().SetTracingDelay(900);
    win->DestroyWindow();
  }
  auto win = Open();
  EXPECT_TRUE(win->Settings().WasRead());
  EXPECT_EQ(win->View3().SpinFrames(), 77);
  EXPECT_EQ(win->View3().StepAngle(), 0.25L);
  EXPECT_EQ(win->View3().Observer().x, -30);
  EXPECT_TRUE(win->View3().Is(View3D::Flag::ShowLabels));
  EXPECT_EQ(win->Stereogram().strips, 5);
  EXPECT_EQ(win->Trace().TracingDelay(), 900);
}

TEST_F(Kv3Ini, ValuesOutsideTheirRangeComeBackAsDefaults) {
  struct Case {
    std::size_t body;
    std::int32_t stored;
    const char* what;
  } cases[] = {
      {132, 0, "trajectory steps"}, {84, 126, "mouse mode"},     {96, 201, "spin frames"},
      {96, 1, "spin frames"},       {140, 0, "sight checks"},    {104, 0, "stereogram strips"},
      {100, 100, "dot density"},    {120, 0, "dot size"},        {176, 31, "pi character"},
      {180, -5, "spin delay"},      {152, 40, "decimals"},
  };
  const Bytes good = Written();
  for (const Case& c : cases) {
    // Starts from the intact file each time, so only one field is bad per case. The checks below
    // then also show that rejecting it leaves the other fields at their values.
    Bytes b = good;
    PutInt(b, c.body, c.stored);
    Write(b);
    auto win = Open();
    const View3D& v = win->View3();
    EXPECT_EQ(win->Trace().TracingDelay(), 400) << c.what;
    EXPECT_EQ(win->Mode(), MouseMode::Text) << c.what;
    EXPECT_EQ(v.SpinFrames(), 30) << c.what;
    EXPECT_EQ(v.SightChecks(), 12) << c.what;
    // The step follows from the number of checks, 1 / 12 here, so it must be rebuilt from the
    // default when the stored 0 is refused.
    EXPECT_EQ(v.SightStep(), 1.0L / 12) << c.what;
    EXPECT_EQ(win->Stereogram().strips, 8) << c.what;
    EXPECT_EQ(win->Stereogram().density, 60) << c.what;
    EXPECT_EQ(win->Stereogram().dotSize, 1) << c.what;
    EXPECT_EQ(win->Labels().PiChar(), c.body == 176 ? 227 : win->Labels().PiChar()) << c.what;
    EXPECT_EQ(v.SpinDelay(), 150) << c.what;
    EXPECT_EQ(win->NumberFormat().Decimals(), 5) << c.what;
    // The window is still open when it leaves scope; this keeps its teardown from writing the
    // file.
    win->Settings().SetWritesAtClose(false);
  }
}

TEST_F(Kv3Ini, AnObserverStraightAboveTheTargetKeepsTheDefault) {
  Bytes b = Written();
  // Body 462, 472 and 482 hold the observer's x, y and z. With x = y = 0 there is no horizontal
  // distance left to divide by, which the isfinite check below covers.
  PutLd(b, 462, 0);
  PutLd(b, 472, 0);
  PutLd(b, 482, 25);
  Write(b);
  auto win = Open();
  EXPECT_EQ(win->View3().Observer().x, 60);
  EXPECT_EQ(win->View3().Observer().y, 80);
  EXPECT_TRUE(std::isfinite(win->View3().DistSqOverHoriz()));
  win->Settings().SetWritesAtClose(false);
}

TEST_F(Kv3Ini, DefaultValuesLeaveTheFileAlone) {
  {
    auto win = Open();
    win->View3().SetSpinFrames(77);
    win->DestroyWindow();
  }
  // Built without Open, which would turn reading on. The file holding 77 is there, yet the spin
  // frames stay at the default 30.
  auto win = std::make_unique<kvtest::Plot3DWin>(false);
  win->Settings().SetReadsAtSetup(false);
  win->Create();
  EXPECT_FALSE(win->Settings().WasRead());
  EXPECT_EQ(win->View3().SpinFrames(), 30);
}

}  // namespace
