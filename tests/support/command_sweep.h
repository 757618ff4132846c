// Sends a window every command its tables know and its enablers allow, as a
// user going through every menu would: modal dialogs are cancelled, long runs
// are stopped with 'S' as a user stops them, the event loop runs between
// commands. Failures: a handler or a paint that throws, a layer error, a
// hang (the watchdog aborts naming the command), a view command that
// changes the inventory, a window that no longer paints. The windows the
// commands open are swept in turn.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMenu>
#include <QTimer>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "message_capture.h"
#include "platform/Dialog.h"
#include "platform/DialogScript.h"
#include "platform/FrameWindow.h"
#include "platform/KeyPoll.h"
#include "platform/MenuBar.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "platform/Window.h"
#include "plot/TPlotWin.h"

namespace kvtest {

// Aborts the test program when one command runs longer than a user would
// wait for a stop key to take effect; names the command first.
class SweepWatchdog {
 public:
  static constexpr std::chrono::seconds kLimit{30};

  SweepWatchdog() : thread_([this] { Watch(); }) {}
  ~SweepWatchdog() {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }
  void Begin(std::string what) {
    std::lock_guard lock(mutex_);
    what_ = std::move(what);
    ++serial_;
    running_ = true;
    cv_.notify_all();
  }
  void End() {
    std::lock_guard lock(mutex_);
    running_ = false;
    cv_.notify_all();
  }

