// Region shading (dots, polygons, PicTeX \vshade, the document piece) and
// dart throwing.
#include <gtest/gtest.h>

#include <algorithm>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <set>
#include <sstream>

#include "math/Random.h"
#include "platform/Bitmap.h"
#include "platform/Clock.h"
#include "platform/DialogScript.h"
#include "platform/KeyPoll.h"
#include "plot/ExmpKind.h"
#include "plot/ShadeRec.h"
#include "plot_export_support.h"
#include "plot_test_window.h"

namespace {

// The 201 pixels leave 200 gaps, and 10 / 200 gives the 0.05. Margins such as 0.06 and 0.95 below
// rest on this step.
constexpr int kSize = 201;  // the view is [-5, 5] square, 0.05 per pixel
constexpr std::int16_t kRed = 4;

// Paints its shadings as the 2D window's drawing does.
class ShadeWin : public kvtest::PlotWin {
 public:
  // Set this before Painted or Export runs: both reach the shadings through DrawAll, which picks
  // the painter here. Each draws the records one by one, the other two draw their intersection.
  enum class Mode { Each, Between, Inequality } mode = Mode::Each;
  // Holds the code of the last intersection painter, because DrawAll itself returns 0 in each
  // mode. It starts at 0, and Each leaves it alone.
  std::uint16_t result = 0;
  std::uint16_t DrawAll(platform::Dc& dc) override {
    switch (mode) {
      case Mode::Each:
        for (const ShadeRec& s : Regions().Shades()) PaintShade(dc, s);
        break;
      case Mode::Between: result = PaintShadeBetween(dc); break;
      case Mode::Inequality: result = PaintShadeInequality(dc); break;
    }
    return 0;
  }
};

// first is the index of an example; second is Above, Below or the index of another example. The
// two zeros in the style mean that no letter moves an interval end.
ShadeRec Shade(std::uint16_t first, std::uint16_t second, int pattern = 0) {
  ShadeRec s;
  s.first = first;
  s.second = second;
  s.style = ShadeRec::MakeStyle(pattern, 0, 0);
  s.colour = kRed;
  return s;
}

// The window is created and sized only after the screen and the clock are pinned. Both pins are
// global, so the destructor has to take them back or they would reach the next test.
class Shading : public ::testing::Test {
 protected:
  Shading() {
    platform::PinScreenCaps(platform::DeviceCaps{1024, 768, 271, 203, 96, 96});
    platform::Clock::Pin(QDateTime(QDate(2026, 12, 12), QTime(12, 0)));
    win.Create();
    win.SetClientSize(kSize, kSize);
    win.SetViewCentre(0, 0, 5);
  }
  ~Shading() override {
    platform::Clock::Unpin();
    platform::UnpinScreenCaps();
  }

  // The pixels of colour `c` after painting the shadings on white.
  std::set<std::pair<int, int>> Painted(platform::ColorRef c) {
    // One row and one column more than the target, so ink at TargetWidth() or TargetHeight() still
    // falls inside the image.
    QImage image(win.TargetWidth() + 1, win.TargetHeight() + 1, platform::Bitmap::kFormat);
    image.fill(Qt::white);
    platform::Dc dc(image);
    // Called directly, without the rest of the window's painting, so the ink comes from the
    // shadings alone.
    win.DrawAll(dc);
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (dc.GetPixel(x, y) == c) out.insert({x, y});
    return out;
  }

  // The command picks the format: 70 is PicTeX, 85 EPS and 87 SVG. The file lands in dir, where
  // the external programs find it, and its text is returned.
  std::string Export(int command, const char* name) { return kvtest::RunExport(win, dir, name, command); }

