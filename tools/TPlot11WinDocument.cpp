// The document of a plot window: the writer and the reader of its file, and
// the window's fields as the file's settings, flag and number blocks hold
// them. Blocks the window has no field for yet (the 3D views' settings among
// them) are carried as they were read, so saving never loses them.
#include <algorithm>
#include <cmath>
#include <exception>

#include "math/KindTable.h"
#include "math/NumberFormat.h"
#include "math/RecordHelpers.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot/TFnListDlg.h"
#include "plot/TSlideDlg.h"
#include "plot/kinds/KindBehaviour.h"
#include "shell/TNoteWin.h"
#include "tools/DocumentNumbers.h"
#include "tools/PlotDocument.h"
#include "tools/TPlot11Win.h"

using namespace plotdoc;

namespace {

// Files written before a surface of revolution kept its profile's polar form
// in a byte of its own kept it in byte 58, which is every surface's "dibujo
// rápido" and so also set by slow drawing. The profile's inventory line, which
// the surface keeps, says which form the profile has.
void KeepProfileForm(ExmpRec& r) {
  // The byte is only ever set here, not cleared, so a surface whose file already holds it keeps
  // it, and one whose inventory line names no polar form stays as it was read.
  if (r.kind != kind::Revolution) return;
  const RevolutionFields revolution(r);
  const auto profile = static_cast<std::uint16_t>(revolution.Profile());
  if (kind::DescribesPolarForm(profile, r.text[TextSixth])) revolution.ProfilePolar() = 1;
}

// One less than the slot, the same limit CaptureDocument cuts the names to.
constexpr std::int16_t kNameLengthStored = static_cast<std::int16_t>(kNameSlot - 1);
constexpr long double kTiny = 1e-16L;
constexpr long double kWholeLimit = 2147483647.0L;

std::int16_t Word(bool on) { return on ? 1 : 0; }
// Saturates instead of wrapping: 40000 is stored as 32767, where a bare cast would give a negative
// number.
std::int16_t Clip16(long v) { return static_cast<std::int16_t>(std::clamp<long>(v, -32768, 32767)); }
std::int32_t CountOf(long double v) { return RoundToInt(v); }

// The 3D view's places in the three blocks.
constexpr int WordHideSegments = 2;
constexpr int WordSightChecks = 18;
constexpr int WordSpinFrames = 19;
constexpr int WordBoxScreenWidth = 26;
constexpr int WordBoxPrinterWidth = 27;
constexpr int WordCubicBox = 37;
// Only this exact value reads back as a cubic box; AdoptView3 takes any other number in the word
// as not cubic.
constexpr std::int16_t kCubicBoxMark = 137;
constexpr int FlagShowBox = 2;
constexpr int FlagFixedAxes = 7;
constexpr int FlagShowCoords = 13;
constexpr int FlagDottedBox = 18;
// A point takes three slots in a row: the observer 11 to 13, the axis ends 14 to 19, the box 53 to
// 58. Slot 59 already belongs to the mapping values, so the box has no room to grow.
constexpr int SlotObserver = 11;
constexpr int SlotAxisHigh = 14;
constexpr int SlotAxisLow = 17;
constexpr int SlotStepAngle = 24;
constexpr int SlotBoxMin = 53;
constexpr int SlotBoxMax = 56;

void PutPoint(std::array<long double, kNumberSlots>& n, int slot, LdPoint3 p) {
  n[slot] = p.x;
  n[slot + 1] = p.y;
  n[slot + 2] = p.z;
}

LdPoint3 GetPoint(const std::array<long double, kNumberSlots>& n, int slot) {
  return {n[slot], n[slot + 1], n[slot + 2]};
}

// A parameter range of the integrals: an empty range becomes one unit long,
// a count below 2 its default.
void FixRange(std::array<long double, kNumberSlots>& n, int slot, long double defaultCount) {
  // Written as a negated comparison so that an upper end that is not a number is replaced too. A
  // range from 2 to 2 becomes 2 to 3, and a reversed one from 5 to 1 becomes 5 to 6: the lower end
  // is what is kept.
  if (!(n[slot + 1] >= n[slot] + kTiny)) n[slot + 1] = n[slot] + 1.0L;
  const std::int32_t count = CountOf(n[slot + 2]);
  n[slot + 2] = count < 2 ? defaultCount : static_cast<long double>(count);
}

// An interval of the integration settings and its count, in three slots.
void PutRange(std::array<long double, kNumberSlots>& n, int slot, LdPoint2 range, std::int32_t count) {
  // TakeRange reads the same three slots in the same order: from, to, count. The two must change
  // together.
  n[slot] = range.x;
  n[slot + 1] = range.y;
  n[slot + 2] = count;
}
void TakeRange(const std::array<long double, kNumberSlots>& n, int slot, LdPoint2& range, std::int32_t& count) {
  range = {n[slot], n[slot + 1]};
  count = CountOf(n[slot + 2]);
}

}  // namespace

// ------------------------------------------------------------ blocks 2 to 4

