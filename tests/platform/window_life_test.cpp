// A window's life: setup once, CanClose may refuse (children are asked
// first), Destroy runs once; timers reach Timer(id) or wait for PeekTimer in a
// loop; titles are Windows-1252; placement; dropped files; the maker table.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMimeData>
#include <QUrl>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/FrameWindow.h"

namespace {

// Drives real windows through showing, closing, timers, titles, placement, drops and creation by
// kind, and checks what reaches their overrides. LifeWin records those calls in counters and in a
// log that several windows can share, which makes the order between parent and child visible.
// Timers, deferred deletion and painting depend on Qt's event loop, so tests pump events before
// checking them. Waits for something to happen are bounded by kWaitLimitMs, so a missing event
// fails a test instead of hanging it.
constexpr int kTimerId = 476;
constexpr int kTimerMs = 5;
constexpr int kWaitLimitMs = 2000;

// Recording window whose overrides only note that they were called. The log pointer refers to its
// own vector unless a shared one is given; a shared log must outlive the window, because Destroy
// writes to it.
class LifeWin : public platform::FrameWindow {
  KV_DECLARE_COMMANDS(LifeWin, platform::FrameWindow);

 public:
  // The base is initialized before the members, so it reads name before name_ takes it by move.
  explicit LifeWin(platform::Window* parent = nullptr, std::vector<std::string>* sharedLog = nullptr,
                   std::string name = "w")
      : FrameWindow(parent, name), log_(sharedLog ? sharedLog : &ownLog), name_(std::move(name)) {}

  std::vector<std::string> ownLog;
  bool canClose = true;
  int setups = 0;
  int destroys = 0;
  // Ticks delivered to Timer(); those taken by PeekTimer inside CmAnimate are counted in
  // ticksSeenInLoop instead.
  std::vector<int> ticks;
  std::vector<std::vector<std::string>> drops;
  int ticksSeenInLoop = 0;

  void SetupWindow() override { ++setups; }
  bool CanClose() override {
    log_->push_back(name_ + ":canclose");
    return canClose;
  }
  void Destroy() override {
    ++destroys;
    log_->push_back(name_ + ":destroy");
  }
  void Timer(int id) override { ticks.push_back(id); }
  void FilesDropped(const std::vector<std::string>& paths) override { drops.push_back(paths); }

 private:
  // An animation that waits for three ticks of its timer inside the handler.
  void CmAnimate() {
    StartTimer(kTimerId, kTimerMs);
    QElapsedTimer clock;
    clock.start();
    // Nothing here pumps events explicitly, so PeekTimer itself has to let the timer advance. The
    // clock ends the loop after 2000 ms if ticks never come.
    while (ticksSeenInLoop < 3 && clock.elapsed() < kWaitLimitMs) {
      if (PeekTimer(kTimerId)) ++ticksSeenInLoop;
    }
    StopTimer(kTimerId);
  }

