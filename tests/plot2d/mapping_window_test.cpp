// The mapping windows: the default grid of a new document, a new mapping
// and the range view fitted to its image, the Jacobian readout, the table,
// series, the cursor image, the grid dialog, the settings file and the
// document with the range window's settings.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>

#include "../support/recording.h"
#include "platform/Dc.h"
#include "platform/DialogScript.h"
#include "platform/KeyPoll.h"
#include "platform/MenuBar.h"
#include "platform/MessageBox.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot/TFnListDlg.h"
#include "plot2d/MappingText.h"
#include "plot2d/NewCurveKinds.h"
#include "plot2d/OdeCurves.h"
#include "plot2d/TDom2Win.h"
#include "plot2d/TMapGridDlg.h"
#include "plot2d/TRan2Win.h"
#include "shell/ColorTable.h"
#include "shell/FileHeader.h"
#include "shell/TTextWin.h"
#include "tools/PlotDocument.h"

namespace {

// Whatever the script reports as a mismatch becomes a test failure, so a wrong or unexpected
// dialog shows up even in tests that never ask for Done().
platform::DialogScript Script() {
  return platform::DialogScript([](const std::string& m) { ADD_FAILURE() << m; });
}

// A domain and range pair as the launcher makes it, settings files neither
// read nor written, messages going to the log.
class MappingPair {
 public:
  // An empty path gives a new document; with a path, the saved document is loaded by the time the
  // constructor returns. The flag zPlane chooses between the complex plane (maz) and the real one
  // (ma2).
  explicit MappingPair(bool zPlane = false, const std::string& path = {}) {
    platform::SetTestMode(true);
    // Messages left over from an earlier test would otherwise be found by tests that check the
    // log.
    platform::MessageLog::Clear();
    domain = new TDom2Win(nullptr, zPlane ? "dominio1.maz" : "dominio1.ma2");
    range = new TRan2Win(nullptr, "rango");
    for (TMap2Win* w : {static_cast<TMap2Win*>(domain), static_cast<TMap2Win*>(range)}) {
      // The destructor deletes both objects itself, so a window that deleted itself on closing
      // would be deleted twice.
      w->SetDeleteOnClose(false);
      w->Settings().SetReadsAtSetup(false);
      w->Settings().SetWritesAtClose(false);
    }
    // Pairing, path and version come before Create, because the document and both windows' views
    // are set up from there on.
    PairMappingWindows(*domain, *range, zPlane);
    domain->Document().SetInitialPath(path);
    domain->Document().SetVersion(25);
    domain->Create();
    domain->Show();
    // The mouse tests count on this width: they take one pixel as 2 * HalfWidth().x / 400.
    domain->SetClientSize(400, 300);
    range->Create();
    range->Show();
    range->SetClientSize(400, 300);
    // Both windows paint once here. The first drawing may widen the range view by 2 %, so tests
    // read the views after that has happened.
    domain->UpdateWindow();
    range->UpdateWindow();
  }
  // Closing the domain window closes its range window as well, hence the test before the second
  // DestroyWindow. The objects are deleted after both windows are closed, and test mode ends last.
  ~MappingPair() {
    domain->DestroyWindow();
    if (!range->IsDestroyed()) range->DestroyWindow();
    delete range;
    delete domain;
    platform::ResetTestMode();
  }
  // "&Nuevo ..." of the "&Map" menu with the dialog's defaults.
  void NewMapping() {
    // The script has to be in place before the command is sent, since the dialog runs inside the
    // command. Button 1 accepts the defaults: the shear (2x - y, x + y), or z squared in the
    // complex plane. A failed ASSERT here leaves this helper but not the test that called it.
    auto script = Script();
    script.Expect(domain->Interp().complexMode ? "EQUA401" : "EQUA402").Press(1);
    ASSERT_TRUE(domain->Command(kCmNewMapping));
    ASSERT_TRUE(script.Done());
  }

  // Saves the domain's document under `path`.
  bool SaveAs(const std::string& path) {
    // SaveDocument takes no path, so the name has to be put into the document first.
    domain->Document().SetFileName(path);
    domain->Document().SetNamed(true);
    return domain->SaveDocument();
  }

