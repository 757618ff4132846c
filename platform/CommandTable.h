// Command tables: each window class maps command ids to its own member
// functions; an id its table does not know goes on to its base class's table.
//
// Declaring a table (handlers and enablers are members of the class or of a
// base; the compiler checks their types):
//
//   // MyWin.h
//   class MyWin : public platform::FrameWindow {
//     KV_DECLARE_COMMANDS(MyWin, platform::FrameWindow);   // first in the body
//    public:
//     ...
//    private:
//     void CmNew();                                   // plain handler
//     void CmFontSlot(int id);                        // handler of an id range
//     void CeSave(platform::CommandEnabler& ce);      // enabler
//   };
//
//   // MyWin.cpp
//   KV_DEFINE_COMMANDS(MyWin) = {
//       {kCmNew, &MyWin::CmNew},
//       {kCmSave, &MyWin::CmSave, &MyWin::CeSave},
//       {kCmSaveAs, nullptr, &MyWin::CeSaveAs},        // enabler only
//       {platform::CommandRange{60, 69}, &MyWin::CmFontSlot},
//   };
//
// KV_DECLARE_COMMANDS leaves the access at private. A class without the macro
// simply uses its base's table. Dispatch: most-derived table first, then each
// base in turn; handlers and enablers are looked up separately, so a derived
// class can add an enabler to a base's command or the other way round.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/CommandEnabler.h"

namespace platform {

struct CommandRange {
  int first = 0;
  int last = 0;
};

// One walk down a window's tables.
struct CommandQuery {
  enum class Action {
    Execute,  // run the handler
    Probe,    // only ask whether some table has a handler
    Enable,   // run the enabler into `enabler`
  };
  Action action = Action::Execute;
  int id = 0;
  CommandEnabler* enabler = nullptr;
};

template <class W>
struct CommandEntry {
  using Handler = void (W::*)();
  using IdHandler = void (W::*)(int);
  using Enabler = void (W::*)(CommandEnabler&);

  constexpr CommandEntry(int id, Handler h, Enabler e = nullptr) : first(id), last(id), handler(h), enabler(e) {}
  constexpr CommandEntry(int id, std::nullptr_t, Enabler e) : first(id), last(id), enabler(e) {}
  constexpr CommandEntry(CommandRange range, IdHandler h, Enabler e = nullptr)
      : first(range.first), last(range.last), idHandler(h), enabler(e) {}

  constexpr bool Covers(int id) const { return id >= first && id <= last; }

  int first;
  int last;
  Handler handler = nullptr;
  IdHandler idHandler = nullptr;
  Enabler enabler = nullptr;
};

template <class W>
using CommandTable = std::vector<CommandEntry<W>>;

// Answers the query from one class's table; false lets the caller try the base.
template <class W>
bool RunCommandQuery(W& self, const CommandTable<W>& table, CommandQuery& query) {
  for (const CommandEntry<W>& e : table) {
    if (!e.Covers(query.id)) continue;
    switch (query.action) {
      case CommandQuery::Action::Execute:
        if (e.handler) {
          (self.*e.handler)();
          return true;
        }
        if (e.idHandler) {
          (self.*e.idHandler)(query.id);
          return true;
        }
        break;
      case CommandQuery::Action::Probe:
        if (e.handler || e.idHandler) return true;
        break;
      case CommandQuery::Action::Enable:
        if (e.enabler && query.enabler) {
          (self.*e.enabler)(*query.enabler);
          return true;
        }
        break;
    }
  }
  return false;
}

}  // namespace platform

#define KV_DECLARE_COMMANDS(Self, Base)                                                                   \
 protected:                                                                                               \
  bool RouteCommand(::platform::CommandQuery& query) override {                                           \
    return ::platform::RunCommandQuery<Self>(*this, kvCommandTable_, query) || Base::RouteCommand(query); \
  }                                                                                                       \
                                                                                                          \
 private:                                                                                                 \
  static const ::platform::CommandTable<Self> kvCommandTable_

#define KV_DEFINE_COMMANDS(Self) const ::platform::CommandTable<Self> Self::kvCommandTable_
