// The base plot window: help texts, picture size, bitmap copy, key poll,
// menu toggles and colour choice, opening a document, and the settings file.
#include <gtest/gtest.h>
#include <QApplication>
#include <QFontInfo>

#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextCursor>

#include "math/NumberFormat.h"
#include "platform/Clipboard.h"
#include "platform/DcTypes.h"
#include "platform/KeyPoll.h"
#include "platform/Resources.h"
#include "platform/SettingsDir.h"
#include "shell/TColWin.h"
#include "shell/TNoteWin.h"
#include "shell/TQUIWin.h"
#include "shell/TTextWin.h"
#include "shell_test_support.h"

using kvtest::StrictScript;
using kvtest::TakeMessages;

namespace {

// A plot window whose picture is a red square and whose document read is scripted.
class PlotWin : public TQUIWin {
 public:
  // The tests own the window, on the stack or through the fixture's delete, so closing must not
  // delete it as well. Writing settings at close is off unless a test turns it on, which keeps one
  // test's values out of the next one's window.
  explicit PlotWin(bool notebook = false) : TQUIWin(nullptr, "plot") {
    SetDeleteOnClose(false);
    SetHasNotebook(notebook);
    Settings().SetWritesAtClose(false);
  }

  // A nonzero value makes ReadDocument return it before it touches the placement, which plays a
  // document that cannot be read.
  std::uint16_t readResult = 0;
  WinPlacementRec readPlacement{10, 40, 300, 200, 0};
  int cleared = 0;

  std::uint16_t ReadDocument() override {
    if (readResult != 0) return readResult;
    Placement() = readPlacement;
    return 0;
  }
  void ClearDocument() override { ++cleared; }
  // A snapshot taken while painting. Printing changes the target, the printing flag and the
  // background slot only for its duration, so they cannot be checked after the command returns.
  struct Painted {
    bool printing;
    int left, top, width, height;
    std::int16_t background;
  };
  std::vector<Painted> painted;

  // The blue fill must come first, or it would cover the red square. A pixel at (10, 10) is then
  // red and one at (100, 100) blue, which the bitmap copy test relies on.
  void PaintPicture(platform::Dc& dc) override {
    painted.push_back({Device().Printing(), TargetLeft(), TargetTop(), TargetWidth(), TargetHeight(), ColorSlot()[0]});
    dc.FillRect(platform::Rect{0, 0, ClientWidth(), ClientHeight()}, platform::Brush::Solid(platform::Rgb(0, 0, 255)));
    dc.FillRect(platform::Rect{5, 5, 15, 15}, platform::Brush::Solid(platform::Rgb(255, 0, 0)));
  }
};

// The screen is pinned to 800 x 600 at 96 dpi before the window exists, so sizes worked out from
// it are the same on every machine. The message log is cleared after Create, so a test sees only
// the messages it causes itself.
struct QuiWinTest : ::testing::Test {
  QuiWinTest() {
    platform::PinScreenCaps(platform::DeviceCaps{800, 600, 212, 159, 96, 96});
    win = new PlotWin();
    win->Create();
    platform::MessageLog::Clear();
  }
  // The window goes first, so it never outlives the pinned screen it was made with.
  ~QuiWinTest() override {
    delete win;
    platform::UnpinScreenCaps();
  }
  PlotWin* win;
};

}  // namespace

TEST_F(QuiWinTest, HelpTextIsCutAtTheFirstQuestionMarks) {
  platform::Resources::Global().AddText("QUITESTHELP", QString::fromUtf8("Línea uno\r\nsigue aquí???oculto???"));
  win->ShowHelpResource("QUITESTHELP", "");
  EXPECT_EQ(win->HelpWin()->TextBuf(), "L\xEDnea uno\r\nsigue aqu\xED");
  EXPECT_FALSE(win->HelpWin()->Hidden());
  EXPECT_FALSE(win->HelpWin()->IsModified());

  platform::Resources::Global().AddText("QUILONGHELP", QString(70000, QChar('a')));
  win->ShowHelpResource("QUILONGHELP", "");
  EXPECT_EQ(win->HelpWin()->TextBuf().size(), 64000u);
  EXPECT_TRUE(TakeMessages().empty());
}

