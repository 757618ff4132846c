// The help texts: every one a window can show exists, and the function
// library's texts name every function, operator and constant the formulas
// know.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <set>
#include <string>
#include <vector>

#include "math/ExprCode.h"
#include "math/NameTables.h"
#include "platform/Codepage.h"
#include "platform/FrameWindow.h"
#include "platform/MenuBar.h"
#include "platform/Resources.h"
#include "plot/PlotOptionCommands.h"
#include "plot/TPlot0Win.h"
#include "plot2d/NewCurveKinds.h"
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

// The names of the help texts a user can open in `w`: its own (its "A&yuda"
// and its dialogs' "ayuda"), its menus' topics, the equations' topic where
// an equation command opens its dialog, and the function library.
std::set<std::string> HelpNamesOf(platform::Window& w) {
  std::set<std::string> names;
  auto* quiwin = dynamic_cast<TQUIWin*>(&w);
  if (quiwin == nullptr) return names;
  names.insert(quiwin->HelpName);
  for (int k = 0; k < kHelpNameCount; ++k) {
    const std::string& n = quiwin->HelpNames[static_cast<std::size_t>(k)];
    if (!n.empty() && Reaches(w, kCmHelpFirst + k)) names.insert(n);
  }
  constexpr std::size_t kEquationTopic = 1;
  for (const NewCurveKind& k : NewCurveKinds())
    if (w.HasCommand(k.command) && Reaches(w, k.command)) names.insert(quiwin->HelpNames[kEquationTopic]);
  if (Reaches(w, kCmLibrary))
    for (const char* n : kLibraryTexts) names.insert(n);
  names.erase(std::string());
  return names;
}

TEST(HelpTexts, EveryTextAWindowNamesExists) {
  kvtest::ScratchSettings settings;
  kvtest::Launcher launcher;
  // The dependent window, the time windows and the table are windows too.
  kvtest::OpenEveryKind(*launcher.frame, {874, 630, 757});
  kvtest::OpenChildWindows3D(*launcher.frame);
  std::vector<platform::Window*> windows;
  kvtest::CollectWindows(*launcher.frame, windows);
  std::set<std::string> missing;
  for (platform::Window* w : windows)
    for (const std::string& name : HelpNamesOf(*w))
      if (platform::Resources::Global().FindText(name) == nullptr) missing.insert(name + " (" + w->Title() + ")");
  EXPECT_TRUE(missing.empty()) << [&] {
    std::string list;
    for (const std::string& m : missing) list += " " + m;
    return "help texts no resource holds:" + list;
  }();
}

// "ayuda" in the equation dialog of each new curve opens the equations'
// help at that kind.
TEST(HelpTexts, EachEquationDialogsHelpFindsItsKind) {
  kvtest::ScratchSettings settings;
  platform::Window* made = kvtest::MakeLauncherWindow(kKindPlot2D, "sinnombre1.kv2");
  ASSERT_NE(made, nullptr);
  kvtest::ShowForSweep(*made);
  auto* w = dynamic_cast<TQUIWin*>(made);
  ASSERT_NE(w, nullptr);
  for (const NewCurveKind& k : NewCurveKinds()) {
    platform::DialogScript script([&](const std::string& m) { ADD_FAILURE() << k.command << ": " << m; });
    script.Expect(k.templateName).Press(kCmHelp).Press(platform::Dialog::kIdCancel);
    ASSERT_TRUE(w->Command(k.command)) << k.command;
    TTextWin* help = w->HelpWin();
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->FindPattern.empty()) << k.command;
    EXPECT_FALSE(help->FirstSearch) << k.command << ": \"" << help->FindPattern << "\" is not in the help";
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

}  // namespace