  QTemporaryDir dir;
  ShadeWin win;
};

// ------------------------------------------------------------ document piece

TEST(ShadePiece, RoundTripsByteExactAt37BytesARecord) {
  ShadeList list{Shade(0, ShadeRec::Above, 3), Shade(1, 0, 8)};
  list[1].limited = 1;
  list[1].left = -1.5L;
  list[1].right = 2.25L;
  list[1].style = ShadeRec::MakeStyle(8, 1, 23);
  std::vector<std::uint8_t> bytes;
  ByteWriter out(bytes);
  WriteShadePiece(out, list);
  // Two bytes of record count, then 37 for each record: 2 + 74 = 76.
  ASSERT_EQ(bytes.size(), 2u + 37u * 2u);
  EXPECT_EQ(bytes[2 + 37 + 6], 1);  // the interval flag at offset 6
  ByteReader in(bytes);
  ShadeList back;
  // The 9 is the document version and the 2 the number of examples that first and second may name.
  ASSERT_TRUE(ReadShadePiece(in, back, 9, 2));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].second, ShadeRec::Above);
  EXPECT_EQ(back[1].left, -1.5L);
  EXPECT_EQ(back[1].Pattern(), 8);
  EXPECT_EQ(back[1].LeftParam(), 1);
  EXPECT_EQ(back[1].RightParam(), 23);
  std::vector<std::uint8_t> again;
  ByteWriter out2(again);
  WriteShadePiece(out2, back);
  EXPECT_EQ(again, bytes);
}

TEST(ShadePiece, OldDocumentsKeepOnlyThePattern) {
  ShadeRec s = Shade(0, ShadeRec::Below);
  // 20 is 2 + 9 * 2, so it carries pattern 2 and left parameter 2. A version below 9 keeps just
  // the pattern, and the style is read back as 2.
  s.style = 20;
  std::vector<std::uint8_t> bytes;
  ByteWriter out(bytes);
  WriteShadePiece(out, {s});
  for (const auto& [version, pattern, left] : {std::tuple{8, 2, 0}, std::tuple{9, 2, 2}}) {
    ByteReader in(bytes);
    ShadeList back;
    ASSERT_TRUE(ReadShadePiece(in, back, version, 1));
    EXPECT_EQ(back[0].style, version < 9 ? 2 : 20) << version;
    EXPECT_EQ(back[0].Pattern(), pattern);
    EXPECT_EQ(back[0].LeftParam(), left);
  }
}

// Most cases damage a copy of one good record in one place. In a record, first stands at offset 0,
// second at 2, style at 4 and the left end at 7; the count in front adds 2 to each.
TEST(ShadePiece, HostilePiecesAreRefusedAndTheListKept) {
  std::vector<std::uint8_t> good;
  ByteWriter out(good);
  WriteShadePiece(out, {Shade(1, 0)});
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"count beyond the bytes", {0xFF, 0xFF, 0, 0, 0}});
  auto cut = good;
  cut.resize(30);
  cases.push_back({"record cut short", cut});
  auto firstPast = good;
  firstPast[2] = 2;  // two examples exist
  cases.push_back({"first example past the inventory", firstPast});
  auto secondPast = good;
  secondPast[4] = 7;
  cases.push_back({"second example past the inventory", secondPast});
  auto param = good;
  param[6] = 0xFF;  // style 0xFFFF: right parameter 291
  param[7] = 0xFF;
  cases.push_back({"parameter past W", param});
  auto nan = good;
  ASSERT_GE(nan.size(), 2u + 7 + 10);
  // Ten bytes of 0xFF make an 80-bit extended number with a full exponent and a nonzero fraction,
  // which is a NaN.
  std::fill_n(nan.begin() + 2 + 7, 10, std::uint8_t{0xFF});
  cases.push_back({"interval end not a number", nan});
  for (const Case& c : cases) {
    // Pattern 5 tells the old list from a newly read one, whose size would also be 1. The reader
    // may therefore replace the list only after the whole piece has passed.
    ShadeList list{Shade(0, ShadeRec::Above, 5)};
    ByteReader in(c.bytes);
    EXPECT_FALSE(ReadShadePiece(in, list, 9, 2)) << c.name;
    ASSERT_EQ(list.size(), 1u) << c.name;
    EXPECT_EQ(list[0].Pattern(), 5) << c.name;
  }
}

// ------------------------------------------------------------------ dots

TEST_F(Shading, PatternsZeroAndOneNeverShareAPixel) {
  const int f = win.Add(kind::Explicit, {"", "x/2"});
  const platform::ColorRef red = win.ResolveColor(kRed, true);
  win.Regions().Shades() = {Shade(static_cast<std::uint16_t>(f), ShadeRec::Above, 0)};
  const auto zero = Painted(red);
  win.Regions().Shades() = {Shade(static_cast<std::uint16_t>(f), ShadeRec::Above, 1)};
  const auto one = Painted(red);
  // Without these two checks an empty picture would pass the loops below.
  ASSERT_GT(zero.size(), 500u);
  ASSERT_GT(one.size(), 500u);
  for (const auto& p : zero) EXPECT_EQ(one.count(p), 0u) << p.first << "," << p.second;
  // Every dot lies above the curve.
  for (const auto& [x, y] : zero) EXPECT_GE(win.PixelToWorldY(y), win.PixelToWorldX(x) / 2 - 0.06L);
}

