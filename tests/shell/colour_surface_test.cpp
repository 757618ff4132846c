// The drawing-surface layer: colour slots and background, backing bitmaps,
// the held bitmap from a BMP file or the clipboard, and the offer to keep a
// pasted bitmap beside a saved document.
#include <gtest/gtest.h>

#include <QFile>

#include "platform/Clipboard.h"
#include "shell/TPreWin.h"
#include "shell_test_support.h"

using kvtest::ScratchDir;
using kvtest::StrictScript;
using kvtest::TakeMessages;
using platform::Bitmap;
using platform::Rgb;

namespace {

// The least a TPreWin needs to be created and saved: it notes each request to update the menu,
// takes the modified mark from its document, and writes a single string as the document's body.
class SurfaceWin : public TPreWin {
 public:
  SurfaceWin() : TPreWin(nullptr, "superficie") {
    // The tests hold the window in a unique_ptr, so it must not delete itself on closing as well.
    SetDeleteOnClose(false);
    SetSaveBusyDelay(0);
  }
  std::vector<bool> menuUpdates;
  void UpdateMenuChecks(bool redraw) override { menuUpdates.push_back(redraw); }
  bool IsModified() override { return Document().Modified(); }
  bool WriteDocument() override {
    // A stream that cannot be opened ends the save at once. Otherwise the result of closing
    // decides, so a failure that shows only then is still reported.
    if (!OpenStreamForWrite(Document().FileName())) return false;
    WriteString("cuerpo");
    return CloseStream();
  }
};

struct SurfaceTest : ::testing::Test {
  SurfaceTest() {
    win = std::make_unique<SurfaceWin>();
    win->Create();
    // The clipboard outlives a single test, so it is emptied to keep an earlier image from
    // enabling the paste command. TakeMessages likewise discards what is pending, so each test
    // sees only its own messages.
    platform::Clipboard::Clear();
    TakeMessages();
  }
  // The window is taken down while the whole object still exists. The unique_ptr deletes it
  // afterwards.
  ~SurfaceTest() override { win->DestroyWindow(); }

  // Writes a bitmap of one colour into the scratch folder and returns its full path. A failed save
  // is reported, but the path is returned all the same.
  std::string MakeBmp(const std::string& name, int w, int h, platform::ColorRef color) {
    Bitmap b(w, h);
    b.Fill(color);
    const std::string path = dir.Path(name);
    EXPECT_TRUE(b.SaveBmp(path));
    return path;
  }

  ScratchDir dir;
  std::unique_ptr<SurfaceWin> win;
};

}  // namespace

TEST_F(SurfaceTest, StartsWithGreySlotsAndTheDefaultTable) {
  for (int i = 0; i < kColorSlotCount; ++i) EXPECT_EQ(win->ColorSlot()[i], 19);
  EXPECT_EQ(win->ColorSlotIdA()[0], 0);
  EXPECT_EQ(win->ColorSlotIdA()[1], -1);
  EXPECT_EQ(win->ColorSlotIdB()[14], 0);
  EXPECT_EQ(win->GetColor(4), Rgb(255, 0, 0));
  EXPECT_EQ(win->GetColor(61), win->GetColor(0));
  EXPECT_EQ(win->GetGrey(4), Rgb(202, 202, 202));
  // The background is the table colour named by slot 0, so this grey belongs to the starting
  // number 19. The next test puts 4 there and gets red.
  EXPECT_EQ(win->BackgroundColor(), Rgb(192, 192, 192));
}

