// What the tool dialogs remember between uses: the ranges they offer, the
// integration tools' intervals, step counts and last sums, the planarity
// tolerance of plane checks, and where each kind's equation dialog stood.
//
// Plain settings; the dialog positions are kept by kind code, every code
// having a place of its own.
#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "math/Geometry.h"
#include "math/Integration.h"
#include "shell/TDlg.h"

class ToolDefaults {
 public:
  static constexpr int kRangeCount = 7;

  // Range k of the tool dialogs (from, to).
  LdPoint2& Range(int k) { return ranges_[static_cast<std::size_t>(k)]; }
  const LdPoint2& Range(int k) const { return ranges_[static_cast<std::size_t>(k)]; }
  IntegrationSettings& Integration() { return integration_; }
  const IntegrationSettings& Integration() const { return integration_; }
  // Remembered screen position of a kind's equation dialog, (-1, -1) none;
  // the reference stays valid while the defaults live (a dialog keeps it).
  DlgPosition& DialogPosition(std::uint16_t kind) { return positions_[kind]; }

 private:
  std::array<LdPoint2, kRangeCount> ranges_{
      {{0, 5}, {0, 5}, {0, 5}, {0, 5}, {-5, 5}, {0, 1}, {0, 2.0L * 3.14159265358979323846264338327950288L}}};
  IntegrationSettings integration_;
  std::map<std::uint16_t, DlgPosition> positions_;
};
