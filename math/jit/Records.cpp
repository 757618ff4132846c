#include "math/jit/Records.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace jit {
namespace {

// The frame's flag byte: bit 0 the point's jump flag, bit 1 set where a
// record changed (Changed).
constexpr std::uint8_t RecordsChanged = 2;

}  // namespace

Records::Records(Compilation& c, Assembler& a, X87Code& x87, Flow& flow) : c_(c), a_(a), x87_(x87), flow_(flow) {}

void Records::Start() {
  const std::size_t n = c_.program.recorders.size();
  firstUse_.assign(n, FirstUse::None);
  setElsewhere_.assign(n, 0);
  lastKnown_.assign(n, Known{});
}

// ---- the record of the step being made

void Records::Begin(std::int32_t step) {
  Select(step);
  made_.push_back({step, false, c_.loop.backEdges == 0});
}

void Records::NewStep() {
  constant_.rec = -1;
  x87_.LastRecordStore().rec = -1;
  jumpsAlways_ = false;
  ClearEvent();
}

void Records::Writing() {
  if (made_.empty())
    c_.failed = true;  // a record outside a recording step
  else if (!flow_.Straight())
    made_.back().everyPoint = false;
}

Mem Records::LastRead() {
  NoteFirstUse(FirstUse::Read);
  Known& known = lastKnown_[static_cast<std::size_t>(rec_)];
  if (known.rec == rec_ && known.unwritten) {
    // Written here first; once for good where every point passes.
    SetElsewhere();
    a_.Store32Imm(LastSlot(), known.value);
    known.unwritten = !flow_.EveryPointHere();
  }
  return LastSlot();
}

Mem Records::LastWritten() {
  NoteFirstUse(LastWrittenAtEveryPoint() ? FirstUse::Written : FirstUse::Read);
  SetElsewhere();
  return LastSlot();
}

// The last record is written here by every point that gets this far.
bool Records::LastWrittenAtEveryPoint() const {
  return !made_.empty() && made_.back().everyPoint && flow_.EveryPointHere();
}

void Records::NoteFirstUse(FirstUse use) {
  FirstUse& first = firstUse_[static_cast<std::size_t>(rec_)];
  if (first == FirstUse::None) first = use;
}

// Until anything else but x87 instructions is written eax still holds the
// record, and the event may take it from there (JumpsWhenBelow, InEax).
void Records::StoreFromEax() {
  X87Code::RecordStore& store = x87_.LastRecordStore();
  store.at = a_.Size();
  a_.Store32(Slot(), RAX);
  store.end = a_.Size();
  store.rec = rec_;
}

// eax still holds the step's record stored last: the store is in place
// (X87Code::Truncate forgets it), no jump lands after it, and only x87
// instructions follow it.
bool Records::StillInEax() const {
  const X87Code::RecordStore& store = x87_.LastRecordStore();
  return store.rec == rec_ && a_.LastTarget() <= store.at && x87_.X87OnlySince(store.end);
}

// The step's record into eax for its event, unless eax still holds it.
void Records::InEax() {
  if (constant_.rec == rec_) {
    a_.MovImm32(RAX, constant_.value);
    constant_.rec = -1;
    return;
  }
  if (StillInEax()) return;
  a_.Load32(RAX, Slot());
}

// A record that changed raises the flag when the change is a jump; the
// record becomes the last one.
void Records::Event(std::int32_t step) {
  const bool unread = !Wanted();
  const bool always = jumpsAlways_;
  jumpsAlways_ = false;
  if (made_.empty() || made_.back().step != step) c_.failed = true;
  if (eventDone_) {
    eventDone_ = false;
    if (unread) c_.failed = true;
    return;
  }
  Select(step);
  if (jumpsNever_) {
    // No change of it can be a jump: it only becomes the last one.
    jumpsNever_ = false;
    if (!made_.empty()) made_.back().onlyKept = true;
    if (!unread) OnlyKept();
    return;
  }
  if (unread) c_.failed = true;
  InEax();
  if (always) return EventOfEax([] {}, true);
  EventOfEax([&] { a_.Load8(RCX, JumpSlot()); });
}

