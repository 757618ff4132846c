/*
 * Fills combo boxes with one-character entries, clearing old ones first and selecting last, once
 * the entries exist.
 */
#include "plot/FillLetterCombo.h"

#include <string>

#include "platform/Dialog.h"

namespace {

constexpr char FirstParameter = 'A';
constexpr char LastParameter = 'W';

}  // namespace

void FillLetterCombo(platform::Dialog& dialog, int comboId, int index) {
  dialog.ComboClear(comboId);
  // Entry 0 is A and entry 22 is W, so index counts from A.
  for (char c = FirstParameter; c <= LastParameter; ++c) dialog.ComboAdd(comboId, std::string(1, c));
  dialog.ComboSetSelIndex(comboId, index);
}

void FillComboWithChars(platform::Dialog& dialog, int comboId, const char* text) {
  dialog.ComboClear(comboId);
  for (const char* c = text; *c != '\0'; ++c) dialog.ComboAdd(comboId, std::string(1, *c));
  dialog.ComboSetSelIndex(comboId, 0);
}
