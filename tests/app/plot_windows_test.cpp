// The plot windows the launcher opens, made through the program's own
// window makers: what a user meets in them before the concrete plot kinds
// exist (numbers read by the interpreter, colours repainted at once, the
// printed page, the file menu).
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "../support/pdf_pages.h"
#include "app/WindowMakers.h"
#include "canvas/CanvasCommands.h"
#include "canvas/TViewDlg.h"
#include "platform/Application.h"
#include "platform/DialogScript.h"
#include "platform/MenuBar.h"
#include "platform/MessageBox.h"
#include "plot/TPlot1Win.h"
#include "plot2d/TPlotCWin.h"
#include "plot3d/TPlot3Win.h"
#include "shell/TColWin.h"
#include "shell/TPlotFrame.h"

namespace {

constexpr int kClientWidth = 400;
constexpr int kClientHeight = 300;
constexpr std::int16_t kRed = 4;  // default table entry (255, 0, 0)

std::vector<std::string> TakeMessages() {
  std::vector<std::string> out;
  for (const auto& m : platform::MessageLog::Take()) out.push_back(m.caption + "|" + m.text);
  return out;
}

struct PlotWindows : ::testing::Test {
  static void SetUpTestSuite() { RegisterWindowMakers(); }

  PlotWindows() {
    platform::Window* made = platform::Application::Make(kKindPlot2D, nullptr, "sinnombre1.kv2");
    win.reset(dynamic_cast<TPlot1Win*>(made));
    if (win == nullptr) {
      delete made;
      return;
    }
    win->SetDeleteOnClose(false);
    win->Settings().SetReadsAtSetup(false);
    win->Settings().SetWritesAtClose(false);
    win->Create();
    win->Show();
    win->SetClientSize(kClientWidth, kClientHeight);
    win->UpdateWindow();
    platform::MessageLog::Clear();
  }

  TViewDlg& OpenViewDialog() {
    EXPECT_TRUE(win->Command(kCmView));
    return *win->ViewDialog();
  }

  std::unique_ptr<TPlot1Win> win;
};

}  // namespace

TEST_F(PlotWindows, TheLauncherOpensPlotWindowsOfTheInventoryLevel) {
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(win->Title(), "sinnombre1.kv2");
  EXPECT_EQ(win->FileNamePart(), "sinnombre1.kv2");
}

TEST_F(PlotWindows, TwoDimOpensThe2DCurveWindow) {
  auto* curves = dynamic_cast<TPlotCWin*>(win.get());
  ASSERT_NE(curves, nullptr);
  EXPECT_EQ(curves->KindId(), 841);
  EXPECT_EQ(curves->Settings().FileName(), "kv2.ini");
  ASSERT_NE(curves->Menu(), nullptr);
  curves->UpdateCommandStates();
  EXPECT_TRUE(curves->Menu()->IsItemEnabled(901));  // "&1. Explícita ..."
}

TEST_F(PlotWindows, ThreeDimOpensThe3DWindow) {
  std::unique_ptr<platform::Window> made(platform::Application::Make(kKindPlot3D, nullptr, "sinnombre1.kv3"));
  auto* space = dynamic_cast<TPlot3Win*>(made.get());
  ASSERT_NE(space, nullptr);
  space->SetDeleteOnClose(false);
  space->Settings().SetReadsAtSetup(false);
  space->Settings().SetWritesAtClose(false);
  space->Create();
  EXPECT_EQ(space->KindId(), 961);
  EXPECT_EQ(space->Settings().FileName(), "kv3.ini");
  EXPECT_EQ(space->Document().FileName(), "sinnombre1.kv3");
  ASSERT_NE(space->Menu(), nullptr);
  space->UpdateCommandStates();
  EXPECT_TRUE(space->Menu()->IsItemEnabled(874));  // "&Ventana dependiente ..."
  // Its dependent window comes through the same maker table as the 2D
  // tools' surface windows.
  EXPECT_TRUE(platform::Application::HasMaker(kKindDependent3D));
}

TEST_F(PlotWindows, ViewDialogReadsNumbersAsExpressions) {
  ASSERT_NE(win, nullptr);
  TViewDlg& d = OpenViewDialog();
  ASSERT_TRUE(d.UserSetCheck(kIdViewCentreMode, 1));
  ASSERT_TRUE(d.UserSetText(kIdViewCentreX, "1/2"));
  ASSERT_TRUE(d.UserSetText(kIdViewCentreY, "0"));
  ASSERT_TRUE(d.UserSetText(kIdViewWidth, "2*pi"));
  ASSERT_TRUE(d.Press(1));
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_NEAR(static_cast<double>(win->View().Centre().x), 0.5, 1e-15);
  EXPECT_NEAR(static_cast<double>(win->View().HalfWidth().x), std::numbers::pi, 1e-15);

  // Text that is no number is refused, not read as 0 or as its first number.
  ASSERT_TRUE(d.UserSetText(kIdViewWidth, "2+*3"));
  ASSERT_TRUE(d.Press(1));
  EXPECT_EQ(TakeMessages().size(), 1u);  // the interpreter's own message
  EXPECT_NEAR(static_cast<double>(win->View().HalfWidth().x), std::numbers::pi, 1e-15);
}

