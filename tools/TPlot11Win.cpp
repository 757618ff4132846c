/*
 * Runs the document-level tools of a plot window: it opens, reuses and closes the tool dialogs,
 * and keeps the linked time windows in step with the picture. Commands open a dialog through
 * OpenToolSlot, which creates it on first use and afterwards shows the same one again. Trace steps
 * are passed on to the visible time windows as they are drawn. Which dialogs stay open after a
 * change depends on the kinds of record in the inventory. The set of shown dialogs also counts
 * towards whether the document has changed.
 */
#include "tools/TPlot11Win.h"

#include "platform/Resources.h"
#include "plot/ExmpKind.h"
#include "plot/IvpDialogs.h"
#include "plot/TFnListDlg.h"
#include "shell/TDataWin.h"
#include "tools/TCombineDlg.h"
#include "tools/TIntervalDlgs.h"
#include "tools/TTimeWin.h"

namespace {

constexpr int kStrUntitled = 29;  // "sinnombre"
constexpr std::size_t kUntitledLength = 24;
constexpr std::uint16_t kMsgEditing = 111;  // "se está editando"

constexpr std::size_t SlotIndex(ToolDialogSlot slot) { return static_cast<std::size_t>(slot); }

}  // namespace

// An entry without a third member has no enabling condition of its own in this table.
KV_DEFINE_COMMANDS(TPlot11Win) = {
    {kCmPointList, &TPlot11Win::CmPointList, &TPlot11Win::CeCurveTools},
    {kCmManyPoints, &TPlot11Win::CmManyPoints},
    {kCmArcLength, &TPlot11Win::CmArcLength, &TPlot11Win::CeCurveTools},
    {kCmCombination, &TPlot11Win::CmCombination, &TPlot11Win::CeCombination},
    {kCmIvp10, &TPlot11Win::CmIvp10},
    {kCmIvp11, &TPlot11Win::CmIvp11},
    {kCmIvp12, &TPlot11Win::CmIvp12},
    {kCmLineIntegral, &TPlot11Win::CmLineIntegral, &TPlot11Win::CeLineIntegral},
    {kCmDistance, &TPlot11Win::CmDistance, &TPlot11Win::CeDistance},
    {kCmExamine, &TPlot11Win::CmExamine, &TPlot11Win::CeHasExamples},
    {kCmPenWidth, &TPlot11Win::CmFreehandPenWidth},
    {platform::CommandRange{kCmTimeWindowFirst, kCmTimeWindowLast}, &TPlot11Win::CmTimeWindow},
};

TPlot11Win::TPlot11Win(platform::Window* parent, const std::string& title) : TPlot1Win(parent, title) {
  Document().SetVersion(kSupportedVersion);
  // What the reader makes of blank blocks; saving writes the window's own
  // fields over them.
  plotdoc::PlotDocument blank;
  ClampBlocks(blank);
  SetCarriedSettings(blank.settings);
  SetCarriedFlags(blank.flags);
  SetCarriedNumbers(blank.numbers);
  SetLinkedTraceListener(this);
}

TPlot11Win::~TPlot11Win() {
  // The data window reads this window until it goes: it goes first.
  delete dataWin_.Get();
  // The base class outlives this destructor body, so the pointer to this object is withdrawn
  // before the derived part is gone.
  SetLinkedTraceListener(nullptr);
}

void TPlot11Win::SetupWindow() { TPlot1Win::SetupWindow(); }

void TPlot11Win::Destroy() {
  // Dialogs and time windows refer to this window, so they go before the base class destroys it.
  // Clearing each reference leaves TimeWindow() with nothing stale to return.
  CloseToolDialogs(true);
  for (platform::WindowRef<TPlot1Win>& w : timeWindows_) {
    if (w) w->DestroyWindow();
    w = {};
  }
  TPlot1Win::Destroy();
}

// ------------------------------------------------------------ the document