// The search ignores case: DOS selects dos, while the pattern is kept as it was given.
TEST_F(QuiWinTest, HelpSearchSelectsTheWordAndMissingHelpIsAMessage) {
  platform::Resources::Global().AddText("QUISEARCHHELP", QStringLiteral("uno\r\ndos\r\ntres"));
  win->ShowHelpResource("QUISEARCHHELP", "DOS");
  EXPECT_EQ(win->HelpWin()->Editor()->textCursor().selectedText(), QStringLiteral("dos"));
  EXPECT_EQ(win->HelpWin()->FindPattern(), "DOS");

  // Known text goes in first, so the last check shows that a missing resource leaves the old help
  // in place instead of emptying it.
  win->HelpWin()->SetText("antes");
  win->ShowHelpResource("NOSUCHHELP", "");
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"?|no se puede abrir el archivo"});
  EXPECT_EQ(win->HelpWin()->TextBuf(), "antes");
}

// The close box of a window the plot window keeps (help, notebook, colour
// table) hides it, as its "&Cerrar" does: the next command shows it again,
// with what it held.
TEST(QuiWinChildren, ClosedByTheirFrameTheyOpenAgain) {
  PlotWin win(true);
  win.Create();
  platform::MessageLog::Clear();
  platform::Resources::Global().AddText("QUICLOSEHELP", QStringLiteral("ayuda"));
  // An ASSERT that fails inside a lambda leaves only the lambda, and the test goes on after the
  // call. The window must be hidden here, not destroyed, because the pointers to it are used again
  // below.
  const auto closeFrame = [](platform::Window* w) {
    ASSERT_NE(w, nullptr);
    w->Widget()->close();  // what the window manager's close button sends
    EXPECT_FALSE(w->IsDestroyed());
  };

  win.ShowHelpResource("QUICLOSEHELP", "");
  // The pointer is kept to show that the second request brings back this same window and not a new
  // one.
  TTextWin* help = win.HelpWin();
  closeFrame(help);
  EXPECT_TRUE(help->Hidden());
  win.ShowHelpResource("QUICLOSEHELP", "");
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_EQ(win.HelpWin(), help);
  EXPECT_FALSE(help->Hidden());
  EXPECT_EQ(help->TextBuf(), "ayuda");

  ASSERT_TRUE(win.Command(kCmNotebook));
  win.Notebook()->SetText("notas");
  closeFrame(win.Notebook());
  // Closing the frame must leave the menu command enabled, or there would be no way back to the
  // notes.
  EXPECT_TRUE(win.IsCommandEnabled(kCmNotebook));
  ASSERT_TRUE(win.Command(kCmNotebook));
  EXPECT_FALSE(win.Notebook()->Hidden());
  EXPECT_EQ(win.Notebook()->TextBuf(), "notas");

  win.ChooseColor(0);
  EXPECT_TRUE(win.ColorWindowOpen());
  closeFrame(win.ColorWin());
  EXPECT_FALSE(win.ColorWindowOpen());
  win.ChooseColor(0);
  EXPECT_TRUE(win.ColorWindowOpen());
}

// A plain number is in centimetres: 10 / 2.54 * 96 = 377.95, so 378 pixels, and 8 gives 302.36, so
// 302. An @ on the first entry makes both entries pixels, as 400@ with a bare 300 shows.
TEST_F(QuiWinTest, PictureSizeInCentimetresOrPixels) {
  struct Case {
    const char* across;
    const char* down;
    int width;
    int height;
  };
  const Case cases[] = {{"10", "8", 378, 302}, {"400@", "300", 400, 300}, {"120@", "130", 120, 130}};
  for (const Case& c : cases) {
    {
      // The script lives in its own block, so it has ended before the messages and sizes are
      // checked.
      StrictScript script;
      script.Expect("TWOINPUT").SetText(211, c.across).SetText(212, c.down).Press(1);
      win->Command(kCmPictureSize);
    }
    EXPECT_TRUE(TakeMessages().empty()) << c.across;
    EXPECT_EQ(win->ClientWidth(), c.width) << c.across;
    EXPECT_EQ(win->ClientHeight(), c.height) << c.across;
    EXPECT_EQ(win->Placement().x, TQUIWin::kPictureCorner);
  }
}