  std::vector<std::string>* log_;
  std::string name_;
};

KV_DEFINE_COMMANDS(LifeWin) = {
    {1, &LifeWin::CmAnimate},
};

// Pumps events in slices of up to 10 ms until done() holds or the limit passes. The condition is
// evaluated once more at the end, so a change made in the last slice still counts.
bool WaitFor(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < kWaitLimitMs) QApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

// Setup waits for the first Show because a base constructor could not reach the LifeWin override.
// Hiding and showing again must not repeat it.
TEST(WindowLife, SetupRunsOnceBeforeTheFirstShow) {
  LifeWin win;
  // The window lives on the stack, so closing it must not delete it.
  win.SetDeleteOnClose(false);
  EXPECT_EQ(win.setups, 0);
  win.Show();
  win.Hide();
  win.Show();
  EXPECT_EQ(win.setups, 1);
  EXPECT_TRUE(win.IsVisible());
}

TEST(WindowLife, CanCloseRefusalKeepsTheWindow) {
  LifeWin win;
  win.SetDeleteOnClose(false);
  win.Show();
  win.canClose = false;
  EXPECT_FALSE(win.Close());
  EXPECT_FALSE(win.IsDestroyed());
  EXPECT_TRUE(win.IsVisible());
  win.Widget()->close();  // the window manager's close button asks the same
  EXPECT_FALSE(win.IsDestroyed());
  // One question came from Close() and one from the widget's close; the refusals led to no destroy
  // entry.
  EXPECT_EQ(win.ownLog, (std::vector<std::string>{"w:canclose", "w:canclose"}));
  EXPECT_EQ(win.destroys, 0);

  win.canClose = true;
  EXPECT_TRUE(win.Close());
  EXPECT_TRUE(win.IsDestroyed());
  EXPECT_FALSE(win.IsVisible());
  EXPECT_EQ(win.destroys, 1);
}

TEST(WindowLife, ChildrenAreAskedFirstAndAnyRefusalKeepsAll) {
  std::vector<std::string> log;
  auto* frame = new LifeWin(nullptr, &log, "frame");
  auto* doc1 = new LifeWin(frame, &log, "doc1");
  auto* doc2 = new LifeWin(frame, &log, "doc2");
  // The test deletes frame itself at the end, so closing must not schedule a second deletion.
  frame->SetDeleteOnClose(false);
  doc2->canClose = false;
  EXPECT_FALSE(frame->Close());
  // The refusal by doc2 ends the round: the frame is not asked, and doc1, which had agreed, stays
  // alive.
  EXPECT_EQ(log, (std::vector<std::string>{"doc1:canclose", "doc2:canclose"}));
  EXPECT_FALSE(doc1->IsDestroyed());

  log.clear();
  doc2->canClose = true;
  EXPECT_TRUE(frame->Close());
  // All three agree before the first is destroyed, and the children are destroyed before their
  // frame.
  EXPECT_EQ(log, (std::vector<std::string>{"doc1:canclose", "doc2:canclose", "frame:canclose", "doc1:destroy",
                                           "doc2:destroy", "frame:destroy"}));
  delete frame;  // deletes the children with it
}

TEST(WindowLife, ClosedWindowIsDeletedLater) {
  auto* win = new LifeWin();
  const platform::WindowRef<LifeWin> ref(win);
  win->Show();
  EXPECT_TRUE(win->Close());
  // Close() only schedules the deletion, so the object is still valid here and goes when events
  // are next processed.
  EXPECT_EQ(ref.Get(), win);
  QApplication::processEvents();
  EXPECT_EQ(ref.Get(), nullptr);
}

TEST(WindowLife, AReferenceIsNotFooledByANewWindowAtTheSameAddress) {
  // An optional keeps its value in its own storage, so emplacing again reuses the address. A
  // reference that compared only pointers would wrongly accept the new window.
  std::optional<LifeWin> slot;
  slot.emplace();
  const platform::WindowRef<LifeWin> ref(&*slot);
  slot.reset();
  slot.emplace();  // a new window at the very same address
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_FALSE(ref);
  EXPECT_EQ(platform::WindowRef<LifeWin>(&*slot).Get(), &*slot);
}

TEST(WindowLife, ClosedChildLeavesItsParent) {
  LifeWin frame;
  frame.SetDeleteOnClose(false);
  auto* doc = new LifeWin(&frame);
  ASSERT_EQ(frame.Children().size(), 1u);
  EXPECT_TRUE(doc->Close());
  // The child leaves the list when its deferred deletion runs, so events are pumped before the
  // check.
  QApplication::processEvents();
  EXPECT_TRUE(frame.Children().empty());
}

TEST(WindowTimer, TicksReachTimerWithTheirId) {
  LifeWin win;
  win.SetDeleteOnClose(false);
  win.StartTimer(kTimerId, kTimerMs);
  EXPECT_TRUE(win.TimerRunning(kTimerId));
  ASSERT_TRUE(WaitFor([&] { return win.ticks.size() >= 2; }));
  win.StopTimer(kTimerId);
  EXPECT_FALSE(win.TimerRunning(kTimerId));
  for (int id : win.ticks) EXPECT_EQ(id, kTimerId);
  // Pumps for 4 * 5 = 20 ms more, time enough for several ticks had the timer kept running.
  const size_t stopped = win.ticks.size();
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 4 * kTimerMs) QApplication::processEvents();
  EXPECT_EQ(win.ticks.size(), stopped);
}

TEST(WindowTimer, TicksDuringAHandlerWaitForPeekTimer) {
  LifeWin win;
  win.SetDeleteOnClose(false);
  // Command 1 runs CmAnimate through the command table, so its loop counts as a running handler.
  EXPECT_TRUE(win.Command(1));
  EXPECT_EQ(win.ticksSeenInLoop, 3);
  EXPECT_TRUE(win.ticks.empty());  // none went to Timer() while the handler ran
}

TEST(WindowTimer, DestroyedWindowStopsItsTimers) {
  LifeWin win;
  win.SetDeleteOnClose(false);
  win.StartTimer(kTimerId, kTimerMs);
  // StopTimer is not called here: destroying the window has to end the timer by itself.
  win.DestroyWindow();
  EXPECT_FALSE(win.TimerRunning(kTimerId));
}

TEST(WindowTitle, TitleIsWindows1252AtTheEdge) {
  LifeWin win;
  win.SetDeleteOnClose(false);
  // The byte 0xF3 becomes U+00F3 in TitleText(), while Title() gives the original single byte
  // back. The escape ends before the n, which is no hex digit.
  const std::string title = "adivinar mi ecuaci\xF3n";  // ó in Windows-1252
  win.SetTitle(title);
  EXPECT_EQ(win.TitleText(), QString::fromUtf8("adivinar mi ecuación"));
  EXPECT_EQ(win.Title(), title);
}