TEST_F(Shading, BelowACurveAboveTheViewFillsWholeColumns) {
  // A curve at y = 100 is far above the top of the view at 5, so the shading has to start at the
  // window edge.
  const int f = win.Add(kind::Explicit, {"", "100"});
  win.Regions().Shades() = {Shade(static_cast<std::uint16_t>(f), ShadeRec::Below)};
  const auto dots = Painted(win.ResolveColor(kRed, true));
  // Each starts at the opposite edge, so with no dots top stays 201 and the check on it fails.
  int top = kSize, bottom = 0;
  for (const auto& [x, y] : dots) {
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  EXPECT_LE(top, 2);
  EXPECT_GE(bottom, win.TargetHeight() - 4);  // the last row of the dot phase
}

TEST_F(Shading, AnIntervalLimitsTheColumnsAndAParameterMovesItsEnd) {
  const int f = win.Add(kind::Explicit, {"", "0"});
  ShadeRec s = Shade(static_cast<std::uint16_t>(f), ShadeRec::Above);
  s.limited = 1;
  s.left = -1;
  s.right = 1;
  win.Regions().Shades() = {s};
  // Paints anew at each call and returns the smallest and largest world x that carry a dot. With
  // no dots it returns 99 and -99, which the check lo < -0.8 catches.
  auto widest = [&] {
    long double lo = 99, hi = -99;
    for (const auto& [x, y] : Painted(win.ResolveColor(kRed, true))) {
      lo = std::min(lo, win.PixelToWorldX(x));
      hi = std::max(hi, win.PixelToWorldX(x));
    }
    return std::pair{lo, hi};
  };
  auto [lo, hi] = widest();
  EXPECT_GE(lo, -1.0L);
  EXPECT_LE(hi, 1.0L);
  EXPECT_LT(lo, -0.8L);
  // A letter in the style takes the place of the stored end: right is still 1, yet with B = 3 dots
  // must appear beyond 2.8.
  win.Regions().Shades()[0].style = ShadeRec::MakeStyle(0, 0, 2);  // the right end follows B
  win.Interp().SetVariable(2, 3);
  std::tie(lo, hi) = widest();
  EXPECT_GT(hi, 2.8L);
}

// ------------------------------------------------------------ intersection

TEST_F(Shading, DisjointIntervalsHaveNoIntersection) {
  const int f = win.Add(kind::Explicit, {"", "0"});
  ShadeRec a = Shade(static_cast<std::uint16_t>(f), ShadeRec::Above);
  a.limited = 1;
  a.left = -3;
  a.right = -1;
  ShadeRec b = a;
  b.left = 1;
  b.right = 3;
  win.Regions().Shades() = {a, b};
  QImage image(kSize, kSize, platform::Bitmap::kFormat);
  platform::Dc dc(image);
  EXPECT_EQ(win.PaintShadeBetween(dc), 6);
  EXPECT_EQ(win.PaintShadeInequality(dc), 6);
  // An empty list gives the same code as an empty intersection.
  win.Regions().Shades().clear();
  EXPECT_EQ(win.PaintShadeBetween(dc), 6);
}

// Above y = 0 and below y = x^2 - 1: the region exists only for |x| > 1,
// two polygons that end where the boundaries cross.
TEST_F(Shading, CrossingBoundariesGiveTwoPolygonsMeetingAtTheCrossings) {
  const int f = win.Add(kind::Explicit, {"", "0"});
  const int g = win.Add(kind::Explicit, {"", "x^2-1"});
  win.Regions().Shades() = {Shade(static_cast<std::uint16_t>(f), ShadeRec::Above),
                            Shade(static_cast<std::uint16_t>(g), ShadeRec::Below)};
  win.mode = ShadeWin::Mode::Between;
  const std::string svg = Export(87, "between.svg");
  EXPECT_EQ(win.result, 0);
  std::vector<std::vector<std::pair<int, int>>> polygons;
  std::istringstream lines(svg);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("<polygon fill=\"#ff0000\"", 0) != 0) continue;
    const std::size_t at = line.find("points=\"") + 8;
    std::istringstream pts(line.substr(at, line.find('"', at) - at));
    std::vector<std::pair<int, int>> poly;
    // stoi stops at the comma, so 80,100 gives 80 from the whole token and 100 from the part after
    // the comma.
    for (std::string p; pts >> p;) poly.push_back({std::stoi(p), std::stoi(p.substr(p.find(',') + 1))});
    polygons.push_back(poly);
  }
  ASSERT_EQ(polygons.size(), 2u) << svg;
  platform::Point left{}, right{};
  win.WorldToPixelPoint({-1, 0}, left);
  win.WorldToPixelPoint({1, 0}, right);
  auto reaches = [](const std::vector<std::pair<int, int>>& poly, platform::Point p) {
    for (const auto& [x, y] : poly)
      if (std::abs(x - p.x) <= 1 && std::abs(y - p.y) <= 1) return true;
    return false;
  };
  // The order in which the two polygons are written is left open, so either may hold the crossing.
  EXPECT_TRUE(reaches(polygons[0], left) || reaches(polygons[1], left));
  EXPECT_TRUE(reaches(polygons[0], right) || reaches(polygons[1], right));
  // 0.95 is the crossing at 1 less one pixel of 0.05.
  for (const auto& poly : polygons)
    for (const auto& [x, y] : poly) EXPECT_GE(std::abs(win.PixelToWorldX(x)), 0.95L);
}