// A good size of 378 x 302 is set first, and it must survive each refused pair, whichever of the
// two entries is at fault. The last pair shows that an @ on the second entry alone is refused, and
// abc that text which is no number gets the same message as a bad range.
TEST_F(QuiWinTest, PictureSizeOutOfRangeChangesNothing) {
  ASSERT_EQ(win->ApplyPictureSize("10", "8"), 0);
  const char* bad[][2] = {{"0.4", "5"}, {"28", "5"}, {"49@", "100"}, {"5000@", "100"}, {"abc", "5"}, {"5", "120@"}};
  for (const auto& b : bad) {
    StrictScript script;
    script.Expect("TWOINPUT").SetText(211, b[0]).SetText(212, b[1]).Press(1);
    win->Command(kCmPictureSize);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"?|fuera de l\xEDmites"}) << b[0];
    EXPECT_EQ(win->ClientWidth(), 378);
    EXPECT_EQ(win->ClientHeight(), 302);
  }
}

TEST_F(QuiWinTest, BitmapCopyPutsThePictureOnTheClipboard) {
  ASSERT_EQ(win->ApplyPictureSize("200@", "150@"), 0);
  platform::Clipboard::Clear();
  win->Command(kCmCopyBitmap);
  const auto image = platform::Clipboard::GetImage();
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->size(), QSize(200, 150));
  EXPECT_EQ(image->pixelColor(10, 10), QColor(255, 0, 0));
  EXPECT_EQ(image->pixelColor(100, 100), QColor(0, 0, 255));
  // The window keeps the copied bitmap itself, and the message tells the user that the picture is
  // lost when the window closes.
  ASSERT_NE(win->CopiedBitmap(), nullptr);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"?|la imagen se perdi\xF3 al cerrar la ventana"});
}

// An empty queue gives 0, so a loop can poll without waiting. Letters come back in upper case
// whatever was typed, Escape as 27, and Ctrl+P as S, not as P, so a loop that waits for P does not
// take it for the plain key.
TEST_F(QuiWinTest, KeyPollReturnsQueuedKeysAsTheLoopsExpect) {
  EXPECT_EQ(win->KeyPressed(), 0);
  struct Case {
    platform::KeyEvent key;
    int expected;
  };
  const Case cases[] = {
      {platform::MakeKeyEvent(Qt::Key_S, Qt::NoModifier, 's'), 'S'},
      {platform::MakeKeyEvent(Qt::Key_P, Qt::NoModifier, 'p'), 'P'},
      {platform::MakeKeyEvent(Qt::Key_Escape, Qt::NoModifier, 27), 27},
      {platform::MakeKeyEvent(Qt::Key_P, Qt::ControlModifier, 16), 'S'},  // Ctrl+P prints: an accelerator
      {platform::MakeKeyEvent(Qt::Key_F5), platform::vk::kF1 + 4},
  };
  // All keys are queued before the first poll, so the next line also checks that they come out in
  // the order they went in, one for each call.
  for (const Case& c : cases) win->InjectKey(c.key);
  for (const Case& c : cases) EXPECT_EQ(win->KeyPressed(), c.expected);
  EXPECT_EQ(win->KeyPressed(), 0);
}

