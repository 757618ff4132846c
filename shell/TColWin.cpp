/*
 * Shows a plot window's colours as a clickable grid and hands changes back to that owner. The
 * window works on its own copy of the colours, taken afresh on Open, and on a pointer to the
 * opener's colour index, through which a left click writes. A new index or a new RGB value marks
 * the backing bitmap stale, so the next Paint redraws the grid, and the owner is asked to repaint
 * with the code given to Open. Clicks are resolved with the cell size left by the last drawing, so
 * they hit nothing before the first one.
 */
#include "shell/TColWin.h"

#include <algorithm>

#include "platform/Resources.h"
#include "shell/TEditRGBDlg.h"

using platform::Dc;

namespace {

constexpr const char* kMenu = "COLWMENU";
constexpr const char* kDefaultTitle = "color";
constexpr int kMarginBelowMenu = 40;
constexpr int kHeightNumerator = 72;
constexpr int kHeightDenominator = 108;
constexpr int kWidthDivisor = 3;
constexpr int kGridFirstRow = 2;  // rows above the grid: the current colour, entry 0
constexpr int kGridRows = 10;
constexpr int kLastEntryRow = kGridRows;
constexpr int kCurrentFirstColumn = 3;
constexpr int kCurrentLastColumn = 5;
constexpr int kBandFirstColumn = 1;  // a right click on columns 1..5 of the band counts
constexpr int kBandLastColumn = 5;
constexpr int kCodeOutOfRange = 17;
constexpr int kMaxComponent = 255;

// Entries 0 and 1 (black and white) are not edited.
bool Editable(int index) { return index > 1 && index <= kLastValidColor; }

}  // namespace

KV_DEFINE_COMMANDS(TColWin) = {};

TColWin::TColWin(TPreWin* owner, const std::string& title)
    : TPreWin(owner, title.empty() ? kDefaultTitle : title), owner_(owner) {
  ColorSlot()[0] = kBackgroundEntry;
  // On a screen 1920 wide s is 960, and the values computed from it are 480, 320 and 72 * 960 /
  // 108 = 640. The product must come before the division, since 72 / 108 is 0 in integers.
  const int s = ScreenW() / 2;
  Placement() = WinPlacementRec{s / 2, CaptionMenuH() + kMarginBelowMenu, s / kWidthDivisor,
                              kHeightNumerator * s / kHeightDenominator, 0};
  AssignMenu(kMenu);
  // Made once by its owner and shown again: the close box hides it.
  SetHidesOnClose(true);
}

TColWin::~TColWin() = default;

void TColWin::SetupWindow() {
  TPreWin::SetupWindow();
  MoveWindow(Placement().x, Placement().y, Placement().width, Placement().height);
  SetHidden(true);
  rgb_ = std::make_unique<TEditRGBDlg>(this);
  // Made now, shown when asked for: nothing flashes as the window starts.
  rgb_->CreateHidden();
  CopyOwnerColors();
}

void TColWin::Open(int titleId, std::int16_t* slot, int notifyCode, const std::string& name) {
  notifyCode_ = notifyCode;
  selected_ = slot;
  CopyOwnerColors();
  titleId_ = titleId;
  name_ = name.substr(0, kColorWindowNameLimit);
  Show();
  SetHidden(false);
  // The bitmap may still show the colours and selection of an earlier opening, so it has to be
  // drawn again.
  SetBitmapHoldsPicture(0, false);
  Invalidate();
}

void TColWin::CopyOwnerColors() {
  if (owner_ != nullptr) Colors().SetAll(owner_->Colors().All());
  RefreshEditor();
}

void TColWin::ForgetSelection(const std::int16_t* slot) {
  // Compares addresses, so an opener that goes away after the window was opened on another slot
  // does not cut off the newer one.
  if (selected_ == slot) selected_ = nullptr;
}

// Gives what the slot holds without a range check, so the result can lie outside the table.
int TColWin::SelectedIndex() const { return selected_ != nullptr ? *selected_ : kNoSelection; }

void TColWin::RefreshEditor() {
  if (rgb_) rgb_->ShowValues();
}

void TColWin::SelectIndex(int index) {
  if (selected_ == nullptr || index < 0 || index > kLastValidColor) return;
  *selected_ = static_cast<std::int16_t>(index);
  SetBitmapHoldsPicture(0, false);
  Invalidate(false);
  // The slot is already written at this point, so the owner repaints with the new index.
  if (owner_ != nullptr) owner_->EvRepaint(notifyCode_);
  if (!rgb_) return;
  // An editor left open is hidden when the choice falls on entry 0 or 1, which ApplyRgb would
  // refuse.
  if (Editable(index))
    rgb_->ShowValues();
  else
    rgb_->HideDialog();
}