TEST_F(Shading, IntersectionDotsOnlyWhereEveryShadingHolds) {
  const int f = win.Add(kind::Explicit, {"", "x"});
  const int g = win.Add(kind::Explicit, {"", "-x"});
  // Above y = x and above y = -x together mean y >= |x|, which is what each dot is tested for.
  win.Regions().Shades() = {Shade(static_cast<std::uint16_t>(f), ShadeRec::Above),
                            Shade(static_cast<std::uint16_t>(g), ShadeRec::Above)};
  win.mode = ShadeWin::Mode::Inequality;
  const auto dots = Painted(win.ResolveColor(kRed, true));
  ASSERT_GT(dots.size(), 100u);
  for (const auto& [x, y] : dots)
    EXPECT_GE(win.PixelToWorldY(y) + 0.06L, std::fabs(win.PixelToWorldX(x))) << x << "," << y;
}

// ----------------------------------------------------------------- exports

TEST_F(Shading, PicTeXWritesVshadeRowsOfXLowerUpper) {
  const int f = win.Add(kind::Explicit, {"", "x/2"});
  ShadeRec s = Shade(static_cast<std::uint16_t>(f), ShadeRec::Below);
  s.limited = 1;
  s.left = -2;
  s.right = 2;
  win.Regions().Shades() = {s};
  SeedRandom(1);
  const std::string tex = Export(70, "shade.tex");
  const std::size_t at = tex.find("\\vshade\r\n");
  ASSERT_NE(at, std::string::npos) << tex;
  EXPECT_NE(tex.find("\\setshadegrid span <"), std::string::npos);
  // Skips the 9 characters of \vshade and its line end, so the first row read holds numbers.
  std::istringstream rows(tex.substr(at + 9));
  std::string line;
  int n = 0;
  // getline removes the line feed but keeps the carriage return, hence the \r in the closing mark.
  while (std::getline(rows, line) && line != " /\r") {
    long double x = 0, lower = 0, upper = 0, extra = 0;
    std::istringstream cells(line);
    ASSERT_TRUE(cells >> x >> lower >> upper) << line;
    EXPECT_FALSE(cells >> extra) << line;
    // Below the curve the region runs down to the lower edge of the view at -5, and its upper
    // bound is the curve.
    EXPECT_NEAR(static_cast<double>(lower), -5.0, 1e-6);
    EXPECT_NEAR(static_cast<double>(upper), static_cast<double>(x / 2), 1e-6);
    ++n;
  }
  EXPECT_EQ(n, 11);  // a width of 4 in a view of 10: 10 steps
  if (QStandardPaths::findExecutable("pdftex").isEmpty()) GTEST_SKIP() << "pdftex is not installed";
  QFile main(dir.filePath("main.tex"));
  ASSERT_TRUE(main.open(QIODevice::WriteOnly));
  // The driver typesets box register 1, so the exported file has to leave its picture there. The
  // relative name resolves through the working directory set below.
  main.write("\\input shade.tex \\box1 \\bye\n");
  main.close();
  QProcess tex1;
  tex1.setWorkingDirectory(dir.path());
  tex1.setProcessChannelMode(QProcess::MergedChannels);
  // The two options keep pdftex from waiting for input and make it stop with a nonzero exit code
  // at the first error.
  tex1.start("pdftex", {"-interaction=nonstopmode", "-halt-on-error", "main.tex"});
  ASSERT_TRUE(tex1.waitForFinished(120000));
  const QByteArray output = tex1.readAll();
  if (tex1.exitCode() != 0 && output.contains("pictex.tex' not found")) GTEST_SKIP() << "no pictex package";
  EXPECT_EQ(tex1.exitCode(), 0) << output.toStdString();
}

