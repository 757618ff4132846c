// The help texts: every one a window can show exists, each 3D window opens
// its own, the equation dialogs' "ayuda" opens the page of their own menu at
// the dialog's own entry, and the function library's texts name every function, operator
// and constant the formulas know.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextBlock>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "math/ExprCode.h"
#include "math/NameTables.h"
#include "platform/Codepage.h"
#include "platform/DialogScript.h"
#include "platform/FrameWindow.h"
#include "platform/MenuBar.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "plot/EquationControls.h"
#include "plot/EquationFields.h"
#include "plot/PlotOptionCommands.h"
#include "plot/TPlot0Win.h"
#include "plot2d/NewCurveKinds.h"
#include "plot3d/TLevelWin.h"
#include "plot3d/TPlot3Win.h"
#include "plot3d/TPlotSWin.h"
#include "plot3d/TRDSWin.h"
#include "shell/TTextWin.h"
#include "sweep_windows.h"

namespace {

// The library texts of the real and the complex mode.
const char* const kLibraryTexts[] = {"PARSER", "CPARSER"};

// A command the user can give in `w`: one of its menu items or keys.
bool Reaches(platform::Window& w, int id) {
  auto* frame = dynamic_cast<platform::FrameWindow*>(&w);
  if (frame != nullptr && frame->Menu() != nullptr && frame->Menu()->Action(id) != nullptr) return true;
  const platform::AcceleratorTable* keys = w.Accelerators();
  if (keys == nullptr) return false;
  for (const platform::Accelerator& a : keys->entries)
    if (a.command == id) return true;
  return false;
}

// The text help command `id` (a help page or "A&yuda") opens in `w`.
const std::string& HelpNameFor(TQUIWin& w, int id) {
  return id == kCmHelp ? w.Help().Main() : w.Help().Topic(static_cast<std::size_t>(id - kCmHelpFirst));
}

std::vector<int> HelpCommands() {
  std::vector<int> ids;
  for (int id = kCmHelpFirst; id <= kCmHelpLast; ++id) ids.push_back(id);
  ids.push_back(kCmHelp);
  return ids;
}

// The equation dialogs of a plot window open its second topic.
constexpr std::size_t kEquationTopic = 1;

// What a user can open in `w` and no text answers: each text its help
// commands and its dialogs' "ayuda" name (its own, every topic, the
// equations' topic of a plot window, the function library where offered),
// and each help command of its menus that names no text at all.
std::vector<std::string> MissingHelpOf(platform::Window& w) {
  std::vector<std::string> missing;
  auto* quiwin = dynamic_cast<TQUIWin*>(&w);
  if (quiwin == nullptr) return missing;
  std::set<std::string> names{quiwin->Help().Main()};
  for (const std::string& n : quiwin->Help().All())
    if (!n.empty()) names.insert(n);
  if (Reaches(w, kCmLibrary))
    for (const char* n : kLibraryTexts) names.insert(n);
  for (const std::string& name : names)
    if (platform::Resources::Global().FindText(name) == nullptr) missing.push_back(name);
  for (int id : HelpCommands())
    if (Reaches(w, id) && HelpNameFor(*quiwin, id).empty()) missing.push_back("command " + std::to_string(id));
  if (dynamic_cast<TPlotWin*>(&w) != nullptr && quiwin->Help().Topic(kEquationTopic).empty())
    missing.push_back("the equations' topic");
  return missing;
}

// Every window a user can open from the launcher: each kind, the
// dependent window, the time windows, the table and the 3D windows' own.
std::vector<platform::Window*> OpenEveryWindow(kvtest::Launcher& launcher) {
  kvtest::OpenEveryKind(*launcher.frame, {874, 630, 757});
  kvtest::OpenChildWindows3D(*launcher.frame);
  std::vector<platform::Window*> windows;
  kvtest::CollectWindows(*launcher.frame, windows);
  return windows;
}

TEST(HelpTexts, EveryTextAWindowCanOpenExists) {
  kvtest::ScratchSettings settings;
  kvtest::Launcher launcher;
  const std::vector<platform::Window*> windows = OpenEveryWindow(launcher);
  std::set<std::string> missing;
  for (platform::Window* w : windows)
    for (const std::string& name : MissingHelpOf(*w)) missing.insert(name + " (" + w->Title() + ")");
  EXPECT_TRUE(missing.empty()) << [&] {
    std::string list;
    for (const std::string& m : missing) list += " " + m;
    return "help no text answers:" + list;
  }();
}

// Every help command a user can give in any window opens a text, and where
// the command searches that text for a word, the word is in it.
TEST(HelpTexts, EveryHelpCommandFindsWhatItSearchesFor) {
  kvtest::ScratchSettings settings;
  kvtest::Launcher launcher;
  const std::vector<platform::Window*> windows = OpenEveryWindow(launcher);
  for (platform::Window* w : windows) {
    auto* quiwin = dynamic_cast<TQUIWin*>(w);
    if (quiwin == nullptr) continue;
    for (int id : HelpCommands()) {
      if (!Reaches(*w, id)) continue;
      const std::string name = w->Title() + " " + std::to_string(id);
      platform::MessageLog::Clear();
      ASSERT_TRUE(w->Command(id)) << name;
      EXPECT_TRUE(platform::MessageLog::Entries().empty()) << name;
      TTextWin* help = quiwin->HelpWin();
      ASSERT_NE(help, nullptr) << name;
      if (help->FindPattern().empty()) continue;
      EXPECT_FALSE(help->FirstSearch()) << name << ": \"" << help->FindPattern() << "\" is not in the help";
    }
  }
}

// A window of `kind` as the launcher makes it, shown; null when none is made.
platform::Window* ShownWindow(const char* kind, const std::string& title) {
  platform::Window* made = kvtest::MakeLauncherWindow(kind, title);
  if (made != nullptr) kvtest::ShowForSweep(*made);
  return made;
}

// The text a help window shows for resource `name`.
std::string ShownText(const std::string& name) {
  std::string text = platform::Resources::Global().TextBytes(name);
  if (const std::size_t cut = text.find("???"); cut != std::string::npos) text.resize(cut);
  return text;
}

// `help` shows the text `page`, searched to the entry of the dialog titled
// `caption`: the paragraph where the search stops (the lines between two
// blank ones) names the dialog, spaces aside.
void ExpectOpenAtEntry(TTextWin& help, const std::string& page, const QString& caption, const std::string& name) {
  // The search took the text back from the editor, with CR LF line ends.
  std::string shown = help.TextBuf();
  std::erase(shown, '\r');
  EXPECT_EQ(shown, ShownText(page)) << name << " should open " << page;
  EXPECT_FALSE(help.FirstSearch()) << name << ": \"" << help.FindPattern() << "\" is not in the help";
  QTextBlock block = help.Editor()->textCursor().block();
  while (block.previous().isValid() && !block.previous().text().trimmed().isEmpty()) block = block.previous();
  QString paragraph;
  for (; block.isValid() && !block.text().trimmed().isEmpty(); block = block.next()) paragraph += block.text() + " ";
  const auto bare = [](QString text) { return text.remove(' '); };
  EXPECT_TRUE(bare(paragraph).contains(bare(caption)))
      << name << ": \"" << help.FindPattern() << "\" stops at \"" << paragraph.toStdString() << "\", not at \""
      << caption.toStdString() << "\"";
}

// Every window the sweeps open: one of each kind with an example of each
// kind, its dependent window, and the 3D windows' child windows.
std::vector<platform::Window*> EverySweptWindow(kvtest::Launcher& launcher) {
  kvtest::OpenEveryKind(*launcher.frame, {874});
  kvtest::OpenChildWindows3D(*launcher.frame);
  std::vector<platform::Window*> windows;
  kvtest::CollectWindows(*launcher.frame, windows);
  return windows;
}

// Every help command of each kind of 3D window opens that kind's own text,
// whether or not its menus give the command yet: the 3D windows their
// overview and a topic per menu, the level-curve, trace and stereogram
// windows their one text.
TEST(HelpTexts, EverySpaceWindowOpensItsOwnHelp) {
  kvtest::ScratchSettings settings;
  kvtest::Launcher launcher;
  const std::vector<platform::Window*> windows = EverySweptWindow(launcher);

  const std::vector<std::string> spaceTopics = {"KV3FILEH", "KV3EQUAH", "KV3VIEWH", "KV3BTNSH",
                                                "KV3ONEH",  "KV3TWOH",  "KV3ANIMH", "KV3MISCH"};
  struct Kind {
    const char* name;
    std::function<bool(platform::Window&)> holds;
    const char* help;
    bool topics;  // the pages open the 3D topics, not the window's own text
  };
  const Kind kinds[] = {
      {"3D", [](platform::Window& w) { return typeid(w) == typeid(TPlot3Win); }, "KV3HELP", true},
      {"dependiente", [](platform::Window& w) { return typeid(w) == typeid(TPlotSWin); }, "KV3HELP", true},
      {"niveles",
       [](platform::Window& w) {
         auto* l = dynamic_cast<TLevelWin*>(&w);
         return l != nullptr && !l->TraceMode();
       },
       "KV3LEVH", false},
      {"traza",
       [](platform::Window& w) {
         auto* l = dynamic_cast<TLevelWin*>(&w);
         return l != nullptr && l->TraceMode();
       },
       "KV3LEVH", false},
      {"estereograma", [](platform::Window& w) { return typeid(w) == typeid(TRDSWin); }, "KV3RDSH", false},
  };
  for (const Kind& k : kinds) {
    auto found = std::find_if(windows.begin(), windows.end(), [&](platform::Window* w) { return k.holds(*w); });
    ASSERT_NE(found, windows.end()) << k.name;
    auto* w = dynamic_cast<TQUIWin*>(*found);
    ASSERT_NE(w, nullptr) << k.name;
    for (int id : HelpCommands()) {
      const bool page = id != kCmHelp && id - kCmHelpFirst < static_cast<int>(spaceTopics.size());
      if (id != kCmHelp && !page) continue;
      const std::string expected =
          page && k.topics ? spaceTopics[static_cast<std::size_t>(id - kCmHelpFirst)] : std::string(k.help);
      platform::MessageLog::Clear();
      ASSERT_TRUE(w->Command(id)) << k.name << " " << id;
      EXPECT_TRUE(platform::MessageLog::Entries().empty()) << k.name << " " << id;
      TTextWin* help = w->HelpWin();
      ASSERT_NE(help, nullptr) << k.name;
      EXPECT_FALSE(help->Hidden()) << k.name << " " << id;
      EXPECT_EQ(help->TextBuf(), ShownText(expected)) << k.name << " " << id << " should open " << expected;
    }
  }
  // The stereogram's help window is titled after it.
  for (platform::Window* w : windows) {
    if (auto* rds = dynamic_cast<TRDSWin*>(w)) {
      EXPECT_EQ(rds->HelpWin()->Title(), "estereograma");
    }
  }
}

// "ayuda" in the equation dialog of each kind of a 3D window opens the
// equations' help at the entry of that very dialog: the paragraph where
// the search stops names the dialog by its title.
TEST(HelpTexts, EachSpaceEquationDialogsHelpOpensAtItsEntry) {
  kvtest::ScratchSettings settings;
  platform::Window* made = ShownWindow(kKindPlot3D, "sinnombre1.kv3");
  auto* w = dynamic_cast<TPlotRWin*>(made);
  ASSERT_NE(w, nullptr);
  for (const EquationForm& f : EquationForms()) {
    if (f.kind / 100 != 3) continue;
    const std::string name = "EQUA" + std::to_string(f.kind);
    const platform::DialogTemplate* dialog = platform::Resources::Global().FindTemplate(name);
    ASSERT_NE(dialog, nullptr) << name;
    ASSERT_NE(dialog->Find(kCmHelp), nullptr) << name << " has no \"ayuda\"";
    platform::DialogScript script([&](const std::string& m) { ADD_FAILURE() << name << ": " << m; });
    script.Expect(name).Press(kCmHelp).Press(platform::Dialog::kIdCancel);
    platform::MessageLog::Clear();
    w->NewEquation(f.kind, 0.0L, 1.0L);
    EXPECT_TRUE(platform::MessageLog::Entries().empty()) << name;
    TTextWin* help = w->HelpWin();
    ASSERT_NE(help, nullptr);
    ExpectOpenAtEntry(*help, "KV3EQUAH", dialog->caption, name);
  }
  kvtest::CloseAfterSweep(made);
}

// "ayuda" in an equation dialog opens the page of the menu whose command
// made the dialog, at the dialog's own entry: a curve's the equations' page
// of its window, a mapping's the mapping window's "&Map" page.
TEST(HelpTexts, EachEquationDialogsHelpOpensItsOwnMenusPage) {
  kvtest::ScratchSettings settings;
  kvtest::Launcher launcher;
  struct Case {
    const char* name;
    int opener;   // the launcher's command that opens the window
    int command;  // the window's command that opens the dialog
    const char* dialog;
    const char* page;
  };
  const Case cases[] = {
      {"2-dim, Ecua, Explícita", kCmNew2D, 901, "EQUA201", "KV2EQUAH"},
      {"plano xy, Ecua, Explícita", kCmMappingXY, 901, "EQUA201", "KV2EQUAH"},
      {"plano xy, Map, Nuevo", kCmMappingXY, 1102, "EQUA402", "KV2MAPH"},
      {"plano z, Map, Nuevo", kCmMappingZ, 1102, "EQUA401", "KV2MAPH"},
  };
  for (const Case& c : cases) {
    const std::vector<platform::Window*> before = launcher.frame->Children();
    ASSERT_TRUE(launcher.frame->Command(c.opener)) << c.name;
    TQUIWin* w = nullptr;
    for (platform::Window* made : launcher.frame->Children())
      if (std::find(before.begin(), before.end(), made) == before.end() && Reaches(*made, c.command))
        w = dynamic_cast<TQUIWin*>(made);
    ASSERT_NE(w, nullptr) << c.name << ": no new window has the command " << c.command;
    const platform::DialogTemplate* dialog = platform::Resources::Global().FindTemplate(c.dialog);
    ASSERT_NE(dialog, nullptr) << c.dialog;
    platform::DialogScript script([&](const std::string& m) { ADD_FAILURE() << c.name << ": " << m; });
    script.Expect(c.dialog).Press(kCmHelp).Press(platform::Dialog::kIdCancel);
    platform::MessageLog::Clear();
    ASSERT_TRUE(w->Command(c.command)) << c.name;
    EXPECT_TRUE(platform::MessageLog::Entries().empty()) << c.name;
    TTextWin* help = w->HelpWin();
    ASSERT_NE(help, nullptr) << c.name;
    ExpectOpenAtEntry(*help, c.page, dialog->caption, c.name);
  }
}

// "ayuda" in the equation dialog of each new curve opens the equations'
// help at that kind.
TEST(HelpTexts, EachEquationDialogsHelpFindsItsKind) {
  kvtest::ScratchSettings settings;
  platform::Window* made = ShownWindow(kKindPlot2D, "sinnombre1.kv2");
  auto* w = dynamic_cast<TQUIWin*>(made);
  ASSERT_NE(w, nullptr);
  for (const NewCurveKind& k : NewCurveKinds()) {
    if (k.road != NewCurveKind::Road::Equation) continue;
    platform::DialogScript script([&](const std::string& m) { ADD_FAILURE() << k.command << ": " << m; });
    script.Expect(EquationTemplate(k.kind)).Press(kCmHelp).Press(platform::Dialog::kIdCancel);
    ASSERT_TRUE(w->Command(k.command)) << k.command;
    TTextWin* help = w->HelpWin();
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->FindPattern().empty()) << k.command;
    EXPECT_FALSE(help->FirstSearch()) << k.command << ": \"" << help->FindPattern() << "\" is not in the help";
  }
  kvtest::CloseAfterSweep(made);
}

