#pragma once

// The ways out of the straight code being written: guards that leave the
// point (each jump knows the x87 stack's depth there, which the way out
// drops), blocks that run only when a condition holds, and the edges of
// kernels: the ways a guard takes to the kernel's own path, called out of
// line after the code, whose value joins the code again.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "math/jit/Compilation.h"
#include "math/jit/Emitter.h"
#include "math/jit/X87Code.h"

namespace jit {

class Flow {
 public:
  Flow(Compilation& c, Assembler& a, X87Code& x87) : c_(c), a_(a), x87_(x87) {}

  // Leaves the point when cond holds (inside an edge, takes the edge).
  void BailIf(std::uint8_t cond);
  void BailUnless(Cond c) { BailIf(static_cast<std::uint8_t>(static_cast<std::uint8_t>(c) ^ 1)); }
  // The code up to EndIf runs only when c holds.
  void If(Cond c);
  void EndIf();
  // From here to EndEdge a guard that fails calls edge for step (its
  // operands the row's); the edge's value joins on top of kept operands,
  // or in their place (inPlace); keepRange: the value's range stays known.
  void Edge(EdgeFn edge, const RealStep* step);
  void EndEdge(int kept, bool inPlace, bool keepRange);

  bool InEdge() const { return inEdge_; }
  // Outside every block and edge.
  bool Straight() const { return blocks_.empty() && !inEdge_; }
  // Every point that gets this far runs the code here once.
  bool EveryPointHere() const { return Straight() && c_.loop.conditional == 0 && c_.loop.backEdges == 0; }

  // The guards written so far; those from first on, count of them, taken
  // out (their code is jumped over).
  std::size_t BailCount() const { return bails_.size(); }
  void DropBails(std::size_t first, std::size_t count);
  // After the code: the edges' calls, then the ways out, which drop what
  // the stack holds and go to done.
  void PlaceEdges();
  void PlaceExits(std::size_t done);

 private:
  struct Jump {
    std::size_t at;
    int depth;
  };
  // An edge: the jumps that reach it (with their depths), the stack depth
  // below the operands and their count, where its value joins.
  struct EdgeCall {
    EdgeFn fn;
    const RealStep* step;
    int base;
    int operands;
    std::vector<Jump> jumps;
    std::size_t join;
    bool inPlace = false;  // its value takes the operands' place
  };
  void PlaceEdge(const EdgeCall& e);

  Compilation& c_;
  Assembler& a_;
  X87Code& x87_;
  std::vector<Jump> bails_;
  std::vector<Jump> blocks_;                  // the blocks open: their jumps past them
  std::vector<X87Code::Ranges> blockRanges_;  // the stack's ranges where each opened
  std::vector<EdgeCall> edges_;
  bool inEdge_ = false;
  X87Code::Ranges edgeRanges_{};  // the stack's ranges at Edge
};

}  // namespace jit