  // Both are owned by the pair. They stay valid after DestroyWindow, so a test may close a window
  // and still ask it questions.
  TDom2Win* domain;
  TRan2Win* range;
};

TEST(MappingDocument, ANewXyDocumentHoldsTheDefaultGridShownUnchanged) {
  MappingPair pair;
  TDom2Win& d = *pair.domain;
  // LastUsed is the index of the last record, so 1 means two records: one family of grid lines for
  // each direction.
  ASSERT_EQ(d.Inventory().LastUsed(), 1);
  const MappingGrid g = d.GridOfRecords();
  EXPECT_EQ(g.min.x, -5.0L);
  EXPECT_EQ(g.max.y, 5.0L);
  EXPECT_EQ(g.divX, 10);
  EXPECT_EQ(g.divY, 10);
  for (int i = 0; i < 2; ++i) {
    const ExmpRec& r = d.Example(i);
    EXPECT_EQ(r.kind, kind::Parametric);
    // The marker tells a grid record from a parametric curve the user entered. Slots 27 and 28
    // hold the curve parameter and the family constant; they lie beyond the letters, which take
    // slots 1 to 26.
    EXPECT_EQ(r.aux[1], TDom2Win::kGridMarker);
    EXPECT_EQ(r.aux[4], 27);
    EXPECT_EQ(r.sweepSlot, 28);
    EXPECT_FALSE(d.IsDerived(static_cast<std::int16_t>(i)));
  }
  // The domain view frames the grid with 6 % to spare.
  EXPECT_NEAR(static_cast<double>(d.View().HalfWidth().x), 5.3, 1e-12);
  // Without a mapping the range shows the grid as it is, framed as in the
  // domain and widened by 2 % at its first drawing.
  EXPECT_EQ(pair.range->Space().MappingIndex(), -1);
  // The grid's half-width 5 with 6 % to spare is 5.3, and the first drawing makes it 5.3 * 1.02 =
  // 5.406.
  EXPECT_NEAR(static_cast<double>(pair.range->View().HalfWidth().x), 5.3 * 1.02, 1e-12);
  EXPECT_NEAR(static_cast<double>(pair.range->View().HalfWidth().y), 5.3 * 1.02, 1e-12);
  LdPoint2 p{1.5L, -2.0L};
  // EvalExample replaces the point by its image in place. The range window has no records of its
  // own, so it has to borrow the domain's for the call; without a mapping the point comes back as
  // it went in.
  pair.range->WithDomainRecords([&] { EXPECT_TRUE(pair.range->EvalExample(p)); });
  EXPECT_EQ(p.x, 1.5L);
  EXPECT_EQ(p.y, -2.0L);
  EXPECT_EQ(d.FileData().defaultExtension, "ma2");
  EXPECT_EQ(pair.range->Title(), "rango [dominio1.ma2]");
}

TEST(MappingDocument, TheUsersTAndKDoNotMoveTheGrid) {
  MappingPair pair;
  TDom2Win& d = *pair.domain;
  d.Interp().SetVariable(VarTable::SlotT, 100.0L);
  // A letter's slot is its distance from '@', so K is slot 11. The value 100 there and in T would
  // show up below if the grid read the user's variables.
  d.Interp().SetVariable('K' - '@', 100.0L);
  const ExmpRec& r = d.Example(0);
  // Different values in the two slots show which one each formula reads: 2 for the parameter, 3
  // for the family constant.
  d.Interp().VariableSlot(27) = ComplexLd{2.0L, 0};
  d.Interp().VariableSlot(28) = ComplexLd{3.0L, 0};
  // Evaluate leaves its result in the root node of the tree, where the checks below pick it up.
  ASSERT_TRUE(d.Interp().Evaluate(r.tree[TreeX].get()));
  ASSERT_TRUE(d.Interp().Evaluate(r.tree[TreeY].get()));
  EXPECT_EQ(r.tree[TreeX]->value.re, 3.0L);  // x = k
  EXPECT_EQ(r.tree[TreeY]->value.re, 2.0L);  // y = t
}

TEST(MappingDocument, ANewDocumentStartsOverInBothWindows) {
  MappingPair pair;
  pair.NewMapping();
  TDom2Win& d = *pair.domain;
  d.ShowInventoryDialog();
  ASSERT_NE(d.InventoryDialog(), nullptr);
  ASSERT_TRUE(d.InventoryDialog()->IsVisible());
  // The marker is there so that clearing the range's freehand list can be seen; an empty list
  // would prove nothing.
  pair.range->AppendImageMarker(FreehandPtRec::Point({1, 1}, false));
  auto script = Script();
  script.Expect("YNCMBOX").Press(89);  // not saved
  // The new mapping is an unsaved change, so changing the plane first asks about saving. The
  // answer must be scripted before the command.
  ASSERT_TRUE(d.Command(kCmPlaneZ));
  EXPECT_TRUE(script.Done());
  EXPECT_TRUE(d.Interp().complexMode);
  EXPECT_EQ(d.Inventory().LastUsed(), 1);
  EXPECT_EQ(d.Space().MappingIndex(), -1);
  EXPECT_EQ(pair.range->Space().MappingIndex(), -1);
  // The dialog object outlives the old document and is just hidden, which is why the pointer can
  // still be used here.
  EXPECT_FALSE(d.InventoryDialog()->IsVisible());
  EXPECT_TRUE(pair.range->FreehandPaths().empty());
  EXPECT_EQ(d.FileData().defaultExtension, "maz");
  EXPECT_EQ(pair.range->Title(), "rango [dominio.maz]");
}

TEST(MappingDocument, EachWindowHasItsOwnMenuAndSettingsFile) {
  MappingPair pair;
  struct Case {
    TMap2Win* window;
    const char* popups;
    const char* settings;
  };
  for (const Case c :
       {Case{pair.domain, "&Archivo|&Editar|&Ver|&Ecua|&Map|E&jes|&Btns|&Misc|A&nim|A&yuda|", "dom2.ini"},
        Case{pair.range, "&Archivo|&Ver|E&jes|&Btns|&Misc|", "ran2.ini"}}) {
    platform::MenuBar* menu = c.window->Menu();
    ASSERT_NE(menu, nullptr);
    std::string popups;
    // Joining the titles with a bar checks their number, order and spelling in one comparison.
    for (int i = 0; i < menu->PopupCount(); ++i) popups += menu->Popup(i)->title().toStdString() + "|";
    EXPECT_EQ(popups, c.popups);
    EXPECT_EQ(c.window->Settings().FileName(), c.settings);
  }
}

TEST(MappingDocument, TheButtonsAndMapMenusHaveTheirHelpTexts) {
  struct Case {
    int command;
    const char* firstLine;
  };
  // The texts are in a single-byte character set: \xF3 is an o and \xFA a u with an acute accent.
  // Just the first line is compared, so the rest of the help may change freely.
  for (const Case c : {Case{333, "Botones del rat\xF3n en la ventana de dominio"}, Case{339, "Men\xFA Map"}}) {
    MappingPair pair;
    ASSERT_TRUE(pair.domain->Command(c.command));
    TTextWin* help = pair.domain->HelpWin();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->TextBuf().substr(0, help->TextBuf().find('\n')), c.firstLine);
    // An empty log shows that the help text was found without any message to the user.
    EXPECT_TRUE(platform::MessageLog::Take().empty());
  }
}

TEST(MappingImages, TheShearFitsTheRangeViewToTheImageOfTheGrid) {
  MappingPair pair;
  pair.NewMapping();
  TDom2Win& d = *pair.domain;
  // The two grid records keep indices 0 and 1, so the mapping becomes record 2, and both windows
  // must point at that index.
  ASSERT_EQ(d.Inventory().LastUsed(), 2);
  EXPECT_EQ(d.Example(2).kind, kind::PlaneMap);
  EXPECT_EQ(d.Space().MappingIndex(), 2);
  EXPECT_EQ(pair.range->Space().MappingIndex(), 2);
  const WorldView& v = pair.range->View();
  EXPECT_NEAR(static_cast<double>(v.Centre().x), 0.0, 1e-12);
  EXPECT_NEAR(static_cast<double>(v.Centre().y), 0.0, 1e-12);
  // Over the grid box 2x - y runs from -15 to 15 and x + y from -10 to 10. With 6 % to spare that
  // gives 15 * 1.06 = 15.9 and 10 * 1.06 = 10.6.
  EXPECT_NEAR(static_cast<double>(v.HalfWidth().x), 15.9, 1e-9);
  EXPECT_NEAR(static_cast<double>(v.HalfWidth().y), 10.6, 1e-9);
  // The range window draws the domain's examples through the mapping.
  LdPoint2 p{1.0L, 2.0L};
  pair.range->WithDomainRecords([&] { EXPECT_TRUE(pair.range->EvalExample(p)); });
  // (1, 2) goes to (2 * 1 - 2, 1 + 2) = (0, 3).
  EXPECT_EQ(p.x, 0.0L);
  EXPECT_EQ(p.y, 3.0L);
  // The domain's own examples are back where they belong.
  EXPECT_EQ(d.Inventory().LastUsed(), 2);
  // The records are lent for the length of the call; afterwards the range's own inventory is as
  // empty as before.
  EXPECT_EQ(pair.range->Inventory().LastUsed(), -1);
}

TEST(MappingImages, GridFitCountsPointsAndGuardsDegenerateImages) {
  const LdRect box{-5, 5, -5, 5};
  auto identity = [](LdPoint2&) { return true; };
  const auto fit = mapping::FitGridImage(box, 10, 10, identity);
  ASSERT_TRUE(fit);
  // Ten cells a side have eleven nodes a side, and 11 * 11 = 121 points are mapped.
  EXPECT_EQ(fit->mapped, 121);
  // One image point: half-extents 0.53 around it.
  const auto single = mapping::FitGridImage(box, 10, 10, [](LdPoint2& p) {
    p = {2, 3};
    return true;
  });
  ASSERT_TRUE(single);
  // An image without extent gets a half-extent of 0.5 before the 6 % are added, 0.5 * 1.06 = 0.53,
  // so the view never collapses to zero width.
  EXPECT_NEAR(static_cast<double>(single->box.halfWidths.x), 0.53, 1e-15);
  EXPECT_NEAR(static_cast<double>(single->box.centre.y), 3.0, 1e-15);
  // No point with an image, or no cells: nothing to fit to.
  EXPECT_FALSE(mapping::FitGridImage(box, 10, 10, [](LdPoint2&) { return false; }));
  // Zero divisions in one direction are refused even though the mapping itself would succeed.
  EXPECT_FALSE(mapping::FitGridImage(box, 0, 10, identity));
}

