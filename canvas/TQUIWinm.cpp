/*
 * Pictures pasted onto the plot are held as metafile bytes with four edges, and the window's own
 * picture is recorded as a metafile for the clipboard or a file. Drawing and hit tests go from
 * stored edges to a world rectangle and then to pixels. Dragging and editing turn the list's own
 * record into world units, change it and turn it back, so the two conversions must come in pairs.
 * Recording switches shared device settings and fonts, paints the window through the normal paint
 * path, and puts the settings back before the bytes are finished.
 */
#include "canvas/TQUIWinm.h"

#include <algorithm>
#include <cmath>

#include "canvas/CanvasCommands.h"
#include "canvas/TMetaDlg.h"
#include "math/NumberFormat.h"
#include "platform/Clipboard.h"
#include "platform/Cp1252.h"
#include "platform/EmfDcTarget.h"
#include "platform/EmfPlayer.h"
#include "platform/EmfRecorder.h"
#include "platform/FileBytes.h"
#include "platform/Resources.h"

KV_DEFINE_COMMANDS(TQUIWinm) = {
    {kCmCopyPicture, &TQUIWinm::CmCopy, &TQUIWinm::CeCanMakeEmf},
    {kCmEmf, &TQUIWinm::CmEmf, &TQUIWinm::CeCanMakeEmf},
    {kCmMaxResolution, &TQUIWinm::CmMaxResolution, &TQUIWinm::CeCanMakeEmf},
};

namespace {

// Metafile frames are measured in hundredths of a millimetre.
constexpr long double kCentiMmPerMm = 100.0L;
constexpr std::uint16_t kMsgNoPicture = 5;  // "no hay gráficas en el portapapeles"

// Walks the string by its length, so the zero characters RecordPicture puts between the parts of
// its description survive. The cast to unsigned char keeps bytes above 127 from turning into
// negative codes.
std::u16string ToUtf16(const std::string& cp1252) {
  std::u16string out;
  for (char c : cp1252) out.push_back(static_cast<char16_t>(platform::Cp1252ToUnicode(static_cast<unsigned char>(c))));
  return out;
}

}  // namespace

TQUIWinm::TQUIWinm(platform::Window* parent, const std::string& title) : TQUIWint(parent, title) {
  EmfFileData().defaultExtension = "emf";
}

TQUIWinm::~TQUIWinm() = default;

void TQUIWinm::UpdateMenuChecks(bool redraw) {
  CheckMenuItem(kCmMaxResolution, MaxResolution());
  TQUIWint::UpdateMenuChecks(redraw);
}

// Flips the flag alone; the next RecordPicture reads it, and metafiles already made keep their
// size.
void TQUIWinm::CmMaxResolution() {
  SetMaxResolution(!MaxResolution());
  UpdateMenuChecks(false);
}

void TQUIWinm::CeCanMakeEmf(platform::CommandEnabler& ce) { ce.Enable(CanMakeEmf()); }

void TQUIWinm::Destroy() {
  FreePictures();
  TQUIWint::Destroy();
}

// ------------------------------------------------------------ anchors

LdRect TQUIWinm::WorldRect(const PictureRec& p) {
  // A negative anchor means the edges are already world units, so the offset is zero. With an item
  // at x = 2, edges -0.5 and 0.5 give 1.5 to 2.5.
  const LdPoint2 o = p.anchor < 0 ? LdPoint2{0.0L, 0.0L} : AnchorPoint(static_cast<std::int16_t>(p.anchor));
  return LdRect{p.x1 + o.x, p.x2 + o.x, p.y1 + o.y, p.y2 + o.y};
}

// Adds the anchor's point in place. Calling it twice without PictureToAnchor between would add the
// offset twice.
void TQUIWinm::PictureToWorld(PictureRec& p) {
  if (p.anchor < 0) return;
  const LdPoint2 o = AnchorPoint(static_cast<std::int16_t>(p.anchor));
  p.x1 += o.x;
  p.x2 += o.x;
  p.y1 += o.y;
  p.y2 += o.y;
}

// Subtracts the point of the anchor the record has now. If the anchor was changed while the record
// was in world units, the picture stays where it is and its edges become relative to the new item.
void TQUIWinm::PictureToAnchor(PictureRec& p) {
  if (p.anchor < 0) return;
  const LdPoint2 o = AnchorPoint(static_cast<std::int16_t>(p.anchor));
  p.x1 -= o.x;
  p.x2 -= o.x;
  p.y1 -= o.y;
  p.y2 -= o.y;
}

platform::Rect TQUIWinm::PixelRect(const PictureRec& p) {
  platform::Rect r;
  WorldRectToPixelRect(WorldRect(p), r);
  return r;
}

