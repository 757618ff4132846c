// Equation captions: stacked from the top-left corner, hidden when made,
// cut to 60 characters, fixed by a drag and brought home again, stored
// through the note piece.
#include <gtest/gtest.h>

#include <QImage>

#include "math/ByteIo.h"
#include "platform/Window.h"
#include "plot_test_window.h"

using kvtest::PlotWin;

namespace {

// Each test gets a fresh window, already created, sized and with its view set up, because captions
// are placed by converting between pixels and world coordinates. A client of 501 by 401 has pixel
// rows 0 to 400, hence the 400 used below as the bottom edge.
struct CaptionsTest : ::testing::Test {
  CaptionsTest() {
    win.Create();
    win.SetClientSize(501, 401);
    win.SetupView();
  }
  int AddWithCaption(const std::string& formula) {
    const int i = win.Add(201, {formula});
    win.AddEquationCaption(static_cast<std::int16_t>(i));
    return i;
  }
  // Works on a copy, since NoteToWorld rewrites the record in place and the stored one must keep
  // its anchor form. The top edge is y2, not y1.
  platform::Point TopLeft(const TextRec& stored) {
    TextRec c = stored;
    win.NoteToWorld(c);
    return {win.WorldToPixelX(c.x1), win.WorldToPixelY(c.y2)};
  }
  PlotWin win;
};

}  // namespace

TEST_F(CaptionsTest, CaptionsStackFromTheTopLeftCornerHidden) {
  AddWithCaption("X^2");
  AddWithCaption(std::string(70, 'X'));
  ASSERT_EQ(win.Captions().size(), 2u);
  const TextRec& first = win.Captions()[0];
  EXPECT_EQ(first.number, 0);
  EXPECT_EQ(first.text, "X^2");
  EXPECT_EQ(first.visible, 0);
  EXPECT_EQ(first.anchor, kAnchorFrame);
  EXPECT_EQ(TopLeft(first), (platform::Point{3, 3}));
  EXPECT_EQ(TopLeft(win.Captions()[1]), (platform::Point{3, 3 + win.CaptionLineHeight()}));
  EXPECT_EQ(win.Captions()[1].text, std::string(60, 'X'));
}

TEST_F(CaptionsTest, NearTheBottomANewCaptionGoesAboveTheLastOne) {
  AddWithCaption("X");
  // The last caption two pixels above the bottom edge.
  TextRec& last = win.Captions().back();
  // The stored coordinates depend on the anchor, so the caption is turned into world coordinates,
  // moved there, and turned back before the next one is stacked against it.
  win.NoteToWorld(last);
  last.y2 = win.PixelToWorldY(400 - 2);
  win.NoteToAnchor(last);
  AddWithCaption("X+1");
  // The new top lies one line height above the last caption's top at row 398, as a line below it
  // would run past row 400.
  EXPECT_EQ(TopLeft(win.Captions()[1]).y, 400 - 2 - win.CaptionLineHeight());
}

TEST_F(CaptionsTest, ADraggedCaptionStaysFixedUntilHome) {
  AddWithCaption("X^2");
  win.Captions()[0].visible = 1;
  win.Example(0).visible = 1;
  QImage image(501, 401, QImage::Format_RGB32);
  {
    platform::Dc dc(image);
    win.DrawEquationCaption(dc);  // measures the box
  }
  using K = platform::MouseEvent::Kind;
  // The release is queued before the drag starts, so DragObjectAt finds its end point waiting.
  // From (5, 5), inside the box, to (105, 55) is a shift of (100, 50), which takes the corner from
  // (3, 3) to (103, 53).
  win.InjectMouse({K::Up, platform::MouseButton::Left, 105, 55, {}, Qt::NoButton});
  win.DragObjectAt({5, 5});
  EXPECT_EQ(win.Captions()[0].anchor, kAnchorFixed);
  EXPECT_EQ(TopLeft(win.Captions()[0]), (platform::Point{103, 53}));
  win.SetViewCentre(1, 1, 2.5L);  // a fixed caption stays in the figure
  EXPECT_NE(TopLeft(win.Captions()[0]), (platform::Point{103, 53}));
  win.HomeEquationCaptions();
  EXPECT_EQ(win.Captions()[0].anchor, kAnchorFrame);
  EXPECT_EQ(TopLeft(win.Captions()[0]), (platform::Point{3, 3}));
  win.SetViewCentre(-2, 0, 4);  // and follows the frame again
  EXPECT_EQ(TopLeft(win.Captions()[0]), (platform::Point{3, 3}));
}