// The record becomes the last one, with no test.
void Records::OnlyKept() {
  if (constant_.rec == rec_) {
    // A record known when the code is made: the last one at once.
    const std::int32_t value = constant_.value;
    constant_.rec = -1;
    const bool everyPoint = LastWrittenAtEveryPoint();
    const Mem last = LastWritten();
    if (everyPoint) {
      // Written where it is read (LastRead); the point's end writes the
      // node's as an immediate.
      lastKnown_[static_cast<std::size_t>(rec_)] = {rec_, value, true};
      return;
    }
    a_.Store32Imm(last, value);
    lastKnown_[static_cast<std::size_t>(rec_)] = {};
    return;
  }
  if (!StillInEax()) a_.Load32(RAX, Slot());
  a_.Store32(LastWritten(), RAX);
  lastKnown_[static_cast<std::size_t>(rec_)] = {};
}

// The step's record in eax: where it differs from the last one, cl as
// jump() leaves it (1 when the change is a jump) raises the point's flag if
// the caller detects jumps; then it becomes the last one. always: every
// change is a jump (cl is then the caller's detection).
template <class Jump>
void Records::EventOfEax(const Jump& jump, bool always) {
  a_.Cmp32(RAX, LastRead());
  const std::size_t same = a_.Jcc(cc::Equal);
  Changed(jump, always);
  a_.Patch(same, a_.Size());
  lastKnown_[static_cast<std::size_t>(rec_)] = {};
}

// The same event where the record is one of two values as the flags stand
// (choice.cond: choice.ifTrue, else choice.ifFalse): each way compares the
// last record with its value, and only a change puts it in eax. Where it
// stays (at every pass and point but where the sign it follows changes) the
// way through is a branch, a comparison and a branch.
template <class Jump>
void Records::EventOfChoice(const X87Code::RecordChoice& choice, const Jump& jump) {
  const Mem last = LastRead();  // what it writes first leaves the flags
  const std::size_t toTrue = a_.Jcc(choice.cond);
  const auto sameAs = [&](std::int32_t value) {
    if (value >= -128 && value <= 127)
      a_.Cmp32Imm8(last, static_cast<std::int8_t>(value));
    else
      a_.Cmp32Imm(last, value);
    const std::size_t same = a_.Jcc(cc::Equal);
    a_.MovImm32(RAX, value);
    return same;
  };
  const std::size_t sameFalse = sameAs(choice.ifFalse);
  const std::size_t toEvent = a_.Jmp();
  a_.Patch(toTrue, a_.Size());
  const std::size_t sameTrue = sameAs(choice.ifTrue);
  a_.Patch(toEvent, a_.Size());
  Changed(jump, false);
  a_.Patch(sameFalse, a_.Size());
  a_.Patch(sameTrue, a_.Size());
  lastKnown_[static_cast<std::size_t>(rec_)] = {};
}

// The record in eax differs from the last one.
template <class Jump>
void Records::Changed(const Jump& jump, bool always) {
  if (always) {
    a_.Load64(RCX, ArgsField(offsetof(RealJitArgs, detect)));
    a_.Load8(RCX, {RCX});
  } else {
    jump();
    a_.Load64(RDX, ArgsField(offsetof(RealJitArgs, detect)));
    a_.And8(RCX, {RDX});
  }
  a_.Or8Imm(RCX, RecordsChanged);
  a_.Or8To(Frame(frame::Flag), RCX);
  FlagUsed(FirstUse::Read);
  a_.Store32(LastSlot(), RAX);  // where it is the same, the slot holds it
}

// ---- what a row's instructions make

bool Records::Wanted() const {
  const std::size_t n = made_.size();
  return n == 0 || n > c_.unread.size() || c_.unread[n - 1] == 0;
}

void Records::When(Cond c, std::int32_t ifTrue, std::int32_t ifFalse) {
  if (!Wanted()) return;
  Writing();
  const auto cond = static_cast<std::uint8_t>(c);
  X87Code::RecordChoice& choice = x87_.LastChoice();
  choice = {rec_, cond, ifTrue, ifFalse, a_.Size(), 0};
  if ((ifTrue == 1 && ifFalse == 0) || (ifTrue == 0 && ifFalse == 1)) {
    a_.Setcc(ifTrue == 1 ? cond : static_cast<std::uint8_t>(cond ^ 1), RAX);
    a_.Movzx8(RAX, RAX);
  } else {
    a_.MovImm32(RAX, ifFalse);
    CmovConstant(cond, ifTrue);
  }
  choice.storeAt = a_.Size();
  StoreFromEax();
}

