// Enhanced metafiles: what the recorder writes plays back as it was drawn,
// other programs' files play, damaged ones play what they can, and the
// format's own consumer (emf2svg-conv) reads ours.
#include <gtest/gtest.h>

#include "../support/emf_fixtures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstring>

#include "platform/Dc.h"
#include "platform/EmfDcTarget.h"
#include "platform/EmfFormat.h"
#include "platform/EmfPlayer.h"
#include "platform/EmfRecorder.h"

using namespace platform;

namespace {

constexpr int kW = 200;
constexpr int kH = 120;
// The values are pixels across and down, then millimetres across and down, then dots per inch. The
// frame arithmetic in RecordScene and the header test both start from these numbers, so changing
// them changes the expected frame.
const DeviceCaps kCaps{1024, 768, 271, 203, 96, 96};

// A small picture: lines, a filled rectangle, an ellipse, text.
void DrawScene(Dc& dc) {
  dc.SelectPen(Pen::Make(PenStyle::Solid, 1, Rgb(200, 0, 0)));
  dc.MoveTo(10, 10);
  dc.LineTo(190, 10);
  dc.LineTo(190, 110);
  dc.SelectBrush(Brush::Solid(Rgb(0, 0, 200)));
  dc.SelectPen(Pen::Make(PenStyle::Solid, 2, Rgb(0, 120, 0)));
  dc.Rectangle(20, 30, 60, 70);
  dc.SelectBrush(Brush::NullBrush());
  dc.Ellipse(80, 30, 120, 70);
  const Point poly[] = {{130, 30}, {170, 30}, {150, 60}};
  dc.Polygon(poly);
  dc.SetBkMode(BkMode::Transparent);
  dc.SetTextColor(Rgb(0, 0, 0));
  LogFont font;
  font.height = -16;
  font.SetFaceName("Arial");
  dc.SelectFont(font);
  // The byte 0xB2 is the superscript two in Latin-1. It sits outside ASCII on purpose, so the text
  // checks also show whether the character set survives recording, playing and conversion to SVG.
  dc.TextOut(20, 85, "Kurvato y=x\xB2");
}

QImage White() {
  QImage image(kW, kH, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

std::vector<std::uint8_t> RecordScene(std::u16string_view description = u"prueba\0x.kv2\0\0") {
  EmfRecorder recorder;
  {
    // The context has its own block so that it is gone before Finish closes the recording.
    Dc dc(recorder, kCaps);
    DrawScene(dc);
  }
  // One pixel of the reference device per picture pixel.
  const Rect frame{0, 0, (kW - 1) * kCaps.horzSizeMm * 100 / kCaps.horzRes,
                   (kH - 1) * kCaps.vertSizeMm * 100 / kCaps.vertRes};
  return recorder.Finish(frame, kCaps, description);
}

// Compares exact colours, so a pixel that is off by one level counts as much as a wrong one. The
// loop bounds come from the first picture, so the second must be at least as large.
int DifferingPixels(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

// Counts what is not pure white, which works as a measure of drawing because the pictures passed
// in start out filled with white.
int InkedPixels(const QImage& a) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != qRgb(255, 255, 255);
  return n;
}

std::vector<std::uint8_t> ReadFile(const QString& path) {
  QFile f(path);
  // A file that cannot be opened gives the same empty vector as an empty file, and PlayEmf refuses
  // empty input.
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray b = f.readAll();
  return {b.begin(), b.end()};
}

// Pictures as a null target sees them: counts of what was drawn.
struct CountingTarget : EmfTarget {
  void Polyline(std::span<const Point> p) override { lines += static_cast<int>(p.size()); }
  void LineTo(Point) override { ++lines; }
  void Polygon(std::span<const Point>) override { ++shapes; }
  void Rectangle(const Rect&) override { ++shapes; }
  void Ellipse(const Rect&) override { ++shapes; }
  // The text is copied into a string, so the checks made after playback do not depend on the
  // player's buffers.
  void TextOut(Point, std::string_view t) override { texts.emplace_back(t); }
  // A polyline adds its point count and a LineTo adds one, so this measures line work and is not a
  // count of segments: a polyline of three points adds 3 for two segments.
  int lines = 0;
  int shapes = 0;
  std::vector<std::string> texts;
};

}  // namespace

TEST(EmfRecorderTest, TheHeaderDescribesTheFile) {
  // The explicit length keeps the embedded zeros, where a plain literal would end at the first
  // one: 6 letters, a zero, 7 letters and two closing zeros make 16.
  const std::u16string description(u"título\0doc.kv2\0\0", 16);
  const auto bytes = RecordScene(description);
  const auto header = ReadEmfHeader(bytes);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->bytes, bytes.size());
  EXPECT_EQ(header->device, (Size{1024, 768}));
  EXPECT_EQ(header->millimeters, (Size{271, 203}));
  EXPECT_EQ(header->description, description);
  EXPECT_EQ(header->frame.right, (kW - 1) * 271 * 100 / 1024);
  // The leftmost and rightmost things in the scene are the ends of the top line, at x 10 and x
  // 190.
  EXPECT_EQ(header->bounds.left, 10);
  EXPECT_EQ(header->bounds.right, 190);
  // The last record is the end record.
  std::uint32_t type = 0;
  // An end record without a palette is five 32-bit words, so it starts 20 bytes before the end.
  // The copy through memcpy avoids reading a word from a byte buffer through a cast pointer.
  std::memcpy(&type, &bytes[bytes.size() - 20], 4);
  EXPECT_EQ(type, emf::kEof);
  // The record count covers every record.
  std::uint32_t n = 0;
  // Each record begins with its type and then its size in bytes, header included, so adding the
  // sizes walks the file from record to record.
  for (std::size_t at = 0; at < bytes.size(); ++n) {
    std::uint32_t size = 0;
    std::memcpy(&size, &bytes[at + 4], 4);
    // The type and size alone take 8 bytes. Stopping here on a smaller size also keeps the walk
    // moving, since a size of 0 would repeat the same record forever.
    ASSERT_GE(size, 8u);
    ASSERT_EQ(size % 4, 0u);
    at += size;
  }
  EXPECT_EQ(n, header->records);
}

TEST(EmfRecorderTest, APlayedRecordingLooksAsTheSceneDrawnDirectly) {
  QImage direct = White();
  {
    Dc dc(direct, kCaps);
    DrawScene(dc);
  }
  QImage played = White();
  {
    Dc dc(played, kCaps);
    ASSERT_TRUE(PlayEmfOnDc(RecordScene(), dc, Rect{0, 0, kW, kH}));
  }
  // The scene must really have left ink before the comparison means anything. The allowance is a
  // twentieth of that ink: with 1000 inked pixels, fewer than 50 may differ.
  EXPECT_GT(InkedPixels(direct), 500);
  EXPECT_LT(DifferingPixels(direct, played), InkedPixels(direct) / 20);
}

TEST(EmfRecorderTest, APictureScalesIntoItsRectangleAndStaysInside) {
  QImage image(2 * kW, 2 * kH, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    Dc dc(image, kCaps);
    // This pen appears nowhere in the scene, so finding it selected after playback shows that the
    // player put the caller's state back.
    dc.SelectPen(Pen::Make(PenStyle::Solid, 3, Rgb(1, 2, 3)));
    // The target is 100 by 60 at (200, 120) in a 400 by 240 image: half the scene's size, with
    // white around it to catch anything that spills.
    ASSERT_TRUE(PlayEmfOnDc(RecordScene(), dc, Rect{kW, kH, kW + kW / 2, kH + kH / 2}));
    EXPECT_EQ(dc.GetPen(), Pen::Make(PenStyle::Solid, 3, Rgb(1, 2, 3)));  // state restored
    EXPECT_FALSE(dc.HasClip());
  }
  int outside = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      // Right and bottom edges are exclusive, so the inside is x 200 to 299 and y 120 to 179.
      const bool inside = x >= kW && x < kW + kW / 2 && y >= kH && y < kH + kH / 2;
      if (!inside && image.pixel(x, y) != qRgb(255, 255, 255)) ++outside;
    }
  EXPECT_EQ(outside, 0);
  // The red top line lands at a twentieth of the height, halved.
  EXPECT_EQ(QColor(image.pixel(kW + 50, kH + 5)).red(), 200);
}

