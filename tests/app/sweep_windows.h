// The windows the launcher opens, made through the program's window makers
// for the command sweeps: settings in a scratch directory, shown offscreen.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "../support/command_sweep.h"
#include "app/WindowMakers.h"
#include "platform/Application.h"
#include "platform/FrameWindow.h"
#include "platform/MessageBox.h"
#include "plot/TPlotWin.h"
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
  if (auto* plot = dynamic_cast<TQUIWin*>(&w); plot != nullptr && !w.IsCreated()) plot->NotebookFlag = true;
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

// The commands sent after the others: a new document, then closing.
inline SweepOptions LauncherWindowSweep() {
  SweepOptions o;
  o.last = {kCmNew, platform::kCmExit};
  return o;
}

}  // namespace kvtest
