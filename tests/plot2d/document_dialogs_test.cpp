// A document records its dialogs as they stand: one the document showed as
// it opened, closed by the user in any way (Esc, the close box, its
// "cerrar"), is a change that "Guardar" saves and closing the window asks
// about, and the document comes back without it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <functional>
#include <string>

#include "platform/DialogScript.h"
#include "plot/ExmpKind.h"
#include "plot/TFnListDlg.h"
#include "plot/TSlideDlg.h"
#include "plot2d/TPlotCWin.h"
#include "plot2d_test_window.h"
#include "shell/TFileMsgWin.h"
#include "tools/TIvpDlg.h"
#include "tools/TPreRiemDlg.h"
#include "tools/TRiemDlg.h"

namespace {

using kvtest::Plot2DWin;

// A window holding a kind for every recorded tool dialog: two graphs, a
// dy/dt system, a dy/dx equation and a recursion.
void AddExamples(Plot2DWin& w) {
  w.Add(kind::Explicit, {"", "x"});
  w.Add(kind::Explicit, {"", "x^2"});
  w.Add(kind::Trajectory, {"y", "-x"});
  w.Add(kind::SlopeField, {"", "", "x"});
  w.Add(kind::Recursion, {"x/2", "y/2"});
  w.RefreshToolDialogs(false);
}

struct RecordedDialog {
  const char* name;
  std::function<void(Plot2DWin&)> open;
  std::function<TDlg*(Plot2DWin&)> dialog;
};

const RecordedDialog kDialogs[] = {
    {"integración", [](Plot2DWin& w) { w.Command(kCmIntegral); },
     [](Plot2DWin& w) -> TDlg* { return w.RiemannDialog(); }},
    {"integración f - g", [](Plot2DWin& w) { w.Command(kCmDifferenceIntegral); },
     [](Plot2DWin& w) -> TDlg* { return w.RiemannDialog(); }},
    {"dy/dt", [](Plot2DWin& w) { w.OpenIvp10Dialog(); }, [](Plot2DWin& w) -> TDlg* { return w.IvpDialog(0); }},
    {"dy/dx", [](Plot2DWin& w) { w.OpenIvp11Dialog(); }, [](Plot2DWin& w) -> TDlg* { return w.IvpDialog(1); }},
    {"recursión", [](Plot2DWin& w) { w.OpenIvp12Dialog(); }, [](Plot2DWin& w) -> TDlg* { return w.IvpDialog(2); }},
    {"inventario", [](Plot2DWin& w) { w.ShowInventory(); }, [](Plot2DWin& w) -> TDlg* { return w.InventoryDialog(); }},
    {"barra B", [](Plot2DWin& w) { w.OpenSlider(2); }, [](Plot2DWin& w) -> TDlg* { return w.SliderDialog(2); }},
};

// The ways a user closes a dialog.
const std::pair<const char*, std::function<void(TDlg&)>> kClosings[] = {
    {"Esc",
     [](TDlg& d) {
       QWidget* focus = d.Widget()->focusWidget() != nullptr ? d.Widget()->focusWidget() : d.Widget();
       QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
       QCoreApplication::sendEvent(focus, &escape);
     }},
    {"close box",
     [](TDlg& d) {
       QCloseEvent close;
       QCoreApplication::sendEvent(d.Widget(), &close);
     }},
    {"cerrar", [](TDlg& d) { d.Press(platform::Dialog::kIdCancel); }},
};

bool Shown(TDlg* d) { return d != nullptr && d->IsVisible(); }

// Opens `path` in a new window, as a user opens a document.
void Open(Plot2DWin& w, const std::string& path) {
  w.Document().SetFileName(path);
  ASSERT_EQ(w.OpenDocument(), 0);
  w.UpdateWindow();
}

TEST(DocumentDialogs, OneClosedAnyWayIsSavedClosed) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const RecordedDialog& d : kDialogs) {
    SCOPED_TRACE(d.name);
    const std::string shown = dir.filePath("abierto.kv2").toStdString();
    {
      Plot2DWin w;
      AddExamples(w);
      d.open(w);
      ASSERT_TRUE(Shown(d.dialog(w)));
      w.Document().SetFileName(shown);
      ASSERT_TRUE(w.WriteDocument());
    }
    for (const auto& [how, close] : kClosings) {
      SCOPED_TRACE(how);
      const std::string path = dir.filePath("cerrado.kv2").toStdString();
      ASSERT_TRUE(QFile::remove(QString::fromStdString(path)) || !QFile::exists(QString::fromStdString(path)));
      ASSERT_TRUE(QFile::copy(QString::fromStdString(shown), QString::fromStdString(path)));
      {
        Plot2DWin w;
        Open(w, path);
        ASSERT_TRUE(Shown(d.dialog(w))) << "the document shows it as it opens";
        EXPECT_FALSE(w.IsModified());
        close(*d.dialog(w));
        ASSERT_FALSE(Shown(d.dialog(w)));
        EXPECT_TRUE(w.IsModified()) << "a closed dialog is a change to save";
        w.Command(kCmSave);
        EXPECT_FALSE(w.IsModified());
      }
      Plot2DWin w;
      Open(w, path);
      EXPECT_FALSE(Shown(d.dialog(w))) << "saved closed, it comes back closed";
    }
  }
}

// Closing the window after closing such a dialog asks to save; shown again
// as the document has it, there is nothing to save.
TEST(DocumentDialogs, ClosingTheWindowAsksAboutAClosedDialog) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath("riem.kv2").toStdString();
  {
    Plot2DWin w;
    AddExamples(w);
    w.Command(kCmDifferenceIntegral);
    w.Document().SetFileName(path);
    ASSERT_TRUE(w.WriteDocument());
  }
  Plot2DWin w;
  Open(w, path);
  w.RiemannDialog()->Press(platform::Dialog::kIdCancel);
  {
    platform::DialogScript script([](const std::string& m) { ADD_FAILURE() << m; });
    script.Expect("YNCMBOX").ExpectText(231, "guardar cambios en riem.kv2?").Press(platform::Dialog::kIdCancel);
    EXPECT_FALSE(w.CanCloseDocument());
    EXPECT_TRUE(script.Done());
  }
  w.Command(kCmDifferenceIntegral);
  EXPECT_FALSE(w.IsModified());
  platform::DialogScript none([](const std::string& m) { ADD_FAILURE() << m; });
  EXPECT_TRUE(w.CanCloseDocument());
}

}  // namespace