 private:
  void Watch() {
    std::unique_lock lock(mutex_);
    while (!quit_) {
      if (!running_) {
        cv_.wait(lock);
        continue;
      }
      const long serial = serial_;
      if (!cv_.wait_for(lock, kLimit, [&] { return quit_ || !running_ || serial_ != serial; })) {
        std::fprintf(stderr, "command sweep: %s did not end within %lld s\n", what_.c_str(),
                     static_cast<long long>(kLimit.count()));
        std::fflush(stderr);
        std::abort();
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable cv_;
  std::string what_;
  long serial_ = 0;
  bool running_ = false;
  bool quit_ = false;
  std::thread thread_;
};

// Collects the warnings of paints and enablers that threw (they are only
// logged, never shown) and of painters that could not draw.
class HandlerFailureLog : public MessageCapture {
 public:
  HandlerFailureLog()
      : MessageCapture(
            [](QtMsgType, const QString& text) {
              // A painter that could not begin drew nothing: a picture was lost.
              return text.contains(QLatin1String("handler failed")) || text.startsWith(QLatin1String("QPainter::"));
            },
            /*forward=*/true) {}
};

struct SweepOptions {
  // Sent after every other command, in this order (new document, close).
  std::vector<int> last;
  // Never sent (commands that end the program).
  std::set<int> skip;
  // How deep the windows the commands open are swept in turn.
  int childDepth = 1;
  // Only the ids a user can give: the items of the window's menu bar and its
  // keys (otherwise every id some command table handles).
  bool menusAndKeysOnly = false;
  // Called before and after each command sent, with the window that took it
  // (gone, if the command closed it) and, after, the templates of the
  // dialogs it opened: checks a sweep adds of its own.
  std::function<void(platform::Window* w, int id)> before;
  std::function<void(platform::Window* w, int id, const std::vector<std::string>& dialogs, const std::string& what)>
      after;
};

class CommandSweep {
 public:
  static constexpr int kMaxCommandId = 0xFFFF;

  explicit CommandSweep(SweepOptions options = {}) : options_(std::move(options)) {}

  // Every id some command table of the window handles.
  static std::vector<int> CommandIds(platform::Window& w) {
    std::vector<int> ids;
    for (int id = 1; id <= kMaxCommandId; ++id) {
      if (w.HasCommand(id)) ids.push_back(id);
    }
    return ids;
  }

  // The ids of the items of the window's menu bar, submenus included, and of
  // its keys.
  static std::vector<int> MenuAndKeyIds(platform::Window& w) {
    std::set<int> ids;
    auto* frame = dynamic_cast<platform::FrameWindow*>(&w);
    if (frame != nullptr && frame->Menu() != nullptr) {
      platform::MenuBar& menu = *frame->Menu();
      for (int p = 0; p < menu.PopupCount(); ++p) {
        QMenu* popup = menu.Popup(p);
        if (popup != nullptr) WalkMenu(*popup, ids);
      }
    }
    if (const platform::AcceleratorTable* keys = w.Accelerators())
      for (const platform::Accelerator& a : keys->entries) ids.insert(a.command);
    return {ids.begin(), ids.end()};
  }

  // The ids of the items under the top-level popup of that title, submenus included.
  static std::set<int> PopupIds(platform::Window& w, const QString& title) {
    std::set<int> ids;
    auto* frame = dynamic_cast<platform::FrameWindow*>(&w);
    if (frame == nullptr || frame->Menu() == nullptr) return ids;
    platform::MenuBar& menu = *frame->Menu();
    for (int p = 0; p < menu.PopupCount(); ++p) {
      QMenu* popup = menu.Popup(p);
      if (popup != nullptr && popup->title() == title) WalkMenu(*popup, ids);
    }
    return ids;
  }

  // Runs every item of the "&Ecua" popup with its dialog's OK pressed: one
  // default example of each kind the window offers.
  static void AddOneExampleOfEachKind(platform::Window& w) {
    for (int id : PopupIds(w, QStringLiteral("&Ecua"))) {
      if (w.IsDestroyed()) return;
      if (!w.IsCommandEnabled(id)) continue;
      platform::DialogScript script([id](const std::string& m) { ADD_FAILURE() << "seeding " << id << ": " << m; });
      script.AnswerEveryDialog(platform::Dialog::kIdOk);
      w.Command(id);
      w.PumpEvents();
    }
    platform::MessageLog::Clear();
  }

  // Sweeps `w` and, to childDepth, the windows its commands open.
  void Run(platform::Window& w, const std::string& name) { Sweep(w, name, 0); }

  // The commands that were greyed, per window, as printed.
  const std::vector<std::string>& DisabledReport() const { return disabled_; }

 private:
  static void WalkMenu(QMenu& m, std::set<int>& ids) {
    for (QAction* a : m.actions()) {
      if (a->menu() != nullptr) WalkMenu(*a->menu(), ids);
      bool ok = false;
      const int id = a->data().toInt(&ok);
      if (ok && id != 0) ids.insert(id);
    }
  }

  // The count of the inventory the window owns; a window showing another's
  // (a copy taken at each redraw) has none.
  static int InventoryCount(platform::Window& w) {
    auto* plot = dynamic_cast<TPlotWin*>(&w);
    return plot == nullptr || !plot->Inventory().OwnsRecords() ? -1 : plot->ExampleCount();
  }

  void CheckPaints(platform::Window& w, const std::string& what) {
    if (w.IsDestroyed() || !w.IsVisible()) return;
    w.Invalidate();
    w.UpdateWindow();
    const QImage& image = w.ScreenImage();
    EXPECT_FALSE(image.isNull()) << what;
    for (const std::string& line : failures_.Take()) ADD_FAILURE() << what << ": " << line;
  }

  void Send(platform::Window& w, int id, const std::string& name, const std::set<int>& viewIds) {
    const std::string what = name + " command " + std::to_string(id);
    if (!w.IsCommandEnabled(id)) {
      disabledHere_.push_back(id);
      return;
    }
    const int before = InventoryCount(w);
    // A user stops a long run with 'S': one is waiting before the command
    // starts, and more arrive while it runs.
    const platform::KeyEvent stop = platform::MakeKeyEvent(Qt::Key_S, Qt::NoModifier, 'S');
    const platform::WindowRef<platform::Window> ref(&w);
    QTimer presser;
    presser.setInterval(20);
    QObject::connect(&presser, &QTimer::timeout, [&] {
      if (ref && !ref->IsDestroyed()) ref->InjectKey(stop);
    });
    w.InjectKey(stop);
    presser.start();
    watchdog_.Begin(what);
    if (options_.before) options_.before(&w, id);
    {
      platform::DialogScript script([&](const std::string& m) { ADD_FAILURE() << what << ": " << m; });
      script.AnswerEveryDialog(platform::Dialog::kIdCancel);
      w.Command(id);
      if (ref) ref->PumpEvents();
      for (const std::string& d : script.Opened()) dialogsHere_.insert(d);
      if (options_.after) options_.after(ref && !ref->IsDestroyed() ? ref.Get() : nullptr, id, script.Opened(), what);
    }
    ++sentHere_;
    watchdog_.End();
    presser.stop();
    if (!ref || ref->IsDestroyed()) return;
    if (viewIds.count(id) != 0) {
      EXPECT_EQ(InventoryCount(w), before) << what << " changed the inventory";
    }
    for (const std::string& line : failures_.Take()) ADD_FAILURE() << what << ": " << line;
    platform::MessageLog::Clear();
  }

  void Sweep(platform::Window& w, const std::string& name, int depth) {
    const std::vector<platform::Window*> childrenBefore = w.Children();
    std::set<int> viewIds = PopupIds(w, QStringLiteral("&Ver"));
    for (int id : PopupIds(w, QStringLiteral("E&jes"))) viewIds.insert(id);
    const platform::WindowRef<platform::Window> ref(&w);
    disabledHere_.clear();
    dialogsHere_.clear();
    sentHere_ = 0;
    std::vector<int> ids;
    for (int id : options_.menusAndKeysOnly ? MenuAndKeyIds(w) : CommandIds(w)) {
      if (options_.skip.count(id) != 0) continue;
      bool deferred = false;
      for (int l : options_.last) deferred = deferred || l == id;
      if (!deferred) ids.push_back(id);
    }
    for (int id : ids) {
      if (!ref || ref->IsDestroyed()) break;
      Send(w, id, name, viewIds);
    }
    if (ref && !ref->IsDestroyed()) CheckPaints(w, name + " after the sweep");

    // The windows the commands opened, while their owner still stands.
    if (ref && depth < options_.childDepth) {
      // New windows, and those made hidden beforehand that a command showed
      // (the colour window, the notebook).
      std::vector<platform::Window*> opened;
      for (platform::Window* c : w.Children()) {
        bool known = false;
        for (platform::Window* b : childrenBefore) known = known || b == c;
        if (!known || (!c->IsDestroyed() && c->IsVisible())) opened.push_back(c);
      }
      std::vector<platform::WindowRef<platform::Window>> refs(opened.begin(), opened.end());
      int k = 0;
      for (auto& c : refs) {
        ++k;
        if (!c || c->IsDestroyed()) continue;
        const std::vector<int> saved = disabledHere_;
        const std::set<std::string> savedDialogs = dialogsHere_;
        const int savedSent = sentHere_;
        Sweep(*c.Get(), name + " > window " + std::to_string(k) + " \"" + c->Title() + "\"", depth + 1);
        disabledHere_ = saved;
        dialogsHere_ = savedDialogs;
        sentHere_ = savedSent;
      }
    }
    if (ref && !ref->IsDestroyed()) {
      for (int id : options_.last) {
        if (!ref || ref->IsDestroyed()) break;
        if (options_.skip.count(id) == 0 && ref->HasCommand(id)) Send(w, id, name, viewIds);
      }
    }
    std::ostringstream line;
    line << name << ": " << sentHere_ << " commands sent; disabled";
    for (int id : disabledHere_) line << ' ' << id;
    if (disabledHere_.empty()) line << " none";
    line << "; dialogs cancelled:";
    for (const std::string& d : dialogsHere_) line << ' ' << d;
    disabled_.push_back(line.str());
    std::printf("%s\n", line.str().c_str());
  }

  SweepOptions options_;
  SweepWatchdog watchdog_;
  HandlerFailureLog failures_;
  std::vector<int> disabledHere_;
  std::set<std::string> dialogsHere_;
  int sentHere_ = 0;
  std::vector<std::string> disabled_;
};

}  // namespace kvtest
