/*
 * Runs the parts of a plot window that outlast one drawing: child windows made on demand, opening
 * and saving, the settings file, and the choice of colours for screen and paper. After a document
 * is read, its placement is checked before the window moves there. The notebook's text can be read
 * first and shown later, so it can wait until the rest has been accepted. The notebook keeps a
 * modified flag of its own, which is copied to the document before the close question and before
 * the notebook is written. ResolveColor picks between grey, contrast and plain colours.
 */
#include "shell/TQUIWin.h"

#include <QPrinter>

#include <algorithm>

#include "math/NumberFormat.h"
#include "math/Random.h"
#include "platform/Clipboard.h"
#include "platform/Resources.h"
#include "shell/TColWin.h"
#include "shell/TNoteWin.h"
#include "shell/TTextWin.h"

namespace {

constexpr const char* kMenuName = "DEFMENU";
constexpr int kStrHelpFileName = 25;  // "ayuda.txt"
constexpr int kStrHelpTitle = 297;    // "ayuda kurvato"
constexpr int kStrNotebook = 93;      // "cuaderno"
constexpr std::size_t kChildStringLimit = 50;
constexpr const char* kNotebookTitle = "title";
constexpr const char* kTextExtension = ".txt";

// Counts bytes, not words or columns: with a limit of 50, a 60-byte string loses its last 10 bytes
// and a shorter one comes back whole.
std::string LoadCut(int id, std::size_t limit) {
  std::string s = platform::LoadString(id);
  if (s.size() > limit) s.resize(limit);
  return s;
}

}  // namespace

// A range entry hands its handler the command id, from which the handler subtracts the first id of
// the range: 203 means colour slot 3, 330 means help topic 0. Only the notebook command has an
// enabler as well.
KV_DEFINE_COMMANDS(TQUIWin) = {
    {platform::CommandRange{kCmFontSlotFirst, kCmFontSlotLast}, &TQUIWin::CmFontSlot},
    {platform::CommandRange{kCmColorSlotFirst, kCmColorSlotLast}, &TQUIWin::CmColorSlot},
    {platform::CommandRange{kCmHelpFirst, kCmHelpLast}, &TQUIWin::CmHelpPage},
    {kCmHelp, &TQUIWin::CmHelp},
    {kCmNotebook, &TQUIWin::CmNotebook, &TQUIWin::CeNotebook},
    {kCmNew, &TQUIWin::CmNew},
    {kCmColoursAreDocument, &TQUIWin::CmColoursAreDocument},
    {kCmWithBackground, &TQUIWin::CmWithBackground},
    {kCmAnimationDelay, &TQUIWin::CmAnimationDelay},
    {kCmPictureSize, &TQUIWin::CmPictureSize},
    {kCmCopyBitmap, &TQUIWin::CmCopyBitmap},
    {kCmPrint, &TQUIWin::CmPrint},
    {kCmSimultaneousPrint, &TQUIWin::CmSimultaneousPrint},
    {kCmPlotPrinterSetup, &TQUIWin::CmPrinterSetup},
};

// The menu and the accelerators share one resource name. No child window is made here, because
// CanMakeChildren needs this window to be created first.
TQUIWin::TQUIWin(platform::Window* parent, const std::string& title) : TPreWin(parent, title) {
  AssignMenu(kMenuName);
  LoadAccelerators(kMenuName);
}

TQUIWin::~TQUIWin() {
  // The colour window may outlive this level's members by a moment: it no
  // longer writes through our slots.
  if (Usable(colorWin_)) {
    for (std::int16_t& slot : ColorSlot()) colorWin_->ForgetSelection(&slot);
  }
}

void TQUIWin::SetupWindow() {
  TPreWin::SetupWindow();
  Settings().SetWasRead(ReadIni());

  // Placement() is the source here, so the call is qualified to reach the platform window's own
  // method instead of the five-argument one of this class, which stores a new placement.
  platform::Window::SetPlacement(Placement().ToPlatform());
}

// Serves both the output and the help window, which differ in font slot and title but get the same
// file name. Turning off delete-on-close lets MadeOnce take an empty reference to mean "never
// made".
TTextWin* TQUIWin::MakeTextWin(int fontSlot, const std::string& title) {
  auto* w = new TTextWin(this, title, LoadCut(kStrHelpFileName, kChildStringLimit), std::string(), fontSlot);
  w->SetDeleteOnClose(false);
  w->Create();
  w->SetHidden(true);
  return w;
}

