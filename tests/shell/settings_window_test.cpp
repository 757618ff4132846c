// A window kind's settings file through a window's life: written when the
// window is destroyed, read when the next one of its kind is set up. The
// window here wires the calls as the base plot window does.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/SettingsDir.h"
#include "shell/TPreWin.h"
#include "shell_test_support.h"

using platform::Rgb;

namespace {

class KindWin : public TPreWin {
 public:
  KindWin(std::int32_t kind, std::string settingsName, bool readSettings = true)
      : TPreWin(nullptr, "tipo"), kind_(kind), name_(std::move(settingsName)), read_(readSettings) {
    // The tests keep these windows on the stack and look at Written after DestroyWindow(), so
    // closing must not delete the object.
    SetDeleteOnClose(false);
  }

  SettingsBlock Ini;
  std::int32_t AnimationDelay = 0;
  CurveColors Curves{24, 6, 7, 0, 10, 8, 13, 2, 14, 17};
  bool ColoursAreDocument = true;
  bool SettingsRead = false;
  // Keeps NotFound when reading is switched off, since SetupWindow then returns before it sets a
  // status.
  SettingsReadStatus Status = SettingsReadStatus::NotFound;
  bool Written = false;

 protected:
  void SetupWindow() override {
    // The base class sets the window up first, so that the values read from the file are the ones
    // that remain.
    TPreWin::SetupWindow();
    if (!read_) return;
    Status = ReadSettings(name_, kind_, ColoursAreDocument, Ini);
    SettingsRead = SettingsBodyRead(Status);
    // Without a stored body Ini holds nothing to load, so the delay and the built-in curve colours
    // stay as they are.
    if (SettingsRead) LoadCurveColors(Ini, AnimationDelay, Curves);
  }
  void Destroy() override {
    // The delay and the colours reach the file only through Ini, so they are stored there before
    // WriteSettings, and the base class tears the window down last.
    StoreCurveColors(Ini, AnimationDelay, Curves);
    Written = WriteSettings(name_, kind_, ColoursAreDocument, Ini);
    TPreWin::Destroy();
  }

 private:
  std::int32_t kind_;
  std::string name_;
  bool read_;
};

struct SettingsWindowTest : ::testing::Test {
  SettingsWindowTest() {
    oldConfig_ = qgetenv("XDG_CONFIG_HOME");
    // Points the settings directory into a temporary one, so the tests never touch the user's own
    // files. This has to happen before the first window is created, because Create() already
    // reads.
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
  }
  ~SettingsWindowTest() override { qputenv("XDG_CONFIG_HOME", oldConfig_); }

  // The name is appended without a separator, so SettingsDir() has to end with one.
  std::string FilePath(const std::string& name) const { return platform::SettingsDir() + name; }

  QTemporaryDir config_;
  QByteArray oldConfig_;
};

// A kv3.ini written by a window whose colour slot 1 holds `value`.
void SaveKv3WithColourSlot1(std::int16_t value) {
  KindWin w(961, "kv3.ini");
  w.Create();
  // Set after Create(), which may read an existing file and would replace the value.
  w.ColorSlot()[1] = value;
  // Closing the window is what writes the file.
  w.DestroyWindow();
}

}  // namespace

TEST_F(SettingsWindowTest, WrittenOnCloseAndReadOnTheNextOpen) {
  {
    KindWin first(961, "kv3.ini");
    first.Create();
    EXPECT_EQ(first.Status, SettingsReadStatus::NotFound);
    EXPECT_FALSE(first.SettingsRead);
    // The changes below reach every part of the file: fonts, colours and slots in the leading
    // area, integers and a long double in the block, and the last path.
    first.Fonts()[0].pointSize = 20;
    first.Fonts()[0].font.SetFaceName("Times");
    first.ColorSlot()[0] = 1;
    first.Colors().SetEntry(30, Rgb(1, 2, 3));
    first.AnimationDelay = 120;
    first.Curves[9] = 44;
    first.Ini.lds[1][4] = 2.5L;
    first.ColoursAreDocument = false;
    first.Document().SetLastPath("/tmp/ultimo.kv3");
    first.DestroyWindow();
    EXPECT_TRUE(first.Written);
  }
  const auto bytes = kvtest::ReadBytes(FilePath("kv3.ini"));
  EXPECT_EQ(bytes.size(), 2303u);

  KindWin second(961, "kv3.ini");
  second.Create();
  EXPECT_EQ(second.Status, SettingsReadStatus::Complete);
  EXPECT_TRUE(second.SettingsRead);
  EXPECT_EQ(second.Fonts()[0].pointSize, 20);
  EXPECT_EQ(second.Fonts()[0].font.FaceName(), "Times");
  EXPECT_EQ(second.ColorSlot()[0], 1);
  EXPECT_EQ(second.Colors().Get(30), Rgb(1, 2, 3));
  EXPECT_EQ(second.BackgroundColor(), Rgb(255, 255, 255));
  EXPECT_EQ(second.AnimationDelay, 120);
  EXPECT_EQ(second.Curves[9], 44);
  EXPECT_EQ(second.Ini.lds[1][4], 2.5L);
  // A new KindWin starts with true here, so false can only have come from the file.
  EXPECT_FALSE(second.ColoursAreDocument);
  EXPECT_EQ(second.Document().LastPath(), "/tmp/ultimo.kv3");
  second.DestroyWindow();
}

