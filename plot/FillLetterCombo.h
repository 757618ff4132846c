#pragma once

namespace platform {
class Dialog;
}

// Fills a combo box with the parameter letters A..W and selects entry index.
void FillLetterCombo(platform::Dialog& dialog, int comboId, int index);
