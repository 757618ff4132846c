// The documents printed together on one sheet ("impresión simultánea").
//
// Invariants:
//   Active() only with at least one path, and never more than kMaxDocuments
//   paths (further ones are left out);
//   Count() is the number of paths while active, 1 otherwise (the window's
//   own picture).
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class PrintBatch {
 public:
  static constexpr std::size_t kMaxDocuments = 12;

  bool Active() const { return !paths_.empty(); }
  int Count() const { return Active() ? static_cast<int>(paths_.size()) : 1; }
  const std::vector<std::string>& Paths() const { return paths_; }

  // Starts a batch of these documents; false (and idle) when there are none.
  bool Start(std::vector<std::string> paths) {
    if (paths.size() > kMaxDocuments) paths.resize(kMaxDocuments);
    paths_ = std::move(paths);
    return Active();
  }
  void Clear() { paths_.clear(); }

 private:
  std::vector<std::string> paths_;
};