void TPlot11Win::ClearDocument() {
  // A new document takes the window's plot area, and has no file whose
  // dialogs it could differ from.
  DocFrame().ClearArea();
  dialogsInFile_.reset();
  // The inventory must be empty before CloseToolDialogs(false) below, which decides by its records
  // which dialogs to keep.
  Inventory().Clear();
  Space().SetMappingIndex(-1);
  // One entry for each of the three initial-value slots; -1 means no record.
  SetCurrentIvpRecord({-1, -1, -1});
  FreeNotes();
  ClearEquationCaptions();
  FreePictures();
  Interp().ClearUserFunctions();
  Regions().Shades().clear();
  ClearFreehandPaths();
  BitmapFileName.clear();
  RecomputeUsedSymbols();
  CloseToolDialogs(false);
  RefreshTable();
  RefreshDataWindow();
}

void TPlot11Win::NewFile() {
  // Asked before anything is cleared, so that an equation being edited is not lost with its
  // document.
  if (!CheckNotEditing()) return;
  ClearDocument();
  std::string name = platform::LoadString(kStrUntitled);
  // The cut comes before the extension is added, so ".kv2" or ".kv3" survives: the name has at
  // most 28 characters.
  if (name.size() > kUntitledLength) name.resize(kUntitledLength);
  Document().SetFileName(name + (Is3D() ? ".kv3" : ".kv2"));
  Document().SetNamed(false);
  Document().SetModified(false);
  UpdateMenuChecks(true);
  Repaint(1);
  SetCaption(false);
  if (InventoryDialog() != nullptr) InventoryDialog()->HideDialog();
}

// ------------------------------------------------------------ dialogs

bool TPlot11Win::CheckNotEditing() {
  if (!EditingEquation()) return true;
  MessageById(kMsgEditing);
  return false;
}

std::unique_ptr<TDlg> TPlot11Win::MakeToolDialog(ToolDialogSlot slot, const KindList& kinds) {
  // The arc length is the same dialog in every plot window.
  if (slot == ToolDialogSlot::ArcLength)
    return std::make_unique<TArcLenDlg>(*this, "ARCLEN", &ArcLengthPosition, kinds);
  if (slot == ToolDialogSlot::Combination)
    return std::make_unique<TCombineDlg>(*this, "COMBOS", &CombinationPosition, kinds);
  // Remaining slots are left to the window kind. A null result is accepted by ShowOwnedDialog,
  // which then opens nothing.
  return MakePointToolDialog(slot, kinds);
}

// The maker runs only while no dialog is held, so the kinds given on a later call do not change an
// existing dialog.
TDlg* TPlot11Win::ShowOwnedDialog(std::unique_ptr<TDlg>& dialog, const std::function<std::unique_ptr<TDlg>()>& make) {
  if (dialog == nullptr) {
    std::unique_ptr<TDlg> made = make();
    // Ownership passes to the slot after Create succeeds; a failure leaves the slot empty and the
    // next call tries again.
    if (made == nullptr || !made->Create()) return nullptr;
    dialog = std::move(made);
  }
  dialog->Show();
  dialog->BringToFront();
  return dialog.get();
}

void TPlot11Win::CloseOwnedDialog(std::unique_ptr<TDlg>& dialog) {
  if (dialog == nullptr) return;
  // The equation lock is released while the dialog still exists, then its window is destroyed, and
  // the object is deleted last.
  ReleaseEquationLockOf(dialog.get());
  if (dialog->IsCreated()) dialog->DestroyWindow();
  dialog.reset();
}

TDlg* TPlot11Win::OpenToolSlot(ToolDialogSlot slot, const KindList& kinds) {
  return ShowOwnedDialog(toolDialogs_[SlotIndex(slot)], [&] { return MakeToolDialog(slot, kinds); });
}

void TPlot11Win::CloseToolDialog(ToolDialogSlot slot) { CloseOwnedDialog(toolDialogs_[SlotIndex(slot)]); }

namespace {

// The kinds a 3D window combines, or a plane or mapping window.
bool CombinedIn(const kind::KindRow& r, bool space) {
  // Outside a 3D window this accepts every domain but Space, not just Plane.
  return kind::Answers(r, kind::tool::Combined) && (r.domain == kind::Domain::Space) == space;
}

// Of those, the ones traced from a start record (fields and sequences).
bool CombinedFromStarts(const kind::KindRow& r, bool space) {
  return CombinedIn(r, space) && r.startTrace != kind::StartTrace::None;
}

// Domain::None works as a wildcard here: the slot alone decides, whichever domain the row has.
bool IvpKindIn(const kind::KindRow& r, int slot, kind::Domain domain) {
  return r.ivpSlot == slot && (domain == kind::Domain::None || r.domain == domain);
}

}  // namespace