void TPlot11Win::CaptureBlocks(PlotDocument& doc) {
  // The capture starts from the blocks as they were carried and then overwrites the places the
  // window has fields for. These three copies have to come first, or they would undo the captures
  // below.
  doc.settings = CarriedSettings();
  doc.flags = CarriedFlags();
  doc.numbers = CarriedNumbers();
  CaptureSettings(doc.settings);
  CaptureView3(doc);
  CaptureFlags(doc.flags);
  CaptureShownDialogs(doc.settings, doc.flags);
  CaptureNumbers(doc.numbers);
  // Last, because it is handed the whole document and may write over what the captures above put
  // there.
  if (levelBlocks_ != nullptr) levelBlocks_->CaptureLevelBlocks(doc);
}

// Each word here that the window takes back is read under the same index in AdoptBlocks or
// AdoptDocument, so the bare numbers are file positions and must not be renumbered on one side
// alone.
void TPlot11Win::CaptureSettings(std::array<std::int16_t, plotdoc::kSettingsWords>& s) {
  s[WordDecimals] = NumberFormat().Decimals();
  s[WordMode] = static_cast<std::int16_t>(MouseModeCode(Mode()));
  s[WordLevel1] = LevelSetting1();
  s[4] = Labels().Every(0);
  s[5] = Labels().Every(1);
  s[6] = Axes().MarkSize();
  s[7] = Grid().MarkSize();
  s[8] = Axes().PrintWidth();
  // An index, not a count: five examples give 4. AdoptBlocks does not take it back; AdoptDocument
  // sets the last used index again as it places each example.
  s[WordLastIndex] = Inventory().LastUsed();
  s[10] = Clip16(Options().Planarity());
  s[11] = Axes().Kind();
  s[13] = NumberFormat().FieldWidth();
  s[14] = Grid().Style();
  s[15] = Word(Labels().Opaque());
  s[16] = Labels().ScaleBits();
  s[21] = Labels().Decimals(0);
  s[22] = Labels().Decimals(1);
  s[WordLevel2] = LevelSetting2();
  s[24] = 0;
  s[WordRiemannDisplay] = static_cast<std::int16_t>(Tools().Integration().riemannOptions);
  s[28] = Clip16(Exports().TexStyle());
  s[WordBitmap] = HeldBitmapName().empty() ? 0 : kBitmapMark;
  // These words are cleared rather than carried: whatever the document held here when it was read
  // is dropped at this point.
  for (int w = 30; w <= 36; ++w) s[w] = 0;
  s[38] = Axes().PenWidth();
  s[39] = Labels().PiChar();
  s[40] = Grid().PolarSectors();
  s[WordNameLength] = kNameLengthStored;
  // On reading, this word does not go through AdoptBlocks' setters; AdoptDocument passes it on
  // only after it has looked at the lock's password.
  s[WordLock] = Lock().LockFlags();
  s[WordEvalTexts] = EvaluatedTexts().empty() ? kNoEvalTexts : kEvalTextsMark;
  s[WordFillMode] = static_cast<std::int16_t>(Options().DrawingMode());
  s[46] = Pens().ExampleOption();
  s[47] = MappingSetting();
  s[49] = Word(Trace().AbruptAngleStop());
  for (int w = 57; w < kSettingsWords; ++w) s[w] = 0;
  // The size comes from the same view that CaptureNumbers takes its limits from. Width, height and
  // limits have to describe one view, since the reader sets the area first and then fits the
  // numbers into it.
  const WorldView kept = DocumentView();
  s[WordViewWidth] = Clip16(kept.AreaWidth());
  s[WordViewHeight] = Clip16(kept.AreaHeight());
}

// A flag is written as 1 or 0 but read as zero or nonzero by AdoptBlocks. The real mode flag has
// the opposite sense of the field: complex mode is stored as 0.
void TPlot11Win::CaptureFlags(std::array<std::uint8_t, plotdoc::kFlagBytes>& f) {
  f[3] = Grid().Dots() ? 1 : 0;
  f[4] = Axes().Shown() ? 1 : 0;
  f[5] = Axes().TickMarks() ? 1 : 0;
  f[8] = Labels().InPi(0) ? 1 : 0;
  f[9] = Labels().InPi(1) ? 1 : 0;
  f[10] = Axes().NamesShown() ? 1 : 0;
  f[11] = Axes().Arrows() ? 1 : 0;
  f[FlagRealMode] = Interp().complexMode ? 0 : 1;
  f[20] = Axes().SolidArrows() ? 1 : 0;
  // Tells the reader which numbers to build the view from: 1 for the centre, half-width and
  // aspect, 0 for the four limits. CaptureNumbers writes both sets in either case.
  f[0] = DocumentView().FreeAspect() ? 0 : 1;
}