TEST(EmfRecorderTest, ImagesGoInAsBitmapsAndComeBack) {
  QImage source(4, 3, QImage::Format_RGB32);
  source.fill(qRgb(10, 200, 30));
  source.setPixel(0, 0, qRgb(255, 0, 0));
  EmfRecorder recorder;
  {
    Dc dc(recorder, kCaps);
    dc.DrawImage(Rect{0, 0, 40, 30}, source, Rect{0, 0, 4, 3});
  }
  // The same frame formula as in RecordScene, for a picture of 40 by 30 pixels.
  const auto bytes = recorder.Finish(Rect{0, 0, 39 * 271 * 100 / 1024, 29 * 203 * 100 / 768}, kCaps, u"");
  QImage out(40, 30, QImage::Format_RGB32);
  out.fill(Qt::white);
  {
    Dc dc(out, kCaps);
    ASSERT_TRUE(PlayEmfOnDc(bytes, dc, Rect{0, 0, 40, 30}));
  }
  // Each source pixel becomes a block of 10 by 10. Pixel (2, 2) lies in the block of source (0,
  // 0), the red one, and (30, 20) in that of source (3, 2).
  EXPECT_EQ(out.pixel(2, 2), qRgb(255, 0, 0));
  EXPECT_EQ(out.pixel(30, 20), qRgb(10, 200, 30));
}