TEST_F(Shading, SvgAndEpsGetTheDotsAndThePolygons) {
  const int f = win.Add(kind::Explicit, {"", "x/2"});
  win.Regions().Shades() = {Shade(static_cast<std::uint16_t>(f), ShadeRec::Above)};
  std::string svg = Export(87, "dots.svg");
  EXPECT_NE(svg.find("fill=\"#ff0000\" stroke=\"none\""), std::string::npos);
  std::string eps = Export(85, "dots.eps");
  EXPECT_NE(eps.find("rlineto closepath\r\n"), std::string::npos);
  // The same shading is exported again; only the fill switch changes, from dots to polygons.
  win.Regions().SetFill(true);
  svg = Export(87, "fill.svg");
  EXPECT_NE(svg.find("<polygon fill=\"#ff0000\""), std::string::npos);
  eps = Export(85, "fill.eps");
  EXPECT_NE(eps.find("1.0000 0.0000 0.0000 setrgbcolor\r\nfill\r\ngrestore"), std::string::npos);
}

// The filled region drawn by the programs that read the files: red inside
// (above y = x / 2, say at (-2, 2)), not red below the curve at (2, -2).
TEST_F(Shading, RenderedSvgAndEpsShowTheFilledRegion) {
  const int f = win.Add(kind::Explicit, {"", "x/2"});
  win.Regions().Shades() = {Shade(static_cast<std::uint16_t>(f), ShadeRec::Above)};
  win.Regions().SetFill(true);
  auto run = [&](const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
  };
  // Window pixels address the rendered image, so both must have the same scale. The loose channel
  // limits let through small colour changes made by the renderer.
  auto redAt = [&](const QImage& image, long double x, long double y) {
    platform::Point px{};
    win.WorldToPixelPoint({x, y}, px);
    const QColor c = image.pixelColor(px.x, px.y);
    return c.red() > 200 && c.green() < 80 && c.blue() < 80;
  };
  const QString png = dir.filePath("out.png");
  if (!QStandardPaths::findExecutable("rsvg-convert").isEmpty()) {
    Export(87, "fill.svg");
    run("rsvg-convert", {"-o", png, dir.filePath("fill.svg")});
    const QImage image(png);
    EXPECT_TRUE(redAt(image, -2, 2));
    EXPECT_FALSE(redAt(image, 2, -2));
  }
  if (!QStandardPaths::findExecutable("gs").isEmpty()) {
    Export(85, "fill.eps");
    // EPSCrop cuts the page to the bounding box and 96 pixels per inch match the pinned screen,
    // which lets redAt use window coordinates.
    run("gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-r96", "-sDEVICE=png16m", "-o", png,
               dir.filePath("fill.eps")});
    const QImage image(png);
    EXPECT_TRUE(redAt(image, -2, 2));
    EXPECT_FALSE(redAt(image, 2, -2));
  }
}

// ------------------------------------------------------------------- darts

class Darts : public Shading {
 protected:
  // x^2 + y^2 <= 4 (sign -1: F = x^2+y^2-4 <= 0 inside).
  int Disc(const char* f = "x^2+y^2-4", std::int16_t side = -1) {
    // F goes into the third string, and aux[0] holds the sign it must have: 1 for F >= 0, -1 for F
    // <= 0. The returned index can name the region to DartHits.
    const int i = win.Add(kind::Implicit, {"", "", f});
    win.Example(i).aux[0] = side;
    return i;
  }
  // Declared before dc, which paints on it and has to be destroyed first.
  QImage image{kSize, kSize, platform::Bitmap::kFormat};
  platform::Dc dc{image};
};