TEST_F(SurfaceTest, BackingBitmapsAreClearedAndGetTheBackground) {
  win->SetTargetWidth(40);
  win->SetTargetHeight(30);
  win->ColorSlot()[0] = 4;
  // All three flags are set beforehand, so it shows which ones making the bitmaps clears.
  win->SetBitmapHoldsPicture(0, true);
  win->SetBitmapHoldsPicture(1, true);
  win->SetBitmapHoldsPicture(2, true);
  // The argument is the highest bitmap number, not a count: 1 makes bitmaps 0 and 1 and leaves
  // number 2 and its flag alone.
  win->CreateBackingBitmaps(1);
  ASSERT_NE(win->BackingBitmap(0), nullptr);
  ASSERT_NE(win->BackingBitmap(1), nullptr);
  EXPECT_EQ(win->BackingBitmap(2), nullptr);
  EXPECT_FALSE(win->BitmapHoldsPicture(0));
  EXPECT_FALSE(win->BitmapHoldsPicture(1));
  EXPECT_TRUE(win->BitmapHoldsPicture(2));
  EXPECT_EQ(win->BackingBitmap(1)->GetSize(), (platform::Size{40, 30}));
  // (39, 29) is the last pixel of a 40 by 30 bitmap, so finding the background there shows that
  // the fill reached the far corner.
  EXPECT_EQ(win->BackingBitmap(1)->GetPixel(39, 29), Rgb(255, 0, 0));
  EXPECT_EQ(win->DrawnBackground(), Rgb(255, 0, 0));
  // Bitmap numbers above 2 mean 2; below 0 nothing.
  win->CreateBackingBitmaps(7);
  // Numbers are limited when reading too: 9 here, and 5 below, both mean bitmap 2.
  EXPECT_NE(win->BackingBitmap(9), nullptr);
  win->SetBitmapHoldsPicture(2, true);
  win->ClearHeldFlag(-1);
  EXPECT_TRUE(win->BitmapHoldsPicture(5));
  win->ClearHeldFlag(5);
  EXPECT_FALSE(win->BitmapHoldsPicture(2));
  const auto region = win->MakeClientRegion();
  EXPECT_EQ(region[2], (platform::Point{39, 29}));
}

TEST_F(SurfaceTest, HeldBitmapLiesOverTheBackgroundClippedToTheTarget) {
  win->SetTargetWidth(20);
  win->SetTargetHeight(20);
  // The three sizes differ so that each limit shows. The bitmap is 10 wide and 50 high, the target
  // area 20 by 20 and the surface 30 by 30. At (15, 5) the bitmap has ended and the background
  // shows. At (5, 25) the bitmap would go on, but the target has ended.
  win->BitmapFileData().fileName = MakeBmp("verde.bmp", 10, 50, Rgb(0, 255, 0));
  ASSERT_EQ(win->OpenBitmapFile(), 0);
  Bitmap target(30, 30);
  platform::Dc dc(target);
  win->PaintBackground(dc);
  EXPECT_EQ(target.GetPixel(5, 19), Rgb(0, 255, 0));
  EXPECT_EQ(target.GetPixel(15, 5), Rgb(192, 192, 192));
  EXPECT_EQ(target.GetPixel(5, 25), Rgb(0, 0, 0));      // outside the target: untouched
  EXPECT_EQ(win->DrawnBackground(), Rgb(192, 192, 192));  // noted before the bitmap goes on
}