TEST(DecodeDibTest, DecodesEachDepthAndRefusesWhatDoesNotFit) {
  // Builds the 40-byte bitmap header, little-endian. Fields that are not set stay 0, which for the
  // compression field means plain uncompressed rows.
  auto header = [](int w, int h, int bpp, std::uint32_t colours) {
    std::vector<std::uint8_t> b(40, 0);
    auto put = [&](int at, std::uint32_t v) { std::memcpy(&b[at], &v, 4); };
    put(0, 40);
    put(4, static_cast<std::uint32_t>(w));
    put(8, static_cast<std::uint32_t>(h));
    // Two 16-bit fields share this word: the plane count, 1, in the low half and the depth in the
    // high half. A depth of 24 gives 0x00180001.
    put(12, 1u | (static_cast<std::uint32_t>(bpp) << 16));
    put(32, colours);
    return b;
  };
  {  // 1 bit, two colours, bottom-up: the first stored row is the bottom one
    auto info = header(2, 2, 1, 2);
    // Colour table entries are stored blue, green, red and a zero byte, so 0xFF0000 becomes 0, 0,
    // 255, 0 and reads back as red.
    for (std::uint32_t c : {0x000000u, 0xFF0000u})
      info.insert(info.end(), {std::uint8_t(c), std::uint8_t(c >> 8), std::uint8_t(c >> 16), 0});
    // Rows are padded to 4 bytes and the highest bit is the leftmost pixel. 0x80 gives the bottom
    // row colours 1, 0 and 0x40 gives the top row 0, 1.
    const std::vector<std::uint8_t> bits = {0x80, 0, 0, 0, 0x40, 0, 0, 0};
    const auto dib = DecodeDib(info, bits);
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->argb[2], 0xFFFF0000u);  // bottom-left
    EXPECT_EQ(dib->argb[1], 0xFFFF0000u);  // top-right
    EXPECT_EQ(dib->argb[0], 0xFF000000u);
  }
  {  // 24 bits, top-down
    // A negative height marks rows stored from the top. Three bytes in blue, green, red order and
    // one of padding make the row, so 1, 2, 3 decodes to 0xFF030201.
    const auto info = header(1, -1, 24, 0);
    const std::vector<std::uint8_t> bits = {1, 2, 3, 0};
    const auto dib = DecodeDib(info, bits);
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->argb[0], 0xFF030201u);
  }
  // Ten by ten pixels at 32 bits need 400 bytes, so 399 is one short. At 8 bits a colour count of
  // 0 means all 256 entries, 1024 bytes that a bare header does not carry.
  const struct {
    const char* what;
    std::vector<std::uint8_t> info;
    std::size_t bits;
  } refused[] = {
      {"bits shorter than the rows", header(10, 10, 32, 0), 399},
      {"a zero width", header(0, 10, 32, 0), 4000},
      {"too many pixels", header(1 << 13, 1 << 13, 32, 0), 4000},
      {"an odd depth", header(2, 2, 7, 0), 4000},
      {"a colour table past the block", header(2, 2, 8, 0), 4000},
      {"a short header", std::vector<std::uint8_t>(20, 0), 4000},
  };
  for (const auto& c : refused) EXPECT_FALSE(DecodeDib(c.info, std::vector<std::uint8_t>(c.bits, 0))) << c.what;
}