// Kept apart from the other captures because DialogsShown needs just these places, without a
// capture of the whole document.
void TPlot11Win::CaptureShownDialogs(std::array<std::int16_t, plotdoc::kSettingsWords>& s,
                                     std::array<std::uint8_t, plotdoc::kFlagBytes>& f) {
  s[WordLinkMask] = static_cast<std::int16_t>(LinkMask());
  // Without the pieces object the three words are written as 0, not left as they were carried.
  std::array<std::int16_t, 3> riemann{};
  if (pieces_ != nullptr) riemann = pieces_->RiemannDialogWords();
  for (int k = 0; k < 3; ++k) s[WordRiemann1 + k] = riemann[static_cast<std::size_t>(k)];
  f[FlagInventoryShown] = IsShown(InventoryDialog()) ? 1 : 0;
  // The second condition stops the sliders' bytes before the notebook's flag, so a larger
  // kSliderCount cannot overwrite it. BringUpToDate uses the same bound when it opens the sliders.
  for (int k = 0; k < kSliderCount && FlagSliderFirst + k < FlagNotebookHidden; ++k) {
    const TSlideDlg* slider = SliderDialog(k);
    // The sliders and the notebook store 1 for hidden, the inventory above stores 1 for shown. A
    // slider that was never made counts as hidden.
    f[FlagSliderFirst + k] = slider == nullptr || !slider->IsVisible() ? 1 : 0;
  }
  const TNoteWin* notebook = Notebook();
  f[FlagNotebookHidden] = notebook == nullptr || notebook->Hidden() || !notebook->IsVisible() ? 1 : 0;
}

// Uses blocks of its own, so the places that do not concern dialogs keep their starting values.
// Compare the result only with another one made here, such as dialogsInFile_.
TPlot11Win::ShownDialogs TPlot11Win::DialogsShown() {
  ShownDialogs shown;
  CaptureShownDialogs(shown.settings, shown.flags);
  return shown;
}

// Runs after CaptureView3 on the same block, so the slots it clears (10, 29 to 32, 40 and from 62
// on) must stay clear of the 3D view's.
void TPlot11Win::CaptureNumbers(std::array<long double, plotdoc::kNumberSlots>& n) {
  const WorldView view = DocumentView();
  n[0] = view.Centre().x;
  n[1] = view.Centre().y;
  // Only the horizontal half-width is stored; together with the aspect in slot 41 it is what
  // SetCentre is given on reading.
  n[2] = view.HalfWidth().x;
  n[3] = view.Limits().xmin;
  n[4] = view.Limits().xmax;
  n[5] = view.Limits().ymin;
  n[6] = view.Limits().ymax;
  n[7] = Animation().Speed();
  n[8] = Axes().TickInterval().x;
  n[9] = Axes().TickInterval().y;
  n[10] = 0;
  n[20] = Trace().ClosedCurvePixels();
  n[21] = Trace().ZeroVectorPixels();
  n[25] = Steps().ZoomFactor();
  for (int k = 29; k <= 32; ++k) n[k] = 0;
  PutRange(n, NumRiemannFrom, Tools().Integration().riemannInterval, Tools().Integration().riemannCount);
  n[NumDartCount] = Darts().Count();
  n[NumIvpSteps] = IvpSteps();
  n[NumAnimationDelay] = AnimationDelay();
  n[40] = 0;
  PutRange(n, NumLineFrom, Tools().Integration().lineInterval, Tools().Integration().lineCount);
  PutRange(n, NumFluxTFrom, Tools().Integration().fluxIntervalT, Tools().Integration().fluxCountT);
  PutRange(n, NumFluxUFrom, Tools().Integration().fluxIntervalU, Tools().Integration().fluxCountU);
  n[41] = view.Aspect();
  for (int k = 0; k < 3; ++k) n[59 + k] = MappingValues()[static_cast<std::size_t>(k)];
  for (int k = 62; k < kNumberSlots; ++k) n[k] = 0;
}

// Writes the same places AdoptView3 reads. A setting added to one needs its line in the other, or
// a save and a reopen will not bring it back.
void TPlot11Win::CaptureView3(PlotDocument& doc) const {
  const View3D& v = View3();
  auto& s = doc.settings;
  auto& f = doc.flags;
  auto& n = doc.numbers;
  s[WordHideSegments] = Word(v.Is(View3D::Flag::HideSegments));
  s[WordSightChecks] = Clip16(v.SightChecks());
  s[WordSpinFrames] = v.SpinFrames();
  s[WordCubicBox] = v.CubicBox() ? kCubicBoxMark : 0;
  s[WordBoxScreenWidth] = v.BoxScreenWidth();
  s[WordBoxPrinterWidth] = v.BoxPrinterWidth();
  f[FlagShowBox] = v.Is(View3D::Flag::ShowBox) ? 1 : 0;
  f[FlagFixedAxes] = v.FixedAxisLength() ? 1 : 0;
  f[FlagShowCoords] = v.Is(View3D::Flag::ShowCoords) ? 1 : 0;
  f[FlagDottedBox] = v.Is(View3D::Flag::DottedMode) ? 1 : 0;
  f[FlagAvoidParametrics] = v.Is(View3D::Flag::AvoidParametrics) ? 1 : 0;
  PutPoint(n, SlotObserver, v.Observer());
  PutPoint(n, SlotAxisHigh, v.AxisHigh());
  PutPoint(n, SlotAxisLow, v.AxisLow());
  n[SlotStepAngle] = v.StepAngle();
  PutPoint(n, SlotBoxMin, v.BoxMin());
  PutPoint(n, SlotBoxMax, v.BoxMax());
}

