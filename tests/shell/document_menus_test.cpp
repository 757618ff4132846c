// The file menu of every plot window's menu carries the document frame's
// commands with their keys: open, save, save as, the print layout, and the
// password lock.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/Resources.h"
#include "shell/TFileMsgWin.h"

namespace {

// Searches depth first through nested popups and gives the first command with this id, or null.
// The pointer leads into the given list, so it is valid only as long as that list. A popup is
// never a match itself, only the commands inside it.
const platform::MenuItem* FindItem(const std::vector<platform::MenuItem>& items, int id) {
  for (const platform::MenuItem& item : items) {
    if (item.kind == platform::MenuItem::Kind::Command && item.id == id) return &item;
    if (item.kind == platform::MenuItem::Kind::Popup) {
      if (const platform::MenuItem* found = FindItem(item.items, id)) return found;
    }
  }
  return nullptr;
}

}  // namespace

TEST(DocumentMenus, PlotMenusCarryTheFileCommandsAndTheirKeys) {
  struct Case {
    int id;
    const char* label;
    const char* hint;
    int key;
    Qt::KeyboardModifiers mods;
  };
  // A key of 0 marks a command without a shortcut: its hint must be empty and the accelerator
  // table is not asked.
  const Case cases[] = {
      {kCmOpen, "&Abrir ...", "Ctrl+O", Qt::Key_O, Qt::ControlModifier},
      {kCmSave, "&Guardar", "Ctrl+S", Qt::Key_S, Qt::ControlModifier},
      {kCmSaveAs, "G&uardar como ...", "Ctrl+Shift+S", Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier},
      {kCmPrintOffset, "&Formato ...", "Ctrl+Shift+P", Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier},
      {kCmSetPassword, "Cla&ve ...", "", 0, {}},
      {kCmAuthor, "Au&tor ...", "", 0, {}},
  };
  const platform::Resources& r = platform::Resources::Global();
  for (const char* name : {"DEFMENU", "GRIDMENU"}) {
    const platform::MenuResource& menu = r.Menu(name);
    ASSERT_FALSE(menu.items.empty()) << name;
    // All of them in the first popup, "&Archivo".
    EXPECT_EQ(menu.items[0].text.toStdString(), "&Archivo") << name;
    const platform::AcceleratorTable& keys = r.Accelerators(name);
    for (const Case& c : cases) {
      // The search covers the first popup only, so a command that moved to another popup fails
      // here even though the menu still has it.
      const platform::MenuItem* item = FindItem(menu.items[0].items, c.id);
      ASSERT_NE(item, nullptr) << name << " " << c.id;
      EXPECT_EQ(item->Label().toStdString(), c.label) << name;
      EXPECT_EQ(item->KeyHint().toStdString(), c.hint) << name;
      // The hint is mere text in the menu, while the key that works comes from the accelerator
      // table. Checking both catches a hint that promises a key with no effect, or one bound to
      // another command.
      if (c.key != 0) {
        EXPECT_EQ(keys.CommandFor(c.key, c.mods), std::optional<int>(c.id)) << name << " " << c.hint;
      }
    }
  }
}

TEST(DocumentMenus, ViewMenuNamesAndGridWidths) {
  const platform::MenuResource& menu = platform::Resources::Global().Menu("GRIDMENU");
  // This time the search starts from the whole menu, so the popup that holds the command does not
  // matter.
  const platform::MenuItem* up = FindItem(menu.items, 325);
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(up->Label().toStdString(), "&Arriba");
  // The grid's own pen widths, beside the axes' ones.
  for (int id : {150, 151, 100, 101}) EXPECT_NE(FindItem(menu.items, id), nullptr) << id;
}