// The command flips a flag that starts on. While it is off, opening the colour table for a slot
// leaves the document unmodified; once it is on again, the same choice marks it modified, even
// before a colour is picked.
TEST_F(QuiWinTest, ColoursAreDocumentToggleDecidesWhetherAColourChoiceModifies) {
  EXPECT_TRUE(win->ColoursAreDocument());
  win->Command(kCmColoursAreDocument);
  EXPECT_FALSE(win->ColoursAreDocument());
  win->Command(kCmColorSlotFirst);
  EXPECT_TRUE(win->ColorWindowOpen());
  EXPECT_FALSE(win->Document().Modified());
  win->HideColorWindow();
  EXPECT_FALSE(win->ColorWindowOpen());

  win->Command(kCmColoursAreDocument);
  // The command's offset from kCmColorSlotFirst is the slot number, so + 1 ties the colour window
  // to slot 1, and index 7 picked there lands in ColorSlot()[1].
  win->Command(kCmColorSlotFirst + 1);
  EXPECT_TRUE(win->Document().Modified());
  // The colour window writes through the chosen slot.
  win->ColorWin()->SelectIndex(7);
  EXPECT_EQ(win->ColorSlot()[1], 7);

  // The menu's check mark must follow the flag in both directions, so the command is run twice.
  EXPECT_FALSE(win->IsMenuItemChecked(kCmWithBackground));
  win->Command(kCmWithBackground);
  EXPECT_TRUE(win->WithBackground());
  EXPECT_TRUE(win->IsMenuItemChecked(kCmWithBackground));
  win->Command(kCmWithBackground);
  EXPECT_FALSE(win->IsMenuItemChecked(kCmWithBackground));
}

// A corner at (-20, 5000) is off the 800 x 600 screen, so nothing of the stored placement is kept:
// the size becomes half the screen width both ways and the zoomed byte is cleared. The new corner
// is checked only against a range, below the caption and menu, not against one exact point.
TEST_F(QuiWinTest, OpeningPutsAnOffScreenWindowNearTheTopLeft) {
  win->readPlacement = WinPlacementRec{-20, 5000, 300, 200, 1};
  win->Document().SetFileName("/tmp/plot.kv2");
  ASSERT_EQ(win->OpenDocument(), 0);
  EXPECT_GE(win->Placement().x, 0);
  EXPECT_LT(win->Placement().x, TQUIWin::kOpenSpreadX);
  EXPECT_GE(win->Placement().y, win->CaptionMenuH());
  EXPECT_LT(win->Placement().y, win->CaptionMenuH() + TQUIWin::kOpenSpreadY);
  EXPECT_EQ(win->Placement().width, win->HalfScreenW());
  EXPECT_EQ(win->Placement().height, win->HalfScreenW());
  EXPECT_EQ(win->Placement().zoomed, 0);
  EXPECT_TRUE(win->Document().Named());
  EXPECT_EQ(win->Document().LastPath(), "/tmp/plot.kv2");

  // A placement that fits is taken over unchanged, which shows that the replacement above depends
  // on the fit check.
  win->readPlacement = WinPlacementRec{30, 40, 300, 200, 0};
  ASSERT_EQ(win->OpenDocument(), 0);
  EXPECT_EQ(win->Placement(), (WinPlacementRec{30, 40, 300, 200, 0}));
}

// In 32 bits, 2147483000 + 1000 would wrap to -2147483296, which is less than the screen width and
// would pass as fitting. Each stored value here has such a sum in at least one direction, and each
// must be replaced like any other placement that does not fit.
TEST_F(QuiWinTest, OpeningChecksStoredCoordinatesNearTheInt32LimitsWithoutOverflow) {
  win->Document().SetFileName("/tmp/plot.kv2");
  for (const WinPlacementRec& stored :
       {WinPlacementRec{2147483000, 40, 1000, 200, 0}, WinPlacementRec{30, 2147483000, 300, 1000, 0},
        WinPlacementRec{30, 40, 2147483647, 2147483647, 0}}) {
    win->readPlacement = stored;
    ASSERT_EQ(win->OpenDocument(), 0);
    EXPECT_LT(win->Placement().x, TQUIWin::kOpenSpreadX) << stored.x;
    EXPECT_EQ(win->Placement().width, win->HalfScreenW()) << stored.x;
    EXPECT_EQ(win->Placement().height, win->HalfScreenW()) << stored.x;
  }
}