// ------------------------------------------------------------ finding, dragging, drawing

int TQUIWinm::FindPictureAt(platform::Point p, platform::Point& grab, platform::Size& size) {
  // Searches from the front of the list, so where pictures overlap the one drawn first wins. The
  // left and top edges count as inside, the right and bottom ones do not: for a picture from
  // column 10 to 30, a click at 30 gives grab.x = 20 against a width of 20 and misses. The outputs
  // are overwritten for each picture tested, so they mean nothing when the result is -1.
  for (std::size_t i = 0; i < Pictures().size(); ++i) {
    const platform::Rect r = PixelRect(Pictures()[i]);
    grab = {p.x - r.left, p.y - r.top};
    size = {r.Width(), r.Height()};
    if (grab.x >= 0 && grab.x < size.cx && grab.y >= 0 && grab.y < size.cy) return static_cast<int>(i);
  }
  return -1;
}

bool TQUIWinm::DragPicture(std::int32_t x, std::int32_t y) {
  platform::Point grab;
  platform::Size size;
  const int i = FindPictureAt({x, y}, grab, size);
  if (i < 0) return false;
  // Pictures share the notes' drag loop, with angle 0 for an upright outline. It returns the new
  // top-left corner in pixels.
  const platform::Point topLeft = DragNote({x, y}, grab, size, 0);
  PictureRec& p = Pictures()[static_cast<std::size_t>(i)];
  PictureToWorld(p);
  const long double dx = PixelToWorldX(topLeft.x) - p.x1;
  // The pixel top matches y2, the upper edge in world units. Adding one shift to both edges of an
  // axis keeps the picture's size.
  const long double dy = PixelToWorldY(topLeft.y) - p.y2;
  p.x1 += dx;
  p.x2 += dx;
  p.y1 += dy;
  p.y2 += dy;
  PictureToAnchor(p);
  Document().SetModified(true);
  return true;
}

void TQUIWinm::DrawPictures(platform::Dc& dc) {
  if (Pictures().empty()) return;
  const platform::ColorRef background = GetColor(ColorSlot()[0]);
  const platform::Brush oldBrush = dc.SelectBrush(platform::Brush::Solid(background));
  const platform::Pen oldPen = dc.SelectPen(platform::Pen::Make(platform::PenStyle::Solid, 1, background));
  for (const PictureRec& p : Pictures()) {
    const platform::Rect r = PixelRect(p);
    // An opaque picture gets a backing rectangle in the background colour. In a metafile this
    // happens only if the background is wanted there as well.
    if (p.transparent == 0 && (!Device().Metafile() || WithBackground()))
      dc.Rectangle(r.left, r.top, r.right, r.bottom);
    platform::PlayEmfOnDc(p.emf, dc, r);
  }
  dc.SelectPen(oldPen);
  dc.SelectBrush(oldBrush);
}

void TQUIWinm::DeletePicture(std::int32_t number) {
  // The number need not be present: with pictures 0, 2 and 5, asking for 3 removes 5. A number
  // above the last one removes nothing.
  const auto it =
      std::find_if(Pictures().begin(), Pictures().end(), [&](const PictureRec& p) { return p.number >= number; });
  if (it != Pictures().end()) Pictures().erase(it);
}

// ------------------------------------------------------------ editing