TEST_F(SurfaceTest, OpeningBitmapFiles) {
  const std::string good = MakeBmp("a.bmp", 8, 6, Rgb(1, 2, 3));
  win->BitmapFileData().fileName = good;
  ASSERT_EQ(win->OpenBitmapFile(), 0);
  EXPECT_TRUE(win->HeldFromFile());
  EXPECT_EQ(win->HeldWidth(), 8);
  EXPECT_EQ(win->HeldHeight(), 6);
  // A successful opening updates the menu exactly once, without asking for a redraw.
  EXPECT_EQ(win->menuUpdates, std::vector<bool>{false});

  // Missing, not a bitmap, truncated: a code each, the held bitmap stays.
  kvtest::WriteBytes(dir.Path("texto.bmp"), {'h', 'o', 'l', 'a'});
  auto bytes = kvtest::ReadBytes(good);
  // Cutting ten bytes off the end leaves the header whole and the pixel data too short, so the
  // size alone would still look right.
  bytes.resize(bytes.size() - 10);
  kvtest::WriteBytes(dir.Path("corto.bmp"), bytes);
  struct Case {
    std::string path;
    int code;
  };
  // Code 2 stands for a file that does not exist and 11 for one that exists but cannot be read as
  // a bitmap.
  std::vector<Case> cases{{dir.Path("nada.bmp"), 2}, {dir.Path("texto.bmp"), 11}, {dir.Path("corto.bmp"), 11}};
  // A device, a pipe or a folder is no bitmap file (and a pipe must not block).
  for (const std::string& path : kvtest::MakeSpecialFiles(dir.Path(""), "bmp")) cases.push_back({path, 11});
  for (const Case& c : cases) {
    win->BitmapFileData().fileName = c.path;
    EXPECT_EQ(win->OpenBitmapFile(), c.code) << c.path;
    ASSERT_NE(win->HeldBitmap(), nullptr);
    EXPECT_EQ(win->HeldWidth(), 8);
  }
  // OpenBitmapFile only returns its code. Telling the user is left to the menu command, which the
  // next test covers.
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(SurfaceTest, OpenCommandShowsTheFailureAndWarnsOfHugeBitmaps) {
  StrictScript script;
  script.ExpectOpenFile(dir.Path("nada.bmp"));
  ASSERT_TRUE(win->Command(kCmOpenBitmap));
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"?|no se encontr\xF3"});

  // The screen is made 10 wide and keeps its height, so the 12 by 4 bitmap is too large by its
  // width alone.
  win->SetScreenSize(10, win->ScreenH());  // a bitmap larger than the screen is kept, with a warning
  script.ExpectOpenFile(MakeBmp("grande.bmp", 12, 4, Rgb(0, 0, 0)));
  ASSERT_TRUE(win->Command(kCmOpenBitmap));
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"?|demasiado grande"});
  EXPECT_NE(win->HeldBitmap(), nullptr);
  EXPECT_EQ(script.LastFileFilter(), std::optional<std::string>("Archivos de Bitmap (*.BMP)|*.bmp"));
}

TEST_F(SurfaceTest, PasteAndCutTheBitmap) {
  EXPECT_FALSE(win->IsCommandEnabled(kCmPasteBitmap));
  EXPECT_FALSE(win->IsCommandEnabled(kCmCutBitmap));
  // The command is still accepted while it is disabled, so the handler itself has to cope with an
  // empty clipboard.
  ASSERT_TRUE(win->Command(kCmPasteBitmap));  // nothing on the clipboard: nothing happens
  EXPECT_EQ(win->HeldBitmap(), nullptr);

  QImage image(5, 4, QImage::Format_RGB32);
  image.fill(Qt::red);
  platform::Clipboard::SetImage(image);
  EXPECT_TRUE(win->IsCommandEnabled(kCmPasteBitmap));
  // Marked as holding a picture, so the test can see that pasting clears the mark. An old picture
  // would otherwise count as current without the new bitmap in it.
  win->SetBitmapHoldsPicture(0, true);
  ASSERT_TRUE(win->Command(kCmPasteBitmap));
  ASSERT_NE(win->HeldBitmap(), nullptr);
  // A pasted bitmap has no file of its own. That difference decides whether saving the document
  // offers to store it.
  EXPECT_FALSE(win->HeldFromFile());
  EXPECT_EQ(win->HeldWidth(), 5);
  EXPECT_FALSE(win->BitmapHoldsPicture(0));
  EXPECT_TRUE(win->IsCommandEnabled(kCmCutBitmap));

  ASSERT_TRUE(win->Command(kCmCutBitmap));
  EXPECT_EQ(win->HeldBitmap(), nullptr);
  EXPECT_FALSE(win->IsCommandEnabled(kCmCutBitmap));
}

