#include "plot3d/TChild3Win.h"

#include "math/Random.h"
#include "plot3d/TPlotRWin.h"

TChild3Win::TChild3Win(TPlotRWin& parent, const std::string& title, const char* menu, const char* settings,
                       const char* help)
    : TPlotQWin(&parent, title), parent_(&parent) {
  // A caption and a sizing border, no close box: it hides, it does not close.
  SetStyle(Style::Tool);
  SetHidesOnClose(true);
  AssignMenu(menu);
  LoadAccelerators(menu);
  Settings().SetFileName(settings);
  Help().SetMain(help);
  SetTitle(title);
  // A plane picture: nothing in it is hidden behind a surface.
  View3().Set(View3D::Flag::OcclusionEnabled, false);
  Document().SetOpenLast(false);
  SetHasNotebook(false);
  Settings().SetReadsAtSetup(parent.Settings().ReadsAtSetup());  // off in "Valores predeterminados" mode
  Settings().SetWritesAtClose(parent.Settings().WritesAtClose());
  Document().SetVersion(parent.Document().Version());
  // Beside the parent's standard place, a little apart each time: the left
  // edge is drawn before the top.
  Placement().x = NextRandom() % kPlacementSpreadX + parent.HalfScreenW();
  Placement().y = CaptionMenuH() + NextRandom() % kPlacementSpreadY;
  Placement().width = Placement().height = HalfScreenW() * kSizeNumerator / kSizeDenominator;
}

TChild3Win::~TChild3Win() = default;

TPlotRWin* TChild3Win::Parent() const {
  TPlotRWin* p = parent_.Get();
  return p != nullptr && !p->IsDestroyed() ? p : nullptr;
}

ExmpRec* TChild3Win::ParentRecord(std::int16_t i) {
  FollowOwnerRecords();
  return IsValidIndex(i) ? &Example(i) : nullptr;
}

void TChild3Win::ClearDocument() {
  // The lower levels free the records the window holds: the parent's are
  // let go first and shown again afterwards.
  const bool shown = ShowsOwnerRecords();
  DropOwnerRecords();
  TPlotQWin::ClearDocument();
  if (TPlotRWin* p = Parent(); shown && p != nullptr) ShowRecordsOf(*p);
}

void TChild3Win::SetupWindow() {
  TPlotQWin::SetupWindow();
  // One text covers the few menus of the window: no topic of the 3D
  // window's menus is one of its own.
  Help().SetAll(Help().Main());
  ClearDocument();
  ApplyIniDefaults();
  ClampStartMouseMode();
  MoveWindow(Placement().x, Placement().y, Placement().width, Placement().height);
  SetupView();
  UpdateMenuChecks(true);
  if (TPlotRWin* p = Parent()) ShowRecordsOf(*p);
}

void TChild3Win::Destroy() {
  StoreIniDefaults();
  DropOwnerRecords();
  TPlotQWin::Destroy();
}

void TChild3Win::FitViewAround(LdPoint2 centre, LdPoint2 halfWidths) {
  UpdateClientSize();
  View().SetArea(TargetWidth(), TargetHeight());
  if (View().SetCentre(centre, halfWidths.x, 1.0L)) View().FitBox(centre, halfWidths);
  SetupView();
}
