/*
 * Appends encoded instructions to one growing byte buffer, where places are offsets from its
 * start. Register and memory forms go through a few shared encoders that work out the REX, ModRM
 * and SIB bytes. Jumps and constant reads are first written with a zero displacement; jumps are
 * filled in by Patch, constant reads by PlacePool, which has to come after the last instruction.
 * Until then the recorded uses must keep matching the buffer, which is why taking code back also
 * drops uses.
 */
#include "math/jit/Assembler.h"

#include <algorithm>
#include <cstring>

#include "math/LdBits.h"

namespace jit {

// Uses are recorded in rising offset order, so popping from the back finds all that lie in the
// removed bytes. The pooled values themselves stay, which keeps the other indexes valid.
void Assembler::Truncate(std::size_t at) {
  code_.resize(at);
  while (!poolUses_.empty() && poolUses_.back().at >= at) poolUses_.pop_back();
  while (!rawUses_.empty() && rawUses_.back().at >= at) rawUses_.pop_back();
}

std::vector<std::uint8_t> Assembler::Bytes(std::size_t from, std::size_t to) const {
  return {code_.begin() + static_cast<std::ptrdiff_t>(from), code_.begin() + static_cast<std::ptrdiff_t>(to)};
}

// The bytes must fit inside the existing code; nothing grows, and recorded pool uses are not
// adjusted.
void Assembler::Overwrite(std::size_t at, const std::vector<std::uint8_t>& bytes) {
  std::copy(bytes.begin(), bytes.end(), code_.begin() + static_cast<std::ptrdiff_t>(at));
}

void Assembler::FillTraps(std::size_t from, std::size_t to) {
  std::fill(code_.begin() + static_cast<std::ptrdiff_t>(from), code_.begin() + static_cast<std::ptrdiff_t>(to),
            std::uint8_t{0xCC});
}

// ---- jumps

std::size_t Assembler::Jcc(std::uint8_t cond) {
  Two(0x0F, static_cast<std::uint8_t>(0x80 | cond));
  Dword(0);
  return code_.size() - 4;
}

std::size_t Assembler::Jmp() {
  Byte(0xE9);
  Dword(0);
  return code_.size() - 4;
}

// The processor counts rel32 from the end of the field, hence at + 4: a field at 10 with target 50
// holds 36. PlacePool uses this for RIP-relative reads too, which works because their displacement
// is the instruction's last field.
void Assembler::Patch(std::size_t at, std::size_t target) {
  const auto rel = static_cast<std::int32_t>(static_cast<std::int64_t>(target) - static_cast<std::int64_t>(at + 4));
  std::memcpy(&code_[at], &rel, 4);
  Target(target);
}

// The distance counts from the end of the two bytes and must fit -128..127: from 100 to 110 it is
// 8.
void Assembler::WriteShortJump(std::size_t at, std::size_t target) {
  code_[at] = 0xEB;
  code_[at + 1] = static_cast<std::uint8_t>(target - at - 2);
}

// Unsigned wraparound yields the two's complement for backward jumps: from 100 to 90 the distance
// is -15, stored as F1 FF FF FF.
void Assembler::WriteJump(std::size_t at, std::size_t target) {
  code_[at] = 0xE9;
  const auto rel = static_cast<std::uint32_t>(target - at - 5);
  for (int k = 0; k < 4; ++k) code_[at + 1 + k] = static_cast<std::uint8_t>(rel >> (8 * k));
}

// ---- general-purpose registers and memory

void Assembler::Push(int r) {
  if (r >= 8) Byte(0x41);
  Byte(static_cast<std::uint8_t>(0x50 | (r & 7)));
}

void Assembler::Pop(int r) {
  if (r >= 8) Byte(0x41);
  Byte(static_cast<std::uint8_t>(0x58 | (r & 7)));
}

// Writing a 32-bit register clears its upper half, so a negative v is not sign-extended to 64
// bits.
void Assembler::MovImm32(int r, std::int32_t v) {
  if (r >= 8) Byte(0x41);
  Byte(static_cast<std::uint8_t>(0xB8 | (r & 7)));
  Dword(static_cast<std::uint32_t>(v));
}

void Assembler::MovImm64(int r, std::uint64_t v) {
  Byte(static_cast<std::uint8_t>(0x48 | ((r >> 3) & 1)));
  Byte(static_cast<std::uint8_t>(0xB8 | (r & 7)));
  Qword(v);
}

// The address is baked into the code, so the object must stay where it is for as long as that code
// can run.
void Assembler::Address(int r, const void* p) {
  MovImm64(r, reinterpret_cast<std::uintptr_t>(p));
}

void Assembler::Imul64(int dst, int src, std::int32_t imm) {
  Rr(true, {0x69}, dst, src);
  Dword(static_cast<std::uint32_t>(imm));
}

void Assembler::Shl64(int r, std::uint8_t n) {
  Rr(true, {0xC1}, 4, r);
  Byte(n);
}

// The processor sign-extends the byte, so v = -8 subtracts 8.
void Assembler::Add64Imm8(int r, std::int8_t v) {
  Rr(true, {0x83}, 0, r);
  Byte(static_cast<std::uint8_t>(v));
}

void Assembler::Cmp32Imm(int r, std::int32_t v) {
  if (r != RAX) return RegImm32(false, 7, r, v);
  Byte(0x3D);
  Dword(static_cast<std::uint32_t>(v));
}

void Assembler::Test8Imm(int r, std::uint8_t v) {
  if (r == RAX)
    Byte(0xA8);
  else
    Rr(false, {0xF6}, 0, r);
  Byte(v);
}

void Assembler::Store16(Mem m, int r) {
  // The operand-size prefix has to precede any REX byte, which Rm writes directly before the
  // opcode.
  Byte(0x66);
  Rm(false, {0x89}, r, m);
}

void Assembler::Store8Imm(Mem m, std::uint8_t v) {
  Rm(false, {0xC6}, 0, m);
  Byte(v);
}

void Assembler::Store32Imm(Mem m, std::int32_t v) {
  Rm(false, {0xC7}, 0, m);
  Dword(static_cast<std::uint32_t>(v));
}

void Assembler::Cmp8Imm(Mem m, std::uint8_t v) {
  Rm(false, {0x80}, 7, m);
  Byte(v);
}

void Assembler::Cmp32Imm8(Mem m, std::int8_t v) {
  Rm(false, {0x83}, 7, m);
  Byte(static_cast<std::uint8_t>(v));
}

void Assembler::Cmp32Imm(Mem m, std::int32_t v) {
  Rm(false, {0x81}, 7, m);
  Dword(static_cast<std::uint32_t>(v));
}

void Assembler::Test8Imm(Mem m, std::uint8_t v) {
  Rm(false, {0xF6}, 0, m);
  Byte(v);
}

// ---- x87

void Assembler::Fcmov(std::uint8_t cond, int i) {
  // DA for below, equal, below or equal; DB for their negations.
  switch (cond) {
    case cc::Below: return X87(0xDA, 0xC0, i);
    case cc::Equal: return X87(0xDA, 0xC8, i);
    case cc::BelowEq: return X87(0xDA, 0xD0, i);
    case cc::AboveEq: return X87(0xDB, 0xC0, i);
    case cc::NotEqual: return X87(0xDB, 0xC8, i);
    case cc::Above: return X87(0xDB, 0xD0, i);
    // Other conditions have no fcmov form and emit nothing.
    default: break;
  }
}

// The operation's forms, in the order of X87Op, by where st(0) stands: its
// left operand (topFirst) or its right one. Over st(i), the second byte:
// with D8 st(0) = st(0) op st(i) or st(i) op st(0), with DC and DE (popping)
// st(i) = st(0) op st(i) or st(i) op st(0). Over a double in memory, the
// reg field of DC: st(0) op m64 or m64 op st(0).
std::uint8_t Assembler::ArithByte(X87Op op, bool topFirst) {
  // One table serves both directions because the opcodes D8 and DC/DE swap the meaning of the
  // subtract and divide bytes: with topFirst and i = 1, D8 E1 is st(0) = st(0) - st(1), and DE E1
  // is st(1) = st(0) - st(1), then pop.
  static constexpr std::uint8_t TopFirst[] = {0xC0, 0xE0, 0xC8, 0xF0};
  static constexpr std::uint8_t TopSecond[] = {0xC0, 0xE8, 0xC8, 0xF8};
  return (topFirst ? TopFirst : TopSecond)[static_cast<std::size_t>(op)];
}

std::uint8_t Assembler::MemoryArithExtension(X87Op op, bool topFirst) {
  static constexpr std::uint8_t TopFirst[] = {0, 4, 1, 6};
  static constexpr std::uint8_t TopSecond[] = {0, 5, 1, 7};
  return (topFirst ? TopFirst : TopSecond)[static_cast<std::size_t>(op)];
}

// ---- the pool

std::size_t Assembler::Constant(long double v) {
  // Values are matched by their bits, not by ==, so 0 and -0 get separate entries and a NaN can be
  // found again.
  const LdBits bits = LdBits::Of(&v);
  const auto [at, added] = poolIndex_.try_emplace({bits.mantissa, bits.exponent}, pool_.size());
  if (added) pool_.push_back(v);
  return at->second;
}

void Assembler::PoolInstruction(std::uint8_t op, int ext, std::size_t pool) {
  // ModRM with mod 0 and rm 5 means RIP + disp32 in 64-bit code. The displacement starts two bytes
  // into the six-byte instruction, an offset PoolReadAt relies on.
  Two(op, static_cast<std::uint8_t>(0x05 | ext << 3));
  Dword(0);
  poolUses_.push_back({code_.size() - 4, pool});
}

// Only compares two bytes, so at must be the start of an instruction.
bool Assembler::IsFldDouble(std::size_t at) const {
  return at + 1 < code_.size() && code_[at] == 0xDD && code_[at + 1] == 0x05;
}

std::ptrdiff_t Assembler::PoolReadAt(std::size_t at) const {
  if (poolUses_.empty() || poolUses_.back().at != at + 2) return -1;
  return static_cast<std::ptrdiff_t>(poolUses_.back().index);
}

// Both forms are six bytes with the displacement in the same place, so the recorded pool use stays
// valid. Subtraction with topFirst turns DD 05 into DC 25. Unlike the fld, the new instruction
// pushes nothing.
void Assembler::FldDoubleToArith(std::size_t at, X87Op op, bool topFirst) {
  code_[at] = 0xDC;
  code_[at + 1] = static_cast<std::uint8_t>(0x05 | MemoryArithExtension(op, topFirst) << 3);
}

// No REX byte is written, so reg must be 0 to 7.
void Assembler::RawInstruction(std::initializer_list<std::uint8_t> op, int reg, const Raw& v) {
  for (std::uint8_t b : op) Byte(b);
  Byte(static_cast<std::uint8_t>((reg & 7) << 3 | 5));
  Dword(0);
  const auto at = std::find(raw_.begin(), raw_.end(), v);
  // For a new value the index equals the present size of raw_, where push_back then puts it. It is
  // taken first because push_back can invalidate the iterator.
  rawUses_.push_back({code_.size() - 4, static_cast<std::size_t>(at - raw_.begin())});
  if (at == raw_.end()) raw_.push_back(v);
}

// Padding aligns offsets within the buffer, so the 16-byte SSE operands are aligned only if the
// code is also loaded at a multiple of 16.
void Assembler::PlacePool() {
  while (code_.size() % 16 != 0) Int3();
  const std::size_t start = code_.size();
  for (const long double& c : pool_) {
    std::uint8_t bytes[16] = {};
    // 0.5 survives the round trip and is stored as a double; 0.1L does not and keeps its ten
    // bytes, as does a NaN, which never equals itself. The reading instruction has to match the
    // format chosen here.
    if (static_cast<long double>(static_cast<double>(c)) == c) {
      const double d = static_cast<double>(c);
      std::memcpy(bytes, &d, sizeof d);
    } else {
      std::memcpy(bytes, &c, 10);
    }
    for (std::uint8_t b : bytes) Byte(b);
  }
  // Each constant takes a 16-byte slot whatever its format, so index 3 lies at start + 48, and the
  // raw values after the pool stay aligned.
  for (const Use& u : poolUses_) Patch(u.at, start + u.index * 16);
  const std::size_t raw = code_.size();
  for (const Raw& r : raw_)
    for (std::uint8_t b : r) Byte(b);
  for (const Use& u : rawUses_) Patch(u.at, raw + u.index * 16);
}

// ---- encodings

void Assembler::Dword(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(v >> (8 * i)));
}

