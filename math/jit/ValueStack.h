#pragma once

// The x87 stack allocator: where each value a step reads lives. The steps'
// values stay on the x87 stack in the order they are made, each read once
// by its first reader straight off the top; all of them go to their frame
// slots (spill) when the stack would overflow and before every call (a call
// may use the whole stack). A value read again is also kept in a frame
// slot of its own. Below the steps' values the stack may hold registers
// pinned for the whole point (the input read most often) or for a loop
// (ITER's X, pass after pass). Inputs are read from their columns or
// slots, a loop's variable from the frame or a register, constants from
// the pool.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "math/jit/Compilation.h"
#include "math/jit/X87Code.h"

namespace jit {

class ValueStack {
 public:
  ValueStack(Compilation& c, Assembler& a, X87Code& x87) : c_(c), a_(a), x87_(x87) {}

  // A step's value: on the x87 stack, or in its spill slot.
  struct Entry {
    std::int32_t step;
    bool inRegister;
  };
  // An operand as a step reads it: a value on the stack (or a frame slot it
  // went to), or one in memory.
  struct Source {
    bool stack;
    const RealOperand* operand;
  };
  using Sources = std::vector<Source>;

  // Which operands are steps this step reads first (their values are on
  // the stack, last made on top); the others are read in memory.
  Sources SourcesOf(std::initializer_list<const RealOperand*> operands, std::int32_t self) const;
  // How many operands are read off the stack, when they are the last
  // values made, in order; -1 when they are not.
  int StackOperands(const Sources& sources) const;
  // Puts the operands on the x87 stack in order (the last on top), with
  // room for extra more, taking the stack operands off the list of values.
  void Operands(const Sources& sources, int extra);
  // A call's operands by address: every value goes to its frame slot; the
  // operands read are taken off the list.
  Sources CallSources(const RealStep& s, std::int32_t i);
  // The address of an operand for a call, in reg.
  void AddressOf(int reg, const RealOperand& o, bool onStack);
  // Every value on the x87 stack to its frame slot.
  void SpillAll();

  // The step's value is on top: it goes on the list (and to its keep slot).
  void Push(std::int32_t step);
  // The value of a step made again, taken off the list as a later pass
  // reads it (off the stack, or its load taken back).
  void DropOperand(std::int32_t step);
  void DropStackOperands(const Sources& sources);
  const std::vector<Entry>& Entries() const { return stack_; }
  void SetEntries(std::vector<Entry> entries) { stack_ = std::move(entries); }
  void PopEntry() { stack_.pop_back(); }
  void PushEntry(std::int32_t step) { stack_.push_back({step, true}); }

  // ---- reading values
  void LoadPlace(const RealOperand& o);
  void LoadVariable(int slot);
  // The index of the SUM or PROD running, exact.
  void LoadIndex();

  // ---- registers pinned below the values
  // The input the steps read most often, when they read it more than once
  // (in a loop's body each pass counts, but not where the loop's own
  // variable hides it), loaded once at the bottom of the stack: each read
  // is then a copy of a register rather than a load of ten bytes.
  void KeepInput();
  int KeptInput() const { return inputKept_; }
  int Pinned() const { return pinned_; }
  void SetPinned(int pinned) { pinned_ = pinned; }
  // Whether a value was kept on the stack (a failure may be a call's).
  bool UsedRegisters() const { return registersUsed_; }
  void UseRegisters() { registersUsed_ = true; }
  // ITER's X in a register: where it is (-1: not there), whether the step
  // that reads it last took it, which step that is (-1: none; it takes X's
  // register itself when X is on top then, instead of a copy).
  int XAt() const { return xAt_; }
  void SetX(int at) { xAt_ = at; }
  bool XTaken() const { return xTaken_; }
  void SetXTaken(bool taken) { xTaken_ = taken; }
  void SetTakesX(std::int32_t step) { takesX_ = step; }
  // The step being made.
  void SetStep(std::int32_t step) { stepNow_ = step; }

  // ---- the inputs read in memory
  // The variable slots the code reads in memory: not a SUM's or PROD's own
  // variable inside its body, whose value the code keeps itself (an ITER
  // starts from its variable's).
  const std::vector<std::int32_t>& MemorySlots() const { return memorySlots_; }
  void FindMemorySlots();
  // rdx holds the address of an input's slot where the code is at that
  // offset (right after the window's test of it).
  void RdxHolds(int slot, std::size_t at) { rdxHolds_ = {slot, at}; }

 private:
  // Where an operand that is not on the stack lives; base register in use.
  Mem Place(const RealOperand& o);
  Mem VariablePlace(int slot);
  int SourceOfX(const Sources& sources) const;
  // The step being made is the one that takes X, and X is on top with
  // nothing above it.
  bool TakesXNow() const { return stepNow_ == takesX_ && xAt_ == x87_.Depth() - 1 && pinned_ == x87_.Depth(); }
  // X's register becomes an operand, with no copy on the pass's chain.
  void TakeX();
  std::vector<int> PushOnTopOfValues(const Sources& sources, int onStack);
  std::vector<int> PushAll(const Sources& sources);
  void Order(std::vector<int>& cur);

  Compilation& c_;
  Assembler& a_;
  X87Code& x87_;
  std::vector<Entry> stack_;
  int pinned_ = 0;
  int xAt_ = -1;
  bool xTaken_ = false;
  int inputKept_ = -1;  // the slot of the input at the bottom
  std::int32_t takesX_ = -1;
  std::int32_t stepNow_ = -1;
  bool registersUsed_ = false;
  std::vector<std::int32_t> memorySlots_;
  struct {
    int slot = -1;
    std::size_t at = 0;
  } rdxHolds_;
};

}  // namespace jit
