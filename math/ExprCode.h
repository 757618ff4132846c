#pragma once

#include <cstdint>

// The op-code space of expression trees. The same numbers are the one-byte
// token codes of the compiler's working text, so every code of the language is
// below 256; the JOINA..JOINZ name codes 1001..1026 exist only in the name table.
enum ExprCode : std::uint16_t {
  OpNone = 0,
  OpMark = 7,          // start and end mark of the token list (compiler only)
  OpEither = 10,       // left value, or the right one when the left fails
  OpOverflowVar = 27,  // 27..32: overflow variable slots 0..5
  OpOverflowVarLast = 32,
  OpFactSign = 33,  // postfix '!' (compiler only)
  OpConst = 35,
  OpLParen = 40,
  OpRParen = 41,
  OpMul = 42,
  OpAdd = 43,
  OpComma = 44,
  OpSub = 45,
  OpPoint = 46,  // decimal point (compiler only)
  OpDiv = 47,
  OpVarAt = 64,  // '@', variable slot 0
  OpVarA = 65,   // 'A'..'Z': slot = code - 64
  OpVarE = 69,
  OpVarI = 73,
  OpVarN = 78,
  OpVarT = 84,
  OpVarU = 85,
  OpVarX = 88,
  OpVarY = 89,
  OpVarZ = 90,
  OpPow = 94,   // '^'
  OpBar = 124,  // '|' inside JOIN and IFPOS (folded away)
  OpArctan = 128,
  OpTan = 129,
  OpCos = 130,
  OpExp = 131,
  OpFact = 132,
  OpInt = 133,
  OpSinh = 134,
  OpCosh = 135,
  OpTanh = 136,
  OpArccos = 137,
  OpLn = 138,
  OpAbs = 139,
  OpArcsin = 140,
  OpSin = 142,
  OpSec = 143,
  OpCsc = 144,
  OpCot = 145,
  OpNeg = 146,  // unary minus (folded away by the compiler)
  OpArg = 147,
  OpSgn = 148,
  OpFrac = 149,
  OpLog = 150,
  OpIter = 151,  // left count, right body; aux holds the count
  OpRoot = 152,  // left n, right x
  OpMax = 153,
  OpMin = 154,
  OpSech = 155,
  OpCoth = 156,
  OpCsch = 157,
  OpPower = 158,  // left n, right x
  OpBinom = 159,
  OpSum = 161,  // left 220 node, right 221 node
  OpProd = 162,
  OpRand = 163,
  OpErf = 164,
  OpHvs = 165,
  OpIfPos = 166,  // left, right, third = test
  OpZeta = 168,
  OpGamma = 169,
  OpCis = 170,
  OpRe = 171,
  OpIm = 172,
  OpConj = 173,
  OpGauss = 174,
  OpNinf = 175,
  OpPinf = 176,
  OpChi = 177,
  OpJoin = 180,   // aux = letter index 1..26; third = breakpoint
  OpJoinT = 181,  // JOIN after RenameXToT
  OpNorm = 190,   // ABS with two or more arguments
  OpArg2 = 191,   // ARG(x, y)
  OpMaxDeriv = 193,
  OpMinDeriv = 194,
  OpFloor = 195,
  OpCeil = 196,
  OpIterDeriv = 199,
  OpPeriodic = 200,
  OpMod = 208,
  OpGcd = 209,
  OpArgsinh = 210,
  OpArgcosh = 211,
  OpArgtanh = 212,
  OpArgcoth = 213,
  OpArccot = 214,
  OpLogBase = 215,  // LG(b, x), LOG(b, x): rewritten to LN(x)/LN(b)
  OpArcsec = 216,
  OpArccsc = 217,
  OpArgsech = 218,
  OpArgcsch = 219,
  OpSumBinder = 220,  // left body, right index leaf
  OpSumBounds = 221,  // left low, right high
  OpStepSlope = 222,  // fnCode names the step function
  OpPi = 227,
  OpPhi = 232,
  OpSqrt = 251,
  OpSquare = 253,
  OpDeg = 255,
  OpJoinNameBase = 1000,  // 1001..1026: JOINA..JOINZ in the name table
  OpJoinNameA = 1001,
  OpJoinNameZ = 1026,
};

inline constexpr int VarSlotCount = 27;      // '@' and A..Z
inline constexpr int OverflowSlotCount = 6;  // slots 27..32
inline constexpr int AllSlotCount = VarSlotCount + OverflowSlotCount;

constexpr bool IsLetterCode(unsigned code) { return code >= OpVarAt && code <= OpVarZ; }

// Variable slot of a letter leaf ('@' 0, A 1 .. Z 26) or of an overflow leaf (27..32).
constexpr int SlotOfCode(unsigned code) {
  if (IsLetterCode(code)) return static_cast<int>(code) - OpVarAt;
  if (code >= OpOverflowVar && code <= OpOverflowVarLast) return VarSlotCount + static_cast<int>(code) - OpOverflowVar;
  return -1;
}
