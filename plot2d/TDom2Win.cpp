/*
 * Runs the window on which a plane or complex mapping is defined and keeps the range window, which
 * shows the images, in step with it. Records 0 and 1 of the inventory are the grid and hold its
 * ranges and counts; the index in Space() picks the active mapping. Changes here end in
 * ComputeImages or RepaintImage on the range window, which may be absent, so its pointer is tested
 * first. Saving packs the range window's settings into those two records and the axis names, and
 * opening unpacks them. Interp().complexMode decides the plane and must be set before names, file
 * filters or a new document are made.
 */
#include "plot2d/TDom2Win.h"

#include <algorithm>
#include <cmath>

#include "math/KindTable.h"
#include "platform/MouseDrag.h"
#include "platform/Resources.h"
#include "plot/ExmpKind.h"
#include "plot/GridRecordFields.h"
#include "plot/RecordFields.h"
#include "plot/TFnListDlg.h"
#include "plot2d/CurveFields.h"
#include "plot2d/MappingText.h"
#include "plot2d/TMapGridDlg.h"
#include "plot2d/TRan2Win.h"
#include "shell/TTextWin.h"
#include "tools/DocumentNumbers.h"

namespace {
// Named apart from the 2D level's own kMenuName, which member functions would see first.
constexpr char kDomainMenu[] = "DOM2MENU";
constexpr char kDomainSettings[] = "dom2.ini";
constexpr char kCreator[] = "roduzavo";
constexpr int kStrDomain = 156;         // "dominio"
constexpr int kStrTableName = 266;      // "mappings"
constexpr int kStrTable = 136;          // "tabla"
constexpr int kStrMa2Filter = 268;      // "Archivos Map2 (*.MA2)|*.ma2"
constexpr int kStrMazFilter = 273;      // "Archivos MapZ (*.MAZ)|*.maz"
constexpr int kStrJacobianTitle = 327;  // "Datos Jacobianos"
constexpr char kJacobianFile[] = "jacobdata.txt";
constexpr char kJacobianText[] = "data";
// The readouts line numbers up in columns: the fixed-pitch font slot.
constexpr int kReadoutFontSlot = 6;
// The characters the range window's labels take in place of '-', as the
// settings files of the 2D windows take them.
constexpr std::int16_t kLeastMinusChar = 33;
constexpr std::int16_t kMostMinusChar = 255;
constexpr std::uint16_t kMsgNoRoom = 4;
constexpr MouseMode kModeFirstStart = MouseMode::Zoom;
constexpr MouseMode kModeLastStart = MouseMode::PolynomialEdit;
constexpr int kSlotFirstFamily = 4;
constexpr int kSlotSecondFamily = 5;
constexpr int kGridSlotT = 27;  // private variables of the grid: its t and k
constexpr int kGridSlotK = 28;
// The letters' codes are taken as consecutive, so K is OpVarA + 10.
constexpr std::uint16_t kOpVarK = OpVarA + ('K' - 'A');
constexpr long double kSmallest = 1e-13L;
// The help entries of the "&Btns" and "&Map" menus (commands 333 and 339).
constexpr int kCmButtonsHelp = 333;
constexpr int kCmMapHelp = 339;
constexpr char kButtonsHelp[] = "KVMBTNSH";
constexpr char kMapHelp[] = "KV2MAPH";
// The mappings' equation dialogs open the "&Map" menu's page.
static_assert(kCmMapHelp - kCmHelpFirst == kMappingsTopic);
// Half the view as a share of the grid's size. A share of 0.5 would put the outer grid lines on
// the edge of the view; 0.53 leaves 3 percent of the size free on each side.
constexpr long double kMargin = 0.53L;
constexpr std::int32_t kLabelsVersion = 21;
constexpr std::int32_t kMarkersVersion = 24;
constexpr std::size_t kLabelLimit = 19;
// The shortest list with four one-letter labels, "x,y,x,y,", has 8 characters, so a list of 7 or
// fewer cannot hold four labels and the current names stay.
constexpr std::size_t kLabelsSplitAbove = 7;

using gridrec::GetColours;
using gridrec::PutColours;
// Positions in the range window's ColorSlot() of the five colours a document stores.
// StoreRangeSettings and LoadRangeSettings both go by this order, so changing it would swap the
// colours of existing files.
constexpr int kRangeColourSlots[5] = {0, 1, 3, 10, 13};
}  // namespace

KV_DEFINE_COMMANDS(TDom2Win) = {
    {kCmNewMapping, &TDom2Win::CmNewMapping},
    {kCmMappingGrid, &TDom2Win::CmGrid},
    {kCmMappingTable, &TDom2Win::CmTable, &TDom2Win::CeTable},
    {kCmPlaneXY, &TDom2Win::CmPlaneXY},
    {kCmPlaneZ, &TDom2Win::CmPlaneZ},
};

TDom2Win::TDom2Win(platform::Window* parent, const std::string& documentPath) : TMap2Win(parent, documentPath) {
  AssignMenu(kDomainMenu);
  LoadAccelerators(kDomainMenu);
  Settings().SetFileName(kDomainSettings);
  Exports().SetCreator(std::string(kCreator) + " v." + std::to_string(TPlot11Win::kSupportedVersion));
  // Both option sets start as copies of the base window's, and differ from each other in filter
  // and extension. SelectFileData later copies the one for the current plane back into FileData().
  ma2FileData_ = FileData();
  ma2FileData_.filter = platform::LoadString(kStrMa2Filter);
  ma2FileData_.defaultExtension = "ma2";
  ma2FileData_.fileName = documentPath;
  mazFileData_ = ma2FileData_;
  mazFileData_.filter = platform::LoadString(kStrMazFilter);
  mazFileData_.defaultExtension = "maz";
  SetDefaultGrid();
  Trace().SetRedrawTrajectoryFrame(true);  // the range window follows a clicked trajectory
  SetMarkerSync(this);
  SetMappedImages(this);
}

