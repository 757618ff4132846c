/*
 * Holds the built-in function names with their codes and derives from them, and from the operator
 * table, what the interpreter looks up. Names are copied into a caller's table, and a code is
 * turned back into a name by asking OperatorRow first. The token classes are built in one call
 * where later tables start as copies of earlier ones, so the order of its steps matters. The list
 * of names shielded from X, Y, Z substitution is reset to its built-ins and then grows by
 * appending.
 */
#include "math/NameTables.h"

#include <algorithm>

#include "math/ExprCode.h"
#include "math/Operators.h"

namespace {

struct BuiltinRow {
  const char* name;
  std::uint16_t code;
};

// Row order counts where a code has several names: the first row wins in BuiltinNameOfCode, so
// RAND comes before RND and RANDOM. All 96 rows must be given, since a missing one would hold a
// null name that FillBuiltinNameTable could not turn into a string_view.
constexpr std::array<BuiltinRow, NameTableRows> kBuiltinRows{{
    {"!", OpFactSign},      {"ARCTAN", OpArctan},   {"ATN", OpArctan},      {"TAN", OpTan},
    {"COS", OpCos},         {"EXP", OpExp},         {"FACT", OpFact},       {"INT", OpInt},
    {"SINH", OpSinh},       {"COSH", OpCosh},       {"TANH", OpTanh},       {"ARCCOS", OpArccos},
    {"LN", OpLn},           {"ABS", OpAbs},         {"ARCSIN", OpArcsin},   {"SIN", OpSin},
    {"SEC", OpSec},         {"CSC", OpCsc},         {"COT", OpCot},         {"ARG", OpArg},
    {"SGN", OpSgn},         {"FRAC", OpFrac},       {"LOG", OpLog},         {"ITER", OpIter},
    {"ROOT", OpRoot},       {"MAX", OpMax},         {"MIN", OpMin},         {"SECH", OpSech},
    {"COTH", OpCoth},       {"CSCH", OpCsch},       {"POW", OpPower},       {"BINOM", OpBinom},
    {"SUM", OpSum},         {"PROD", OpProd},       {"RAND", OpRand},       {"RND", OpRand},
    {"RANDOM", OpRand},     {"ERF", OpErf},         {"HVS", OpHvs},         {"IFPOS", OpIfPos},
    {"ZETA", OpZeta},       {"GAMMA", OpGamma},     {"CIS", OpCis},         {"RE", OpRe},
    {"IM", OpIm},           {"CONJ", OpConj},       {"GAUSS", OpGauss},     {"NINF", OpNinf},
    {"PINF", OpPinf},       {"CHI", OpChi},         {"FLOOR", OpFloor},     {"CEIL", OpCeil},
    {"MOD", OpMod},         {"GCD", OpGcd},         {"ARGSINH", OpArgsinh}, {"ARGCOSH", OpArgcosh},
    {"ARGTANH", OpArgtanh}, {"ARGCOTH", OpArgcoth}, {"ARCCOT", OpArccot},   {"LG", OpLogBase},
    {"PI", OpPi},           {"PHI", OpPhi},         {"SQR", OpSqrt},        {"SQRT", OpSqrt},
    {"DEG", OpDeg},         {"POWER", OpPower},     {"ARCSEC", OpArcsec},   {"ARCCSC", OpArccsc},
    {"ARGSECH", OpArgsech}, {"ARGCSCH", OpArgcsch}, {"JOINA", 1001},        {"JOINB", 1002},
    {"JOINC", 1003},        {"JOIND", 1004},        {"JOINE", 1005},        {"JOINF", 1006},
    {"JOING", 1007},        {"JOINH", 1008},        {"JOINI", 1009},        {"JOINJ", 1010},
    {"JOINK", 1011},        {"JOINL", 1012},        {"JOINM", 1013},        {"JOINN", 1014},
    {"JOINO", 1015},        {"JOINP", 1016},        {"JOINQ", 1017},        {"JOINR", 1018},
    {"JOINS", 1019},        {"JOINT", 1020},        {"JOINU", 1021},        {"JOINV", 1022},
    {"JOINW", 1023},        {"JOINX", 1024},        {"JOINY", 1025},        {"JOINZ", 1026},
}};

// Each of these names contains an X, Y or Z that substitution would otherwise replace, as the X in
// EXP or the Z in ZETA.
constexpr std::array<const char*, XyzBuiltinLast + 1> kXyzBuiltins{"EXP", "MAX", "JOINX", "JOINY", "JOINZ", "ZETA"};

constexpr std::array<std::uint16_t, 10> kDerivativeLeafCodes{OpConst, OpFact, OpBinom, OpRand, OpZeta,
                                                             OpGamma, OpNinf, OpPinf,  OpMod,  OpGcd};
// The size must match the list: spare elements would be 0, and Mark would then set entry 0 of the
// table.
constexpr std::array<std::uint16_t, 23> kChainProductCodes{
    OpTan, OpCos,  OpExp,  OpSinh, OpCosh, OpTanh, OpLn,    OpAbs, OpSin, OpSec,   OpCsc,   OpCot,
    OpArg, OpFrac, OpRoot, OpSech, OpCoth, OpCsch, OpPower, OpErf, OpCis, OpGauss, OpSquare};
constexpr unsigned kFirstFunctionCode = 128;
constexpr unsigned kLastFunctionCode = 255;

// The index is not checked, so codes must be below 256. The JOIN codes, 1001 to 1026, have no
// entry in these tables.
template <std::size_t N>
void Mark(TokenClassTables::Table& table, const std::array<std::uint16_t, N>& codes) {
  for (std::uint16_t c : codes) table[c] = 1;
}

}  // namespace

