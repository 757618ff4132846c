#include "math/jit/Flow.h"

namespace jit {

void Flow::BailIf(std::uint8_t cond) {
  const int depth = x87_.Depth();
  if (depth < 0 || depth > X87Depth) {
    c_.failed = true;
    return;
  }
  if (inEdge_)
    edges_.back().jumps.push_back({a_.Jcc(cond), depth});
  else
    bails_.push_back({a_.Jcc(cond), depth});
}

void Flow::If(Cond c) {
  blocks_.push_back({a_.Jcc(static_cast<std::uint8_t>(static_cast<std::uint8_t>(c) ^ 1)), x87_.Depth()});
  blockRanges_.push_back(x87_.AllRanges());
}

void Flow::EndIf() {
  if (blocks_.empty() || blocks_.back().depth != x87_.Depth()) {
    c_.failed = true;
    return;
  }
  a_.Patch(blocks_.back().at, a_.Size());
  blocks_.pop_back();
  // Either way through the block.
  x87_.MergeRanges(blockRanges_.back());
  blockRanges_.pop_back();
}

void Flow::Edge(EdgeFn edge, const RealStep* step) {
  edges_.push_back({edge, step, x87_.OperandBase(), x87_.OperandCount(), {}, 0});
  inEdge_ = true;
  edgeRanges_ = x87_.AllRanges();
}

// Where the edge can be taken nothing is known of the value, unless
// keepRange.
void Flow::EndEdge(int kept, bool inPlace, bool keepRange) {
  if (!inEdge_ || x87_.Depth() != x87_.OperandBase() + kept + 1) c_.failed = true;
  // The operands kept are as they were at Edge on the edge's way: what the
  // guards learnt of them holds on the common path alone.
  for (int k = 0; k < kept; ++k) {
    const int at = x87_.OperandBase() + k;
    if (at >= 0 && at < static_cast<int>(edgeRanges_.size()))
      x87_.MergeRangeAt(at, edgeRanges_[static_cast<std::size_t>(at)]);
  }
  if (inEdge_ && !keepRange && !edges_.back().jumps.empty()) x87_.Wrote(0);
  if (!edges_.empty()) {
    edges_.back().join = x87_.Here();
    edges_.back().inPlace = inPlace;
  }
  inEdge_ = false;
}

void Flow::DropBails(std::size_t first, std::size_t count) {
  bails_.erase(bails_.begin() + static_cast<std::ptrdiff_t>(first),
               bails_.begin() + static_cast<std::ptrdiff_t>(first + count));
}

void Flow::PlaceEdges() {
  for (const EdgeCall& e : edges_)
    if (!e.jumps.empty()) PlaceEdge(e);  // else every guard of it held when compiled
}

// The values above the operands dropped, the whole stack to the frame (a
// call may use it all), the call, the stack back with the edge's value on
// top; a failure leaves the point with the stack empty.
void Flow::PlaceEdge(const EdgeCall& e) {
  const int depth = e.base + e.operands;
  std::vector<std::size_t> toCall;
  for (const Jump& j : e.jumps) {
    a_.Patch(j.at, a_.Size());
    for (int d = j.depth; d > depth; --d) a_.Fstp(0);
    toCall.push_back(a_.Jmp());
  }
  for (const std::size_t at : toCall) a_.Patch(at, a_.Size());
  for (int k = 0; k < depth; ++k) a_.Fstp80(Frame(frame::EdgeSlots + 16 * k));
  a_.Lea64(RDI, Frame(frame::EdgeSlots + (e.operands == 2 ? 16 : 0)));
  a_.Lea64(RSI, Frame(frame::EdgeSlots));
  a_.Lea64(RDX, Frame(frame::EdgeValue));
  a_.Address(RCX, e.step);
  a_.Address(RAX, reinterpret_cast<const void*>(e.fn));
  a_.CallReg(RAX);
  a_.Test8Imm(RAX, 1);
  bails_.push_back({a_.Jcc(cc::Equal), 0});
  for (int k = depth - 1; k >= (e.inPlace ? e.operands : 0); --k) a_.Fld80(Frame(frame::EdgeSlots + 16 * k));
  a_.Fld80(Frame(frame::EdgeValue));
  a_.Patch(a_.Jmp(), e.join);
}

void Flow::PlaceExits(std::size_t done) {
  // Leaving a point: the values on the stack dropped, then out.
  std::size_t exits[X87Depth + 1];
  for (int d = X87Depth; d >= 0; --d) {
    exits[d] = a_.Size();
    if (d > 0)
      a_.Fstp(0);
    else
      a_.Patch(a_.Jmp(), done);
  }
  for (const Jump& b : bails_) a_.Patch(b.at, exits[b.depth]);
}

}  // namespace jit
