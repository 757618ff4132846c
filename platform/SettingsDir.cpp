/*
 * Builds the path afresh on each call: configuration base from the environment, trailing slashes
 * trimmed, program folder appended, missing levels created.
 */
#include "platform/SettingsDir.h"

#include <QDir>

#include <sys/stat.h>
#include <cerrno>
#include <cstdlib>

namespace platform {
namespace {

constexpr mode_t kPrivateDirMode = 0700;
constexpr const char* kAppDirName = "kurvato";

std::string ConfigHome() {
  // An empty or relative XDG_CONFIG_HOME is to be ignored.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') return xdg;
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return std::string(home) + "/.config";
  return QDir::homePath().toStdString() + "/.config";
}

// mkdir -p, each created level private to the user.
void MakePrivateDirs(const std::string& path) {
  // Starting at 1 skips the root slash, so "/a/b" tries "/a" and then "/a/b".
  for (std::size_t pos = 1; pos <= path.size(); ++pos) {
    if (pos == path.size() || path[pos] == '/') {
      const std::string prefix = path.substr(0, pos);
      // EEXIST lets the walk pass levels already there, which keep their own mode; any other error
      // ends it.
      if (::mkdir(prefix.c_str(), kPrivateDirMode) != 0 && errno != EEXIST) return;
    }
  }
}

}  // namespace

std::string SettingsDir() {
  std::string dir = ConfigHome();
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  dir += '/';
  dir += kAppDirName;
  MakePrivateDirs(dir);
  return dir + '/';
}

}  // namespace platform