void TPlot11Win::AdoptView3(const PlotDocument& doc) {
  View3D& v = View3();
  const auto& s = doc.settings;
  const auto& f = doc.flags;
  const auto& n = doc.numbers;
  // A value the view cannot take leaves the window's own.
  v.Set(View3D::Flag::HideSegments, s[WordHideSegments] != 0);
  v.SetSightChecks(s[WordSightChecks]);
  v.SetSpinFrames(s[WordSpinFrames]);
  // A comparison with the mark, not with zero: a file with 1 in this word gets a box that is not
  // cubic.
  v.SetCubicBox(s[WordCubicBox] == kCubicBoxMark);
  v.SetBoxScreenWidth(s[WordBoxScreenWidth]);
  v.SetBoxPrinterWidth(s[WordBoxPrinterWidth]);
  v.Set(View3D::Flag::ShowBox, f[FlagShowBox] != 0);
  v.SetFixedAxisLength(f[FlagFixedAxes] != 0);
  // The low end is passed first although its slots follow those of the high end.
  v.SetAxisEnds(GetPoint(n, SlotAxisLow), GetPoint(n, SlotAxisHigh));
  v.Set(View3D::Flag::ShowCoords, f[FlagShowCoords] != 0);
  v.Set(View3D::Flag::DottedMode, f[FlagDottedBox] != 0);
  // Stricter than the flags above: only 1 turns this on, and any other value in the byte leaves it
  // off.
  v.Set(View3D::Flag::AvoidParametrics, f[FlagAvoidParametrics] == 1);
  v.SetStepAngle(n[SlotStepAngle]);
  // The box first: the observer is judged against the target it gives.
  v.SetBox(GetPoint(n, SlotBoxMin), GetPoint(n, SlotBoxMax));
  v.SetObserver(GetPoint(n, SlotObserver));
}

// The steps add up, because an old file meets each condition above its version. Version 17, for
// one, takes the tick label and the mapping values from the window and gets 0 for the centroid
// mode, the link mask and the third Riemann word, while its levels and its axis drawing flag stay
// as read.
void TPlot11Win::ConvertOlderBlocks(PlotDocument& doc) {
  auto& s = doc.settings;
  auto& f = doc.flags;
  auto& n = doc.numbers;
  const std::int32_t v = doc.version;
  // What older files did not have yet: a default, or the window's own value.
  if (v < 13) s[WordLevel1] = 1;
  if (v <= 12) s[WordLevel2] = LevelSetting2();
  if (v < 16) f[FlagAxisDrawing] = 0;
  // CarriedSettings still holds the window's words here, because AdoptBlocks has not yet replaced
  // them. Run after it, this line would copy the file's own word back.
  if (v <= 17) s[WordTickLabel] = CarriedSettings()[WordTickLabel];
  if (v <= 18)
    for (int k = 59; k <= 61; ++k) n[k] = MappingValues()[static_cast<std::size_t>(k - 59)];
  if (v < 22) s[WordCentroidMode] = 0;
  if (v < 25) {
    s[WordLinkMask] = 0;
    s[WordRiemann3] = 0;
  }
}

void TPlot11Win::ClampBlocks(PlotDocument& doc) {
  // The words and slots of one range each (tools/DocumentNumbers.md); then
  // the counts and the ranges of the tools, which rules tie together.
  ApplyBlockRanges(doc);
  auto& n = doc.numbers;
  // Rounded before the tests below, so that the limits are checked on the whole number that will
  // be used and not on a fraction near it.
  for (int slot : {NumRiemannCount, NumDartCount, NumIvpSteps, NumAnimationDelay}) n[slot] = CountOf(n[slot]);
  if (n[NumRiemannCount] < 1) n[NumRiemannCount] = 1;
  // Counts the tools' own fields refuse take their defaults.
  if (n[NumDartCount] < 1) n[NumDartCount] = TPlot0Win::kDefaultDartCount;
  if (n[NumIvpSteps] < 1) n[NumIvpSteps] = TPlot11Win::kDefaultIvpSteps;
  // A value that is not finite counts as 0, which fails the test below and leads to the defaults.
  const long double first = std::isfinite(n[42]) ? std::trunc(n[42]) : 0.0L;
  const long double second = std::isfinite(n[43]) ? std::trunc(n[43]) : 0.0L;
  // The pair stands or falls together: 200 and 0.5 are cut to 200 and 0, and since 0 is too small
  // both become 100 and 10. A first value of 3.9 is accepted as 3, one of 2.9 is not. The upper
  // limit is the largest signed 32-bit number.
  if (first < 3 || second < 1 || first > kWholeLimit || second > kWholeLimit) {
    n[42] = 100;
    n[43] = 10;
  } else {
    n[42] = first;
    n[43] = second;
  }
  FixRange(n, NumLineFrom, IntegrationSettings::kDefaultLineCount);
  FixRange(n, NumFluxTFrom, IntegrationSettings::kDefaultFluxCount);
  FixRange(n, NumFluxUFrom, IntegrationSettings::kDefaultFluxCount);
}

