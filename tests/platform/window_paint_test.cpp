// Painting goes through Paint(Dc&) into the window's screen image; drawing
// outside Paint lands on the same image, so XOR rubber bands undo themselves.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QImage>

#include <functional>
#include <memory>
#include <vector>

#include "platform/Dc.h"
#include "platform/FrameWindow.h"

namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 80;
constexpr platform::ColorRef kBackground = platform::Rgb(64, 128, 128);
constexpr platform::ColorRef kRed = platform::Rgb(255, 0, 0);
constexpr platform::ColorRef kBlue = platform::Rgb(0, 0, 255);

platform::ColorRef PixelOf(const QImage& image, int x, int y) {
  const QRgb p = image.pixel(x, y);
  return platform::Rgb(qRed(p), qGreen(p), qBlue(p));
}

class PaintWin : public platform::Window {
 public:
  PaintWin() {
    SetDeleteOnClose(false);
    SetBackgroundColor(kBackground);
    SetClientSize(kWidth, kHeight);
  }
  int paints = 0;
  platform::Size sizeSeenInPaint;
  void Paint(platform::Dc& dc) override {
    ++paints;
    sizeSeenInPaint = ClientSize();
    dc.FillRect(platform::Rect{10, 10, 20, 20}, platform::Brush::Solid(kRed));
  }
};

// Makes and shows `w`, painted once.
void ShowPainted(platform::Window& w) {
  w.Create();
  w.Show();
  w.Invalidate();
  w.UpdateWindow();
}

TEST(WindowPaint, InvalidatePaintsThroughPaintIntoTheScreenImage) {
  PaintWin win;
  EXPECT_EQ(win.ClientWidth(), kWidth);
  EXPECT_EQ(win.ClientHeight(), kHeight);
  win.Invalidate();
  win.UpdateWindow();
  EXPECT_EQ(win.paints, 1);
  const QImage& image = win.ScreenImage();
  ASSERT_EQ(image.size(), QSize(kWidth, kHeight));
  EXPECT_EQ(PixelOf(image, 15, 15), kRed);
  EXPECT_EQ(PixelOf(image, 50, 50), kBackground);  // erased first
  EXPECT_EQ(win.sizeSeenInPaint, (platform::Size{kWidth, kHeight}));
}

TEST(WindowPaint, ShownWindowPaintsFromTheEventLoopOncePerBatch) {
  PaintWin win;
  win.Show();
  win.Invalidate();
  win.Invalidate(false);
  QApplication::processEvents();
  EXPECT_EQ(win.paints, 1);
  EXPECT_FALSE(win.NeedsPaint());
  win.UpdateWindow();  // nothing invalid: no paint
  EXPECT_EQ(win.paints, 1);
}

TEST(WindowPaint, HiddenWindowWaitsForUpdateWindowOrShow) {
  PaintWin win;
  win.Invalidate();
  QApplication::processEvents();
  EXPECT_EQ(win.paints, 0);
  EXPECT_TRUE(win.NeedsPaint());
}

TEST(WindowPaint, XorDrawingOnAClientDcUndoesItself) {
  PaintWin win;
  win.Invalidate();
  win.UpdateWindow();
  const QImage before = win.ScreenImage().copy();
  for (int pass = 0; pass < 2; ++pass) {
    platform::ClientDc dc(win);
    dc->SetRop2(platform::Rop2::XorPen);
    dc->SelectPen(platform::Pen::Make(platform::PenStyle::Solid, 1, platform::Rgb(255, 255, 255)));
    dc->SelectBrush(platform::Brush::NullBrush());
    dc->Rectangle(5, 5, 60, 40);
    if (pass == 0) {
      EXPECT_NE(win.ScreenImage(), before);
    }
  }
  EXPECT_EQ(win.ScreenImage(), before);
}

// A long paint shows its progress on a ClientDc while it runs; the picture
// it paints is what stays.
class ProgressWin : public PaintWin {
 public:
  platform::ColorRef seenDuringPaint = 0;
  void Paint(platform::Dc& dc) override {
    PaintWin::Paint(dc);
    {
      platform::ClientDc live(*this);
      live->FillRect(platform::Rect{40, 40, 50, 50}, platform::Brush::Solid(kBlue));
    }
    seenDuringPaint = PixelOf(ScreenImage(), 45, 45);
  }
};