// Reloading clamps the placement where opening replaces it. The height 2000000 becomes the
// screen's 600, which leaves room only for y = 0, while x = 30 and the width 640 end at 670 of 800
// and stay.
TEST_F(QuiWinTest, ReloadingBoundsAHugeStoredPlacementToTheScreen) {
  win->readPlacement = WinPlacementRec{30, 40, 640, 2000000, 0};
  win->ReloadDocument("/tmp/plot.kv2");
  EXPECT_EQ(win->Placement(), (WinPlacementRec{30, 0, 640, win->ScreenH(), 0}));
  EXPECT_LE(win->GetPlacement().height, win->ScreenH());
}

// The read result has to be known before anything is given up: a failed read must not clear the
// old document, move the window or mark the new name as the document's own.
TEST_F(QuiWinTest, FailedOpenLeavesTheWindowAsItWas) {
  win->readResult = kMsgCannotOpen;
  const WinPlacementRec before = win->Placement();
  win->Document().SetFileName("/tmp/other.kv2");
  EXPECT_EQ(win->OpenDocument(), kMsgCannotOpen);
  EXPECT_EQ(win->cleared, 0);
  EXPECT_EQ(win->Placement(), before);
  EXPECT_FALSE(win->Document().Named());
}

// A valid delay is stored first, so the refused -3 can be seen to leave 250 in place.
TEST_F(QuiWinTest, AnimationDelayIsStoredOnlyWhenValid) {
  {
    StrictScript script;
    script.Expect("ONEINPUT").SetText(211, "250").Press(1);
    win->Command(kCmAnimationDelay);
  }
  EXPECT_EQ(win->AnimationDelay(), 250);
  {
    StrictScript script;
    script.Expect("ONEINPUT").SetText(211, "-3").Press(1);
    win->Command(kCmAnimationDelay);
  }
  EXPECT_EQ(win->AnimationDelay(), 250);
}

// The single colour and printing flags stay set once they are turned on, so the checks that need
// them off come first. Index 60 is the last valid one, and 61 falls back to 0.
TEST_F(QuiWinTest, ColourHelpers) {
  EXPECT_EQ(win->LineStyle(0), 24);
  EXPECT_EQ(win->LineStyle(13), 0);
  EXPECT_EQ(win->LineStyle(-1), 17);
  win->SetSingleColor(true);
  EXPECT_EQ(win->LineStyle(2), 0);
  EXPECT_EQ(win->ValidColorIndex(60), 60);
  EXPECT_EQ(win->ValidColorIndex(61), 0);
  // Slot 0 holds the background, and the contrast colour must differ from it: colour 1 on
  // background 0, and colour 0 on background 5.
  win->ColorSlot()[0] = 0;
  EXPECT_EQ(win->ContrastColor(0), win->GetColor(1));
  win->ColorSlot()[0] = 5;
  EXPECT_EQ(win->ContrastColor(5), win->GetColor(0));
  // While printing, an index that is valid on the screen falls back to 0, and colours resolve to
  // greys.
  win->Device().SetPrinting(true);
  EXPECT_EQ(win->ValidColorIndex(5), 0);
  EXPECT_EQ(win->ResolveColor(5, false), win->GetGrey(5));
}

// The configuration folder is redirected to a temporary one, so the user's own settings are
// neither read nor written, and the old value is put back at the end. Three windows then run one
// after another: the first writes, the second of the same kind reads, and the third of another
// kind must keep its defaults.
TEST(QuiWinSettings, CurveColoursAndDelayGoThroughTheKindsSettingsFile) {
  QTemporaryDir config;
  const QByteArray old = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  {
    PlotWin first;
    first.SetKindId(841);
    first.Settings().SetFileName("kvtest.ini");
    first.Settings().SetWritesAtClose(true);
    first.Create();
    // There is no file yet in the fresh folder. The kind and the file name are set before Create
    // because that is when the file is read.
    EXPECT_FALSE(first.Settings().WasRead());
    first.SetAnimationDelay(75);
    first.CurveColor()[3] = 44;
    first.DestroyWindow();
  }
  {
    PlotWin second;
    second.SetKindId(841);
    second.Settings().SetFileName("kvtest.ini");
    second.Create();
    EXPECT_TRUE(second.Settings().WasRead());
    EXPECT_EQ(second.AnimationDelay(), 75);
    EXPECT_EQ(second.CurveColor()[3], 44);
  }
  {
    PlotWin other;  // another kind does not take the file
    other.SetKindId(961);
    other.Settings().SetFileName("kvtest.ini");
    other.Create();
    EXPECT_FALSE(other.Settings().WasRead());
    EXPECT_EQ(other.AnimationDelay(), 0);
  }
  qputenv("XDG_CONFIG_HOME", old);
}

