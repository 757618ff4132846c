// Texts reach each format escaped for it: XML entities and UTF-8 in SVG,
// PostScript string escapes in EPS, UTF-8 in TeX.
#include "export_test_support.h"

#include "canvas/EpsWriter.h"
#include "canvas/PicTeXWriter.h"
#include "canvas/SvgWriter.h"

#include <numbers>

namespace {

using kvtest::ExportTest;

// The SVG and TeX columns hold UTF-8. The EPS column is plain ASCII, since anything beyond it is
// written there as an octal escape.
struct EscapeCase {
  const char* utf8;  // the text as typed
  const char* svg;
  const char* eps;
  const char* tex;
};

// EPS takes the octal code of the code page 1252 byte: ñ is 0xF1, so \361, and ú is 0xFA, so \372.
// A line break vanishes in SVG, stays as \015\012 in EPS and gives two spaces in TeX, one each for
// CR and LF.
const EscapeCase kCases[] = {
    {"(", "(", "\\(", "("},
    {")", ")", "\\)", ")"},
    {"\\", "\\", "\\\\", "\\"},
    {"<", "&lt;", "<", "<"},
    {"&", "&amp;", "&", "&"},
    {"\"'>", "&quot;&apos;&gt;", "\"'>", "\"'>"},
    {"ñandú", "ñandú", "\\361and\\372", "ñandú"},
    {"a\r\nb", "ab", "a\\015\\012b", "a  b"},
    {"(x)\\<&é", "(x)\\&lt;&amp;é", "\\(x\\)\\\\<&\\351", "(x)\\<&é"},
};

TEST(ExportEscaping, EachFormatEscapesItsOwnCharacters) {
  for (const EscapeCase& c : kCases) {
    const std::string text = platform::Utf8ToCp1252(c.utf8);
    EXPECT_EQ(SvgEscape(text), c.svg) << c.utf8;
    EXPECT_EQ(EpsEscape(text), c.eps) << c.utf8;
    EXPECT_EQ(TeXText(text), c.tex) << c.utf8;
  }
}

TEST(ExportEscaping, SymbolFontTextsBecomeTheirGreekLetters) { EXPECT_EQ(SvgEscape("3p/4", true), "3π/4"); }

TEST(ExportEscaping, TickLabelsKeepTeXSpecialsLiteral) {
  EXPECT_EQ(TeXLiteral("50%"), "50\\%");
  EXPECT_EQ(TeXLiteral(platform::Utf8ToCp1252("#$&_{}~^\\°")),
            "\\#\\$\\&\\_\\{\\}\\char\"7E{}\\char\"5E{}$\\backslash$°");
}

// A note holding every character that needs care still gives files their
// readers take.
TEST_F(ExportTest, ANoteOfEveryHardCharacterStillOpens) {
  win->noteText = platform::Utf8ToCp1252("(a) \\ <b> & \"c\" 'd' ñ é ü ° – €");
  const std::string svg = kvtest::ReadFile(Export(ExportWriter::Format::Svg, "hard.svg"));
  EXPECT_NE(svg.find("> (a) \\ &lt;b&gt; &amp; &quot;c&quot; &apos;d&apos; ñ é ü ° – € </text>"), std::string::npos);
  const std::string eps = kvtest::ReadFile(Export(ExportWriter::Format::Eps, "hard.eps"));
  // In code page 1252 the en dash is 0x96 and the euro sign 0x80, hence \226 and \200.
  EXPECT_NE(eps.find("(\\(a\\) \\\\ <b> & \"c\" 'd' \\361 \\351 \\374 \\260 \\226 \\200) show"), std::string::npos);
  if (kvtest::HaveTool("rsvg-convert")) {
    QByteArray output;
    EXPECT_EQ(
        kvtest::RunTool("rsvg-convert",
                        {"-o", QString::fromStdString(PathOf("hard.png")), QString::fromStdString(PathOf("hard.svg"))},
                        {}, &output),
        0)
        << output.toStdString();
  }
  if (kvtest::HaveTool("gs")) {
    QByteArray output;
    EXPECT_EQ(kvtest::RunTool("gs",
                              {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox",
                               QString::fromStdString(PathOf("hard.eps"))},
                              {}, &output),
              0)
        << output.toStdString();
    // RunTool merges standard error into the output, so a complaint on either stream is caught
    // here even when the exit code is 0.
    EXPECT_FALSE(output.contains("Error")) << output.toStdString();
  }
}

}  // namespace

namespace {

// Each symbol letter, and the minus sign, gets a math group of its own, while digits and the slash
// stay ordinary text and % is escaped as in TeXLiteral.
TEST(ExportEscaping, SymbolFontLabelsBecomeTeXMath) {
  EXPECT_EQ(TeXSymbolLiteral("3p/4"), "3$\\pi$/4");
  EXPECT_EQ(TeXSymbolLiteral("-P"), "$-$$\\Pi$");
  EXPECT_EQ(TeXSymbolLiteral("1.5%"), "1.5\\%");
}

TEST_F(ExportTest, PiLabelsShowPiInEveryFormat) {
  win->Labels().SetInPi(0, true);
  win->SetViewCentre(0, 0, 2 * std::numbers::pi_v<long double>);
  // Ticks every π/2 along x give the label π/2 that both searches below look for.
  win->Axes().SetTickInterval({std::numbers::pi_v<long double> / 2, 1});
  const std::string tex = kvtest::ReadFile(Export(ExportWriter::Format::PicTeX, "pi.tex", 3));
  EXPECT_NE(tex.find("\\put {\\strut $\\pi$/2} [t]"), std::string::npos) << tex;
  const std::string svg = kvtest::ReadFile(Export(ExportWriter::Format::Svg, "pi.svg"));
  EXPECT_NE(svg.find("> π/2 </text>"), std::string::npos);
}

}  // namespace
