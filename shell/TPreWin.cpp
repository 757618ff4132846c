/*
 * Draws the background layer of a plot window and moves the window's look in and out of files.
 * PaintBackground fills the target with the colour of slot 0 and lays the held bitmap over it;
 * CreateBackingBitmaps runs it on the last bitmap it makes, and CopyBitmapToDC copies a bitmap to
 * the target's place. Two flags per backing bitmap, one for a picture that still holds and one for
 * a background just painted, tell a paint what it can skip. Documents and settings files both pass
 * through a LeadingArea filled from the window before a read, so the window changes only when an
 * area is applied.
 */
#include "shell/TPreWin.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "math/TextHelpers.h"
#include "platform/Clipboard.h"
#include "platform/Codepage.h"
#include "platform/Dialog.h"
#include "platform/FileRead.h"
#include "platform/Resources.h"

using platform::Bitmap;
using platform::ColorRef;
using platform::Dc;

namespace {

constexpr int kStrBitmapFilter = 19;  // "Archivos de Bitmap (*.BMP)|*.bmp"
constexpr int kStrSaveBitmapAs = 20;  // "guardar bitmap como"
constexpr const char* kBitmapExtension = "bmp";
constexpr const char* kNumberedSuffix = "1.bmp";
constexpr int kAskYesNo = 1;
constexpr int kCodeNotFound = 2;
constexpr int kCodeTooBig = 20;
constexpr int kBackgroundProbe = 5;  // the pixel whose colour is the drawn background
constexpr int kModifyingSize = 100;  // sizes above this mark the document modified
constexpr std::int32_t kBackgroundIdA = 0;
constexpr std::int32_t kNoIdA = -1;

}  // namespace

KV_DEFINE_COMMANDS(TPreWin) = {
    {kCmOpenBitmap, &TPreWin::CmOpenBitmap},
    {kCmPasteBitmap, &TPreWin::CmPasteBitmap, &TPreWin::CePasteBitmap},
    {kCmCutBitmap, &TPreWin::CmCutBitmap, &TPreWin::CeCutBitmap},
};

TPreWin::TPreWin(platform::Window* parent, const std::string& title) : TFontWin(parent, title) {
  // -1 marks a slot without a code, because 0 is itself a code in use, that of the background in
  // slot 0.
  ColorSlotIdA().fill(kNoIdA);
  ColorSlotIdA()[0] = kBackgroundIdA;
  ColorSlotIdB().fill(0);
}

TPreWin::~TPreWin() = default;

void TPreWin::SetupWindow() {
  TFontWin::SetupWindow();
  // DeviceColor consults this flag, so it is settled before the background colour is looked up.
  paletteDevice_ = false;
  SetBackgroundColor(DeviceColor(ColorSlot()[0]));
  UpdateClientRegion();
  BitmapFileData().filter = platform::LoadString(kStrBitmapFilter);
  BitmapFileData().defaultExtension = kBitmapExtension;
}

// ---------------------------------------------------------------- colours

ColorRef TPreWin::DeviceColor(int index) const {
  // Only the palette branch clamps, so that a bad index cannot spill into the flag bits: index 3
  // gives 0x01000003 and -1 gives 0x01000000. Otherwise the index reaches the colour table as it
  // is.
  if (PaletteDevice()) return kPaletteIndexFlag + static_cast<ColorRef>(std::clamp(index, 0, kColorCount - 1));
  return GetColor(index);
}

void TPreWin::FillColorRect(Dc& dc, int left, int top, int right, int bottom, int index, bool outlined) const {
  const platform::Pen oldPen = dc.SelectPen(outlined ? platform::Pen::StockBlack() : platform::Pen::NullPen());
  const platform::Brush oldBrush = dc.SelectBrush(platform::Brush::Solid(DeviceColor(index)));
  dc.Rectangle(left, top, right, bottom);
  // The previous brush and pen go back in, so the fill leaves the device context with the tools it
  // came with.
  dc.SelectBrush(oldBrush);
  dc.SelectPen(oldPen);
}

void TPreWin::PaintBackground(Dc& dc) {
  dc.FillRect(platform::Rect{0, 0, TargetWidth(), TargetHeight()}, platform::Brush::Solid(DeviceColor(ColorSlot()[0])));
  // Read after the fill but before the held bitmap is drawn, since afterwards this pixel could
  // belong to that bitmap. Reading it back gives the colour the device really produced, which may
  // differ from the one requested.
  drawnBackground_ = dc.GetPixel(kBackgroundProbe, kBackgroundProbe);
  if (HeldBitmap()) {
    const int w = std::min(HeldWidth(), static_cast<int>(TargetWidth()));
    const int h = std::min(HeldHeight(), static_cast<int>(TargetHeight()));
    // Both rectangles have the same size, so the bitmap is cropped at the target's edge and not
    // stretched: one of 800 by 300 on a target of 500 by 400 shows its left 500 columns and all
    // 300 rows, with background below.
    if (w > 0 && h > 0) dc.DrawImage(platform::Rect{0, 0, w, h}, HeldBitmap()->Image(), platform::Rect{0, 0, w, h});
  }
}

