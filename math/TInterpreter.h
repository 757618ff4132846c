#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "math/ByteIo.h"
#include "math/ComplexLd.h"
#include "math/EvalProgram.h"
#include "math/ExprNode.h"
#include "math/Geometry.h"
#include "math/NameTables.h"
#include "math/UserFnRec.h"
#include "math/VarTable.h"

// Error codes of the compiler (message = string 400 + code).
enum CompileError : std::uint16_t {
  CompileOk = 0,
  CompileNotUnderstood = 1,    // "no entiendo"
  CompileInconsistent = 6,     // "datos inconsistentes"
  CompileNothingToDo = 9,      // "nada que hacer"
  CompileOutOfRange = 17,      // "fuera de límites"
  CompileMissingData = 24,     // "faltan datos"
  CompileTooManyArgs = 101,    // "demasiados argumentos"
  CompileMissingBracket = 108  // "falta paréntesis"
};

// The points of TInterpreter::EvaluateBatch: before point i, slot[k] holds
// value[k][i] (for each k with a value array), set as SetVariable sets it;
// with complexPlane, in complex mode the point is Z = value[0][i] + i
// value[1][i] instead.
struct EvalPoints {
  std::int32_t count = 0;
  int slot[2] = {-1, -1};
  const long double* value[2] = {nullptr, nullptr};
  bool complexPlane = false;
};

// Per point: the root's real part, the success (1 or 0), the jump flag.
struct EvalResults {
  long double* value = nullptr;
  std::uint8_t* ok = nullptr;
  std::uint8_t* jump = nullptr;
};

// One token of the compiler's token list.
struct TokenRec {
  ComplexLd value{};            // constant value, or the JOIN letter index
  std::uint16_t code = 0;       // an ExprCode or an ASCII character
  std::int16_t commaCount = 0;  // top-level commas inside the call it opens
  ExprPtr node;                 // made when the tree is built
};

// The expression interpreter: name tables, variables, user functions, the
// complex-mode flag and the compiler (and, in Evaluator.cpp, the evaluator).
// It knows no window; every plot window owns one (plot/TFuncWin.h).
// Ready to use after construction.
class TInterpreter {
 public:
  // Working-text limit of the compiler and of user-function expansion.
  static constexpr std::size_t MaxFormulaLength = 4999;
  // Longest number literal the compiler accepts.
  static constexpr std::size_t MaxNumberLength = 49;
  static constexpr int PrototypeCount = 7;

  TInterpreter();
  virtual ~TInterpreter();
  TInterpreter(const TInterpreter&) = delete;
  TInterpreter& operator=(const TInterpreter&) = delete;

  // ---- Set-up (TInterpreter.cpp) ----
  // Name table, X/Y/Z list, class tables, the simplify flag, and I = (0, 1)
  // in complex mode. The constructor runs it; run it again after changing
  // complexMode.
  void BuildNameTables();
  // The seven prototype trees: X, Y, Z, T, U, overflow leaf 27, 0 - X.
  void MakePrototypes();

  // ---- Names (NameTables.cpp, TInterpreter.cpp) ----
  std::uint16_t LookupName(std::string_view word) const;
  // Start of the next run of letters ('@'..'Z') at or after from, npos when none.
  static std::size_t NextWord(std::string_view text, std::size_t from, std::size_t& length);
  // Start of the first whole word equal to name, npos when none.
  static std::size_t FindWord(std::string_view text, std::string_view name);
  static void SplitFirstLetter(std::string& text, std::size_t position);
  // Replaces X, Y, Z by the given texts (an empty view leaves that letter),
  // except inside the names of the X/Y/Z list. False, text unchanged, when
  // the result would exceed limit.
  bool SubstituteXYZ(std::string& text, std::size_t limit, std::string_view x, std::string_view y,
                     std::string_view z) const;
  void RegisterXYZNames();
  // Marks with byte 1 every letter of that slot that is not part of a
  // built-in name, reading unknown words letter by letter.
  void MarkVariableLetter(std::string& text, int slot) const;
  static void ReplaceMarkedLetters(std::string& text, std::string_view replacement, std::size_t limit);

