// Parser of the resource scripts in resources/*.rc: a small subset of the
// classic resource-script syntax, described in resources/README.md.
#pragma once

#include "platform/Resources.h"

#include <QByteArrayView>
#include <QString>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ParsedScript {
  std::vector<DialogTemplate> dialogs;
  std::vector<MenuResource> menus;
  std::vector<AcceleratorTable> accelerators;
  std::map<int, QString> strings;
  // The first error, "file:line: in KIND NAME: message". Parsing stops
  // there; the resources completed before it are kept above.
  std::optional<std::string> error;
};

// Parses a script, or a part of one whose text starts on line `firstLine`
// of the file (messages give the file's line numbers).
ParsedScript ParseResourceScript(const std::string& fileName, const QString& text, int firstLine = 1);
// The same, adding to `into`: a string id `into` already holds is a
// duplicate, as within one file. Does nothing when `into` has an error.
void ParseResourceScriptInto(ParsedScript& into, const std::string& fileName, const QString& text, int firstLine);

// One top-level resource of a script, delimited without parsing it.
struct ScriptBlock {
  enum class Kind {
    Strings,       // STRINGTABLE
    Dialog,        // DIALOG / DIALOGEX
    Menu,          // MENU
    Accelerators,  // ACCELERATORS
    Unreadable,    // not a resource: parsing it gives the error
  };
  Kind kind = Kind::Unreadable;
  std::string name;    // in capitals; empty for a string table
  qsizetype begin = 0;  // byte range in the script, from the name to the closing END
  qsizetype end = 0;
  int line = 1;  // line of `begin`
};

// The top-level resources of a script (UTF-8), found by a scan of its bytes
// that follows the parser's tokens: comments, strings, BEGIN/END nesting.
// Where a resource cannot be delimited (an unterminated string or comment,
// a missing END, something that is no resource), its block runs to the end
// of the file and the scan stops there, as a file stops at its first error.
std::vector<ScriptBlock> IndexResourceScript(QByteArrayView utf8);

}  // namespace platform