TDom2Win::~TDom2Win() {
  // The base class outlives this part of the object during destruction, so it must not keep
  // pointers to the two interfaces implemented here.
  SetMappedImages(nullptr);
  SetMarkerSync(nullptr);
}

// ---------------------------------------------------------------- set-up

void TDom2Win::SetupWindow() {
  TMap2Win::SetupWindow();
  StoreMode(MouseMode::Cursor);
  Help().SetTopic(kCmButtonsHelp - kCmHelpFirst, kButtonsHelp);
  Help().SetTopic(kCmMapHelp - kCmHelpFirst, kMapHelp);
  // A result of 0 means a document was opened, and its own grid and view stand. Otherwise the else
  // branch builds an empty document from the settings file, or from the defaults when that was not
  // read.
  if (OpenInitialDocument() == 0) {
    SelectFileData();
  } else {
    ClearDocument();
    RestoreViewSettings();
    StoreMode(MouseMode::Cursor);
    if (Settings().WasRead()) {
      std::string labels;
      ReadDomainSettings(Settings().Block(), grid_, rangeIni_, labels);
      if (labels.size() > kLabelsSplitAbove) {
        // The order is domain x, domain y, range x, range y, the same in which Destroy writes
        // them.
        const auto four = mapping::SplitCommaList(labels, 4, kLabelLimit);
        Axes().SetName(0, four[0]);
        Axes().SetName(1, four[1]);
        rangeLabels_[0] = four[2];
        rangeLabels_[1] = four[3];
      }
    }
    SetRangeSize(rangeIni_.width, rangeIni_.height);
    // Comes after the settings are read, because the grid records and the view are both built from
    // grid_.
    MakeDefaultDomain();
    if (Mode() < kModeFirstStart || Mode() > kModeLastStart) StoreMode(MouseMode::Coordinates);
    MoveWindow(Placement().x, Placement().y, Placement().width, Placement().height);
  }
  SelectFileData();
  SetupView();
  UpdateMenuChecks(true);
  SetCaption(false);
}

bool TDom2Win::IsModified() { return TMap2Win::IsModified() || (RangeWindow() != nullptr && RangeWindow()->Document().Modified()); }

bool TDom2Win::CanCloseDocument() {
  if (RangeWindow() != nullptr && RangeWindow()->Document().Modified()) {
    // The mark moves from the range window to this document before the base class decides, so one
    // question covers both windows. Clearing it there keeps IsModified from reporting the same
    // change again once this document has been dealt with.
    Document().SetModified(true);
    RangeWindow()->Document().SetModified(false);
  }
  return TMap2Win::CanCloseDocument();
}

void TDom2Win::Destroy() {
  TRan2Win* rangeToClose = nullptr;
  if (TRan2Win* range = RangeWindow()) {
    // The range window is cut off and hidden first but destroyed only near the end, since its
    // colour, size, labels and fonts are still read below.
    range->DetachDomain();
    range->Hide();
    rangeToClose = range;
    rangeIni_.background = range->ColorSlot()[0];
    const platform::WindowPlacement pl = range->GetPlacement();
    // A width or height that is not positive is no usable size, so the value from the settings
    // stays.
    if (pl.width > 0) rangeIni_.width = ClipRangeSize(pl.width);
    if (pl.height > 0) rangeIni_.height = ClipRangeSize(pl.height);
    rangeLabels_[0] = range->Axes().Name(0);
    rangeLabels_[1] = range->Axes().Name(1);
    // Slots 0 and 3 here carry the range window's slots 1 and 5. SaveDocument and OpenDocument use
    // the same pairing, and the three places must agree.
    Fonts()[0] = range->Fonts()[1];
    Fonts()[3] = range->Fonts()[5];
  }
  StoreViewSettings();
  std::string labels = Axes().Name(0) + "," + Axes().Name(1) + "," + rangeLabels_[0] + "," + rangeLabels_[1] + ",";
  // A list that is too long is replaced as a whole rather than cut, since a cut list could lose
  // its last labels when it is split again.
  if (labels.size() > kDomainLabelsLimit) labels = "x,y,x,y,";
  MappingGrid g = grid_;
  // The records hold the grid as last changed, while grid_ is the one a new document starts with,
  // so the records win when both are there.
  if (Inventory().LastUsed() >= 1) g = GridOfRecords();
  WriteDomainSettings(Settings().Block(), g, rangeIni_, labels);
  // The pointer is cleared before the window is destroyed, so that calls such as RepaintRange find
  // no range window in the meantime. rangeToClose keeps it reachable for the step below.
  SetRangeWindow(nullptr);
  // The range window is never shown alone again: it goes with its domain.
  if (rangeToClose != nullptr && !rangeToClose->IsDestroyed()) rangeToClose->DestroyWindow();
  TMap2Win::Destroy();
}

// ---------------------------------------------------------------- document

void TDom2Win::SelectFileData() {
  // Picks the set by plane, so this must run again after complexMode or the document's name
  // changes. The name is written into the chosen set first, then the whole set becomes the current
  // one.
  platform::FileDialogOptions& data = Interp().complexMode ? mazFileData_ : ma2FileData_;
  data.fileName = Document().FileName();
  FileData() = data;
}