// The settings file is written directly, so it can hold placements that no window on the screen
// would save. The screen is not pinned here, so results are compared with the window's own screen
// size and not with fixed numbers.
TEST(QuiWinSettings, AHugeStoredPlacementOpensAtAClampedSize) {
  QTemporaryDir config;
  const QByteArray old = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  struct Case {
    WinPlacementRec stored;
    bool kept;
  };
  for (const Case& c : {Case{{30, 40, 300, 200, 0}, true}, Case{{30, 40, 640, 2000000, 0}, false},
                        Case{{0, 0, 2147483647, 2147483647, 0}, false}, Case{{-9, -9, 0, 0, 0}, false}}) {
    SettingsFileData data;
    // The kind must match the one given to the window below, or the file would not be taken and
    // the clamp would go untested.
    data.area.kind = 841;
    data.area.version = kFileVersion;
    data.area.placement = c.stored.ToPlatform();
    ASSERT_TRUE(SaveSettingsFile(SettingsFilePath("kv2.ini"), data));
    PlotWin win;
    win.SetKindId(841);
    win.Settings().SetFileName("kv2.ini");
    win.Create();
    ASSERT_TRUE(win.Settings().WasRead());
    EXPECT_TRUE(PlacementFits(win.Placement(), win.ScreenW(), win.ScreenH())) << c.stored.height;
    // Only the first placement fits and may come back unchanged; the other three must have been
    // altered by the clamp.
    EXPECT_EQ(win.Placement() == c.stored, c.kept) << c.stored.height;
    // The size the window reports is checked as well as the stored record, since clamping the
    // record alone would not prove that the window opened at that size.
    const platform::WindowPlacement shown = win.GetPlacement();
    EXPECT_LE(shown.width, win.ScreenW());
    EXPECT_LE(shown.height, win.ScreenH());
  }
  qputenv("XDG_CONFIG_HOME", old);
}

// The 200 x 100 client gives the proportions: three inches wide means 1.5 inches high. Background
// slot 0 is set to 19 so that both the switch to 1 for the paper and the return to 19 can be seen.
TEST_F(QuiWinTest, PrintPlacesThePictureByThePrintSpecAndRestoresTheWindow) {
  kvtest::ScratchDir dir;
  const std::string pdf = dir.Path("plot.pdf");
  ASSERT_EQ(win->ApplyPictureSize("200@", "100@"), 0);
  win->UpdateClientSize();
  win->ColorSlot()[0] = 19;
  win->Print().PrintSpec().PrintCornerX = 1.0L;
  win->Print().PrintSpec().PrintCornerY = 2.0L;
  win->Device().SetPdfFile(pdf);
  win->Command(kCmPrint);
  ASSERT_EQ(win->painted.size(), 1u);
  const auto& p = win->painted[0];
  EXPECT_TRUE(p.printing);
  EXPECT_EQ(p.background, 1);  // printed on white
  // The corner is given in inches from the edge of the paper, so the printer's offset is taken off
  // after the conversion to dots.
  EXPECT_EQ(p.left, win->Device().PrinterDpiX() - win->Device().PrinterOffsetX());
  EXPECT_EQ(p.top, 2 * win->Device().PrinterDpiY() - win->Device().PrinterOffsetY());
  EXPECT_EQ(p.width, 3 * win->Device().PrinterDpiX());                  // the base view is three inches wide
  EXPECT_EQ(p.height, RoundToInt(win->Device().PrinterDpiY() * 1.5L));  // and keeps the client's proportions
  EXPECT_FALSE(win->Device().Printing());
  EXPECT_EQ(win->ColorSlot()[0], 19);
  EXPECT_EQ(win->TargetWidth(), win->ClientWidth());
  EXPECT_TRUE(kvtest::ReadBytes(pdf).size() > 4);
}

