// Random-dot stereograms: the geometry a window size and the settings give,
// the repeat distance a surface sets, the pictures the generator draws, and
// the dialog that chooses the surfaces.
#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "../plot/plot_export_support.h"
#include "math/Constants.h"
#include "math/Random.h"
#include "platform/Bitmap.h"
#include "platform/Dc.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot3d/StereogramGeometry.h"
#include "plot3d/TRDSDlg.h"
#include "plot3d/TRDSWin.h"
#include "plot3d_test_window.h"

namespace {

using kvtest::Plot3DWin;

// The box is 4 wide in x and 4 high in y, on a client of 400 by 300 pixels, so each expected
// number below can be worked out by hand.
TEST(StereogramGeometry, RowsColumnsAndTheRepeatDistanceFollowTheClient) {
  StereogramSettings s;
  s.dotSize = 1;
  s.strips = 8;
  const LdPoint3 low{-2, -1, 0}, high{2, 3, 4};
  const auto g = StereogramGeometry::Make(400, 300, s, low, high);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->RowStep(), 2);
  EXPECT_EQ(g->Columns(), 200);
  // Two fewer than the 150 row steps that fit in 300 pixels.
  EXPECT_EQ(g->RowCount(), 148);
  EXPECT_EQ(g->ChainLength(), 24);
  // 200 columns in 8 strips make 25 columns a strip. The 200 columns have 199 gaps across the
  // box's width of 4, so one strip spans 25 gaps of 4/199 each.
  EXPECT_NEAR(static_cast<double>(g->Separation()), 4.0 * 25 / 199, 1e-15);
  EXPECT_NEAR(static_cast<double>(g->ColumnStep()), 4.0 / 199, 1e-15);
  EXPECT_NEAR(static_cast<double>(g->RowStepWorld()), 4.0 * 2 / 300, 1e-15);
  // Higher than the middle of the box, the partner comes nearer.
  EXPECT_EQ(g->PartnerX(0, 2), g->Separation());
  // Heights run from 0 to 4, so 2 is the middle, where the partner of x = 0 lies exactly one
  // separation away; 3 and 1 are one unit either side of it.
  EXPECT_LT(g->PartnerX(0, 3), g->Separation());
  EXPECT_GT(g->PartnerX(0, 1), g->Separation());
}

TEST(StereogramGeometry, NothingIsDrawnWhereThereIsNoPicture) {
  StereogramSettings s;
  s.dotSize = 3;
  const LdPoint3 low{0, 0, 0}, high{1, 1, 1};
  struct Case {
    int width;
    int height;
    const char* why;
  } cases[] = {
      {10, 300, "under two row steps wide"}, {400, 11, "under two row steps high"}, {0, 0, "no client"}};
  for (const Case& c : cases) EXPECT_FALSE(StereogramGeometry::Make(c.width, c.height, s, low, high)) << c.why;
  // At dot size 3, 12 pixels are the two row steps that the widths and heights above fall short
  // of, so this width is just accepted.
  EXPECT_TRUE(StereogramGeometry::Make(12, 18, s, low, high));
  // No surface chosen: the box was never widened.
  const LdPoint3 none{BigValue, BigValue, BigValue};
  // An unwidened box is inside out: its low corner holds the largest values and its high corner
  // the smallest.
  EXPECT_FALSE(StereogramGeometry::Make(400, 300, s, none, {-BigValue, -BigValue, -BigValue}));
  // The box has no width in x, so there is no distance to divide among the columns.
  EXPECT_FALSE(StereogramGeometry::Make(400, 300, s, low, {0, 1, 1}));
  // The strip count divides the columns, so zero must be refused even with a good client and box.
  s.strips = 0;
  EXPECT_FALSE(StereogramGeometry::Make(400, 300, s, low, high));
}

