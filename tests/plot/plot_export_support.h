// Scripted exports of a plot window and the SVG pieces the tests read back.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/DialogScript.h"
#include "platform/Window.h"

namespace kvtest {

inline constexpr int kCmExportPicTeX = 70;
inline constexpr int kCmExportEps = 85;
inline constexpr int kCmExportSvg = 87;

// Runs export command `command` of `win` into `name` in `dir`, the save
// dialog answered and the format's dialog (when it has one) confirmed; the
// file's text.
template <class Win>
std::string RunExport(Win& win, const QTemporaryDir& dir, const char* name, int command) {
  const QString path = dir.filePath(name);
  {
    platform::DialogScript script([](const std::string& m) { ADD_FAILURE() << m; });
    script.ExpectSaveFile(path.toStdString());
    if (command == kCmExportSvg) script.Expect("SVG").Press(1);
    if (command == kCmExportPicTeX) script.Expect("PICTEX").Press(1);
    win.Command(command);
  }
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
  return f.readAll().toStdString();
}

using PixelPath = std::vector<std::pair<int, int>>;

// The points of every <path d="M ..."> of an SVG text.
inline std::vector<PixelPath> SvgPaths(const std::string& svg) {
  std::vector<PixelPath> paths;
  std::istringstream lines(svg);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("<path d=\"M", 0) != 0) continue;
    std::istringstream d(line.substr(10, line.find('"', 10) - 10));
    PixelPath p;
    std::string word;
    while (d >> word) {
      if (word == "L" || word == "M") continue;
      const int x = std::stoi(word);
      d >> word;
      p.push_back({x, std::stoi(word)});
    }
    paths.push_back(p);
  }
  return paths;
}

}  // namespace kvtest