// Expects blocks that ConvertOlderBlocks and ClampBlocks have been through; the numbers are handed
// to the setters without another look at their ranges.
void TPlot11Win::AdoptBlocks(const PlotDocument& doc) {
  const auto& s = doc.settings;
  const auto& f = doc.flags;
  const auto& n = doc.numbers;
  // The blocks are kept whole before any field is set. The next CaptureBlocks starts from them,
  // and BringUpToDate reads the dialogs' words and flags out of them.
  SetCarriedSettings(s);
  SetCarriedFlags(f);
  SetCarriedNumbers(n);

  NumberFormat().SetDecimalsAndWidth(s[WordDecimals], s[13]);
  // A number that names no mouse mode is refused: the window keeps its own.
  if (const std::optional<MouseMode> mode = MouseModeFromCode(static_cast<std::uint16_t>(s[WordMode])))
    StoreMode(*mode);
  SetLevelSetting1(s[WordLevel1]);
  Labels().SetEvery(0, s[4]);
  Labels().SetEvery(1, s[5]);
  Axes().SetMarkSize(s[6]);
  Grid().SetMarkSize(s[7]);
  Axes().SetPrintWidth(s[8]);
  Options().SetPlanarity(s[10]);  // a value below 1 keeps the current one
  Axes().SetKind(s[11]);
  Grid().SetStyle(s[14]);
  Labels().SetOpaque(s[15] != 0);
  Labels().SetScaleBits(s[16]);
  Labels().SetDecimals(0, s[21]);
  Labels().SetDecimals(1, s[22]);
  SetLevelSetting2(s[WordLevel2]);
  Exports().SetTexStyle(s[28]);
  Axes().SetPenWidth(s[38]);
  Labels().SetPiChar(s[39]);
  Grid().SetPolarSectors(s[40]);
  Options().SetDrawingMode(s[WordFillMode]);
  Pens().SetExampleOption(s[46]);
  SetMappingSetting(s[47]);
  Trace().SetAbruptAngleStop(s[49] != 0);
  // The options use all 16 bits, so the word may look negative: 40000 is stored as -25536, and the
  // cast back through the unsigned type gives 40000 again.
  Tools().Integration().riemannOptions = static_cast<std::uint16_t>(s[WordRiemannDisplay]);

  // Only remembered here. BringUpToDate shows or hides the inventory once the records are in place
  // and the list is filled.
  ShowInventoryAfterLoading = f[FlagInventoryShown] != 0;
  Grid().SetDots(f[3] != 0);
  Axes().SetShown(f[4] != 0);
  Axes().SetTickMarks(f[5] != 0);
  Labels().SetInPi(0, f[8] != 0);
  Labels().SetInPi(1, f[9] != 0);
  Axes().SetNamesShown(f[10] != 0);
  Axes().SetArrows(f[11] != 0);
  Interp().complexMode = f[FlagRealMode] == 0;
  Axes().SetSolidArrows(f[20] != 0);

  Animation().SetSpeed(n[7]);
  Axes().SetTickInterval({n[8], n[9]});
  Trace().SetClosedCurvePixels(n[20]);
  Trace().SetZeroVectorPixels(n[21]);
  Steps().SetZoomFactor(n[25]);
  TakeRange(n, NumRiemannFrom, Tools().Integration().riemannInterval, Tools().Integration().riemannCount);
  Darts().SetCount(CountOf(n[NumDartCount]));
  SetIvpSteps(CountOf(n[NumIvpSteps]));
  SetAnimationDelay(CountOf(n[NumAnimationDelay]));
  TakeRange(n, NumLineFrom, Tools().Integration().lineInterval, Tools().Integration().lineCount);
  TakeRange(n, NumFluxTFrom, Tools().Integration().fluxIntervalT, Tools().Integration().fluxCountT);
  TakeRange(n, NumFluxUFrom, Tools().Integration().fluxIntervalU, Tools().Integration().fluxCountU);
  for (int k = 0; k < 3; ++k) SetMappingValues(static_cast<std::size_t>(k), n[59 + k]);
  AdoptView3(doc);
  if (levelBlocks_ != nullptr) levelBlocks_->AdoptLevelBlocks(doc);
  // The view is read into the plot area the document drew it in, when it
  // names one: the document keeps it there, and the window shows it fitted
  // to its own (SetupView). A view that area cannot show keeps the
  // window's current one.
  DocFrame().SetArea(s[WordViewWidth], s[WordViewHeight]);
  if (DocFrame().HasArea()) View().SetArea(s[WordViewWidth], s[WordViewHeight]);
  // Just one of the two sets of numbers is used. With the flag set, the limits in slots 3 to 6
  // play no part in the view; without it, the centre, half-width and aspect do not.
  if (f[0] != 0)
    View().SetCentre({n[0], n[1]}, n[2], n[41]);
  else
    View().SetCorners({n[3], n[4], n[5], n[6]});
}

// Gives the scale the document's notes were kept in, for AdoptDocument to hand to
// AdoptNotesHalfWidths. It looks at the window's frame and view, so it is meaningful only after
// AdoptBlocks.
LdPoint2 TPlot11Win::StoredHalfWidths(const PlotDocument& doc) {
  const auto& n = doc.numbers;
  // A document that names its area was read into it: the view now is the
  // one it stored. One that does not kept its notes in the half-widths its
  // limits give.
  if (DocFrame().HasArea()) return DocumentView().HalfWidth();
  // Limits from -4 to 6 give a half-width of 5. The vertical one is worked out from the limits in
  // both cases, as the file has no slot for it.
  const long double hx = doc.flags[0] != 0 ? n[2] : (n[4] - n[3]) / 2;
  const long double hy = (n[6] - n[5]) / 2;
  const auto usable = [](long double h) { return h > 0 && std::isfinite(h); };
  // One bad half-width discards both, so that a stored width is not paired with a height of the
  // current view.
  if (!usable(hx) || !usable(hy)) return DocumentView().HalfWidth();
  return {hx, hy};
}

