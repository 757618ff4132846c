// The evaluator: walks a compiled tree for the current variables, in real or
// complex mode, keeping every node's value and the branch numbers that jump
// detection compares from one evaluation to the next. It never allocates.

#include <cmath>

#include "math/ComplexFunctions.h"
#include "math/Constants.h"
#include "math/Geometry.h"
#include "math/NumberFormat.h"
#include "math/Random.h"
#include "math/SpecialFunctions.h"
#include "math/TInterpreter.h"

namespace {

constexpr long double DivisionJumpBound = 0.001L; // a sign change of a smaller divisor is a pole
constexpr long double GcdLimit = 2147483647.0L;
constexpr long double GcdZeroBelow = 0.5L;
constexpr int FirstParameter = 1;  // A
constexpr int LastParameter = 23;  // W
constexpr int NoShortcut = -1;

constexpr bool IsVariableLeaf(std::uint16_t code) { return code >= OpVarAt && code <= OpVarZ; }
constexpr bool IsOverflowLeaf(std::uint16_t code) { return code >= OpOverflowVar && code <= OpOverflowVarLast; }

// ARCSEC(x) and its kin compile to ARCCOS(1/x) and the like: when the
// operand has that shape, the value of x itself, so the function can avoid
// the rounding of 1/x (the quotient node has already succeeded).
const ComplexLd* ReciprocalOperand(const ExprNode& node)
{
    const ExprNode* q = node.right.get();
    if (q == nullptr || q->code != OpDiv || !q->left || !q->right)
        return nullptr;
    const ExprNode& one = *q->left;
    if (one.code != OpConst || !(one.value == ComplexOne))
        return nullptr;
    return &q->right->value;
}

// The work weight of one node, in units of about 10 ns: what its rule costs
// beyond the walk itself, measured on the math routines.
int NodeCost(std::uint16_t code, bool complexMode)
{
    switch (code) {
    case OpSin: case OpCos: case OpExp: case OpLn: case OpLog: case OpArctan: case OpArccot:
    case OpArcsin: case OpArccos: case OpTanh: case OpCosh: case OpGauss:
        return complexMode ? 25 : 6;
    case OpTan: case OpSec: case OpCsc: case OpCot: case OpSinh: case OpSech: case OpCoth: case OpCsch:
    case OpCis: case OpArgtanh: case OpArgcoth:
        return complexMode ? 25 : 10;
    case OpArgsinh: case OpArgcosh:
        return complexMode ? 60 : 10;
    case OpSqrt:
        return complexMode ? 25 : 1;
    case OpArg: case OpArg2: case OpGcd:
        return 12;
    case OpRoot:
        return complexMode ? 35 : 14;
    case OpPow:
        return complexMode ? 50 : 16;
    case OpMul: case OpSquare: case OpPower:
        return complexMode ? 6 : 2;
    case OpDiv:
        return complexMode ? 4 : 2;
    case OpFact: case OpGamma:
        return complexMode ? 75 : 35;
    case OpErf:
        return 135;
    case OpZeta:
        return 2700;
    default:
        return 1;
    }
}

} // namespace

// ---- variables ------------------------------------------------------------------

ComplexLd TInterpreter::ReadVariable(std::uint16_t code) const
{
    if (complexMode) {
        // X and Y are the parts of Z.
        if (code == OpVarX)
            return {vars[VarTable::SlotZ].re, 0.0L};
        if (code == OpVarY)
            return {vars[VarTable::SlotZ].im, 0.0L};
    }
    return vars[code - OpVarAt];
}

// The slot ITER and the codes 199 and 200 move: X, which in complex mode is Z.
ComplexLd& TInterpreter::IterationSlot()
{
    return vars[complexMode ? VarTable::SlotZ : VarTable::SlotX];
}

void TInterpreter::RecordBranch(ExprNode& node, std::int32_t branch, bool jumps)
{
    if (branch != node.aux && jumps && jumpDetection)
        jumpFlag = true;
    node.aux = branch;
}

