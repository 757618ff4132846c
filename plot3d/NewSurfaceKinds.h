// The "&Ecua" commands of the 3D windows: for each command the kind of the
// new example, its parameter ranges, its default formula texts, what is set
// on the record before its equation dialog opens, and what follows the
// dialog's OK. The point commands go through the point dialog instead.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "math/ExmpRec.h"
#include "math/Geometry.h"

struct NewSurfaceKind {
  // What the command writes on the record before the dialog.
  enum class Setup { None, Cylindrical, Implicit, Tube, Field, Sequence, Plane };
  // What follows OK: the plain road, the box kept as first computed (301),
  // or the box dialog before (305) or after (310, 312) the first drawing.
  enum class Finish { Plain, KeepBox, BoxFirst, BoxAfter };

  int command;
  std::uint16_t kind;
  LdPoint2 first;   // the first parameter's range
  LdPoint2 second;  // the second's (the record's default where it has none)
  std::array<const char*, ExmpTextCount> texts;
  Setup setup;
  Finish finish;
  std::int16_t pointMode;  // 0..2 for the point commands, -1 for the others
};

// The commands of the table, in menu order.
std::span<const NewSurfaceKind> NewSurfaceKinds();
// The entry of a command; null for another id.
const NewSurfaceKind* FindNewSurfaceKind(int command);
// Writes what entry k sets before the dialog; `colour` is the colour the
// window gives its next example.
void PrepareNewSurface(const NewSurfaceKind& k, ExmpRec& r, std::int16_t colour);