// ------------------------------------------------------------ the whole document

void TPlot11Win::CaptureDocument(PlotDocument& doc) {
  KeepNotesInDocumentView();
  CaptureBlocks(doc);
  doc.examples.clear();
  doc.examples.reserve(static_cast<std::size_t>(ExampleCount()));
  for (int i = 0; i <= Inventory().LastUsed(); ++i) {
    const auto k = static_cast<std::int16_t>(i);
    // Must come before the copy below, so that the pieces are in the record when it is copied.
    if (pieces_ != nullptr) pieces_->StoreRecordPieces(k);
    StoredExample e;
    e.record.InitCopy(Example(i), true);
    // Longer names are cut to what a name slot can store, so a reopened document shows the
    // shortened name.
    e.name = Inventory().Name(i).substr(0, kNameSlot - 1);
    e.marked = Inventory().Mark(i) != 0;
    doc.examples.push_back(std::move(e));
  }
  for (int k = 0; k < 3; ++k) doc.axisNames[static_cast<std::size_t>(k)] = Axes().Name(k);
  doc.lock = LockBlock{Lock().Password(), Lock().AuthorName(), Lock().AuthorDate(), Lock().AuthorEmail(), Lock().AuthorWeb()};
  // Lower bounds, values, upper bounds: AdoptDocument takes them back by these positions.
  doc.parameters = {Interp().lowerBounds, Interp().vars.entries, Interp().upperBounds};
  doc.userFunctions = Interp().userFunctions;
  doc.notes = Notes();
  doc.evalTexts.clear();
  for (const TextRec& t : EvaluatedTexts()) {
    EvalText e;
    e.note = t;
    // The memo index carries the store's base, so the entry at place 2 has the index
    // kEvalStoreBase + 2. An index outside the store still saves its text, with no entries.
    const int k = t.memoIndex - kEvalStoreBase;
    if (k >= 0 && k < kEvalStoreSize) e.entries = EvalTexts().Entry(k);
    doc.evalTexts.push_back(std::move(e));
  }
  doc.pictures = Pictures();
  doc.captions = Captions();
  doc.shading = Regions().Shades();
  doc.freehand = FreehandPaths();
  TNoteWin* notebook = Notebook();
  doc.notebook.clear();
  if (notebook != nullptr) {
    notebook->TakeText();
    doc.notebook = notebook->TextBuf();
  }
  doc.MarkNotebook();
  doc.bitmapName = HeldBitmapName();
}

// The name serves twice in a capture: whether it is empty decides the bitmap mark in the settings,
// and the name itself goes into the document. A bitmap that came from no file gets a name derived
// from the document's, so it depends on the file name set at that moment.
std::string TPlot11Win::HeldBitmapName() const {
  if (!HeldBitmap()) return {};
  if (HeldFromFile()) return BitmapFileData().fileName;
  std::string name;
  return NumberedFileName(name, Document().FileName()) ? name : std::string();
}

// The base class's opener takes no path, so the path is set in BitmapFileData first. It returns 0
// on success, which is turned into true here.
bool TPlot11Win::OpenBitmapFile(const std::string& path) {
  BitmapFileData().fileName = path;
  return TPreWin::OpenBitmapFile() == 0;
}