KindList TPlot11Win::CombinationKinds() const {
  const bool space = Is3D();
  return TComboDlg::ListOf(kind::KindsWhere([space](const kind::KindRow& r) { return CombinedIn(r, space); }));
}

KindList TPlot11Win::IvpKinds(int slot) const {
  const kind::Domain domain = Is3D() ? kind::Domain::Space : kind::Domain::Plane;
  return TComboDlg::ListOf(kind::KindsWhere([&](const kind::KindRow& r) { return IvpKindIn(r, slot, domain); }));
}

std::int16_t TPlot11Win::FirstIvpItem(int slot) const {
  const kind::Domain domain = Is3D() ? kind::Domain::Space : kind::Domain::Plane;
  return FirstItemWhere([&](const kind::KindRow& r) { return IvpKindIn(r, slot, domain); });
}

// With force, everything listed here is closed. Without it, a dialog goes when the inventory no
// longer holds the records it needs.
void TPlot11Win::CloseToolDialogs(bool force) {
  auto closeUnless = [&](ToolDialogSlot slot, bool keep) {
    if (force || !keep) CloseToolDialog(slot);
  };
  // Uses the wildcard domain, so an initial-value record of either plane or space keeps its dialog
  // open.
  auto hasIvpItem = [this](int slot) {
    return FirstItemWhere([slot](const kind::KindRow& r) { return IvpKindIn(r, slot, kind::Domain::None); }) >= 0;
  };
  closeUnless(ToolDialogSlot::Ivp10, hasIvpItem(0));
  closeUnless(ToolDialogSlot::Ivp12, hasIvpItem(2));
  closeUnless(ToolDialogSlot::Ivp11, hasIvpItem(1));
  closeUnless(ToolDialogSlot::Inequalities, HasItemAnswering(kind::tool::Regions));
  closeUnless(ToolDialogSlot::ArcLength, HasItemAnswering(kind::tool::Curve));
  // In space the combination dialog stays only if there is both a record traced from a start and
  // one that is not; two curves alone do not keep it. In the plane one curve is enough. In the
  // remaining case the value stays false and the dialog closes.
  bool keepCombination = false;
  if (Is3D())
    keepCombination = FirstItemWhere([](const kind::KindRow& r) {
                        return CombinedIn(r, true) && !CombinedFromStarts(r, true);
                      }) >= 0 &&
                      FirstItemWhere([](const kind::KindRow& r) { return CombinedFromStarts(r, true); }) >= 0;
  else if (Space().Dimension() == 2)
    keepCombination = HasItemAnswering(kind::tool::Curve, kind::Domain::Plane);
  closeUnless(ToolDialogSlot::Combination, keepCombination);
  // These four depend on no record test, so an ordinary clean-up such as ClearDocument leaves them
  // open.
  if (force) {
    CloseToolDialog(ToolDialogSlot::PointList);
    CloseToolDialog(ToolDialogSlot::ManyPoints);
    CloseToolDialog(ToolDialogSlot::Distance);
    CloseToolDialog(ToolDialogSlot::TraceTrajectory);
  }
}

// ------------------------------------------------------------ time windows

TPlot1Win* TPlot11Win::MakeTimeWindow(int mode) {
  auto* w = new TTimeWin(this, *this, mode);
  if (!w->Create()) {
    // The caller gets a plain pointer, so a window that could not be created has to be deleted
    // here.
    delete w;
    return nullptr;
  }
  return w;
}

void TPlot11Win::TraceStepHook(long double t0, long double t1, LdPoint3 p0, LdPoint3 p1, const ShortTriple& pen) {
  // Draws one new trace segment in each open time window that is visible; hidden ones are skipped.
  for (int k = 0; k < kTimeWindowCount; ++k)
    if (auto* w = dynamic_cast<TTimeWin*>(TimeWindow(k)); w != nullptr && !w->Hidden())
      w->DrawSegment(t0, t1, p0, p1, pen);
}