// A 3D window and its stereogram window of 400 x 300 pixels.
class Stereogram : public ::testing::Test {
 protected:
  TRDSDlg* Dialog() {
    w.CmStereogram();
    // Null if the slot holds no stereogram dialog, which the tests check before using the result.
    return dynamic_cast<TRDSDlg*>(w.Tool3Dialog(Tool3::Stereogram));
  }
  // "dibujar" with the list's rows chosen.
  TRDSWin* Draw(std::initializer_list<int> rows) {
    TRDSDlg* d = Dialog();
    EXPECT_NE(d, nullptr);
    // These are rows of the list, not record numbers; the two differ once the window holds a
    // record that the list leaves out.
    for (int row : rows) d->ListSetSel(TRDSDlg::kList, row, true);
    d->Press(TRDSDlg::kCmDraw);
    // With no rows given, a lone listed surface is still drawn.
    TRDSWin* s = w.StereogramWin();
    if (s != nullptr) {
      // The same size as the image in Picture, so the geometry of the window and of the test's
      // image agree.
      s->SetClientSize(400, 300);
      s->UpdateWindow();
    }
    return s;
  }
  QImage Picture(TRDSWin& s, std::uint32_t seed) {
    QImage image(400, 300, platform::Bitmap::kFormat);
    image.fill(Qt::white);
    // Seeding comes right before drawing, so that the dots depend on the seed alone and not on
    // random numbers used by earlier pictures.
    SeedRandom(seed);
    platform::Dc dc(image);
    s.DrawAll(dc);
    return image;
  }

  Plot3DWin w;
};

TEST_F(Stereogram, AFlatSurfaceRepeatsEachDotAtTheSeparation) {
  const int flat = w.Add3(kind::Surface, {"", "", "1"}, {-2, 2}, {-2, 2});
  TRDSWin* s = Draw({});
  ASSERT_NE(s, nullptr);
  // Draws at the known size before the geometry is read.
  Picture(*s, 1);
  ASSERT_TRUE(s->Geometry());
  const StereogramGeometry& g = *s->Geometry();
  for (long double x : {-2.0L, -1.3L, 0.5L})
    EXPECT_EQ(s->LinkPosition(static_cast<std::int16_t>(flat), x, 0.7L), x + g.Separation()) << x;
}

TEST_F(Stereogram, TheSameSeedDrawsTheSameDots) {
  w.Add3(kind::Surface, {"", "", "xx-yy"}, {-2, 2}, {-2, 2});
  w.Add3(kind::CylSurface, {"", "", "r"}, {0, 2}, {0, 6.28L});
  // Two surfaces are listed, so one has to be chosen; row 0 is the saddle.
  TRDSWin* s = Draw({0});
  ASSERT_NE(s, nullptr);
  const QImage first = Picture(*s, 17);
  const QImage again = Picture(*s, 17);
  const QImage other = Picture(*s, 18);
  EXPECT_EQ(first, again);
  // Without this, a picture that ignored the seed, or stayed blank, would pass the check above.
  EXPECT_NE(first, other);
  // Dots in the picture, and the two guide dots on the row above the bottom.
  const StereogramGeometry& g = *s->Geometry();
  int dark = 0;
  for (int y = 0; y < first.height(); ++y)
    for (int x = 0; x < first.width(); ++x) dark += first.pixelColor(x, y) != Qt::white;
  EXPECT_GT(dark, 1000);
  // With a row step of 2 this is row 298.
  const int guideRow = 300 - g.RowStep();
  int guides = 0;
  for (int x = 0; x < first.width(); ++x) guides += first.pixelColor(x, guideRow) == Qt::black;
  EXPECT_EQ(guides, 2);
}