// cmovcc eax, [rip + the place of value]: one instruction where a move of
// value into a register and a cmov take two.
void Records::CmovConstant(std::uint8_t cond, std::int32_t value) {
  Assembler::Raw bytes{};
  std::memcpy(bytes.data(), &value, sizeof value);
  a_.Cmovcc32(cond, RAX, bytes);
}

void Records::Set(std::int32_t value) {
  if (!Wanted()) return;
  Writing();
  if (flow_.Straight()) {
    // Made at once where its event reads it (InEax, Event).
    constant_ = {rec_, value};
    return;
  }
  a_.Store32Imm(Slot(), value);
}

void Records::Whole(int i) {
  Writing();
  x87_.Load(i);
  x87_.StoreIntegerAndPop(Frame(frame::IntScratch));  // NaN, beyond 2^63: -2^63
  a_.Load64(RAX, Frame(frame::IntScratch));
  // Within [-2^62, 2^62]: rax + 2^62 in [0, 2^63], unsigned.
  a_.MovImm64(RCX, std::uint64_t{1} << 62);
  a_.Add64(RCX, RAX);
  a_.MovImm64(RDX, std::uint64_t{1} << 63);
  a_.Cmp64(RCX, RDX);
  flow_.BailIf(cc::Above);
  a_.Store32(Slot(), RAX);
}

void Records::Flag(int k, Cond c) { a_.Setcc(static_cast<std::uint8_t>(c), k == 0 ? R8 : R9); }

void Records::FlagsAgree(std::int32_t ifSame, std::int32_t ifDiffer) {
  if (!Wanted()) return;
  Writing();
  a_.MovImm32(RAX, ifDiffer);
  a_.Cmp8(R8, R9);
  CmovConstant(cc::Equal, ifSame);
  StoreFromEax();
}

void Records::JumpsAlways() {
  jumpsNever_ = false;
  if (flow_.Straight()) {
    jumpsAlways_ = true;  // known when the code is made (Event)
    return;
  }
  a_.Store8Imm(JumpSlot(), 1);
}

void Records::JumpsWhenBelow(int i, long double bound) {
  const auto jump = [&] {
    // A jump when bound > |st(i)|.
    x87_.Load(i);
    x87_.Abs();
    x87_.LoadConstant(bound);
    x87_.Compare(1, true);
    x87_.Pop();  // the flags stay
    a_.Setcc(cc::Above, RCX);
  };
  const X87Code::RecordStore store = x87_.LastRecordStore();
  if (constant_.rec != rec_ && store.rec == rec_ && store.end == a_.Size() && a_.LastTarget() <= store.at) {
    // The record was just made in eax: the event reads it there, and
    // nothing else reads its slot (no jump lands after its store).
    const X87Code::RecordChoice choice = x87_.LastChoice();
    if (choice.rec == rec_ && choice.storeAt == store.at && a_.LastTarget() <= choice.from) {
      // Made by When from the flags, which still hold: the event branches
      // on them instead.
      x87_.Truncate(choice.from);
      EventOfChoice(choice, jump);
    } else {
      x87_.Truncate(store.at);
      EventOfEax(jump);
    }
  } else {
    InEax();
    EventOfEax(jump);
  }
  x87_.LastChoice() = {};
  jumpsNever_ = false;
  eventDone_ = true;
}

// ---- the point's start and end

void Records::LoadLast(bool memos) {
  for (const std::int32_t j : c_.program.recorders) {
    const RealStep& s = c_.program.steps[static_cast<std::size_t>(j)];
    if (s.op->memo != memos) continue;
    Select(j);
    if (!memos) loads_.push_back({rec_, a_.Size(), 0});
    if (s.op->memo) {
      a_.Address(RCX, &s.node->branchMemo);
      a_.LoadSx16(RAX, {RCX});
    } else {
      a_.Address(RCX, &s.node->aux);
      a_.Load32(RAX, {RCX});
    }
    a_.Store32(LastSlot(), RAX);
    if (!memos) loads_.back().to = a_.Size();
  }
}

