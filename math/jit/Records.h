#pragma once

// Branch numbers and memos (a step's record) in compiled code. Each record
// has a frame slot of sixteen bytes: the record a step makes, whether a
// change of it would be a jump, and the last record, which one point's code
// loads from its node at its entry and every point writes back to it when
// done. A record that differs from the last raises the point's jump flag
// where the change is a jump (its event), and becomes the last.
//
// What the code knows as it is made saves work: a record known then is
// written where it is read; one in eax is compared where it lies; one made
// from the flags of a comparison branches on them; one that no later code
// reads is left out (a loop's next pass makes it again).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "math/jit/Compilation.h"
#include "math/jit/Emitter.h"
#include "math/jit/Flow.h"
#include "math/jit/X87Code.h"

namespace jit {

class Records {
 public:
  Records(Compilation& c, Assembler& a, X87Code& x87, Flow& flow);
  // Once the program's facts are known (Compilation::recIndex).
  void Start();

  // ---- the record of the step being made
  // The step about to make its record, and the record it makes.
  void Begin(std::int32_t step);
  void Select(std::int32_t step) { rec_ = c_.recIndex[static_cast<std::size_t>(step)]; }
  // A new step: nothing of the last one's record holds.
  void NewStep();
  // Its event is still to come.
  void ClearEvent() {
    jumpsNever_ = false;
    eventDone_ = false;
  }
  void ClearJumpsNever() { jumpsNever_ = false; }
  // The record is written here: where every point that makes the step
  // passes, or not.
  void Writing();
  // The step's record, its jump byte and its last record.
  Mem Slot() const { return RecordSlot(0); }
  Mem JumpSlot() const { return RecordSlot(4); }
  Mem LastSlot() const { return RecordSlot(8); }
  // The last record as code here reads it, or as it writes it (the first
  // use of each decides whether one point's code loads it at its entry).
  Mem LastRead();
  // eax to the step's record (RecordStillInEax).
  void StoreFromEax();
  // After a recording step: the event, unless its row did it.
  void Event(std::int32_t step);

  // ---- what a row's instructions make (math/jit/Emitter.h)
  bool Wanted() const;
  void When(Cond c, std::int32_t ifTrue, std::int32_t ifFalse);
  void Set(std::int32_t value);
  void Whole(int i);
  void Flag(int k, Cond c);
  void FlagsAgree(std::int32_t ifSame, std::int32_t ifDiffer);
  void JumpsAlways();
  void JumpsNever() { jumpsNever_ = true; }
  void JumpsWhenBelow(int i, long double bound);

  // ---- the point's jump flag in the frame: its first use decides whether
  // the point loads it (a loop's success that clears it at every point
  // first leaves the load out). None: no step sets or raises it.
  enum class FirstUse : std::uint8_t { None, Read, Written };
  FirstUse FlagUse() const { return flagUse_; }
  void FlagUsed(FirstUse use) {
    if (flagUse_ == FirstUse::None) flagUse_ = use;
  }
  // A loop's success clears it.
  void FlagCleared() { flagCleared_ = true; }
  // Where the code only raises the flag, the frame's byte starts at 0 in
  // place of the point's, and the point's becomes 1 where the frame's did
  // (the caller's value stays otherwise): no load, and a store only at the
  // points where a record changed into a jump.
  bool FlagRaisedOnly() const { return flagUse_ == FirstUse::Read && !flagCleared_; }

  // ---- the point's start and end
  // The last records as the nodes hold them: those kept as 32 bits (loaded
  // once: each point done writes its last record back unchanged), or the
  // memos (16 bits in the node, loaded at every point).
  void LoadLast(bool memos);
  // One point's loads of the last records at its entry, but for those every
  // point writes before anything reads them: the live ones moved to the end
  // of the loads [from, to), where the point then starts.
  std::size_t LiveLoads(std::size_t from, std::size_t to);
  // The point is done: the last records to their nodes, and its flag.
  void Commit();

  // ---- a second compilation without the records no one reads
  // The records made that nothing reads: a record no change of which can
  // be a jump, made again, as such a record, by the next pass of a loop (or
  // a later step of the code) before anything reads it, both where every
  // point passes. Empty when there is none.
  std::vector<std::uint8_t> Unread() const;
  // Whether it made the same records, in the same order, as other.
  bool SameAs(const Records& other) const;

 private:
  Mem RecordSlot(std::int32_t offset) const { return {RSP, -1, c_.recordBase + rec_ * 16 + offset}; }
  Mem LastWritten();
  void SetElsewhere() { setElsewhere_[static_cast<std::size_t>(rec_)] = 1; }
  bool LastWrittenAtEveryPoint() const;
  void NoteFirstUse(FirstUse use);
  bool StillInEax() const;
  void InEax();
  void CmovConstant(std::uint8_t cond, std::int32_t value);
  void OnlyKept();
  template <class Jump>
  void EventOfEax(const Jump& jump, bool always = false);
  template <class Jump>
  void EventOfChoice(const X87Code::RecordChoice& choice, const Jump& jump);
  template <class Jump>
  void Changed(const Jump& jump, bool always);
  void WriteBack(std::int32_t step);
  void RaiseFlagWhereChanged(const std::vector<std::int32_t>& onChange);
  Mem PointByte() const { return c_.onePoint ? Mem{RAX} : Mem{RAX, R12}; }

  Compilation& c_;
  Assembler& a_;
  X87Code& x87_;
  Flow& flow_;
  std::int32_t rec_ = 0;  // the record of the step being made
  // The records made so far, in the order of the code: the step, whether
  // its record only becomes the last one (no change of it is a jump), and
  // whether every point passes where it is made (not in a loop's pass run
  // again by a jump back, nor in a block or an edge's common path).
  struct Made {
    std::int32_t step;
    bool onlyKept;
    bool everyPoint;
  };
  std::vector<Made> made_;
  // What the step's row said of its event: every change is a jump (known
  // when the code is made); none is; it did the event itself.
  bool jumpsAlways_ = false;
  bool jumpsNever_ = false;
  bool eventDone_ = false;
  // Each record's first use in the code; whether its last one is written
  // other than by a change; where one point's code loads the last ones.
  std::vector<FirstUse> firstUse_;
  std::vector<std::uint8_t> setElsewhere_;
  struct Load {
    std::int32_t rec;
    std::size_t from, to;
  };
  std::vector<Load> loads_;
  FirstUse flagUse_ = FirstUse::None;
  bool flagCleared_ = false;
  // A record known when the code is made, not yet written (Set); the last
  // record known at the end of the point, by record (Commit).
  struct Known {
    std::int32_t rec = -1;
    std::int32_t value = 0;
    bool unwritten = false;  // the frame's last record not yet written
  };
  Known constant_;
  std::vector<Known> lastKnown_;
};

}  // namespace jit