TEST(MappingImages, AMappingWithoutImagesKeepsThePreviousRangeView) {
  MappingPair pair;
  auto script = Script();
  // -1 - x*x is below zero for every real x, so no grid node has an image and there is nothing to
  // fit the view to.
  script.Expect("EQUA402").SetText(211, "sqrt(-1-x*x)").SetText(212, "y").Press(1);
  // This is a copy, not a reference; it has to be taken before the command that could change the
  // view.
  const WorldView before = pair.range->View();
  ASSERT_TRUE(pair.domain->Command(kCmNewMapping));
  EXPECT_EQ(pair.range->View().Centre().x, before.Centre().x);
  EXPECT_EQ(pair.range->View().HalfWidth().x, before.HalfWidth().x);
  // Bounds gathered from no points at all could leave an infinite or undefined size, and later
  // pixel conversions would fail on it.
  EXPECT_TRUE(std::isfinite(static_cast<double>(pair.range->View().HalfWidth().y)));
}

TEST(MappingImages, FillWindowUsesTheDomainViewOnceOneWasSet) {
  MappingPair pair;
  pair.NewMapping();
  // The arguments are a centre (0, 0) and half-widths of 1. Setting a view turns MappingSetting to
  // 1, and from then on the images are taken over the view instead of the grid box.
  pair.domain->SetViewLimits(0, 0, 1, 1, true);
  EXPECT_EQ(pair.domain->MappingSetting(), 1);
  ASSERT_TRUE(pair.range->ComputeImages());
  // Over the square from -1 to 1 the expression 2x - y runs from -3 to 3. Its width of 6 times
  // 0.53 is 3.18.
  EXPECT_NEAR(static_cast<double>(pair.range->View().HalfWidth().x), 0.53 * 6, 1e-9);
  ASSERT_TRUE(pair.range->Command(kCmFillRange));
  // Filling the window puts the setting back to 0, so the fit covers the whole grid again and
  // returns to 15 * 1.06 = 15.9.
  EXPECT_EQ(pair.domain->MappingSetting(), 0);
  EXPECT_NEAR(static_cast<double>(pair.range->View().HalfWidth().x), 15.9, 1e-9);
}

TEST(MappingReadouts, JacobianOfTheShearIsThreeEverywhere) {
  MappingPair pair;
  pair.NewMapping();
  // The partial derivatives are 2, -1, 1 and 1 at any point, so the determinant is 2 * 1 - (-1) *
  // 1 = 3.
  for (const LdPoint2 p : {LdPoint2{0, 0}, LdPoint2{1.25L, -3}, LdPoint2{-4, 4}}) {
    const std::string text = pair.domain->JacobianText(p);
    const auto at = text.rfind("det = ");
    ASSERT_NE(at, std::string::npos) << text;
    // "det = " is six characters long; stod reads the number after it and stops at the first
    // character that does not belong to it.
    EXPECT_NEAR(std::stod(text.substr(at + 6)), 3.0, 1e-12) << text;
    EXPECT_EQ(text.substr(0, text.find("\r\n")), "F(x,y) = 2x-y");
  }
  // Lines end in CR LF, the last one without.
  const std::string text = pair.domain->JacobianText({0, 0});
  // Eleven line feeds separate twelve lines, as the last line has no ending of its own.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 11);
  EXPECT_NE(text.back(), '\n');
}

TEST(MappingReadouts, JacobianOfZSquaredAtOnePlusI) {
  MappingPair pair(true);
  pair.NewMapping();
  ASSERT_EQ(pair.domain->Example(2).kind, kind::ComplexMap);
  // The text is rounded to the chosen number of decimals, so seven are needed for the comparison
  // to 1e-7 below.
  pair.domain->NumberFormat().SetDecimals(7);
  const std::string text = pair.domain->JacobianText({1, 1});
  const auto at = text.rfind("|F'(z)| = ");
  ASSERT_NE(at, std::string::npos) << text;
  // F' = 2z is 2 + 2i at 1 + i, and its modulus is the square root of 8, 2.8284271. The 10 skips
  // the label just searched for.
  EXPECT_NEAR(std::stod(text.substr(at + 10)), 2.8284271, 1e-7) << text;
}

TEST(MappingReadouts, AFailedValueIsShownAsAQuestionMark) {
  MappingPair pair;
  auto script = Script();
  script.Expect("EQUA402").SetText(211, "sqrt(x)").SetText(212, "y").Press(1);
  ASSERT_TRUE(pair.domain->Command(kCmNewMapping));
  const std::string text = pair.domain->JacobianText({-1, 0});
  // sqrt(x) has no real value around x = -1. The derivative that needs it fails, and so does the
  // determinant built from it, but the text is still produced.
  EXPECT_NE(text.find("DxF = ?"), std::string::npos) << text;
  EXPECT_NE(text.find("det = ?"), std::string::npos) << text;
}

TEST(MappingReadouts, TheTableOfATenByTenGridHasElevenLinesOfElevenCells) {
  MappingPair pair;
  pair.NewMapping();
  const auto text = pair.domain->TableText();
  ASSERT_TRUE(text);
  std::vector<std::string> lines;
  // Here the last line ends in CR LF too, unlike in the Jacobian text; the assertion stops the
  // loop if an ending is missing.
  for (std::size_t from = 0; from < text->size();) {
    const std::size_t end = text->find("\r\n", from);
    ASSERT_NE(end, std::string::npos);
    lines.push_back(text->substr(from, end - from));
    from = end + 2;
  }
  // One heading line and eleven rows, one for each x node of the ten cells.
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_NE(lines[0].find("x \\ y"), std::string::npos);
  // A cell is a pair in parentheses, so counting the opening ones counts the cells without
  // depending on column widths. The heading at index 0 is left out.
  for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), '('), 11);
  // x = -5, y = -5: (2x - y, x + y) = (-5, -10).
  EXPECT_NE(lines[1].find("-10"), std::string::npos) << lines[1];
  // The command shows it in columns of a fixed-pitch font.
  ASSERT_TRUE(pair.domain->Command(kCmMappingTable));
  ASSERT_TRUE(pair.domain->TableWindow());
  EXPECT_EQ(pair.domain->TableWindow()->TextBuf(), *text);
  EXPECT_EQ(pair.domain->TableWindow()->FontSlotIndex(), 6);
}

