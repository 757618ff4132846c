// Shared bits of the dialog tests: a template with every kind of control,
// and a script whose failures fail the test.
#pragma once

#include "platform/DialogScript.h"
#include "platform/Resources.h"

#include <gtest/gtest.h>

namespace kvtest {

inline void AddTestTemplates() {
  static const bool added = [] {
    const auto errors = platform::Resources::Global().AddScript("test.rc", R"(
TESTALL DIALOG 0, 0, 220, 180
CAPTION "prueba"
FONT 8, "MS Sans Serif"
BEGIN
  LTEXT "&Nombre:", 231, 8, 8, 60, 8
  EDITTEXT 211, 70, 6, 100, 12
  EDITTEXT 212, 70, 22, 100, 12, ES_PASSWORD
  EDITTEXT 213, 70, 38, 100, 30, ES_MULTILINE | WS_VSCROLL
  AUTOCHECKBOX "uno", 271, 8, 74, 50, 10
  CHECKBOX "manual", 272, 60, 74, 50, 10
  AUTORADIOBUTTON "a", 251, 8, 88, 30, 10, WS_GROUP
  AUTORADIOBUTTON "b", 252, 40, 88, 30, 10
  AUTORADIOBUTTON "c", 253, 80, 88, 30, 10, WS_GROUP
  LISTBOX 301, 8, 102, 60, 40, WS_VSCROLL
  LISTBOX 302, 72, 102, 60, 40, LBS_EXTENDEDSEL
  COMBOBOX 303, 136, 102, 60, 60, CBS_DROPDOWNLIST
  SCROLLBAR 304, 8, 146, 120, 10
  PUSHBUTTON "oculto", 305, 140, 146, 30, 14, NOT WS_VISIBLE
  PUSHBUTTON "inactivo", 306, 175, 146, 30, 14, WS_DISABLED
  PUSHBUTTON "otro", 307, 140, 130, 30, 14
  DEFPUSHBUTTON "ok", 1, 50, 162, 50, 14
  PUSHBUTTON "cancelar", 2, 110, 162, 50, 14
END
)");
    for (const auto& e : errors) ADD_FAILURE() << e;
    return true;
  }();
  (void)added;
}

// A script that fails the running test on any unexpected event.
class StrictScript : public platform::DialogScript {
 public:
  StrictScript() : platform::DialogScript([](const std::string& m) { ADD_FAILURE() << m; }) {}
};

// A script that only collects its failures (for tests of the failures).
class LenientScript : public platform::DialogScript {
 public:
  LenientScript() : platform::DialogScript([](const std::string&) {}) {}
};

}  // namespace kvtest