TNoteWin* TQUIWin::MakeNotebook() {
  if (!HasNotebook()) return nullptr;
  MadeOnce(notebook_, [this] {
    auto* notebook = new TNoteWin(this, kNotebookTitle, platform::LoadString(kStrNotebook) + kTextExtension,
                                  std::string(), TextWindowFontSlot());
    notebook->SetDeleteOnClose(false);
    notebook->Create();
    notebook->SetHidden(true);
    notebook->Clear();
    return notebook;
  });
  // MadeOnce also returns a child that was made but has since been destroyed, so the reference is
  // tested again. Callers can use notebook_ directly once this method has returned non-null.
  return Usable(notebook_) ? notebook_.Get() : nullptr;
}

bool TQUIWin::NotebookAvailable() const {
  // Answers without making the notebook. A reference that is set but destroyed gives false, since
  // only a notebook never made can still be created.
  return Usable(notebook_) || (!notebook_ && HasNotebook() && CanMakeChildren());
}

TTextWin* TQUIWin::OutputWin() {
  return MadeOnce(output_,
                  [this] { return MakeTextWin(TextWindowFontSlot(), LoadCut(kStrHelpTitle, kChildStringLimit)); });
}

TTextWin* TQUIWin::HelpWin() {
  // The help texts line up in columns: they need a font of fixed pitch.
  return MadeOnce(help_, [this] {
    // The title is looked up only when the window is first made; asking for the window again does
    // not renew it.
    return MakeTextWin(kTextFontSlot,
                       Help().Title().empty() ? LoadCut(kStrHelpTitle, kChildStringLimit) : Help().Title());
  });
}

TColWin* TQUIWin::ColorWin() {
  return MadeOnce(colorWin_, [this] {
    auto* colorWin = new TColWin(this);
    colorWin->SetDeleteOnClose(false);
    colorWin->Create();
    return colorWin;
  });
}

void TQUIWin::Destroy() {
  // The settings go out before the lower layers take the window down. The result is not used, so a
  // failed write does not hold up closing.
  WriteIni();
  TPreWin::Destroy();
}

// ------------------------------------------------------------ operations

bool TQUIWin::CanClose() {
  SyncNotebookModified();
  return CanCloseDocument();
}

bool TQUIWin::CanCloseDocument() {
  // Repeated here although CanClose does it too, because CmNew comes straight to this method. A
  // second call does no harm: it can only set the flag again.
  SyncNotebookModified();
  return TPreWin::CanCloseDocument();
}

bool TQUIWin::IsModified() { return Document().Modified() || (Usable(notebook_) && notebook_->EditorModified()); }

void TQUIWin::SyncNotebookModified() {
  // Works one way only: unsaved notebook edits set the document's flag, but an unchanged notebook
  // never clears it.
  if (Usable(notebook_) && notebook_->EditorModified()) Document().SetModified(true);
}

void TQUIWin::SettingsChanged() { InitGreys(); }

void TQUIWin::ResetClientFrame() {
  UpdateClientSize();
  UpdateClientRegion();
  Device().SetTextScale(1.0L);
}

// Does less than OpenDocument: it takes the path from the caller, limits the placement to the
// screen instead of choosing a new one, and leaves the last path and the menu checks alone.
void TQUIWin::ReloadDocument(const std::string& path) {
  Document().SetFileName(path);
  ReadDocument();
  // The placement comes from the file: a huge one would size a huge window.
  Placement() = ClampPlacement(Placement(), ScreenW(), ScreenH());
  MoveWindow(Placement().x, Placement().y, Placement().width, Placement().height);
  Hide();
  Document().SetModified(false);
  ClearHeldFlag(CurrentBitmap());
}

void TQUIWin::SetMode(MouseMode mode) {
  if (mode == mode_) return;
  // Stored before the checks are updated, so that an override of UpdateMenuChecks already sees the
  // new mode.
  mode_ = mode;
  UpdateMenuChecks(false);
}

void TQUIWin::ChooseColor(int slot) {
  if (slot < 0 || slot >= kColorSlotCount) return;
  OpenColorWindow(slot);
  // Opening the colour window counts as a change as soon as the colours belong to the document,
  // whether or not a colour is then picked. The "or" keeps a flag that was already set.
  Document().SetModified(Document().Modified() || coloursAreDocument_);
}