TEST(MappingReadouts, TableSizeTestDoesNotWrapAndWideNumbersDoNotOverrun) {
  EXPECT_TRUE(mapping::MappingTableFits(10, 10, 10));
  EXPECT_FALSE(mapping::MappingTableFits(200, 200, 10));
  // About 32768 * 32768 * 1000 characters is roughly 10^12, far beyond 32 bits. A product that
  // wrapped could come out small and pass as fitting.
  EXPECT_FALSE(mapping::MappingTableFits(32767, 32767, 1000));
  EXPECT_FALSE(mapping::MappingTableFits(0, 10, 10));
  // Numbers wider than their field widen the text instead of overrunning it.
  const std::string wide(300, '9');
  // A 1 by 1 grid has four nodes with two numbers each, so the cells alone hold eight of the
  // 300-digit numbers. More than five times that length shows that nothing was cut to the field
  // width.
  const std::string text = mapping::MappingTableText(
      1, 1, LdRect{0, 1, 0, 1}, 4,
      [](long double, long double) {
        return std::pair<long double, long double>{1, 2};
      },
      [&](long double) { return wide; });
  EXPECT_GT(text.size(), 5 * wide.size());
}

TEST(MappingSeries, TheRootsOfUnitySumToZero) {
  MappingPair pair(true);
  auto script = Script();
  script.Expect("EQUA218").Press(1);
  ASSERT_TRUE(pair.domain->Command(kCmSeries));
  ASSERT_TRUE(script.Done());
  TDom2Win& d = *pair.domain;
  // The view fitted to all curves frames the grid with the new series.
  const LdRect& view = d.View().Limits();
  // The new points lie on the unit circle, so a view fitted to them alone would be much smaller
  // than the grid's box.
  EXPECT_LE(view.xmin, -5.0L);
  EXPECT_GE(view.xmax, 5.0L);
  EXPECT_LE(view.ymin, -5.0L);
  EXPECT_GE(view.ymax, 5.0L);
  const ExmpRec& r = d.Example(d.Inventory().LastUsed());
  ASSERT_EQ(r.kind, kind::Series);
  EXPECT_EQ(r.text[TextX], "n");
  EXPECT_EQ(r.text[TextY], "cis(2pi*n/17)");
  ComplexLd sum{0, 0};
  // n = 1 to 17 runs once through all the 17th roots of unity, and those add up to zero.
  for (int n = 1; n <= 17; ++n) {
    d.Interp().VariableSlot('N' - '@') = ComplexLd{static_cast<long double>(n), 0};
    ASSERT_TRUE(d.Interp().Evaluate(r.tree[TreeY].get()));
    // The second formula yields a complex value, so both of its parts are summed; the first
    // formula is just the index n.
    sum = ComplexLd{sum.re + r.tree[TreeY]->value.re, sum.im + r.tree[TreeY]->value.im};
  }
  EXPECT_NEAR(static_cast<double>(sum.re), 0.0, 1e-15);
  EXPECT_NEAR(static_cast<double>(sum.im), 0.0, 1e-15);
}

TEST(MappingSeries, AComplexPointIsOneNumberForXAndY) {
  MappingPair pair(true);
  auto script = Script();
  script.Expect("EQUA309").Press(1);
  ASSERT_TRUE(pair.domain->Command(kCmComplexPoint));
  ASSERT_TRUE(script.Done());
  const ExmpRec& r = pair.domain->Example(pair.domain->Inventory().LastUsed());
  EXPECT_EQ(r.kind, kind::Point);
  // This flag marks a point given by one complex number, which supplies both coordinates.
  EXPECT_EQ(r.flags[6], 1);
}

TEST(MappingSeries, OnlyTheZPlaneOffersSeries) {
  MappingPair xy;
  // The command is asked about and not sent, so no dialog opens and no script is needed.
  EXPECT_FALSE(xy.domain->IsCommandEnabled(kCmSeries));
  MappingPair z(true);
  EXPECT_TRUE(z.domain->IsCommandEnabled(kCmSeries));
}

TEST(MappingCursor, TheCursorImageFollowsTheMapping) {
  MappingPair pair;
  pair.NewMapping();
  // SetMarker takes a point of the domain, and the range window puts the cursor on its image: (1,
  // 2) becomes (0, 3).
  pair.range->SetMarker({1, 2}, true);
  EXPECT_TRUE(pair.range->CursorShown());
  EXPECT_EQ(pair.range->CursorPoint().x, 0.0L);
  EXPECT_EQ(pair.range->CursorPoint().y, 3.0L);
  // A clean window starts in the coordinates mode; the cursor mode is a
  // menu choice away.
  EXPECT_EQ(pair.domain->Mode(), MouseMode::Coordinates);
  ASSERT_TRUE(pair.domain->Command(MouseModeCommand(MouseMode::Cursor)));
  EXPECT_EQ(pair.domain->Mode(), MouseMode::Cursor);
  pair.range->SetMarker({0, 0}, false);
  EXPECT_FALSE(pair.range->CursorShown());
}

// Pixels of `colour` within `r` of `at` in what the window shows, once
// its pending paint has run.
int PixelsNear(TMap2Win& w, LdPoint2 at, platform::ColorRef colour, int r) {
  w.UpdateWindow();
  const QImage& screen = w.ScreenImage();
  // The comparison is exact, so a pixel blended with its neighbours does not count.
  const QColor wanted = platform::ToQColor(colour);
  platform::Point centre;
  w.WorldToPixelPoint(at, centre);
  int found = 0;
  // The search covers a square of 2r + 1 pixels a side, 17 for r = 8. Positions outside the
  // picture are skipped, so a point near the edge does no harm.
  for (int y = centre.y - r; y <= centre.y + r; ++y)
    for (int x = centre.x - r; x <= centre.x + r; ++x)
      if (screen.valid(x, y) && screen.pixelColor(x, y) == wanted) ++found;
  return found;
}

// Pixels of the cursor colour within `r` of `at` in what the window shows.
int CursorPixelsNear(TMap2Win& w, LdPoint2 at, int r) {
  return PixelsNear(w, at, w.ResolveColor(w.ColorSlot()[1], false), r);
}

// A curve added or changed in the domain shows its image in the range at
// once, whatever road changed it.
TEST(MappingImages, TheRangeFollowsEveryChangeOfTheDomainsCurves) {
  MappingPair pair;
  pair.NewMapping();
  TDom2Win& d = *pair.domain;
  TRan2Win& range = *pair.range;
  // y = c: its image under the shear (2x - y, x + y) passes (-c, c) at x = 0.
  const auto image = [](long double c) { return LdPoint2{-c, c}; };
  // The lambda below captures this by reference. It gets its value once the curve exists and its
  // pen can be resolved, which has to happen before the first call.
  platform::ColorRef ink = 0;
  // What the range shows near the image of y = c once the domain has painted.
  auto inkNear = [&](long double c) {
    // The domain has to paint first, because that brings the range up to date; PixelsNear then
    // runs the range's own pending paint.
    d.UpdateWindow();
    return PixelsNear(range, image(c), ink, 2);
  };
  range.UpdateWindow();

  // "&Ecua > y = f(x)" in the domain.
  {
    // The inner block ends this script's life before the next one is made for the second dialog.
    auto script = Script();
    script.Expect("EQUA201").SetText(212, "1").Press(1);
    ASSERT_TRUE(d.Command(kCmExplicit));
  }
  const auto curve = static_cast<std::int16_t>(d.Inventory().LastUsed());
  ASSERT_EQ(d.Example(curve).kind, kind::Explicit);
  ink = range.ResolveColor(d.Example(curve).pen.a, true);
  EXPECT_GT(inkNear(1), 0) << "a new curve";

  // Its equation edited.
  {
    auto script = Script();
    script.Expect("EQUA201").SetText(212, "2.5").Press(1);
    ASSERT_TRUE(d.EditItem(curve, false));
  }
  EXPECT_GT(inkNear(2.5L), 0) << "an edited curve";
  // With c = 2.5 the image passes X = -1 at x = 0.75, where its height is 3.25. That is well away
  // from the old point (-1, 1), so ink found there would be a leftover.
  EXPECT_EQ(inkNear(1), 0) << "the old image stays";

  // Deleted, as the inventory dialog does it.
  d.DeleteItems({curve});
  d.RemoveItemSymbols();
  EXPECT_EQ(inkNear(2.5L), 0) << "a deleted curve";
}