TEST_F(SurfaceTest, SavingOffersAPastedBitmapBesideTheDocument) {
  QImage image(6, 3, QImage::Format_RGB32);
  image.fill(Qt::blue);
  platform::Clipboard::SetImage(image);
  ASSERT_TRUE(win->Command(kCmPasteBitmap));
  // The name has two dots, and only the last extension is replaced: a.b.kv2 gives a.b1.bmp.
  win->Document().SetFileName(dir.Path("a.b.kv2"));
  win->Document().SetNamed(true);
  win->Document().SetModified(true);

  StrictScript script;
  // In the first question 88 accepts and 89 declines. Accepting while the file exists brings up
  // the second question, YNCMBOX. Declining at either point must not make saving the document
  // fail.
  script.Expect("YNMBOX").ExpectText(231, "guardar bitmap como a.b1.bmp?").Press(88);
  ASSERT_TRUE(win->SaveDocument());
  Bitmap saved;
  ASSERT_EQ(saved.LoadBmp(dir.Path("a.b1.bmp")), platform::BitmapLoadError::None);
  EXPECT_EQ(saved.GetSize(), (platform::Size{6, 3}));

  // Offered again on the next save; an existing file is replaced only when
  // the user agrees.
  script.Expect("YNMBOX").Press(88);
  script.Expect("YNCMBOX").Press(89);
  win->Document().SetModified(true);
  ASSERT_TRUE(win->SaveDocument());
  script.Expect("YNMBOX").Press(89);
  ASSERT_TRUE(win->SaveDocument());
  // Confirms that every queued dialog really appeared. A question that was never asked would
  // otherwise go unnoticed.
  EXPECT_TRUE(script.Done());
}

TEST_F(SurfaceTest, AnOpenedBitmapIsNeverOffered) {
  win->BitmapFileData().fileName = MakeBmp("f.bmp", 2, 2, Rgb(0, 0, 0));
  ASSERT_EQ(win->OpenBitmapFile(), 0);
  win->Document().SetFileName(dir.Path("plot.kv2"));
  win->Document().SetNamed(true);
  // An empty strict script turns any dialog into a failure. The check below looks for plot1.bmp,
  // the name that would have been offered for plot.kv2.
  StrictScript script;  // no dialog expected
  EXPECT_TRUE(win->SaveDocument());
  EXPECT_FALSE(QFile::exists(QString::fromStdString(dir.Path("plot1.bmp"))));
}

// A dot counts only after the last separator, so the one in the folder a.b gives no extension.
// Backslashes separate folders too. Without an extension the call fails and must leave dest as it
// was, which the preset text reveals.
TEST(NumberedFileName, ReplacesTheLastComponentsExtension) {
  struct Case {
    const char* source;
    bool ok;
    const char* dest;
  } cases[] = {{"plot.kv2", true, "plot1.bmp"},
               {"/d/a.b.kv2", true, "/d/a.b1.bmp"},
               {"/home/a.b/plot", false, "sin cambio"},
               {"plot", false, "sin cambio"},
               {"C:\\datos.x\\curva.kv2", true, "C:\\datos.x\\curva1.bmp"}};
  for (const Case& c : cases) {
    std::string dest = "sin cambio";
    EXPECT_EQ(TPreWin::NumberedFileName(dest, c.source), c.ok) << c.source;
    EXPECT_EQ(dest, c.dest) << c.source;
  }
}

TEST_F(SurfaceTest, ClientSizeChangesAreReportedOnceAndMayMarkTheDocument) {
  win->SetClientSize(200, 150);
  // The call compares the client size with the last one it noted and then notes the new one, so
  // asking again without a resize gives false.
  EXPECT_TRUE(win->ClientSizeChanged());  // the first call always reports
  EXPECT_FALSE(win->ClientSizeChanged());
  EXPECT_EQ(win->TargetWidth(), 200);
  EXPECT_EQ(win->TargetHeight(), 150);
  EXPECT_FALSE(win->Document().Modified());
  // A size change marks the document only once this is switched on. The first resize above left it
  // unmodified.
  win->SetSizeMarksModified(true);
  win->SetClientSize(150, 120);
  EXPECT_TRUE(win->ClientSizeChanged());
  EXPECT_TRUE(win->Document().Modified());
}

