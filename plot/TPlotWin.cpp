#include "plot/TPlotWin.h"

#include <QImage>

#include <algorithm>
#include <new>

#include "plot/ExmpKind.h"

namespace {

constexpr std::uint16_t kMsgNoRoom = 4;        // "no hay espacio"
constexpr std::uint16_t kMsgInconsistent = 6;  // "datos inconsistentes"
constexpr long double kTimeRate = 0.01L;       // remembered rate of real-time animation
constexpr int kCaptionFontSlot = 2;

constexpr std::array<const char*, 8> kHelp3 = {"KV3FILEH", "KV3EQUAH", "KV3VIEWH", "KV3BTNSH",
                                               "KV3ONEH",  "KV3TWOH",  "KV3ANIMH", "KV3MISCH"};
constexpr std::array<const char*, 10> kHelp2 = {"KV2FILEH", "KV2EQUAH", "KV2VIEWH", "KV2BTNSH", "KV2ONEH",
                                                "KV2TWOH",  "KV2ANIMH", "KV2MISCH", "KV2LAGH",  "KV3MAPH"};

}  // namespace

TPlotWin::TPlotWin(platform::Window* parent, const std::string& title) : TFuncWin(parent, title) {
  const auto capacity = static_cast<std::size_t>(kInitialLastSlot) + 1;
  Examples.resize(capacity);
  Names.assign(capacity, std::string{});
  ItemFlags.assign(capacity, 0);
  RayTrees.resize(capacity);
}

TPlotWin::~TPlotWin() {
  if (!OwnsInventory) return;
  for (int i = 0; i <= LastUsed; ++i) Example(i).Free();
}

void TPlotWin::SetupWindow() {
  TFuncWin::SetupWindow();
  // The character cell of the caption font sets the window's line height.
  MeasureCharSize();
  HelpName = "PROGHELP";
  if (Dimension == 2) {
    for (std::size_t k = 0; k < kHelp2.size(); ++k) HelpNames[k] = kHelp2[k];
  } else {
    for (std::size_t k = 0; k < kHelp3.size(); ++k) HelpNames[k] = kHelp3[k];
  }
  vars[0].im = kTimeRate;
}

void TPlotWin::MeasureCharSize() {
  QImage probe(8, 8, platform::Bitmap::kFormat);
  platform::Dc dc(probe);
  dc.SelectFont(Fonts[kCaptionFontSlot].font);
  LineHeight = dc.GetTextExtent("M").cy + 1;
}

void TPlotWin::Destroy() {
  ClearEvalTextStore();
  TFuncWin::Destroy();
}

bool TPlotWin::HasRoom(bool report) {
  if (LastUsed < LastSlot) return true;
  if (report) MessageById(kMsgNoRoom);
  return false;
}

std::uint16_t TPlotWin::CheckInventorySize(std::int32_t size) const {
  if (size - 1 < LastUsed) return kMsgInconsistent;
  if (size > kMaxInventorySize || size < 1) return kMsgNoRoom;
  return 0;
}

bool TPlotWin::ResizeInventory(std::int16_t lastIndex, bool keep) {
  if (CheckInventorySize(static_cast<std::int32_t>(lastIndex) + 1) != 0) return false;
  const auto capacity = static_cast<std::size_t>(lastIndex) + 1;
  std::vector<ExmpRec> records;
  std::vector<std::string> names;
  std::vector<std::uint8_t> flags;
  std::vector<ExprPtr> rays;
  try {
    records.resize(capacity);
    names.assign(capacity, std::string{});
    flags.assign(capacity, 0);
    rays.resize(capacity);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (keep) {
    for (int i = 0; i <= LastUsed; ++i) {
      const auto k = static_cast<std::size_t>(i);
      records[k] = std::move(Examples[k]);
      names[k] = std::move(Names[k]);
      flags[k] = ItemFlags[k];
    }
  } else {
    for (int i = 0; i <= LastUsed; ++i) Example(i).Free();
    LastUsed = -1;
  }
  Examples = std::move(records);
  Names = std::move(names);
  ItemFlags = std::move(flags);
  RayTrees = std::move(rays);
  LastSlot = lastIndex;
  return true;
}

bool TPlotWin::IsExplicitWithFlag(std::int16_t i) const { return IsValidIndex(i) && exmp::IsPolynomial(Example(i)); }

std::int16_t TPlotWin::CountExamplesOfKind(std::uint16_t kind) const {
  std::int16_t n = 0;
  for (int i = 0; i <= LastUsed; ++i)
    if (Example(i).kind == kind) ++n;
  return n;
}

void TPlotWin::ShowRecordsOf(TPlotWin& owner) {
  recordOwner_ = &owner;
  records_ = &owner.Examples;
  OwnsInventory = false;
  FollowOwnerRecords();
}

void TPlotWin::FollowOwnerRecords() {
  TPlotWin* owner = recordOwner_.Get();
  if (owner == nullptr || owner->IsDestroyed()) {
    DropOwnerRecords();
    return;
  }
  LastUsed = owner->LastUsed;
  // The per-record tables of this window are indexed like the records.
  const std::size_t capacity = owner->Examples.size();
  if (Names.size() < capacity) Names.resize(capacity);
  if (ItemFlags.size() < capacity) ItemFlags.resize(capacity, 0);
  if (RayTrees.size() < capacity) RayTrees.resize(capacity);
}

void TPlotWin::DropOwnerRecords() {
  if (!ShowsOwnerRecords()) return;
  records_ = &Examples;
  recordOwner_ = {};
  LastUsed = -1;
}

void TPlotWin::DropLastExample() {
  if (LastUsed < 0) return;
  const auto k = static_cast<std::size_t>(LastUsed);
  Examples[k].Free();
  Examples[k] = ExmpRec{};
  Names[k].clear();
  ItemFlags[k] = 0;
  RayTrees[k].reset();
  --LastUsed;
}

int TPlotWin::KindIndex(std::uint16_t kind) {
  // 25 places per hundred from kind 200 on: 201 -> 1, 301 -> 26, 401 -> 51.
  // Anything outside 201..419 would index past the table and gets place 0.
  const int hundreds = kind / 100;
  const int rest = kind % 100;
  if (hundreds < 2 || hundreds > 4 || rest < 1 || rest > 19) return 0;
  return (hundreds - 2) * 25 + rest;
}