TEST(WindowPaint, ClientDcDrawingShowsWhilePaintRuns) {
  ProgressWin win;
  win.Invalidate();
  win.UpdateWindow();
  EXPECT_EQ(win.seenDuringPaint, kBlue);
  EXPECT_EQ(PixelOf(win.ScreenImage(), 15, 15), kRed);
  EXPECT_EQ(PixelOf(win.ScreenImage(), 45, 45), kBackground);
}

// Counts the paints Qt delivers to a widget.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

TEST(WindowPaint, WhatALoopDrawsOnAClientDcShowsAtEachPump) {
  PaintWin win;
  ShowPainted(win);
  QApplication::processEvents();
  PaintCounter counter;
  win.Client()->installEventFilter(&counter);
  {
    platform::ClientDc live(win);
    for (int step = 0; step < 3; ++step) {
      live->FillRect(platform::Rect{40 + 5 * step, 40, 45 + 5 * step, 45}, platform::Brush::Solid(kBlue));
      const int before = counter.paints;
      win.PumpEvents();
      EXPECT_GT(counter.paints, before) << step;
    }
  }
  win.Client()->removeEventFilter(&counter);
}

// A window shown for the first time is resized as its frame is laid out,
// which asks for a picture painted anew; a long paint already running shows
// its progress all the same.
TEST(WindowPaint, ProgressShowsThoughAnErasingPaintIsDue) {
  PaintWin win;
  ShowPainted(win);
  auto shown = [&] { return PixelOf(win.Client()->grab().toImage(), 45, 45); };
  win.RunAsHandler([&] {
    win.Invalidate(true);
    EXPECT_EQ(shown(), kBackground);
    platform::ClientDc live(win);
    live->FillRect(platform::Rect{40, 40, 50, 50}, platform::Brush::Solid(kBlue));
    EXPECT_EQ(shown(), kBlue);
    // Resized again while the loop draws on.
    win.Invalidate(true);
    EXPECT_EQ(shown(), kBlue);
  });
}

TEST(WindowPaint, AResizeWaitsForTheClientDcThatIsOpen) {
  PaintWin win;
  ShowPainted(win);
  {
    platform::ClientDc live(win);
    // A long trace pumps events: the window may be resized under it.
    win.SetClientSize(kWidth + 60, kHeight + 40);
    live->FillRect(platform::Rect{40, 40, 50, 50}, platform::Brush::Solid(kBlue));
    EXPECT_EQ(win.ScreenImage().width(), kWidth);
    EXPECT_EQ(PixelOf(win.ScreenImage(), 45, 45), kBlue);
  }
  EXPECT_EQ(win.ScreenImage().width(), kWidth + 60);
  EXPECT_EQ(win.ScreenImage().height(), kHeight + 40);
  EXPECT_EQ(PixelOf(win.ScreenImage(), 45, 45), kBlue);
}

// A window that draws its picture into a back buffer of its own, made again
// at the client's size by the paint that finds the size changed, as the plot
// windows' paints do.
class BufferedWin : public PaintWin {
 public:
  std::unique_ptr<QImage> buffer;
  std::vector<std::unique_ptr<QImage>> replaced;  // kept: a draw may hold one
  int sizeChanges = 0;
  void Paint(platform::Dc& dc) override {
    PaintWin::Paint(dc);
    if (buffer != nullptr && buffer->size() == QSize(ClientWidth(), ClientHeight())) return;
    if (buffer != nullptr) replaced.push_back(std::move(buffer));
    buffer = std::make_unique<QImage>(ClientWidth(), ClientHeight(), QImage::Format_RGB32);
  }
  void SizeChanged(int, int) override { ++sizeChanges; }
  // A long draw outside Paint: into the back buffer, shown as it goes, with
  // the key polls letting Qt run between its steps.
  void Draw(const std::function<void()>& betweenSteps) {
    platform::ClientDc client(*this);
    platform::Dc into(*buffer);
    for (int step = 0; step < 3; ++step) {
      into.FillRect(platform::Rect{step, 0, step + 1, 1}, platform::Brush::Solid(kBlue));
      betweenSteps();
      PumpEvents();
    }
  }
};