void TQUIWin::PaintPicture(platform::Dc& dc) {
  if (Print().PrintSpec().PrintFrame == 0) return;
  // The frame is at least one unit wide even with PenWidth() at 0. With PenWidth() 2 and a printer
  // factor of 4 it becomes (2 + 1) * 4 = 12.
  int width = PenWidth() + 1;
  if (Device().PrinterFactorOn()) width *= Device().PrinterFactor();
  const platform::Pen old = dc.SelectPen(platform::Pen::Make(platform::PenStyle::Solid, width, platform::Rgb(0, 0, 0)));
  const int left = TargetLeft();
  const int top = TargetTop();
  // Minus one because the target's last column still belongs to it: left 10 and width 100 end at
  // 109.
  const int right = TargetLeft() + TargetWidth() - 1;
  const int bottom = TargetTop() + TargetHeight() - 1;
  dc.MoveTo(left, top);
  dc.LineTo(right, top);
  dc.LineTo(right, bottom);
  dc.LineTo(left, bottom);
  dc.LineTo(left, top);
  dc.SelectPen(old);
}

void TQUIWin::UpdateMenuChecks(bool redraw) {
  CheckMenuItem(kCmColoursAreDocument, ColoursAreDocument());
  CheckMenuItem(kCmWithBackground, WithBackground());
  if (redraw) DrawMenuBar();
}

// ------------------------------------------------------------ documents

void TQUIWin::FixOpenedPlacement() {
  if (PlacementFits(Placement(), ScreenW(), ScreenH())) return;
  // The remainders scatter reopened windows a little so that they do not all cover each other: 165
  // gives x = 5, and 47 gives y = 17 plus the caption and menu height.
  Placement().x = NextRandom() % kOpenSpreadX;
  Placement().y = NextRandom() % kOpenSpreadY + CaptionMenuH();
  Placement().width = HalfScreenW();
  Placement().height = HalfScreenW();
  Placement().zoomed = 0;
}

std::uint16_t TQUIWin::OpenDocument() {
  // The reader adopts the document only once it was read completely (and
  // clears the old one then), so a failed open leaves the window as it was.
  const std::uint16_t code = ReadDocument();
  if (code != 0) return code;
  // Has to run between reading and moving, since the placement has just come from the file and may
  // not fit this screen.
  FixOpenedPlacement();
  MoveWindow(Placement().x, Placement().y, Placement().width, Placement().height);
  Document().SetLastPath(Document().FileName());
  ClearHeldFlag(CurrentBitmap());
  Document().SetNamed(true);
  Placement().zoomed = 0;
  UpdateMenuChecks(false);
  Invalidate(true);
  return 0;
}

bool TQUIWin::SaveDocument() {
  const bool saved = TPreWin::SaveDocument();
  if (saved && Usable(notebook_)) notebook_->SetCaption();
  return saved;
}

bool TQUIWin::SaveNotebook() {
  if (MakeNotebook() == nullptr) return false;
  // The change stays on the document until the whole save succeeded.
  SyncNotebookModified();
  notebook_->TakeText();
  if (!WriteString(notebook_->TextBuf())) return false;
  // Cleared only after the text was written. When WriteString fails, both the editor's flag and
  // the document's stay set, and the edits still count as unsaved.
  notebook_->SetEditorModified(false);
  return true;
}

bool TQUIWin::ReadNotebookPiece(std::string& text) { return ReadString(text, TTextWin::kTextLimit + 1); }

void TQUIWin::AdoptNotebook(std::string text) {
  // A notebook not made yet is empty, and takes its caption when it is made.
  if (text.empty() && !notebook_) return;
  if (MakeNotebook() == nullptr) return;
  notebook_->SetText(text);
  notebook_->SetCaption();
}

bool TQUIWin::LoadNotebook() {
  std::string text;
  if (!ReadNotebookPiece(text)) return false;
  AdoptNotebook(std::move(text));
  return true;
}

// ------------------------------------------------------------ leading area

bool TQUIWin::OpenForWrite(const std::string& path, std::int32_t kind) {
  if (!OpenStreamForWrite(path)) return false;
  WriteDocumentHeader(File()->Writer(), kind >= 1 ? kind : KindId(), ColoursAreDocument());
  return true;
}

std::int16_t TQUIWin::OpenForRead(LeadingArea& area) {
  if (!OpenStreamForRead(Document().FileName())) return kErrCannotOpen;
  const std::int16_t code = ReadDocumentHeader(File()->Reader(), KindId(), ColoursAreDocument(), area);
  if (code != 0) AbortStream();
  return code;
}

void TQUIWin::AdoptLeadingArea(const LeadingArea& area) {
  ApplyLeadingArea(area);
  SetColoursAreDocument(area.coloursAreDocument);
  Document().SetLoadedVersion(area.version);
}

// ------------------------------------------------------------ settings

bool TQUIWin::ReadIni() {
  if (!Settings().ReadsAtSetup()) return false;
  const SettingsReadStatus status = ReadSettings(settings_.FileName(), kindId_, coloursAreDocument_, settings_.Block());
  const bool bodyRead = SettingsBodyRead(status);
  // Unless the body was read, the curve colours and the delay keep the values they had, which are
  // the class defaults at first setup.
  if (bodyRead) LoadCurveColors(settings_.Block(), animationDelay_, curveColor_);
  return bodyRead;
}

