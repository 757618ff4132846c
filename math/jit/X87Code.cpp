#include "math/jit/X87Code.h"

#include <algorithm>
#include <cmath>

namespace jit {

// ---- the stack

void X87Code::Grow(int n) {
  depth_ += n;
  if (depth_ > X87Depth) c_.failed = true;
  for (int k = 0; k < n; ++k) SetRange(k, Range{});
}

Range X87Code::RangeAt(int i) const {
  const int at = depth_ - 1 - i;
  if (!following_ || at < 0 || at >= static_cast<int>(ranges_.size())) return {};
  return ranges_[static_cast<std::size_t>(at)];
}

void X87Code::SetRange(int i, const Range& r) {
  const int at = depth_ - 1 - i;
  if (at < 0 || at >= static_cast<int>(ranges_.size())) return;  // beyond the stack: the code fails
  ranges_[static_cast<std::size_t>(at)] = r;
}

void X87Code::Wrote(int i, const Range& range) {
  if (depth_ - 1 - i < operandBase_ + operandCount_) operandsIntact_ = false;
  SetRange(i, range);
}

void X87Code::MergeRanges(const Ranges& other) {
  for (std::size_t k = 0; k < ranges_.size(); ++k) ranges_[k] = Union(ranges_[k], other[k]);
}

void X87Code::MergeRangeAt(int at, const Range& other) {
  if (at >= 0 && at < static_cast<int>(ranges_.size()))
    ranges_[static_cast<std::size_t>(at)] = Union(ranges_[static_cast<std::size_t>(at)], other);
}

bool X87Code::Within(const Range& r, long double lowest, long double highest, bool zero) {
  if (!RangeWithin(r, lowest, highest, zero)) return false;
  if (r.window) c_.needsWindow = true;
  return true;
}

// ---- a row's operands

void X87Code::BeginRow(std::initializer_list<const RealOperand*> operands, const Range* ranges) {
  operandCount_ = static_cast<int>(operands.size());
  operandBase_ = depth_ - operandCount_;
  int k = 0;
  for (const RealOperand* o : operands) operands_[k++] = o;
  operandsIntact_ = true;
  // Nothing known below the operands; theirs from what they are.
  following_ = true;
  ranges_.fill(Range{});
  for (k = 0; k < operandCount_; ++k) SetRange(operandCount_ - 1 - k, ranges[k]);
}

const RealOperand* X87Code::IntactOperand(int i) const {
  const int k = depth_ - 1 - i - operandBase_;
  if (!operandsIntact_ || k < 0 || k >= operandCount_) return nullptr;
  return operands_[k];
}

// ---- loads

void X87Code::Load(int i) {
  const Range r = RangeAt(i);
  Grow(1);
  SetRange(0, r);
  Loading(2);
  copyAt_ = a_.Size();
  a_.Fld(i);
}

void X87Code::LoadConstant(long double c) {
  Grow(1);
  // A double loads in one step; another value as the exact sum of two
  // doubles where it is one (two simple instructions: an 80-bit load is
  // several times dearer), else as 80 bits.
  const auto high = static_cast<double>(c);
  const bool isDouble = static_cast<long double>(high) == c;
  const auto low = static_cast<double>(c - high);
  const bool isSum = !isDouble && std::isfinite(high) && static_cast<long double>(low) == c - high &&
                     static_cast<long double>(high) + static_cast<long double>(low) == c;
  if (isDouble) constantAt_ = a_.Size();
  Loading(isSum ? 2 * ConstantLoadSize : ConstantLoadSize);
  if (isSum) {
    a_.FldDouble(a_.Constant(high));
    a_.FaddDouble(a_.Constant(low));
  } else if (isDouble) {
    a_.FldDouble(a_.Constant(c));
  } else {
    a_.FldTbyte(a_.Constant(c));
  }
  SetRange(0, RangeOfValue(c));
}

void X87Code::LoadZero() { LoadZeroOrOne(0); }

void X87Code::LoadOne() { LoadZeroOrOne(1); }

void X87Code::LoadZeroOrOne(int value) {
  Grow(1);
  zeroOrOneAt_ = a_.Size();
  zeroOrOne_ = value;
  Loading(2);
  if (value == 0)
    a_.Fldz();
  else
    a_.Fld1();
  SetRange(0, RangeOfValue(static_cast<long double>(value)));
}

void X87Code::LoadFrom(Mem m) {
  Grow(1);
  a_.Fld80(m);
}

void X87Code::LoadInteger(Mem m) {
  Grow(1);
  a_.Fild64(m);
}

void X87Code::StoreAndPop(Mem m) {
  a_.Fstp80(m);
  --depth_;
}

void X87Code::StoreIntegerAndPop(Mem m) {
  a_.Fistp64(m);
  --depth_;
}

void X87Code::StoreCopy(Mem m) {
  Load(0);
  StoreAndPop(m);
}

// The instruction about to be written, size bytes, only pushes a value
// that nothing else has made.
void X87Code::Loading(std::size_t size) {
  // The load just before, when this one follows it directly.
  const bool follows = loadAt_ != Nowhere && loadAt_ + loadSize_ == a_.Size();
  loadedBefore_ = follows ? loadAt_ : Nowhere;
  loadedBeforeSize_ = follows ? loadSize_ : 0;
  loadAt_ = a_.Size();
  loadSize_ = size;
}

// ---- pops and stores

void X87Code::Pop() {
  Wrote(0);
  --depth_;
  // A value just loaded is simply not loaded.
  if (TakeBack(loadAt_, loadSize_)) return;
  // Right after an exchange with st(1): the value that was st(1) goes in place.
  if (TakeBack(exchangeAt_, 2)) return DropSecond();
  a_.Fstp(0);
}

// Drops st(1), keeping st(0). After a value pushed and then a copy of
// st(k), the copy alone of what is now st(k + 1): one copy instead of
// three instructions.
void X87Code::DropSecond() {
  const std::size_t copy = copyAt_;
  const int from = CopiedRegister(copy);
  if (copy == loadAt_ && copy + 2 == a_.Size() && loadedBefore_ + loadedBeforeSize_ == copy &&
      Reworkable(loadedBefore_) && from > 0) {
    Truncate(loadedBefore_);
    Loading(2);
    copyAt_ = a_.Size();
    a_.Fld(from - 1);
    return;
  }
  StoreBelow(1, c_.InPassChain());
}

void X87Code::StoreTo(int i) {
  Wrote(i, RangeAt(0));
  StoreBelow(i, c_.InPassChain());
  --depth_;
}

// On a chain the point waits for, the top goes down by an exchange, which
// only renames, and the value left on top is dropped, where a store to
// st(i) would add its time to the chain; elsewhere one instruction costs
// less.
void X87Code::StoreBelow(int i, bool onChain) {
  if (onChain) {
    a_.Fxch(i);
    a_.Fstp(0);
  } else {
    a_.Fstp(i);
  }
}

void X87Code::Exchange(int i) {
  const Range top = RangeAt(0), other = RangeAt(i);
  Wrote(i, top);
  Wrote(0, other);
  if (i == 1) exchangeAt_ = a_.Size();
  a_.Fxch(i);
}

// ---- operations

void X87Code::Abs() {
  Wrote(0, Absolute(RangeAt(0)));
  a_.Fabs();
}

void X87Code::Sqrt() {
  Wrote(0, SquareRoot(RangeAt(0)));
  a_.Fsqrt();
}

void X87Code::Negate() {
  Wrote(0, Negated(RangeAt(0)));
  a_.Fchs();
}

void X87Code::RoundToNearest() {
  Wrote(0);
  a_.Frndint();
}

void X87Code::Arith(X87Arith op) {
  const Range a = RangeAt(1), b = RangeAt(0);
  Range r;
  switch (op) {
    case X87Arith::Add: r = Sum(a, b); break;
    case X87Arith::Sub: r = Sum(a, Negated(b)); break;
    case X87Arith::Mul: r = Product(a, b); break;
    case X87Arith::Div: r = Quotient(a, b); break;
  }
  Wrote(1, r);
  --depth_;
  // An exchange just made is taken back: the reversed operation reads the
  // operands where they were.
  const bool reversed = TakeBack(exchangeAt_, 2);
  if (TakeBack(zeroOrOneAt_, 2)) {
    // As a double from the pool.
    constantAt_ = a_.Size();
    a_.FldDouble(a_.Constant(zeroOrOne_));
  }
  if (ConstantBeforeCopy(op, reversed)) return;
  // A copy of a register just made: the operation reads the register.
  if (const int from = CopiedRegister(copyAt_); from >= 0 && copyAt_ + 2 == a_.Size() && Reworkable(copyAt_)) {
    Truncate(copyAt_);
    a_.FArith(OpOf(op), !reversed, from);
    return;
  }
  // A constant just loaded (a double in the pool, 0 or 1) becomes the
  // operation's memory operand: one instruction, the same value.
  if (constantAt_ + ConstantLoadSize == a_.Size() && Reworkable(constantAt_) && a_.IsFldDouble(constantAt_)) {
    a_.FldDoubleToArith(constantAt_, OpOf(op), !reversed);
    takeBackFloor_ = a_.Size();
    constantAt_ = Nowhere;
    return;
  }
  // st(1) op st(0), or st(0) op st(1) where an exchange was taken back.
  a_.FArithPop(OpOf(op), reversed, 1);
}

// A constant loaded just before a copy of a register: the copy first (of
// the register one place up), then the operation with the constant as its
// memory operand. Not on a pass's chain, where the register read in place
// (Arith) keeps the copy off it.
bool X87Code::ConstantBeforeCopy(X87Arith op, bool reversed) {
  const std::size_t copy = constantAt_ + ConstantLoadSize;
  if (c_.InPassChain() || copy != copyAt_ || copy + 2 != a_.Size() || !Reworkable(constantAt_) ||
      !a_.IsFldDouble(constantAt_) || CopiedRegister(copy) <= 0 || a_.PoolReadAt(constantAt_) < 0)
    return false;
  const int from = CopiedRegister(copy);
  const auto pool = static_cast<std::size_t>(a_.PoolReadAt(constantAt_));
  Truncate(constantAt_);
  a_.Fld(from - 1);
  // Without the exchange the constant is the left operand.
  a_.FArithDouble(OpOf(op), reversed, pool);
  takeBackFloor_ = a_.Size();
  return true;
}

void X87Code::Square() {
  // A value times itself: never negative.
  Wrote(0, Absolute(Product(RangeAt(0), RangeAt(0))));
  a_.FArith(X87Op::Mul, true, 0);
}

void X87Code::MulBy(int i) {
  Wrote(0, Product(RangeAt(0), RangeAt(i)));
  a_.FArith(X87Op::Mul, true, i);
}

void X87Code::MulIntoSecond() {
  Wrote(1, Product(RangeAt(1), RangeAt(0)));
  a_.FArithTo(X87Op::Mul, true, 1);
}

void X87Code::Compare(int i, bool pop) {
  if (pop) Wrote(0);
  if (pop)
    a_.Fucomip(i);
  else
    a_.Fucomi(i);
  if (pop) --depth_;
}

void X87Code::Move(Cond c, int i) {
  Wrote(0, Union(RangeAt(0), RangeAt(i)));
  a_.Fcmov(static_cast<std::uint8_t>(c), i);
}

int X87Code::CopiedRegisterOnTop() {
  const int from = CopiedRegister(copyAt_);
  return from >= 1 && copyAt_ + 2 == a_.Size() && Reworkable(copyAt_) ? from : -1;
}

bool X87Code::DropLoadedUnder() {
  if (exchangeAt_ == Nowhere || loadAt_ == Nowhere || exchangeAt_ + 2 != a_.Size() ||
      loadAt_ + loadSize_ != exchangeAt_ || !Reworkable(loadAt_))
    return false;
  const Range top = RangeAt(0);
  Truncate(loadAt_);
  --depth_;
  Wrote(0, top);
  return true;
}

// ---- taking back

std::size_t X87Code::Here() {
  a_.Target(a_.Size());
  return a_.Size();
}

// Takes back the last instruction, size bytes at at, when nothing has been
// written after it, no jump lands past its start and no other instruction
// has been rewritten over it.
bool X87Code::TakeBack(std::size_t at, std::size_t size) {
  if (at + size != a_.Size() || !Reworkable(at)) return false;
  Truncate(at);
  return true;
}

// The register k a copy at at reads (fld st(k)), or -1 where none is.
int X87Code::CopiedRegister(std::size_t at) const {
  if (at + 2 > a_.Size() || a_.At(at) != 0xD9 || a_.At(at + 1) < 0xC0 || a_.At(at + 1) > 0xC7) return -1;
  return a_.At(at + 1) - 0xC0;
}

void X87Code::Truncate(std::size_t at) {
  a_.Truncate(at);
  if (at < recordStore_.end) {
    recordStore_.rec = -1;  // the store is gone
    choice_ = {};
  }
  for (std::size_t* p : LoadMarks())
    if (*p >= at) *p = Nowhere;
  for (Span& f : foldedLoads_)
    if (f.to > at) f.from = f.to = 0;
}

void X87Code::ForgetLoads() {
  for (std::size_t* at : LoadMarks()) *at = Nowhere;
}

void X87Code::FoldedLoad(std::int32_t step, std::size_t from, std::size_t to) {
  foldedLoads_[static_cast<std::size_t>(step)] = {from, to};
}

bool X87Code::TakeBackFoldedLoad(std::int32_t step) {
  const Span& f = foldedLoads_[static_cast<std::size_t>(step)];
  if (f.to != a_.Size() || f.from >= f.to || !Reworkable(f.from)) return false;
  Truncate(f.from);
  --depth_;
  return true;
}

bool X87Code::X87OnlySince(std::size_t from) const {
  const std::size_t end = a_.Size();
  for (std::size_t at = from; at < end;) {
    const std::uint8_t op = a_.At(at);
    if (op < 0xD8 || op > 0xDF || at + 1 >= end) return false;
    const std::uint8_t modrm = a_.At(at + 1);
    if (op == 0xDF && modrm == 0xE0) return false;
    at += 2;
    if (modrm >= 0xC0) continue;
    // A memory operand: its SIB byte and displacement.
    const int mod = modrm >> 6, rm = modrm & 7;
    bool disp32 = mod == 2 || (mod == 0 && rm == 5);
    if (rm == 4) {
      if (at >= end) return false;
      disp32 |= mod == 0 && (a_.At(at) & 7) == 5;
      ++at;
    }
    at += disp32 ? 4 : mod == 1 ? 1 : 0;
  }
  return true;
}

}  // namespace jit
