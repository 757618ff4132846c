#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "math/TInterpreter.h"

// Trees at many points, with the results of the loop
//
//   for each point i: set its slots, clear the jump flag, then for each tree
//   k in turn: stop unless the tree evaluates and accept(k, value) holds
//
// but each tree evaluated as one batch (TInterpreter::EvaluateBatch) over
// the points where the trees before it held. A null tree fails. The
// scratch is kept from run to run, so a drawing loop allocates only once.
class EvalChain {
 public:
  // The number of points covered: fewer than points.count when the key
  // poll stopped one (the last covered; Stopped() is then true).
  template <class Accept>
  std::int32_t Run(TInterpreter& in, std::span<ExprNode* const> trees, const EvalPoints& points, Accept accept) {
    Start(points.count, trees.size());
    int k = 0;
    for (ExprNode* tree : trees) {
      if (!Batch(in, tree, k, points)) break;
      for (std::size_t j = 0; j < index_.size(); ++j) {
        const std::int32_t i = index_[j];
        if (i < covered_ && subOk_[j] != 0 && accept(k, subValue_[j])) held_[static_cast<std::size_t>(i)] = k + 1;
      }
      ++k;
    }
    Finish(in, points);
    return covered_;
  }
  std::int32_t Run(TInterpreter& in, std::span<ExprNode* const> trees, const EvalPoints& points) {
    return Run(in, trees, points, [](int, long double) { return true; });
  }

  // At point i: how many trees held, tree k's value (where it was
  // evaluated), the jump flag after the point.
  int Held(std::int32_t i) const { return held_[static_cast<std::size_t>(i)]; }
  long double Value(int k, std::int32_t i) const {
    return value_[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)];
  }
  bool Jump(std::int32_t i) const { return jump_[static_cast<std::size_t>(i)] != 0; }
  bool Stopped() const { return stopped_; }

 private:
  void Start(std::int32_t count, std::size_t trees);
  // Tree k at the points where the trees before it held; false when there
  // are none.
  bool Batch(TInterpreter& in, ExprNode* tree, int k, const EvalPoints& points);
  // The variables and jump flag as the last covered point left them.
  void Finish(TInterpreter& in, const EvalPoints& points);

  std::vector<std::uint8_t> held_;
  std::vector<std::uint8_t> jump_;
  std::vector<std::vector<long double>> value_;  // per tree
  std::vector<std::int32_t> index_;  // the points of the current tree's batch
  std::vector<long double> subSlot_[2];
  std::vector<long double> subValue_;
  std::vector<std::uint8_t> subOk_;
  std::vector<std::uint8_t> subJump_;
  std::int32_t covered_ = 0;
  bool stopped_ = false;
};
