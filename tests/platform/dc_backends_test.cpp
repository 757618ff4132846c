/*
 * Checks that one set of drawing calls works on each kind of target: a recorder, a memory image, a
 * PDF printer page and a QPicture. LogRecorder turns the calls it receives into lines of text, and
 * DrawSample supplies a fixed sequence that both the recorder and the printer tests use. The
 * remaining tests cover the default state, image formats that need converting, a null image and
 * two contexts on one image.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QTemporaryDir>
#include <sstream>

#include "dc_test_support.h"

using namespace platform;
using namespace dctest;

namespace {

// Writes every call it sees as one line of text.
class LogRecorder : public DcRecorder {
 public:
  std::vector<std::string> log;
  // Enum class values have no stream output, so they are cast to int and appear in the log as
  // numbers.
  void SelectPen(const Pen& p) override { Add("pen", static_cast<int>(p.style), p.width, p.color); }
  void SelectBrush(const Brush& b) override { Add("brush", static_cast<int>(b.style), b.color); }
  void SelectFont(const LogFont& f) override { log.push_back("font " + f.FaceName()); }
  void SetTextColor(ColorRef c) override { Add("textcolor", c); }
  void SetBkColor(ColorRef c) override { Add("bkcolor", c); }
  void SetBkMode(BkMode m) override { Add("bkmode", static_cast<int>(m)); }
  void SetTextAlign(unsigned a) override { Add("align", a); }
  void SetRop2(Rop2 r) override { Add("rop", static_cast<int>(r)); }
  void SetPolyFillMode(FillMode m) override { Add("fill", static_cast<int>(m)); }
  void MoveTo(Point p) override { Add("moveto", p.x, p.y); }
  void LineTo(Point p) override { Add("lineto", p.x, p.y); }
  void Polyline(std::span<const Point> pts) override { Add("polyline", pts.size()); }
  void Polygon(std::span<const Point> pts) override { Add("polygon", pts.size()); }
  void Rectangle(const Rect& r) override { Add("rectangle", r.left, r.top, r.right, r.bottom); }
  void Ellipse(const Rect& r) override { Add("ellipse", r.left, r.top, r.right, r.bottom); }
  // Only three values are logged: the rectangle's left, the first point's x and the second point's
  // y. A change in the others would go unseen.
  void Arc(const Rect& r, Point a, Point b) override { Add("arc", r.left, a.x, b.y); }
  void SetPixel(Point p, ColorRef c) override { Add("pixel", p.x, p.y, c); }
  void TextOut(Point p, std::string_view t) override {
    log.push_back("text " + std::to_string(p.x) + " " + std::string(t));
  }
  void FillRect(const Rect& r, const Brush&) override { Add("fillrect", r.left, r.right); }
  void SetClipRect(const Rect& r) override { Add("cliprect", r.left, r.right); }
  void SetClipPolygon(std::span<const Point> pts, FillMode) override { Add("clippolygon", pts.size()); }
  void ClearClip() override { log.push_back("clearclip"); }
  void StretchImage(const Rect& d, const QImage& img) override { Add("image", d.left, img.width(), img.height()); }

 private:
  // The fold expression writes a space before each value, so Add("moveto", 1, 2) gives "moveto 1
  // 2" with no space at the end.
  template <typename... T>
  void Add(const char* name, T... values) {
    std::ostringstream s;
    s << name;
    ((s << ' ' << values), ...);
    log.push_back(s.str());
  }
};

// The order and the numbers must match the expected list in the recorder test. No call after
// LineTo moves the current position, which therefore ends at (30, 2).
void DrawSample(Dc& dc) {
  dc.SelectPen(Pen::Make(PenStyle::Dash, 1, kRed));
  dc.SetRop2(Rop2::XorPen);
  dc.MoveTo(1, 2);
  dc.LineTo(30, 2);
  dc.SetRop2(Rop2::CopyPen);
  const Point tri[] = {{1, 1}, {9, 1}, {5, 8}};
  dc.Polygon(tri);
  dc.Rectangle(2, 2, 8, 8);
  dc.Ellipse(10, 10, 20, 16);
  dc.Arc(0, 0, 10, 10, 10, 5, 5, 0);
  dc.SetPixel(3, 3, kBlack);
  dc.SetClipRect(Rect{0, 0, 50, 50});
  dc.TextOut(4, 20, "y = x\xB2");
  dc.ClearClip();
}

TEST(DcBackEnds, RecordOnlyDcReportsStateThenCallsInOrder) {
  LogRecorder rec;
  Dc dc(rec, DeviceCaps{});
  EXPECT_EQ(dc.GetKind(), Dc::Kind::Record);
  EXPECT_EQ(dc.GetPixel(0, 0), kInvalidColor);
  // The length of the opening state report is measured rather than assumed, so the comparison
  // below starts at DrawSample's first call.
  const size_t stateLines = rec.log.size();
  EXPECT_EQ(rec.log.front(), "pen 0 1 0") << "the current state comes first";
  DrawSample(dc);
  const std::vector<std::string> calls(rec.log.begin() + static_cast<long>(stateLines), rec.log.end());
  // The numbers are enum values and colours: pen style 1 is Dash, 255 is red in the low byte, and
  // rop 7 and 13 are XorPen and CopyPen. For the arc, 0 is the left edge, 10 comes from the point
  // (10, 5) and 0 from (5, 0).
  const std::vector<std::string> expected = {"pen 1 1 255", "rop 7",       "moveto 1 2",        "lineto 30 2",
                                             "rop 13",      "polygon 3",   "rectangle 2 2 8 8", "ellipse 10 10 20 16",
                                             "arc 0 10 0",  "pixel 3 3 0", "cliprect 0 50",     "text 4 y = x\xB2",
                                             "clearclip"};
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(dc.GetCurrentPosition(), (Point{30, 2}));
  EXPECT_GT(dc.GetTextExtent("abc").cx, 0) << "text metrics without a device";
}

TEST(DcBackEnds, ImageDcTeesIntoARecorderAndStillPaints) {
  QImage image = WhiteCanvas();
  Dc dc(image);
  LogRecorder rec;
  dc.SetRecorder(&rec);
  Bitmap pic(4, 3);
  Dc src(pic);
  // The recorder sees the block copy as an image with its left edge at 5, 4 wide and 3 high.
  dc.BitBlt(5, 5, 4, 3, src, 0, 0);
  dc.MoveTo(0, 0);
  dc.LineTo(10, 0);
  EXPECT_EQ(rec.log.back(), "lineto 10 0");
  EXPECT_NE(std::find(rec.log.begin(), rec.log.end(), "image 5 4 3"), rec.log.end());
  EXPECT_EQ(PixelAt(image, 5, 0), kBlack);
  // Once detached, the context still draws but adds no more lines to the log.
  dc.SetRecorder(nullptr);
  const size_t n = rec.log.size();
  dc.LineTo(0, 0);
  EXPECT_EQ(rec.log.size(), n);
}

TEST(DcBackEnds, PrinterPageTakesTheSameCallsAndReportsItsCaps) {
  QTemporaryDir dir;
  const QString path = dir.filePath("page.pdf");
  {
    // The inner scope ends the context and then the printer, in that order, so that the PDF is
    // finished before it is read below.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    const DeviceCaps caps = CapsOfDevice(printer);
    EXPECT_GE(caps.logPixelsX, 300);
    // Resolution is in dots and size in millimetres; at 300 dots per inch there are about 12 dots
    // to each millimetre.
    EXPECT_GT(caps.horzRes, caps.horzSizeMm);
    EXPECT_GT(caps.horzSizeMm, 100);
    Dc dc(printer, caps);
    EXPECT_EQ(dc.GetKind(), Dc::Kind::Device);
    EXPECT_EQ(dc.GetDeviceCaps(DeviceCap::LogPixelsY), caps.logPixelsY);
    DrawSample(dc);
    QImage picture = WhiteCanvas(10, 10);
    dc.DrawImage(100, 100, picture);
    EXPECT_EQ(dc.GetPixel(1, 1), kInvalidColor);
  }
  QFile pdf(path);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
}

TEST(DcBackEnds, DefaultStateMatchesAFreshDeviceContext) {
  QImage image = WhiteCanvas();
  Dc dc(image);
  EXPECT_EQ(dc.GetPen(), Pen::StockBlack());
  EXPECT_EQ(dc.GetBrush(), Brush::StockWhite());
  EXPECT_EQ(dc.GetTextColor(), kBlack);
  EXPECT_EQ(dc.GetBkColor(), kWhite);
  EXPECT_EQ(dc.GetBkMode(), BkMode::Opaque);
  EXPECT_EQ(dc.GetTextAlign(), TextAlign::kLeft | TextAlign::kTop);
  EXPECT_EQ(dc.GetRop2(), Rop2::CopyPen);
  EXPECT_EQ(dc.GetPolyFillMode(), FillMode::Alternate);
  EXPECT_EQ(dc.GetCurrentPosition(), (Point{0, 0}));
  EXPECT_FALSE(dc.HasClip());
  EXPECT_EQ(dc.SetRop2(Rop2::XorPen), Rop2::CopyPen) << "setters return the previous value";
  EXPECT_EQ(dc.SelectPen(Pen::NullPen()), Pen::StockBlack());
}

TEST(DcBackEnds, ImagesOfOtherFormatsAreConvertedForRasterOps) {
  QImage image(10, 10, QImage::Format_RGB888);
  image.fill(Qt::white);
  Dc dc(image);
  // The context converts the caller's own image, not a private copy, so the new format shows here.
  EXPECT_EQ(image.format(), Bitmap::kFormat);
  dc.SetRop2(Rop2::Not);
  // Rop2::Not inverts what is already there, so the white pixels under the line turn black
  // whatever the pen's colour.
  dc.MoveTo(0, 0);
  dc.LineTo(5, 0);
  EXPECT_EQ(PixelAt(image, 2, 0), kBlack);
}

}  // namespace

namespace {

// The current position and the text metrics do not depend on pixels, so they keep working: the
// position still moves to (10, 10).
TEST(DcBackEnds, ANullImageGivesADcThatDrawsNothingAndDoesNotCrash) {
  QImage empty;
  Dc dc(empty);
  dc.MoveTo(0, 0);
  dc.LineTo(10, 10);
  dc.Rectangle(0, 0, 5, 5);
  dc.TextOut(0, 0, "x");
  EXPECT_EQ(dc.GetPixel(0, 0), kInvalidColor);
  EXPECT_EQ(dc.GetCurrentPosition(), (Point{10, 10}));
  EXPECT_GT(dc.GetTextExtent("x").cx, 0);
}

}  // namespace

namespace {

// Qt allows one active painter on an image, so the second context cannot draw. Its end must not
// disturb the first, whose line from 0 to 10 inks 10 pixels because the end point is left out.
TEST(DcBackEnds, ASecondDcOnABusyImageDrawsNothingButTheFirstCarriesOn) {
  QImage image = WhiteCanvas();
  Dc first(image);
  {
    Dc second(image);
    second.MoveTo(0, 0);
    second.LineTo(10, 0);
    EXPECT_EQ(second.GetPixel(5, 0), kWhite) << "it can still read";
  }
  EXPECT_EQ(InkCount(image), 0);
  first.MoveTo(0, 0);
  first.LineTo(10, 0);
  EXPECT_EQ(InkCount(image), 10);
}

}  // namespace

namespace {

// On paper a wide dotted or dashed pen keeps its pattern (the screen draws
// it solid); otherwise every styled line of a printed picture is solid.
TEST(DcBackEnds, AWideDashedPenStaysDashedOnAVectorDevice) {
  // A QPicture stores drawing commands instead of pixels. Playing it back onto an image makes the
  // dashes visible.
  QPicture page;
  {
    Dc dc(page, CapsOfDevice(page));
    ASSERT_EQ(dc.GetKind(), Dc::Kind::Device);
    dc.SelectPen(Pen::Make(PenStyle::Dash, 2, kBlack));
    dc.MoveTo(0, 10);
    dc.LineTo(200, 10);
  }
  QImage image = WhiteCanvas(220, 20);
  {
    QPainter painter(&image);
    painter.drawPicture(0, 0, page);
  }
  // Only columns 4 to 190 are read. They lie well within the line from 0 to 200, so a white pixel
  // there is a gap between dashes and not the line's end.
  const std::string row = Row(image, 10, 4, 190);
  EXPECT_NE(row.find('#'), std::string::npos) << row;
  EXPECT_NE(row.find('.'), std::string::npos) << "gaps between the dashes: " << row;
}

}  // namespace