// Font heights are worked out again from the point size for 600 dpi; the sign of the point size is
// dropped first. Scaling back must restore the fonts exactly, and no kept set may remain
// afterwards.
TEST_F(QuiWinTest, ScaledFontsComeBack) {
  const auto before = win->Fonts();
  win->ScaleFonts(true, 600);
  EXPECT_EQ(win->Fonts()[0].font.height, platform::HeightFromPoints(std::abs(before[0].pointSize), 600));
  win->ScaleFonts(false, 0);
  EXPECT_EQ(win->Fonts(), before);
  EXPECT_FALSE(win->KeepsFonts());
}

TEST_F(QuiWinTest, HelpCommandShowsTheMainHelpAndChildrenStartHidden) {
  EXPECT_TRUE(win->OutputWin()->Hidden());
  EXPECT_TRUE(win->HelpWin()->Hidden());
  EXPECT_FALSE(win->OutputWin()->IsVisible());
  EXPECT_EQ(win->HelpWin()->Title(), "ayuda kurvato");
  win->Command(kCmHelp);
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_FALSE(win->HelpWin()->Hidden());
  EXPECT_EQ(win->HelpWin()->TextBuf().find("???"), std::string::npos);
  // Searching backwards from position 0 can match only at the start, so this checks how the text
  // begins.
  EXPECT_EQ(win->HelpWin()->TextBuf().rfind("Ventana de gr", 0), 0u);
  win->Command(kCmHelpFirst);  // a kind without further help pages
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"?|no se puede abrir el archivo"});
}

// Each getter makes its child on the first call and returns the same one later, so the child count
// shows which calls create. ColorWindowOpen must only look, or asking about the window would
// create it.
TEST_F(QuiWinTest, HiddenChildrenAreMadeWhenFirstAskedForAndOnlyOnce) {
  EXPECT_TRUE(win->Children().empty());  // setting up makes none
  TTextWin* help = win->HelpWin();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(win->HelpWin(), help);
  EXPECT_EQ(win->Children().size(), 1u);
  EXPECT_FALSE(win->ColorWindowOpen());  // asking whether it is open makes none
  EXPECT_EQ(win->Children().size(), 1u);
  ASSERT_NE(win->ColorWin(), nullptr);
  EXPECT_EQ(win->Children().size(), 2u);
  // A destroyed child is not made again.
  help->DestroyWindow();
  EXPECT_EQ(win->HelpWin(), help);
  win->DestroyWindow();
  // The output window was never asked for while the plot window lived, so after its destruction
  // the getter has nothing to return and must not make one.
  EXPECT_EQ(win->OutputWin(), nullptr);
}

TEST(QuiWinChildren, NoneBeforeTheWindowIsSetUp) {
  PlotWin win;
  EXPECT_EQ(win.OutputWin(), nullptr);
  win.Create();
  EXPECT_NE(win.OutputWin(), nullptr);
}

TEST_F(QuiWinTest, HelpShowsInAFixedPitchFontAndTakesTheFocus) {
  win->Show();
  win->Activate();
  win->Command(kCmHelp);
  QPlainTextEdit* editor = win->HelpWin()->Editor();
  // QFontInfo describes the font that is really used, which can differ from the one requested when
  // that is not installed.
  EXPECT_TRUE(QFontInfo(editor->font()).fixedPitch()) << QFontInfo(editor->font()).family().toStdString();
  // Focus changes can arrive as events, so pending ones are handled before the focus is checked.
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), editor);
}

// Text set by the program does not count as modified, but text inserted through the editor does.
// Answering the question with button 2 must stop the close of the whole plot window, not only of
// its output window.
TEST_F(QuiWinTest, EditedOutputTextIsAskedAboutWhenThePlotWindowCloses) {
  win->OutputWin()->SetText("tabla");
  EXPECT_FALSE(win->OutputWin()->IsModified());  // generated text is no unsaved edit
  win->OutputWin()->Editor()->insertPlainText(QStringLiteral("nota"));
  StrictScript script;
  script.Expect("YNCMBOX").ExpectText(231, "guardar cambios en ayuda.txt?").Press(2);
  EXPECT_FALSE(win->Close());
  EXPECT_FALSE(win->IsDestroyed());
}

