// Text notes reach every export: SVG and EPS through their text twins in
// the note's own font, PicTeX as its own lines.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "canvas/TQUIWint.h"
#include "canvas_test_support.h"

namespace {

// The exports draw the notes alone, without grid, axes or curves, so the tests find nothing but
// note text in the files.
class NoteExportWin : public TQUIWint {
 public:
  NoteExportWin() : TQUIWint(nullptr, "notes") {
    // The window is a plain member of the fixture, which destroys it, so closing must not delete
    // it as well.
    SetDeleteOnClose(false);
    // Saved settings are neither read nor written, which keeps the tests independent of the
    // machine and of one another.
    Settings().SetWritesAtClose(false);
    Settings().SetReadsAtSetup(false);
  }
  void Export(ExportWriter::Format format) {
    RunExport(format, [this](platform::Dc& dc) { DrawNotes(dc, Notes(), 0); });
  }
  void PaintPicTeX() override { Export(ExportWriter::Format::PicTeX); }
  void PaintEps() override { Export(ExportWriter::Format::Eps); }
  void PaintSvg() override { Export(ExportWriter::Format::Svg); }
};

struct ExportNotes : ::testing::Test {
  ExportNotes() {
    platform::PinScreenCaps(platform::DeviceCaps{1024, 768, 271, 203, 96, 96});
    win.Create();
    win.SetClientSize(kvtest::kPlotWidth, kvtest::kPlotHeight);
    win.SetupView();
    win.NumberFormat().SetDecimals(2);
    // Two notes that differ only in their angle: escapement counts tenths of a degree, so 900 is a
    // quarter turn. They share one box, hence one centre, and each test can tell the upright form
    // from the turned one.
    for (int escapement : {0, 900}) {
      TextRec t;
      t.text = "a<b & (c)";
      t.anchor = kAnchorFixed;
      t.font = win.Fonts()[TQUIWint::kNoteFontSlot].font;
      t.font.escapement = escapement;
      t.pointSize = 12;
      t.colour = platform::Rgb(0, 0, 255);
      t.x1 = -2;
      t.x2 = 0;
      t.y1 = 1;
      t.y2 = 2;
      t.visible = 1;
      win.Notes().push_back(t);
    }
  }
  // The pinned resolution is global to the process and would otherwise leak into later tests.
  ~ExportNotes() override { platform::UnpinScreenCaps(); }

  // A null dialog name is for EPS, which asks for the file only. The script's block ends before
  // the file is read back.
  std::string Export(int command, const char* name, const char* dialog) {
    const std::string path = dir.filePath(name).toStdString();
    {
      kvtest::StrictScript script;
      script.ExpectSaveFile(path);
      if (dialog != nullptr) script.Expect(dialog).Press(1);
      win.Command(command);
    }
    QFile f(QString::fromStdString(path));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll().toStdString();
  }

  QTemporaryDir dir;
  NoteExportWin win;
};

TEST_F(ExportNotes, SvgWritesEachNoteInItsFontAndColour) {
  const std::string svg = Export(87, "n.svg", "SVG");
  // 12 points at the pinned 96 dpi are 12 * 96 / 72 = 16 pixels.
  EXPECT_NE(svg.find("font-size=\"16\" font-weight=\"400\" fill=\"#0000ff\" text-anchor=\"start\"> a&lt;b &amp; (c) "
                     "</text>\r\n"),
            std::string::npos)
      << svg;
  // The turned note sits at the origin of a group that carries its position and angle. SVG's y
  // axis points down, so the counterclockwise quarter turn is -90 here, while EPS writes 90.
  const std::size_t group = svg.find("<g transform=\"translate(");
  ASSERT_NE(group, std::string::npos);
  EXPECT_NE(svg.find(") rotate(-90)\">\r\n<text x=\"0\" y=\"0\"", group), std::string::npos);
  EXPECT_NE(svg.find("</text>\r\n</g>\r\n", group), std::string::npos);
}

TEST_F(ExportNotes, EpsShowsEachNoteEscaped) {
  const std::string eps = Export(85, "n.eps", nullptr);
  EXPECT_NE(eps.find("0.0000 0.0000 1.0000 setrgbcolor\r\n(a<b & \\(c\\)) show\r\n"), std::string::npos) << eps;
  // The closing -90 rotate undoes the turn, so that whatever is drawn next is upright again.
  EXPECT_NE(eps.find("90 rotate\r\n0.0000 0.0000 1.0000 setrgbcolor\r\n(a<b & \\(c\\)) show\r\n-90 rotate\r\n"),
            std::string::npos);
}

TEST_F(ExportNotes, PicTeXPutsEachNoteAtItsCentre) {
  const std::string tex = Export(70, "n.tex", "PICTEX");
  // The box runs from -2 to 0 and from 1 to 2, so its centre is (-1, 1.5). The text stands between
  // dollar signs without escapes, and both notes go in this way whatever their angle.
  EXPECT_NE(tex.find("\\put {$a<b & (c)$} at -1.00 1.50\r\n"), std::string::npos) << tex;
}

}  // namespace