bool TQUIWinm::PastePicture(std::int32_t x, std::int32_t y) {
  const std::optional<QByteArray> data = platform::Clipboard::GetData(platform::kEmfMimeType);
  std::vector<std::uint8_t> emf;
  if (data) emf.assign(data->begin(), data->end());
  // With no metafile on the clipboard the byte vector stays empty, and the missing header leads to
  // the message below.
  const std::optional<platform::EmfHeaderInfo> header = platform::ReadEmfHeader(emf);
  if (!header) {
    MessageById(kMsgNoPicture);
    return false;
  }
  const platform::DeviceCaps caps = platform::ScreenCaps();
  // Turns the frame from hundredths of a millimetre into screen pixels. A frame 5000 wide on a
  // screen of 1920 pixels and 480 mm gives 5000 * 1920 / 48000 = 200 pixels. The product is formed
  // in 64 bits.
  std::int64_t width = static_cast<std::int64_t>(header->frame.right - header->frame.left) * caps.horzRes /
                       (static_cast<std::int64_t>(caps.horzSizeMm) * 100);
  std::int64_t height = static_cast<std::int64_t>(header->frame.bottom - header->frame.top) * caps.vertRes /
                        (static_cast<std::int64_t>(caps.vertSizeMm) * 100);
  if (width <= 0 || height <= 0) {
    // A picture without a frame takes its drawn bounds.
    width = static_cast<std::int64_t>(header->bounds.right) - header->bounds.left + 1;
    // Bounds include their last row and column, hence the 1: rows 0 to 99 make 100. Empty bounds
    // such as 0 to -1 give 0 and are refused below.
    height = static_cast<std::int64_t>(header->bounds.bottom) - header->bounds.top + 1;
  }
  if (width <= 0 || height <= 0) {
    MessageById(kMsgNoPicture);
    return false;
  }
  // Fitted into the room right of and below the click, keeping its shape.
  const std::int64_t roomX = std::max<std::int64_t>(1, TargetWidth() - x);
  // Width is fitted first, then height. A 400 by 200 picture with 100 columns of room becomes 100
  // by 50; with 25 rows of room it then becomes 50 by 25. The second step can only narrow the
  // width, so the first limit still holds. Neither side drops below one pixel.
  if (width > roomX) {
    height = std::max<std::int64_t>(1, std::llround(static_cast<long double>(height) * roomX / width));
    width = roomX;
  }
  const std::int64_t roomY = std::max<std::int64_t>(1, TargetHeight() - y);
  if (height > roomY) {
    width = std::max<std::int64_t>(1, std::llround(static_cast<long double>(width) * roomY / height));
    height = roomY;
  }
  LdRect world;
  PixelRectToWorldRect(platform::Rect{x, y, static_cast<int>(x + width), static_cast<int>(y + height)}, world);
  PictureRec p;
  p.emf = std::move(emf);
  p.transparent = 1;
  p.anchor = -1;
  // One above the last number, so a pasted picture sorts after its predecessor, which the search
  // in DeletePicture relies on.
  p.number = Pictures().empty() ? 0 : Pictures().back().number + 1;
  p.x1 = world.xmin;
  p.x2 = world.xmax;
  p.y1 = world.ymin;
  p.y2 = world.ymax;
  Pictures().push_back(std::move(p));
  Document().SetModified(true);
  Layers().SetCompositeValid(false);
  Invalidate(false);
  return true;
}

void TQUIWinm::EditPictureAt(std::int32_t x, std::int32_t y) {
  platform::Point grab;
  platform::Size size;
  const int i = FindPictureAt({x, y}, grab, size);
  if (i < 0) {
    PastePicture(x, y);
    return;
  }
  PictureRec& p = Pictures()[static_cast<std::size_t>(i)];
  // Copied before the conversion, because adding and then subtracting an anchor point can change
  // the last digits of the edges.
  const LdRect stored{p.x1, p.x2, p.y1, p.y2};
  const std::int32_t storedAnchor = p.anchor;
  PictureToWorld(p);
  const LdRect world{p.x1, p.x2, p.y1, p.y2};
  // A picture the dialog leaves in place keeps its stored edges.
  auto backToAnchor = [&] {
    // Exact comparison is intended: the untouched values are the very ones copied into world, so
    // any difference comes from the dialog.
    if (p.anchor == storedAnchor && p.x1 == world.xmin && p.x2 == world.xmax && p.y1 == world.ymin &&
        p.y2 == world.ymax) {
      p.x1 = stored.xmin;
      p.x2 = stored.xmax;
      p.y1 = stored.ymin;
      p.y2 = stored.ymax;
    } else {
      PictureToAnchor(p);
    }
  };
  int action = 0;
  TMetaDlg dialog(this, p, action);
  const int result = dialog.Execute();
  if (result != platform::Dialog::kIdOk) {
    // Cancelling must convert back too, since the dialog was working on the list's own record.
    backToAnchor();
    return;
  }
  // Copying comes before deletion because p refers into the list, and erasing would leave it
  // dangling. The number is saved for the same reason.
  if (action == TMetaDlg::kIdCopy || action == TMetaDlg::kIdCut) PutOnClipboard(p.emf, size.cx, size.cy);
  const std::int32_t number = p.number;
  backToAnchor();
  if (action == TMetaDlg::kIdDelete || action == TMetaDlg::kIdCut) DeletePicture(number);
  // A plain copy, or OK without a change, leaves the document unmodified.
  if (action == TMetaDlg::kIdDelete || action == TMetaDlg::kIdCut || action == TMetaDlg::kActionChanged) {
    Document().SetModified(true);
    Layers().SetCompositeValid(false);
    Invalidate(false);
  }
}

