// Pictures on a plot: the window's picture copied as a metafile and pasted
// back, sized and anchored in the picture dialog, dragged, stored in the
// document piece; "E&MF ..." files that the format's own consumer reads.
#include <gtest/gtest.h>

#include "../support/emf_fixtures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstring>
#include <limits>

#include "canvas/TMetaDlg.h"
#include "canvas/TQUIWinm.h"
#include "canvas_test_support.h"
#include "math/ByteIo.h"
#include "math/NumberFormat.h"
#include "platform/Clipboard.h"
#include "platform/EmfPlayer.h"
#include "platform/EmfRecorder.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"

using kvtest::kPlotHeight;
using kvtest::kPlotWidth;
using kvtest::StrictScript;

namespace {

// Concrete window for the picture tests. It paints a known drawing, offers one anchor item, and
// notes the font height and printer factor seen while painting so that tests can check them
// afterwards.
class PictureWin : public TQUIWinm {
 public:
  PictureWin() : TQUIWinm(nullptr, "dibujo") {
    // The fixture deletes the window itself, so closing must not do it too. Settings are neither
    // read nor written, which keeps saved user settings out of the results.
    SetDeleteOnClose(false);
    Settings().SetWritesAtClose(false);
    Settings().SetReadsAtSetup(false);
  }
  bool CanMakeEmf() override { return true; }
  // A picture of a red diagonal and a word.
  void PaintPicture(platform::Dc& dc) override {
    // Pen width, line end and text position are multiplied by the factor here, so the diagonal
    // still spans the whole picture at a higher resolution. The font is used as found, because its
    // height is expected to be scaled already.
    const int f = Device().ResolutionFactor();
    paintedFactor = Device().PrinterFactor();
    dc.SelectPen(platform::Pen::Make(platform::PenStyle::Solid, 2 * f, platform::Rgb(200, 0, 0)));
    dc.MoveTo(0, 0);
    dc.LineTo(TargetWidth() * f, TargetHeight() * f);
    platform::LogFont font = Fonts()[TQUIWint::kNoteFontSlot].font;
    fontHeight = font.height;
    dc.SelectFont(font);
    dc.TextOut(20 * f, 200 * f, "Pendiente");
  }
  void FillAnchorList(platform::Dialog& dialog, int listId, std::int16_t) override {
    // AnchorItems runs parallel to the dialog's list: row 0, shown as "P", stands for item 0.
    AnchorItems() = {0};
    dialog.ListAdd(listId, "P");
  }
  // Item 0 follows point0, which a test can move to see an anchored picture follow it.
  LdPoint2 AnchorPoint(std::int16_t item) override { return item == 0 ? point0 : LdPoint2{0, 0}; }