// The order of the first three steps matters: the conversion needs the window's own carried
// values, the clamping must also see what the conversion filled in, and only then may the blocks
// replace the window's.
void TPlot11Win::AdoptDocument(PlotDocument&& doc) {
  ConvertOlderBlocks(doc);
  ClampBlocks(doc);
  AdoptBlocks(doc);
  const int count = static_cast<int>(doc.examples.size());
  // These indices point into the previous inventory, so they are emptied before the loop. If
  // several records qualify for the same one, the last in the inventory wins.
  Space().SetMappingIndex(-1);
  SetCurrentIvpRecord({-1, -1, -1});
  for (int i = 0; i < count; ++i) {
    StoredExample& e = doc.examples[static_cast<std::size_t>(i)];
    ExmpRec& r = e.record;
    const auto k = static_cast<std::int16_t>(i);
    const kind::KindRow& row = kind::KindRowOf(r.kind);
    if (row.ivpSlot >= 0) SetCurrentIvpRecord(static_cast<std::size_t>(row.ivpSlot), k);
    if (row.domain == kind::Domain::Mapping) Space().SetMappingIndex(k);
    // Forced on for every implicit equation, whatever the file says.
    if (row.implicitEquation) SeedTraceFields(r).SeedSearch() = 1;
    KeepProfileForm(r);
    if (ListFields<ExmpRec>::Serves(r.kind)) {
      // The list is scanned again from its text, so the text decides and not the stored count. A
      // negative result becomes 0 first, since -1 cast to the unsigned count would read as 65535.
      const std::int16_t n = ScanNumberList(r.text[TextFourth], r.values);
      r.listCount = static_cast<std::uint16_t>(std::max<std::int16_t>(n, 0));
    }
    // The record is moved from here on; r and e.record must not be read below, which is why the
    // next lines go through Example(i).
    Example(i) = std::move(r);
    Inventory().Name(i) = std::move(e.name);
    Inventory().Mark(i) = e.marked ? 1 : 0;
    // Raised one record at a time, so the inventory already includes record k when its description
    // is made and its pieces are read.
    Inventory().SetLastUsed(k);
    if (Example(i).derivation < 1) MakeDescription(k);
    if (pieces_ != nullptr) pieces_->ReadRecordPieces(k);
  }
  for (int k = 0; k < 3; ++k) Axes().SetName(k, doc.axisNames[static_cast<std::size_t>(k)]);
  // A lock without a password guards nothing.
  const std::int16_t lockWord = doc.HasLock() && !doc.lock.password.empty() ? doc.settings[WordLock] : 0;
  // Replaces the word AdoptBlocks stored, so the carried settings agree with the lock actually
  // adopted and the next save does not start from the refused one.
  SetCarriedSettings(WordLock, lockWord);
  AdoptLock(lockWord, std::move(doc.lock));
  Interp().lowerBounds = doc.parameters[0];
  Interp().vars.entries = doc.parameters[1];
  Interp().upperBounds = doc.parameters[2];
  Interp().userFunctions = std::move(doc.userFunctions);
  Interp().RegisterXYZNames();
  Notes() = std::move(doc.notes);
  EvaluatedTexts().clear();
  // The store is filled again from place 0 in the order of the texts, and each note gets the
  // matching index, whatever index it was saved with.
  ClearEvalTextStore();
  for (std::size_t k = 0; k < doc.evalTexts.size(); ++k) {
    TextRec note = doc.evalTexts[k].note;
    note.memoIndex = static_cast<std::int16_t>(kEvalStoreBase + k);
    EvalTexts().Put(static_cast<int>(k), doc.evalTexts[k].entries);
    EvaluatedTexts().push_back(std::move(note));
  }
  RenumberNotes(EvaluatedTexts());
  Pictures() = std::move(doc.pictures);
  Captions() = std::move(doc.captions);
  // After the blocks and after the notes: the half-widths are worked out from the view just
  // adopted.
  AdoptNotesHalfWidths(StoredHalfWidths(doc));
  Regions().Shades() = std::move(doc.shading);
  FreehandPaths() = std::move(doc.freehand);
  if (doc.HasNotebook())
    AdoptNotebook(doc.notebook);
  else
    AdoptNotebook({});
  // Just the name is taken over; BringUpToDate opens the file.
  BitmapFileName = doc.HasBitmap() ? doc.bitmapName : std::string();
}

// Second half of loading, after AdoptDocument has filled the fields: it compiles the records,
// recomputes what depends on them, sets up the view and then brings the dialogs to the state the
// document stores.
void TPlot11Win::BringUpToDate() {
  const auto& s = CarriedSettings();
  const auto& f = CarriedFlags();
  // A bitmap that cannot be opened costs the document only its bitmap: the name is dropped and
  // loading goes on.
  if (!BitmapFileName.empty() && !OpenBitmapFile(BitmapFileName)) BitmapFileName.clear();
  for (int i = 0; i <= Inventory().LastUsed(); ++i) {
    const auto k = static_cast<std::int16_t>(i);
    // The same test as for MakeDescription in AdoptDocument: records with a derivation of 1 or
    // more are passed over in this loop.
    if (Example(i).derivation < 1) CompileExample(k);
    if (pieces_ != nullptr) pieces_->LoadRecordPieces(k);
  }
  SetLoading(true);
  RecomputeDependents(-1);
  SetLoading(false);
  AfterLoad();
  SaveOrRestoreView(0);
  Layers().SetCompositeValid(false);
  Layers().SetBaseValid(false);
  ForgetCharSize();
  SetupView();
  UpdateMenuChecks(true);
  // While printing no dialog is brought up: the inventory, the sliders and the notebook each test
  // for it.
  if (Device().Printing()) ShowInventoryAfterLoading = false;
  TDlg* inventory = InventoryDialog();
  // Whether the inventory shows is the document's own, not the one the
  // window showed before.
  if (inventory != nullptr &&
      (!ShowInventoryAfterLoading || (Lock().LockFlags() & kLockInventory) != 0 || Device().Printing()))
    inventory->HideDialog();
  FillInventoryList(-1);
  if (ShowInventoryAfterLoading) ShowInventory();
  for (int k = 0; k < kSliderCount; ++k) {
    TSlideDlg* slider = SliderDialog(k);
    if (slider == nullptr) continue;
    // Sliders left from the previous document are given their parameter and hidden first; the loop
    // below then opens those whose flag says they were showing, which is 0.
    slider->SetParameter();
    slider->HideDialog();
  }
  if (!Device().Printing())
    for (int k = 0; k < kSliderCount && FlagSliderFirst + k < FlagNotebookHidden; ++k)
      if (f[FlagSliderFirst + k] == 0) OpenSlider(k);
  Document().SetModified(false);
  // With a locked notebook it is still made, but the test below keeps it from being shown.
  TNoteWin* notebook = !Device().Printing() && f[FlagNotebookHidden] == 0 ? MakeNotebook() : nullptr;
  if (notebook != nullptr && (Lock().LockFlags() & kLockNotebook) == 0) {
    notebook->Show();
    notebook->SetHidden(false);
  }
  // For files before version 25 the mask is 0, set by ConvertOlderBlocks.
  ReopenLinks(s[WordLinkMask]);
  if (pieces_ != nullptr) pieces_->RestoreRiemannDialog(s[WordRiemann1], s[WordRiemann1 + 1], s[WordRiemann3]);
  Painting().SetToolDialogsPending(true);
  RefreshTable();
  RefreshDataWindow();
  SetCaption(false);
  // Taken last, once the dialogs are back, so that the state recorded as the file's is the one
  // loading ended with.
  dialogsInFile_ = DialogsShown();
}

