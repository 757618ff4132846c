#pragma once

// The x86-64 instructions compiled formulas are made of, as bytes: one
// method an instruction form, jumps patched once their targets are known,
// and a pool of constants placed after the code and read RIP-relative.
// Every memory operand is [base + index + disp32]: one encoding for any
// base, so that an instruction's size never depends on its displacement
// (the compiler rewrites instructions in place).

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

namespace jit {

enum Reg : int { RAX, RCX, RDX, RBX, RSP, RBP, RSI, RDI, R8, R9, R10, R11, R12, R13, R14, R15 };

// [base + index + disp]; index -1: none (scale 1).
struct Mem {
  int base;
  int index = -1;
  std::int32_t disp = 0;
};

// x86 condition codes, as jcc, setcc and cmovcc read them.
namespace cc {
inline constexpr std::uint8_t Below = 0x2, AboveEq = 0x3, Equal = 0x4, NotEqual = 0x5, BelowEq = 0x6, Above = 0x7,
                              Parity = 0xA, Less = 0xC, GreaterEq = 0xD, LessEq = 0xE;
}

// x87 arithmetic, in the order of the operation tables below.
enum class X87Op : std::uint8_t { Add, Sub, Mul, Div };

class Assembler {
 public:
  using Raw = std::array<std::uint8_t, 16>;

  Assembler() { code_.reserve(16384); }

  const std::vector<std::uint8_t>& Code() const { return code_; }
  std::size_t Size() const { return code_.size(); }
  std::uint8_t At(std::size_t at) const { return code_[at]; }
  // Every byte from at on is taken back, with the pool's uses there.
  void Truncate(std::size_t at);
  // The bytes [from, to), and bytes written over those from at on.
  std::vector<std::uint8_t> Bytes(std::size_t from, std::size_t to) const;
  void Overwrite(std::size_t at, const std::vector<std::uint8_t>& bytes);
  // The bytes [from, to) become breakpoints.
  void FillTraps(std::size_t from, std::size_t to);

  // ---- jumps: the offset of the rel32 to patch
  std::size_t Jcc(std::uint8_t cond);
  std::size_t Jmp();
  void Patch(std::size_t at, std::size_t target);
  // The furthest place a jump was made to reach: code before it cannot be
  // taken back.
  std::size_t LastTarget() const { return lastTarget_; }
  // Marks the place as a jump's target.
  void Target(std::size_t at) { lastTarget_ = std::max(lastTarget_, at); }
  // Writes a jump over existing code at at: two bytes (jmp rel8) or five.
  void WriteShortJump(std::size_t at, std::size_t target);
  void WriteJump(std::size_t at, std::size_t target);

  // ---- general-purpose registers and memory
  void Push(int r);
  void Pop(int r);
  void Ret() { Byte(0xC3); }
  void Int3() { Byte(0xCC); }
  void MovImm32(int r, std::int32_t v);
  void MovImm64(int r, std::uint64_t v);
  void Address(int r, const void* p);
  void Mov64(int dst, int src) { Rr(true, {0x8B}, dst, src); }
  void Add64(int dst, int src) { Rr(true, {0x03}, dst, src); }
  void Sub64(int dst, int src) { Rr(true, {0x2B}, dst, src); }
  void Or64(int dst, int src) { Rr(true, {0x0B}, dst, src); }
  void Cmp64(int a, int b) { Rr(true, {0x3B}, a, b); }
  void Test64(int a, int b) { Rr(true, {0x85}, b, a); }
  void Xor32(int dst, int src) { Rr(false, {0x33}, dst, src); }
  void Cmp8(int a, int b) { Rr(false, {0x3A}, a, b); }
  void Imul64(int dst, int src, std::int32_t imm);
  void Inc64(int r) { Rr(true, {0xFF}, 0, r); }
  void Shr64By1(int r) { Rr(true, {0xD1}, 5, r); }
  void Shr32By1(int r) { Rr(false, {0xD1}, 5, r); }
  void Shl64(int r, std::uint8_t n);
  void Add64Imm8(int r, std::int8_t v);
  void Add64Imm(int r, std::int32_t v) { RegImm32(true, 0, r, v); }
  void Sub64Imm(int r, std::int32_t v) { RegImm32(true, 5, r, v); }
  void Cmp64Imm(int r, std::int32_t v) { RegImm32(true, 7, r, v); }
  void And32Imm(int r, std::int32_t v) { RegImm32(false, 4, r, v); }
  // cmp eax takes its short form.
  void Cmp32Imm(int r, std::int32_t v);
  void And8Imm(int r, std::uint8_t v) { RegImm8(4, r, v); }
  void Or8Imm(int r, std::uint8_t v) { RegImm8(1, r, v); }
  // test al takes its short form.
  void Test8Imm(int r, std::uint8_t v);
  // Byte registers: al, cl, dl, bl and r8b to r15b.
  void Setcc(std::uint8_t cond, int r8) { Rr(false, {0x0F, static_cast<std::uint8_t>(0x90 | cond)}, 0, r8); }
  void Cmovcc32(std::uint8_t cond, int dst, int src) {
    Rr(false, {0x0F, static_cast<std::uint8_t>(0x40 | cond)}, dst, src);
  }
  void Movzx8(int dst, int src8) { Rr(false, {0x0F, 0xB6}, dst, src8); }
  void CallReg(int r) { Rr(false, {0xFF}, 2, r); }

