// Writes the document the start benchmark opens: a 2D window of twenty
// explicit curves (sin(x + 5k/20)(1 + 2k/20), as the paint benchmark draws
// them), saved through the window's own save command.
// Usage: curves_document OUTPUT.kv2
#include <QApplication>

#include <cstdio>

#include "curves_window.h"
#include "platform/DialogScript.h"
#include "plot2d/TPlot2Win.h"
#include "shell/TFileMsgWin.h"

namespace {
constexpr int kDocumentCurves = 20;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: curves_document OUTPUT.kv2\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  platform::SetTestMode(true);
  TPlot2Win win(nullptr, "sinnombre.kv2");
  win.SetDeleteOnClose(false);
  win.Settings().SetReadsAtSetup(false);
  win.Settings().SetWritesAtClose(false);
  win.Create();
  for (int k = 0; k < kDocumentCurves; ++k) {
    win.AddItem(kind::Explicit, -5, 5, "", bench::ExplicitCurve(k, kDocumentCurves), "");
    win.CompileExample(win.Inventory().LastUsed());
  }
  bool failed = false;
  {
    platform::DialogScript script([&](const std::string& m) {
      std::fprintf(stderr, "%s\n", m.c_str());
      failed = true;
    });
    script.ExpectSaveFile(std::string(argv[1]));
    win.Command(kCmSaveAs);
  }
  return failed ? 1 : 0;
}