  // ---- Variables (TInterpreter.cpp) ----
  // Slots 0..26 are '@', A..Z; 27..32 the overflow table. In complex mode X
  // and Y are coupled to Z.
  void SetVariable(int slot, const long double& x) {
    if (!complexMode && static_cast<unsigned>(slot) < static_cast<unsigned>(VarSlotCount))
      SetReal(vars[slot], x);  // the common case, inline
    else
      SetVariableSlot(slot, x);
  }
  void AddToVariable(int slot, long double dx);
  long double GetVariable(int slot) const;
  // The complex slot itself (0..32); out-of-range slots give a scratch slot.
  ComplexLd& VariableSlot(int slot);
  const ComplexLd& VariableSlot(int slot) const;
  // Save/restore of the 27 main slots. Nested pairs work: each restore
  // brings back what its own save saved. A restore without an open save
  // brings back the table of the last save (nothing before any save).
  void SaveVariables();
  void RestoreVariables();
  void ClearUserFunctions();

  // ---- Compiler (Compiler*.cpp) ----
  // Compiles text into currentTree; 0, a CompileError, or EvalStopped when
  // the key poll stopped the simplifier (no tree then).
  std::uint16_t Compile(std::string_view text);

  // ---- Simplifier (Simplifier.cpp) ----
  // Folds constants, drops neutral elements, makes whole constant powers
  // exact and quotients by circular/hyperbolic functions products. In place,
  // the root stays the root; variables and the jump flag are left as found.
  // False (tree unchanged) when no random point evaluates it; evalError
  // tells when a limit or the key poll stopped it.
  bool Simplify(ExprNode* tree);
  // The rule set alone; expects every node to hold its value.
  void SimplifyRules(ExprNode* tree);
  void SimplifyPowers(ExprNode* tree);
  void ReciprocalTrig(ExprNode* tree);
  void ImaginaryUnit(ExprNode* tree);

  // ---- Evaluation (Evaluator.cpp) ----
  // Evaluation of trees in the current mode, variables and jump state.
  // Error codes besides the compiler's (message = string 400 + code).
  static constexpr std::uint16_t EvalNotUnderstood = 1;  // "no entiendo": no value
  static constexpr std::uint16_t EvalOutOfRange = 17;    // "fuera de límites"
  static constexpr std::uint16_t EvalStopped = 83;       // 'S': the key poll stopped it
  // The work one evaluation may do, so no formula holds the program for
  // more than about 0.4 s per value in the slowest engine (the tree walk;
  // the step forms and compiled code take a fraction of that). Every
  // evaluated node costs its row's weight (about 50 ns of the walk each
  // unit: 1 for arithmetic, more for the costly functions;
  // bench/work_cost_bench), every SUM/PROD term, ITER step and BINOM factor
  // one more.
  static constexpr long long EvalWorkLimit = 8'000'000;
  // What one Simplify may spend on all its evaluations together: compiling
  // and evaluating a constant's text (EvalConstant) stays within a second.
  static constexpr long long SimplifyWorkLimit = EvalWorkLimit;
  // A long evaluation asks StopRequested first after this much work, then
  // after every PollInterval more.
  static constexpr long long PollStart = 1'000'000;
  // The first check of the work an evaluation under EvalWorkLimit reaches:
  // compiled code stops there (a point of a batch, the one-point lane), and
  // the point is evaluated alone, which polls and limits.
  static constexpr long long FirstWorkCheck = PollStart < EvalWorkLimit ? PollStart : EvalWorkLimit + 1;
  static constexpr long long PollInterval = 250'000;
  // Deepest tree the evaluator descends, well within the stack.
  static constexpr int EvalDepthLimit = 8000;
  // Evaluates tree in place; the root's value is the result. A null tree succeeds.
  bool Evaluate(ExprNode* tree) {
    // The one-point lane, inline in the callers: the code the full checks
    // last ran, while nothing it relies on has changed (EvalProgram::Quick).
    // A point it leaves has written nothing and takes the full path. The
    // work's limits and the depth are set by every full evaluation as it
    // starts; this one leaves what the full path would: no error, the work
    // done, the root's value (its real part from the code's st(0), which a
    // caller reading it next takes from the register; its imaginary part
    // +0, which the code writes).
    if (tree != nullptr && tree->program != nullptr && fastEvaluation && !complexMode) {
      EvalProgram& program = *tree->program;
      if (program.Quick(this, tree)) {
        if (RunCode(*program.jit.lane.code, program.jit.lane.args, tree->value)) {
          evalError = 0;
          return true;
        }
      }
    }
    return EvaluateFully(tree);
  }
  // Gives the tree its fast real form, which Evaluate then runs in real mode
  // instead of walking the tree, with the same results (Compile and
  // Differentiate do it). A tree changed afterwards is walked until
  // prepared again.
  void Prepare(ExprNode* tree);
  // Off: Evaluate always walks the tree.
  bool fastEvaluation = true;
  // How many times a form runs one point at a time as nested calls before
  // its machine code is made: making it costs as much as a few hundred
  // points, and many trees (a curve's end points, a dialog's value) are
  // evaluated alone only once or twice.
  int runsBeforeCode = 16;
  // Evaluates tree at many points: the same as, for each point i in turn,
  // setting its slots as SetVariable does, setting the jump flag from
  // out.jump[i] (clear when null), Evaluate, and reading the root's real
  // part, the success and the jump flag into out (any of whose arrays may be
  // null). A prepared tree in real mode runs a batch of points at a time,
  // one pass over its steps per batch. Afterwards the tree, the variables,
  // evalError and the jump flag are as the last point left them. Returns the
  // number of points evaluated: fewer than points.count only when the key
  // poll stopped the last of them (evalError EvalStopped).
  std::int32_t EvaluateBatch(ExprNode* tree, const EvalPoints& points, const EvalResults& out);
  // Sets the variables of point i of points, as EvaluateBatch does before it.
  void SetPoint(const EvalPoints& points, std::int32_t i);
  // Slot (0..26) := (x, 0), evaluate, out := the root's real part (also on
  // failure). In complex mode slot X or Y also sets that part of Z, which
  // the X and Y leaves read.
  bool EvalAt(ExprNode* tree, int slot, const long double& x, long double& out);
  // Compiles and evaluates text in real mode: 0, a compile error, 1 or 17.
  virtual std::uint16_t EvalConstant(std::string_view text, long double& out);
  // "expr@L": target = 1..23 for A..W (0 without '@'); text is cut at '@'.
  std::uint16_t EvalAssignment(std::string& text, long double& out, int& target);
  // EvalConstant, then lo <= value <= hi (else 17); out = RoundToInt(value), only on success.
  std::uint16_t EvalIntInRange(std::string_view text, std::int32_t lo, std::int32_t hi, std::int32_t& out);
  // The same for 16 bits; out is always written.
  std::uint16_t EvalShortInRange(std::string_view text, std::int16_t lo, std::int16_t hi, std::int16_t& out);
  // Why the last Evaluate failed: 17 when the work or depth limit stopped
  // it, 83 when StopRequested did, else 1.
  std::uint16_t evalError = 0;
  // The work the last Evaluate did, in the units of EvalWorkLimit.
  long long EvalWork() const { return evalWork_; }
  // The key poll of a long evaluation: true stops it with EvalStopped. A
  // window answers from its key poll ('S'); the interpreter alone never stops.
  virtual bool StopRequested() { return false; }