// Clearing first and copying at most 9 characters leaves a '\0' at the end, which Name() needs to
// find the length. A longer name is cut without notice.
void FnNameEntry::Set(FnNameEntry& entry, std::string_view name, std::uint16_t code) {
  entry.name.fill('\0');
  const std::size_t n = std::min(name.size(), entry.name.size() - 1);
  std::copy_n(name.begin(), n, entry.name.begin());
  entry.code = code;
}

void FillBuiltinNameTable(NameTable& table) {
  for (std::size_t i = 0; i < kBuiltinRows.size(); ++i)
    FnNameEntry::Set(table[i], kBuiltinRows[i].name, kBuiltinRows[i].code);
}

std::string_view BuiltinNameOfCode(std::uint16_t code) {
  if (const char* name = OperatorRow(code).name) return name;
  for (const BuiltinRow& row : kBuiltinRows)
    if (row.code == code) return row.name;
  return {};
}

void FillTokenClassTables(TokenClassTables& c) {
  c = TokenClassTables{};
  for (unsigned code = OpVarAt; code <= OpVarZ; ++code) c.letter[code] = 1;

  // The copy comes before the marks, so the letters stay in the class beside the listed codes.
  c.derivativeLeaf = c.letter;
  Mark(c.derivativeLeaf, kDerivativeLeafCodes);
  Mark(c.chainProduct, kChainProductCodes);
  for (unsigned code = 0; code < 256; ++code) {
    const OpShape shape = OperatorRow(static_cast<std::uint16_t>(code)).shape;
    c.twoArgument[code] = shape == OpShape::TwoArg;
    c.nArgument[code] = shape == OpShape::NArg;
    // Covers the infix operators and also the functions of two or more arguments, so it is wider
    // than twoArgument and nArgument together.
    c.binary[code] = shape == OpShape::Infix || shape == OpShape::TwoArg || shape == OpShape::NArg;
  }

  c.operatorContext = c.binary;
  c.operatorContext[OpMark] = 1;
  c.operatorContext[OpLParen] = 1;
  c.operatorContext[OpNeg] = 1;

  // Needs binary complete: a code in 128..255 counts as a unary function just when it is not
  // binary there.
  for (unsigned code = kFirstFunctionCode; code <= kLastFunctionCode; ++code)
    if (c.binary[code] == 0) c.unaryFunction[code] = 1;

  c.operandStart = c.unaryFunction;
  c.operandStart[OpConst] = 1;
  c.operandStart[OpLParen] = 1;
  for (unsigned code = OpVarAt; code <= OpVarZ; ++code) c.operandStart[code] = 1;

  c.validCharacter = c.letter;
  for (unsigned code :
       {unsigned{OpFactSign}, unsigned{OpLParen}, unsigned{OpRParen}, unsigned{OpComma}, unsigned{OpPoint}})
    c.validCharacter[code] = 1;
  // Digits are indexed by their character codes, in the same table as the token codes.
  for (unsigned code = '0'; code <= '9'; ++code) c.validCharacter[code] = 1;
  for (unsigned code = 0; code < 256; ++code)
    if (c.binary[code] || c.unaryFunction[code]) c.validCharacter[code] = 1;
}

// Emptying every slot first keeps user names of an earlier list from staying behind the built-ins.
void XyzNameList::Reset() {
  for (auto& n : names) n.clear();
  for (std::size_t i = 0; i < kXyzBuiltins.size(); ++i) names[i] = kXyzBuiltins[i];
  lastBuiltin = XyzBuiltinLast;
  lastUsed = XyzBuiltinLast;
}

void XyzNameList::Append(std::string_view name) {
  // After Reset the first name goes to slot 6 and the last free one is slot 30, which leaves room
  // for 25 user names. From then on min(31, 30) gives 30 again, and each new name replaces the one
  // before it.
  const int slot = std::min(lastUsed + 1, XyzNameSlots - 1);
  names[static_cast<std::size_t>(slot)] = std::string(name.substr(0, XyzNameLength));
  lastUsed = slot;
}