  LdPoint2 point0{1.0L, 1.0L};
  std::int32_t fontHeight = 0;
  int paintedFactor = 0;
};

struct PicturesTest : ::testing::Test {
  PicturesTest() {
    // The screen is pinned before the window exists, so that pixel and millimetre sizes do not
    // depend on the machine running the tests. It is unpinned after the window is deleted.
    platform::PinScreenCaps(platform::DeviceCaps{1024, 768, 271, 203, 96, 96});
    win = new PictureWin();
    win->Create();
    win->SetClientSize(kPlotWidth, kPlotHeight);
    win->SetupView();
    // The message log and clipboard outlive a single test, so leftovers are dropped before each
    // one.
    platform::MessageLog::Clear();
    platform::Clipboard::Clear();
  }
  ~PicturesTest() override {
    delete win;
    platform::UnpinScreenCaps();
  }
  // Returns an empty vector when the clipboard holds no metafile.
  std::vector<std::uint8_t> ClipboardEmf() {
    const auto data = platform::Clipboard::GetData(platform::kEmfMimeType);
    return data ? std::vector<std::uint8_t>(data->begin(), data->end()) : std::vector<std::uint8_t>{};
  }
  void PutEmf(const std::vector<std::uint8_t>& emf) {
    platform::Clipboard::SetPicture(
        QImage(1, 1, QImage::Format_RGB32), platform::kEmfMimeType,
        QByteArray(reinterpret_cast<const char*>(emf.data()), static_cast<qsizetype>(emf.size())));
  }
  // Draws just the stored pictures on white, without the plot or PaintPicture, so ink found in the
  // result comes from a picture.
  QImage Draw() {
    QImage image(kPlotWidth, kPlotHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    platform::Dc dc(image);
    win->DrawPictures(dc);
    return image;
  }
  // Counts clearly red pixels in r, clipped to the image, with right and bottom excluded. The
  // pen's 200,0,0 counts; a half-covered edge pixel, about 227,127,127, does not.
  static int Red(const QImage& image, const platform::Rect& r) {
    int n = 0;
    for (int y = std::max(0, r.top); y < std::min(image.height(), r.bottom); ++y)
      for (int x = std::max(0, r.left); x < std::min(image.width(), r.right); ++x)
        n += QColor(image.pixel(x, y)).red() > 150 && QColor(image.pixel(x, y)).green() < 100;
    return n;
  }
  platform::Rect PixelRectOf(const PictureRec& stored) {
    // PictureToWorld changes the record it gets, turning anchor offsets into world coordinates, so
    // it works on a copy and the window's list stays as stored.
    PictureRec p = stored;
    win->PictureToWorld(p);
    platform::Rect r;
    win->WorldRectToPixelRect(LdRect{p.x1, p.x2, p.y1, p.y2}, r);
    return r;
  }
  PictureWin* win;
};

std::vector<std::uint8_t> Piece(const PictureList& list) {
  ByteWriter w;
  // EXPECT rather than ASSERT, since gtest's ASSERT macros need a function that returns void.
  EXPECT_TRUE(WritePicturePiece(w, list));
  return w.Data();
}

}  // namespace

// ---------------------------------------------------------------- copy and paste

TEST_F(PicturesTest, TheCopiedPicturePastesBackAndPlays) {
  EXPECT_TRUE(win->IsCommandEnabled(kCmCopyPicture));
  ASSERT_TRUE(win->Command(kCmCopyPicture));
  const auto emf = ClipboardEmf();
  const auto header = platform::ReadEmfHeader(emf);
  ASSERT_TRUE(header);
  EXPECT_TRUE(platform::Clipboard::HasImage());  // a bitmap goes with it
  // The frame is the client area in hundredths of a millimetre.
  EXPECT_EQ(header->frame.right, RoundToInt(kPlotWidth * 271 * 100.0L / 1024));
  EXPECT_EQ(header->description.substr(0, 6), u"dibujo");

  // EditPictureAt does two jobs: on an empty spot it pastes with the top-left corner there, and on
  // a picture it opens the picture dialog.
  win->EditPictureAt(100, 50);  // nothing there: paste
  ASSERT_EQ(win->Pictures().size(), 1u);
  const PictureRec& p = win->Pictures()[0];
  EXPECT_EQ(p.transparent, 1);
  EXPECT_EQ(p.anchor, -1);
  EXPECT_EQ(p.emf, emf);
  const platform::Rect r = PixelRectOf(p);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.top, 50);
  EXPECT_TRUE(win->Document().Modified());
  // The pasted copy is the window's picture made smaller: its diagonal shows.
  const QImage image = Draw();
  EXPECT_GT(Red(image, r), 50);
  EXPECT_EQ(Red(image, platform::Rect{0, 0, 100, 50}), 0);
}

TEST_F(PicturesTest, PastingWithoutAPictureSaysSo) {
  platform::Clipboard::SetText("nada");
  win->EditPictureAt(10, 10);
  EXPECT_TRUE(win->Pictures().empty());
  const auto log = platform::MessageLog::Take();
  ASSERT_EQ(log.size(), 1u);
  // The text is Latin-1. The literal is split after \xE1 because the following "f" is itself a hex
  // digit and would be read as part of the escape.
  EXPECT_EQ(log[0].text,
            "no hay gr\xE1"
            "ficas en el portapapeles");
}

TEST_F(PicturesTest, APictureNearTheEdgeShrinksKeepingItsShape) {
  win->Command(kCmCopyPicture);
  // Leaves 101 pixel columns to the right edge, so the width becomes 101 and the height must
  // shrink in the same proportion.
  win->EditPictureAt(kPlotWidth - 101, 0);
  ASSERT_EQ(win->Pictures().size(), 1u);
  const platform::Rect r = PixelRectOf(win->Pictures()[0]);
  EXPECT_EQ(r.Width(), 101);
  EXPECT_NEAR(r.Height(), 101.0 * kPlotHeight / kPlotWidth, 1.5);
}

