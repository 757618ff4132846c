// The window's library of user-defined functions: entry with its checks, and
// the document piece that stores it.

#include <algorithm>

#include "math/RecordIo.h"
#include "math/TInterpreter.h"

namespace {

// A returned fault is one of these two bases plus a reason, so the caller can tell which field to
// blame: a ten-letter name gives 1000 + 116 = 1116.
constexpr std::uint16_t NameFault = 1000;
constexpr std::uint16_t DefinitionFault = 2000;
constexpr std::uint16_t MissingData = 24;     // "faltan datos"
constexpr std::uint16_t TooLong = 116;        // "demasiado"
constexpr std::uint16_t LettersOnly = 144;    // "a ... z sólo"
constexpr std::uint16_t DuplicateName = 122;  // "etiqueta duplicada"

bool OnlyCapitals(std::string_view name) {
  return std::all_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

}  // namespace

// Replaces the entry at target, or appends when target lies outside the list. The cheap text
// checks run first, and the list changes only after all of them and the trial compilation have
// passed.
std::uint16_t TInterpreter::AddUserFunction(std::string_view name, std::string_view definition, std::int16_t count,
                                            int target) {
  if (name.empty()) return NameFault + MissingData;
  if (name.size() > UserFnRec::MaxName) return NameFault + TooLong;
  if (!OnlyCapitals(name)) return NameFault + LettersOnly;
  if (definition.empty()) return DefinitionFault + MissingData;
  if (definition.size() > UserFnRec::MaxDefinition) return DefinitionFault + TooLong;
  const bool hasTarget = target >= 0 && static_cast<std::size_t>(target) < userFunctions.size();
  if (!hasTarget && HasUserFunction(name)) return NameFault + DuplicateName;
  // The compilation only tests the definition. Its tree is freed before the error is looked at, so
  // neither outcome leaves it behind.
  const std::uint16_t error = Compile(definition);
  ExprNode::FreeTree(currentTree);
  if (error != CompileOk) return static_cast<std::uint16_t>(DefinitionFault + error);

  UserFnRec f{std::string(definition), std::string(name), count};
  if (f.argCount < 1 || f.argCount > UserFnRec::MaxArgs) f.argCount = 1;
  if (hasTarget)
    userFunctions[static_cast<std::size_t>(target)] = std::move(f);
  else
    userFunctions.push_back(std::move(f));
  RegisterXYZNames();
  return 0;
}

bool TInterpreter::HasUserFunction(std::string_view name) const {
  return std::any_of(userFunctions.begin(), userFunctions.end(), [&](const UserFnRec& f) { return f.name == name; });
}

void TInterpreter::WriteUserFunctions(ByteWriter& out) const {
  out.U16(static_cast<std::uint16_t>(userFunctions.size()));
  for (const UserFnRec& f : userFunctions) f.WriteTo(out);
}

// Reads into a local list and moves it over at the end, so a failed read leaves the present
// functions as they were. A count of zero or less gives an empty list.
std::uint16_t TInterpreter::ReadUserFunctions(ByteReader& in) {
  const std::int16_t count = in.I16();
  if (!in.Ok()) return RecordReadError;
  std::vector<UserFnRec> list;
  if (count > 0) {
    // Checked before the resize, so a count the bytes cannot back allocates nothing: 3 functions
    // need 3 * 77 = 231 bytes.
    if (!in.Has(static_cast<std::size_t>(count) * UserFnRec::StoredSize)) return RecordReadError;
    list.resize(static_cast<std::size_t>(count));
    for (UserFnRec& f : list)
      if (!UserFnRec::ReadFrom(in, f)) return RecordReadError;
  }
  userFunctions = std::move(list);
  RegisterXYZNames();
  return 0;
}
