#include "canvas/TQUIWint.h"

TQUIWint::TQUIWint(platform::Window* parent, const std::string& title) : TGridWin(parent, title) {}

TQUIWint::~TQUIWint() = default;

std::string TQUIWint::NoteDisplayText(const TextRec& note) { return {}; }

void TQUIWint::PopView() {
  const LdPoint2 old = View().HalfWidth();
  TGridWin::PopView();
  RescaleNotes(View().HalfWidth(), old);
}

void TQUIWint::SetViewCentre(long double cx, long double cy, long double hx) {
  const LdPoint2 old = View().HalfWidth();
  TGridWin::SetViewCentre(cx, cy, hx);
  RescaleNotes(View().HalfWidth(), old);
}

void TQUIWint::SetViewLimits(long double cx, long double cy, long double hx, long double hy, bool freeAspect) {
  const LdPoint2 old = View().HalfWidth();
  TGridWin::SetViewLimits(cx, cy, hx, hy, freeAspect);
  RescaleNotes(View().HalfWidth(), old);
}

void TQUIWint::ResetView() {
  const LdPoint2 old = View().HalfWidth();
  TGridWin::ResetView();
  RescaleNotes(View().HalfWidth(), old);
}

void TQUIWint::Destroy() {
  FreeNotes();
  TGridWin::Destroy();
}