TEST_F(PicturesTest, AnotherProgramsMetafilePastesAndPlays) {
  const QDir dir(kvtest::EmfFixtureDir("valid"));
  if (!dir.exists()) GTEST_SKIP() << "no EMF samples at " << dir.path().toStdString();
  QFile file(dir.filePath("test-013.emf"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  PutEmf({bytes.begin(), bytes.end()});
  win->EditPictureAt(10, 10);
  ASSERT_EQ(win->Pictures().size(), 1u);
  const QImage image = Draw();
  int inked = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) inked += image.pixel(x, y) != qRgb(255, 255, 255);
  EXPECT_GT(inked, 100);
}

// Records once at normal resolution and once after the command, then compares. The tolerance of 9
// covers rounding: half a unit lost in the normal frame grows to 4.5 when multiplied by 9.
TEST_F(PicturesTest, MaximumResolutionScalesTheFrameAndFontsByNine) {
  const auto normal = platform::ReadEmfHeader(win->RecordPicture());
  const std::int32_t normalFont = win->fontHeight;
  win->Command(kCmMaxResolution);
  EXPECT_TRUE(win->MaxResolution());
  const auto fine = platform::ReadEmfHeader(win->RecordPicture());
  ASSERT_TRUE(normal && fine);
  EXPECT_NEAR(fine->frame.right, 9 * normal->frame.right, 9);
  EXPECT_NEAR(fine->frame.bottom, 9 * normal->frame.bottom, 9);
  EXPECT_EQ(win->fontHeight, 9 * normalFont);
  EXPECT_EQ(win->paintedFactor, 9);  // the plot area grows by it while recording
  // The factors apply during recording and must be back at 1 afterwards, or later screen painting
  // would be enlarged.
  EXPECT_EQ(win->Device().PrinterFactor(), 1);
  EXPECT_EQ(win->Device().ResolutionFactor(), 1);  // only while painting
  EXPECT_FALSE(win->Device().Metafile());
}

// ---------------------------------------------------------------- the dialog

TEST_F(PicturesTest, TheDialogResizesInCentimetresAndRefusesWhatDoesNotFit) {
  win->Command(kCmCopyPicture);
  win->EditPictureAt(100, 100);
  const platform::Point inside{110, 110};
  {
    StrictScript script;  // too small: message, dialog stays; then a good size
    // 0.05 cm is about 1.9 pixels at 96 per inch and is refused with the dialog left open. The
    // second attempt changes the width alone, so the height of 1 cm typed earlier still counts and
    // comes to 96 / 2.54 = 37.8 pixels.
    script.Expect(kPictureDialogTemplate)
        .SetCheck(TMetaDlg::kIdResize, 1)
        .SetText(TMetaDlg::kIdWidth, "0.05")
        .SetText(TMetaDlg::kIdHeight, "1")
        .Press(1)
        .SetText(TMetaDlg::kIdWidth, "2.54")
        .Press(1);
    win->EditPictureAt(inside.x, inside.y);
  }
  const auto log = platform::MessageLog::Take();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].text, "datos inconsistentes");
  const platform::Rect r = PixelRectOf(win->Pictures()[0]);
  EXPECT_EQ(r.left, 100);
  EXPECT_NEAR(r.Width(), 96, 1);  // one inch at 96 pixels per inch
  EXPECT_NEAR(r.Height(), 96 / 2.54, 1);
}

TEST_F(PicturesTest, CutCopyAndDeleteEndTheDialog) {
  win->Command(kCmCopyPicture);
  // The pasting order matters: the point 410,310 used below lies in both pictures, and this one is
  // hit because it comes first in the list.
  win->EditPictureAt(400, 300);  // small, in the corner
  win->EditPictureAt(10, 10);    // large, under the first
  const auto emf = win->Pictures()[0].emf;
  // Emptied so that the metafile found next can only come from the dialog's copy button.
  platform::Clipboard::Clear();
  {
    StrictScript script;  // the first picture in the list wins
    script.Expect(kPictureDialogTemplate).Press(TMetaDlg::kIdCopy);
    win->EditPictureAt(410, 310);
  }
  EXPECT_EQ(ClipboardEmf(), emf);
  EXPECT_EQ(win->Pictures().size(), 2u);
  platform::Clipboard::Clear();
  {
    StrictScript script;
    script.Expect(kPictureDialogTemplate).Press(TMetaDlg::kIdCut);
    win->EditPictureAt(410, 310);
  }
  EXPECT_EQ(ClipboardEmf(), emf);
  ASSERT_EQ(win->Pictures().size(), 1u);
  // With the first picture cut, the large one pasted at 10,10 is left, and the same point now hits
  // it for the delete step.
  EXPECT_EQ(PixelRectOf(win->Pictures()[0]).left, 10);
  {
    StrictScript script;
    script.Expect(kPictureDialogTemplate).Press(TMetaDlg::kIdDelete);
    win->EditPictureAt(410, 310);
  }
  EXPECT_TRUE(win->Pictures().empty());
}

