// The flat form of a tree against the tree walk: random formulas at a run of
// points in both modes, with and without the simplifier. Every node's value
// (bit for bit), branch number and memo, the result, the error code and the
// jump flag must agree after each point.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "math/Random.h"
#include "math/TInterpreter.h"
#include "math/TreePrinter.h"

namespace {

class FormulaMaker {
public:
    explicit FormulaMaker(unsigned seed) : rng_(seed) {}

    std::string Make(int depth)
    {
        const int pick = Below(depth <= 0 ? 3 : 12);
        switch (pick) {
        case 0:
            return Leaf();
        case 1:
        case 2:
            return Constant();
        case 3:
        case 4:
        case 5:
            return "(" + Make(depth - 1) + Pick({"+", "-", "*", "/", "^"}) + Make(depth - 1) + ")";
        case 6:
        case 7:
            return Pick({"SIN", "COS", "TAN", "EXP", "LN", "SQRT", "ABS", "ARCTAN", "ARCSIN", "ARCCOS", "SINH",
                         "COSH", "TANH", "SEC", "CSC", "COT", "COTH", "CSCH", "SECH", "INT", "FRAC", "FLOOR", "CEIL",
                         "HVS", "SGN", "FACT", "GAMMA", "ERF", "GAUSS", "LOG", "ARG", "ARGSINH", "ARGCOSH",
                         "ARGTANH", "ARGCOTH", "ARCCOT", "ARCSEC", "ARCCSC", "ARGSECH", "ARGCSCH", "RE", "IM",
                         "CONJ", "CIS", "RAND", "ZETA"})
                   + "(" + Make(depth - 1) + ")";
        case 8:
            return Pick({"ROOT", "POWER", "BINOM", "ARG", "LOG", "MAX", "MIN", "MOD", "GCD", "ABS"}) + "("
                   + Make(depth - 1) + "," + Make(depth - 1) + ")";
        case 9:
            return Pick({"IFPOS(", "JOINX(", "JOINY("}) + Make(depth - 1) + "|" + Make(depth - 1) + ","
                   + Make(depth - 1) + ")";
        case 10:
            return Pick({"SUM(", "PROD("}) + Make(depth - 1) + ",N," + std::to_string(Below(3)) + ","
                   + std::to_string(Below(5)) + ")";
        default:
            return "ITER(" + std::to_string(1 + Below(4)) + "," + Make(depth - 1) + ")";
        }
    }

private:
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    std::string Pick(std::initializer_list<const char*> items)
    {
        return *(items.begin() + Below(static_cast<int>(items.size())));
    }
    std::string Leaf() { return Pick({"X", "X", "Y", "Z", "A", "N", "I"}); }
    std::string Constant() { return Pick({"0", "1", "2", "0.5", "3", "0.0001", "1E300", "PI", "1/3"}); }

    std::mt19937 rng_;
};

void Bits(const long double& x, unsigned char out[10])
{
    std::memcpy(out, &x, 10);
}

bool SameBits(const long double& a, const long double& b)
{
    unsigned char x[10], y[10];
    Bits(a, x);
    Bits(b, y);
    return std::memcmp(x, y, 10) == 0;
}

// The first difference of two trees of one shape, or empty.
std::string Difference(const ExprNode* a, const ExprNode* b)
{
    std::vector<std::pair<const ExprNode*, const ExprNode*>> stack{{a, b}};
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        if ((x == nullptr) != (y == nullptr))
            return "shape";
        if (x == nullptr)
            continue;
        if (!SameBits(x->value.re, y->value.re) || !SameBits(x->value.im, y->value.im))
            return "value of a node of code " + std::to_string(x->code);
        if (x->aux != y->aux || x->branchMemo != y->branchMemo)
            return "branch of a node of code " + std::to_string(x->code);
        stack.push_back({x->left.get(), y->left.get()});
        stack.push_back({x->right.get(), y->right.get()});
        stack.push_back({x->third.get(), y->third.get()});
    }
    return {};
}

struct Point {
    long double x, y;
    ComplexLd z;
};

const Point kPoints[] = {
    {0.5L, 2, {0.5L, 2}},           {-0.0001L, 1, {-0.0001L, 1}}, {0.0001L, -1, {0.0001L, -1}},
    {1.5707L, 0, {1.5707L, 0}},     {1.5709L, 0.5L, {1.5709L, -0.5L}}, {-3, 10, {-3, 10}},
    {0, 0, {0, 0}},                 {40, -2.5L, {40, 1e-20L}},
};

