// The per-user settings directory, where every settings file of the program
// lives: $XDG_CONFIG_HOME/kurvato/ (default ~/.config/kurvato/).
#pragma once

#include <string>

namespace platform {

// The directory as a native path ending in '/'. It is created (with its
// missing parents) with mode 0700 when it does not exist yet. A failure to
// create it is not reported here: opening a file in it then fails, and the
// caller reports that as it reports any unreadable or unwritable file.
std::string SettingsDir();

}  // namespace platform
