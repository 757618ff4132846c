// EvalChain against the loop it stands for: each point in turn, its slots
// set, the jump flag cleared, the trees evaluated one after the other until
// one fails or is refused.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "math/EvalChain.h"
#include "math/TInterpreter.h"

namespace {

struct PointOutcome {
  int held = 0;
  std::vector<long double> values;
  bool jump = false;
};

// Two independent copies of the formulas, prepared for fast evaluation:
// one compile each, since compiling leaves branch numbers that depend on the
// random state.
std::pair<std::vector<ExprPtr>, std::vector<ExprPtr>> Trees(TInterpreter& in,
                                                            const std::vector<std::string>& formulas) {
  std::pair<std::vector<ExprPtr>, std::vector<ExprPtr>> trees;
  for (const std::string& f : formulas) {
    EXPECT_EQ(in.Compile(f), 0) << f;
    for (std::vector<ExprPtr>* side : {&trees.first, &trees.second}) {
      side->push_back(ExprNode::Clone(in.currentTree.get()));
      in.Prepare(side->back().get());
    }
  }
  return trees;
}

bool Refuse(int tree, long double v) { return !(tree == 1 && v < 0); }

std::vector<PointOutcome> OneAtATime(TInterpreter& in, const std::vector<ExprPtr>& trees,
                                     const std::vector<long double>& xs) {
  std::vector<PointOutcome> out(xs.size());
  for (std::size_t i = 0; i < xs.size(); ++i) {
    in.SetVariable(VarTable::SlotX, xs[i]);
    in.jumpFlag = false;
    out[i].values.assign(trees.size(), 0);
    for (std::size_t k = 0; k < trees.size(); ++k) {
      if (!in.Evaluate(trees[k].get())) break;
      out[i].values[k] = trees[k]->value.re;
      if (!Refuse(static_cast<int>(k), trees[k]->value.re)) break;
      out[i].held = static_cast<int>(k) + 1;
    }
    out[i].jump = in.jumpFlag;
  }
  return out;
}

struct ChainCase {
  const char* name;
  std::vector<std::string> formulas;
};

class EvalChainAgrees : public testing::TestWithParam<ChainCase> {};

// Failures and refusals part way along the chain, pieces that jump, a
// tree whose branch number carries from point to point.
TEST_P(EvalChainAgrees, WithTheLoopPointByPoint) {
  std::vector<long double> xs;
  for (int i = -40; i <= 40; ++i) xs.push_back(i * 0.1L);
  TInterpreter in;
  EvalPoints points;
  points.count = static_cast<std::int32_t>(xs.size());
  points.slot[0] = VarTable::SlotX;
  points.value[0] = xs.data();
  EvalChain chain;
  // Twice: the scratch kept from the first run must not leak into the second.
  for (int run = 0; run < 2; ++run) {
    const auto [reference, chained] = Trees(in, GetParam().formulas);
    const std::vector<PointOutcome> expected = OneAtATime(in, reference, xs);
    std::vector<ExprNode*> raw;
    for (const ExprPtr& t : chained) raw.push_back(t.get());
    ASSERT_EQ(chain.Run(in, raw, points, Refuse), points.count);
    EXPECT_FALSE(chain.Stopped());
    for (std::int32_t i = 0; i < points.count; ++i) {
      const PointOutcome& e = expected[static_cast<std::size_t>(i)];
      ASSERT_EQ(chain.Held(i), e.held) << "x = " << static_cast<double>(xs[i]);
      for (int k = 0; k < e.held; ++k) {
        const long double v = chain.Value(k, i);
        EXPECT_EQ(std::memcmp(&e.values[k], &v, 10), 0) << "tree " << k << " x = " << static_cast<double>(xs[i]);
      }
      EXPECT_EQ(chain.Jump(i), e.jump) << "run " << run << " x = " << static_cast<double>(xs[i]);
    }
    EXPECT_EQ(in.vars[VarTable::SlotX].re, xs.back());
    EXPECT_EQ(in.jumpFlag, expected.back().jump);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Chains, EvalChainAgrees,
    testing::Values(ChainCase{"FailThenRefuse", {"SQRT(X+2)", "LN(X+3)-1", "1/(X-1)"}},
                    ChainCase{"JumpsOfEveryTree", {"TAN(X)", "INT(X)+2", "IFPOS(X|1,-1)"}},
                    ChainCase{"AWalkedTreeAmongFastOnes", {"X^2", "RAND(X)*0+1", "SUM(X^N/(N+1),N,1,5)"}},
                    ChainCase{"OneTree", {"1/X"}}),
    [](const testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

TEST(EvalChain, ANullTreeFailsItsPoints) {
  TInterpreter in;
  const std::vector<ExprPtr> trees = Trees(in, {"X"}).first;
  ExprNode* raw[] = {trees[0].get(), nullptr};
  const long double xs[] = {1, 2};
  EvalPoints points;
  points.count = 2;
  points.slot[0] = VarTable::SlotX;
  points.value[0] = xs;
  EvalChain chain;
  EXPECT_EQ(chain.Run(in, raw, points), 2);
  EXPECT_EQ(chain.Held(0), 1);
  EXPECT_EQ(chain.Held(1), 1);
  EXPECT_EQ(chain.Value(0, 1), 2);
}

// A key poll that stops: the stopped point is the last one covered.
class StoppingInterpreter : public TInterpreter {
 public:
  bool StopRequested() override { return true; }
};

TEST(EvalChain, AStopEndsTheChainAtItsPoint) {
  StoppingInterpreter in;
  const std::vector<ExprPtr> trees = Trees(in, {"X", "SUM(N,N,1,X)"}).first;
  ExprNode* raw[] = {trees[0].get(), trees[1].get()};
  const std::vector<long double> xs = {3, 4, 2e6L, 5, 6};
  EvalPoints points;
  points.count = 5;
  points.slot[0] = VarTable::SlotX;
  points.value[0] = xs.data();
  EvalChain chain;
  EXPECT_EQ(chain.Run(in, raw, points), 3);
  EXPECT_TRUE(chain.Stopped());
  EXPECT_EQ(chain.Held(0), 2);
  EXPECT_EQ(chain.Value(1, 1), 10);
  EXPECT_EQ(chain.Held(2), 1);
  EXPECT_EQ(in.evalError, TInterpreter::EvalStopped);
  EXPECT_EQ(in.vars[VarTable::SlotX].re, 2e6L);
}

}  // namespace