TEST_F(PicturesTest, WholeViewStretchesThePictureOverTheView) {
  win->Command(kCmCopyPicture);
  win->EditPictureAt(100, 100);
  StrictScript script;
  script.Expect(kPictureDialogTemplate).Press(TMetaDlg::kIdWholeView);
  win->EditPictureAt(110, 110);
  const PictureRec& p = win->Pictures()[0];
  // x1 is the left edge and y2 the top edge in world units, so both must land exactly on the
  // view's limits.
  EXPECT_EQ(p.x1, win->View().Limits().xmin);
  EXPECT_EQ(p.y2, win->View().Limits().ymax);
}

TEST_F(PicturesTest, AnAnchoredPictureKeepsItsOffsetAndDraggingChangesIt) {
  win->SetAnchorItemsAvailable(true);
  win->Command(kCmCopyPicture);
  win->EditPictureAt(100, 100);
  {
    StrictScript script;
    script.Expect(kPictureDialogTemplate).SetCheck(TMetaDlg::kIdAnchored, 1).Press(1);
    win->EditPictureAt(110, 110);
  }
  // An anchor is the index of an item, here the single one from FillAnchorList; -1 means none.
  ASSERT_EQ(win->Pictures()[0].anchor, 0);
  const platform::Rect before = PixelRectOf(win->Pictures()[0]);
  win->point0 = {0.0L, 1.0L};  // the item moves one unit left
  const platform::Rect moved = PixelRectOf(win->Pictures()[0]);
  // The stored offset stays the same while point0 goes from x = 1 to 0, so the picture shifts left
  // by one unit's worth of pixels, give or take one for rounding.
  EXPECT_NEAR(before.left - moved.left, win->View().PixelsPerUnit().x, 1);

  using K = platform::MouseEvent::Kind;
  // The release is injected before DragPicture is called, because that call returns after the drag
  // has ended. From +10,+45 to +40,+25 the picture moves 30 right and 20 up.
  win->InjectMouse({K::Up, platform::MouseButton::Left, moved.left + 40, moved.top + 25, {}, Qt::NoButton});
  EXPECT_TRUE(win->DragPicture(moved.left + 10, moved.top + 45));
  const platform::Rect dragged = PixelRectOf(win->Pictures()[0]);
  EXPECT_EQ(dragged.left, moved.left + 30);
  EXPECT_EQ(dragged.top, moved.top - 20);
  EXPECT_EQ(dragged.Width(), moved.Width());
  // No picture lies at 2,2, so there is nothing to drag and the call reports false.
  EXPECT_FALSE(win->DragPicture(2, 2));
}

// ---------------------------------------------------------------- the piece

TEST(PicturePieceTest, AnEmptyListIsTwoZeroBytesAndPicturesReadBack) {
  EXPECT_EQ(Piece({}), (std::vector<std::uint8_t>{0, 0}));
  platform::EmfRecorder recorder;
  const auto emf = recorder.Finish(platform::Rect{0, 0, 100, 100}, platform::DeviceCaps{}, u"");
  PictureList list(2);
  for (PictureRec& p : list) p.emf = emf;
  list[0].x1 = -1.5L;
  list[0].y2 = 2.25L;
  list[1].anchor = 3;
  list[1].transparent = 0;
  const auto bytes = Piece(list);
  // The 16-bit count is stored low byte first and negated: two pictures give -2, or 0xFFFE. The
  // sign tells this form from the older one, which has a positive count.
  EXPECT_EQ(bytes[0] | (bytes[1] << 8), 0xFFFE);  // minus the count
  ByteReader r(bytes);
  PictureList read;
  // The second argument is the number of anchor items, so with 4 the anchor 3 is the last valid
  // one.
  ASSERT_TRUE(ReadPicturePiece(r, 4, read));
  EXPECT_TRUE(r.AtEnd());
  // The number is set from the position in the list when reading, so the expected second record
  // needs 1.
  list[1].number = 1;
  EXPECT_EQ(read, list);
}

TEST(PicturePieceTest, TheOlderFormHasNoAnchors) {
  platform::EmfRecorder recorder;
  const auto emf = recorder.Finish(platform::Rect{0, 0, 100, 100}, platform::DeviceCaps{}, u"");
  ByteWriter w;
  // The older record is built by hand: a positive count, four coordinates, the transparency byte,
  // then the size and the metafile bytes. The coordinates are 0, 1, 2, 3, and y2 reads back as the
  // last of them.
  w.I16(1);
  for (int i = 0; i < 4; ++i) w.Ld(i);
  w.U8(0);
  w.U32(static_cast<std::uint32_t>(emf.size()));
  w.Bytes(emf);
  ByteReader r(w.Data());
  PictureList read;
  ASSERT_TRUE(ReadPicturePiece(r, 0, read));
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].anchor, -1);
  EXPECT_EQ(read[0].y2, 3.0L);
}