std::size_t Records::LiveLoads(std::size_t from, std::size_t to) {
  std::vector<std::uint8_t> live;
  for (const Load& l : loads_)
    if (firstUse_[static_cast<std::size_t>(l.rec)] != FirstUse::Written) {
      const std::vector<std::uint8_t> bytes = a_.Bytes(l.from, l.to);
      live.insert(live.end(), bytes.begin(), bytes.end());
    }
  const std::size_t start = to - live.size();
  a_.FillTraps(from, start);
  a_.Overwrite(start, live);
  return start;
}

// Where the flag is only raised, a record that only a change writes goes
// back only at points where one changed, as the flag does where it rose.
void Records::Commit() {
  std::vector<std::int32_t> onChange;
  for (const std::int32_t j : c_.program.recorders) {
    const auto r = static_cast<std::size_t>(c_.recIndex[static_cast<std::size_t>(j)]);
    // (A record first written rather than read is written by LastWritten,
    // so set elsewhere too.)
    const bool changeOnly = !c_.program.steps[static_cast<std::size_t>(j)].op->memo &&
                            lastKnown_[r].rec != static_cast<std::int32_t>(r) && setElsewhere_[r] == 0;
    if (FlagRaisedOnly() && changeOnly)
      onChange.push_back(j);
    else
      WriteBack(j);
  }
  if (FlagRaisedOnly()) return RaiseFlagWhereChanged(onChange);
  if (flagUse_ == FirstUse::None) return;
  a_.Load8(RCX, Frame(frame::Flag));
  a_.And8Imm(RCX, 1);  // the flag without RecordsChanged
  a_.Load64(RAX, ArgsField(offsetof(RealJitArgs, jump)));
  a_.Store8(PointByte(), RCX);
}

// The step's last record to its node.
void Records::WriteBack(std::int32_t step) {
  const RealStep& s = c_.program.steps[static_cast<std::size_t>(step)];
  Select(step);
  const bool memo = s.op->memo;
  const Known known = lastKnown_[static_cast<std::size_t>(rec_)];
  if (known.rec == rec_ && !memo) {
    a_.Address(RCX, &s.node->aux);
    a_.Store32Imm({RCX}, known.value);
    return;
  }
  a_.Load32(RAX, LastRead());
  a_.Address(RCX, memo ? static_cast<const void*>(&s.node->branchMemo) : static_cast<const void*>(&s.node->aux));
  if (memo)
    a_.Store16({RCX}, RAX);
  else
    a_.Store32({RCX}, RAX);
}

void Records::RaiseFlagWhereChanged(const std::vector<std::int32_t>& onChange) {
  a_.Cmp8Imm(Frame(frame::Flag), 0);
  const std::size_t same = a_.Jcc(cc::Equal);  // nothing changed
  for (const std::int32_t j : onChange) WriteBack(j);
  a_.Test8Imm(Frame(frame::Flag), 1);
  const std::size_t kept = a_.Jcc(cc::Equal);
  a_.Load64(RAX, ArgsField(offsetof(RealJitArgs, jump)));
  a_.Store8Imm(PointByte(), 1);
  a_.Patch(same, a_.Size());
  a_.Patch(kept, a_.Size());
}

// ---- a second compilation

std::vector<std::uint8_t> Records::Unread() const {
  std::vector<std::uint8_t> unread(made_.size(), 0);
  bool any = false;
  for (std::size_t n = 0; n < made_.size(); ++n) {
    const Made& r = made_[n];
    if (!r.onlyKept || !r.everyPoint) continue;
    for (std::size_t m = n + 1; m < made_.size(); ++m) {
      if (made_[m].step != r.step) continue;
      if (made_[m].onlyKept && made_[m].everyPoint) {
        unread[n] = 1;
        any = true;
      }
      break;
    }
  }
  if (!any) unread.clear();
  return unread;
}

bool Records::SameAs(const Records& other) const {
  return std::equal(made_.begin(), made_.end(), other.made_.begin(), other.made_.end(),
                    [](const Made& a, const Made& b) { return a.step == b.step; });
}

}  // namespace jit
