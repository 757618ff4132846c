// One point's entry: what the evaluator's full checks test before a run,
// for the code to run without them (TInterpreter::Evaluate's one-point
// lane): every place taken still holds its ten bytes, every constant's
// imaginary part and every input's are +0, every count taken holds. What
// differs is gathered sixteen bytes at a time and masked to the ten once
// (padding is not compared); a failure leaves with no point done.

#include <cstring>
#include <limits>
#include <unordered_set>

#include "math/jit/ProgramCompiler.h"

namespace jit {
namespace {

// PTEST (SSE4.1): whether masked bytes are all 0 in one instruction.
bool HasPtest() {
  static const bool has = __builtin_cpu_supports("sse4.1");
  return has;
}

// The places lie near one another (a tree's nodes, the variable slots):
// each is addressed from the last address loaded in rax where it can be.
class Places {
 public:
  explicit Places(Assembler& a) : a_(a) {}
  Mem At(const void* place) {
    const auto p = reinterpret_cast<std::uintptr_t>(place);
    const auto d = static_cast<std::int64_t>(p - base_);
    constexpr std::int64_t Reach = std::numeric_limits<std::int32_t>::max() / 2;
    if (!loaded_ || d < -Reach || d > Reach) {
      a_.Address(RAX, place);
      base_ = p;
      loaded_ = true;
      return Mem{RAX, -1, 0};
    }
    return Mem{RAX, -1, static_cast<std::int32_t>(d)};
  }
  // Gathered into xmm6. A long double lies on 16 bytes, as SSE operands in
  // memory must.
  void Gather(Mem m) {
    if (base_ % 16 == 0 && m.disp % 16 == 0) {
      a_.Por(6, m);
    } else {
      a_.Movdqu(0, m);
      a_.Por(6, 0);
    }
  }

 private:
  Assembler& a_;
  std::uintptr_t base_ = 0;
  bool loaded_ = false;
};

}  // namespace

void ProgramCompiler::EntryTest(std::size_t body) {
  std::unordered_set<const long double*> constants;
  for (const ExprNode* c : c_.program.constants) constants.insert(&c->value.re);
  Places places(a_);
  // Into xmm6: each place's bytes xor its bits, each imaginary part's bytes.
  bool first = true;
  for (const RealJitCode::Baked& b : c_.baked) {
    Assembler::Raw bits{};
    std::memcpy(bits.data(), &b.bits.mantissa, sizeof b.bits.mantissa);
    std::memcpy(bits.data() + sizeof b.bits.mantissa, &b.bits.exponent, sizeof b.bits.exponent);
    const Mem m = places.At(b.at);
    const int to = first ? 6 : 0;
    a_.Movdqu(to, m);
    a_.Pxor(to, bits);
    if (!first) a_.Por(6, 0);
    first = false;
    if (constants.count(b.at) != 0)
      places.Gather({RAX, -1, m.disp + static_cast<std::int32_t>(offsetof(ComplexLd, im))});
  }
  if (first) a_.Pxor(6, 6);
  for (const ExprNode* c : c_.program.constants)
    if (c_.bakedAt.count(&c->value.re) == 0) places.Gather(places.At(&c->value.im));
  for (const std::int32_t slot : c_.program.readSlots) places.Gather(places.At(&c_.program.vars[slot].im));
  Assembler::Raw mask{};
  for (std::size_t k = 0; k < 10; ++k) mask[k] = 0xFF;
  if (HasPtest()) {
    a_.Ptest(6, mask);
  } else {
    a_.Pand(6, mask);
    a_.Pxor(0, 0);
    a_.Pcmpeqb(6, 0);
    a_.Pmovmskb(RAX, 6);
    a_.Cmp32Imm(RAX, 0xFFFF);  // every byte equal
  }
  a_.Patch(a_.Jcc(cc::NotEqual), done_);
  for (const RealJitCode::BakedCount& c : c_.bakedCounts) {
    a_.Address(RAX, c.at);
    a_.Cmp32Imm(Mem{RAX}, c.value);
    a_.Patch(a_.Jcc(cc::NotEqual), done_);
  }
  a_.Patch(a_.Jmp(), body);
}

}  // namespace jit