// The window's values are changed between writing and reading, so each check can tell the file's
// values from the window's: the corner is 2.0 in the file and 1.0 in the window until the area is
// adopted.
TEST_F(QuiWinTest, LeadingAreaOfADocumentIsReadWithoutTouchingTheWindowUntilAdopted) {
  kvtest::ScratchDir dir;
  const std::string path = dir.Path("doc.kv2");
  win->SetKindId(841);
  win->Document().SetVersion(kFileVersion);
  win->SetColoursAreDocument(false);
  win->Print().PrintSpec().PrintCornerX = 2.0L;
  ASSERT_TRUE(win->OpenForWrite(path, 0));
  ASSERT_TRUE(win->CloseStream());
  // Opening for write already puts out the leading area, so a stream closed at once leaves exactly
  // that many bytes.
  EXPECT_EQ(kvtest::ReadBytes(path).size(), kLeadingAreaSize);

  win->SetColoursAreDocument(true);
  win->Print().PrintSpec().PrintCornerX = 1.0L;
  win->Document().SetFileName(path);
  LeadingArea area;
  ASSERT_EQ(win->OpenForRead(area), 0);
  win->CloseStream();
  EXPECT_EQ(win->Print().PrintSpec().PrintCornerX, 1.0L);  // not yet adopted
  win->AdoptLeadingArea(area);
  EXPECT_EQ(win->Print().PrintSpec().PrintCornerX, 2.0L);
  EXPECT_FALSE(win->ColoursAreDocument());
  EXPECT_EQ(win->Document().LoadedVersion(), kFileVersion);

  win->SetKindId(961);  // another kind's document
  EXPECT_EQ(win->OpenForRead(area), kErrCannotOpen);
  EXPECT_EQ(win->File(), nullptr);
  // The right kind is put back first, so that the version is the only thing left to refuse.
  win->SetKindId(841);
  win->Document().SetVersion(24);  // a newer document than the window knows
  EXPECT_EQ(win->OpenForRead(area), kErrNewerVersion);
  win->Document().SetFileName(dir.Path("missing.kv2"));
  EXPECT_EQ(win->OpenForRead(area), kErrCannotOpen);
}

// By default, opening a named pipe for reading waits until something opens it for writing, so a
// reader that did not refuse it beforehand could hang here. Refusal must also leave no stream
// open.
TEST_F(QuiWinTest, DevicesPipesAndFoldersAreNoDocuments) {
  kvtest::ScratchDir dir;
  win->SetKindId(841);
  win->Document().SetVersion(kFileVersion);
  for (const std::string& path : kvtest::MakeSpecialFiles(dir.Path(""), "kv2")) {
    win->Document().SetFileName(path);
    LeadingArea area;
    EXPECT_EQ(win->OpenForRead(area), kErrCannotOpen) << path;
    EXPECT_EQ(win->File(), nullptr);
  }
}

// The limit counts characters and is inclusive: five characters fit a limit of 5 but not of 4.
// Text that is too long is refused whole, not cut, and both the refusal and an empty clipboard
// leave the buffer as it was.
TEST(PasteClipboardTextTest, CopiesOnlyWhatFits) {
  std::string buffer = "antes";
  platform::Clipboard::SetText("12345");
  EXPECT_EQ(PasteClipboardText(nullptr, buffer, 4), 20);
  EXPECT_EQ(buffer, "antes");
  EXPECT_EQ(PasteClipboardText(nullptr, buffer, 5), 0);
  EXPECT_EQ(buffer, "12345");
  platform::Clipboard::Clear();
  EXPECT_EQ(PasteClipboardText(nullptr, buffer, 5), kMsgNothingToDo);
  EXPECT_EQ(buffer, "12345");
}