bool TColWin::ApplyRgb(int red, int green, int blue) {
  // All three values are checked before anything is stored, so one bad value leaves the entry as
  // it was.
  for (int v : {red, green, blue}) {
    if (v < 0 || v > kMaxComponent) {
      MessageById(kCodeOutOfRange);
      return false;
    }
  }
  const int index = SelectedIndex();
  // This false comes without a message: there is no slot (index -1), or the entry is not editable.
  if (!Editable(index)) return false;
  Colors().SetEntry(index, platform::Rgb(red, green, blue));
  ColorChanged();
  SetBitmapHoldsPicture(0, false);
  Invalidate(false);
  return true;
}

// Copies just the selected entry from this window's table to the owner's, so the new colour must
// be stored here before the call.
void TColWin::ColorChanged() {
  const int index = SelectedIndex();
  if (owner_ == nullptr || index < 0 || index >= kColorCount) return;
  owner_->Colors().SetEntry(index, Colors().Entry(index));
  owner_->EvRepaint(notifyCode_);
}

void TColWin::HideWindow() {
  if (rgb_) rgb_->HideDialog();
  TPreWin::HideWindow();
}

int TColWin::EntryAt(int x, int y, int cellW, int cellH) {
  // A client too small for cells has nothing to click.
  if (cellW <= 0 || cellH <= 0 || x < 0 || y < 0) return kNoSelection;
  const int c = x / cellW;
  // With cells of 20 x 10 the point (50, 45) gives c = 2 and r = 4 - 2 = 2, hence entry (2 - 1) *
  // 6 + 2 = 8. Row 0 holds entry 0 alone, in column 1.
  const int r = y / cellH - kGridFirstRow;
  if (c < 1 || c > kGridColumns || r < 0 || r > kLastEntryRow) return kNoSelection;
  if (r >= 1) return (r - 1) * kGridColumns + c;
  return c == 1 ? 0 : kNoSelection;
}

bool TColWin::OnCurrentColor(int x, int y, int cellW, int cellH) {
  if (cellW <= 0 || cellH <= 0 || x < 0 || y < 0) return false;
  const int c = x / cellW;
  const int r = y / cellH - kGridFirstRow;
  // Row -1 is the client row just above entry 0. With cells of 20 x 10, x from 20 to 119 and y
  // from 10 to 19 count, which is wider than the painted band.
  return c >= kBandFirstColumn && c <= kBandLastColumn && r == -1;
}

void TColWin::MouseDown(const platform::MouseEvent& event) {
  if (event.button == platform::MouseButton::Left) {
    const int index = EntryAt(event.x, event.y, cellW_, cellH_);
    if (index != kNoSelection) SelectIndex(index);
  } else if (event.button == platform::MouseButton::Right) {
    if (!OnCurrentColor(event.x, event.y, cellW_, cellH_) || !Editable(SelectedIndex()) || !rgb_) return;
    rgb_->Show();
    rgb_->ShowValues();
  }
}

void TColWin::Paint(Dc& dc) {
  if (ClientSizeChanged() || BackingBitmap(0) == nullptr) CreateBackingBitmaps(0);
  // When nothing has changed since the last drawing, a repaint is only the copy below.
  if (!BitmapHoldsPicture(0)) {
    Dc memory(*BackingBitmap(0));
    DrawGrid(memory);
    SetBitmapHoldsPicture(0, true);
  }
  CopyBitmapToDC(0, dc);
  std::string caption = titleId_ >= 0 ? platform::LoadString(titleId_) : name_;
  // A slot without a name of its own still gets a caption.
  if (caption.empty()) caption = kDefaultTitle;
  SetTitle(caption);
}

void TColWin::DrawGrid(Dc& dc) {
  PaintBackground(dc);
  // Integer division leaves a remainder unused: a width of 330 gives cells of 41 and 2 spare
  // pixels. The sizes are kept so that clicks match what was painted.
  const int w = TargetWidth() / kColumnsPerClient;
  const int h = TargetHeight() / kRowsPerClient;
  cellW_ = w;
  cellH_ = h;
  for (int k = kFirstValidColor; k <= kLastValidColor; ++k) {
    // The reverse of EntryAt: k = 8 gives c = 2 and r = 2, painted in client row 4.
    const int c = (k - 1) % kGridColumns + 1;
    const int r = (k - 1) / kGridColumns + 1;
    FillColorRect(dc, c * w, (r + kGridFirstRow) * h, (c + 1) * w + 1, (r + kGridFirstRow + 1) * h + 1, k, false);
  }
  FillColorRect(dc, w, kGridFirstRow * h, 2 * w + 1, (kGridFirstRow + 1) * h + 1, 0, false);
  // Without a slot the index is -1, and the band shows entry 0 instead.
  FillColorRect(dc, kCurrentFirstColumn * w, h, kCurrentLastColumn * w, kGridFirstRow * h, std::max(SelectedIndex(), 0),
                true);
}
