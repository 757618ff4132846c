// The exact texts of the writers' elements and the limits of their dialogs.
#include "export_test_support.h"

#include "canvas/EpsWriter.h"
#include "canvas/ExportDialogs.h"
#include "canvas/PicTeXWriter.h"
#include "canvas/SvgWriter.h"

#include <numbers>

namespace {

using kvtest::ExportTest;

// A writer of format W writing into one file outside an export run.
template <typename W>
struct Open : W {
  // The file is opened in the constructor, so a test can write elements at once without the page
  // header of a full export. That lets several tests compare the whole file with an exact text.
  Open(TQUIWing& win, const std::string& path) : W(win), path_(path) { EXPECT_TRUE(this->OpenFile(path)); }
  // The file is read back only after CloseFile, when everything written has reached it.
  std::string Close() {
    EXPECT_TRUE(this->CloseFile());
    return kvtest::ReadFile(path_);
  }
  std::string path_;
};

// A pixel is 72/96 = 0.75 points, and the page spans the steps between pixels, one fewer than the
// pixels: 400 * 0.75 = 300 wide and 300 * 0.75 = 225 high.
TEST_F(ExportTest, EpsPageAndDashesFollowTheScreenResolution) {
  win->SetClientSize(401, 301);
  win->SetupView();
  EpsWriter eps(*win);
  eps.SetupPage(96);
  EXPECT_EQ(eps.PageWidth(), 300);
  EXPECT_EQ(eps.PageHeight(), 225);
  EXPECT_EQ(eps.Dash(), (std::array<std::string, 5>{"[] 0 setdash", "[3 3] 0 setdash", "[15 5] 0 setdash",
                                                  "[2 4 6 4] 0 setdash", "[2 2 6 2 2 2] 0 setdash"}));
  eps.SetupPage(200);  // every base length below 2 is raised to 2
  EXPECT_EQ(eps.Dash()[1], "[2 2] 0 setdash");
  EXPECT_EQ(eps.Dash()[4], "[2 2 6 2 2 2] 0 setdash");
  win->SetClientSize(402, 301);  // 401 steps of 0.75 points: 300.75
  win->SetupView();
  eps.SetupPage(96);
  EXPECT_EQ(eps.PageWidth(), 301);  // a width that is not whole is rounded up
}

// The fixture's 201 by 161 pixels make a page of 150 by 120 points. The view is 10 units wide, so
// one unit is 15 points and the line along y = 0 runs from 0 to 150 at height 60.
TEST_F(ExportTest, EpsElementsWriteTheirExactLines) {
  Open<EpsWriter> eps(*win, PathOf("e.eps"));
  eps.SetupPage(96);
  const platform::ColorRef red = platform::Rgb(255, 0, 0);
  eps.LineWorld({-5, 0}, {5, 0}, {red, 3, 0});
  eps.LineWorld({-5, 0}, {5, 0}, {red, 1, 5});  // no such style: nothing
  eps.RoundBox({-1, 1}, {1, -1}, false, red, 1, red, 0);
  eps.FillPolygon(std::vector<LdPoint2>{{0, 0}, {1, 0}, {0, 1}}, true, red, -1, red);
  const std::string text = eps.Close();
  EXPECT_NE(text.find("1.0000 0.0000 0.0000 setrgbcolor\r\n0.48 setlinewidth\r\n[] 0 setdash\r\nnewpath\r\n"
                      "0.000 60.000 moveto\r\n150.000 60.000 lineto\r\nstroke\r\n"),
            std::string::npos)
      << text;
  // Width 3 gave 0.48 above, so a line of width 1 would have 0.16: the call with style 5 must not
  // leave even its pen settings behind.
  EXPECT_EQ(text.find("0.16 setlinewidth\r\n[] 0 setdash\r\nnewpath\r\n0.000 60.000"), std::string::npos);
  EXPECT_EQ(text.find(" arc"), std::string::npos);
  EXPECT_EQ(text.find("1.0000 1.0000 1.0000"), std::string::npos);
}

// The font's spaces become hyphens and italic adds a suffix to its name. Escapement 900 becomes 90
// rotate, which has to be taken back after the text or everything later would be turned.
TEST_F(ExportTest, EpsRotatedItalicTextAndCrossHair) {
  Open<EpsWriter> eps(*win, PathOf("t.eps"));
  eps.SetupPage(96);
  QImage image(10, 10, QImage::Format_RGB32);
  platform::Dc dc(image);
  eps.Text(dc, 50, 50, "a(b)", 0, ExportFont{"Times New Roman", 12, 400, true, 900}, 1, -1);
  eps.Marker({1, 1}, 13, 2, 0);
  eps.Marker({1, 1}, 14, 2, 0);  // no such shape
  const std::string text = eps.Close();
  const std::size_t font = text.find("/Times-New-Roman-Italic findfont\r\n12 scalefont setfont\r\n");
  const std::size_t rotate = text.find("90 rotate\r\n");
  const std::size_t show = text.find("(a\\(b\\)) show\r\n-90 rotate\r\n");
  // npos is the largest value, so the order checks alone would accept a missing part. Testing font
  // and show against npos closes that gap, and rotate, being below show, is then found as well.
  EXPECT_NE(font, std::string::npos) << text;
  EXPECT_LT(font, rotate);
  EXPECT_LT(rotate, show);
  EXPECT_NE(show, std::string::npos);
  // Shape 13 spans the view: the page's height at the point's x.
  EXPECT_NE(text.find("90.000 0.000 moveto\r\n90.000 120.000 lineto\r\n"), std::string::npos) << text;
}

TEST_F(ExportTest, SvgPenWidthZeroIsOnePixelAndPatternsRunOut) {
  Open<SvgWriter> svg(*win, PathOf("s.svg"));
  svg.LinePixels(1, 2, 3, 4, {platform::Rgb(0, 0, 255), 0, 2});
  const std::array<platform::Point, 3> triangle{{{0, 0}, {4, 0}, {0, 4}}};
  // Each hatched polygon defines a pattern of its own. The loop leaves just one free, so the first
  // green polygon takes the last number, fpat998, and the second, though identical, falls back to
  // a plain fill instead of reusing it.
  for (int i = 0; i < SvgWriter::kMaxPatterns - 1; ++i) svg.Polygon(triangle, false, platform::Rgb(0, 0, 0), 1, 0, 1);
  // Stops the test if the count is off, since the pattern number expected below depends on it.
  ASSERT_EQ(svg.PatternCount(), SvgWriter::kMaxPatterns - 1);
  svg.Polygon(triangle, false, platform::Rgb(0, 128, 0), 1, 0, 3);
  svg.Polygon(triangle, false, platform::Rgb(0, 128, 0), 1, 0, 3);
  const std::string text = svg.Close();
  EXPECT_NE(text.find("<line x1=\"1\" y1=\"2\" x2=\"3\" y2=\"4\" stroke=\"#0000ff\" stroke-width=\"1px\" "
                      "stroke-dasharray=\"20,8\" />\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("<pattern id=\"fpat998\" patternUnits=\"userSpaceOnUse\" x=\"0\" y=\"0\" width=\"10\" "
                      "height=\"10\">\r\n<g style=\"fill:none; stroke:#008000; stroke-width:1px\"> "
                      "<path d=\"M0,10 l10,-10\"/><path d=\"M0,0 l10,10\"/></g>\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("<polygon fill=\"url(#fpat998)\""), std::string::npos);
  EXPECT_NE(text.find("<polygon fill=\"#008000\""), std::string::npos);  // the 1000th: plain colour
  EXPECT_EQ(text.find("fpat999"), std::string::npos);
}

TEST_F(ExportTest, SvgSizeDialogRefusesBelowTen) {
  std::int32_t width = 200;
  std::int32_t height = 100;
  kvtest::StrictScript script;
  // The first OK, with 9 in field 211, is refused and leaves the dialog open, so the same script
  // step can correct both fields and press OK again. The limit itself, 10, is accepted.
  script.Expect("SVG").SetText(211, "9").Press(1).SetText(211, "10").SetText(212, "10").Press(1);
  TSVGDlg dialog(win, width, height);
  EXPECT_EQ(dialog.Execute(), 1);
  EXPECT_EQ(width, 10);
  EXPECT_EQ(height, 10);
  EXPECT_EQ(platform::MessageLog::Take().size(), 1u);  // "fuera de límites" once
}

// The width and the box number are kept as strings because they are typed into the dialog's
// fields, so its parsing is tested along with its limits.
struct TeXDialogCase {
  int style;
  const char* width;
  const char* box;
  bool accepted;
};

TEST_F(ExportTest, PicTeXDialogLimits) {
  // The width may go down to 0.1 but not to 0.09. The box number counts only for styles 0 and 1,
  // whose preamble has a \setbox: 256 is refused for style 0, -1 for style 1, while styles 2 and 3
  // accept 256.
  const TeXDialogCase cases[] = {{0, "0.1", "1", true}, {0, "0.09", "1", false}, {0, "8", "256", false},
                                 {1, "8", "-1", false}, {2, "8", "256", true},   {3, "8", "256", true}};
  for (const TeXDialogCase& c : cases) {
    std::int32_t style = 0;
    std::int32_t box = 1;
    long double width = 8;
    long double radius = -0.75L;
    kvtest::StrictScript script;
    // The styles are the buttons 251 to 254, so style 2 checks button 253.
    auto& step = script.Expect("PICTEX").SetCheck(251 + c.style, 1).SetText(211, c.width).SetText(212, c.box).Press(1);
    // A refused OK leaves the dialog open, so it has to be cancelled before Execute can return.
    if (!c.accepted) step.Press(2);
    TTeXDlg dialog(win, style, box, width, radius);
    EXPECT_EQ(dialog.Execute(), c.accepted ? 1 : 2) << c.style << " " << c.width << " " << c.box;
    EXPECT_EQ(platform::MessageLog::Take().size(), c.accepted ? 0u : 1u);
    EXPECT_EQ(style, c.style);  // stored also when refused
  }
}

// Styles 0 and 1 put the picture in a numbered box and load PicTeX with its five-point font, style
// 1 with the two extra inputs around it. Style 2 only loads PicTeX, and style 3 expects it to be
// loaded already.
TEST_F(ExportTest, PicTeXPreambleByStyle) {
  win->SetClientSize(501, 401);
  win->SetupView();
  win->NumberFormat().SetDecimals(2);
  const std::string expected[] = {
      "\\font\\fiverm = cmr5\r\n\\input pictex\r\n\\setbox1=\\vbox{\r\n\\beginpicture\r\n",
      "\\font\\fiverm = cmr5\r\n\\input prepictex\r\n\\input pictex\r\n\\input postpictex\r\n\\setbox1=\\vbox{\r\n"
      "\\beginpicture\r\n",
      "\\input pictex\r\n\\beginpicture\r\n",
      "\\beginpicture\r\n",
  };
  for (int style = 0; style < 4; ++style) {
    Open<PicTeXWriter> tex(*win, PathOf("p" + std::to_string(style) + ".tex"));
    EXPECT_TRUE(tex.WritePreamble(style, 1, 8));
    // End writes the closing lines and leaves the file complete, so it is read directly, without
    // Close.
    EXPECT_TRUE(tex.End());
    const std::string text = kvtest::ReadFile(tex.path_);
    EXPECT_EQ(text.substr(0, expected[style].size()), expected[style]);
    // The view is 10 units wide and the picture 8 cm, so a unit is 0.80 cm. The invisible dot
    // marks the lower left corner of the view, (-5, -4).
    EXPECT_NE(text.find("\\setcoordinatesystem units <0.80cm,0.80cm>\r\n\\put {\\phantom{.}} at -5.00 -4.00\r\n"),
              std::string::npos)
        << text;
    // The brace closes the \vbox that the preamble opened, so only the boxed styles have it.
    const std::string end = style < 2 ? "\\endpicture\r\n}\r\n" : "\\setlinear\r\n\\endpicture\r\n";
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
  }
}

// The whole file is compared, so every call marked as writing nothing is checked along with those
// that write. One unit is 20 pixels here: a line of 0.001 units covers 0.02 pixels, far below the
// limit of 0.2.
TEST_F(ExportTest, PicTeXLinesPlotsAndShadeGrids) {
  Open<PicTeXWriter> tex(*win, PathOf("l.tex"));
  tex.LineWorld({1, -1}, {1, 9});    // an end out of view: nothing
  tex.Line({0, 0}, {1, 1}, 0);       // diagonal: a two-point plot
  tex.Line({0, 0}, {0.001L, 0}, 0);  // under a fifth of a pixel: nothing
  tex.PlotOpen();
  tex.PlotPoint({1, 1});
  tex.PlotClose();  // one point: nothing
  // The return value tells whether shading was set up at all: level 1 writes no grid line, level 0
  // the finest span and level -1 a span of one point.
  EXPECT_FALSE(tex.ShadeGrid(1));
  EXPECT_TRUE(tex.ShadeGrid(0));
  EXPECT_TRUE(tex.ShadeGrid(-1));
  const std::string text = tex.Close();
  EXPECT_EQ(text,
            "\\plot 0.000 0.000 1.000 1.000 /\r\n"
            "\\setshadegrid span <0.2pt>\r\n"
            "\\setshadegrid span <1.0000000pt>\r\n");
}

TEST_F(ExportTest, PicTeXPolylineListsRunsAndClosesAfterAnOverflow) {
  Open<PicTeXWriter> tex(*win, PathOf("pl.tex"));
  const LdPoint2 points[] = {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {3, 2}};
  // Of the five segments only the second and the fourth appear in the file, each as a \plot of its
  // own with two points.
  const std::uint8_t flags[] = {1, 0, 0, 0, 0, 1};
  tex.Polyline(points, flags, 5, 1, {});
  const int n = 4000;  // more than one buffer of points
  std::vector<LdPoint2> many(n + 1);
  // The points zigzag, so no three neighbours lie on one line, and x ends at 4.0, still inside the
  // view.
  for (int i = 0; i <= n; ++i) many[i] = {i * 0.001L, (i % 2) * 0.001L};
  const std::vector<std::uint8_t> solid(n + 1, 1);
  tex.Polyline(many.data(), solid.data(), n, 0, {});
  const std::string text = tex.Close();
  const std::string dashes =
      "\\plot \r\n1.000 0.000\r\n1.000 1.000\r\n/\r\n\\plot \r\n2.000 1.000\r\n2.000 2.000\r\n/\r\n";
  EXPECT_EQ(text.substr(0, dashes.size()), dashes);
  EXPECT_EQ(text.substr(text.size() - 3), "/\r\n");
  std::size_t lines = 0;
  for (char c : text) lines += c == '\n';
  // Two dashes of 4 lines each, then one \plot line, all 4001 points and one closing slash. A full
  // buffer must therefore neither lose or repeat a point nor start a second \plot.
  EXPECT_EQ(lines, 4u + 4u + 1u + (n + 1) + 1u);
}

}  // namespace

