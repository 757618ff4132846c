// Parser of the resource scripts in resources/*.rc: a small subset of the
// classic resource-script syntax, described in resources/README.md.
#pragma once

#include "platform/Resources.h"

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

ParsedScript ParseResourceScript(const std::string& fileName, const QString& text);

}  // namespace platform
