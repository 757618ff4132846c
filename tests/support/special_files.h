// Paths that name no regular file, made inside a scratch folder: a pipe with
// no writer (an ordinary open waits on it forever), a folder, and a link to
// /dev/zero (a device that reports size 0 and never ends), where there is one.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace kvtest {

inline std::vector<std::string> MakeSpecialFiles(const std::string& folder, const std::string& extension) {
  const std::filesystem::path base(folder);
  std::vector<std::string> paths;
  const std::string pipe = (base / ("pipe." + extension)).string();
  EXPECT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  paths.push_back(pipe);
  const std::filesystem::path sub = base / ("folder." + extension);
  std::filesystem::create_directory(sub);
  paths.push_back(sub.string());
  if (std::filesystem::exists("/dev/zero")) {
    const std::filesystem::path link = base / ("zero." + extension);
    std::filesystem::create_symlink("/dev/zero", link);
    paths.push_back(link.string());
  }
  return paths;
}

}  // namespace kvtest