void TDom2Win::BuildFileName() {
  Document().SetFileName(platform::LoadString(kStrDomain) + (Interp().complexMode ? ".maz" : ".ma2"));
  Document().SetNamed(false);
  ma2FileData_.fileName = Document().FileName();
  mazFileData_.fileName = Document().FileName();
  SelectFileData();
}

void TDom2Win::MakeGridRecords() {
  // Record 0 is the curve (k, t), a line x = k, and record 1 is (t, k), a line y = k; sweeping k
  // makes each a family. The inventory must be empty beforehand, as SetGridRecords and others
  // address the grid by the indices 0 and 1.
  for (int k = 0; k < 2; ++k) {
    const std::int16_t i = AppendNewEquation(kind::Parametric, 0, 0, k == 0 ? "k" : "t", k == 0 ? "t" : "k");
    if (i < 0) return;
    ExmpRec& r = Example(i);
    r.pen.c = 0;
    gridrec::GridMarker(r) = kGridMarker;
    ParametricFields(r).ParameterSlot() = kGridSlotT;
    r.sweepOn = 1;
    r.sweepSlot = kGridSlotK;
    r.visible = 1;
  }
  SetGridRecords(grid_, true, true);
}

void TDom2Win::SetGridRecords(const MappingGrid& g, bool showX, bool showY) {
  if (Inventory().LastUsed() < 1) return;
  // One family of lines: k runs over the family range, t over the curve range.
  auto family = [this](ExmpRec& r, LdPoint2 k, LdPoint2 t, std::int16_t steps, int colourSlot, bool shown) {
    r.sweepFrom = k.x;
    r.sweepTo = k.y;
    r.domainLow.x = t.x;
    r.domainHigh.x = t.y;
    r.sweepSteps = steps;
    r.pen.a = static_cast<std::uint16_t>(ColorSlot()[static_cast<std::size_t>(colourSlot)]);
    r.visible = shown ? 1 : 0;
  };
  family(Example(0), {g.min.x, g.max.x}, {g.min.y, g.max.y}, g.divX, kSlotFirstFamily, showX);
  family(Example(1), {g.min.y, g.max.y}, {g.min.x, g.max.x}, g.divY, kSlotSecondFamily, showY);
  for (std::int16_t i = 0; i < 2; ++i) CompileGridRecord(i);
}

void TDom2Win::CompileGridRecord(std::int16_t i) {
  // Compiling makes the trees from the texts, which name the ordinary t and k. The substitution
  // must therefore follow each compilation, or the grid would read the user's variables.
  CompileExample(i);
  PrivatizeGridLetters(i);
}

void TDom2Win::PrivatizeGridLetters(std::int16_t i) {
  // The user's own t and k never move the grid.
  SubstituteInExample(i, OpVarT, kGridSlotT);
  SubstituteInExample(i, kOpVarK, kGridSlotK);
}

MappingGrid TDom2Win::GridOfRecords() const {
  MappingGrid g;
  if (Inventory().LastUsed() < 1) return g;
  const ExmpRec& r0 = Example(0);
  const ExmpRec& r1 = Example(1);
  // The reverse of SetGridRecords: x is the curve range of record 1 and y that of record 0, hence
  // the crossed indices. With fewer than two records the default grid is returned. The sweep
  // limits are not read here, so they have to agree with the curve ranges.
  g.min = {r1.domainLow.x, r0.domainLow.x};
  g.max = {r1.domainHigh.x, r0.domainHigh.x};
  g.divX = r0.sweepSteps;
  g.divY = r1.sweepSteps;
  return g;
}

void TDom2Win::MakeDefaultDomain() {
  MakeGridRecords();
  LdPoint2 size{grid_.max.x - grid_.min.x, grid_.max.y - grid_.min.y};
  // A grid without extent in a direction would give a view of zero width, so its size counts as 1
  // there.
  if (std::fabs(size.x) < kSmallest) size.x = 1;
  if (std::fabs(size.y) < kSmallest) size.y = 1;
  // The view is centred on the grid. For x from 0 to 2 the centre is 1 and the half width 1.06, so
  // the view runs from -0.06 to 2.06.
  View().SetBox(ViewBox{
      {(grid_.min.x + grid_.max.x) / 2, (grid_.min.y + grid_.max.y) / 2}, {kMargin * size.x, kMargin * size.y}, true});
  SetupView();
  // Captions go to the grid records alone. With an empty inventory LastUsed() is below 0 and the
  // loop does not run.
  for (std::int16_t i = 0; i <= std::min<std::int16_t>(Inventory().LastUsed(), 1); ++i) AddEquationCaption(i);
}

void TDom2Win::NewFile() {
  // Discards the present document without asking; SetPlane puts the question before it calls this.
  // The new grid and view are in place before the range window computes its images from them.
  ClearDocument();
  Space().SetMappingIndex(-1);
  SetMappingSetting(0);
  MakeDefaultDomain();
  BuildFileName();
  UpdateMenuChecks(true);
  if (TRan2Win* range = RangeWindow()) {
    range->AttachDomain(this);
    range->Space().SetMappingIndex(-1);
  }
  Layers().SetBaseValid(false);
  Invalidate();
  SetCaption(false);
  if (TRan2Win* range = RangeWindow()) {
    range->ComputeImages();
    range->SetRangeCaption();
    range->FreehandPaths().clear();
    range->RepaintImage(1);
  }
  if (TDlg* inventory = InventoryDialog(); inventory != nullptr && inventory->IsVisible()) inventory->HideDialog();
}