// The range shows the images of the domain's records: no components of a
// point, and no curves of its own searched into an implicit curve's list.
TEST(MappingImages, TheRangeDrawsNoComponentsAndSearchesNoCurves) {
  MappingPair pair;
  pair.NewMapping();
  TDom2Win& d = *pair.domain;
  TRan2Win& range = *pair.range;
  // The formulas must be compiled after the record is added, or there would be no trees to
  // evaluate. EXPECT is used because ASSERT cannot stand in a lambda that returns a value.
  const auto add = [&d](std::uint16_t kind, const std::string& s1, const std::string& s2, const std::string& s3) {
    EXPECT_TRUE(d.AddItem(kind, -5, 5, s1, s2, s3));
    const auto i = static_cast<std::int16_t>(d.Inventory().LastUsed());
    d.CompileExample(i);
    return i;
  };
  // Painted again from the records, as after an edit.
  const auto picture = [](TMap2Win& w) {
    // Marking the base layer invalid forces a full redraw; otherwise the stored picture could be
    // shown again. The copy keeps the result apart from later paints.
    w.Layers().SetBaseValid(false);
    w.Invalidate(true);
    w.UpdateWindow();
    return w.ScreenImage().copy();
  };
  const std::int16_t point = add(kind::Point, "2", "1", "");
  const QImage domainBefore = picture(d);
  const QImage rangeBefore = picture(range);
  // Both windows draw this same record, so the flag reaches both; just the domain's picture may
  // change.
  PointFields(d.Example(point)).Components() = 1;
  EXPECT_NE(picture(d), domainBefore) << "the domain draws the components";
  EXPECT_EQ(picture(range), rangeBefore);

  // A new implicit curve waits for its search, as the equation dialog leaves it.
  const std::int16_t circle = add(kind::Implicit, "", "", "x^2+y^2-1");
  SeedTraceFields(d.Example(circle)).SearchPending() = 1;
  // The range has to paint before the domain does. The domain's paint runs the search and fills
  // the list, after which nothing could be told about the range.
  picture(range);
  EXPECT_TRUE(d.Example(circle).defList.empty());
  // The request must survive the range's paint, or the domain would never carry out the search.
  EXPECT_EQ(SeedTraceFields(d.Example(circle)).SearchPending(), 1);
  picture(d);
  EXPECT_FALSE(d.Example(circle).defList.empty()) << "the domain searches it";
}

TEST(MappingCursor, TheRangeWindowShowsTheCursorImageWhereItBelongs) {
  MappingPair pair;
  pair.NewMapping();
  // The cross stands out on the background.
  const platform::ColorRef cursor = pair.range->ResolveColor(pair.range->ColorSlot()[1], false);
  const platform::ColorRef background = pair.range->ResolveColor(pair.range->ColorSlot()[0], false);
  // Colour slot 1 is the cursor and slot 0 the background. Too little contrast would leave the
  // cross in place but hard to see.
  EXPECT_GT(std::abs(static_cast<double>(Luminance(cursor) - Luminance(background))), 64.0);
  pair.range->SetMarker({1, 2}, true);
  // The image of (1, 2) under the shear is (0, 3); the cross is 15 pixels wide.
  const LdPoint2 image{0, 3};
  // A radius of 8 holds the whole cross, which reaches 7 pixels to either side. Asking for 10
  // pixels leaves room for some that are drawn over.
  EXPECT_GE(CursorPixelsNear(*pair.range, image, 8), 10);
  pair.range->SetMarker({1, 2}, false);
  // Hiding the marker must also wipe the old cross from the screen, not just change the stored
  // state.
  EXPECT_EQ(CursorPixelsNear(*pair.range, image, 8), 0);
}

// A button pressed at client pixel `from`, the mouse moved to `to` and
// released there, as the window receives it: the moves and the release are
// held for the handler's drag loop.
void Drag(TMap2Win& w, platform::Point from, platform::Point to, Qt::MouseButton button = Qt::LeftButton) {
  using K = platform::MouseEvent::Kind;
  const platform::MouseButton which =
      button == Qt::LeftButton ? platform::MouseButton::Left : platform::MouseButton::Right;
  // The move and the release are queued before the press is sent. The press handler runs its drag
  // loop until it sees a release, so events queued afterwards would come too late.
  w.InjectMouse({K::Move, platform::MouseButton::None, to.x, to.y, Qt::NoModifier, button});
  w.InjectMouse({K::Up, which, to.x, to.y, Qt::NoModifier, Qt::NoButton});
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(from.x, from.y), QPointF(from.x, from.y), button, button,
                    Qt::NoModifier);
  QApplication::sendEvent(w.Client(), &press);
  // The handler has already used the queued release; this one gives the real press its counterpart
  // in the ordinary event stream. With equal `from` and `to` the whole sequence is a plain click.
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(to.x, to.y), QPointF(to.x, to.y), button, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(w.Client(), &release);
}

// Lets the tests name mouse positions in world coordinates, whatever the view is at that moment.
platform::Point PixelOf(const TMap2Win& w, LdPoint2 p) {
  platform::Point pixel;
  w.WorldToPixelPoint(p, pixel);
  return pixel;
}

