// A locked document asks for its password by every road to a locked
// command: the command itself, its menu item and its key, in the 2D and 3D
// windows, again after a refused password.
#include <gtest/gtest.h>

#include <QAction>

#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Codepage.h"
#include "platform/DialogScript.h"
#include "platform/KeyPoll.h"
#include "platform/MenuBar.h"
#include "plot/ExmpKind.h"
#include "plot/TFnListDlg.h"
#include "shell/PasswordDigest.h"
#include "shell/TNoteWin.h"
#include "sweep_windows.h"

namespace {

// Control id of the password field in the ASKPW prompt, which the script fills in the refused
// pass.
constexpr int kAskPasswordEdit = 211;

struct LockedCommand {
  const char* name;
  int id;
  int key;
  Qt::KeyboardModifiers modifiers;
  // Whether the command went ahead in window w.
  std::function<bool(TPlot11Win& w)> done;
};

// One way of giving a command. `take` returns void because the ASSERT macros inside the lambdas
// need it; a failed one leaves only the lambda, and the checks after the call still run.
struct Road {
  const char* name;
  std::function<void(TPlot11Win& w, const LockedCommand& c)> take;
};

TEST(LockedCommands, EveryRoadToALockedCommandAsksThePassword) {
  kvtest::ScratchSettings settings;
  const LockedCommand commands[] = {
      {"guardar", kCmSave, Qt::Key_S, Qt::ControlModifier,
       [](TPlot11Win& w) { return std::filesystem::exists(w.Document().FileName()); }},
      // Asked before any file dialog: the script fails on an unexpected one.
      {"guardar como", kCmSaveAs, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier,
       [](TPlot11Win& w) { return std::filesystem::exists(w.Document().FileName()); }},
      {"inventario", kCmShowInventory, Qt::Key_I, Qt::ControlModifier,
       [](TPlot11Win& w) { return w.InventoryDialog() != nullptr && w.InventoryDialog()->IsVisible(); }},
      {"cuaderno", kCmNotebook, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier,
       [](TPlot11Win& w) { return w.Notebook() != nullptr && w.Notebook()->IsVisible(); }},
  };
  const Road roads[] = {
      {"orden", [](TPlot11Win& w, const LockedCommand& c) { w.Command(c.id); }},
      {"menú",
       [](TPlot11Win& w, const LockedCommand& c) {
         ASSERT_NE(w.Menu(), nullptr);
         // The menu item has to be enabled first, because QAction::trigger() does nothing on a
         // disabled action and no prompt would come up.
         w.UpdateCommandStates();
         QAction* item = w.Menu()->Action(c.id);
         ASSERT_NE(item, nullptr);
         item->trigger();
       }},
      {"tecla",
       [](TPlot11Win& w, const LockedCommand& c) {
         EXPECT_TRUE(w.TranslateAccelerator(platform::MakeKeyEvent(c.key, c.modifiers)));
       }},
  };
  const struct {
    const char* kind;
    std::uint16_t example;
  } windows[] = {{kKindPlot2D, kind::Explicit}, {kKindPlot3D, kind::Point3}};
  // Both windows use the same path in this folder, so a save that slips through in the 2D window
  // makes the 3D save checks fail too.
  QTemporaryDir dir;
  for (const auto& win : windows) {
    platform::Window* made = kvtest::MakeLauncherWindow(win.kind, "cerrado");
    auto* w = dynamic_cast<TPlot11Win*>(made);
    ASSERT_NE(w, nullptr) << win.kind;
    kvtest::ShowForSweep(*w);
    w->AddItem(win.example, -1, 1, "1", "2", "3");
    w->Document().SetFileName((dir.path() + "/cerrado.kv").toStdString());
    w->Document().SetNamed(true);
    // Three bits cover the four commands, since both save commands fall under kLockSave. The
    // digest is of "clave", so "otra" is refused.
    w->AdoptLock(kLockSave | kLockInventory | kLockNotebook,
                 LockBlock{MakePasswordDigest(QStringLiteral("clave")), "", "", "", ""});
    for (const LockedCommand& c : commands) {
      // A wrong password first; after it the lock holds as before, and
      // every road asks again (the prompt is cancelled then).
      for (int k = -1; k < static_cast<int>(std::size(roads)); ++k) {
        // k runs from -1 to 2: the refused pass goes by roads[0], then each of the three roads is
        // cancelled once. That makes 4 prompts per command and 16 per window.
        const bool wrong = k < 0;
        const Road& road = roads[wrong ? 0 : k];
        // Set again on each pass so that a save has something to write.
        w->Document().SetModified(true);
        platform::MessageLog::Clear();
        platform::DialogScript script([](const std::string& m) { ADD_FAILURE() << m; });
        if (wrong)
          script.Expect("ASKPW").SetText(kAskPasswordEdit, "otra").Press(1);
        else
          script.Expect("ASKPW").Press(2);
        road.take(*w, c);
        const std::string where = std::string(win.kind) + " " + c.name + " " + road.name;
        // Done() holds only if the prompt came up, so a road that silently does nothing fails here
        // although the next check would pass.
        EXPECT_TRUE(script.Done()) << where;
        EXPECT_FALSE(c.done(*w)) << where;
        std::vector<std::string> messages;
        // The log holds Windows-1252 text, where "ó" is one byte; the expected literal is UTF-8,
        // where it is two.
        for (const auto& m : platform::MessageLog::Take()) messages.push_back(platform::Cp1252ToUtf8(m.text));
        // A refused password gives exactly one message, a cancelled prompt none.
        EXPECT_EQ(messages, wrong ? std::vector<std::string>{"sin autorización"} : std::vector<std::string>{})
            << where;
      }
    }
    w->Document().SetModified(false);
    // This deletes the window, so `w`, which points to the same object, must not be used
    // afterwards.
    kvtest::CloseAfterSweep(made);
  }
}

}  // namespace