void TQUIWinm::PutOnClipboard(const std::vector<std::uint8_t>& emf, int width, int height) {
  // The metafile with a bitmap of it, for programs that take only bitmaps.
  platform::Bitmap bitmap(std::max(1, width), std::max(1, height));
  {
    platform::Dc dc(bitmap);
    // White goes down first so that places the metafile does not paint have a defined colour. The
    // drawing context ends with this block, before the bitmap's image is taken.
    dc.FillRect(platform::Rect{0, 0, bitmap.Width(), bitmap.Height()},
                platform::Brush::Solid(platform::Rgb(255, 255, 255)));
    platform::PlayEmfOnDc(emf, dc, platform::Rect{0, 0, bitmap.Width(), bitmap.Height()});
  }
  platform::Clipboard::SetPicture(
      bitmap.Image(), platform::kEmfMimeType,
      QByteArray(reinterpret_cast<const char*>(emf.data()), static_cast<qsizetype>(emf.size())));
}

// ------------------------------------------------------------ metafile output

std::vector<std::uint8_t> TQUIWinm::RecordPicture() {
  const int f = MaxResolution() ? kMaxResolutionFactor : 1;
  const platform::DeviceCaps caps = platform::ScreenCaps();
  // Frame units per client pixel. With 480 mm over 1920 pixels and factor 1 this is 25, so an 800
  // pixel window gets a frame 20000 wide, or 200 mm; factor 9 makes it nine times larger.
  const long double sx = static_cast<long double>(caps.horzSizeMm) * f * kCentiMmPerMm / caps.horzRes;
  const long double sy = static_cast<long double>(caps.vertSizeMm) * f * kCentiMmPerMm / caps.vertRes;
  const platform::Rect frame{0, 0, RoundToInt(ClientWidth() * sx), RoundToInt(ClientHeight() * sy)};
  // A metafile description is two strings, the program part and the picture part, separated by one
  // zero and closed by two.
  std::string text = Title();
  text.push_back('\0');
  text += FileNamePart();
  text.append(2, '\0');

  platform::EmfRecorder recorder;
  // The plot area, pens and fonts grow by the factor while the picture is
  // recorded, so the finer picture looks the same.
  const std::int16_t printerFactor = Device().PrinterFactor();
  Device().SetPrinterFactor(static_cast<std::int16_t>(f));
  Device().SetResolutionFactor(static_cast<std::int16_t>(f));
  // While this is set, DrawPictures and DrawNotes leave out backgrounds unless they are wanted,
  // and DeviceNoteFont sizes fonts by the resolution factor.
  Device().SetMetafile(true);
  {
    // The context must close before Finish is called, and the fonts are scaled back while it still
    // exists.
    platform::Dc dc(recorder, caps);
    ScaleFonts(true, f * kPointsPerInch);
    PrepareMetafileDC(dc);
    PaintPicture(dc);
    ScaleFonts(false, 0);
  }
  Device().SetMetafile(false);
  Device().SetResolutionFactor(1);
  Device().SetPrinterFactor(printerFactor);
  return recorder.Finish(frame, caps, ToUtf16(text));
}

void TQUIWinm::MakeEmf(bool toClipboard) {
  std::string path;
  if (!toClipboard) {
    // Works on a copy, so the filter and suggested name set here do not stay in the remembered
    // options.
    platform::FileDialogOptions options = EmfFileData();
    options.filter = platform::LoadString(kEmfFilterString);
    std::string name = FileNamePart();
    const std::size_t dot = name.rfind('.');
    // Cuts at the last dot: curve.old.dat is offered as curve.old.emf.
    options.fileName = (dot == std::string::npos ? name : name.substr(0, dot)) + ".emf";
    const std::optional<std::string> chosen = platform::GetSaveFileName(Widget(), options);
    if (!chosen || !ConfirmOverwrite(*chosen)) return;
    path = *chosen;
  }
  // Recorded after the file dialog, so cancelling or refusing to overwrite costs no painting.
  const std::vector<std::uint8_t> emf = RecordPicture();
  if (toClipboard) {
    PutOnClipboard(emf, ClientWidth(), ClientHeight());
    return;
  }
  platform::FileWriter file(path);
  // Stops at the first step that fails, so Commit is reached only after a complete write.
  if (!file.IsOpen() || !file.Write(emf) || !file.Commit()) MessageById(kMsgCannotSave);
}

// ------------------------------------------------------------ document piece

bool TQUIWinm::WritePictures(const PictureList& list) {
  // Needs a document stream open for writing; ReadPictures needs one open for reading and
  // otherwise leaves its output untouched.
  if (!File() || !File()->IsWriting()) return false;
  return WritePicturePiece(File()->Writer(), list);
}

bool TQUIWinm::ReadPictures(int itemCount, PictureList& out) {
  if (!File() || File()->IsWriting()) return false;
  return ReadPicturePiece(File()->Reader(), itemCount, out);
}
