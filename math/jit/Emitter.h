#pragma once

// What the operator rows' instructions are written with (math/jit/
// OperatorCode.cpp): each row whose kernel has a common path that x87
// instructions do exactly writes it against this interface, which the
// compiler implements; the kernel itself runs wherever the path does not
// hold (an edge, or the point left to the other forms).

#include <cstdint>

struct RealStep;

namespace jit {

// x86 condition codes, as jcc, setcc, cmovcc and (the unsigned ones) fcmovcc
// read them. After Compare, Above means st(0) > st(i), both ordered.
enum class Cond : std::uint8_t {
  Below = 0x2,
  AboveEq = 0x3,
  Equal = 0x4,
  NotEqual = 0x5,
  BelowEq = 0x6,
  Above = 0x7,
};

enum class X87Arith : std::uint8_t { Add, Sub, Mul, Div };

// A kernel's path outside its common range, called out of line with the
// operands of the step (a function's argument as both a and b).
using EdgeFn = int (*)(const long double* a, const long double* b, long double* v, const RealStep* step);

// The instructions a row's emit hook writes: its operands are on the x87
// stack (a function's argument at st(0); a, b at st(1), st(0)) and it leaves
// the value alone in their place. Every instruction keeps the stack depth
// known, so a point can be left from anywhere.
class Emitter {
 public:
  virtual ~Emitter() = default;
  virtual void Load(int i) = 0;                  // push st(i)
  virtual void LoadConstant(long double c) = 0;  // push c
  virtual void LoadZero() = 0;
  virtual void LoadOne() = 0;
  virtual void Pop() = 0;            // drop st(0)
  virtual void StoreTo(int i) = 0;   // st(i) = st(0), drop st(0)
  virtual void Exchange(int i) = 0;  // st(0) <-> st(i)
  virtual void Abs() = 0;
  virtual void Sqrt() = 0;              // st(0) = its square root
  virtual void Negate() = 0;            // st(0) = -st(0)
  virtual void RoundToNearest() = 0;    // st(0) to a whole number, ties to even
  virtual void Arith(X87Arith op) = 0;  // st(1) = st(1) op st(0), drop st(0)
  virtual void Square() = 0;            // st(0) = st(0) * st(0)
  virtual void MulBy(int i) = 0;        // st(0) = st(0) * st(i)
  // Flags of st(0) against st(i); pop: drop st(0) afterwards.
  virtual void Compare(int i, bool pop) = 0;
  virtual void Move(Cond c, int i) = 0;  // st(0) = st(i) when c (unsigned conditions)
  virtual void BailUnless(Cond c) = 0;   // leave compiled code for this point unless c
  // From here to Join, a guard that fails takes the kernel's edge instead
  // of leaving the point: the edge's value joins the code at Join, on top
  // of the operands (which the common path keeps there too).
  virtual void Edge(EdgeFn edge) = 0;
  virtual void Join() = 0;
  // Join, where the edge is taken only for a value of the range the common
  // path's value has (a 0 it makes again): that range stays known.
  virtual void JoinInRange() = 0;
  // Join, where the common path has used its operands up (the value alone
  // where they were): the edge's value takes their place too.
  virtual void JoinInPlace() = 0;
  // JoinInPlace, where every way into the edge fails the point (no value
  // joins from it): the common path's range stays known.
  virtual void JoinInPlaceInRange() = 0;
  // The instructions up to EndIf run only when c holds; the stack depth at
  // EndIf is the depth at If. Blocks nest.
  virtual void If(Cond c) = 0;
  virtual void EndIf() = 0;
  // Whether st(i) is known as the code is made to be, at every point it
  // runs, 0 (only when zero is true) or of magnitude within [lowest,
  // highest]: from its constants, the window its inputs lie in and the
  // arithmetic between. A guard it proves is left out.
  virtual bool KnownWithin(int i, long double lowest, long double highest, bool zero) = 0;
  // The same of the product st(i) * st(j), before it is made.
  virtual bool KnownProductWithin(int i, int j, long double lowest, long double highest, bool zero) = 0;
  // The same as KnownWithin with zero, where the 0 st(i) may be is +0 (a
  // constant +0, an absolute value, the 0 of HVS or CHI, products of them).
  virtual bool KnownPlusZeroOrWithin(int i, long double lowest, long double highest) = 0;
  // Leaves the point unless lowest <= |st(i)| <= highest (lowest excluded
  // when lowStrict); NaN leaves.
  virtual void BailUnlessMagnitude(int i, long double lowest, long double highest, bool lowStrict) = 0;
  // Right after a Compare of 0 with st(i): leaves the point where st(i) is 0
  // or NaN (inside an edge, takes it); past it st(i) is known not to be 0.
  virtual void BailIfComparedZero(int i) = 0;
  // st(i) is taken as not 0 from here: a test made right after the
  // instruction that reads it leaves the point where it is.
  virtual void NotZero(int i) = 0;
  // st(0) is a copy of a register just made, which an operation reading it
  // next reads in place: that register's index once the copy and that
  // operation's other operand are gone (as it was before the copy), else -1.
  virtual int CopiedRegisterOnTop() = 0;
  // st(1) is the value the last instruction pushed, put under st(0) by an
  // exchange right after it: both are taken back, st(0) alone remains, and
  // true; else nothing changes.
  virtual bool DropLoadedUnder() = 0;
  // Remembers whether c holds, as flag k (0 or 1).
  virtual void Flag(int k, Cond c) = 0;
  // The step's record: ifSame when the two flags agree, else ifDiffer.
  virtual void RecordFlagsAgree(std::int32_t ifSame, std::int32_t ifDiffer) = 0;
  // The step's record: that value.
  virtual void Record(std::int32_t value) = 0;
  // What is known of st(i) < 0 as the code is made (as KnownWithin): -1
  // when it always holds, 1 when it never does, 0 when either may.
  virtual int KnownSign(int i) = 0;
  // st(i)'s value when the code is made knows it (a constant operand, or a
  // step decided from constants; the code is made again when one changes),
  // else null.
  virtual const long double* KnownConstant(int i) = 0;
  // Whether the step's one reader shows no difference between its value -0
  // and +0 (RealOp::zeroSign), so that the row may leave a -0 where its
  // kernel makes +0.
  virtual bool ZeroSignHidden() = 0;
  // Whether anything reads the step's record here: not where it can mark
  // no jump and the next pass of a loop makes it again before it is read.
  // The record calls then write nothing; a row may leave out what it
  // computes them from.
  virtual bool RecordWanted() = 0;
  // The step's record: ifTrue when c holds, else ifFalse.
  virtual void RecordWhen(Cond c, std::int32_t ifTrue, std::int32_t ifFalse) = 0;
  // The step's record: the low 32 bits of st(i), a whole number within
  // 2^62 (others leave the point).
  virtual void RecordWhole(int i) = 0;
  // Whether a changed record of this step is a jump: always; never; when
  // |st(i)| < bound, tested only when the record has changed (the step's
  // record is then final, and its event done here).
  virtual void JumpsAlways() = 0;
  virtual void JumpsNever() = 0;
  virtual void JumpsWhenBelow(int i, long double bound) = 0;
  // [x y] -> [x y x^n] for y a whole n in 0..PlainPowerExponentLimit and a
  // plain base x, by RealIntPower's squarings; any other x, y take the
  // guard's way (an edge, or leaving the point). True when, y being known
  // as the code is made, it left [x^n] alone in their place instead.
  virtual bool WholePowerOf() = 0;
};

// A row's instructions (math/jit/OperatorCode.h).
using EmitFn = void (*)(Emitter&);

}  // namespace jit
