// The settings directory lives under $XDG_CONFIG_HOME and is private.
#include "platform/SettingsDir.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <cstdlib>

namespace {

// Points XDG_CONFIG_HOME or HOME at a fresh temporary directory and checks the path that
// platform::SettingsDir() returns. The fixture saves XDG_CONFIG_HOME before each test and puts it
// back afterwards, because the environment belongs to the whole process.
class SettingsDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Unset and empty are different states, so TearDown needs this flag to choose between setting
    // and unsetting.
    hadOld_ = old != nullptr;
    if (hadOld_) old_ = old;
  }
  void TearDown() override {
    if (hadOld_)
      setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
  }
  bool hadOld_ = false;
  std::string old_;
};

TEST_F(SettingsDirTest, CreatedPrivateWithTrailingSlash) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  // Neither nested nor config exists yet, so the call must create the missing parents too.
  const std::string base = tmp.path().toStdString() + "/nested/config";
  setenv("XDG_CONFIG_HOME", base.c_str(), 1);
  const std::string dir = platform::SettingsDir();
  EXPECT_EQ(dir, base + "/kurvato/");
  struct stat st {};
  ASSERT_EQ(::stat(dir.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(platform::SettingsDir(), dir);  // a second call finds it
}

TEST_F(SettingsDirTest, RelativeXdgFallsBackToHome) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("HOME", home.path().toStdString().c_str(), 1);
  // The XDG specification requires absolute paths, so a relative value counts as unset.
  setenv("XDG_CONFIG_HOME", "relative/dir", 1);
  const std::string dir = platform::SettingsDir();
  setenv("HOME", oldHome.c_str(), 1);
  EXPECT_EQ(dir, home.path().toStdString() + "/.config/kurvato/");
}

}  // namespace