// ---- public entry points ----------------------------------------------------------

// The slow side of the work count: the limit, then the key poll.
bool TInterpreter::CheckWork()
{
    if (Halted())
        return false; // once stopped, no more polls
    if (evalWork_ > workLimit_) {
        evalError = EvalOutOfRange;
        return false;
    }
    if (evalWork_ >= PollStart && StopRequested()) {
        evalError = EvalStopped;
        return false;
    }
    nextWorkCheck_ = evalWork_ < PollStart ? PollStart : evalWork_ + PollInterval;
    if (nextWorkCheck_ > workLimit_)
        nextWorkCheck_ = workLimit_ + 1;
    return true;
}

inline bool TInterpreter::ChargeWork(long long units)
{
    evalWork_ += units;
    return evalWork_ < nextWorkCheck_ || CheckWork();
}

bool TInterpreter::Evaluate(ExprNode* tree)
{
    return EvaluateWithin(tree, EvalWorkLimit);
}

bool TInterpreter::SimplifyEvaluate(ExprNode* tree)
{
    const bool ok = EvaluateWithin(tree, simplifyWorkLeft_);
    simplifyWorkLeft_ = evalWork_ < simplifyWorkLeft_ ? simplifyWorkLeft_ - evalWork_ : 0;
    if (evalError == EvalStopped) {
        simplifyStopped_ = true;
        simplifyWorkLeft_ = 0;
    }
    return ok;
}

bool TInterpreter::EvaluateWithin(ExprNode* tree, long long limit)
{
    evalError = 0;
    evalWork_ = 0;
    workLimit_ = limit < EvalWorkLimit ? limit : EvalWorkLimit;
    nextWorkCheck_ = PollStart < workLimit_ ? PollStart : workLimit_ + 1;
    evalDepth_ = 0;
    if (tree == nullptr)
        return true;
    const bool ok = EvalChild(*tree);
    if (!ok && evalError == 0)
        evalError = EvalNotUnderstood;
    return ok;
}

bool TInterpreter::EvalAt(ExprNode* tree, int slot, long double x, long double& out)
{
    if (slot < 0 || slot >= VarSlotCount) {
        out = 0.0L;
        return false;
    }
    vars[slot] = {x, 0.0L};
    // In complex mode the X and Y leaves read Z, so the value must reach Z too.
    if (complexMode && slot == VarTable::SlotX)
        vars[VarTable::SlotZ].re = x;
    else if (complexMode && slot == VarTable::SlotY)
        vars[VarTable::SlotZ].im = x;
    const bool ok = Evaluate(tree);
    out = tree != nullptr ? tree->value.re : 0.0L;
    return ok;
}

std::uint16_t TInterpreter::EvalConstant(std::string_view text, long double& out)
{
    const bool savedMode = complexMode;
    complexMode = false;
    out = 0.0L;
    std::uint16_t code = Compile(text);
    if (code == 0) {
        if (Evaluate(currentTree.get()))
            out = currentTree != nullptr ? currentTree->value.re : 0.0L;
        else
            code = evalError != 0 ? evalError : EvalNotUnderstood;
    }
    ExprNode::FreeTree(currentTree);
    complexMode = savedMode;
    return code;
}

std::uint16_t TInterpreter::EvalAssignment(std::string& text, long double& out, int& target)
{
    target = 0;
    const std::size_t at = text.find('@');
    if (at != std::string::npos) {
        for (std::size_t i = at; i < text.size(); ++i) {
            const char c = text[i];
            if (c >= 'a' && c <= 'z')
                text[i] = static_cast<char>(c - 'a' + 'A');
        }
        const int index = at + 1 < text.size() ? text[at + 1] - OpVarAt : -1;
        if (index < FirstParameter || index > LastParameter)
            return EvalNotUnderstood;
        target = index;
        text.resize(at);
    }
    return EvalConstant(text, out);
}