// A name a text mentions: a function written with its bracket, a constant
// as a word of its own.
bool Mentions(const QString& text, const std::string& name, bool constant) {
  const QString word = QRegularExpression::escape(QString::fromStdString(name));
  const QString pattern = constant ? "(?<![A-Za-z])" + word + "(?![A-Za-z(])" : "(?<![A-Za-z])" + word + " ?\\(";
  return text.contains(QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption));
}

TEST(HelpTexts, TheLibraryNamesEveryFunctionOperatorAndConstant) {
  NameTable table;
  FillBuiltinNameTable(table);
  const std::set<std::uint16_t> constants{OpPi, OpPhi, OpDeg, OpPinf, OpNinf};
  for (const char* library : kLibraryTexts) {
    const QString* text = platform::Resources::Global().FindText(library);
    ASSERT_NE(text, nullptr) << library;
    std::vector<std::string> unnamed;
    for (const FnNameEntry& row : table) {
      const std::string name(row.name.data());
      if (name.empty()) continue;
      if (name == "!") {
        if (!text->contains('!')) unnamed.push_back(name);
      } else if (name.rfind("JOIN", 0) == 0) {
        // One family: the text names its first and last member.
        if (!Mentions(*text, "JOINA", true) || !Mentions(*text, "JOINZ", true)) unnamed.push_back(name);
      } else if (!Mentions(*text, name, constants.count(row.code) != 0)) {
        unnamed.push_back(name);
      }
    }
    for (const char* op : {"+", "-", "*", "/", "^", "\xB2"})
      if (!text->contains(platform::FromCp1252(op))) unnamed.push_back(op);
    EXPECT_TRUE(unnamed.empty()) << library << " does not name:" << [&] {
      std::string list;
      for (const std::string& n : unnamed) list += " " + n;
      return list;
    }();
  }
}

