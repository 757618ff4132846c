#pragma once

namespace platform {
class Dialog;
}

// Fills a combo box with the parameter letters A..W and selects entry index.
void FillLetterCombo(platform::Dialog& dialog, int comboId, int index);

// Empties a combo box, adds one entry per character of text and selects the first.
void FillComboWithChars(platform::Dialog& dialog, int comboId, const char* text);