// ------------------------------------------------------------ writer and reader

bool TPlot11Win::WriteDocument() {
  // Opened before anything is captured, so a file that cannot be opened leaves the notes and
  // records untouched by the capture.
  if (!OpenForWrite(Document().FileName(), 0)) return false;
  PlotDocument doc;
  CaptureDocument(doc);
  WriteBody(File()->Writer(), doc);
  const bool ok = CloseStream();
  FillInventoryList(-1);
  // Only a successful close makes the present dialogs the ones in the file; after a failed one the
  // earlier state stands.
  if (ok) dialogsInFile_ = DialogsShown();
  return ok;
}

// Returns 0 or a message number. The file is read completely into a document of its own first, so
// a damaged one is refused before the window has changed.
std::uint16_t TPlot11Win::ReadDocument() {
  LeadingArea area;
  const std::int16_t code = OpenForRead(area);
  if (code != 0) return static_cast<std::uint16_t>(code);
  PlotDocument doc;
  std::uint16_t read = kMsgCannotOpen;
  try {
    read = ReadBody(File()->Reader(), area.version, doc);
  } catch (const std::exception&) {
    read = kMsgCannotOpen;
  }
  // Done whether reading worked or not, as everything needed is in doc by now.
  AbortStream();
  if (read != 0) return kMsgCannotOpen;
  // A record whose compiling or recomputing throws (a fault of ours, or no
  // memory) refuses the document: the window gets back what it held.
  KeptDocument kept = KeepDocument();
  try {
    // A false result comes only from ResizeInventory, before ClearDocument has run, so it returns
    // without putting anything back. Only an exception leads to PutBackDocument below.
    return TakeReadDocument(area, std::move(doc)) ? 0 : kMsgCannotOpen;
  } catch (const std::exception&) {
  } catch (...) {
  }
  PutBackDocument(std::move(kept));
  return kMsgCannotOpen;
}

bool TPlot11Win::TakeReadDocument(const LeadingArea& area, PlotDocument&& doc) {
  // Room for the file's examples and ten more, as far as an inventory goes;
  // the inventory is replaced only now that the whole file was read.
  const auto last = static_cast<std::int16_t>(
      std::min<std::size_t>(doc.examples.size() + 9, static_cast<std::size_t>(kMaxInventorySize - 1)));
  // last is an index: five examples give 14, which is 15 places, the five and ten more. It is
  // capped at the last place of the largest inventory.
  if (!ResizeInventory(last, false)) return false;
  ClearDocument();
  // The leading area goes in after the clearing, which would otherwise come on top of it, and
  // before the records are adopted and compiled.
  AdoptLeadingArea(area);
  AdoptDocument(std::move(doc));
  BringUpToDate();
  return true;
}

// The capture holds the bitmap by name only, so the image is copied separately, and so are the
// loaded version and the modified mark, which loading the body again would not restore.
TPlot11Win::KeptDocument TPlot11Win::KeepDocument() {
  KeptDocument kept;
  kept.area = CaptureLeadingArea(KindId());
  kept.area.coloursAreDocument = ColoursAreDocument();
  // Through the writer and the reader, as a save and a reopen would carry it.
  PlotDocument doc;
  CaptureDocument(doc);
  ByteWriter out(kept.body);
  WriteBody(out, doc);
  kept.loadedVersion = Document().LoadedVersion();
  kept.modified = Document().Modified();
  if (HeldBitmap() != nullptr) kept.bitmap = std::make_unique<platform::Bitmap>(HeldBitmap()->Image());
  kept.bitmapFromFile = HeldFromFile();
  return kept;
}

// Takes the same path as opening a file. It does not let a failure of that path out: the window
// then ends up empty.
void TPlot11Win::PutBackDocument(KeptDocument&& kept) {
  try {
    ByteReader in(kept.body);
    PlotDocument doc;
    if (ReadBody(in, kept.area.version, doc) != 0 || !TakeReadDocument(kept.area, std::move(doc))) ClearDocument();
  } catch (...) {
    // What the window held cannot be brought back either: an empty window
    // rather than half of one.
    ClearDocument();
  }
  // After the reload, which may have opened a bitmap by its name; the kept copy takes its place.
  if (kept.bitmap) HoldBitmap(std::move(kept.bitmap), kept.bitmapFromFile);
  Document().SetLoadedVersion(kept.loadedVersion);
  // BringUpToDate has cleared the mark as for a freshly opened file, so unsaved changes have to be
  // marked again here.
  Document().SetModified(kept.modified);
  SetCaption(false);
  Invalidate(true);
}