void TDom2Win::SetPlane(bool z) {
  if (!CanCloseDocument()) return;
  if (Interp().complexMode != z) {
    // The mode must change before NewFile runs, because BuildFileName takes the extension from it.
    // The interpreter's name tables depend on the mode too, and are rebuilt only when it really
    // changes.
    Interp().complexMode = z;
    Interp().BuildNameTables();
  }
  SelectFileData();
  NewFile();
}

void TDom2Win::CmPlaneXY() { SetPlane(false); }
void TDom2Win::CmPlaneZ() { SetPlane(true); }

bool TDom2Win::IsDerived(std::int16_t i) {
  if (!IsValidIndex(i)) return false;
  const ExmpRec& r = Example(i);
  // The grid itself is never reported as derived, whatever the table says of its kind. Both tests
  // are needed: a curve of the user's has no grid mark, and the grid's place is the first two
  // records.
  if (gridrec::IsGridRecord(r) && i < 2) return false;
  return kind::KindRowOf(r.kind).inMappingDomain;
}

bool TDom2Win::SaveDocument() {
  const std::string keptX = Axes().Name(0);
  const std::string keptY = Axes().Name(1);
  std::optional<ExmpRec> kept0, kept1;
  if (TRan2Win* range = RangeWindow()) {
    // In the file an axis name carries two labels, the domain's and the range's, which
    // OpenDocument splits again. The plain names return below whether or not saving succeeds.
    Axes().SetName(0, mapping::JoinLabels(keptX, range->Axes().Name(0), "x,x,"));
    Axes().SetName(1, mapping::JoinLabels(keptY, range->Axes().Name(1), "y,y,"));
    Fonts()[0] = range->Fonts()[1];
    Fonts()[3] = range->Fonts()[5];
    if (Inventory().LastUsed() >= 1) {
      // The copies must be taken before StoreRangeSettings writes into the records.
      kept0 = Example(0);
      kept1 = Example(1);
    }
    StoreRangeSettings();
  }
  const bool saved = TMap2Win::SaveDocument();
  if (kept0) {
    // The spare fields are the file's business only.
    Example(0) = std::move(*kept0);
    Example(1) = std::move(*kept1);
    // The restored records need their trees compiled again, with t and k moved to the private
    // slots.
    for (std::int16_t i = 0; i < 2; ++i) CompileGridRecord(i);
  }
  if (saved && RangeWindow() != nullptr) RangeWindow()->SetRangeCaption();
  Axes().SetName(0, keptX);
  Axes().SetName(1, keptY);
  return saved;
}

std::uint16_t TDom2Win::OpenDocument() {
  const std::uint16_t code = TMap2Win::OpenDocument();
  // A failed opening returns its code before the range window or the file options are touched.
  if (code != 0) return code;
  TRan2Win* range = RangeWindow();
  if (range != nullptr) range->SetRangeCaption();
  if (Document().LoadedVersion() >= kLabelsVersion) {
    for (int a = 0; a < 2; ++a) {
      // From this version on a name such as "x,u" gives x to this window and u to the range
      // window. Older files hold a single label, which stays as it is.
      const auto two = mapping::SplitCommaList(Axes().Name(a), 2, kLabelLimit);
      Axes().SetName(a, two[0]);
      if (range != nullptr) range->Axes().SetName(a, two[1]);
    }
    if (range != nullptr) {
      range->Fonts()[1] = Fonts()[0];
      range->Fonts()[5] = Fonts()[3];
      LoadRangeSettings();
    }
  }
  if (Document().LoadedVersion() >= kMarkersVersion) CopyMarkersToRange();
  SelectFileData();
  if (range != nullptr) range->RepaintImage(1);
  return 0;
}

void TDom2Win::AfterLoad() {
  TMap2Win::AfterLoad();
  if (Interp().complexMode) SelectFileData();
  // A document's grid counts are checked as the settings file's are: a
  // count of 0 would divide by zero when the range view is fitted.
  for (std::int16_t i = 0; i < 2 && i <= Inventory().LastUsed(); ++i) {
    ExmpRec& r = Example(i);
    if (!gridrec::IsGridRecord(r)) continue;
    // Only the size of the count is tested, so a negative one passes when its absolute value is
    // allowed. The sum is done in int, where the lowest 16-bit value can be negated too.
    if (!MappingGrid::CountOk(std::abs(static_cast<int>(r.sweepSteps)))) r.sweepSteps = MappingGrid{}.divX;
    // Loaded grid records get the private slots as well, or assigning t or k in the document would
    // shift their lines.
    PrivatizeGridLetters(i);
  }
  TRan2Win* range = RangeWindow();
  if (range == nullptr) return;
  range->AttachDomain(this);
  range->Space().SetMappingIndex(Space().MappingIndex());
  if (Document().LoadedVersion() >= kRangeViewVersion) {
    // The third value goes with the centre and must be positive; 0 or a NaN fails the comparison
    // and gives 5 instead.
    range->View().SetCentre({MappingValues()[0], MappingValues()[1]},
                            MappingValues()[2] > 0 ? MappingValues()[2] : 5.0L);
  }
  if (Document().LoadedVersion() >= kLabelsVersion && Inventory().LastUsed() >= 0) {
    SetRangeSize(ClipRangeSize(gridrec::RangeWidth(Example(0))), ClipRangeSize(gridrec::RangeHeight(Example(0))));
  }
  if (range->IsCreated() && !range->IsDestroyed()) {
    if (Document().LoadedVersion() >= kLabelsVersion) range->SetPlacement(RangePlacement().ToPlatform());
    // Files before this version hold no range view, so the images are computed afresh. For later
    // ones the centre set above is used as it stands.
    if (Document().LoadedVersion() < kRangeViewVersion)
      range->ComputeImages();
    else
      range->SetupView();
    range->RepaintImage(1);
  }
}