TEST_F(CaptionsTest, CaptionsReadBackIdenticalThroughTheNotePiece) {
  AddWithCaption("X^2");
  AddWithCaption("SIN(X)");
  // One caption shown and one hidden, so the comparison covers both values of the flag.
  win.Captions()[1].visible = 1;
  std::vector<std::uint8_t> bytes;
  ByteWriter w(bytes);
  ASSERT_TRUE(WriteNotePiece(w, win.Captions()));
  ByteReader r(bytes);
  TextList read;
  ASSERT_TRUE(ReadNotePiece(r, true, win.ExampleCount(), read));
  EXPECT_EQ(read, win.Captions());
}

TEST_F(CaptionsTest, OnlyShownCaptionsOfShownExamplesAreDrawn) {
  AddWithCaption("X^2");
  win.Example(0).visible = 1;
  // Counts the non-white pixels in the top-left 60 by 30, where the first caption sits. Each call
  // draws on a new white image, so no ink carries over from the last.
  auto inked = [&] {
    QImage image(501, 401, QImage::Format_RGB32);
    image.fill(Qt::white);
    platform::Dc dc(image);
    win.DrawEquationCaption(dc);
    int n = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 60; ++x) n += image.pixel(x, y) != qRgb(255, 255, 255);
    return n;
  };
  EXPECT_EQ(inked(), 0);  // a new caption is hidden
  win.Captions()[0].visible = 1;
  EXPECT_GT(inked(), 10);
  // The caption's own flag is still 1 here, so the example's flag alone must suppress it.
  win.Example(0).visible = 0;
  EXPECT_EQ(inked(), 0);
}

TEST_F(CaptionsTest, NotesAnchorToPointExamplesAndEvaluatedTextsShowValues) {
  win.Add(201, {"X^2"});
  const int point = win.Add(209, {"1", "2"});
  win.Example(point).text[4] = "el punto";
  ASSERT_TRUE(win.AnchorItemsAvailable());
  EXPECT_EQ(win.AnchorItemCount(), 2);

  TextDlgRec entries;
  entries.strings[0] = "1+1";
  entries.decimals[0] = 2;
  std::int16_t memo = -1;
  EXPECT_EQ(win.StoreDialogEntries(entries, memo, true), 0);
  win.StoreDialogEntries(entries, memo, false);
  ASSERT_GE(memo, TPlotWin::kEvalStoreBase);
  TextRec evaluated;
  evaluated.text = "X";
  evaluated.memoIndex = memo;
  // "1+1" with 2 decimals gives "2.00"; the search allows for other text around the value.
  EXPECT_NE(win.NoteDisplayText(evaluated).find("2.00"), std::string::npos) << win.NoteDisplayText(evaluated);
  win.EvaluatedTexts().push_back(evaluated);
  EXPECT_EQ(win.EvaluatedNoteIds(), std::vector<std::int16_t>{memo});
  EXPECT_TRUE(win.HasNotes());
  win.FreeNotes();
  EXPECT_FALSE(win.HasNotes());
}

TEST_F(CaptionsTest, TheLineHeightFollowsTheCaptionFontAfterARepaintForFonts) {
  const std::int32_t before = win.CaptionLineHeight();
  win.Fonts()[kCaptionFontSlot].font.height *= 3;
  EXPECT_EQ(win.CaptionLineHeight(), before);  // measured once until the fonts change
  win.Repaint(2);
  // The height was tripled; asking only for more than double leaves room for rounding in the
  // font's metrics.
  EXPECT_GT(win.CaptionLineHeight(), 2 * before);
}