std::uint16_t TInterpreter::EvalIntInRange(std::string_view text, std::int32_t lo, std::int32_t hi, std::int32_t& out)
{
    long double v;
    const std::uint16_t code = EvalConstant(text, v);
    if (code != 0)
        return code;
    if (!(v >= static_cast<long double>(lo) && v <= static_cast<long double>(hi)))
        return EvalOutOfRange;
    out = RoundToInt(v);
    return 0;
}

std::uint16_t TInterpreter::EvalShortInRange(std::string_view text, std::int16_t lo, std::int16_t hi, std::int16_t& out)
{
    std::int32_t wide = 0;
    const std::uint16_t code = EvalIntInRange(text, lo, hi, wide);
    out = static_cast<std::int16_t>(static_cast<std::uint16_t>(wide & 0xFFFF));
    return code;
}

// ---- the walk -------------------------------------------------------------------

// Constants and leaves are read in place; everything else recurses.
inline bool TInterpreter::EvalChild(ExprNode& node)
{
    const std::uint16_t code = node.code;
    if (code == OpConst || code == OpSumBinder)
        return true;
    if (IsVariableLeaf(code)) {
        // Part by part: a whole-pair copy would read the slot with wider
        // loads than the 80-bit stores that wrote it.
        if (complexMode && (code == OpVarX || code == OpVarY)) {
            const ComplexLd& z = vars[VarTable::SlotZ];
            node.value.re = code == OpVarX ? z.re : z.im;
            node.value.im = 0.0L;
        } else {
            const ComplexLd& slot = vars[code - OpVarAt];
            node.value.re = slot.re;
            node.value.im = slot.im;
        }
        return true;
    }
    return EvalNode(node);
}

// Real-mode shortcuts for the commonest codes: the same rules as the
// general switch, on the real parts directly. NoShortcut when the code has
// none, else the success flag (0 or 1).
[[gnu::always_inline]] inline int TInterpreter::EvalRealFast(ExprNode& node, const ComplexLd& L, const ComplexLd& R)
{
    long double& v = node.value.re;
    const std::uint16_t code = node.code;
    if (code != OpAdd && code != OpSub)
        node.value.im = 0.0L; // the real routines write only the real part
    switch (code) {
    case OpAdd:
        v = L.re + R.re;
        node.value.im = L.im + R.im;
        return 1;
    case OpSub:
        v = L.re - R.re;
        node.value.im = L.im - R.im;
        return 1;
    case OpMul:
        return RMultiply(L.re, R.re, v);
    case OpPow: {
        std::int32_t n;
        if (IsNearInteger(R.re, R.im, n)) {
            if (n < 0)
                return NoShortcut; // divides first: the general path
            return RealIntPower(n, L.re, v);
        }
        return RPower(L.re, R.re, v);
    }
    case OpPower: {
        // POWER(n, x); the modular form POWER(n, MOD(a, m)) takes the general path.
        std::int32_t n;
        if (node.right && node.right->code == OpMod)
            return NoShortcut;
        if (!IsNearInteger(L.re, L.im, n)) {
            v = 0.0L;
            return 0;
        }
        return RealIntPower(n, R.re, v);
    }
    case OpSquare:
        return RMultiply(R.re, R.re, v);
    case OpSin:
        return RSin(R.re, v);
    case OpCos:
        return RCos(R.re, v);
    case OpExp:
        return RExp(R.re, v);
    case OpLn:
        return RLn(R.re, R.im, v);
    case OpSqrt:
        return RSqrt(R.re, node.value);
    case OpArctan:
        v = atanl(R.re);
        return 1;
    case OpDiv: {
        std::int32_t branch = node.aux;
        const bool ok = CDivide(L.re, R.re, v, branch);
        RecordBranch(node, branch, fabsl(R.re) < DivisionJumpBound);
        return ok;
    }
    case OpAbs: {
        const long double m2 = R.re * R.re + R.im * R.im;
        v = m2 < TinyEps ? 0.0L : (R.im == 0 ? fabsl(R.re) : hypotl(R.re, R.im));
        return 1;
    }
    default:
        return NoShortcut;
    }
}