TEST_F(Stereogram, TheDialogChoosesTheSurfacesAndChecksTheSettings) {
  w.Add3(kind::Surface, {"", "", "x"}, {-1, 1}, {-1, 1});
  // Takes record number 1 but is not listed, so from here on list rows and record numbers part:
  // the next surface is row 1 and record 2.
  w.Add(kind::SpaceCurve, {"t", "t", "t"});
  TRDSDlg* d = Dialog();
  ASSERT_NE(d, nullptr);
  // One surface listed: "dibujar" takes it without being chosen.
  EXPECT_EQ(d->ListedRecords(), std::vector<std::int16_t>{0});
  d->Press(TRDSDlg::kCmDraw);
  EXPECT_TRUE(w.StereogramRecords().Contains(0));
  ASSERT_NE(w.StereogramWin(), nullptr);

  w.Add3(kind::CylSurface, {"", "", "r"}, {0, 1}, {0, 3});
  // The dialog is already open and has to be told to list the new record.
  w.RefreshToolDialogs(true);
  EXPECT_EQ(d->ListedRecords(), (std::vector<std::int16_t>{0, 2}));
  d->ListSetSel(TRDSDlg::kList, 0, false);
  // Reading the log also empties it, so the next reading holds only what the following press
  // reports.
  kvtest::Logged();
  d->Press(TRDSDlg::kCmDraw);
  EXPECT_EQ(kvtest::Logged(), std::vector<std::string>{"seleccione algo"});

  struct Case {
    int field;
    const char* text;
    const char* message;
  } cases[] = {
      {TRDSDlg::kDepth, "0", "valor positivo?"},
      {TRDSDlg::kDepth, "-1", "valor positivo?"},
      {TRDSDlg::kStrips, "0", nullptr},
      {TRDSDlg::kDensity, "100", nullptr},
  };
  d->ListSetSel(TRDSDlg::kList, 1, true);
  // A copy, taken before the refused presses, to compare the window's settings with.
  const StereogramSettings kept = w.Stereogram();
  for (const Case& c : cases) {
    // Every field gets a good value first, so that the case's own text is the only bad one and
    // yields exactly one message.
    d->SetText(TRDSDlg::kDensity, "50");
    d->SetText(TRDSDlg::kStrips, "6");
    d->SetText(TRDSDlg::kDotSize, "2");
    d->SetText(TRDSDlg::kDepth, "0.5");
    d->SetText(c.field, c.text);
    d->Press(TRDSDlg::kCmDraw);
    const std::vector<std::string> logged = kvtest::Logged();
    ASSERT_EQ(logged.size(), 1u) << c.text;
    // A null message means that any single message will do.
    if (c.message != nullptr) {
      EXPECT_EQ(logged.front(), c.message);
    }
    EXPECT_EQ(w.Stereogram().strips, kept.strips) << c.text;
  }
  d->SetText(TRDSDlg::kDepth, "0.5");
  d->SetText(TRDSDlg::kStrips, "6");
  d->SetText(TRDSDlg::kDensity, "50");
  d->Press(TRDSDlg::kCmDraw);
  EXPECT_TRUE(kvtest::Logged().empty());
  EXPECT_EQ(w.Stereogram().strips, 6);
  // The choice is kept by record number: row 1 of the list is record 2.
  EXPECT_EQ(w.StereogramRecords().Records(), std::vector<std::int16_t>{2});
}

// The pixels a field's text inks: its picture against the empty field's.
int TextInk(QLineEdit& edit) {
  const QImage with = edit.grab().toImage();
  const QString text = edit.text();
  edit.clear();
  // Frame and background are the same in both pictures and cancel out, which leaves the text's own
  // pixels.
  const QImage without = edit.grab().toImage();
  edit.setText(text);
  // Setting the text puts the cursor at its end, which can scroll a long text; position 0 shows
  // its start in the next picture.
  edit.setCursorPosition(0);
  int n = 0;
  for (int y = 0; y < with.height(); ++y)
    for (int x = 0; x < with.width(); ++x) n += with.pixel(x, y) != without.pixel(x, y);
  return n;
}

// Each setting shows whole in its field: the depth's "0.75000" as well.
TEST_F(Stereogram, TheDialogShowsEachSettingWhole) {
  w.Add3(kind::Surface, {"", "", "x"}, {-1, 1}, {-1, 1});
  TRDSDlg* d = Dialog();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->GetText(TRDSDlg::kDepth), w.FormatNumber(w.Stereogram().depth));
  d->SetFocus(TRDSDlg::kCmDraw);  // no blinking cursor in the pictures
  const QList<QLineEdit*> fields = d->Widget()->findChildren<QLineEdit*>();
  ASSERT_EQ(fields.size(), 4);
  for (QLineEdit* field : fields) {
    const int ink = TextInk(*field);
    const QSize size = field->size();
    // If the field cut off its text, say the last zeros of "0.75000", the extra 200 pixels would
    // reveal more ink. The height stays, so the text keeps its vertical place.
    field->resize(size.width() + 200, size.height());
    EXPECT_EQ(ink, TextInk(*field)) << field->text().toStdString();
    field->resize(size);
  }
}