  // ---- State ----
  bool simplifyFlag = true;
  bool jumpDetection = true;
  bool jumpFlag = false;
  SlotTable lowerBounds{};
  VarTable vars;
  SlotTable upperBounds{};
  std::array<ComplexLd, OverflowSlotCount> overflow{};
  long double searchTolerance = 0.01L;
  bool complexMode = false;
  std::vector<UserFnRec> userFunctions;  // in entry order
  ExprPtr currentTree;
  NameTable nameTable{};
  TokenClassTables classes{};
  XyzNameList xyzNames;
  std::array<ExprPtr, PrototypeCount> prototypes;

  // ---- Zero search, derivatives and user functions (ZeroSearch.cpp,
  //      Differentiate.cpp, UserFunctions.cpp) ----
  // Bisection of tree over [a, b] in the variable of slot: 0 a zero in out,
  // -1 an end is a zero without a sign change (out = that end), 1 an
  // evaluation failed, 2 the halving ended on a pole (out = the point),
  // 104 no sign change. The variable gets its old value back.
  static constexpr std::int16_t BisectEndZero = -1;
  static constexpr std::int16_t BisectFound = 0;
  static constexpr std::int16_t BisectEvalFailed = 1;
  static constexpr std::int16_t BisectPole = 2;
  static constexpr std::int16_t BisectNoSignChange = 104;
  std::int16_t Bisect(ExprNode* tree, int slot, long double a, long double b, long double& out);
  // One step [left, right] of a scan in equal steps: an end where |f| is
  // below TinyEps is a zero of its own, reported once, by the step it
  // starts (0 with out = left) or, on the last step, by the domain's end
  // (0 with out = right). An inner right end that is a zero gives -1 (the
  // next step reports it); both ends zero (f vanishes on the step) give -1
  // too. Otherwise as Bisect.
  std::int16_t BisectStep(ExprNode* tree, int slot, long double left, long double right, bool lastStep,
                          long double& out);
  // Zeros of f - g in n equal steps over [interval.x, interval.y]; count is
  // the capacity of zeros on entry and the number stored on return.
  bool FindCrossings(const ExprNode* f, const ExprNode* g, LdPoint2 interval, long double* zeros, std::int32_t& count,
                     std::int32_t n, int slot);