// ------------------------------------------------------ backing bitmaps

int TPreWin::BitmapSlot(int k) { return k > 1 ? 2 : (k == 1 ? 1 : 0); }

std::array<platform::Point, 4> TPreWin::MakeClientRegion() const {
  // The corners are inclusive, hence the minus one: left 0 and width 11 put the right edge at 10.
  const int right = TargetLeft() + TargetWidth() - 1;
  const int bottom = TargetTop() + TargetHeight() - 1;
  return {platform::Point{TargetLeft(), TargetTop()}, platform::Point{right, TargetTop()}, platform::Point{right, bottom},
          platform::Point{TargetLeft(), bottom}};
}

void TPreWin::CreateBackingBitmaps(int n) {
  if (n < 0) return;
  n = std::min(n, kBackingBitmapCount - 1);
  // Only bitmap n gets the background now; the others are drawn over whole
  // by the paint that uses them.
  for (int k = 0; k <= n; ++k) {
    // The new bitmap starts without defined contents, so both flags must fall with the old one; a
    // flag left true would pass stray pixels off as a picture. Bitmaps above n keep their
    // contents, size and flags.
    backing_[k] = std::make_unique<Bitmap>(TargetWidth(), TargetHeight(), Bitmap::Undefined{});
    holdsPicture_[k] = false;
    freshBackground_[k] = false;
  }
  Dc dc(*backing_[n]);
  PaintBackground(dc);
  freshBackground_[n] = true;
  UpdateClientRegion();
}

// Every k finds a slot here, -1 giving bitmap 0 and 7 giving bitmap 2, while the flag methods
// ignore a negative k or answer false. The result is null until CreateBackingBitmaps has reached
// the slot, and the window keeps ownership of it.
Bitmap* TPreWin::BackingBitmap(int k) const { return backing_[BitmapSlot(k)].get(); }

void TPreWin::CopyBitmapToDC(int k, Dc& dc) const {
  Bitmap* bitmap = BackingBitmap(k);
  if (bitmap == nullptr) return;
  Dc source(*bitmap);
  // The source is read from its own (0, 0); only the destination is shifted to the target's
  // corner, which need not be zero when the target is a place on a printed page.
  dc.BitBlt(TargetLeft(), TargetTop(), TargetWidth(), TargetHeight(), source, 0, 0);
}

void TPreWin::ClearHeldFlag(int k) {
  if (k < 0) return;
  holdsPicture_[BitmapSlot(k)] = false;
}

bool TPreWin::TakeFreshBackground(int k) {
  if (k < 0) return false;
  // Reading the flag also lowers it, because the paint that takes the background then draws over
  // it. A second call gets false until the bitmaps are created again.
  return std::exchange(freshBackground_[BitmapSlot(k)], false);
}

bool TPreWin::BitmapHoldsPicture(int k) const { return k >= 0 && holdsPicture_[BitmapSlot(k)]; }

void TPreWin::SetBitmapHoldsPicture(int k, bool on) {
  if (k >= 0) holdsPicture_[BitmapSlot(k)] = on;
}

void TPreWin::UpdateClientSize() {
  SetTargetWidth(ClientWidth());
  SetTargetHeight(std::max(1, ClientHeight()));
  SetTargetLeft(0);
  SetTargetTop(0);
}

bool TPreWin::ClientSizeChanged() {
  const std::int32_t oldWidth = TargetWidth();
  const std::int32_t oldHeight = TargetHeight();
  UpdateClientSize();
  // The first call reports a change even if the client area happens to match the initial 11 by 11,
  // so a caller that builds its bitmaps on a change does so at least once.
  const bool changed = firstSize_ || oldWidth != TargetWidth() || oldHeight != TargetHeight();
  firstSize_ = false;
  // Both sides must exceed 100: shrinking the window to 90 by 400 is still reported as a change
  // but leaves the document unmodified.
  if (changed && SizeMarksModified() && TargetWidth() > kModifyingSize && TargetHeight() > kModifyingSize) Document().SetModified(true);
  return changed;
}

void TPreWin::SizeChanged(int clientWidth, int clientHeight) {
  TFontWin::SizeChanged(clientWidth, clientHeight);
  // Here the current picture is only declared stale and a paint requested. The target size and the
  // backing bitmaps stay as they are until ClientSizeChanged and CreateBackingBitmaps are called.
  ClearHeldFlag(CurrentBitmap());
  Invalidate(false);
}

