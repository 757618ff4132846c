#include "tools/SearchSteps.h"

#include "platform/Dialog.h"
#include "platform/Resources.h"
#include "plot/TPlot1Win.h"

std::string search::FailureText(int code) { return platform::LoadString(code > kFound ? kTooManyText : kNotFoundText); }

void search::FillAlphabet(platform::Dialog& dialog, int id) {
  dialog.ComboClear(id);
  for (char c = 'A'; c <= 'Z'; ++c) dialog.ComboAdd(id, std::string(1, c));
  dialog.ComboSetSelIndex(id, 0);
}

void search::StoreInParameter(TPlot1Win& w, int slot, long double value) {
  constexpr int kLastLetter = 26;
  if (slot < 1 || slot > kLastLetter) return;
  w.SetVariable(slot, value);
  w.RefreshSliders();
}
