// The view settings block and the window's fields: one table says which
// field each slot holds, read one way when storing and the other when
// restoring (the checks of the restored numbers are the block's own).
#include <type_traits>

#include "plot2d/TPlotCWin.h"

// Copies the window's display settings into a ViewSettings block and back. Each entry ties one
// slot to a getter and a setter, and ViewFields() holds the table of them. CollectViewSettings()
// runs all the getters and ApplyViewSettings() all the setters, so an integer setting added to the
// table is both stored and restored. Real numbers and a few settings that need special handling
// are moved by hand after the loop. The block last applied is kept in heldView_ and is the base
// for the next one collected.
struct TPlotCWin::ViewField {
  ViewSettings::Slot slot;
  std::int32_t (*get)(const TPlotCWin&);
  void (*set)(TPlotCWin&, std::int32_t);
};

namespace {

// A field of the window as a slot: numbers as they are, flags as 0 or 1.
template <class T>
std::int32_t AsSlot(T value) {
  // The branch is chosen at compile time from the field's type, so one template serves flags,
  // numbers and enumerations.
  if constexpr (std::is_same_v<T, bool>)
    return value ? 1 : 0;
  else
    return static_cast<std::int32_t>(value);
}

// The reverse of AsSlot. A flag takes any nonzero number as true, so a slot holding 5 is collected
// again as 1. Numbers are cast without a range check.
template <class T>
T FromSlot(std::int32_t value) {
  if constexpr (std::is_same_v<T, bool>)
    return value != 0;
  else
    return static_cast<T>(value);
}

}  // namespace

// The span refers to a static array, so it stays valid after the return. The lambdas are written
// inside a member function, which lets them reach the window's private fields.
std::span<const TPlotCWin::ViewField> TPlotCWin::ViewFields() {
  using S = ViewSettings;
// The setter's target type is deduced from the field itself, or in the second macro from what the
// getter returns, so a field can change its type without a change to its row. With an axis
// argument, the TickDigitsY row expands to Labels().SetDecimals(1, value).
#define KV_VIEW_FIELD(slot, field)                                                                          \
  ViewField {                                                                                               \
    slot, [](const TPlotCWin& w) { return AsSlot(w.field); },                                               \
        [](TPlotCWin& w, std::int32_t v) { w.field = FromSlot<std::remove_cvref_t<decltype(w.field)>>(v); } \
  }
// A setting behind the world window's accessors; the arguments after the
// setter (an axis) come before the value.
#define KV_VIEW_ACCESSOR(slot, get, set, ...)                                                  \
  ViewField {                                                                                  \
    slot, [](const TPlotCWin& w) { return AsSlot(w.get); }, [](TPlotCWin& w, std::int32_t v) { \
      w.set(__VA_ARGS__ __VA_OPT__(, ) FromSlot<std::remove_cvref_t<decltype(w.get)>>(v));     \
    }                                                                                          \
  }
  static const ViewField fields[] = {
      KV_VIEW_ACCESSOR(S::FreehandPen, Pens().FreehandWidth(), Pens().SetFreehandWidth),
      KV_VIEW_ACCESSOR(S::AxesPrintWidth, Axes().PrintWidth(), Axes().SetPrintWidth),
      KV_VIEW_ACCESSOR(S::MarkerStep, Markers().Step(), Markers().SetStep),
      KV_VIEW_ACCESSOR(S::TraceSteps, Trace().TracingDelay(), Trace().SetTracingDelay),
      KV_VIEW_ACCESSOR(S::Decimals, NumberFormat().Decimals(), NumberFormat().SetDecimals),
      KV_VIEW_ACCESSOR(S::MinusSignOn, Labels().MinusSignOn(), Labels().SetMinusSignOn),
      KV_VIEW_ACCESSOR(S::MinusChar, Labels().MinusChar(), Labels().SetMinusChar),
      KV_VIEW_FIELD(S::RiemannOverlay, Tools().Integration().riemannOptions),
      KV_VIEW_FIELD(S::IntersectionDegrees, intersectionDegrees_),
      KV_VIEW_ACCESSOR(S::AxisNames, Axes().NamesShown(), Axes().SetNamesShown),
      KV_VIEW_ACCESSOR(S::BlackGraph, SingleColor(), SetSingleColor),
      KV_VIEW_ACCESSOR(S::FieldWidth, NumberFormat().FieldWidth(), NumberFormat().SetFieldWidth),
      KV_VIEW_ACCESSOR(S::TickDigitsX, Labels().Decimals(0), Labels().SetDecimals, 0),
      KV_VIEW_ACCESSOR(S::TickDigitsY, Labels().Decimals(1), Labels().SetDecimals, 1),
      KV_VIEW_ACCESSOR(S::GridStyle, Grid().Style(), Grid().SetStyle),
      KV_VIEW_ACCESSOR(S::AxesPlacement, Labels().ScaleBits(), Labels().SetScaleBits),
      KV_VIEW_ACCESSOR(S::GridSubdivX, Labels().Every(0), Labels().SetEvery, 0),
      KV_VIEW_ACCESSOR(S::GridSubdivY, Labels().Every(1), Labels().SetEvery, 1),
      KV_VIEW_ACCESSOR(S::GridPenWidth, Grid().PenWidth(), Grid().SetPenWidth),
      KV_VIEW_ACCESSOR(S::GridPrintWidth, Grid().PrintWidth(), Grid().SetPrintWidth),
      KV_VIEW_ACCESSOR(S::AbruptAngleStop, Trace().AbruptAngleStop(), Trace().SetAbruptAngleStop),
      KV_VIEW_ACCESSOR(S::AxesPenWidth, Axes().PenWidth(), Axes().SetPenWidth),
      KV_VIEW_FIELD(S::PolynomialCoordinates, polynomialCoordinates_),
      KV_VIEW_ACCESSOR(S::PiChar, Labels().PiChar(), Labels().SetPiChar),
      KV_VIEW_ACCESSOR(S::SolidArrows, Axes().SolidArrows(), Axes().SetSolidArrows),
      KV_VIEW_ACCESSOR(S::MaxResolution, MaxResolution(), SetMaxResolution),
  };
#undef KV_VIEW_FIELD
#undef KV_VIEW_ACCESSOR
  return fields;
}

