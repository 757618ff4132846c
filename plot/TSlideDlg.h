// The slider dialog of a parameter: its value as text, a bar over its range
// (not for '@'), the range ends, and the buttons that play it. One dialog per
// parameter, plus a combined one that shows any letter; "cerrar" only hides
// it, so a later opening finds it as it was left.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "shell/TDlg.h"

class TPlot1Win;
class TSlideDlg;

// The scroll bar of a letter's dialog: position p means the value
// min + p (max - min) / SliderSteps.
class TParamBar {
 public:
  TParamBar(TPlot1Win& win, TSlideDlg& dialog, int index);

  // Moves the thumb (clamped to the bar). Unless silent or initialising the
  // parameter takes the thumb's value and the window re-plots; the value
  // field always shows the value and the document counts as changed.
  void SetPosition(int position);
  // The same without moving the parameter: the thumb follows its value.
  void ShowPosition(int position);
  // The user moved the thumb.
  void Moved();
  // The letter the bar moves (the combined dialog switches it).
  int Index() const { return index_; }
  void SetIndex(int index) { index_ = index; }
  // The dialog is set up: from now on the thumb moves the parameter.
  void EndInitialising() { initialising_ = false; }

 private:
  void PositionChanged();

  int index_;
  bool initialising_ = true;
  bool silent_ = false;
  TPlot1Win& win_;
  TSlideDlg& dialog_;
};

class TSlideDlg : public TDlg {
 public:
  static constexpr int kIdValue = 211;
  static constexpr int kIdSecond = 212;  // slide count, or the stop value of '@'
  static constexpr int kIdCheck = 271;   // "automostrar", or "parar a" for '@'
  static constexpr int kIdBar = 295;
  static constexpr int kIdLetters = 296;
  static constexpr int kIdDefI = 804;
  static constexpr int kIdDefD = 805;
  static constexpr int kIdAutoReverse = 738;
  static constexpr int kIdAutoCycle = 740;
  static constexpr int kCombinedIndex = 24;
  static constexpr std::int16_t kDefaultFrameCount = 23;

  TSlideDlg(TPlot1Win& win, std::string templateName, int index);
  ~TSlideDlg() override;

  // Puts the thumb where the parameter's value lies in its range.
  void SetRange();
  // Shows the parameter's current value (the parameter is not written).
  void SetParameter();
  // Enter: the typed value becomes the parameter's; the range widens to take it.
  void CmOk() override;
  void CmCancel() override { HideDialog(); }
  void CmSelectParameter();
  void CmDefI() { SetRangeEnd(false); }
  void CmDefD() { SetRangeEnd(true); }
  void CmAutoReverse() { Play(true); }
  void CmAutoCycle() { Play(false); }
  bool IsAutoShow() const;
  bool ReadFrameCount();
  void ReadStopValue();

  // The parameter shown: 0 '@', 1..23 a letter.
  std::int16_t SlotIndex() const { return slot_; }
  // Slides of a slide show, less one.
  std::int16_t FrameCount() const { return frameCount_; }
  TParamBar* Bar() const { return bar_.get(); }
  // The value field's text for a value.
  std::string FormatValue(long double value) const;
  // Brings the dialog up front when it is shown.
  void MakeActive();

 protected:
  void SetupWindow() override;
  void Command(int id) override;
  void Notify(int id, platform::ControlEvent event) override;

 private:
  void ShowValue();
  void SetTitle();
  // Thumb position of the parameter's value.
  int ThumbPosition() const;
  void SetRangeEnd(bool upper);
  void Play(bool backAndForth);

  TPlot1Win& win_;
  std::int16_t slot_;
  bool combined_;  // the dialog that shows any letter
  std::int16_t frameCount_ = kDefaultFrameCount;
  // '@' stops at a value ("parar a").
  bool stopAtValue_ = false;
  long double stopValue_ = 0.0L;
  std::unique_ptr<TParamBar> bar_;
};
