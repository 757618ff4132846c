// Which controls of its "EQUA<kind>" template the equation dialog reads and
// writes for each kind: edits 200 + n, check boxes 270 + n, radio buttons
// 250 + n and labels 280 + n.
#pragma once

#include <cstdint>
#include <span>
#include <string>

struct EquationControls {
  std::uint16_t kind = 0;
  std::span<const std::uint16_t> edits;
  std::span<const std::uint16_t> checks;
  std::span<const std::uint16_t> radios;
  std::span<const std::uint16_t> statics;

  bool Has(int id) const;
};

// The controls of `kind` (213: the polynomial form of 201); an empty set for
// a kind without a dialog.
const EquationControls& ControlsOfKind(std::uint16_t kind);
// The template name of the dialog of `kind` ("EQUA309" for 209).
std::string EquationTemplate(std::uint16_t kind);