bool TQUIWin::WriteIni() {
  // Having nothing to write counts as success, whereas ReadIni reports false when reading is
  // switched off.
  if (!Settings().WritesAtClose()) return true;
  // The delay and curve colours live in members outside the block, so they must be copied into it
  // before it is written.
  StoreCurveColors(Settings().Block(), AnimationDelay(), CurveColor());
  return WriteSettings(Settings().FileName(), KindId(), ColoursAreDocument(), Settings().Block());
}

// ------------------------------------------------------------ colours

std::string TQUIWin::FormatNumber(long double value) const {
  return FormatLd(value, NumberFormat().FieldWidth(), NumberFormat().Decimals());
}

bool TQUIWin::PrintsMonochrome() const {
  // Both reasons apply only while printing; "SingleColor" alone does not turn the screen grey.
  return Device().Printing() && (Print().PrintSpec().PrintColor == 0 || SingleColor());
}

std::int16_t TQUIWin::LineStyle(std::int16_t i) const {
  if (SingleColor()) return 0;
  // The second remainder keeps negative curve numbers inside the table: with a count of 10, -1
  // becomes 9 and 12 becomes 2.
  const int k = ((i % kCurveColorCount) + kCurveColorCount) % kCurveColorCount;
  return CurveColor()[k];
}

platform::ColorRef TQUIWin::ResolveColor(int index, bool contrast) const {
  // Tested first, so a page without colour gets its grey and the contrast request is ignored.
  if (PrintsMonochrome()) return GetGrey(index);
  return contrast ? ContrastColor(index) : GetColor(index);
}

platform::ColorRef TQUIWin::ContrastColor(int index) const {
  // On the screen a colour equal to the background shows in contrast to
  // it. The page is white: what stood out against the screen's background
  // there prints black, as the screen showed it.
  if (Device().Printing()) return GetColor(index == Device().ScreenBackground() ? 0 : index);
  // Slot 0 holds the background. Index 5 on background 5 becomes 0, and index 0 on background 0
  // becomes 1, so the result always differs from the background.
  if (index == ColorSlot()[0]) index = index == 0 ? 1 : 0;
  return GetColor(index);
}

std::int16_t TQUIWin::ValidColorIndex(std::int16_t index) const {
  if (PrintsMonochrome()) return 0;
  return ColorTable::IsValidIndex(index) ? index : 0;
}

void TQUIWin::OpenColorWindow(int slot, const std::string* title) {
  // ColorWin() makes the window if needed, and Usable then rules out one already destroyed. The
  // range test comes first because the slot indexes three tables below.
  if (slot < 0 || slot >= kColorSlotCount || ColorWin() == nullptr || !Usable(colorWin_)) return;
  const std::size_t k = static_cast<std::size_t>(slot);
  // A title of the opener's own takes the place of the slot's.
  const int titleId = title != nullptr ? -1 : ColorSlotIdB()[k];
  // Hands over the address of the slot itself, which is why the destructor has to make the colour
  // window forget each slot.
  colorWin_->Open(titleId, &ColorSlot()[k], ColorSlotIdA()[k], title != nullptr ? *title : std::string());
}

// Looks at colorWin_ rather than ColorWin(), so asking does not create the window.
bool TQUIWin::ColorWindowOpen() const { return Usable(colorWin_) && !colorWin_->Hidden(); }

void TQUIWin::HideColorWindow() {
  if (ColorWindowOpen()) colorWin_->HideWindow();
}

void TQUIWin::SetPlacement(int x, int y, int width, int height, bool zoomed) {
  Placement() = WinPlacementRec{x, y, width, height, static_cast<std::uint8_t>(zoomed ? 1 : 0)};
  MoveWindow(x, y, width, height);
}

// ------------------------------------------------------------ free helpers

void CheckMenuCommand(platform::FrameWindow* window, int id, bool on) {
  if (window != nullptr) window->CheckMenuItem(id, on);
}

std::int16_t PasteClipboardText(platform::Window* /*window*/, std::string& buffer, int max) {
  constexpr std::int16_t kTooLong = 20;
  const std::optional<std::string> text = platform::Clipboard::GetText();
  if (!text) return kMsgNothingToDo;
  // The sign is tested before the cast, as a negative limit would turn into a huge unsigned one. A
  // text of exactly max bytes passes, and an empty text empties the buffer.
  if (max < 0 || text->size() > static_cast<std::size_t>(max)) return kTooLong;
  buffer = *text;
  return 0;
}
