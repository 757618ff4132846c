// 3D windows for the tests of the 3D window levels: settings files neither
// read nor written unless a test asks, messages going to the log, and the
// settings directory a scratch one.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <initializer_list>
#include <string>

#include "../support/example_helpers.h"
#include "platform/MessageBox.h"
#include "plot/ExmpKind.h"
#include "plot3d/TPlot3Win.h"

namespace kvtest {

class Plot3DWin : public WithExamples<TPlot3Win> {
 public:
  explicit Plot3DWin(bool show = true) : WithExamples<TPlot3Win>(nullptr, "sinnombre1.kv3") {
    SetDeleteOnClose(false);
    Settings().SetReadsAtSetup(false);
    Settings().SetWritesAtClose(false);
    platform::SetTestMode(true);
    platform::MessageLog::Clear();
    if (!show) return;
    Create();
    Show();
    SetClientSize(400, 300);
    UpdateWindow();
  }
  ~Plot3DWin() override { platform::ResetTestMode(); }

  // Appends an example, compiles it and computes its geometry.
  int Add3(std::uint16_t kind, std::initializer_list<std::string> texts, LdPoint2 first, LdPoint2 second = {0, 1}) {
    const int i = Add(kind, texts, first.x, first.y);
    Example(i).domainLow.y = second.x;
    Example(i).domainHigh.y = second.y;
    RecomputeItem(static_cast<std::int16_t>(i));
    return i;
  }

  // The implicit sphere xx+yy+zz = 4, in a box just around it.
  int AddSphere() {
    const int i = Add3(kind::ImplicitSurface, {"", "", "", "xx+yy+zz-4", "xx+yy+zz=4"}, {0, 1});
    Example(i).boxLow = {-2.1L, -2.1L, -2.1L};
    Example(i).boxHigh = {2.1L, 2.1L, 2.1L};
    return i;
  }
};

// Settings files go to a scratch directory for the life of a test.
class ScratchConfig {
 public:
  ScratchConfig() : saved_(qgetenv("XDG_CONFIG_HOME")) { qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8()); }
  ~ScratchConfig() {
    if (saved_.isEmpty())
      qunsetenv("XDG_CONFIG_HOME");
    else
      qputenv("XDG_CONFIG_HOME", saved_);
  }
  std::string Path(const std::string& name) const { return (dir_.path() + "/" + QString::fromStdString(name)).toStdString(); }

 private:
  QByteArray saved_;
  QTemporaryDir dir_;
};

inline std::vector<std::string> Logged() {
  std::vector<std::string> out;
  for (const auto& m : platform::MessageLog::Take()) out.push_back(m.text);
  return out;
}

}  // namespace kvtest