// A menu item's text as a help text names it: without its mnemonic, key
// hints and closing dots ("&1. Explícita ...\tF1" reads "1. Explícita").
QString ShownName(const QString& itemText) {
  QString name = itemText.section('\t', 0, 0).remove('&').trimmed();
  if (name.endsWith("...")) name.chop(3);
  return name.trimmed();
}

// A popup or item of a menu bar as the user reads it, with the items of a popup.
struct MenuNode {
  QString name;
  std::vector<MenuNode> items;
  int command = 0;
};

std::vector<MenuNode> ItemsOf(const QMenu& menu) {
  std::vector<MenuNode> items;
  for (QAction* a : menu.actions()) {
    if (a->isSeparator()) continue;
    MenuNode node{ShownName(a->text()), {}, a->data().toInt()};
    if (a->menu() != nullptr) node.items = ItemsOf(*a->menu());
    items.push_back(std::move(node));
  }
  return items;
}

std::vector<MenuNode> MenusOf(platform::Window& w) {
  std::vector<MenuNode> menus;
  auto* frame = dynamic_cast<platform::FrameWindow*>(&w);
  if (frame == nullptr || frame->Menu() == nullptr) return menus;
  for (int i = 0; i < frame->Menu()->PopupCount(); ++i) {
    const QMenu* popup = frame->Menu()->Popup(i);
    if (popup != nullptr) menus.push_back({ShownName(popup->title()), ItemsOf(*popup), 0});
  }
  return menus;
}