  void Load8(int r, Mem m) { Rm(false, {0x8A}, r, m); }
  void Load32(int r, Mem m) { Rm(false, {0x8B}, r, m); }
  void Load64(int r, Mem m) { Rm(true, {0x8B}, r, m); }
  void LoadZx8(int r, Mem m) { Rm(false, {0x0F, 0xB6}, r, m); }
  void LoadZx16(int r, Mem m) { Rm(false, {0x0F, 0xB7}, r, m); }
  void LoadSx16(int r, Mem m) { Rm(false, {0x0F, 0xBF}, r, m); }
  void LoadSx32(int r, Mem m) { Rm(true, {0x63}, r, m); }
  void Lea32(int r, Mem m) { Rm(false, {0x8D}, r, m); }
  void Lea64(int r, Mem m) { Rm(true, {0x8D}, r, m); }
  void Store8(Mem m, int r) { Rm(false, {0x88}, r, m); }
  void Store16(Mem m, int r);
  void Store32(Mem m, int r) { Rm(false, {0x89}, r, m); }
  void Store64(Mem m, int r) { Rm(true, {0x89}, r, m); }
  void Store8Imm(Mem m, std::uint8_t v);
  void Store32Imm(Mem m, std::int32_t v);
  void Add64To(Mem m, int r) { Rm(true, {0x01}, r, m); }
  void And8(int r, Mem m) { Rm(false, {0x22}, r, m); }
  void Or8To(Mem m, int r) { Rm(false, {0x08}, r, m); }
  void Cmp32(int r, Mem m) { Rm(false, {0x3B}, r, m); }
  void Cmp64(int r, Mem m) { Rm(true, {0x3B}, r, m); }
  void Cmp8Imm(Mem m, std::uint8_t v);
  void Cmp32Imm8(Mem m, std::int8_t v);
  void Cmp32Imm(Mem m, std::int32_t v);
  void Test8Imm(Mem m, std::uint8_t v);
  // Where a name has a register form and a memory form, the memory operand
  // is written Mem{...}: a bare {reg} would take the register form.
  void Cmp32Imm(std::initializer_list<int>, std::int32_t) = delete;
  void Test8Imm(std::initializer_list<int>, std::uint8_t) = delete;
  void Cmp64(int, std::initializer_list<int>) = delete;
  void Por(int, std::initializer_list<int>) = delete;

  // ---- x87: st(i) operands
  void Fld(int i) { X87(0xD9, 0xC0, i); }   // push st(i)
  void Fstp(int i) { X87(0xDD, 0xD8, i); }  // st(i) = st(0), pop
  void Fxch(int i) { X87(0xD9, 0xC8, i); }
  void Fucomi(int i) { X87(0xDB, 0xE8, i); }   // flags of st(0) against st(i)
  void Fucomip(int i) { X87(0xDF, 0xE8, i); }  // the same, then pop
  // st(0) = st(i) when cond holds (below, equal, below or equal and their
  // negations: the unsigned conditions).
  void Fcmov(std::uint8_t cond, int i);
  void Fabs() { Two(0xD9, 0xE1); }
  void Fchs() { Two(0xD9, 0xE0); }
  void Fsqrt() { Two(0xD9, 0xFA); }
  void Frndint() { Two(0xD9, 0xFC); }
  void Fldz() { Two(0xD9, 0xEE); }
  void Fld1() { Two(0xD9, 0xE8); }
  // st(0) = st(0) op st(i) (topFirst: st(0) the left operand, else the right).
  void FArith(X87Op op, bool topFirst, int i) { X87(0xD8, ArithByte(op, topFirst), i); }
  // st(i) = st(i) op st(0), the same way round; popping.
  void FArithTo(X87Op op, bool topFirst, int i) { X87(0xDC, ArithByte(op, topFirst), i); }
  void FArithPop(X87Op op, bool topFirst, int i) { X87(0xDE, ArithByte(op, topFirst), i); }
  void Fld80(Mem m) { Rm(false, {0xDB}, 5, m); }
  void Fstp80(Mem m) { Rm(false, {0xDB}, 7, m); }
  void Fild64(Mem m) { Rm(false, {0xDF}, 5, m); }
  void Fistp64(Mem m) { Rm(false, {0xDF}, 7, m); }

