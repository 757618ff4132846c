// The colour-table window of a plot window: a grid of the sixty colours of
// its table plus entry 0, and the current colour above it. A left click
// chooses the colour of the slot the window was opened on; a right click on
// the current colour opens the RGB editor for it. Every change goes to the
// owner's colour table at once and asks the owner to repaint.
//
// The window and its RGB editor are made once per owner, hidden, and only
// shown and hidden after that; the owner destroys them with itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "shell/TPreWin.h"

class TEditRGBDlg;

inline constexpr int kColorWindowNameLimit = 50;

class TColWin : public TPreWin {
  KV_DECLARE_COMMANDS(TColWin, TPreWin);

 public:
  // Grid geometry: the client is 8 cells across and 14 down; entries 1..60
  // fill columns 1..6 of rows 3..12, entry 0 sits above column 1, the
  // current colour spans columns 3..4 of row 1.
  static constexpr int kColumnsPerClient = 8;
  static constexpr int kRowsPerClient = 14;
  static constexpr int kGridColumns = 6;
  static constexpr int kBackgroundEntry = 19;
  static constexpr int kNoSelection = -1;

  // `owner` owns the window (it is the window's parent).
  explicit TColWin(TPreWin* owner, const std::string& title = "color");
  ~TColWin() override;

  // Shows the window on the colour index `slot` (owned by the opener, which
  // calls ForgetSelection before it goes away). The caption is string
  // `titleId`, or `name` when titleId < 0. `notifyCode` goes to the owner's
  // EvRepaint with every change.
  void Open(int titleId, std::int16_t* slot, int notifyCode, const std::string& name = {});
  // Takes a fresh copy of the owner's 61 colours and refreshes the editor.
  void CopyOwnerColors();
  // The opener of `slot` goes away: clicks no longer write through it.
  void ForgetSelection(const std::int16_t* slot);

  // The selected table index, or kNoSelection when the window has no slot.
  int SelectedIndex() const;
  // What a left click on entry `index` does.
  void SelectIndex(int index);
  // Stores red, green, blue (each 0..255) into the selected entry and hands
  // it to the owner; false (and message 17) when a value is out of range.
  bool ApplyRgb(int red, int green, int blue);

  // The entry under a client point for cells of cellW x cellH: 0..60, or
  // kNoSelection. On the current-colour band.
  static int EntryAt(int x, int y, int cellW, int cellH);
  static bool OnCurrentColor(int x, int y, int cellW, int cellH);

  void ColorChanged() override;
  void HideWindow() override;

  TPreWin* Owner() const { return owner_; }
  TEditRGBDlg* RgbDialog() const { return rgb_.get(); }
  int CellWidth() const { return cellW_; }
  int CellHeight() const { return cellH_; }
  int TitleId() const { return titleId_; }
  int NotifyCode() const { return notifyCode_; }

 protected:
  void SetupWindow() override;
  void Paint(platform::Dc& dc) override;
  void MouseDown(const platform::MouseEvent& event) override;

 private:
  void DrawGrid(platform::Dc& dc);
  void RefreshEditor();

  TPreWin* owner_;
  std::int16_t* selected_ = nullptr;
  int notifyCode_ = -1;
  int titleId_ = -1;
  std::string name_;
  int cellW_ = 0;
  int cellH_ = 0;
  std::unique_ptr<TEditRGBDlg> rgb_;
};
