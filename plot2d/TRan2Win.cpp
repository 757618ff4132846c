#include "plot2d/TRan2Win.h"

#include <utility>

#include "plot2d/TDom2Win.h"

namespace {
// Named apart from the 2D level's own kMenuName, which member functions would see first.
constexpr char kRangeMenu[] = "RAN2MENU";
constexpr char kRangeSettings[] = "ran2.ini";
constexpr MouseMode kRangeStartMode = MouseMode::Text;
constexpr long double kFirstDrawWidening = 1.02L;
}  // namespace

TRan2Win::TRan2Win(platform::Window* parent, const std::string& documentPath) : TMap2Win(parent, documentPath) {
  SetStyle(Style::Tool);  // a caption and a border, no close box
  AssignMenu(kRangeMenu);
  LoadAccelerators(kRangeMenu);
  Settings().SetFileName(kRangeSettings);
  MarkAsRangeWindow();
  Space().SetMappingOn(true);
}

TRan2Win::~TRan2Win() = default;

void TRan2Win::AttachDomain(TDom2Win* domain) {
  SetDomainWindow(domain);
  Interp().complexMode = domain != nullptr && domain->Interp().complexMode;
  Interp().BuildNameTables();
}

void TRan2Win::DetachDomain() {
  SetDomainWindow(nullptr);
  Space().SetMappingIndex(-1);
}

void TRan2Win::SwapWithDomain() {
  TDom2Win& d = *DomainWindow();
  Inventory().SwapWith(d.Inventory());
  std::swap(Interp().vars, d.Interp().vars);
  std::swap(Interp().overflow, d.Interp().overflow);
  std::swap(Interp().lowerBounds, d.Interp().lowerBounds);
  std::swap(Interp().upperBounds, d.Interp().upperBounds);
}

void TRan2Win::WithDomainRecords(const std::function<void()>& work) {
  if (DomainWindow() == nullptr || DomainWindow()->IsDestroyed()) {
    work();
    return;
  }
  // Nested calls share the one borrow.
  if (borrowDepth_++ == 0) {
    SwapWithDomain();
    Space().SetMappingIndex(DomainWindow()->Space().MappingIndex());
    if (Interp().complexMode != DomainWindow()->Interp().complexMode) {
      Interp().complexMode = DomainWindow()->Interp().complexMode;
      Interp().BuildNameTables();
    }
  }
  struct Giveback {
    TRan2Win& w;
    ~Giveback() {
      if (--w.borrowDepth_ == 0) w.SwapWithDomain();
    }
  } giveback{*this};
  work();
}

bool TRan2Win::CanClose() {
  if (DomainWindow() == nullptr || DomainWindow()->IsDestroyed()) return TMap2Win::CanClose();
  return DomainWindow()->CanCloseDocument();
}

std::uint16_t TRan2Win::DrawAll(platform::Dc& dc) {
  if (enlargeOnFirstDraw_) {
    enlargeOnFirstDraw_ = false;
    const LdPoint2 h = View().HalfWidth();
    View().SetBox(ViewBox{View().Centre(), {h.x * kFirstDrawWidening, h.y * kFirstDrawWidening}, true});
    SetupView();
  }
  std::uint16_t code = 0;
  WithDomainRecords([&] { code = TMap2Win::DrawAll(dc); });
  return code;
}

void TRan2Win::SetupWindow() {
  if (DomainWindow() != nullptr) Placement() = DomainWindow()->RangePlacement();
  TMap2Win::SetupWindow();
  if (DomainWindow() != nullptr) {
    Fonts()[1] = DomainWindow()->Fonts()[0];
    Fonts()[5] = DomainWindow()->Fonts()[3];
    // What the domain's settings file kept of this window.
    if (DomainWindow()->Settings().WasRead()) {
      const std::int32_t background = DomainWindow()->RangeIni().background;
      if (background >= 0 && background < kColorCount) ColorSlot()[0] = static_cast<std::int16_t>(background);
      for (int a = 0; a < 2; ++a) {
        if (!DomainWindow()->RangeLabel(a).empty()) Axes().SetName(a, DomainWindow()->RangeLabel(a));
      }
    }
  }
  SetupView();
  StoreMode(kRangeStartMode);
  UpdateMenuChecks(true);
  // Without a stored range view (a fresh document, or one older than the
  // view in the file) the view frames the image of the grid, a little wider
  // at the first drawing; a stored view is drawn as it was saved.
  const bool storedView =
      DomainWindow() != nullptr && DomainWindow()->Document().LoadedVersion() >= TDom2Win::kRangeViewVersion;
  enlargeOnFirstDraw_ = !storedView;
  if (DomainWindow() != nullptr) {
    SetRangeCaption();
    if (!storedView) ComputeImages();
  }
}

void TRan2Win::Destroy() {
  // Going first (with the launcher), it leaves its domain no pointer to it.
  if (DomainWindow() != nullptr && DomainWindow()->RangeWindow() == this) DomainWindow()->SetRangeWindow(nullptr);
  DetachDomain();
  TMap2Win::Destroy();
}