std::vector<MenuNode> NodesOf(const std::vector<platform::MenuItem>& items) {
  std::vector<MenuNode> nodes;
  for (const platform::MenuItem& item : items)
    if (item.kind != platform::MenuItem::Kind::Separator)
      nodes.push_back({ShownName(item.text), NodesOf(item.items), item.id});
  return nodes;
}

bool EndsWord(QStringView text, qsizetype at) { return at >= text.size() || !text[at].isLetterOrNumber(); }

// Whether `text` starts with a path through `menus`: a name, and after a
// popup's name optionally ", " and a path through its items.
bool StartsWithPath(const std::vector<MenuNode>& menus, QStringView text) {
  for (const MenuNode& n : menus) {
    if (!text.startsWith(n.name) || !EndsWord(text, n.name.size())) continue;
    const QStringView after = text.mid(n.name.size());
    if (n.items.empty() || !after.startsWith(u", ")) return true;
    if (StartsWithPath(n.items, after.mid(2))) return true;
  }
  return false;
}

bool NamesAnItem(const std::vector<MenuNode>& menus, const QString& name) {
  return std::any_of(menus.begin(), menus.end(),
                     [&](const MenuNode& n) { return n.name == name || NamesAnItem(n.items, name); });
}

// The help texts send users to menu items by the names the menus show:
// every "menú Una, dy/dt trayectoria" is a path through one of the program's
// menus, and each item a menu's own help lists ("  Sucesión ...  los
// puntos...") is an item of that window's menus.
TEST(HelpTexts, MenuItemsAreNamedAsTheMenusShowThem) {
  kvtest::ScratchSettings settings;
  kvtest::Launcher launcher;
  const std::vector<platform::Window*> windows = EverySweptWindow(launcher);

  std::vector<std::vector<MenuNode>> everyBar;
  for (const std::string& name : platform::Resources::Global().MenuNames())
    everyBar.push_back(NodesOf(platform::Resources::Global().Menu(name).items));
  const QRegularExpression menuWord("\\b[Mm]enú ");
  const QRegularExpression listedItem("^ {0,4}(\\S[^:]*?) \\.\\.\\.(?:$|  | \\()");
  std::set<std::string> wrong;
  for (platform::Window* w : windows) {
    auto* quiwin = dynamic_cast<TQUIWin*>(w);
    if (quiwin == nullptr) continue;
    std::set<std::string> names{quiwin->Help().Main()};
    for (const std::string& n : quiwin->Help().All())
      if (!n.empty()) names.insert(n);
    for (const std::string& name : names) {
      const QString* text = platform::Resources::Global().FindText(name);
      if (text == nullptr) continue;
      const QString flat = QString(*text).replace(QRegularExpression("\\s+"), " ");
      for (auto m = menuWord.globalMatch(flat); m.hasNext();) {
        const QStringView rest = QStringView(flat).mid(m.next().capturedEnd());
        const bool found = std::any_of(everyBar.begin(), everyBar.end(),
                                       [&](const std::vector<MenuNode>& bar) { return StartsWithPath(bar, rest); });
        if (!found) wrong.insert(name + ": menú " + rest.left(40).toString().toStdString());
      }
    }
    // The topic each popup's help item opens lists that window's items.
    const std::vector<MenuNode> menus = MenusOf(*w);
    for (const MenuNode& popup : menus) {
      for (const MenuNode& item : popup.items) {
        if (item.command != kCmHelp && (item.command < kCmHelpFirst || item.command > kCmHelpLast)) continue;
        const std::string& topic = HelpNameFor(*quiwin, item.command);
        const QString* text = platform::Resources::Global().FindText(topic);
        if (text == nullptr) continue;
        for (const QString& line : text->split('\n')) {
          const QRegularExpressionMatch m = listedItem.match(line.trimmed().isEmpty() ? QString() : line);
          if (!m.hasMatch()) continue;
          for (const QString& listed : m.captured(1).split(", "))
            if (!NamesAnItem(menus, listed.trimmed()))
              wrong.insert(topic + ": \"" + listed.trimmed().toStdString() + " ...\" (" + popup.name.toStdString() +
                           ")");
        }
      }
    }
  }
  EXPECT_TRUE(wrong.empty()) << [&] {
    std::string list;
    for (const std::string& m : wrong) list += "\n  " + m;
    return "menu texts no menu shows:" + list;
  }();
}

}  // namespace
