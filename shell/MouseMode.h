// What a click in the picture does: the mouse mode of a plot window, chosen
// in its "ratón" menu. A mode's code is its menu command, and it is the
// number documents and settings files store.
//
// Invariants:
//   every MouseMode value is one of the codes below; a stored number is
//   turned into a mode only through MouseModeFromCode, which refuses any
//   other number (the caller keeps its current mode);
//   the codes of the menu run from kCmMouseModeFirst to kCmMouseModeLast.
#pragma once

#include <cstdint>
#include <optional>

enum class MouseMode : std::uint16_t {
  None = 0,              // a window that was never given one
  Nothing = 120,         // "Nada": clicks do nothing
  Zoom = 121,            // BI rubber band, BD zoom at the point
  Trajectories = 122,    // a click starts a trajectory
  Text = 123,            // BI drags a note, BD edits it
  Paste = 124,           // BI drags a picture, BD edits it
  Coordinates = 125,     // BI coordinate label, BD recentre
  PolynomialEdit = 126,  // curves: the points of the polynomial being edited
  Freehand = 127,        // BI draw, BD or double click erase
  Cursor = 128,          // mapping and level windows: the cursor readout
  EvaluatedText = 129,   // BI drags an evaluated text, BD edits it
};

inline constexpr int kCmMouseModeFirst = 120;
inline constexpr int kCmMouseModeLast = 129;

// The number stored for `mode` (and its menu command).
constexpr std::uint16_t MouseModeCode(MouseMode mode) { return static_cast<std::uint16_t>(mode); }
constexpr int MouseModeCommand(MouseMode mode) { return MouseModeCode(mode); }

// The mode a stored number names; none for a number that names no mode.
constexpr std::optional<MouseMode> MouseModeFromCode(std::uint16_t code) {
  if (code == 0 || (code >= kCmMouseModeFirst && code <= kCmMouseModeLast)) return static_cast<MouseMode>(code);
  return std::nullopt;
}