  // "no puedo derivar esto": a derivative without a closed form here.
  static constexpr std::uint16_t DiffNoClosedForm = 117;
  // Most nodes one derivative may build, so nested derivatives stay bounded.
  static constexpr std::size_t DiffNodeLimit = 1'000'000;
  // The derivative of tree by letter (64..90, else 17) into out; simplified when the
  // simplify flag is set. False with out empty and diffError = 117 (no
  // closed form) or 17 (too large) when it cannot be built.
  bool Differentiate(const ExprNode* tree, std::uint16_t letter, ExprPtr& out);
  // Writes the derivative of source (by diffLetter) into target.
  bool DiffRules(const ExprNode* source, ExprNode& target);
  // A constant, or a letter other than diffLetter (Z depends on X and Y in
  // complex mode).
  bool IsConstantLeaf(std::uint16_t code) const;
  // Shells about a vertical axis, X the radius: 2 pi X (F - G) with F, G
  // shifted by s; twoSided adds the mirrored side without its overlap.
  void BuildVolumeIntegrand(ExprNode& out, const ExprNode* f, const ExprNode* g, long double s, bool twoSided);
  // Washers about y = c: pi (Ro² - Ri²).
  void BuildVolumeIntegrand2(ExprNode& out, const ExprNode* f, const ExprNode* g, long double c);
  std::uint16_t diffLetter = OpVarX;
  std::uint16_t diffError = 0;

  // Adds a user function, or overwrites userFunctions[target] (target >= 0).
  // 0, 1000 + code for a fault of the name, 2000 + code for the definition.
  std::uint16_t AddUserFunction(std::string_view name, std::string_view definition, std::int16_t count,
                                int target = -1);
  bool HasUserFunction(std::string_view name) const;
  // The document piece: u16 count, then 77 bytes per function.
  void WriteUserFunctions(ByteWriter& out) const;
  // Replaces the list by the piece read; 0, or 11 for an impossible piece
  // (the list is untouched then).
  std::uint16_t ReadUserFunctions(ByteReader& in);
  // ---- end of zero search, derivatives and user functions ----

 protected:
  // ---- Compiler passes, in their order ----
  std::uint16_t CheckBrackets(std::string& work) const;
  std::uint16_t ExpandUserFunctions(std::string& work, std::size_t limit) const;
  std::uint16_t CheckTextBytes(const std::string& work) const;
  std::uint16_t ExpandSquareSign(std::string& work) const;
  std::uint16_t RecogniseNames(std::string& work) const;
  std::uint16_t ParseSumProduct(std::string& work, std::uint8_t code) const;
  std::uint16_t ExpandChi(std::string& work) const;
  void MarkUnaryMinus(std::string& work) const;
  std::uint16_t Tokenise(const std::string& work, std::vector<TokenRec>& tokens) const;
  void ResolveNamedConstants(std::vector<TokenRec>& tokens) const;
  std::uint16_t ParseNumbers(std::vector<TokenRec>& tokens) const;
  std::uint16_t PostfixToFunction(std::vector<TokenRec>& tokens, std::uint16_t sign, std::uint16_t function) const;
  std::uint16_t CheckArgumentCounts(std::vector<TokenRec>& tokens) const;
  std::uint16_t InsertImplicitProducts(std::vector<TokenRec>& tokens) const;
  std::uint16_t BuildTree(std::vector<TokenRec>& tokens, ExprPtr& tree) const;
  static void FoldUnaryMinus(ExprNode* tree);
  static std::uint16_t CheckIterCounts(ExprNode* tree);
  static std::uint16_t FoldBarArgument(ExprNode* tree);
  static void RewriteLogBase(ExprNode* tree);
  static void RewriteReciprocalFunctions(ExprNode* tree);

  // Helpers of the name passes.
  static bool BracketHoldsComma(std::string_view text, std::size_t open);
  // The code the word text[start, end) gets in formula text (ABS/LOG/ARG by
  // their argument count, CIS/RE/IM in complex mode only); 0 when no name.
  std::uint16_t WordCode(std::string_view text, std::size_t start, std::size_t end) const;
  void SimplifyNode(ExprNode& node);