void TDom2Win::StoreRangeSettings() {
  TRan2Win* range = RangeWindow();
  // The layout is shared with LoadRangeSettings: record 0 takes the window size, axes, view and
  // colours, record 1 the labels and grid pens. Both records must exist. The fields are
  // overwritten, so SaveDocument keeps copies and puts them back.
  if (range == nullptr || Inventory().LastUsed() < 1) return;
  ExmpRec& r0 = Example(0);
  ExmpRec& r1 = Example(1);
  const platform::WindowPlacement pl = range->GetPlacement();
  gridrec::RangeWidth(r0) = static_cast<std::uint16_t>(ClipRangeSize(pl.width > 0 ? pl.width : RangePlacement().width));
  gridrec::RangeHeight(r0) =
      static_cast<std::uint16_t>(ClipRangeSize(pl.height > 0 ? pl.height : RangePlacement().height));
  gridrec::AxesKind(r0) = range->Axes().Kind();
  gridrec::GridStyle(r0) = range->Grid().Style();
  gridrec::MaxTickCount(r0) = range->Axes().MaxTickCount();
  gridrec::PiChar(r0) = range->Labels().PiChar();
  // Limited before the cast, since a negative width would wrap: -1 would be stored as 65535.
  gridrec::AxesPenWidth(r0) = static_cast<std::uint16_t>(std::clamp<int>(range->Axes().PenWidth(), 0, 128));
  gridrec::AxesPrintWidth(r0) = static_cast<std::uint16_t>(range->Axes().PrintWidth());
  gridrec::AxesShown(r0) = range->Axes().Shown() ? 1 : 0;
  gridrec::TickMarks(r0) = range->Axes().TickMarks() ? 1 : 0;
  gridrec::AxisArrows(r0) = range->Axes().Arrows() ? 1 : 0;
  gridrec::SolidArrows(r0) = range->Axes().SolidArrows() ? 1 : 0;
  gridrec::AxisNamesShown(r0) = range->Axes().NamesShown() ? 1 : 0;
  gridrec::SetScaleBits(r0, range->Labels().ScaleBits());
  gridrec::View(r0) = {range->View().Centre().x, range->View().Centre().y, range->View().HalfWidth().x};
  gridrec::TicksAndZoom(r0) = {range->Axes().TickInterval().x, range->Axes().TickInterval().y,
                               range->Steps().ZoomFactor()};
  gridrec::ScrollStep(r0) = range->Steps().ScrollStep();
  // The view's height beside its centre and width, so that a fitted view,
  // whose proportions are those of the grid's image, comes back as it was.
  gridrec::HalfHeight(r0) = range->View().HalfWidth().y;
  std::array<std::uint32_t, 5> colours{};
  // The colours themselves are stored, not their positions in the colour table, so a file still
  // finds them when the table is ordered differently.
  for (int k = 0; k < 5; ++k)
    colours[static_cast<std::size_t>(k)] =
        range->GetColor(range->ColorSlot()[static_cast<std::size_t>(kRangeColourSlots[k])]);
  PutColours(gridrec::Colours(r0), colours);
  gridrec::LabelDecimalsX(r1) = range->Labels().Decimals(0);
  gridrec::LabelDecimalsY(r1) = range->Labels().Decimals(1);
  gridrec::MinusChar(r1) = range->Labels().MinusChar();
  gridrec::LabelBoxSlot(r1) = range->Labels().BoxSlot();
  gridrec::GridPenWidth(r1) = static_cast<std::uint16_t>(std::clamp<int>(range->Grid().PenWidth(), 0, 128));
  gridrec::GridPrintWidth(r1) = static_cast<std::uint16_t>(range->Grid().PrintWidth());
  gridrec::OpaqueLabels(r1) = range->Labels().Opaque() ? 1 : 0;
  gridrec::MinusSignOn(r1) = range->Labels().MinusSignOn() ? 1 : 0;
  gridrec::PiLabelsX(r1) = range->Labels().InPi(0) ? 1 : 0;
  gridrec::PiLabelsY(r1) = range->Labels().InPi(1) ? 1 : 0;
  gridrec::SetMarkSize(r1, range->Axes().MarkSize());
}

namespace {
// A stored positive real replaces the setting; a zero or damaged one leaves it.
bool IsPositive(long double stored) { return std::isfinite(stored) && stored > 0; }
}  // namespace

