// Password edits read as Unicode text: the system's Windows-1252 strings
// would turn every character outside that code page into '?', and two
// different passwords into one.
#pragma once

#include <QString>

class QLineEdit;

namespace platform {
class Dialog;
}

// The edit control `id` of a live dialog, or null when it is not an edit.
QLineEdit* FindEditControl(platform::Dialog& dialog, int id);

// The edit's text, or "" when there is none.
QString PasswordText(QLineEdit* edit);
// Empties the edit.
void ClearPassword(QLineEdit* edit);