// Gives each window two decimal digits, mode 0 lowest: colours 5, 12 and 3 in modes 0 to 2 pack to
// 5 + 1200 + 30000 = 31205. A missing window leaves 00. A colour of 100 or more would spill into
// the next window's digits.
std::int32_t TPlot11Win::PackedLinkedColours() const {
  std::int64_t packed = 0;
  std::int64_t place = 1;
  for (int mode = 0; mode < kTimeWindowCount; ++mode) {
    if (const TPlot1Win* w = TimeWindow(mode)) packed += place * w->ColorSlot()[0];
    place *= 100;
  }
  return static_cast<std::int32_t>(packed);
}

TPlot1Win* TPlot11Win::TimeWindow(int mode) const {
  if (mode < 0 || mode >= kTimeWindowCount) return nullptr;
  TPlot1Win* w = timeWindows_[static_cast<std::size_t>(mode)].Get();
  // A window already destroyed counts as missing, so callers need just the null test and
  // OpenTimeWindow makes a new one in its place.
  return w != nullptr && !w->IsDestroyed() ? w : nullptr;
}

void TPlot11Win::OpenTimeWindow(int mode) {
  if (mode < 0 || mode >= kTimeWindowCount) return;
  TPlot1Win* w = TimeWindow(mode);
  if (w == nullptr) {
    w = MakeTimeWindow(mode);
    if (w == nullptr) return;
    timeWindows_[static_cast<std::size_t>(mode)] = w;
    w->Document().SetVersion(Document().Version());
  }
  // From here on the steps run for new and existing windows alike, so a tolerance changed in the
  // meantime is taken over each time the window is opened.
  w->Trace().SetClosedCurveTolerance(Trace().ClosedCurveTolerance());
  w->SetHidden(false);
  w->Show();
  w->Activate();
  w->Invalidate();
}

// Packs what is on screen into bits that ReopenLinks can read back. Time window k has bit 1 << k,
// so modes 0 and 2 alone give 1 + 4 = 5; the dialogs add bits of their own.
int TPlot11Win::LinkMask() {
  int mask = 0;
  for (int k = 0; k < kTimeWindowCount; ++k) {
    const TPlot1Win* w = TimeWindow(k);
    if (w != nullptr && !w->Hidden()) mask |= 1 << k;
  }
  if (IsShown(ToolDialog(ToolDialogSlot::Ivp10))) mask |= kLinkIvp10;
  if (IsShown(ToolDialog(ToolDialogSlot::Ivp12))) mask |= kLinkIvp12;
  if (InitialValueDialogs() != nullptr && InitialValueDialogs()->Ivp11DialogShown()) mask |= kLinkIvp11;
  return mask;
}

void TPlot11Win::ReopenLinks(int mask) {
  // The xyz(t) window (bit 8) is not reopened.
  for (int k = 0; k < 3; ++k)
    if ((mask & (1 << k)) != 0) OpenTimeWindow(k);
  // These bits add to what is open: a clear bit closes nothing.
  if ((mask & kLinkIvp10) != 0) OpenIvp10Dialog();
  if ((mask & kLinkIvp11) != 0) CmIvp11();
  if ((mask & kLinkIvp12) != 0) OpenIvp12Dialog();
}

void TPlot11Win::RepaintLinked() {
  // Their pictures are drawn again from the inventory, not only shown.
  for (int k = 0; k < kTimeWindowCount; ++k)
    if (TPlot1Win* w = TimeWindow(k)) {
      // The stored base picture is marked invalid before the repaint is requested; otherwise the
      // old picture could simply be shown again. Hidden windows are marked too.
      w->Layers().SetBaseValid(false);
      w->Invalidate();
    }
}

// ------------------------------------------------------------ overrides

void TPlot11Win::CmIvp11() {
  if (InitialValueDialogs() != nullptr) InitialValueDialogs()->OpenIvp11Dialog();
}

bool TPlot11Win::DialogsChangedSinceFile() {
  // An empty document is not saved, as with any other change.
  return dialogsInFile_ && Inventory().LastUsed() >= 0 && DialogsShown() != *dialogsInFile_;
}

bool TPlot11Win::IsModified() { return TPlot1Win::IsModified() || DialogsChangedSinceFile(); }

bool TPlot11Win::CanCloseDocument() {
  // A change in the dialogs alone does not set the document's own flag, so the question is asked
  // here. When that flag is set, the base class decides.
  if (!Document().Modified() && DialogsChangedSinceFile()) return AskSaveChanges();
  return TPlot1Win::CanCloseDocument();
}