 private:
  // ---- Evaluator internals (Evaluator.cpp) ----
  bool EvalNode(ExprNode& node);
  // ---- Zero search internals (ZeroSearch.cpp) ----
  struct EndValue;
  EndValue EvalEnd(ExprNode* tree, int slot, long double x);
  // Bisect's work once both ends are evaluated; the variable is left set.
  std::int16_t HalveBracket(ExprNode* tree, int slot, long double a, const EndValue& fa, long double b,
                            const EndValue& fb, long double& out);
  bool EvalGeneral(ExprNode& node, const OpRow& row, bool okL, bool okC, bool okR);
  bool EvalChoice(ExprNode& node, const RealOp& op, const ComplexLd& L, const ComplexLd& C, const ComplexLd& R,
                  bool okL, bool okC, bool okR);
  bool EvalOperation(ExprNode& node, const OpRow& row, const ComplexLd& L, const ComplexLd& C, const ComplexLd& R,
                     bool okC);
  bool EvalChild(ExprNode& node);
  // The fast real form (math/RealForm.h): whether the tree has a current
  // one this interpreter may run; one point (false: left to the walk);
  // a batch of points.
  void SetVariableSlot(int slot, const long double& x);
  bool HasRealForm(ExprNode* tree) const;
  bool RealInputsClear(const RealProgram& program) const;
  bool SlotsInWindow(const RealProgram& program, int column0, int column1) const;
  bool RunRealForm(EvalProgram& program, ExprNode& root, bool& ok);
  // One point's compiled code with its arguments (OnePointArgs). True when
  // it finished the point: root, the root's value (the code writes its
  // imaginary part +0), and the work are then set; otherwise it has
  // written nothing.
  bool RunCode(const RealJitCode& code, RealJitArgs& args, ComplexLd& root) {
    long double v;
    if (code.RunOnePoint(args, v) != 1) return false;
    root.re = v;
    evalWork_ = args.work;
    return true;
  }
  RealJitArgs OnePointArgs(const RealJitCode& code, ExprNode& root, long long work, long long next);
  std::int32_t RunBatch(ExprNode& tree, const EvalPoints& points, std::int32_t first, std::int32_t n,
                        const EvalResults& out);
  void FinishBatch(const RealBatch& x, const RealProgram& p, ExprNode& tree, const EvalPoints& points,
                   std::int32_t first, std::int32_t done, const EvalResults& out);
  bool EvaluatePoint(ExprNode* tree, const EvalPoints& points, std::int32_t i, const EvalResults& out);
  const RealJitCode* CompiledBatch(ExprNode& tree, const EvalPoints& points, std::int32_t from);
  std::int32_t RunCompiled(const RealJitCode& code, ExprNode& tree, const EvalPoints& points, std::int32_t from,
                           std::int32_t end, const EvalResults& out);
  class WalkLoop;  // the walk's side of SUM, PROD and ITER (math/LoopRules.h)
  bool EvalSumProduct(ExprNode& node);
  bool EvalIter(ExprNode& node);
  class WalkIterSlope;
  bool EvalIterDerivative(ExprNode& node, const ComplexLd& L);
  bool EvalPeriodic(ExprNode& node, ComplexLd start, ComplexLd period);
  ComplexLd ReadVariable(std::uint16_t code) const;
  ComplexLd& IterationSlot();
  void RecordBranch(ExprNode& node, std::int32_t branch, bool jumps);
  // Adds work; false (evalError set) when the budget is spent or the poll stopped it.
  bool ChargeWork(long long units);
  bool CheckWork(long long units);
  // A limit or the poll stopped the evaluation: nothing may fall back.
  bool Halted() const { return evalError == EvalOutOfRange || evalError == EvalStopped; }
  // Evaluate with at most limit units of work.
  // everyNode: walk the tree, so that every node keeps its value.
  bool EvaluateWithin(ExprNode* tree, long long limit, bool everyNode);
  // Evaluate without the one-point lane; out of line, so that the lane
  // saves no registers it does not use.
  [[gnu::noinline]] bool EvaluateFully(ExprNode* tree);
  // Evaluate from the simplifier, out of what is left of SimplifyWorkLimit.
  bool SimplifyEvaluate(ExprNode* tree);
  long long evalWork_ = 0;
  long long workLimit_ = EvalWorkLimit;
  long long nextWorkCheck_ = 0;
  long long simplifyWorkLeft_ = 0;
  bool simplifyStopped_ = false;
  int evalDepth_ = 0;

  std::vector<VarTable> savedVars_;
  std::optional<VarTable> lastSaved_;
  ComplexLd scratchSlot_{};
};
