// The windows the launcher opens, made through the program's window makers
// for the command sweeps: settings in a scratch directory, shown offscreen.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "../support/command_sweep.h"
#include "app/WindowMakers.h"
#include "platform/Application.h"
#include "platform/DialogScript.h"
#include "platform/FrameWindow.h"
#include "platform/MessageBox.h"
#include "plot/RecordFields.h"
#include "plot/TPlotWin.h"
#include "plot2d/TPlotCWin.h"
#include "plot3d/SurfaceTrees.h"
#include "plot3d/TPlotRWin.h"
#include "shell/TPlotFrame.h"
#include "shell/TQUIWin.h"

namespace kvtest {

// Settings files go to a scratch directory for the life of a test.
class ScratchSettings {
 public:
  ScratchSettings() : saved_(qgetenv("XDG_CONFIG_HOME")) {
    qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
    platform::SetTestMode(true);
    platform::MessageLog::Clear();
  }
  ~ScratchSettings() {
    if (saved_.isEmpty()) {
      qunsetenv("XDG_CONFIG_HOME");
    } else {
      qputenv("XDG_CONFIG_HOME", saved_);
    }
    platform::ResetTestMode();
    platform::MessageLog::Clear();
  }

 private:
  QByteArray saved_;
  QTemporaryDir dir_;
};

inline void ShowForSweep(platform::Window& w) {
  // With its notebook, as the launcher's default choices give it.
  if (auto* plot = dynamic_cast<TQUIWin*>(&w); plot != nullptr && !w.IsCreated()) plot->SetHasNotebook(true);
  w.Create();
  w.Show();
  w.SetClientSize(400, 300);
  w.UpdateWindow();
}

// Closes what is left of a window and lets the windows it opened go.
inline void CloseAfterSweep(platform::Window* w) {
  if (w != nullptr && !w->IsDestroyed()) w->DestroyWindow();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  delete w;
  QCoreApplication::processEvents();
}

inline platform::Window* MakeLauncherWindow(const char* kind, const std::string& title) {
  RegisterWindowMakers();
  platform::Window* w = platform::Application::Make(kind, nullptr, title);
  if (w == nullptr) return nullptr;
  w->SetDeleteOnClose(false);
  return w;
}

// The launcher, shown offscreen, with its settings in the scratch directory.
struct Launcher {
  Launcher() {
    RegisterWindowMakers();
    frame = std::make_unique<TPlotFrame>("Kurvato");
    frame->SetDeleteOnClose(false);
    ShowForSweep(*frame);
  }
  ~Launcher() {
    for (platform::Window* c : std::vector<platform::Window*>(frame->Children())) {
      if (c != frame->ServiceWin() && !c->IsDestroyed()) c->DestroyWindow();
    }
    CloseAfterSweep(frame.release());
  }
  std::unique_ptr<TPlotFrame> frame;
};

// The launcher's items, one per window kind it opens. A new kind is one line.
struct LauncherItem {
  int command;
  const char* name;
};
inline constexpr LauncherItem kLauncherItems[] = {
    {kCmNew2D, "2-dim"},        {kCmNew3D, "3-dim"},      {kCmGuess, "adivinar"},
    {kCmMappingXY, "plano xy"}, {kCmMappingZ, "plano z"}, {kCmPlanets, "planetas"},
};

// Opens one window of every kind through the launcher's items, gives each an
// example of each kind its "&Ecua" menu offers, and sends it the commands
// of `openers` that it has and enables (the windows they open stay open).
inline void OpenEveryKind(TPlotFrame& frame, std::initializer_list<int> openers) {
  for (const LauncherItem& item : kLauncherItems) {
    const std::vector<platform::Window*> before = frame.Children();
    ASSERT_TRUE(frame.Command(item.command)) << item.name;
    for (platform::Window* c : std::vector<platform::Window*>(frame.Children())) {
      if (std::find(before.begin(), before.end(), c) != before.end() || c->IsDestroyed()) continue;
      CommandSweep::AddOneExampleOfEachKind(*c);
      // The polynomial through points leaves the window in its edit mode.
      if (!c->IsDestroyed() && c->HasCommand(kCmEndPolynomial) && c->IsCommandEnabled(kCmEndPolynomial))
        c->Command(kCmEndPolynomial);
      for (int id : openers) {
        if (c->IsDestroyed() || !c->HasCommand(id) || !c->IsCommandEnabled(id)) continue;
        platform::DialogScript script([&](const std::string& m) { ADD_FAILURE() << item.name << " " << id << m; });
        script.AnswerEveryDialog(platform::Dialog::kIdCancel);
        c->Command(id);
        c->PumpEvents();
      }
    }
  }
}

// The windows a 3D window opens on its records' behalf: the level-curve
// window on its first surface with level curves, the trace window on its
// first intersection curve, and the stereogram window.
inline void OpenChildWindows3D(TPlotFrame& frame) {
  for (platform::Window* c : std::vector<platform::Window*>(frame.Children())) {
    auto* w3 = dynamic_cast<TPlotRWin*>(c);
    if (w3 == nullptr || w3->IsDestroyed()) continue;
    auto first = [&](auto serves) {
      for (std::int16_t i = 0; i <= w3->Inventory().LastUsed(); ++i)
        if (serves(w3->Example(i).kind)) return i;
      return std::int16_t{0};
    };
    w3->OpenLevelWindow(first(&LevelFields<ExmpRec>::Serves), DefRec::SelectZ, 0, {});
    // An intersection curve to trace, when the window holds none yet.
    auto is = [](std::uint16_t k) { return [k](std::uint16_t kind) { return kind == k; }; };
    if (!IntersectionFields<ExmpRec>::Serves(w3->Example(first(is(kind::Intersection))).kind))
      w3->AddIntersectionRecord(first(is(kind::ImplicitSurface)), first(is(kind::Surface)),
                                surface3::kCodeImplicitExplicit);
    w3->OpenTraceWindow(first(is(kind::Intersection)), {});
    w3->OpenStereogram();
    w3->PumpEvents();
  }
}

// Every window under `w`, `w` first.
inline void CollectWindows(platform::Window& w, std::vector<platform::Window*>& out) {
  if (w.IsDestroyed()) return;
  out.push_back(&w);
  for (platform::Window* c : w.Children()) CollectWindows(*c, out);
}

// The commands sent after the others: a new document, then closing.
inline SweepOptions LauncherWindowSweep() {
  SweepOptions o;
  o.last = {kCmNew, platform::kCmExit};
  return o;
}

}  // namespace kvtest
