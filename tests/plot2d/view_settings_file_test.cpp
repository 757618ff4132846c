// The 2D window keeps its view settings in "kv2.ini": a closed window writes
// them, the next one reads them back, and values outside their range come
// back as their defaults.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

#include "plot2d_test_window.h"
#include "shell/SettingsFile.h"

namespace {

// Points the configuration directory at a fresh temporary one for each test, so the windows read
// and write a settings file of their own and leave the user's alone. The earlier value of the
// variable is put back afterwards.
class ViewSettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // Checked before the environment is touched, since the path below is of no use if the
    // directory could not be made.
    ASSERT_TRUE(config_.isValid());
    saved_ = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
  }
  void TearDown() override { qputenv("XDG_CONFIG_HOME", saved_); }

  // A window that reads and writes the settings file.
  static std::unique_ptr<kvtest::Plot2DWin> Open() {
    // The window is constructed without being created yet. Reading happens during setup, so both
    // switches must be set before Create is called.
    auto win = std::make_unique<kvtest::Plot2DWin>(false);
    win->Settings().SetReadsAtSetup(true);
    win->Settings().SetWritesAtClose(true);
    win->Create();
    return win;
  }

  QTemporaryDir config_;
  QByteArray saved_;
};

TEST_F(ViewSettingsFile, AClosedWindowsSettingsOpenTheNextOne) {
  auto first = Open();
  first->NumberFormat().SetDecimals(7);
  first->NumberFormat().SetFieldWidth(12);
  first->Trace().SetTracingDelay(900);
  first->Labels().SetPiChar(112);
  first->Labels().SetMinusSignOn(true);
  first->Grid().SetStyle(80);
  first->View3().SetSightChecks(24);
  first->SetPolynomialCoordinates(true);
  first->Tools().Integration().riemannOptions = 66;
  first->Steps().SetZoomFactor(1.2L);
  first->Steps().SetScrollStep(0.2L);
  first->Pens().SetExampleOption(300);
  first->SetIntersectionDegrees(true);
  first->StoreMode(MouseMode::Freehand);
  // The curve's colour is set on the example and not in a settings slot; the next window is
  // expected to offer it as the colour of its first curve.
  first->Add(201, {"", "x"});
  first->Example(0).pen.a = 33;
  // Closing the window is what writes the file. The object itself lives on until the end of the
  // test, so the second window must not be opened before this call.
  first->DestroyWindow();

  auto second = Open();
  EXPECT_TRUE(second->Settings().WasRead());
  EXPECT_EQ(second->NumberFormat().Decimals(), 7);
  EXPECT_EQ(second->NumberFormat().FieldWidth(), 12);
  EXPECT_EQ(second->Trace().TracingDelay(), 900);
  EXPECT_EQ(second->Labels().PiChar(), 112);
  EXPECT_TRUE(second->Labels().MinusSignOn());
  EXPECT_EQ(second->Grid().Style(), 80);
  EXPECT_EQ(second->View3().SightChecks(), 24);
  // The step follows from the number of checks, so reading back 24 must also set 1/24; a restore
  // that fills in the count alone fails here.
  EXPECT_EQ(second->View3().SightStep(), 1.0L / 24);
  EXPECT_TRUE(second->PolynomialCoordinates());
  EXPECT_EQ(second->Tools().Integration().riemannOptions, 66);
  EXPECT_NEAR(second->Steps().ZoomFactor(), 1.2L, 1e-18L);
  EXPECT_NEAR(second->Steps().ScrollStep(), 0.2L, 1e-18L);
  EXPECT_TRUE(second->IntersectionDegrees());
  EXPECT_EQ(second->CurveColor()[0], 33);  // the first curve's colour
  // Not kept from one window to the next.
  EXPECT_EQ(second->Pens().ExampleOption(), 50);
  // The first window was left in freehand mode, and the new one still begins with coordinates.
  EXPECT_EQ(second->Mode(), MouseMode::Coordinates);
  // Keeps this window from writing the file when it is destroyed at the end of the test.
  second->Settings().SetWritesAtClose(false);
}