bool TInterpreter::EvalNode(ExprNode& node)
{
    const std::uint16_t code = node.code;
    if (IsOverflowLeaf(code)) {
        node.value = overflow[code - OpOverflowVar];
        return true;
    }
    if (evalDepth_ >= EvalDepthLimit) {
        evalError = EvalOutOfRange;
        node.value = ComplexZero;
        return false;
    }
    ++evalDepth_;
    bool okL = true, okC = true, okR = true;
    if (node.left)
        okL = EvalChild(*node.left);
    if (node.third)
        okC = EvalChild(*node.third);
    if (node.right && code != OpPeriodic)
        okR = EvalChild(*node.right);
    if (!ChargeWork(NodeCost(code, complexMode))) {
        --evalDepth_;
        node.value = ComplexZero;
        return false;
    }

    bool ok;
    int shortcut = NoShortcut;
    if (okL && okR && !complexMode && !node.third && evalError == 0) {
        static constexpr ComplexLd Missing{};
        shortcut = EvalRealFast(node, node.left ? node.left->value : Missing,
                                node.right ? node.right->value : Missing);
    }
    if (shortcut != NoShortcut)
        ok = shortcut != 0;
    else
        ok = EvalGeneral(node, okL, okC, okR);
    --evalDepth_;
    return ok;
}

