// The views behind "last window": each view change saves the view it
// replaces, newest on top. Memory only; never written to documents.
#pragma once

#include <cstddef>
#include <deque>

struct SavedViewNode {
  // With the free-aspect flag: xmin, xmax, ymin, ymax; otherwise centre x,
  // centre y, half-width x, half-width y.
  long double v[4] = {0.0L, 0.0L, 0.0L, 0.0L};
  bool freeAspect = false;
  long double aspect = 1.0L;
};

// A stack of saved views. It keeps at most kMaxDepth views: once full, a
// push forgets the oldest, so a long session of scrolling cannot eat memory.
class SavedViewStack {
 public:
  static constexpr std::size_t kMaxDepth = 1000;

  void Push(const SavedViewNode& node) {
    if (nodes_.size() >= kMaxDepth) nodes_.pop_front();
    nodes_.push_back(node);
  }
  // False (and `out` untouched) when empty.
  bool Pop(SavedViewNode& out) {
    if (nodes_.empty()) return false;
    out = nodes_.back();
    nodes_.pop_back();
    return true;
  }
  void Clear() { nodes_.clear(); }
  bool Empty() const { return nodes_.empty(); }
  std::size_t Depth() const { return nodes_.size(); }
  const SavedViewNode& Newest() const { return nodes_.back(); }

 private:
  std::deque<SavedViewNode> nodes_;  // oldest first
};