void Assembler::Qword(std::uint64_t v) {
  for (int i = 0; i < 8; ++i) Byte(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The fixed mod bits 0x80 always select a disp32. An rm field of 4 announces a SIB byte, so RSP
// and R12 as base need one even without an index; index field 4 without REX.X means none, so RSP
// cannot be an index. Load64(RAX, Mem{RSP, -1, 8}) gives 48 8B 84 24 08 00 00 00.
void Assembler::Rm(bool wide, std::initializer_list<std::uint8_t> op, int reg, Mem m) {
  const auto rex = static_cast<std::uint8_t>(0x40 | (wide ? 8 : 0) | ((reg >> 3) & 1) << 2 |
                                             (m.index >= 0 ? ((m.index >> 3) & 1) << 1 : 0) | ((m.base >> 3) & 1));
  if (rex != 0x40) Byte(rex);
  for (std::uint8_t b : op) Byte(b);
  const bool sib = m.index >= 0 || (m.base & 7) == RSP;
  Byte(static_cast<std::uint8_t>(0x80 | (reg & 7) << 3 | (sib ? 4 : (m.base & 7))));
  if (sib) Byte(static_cast<std::uint8_t>((m.index >= 0 ? (m.index & 7) : 4) << 3 | (m.base & 7)));
  Dword(static_cast<std::uint32_t>(m.disp));
}

// REX carries the fourth bit of each register: Add64(R8, RAX) gives 4C 03 C0.
void Assembler::Rr(bool wide, std::initializer_list<std::uint8_t> op, int reg, int rm) {
  const auto rex = static_cast<std::uint8_t>(0x40 | (wide ? 8 : 0) | ((reg >> 3) & 1) << 2 | ((rm >> 3) & 1));
  if (rex != 0x40) Byte(rex);
  for (std::uint8_t b : op) Byte(b);
  Byte(static_cast<std::uint8_t>(0xC0 | (reg & 7) << 3 | (rm & 7)));
}

void Assembler::RegImm32(bool wide, int ext, int r, std::int32_t v) {
  Rr(wide, {0x81}, ext, r);
  Dword(static_cast<std::uint32_t>(v));
}

// Registers 4 to 7 get no REX byte here and would mean ah, ch, dh and bh.
void Assembler::RegImm8(int ext, int r, std::uint8_t v) {
  Rr(false, {0x80}, ext, r);
  Byte(v);
}

void Assembler::Sse(std::initializer_list<std::uint8_t> prefix, std::initializer_list<std::uint8_t> op, int xmm,
                    Mem m) {
  for (std::uint8_t b : prefix) Byte(b);
  Rm(false, op, xmm, m);
}

}  // namespace jit
