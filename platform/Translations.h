// The program speaks Spanish throughout: Qt's own texts (the labels of the
// file, print, font and colour dialogs, the names of keys) come from Qt's
// Spanish translations, and the key hints of menu items are written in
// those names.
#pragma once

#include <QString>

namespace platform {

// Installs Qt's Spanish translations once; false when they are not there
// (the dialogs then keep Qt's English texts).
bool LoadQtTranslations();

// A menu item's key hint ("Ctrl+Shift+S", "PgDn", "F2") in the names the
// installed translations give the keys ("Ctrl+Mayús+S", "AvPág"); a hint
// that names no key is kept as it is.
QString LocalKeyHint(const QString& hint);

}  // namespace platform