// A picture whose metafile is empty (nothing drawn in it) is written with
// size 0 and read back as it was: its document opens again.
TEST(PicturePieceTest, AnEmptyMetafileReadsBackAsAnEmptyPicture) {
  PictureList list(1);
  list[0].transparent = 0;
  list[0].x2 = 2.0L;
  list[0].y2 = 1.0L;
  const auto bytes = Piece(list);
  ByteReader r(bytes);
  PictureList read;
  ASSERT_TRUE(ReadPicturePiece(r, 0, read));
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(read, list);
}

// Pieces with one thing wrong must be refused by the reader. Piece expects the write to succeed,
// so the writer lets such values through and the checking is left to ReadPicturePiece.
TEST(PicturePieceTest, HostilePiecesAreRefused) {
  platform::EmfRecorder recorder;
  const auto emf = recorder.Finish(platform::Rect{0, 0, 100, 100}, platform::DeviceCaps{}, u"");
  auto one = [&](auto change) {
    PictureList l(1);
    l[0].emf = emf;
    change(l[0]);
    return Piece(l);
  };
  auto withSize = [&](std::uint32_t size) {
    auto b = one([](PictureRec&) {});
    // Overwrites the size field in place, at offset 2 + 41 + 40 = 83 from the start of the piece,
    // because a record cannot itself hold a size that disagrees with its metafile.
    std::memcpy(&b[2 + 41 + 40], &size, 4);
    return b;
  };
  // In the first case the bytes 00 80 are the count -32768, followed by just three bytes. The
  // anchor 5 is out of range because the loop below reads with 2 items.
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"a count beyond the bytes", {0x00, 0x80, 1, 2, 3}},
      {"a size beyond the bytes", withSize(0x7FFFFFF0)},
      {"bytes that are no metafile", one([](PictureRec& p) { p.emf.assign(200, 7); })},
      {"an anchor past the items", one([](PictureRec& p) { p.anchor = 5; })},
      {"an anchor below -1", one([](PictureRec& p) { p.anchor = -2; })},
      {"a position that is not a number",
       one([](PictureRec& p) { p.x2 = std::numeric_limits<long double>::quiet_NaN(); })},
  };
  for (const auto& c : cases) {
    ByteReader r(c.bytes);
    // Starts with one entry so that a refused read which had cleared or extended the caller's list
    // would show.
    PictureList out(1);
    EXPECT_FALSE(ReadPicturePiece(r, 2, out)) << c.what;
    EXPECT_EQ(out.size(), 1u) << c.what;
  }
}

// ---------------------------------------------------------------- EMF files

TEST_F(PicturesTest, EmfFilesAreWrittenWhereTheUserSaysAndReadByEmf2Svg) {
  QTemporaryDir tmp;
  const std::string path = tmp.filePath("dibujo.emf").toStdString();
  {
    StrictScript script;
    script.ExpectSaveFile(std::nullopt);  // cancelled: nothing
    win->Command(kCmEmf);
    script.ExpectSaveFile(path);
    win->Command(kCmEmf);
    EXPECT_EQ(script.LastFileFilter().value_or(""), "Archivos EMF (*.EMF)|*.emf");
  }
  QFile file(QString::fromStdString(path));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  ASSERT_TRUE(platform::ReadEmfHeader(std::vector<std::uint8_t>(bytes.begin(), bytes.end())));

  // The checks above need no outside tool, so they have already run when the test is skipped for
  // lack of the converter.
  const QString tool = QStandardPaths::findExecutable("emf2svg-conv");
  if (tool.isEmpty()) GTEST_SKIP() << "emf2svg-conv is not installed";
  QProcess p;
  p.start(tool, {"-i", QString::fromStdString(path), "-o", tmp.filePath("dibujo.svg")});
  ASSERT_TRUE(p.waitForFinished(30000));
  ASSERT_EQ(p.exitCode(), 0);
  QFile svgFile(tmp.filePath("dibujo.svg"));
  ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
  const QString svg = QString::fromUtf8(svgFile.readAll());
  // The converter may write the word as plain element text or inside square brackets; both are
  // accepted.
  EXPECT_TRUE(svg.contains(">Pendiente<") || svg.contains("[Pendiente]")) << svg.toStdString();
  // The diagonal runs from the top-left corner to the bottom-right one.
  EXPECT_TRUE(svg.contains(QString("M 0.0000,0.0000 L %1.0000,%2.0000").arg(kPlotWidth).arg(kPlotHeight)))
      << svg.toStdString();
}
