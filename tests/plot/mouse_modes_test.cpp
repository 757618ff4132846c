// The mouse modes over a plot window, driven by synthetic mouse events: the
// zoom box and its rubber band, the right-button zoom, dragging a note, and
// freehand paths (drawing, erasing, the document piece).
#include <gtest/gtest.h>

#include <QImage>

#include "math/ByteIo.h"
#include "platform/Dc.h"
#include "plot/PlotOptionCommands.h"
#include "plot_test_window.h"

using kvtest::PlotWin;
using K = platform::MouseEvent::Kind;

namespace {

// The modes are driven without a real mouse: the moves and the release are queued first, then the
// button handler is called and works through them before it returns. Tests pick a mode, drag in
// pixels and check the outcome in world coordinates, which stay the same when the view changes.
// World positions therefore have to be taken before a drag or a zoom, since the conversion uses
// the current view. The last tests write freehand paths to bytes and read them back.
platform::MouseEvent Move(int x, int y) { return {K::Move, platform::MouseButton::None, x, y, {}, Qt::LeftButton}; }
platform::MouseEvent Up(int x, int y) { return {K::Up, platform::MouseButton::Left, x, y, {}, Qt::NoButton}; }

struct MouseModesTest : ::testing::Test {
  MouseModesTest() {
    win.Create();
    win.SetClientSize(501, 401);
    win.SetupView();
  }
  // Presses the left button at `from`, moves through `path` and lets go at
  // its end. Moves waiting together merge into the last, as a busy queue does.
  void Drag(platform::Point from, std::initializer_list<platform::Point> path) {
    // Points into the list, which outlives the loop. The path needs at least one point, because
    // the release is placed at the last one.
    const platform::Point* last = nullptr;
    for (const platform::Point& p : path) {
      win.InjectMouse(Move(p.x, p.y));
      last = &p;
    }
    // The release has to be waiting before the press is handled, since the handler follows the
    // drag to its end within the call.
    win.InjectMouse(Up(last->x, last->y));
    win.EvLButtonDown(from);
  }
  LdPoint2 World(platform::Point p) const { return {win.PixelToWorldX(p.x), win.PixelToWorldY(p.y)}; }
  PlotWin win;
};

TEST_F(MouseModesTest, AZoomBoxBecomesTheViewAndCanBePoppedAgain) {
  win.SetMode(MouseMode::Zoom);
  const LdRect before = win.View().Limits();
  // These are the top left and bottom right corners of the box, taken in the old view. The drag
  // runs from the top right to the bottom left, so the corners have to be put in order.
  const LdPoint2 a = World({100, 80});
  const LdPoint2 b = World({300, 180});
  Drag({300, 80}, {{250, 120}, {100, 180}});
  const LdRect& now = win.View().Limits();
  EXPECT_NEAR(static_cast<double>(now.xmin), static_cast<double>(a.x), 1e-12);
  EXPECT_NEAR(static_cast<double>(now.xmax), static_cast<double>(b.x), 1e-12);
  // Pixel rows grow downwards, so the upper corner gives the larger y.
  EXPECT_NEAR(static_cast<double>(now.ymax), static_cast<double>(a.y), 1e-12);
  EXPECT_NEAR(static_cast<double>(now.ymin), static_cast<double>(b.y), 1e-12);
  win.PopView();
  // Compared exactly: going back restores the saved limits instead of computing them again.
  EXPECT_EQ(win.View().Limits().xmin, before.xmin);
  EXPECT_EQ(win.View().Limits().ymax, before.ymax);
}

TEST_F(MouseModesTest, AnEmptyZoomBoxChangesNothingAndLeavesNoBand) {
  win.SetMode(MouseMode::Zoom);
  {
    // The picture is put on the screen first, so the snapshot below holds a finished image; the
    // block releases the drawing context before it is taken.
    platform::ClientDc client(win);
    win.BlitBackBuffer(*client);
  }
  // copy() makes the image independent of the screen, which the drag goes on to change.
  const QImage screen = win.ScreenImage().copy();
  const LdRect before = win.View().Limits();
  // The drag ends in the column where it began, so the box is 60 pixels high and has no width.
  Drag({120, 100}, {{200, 160}, {120, 160}});
  EXPECT_EQ(win.View().Limits().xmin, before.xmin);
  EXPECT_EQ(win.View().Limits().ymin, before.ymin);
  EXPECT_TRUE(win.ScreenImage() == screen) << "the rubber band is drawn away again";
}

TEST_F(MouseModesTest, TheRightButtonCentresTheViewAtThePoint) {
  const LdPoint2 half = win.View().HalfWidth();
  const LdPoint2 at = World({400, 100});
  win.SetMode(MouseMode::Coordinates);
  win.EvRButtonDown({400, 100});
  EXPECT_NEAR(static_cast<double>(win.View().Centre().x), static_cast<double>(at.x), 1e-12);
  EXPECT_NEAR(static_cast<double>(win.View().Centre().y), static_cast<double>(at.y), 1e-12);
  // In the coordinates mode the click moves the centre and keeps the scale.
  EXPECT_NEAR(static_cast<double>(win.View().HalfWidth().x), static_cast<double>(half.x), 1e-12);
  win.SetMode(MouseMode::Zoom);
  win.EvRButtonDown({250, 200});
  // In the zoom mode the same click also multiplies the half width by the zoom factor.
  EXPECT_NEAR(static_cast<double>(win.View().HalfWidth().x), static_cast<double>(half.x * win.Steps().ZoomFactor()), 1e-12);
}

TEST_F(MouseModesTest, TheTextModeDragsANote) {
  TextRec note;
  note.text = "nota";
  note.anchor = kAnchorFixed;
  note.x1 = win.PixelToWorldX(100);
  note.y2 = win.PixelToWorldY(100);
  win.Notes().push_back(note);
  {
    platform::ClientDc client(win);
    win.BlitBackBuffer(*client);  // the overlays measure the note
  }
  win.SetMode(MouseMode::Text);
  // The note is gripped 5 pixels right of and below its corner at (100, 100). Letting go at (205,
  // 155) must keep that distance, so the corner lands on (200, 150).
  Drag({105, 105}, {{150, 140}, {205, 155}});
  EXPECT_EQ(win.WorldToPixelX(win.Notes()[0].x1), 200);
  EXPECT_EQ(win.WorldToPixelY(win.Notes()[0].y2), 150);
}

// ------------------------------------------------------------ freehand

TEST_F(MouseModesTest, AFreehandPathIsRecordedInWorldPoints) {
  win.SetMode(MouseMode::Freehand);
  win.Pens().SetFreehandWidth(3);
  win.Pens().SetExampleWidth(2);  // the width of new examples, not of paths
  Drag({100, 100}, {{140, 100}, {160, 110}});
  Drag({10, 10}, {{30, 30}, {40, 40}});
  const FreehandList& f = win.FreehandPaths();
  // A path takes four entries here: the pen (0), the starting point (1), the merged move (1) and
  // the release (2), which closes the path. The two waiting moves leave one point, so the next x
  // is 160 and not 140.
  ASSERT_EQ(f.size(), 8u);
  const std::uint16_t kinds[] = {0, 1, 1, 2, 0, 1, 1, 2};
  for (std::size_t k = 0; k < 8; ++k) EXPECT_EQ(f[k].kind, kinds[k]) << k;
  EXPECT_EQ(f[0].width, 3);
  EXPECT_EQ(f[1].x, win.PixelToWorldX(100));
  EXPECT_EQ(f[2].x, win.PixelToWorldX(160));
  EXPECT_EQ(f[3].y, win.PixelToWorldY(110));
}

TEST_F(MouseModesTest, AClickStoresAPathThatDrawsNothing) {
  win.SetMode(MouseMode::Freehand);
  win.InjectMouse(Up(50, 50));
  win.EvLButtonDown({50, 50});
  // A click leaves the pen and two points at the same place, a line without length.
  ASSERT_EQ(win.FreehandPaths().size(), 3u);
  QImage image(501, 401, QImage::Format_RGB32);
  image.fill(Qt::white);
  // Copied before drawing, so the comparison shows whether a single pixel was touched.
  const QImage blank = image.copy();
  {
    platform::Dc dc(image);
    win.DrawFreehandPaths(dc);
  }
  EXPECT_TRUE(image == blank);
}

TEST_F(MouseModesTest, AClickNearAPathErasesItWholeAfterAZoomToo) {
  win.SetMode(MouseMode::Freehand);
  Drag({100, 100}, {{220, 100}});  // the inner segment 100-220
  Drag({100, 300}, {{300, 300}});
  ASSERT_EQ(win.FreehandPaths().size(), 8u);
  const LdPoint2 middle = World({140, 101});  // two pixels off once zoomed in
  const long double secondY = World({100, 300}).y;
  // Half the former half width doubles the scale, so a distance of one pixel becomes two.
  win.SetViewCentre(0, 0, win.View().HalfWidth().x / 2);  // the path keeps its world place
  platform::Point near{win.WorldToPixelX(middle.x), win.WorldToPixelY(middle.y)};
  // 8 pixels further down makes about 10 from the line, which is outside the reach.
  EXPECT_FALSE(win.EraseFreehandNear({near.x, near.y + 8})) << "too far off";
  EXPECT_TRUE(win.EraseFreehandNear(near));
  // Erasing takes the path's pen and its three points together, leaving the four entries of the
  // other path.
  ASSERT_EQ(win.FreehandPaths().size(), 4u);
  EXPECT_EQ(win.FreehandPaths()[0].kind, FreehandPtRec::kPen);
  EXPECT_EQ(win.FreehandPaths()[1].y, secondY) << "the other path stays";
  // The double click erases too; then the list is empty and stores count 0.
  const LdPoint2 second{win.FreehandPaths()[1].x, win.FreehandPaths()[1].y};
  const LdPoint2 third{win.FreehandPaths()[2].x, win.FreehandPaths()[2].y};
  // The point halfway between the path's first two points lies on its line, wherever the zoomed
  // view places it.
  win.EvLButtonDoubleClick({win.WorldToPixelX((second.x + third.x) / 2), win.WorldToPixelY(second.y)});
  EXPECT_TRUE(win.FreehandPaths().empty());
  std::vector<std::uint8_t> bytes;
  ByteWriter out(bytes);
  WriteFreehandPiece(out, win.FreehandPaths());
  // An empty list is still written as a count, four zero bytes.
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

TEST_F(MouseModesTest, TheFreehandPieceReadsBackAndAppends) {
  FreehandList list = {FreehandPtRec::Pen(0x00336699, 2, 1), FreehandPtRec::Point({1.5L, -2}, false),
                       FreehandPtRec::Point({3, 0.1L}, true)};
  std::vector<std::uint8_t> bytes;
  ByteWriter out(bytes);
  WriteFreehandPiece(out, list);
  // A 4-byte count comes first, then 26 bytes for each entry.
  ASSERT_EQ(bytes.size(), 4u + 3 * 26);
  // The pen sits in the x field's first bytes; the last link is 0.
  EXPECT_EQ(bytes[4], 0x99);
  // The colour fills the four bytes from 4, lowest byte first, so the width follows at 8 and the
  // style at 10.
  EXPECT_EQ(bytes[8], 2);
  EXPECT_EQ(bytes[10], 1);
  // Within an entry the kind is at offset 20 and the link at offset 22. The link is nonzero while
  // another entry follows.
  EXPECT_EQ(bytes[4 + 20], 0);
  EXPECT_NE(bytes[4 + 22], 0);
  EXPECT_EQ(bytes[4 + 2 * 26 + 22], 0);
  FreehandList read;
  // Reading the same bytes twice shows that the list is added to: the second pass puts its entries
  // at 3 to 5 and leaves the first three alone.
  for (int twice = 0; twice < 2; ++twice) {
    ByteReader in(bytes);
    ASSERT_TRUE(ReadFreehandPiece(in, read));
  }
  ASSERT_EQ(read.size(), 6u);
  EXPECT_EQ(read[3], list[0]);
  EXPECT_EQ(read[4], list[1]);
  EXPECT_EQ(read[5], list[2]);
}

TEST_F(MouseModesTest, AHostileFreehandPieceIsRefusedWhole) {
  std::vector<std::uint8_t> good;
  ByteWriter out(good);
  WriteFreehandPiece(out, {FreehandPtRec::Pen(0, 1, 0), FreehandPtRec::Point({1, 1}, true)});
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"no count", {1, 0}});
  auto huge = good;
  // The count becomes the largest 32-bit value while the bytes still hold two entries.
  huge[0] = huge[1] = huge[2] = huge[3] = 0xFF;
  cases.push_back({"a count past the bytes", huge});
  auto cut = good;
  cut.pop_back();
  cases.push_back({"one byte short", cut});
  auto kind = good;
  // This skips the count and the first entry and lands on the second entry's kind; the kinds in
  // use are 0, 1 and 2.
  kind[4 + 26 + 20] = 3;
  cases.push_back({"an unknown kind", kind});
  for (const Case& c : cases) {
    // The list starts with one entry, so the size check below would notice a piece that was read
    // in part before it failed.
    FreehandList list = {FreehandPtRec::Pen(7, 1, 0)};
    ByteReader in(c.bytes);
    EXPECT_FALSE(ReadFreehandPiece(in, list)) << c.name;
    EXPECT_EQ(list.size(), 1u) << c.name;
  }
}

}  // namespace