void TPlot11Win::ClearModified() {
  if (InitialValueDialogs() != nullptr) InitialValueDialogs()->RetitleIvpDialogs();
  TPlot1Win::ClearModified();
}

void TPlot11Win::SetModified() {
  // The coordinate names are registered before the loop, since the formulas compiled there may use
  // them.
  Interp().RegisterXYZNames();
  // A derived example's trees come from its parents, not from its texts:
  // its recomputer keeps them, compiling would drop them.
  for (int i = 0; i <= Inventory().LastUsed(); ++i)
    if (!exmp::IsDerivedRecord(Example(i))) CompileExample(static_cast<std::int16_t>(i));
  TPlot1Win::SetModified();
  Repaint(1);
}

void TPlot11Win::SetupView() {
  TPlot1Win::SetupView();
  // Runs after the base class has set up the view, so that open time windows are tied to the scale
  // now in force.
  for (int k = 0; k < kTimeWindowCount; ++k) {
    TPlot1Win* w = TimeWindow(k);
    if (w == nullptr) continue;
    w->Trace().ShareScale(Trace());
  }
}

bool TPlot11Win::ResizeInventory(std::int16_t lastIndex, bool keep) {
  // On failure the list is left as it was. Without keep, refilling it is left to the caller.
  if (!TPlot1Win::ResizeInventory(lastIndex, keep)) return false;
  if (keep) FillInventoryList(-1);
  return true;
}

// ------------------------------------------------------------ commands

void TPlot11Win::CmPointList() { OpenToolSlot(ToolDialogSlot::PointList, TComboDlg::Answering(kind::tool::Curve)); }

void TPlot11Win::CmManyPoints() { OpenToolSlot(ToolDialogSlot::ManyPoints, {-1}); }

void TPlot11Win::CmArcLength() { OpenToolSlot(ToolDialogSlot::ArcLength, TComboDlg::Answering(kind::tool::Curve)); }

void TPlot11Win::CmCombination() { OpenToolSlot(ToolDialogSlot::Combination, CombinationKinds()); }

void TPlot11Win::CmDistance() {
  OpenToolSlot(ToolDialogSlot::Distance,
               TComboDlg::Answering(kind::tool::Distance, Is3D() ? kind::Domain::Space : kind::Domain::Plane));
}

// The first command id of the range gives mode 0; OpenTimeWindow ignores a mode beyond the last
// window.
void TPlot11Win::CmTimeWindow(int id) { OpenTimeWindow(id - kCmTimeWindowFirst); }

void TPlot11Win::CeHasExamples(platform::CommandEnabler& ce) { ce.Enable(Inventory().LastUsed() >= 0); }

void TPlot11Win::CeCurveTools(platform::CommandEnabler& ce) { ce.Enable(HasItemAnswering(kind::tool::Curve)); }

void TPlot11Win::CeCombination(platform::CommandEnabler& ce) {
  if (Is3D())
    ce.Enable(FirstItemWhere([](const kind::KindRow& r) { return CombinedIn(r, true); }) >= 0);
  else
    ce.Enable(HasItemAnswering(kind::tool::Combined, kind::Domain::Plane));
}

void TPlot11Win::CeLineIntegral(platform::CommandEnabler& ce) {
  const kind::Domain domain = Is3D() ? kind::Domain::Space : kind::Domain::Plane;
  // Needs a field to integrate and a path to follow, both in the window's own domain.
  ce.Enable(HasItemAnswering(kind::tool::LineField, domain) && HasItemAnswering(kind::tool::LinePath, domain));
}

void TPlot11Win::CeDistance(platform::CommandEnabler& ce) {
  const kind::Domain domain = Is3D() ? kind::Domain::Space : kind::Domain::Plane;
  // A distance needs two ends, so a single suitable record leaves the command disabled.
  int points = 0;
  for (int i = 0; i <= Inventory().LastUsed(); ++i)
    if (const kind::KindRow& r = kind::KindRowOf(Example(i).kind);
        kind::Answers(r, kind::tool::Distance) && r.domain == domain)
      ++points;
  ce.Enable(points >= 2);
}
