/*
 * Runs several trees over many points, one batch per tree. Start sizes the per-point arrays; Batch
 * gathers the points whose held count equals k, evaluates them and scatters values and jump flags
 * back. Run raises the count between batches, and Finish leaves the interpreter at the last
 * covered point.
 */
#include "math/EvalChain.h"

void EvalChain::Start(std::int32_t count, std::size_t trees) {
  const auto n = static_cast<std::size_t>(count > 0 ? count : 0);
  held_.assign(n, 0);
  jump_.assign(n, 0);
  if (value_.size() < trees) value_.resize(trees);
  // Old values are not cleared, so a value means something only where its tree was evaluated in
  // this run.
  for (auto& v : value_) v.resize(n);
  covered_ = count > 0 ? count : 0;
  stopped_ = false;
}

bool EvalChain::Batch(TInterpreter& in, ExprNode* tree, int k, const EvalPoints& points) {
  index_.clear();
  for (std::int32_t i = 0; i < covered_; ++i)
    if (held_[static_cast<std::size_t>(i)] == k) index_.push_back(i);
  if (index_.empty() || tree == nullptr) return false;
  const std::size_t m = index_.size();
  EvalPoints sub = points;
  sub.count = static_cast<std::int32_t>(m);
  for (int s = 0; s < 2; ++s) {
    if (points.value[s] == nullptr) continue;
    subSlot_[s].resize(m);
    for (std::size_t j = 0; j < m; ++j) subSlot_[s][j] = points.value[s][index_[j]];
    sub.value[s] = subSlot_[s].data();
  }
  subValue_.resize(m);
  subOk_.resize(m);
  subJump_.resize(m);
  // Flags from earlier trees go in with the batch, so a point's flag carries through the chain.
  for (std::size_t j = 0; j < m; ++j) subJump_[j] = jump_[static_cast<std::size_t>(index_[j])];
  const std::int32_t ran = in.EvaluateBatch(tree, sub, {subValue_.data(), subOk_.data(), subJump_.data()});
  // A stop ends the chain at its point: nothing after it is covered.
  if (ran < sub.count) {
    stopped_ = true;
    // With index_ = {2, 5, 9} and ran = 2, the last point run is 5 and covered_ becomes 6.
    covered_ = index_[static_cast<std::size_t>(ran) - 1] + 1;
    index_.resize(static_cast<std::size_t>(ran));
  }
  for (std::size_t j = 0; j < index_.size(); ++j) {
    const auto i = static_cast<std::size_t>(index_[j]);
    jump_[i] = subJump_[j];
    value_[static_cast<std::size_t>(k)][i] = subValue_[j];
  }
  return true;
}

void EvalChain::Finish(TInterpreter& in, const EvalPoints& points) {
  if (covered_ == 0) return;
  const std::int32_t last = covered_ - 1;
  in.SetPoint(points, last);
  in.jumpFlag = jump_[static_cast<std::size_t>(last)] != 0;
  if (stopped_) in.evalError = TInterpreter::EvalStopped;
}