// A slope field's marks in the range lie along the images of their
// directions: dy/dx = 0 under the shear (2x - y, x + y) gives marks along
// (2, 1).
TEST(MappingImages, TheRangeDrawsASlopeFieldAlongTheImagesOfItsDirections) {
  MappingPair pair;
  pair.NewMapping();
  TDom2Win& d = *pair.domain;
  TRan2Win& range = *pair.range;
  // The last text is the slope itself, so "0" gives a field of horizontal directions.
  ASSERT_TRUE(d.AddItem(kind::SlopeField, -2, 2, "", "", "0"));
  const auto field = static_cast<std::int16_t>(d.Inventory().LastUsed());
  d.CompileExample(field);
  ExmpRec& r = d.Example(field);
  r.fieldMode = 1;
  r.rows = 4;
  r.arrowLength = 15;
  r.domainLow = {-2, -2};
  r.domainHigh = {2, 2};
  kvtest::Recording rec;
  // The index belongs to the domain's inventory, so the drawing has to run while the range has
  // borrowed those records.
  range.WithDomainRecords([&] {
    Draw2dFlags flags = range.RenderFlags();
    // A waiting key could otherwise cut the drawing short and leave marks out of the recording.
    flags.noInterrupt = true;
    QImage image(400, 300, platform::Bitmap::kFormat);
    platform::Dc dc(image);
    dc.SetRecorder(&rec);
    plot2d::DrawSlopeField(range, dc, field, flags);
    dc.SetRecorder(nullptr);
  });
  ASSERT_FALSE(rec.lines.empty());
  // The direction is measured between two converted points, because the two axes have different
  // scales and pixel rows count downwards. The world angle of (2, 1) would not match.
  const platform::Point o = PixelOf(range, {0, 0}), e = PixelOf(range, {2, 1});
  const double expected = std::atan2(e.y - o.y, e.x - o.x);
  for (const auto& l : rec.lines) {
    double angle = std::atan2(l.b.y - l.a.y, l.b.x - l.a.x);
    // A mark may be drawn from either end, and then its angle is off by half a turn. Adding or
    // taking away pi brings it next to the expected one: expected + pi becomes expected.
    if (std::abs(angle - expected) > std::numbers::pi / 2)
      angle += angle < expected ? std::numbers::pi : -std::numbers::pi;
    // The ends are whole pixels, and one pixel across a length of 15 already turns a mark by about
    // 0.07 radians.
    EXPECT_NEAR(angle, expected, 0.12) << l.a.x << "," << l.a.y << " to " << l.b.x << "," << l.b.y;
  }
}

TEST(MappingCursor, TheCursorModeMovesTheImageAndTheRightButtonReadsTheJacobian) {
  MappingPair pair;
  pair.NewMapping();
  TDom2Win& d = *pair.domain;
  // Dragging moves the cursor in this mode; a new window starts in the coordinates mode, where a
  // click does something else.
  ASSERT_TRUE(d.Command(MouseModeCommand(MouseMode::Cursor)));
  Drag(d, PixelOf(d, {-1, -1}), PixelOf(d, {1, 2}));
  // The cursor went where the mouse went, and its image with it.
  const long double pixel = 2 * d.View().HalfWidth().x / 400;
  // With a half-width of 5.3 a pixel is 2 * 5.3 / 400 = 0.0265 wide, so the point may be off by
  // about 0.05.
  EXPECT_NEAR(static_cast<double>(d.CursorPoint().x), 1.0, 2 * pixel);
  EXPECT_NEAR(static_cast<double>(d.CursorPoint().y), 2.0, 2 * pixel);
  // The image is compared with the cursor's actual position and not with (1, 2), so the pixel
  // rounding drops out and the tolerance can be tight.
  EXPECT_NEAR(static_cast<double>(pair.range->CursorPoint().x), 2 * d.CursorPoint().x - d.CursorPoint().y, 1e-12);
  EXPECT_NEAR(static_cast<double>(pair.range->CursorPoint().y), d.CursorPoint().x + d.CursorPoint().y, 1e-12);
  // Released, the marker is gone.
  EXPECT_FALSE(d.CursorShown());
  EXPECT_FALSE(pair.range->CursorShown());

  // Pressed and released at the same pixel, the right button opens the Jacobian readout for that
  // point. The determinant is 3 everywhere, so rounding of the point does not matter.
  Drag(d, PixelOf(d, {2, 1}), PixelOf(d, {2, 1}), Qt::RightButton);
  ASSERT_TRUE(d.JacobianWindow());
  EXPECT_EQ(d.JacobianWindow()->FontSlotIndex(), 6);  // fixed pitch
  const std::string text = d.JacobianWindow()->TextBuf();
  const auto at = text.rfind("det = ");
  ASSERT_NE(at, std::string::npos) << text;
  EXPECT_NEAR(std::stod(text.substr(at + 6)), 3.0, 1e-12) << text;
}

TEST(MappingCursor, ACoordinatesClickAddsACursorPointToTheChosenRecord) {
  MappingPair pair;
  pair.NewMapping();
  TDom2Win& d = *pair.domain;
  ASSERT_EQ(d.Mode(), MouseMode::Coordinates);
  // Record 2 is the mapping; from now on clicks are stored in its point list.
  d.SetMouseDataRecord(2);
  Drag(d, PixelOf(d, {1.5L, -2}), PixelOf(d, {1.5L, -2}));
  const ExmpRec& r = d.Example(2);
  ASSERT_EQ(r.pointList.size(), 1u);
  EXPECT_EQ(r.pointList[0].kind, 40);
  EXPECT_EQ(r.pointList[0].label, "cursor");
  const long double pixel = 2 * d.View().HalfWidth().x / 400;
  // The stored coordinates are those of the domain point, not of its image.
  EXPECT_NEAR(static_cast<double>(r.pointList[0].coord[0]), 1.5, 2 * pixel);
  EXPECT_NEAR(static_cast<double>(r.pointList[0].coord[1]), -2.0, 2 * pixel);
  // Without a chosen record the click adds nothing.
  d.SetMouseDataRecord(-1);
  Drag(d, PixelOf(d, {3, 3}), PixelOf(d, {3, 3}));
  EXPECT_EQ(d.Example(2).pointList.size(), 1u);
}

TEST(MappingCursor, FreehandPointsAppearAsImagesWithBreaksWhereUndefined) {
  MappingPair pair;
  auto script = Script();
  script.Expect("EQUA402").SetText(211, "sqrt(x)").SetText(212, "y").Press(1);
  ASSERT_TRUE(pair.domain->Command(kCmNewMapping));
  // One stroke: the pen choice, a point with an image and a point without one. Each is handed on
  // to the range as it is added.
  pair.domain->AddMarker(FreehandPtRec::Pen(0, 1, 0));
  pair.domain->AddMarker(FreehandPtRec::Point({4, 1}, false));
  pair.domain->AddMarker(FreehandPtRec::Point({-4, 1}, false));
  const FreehandList& images = pair.range->FreehandPaths();
  // The point without an image still takes up an entry. It becomes an end-of-stroke mark, so the
  // range's line breaks there instead of joining its neighbours.
  ASSERT_EQ(images.size(), 3u);
  EXPECT_EQ(images[0].kind, FreehandPtRec::kPen);
  EXPECT_EQ(images[1].kind, FreehandPtRec::kPoint);
  // The first coordinate of the image of (4, 1) is sqrt(4) = 2.
  EXPECT_EQ(images[1].x, 2.0L);
  EXPECT_EQ(images[2].kind, FreehandPtRec::kLast);
  // The domain keeps its own points; "&Borrar dibujo" clears both.
  pair.domain->ClearFreehandAndRedraw();
  EXPECT_TRUE(pair.range->FreehandPaths().empty());
}