TEST(FastEvaluation, AgreesWithTheTreeWalkOnRandomFormulas)
{
    FormulaMaker maker(20261212);
    TInterpreter in;
    int compiled = 0;
    int flat = 0;
    for (int i = 0; i < 10000; ++i) {
        const std::string formula = maker.Make(1 + i % 5);
        const bool complexMode = i % 2 == 1;
        in.complexMode = complexMode;
        in.BuildNameTables();
        in.simplifyFlag = (i / 2) % 2 == 0;
        if (in.Compile(formula) != 0)
            continue;
        ++compiled;
        ExprPtr fast = std::move(in.currentTree);
        ExprPtr walked = ExprNode::Clone(fast.get());
        if (fast->program != nullptr)
            ++flat;
        for (const Point& p : kPoints) {
            bool ok[2];
            std::uint16_t error[2];
            bool jump[2];
            const std::uint64_t random = RandomState();
            for (int form = 0; form < 2; ++form) {
                SetRandomState(random);
                in.fastEvaluation = form == 0;
                in.vars[VarTable::SlotX] = {p.x, 0};
                in.vars[VarTable::SlotY] = {p.y, 0};
                in.vars[VarTable::SlotZ] = p.z;
                in.vars[OpVarA - OpVarAt] = {p.y, p.x};
                in.jumpFlag = false;
                ok[form] = in.Evaluate(form == 0 ? fast.get() : walked.get());
                error[form] = in.evalError;
                jump[form] = in.jumpFlag;
            }
            ASSERT_EQ(ok[0], ok[1]) << formula;
            ASSERT_EQ(error[0], error[1]) << formula;
            ASSERT_EQ(jump[0], jump[1]) << formula;
            ASSERT_EQ(Difference(fast.get(), walked.get()), "") << formula << " " << TreeToText(fast.get());
        }
    }
    in.fastEvaluation = true;
    // The comparison means something only when most formulas ran flat.
    EXPECT_GT(compiled, 7000);
    EXPECT_GT(flat, compiled * 2 / 3);
}

TEST(FastEvaluation, AChangedTreeIsWalkedAndAPreparedOneRunsFlat)
{
    TInterpreter in;
    in.simplifyFlag = false;
    ASSERT_EQ(in.Compile("X*X+SIN(X)"), 0);
    ExprNode* tree = in.currentTree.get();
    ASSERT_NE(tree->program, nullptr);
    in.vars[VarTable::SlotX] = {2, 0};
    ASSERT_TRUE(in.Evaluate(tree));
    EXPECT_EQ(tree->value.re, 4 + sinl(2.0L));
    // The sine becomes a cosine and the product a sum: the old steps no longer fit.
    tree->right->code = OpCos;
    ExprNode::ReplaceCodeByConstant(tree, OpMul, 3);
    ASSERT_TRUE(in.Evaluate(tree));
    EXPECT_EQ(tree->value.re, 3 + cosl(2.0L));
    in.Prepare(tree);
    ASSERT_TRUE(tree->program->Matches(tree, in.complexMode));
    ASSERT_TRUE(in.Evaluate(tree));
    EXPECT_EQ(tree->value.re, 3 + cosl(2.0L));
    // A copy is a tree of its own: it starts without a flat form.
    EXPECT_EQ(ExprNode::Clone(tree)->program, nullptr);
}

TEST(FastEvaluation, LimitsAndStopsEndBothFormsAlike)
{
    TInterpreter in;
    for (const char* f : {"SUM(N*N*N*N*N*N*N*N*N*N,N,1,9999999)", "ITER(99999999,X+X+X+X)"}) {
        ASSERT_EQ(in.Compile(f), 0);
        ExprPtr walked = ExprNode::Clone(in.currentTree.get());
        EXPECT_FALSE(in.Evaluate(in.currentTree.get()));
        EXPECT_EQ(in.evalError, TInterpreter::EvalOutOfRange);
        const long long work = in.EvalWork();
        in.fastEvaluation = false;
        EXPECT_FALSE(in.Evaluate(walked.get()));
        EXPECT_EQ(in.evalError, TInterpreter::EvalOutOfRange);
        EXPECT_EQ(in.EvalWork(), work);
        in.fastEvaluation = true;
    }
    // Deeper than the walk may go: no flat form, the walk's limit.
    ExprPtr deep = ExprNode::MakeLeaf(OpVarX);
    for (int i = 0; i < TInterpreter::EvalDepthLimit + 10; ++i)
        deep = ExprNode::MakeNode(OpAdd, std::move(deep), ExprNode::MakeConstant(1));
    in.Prepare(deep.get());
    EXPECT_EQ(deep->program, nullptr);
    EXPECT_FALSE(in.Evaluate(deep.get()));
    EXPECT_EQ(in.evalError, TInterpreter::EvalOutOfRange);
}

} // namespace
