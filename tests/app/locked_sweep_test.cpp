// A document locked as a reopened one is keeps what its lock guards behind
// the password whatever command is given: for each plot window kind and each
// lock bit, every item of the window's menus and every key (and those of the
// windows they open) is sent with the password prompt cancelled, and the
// inventory (its dialog or its text), the notebook or a saved file never
// shows.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "plot/ExmpKind.h"
#include "plot/TFnListDlg.h"
#include "plot2d/TDom2Win.h"
#include "plot2d/TRan2Win.h"
#include "shell/PasswordDigest.h"
#include "shell/TNoteWin.h"
#include "shell/TTextWin.h"
#include "sweep_windows.h"
#include "tools/TPlot11Win.h"

namespace {

constexpr char kAskPassword[] = "ASKPW";

// One thing a lock bit guards, and how it shows.
struct Guarded {
  const char* name;
  std::int16_t bit;
  // What of it shows for the document of `w` named `path` (alone in its
  // folder); empty when nothing does.
  std::function<std::string(TPlot11Win& w, const std::string& path, const std::vector<platform::Window*>& all)> shown;
};

const Guarded kGuarded[] = {
    {"Save", kLockSave,
     [](TPlot11Win&, const std::string& path, const std::vector<platform::Window*>&) {
       const std::filesystem::path folder = std::filesystem::path(path).parent_path();
       return std::filesystem::is_empty(folder) ? "" : "the document was saved";
     }},
    {"Inventory", kLockInventory,
     [](TPlot11Win& w, const std::string&, const std::vector<platform::Window*>& all) -> std::string {
       if (w.InventoryDialog() != nullptr && w.InventoryDialog()->IsVisible()) return "the inventory dialog";
       for (platform::Window* c : all) {
         auto* text = dynamic_cast<TTextWin*>(c);
         // Another document's inventory (a dependent window's own) may show.
         if (text != nullptr && text->IsVisible() && text->Title() == "inventario [" + w.FileNamePart() + "]")
           return "the inventory's text";
       }
       return "";
     }},
    {"Notebook", kLockNotebook,
     [](TPlot11Win& w, const std::string&, const std::vector<platform::Window*>&) {
       return w.Notebook() != nullptr && w.Notebook()->IsVisible() ? "the notebook" : "";
     }},
};

// A window kind the launcher opens: its item, and which of the windows the
// item opens is locked and swept (the mapping's domain or range).
struct LockedKind {
  const char* name;
  int launcherItem;
  std::uint16_t example;
  std::function<bool(platform::Window&)> isIt;
};

template <class W>
bool Is(platform::Window& w) {
  return dynamic_cast<W*>(&w) != nullptr;
}

const LockedKind kKinds[] = {
    {"Plot2D", kCmNew2D, kind::Explicit, Is<TPlot11Win>},
    {"Plot3D", kCmNew3D, kind::Point3, Is<TPlot11Win>},
    {"MappingDomain", kCmMappingXY, kind::Explicit, Is<TDom2Win>},
    {"MappingRange", kCmMappingXY, kind::Explicit, Is<TRan2Win>},
    {"Guess", kCmGuess, kind::Explicit, Is<TPlot11Win>},
};

void PrintTo(const LockedKind& k, std::ostream* os) { *os << k.name; }
void PrintTo(const Guarded& g, std::ostream* os) { *os << g.name; }

class LockedSweep : public ::testing::TestWithParam<std::tuple<LockedKind, Guarded>> {};

TEST_P(LockedSweep, NoCommandShowsWhatTheLockGuardsWithoutThePassword) {
  const LockedKind& kind = std::get<0>(GetParam());
  const Guarded& guarded = std::get<1>(GetParam());
  kvtest::ScratchSettings settings;
  kvtest::Launcher launcher;
  TPlotFrame& frame = *launcher.frame;
  const std::vector<platform::Window*> before = frame.Children();
  ASSERT_TRUE(frame.Command(kind.launcherItem));
  TPlot11Win* w = nullptr;
  TPlot11Win* holder = nullptr;  // the window whose records the others show
  for (platform::Window* c : frame.Children()) {
    if (std::find(before.begin(), before.end(), c) != before.end()) continue;
    if (kind.isIt(*c)) w = dynamic_cast<TPlot11Win*>(c);
    if (holder == nullptr || Is<TDom2Win>(*c)) holder = dynamic_cast<TPlot11Win*>(c);
  }
  ASSERT_NE(w, nullptr);
  ASSERT_NE(holder, nullptr);
  w->SetClientSize(400, 300);
  holder->AddItem(kind.example, -1, 1, "1", "2", "3");

  // Locked as a document read back is: named, the bit guarded, no password
  // given yet; what the bit guards hidden, as reading leaves it.
  QTemporaryDir dir;
  const std::string path = (dir.path() + "/cerrado.kv").toStdString();
  w->Document().SetFileName(path);
  w->Document().SetNamed(true);
  w->Document().SetModified(true);
  w->AdoptLock(guarded.bit, LockBlock{MakePasswordDigest(QStringLiteral("clave")), "", "", "", ""});
  if (w->InventoryDialog() != nullptr) w->InventoryDialog()->HideDialog();
  if (w->Notebook() != nullptr) w->Notebook()->Hide();
  std::vector<platform::Window*> all;
  kvtest::CollectWindows(frame, all);
  ASSERT_EQ(guarded.shown(*w, path, all), "") << "shown before any command";

  const platform::WindowRef<platform::Window> ref(w);
  kvtest::SweepOptions options = kvtest::LauncherWindowSweep();
  options.menusAndKeysOnly = true;
  std::string shownBefore;
  options.before = [&](platform::Window*, int) {
    if (!ref) return;
    // Every save has something to write.
    w->Document().SetModified(true);
    std::vector<platform::Window*> now;
    kvtest::CollectWindows(frame, now);
    shownBefore = guarded.shown(*w, path, now);
  };
  options.after = [&](platform::Window*, int id, const std::vector<std::string>& dialogs, const std::string& what) {
    if (!ref) return;
    const bool asked = std::find(dialogs.begin(), dialogs.end(), kAskPassword) != dialogs.end();
    std::vector<platform::Window*> now;
    kvtest::CollectWindows(frame, now);
    const std::string shown = guarded.shown(*w, path, now);
    // Once shown, it fails where it showed, not after every later command.
    if (shown != shownBefore) {
      EXPECT_EQ(shown, "") << what << (asked ? " asked the password, was refused and still showed " : " showed ")
                           << shown << (asked ? "" : " without asking the password");
    }
    // A new document is no longer the locked one.
    if (id != kCmNew) {
      EXPECT_TRUE(w->Lock().Guards(guarded.bit)) << what << " opened the lock";
    }
  };
  kvtest::CommandSweep sweep(options);
  sweep.Run(*w, std::string(kind.name) + " locked (" + guarded.name + ")");
  if (ref) w->Document().SetModified(false);
}

INSTANTIATE_TEST_SUITE_P(KindsAndBits, LockedSweep,
                         ::testing::Combine(::testing::ValuesIn(kKinds), ::testing::ValuesIn(kGuarded)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

}  // namespace