TEST(MappingPairLife, TheRangeWindowsPictureStopsOnSAsEveryWindowsDoes) {
  MappingPair p;
  p.NewMapping();
  QImage image(400, 300, QImage::Format_RGB32);
  {
    platform::Dc dc(image);
    // With no key waiting the picture runs to its end and returns 0; this is the case the stopped
    // drawing below is compared with.
    EXPECT_EQ(p.range->DrawAll(dc), 0);
  }
  p.range->InjectKey(platform::MakeKeyEvent(Qt::Key_S, Qt::NoModifier, 's'));
  platform::Dc dc(image);
  EXPECT_EQ(p.range->DrawAll(dc), TPlotWin::kStopKey);
}

TEST(MappingPairLife, EitherWindowMayGoFirst) {
  {
    MappingPair pair;
    pair.range->DestroyWindow();
    // Closing the range clears the domain's pointer to it, so the domain cannot reach a closed
    // window later.
    EXPECT_EQ(pair.domain->RangeWindow(), nullptr);
    pair.NewMapping();  // the domain works on alone
    EXPECT_EQ(pair.domain->Space().MappingIndex(), 2);
  }
  {
    MappingPair pair;
    pair.domain->DestroyWindow();
    // In the other order the domain takes the range with it, and the range drops its pointer back.
    EXPECT_TRUE(pair.range->IsDestroyed());
    EXPECT_EQ(pair.range->DomainWindow(), nullptr);
  }
}

TEST(MappingGridDialog, CountsAreCheckedAndAReversedBoxRefused) {
  struct Case {
    const char* xCells;
    const char* xMax;
    std::uint16_t code;
  };
  // Counts from 1 to 200 are accepted; 0, 201 and text that cannot be read give 17. A right edge
  // of -6 lies left of the default left edge -5 and gives 6. "pi" shows that the fields take
  // expressions.
  for (const Case c : {Case{"1", "5", 0}, Case{"200", "pi", 0}, Case{"0", "5", 17}, Case{"201", "5", 17},
                       Case{"10", "-6", 6}, Case{"0", "zz(", 17}}) {
    MappingPair pair;
    auto script = Script();
    script.Expect("MAPGRID")
        .Do([&](platform::Dialog& dialog) {
          auto& grid = static_cast<TMapGridDlg&>(dialog);
          grid.SetText(TMapGridDlg::kIdXCells, c.xCells);
          grid.SetText(TMapGridDlg::kIdXMax, c.xMax);
          // ReadEdits is called directly, so the code comes back without a message or a closed
          // dialog; the script then leaves through button 2.
          EXPECT_EQ(grid.ReadEdits(), c.code) << c.xCells << " " << c.xMax;
          if (c.code == 0 && std::string(c.xMax) == "pi") {
            EXPECT_NEAR(static_cast<double>(grid.Grid().max.x), M_PI, 1e-15);
          }
        })
        .Press(2);
    ASSERT_TRUE(pair.domain->Command(kCmMappingGrid));
    EXPECT_TRUE(script.Done());
  }
}

TEST(MappingGridDialog, OkWritesTheGridRecordsAndCancelKeepsThem) {
  MappingPair pair;
  {
    auto script = Script();
    // 213 is the number of x cells, 212 the right edge, and 271 shows or hides the first family of
    // lines, which is record 0.
    script.Expect("MAPGRID").SetText(213, "4").SetText(212, "2").SetCheck(271, 0).Press(1);
    ASSERT_TRUE(pair.domain->Command(kCmMappingGrid));
  }
  MappingGrid g = pair.domain->GridOfRecords();
  EXPECT_EQ(g.divX, 4);
  EXPECT_EQ(g.max.x, 2.0L);
  EXPECT_EQ(pair.domain->Example(0).visible, 0);
  EXPECT_EQ(pair.domain->Example(1).visible, 1);
  {
    auto script = Script();
    script.Expect("MAPGRID").SetText(213, "7").Press(2);
    ASSERT_TRUE(pair.domain->Command(kCmMappingGrid));
  }
  EXPECT_EQ(pair.domain->GridOfRecords().divX, 4);
  // A refused entry keeps the dialog open with the message.
  {
    auto script = Script();
    // The first button press is refused and leaves the dialog open, so the script needs a second
    // one to get out of it.
    script.Expect("MAPGRID").SetText(216, "0").Press(1).Press(2);
    ASSERT_TRUE(pair.domain->Command(kCmMappingGrid));
  }
  const auto log = platform::MessageLog::Take();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().text, "fuera de l\xEDmites");
  // Neither the refused 0 nor the cancel reached the records.
  EXPECT_EQ(pair.domain->GridOfRecords().divY, 10);
}

TEST(MappingLabels, JoinedLabelsSaveAndSplitBack) {
  EXPECT_EQ(mapping::JoinLabels("x", "u", "x,x,"), "x,u,");
  // Two labels of ten characters and their commas make 22, too long to be stored, so the third
  // argument is returned instead.
  EXPECT_EQ(mapping::JoinLabels("abcdefghij", "klmnopqrst", "x,x,"), "x,x,");
  const auto two = mapping::SplitCommaList("x,u,", 2, 19);
  EXPECT_EQ(two[0], "x");
  EXPECT_EQ(two[1], "u");
  const auto four = mapping::SplitCommaList("x,y,x,y,", 4, 19);
  EXPECT_EQ(four[3], "y");
  // The result has as many entries as asked for; those the text does not supply are empty, so
  // callers may index it without checking.
  const auto missing = mapping::SplitCommaList("a", 2, 19);
  EXPECT_EQ(missing[0], "a");
  EXPECT_EQ(missing[1], "");
  // The last argument limits each entry: 40 characters are cut to 19.
  EXPECT_EQ(mapping::SplitCommaList(std::string(40, 'q'), 1, 19)[0].size(), 19u);
}

TEST(MappingSettings, TheGridAndRangeSizeAreCheckedOnReading) {
  struct Case {
    std::int16_t divX;
    long double xMax;
    std::int32_t width;
    bool gridKept;
    std::int32_t widthRead;
  };
  // Counts are valid from 1 to 200 and widths from 50 to 800. The fourth case has a valid count
  // but a reversed box, and the count falls back as well: the grid is taken as a whole or not at
  // all.
  for (const Case c : {Case{20, 3, 500, true, 500}, Case{0, 3, 500, false, 500}, Case{201, 3, 49, false, 300},
                       Case{200, -6, 801, false, 300}, Case{1, 3, 50, true, 50}}) {
    SettingsBlock block;
    MappingGrid g;
    g.divX = c.divX;
    g.max.x = c.xMax;
    DomainRangeSettings r;
    r.width = c.width;
    WriteDomainSettings(block, g, r, "x,y,u,v,");
    MappingGrid read;
    // 77 is neither a stored value nor the default, so a 10 afterwards shows that reading set it
    // and did not just leave it alone.
    read.divX = 77;
    DomainRangeSettings rangeRead;
    std::string labels;
    ReadDomainSettings(block, read, rangeRead, labels);
    EXPECT_EQ(read.divX, c.gridKept ? c.divX : 10) << c.divX;
    EXPECT_EQ(rangeRead.width, c.widthRead) << c.width;
    EXPECT_EQ(labels, "x,y,u,v,");
  }
}

class MappingFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the directory, so tests of this fixture do not overwrite each
    // other's files.
    dir_ = std::filesystem::temp_directory_path() /
           ("kv-mapping-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  // A document with the default shear, saved under `name`.
  std::string SavedShear(const char* name) const {
    // The pair is gone when this returns, so whoever opens the file starts from new windows and
    // has nothing but the saved data.
    const std::string path = Path(name);
    MappingPair pair;
    pair.NewMapping();
    EXPECT_TRUE(pair.SaveAs(path));
    return path;
  }
  std::filesystem::path dir_;
};

TEST_F(MappingFiles, ADocumentKeepsTheRangeWindowsSettingsAndLabels) {
  const std::string path = Path("shear.ma2");
  long double savedHalfHeight = 0;
  {
    MappingPair pair;
    pair.NewMapping();
    pair.domain->Axes().SetName(0, "x");
    pair.range->Axes().SetName(0, "u");
    pair.range->Axes().SetShown(true);
    pair.range->View().SetCentre({1.5L, -2.0L}, 7.0L);
    pair.range->SetupView();
    // The half-height is not given to SetCentre, so it is read back after SetupView, the way it
    // will be saved.
    savedHalfHeight = pair.range->View().HalfWidth().y;
    ASSERT_TRUE(pair.SaveAs(path));
    // The window's own state is as it was.
    EXPECT_EQ(pair.domain->Axes().Name(0), "x");
    // The range settings travel in fields of the grid records. They are put in for the writing and
    // must be taken out again, or the open document would be changed by saving it.
    EXPECT_EQ(pair.domain->Example(0).flags[0], 0);
  }
  MappingPair opened(false, path);
  TDom2Win& d = *opened.domain;
  ASSERT_EQ(d.Inventory().LastUsed(), 2);
  EXPECT_EQ(d.Space().MappingIndex(), 2);
  EXPECT_EQ(d.Axes().Name(0), "x");
  EXPECT_EQ(opened.range->Axes().Name(0), "u");
  EXPECT_TRUE(opened.range->Axes().Shown());
  EXPECT_EQ(opened.range->Space().MappingIndex(), 2);
  // The stored view is drawn as it was saved.
  EXPECT_NEAR(static_cast<double>(opened.range->View().Centre().x), 1.5, 1e-12);
  // 7.0 and not 7.0 * 1.02: the widening at the first drawing belongs to fitted views and must not
  // be applied to a stored one.
  EXPECT_NEAR(static_cast<double>(opened.range->View().HalfWidth().x), 7.0, 1e-9);
  EXPECT_NEAR(static_cast<double>(opened.range->View().HalfWidth().y), static_cast<double>(savedHalfHeight), 1e-9);
  // The grid records carry nothing of it once read.
  EXPECT_EQ(d.Example(0).flags[0], 0);
  EXPECT_EQ(d.GridOfRecords().divX, 10);
  LdPoint2 p{1, 2};
  opened.range->WithDomainRecords([&] { EXPECT_TRUE(opened.range->EvalExample(p)); });
  // x + y = 3 shows that the mapping's formulas were compiled again after reading and that the
  // range uses them.
  EXPECT_EQ(p.y, 3.0L);
}

TEST_F(MappingFiles, AFittedRangeViewComesBackWithItsProportions) {
  const std::string path = SavedShear("fitted.ma2");
  MappingPair opened(false, path);
  const WorldView& v = opened.range->View();
  // Saved after its fit, the view returns as 15.9; widened once more it would be 16.218.
  EXPECT_NEAR(static_cast<double>(v.HalfWidth().x), 15.9, 1e-9);
  EXPECT_NEAR(static_cast<double>(v.HalfWidth().y), 10.6, 1e-9);
}

TEST_F(MappingFiles, ACountOrRangeSizeOutOfBoundsInADocumentFallsBack) {
  const std::string path = SavedShear("bad.ma2");
  // Record 0 as written: the family step count at offset 42, the range
  // window's width and height at 8 and 10.
  std::vector<char> bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Ahead of the first record come the leading area, the settings in two-byte words, the flag
  // bytes and the numbers at ten bytes each. A change of that layout has to be followed here, or
  // the wrong bytes are patched.
  const std::size_t record =
      kLeadingAreaSize + 2 * plotdoc::kSettingsWords + plotdoc::kFlagBytes + 10 * plotdoc::kNumberSlots;
  ASSERT_GT(bytes.size(), record + 44);
  // Both bytes of each two-byte value are cleared, which makes the step count, the width and the
  // height zero, all of them below their lower limits.
  for (const std::size_t at : {record + 42, record + 43, record + 8, record + 9, record + 10, record + 11})
    bytes[at] = 0;
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  MappingPair opened(false, path);
  EXPECT_EQ(opened.domain->GridOfRecords().divX, 10);
  EXPECT_EQ(opened.domain->RangePlacement().width, TDom2Win::kRangeSizeDefault);
  EXPECT_EQ(opened.domain->RangePlacement().height, TDom2Win::kRangeSizeDefault);
  ASSERT_TRUE(opened.range->Command(kCmFillRange));
  // The box was left untouched and the count is back at 10, so the fit gives the same 15.9 as for
  // an undamaged document.
  EXPECT_NEAR(static_cast<double>(opened.range->View().HalfWidth().x), 15.9, 1e-9);
}

TEST_F(MappingFiles, ADocumentWithoutAStoredRangeViewIsFittedToTheGrid) {
  const std::string path = Path("old.ma2");
  // The two versions lie on either side of the first one that stores the range view. The second
  // round overwrites the file of the first.
  for (const std::int32_t version : {18, 19}) {
    SCOPED_TRACE(testing::Message() << "version " << version);
    {
      MappingPair pair;
      pair.NewMapping();
      // A view away from the origin makes the cases distinguishable: a centre of 1.5 can come from
      // the file alone, a centre of 0 from the fit.
      pair.range->View().SetCentre({1.5L, -2.0L}, 7.0L);
      pair.range->SetupView();
      // The version set here decides which format is written, so the older file is made by the
      // current code.
      pair.domain->Document().SetVersion(version);
      ASSERT_TRUE(pair.SaveAs(path));
    }
    MappingPair opened(false, path);
    ASSERT_EQ(opened.domain->Document().LoadedVersion(), version);
    ASSERT_EQ(opened.range->Space().MappingIndex(), 2);
    const WorldView& v = opened.range->View();
    // The view fitted to the image is widened by 2 % at the first drawing;
    // a stored one is drawn as it was saved.
    if (version < TDom2Win::kRangeViewVersion) {
      EXPECT_NEAR(static_cast<double>(v.Centre().x), 0.0, 1e-9);
      // 15.9 * 1.02 = 16.218 and 10.6 * 1.02 = 10.812, the sizes after the first paint in the
      // constructor.
      EXPECT_NEAR(static_cast<double>(v.HalfWidth().x), 15.9 * 1.02, 1e-9);
      EXPECT_NEAR(static_cast<double>(v.HalfWidth().y), 10.6 * 1.02, 1e-9);
    } else {
      EXPECT_NEAR(static_cast<double>(v.Centre().x), 1.5, 1e-9);
      EXPECT_NEAR(static_cast<double>(v.HalfWidth().x), 7.0, 1e-9);
    }
  }
}

}  // namespace
