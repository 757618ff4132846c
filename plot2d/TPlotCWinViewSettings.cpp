// The view settings block and the window's fields: one table says which
// field each slot holds, read one way when storing and the other when
// restoring (the checks of the restored numbers are the block's own).
#include <type_traits>

#include "plot2d/TPlotCWin.h"

struct TPlotCWin::ViewField {
  ViewSettings::Slot slot;
  std::int32_t (*get)(const TPlotCWin&);
  void (*set)(TPlotCWin&, std::int32_t);
};

namespace {

// A field of the window as a slot: numbers as they are, flags as 0 or 1.
template <class T>
std::int32_t AsSlot(T value) {
  if constexpr (std::is_same_v<T, bool>)
    return value ? 1 : 0;
  else
    return static_cast<std::int32_t>(value);
}

template <class T>
T FromSlot(std::int32_t value) {
  if constexpr (std::is_same_v<T, bool>)
    return value != 0;
  else
    return static_cast<T>(value);
}

}  // namespace

std::span<const TPlotCWin::ViewField> TPlotCWin::ViewFields() {
  using S = ViewSettings;
#define KV_VIEW_FIELD(slot, field)                                                                          \
  ViewField {                                                                                               \
    slot, [](const TPlotCWin& w) { return AsSlot(w.field); },                                               \
        [](TPlotCWin& w, std::int32_t v) { w.field = FromSlot<std::remove_cvref_t<decltype(w.field)>>(v); } \
  }
  static const ViewField fields[] = {
      KV_VIEW_FIELD(S::FreehandPen, ThinPenWidth),
      KV_VIEW_FIELD(S::AxesPrintWidth, AxesPrintWidth),
      KV_VIEW_FIELD(S::MarkerStep, MarkerStep),
      KV_VIEW_FIELD(S::TraceSteps, TracingDelay),
      KV_VIEW_FIELD(S::Decimals, Decimals),
      KV_VIEW_FIELD(S::MinusSignOn, MinusSignOn),
      KV_VIEW_FIELD(S::MinusChar, MinusChar),
      KV_VIEW_FIELD(S::RiemannOverlay, Integration.riemannOptions),
      KV_VIEW_FIELD(S::IntersectionDegrees, IntersectionDegrees),
      KV_VIEW_FIELD(S::AxisNames, AxisNamesShown),
      KV_VIEW_FIELD(S::BlackGraph, SingleColor),
      KV_VIEW_FIELD(S::FieldWidth, FieldWidth),
      KV_VIEW_FIELD(S::TickDigitsX, LabelDecimals[0]),
      KV_VIEW_FIELD(S::TickDigitsY, LabelDecimals[1]),
      KV_VIEW_FIELD(S::GridStyle, GridStyle),
      KV_VIEW_FIELD(S::AxesPlacement, ScaleBits),
      KV_VIEW_FIELD(S::GridSubdivX, LabelEvery[0]),
      KV_VIEW_FIELD(S::GridSubdivY, LabelEvery[1]),
      KV_VIEW_FIELD(S::GridPenWidth, GridPenWidth),
      KV_VIEW_FIELD(S::GridPrintWidth, GridPrintWidth),
      KV_VIEW_FIELD(S::AbruptAngleStop, AbruptAngleStop),
      KV_VIEW_FIELD(S::AxesPenWidth, AxesPenWidth),
      KV_VIEW_FIELD(S::PolynomialCoordinates, PolynomialCoordinates),
      KV_VIEW_FIELD(S::PiChar, PiChar),
      KV_VIEW_FIELD(S::SolidArrows, SolidArrows),
      KV_VIEW_FIELD(S::MaxResolution, MaxResolution),
  };
#undef KV_VIEW_FIELD
  return fields;
}

ViewSettings TPlotCWin::CollectViewSettings() {
  using S = ViewSettings;
  // Slots without a field here come back as they were read.
  ViewSettings v = HeldView;
  for (const ViewField& f : ViewFields()) v[f.slot] = f.get(*this);
  v[S::LinkedColours] = PackedLinkedColours();
  v[S::StepsPerUnit] = View3().SightChecks();
  v[S::LineStyleMark] = NewExampleOption;
  v.Value(S::AnimationReal) = AnimationSpeed;
  v.Value(S::ZoomFactor) = ZoomFactor;
  v.Value(S::ScrollStep) = ScrollStep;
  return v;
}

void TPlotCWin::ApplyViewSettings(const ViewSettings& v) {
  using S = ViewSettings;
  HeldView = v;
  for (const ViewField& f : ViewFields()) f.set(*this, v[f.slot]);
  NewExampleOption = static_cast<std::int16_t>(v.NewExampleOption());
  View3().SetSightChecks(v[S::StepsPerUnit]);
  AnimationSpeed = v.Value(S::AnimationReal);
  ZoomFactor = v.Value(S::ZoomFactor);
  ScrollStep = v.Value(S::ScrollStep);
}
