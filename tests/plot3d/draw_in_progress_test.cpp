// A slow picture's key polls let Qt run: a resize or a paint of the window
// that comes meanwhile waits for the draw's end, whether the draw started
// from a command, from painting or from reading a document, so the draw
// ends on the back buffer it started on; then the window paints at its new
// size.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <string>

#include "platform/DialogScript.h"
#include "plot/ExmpKind.h"
#include "plot3d/Plot3Commands.h"
#include "plot3d_test_window.h"
#include "slow_picture.h"

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr int kNewWidth = 520;
constexpr int kNewHeight = 360;

// A 3D window with a slow picture that checks what it left.
class SlowPictureWin : public kvtest::SlowPicture<kvtest::Plot3DWin> {
 public:
  // The window's settled picture: painted at the client's size.
  void ExpectPaintedAtItsSize(const std::string& how) {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(NeedsPaint()) << how;
    EXPECT_EQ(nested, 0) << how;
    EXPECT_TRUE(bufferKept) << how;
    const platform::Bitmap* composite = BackingBitmap(0);
    ASSERT_NE(composite, nullptr) << how;
    EXPECT_EQ(composite->Width(), ClientWidth()) << how;
    EXPECT_EQ(composite->Height(), ClientHeight()) << how;
    EXPECT_EQ(ScreenImage().width(), ClientWidth()) << how;
  }
};

// A surface whose every point costs a little: its grid takes a while.
int AddSlowSurface(SlowPictureWin& w) {
  return w.Add3(kind::Surface, {"", "", "SUM(sin(x*N+y)/N,N,1,300)"}, {-2, 2}, {-2, 2});
}

TEST(DrawInProgress, AResizeDuringAPictureACommandDrawsWaitsForIt) {
  SlowPictureWin w;
  AddSlowSurface(w);
  w.ExpectPaintedAtItsSize("before");
  w.DuringNextDraw([&] {
    w.SetClientSize(kNewWidth, kNewHeight);
    w.Invalidate();
  });
  const int draws = w.draws;
  ASSERT_TRUE(w.Command(cm3::kRotateRight));
  EXPECT_GT(w.draws, draws);
  EXPECT_EQ(w.ClientWidth(), kNewWidth);
  w.ExpectPaintedAtItsSize("command");
}

TEST(DrawInProgress, AResizeDuringAPaintWaitsForIt) {
  SlowPictureWin w;
  AddSlowSurface(w);
  w.ExpectPaintedAtItsSize("before");
  w.DuringNextDraw([&] { w.SetClientSize(kNewWidth, kNewHeight); });
  w.EvRepaint(1);
  QCoreApplication::processEvents();
  EXPECT_EQ(w.ClientWidth(), kNewWidth);
  w.ExpectPaintedAtItsSize("paint");
}

// Shown first from a modeless dialog's button, the picture runs in no
// handler at all; the resize still waits.
TEST(DrawInProgress, AResizeDuringAPictureDrawnOutsideAnyHandlerWaitsForIt) {
  SlowPictureWin w;
  const int i = AddSlowSurface(w);
  w.ExpectPaintedAtItsSize("before");
  w.DuringNextDraw([&] {
    w.SetClientSize(kNewWidth, kNewHeight);
    w.Invalidate();
  });
  w.ShowAnimationFrame(static_cast<std::int16_t>(i), false);
  EXPECT_EQ(w.ClientWidth(), kNewWidth);
  w.ExpectPaintedAtItsSize("no handler");
}

TEST(DrawInProgress, AResizeWhileADocumentIsReadWaitsForIt) {
  kvtest::ScratchConfig config;
  const std::string path = config.Path("lenta.kv3");
  {
    SlowPictureWin w;
    AddSlowSurface(w);
    w.Document().SetFileName(path);
    ASSERT_TRUE(w.WriteDocument());
  }
  SlowPictureWin w;
  w.ExpectPaintedAtItsSize("before");
  platform::DialogScript script([](const std::string& m) { ADD_FAILURE() << m; });
  script.ExpectOpenFile(path);
  // The reading's grid polls the keys; the paint after it draws slowly.
  SlowPictureWin::Post([&] {
    w.SetClientSize(kNewWidth, kNewHeight);
    w.Invalidate();
  });
  w.DuringNextDraw([&] { w.SetClientSize(kWidth, kHeight); });
  ASSERT_TRUE(w.Command(kCmOpen));
  ASSERT_EQ(w.Inventory().LastUsed(), 0);
  w.ExpectPaintedAtItsSize("document");
}

}  // namespace