bool TInterpreter::EvalGeneral(ExprNode& node, bool okL, bool okC, bool okR)
{
    const std::uint16_t code = node.code;
    // Operands are read in place from the children (no copies of the
    // 80-bit pairs); a missing child reads as (0, 0).
    static constexpr ComplexLd Missing{};
    const ComplexLd& L = node.left ? node.left->value : Missing;
    const ComplexLd& C = node.third ? node.third->value : Missing;
    const ComplexLd& R = (node.right && code != OpPeriodic) ? node.right->value : Missing;
    if (Halted()) {
        node.value = ComplexZero;
        return false; // a limit or the poll stopped a child: do not fall back
    }

    // Pieces decided by a test: only the taken piece's failure counts.
    if (code == OpIfPos || code == OpJoin || code == OpJoinT) {
        if (!okC) {
            node.value = ComplexZero;
            return false;
        }
        bool first;
        if (code == OpIfPos) {
            first = C.re > 0;
        } else {
            int slot = node.aux;
            if (code == OpJoinT && slot == VarTable::SlotX)
                slot = VarTable::SlotT;
            if (slot < 0 || slot >= VarSlotCount) {
                node.value = ComplexZero;
                return false;
            }
            first = ReadVariable(static_cast<std::uint16_t>(OpVarAt + slot)).re < C.re;
        }
        const std::int16_t memo = first ? 0 : 1;
        if (memo != node.branchMemo && jumpDetection)
            jumpFlag = true;
        node.branchMemo = memo;
        node.value = first ? L : R;
        return first ? okL : okR;
    }

    if (!okR) {
        node.value = ComplexZero;
        return false;
    }
    if (code == OpEither) {
        node.value = okL ? L : R;
        return true;
    }
    if (!okL) {
        node.value = ComplexZero;
        return false;
    }

    const bool cm = complexMode;
    ComplexLd& v = node.value;
    std::int32_t branch = node.aux;
    std::int32_t n = 0;
    v.re = 0.0L;
    v.im = 0.0L;
    switch (code) {
    case OpMul:
        return CMultiply(cm, L, R, v);
    case OpAdd:
        v = {L.re + R.re, L.im + R.im};
        return true;
    case OpSub:
        v = {L.re - R.re, L.im - R.im};
        return true;
    case OpDiv: {
        if (cm)
            return CDivideComplex(L, R, v);
        const bool ok = CDivide(L.re, R.re, v.re, branch);
        RecordBranch(node, branch, fabsl(R.re) < DivisionJumpBound);
        return ok;
    }
    case OpPow:
        return CPower(cm, L, R, v);
    case OpArctan:
        return CArctan(cm, R, v);
    case OpTan: {
        const bool ok = CTan(cm, R, v, branch);
        RecordBranch(node, branch, !cm);
        return ok;
    }
    case OpCos:
        return CCos(cm, R, v);
    case OpExp:
        return CExp(cm, R, v);
    case OpFact: {
        const bool ok = Fact(R.re, v.re, branch);
        RecordBranch(node, branch, !cm && branch < 0);
        return ok;
    }
    case OpInt:
        Int(R.re, v.re, branch);
        RecordBranch(node, branch, true);
        return true;
    case OpSinh:
        return CSinh(cm, R, v);
    case OpCosh:
        return CCosh(cm, R, v);
    case OpTanh:
        return CTanh(cm, R, v);
    case OpArccos:
        if (const ComplexLd* x = ReciprocalOperand(node))
            return CArcsec(cm, *x, v);
        return CArccos(cm, R, v);
    case OpLn:
        return CLn(cm, R, v);
    case OpAbs: {
        const long double m2 = Mod2(R);
        v.re = m2 < TinyEps ? 0.0L : (R.im == 0 ? fabsl(R.re) : hypotl(R.re, R.im));
        return true;
    }
    case OpArcsin:
        if (const ComplexLd* x = ReciprocalOperand(node))
            return CArccsc(cm, *x, v);
        return CArcsin(cm, R, v);
    case OpSin:
        return CSin(cm, R, v);
    case OpSec: {
        const bool ok = CSec(cm, R, v, branch);
        RecordBranch(node, branch, !cm);
        return ok;
    }
    case OpCsc: {
        const bool ok = CCsc(cm, R, v, branch);
        RecordBranch(node, branch, !cm);
        return ok;
    }
    case OpCot: {
        const bool ok = CCot(cm, R, v, branch);
        RecordBranch(node, branch, !cm);
        return ok;
    }
    case OpArg:
        v.re = PolarAngle(R.re, R.im);
        return true;
    case OpSgn:
        Sgn(cm, R, v, branch);
        RecordBranch(node, branch, !cm);
        return true;
    case OpFrac:
        Frac(R.re, v.re, branch);
        RecordBranch(node, branch, true);
        return true;
    case OpLog:
        return CLog(cm, R, v);
    case OpIter:
        return EvalIter(node);
    case OpRoot:
        return IsNearInteger(L.re, L.im, n) && CRoot(cm, n, R, v);
    case OpMax:
        v.re = Max(L.re, R.re);
        return true;
    case OpMin:
        v.re = Min(L.re, R.re);
        return true;
    case OpSech:
        return CSech(cm, R, v);
    case OpCoth: {
        const bool ok = CCoth(cm, R, v, branch);
        RecordBranch(node, branch, !cm);
        return ok;
    }
    case OpCsch: {
        const bool ok = CCsch(cm, R, v, branch);
        RecordBranch(node, branch, !cm);
        return ok;
    }
    case OpPower: {
        if (!IsNearInteger(L.re, L.im, n))
            return false;
        const ExprNode* mod = node.right.get();
        if (mod != nullptr && mod->code == OpMod) {
            if (!mod->left || !mod->right)
                return false;
            return ModPower(n, mod->left->value, mod->right->value, v.re);
        }
        if (cm)
            return CIntPower(true, n, R, v);
        return RealIntPower(n, R.re, v.re);
    }
    case OpBinom:
        if (!IsNearInteger(R.re, R.im, n))
            return false;
        // Its factors count against the same budget as loop steps.
        if (n > 0 && !ChargeWork(n))
            return false;
        return Binom(L.re, n, v.re);
    case OpSum:
    case OpProd:
        return EvalSumProduct(node);
    case OpRand:
        v.re = (2 * RandomLd(0.0L, 1.0L) - 1) * R.re;
        return true;
    case OpErf:
        return Erf(R.re, v.re);
    case OpHvs:
        Hvs(R.re, v.re, branch);
        RecordBranch(node, branch, true);
        return true;
    case OpZeta:
        return Zeta(R.re, v.re);
    case OpGamma: {
        const bool ok = CGamma(cm, R, v, branch);
        RecordBranch(node, branch, !cm && branch < 1);
        return ok;
    }
    case OpCis:
        return CCis(cm, R, v);
    case OpRe:
        v = {R.re, 0.0L};
        return true;
    case OpIm:
        v = {R.im, 0.0L};
        return true;
    case OpConj:
        v = {R.re, -R.im};
        return true;
    case OpGauss:
        Gauss(R.re, v.re);
        return true;
    case OpNorm:
        v.re = hypotl(L.re, R.re);
        return true;
    case OpArg2:
        v.re = PolarAngle(L.re, R.re);
        return true;
    case OpMaxDeriv:
    case OpMinDeriv: {
        if (!okC)
            return false;
        bool first;
        if (code == OpMaxDeriv) {
            first = C.re >= 0;
            branch = first ? 1 : -1;
        } else {
            first = C.re < 0;
            branch = first ? -1 : 1;
        }
        v = first ? L : R;
        RecordBranch(node, branch, true);
        return true;
    }
    case OpFloor:
        Floor(R.re, v.re, branch);
        RecordBranch(node, branch, true);
        return true;
    case OpCeil:
        Ceil(R.re, v.re, branch);
        RecordBranch(node, branch, true);
        return true;
    case OpIterDeriv:
        return EvalIterDerivative(node, L, R);
    case OpPeriodic:
        return okC && EvalPeriodic(node, L, C);
    case OpMod: {
        const bool ok = Mod(L.re, R.re, v.re, branch);
        RecordBranch(node, branch, true);
        return ok;
    }
    case OpGcd: {
        const long double a = fabsl(L.re);
        const long double b = fabsl(R.re);
        if (!(a <= GcdLimit) || !(b <= GcdLimit))
            return false;
        v.re = (a < GcdZeroBelow || b < GcdZeroBelow) ? 0.0L
                                                      : GreatestCommonDivisor(RoundToInt(L.re), RoundToInt(R.re));
        RecordBranch(node, JumpInteger(v.re), true);
        return true;
    }
    case OpArgsinh:
        return CArgsinh(cm, R, v);
    case OpArgcosh:
        if (const ComplexLd* x = ReciprocalOperand(node))
            return CArgsech(cm, *x, v);
        return CArgcosh(cm, R, v);
    case OpArgtanh:
        return CArgtanh(cm, R, v);
    case OpArgcoth:
        return CArgcoth(cm, R, v);
    case OpArccot:
        return CArccot(cm, R, v);
    case OpStepSlope:
        return StepDerivative(R.re, node.fnCode, v);
    case OpSqrt:
        return CSqrt(cm, R, v);
    case OpSquare:
        return CMultiply(cm, R, R, v);
    default:
        // Codes without a rule (the bounds pair of SUM/PROD among them) keep (0, 0).
        return true;
    }
}