TEST_F(SettingsWindowTest, AnotherKindSharingTheNameStartsFromItsDefaults) {
  {
    KindWin planets(842, "kv2.ini");
    planets.Create();
    planets.ColorSlot()[3] = 8;
    planets.Ini.ints[1][0] = 77;
    planets.DestroyWindow();
  }
  // Kinds 841 and 842 use one file name. The kind stored in the file tells them apart, and on a
  // mismatch neither the leading area nor the block is taken: slot 3 is 19 and not 8, and the
  // integer is 0 and not 77.
  KindWin twoDim(841, "kv2.ini");
  twoDim.Create();
  EXPECT_EQ(twoDim.Status, SettingsReadStatus::OtherKind);
  EXPECT_FALSE(twoDim.SettingsRead);
  EXPECT_EQ(twoDim.ColorSlot()[3], 19);
  EXPECT_EQ(twoDim.Ini.ints[1][0], 0);
  twoDim.DestroyWindow();
  // The last one to close wins the file.
  KindWin again(841, "kv2.ini");
  again.Create();
  EXPECT_EQ(again.Status, SettingsReadStatus::Complete);
  again.DestroyWindow();
}

TEST_F(SettingsWindowTest, DamagedFilesAndChosenDefaultsLeaveTheDefaults) {
  const struct {
    const char* name;
    bool damaged;               // the file cut short
    bool readSettings;          // false: the user chose the defaults
    SettingsReadStatus status;  // NotFound also when nothing was read
  } cases[] = {
      {"damaged file", true, true, SettingsReadStatus::Unreadable},
      {"defaults chosen", false, false, SettingsReadStatus::NotFound},
  };
  for (const auto& c : cases) {
    SaveKv3WithColourSlot1(9);
    if (c.damaged) {
      auto bytes = kvtest::ReadBytes(FilePath("kv3.ini"));
      // Shorter than the full 2303 bytes, so the file ends inside the body and is refused as a
      // whole, slot 1 included.
      bytes.resize(2000);
      kvtest::WriteBytes(FilePath("kv3.ini"), bytes);
    }
    KindWin w(961, "kv3.ini", c.readSettings);
    w.Create();
    EXPECT_FALSE(w.SettingsRead) << c.name;
    EXPECT_EQ(w.ColorSlot()[1], 19) << c.name;
    EXPECT_EQ(w.Status, c.status) << c.name;
    w.DestroyWindow();  // and it still writes on close
    KindWin after(961, "kv3.ini");
    after.Create();
    // In the second case the file held 9 until w closed, so the 19 shows that w wrote its defaults
    // over it.
    EXPECT_EQ(after.ColorSlot()[1], 19) << c.name;
    after.DestroyWindow();
  }
}

TEST_F(SettingsWindowTest, AWindowWithoutANameHasNoFile) {
  KindWin w(1, "");
  w.Create();
  EXPECT_EQ(w.Status, SettingsReadStatus::NotFound);
  w.DestroyWindow();
  // For a window, having no name counts as success with nothing to write, whereas SaveSettingsFile
  // itself returns false for an empty name.
  EXPECT_TRUE(w.Written);
  EXPECT_TRUE(QDir(QString::fromStdString(platform::SettingsDir())).isEmpty());
}

TEST_F(SettingsWindowTest, AFailedWriteKeepsTheOldFile) {
  SaveKv3WithColourSlot1(9);
  // Holds the file with slot 1 at 9, to compare byte for byte after the failed write of 3.
  // Truncating the old file before the new one is complete would break this.
  const auto before = kvtest::ReadBytes(FilePath("kv3.ini"));
  KindWin w(961, "kv3.ini");
  w.Create();
  w.ColorSlot()[1] = 3;
  {
    // The settings file is larger than this, so its write fails midway.
    kvtest::FileSizeLimit full(1024);
    w.DestroyWindow();
  }
  EXPECT_FALSE(w.Written);
  EXPECT_EQ(kvtest::ReadBytes(FilePath("kv3.ini")), before);
}