TEST_F(Darts, APinnedSeedGivesTheSameCentroidEveryRun) {
  Disc("(x-1)^2+(y+2)^2-1");
  win.Darts().SetCount(4000);
  LdPoint3 c[2];
  // Seeding inside the loop starts both throws from the same sequence; seeded once, the second
  // would go on where the first stopped.
  for (LdPoint3& centroid : c) {
    SeedRandom(7);
    ASSERT_TRUE(win.ThrowDarts(dc, centroid, -1, false));
  }
  EXPECT_EQ(c[0].x, c[1].x);
  EXPECT_EQ(c[0].y, c[1].y);
  EXPECT_NEAR(static_cast<double>(c[0].x), 1.0, 0.1);
  EXPECT_NEAR(static_cast<double>(c[0].y), -2.0, 0.1);
}

TEST_F(Darts, EveryRegionMustHoldAndANamedOneAlone) {
  Disc();
  const int half = win.Add(kind::Implicit, {"", "", "x"});
  win.Example(half).aux[0] = 1;  // x >= 0
  win.Darts().SetCount(3000);
  SeedRandom(3);
  LdPoint3 both{};
  ASSERT_TRUE(win.ThrowDarts(dc, both, -1, false));
  EXPECT_GT(both.x, 0.6L);  // the right half disc: 8/(3 pi) = 0.85
  EXPECT_NEAR(static_cast<double>(both.y), 0.0, 0.15);
  LdPoint3 disc{};
  // Index 0 names the disc alone, so the half plane no longer counts and the centroid moves back
  // to x = 0.
  ASSERT_TRUE(win.ThrowDarts(dc, disc, 0, false));
  EXPECT_NEAR(static_cast<double>(disc.x), 0.0, 0.15);
}

TEST_F(Darts, NothingToThrowAtGivesFalseAndAZeroCentroid) {
  // Starts at ones, so a zero afterwards must have been written by ThrowDarts.
  LdPoint3 c{1, 1, 1};
  win.Add(kind::Implicit, {"", "", "x^2+y^2-4"});  // no relation word: not a region
  EXPECT_FALSE(win.ThrowDarts(dc, c, -1, true));
  EXPECT_EQ(c.x, 0);
  Disc();
  win.Darts().SetCount(0);
  c = {1, 1, 1};
  EXPECT_FALSE(win.ThrowDarts(dc, c, -1, true));
  EXPECT_EQ(c.x, 0);
  EXPECT_EQ(c.y, 0);
}

TEST_F(Darts, HitsFollowTheSidesAndFailedEvaluationsMiss) {
  // y >= 0 and y <= 0 together leave the line y = 0, so a point at 0.1 hits the first region but
  // not both.
  const int up = Disc("y", 1);
  const int down = Disc("y", -1);
  (void)up;
  (void)down;
  EXPECT_TRUE(win.DartHits({3, 0, 0}, -1));  // only on F = 0
  EXPECT_FALSE(win.DartHits({3, 0.1L, 0}, -1));
  EXPECT_TRUE(win.DartHits({3, 0.1L, 0}, 0));
  const int log = Disc("ln(x)", 1);
  // ln(-1) has no real value, and a failed evaluation counts as a miss. Naming the index keeps the
  // two y regions out; at x = 3 the value is about 1.1 and passes.
  EXPECT_FALSE(win.DartHits({-1, 0, 0}, static_cast<std::int16_t>(log)));
  EXPECT_TRUE(win.DartHits({3, 0, 0}, static_cast<std::int16_t>(log)));
}

TEST_F(Darts, ShownDartsAreDrawnAndAKeyStopsTheThrow) {
  Disc();
  win.Darts().SetCount(500);
  // A new QImage has undefined pixels, so the ink count needs a white start.
  image.fill(Qt::white);
  SeedRandom(5);
  LdPoint3 c{};
  ASSERT_TRUE(win.ThrowDarts(dc, c, -1, true));
  int inked = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) inked += image.pixel(x, y) != QColor(Qt::white).rgb() ? 1 : 0;
  EXPECT_GT(inked, 50);
  // The key is queued before the throw, and the large count leaves darts to throw when it is
  // polled. A stopped throw returns false.
  win.Darts().SetCount(1000000);
  win.InjectKey(platform::MakeKeyEvent(Qt::Key_S, Qt::NoModifier, 's'));
  EXPECT_FALSE(win.ThrowDarts(dc, c, -1, false));
}

}  // namespace