void TDom2Win::LoadRangeSettings() {
  TRan2Win* range = RangeWindow();
  if (range == nullptr || Inventory().LastUsed() < 1) return;
  ExmpRec& r0 = Example(0);
  ExmpRec& r1 = Example(1);
  // The range window's settings in the ranges the document's own words take.
  using plotdoc::WordInRange;
  // The limit is applied while the word is still unsigned. Cast first, a damaged 40000 would
  // become -25536 and pass as a small width.
  auto penWidth = [](std::uint16_t w) { return static_cast<std::int16_t>(std::min<std::uint16_t>(w, MaxPenWidth)); };
  range->Axes().SetKind(WordInRange(plotdoc::WordAxesKind, gridrec::AxesKind(r0)));
  range->Grid().SetStyle(WordInRange(plotdoc::WordGridStyle, gridrec::GridStyle(r0)));
  // A stored count of 0 keeps the window's present one.
  range->Axes().SetMaxTickCount(gridrec::MaxTickCount(r0) > 0 ? gridrec::MaxTickCount(r0)
                                                              : range->Axes().MaxTickCount());
  range->Labels().SetPiChar(WordInRange(plotdoc::WordPiChar, gridrec::PiChar(r0)));
  range->Axes().SetPenWidth(WordInRange(plotdoc::WordAxesPenWidth, penWidth(gridrec::AxesPenWidth(r0))));
  range->Axes().SetPrintWidth(WordInRange(plotdoc::WordAxesPrintWidth, penWidth(gridrec::AxesPrintWidth(r0))));
  range->Axes().SetShown(gridrec::AxesShown(r0) != 0);
  range->Axes().SetTickMarks(gridrec::TickMarks(r0) != 0);
  range->Axes().SetArrows(gridrec::AxisArrows(r0) != 0);
  range->Axes().SetSolidArrows(gridrec::SolidArrows(r0) != 0);
  range->Axes().SetNamesShown(gridrec::AxisNamesShown(r0) != 0);
  range->Labels().SetScaleBits(WordInRange(plotdoc::WordScaleBits, gridrec::ScaleBits(r0)));
  const LdPoint3 ticksAndZoom = gridrec::TicksAndZoom(r0);
  // The setter takes both intervals at once, so the other one is read back from the window. A
  // damaged x therefore does not spoil a good y, nor the reverse.
  if (IsPositive(ticksAndZoom.x)) range->Axes().SetTickInterval({ticksAndZoom.x, range->Axes().TickInterval().y});
  if (IsPositive(ticksAndZoom.y)) range->Axes().SetTickInterval({range->Axes().TickInterval().x, ticksAndZoom.y});
  if (IsPositive(ticksAndZoom.z)) range->Steps().SetZoomFactor(ticksAndZoom.z);
  if (IsPositive(gridrec::ScrollStep(r0))) range->Steps().SetScrollStep(gridrec::ScrollStep(r0));
  // Files without the height (it is zero there) keep the view's own aspect.
  if (const long double hy = gridrec::HalfHeight(r0); std::isfinite(hy) && hy > 0)
    range->View().SetBox({range->View().Centre(), {range->View().HalfWidth().x, hy}, true});
  const std::array<std::uint32_t, 5> colours = GetColours(gridrec::Colours(r0));
  for (int k = 0; k < 5; ++k) {
    // A colour goes back to the first slot of the table that holds it.
    for (int index = 0; index < kColorCount; ++index) {
      if (range->GetColor(index) != colours[static_cast<std::size_t>(k)]) continue;
      range->ColorSlot()[static_cast<std::size_t>(kRangeColourSlots[k])] = static_cast<std::int16_t>(index);
      break;
    }
  }
  range->Labels().SetDecimals(0, WordInRange(plotdoc::WordDecimalsX, gridrec::LabelDecimalsX(r1)));
  range->Labels().SetDecimals(1, WordInRange(plotdoc::WordDecimalsY, gridrec::LabelDecimalsY(r1)));
  const std::int16_t minus = gridrec::MinusChar(r1);
  range->Labels().SetMinusChar(minus >= kLeastMinusChar && minus <= kMostMinusChar ? minus
                                                                                    : LabelSettings::kDefaultMinusChar);
  range->Labels().SetBoxSlot(gridrec::LabelBoxSlot(r1));
  range->Grid().SetPenWidth(penWidth(gridrec::GridPenWidth(r1)));
  range->Grid().SetPrintWidth(penWidth(gridrec::GridPrintWidth(r1)));
  range->Labels().SetOpaque(gridrec::OpaqueLabels(r1) != 0);
  range->Labels().SetMinusSignOn(gridrec::MinusSignOn(r1) != 0);
  range->Labels().SetInPi(0, gridrec::PiLabelsX(r1) != 0);
  range->Labels().SetInPi(1, gridrec::PiLabelsY(r1) != 0);
  range->Axes().SetMarkSize(WordInRange(plotdoc::WordTickSize, gridrec::MarkSize(r1)));
  // Must stay behind the last read, because r0 and r1 are the records themselves and not copies.
  gridrec::ClearRangeFields(r0);
  gridrec::ClearRangeFields(r1);
  range->SetupView();
}

// ---------------------------------------------------------------- the range follows

void TDom2Win::RepaintRange() {
  if (TRan2Win* range = RangeWindow(); range != nullptr && !range->IsDestroyed()) range->RepaintImage(1);
}

std::uint16_t TDom2Win::DrawAll(platform::Dc& dc) {
  const std::uint16_t code = TMap2Win::DrawAll(dc);
  // Asked, not drawn: the range paints when this picture is done.
  if (TRan2Win* range = RangeWindow(); range != nullptr && range->IsCreated() && !range->IsDestroyed())
    range->EvRepaint(1);
  return code;
}

void TDom2Win::SelectMapping(std::int16_t i) {
  // The index is kept in both windows and has to be set in both before the images are computed, or
  // the range would show the previous mapping.
  Space().SetMappingIndex(i);
  if (TRan2Win* range = RangeWindow()) {
    range->Space().SetMappingIndex(i);
    range->ComputeImages();
    range->RepaintImage(1);
  }
}

void TDom2Win::RepaintLinked() {
  TMap2Win::RepaintLinked();
  RepaintRange();
}

void TDom2Win::FrameDrawn(std::int16_t /*n*/) { RepaintRange(); }

void TDom2Win::ExamplesRemoved() { RepaintRange(); }

void TDom2Win::AddMarker(const FreehandPtRec& r) {
  if (TRan2Win* range = RangeWindow()) range->AppendImageMarker(r);
}