// Captures the settings of one window and applies them to another, first with the colours declared
// unread and then with them read. A second window is needed so that the values can only have come
// from the area.
TEST_F(SurfaceTest, LeadingAreaMovesBetweenTheWindowAndTheFile) {
  win->Fonts()[3].pointSize = 33;
  win->ColorSlot()[2] = 5;
  win->Colors().SetEntry(7, Rgb(9, 8, 7));
  win->Print().PrintSpec().PrintWidth = 4.5L;
  LeadingArea area = win->CaptureLeadingArea(841);
  EXPECT_EQ(area.kind, 841);
  EXPECT_EQ(area.pointSizes[3], 33);
  EXPECT_EQ(area.colorSlots[2], 5);
  EXPECT_EQ(area.colors[7], Rgb(9, 8, 7));
  EXPECT_EQ(area.printWidth, 4.5L);

  auto other = std::make_unique<SurfaceWin>();
  other->Create();
  // The second window gets a held bitmap first, so that its loss when the area is applied can be
  // seen.
  other->BitmapFileData().fileName = MakeBmp("h.bmp", 2, 2, Rgb(0, 0, 0));
  ASSERT_EQ(other->OpenBitmapFile(), 0);
  area.colorsRead = false;  // a file with a wrong magic pair
  other->ApplyLeadingArea(area);
  EXPECT_EQ(other->Fonts()[3].pointSize, 33);
  EXPECT_EQ(other->ColorSlot()[2], 5);
  EXPECT_EQ(other->Colors().Get(7), ColorTable::Defaults()[7]);
  EXPECT_EQ(other->Print().PrintSpec().PrintWidth, 4.5L);
  EXPECT_EQ(other->HeldBitmap(), nullptr);  // reading a header drops the held bitmap
  area.colorsRead = true;
  other->ApplyLeadingArea(area);
  EXPECT_EQ(other->Colors().Get(7), Rgb(9, 8, 7));
  // The grey table follows the colours: applying them works out entry 7 anew from its number and
  // its new colour.
  EXPECT_EQ(other->GetGrey(7),
            Rgb(GreyLevelOf(7, Rgb(9, 8, 7)), GreyLevelOf(7, Rgb(9, 8, 7)), GreyLevelOf(7, Rgb(9, 8, 7))));
  other->DestroyWindow();
}

TEST_F(SurfaceTest, DocumentHeaderIsAppliedOnlyWhenTheReaderSaysSo) {
  win->Document().SetVersion(kFileVersion);
  win->Fonts()[1].pointSize = 15;
  win->Colors().SetEntry(3, Rgb(3, 3, 3));
  ByteWriter out;
  win->WriteDocumentHeader(out, 841, false);
  // The cases below read this header back, so a wrong length ends the test here.
  ASSERT_EQ(out.Size(), kLeadingAreaSize);

  auto reader = std::make_unique<SurfaceWin>();
  reader->Create();
  struct Case {
    std::int32_t readerVersion;
    std::int32_t readerKind;
    std::int16_t code;
  } cases[] = {{kFileVersion, 841, 0}, {24, 841, 8}, {kFileVersion, 961, 11}};
  // One header is read three times, each time from its start. Matching version and kind give 0, a
  // reader of version 24 gives 8 and a reader of another kind gives 11.
  for (const Case& c : cases) {
    reader->Document().SetVersion(c.readerVersion);
    ByteReader in(out.Data());
    LeadingArea area;
    EXPECT_EQ(reader->ReadDocumentHeader(in, c.readerKind, true, area), c.code);
    EXPECT_EQ(reader->Fonts()[1].pointSize, 10) << "the window waits for the whole document";
    if (c.code == 0) {
      EXPECT_FALSE(area.coloursAreDocument);
      reader->ApplyLeadingArea(area);
      EXPECT_EQ(reader->Fonts()[1].pointSize, 15);
      EXPECT_EQ(reader->Colors().Get(3), Rgb(3, 3, 3));
      // Puts the old size back, so that the refused cases after this one can still show that
      // reading alone does not touch the window.
      reader->Fonts()[1].pointSize = 10;
    }
  }
  reader->DestroyWindow();
}