// ---- loops ---------------------------------------------------------------------------

bool TInterpreter::EvalIter(ExprNode& node)
{
    ExprNode* body = node.right.get();
    if (body == nullptr)
        return true;
    ComplexLd& slot = IterationSlot();
    const ComplexLd saved = slot;
    bool ok = true;
    for (std::int32_t i = 1; i < node.aux; ++i) {
        if (!ChargeWork(1)) {
            ok = false;
            break;
        }
        slot = body->value;
        if (!EvalChild(*body)) {
            ok = false;
            break;
        }
    }
    slot = saved;
    node.value = body->value;
    return ok;
}

bool TInterpreter::EvalIterDerivative(ExprNode& node, ComplexLd L, ComplexLd R)
{
    ExprNode* derivative = node.left.get();
    ExprNode* body = node.right.get();
    if (derivative == nullptr || body == nullptr)
        return false;
    ComplexLd& slot = IterationSlot();
    const ComplexLd saved = slot;
    bool ok = true;
    for (std::int32_t i = 1; i < node.aux; ++i) {
        if (!ChargeWork(1)) {
            ok = false;
            break;
        }
        slot = R;
        if (!EvalChild(*derivative) || !EvalChild(*body)
            || !CMultiply(complexMode, derivative->value, L, L)) {
            ok = false;
            break;
        }
        R = body->value;
    }
    slot = saved;
    node.value = L;
    return ok;
}