void TDom2Win::SyncMarkers() { CopyMarkersToRange(); }

void TDom2Win::CopyMarkersToRange() {
  TRan2Win* range = RangeWindow();
  if (range == nullptr) return;
  // Emptied first, so that repeated calls do not double the images. AddMarker, by contrast,
  // appends one point to what is there.
  range->FreehandPaths().clear();
  for (const FreehandPtRec& r : FreehandPaths()) range->AppendImageMarker(r);
  range->RepaintImage(0);
}

void TDom2Win::ClearMarkers() {
  if (TRan2Win* range = RangeWindow()) {
    range->FreehandPaths().clear();
    range->RepaintImage(0);
  }
}

// ---------------------------------------------------------------- new mapping, grid

void TDom2Win::CmNewMapping() {
  if (!HasRoom(true)) return;
  const bool z = Interp().complexMode;
  const std::int16_t i =
      z ? AppendNewEquation(kind::ComplexMap, 0, 0, "zz") : AppendNewEquation(kind::PlaneMap, 0, 0, "2x-y", "x+y");
  if (i < 0) return;
  Example(i).pen.c = 0;
  if (!RunEquationDialog(i)) return;
  CompileExample(i);
  AddEquationCaption(i);
  // The new mapping becomes the active one in both windows before the freehand images and the
  // grid's images are made again below.
  Space().SetMappingIndex(i);
  if (TRan2Win* range = RangeWindow()) range->Space().SetMappingIndex(i);
  RefreshToolDialogs(true);
  Document().SetModified(true);
  CopyMarkersToRange();
  if (TRan2Win* range = RangeWindow()) {
    range->ComputeImages();
    range->RepaintImage(1);
  }
}

void TDom2Win::CmGrid() {
  TMapGridDlg dialog(this, *this);
  if (dialog.Execute() != platform::Dialog::kIdOk) return;
  Document().SetModified(true);
  RepaintImage(1);
  RepaintRange();
}

// ---------------------------------------------------------------- readouts

std::string TDom2Win::JacobianText(LdPoint2 p) {
  if (!IsValidIndex(Space().MappingIndex())) return {};
  const ExmpRec& r = Example(Space().MappingIndex());
  const auto& t = r.tree;
  // Gives no value when the tree is missing or cannot be evaluated at this point; the readout then
  // shows the undefined mark for that entry and keeps the others.
  auto value = [this](ExprNode* tree) -> std::optional<ComplexLd> {
    if (tree == nullptr || !Interp().Evaluate(tree)) return std::nullopt;
    return tree->value;
  };
  auto number = [this](const std::optional<long double>& v) {
    return v ? FormatNumber(*v) : std::string(mapping::kUndefined);
  };
  std::string text;
  // x, y and z are the user's variables as well, so their values are saved here and restored at
  // the end. A return added in between would leave the point's coordinates in them.
  Interp().SaveVariables();
  if (kind::KindRowOf(r.kind).derivatives == kind::Derivatives::PlaneMap) {
    Interp().SetVariable(VarTable::SlotX, p.x);
    Interp().SetVariable(VarTable::SlotY, p.y);
    std::optional<long double> d[4];
    // Four consecutive trees hold the partial derivatives in the order DxF, DyF, DxG, DyG.
    for (int k = 0; k < 4; ++k) {
      if (auto v = value(t[static_cast<std::size_t>(TreeCurvature + k)].get())) d[k] = v->re;
    }
    std::optional<long double> det;
    // Needs all four entries. For F = 2x-y and G = x+y they are 2, -1, 1, 1, so the determinant is
    // 2*1 - 1*(-1) = 3.
    if (d[0] && d[1] && d[2] && d[3]) det = *d[0] * *d[3] - *d[2] * *d[1];
    text = "F(x,y) = " + r.text[TextX] + "\r\n" + "G(x,y) = " + r.text[TextY] + "\r\n\r\n" +
           "x = " + FormatNumber(p.x) + "\r\n" + "y = " + FormatNumber(p.y) + "\r\n\r\n" + "DxF = " + number(d[0]) +
           "\r\n" + "DyF = " + number(d[1]) + "\r\n" + "DxG = " + number(d[2]) + "\r\n" + "DyG = " + number(d[3]) +
           "\r\n\r\n" + "det = " + number(det);
  } else if (kind::KindRowOf(r.kind).derivatives == kind::Derivatives::ComplexMap) {
    Interp().VariableSlot(VarTable::SlotZ) = ComplexLd{p.x, p.y};
    const auto f = value(t[TreeDx].get());
    std::string derivative = mapping::kUndefined;
    std::string modulus = mapping::kUndefined;
    if (f) {
      derivative = FormatCoordinates(f->re, f->im, 0, 0);
      const long double m2 = f->re * f->re + f->im * f->im;
      // The limit applies to the square, so a modulus below 1e-8 is shown as 0. For F = zz at 3+4i
      // the derivative is 6+8i, its square sum 100 and the modulus 10.
      modulus = FormatNumber(m2 < 1e-16L ? 0.0L : std::sqrt(m2));
    }
    text = "F(z) = " + r.text[TextX] + "\r\n\r\n" + "z = " + FormatCoordinates(p.x, p.y, 0, 0) + "\r\n\r\n" +
           "F'(z) = " + derivative + "\r\n\r\n" + "|F'(z)| = " + modulus;
  }
  Interp().RestoreVariables();
  return text;
}