// --------------------------------------------------------- held bitmap

void TPreWin::DropHeldBitmap() {
  heldBitmap_.reset();
  heldFromFile_ = false;
}

void TPreWin::HoldBitmap(std::unique_ptr<Bitmap> bitmap, bool fromFile) {
  DropHeldBitmap();
  heldBitmap_ = std::move(bitmap);
  heldFromFile_ = fromFile;
  // Kept even when larger than the screen; the user is told.
  if (HeldWidth() > ScreenW() || HeldHeight() > ScreenH()) MessageById(kCodeTooBig);
}

std::int16_t TPreWin::OpenBitmapFile() {
  const std::string& path = BitmapFileData().fileName;
  if (!platform::CanOpenForReading(path)) return kCodeNotFound;
  // The file is loaded into a bitmap of its own, so that a failed load returns before HoldBitmap
  // replaces the one now held.
  auto bitmap = std::make_unique<Bitmap>();
  switch (bitmap->LoadBmp(path)) {
    case platform::BitmapLoadError::None: break;
    case platform::BitmapLoadError::CannotOpen: return kCodeNotFound;
    case platform::BitmapLoadError::NotABitmap: return kErrCannotOpen;
  }
  HoldBitmap(std::move(bitmap), true);
  HeldBitmapChanged();
  UpdateMenuChecks(false);
  return 0;
}

void TPreWin::HeldBitmapChanged() {
  ClearHeldFlag(CurrentBitmap());
  Invalidate(false);
}

void TPreWin::CmOpenBitmap() {
  const auto path = platform::GetOpenFileName(Widget(), BitmapFileData());
  if (!path) return;
  // OpenBitmapFile takes its path from here, so the name is stored first; it stays stored even
  // when opening fails.
  BitmapFileData().fileName = *path;
  if (const std::int16_t code = OpenBitmapFile(); code != 0) MessageById(code);
}

void TPreWin::CmPasteBitmap() {
  const auto image = platform::Clipboard::GetImage();
  if (!image || image->isNull()) return;  // nothing to paste: keep what is held
  // Passing false records that the image has no file, which is what later lets OfferHeldBitmap ask
  // about saving it.
  HoldBitmap(std::make_unique<Bitmap>(*image), false);
  HeldBitmapChanged();
  UpdateMenuChecks(false);
}

void TPreWin::CmCutBitmap() {
  DropHeldBitmap();
  HeldBitmapChanged();
}

void TPreWin::CePasteBitmap(platform::CommandEnabler& ce) { ce.Enable(platform::Clipboard::HasImage()); }

void TPreWin::CeCutBitmap(platform::CommandEnabler& ce) { ce.Enable(HeldBitmap() != nullptr); }

// -------------------------------------------------------------- saving

bool TPreWin::NumberedFileName(std::string& dest, const std::string& source) {
  const std::size_t lastSeparator = source.find_last_of("/\\");
  const std::size_t nameStart = lastSeparator == std::string::npos ? 0 : lastSeparator + 1;
  // The search covers the whole path: in "a.b/plot" it finds the dot at 1, before the name that
  // starts at 4, and the name is refused below. "a.b.kv2" loses only its last part and becomes
  // "a.b1.bmp".
  const std::size_t dot = source.rfind('.');
  // Only a dot in the file name counts, not one in a directory.
  if (dot == std::string::npos || dot < nameStart) return false;
  dest = source.substr(0, dot) + kNumberedSuffix;
  return true;
}

bool TPreWin::SaveDocument() {
  // The offer waits for a successful save because the bitmap's name is built from the document's
  // file name. Declining it, or failing to write the bitmap, does not alter the result.
  if (!TFontWin::SaveDocument()) return false;
  OfferHeldBitmap();
  return true;
}

void TPreWin::OfferHeldBitmap() {
  // A bitmap opened from a file already has one.
  if (!HeldBitmap() || HeldFromFile()) return;
  std::string dest;
  // A document name without an extension yields no bitmap name, so the question is not asked.
  if (!NumberedFileName(dest, Document().FileName())) return;
  const std::string question =
      platform::LoadString(kStrSaveBitmapAs) + " " + platform::Utf8ToCp1252(::FileNamePart(dest)) + "?";
  if (MessageDialog("", question, kAskYesNo) != platform::Dialog::kIdYes) return;
  if (!ConfirmOverwrite(dest)) return;
  BitmapFileData().fileName = dest;
  if (!HeldBitmap()->SaveBmp(dest)) MessageById(kMsgCannotSave);
}

// ----------------------------------------- leading area and settings file