namespace {

// The frame lies just outside the picture: the pixels run from 0 to 200 and 0 to 160, the frame
// from -1 to 201 and -1 to 161. In PicTeX its left edge is one pixel, 0.05 units, beyond -5.
TEST_F(ExportTest, TheFrameIsWrittenWhenThePictureHasOne) {
  win->Print().PrintSpec().PrintFrame = 1;
  const std::string svg = kvtest::ReadFile(Export(ExportWriter::Format::Svg, "f.svg"));
  EXPECT_NE(svg.find("<rect x=\"0\" y=\"0\" width=\"201\" height=\"161\" fill=\"#c0c0c0\" stroke=\"#000000\" "
                     "stroke-width=\"1px\" />\r\n"),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("<polygon fill=\"none\" stroke=\"#000000\" stroke-width=\"1px\" points=\"-1,161 201,161 201,-1 "
                     "-1,-1\" />\r\n"),
            std::string::npos)
      << svg;
  const std::string tex = kvtest::ReadFile(Export(ExportWriter::Format::PicTeX, "f.tex"));
  EXPECT_NE(
      tex.find("\\plot \r\n-5.050 -4.055\r\n5.050 -4.055\r\n5.050 4.055\r\n-5.050 4.055\r\n-5.050 -4.055\r\n/\r\n"),
      std::string::npos)
      << tex;
  // The picture has no other unfilled polygon, so finding none shows that the option is read anew
  // for each export.
  win->Print().PrintSpec().PrintFrame = 0;
  EXPECT_EQ(kvtest::ReadFile(Export(ExportWriter::Format::Svg, "g.svg")).find("<polygon fill=\"none\""),
            std::string::npos);
}

}  // namespace