TEST_F(Stereogram, TheChoiceIsNoLevelSearchsBusiness) {
  const int surface = w.Add3(kind::Surface, {"", "", "xx+yy"}, {-1, 1}, {-1, 1});
  Draw({});
  ASSERT_TRUE(w.StereogramRecords().Contains(static_cast<std::int16_t>(surface)));
  const std::int16_t chosen = static_cast<std::int16_t>(surface);
  // The level commands rewrite the record's search bytes.
  w.OpenLevelWindow(chosen, DefRec::SelectZ, 1, {false, false, false, false});
  EXPECT_TRUE(w.StereogramRecords().Contains(chosen));
  // The choice must not show up in the record's search bytes, where it would read as a search to
  // run.
  EXPECT_EQ(SeedTraceFields(w.Example(surface)).EndlessSearch(), 0);
  // Records moved: the choice follows its record.
  w.Add3(kind::Surface, {"", "", "x"}, {-1, 1}, {-1, 1});
  w.DeleteItems({chosen});
  // The other surface moves down into the deleted record's number; an empty choice shows that it
  // did not inherit it.
  EXPECT_TRUE(w.StereogramRecords().Empty());
}

// The pixels of image that are not white.
int Inked(const QImage& image) {
  // An image that failed to load has no size and counts 0, so the ink checks below fail for it.
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) != Qt::white;
  return n;
}

TEST_F(Stereogram, ExportedDotsAreFilledSquaresTheReadersShow) {
  w.Add3(kind::Surface, {"", "", "xx-yy"}, {-2, 2}, {-2, 2});
  TRDSWin* s = Draw({});
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->IsCommandEnabled(kvtest::kCmExportPicTeX));
  QTemporaryDir dir;
  const std::string svg = kvtest::RunExport(*s, dir, "rds.svg", kvtest::kCmExportSvg);
  // Dot size 1 is two pixels wide on paper and in files.
  const std::size_t squares = [&] {
    // Counts the rectangles whose width and height are both 2, comparing the 21 characters from
    // the width on; a rectangle of another size, such as a background, is not counted.
    std::size_t n = 0;
    for (std::size_t at = svg.find("<rect "); at != std::string::npos; at = svg.find("<rect ", at + 1))
      n += svg.compare(svg.find(" width=", at), 21, " width=\"2\" height=\"2\"") == 0;
    return n;
  }();
  EXPECT_GT(squares, 1000u);
  const std::string eps = kvtest::RunExport(*s, dir, "rds.eps", kvtest::kCmExportEps);
  EXPECT_NE(eps.find("%!PS-Adobe"), std::string::npos);

  const QString png = dir.filePath("out.png");
  // A failed ASSERT leaves only this function, not the test, so the ink checks after each call
  // still run.
  auto run = [](const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    ASSERT_TRUE(p.waitForFinished(60000)) << program.toStdString();
    ASSERT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
  };
  // Where the converter is not installed, this check is skipped and the test can still pass.
  if (!QStandardPaths::findExecutable("rsvg-convert").isEmpty()) {
    // The white background keeps transparent areas from counting as ink.
    run("rsvg-convert", {"-b", "white", "-o", png, dir.filePath("rds.svg")});
    EXPECT_GT(Inked(QImage(png)), 2000);
  }
  if (!QStandardPaths::findExecutable("gs").isEmpty()) {
    // Crops the page to the picture's bounding box and renders it at 96 dots per inch, over the
    // same output file.
    run("gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-r96", "-sDEVICE=png16m", "-o", png,
               dir.filePath("rds.eps")});
    EXPECT_GT(Inked(QImage(png)), 2000);
  }
}

}  // namespace
