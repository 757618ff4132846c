// The behaviour table: the families' rows put together into one index by code.
#include "plot/kinds/KindBehaviour.h"

#include "math/NumberFormat.h"
#include "platform/Resources.h"
#include "plot/kinds/BehaviourRows.h"

namespace kind {
namespace {

const KindIndex<KindBehaviour>& TheIndex() {
  // Both statics are built on the first call, so the table needs no set-up at start-up, and the
  // index returned by reference outlives the call. A new family must be added to this list, or its
  // rows are not found.
  static const std::span<const KindBehaviour> families[] = {
      behaviour::Explicit2D(),    behaviour::Parametric2D(), behaviour::Ode2D(),         behaviour::Recursion2D(),
      behaviour::PointsLines2D(), behaviour::Surfaces3D(),   behaviour::SpaceCurves3D(),
  };
  static const KindIndex<KindBehaviour> index(families);
  return index;
}

}  // namespace

const KindBehaviour& BehaviourOf(std::uint16_t code) {
  static constexpr KindBehaviour kDefault{};
  // The default row is static because callers receive a reference. They can test its fields
  // without asking whether the code was found.
  const KindBehaviour* row = TheIndex().Find(code);
  return row != nullptr ? *row : kDefault;
}

std::string DescribeKind(const ExmpRec& r) {
  // A row's function takes precedence over the pattern below, so a function that covers only some
  // records must fall back to the pattern itself, as DescribeExplicit does. With neither, kind 300
  // would read "#300".
  if (const auto describe = BehaviourOf(r.kind).describe) return describe(r);
  const std::string_view pattern = KindRowOf(r.kind).describe;
  if (pattern.empty()) return "#" + std::to_string(r.kind);
  return FillKindText(pattern, r);
}

bool DescribesPolarForm(std::uint16_t code, std::string_view line) {
  const std::string_view opening = BehaviourOf(code).polarOpening;
  // Each string starts with the empty string, so without the first test a kind that has no polar
  // form would count as polar.
  return !opening.empty() && line.starts_with(opening);
}

namespace behaviour {

std::string Word(int id) { return platform::LoadString(id); }

std::string Number(long double v) { return FormatLd(v, 5, 3); }

std::string NumberPair(long double a, long double b, std::string_view open, std::string_view middle,
                       std::string_view close) {
  // The three texts go in unchanged, so the caller supplies any spaces.
  std::string text(open);
  text += FormatLd(a, 8, 6);
  text += middle;
  text += FormatLd(b, 8, 6);
  text += close;
  return text;
}

}  // namespace behaviour
}  // namespace kind