ViewSettings TPlotCWin::CollectViewSettings() {
  using S = ViewSettings;
  // Slots without a field here come back as they were read.
  ViewSettings v = heldView_;
  // Overwrites only the slots listed in the table.
  for (const ViewField& f : ViewFields()) v[f.slot] = f.get(*this);
  v[S::LinkedColours] = PackedLinkedColours();
  v[S::StepsPerUnit] = View3().SightChecks();
  v[S::LineStyleMark] = Pens().ExampleOption();
  // Reals go through Value(), since the integer slots would cut off their fractions.
  v.Value(S::AnimationReal) = Animation().Speed();
  v.Value(S::ZoomFactor) = Steps().ZoomFactor();
  v.Value(S::ScrollStep) = Steps().ScrollStep();
  return v;
}

void TPlotCWin::ApplyViewSettings(const ViewSettings& v) {
  using S = ViewSettings;
  // Held whole, so that slots this window has no field for survive until the next collection.
  heldView_ = v;
  for (const ViewField& f : ViewFields()) f.set(*this, v[f.slot]);
  // The option comes from NewExampleOption() and not straight from the LineStyleMark slot, which
  // is why it has no row in the table.
  Pens().SetExampleOption(static_cast<std::int16_t>(v.NewExampleOption()));
  View3().SetSightChecks(v[S::StepsPerUnit]);
  Animation().SetSpeed(v.Value(S::AnimationReal));
  Steps().SetZoomFactor(v.Value(S::ZoomFactor));
  Steps().SetScrollStep(v.Value(S::ScrollStep));
}
