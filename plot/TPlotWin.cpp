/*
 * Implements the basic upkeep of a plot window: help topics, caption metrics, the limits of its
 * example inventory, and the borrowing of another window's records. ShowRecordsOf starts the
 * borrowing and FollowOwnerRecords has to run again after the owner's inventory changes; it ends
 * the borrowing itself once the owner is gone. Slope trajectories are passed on to a helper that
 * may be absent.
 */
#include "plot/TPlotWin.h"

#include <QImage>

#include "plot/ExmpKind.h"
#include "plot/SlopeTrajectories.h"

namespace {

constexpr std::uint16_t kMsgNoRoom = 4;        // "no hay espacio"
constexpr std::uint16_t kMsgInconsistent = 6;  // "datos inconsistentes"
constexpr long double kTimeRate = 0.01L;       // remembered rate of real-time animation

constexpr std::array<const char*, 8> kHelp3 = {"KV3FILEH", "KV3EQUAH", "KV3VIEWH", "KV3BTNSH",
                                               "KV3ONEH",  "KV3TWOH",  "KV3ANIMH", "KV3MISCH"};
constexpr std::array<const char*, 10> kHelp2 = {"KV2FILEH", "KV2EQUAH", "KV2VIEWH", "KV2BTNSH", "KV2ONEH",
                                                "KV2TWOH",  "KV2ANIMH", "KV2MISCH", "KV2LAGH",  "KV3MAPH"};

}  // namespace

TPlotWin::TPlotWin(platform::Window* parent, const std::string& title) : TFuncWin(parent, title) {
  // The general help; a kind with a text of its own names it in its
  // constructor.
  Help().SetMain("PROGHELP");
  // With no overlay slots named, slot 0 reports a background repaint and every other slot a
  // picture repaint.
  ColorSlotIdA() = ColourRepaintsOver({});
}

TPlotWin::~TPlotWin() = default;

void TPlotWin::SetupWindow() {
  TFuncWin::SetupWindow();
  // The character cell of the caption font sets the window's line height,
  // measured when first needed.
  ForgetCharSize();
  // The dimension must be settled before setup runs, since the topics are chosen only here.
  if (space_.Dimension() == 2) {
    for (std::size_t k = 0; k < kHelp2.size(); ++k) Help().SetTopic(k, kHelp2[k]);
  } else {
    for (std::size_t k = 0; k < kHelp3.size(); ++k) Help().SetTopic(k, kHelp3[k]);
  }
  // Only the imaginary part of slot 0 is written, so its real part keeps its value.
  Interp().vars[0].im = kTimeRate;
}

std::int32_t TPlotWin::CaptionLineHeight() {
  if (!painting_.LineHeight()) {
    // The tiny image merely supplies a device context to measure with; nothing is drawn on it. A
    // cell 15 pixels high gives a line height of 16.
    QImage probe(8, 8, platform::Bitmap::kFormat);
    platform::Dc dc(probe);
    dc.SelectFont(Fonts()[kCaptionFontSlot].font);
    painting_.SetLineHeight(dc.GetTextExtent("M").cy + 1);
  }
  return *painting_.LineHeight();
}

void TPlotWin::Destroy() {
  ClearEvalTextStore();
  TFuncWin::Destroy();
}

bool TPlotWin::HasRoom(bool report) {
  if (inventory_.HasRoom()) return true;
  if (report) MessageById(kMsgNoRoom);
  return false;
}

std::uint16_t TPlotWin::CheckInventorySize(std::int32_t size) const {
  // The examples in use are tested first: with last used index 4, size 4 gives 3 < 4 and is
  // refused, while size 5 passes this test.
  if (size - 1 < inventory_.LastUsed()) return kMsgInconsistent;
  if (size > kMaxInventorySize || size < 1) return kMsgNoRoom;
  return 0;
}

bool TPlotWin::ResizeInventory(std::int16_t lastIndex, bool keep) {
  // Widened before adding, so index 32767 becomes size 32768 instead of wrapping negative.
  if (CheckInventorySize(static_cast<std::int32_t>(lastIndex) + 1) != 0) return false;
  return inventory_.Resize(lastIndex, keep);
}

bool TPlotWin::IsExplicitWithFlag(std::int16_t i) const { return IsValidIndex(i) && exmp::IsPolynomial(Example(i)); }

std::uint16_t TPlotWin::DrawFromStart(platform::Dc& dc, std::int16_t i, DefRec& d, std::string* table, int width,
                                      int decimals) {
  return slopes_ != nullptr ? slopes_->DrawSlopeTrajectory(dc, i, d, table, width, decimals) : 0;
}

std::int16_t TPlotWin::CountExamplesOfKind(std::uint16_t kind) const {
  std::int16_t n = 0;
  for (int i = 0; i <= Inventory().LastUsed(); ++i)
    if (Example(i).kind == kind) ++n;
  return n;
}

void TPlotWin::ShowRecordsOf(TPlotWin& owner) {
  recordOwner_ = &owner;
  inventory_.ShowRecordsOf(owner.inventory_);
}

void TPlotWin::FollowOwnerRecords() {
  TPlotWin* owner = recordOwner_.Get();
  // The owner is checked before its inventory is read, because it can close before this window
  // does.
  if (owner == nullptr || owner->IsDestroyed()) {
    DropOwnerRecords();
    return;
  }
  inventory_.Follow(owner->inventory_);
}

void TPlotWin::DropOwnerRecords() {
  // Makes a repeated call, or one from a window showing its own records, do nothing.
  if (!ShowsOwnerRecords()) return;
  inventory_.StopShowing();
  recordOwner_ = {};
}

void TPlotWin::DropLastExample() { inventory_.DropLast(); }