TEST(WindowPlacement, PlacementSetBeforeTheFirstShowIsTheFrames) {
  LifeWin win;
  win.SetDeleteOnClose(false);
  const platform::WindowPlacement p{60, 50, 300, 180, false};
  win.SetPlacement(p);
  win.Show();
  QApplication::processEvents();
  // The first show must keep the placement rather than let a default position replace it.
  EXPECT_EQ(win.GetPlacement(), p);
}

TEST(WindowPlacement, PlacementRoundTripsAndZoomedMaximises) {
  LifeWin win;
  win.SetDeleteOnClose(false);
  win.Show();
  QApplication::processEvents();  // the frame's border is known once shown
  const platform::WindowPlacement p{30, 40, 320, 200, false};
  win.SetPlacement(p);
  EXPECT_EQ(win.GetPlacement(), p);

  win.Maximize();
  EXPECT_TRUE(win.IsMaximized());
  const platform::WindowPlacement zoomed = win.GetPlacement();
  EXPECT_TRUE(zoomed.zoomed);
  // While maximised, the placement still reports the size that Restore() returns to, with zoomed
  // telling the two states apart.
  EXPECT_EQ(zoomed.width, p.width);  // the restored rectangle
  win.Restore();
  EXPECT_FALSE(win.IsMaximized());
}

TEST(WindowDrop, DroppedFilesReachFilesDroppedInOrder) {
  LifeWin win;
  win.SetDeleteOnClose(false);
  win.DragAcceptFiles(true);
  win.Show();
  QMimeData data;
  // The https address is no local file, so only two of the three entries are expected, in their
  // given order.
  data.setUrls(
      {QUrl::fromLocalFile("/tmp/a.kv2"), QUrl::fromLocalFile("/tmp/b.kv3"), QUrl("https://example.org/c.kv2")});
  // Qt offers a drop only to a widget that accepted the drag, so acceptance is checked first.
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(win.Widget(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(win.Widget(), &drop);
  ASSERT_EQ(win.drops.size(), 1u);
  EXPECT_EQ(win.drops[0], (std::vector<std::string>{"/tmp/a.kv2", "/tmp/b.kv3"}));
}

TEST(WindowMakers, MakerTableMakesWindowsByKind) {
  platform::Application::RegisterMaker("test-kind", [](platform::Window* parent, const std::string& title) {
    return new LifeWin(parent, nullptr, title);
  });
  LifeWin parent;
  parent.SetDeleteOnClose(false);
  EXPECT_TRUE(platform::Application::HasMaker("test-kind"));
  // The maker receives the parent and title passed here; the new window becomes a child of parent.
  platform::Window* made = platform::Application::Make("test-kind", &parent, "sinnombre1.kv2");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Parent(), &parent);
  EXPECT_EQ(made->Title(), "sinnombre1.kv2");
  // An unknown kind yields null, so callers must check the result.
  EXPECT_EQ(platform::Application::Make("no-such-kind", &parent, "x"), nullptr);
}

// Counts paints but draws nothing, so the pixel read later shows the background colour alone.
class Background : public platform::Window {
 public:
  int paints = 0;
  void Paint(platform::Dc&) override { ++paints; }
};

TEST(WindowClient, ClientWindowPaintsTheFrameClientArea) {
  auto* client = new Background();
  client->SetBackgroundColor(platform::Rgb(64, 128, 128));
  // LifeWin::FrameWindow names the base class, so this is a plain platform::FrameWindow without
  // the recording overrides.
  LifeWin::FrameWindow frame(nullptr, "Kurvato", client);
  frame.SetDeleteOnClose(false);
  EXPECT_EQ(frame.ClientWindow(), client);
  EXPECT_EQ(client->Parent(), &frame);
  frame.SetClientSize(200, 100);
  frame.Show();
  EXPECT_EQ(client->ClientWidth(), 200);
  // Show() need not paint at once, so the test waits for a paint before reading the pixel.
  ASSERT_TRUE(WaitFor([&] { return client->paints > 0; }));
  const QRgb p = client->ScreenImage().pixel(10, 10);
  EXPECT_EQ(platform::Rgb(qRed(p), qGreen(p), qBlue(p)), platform::Rgb(64, 128, 128));
}

}  // namespace

namespace {

TEST(WindowStyle, ToolWindowStaysAWindowOfItsOwn) {
  LifeWin parent;
  parent.SetDeleteOnClose(false);
  auto* tool = new LifeWin(&parent, nullptr, "color");
  tool->SetStyle(platform::Window::Style::Tool);
  parent.Show();
  tool->Show();
  // A Qt child widget is normally embedded in its parent; the Tool style keeps this one top-level
  // although it has a parent.
  EXPECT_TRUE(tool->Widget()->isWindow());
  EXPECT_EQ(tool->Widget()->windowType(), Qt::Tool);
  EXPECT_EQ(platform::Window::FromWidget(tool->Widget()), tool);
  EXPECT_TRUE(parent.Close());  // the tool window goes with its parent
  // Reading tool is still valid because its deletion waits for event processing, and none happens
  // after Close().
  EXPECT_TRUE(tool->IsDestroyed());
}

}  // namespace
