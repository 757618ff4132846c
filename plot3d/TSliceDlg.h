// "SLICER" ("secciones"): over a surface of the 3D window, the two
// parameter curves through one point of its parameter domain. Two scroll
// bars (or their edits) move the two values; "auto rev" and "auto cicl"
// animate one of them until 'S'; "tangente" adds the tangent plane at the
// point as a new record. The window draws the curves over its picture.
#pragma once

#include <cstdint>

#include "math/Geometry.h"
#include "tools/TComboDlg.h"

class TPlotRWin;

class TSliceDlg : public TComboDlg {
 public:
  static constexpr int kXEdit = 211;
  static constexpr int kYEdit = 212;
  static constexpr int kXBar = 293;
  static constexpr int kYBar = 294;
  static constexpr int kCmReverseX = 738;
  static constexpr int kCmCycleX = 740;
  static constexpr int kCmReverseY = 838;
  static constexpr int kCmCycleY = 840;
  static constexpr int kCmTangent = 767;
  static constexpr int kStaticRadio = 251;
  static constexpr int kAnimatedRadio = 252;
  static constexpr int kFirstLetterCombo = 296;
  static constexpr int kSecondLetterCombo = 297;
  // The letters a tangent plane may follow: "a" to "w" without "r", "t", "u".
  static constexpr char kLetters[] = "abcdefghijklmnopqsvw";

  explicit TSliceDlg(TPlotRWin& window);

  // The values from the edits, each held in its domain, the scroll bars
  // moved to them; false (nothing changed) when one does not evaluate.
  bool ComputeSlice();
  // The domain and both values from the scroll positions, shown.
  void Apply();
  // The scroll bars' range and page from the window's slider units, then
  // the values from the edits.
  void SetScrollRanges();
  // The tangent plane at the current point as a new record.
  void CmTangent();
  // The list again, and "tangente" enabled while the inventory has room.
  void RefillCombo() override;
  // Animates the first (x) or second value until 'S'.
  void Animate(bool first, bool reverse);

  LdPoint2 Minimum() const { return min_; }
  LdPoint2 Maximum() const { return max_; }
  // The first and second parameter's current values.
  LdPoint2 Value() const { return value_; }

 protected:
  void SetupControls() override;
  void SelectionChanged() override { Apply(); }
  void Command(int id) override;
  void Notify(int id, platform::ControlEvent event) override;
  void CmOk() override;

 private:
  void ShowSliceValues();
  void RepaintOverlay();
  void EnableTangent();
  // The parameter number (1..23) of the letter chosen in a combo.
  int LetterOf(int combo) const;

  TPlotRWin& owner_;
  LdPoint2 min_{};
  LdPoint2 max_{};
  LdPoint2 value_{};
  bool busy_ = false;
};