bool TInterpreter::EvalPeriodic(ExprNode& node, ComplexLd start, ComplexLd period)
{
    ExprNode* body = node.right.get();
    const long double p = period.re;
    if (body == nullptr || !(fabsl(p) >= TinyEps))
        return false; // no period, no continuation
    ComplexLd& slot = IterationSlot();
    const ComplexLd saved = slot;
    const long double x0 = slot.re;
    const long double q = floorl((x0 - start.re) / p);
    if (!std::isfinite(q))
        return false;
    RecordBranch(node, JumpInteger(q), true);
    slot.re = x0 - q * p;
    const bool ok = EvalChild(*body);
    slot = saved;
    node.value = body->value;
    return ok;
}

bool TInterpreter::EvalSumProduct(ExprNode& node)
{
    const ExprNode* binder = node.left.get();
    const ExprNode* bounds = node.right.get();
    if (binder == nullptr || bounds == nullptr || binder->left == nullptr || binder->right == nullptr
        || bounds->left == nullptr || bounds->right == nullptr)
        return false;
    ExprNode& body = *binder->left;
    const std::uint16_t index = binder->right->code;
    if (!IsVariableLeaf(index))
        return false;
    std::int32_t lo, hi;
    const ComplexLd& a = bounds->left->value;
    const ComplexLd& b = bounds->right->value;
    if (!IsNearInteger(a.re, a.im, lo) || !IsNearInteger(b.re, b.im, hi) || hi < lo)
        return false;
    const long long terms = static_cast<long long>(hi) - lo + 1;
    if (terms > workLimit_ - evalWork_) {
        evalError = EvalOutOfRange;
        return false;
    }
    if (!ChargeWork(terms))
        return false;

    // The index is written where its leaves read it (X and Y are parts of Z in
    // complex mode) and put back afterwards.
    int slotIndex = index - OpVarAt;
    long double ComplexLd::*part = nullptr;
    if (complexMode && (index == OpVarX || index == OpVarY)) {
        part = index == OpVarX ? &ComplexLd::re : &ComplexLd::im;
        slotIndex = VarTable::SlotZ;
    }
    ComplexLd& slot = vars[slotIndex];
    const ComplexLd saved = slot;

    const bool product = node.code == OpProd;
    ComplexLd acc = product ? ComplexOne : ComplexZero;
    bool ok = true;
    for (long long i = lo; i <= hi; ++i) {
        if (part != nullptr)
            slot.*part = static_cast<long double>(i);
        else
            slot = {static_cast<long double>(i), 0.0L};
        if (!EvalChild(body)) {
            ok = false;
            break;
        }
        if (product) {
            if (!CMultiply(complexMode, body.value, acc, acc)) {
                ok = false;
                break;
            }
        } else {
            acc.re += body.value.re;
            acc.im += body.value.im;
        }
    }
    slot = saved;
    node.value = acc;
    if (ok)
        jumpFlag = false;
    return ok;
}