TEST_F(PlotWindows, ChoosingAColourRepaintsAtOnce) {
  ASSERT_NE(win, nullptr);
  ASSERT_FALSE(win->NeedsPaint());
  ASSERT_TRUE(win->Command(kCmColorSlotFirst));  // "&Fondo ..."
  TColWin* colours = win->ColorWin();
  ASSERT_NE(colours, nullptr);
  colours->SelectIndex(kRed);
  EXPECT_TRUE(win->NeedsPaint());
  win->UpdateWindow();
  EXPECT_EQ(win->ScreenImage().pixelColor(3, 3), QColor(255, 0, 0));

  // A changed entry of the table repaints too.
  ASSERT_TRUE(colours->ApplyRgb(0, 0, 255));
  EXPECT_TRUE(win->NeedsPaint());
  win->UpdateWindow();
  EXPECT_EQ(win->ScreenImage().pixelColor(3, 3), QColor(0, 0, 255));
}

TEST_F(PlotWindows, SaveIsEnabledWhenThereAreChangesAndTheDocumentOpensAgain) {
  ASSERT_NE(win, nullptr);
  platform::MenuBar* menu = win->Menu();
  ASSERT_NE(menu, nullptr);
  win->UpdateCommandStates();
  EXPECT_FALSE(menu->IsItemEnabled(kCmSave));
  ASSERT_TRUE(win->Command(kCmZoomIn));
  win->UpdateCommandStates();
  EXPECT_FALSE(menu->IsItemEnabled(kCmSave));  // nothing worth keeping yet
  ASSERT_TRUE(win->AddItem(201, -1, 1, "", "x"));
  win->UpdateCommandStates();
  EXPECT_TRUE(menu->IsItemEnabled(kCmSave));
  QTemporaryDir dir;
  const std::string path = dir.filePath("recta.kv2").toStdString();
  {
    platform::DialogScript script([](const std::string& m) { ADD_FAILURE() << m; });
    script.ExpectSaveFile(path);
    ASSERT_TRUE(win->Command(kCmSave));
  }
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
  EXPECT_EQ(win->Title(), "recta.kv2");
  EXPECT_FALSE(win->Document().Modified());

  platform::Window* made = platform::Application::Make(kKindPlot2D, nullptr, "sinnombre2.kv2");
  std::unique_ptr<TPlot1Win> other(dynamic_cast<TPlot1Win*>(made));
  ASSERT_NE(other, nullptr);
  other->SetDeleteOnClose(false);
  other->Settings().SetReadsAtSetup(false);
  other->Settings().SetWritesAtClose(false);
  ASSERT_TRUE(other->Create());
  other->Document().SetFileName(path);
  ASSERT_EQ(other->OpenDocument(), 0);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
  ASSERT_EQ(other->ExampleCount(), 1);
  EXPECT_EQ(other->Example(0).text[TextY], "x");
  EXPECT_EQ(other->Title(), "recta.kv2");
}

// The printed page shows the window's picture: the axes cross where the
// window shows them, inside the print layout's box.
TEST_F(PlotWindows, PrintedPageShowsTheAxesAtThePrintLayoutsPlace) {
  ASSERT_NE(win, nullptr);
  const std::string gs = kvtest::FindGhostscript();
  if (gs.empty()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
  QTemporaryDir dir;
  constexpr int kDpi = 100;
  for (bool frame : {false, true}) {
    win->Print().PrintSpec().PrintCornerX = 1.0L;
    win->Print().PrintSpec().PrintCornerY = 1.0L;
    win->Print().PrintSpec().PrintWidth = 3.0L;
    win->Print().PrintSpec().PrintFrame = frame ? 1 : 0;
    win->Device().SetPdfFile(dir.filePath(frame ? "framed.pdf" : "plain.pdf").toStdString());
    ASSERT_TRUE(win->Command(kCmPrint));
    EXPECT_TRUE(TakeMessages().empty());
    const std::vector<QImage> pages = kvtest::RasterizePdf(gs, win->Device().PdfFile(), kDpi);
    ASSERT_EQ(pages.size(), 1u);
    const QImage& page = pages[0];
    // 3 inches wide from (1, 1) inch, as high as the window's proportions give.
    const int left = kDpi;
    const int top = kDpi;
    const int width = 3 * kDpi;
    const int height = width * kClientHeight / kClientWidth;
    auto darkIn = [&](int x0, int y0, int x1, int y1) {
      int n = 0;
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) n += kvtest::IsDark(page, x, y) ? 1 : 0;
      return n;
    };
    const int axisRow = top + height / 2;
    const int axisColumn = left + width / 2;
    // The x axis runs across the picture, the y axis down it.
    EXPECT_GT(darkIn(left + 10, axisRow - 2, left + width - 10, axisRow + 2), width * 8 / 10) << frame;
    EXPECT_GT(darkIn(axisColumn - 2, top + 10, axisColumn + 2, top + height - 10), height * 8 / 10) << frame;
    // Nothing outside the picture's box, but the frame when asked for.
    EXPECT_EQ(darkIn(0, 0, page.width() - 1, top - 3), 0) << frame;
    EXPECT_EQ(darkIn(left + width + 3, 0, page.width() - 1, page.height() - 1), 0) << frame;
    EXPECT_EQ(darkIn(left + 5, top - 1, left + width - 5, top + 1) > width / 2, frame);
  }
  // The window shows its own picture again afterwards.
  EXPECT_EQ(win->TargetWidth(), kClientWidth);
  EXPECT_EQ(win->TargetLeft(), 0);
}
