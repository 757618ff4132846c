// Commands of the base plot window: fonts, colours, help, notebook, new
// document, the two menu toggles, the animation delay, the picture size and
// the bitmap copy; and the key poll.
#include <charconv>
#include <optional>

#include "math/NumberFormat.h"
#include "platform/Clipboard.h"
#include "platform/Resources.h"
#include "shell/AskInt.h"
#include "shell/TInp2Dlg.h"
#include "shell/TNoteWin.h"
#include "shell/TQUIWin.h"

namespace {

constexpr int kStrInput = 5;         // "input"
constexpr int kStrDelay = 24;        // "millisecond delay"
constexpr int kStrPictureSize = 26;  // "tamaño del dibujo"
constexpr int kStrWidth = 27;        // "ancho"
constexpr int kStrHeight = 28;       // "alto"
constexpr const char* kTwoInput = "TWOINPUT";
constexpr long double kInchesPerCm = 0.3937007874015748L;  // 1 / 2.54
constexpr long double kCmPerInchLd = 2.54L;
constexpr int kSizeFieldWidth = 4;
constexpr int kSizeFieldDecimals = 1;
constexpr char kPixelMark = '@';
constexpr std::uint16_t kMsgImageLost = 22;

// The leading decimal number of a text (blanks and a '+' before it allowed),
// 0 when there is none, as the classic text-to-number call reads it.
long double LeadingNumber(const std::string& text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return 0.0L;
  // std::from_chars takes a minus sign but not a plus, so the plus is stepped over here.
  if (text[i] == '+') ++i;
  long double value = 0.0L;
  // Reading stops at the first character that does not fit and the rest is ignored: "12.5 cm"
  // gives 12.5 and "12,5" gives 12. A failure gives 0, which ApplyPictureSize refuses as below 0.5
  // cm.
  const auto [ptr, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
  return ec == std::errc() ? value : 0.0L;
}

// A lone "@" is not a mark, so at least one character is left once the mark is removed.
bool EndsInPixelMark(const std::string& s) { return s.size() > 1 && s.back() == kPixelMark; }

}  // namespace

std::int32_t TQUIWin::KeyPressed() { return PollKey(); }

void TQUIWin::CmFontSlot(int id) { ChooseFont(id - kCmFontSlotFirst); }

void TQUIWin::CmColorSlot(int id) { ChooseColor(id - kCmColorSlotFirst); }

void TQUIWin::CmHelpPage(int id) { ShowHelpResource(Help().Topic(static_cast<std::size_t>(id - kCmHelpFirst)), ""); }

void TQUIWin::CmHelp() { ShowHelpResource(Help().Main(), ""); }

void TQUIWin::ShowHelpResource(const std::string& name, const std::string& search) {
  const platform::Resources& resources = platform::Resources::Global();
  // HelpWin() comes after the name tests, so an unknown topic does not create the help window.
  // Usable covers one that was made and then destroyed.
  if (name.empty() || resources.FindText(name) == nullptr || HelpWin() == nullptr || !Usable(help_)) {
    MessageById(kMsgCannotOpen);
    return;
  }
  std::string text = resources.TextBytes(name);
  // The mark is looked for before the length is limited. With the mark at offset 63,999, limiting
  // first would split it and leave a stray "?" at the end.
  if (const std::size_t cut = text.find(kHelpCutMark); cut != std::string::npos) text.resize(cut);
  if (text.size() > static_cast<std::size_t>(kHelpTextLimit)) text.resize(kHelpTextLimit);
  help_->SetText(text);
  help_->Show();
  help_->SetHidden(false);
  // The help is read with the keys (scrolling, F1 to search) at once.
  help_->Activate();
  help_->SetFocus();
  if (search.empty()) return;
  // The search uses the whole text, while the window's find pattern takes only the first
  // kPatternLimit characters. Scrolling comes last because it works from the caret.
  help_->FindText(search);
  help_->SetFindPattern(search.substr(0, TTextWin::kPatternLimit));
  help_->ScrollCaretToRow(TTextWin::kFoundRow);
}

void TQUIWin::CmNotebook() {
  // The notebook is made before the lock is checked, so a refusal leaves it made but hidden and
  // the document unmarked.
  if (MakeNotebook() == nullptr || !CheckLock(kLockNotebook)) return;
  notebook_->Show();
  notebook_->SetHidden(false);
  // The document stores whether its notebook is shown.
  Document().SetModified(true);
}

void TQUIWin::CeNotebook(platform::CommandEnabler& ce) { ce.Enable(NotebookAvailable()); }

void TQUIWin::CmNew() {
  // NewFile runs only if the close question lets the present document go.
  if (CanCloseDocument()) NewFile();
}

void TQUIWin::CmColoursAreDocument() {
  SetColoursAreDocument(!ColoursAreDocument());
  UpdateMenuChecks(false);
}

void TQUIWin::CmWithBackground() {
  SetWithBackground(!WithBackground());
  UpdateMenuChecks(false);
}

void TQUIWin::CmAnimationDelay() {
  // AskInt works on a copy, so any result other than 0 leaves the delay unchanged.
  std::int32_t delay = AnimationDelay();
  if (AskInt(this, platform::LoadString(kStrInput), platform::LoadString(kStrDelay), 0, RoundToIntLimit, &delay) == 0)
    SetAnimationDelay(delay);
}

// ------------------------------------------------------------ picture size

void TQUIWin::CmPictureSize() {
  const platform::DeviceCaps caps = platform::ScreenCaps();
  // Pixels to centimetres: 960 pixels at 96 per inch show as 25.4. One decimal loses a little: 500
  // pixels show as 13.2, which converts back to 499, so accepting the texts unchanged can still
  // alter the size slightly.
  std::string across = FormatLd(ClientWidth() * kCmPerInchLd / caps.logPixelsX, kSizeFieldWidth, kSizeFieldDecimals);
  std::string down = FormatLd(ClientHeight() * kCmPerInchLd / caps.logPixelsY, kSizeFieldWidth, kSizeFieldDecimals);
  TInp2Dlg dialog(this, platform::LoadString(kStrPictureSize), kTwoInput, platform::LoadString(kStrWidth),
                  platform::LoadString(kStrHeight), across, down, kPictureFieldSize);
  if (dialog.Execute() != platform::Dialog::kIdOk) return;
  if (const int code = ApplyPictureSize(across, down); code != 0) MessageById(code);
}

int TQUIWin::ApplyPictureSize(std::string across, std::string down) {
  const platform::DeviceCaps caps = platform::ScreenCaps();
  const platform::WindowPlacement frame = GetPlacement();
  const int frameW = std::max(0, frame.width - ClientWidth());
  const int frameH = std::max(0, frame.height - ClientHeight());
  int pixelsX = 0;
  int pixelsY = 0;
  // One mark switches both fields to pixels: "300@" with "200" means 300 by 200 pixels.
  if (EndsInPixelMark(across) || EndsInPixelMark(down)) {
    if (EndsInPixelMark(across)) across.pop_back();
    if (EndsInPixelMark(down)) down.pop_back();
    pixelsX = ParseLeadingInt(across);
    pixelsY = ParseLeadingInt(down);
    // The sums are done in long long so that a huge typed number cannot overflow. On a screen 1920
    // wide with 16 pixels of frame, the widest picture allowed is 1920 - 16 - 8 = 1896.
    const bool fits = pixelsX >= kMinPicturePixels && pixelsY >= kMinPicturePixels &&
                      static_cast<long long>(frameW) + pixelsX + kPictureScreenSpare <= ScreenW() &&
                      static_cast<long long>(frameH) + pixelsY + kPictureScreenSpare <= ScreenH();
    if (!fits) return kMsgOutOfRange;
  } else {
    const long double cmX = LeadingNumber(across);
    const long double cmY = LeadingNumber(down);
    auto inRange = [](long double cm) { return cm >= kMinPictureCm && cm <= kMaxPictureCm; };
    if (!inRange(cmX) || !inRange(cmY)) return kMsgOutOfRange;
    // For example, 10 cm at 96 pixels per inch is 377.95, rounded to 378.
    pixelsX = RoundToInt(caps.logPixelsX * cmX * kInchesPerCm);
    pixelsY = RoundToInt(caps.logPixelsY * cmY * kInchesPerCm);
  }
  if (IsMaximized()) Restore();
  // Shown first, so the frame's border is known when the client is sized.
  Show();
  SetClientSize(pixelsX, pixelsY);
  // SetClientSize takes the inner size but MoveWindow the outer one, so the outer size is read
  // back in between.
  const platform::WindowPlacement sized = GetPlacement();
  MoveWindow(kPictureCorner, kPictureCorner, sized.width, sized.height);
  // Read back from the window, so the stored placement is what the window really got, and never
  // marked as zoomed.
  Placement() = WinPlacementRec::FromPlatform(GetPlacement());
  Placement().zoomed = 0;
  return 0;
}

// ------------------------------------------------------------ bitmap copy

void TQUIWin::CmCopyBitmap() {
  auto bitmap = std::make_unique<platform::Bitmap>(ClientWidth(), ClientHeight());
  {
    // The inner block ends the drawing context before the image is handed to the clipboard.
    platform::Dc dc(*bitmap);
    if (PrepareForBitmap(dc)) PaintPicture(dc);
  }
  platform::Clipboard::Clear();
  platform::Clipboard::SetImage(bitmap->Image());
  // Moved only now, since the pointer is empty afterwards and the clipboard call above still needs
  // it. The window keeps this bitmap for CopiedBitmap() until the next copy.
  copied_ = std::move(bitmap);
  MessageById(kMsgImageLost);
}