void TDom2Win::ShowJacobian(LdPoint2 p) {
  const std::string text = JacobianText(p);
  // The text is empty without an active mapping, or when its kind has neither form of derivatives;
  // no window opens then.
  if (text.empty()) return;
  const std::string title = platform::LoadString(kStrJacobianTitle) + " [" + FileNamePart() + "]";
  if (!jacobianWindow_) {
    auto* w = new TTextWin(this, title, kJacobianFile, kJacobianText, kReadoutFontSlot);
    // Closing the window is not to delete it, so a later readout can fill and show the same one
    // again.
    w->SetDeleteOnClose(false);
    w->Create();
    jacobianWindow_ = w;
  }
  TTextWin* w = jacobianWindow_.Get();
  // Set on each call, as the document's name may have changed since the window was made.
  w->SetTitle(title);
  w->SetText(text);
  w->Show();
  w->SetHidden(false);
}

std::optional<std::string> TDom2Win::TableText() {
  if (!IsValidIndex(Space().MappingIndex()) || Inventory().LastUsed() < 1) return std::nullopt;
  const ExmpRec& r0 = Example(0);
  const ExmpRec& r1 = Example(1);
  const int nx = r0.sweepSteps;
  const int ny = r1.sweepSteps;
  // Tested before any evaluation. This is the one failure with a message; without a mapping or a
  // grid the function returns silently.
  if (!mapping::MappingTableFits(nx, ny, NumberFormat().FieldWidth())) {
    MessageById(kMsgNoRoom);
    return std::nullopt;
  }
  const ExmpRec& m = Example(Space().MappingIndex());
  // The x limits come from the sweep of record 0 and the y limits from that of record 1, matching
  // the counts nx and ny.
  const LdRect box{r0.sweepFrom, r0.sweepTo, r1.sweepFrom, r1.sweepTo};
  Interp().SaveVariables();
  const std::string text = mapping::MappingTableText(
      nx, ny, box, NumberFormat().FieldWidth(),
      [&](long double x, long double y) -> std::optional<std::pair<long double, long double>> {
        // A complex map has one tree whose real and imaginary parts are the pair; a plane map
        // needs two trees. If either of those fails, the whole point counts as undefined.
        if (kind::KindRowOf(m.kind).derivatives == kind::Derivatives::ComplexMap) {
          Interp().VariableSlot(VarTable::SlotZ) = ComplexLd{x, y};
          ExprNode* f = m.tree[TreeX].get();
          if (f == nullptr || !Interp().Evaluate(f)) return std::nullopt;
          return std::pair{f->value.re, f->value.im};
        }
        Interp().SetVariable(VarTable::SlotX, x);
        Interp().SetVariable(VarTable::SlotY, y);
        ExprNode* u = m.tree[TreeX].get();
        ExprNode* v = m.tree[TreeY].get();
        if (u == nullptr || v == nullptr || !Interp().Evaluate(u)) return std::nullopt;
        const long double a = u->value.re;
        if (!Interp().Evaluate(v)) return std::nullopt;
        return std::pair{a, v->value.re};
      },
      [this](long double v) { return FormatNumber(v); });
  Interp().RestoreVariables();
  return text;
}

void TDom2Win::CeTable(platform::CommandEnabler& ce) { ce.Enable(IsValidIndex(Space().MappingIndex())); }

void TDom2Win::CmTable() {
  const auto text = TableText();
  if (!text) return;
  const std::string name = platform::LoadString(kStrTableName);
  const std::string title = name + " " + platform::LoadString(kStrTable);
  if (!tableWindow_) {
    auto* w = new TTextWin(this, title, name + ".txt", std::string(), kReadoutFontSlot);
    w->SetDeleteOnClose(false);
    w->Create();
    tableWindow_ = w;
  }
  TTextWin* w = tableWindow_.Get();
  w->SetText(*text);
  w->Show();
  w->SetHidden(false);
}

// ---------------------------------------------------------------- mouse

void TDom2Win::EvLButtonDown(platform::Point p) {
  if (Mode() == MouseMode::Cursor) {
    // The drag is followed to its end inside this call, so the base class does not see the press
    // in this mode.
    TrackCursor(p);
    return;
  }
  TMap2Win::EvLButtonDown(p);
}

void TDom2Win::EvRButtonDown(platform::Point p) {
  if (Mode() == MouseMode::Cursor) {
    LdPoint2 w{};
    PixelToWorldPoint(p, w);
    ShowJacobian(w);
    return;
  }
  TMap2Win::EvRButtonDown(p);
}

void TDom2Win::TrackCursor(platform::Point p) {
  bool shown = true;
  auto show = [this, &shown](platform::Point q) {
    // Starts from the present cursor position, so anything the conversion leaves unset keeps its
    // former value.
    LdPoint2 w = CursorPoint();
    PixelToWorldPoint(q, w);
    SetCursor(w, shown);
    // The range window receives the domain point, not its image.
    if (TRan2Win* range = RangeWindow()) range->SetMarker(w, shown);
    RepaintImage(0);
  };
  show(p);
  const platform::Point end = platform::TrackLeftDrag(*this, p, show);
  // The lambda holds this flag by reference, so the last call places the cursor at the point of
  // release and hides it in both windows.
  shown = false;
  show(end);
}

void PairMappingWindows(TDom2Win& domain, TRan2Win& range, bool zPlane) {
  // The mode comes before the name tables, which are built for it. The link is then made in both
  // directions; Destroy undoes both with DetachDomain and SetRangeWindow(nullptr).
  domain.Interp().complexMode = zPlane;
  domain.Interp().BuildNameTables();
  domain.SetRangeWindow(&range);
  range.AttachDomain(&domain);
  range.Placement() = domain.RangePlacement();
}
