// What the tool dialogs remember between uses: the ranges they offer, the
// integration tools' intervals, step counts and last sums, the planarity
// tolerance of plane checks, and where each kind's equation dialog stood.
//
// Plain settings; the dialog positions are looked up by kind, every kind
// having a place (KindIndex).
#pragma once

#include <array>
#include <cstdint>

#include "math/Geometry.h"
#include "math/Integration.h"
#include "shell/TDlg.h"

class ToolDefaults {
 public:
  static constexpr int kRangeCount = 7;
  static constexpr int kDialogPositionCount = 70;

  // Range k of the tool dialogs (from, to).
  LdPoint2& Range(int k) { return ranges_[static_cast<std::size_t>(k)]; }
  const LdPoint2& Range(int k) const { return ranges_[static_cast<std::size_t>(k)]; }
  IntegrationSettings& Integration() { return integration_; }
  const IntegrationSettings& Integration() const { return integration_; }
  // Remembered screen position of a kind's equation dialog, (-1, -1) none.
  DlgPosition& DialogPosition(std::uint16_t kind) { return positions_[static_cast<std::size_t>(KindIndex(kind))]; }
  // The place of a kind among the dialog positions: 25 per hundred from
  // kind 200 on (201 -> 1, 301 -> 26, 401 -> 51); anything outside 201..419
  // would index past the table and gets place 0.
  static int KindIndex(std::uint16_t kind) {
    const int hundreds = kind / 100;
    const int rest = kind % 100;
    if (hundreds < 2 || hundreds > 4 || rest < 1 || rest > 19) return 0;
    return (hundreds - 2) * 25 + rest;
  }

 private:
  std::array<LdPoint2, kRangeCount> ranges_{
      {{0, 5}, {0, 5}, {0, 5}, {0, 5}, {-5, 5}, {0, 1}, {0, 2.0L * 3.14159265358979323846264338327950288L}}};
  IntegrationSettings integration_;
  std::array<DlgPosition, kDialogPositionCount> positions_{};
};