LeadingArea TPreWin::CaptureLeadingArea(std::int32_t kind) const {
  LeadingArea a;
  a.kind = kind;
  a.version = Document().Version();
  // A created window is asked for its present place, as the user may have moved it; before
  // creation there is only the stored record.
  a.placement = IsCreated() ? GetPlacement() : Placement().ToPlatform();
  a.printWidth = Print().PrintSpec().PrintWidth;
  a.printCornerX = Print().PrintSpec().PrintCornerX;
  a.printCornerY = Print().PrintSpec().PrintCornerY;
  a.printInterval = Print().PrintSpec().PrintInterval;
  a.printFrame = Print().PrintSpec().PrintFrame != 0;
  a.printColor = Print().PrintSpec().PrintColor != 0;
  for (int i = 0; i < kFontSlotCount; ++i) {
    a.pointSizes[i] = Fonts()[i].pointSize;
    a.fonts[i] = Fonts()[i].font;
    a.fontColors[i] = Fonts()[i].color;
  }
  a.colorSlots = ColorSlot();
  a.colors = Colors().All();
  return a;
}

void TPreWin::ApplyLeadingArea(const LeadingArea& area) {
  Placement() = WinPlacementRec::FromPlatform(area.placement);
  Print().PrintSpec().PrintWidth = area.printWidth;
  Print().PrintSpec().PrintCornerX = area.printCornerX;
  Print().PrintSpec().PrintCornerY = area.printCornerY;
  Print().PrintSpec().PrintInterval = area.printInterval;
  Print().PrintSpec().PrintFrame = area.printFrame ? 1 : 0;
  Print().PrintSpec().PrintColor = area.printColor ? 1 : 0;
  for (int i = 0; i < kFontSlotCount; ++i) {
    Fonts()[i].pointSize = area.pointSizes[i];
    Fonts()[i].font = area.fonts[i];
    Fonts()[i].color = area.fontColors[i];
  }
  ColorSlot() = area.colorSlots;
  // An area that carried no colours leaves the window's table alone, although the slots above are
  // replaced either way.
  if (area.colorsRead) Colors().SetAll(area.colors);
  // The background colour is looked up through slot 0 and the table, so both must be in place by
  // now.
  SetBackgroundColor(DeviceColor(ColorSlot()[0]));
  DropHeldBitmap();
}

void TPreWin::WriteDocumentHeader(ByteWriter& out, std::int32_t kind, bool coloursAreDocument) const {
  LeadingArea area = CaptureLeadingArea(kind);
  area.coloursAreDocument = coloursAreDocument;
  WriteLeadingArea(out, area);
}

std::int16_t TPreWin::ReadDocumentHeader(ByteReader& in, std::int32_t kind, bool coloursAreDocument,
                                         LeadingArea& area) const {
  // Starting from the window's own values means that a field the reader leaves alone keeps its
  // current setting instead of a default.
  area = CaptureLeadingArea(kind);
  area.coloursAreDocument = coloursAreDocument;
  return ReadDocumentLeadingArea(in, kind, Document().Version(), area);
}

bool TPreWin::WriteSettings(const std::string& fileName, std::int32_t kind, bool coloursAreDocument,
                            const SettingsBlock& block) {
  if (fileName.empty()) return true;
  SettingsFileData data{CaptureLeadingArea(kind), block, Document().LastPath()};
  data.area.coloursAreDocument = coloursAreDocument;
  return SaveSettingsFile(SettingsFilePath(fileName), data);
}

SettingsReadStatus TPreWin::ReadSettings(const std::string& fileName, std::int32_t kind, bool& coloursAreDocument,
                                         SettingsBlock& block) {
  if (fileName.empty()) return SettingsReadStatus::NotFound;
  // The file is read into this copy, preset from the window and the caller's arguments, so a read
  // that stops halfway cannot leave the window partly changed.
  SettingsFileData data{CaptureLeadingArea(kind), block, Document().LastPath()};
  data.area.coloursAreDocument = coloursAreDocument;
  SettingsReadStatus status = SettingsReadStatus::Unreadable;
  try {
    status = LoadSettingsFile(SettingsFilePath(fileName), kind, data);
  } catch (const std::exception&) {
    // Refused as a damaged file is: nothing taken.
    status = SettingsReadStatus::Unreadable;
  }
  if (status == SettingsReadStatus::Complete || status == SettingsReadStatus::HeaderOnly) {
    ApplyLeadingArea(data.area);
    // Every window kind is placed from here: a huge stored size would
    // allocate a screen image to match.
    Placement() = ClampPlacement(Placement(), ScreenW(), ScreenH());
    coloursAreDocument = data.area.coloursAreDocument;
  }
  if (status == SettingsReadStatus::Complete) {
    block = data.block;
    Document().SetLastPath(data.lastPath);
  }
  return status;
}