// Started from a modeless dialog's button, the draw runs in no handler:
// a paint or a resize that its polls let through waits for its end, so the
// buffer it draws into stays; then the window takes its size and paints.
TEST(WindowPaint, APaintOrResizeWaitsForTheDrawInProgress) {
  BufferedWin win;
  ShowPainted(win);
  QApplication::processEvents();
  ASSERT_NE(win.buffer, nullptr);
  const QImage* drawnInto = win.buffer.get();
  const int paints = win.paints;
  const int sizeChanges = win.sizeChanges;
  win.Draw([&] {
    win.Invalidate();
    win.UpdateWindow();
    win.SetClientSize(kWidth + 30, kHeight + 20);
    EXPECT_EQ(win.buffer.get(), drawnInto);
    EXPECT_EQ(win.paints, paints);
    EXPECT_EQ(win.sizeChanges, sizeChanges);
  });
  EXPECT_EQ(win.paints, paints);
  EXPECT_EQ(win.sizeChanges, sizeChanges + 1);
  QApplication::processEvents();
  EXPECT_EQ(win.paints, paints + 1);
  EXPECT_EQ(win.sizeSeenInPaint, (platform::Size{kWidth + 30, kHeight + 20}));
  EXPECT_EQ(win.buffer->width(), kWidth + 30);
}

// A draw scope with no client DC (a trace into the back buffers) holds the
// window's paints as a client DC does.
TEST(WindowPaint, ADrawScopeHoldsPaintsAsAClientDcDoes) {
  BufferedWin win;
  ShowPainted(win);
  QApplication::processEvents();
  const int paints = win.paints;
  {
    platform::DrawScope drawing(win);
    EXPECT_TRUE(win.Drawing());
    win.Invalidate();
    QApplication::processEvents();
    win.UpdateWindow();
    EXPECT_EQ(win.paints, paints);
  }
  EXPECT_FALSE(win.Drawing());
  QApplication::processEvents();
  EXPECT_EQ(win.paints, paints + 1);
}

class SizeWin : public platform::Window {
 public:
  SizeWin() { SetDeleteOnClose(false); }
  int lastWidth = -1;
  int lastHeight = -1;
  void SizeChanged(int w, int h) override {
    lastWidth = w;
    lastHeight = h;
  }
};

TEST(WindowPaint, ResizeReachesSizeChangedAndInvalidates) {
  SizeWin win;
  win.Create();
  win.SetClientSize(150, 90);
  EXPECT_EQ(win.lastWidth, 150);
  EXPECT_EQ(win.lastHeight, 90);
  EXPECT_TRUE(win.NeedsPaint());
}

// A paint asked for while a handler runs waits for the handler's end; the
// handler may still paint at once with UpdateWindow.
class BusyPaintWin : public PaintWin {
  KV_DECLARE_COMMANDS(BusyPaintWin, PaintWin);

 public:
  int paintsDuringLoop = -1;
  int paintsAfterUpdate = -1;

 private:
  void CmLongWork() {
    Invalidate();
    for (int i = 0; i < 5; ++i) PumpEvents();
    paintsDuringLoop = paints;
    UpdateWindow();
    paintsAfterUpdate = paints;
    Invalidate();
  }
};

KV_DEFINE_COMMANDS(BusyPaintWin) = {
    {1, &BusyPaintWin::CmLongWork},
};

TEST(WindowPaint, PaintNeverRunsInsideAnotherHandlerUnlessAsked) {
  BusyPaintWin win;
  win.Show();
  QApplication::processEvents();
  const int before = win.paints;
  EXPECT_TRUE(win.Command(1));
  EXPECT_EQ(win.paintsDuringLoop, before);
  EXPECT_EQ(win.paintsAfterUpdate, before + 1);
  QApplication::processEvents();
  EXPECT_EQ(win.paints, before + 2);
}

}  // namespace