namespace {

// The centre of the view is pixel (100, 80) and a unit is 20 pixels, so an arc starting at (1, 0)
// begins at (120, 80) with radius 20.
TEST_F(ExportTest, SvgArcsCirclesAndTheirEdges) {
  Open<SvgWriter> svg(*win, PathOf("a.svg"));
  const ExportPen pen{0, 2, 0};
  const long double pi = std::numbers::pi_v<long double>;
  svg.Arc({0, 0}, {1, 0}, pi, pen);
  // Just past a half turn the end point still rounds to the same pixel, 0.02 pixels off. Only the
  // large-arc flag tells the two arcs apart, and without it SVG would draw the short way round.
  svg.Arc({0, 0}, {1, 0}, pi + 0.001L, pen);
  svg.Circle(5, 6, 7, nullptr, nullptr);  // neither stroke nor fill: nothing
  const platform::ColorRef green = platform::Rgb(0, 255, 0);
  svg.Circle(5, 6, 7, nullptr, &green);
  // The second point lies on the rim, so its distance from the centre, one unit or 20 pixels, is
  // the radius.
  svg.CircleWorld({0, 0}, {0, 1}, &pen, nullptr);
  const std::string text = svg.Close();
  EXPECT_NE(text.find("<path d=\"M 120,80 a20,20 0  0,0  -40,0\" fill=\"none\" stroke=\"#000000\" "
                      "stroke-width=\"2px\" />\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("<path d=\"M 120,80 a20,20 0 1,0  -40,0\""), std::string::npos) << text;
  EXPECT_NE(text.find("<circle cx=\"5\" cy=\"6\" r=\"7\" fill=\"#00ff00\" stroke=\"none\" stroke-width=\"1px\" />"),
            std::string::npos);
  EXPECT_NE(text.find("<circle cx=\"100\" cy=\"80\" r=\"20\" fill=\"none\" stroke=\"#000000\" stroke-width=\"2px\" />"),
            std::string::npos);
  EXPECT_EQ(text.find("r=\"7\" fill=\"none\""), std::string::npos);
}

// Every gsave of a circle marker has its grestore, whichever parts it has.
TEST_F(ExportTest, EpsCircleMarkersKeepTheGraphicsStateBalanced) {
  Open<EpsWriter> eps(*win, PathOf("c.eps"));
  eps.SetupPage(96);
  eps.MarkerPixel(50, 50, 4, 1, true, true, 0);
  eps.MarkerPixel(50, 50, 4, 1, true, false, 0);
  eps.MarkerPixel(50, 50, 4, 1, false, true, 0);
  eps.MarkerPixel(50, 50, 4, 1, false, false, 0);  // nothing
  const std::string text = eps.Close();
  const auto count = [&](const std::string& word) {
    std::size_t n = 0;
    for (std::size_t i = text.find(word); i != std::string::npos; i = text.find(word, i + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("gsave"), 3u);
  EXPECT_EQ(count("grestore"), 3u);
  EXPECT_EQ(count("%begin circle fill"), 2u);
  // Pixels become points and y is counted from the bottom: 50 * 0.75 = 37.5, 120 - 37.5 = 82.5,
  // and the radius 4 gives 3.
  EXPECT_NE(text.find("newpath\r\n37.500 82.500 3.000 0 360 arc\r\n"), std::string::npos) << text;
}

}  // namespace

namespace {

// With no decimals the unit 0.8 cm is written "1": a quarter off, which the
// export reports and then goes on with.
TEST_F(ExportTest, PicTeXUnitsRoundedTooFarAreReported) {
  win->NumberFormat().SetDecimals(0);
  Open<PicTeXWriter> tex(*win, PathOf("u.tex"));
  EXPECT_FALSE(tex.WritePreamble(3, 1, 8));
  // The rounded unit is in the file although WritePreamble returned false. Close must come before
  // the next writer opens, as both use the window's one file stream.
  EXPECT_NE(tex.Close().find("\\setcoordinatesystem units < 1cm,"), std::string::npos);
  // With three decimals 0.8 is written exactly, so nothing is reported.
  win->NumberFormat().SetDecimals(3);
  Open<PicTeXWriter> fine(*win, PathOf("v.tex"));
  EXPECT_TRUE(fine.WritePreamble(3, 1, 8));
  fine.Close();
}

}  // namespace

namespace {

// A region is cut into vertical strips, each given by x, lower y and upper y at its two sides.
// That works only while a vertical line meets the region in a single span; otherwise ShadeRegion
// returns false and writes nothing, not even the grid line.
TEST_F(ExportTest, PicTeXShadesOnlyRegionsMonotoneInTheirDirection) {
  Open<PicTeXWriter> tex(*win, PathOf("sh.tex"));
  // An arrowhead with its tip on the right: the strip is 0.35 high at x = 4.59 and shrinks to
  // nothing at 4.94.
  const std::vector<LdPoint2> head{{4.94L, 0}, {4.59L, 0.175L}, {4.59L, -0.175L}};
  EXPECT_TRUE(tex.ShadeRegion(head, true, 0));
  const std::vector<LdPoint2> c{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 2}, {3, 2}, {3, 3}, {0, 3}};
  EXPECT_FALSE(tex.ShadeRegion(c, true, 0));  // two spans over one x: not monotone
  // The notch lies between x = 1 and x = 2, where the top drops from 3 to 1. This gives three
  // strips under one grid line, with the shared edges listed once for each side.
  const std::vector<LdPoint2> u{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
  EXPECT_TRUE(tex.ShadeRegion(u, true, 0));  // a notch from above: new columns at each vertical edge
  const std::vector<LdPoint2> upright{{1, 0}, {1, 2}, {1, 1}};
  EXPECT_FALSE(tex.ShadeRegion(upright, true, 0));  // no width in x
  EXPECT_FALSE(tex.ShadeRegion(head, true, 1));     // level 1 shades nothing
  const std::string text = tex.Close();
  EXPECT_EQ(text,
            "\\setshadegrid span <0.2pt>\r\n"
            "\\vshade 4.590000 -0.175000 0.175000 4.940000 0.000000 0.000000 /\r\n"
            "\\setshadegrid span <0.2pt>\r\n"
            "\\vshade 0.000000 0.000000 3.000000 1.000000 0.000000 3.000000 /\r\n"
            "\\vshade 1.000000 0.000000 1.000000 2.000000 0.000000 1.000000 /\r\n"
            "\\vshade 2.000000 0.000000 3.000000 3.000000 0.000000 3.000000 /\r\n");
}

}  // namespace

namespace {

// A vertical segment becomes a rule, which TeX draws itself, while a slanted one has to be
// plotted.
TEST_F(ExportTest, PicTeXSegmentsPlotSlantedAndRuleStraightOnes) {
  Open<PicTeXWriter> tex(*win, PathOf("s.tex"));
  tex.Segment({0, 0}, {1, 1}, {});
  tex.Segment({1, -1}, {1, 2}, {});
  // A cobweb chevron: the screen's pixels, the world ends for PicTeX.
  tex.PixelSegment({10, 10}, {20, 20}, {0, 0}, {-1, 1}, {});
  EXPECT_EQ(tex.Close(),
            "\\plot 0.000 0.000 1.000 1.000 /\r\n"
            "\\putrule from 1.000 -1.000 to 1.000 2.000\r\n"
            "\\plot 0.000 0.000 -1.000 1.000 /\r\n");
}

TEST_F(ExportTest, PicTeXArrowheadsAreArrowsAlongTheirAxis) {
  Open<PicTeXWriter> tex(*win, PathOf("a.tex"));
  ASSERT_EQ(tex.WidthCm(), 8);
  // A head of the screen's shape at (2, 0) pointing right.
  LdPoint2 a{}, b{};
  // The two base corners come back relative to the tip, so they are moved by 2 to place the head
  // at (2, 0).
  ASSERT_TRUE(win->ArrowGeometry({1, 0}, 0.5L, a, b));
  tex.Arrowhead({2 + a.x, a.y}, {2, 0}, {2 + b.x, b.y}, false, {});
  const std::string text = tex.Close();
  // Half-width 5: 0.5 world units are 0.4 cm of 8.
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "\\arrow <0.400cm> [0.500,1.000] from 1.50000 0.00000 to 2.00000 0.00000")
      << text;
}

TEST_F(ExportTest, PicTeXCurvesAreCutToTheView) {
  Open<PicTeXWriter> tex(*win, PathOf("c.tex"));
  tex.CurveBegin({});
  // The last point lies far above the view. The curve is followed up to the edge and ends one
  // pixel below the top, at the x where it leaves.
  for (const LdPoint2 p : {LdPoint2{0, 0}, {1, 1}, {1, 50}}) tex.CurvePoint(p, {});
  tex.CurveLift();
  tex.CurvePoint({2, 2}, {});  // a run of one point: nothing
  tex.CurveEnd();
  const std::string text = tex.Close();
  const LdRect& v = win->View().Limits();
  EXPECT_EQ(text.substr(0, text.find("/")), "\\plot \r\n0.000 0.000\r\n1.000 1.000\r\n1.000 " +
                                                tex.Num(v.ymax - win->View().UnitsPerPixel().y) + "\r\n")
      << text;
  // One slash means one finished \plot: the single point after the lift has left no empty or
  // unclosed run.
  EXPECT_EQ(std::count(text.begin(), text.end(), '/'), 1);
}

// The side of the square is one pixel in each format's own unit: 0.75 points in EPS at 96 dpi, 1
// in SVG.
TEST_F(ExportTest, APlottedPixelIsOnePixelInEpsAndSvg) {
  Open<EpsWriter> eps(*win, PathOf("p.eps"));
  eps.SetupPage(96);
  eps.PlotMark({0, 0}, 0, 0, platform::Rgb(0, 0, 0));
  const std::string e = eps.Close();
  EXPECT_NE(e.find(" moveto 0.750 0 rlineto 0 0.750 rlineto -0.750 0 rlineto closepath"), std::string::npos) << e;
  Open<SvgWriter> svg(*win, PathOf("p.svg"));
  svg.PlotMark({0, 0}, 0, 0, platform::Rgb(0, 0, 0));
  const std::string s = svg.Close();
  EXPECT_NE(s.find(" h 1 v 1 h -1 z"), std::string::npos) << s;
}

// The window has one file stream: one writer at a time.
template <typename W>
std::string Sections(TQUIWing& win, const std::string& path) {
  // Both sections go to every writer, and the caller compares the whole file, so a format that has
  // no label for one of them must write nothing for it.
  Open<W> x(win, path);
  x.Section(ExportSection::ThrowingDarts);
  x.Section(ExportSection::RiemannOverlay);
  return x.Close();
}

// EPS labels only the darts, SVG and PicTeX only the Riemann overlay, each in its own comment
// syntax, so that the label never shows in the picture.
TEST_F(ExportTest, EachFormatLabelsItsOwnSections) {
  EXPECT_EQ(Sections<EpsWriter>(*win, PathOf("s.eps")), "%begin throwing darts\r\n");
  EXPECT_EQ(Sections<SvgWriter>(*win, PathOf("s.svg")), "<!-- begin Riemann overlay -->\r\n");
  EXPECT_EQ(Sections<PicTeXWriter>(*win, PathOf("s2.tex")), "% begin Riemann overlay\r\n");
}

}  // namespace