TEST(EmfPlayerTest, DamagedRecordsAreSkippedAndTheRestPlays) {
  const auto good = RecordScene();
  const auto header = ReadEmfHeader(good);
  ASSERT_TRUE(header);
  std::uint32_t first = 0;  // after the header and its description
  std::memcpy(&first, &good[4], 4);
  // Takes the bytes by value, so each damaged file is a fresh copy and the good one stays whole
  // for the next case.
  auto patch = [&](std::vector<std::uint8_t> b, std::size_t at, std::uint32_t v) {
    std::memcpy(&b[at], &v, 4);
    return b;
  };
  // A polyline whose point count runs far past its record, placed first.
  std::vector<std::uint8_t> badPolyline = {4, 0, 0, 0, 36, 0, 0, 0};
  badPolyline.resize(36, 0);
  // At 8 bytes a point this count asks for 2^33 bytes, whose low 32 bits are 0, so a size check
  // done in 32 bits would wrap and let it through.
  std::uint32_t huge = 0x40000000;
  std::memcpy(&badPolyline[24], &huge, 4);
  std::vector<std::uint8_t> withBad(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(first));
  withBad.insert(withBad.end(), badPolyline.begin(), badPolyline.end());
  withBad.insert(withBad.end(), good.begin() + static_cast<std::ptrdiff_t>(first), good.end());

  // The last column tells whether playback was accepted, not whether the picture is complete: a
  // file cut at 400 bytes still has its header and counts as played. Offset 40 holds the header's
  // signature, and first + 4 the size of the first record after the header.
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool plays;
  } cases[] = {
      {"the whole file", good, true},
      {"no signature", patch(good, 40, 0), false},
      {"a header size past the end", patch(good, 4, 0x7FFFFFFF), false},
      {"cut in the middle", std::vector<std::uint8_t>(good.begin(), good.begin() + 400), true},
      {"a record of size 0", patch(good, first + 4, 0), true},
      {"a polyline with too many points", withBad, true},
      {"empty", {}, false},
  };
  for (const auto& c : cases) {
    CountingTarget t;
    EmfPlayStats stats;
    EXPECT_EQ(PlayEmf(c.bytes, Rect{0, 0, kW, kH}, t, &stats), c.plays) << c.what;
    if (std::string(c.what) == "a polyline with too many points") {
      EXPECT_GE(stats.skipped, 1) << c.what;
      // The text comes after the bad record in the file, so receiving it once shows that the
      // player went on past the damage.
      ASSERT_EQ(t.texts.size(), 1u);
      EXPECT_EQ(t.texts[0], "Kurvato y=x\xB2");
    }
  }
}

TEST(EmfPlayerTest, FilesOfOtherProgramsPlay) {
  const QDir dir(kvtest::EmfFixtureDir("valid"));
  // A missing sample folder skips the test, but a folder that exists without metafiles fails
  // below, so an emptied one does not pass unnoticed.
  if (!dir.exists()) GTEST_SKIP() << "no EMF samples at " << dir.path().toStdString();
  const QStringList files = dir.entryList({"*.emf"}, QDir::Files);
  ASSERT_FALSE(files.isEmpty());
  int inked = 0;
  for (const QString& name : files) {
    const auto bytes = ReadFile(dir.filePath(name));
    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    EmfPlayStats stats;
    {
      Dc dc(image, kCaps);
      EXPECT_TRUE(PlayEmfOnDc(bytes, dc, Rect{0, 0, 300, 300}, &stats)) << name.toStdString();
    }
    EXPECT_GT(stats.played, 3) << name.toStdString();
    EXPECT_FALSE(stats.truncated) << name.toStdString();
    // Counts pictures with some ink, one per file, and not the pixels themselves.
    inked += InkedPixels(image) > 0 ? 1 : 0;
  }
  // One sample only selects objects and draws nothing.
  EXPECT_GE(inked, static_cast<int>(files.size()) - 1);
}

TEST(EmfPlayerTest, DamagedFilesOfOtherProgramsPlayWhatTheyCan) {
  const QDir dir(kvtest::EmfFixtureDir("corrupted"));
  if (!dir.exists()) GTEST_SKIP() << "no EMF samples at " << dir.path().toStdString();
  for (const QString& name : dir.entryList({"*.emf"}, QDir::Files)) {
    const auto bytes = ReadFile(dir.filePath(name));
    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Declared after the image, so it is destroyed before the image it draws on.
    Dc dc(image, kCaps);
    PlayEmfOnDc(bytes, dc, Rect{0, 0, 300, 300});  // any outcome but a crash
  }
}

TEST(EmfConsumerTest, Emf2SvgReadsOurPicture) {
  const QString tool = QStandardPaths::findExecutable("emf2svg-conv");
  if (tool.isEmpty()) GTEST_SKIP() << "emf2svg-conv is not installed";
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  const auto bytes = RecordScene();
  QFile emf(tmp.filePath("scene.emf"));
  ASSERT_TRUE(emf.open(QIODevice::WriteOnly));
  emf.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  // Closing writes out what is still buffered, which the converter, a separate process, could not
  // see otherwise.
  emf.close();
  QProcess p;
  p.start(tool, {"-i", emf.fileName(), "-o", tmp.filePath("scene.svg")});
  // The limit is 30 seconds. The wait also returns false when the program could not be started.
  ASSERT_TRUE(p.waitForFinished(30000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  QFile svgFile(tmp.filePath("scene.svg"));
  ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
  const QString svg = QString::fromUtf8(svgFile.readAll());
  // The recorded byte 0xB2 has to arrive as the Unicode superscript two.
  EXPECT_TRUE(svg.contains("Kurvato y=x²")) << svg.left(2000).toStdString();
  // The pen's red of 200 is C8 in hexadecimal.
  EXPECT_TRUE(svg.contains("#C80000", Qt::CaseInsensitive)) << "the red line";
  EXPECT_TRUE(svg.contains("#0000C8", Qt::CaseInsensitive)) << "the blue fill";
}