TEST_F(ViewSettingsFile, ValuesOutOfRangeComeBackAsDefaults) {
  // Opens and closes a window to get a complete file with ordinary values, which is then spoiled
  // slot by slot and saved again.
  Open()->DestroyWindow();
  const std::string path = SettingsFilePath("kv2.ini");
  SettingsFileData data;
  ASSERT_EQ(LoadSettingsFile(path, 841, data), SettingsReadStatus::Complete);
  ViewSettings v = RestoreViewBlock(data.block);
  v[ViewSettings::TraceSteps] = 0;
  v[ViewSettings::MinusChar] = 20;
  v[ViewSettings::PiChar] = 300;
  v[ViewSettings::Decimals] = 25;
  // Too narrow for the decimals. As 25 decimals come back as 5, the width is expected to be 5 + 2
  // = 7.
  v[ViewSettings::FieldWidth] = 3;
  // A zoom factor of 0 lies outside the range and comes back as 1.01.
  v.Value(ViewSettings::ZoomFactor) = 0;
  v.Value(ViewSettings::ScrollStep) = 0.05L;  // the slot holds 0
  StoreViewBlock(v, data.block);
  ASSERT_TRUE(SaveSettingsFile(path, data));

  auto win = Open();
  win->Settings().SetWritesAtClose(false);
  EXPECT_EQ(win->Trace().TracingDelay(), 400);
  EXPECT_EQ(win->Labels().MinusChar(), 150);
  EXPECT_EQ(win->Labels().PiChar(), 227);
  EXPECT_EQ(win->NumberFormat().Decimals(), 5);
  EXPECT_EQ(win->NumberFormat().FieldWidth(), 7);
  EXPECT_EQ(win->Steps().ZoomFactor(), 1.01L);
  EXPECT_NEAR(win->Steps().ScrollStep(), 0.05L, 1e-18L);
}

TEST_F(ViewSettingsFile, WithoutASettingsFileTheWindowKeepsItsDefaults) {
  auto win = Open();
  win->Settings().SetWritesAtClose(false);
  // The temporary directory is still empty, so there is nothing to read and the defaults set by
  // the constructor have to stand.
  EXPECT_FALSE(win->Settings().WasRead());
  EXPECT_EQ(win->NumberFormat().Decimals(), 5);
  EXPECT_EQ(win->Mode(), MouseMode::Coordinates);
}

TEST_F(ViewSettingsFile, TheFreehandPenWidthComesBackWithinItsRange) {
  // 6 is the largest width kept; 7 and 0 both fall back to 1. The file stays from one pass to the
  // next, but the first window of each pass sets its width anew, so the earlier value has no
  // effect.
  for (auto [stored, restored] : {std::pair{4, 4}, std::pair{6, 6}, std::pair{7, 1}, std::pair{0, 1}}) {
    auto first = Open();
    first->Pens().SetFreehandWidth(static_cast<std::int16_t>(stored));
    first->DestroyWindow();
    auto second = Open();
    second->Settings().SetWritesAtClose(false);
    EXPECT_EQ(second->Pens().FreehandWidth(), restored) << stored;
  }
}

// A 2D window whose time windows are bare plot windows.
class LinkedWin : public kvtest::Plot2DWin {
 public:
  LinkedWin() : Plot2DWin(false) {}
  // Replaces the usual time window with a plain one that neither reads nor writes settings, so the
  // test's own colours are the ones packed. Both switches are set before Create, and a window that
  // could not be created is reported as null.
  TPlot1Win* MakeTimeWindow(int /*mode*/) override {
    auto* w = new TPlot1Win(this, "tiempo");
    w->Settings().SetWritesAtClose(false);
    w->Settings().SetReadsAtSetup(false);
    return w->Create() ? w : nullptr;
  }
};

TEST(ViewSettingsBlock, SlotTwoPacksTheTimeWindowsFirstColourSlots) {
  LinkedWin win;
  win.Settings().SetWritesAtClose(false);
  ASSERT_TRUE(win.Create());
  // The block is filled only when the settings are stored, so each reading stores them first. Slot
  // 2 is the last entry of the first integer array.
  auto slotTwo = [&win] {
    win.StoreViewSettings();
    return win.Settings().Block().ints[0][kIniArrayLength - 1];
  };
  EXPECT_EQ(slotTwo(), 0);  // no time window
  win.OpenTimeWindow(0);
  win.OpenTimeWindow(2);
  ASSERT_NE(win.TimeWindow(0), nullptr);
  ASSERT_NE(win.TimeWindow(2), nullptr);
  win.TimeWindow(0)->ColorSlot()[0] = 12;
  win.TimeWindow(2)->ColorSlot()[0] = 7;
  // 12 + 70000 = 70012: the window of mode 0 counts in units, the one of mode 2 in ten thousands.
  EXPECT_EQ(slotTwo(), 12 + 7 * 10000);  // the missing y(t) and xyz(t) count 0
  // Read back, the slot leaves the window as it was.
  const ViewSettings v = RestoreViewBlock(win.Settings().Block());
  EXPECT_EQ(v[ViewSettings::LinkedColours], 0);
}

}  // namespace