  // ---- the pool of 80-bit constants: each a double where that is exact,
  // else its ten bytes; pool: an index from Constant.
  std::size_t Constant(long double v);
  void FldDouble(std::size_t pool) { PoolInstruction(0xDD, 0, pool); }
  void FaddDouble(std::size_t pool) { PoolInstruction(0xDC, 0, pool); }
  void FldTbyte(std::size_t pool) { PoolInstruction(0xDB, 5, pool); }
  // st(0) = st(0) op the double (topFirst as FArith).
  void FArithDouble(X87Op op, bool topFirst, std::size_t pool) {
    PoolInstruction(0xDC, MemoryArithExtension(op, topFirst), pool);
  }
  static constexpr std::size_t PoolInstructionSize = 6;
  // Whether the instruction at at is an fld of a double from the pool.
  bool IsFldDouble(std::size_t at) const;
  // The pool index the instruction at at reads, when it is the last
  // instruction emitted that reads one; else -1.
  std::ptrdiff_t PoolReadAt(std::size_t at) const;
  // The fld of a double at at becomes the operation on it.
  void FldDoubleToArith(std::size_t at, X87Op op, bool topFirst);

  // ---- SSE, and 16-byte values placed after the pool
  void Movdqu(int xmm, Mem m) { Sse({0xF3}, {0x0F, 0x6F}, xmm, m); }
  void Movups(Mem m, int xmm) { Sse({}, {0x0F, 0x11}, xmm, m); }
  void Por(int xmm, Mem m) { Sse({0x66}, {0x0F, 0xEB}, xmm, m); }
  void Por(int xmm, int other) { Rr(false, {0x66, 0x0F, 0xEB}, xmm, other); }
  void Pxor(int xmm, int other) { Rr(false, {0x66, 0x0F, 0xEF}, xmm, other); }
  void Pcmpeqb(int xmm, int other) { Rr(false, {0x66, 0x0F, 0x74}, xmm, other); }
  void Pmovmskb(int r, int xmm) { Rr(false, {0x66, 0x0F, 0xD7}, r, xmm); }
  void Xorps(int xmm, int other) { Rr(false, {0x0F, 0x57}, xmm, other); }
  void Pxor(int xmm, const Raw& v) { RawInstruction({0x66, 0x0F, 0xEF}, xmm, v); }
  void Pand(int xmm, const Raw& v) { RawInstruction({0x66, 0x0F, 0xDB}, xmm, v); }
  void Ptest(int xmm, const Raw& v) { RawInstruction({0x66, 0x0F, 0x38, 0x17}, xmm, v); }
  // cmovcc r32 from the first four bytes of v.
  void Cmovcc32(std::uint8_t cond, int dst, const Raw& v) {
    RawInstruction({0x0F, static_cast<std::uint8_t>(0x40 | cond)}, dst, v);
  }

  // Places the pool after the code, on 16 bytes, and patches its uses.
  void PlacePool();

 private:
  void Byte(std::uint8_t b) { code_.push_back(b); }
  void Two(std::uint8_t a, std::uint8_t b) {
    Byte(a);
    Byte(b);
  }
  void Dword(std::uint32_t v);
  void Qword(std::uint64_t v);
  // op reg, [mem] (reg: a register or an opcode extension).
  void Rm(bool wide, std::initializer_list<std::uint8_t> op, int reg, Mem m);
  // op reg, rm (both registers).
  void Rr(bool wide, std::initializer_list<std::uint8_t> op, int reg, int rm);
  void RegImm32(bool wide, int ext, int r, std::int32_t v);
  void RegImm8(int ext, int r, std::uint8_t v);
  // A mandatory prefix, then REX, then the opcode.
  void Sse(std::initializer_list<std::uint8_t> prefix, std::initializer_list<std::uint8_t> op, int xmm, Mem m);
  void X87(std::uint8_t op, std::uint8_t base, int i) { Two(op, static_cast<std::uint8_t>(base + i)); }
  static std::uint8_t ArithByte(X87Op op, bool topFirst);
  static std::uint8_t MemoryArithExtension(X87Op op, bool topFirst);
  // op [rip + disp32] reading a pool constant.
  void PoolInstruction(std::uint8_t op, int ext, std::size_t pool);
  void RawInstruction(std::initializer_list<std::uint8_t> op, int reg, const Raw& v);

  std::vector<std::uint8_t> code_;
  std::size_t lastTarget_ = 0;
  struct Use {
    std::size_t at;     // the rel32's offset
    std::size_t index;  // in pool_ or raw_
  };
  std::vector<long double> pool_;
  // Where each value (its ten bytes) lies in the pool.
  std::map<std::pair<std::uint64_t, std::uint16_t>, std::size_t> poolIndex_;
  std::vector<Use> poolUses_;
  std::vector<Raw> raw_;
  std::vector<Use> rawUses_;
};

}  // namespace jit
