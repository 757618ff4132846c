// Every command a window's tables handle is one a user can give: an item of
// its menu (or of the menu a mode of the window switches to) or one of its
// keys. Walks every window kind the launcher opens and the windows those
// open in turn.
#include <gtest/gtest.h>

#include <QMenu>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "canvas/AxesCommands.h"
#include "canvas/CanvasCommands.h"
#include "platform/MenuBar.h"
#include "platform/Resources.h"
#include "plot/PlotOptionCommands.h"
#include "plot2d/CurveFields.h"
#include "plot2d/NewCurveKinds.h"
#include "plot2d/TDom2Win.h"
#include "plot2d/TMap2Win.h"
#include "plot2d/TPlot2Win.h"
#include "plot2d/TPlotCWin.h"
#include "plot2d/TPlotDWin.h"
#include "plot2d/TPlotGWin.h"
#include "plot2d/TRan2Win.h"
#include "plot3d/Plot3Commands.h"
#include "plot3d/TChild3Win.h"
#include "plot3d/TLevelWin.h"
#include "plot3d/TPlotRWin.h"
#include "plot3d/TRDSWin.h"
#include "shell/TColWin.h"
#include "shell/TDataWin.h"
#include "shell/TTableWin.h"
#include "shell/TTextWin.h"
#include "sweep_windows.h"
#include "tools/TPlot11Win.h"
#include "tools/TTimeWin.h"

namespace {

// Commands that open further windows: the dependent window, the time
// windows, the table, the data window, the notebook and the help.
constexpr std::initializer_list<int> kOpeners = {874, 630, 631, 632, 633, 757, 866, kCmNotebook, kCmHelp};

using WindowTest = std::function<bool(platform::Window&)>;
template <class W>
WindowTest Is() {
  return [](platform::Window& w) { return dynamic_cast<W*>(&w) != nullptr; };
}
// A plot window that draws a plane picture: every one but the space windows
// proper (the level-curve and stereogram windows are plane pictures).
WindowTest IsPlane() {
  return [](platform::Window& w) {
    return dynamic_cast<TPlotWin*>(&w) != nullptr && dynamic_cast<TPlotRWin*>(&w) == nullptr;
  };
}

// A menu a window switches to in one of its modes.
struct ModeMenu {
  WindowTest holds;
  const char* menu;
};
const ModeMenu kModeMenus[] = {
    {Is<TPlotCWin>(), "LAGMENU"},  // the polynomial edit mode ("P&olinómica por puntos ...")
};

// Windows built on a richer window whose menus offer only their own part of
// it: of them, only the commands their base lacks must be reachable, and
// the commands of the part they offer. The bases: the plain 2D curve
// window, and the bare document frame (a base plot window, as the launcher
// keeps one hidden).
enum class Base { CurveWindow, DocumentFrame };
struct PartialMenu {
  WindowTest holds;
  Base base;
  const char* reason;
  std::vector<int> offered;
};
// The commands of a picture's printing (print, its placement, the printer),
// copying, export, view and zoom, axes and grid, and the mouse modes of
// notes, coordinates and pictures.
const std::vector<int> kPictureCommands = {303, 304, 93,  311, 310, 70,  85,  87, 104,
                                           106, 107, 111, 109, 320, 123, 125, 124};
std::vector<int> PictureCommandsAnd(std::initializer_list<int> more) {
  std::vector<int> ids = kPictureCommands;
  ids.insert(ids.end(), more);
  return ids;
}
const PartialMenu kPartialMenus[] = {
    {Is<TPlotGWin>(), Base::CurveWindow, "the guessing game: the curve tools it is built on are not part of the game",
     // Fonts, colours, axis labels, decimals and clearing the texts.
     PictureCommandsAnd({60, 200, 102, 105, 113, 354})},
    {Is<TDom2Win>(), Base::CurveWindow, "the mapping windows offer the grid, the mappings and the curves they map",
     // Fonts and colours, the inventory (where a mapping is chosen again), the
     // freehand drawing and the notebook.
     PictureCommandsAnd({60, 61, 65, 200, 201, 203, 210, 504, 127, 52, 75})},
    {Is<TMap2Win>(), Base::CurveWindow, "the mapping windows offer the grid, the mappings and the curves they map",
     // The fonts and colours a document keeps of the range window.
     PictureCommandsAnd({60, 61, 65, 200, 201, 203, 210})},
    {Is<TTimeWin>(), Base::CurveWindow, "a time window shows its owner's trajectories against t: a view, no tools",
     // Scrolling, and the fonts and colours of what it draws.
     PictureCommandsAnd({322, 323, 324, 325, 121, 61, 64, 65, 200, 203, 210, 354, 357})},
    {Is<TPlotDWin>(), Base::CurveWindow, "a dependent window follows its owner's parameters: no \"A&nim\" menu",
     // Its own points, captions and freehand drawing.
     PictureCommandsAnd({820, 821, 52, 127, 504})},
    {Is<TTextWin>(),
     Base::DocumentFrame,
     "a text window offers its text: lock, author and number format belong to the plot documents",
     {}},
    {Is<TColWin>(), Base::DocumentFrame, "the colour table offers its colours and closing", {357}},
};

const PartialMenu* PartialMenuOf(platform::Window& w) {
  for (const PartialMenu& p : kPartialMenus)
    if (p.holds(w)) return &p;
  return nullptr;
}

// Commands with a handler that no menu item or key of that window gives,
// on purpose.
struct Deliberate {
  WindowTest holds;
  int first;
  int last;
  const char* reason;
};
const Deliberate kDeliberate[] = {
    {Is<TDataWin>(), kCmTextTop, kCmTextTop, "the data window has no \"&Alto de la página\": F2 is its next example"},
    {Is<TTableWin>(), kCmTextTop, kCmTextTop, "the table window has no \"&Alto de la página\": F2 is its next example"},
    {Is<TPlotWin>(), kCmFontSlotFirst + 3, kCmFontSlotFirst + 3, "a font slot the plot windows do not draw with"},
    {Is<TPlotWin>(), kCmFontSlotFirst + 7, kCmFontSlotFirst + 7, "a font slot the plot windows do not draw with"},
    {Is<TPlotWin>(), kCmFontSlotLast, kCmFontSlotLast, "a font slot the plot windows do not draw with"},
    {IsPlane(), kCmFontSlotFirst + 8, kCmFontSlotFirst + 8, "the font of the space windows' box coordinates"},
    {IsPlane(), kCmColorSlotFirst + 2, kCmColorSlotFirst + 2, "the box colour of the space windows"},
    {Is<TPlotWin>(), kCmColorSlotFirst + 7, kCmColorSlotFirst + 7, "a colour slot the plot windows do not use"},
    {IsPlane(), kCmColorSlotFirst + 9, kCmColorSlotFirst + 9, "the Frenet colour of the space windows"},
    {Is<TPlotWin>(), kCmColorSlotLast, kCmColorSlotLast, "the coordinates colour of the level windows"},
    {Is<TPlotWin>(), MouseModeCommand(MouseMode::PolynomialEdit), MouseModeCommand(MouseMode::PolynomialEdit),
     "the polynomial edit mode is entered by \"P&olinómica por puntos ...\""},
    {Is<TPlotWin>(), MouseModeCommand(MouseMode::Cursor), MouseModeCommand(MouseMode::Cursor),
     "the cursor mode is the mapping domain and level windows'"},
    {Is<TPlotWin>(), kCmTimeWindowLast, kCmTimeWindowLast, "the xyz(t) window belongs to the space windows"},
    {Is<TPlotCWin>(), kCmSegmentXY + 1, kCmLine - 1, "one handler takes the range of new curves: no command"},
    {Is<TPlotCWin>(), kCmPointRT + 1, kCmPointRT + 1, "one handler takes the range of new curves: no command"},
    {Is<TQUIWin>(), kCmClose, kCmClose, "a plot window closes with 24310; 357 hides the text windows"},
    {Is<TQUIWin>(), kCmCloseDocument, kCmCloseDocument, "closing the document alone has no menu item"},
    {Is<TDom2Win>(), kCmFillRange, kCmFillRange, "the mapping windows share one table: fitting is the range's"},
    {Is<TRan2Win>(), kCmComplexPoint, kCmSeries, "the mapping windows share one table: new points are the domain's"},
    {Is<TPlotRWin>(), cm3::kAxisOption, cm3::kAxisOption, "the axes' arrowheads have no menu item of their own"},
    {Is<TPlotRWin>(), cm3::kRotationMode, cm3::kRotationMode, "rotation about the origin has no menu item"},
};

// The same for sets of commands of the 3D side: the space windows, and the
// level-curve and stereogram windows their parents open.
struct DeliberateSet {
  WindowTest holds;
  std::vector<int> ids;
  const char* reason;
};
const DeliberateSet kDeliberateSets[] = {
    // The space windows (TPlot3Win, TPlotSWin).
    {Is<TPlotRWin>(),
     {103, 104, 117, 321, 322, 323, 324, 325},
     "the plane view's reset, limits, square and scrolling: a space window's view is fitted round its box, the "
     "observer moves it and the arrow keys turn it"},
    {Is<TPlotRWin>(),
     {kCmGrid, kCmGridScreenWidth, kCmGridPrinterWidth, kCmColorSlotFirst + 10},
     "a space window draws no grid"},
    {Is<TPlotRWin>(), {kCmFontSlotFirst + 1}, "a space window's axes carry no scale, whose labels this font sets"},
    {Is<TPlotRWin>(), {kCmColorSlotFirst + 6}, "colour choice 6 of a space window is its Frenet colour (209)"},
    {Is<TPlotRWin>(),
     {kCmColorSlotFirst + 11, kCmColorSlotFirst + 12, kCmColorSlotFirst + 13},
     "the colours of regions, cobwebs and Riemann sums, which only the plane windows draw"},
    {Is<TPlotRWin>(),
     {kCmFillInequalities, kCmDrawOpaque, kCmDrawNoXor, kCmDrawXor},
     "how shadings are filled and drawn: only the plane windows shade regions"},
    {Is<TPlotRWin>(),
     {kCmMouseModeFirst, MouseModeCommand(MouseMode::Zoom), MouseModeCommand(MouseMode::Freehand), kCmPenWidth},
     "a space window's mouse answers the modes of its \"&Ratón\" menu; zoom boxes and freehand drawing are the "
     "plane windows'"},
    {Is<TPlotRWin>(), {kCmIvp11}, "the dy/dx dialog belongs to the plane windows"},

    // The level-curve and stereogram windows show their parent's records in
    // the menus their parent gives them.
    {Is<TChild3Win>(),
     {49, 56, 57, 58, 59, 75, 76, 77, 78, 307, 24310},
     "a child view keeps no document: files, notebook, lock, defaults and document colours are its parent's, and "
     "it hides with 357"},
    {Is<TChild3Win>(),
     {52,  504, 505, 506, 507, 508, 627, 628, 630, 631, 632, 723,
      750, 757, 762, 780, 781, 782, 820, 821, 832, 866, 875, 882},
     "a child view draws its parent's records: the inventory, the tools, the tables and the time windows are "
     "offered there"},
    {Is<TChild3Win>(),
     {727, 728, 737, 759, 763, 790, 796, 811, 814, 819, 891, 892, 893},
     "the drawing options of the records (stroboscope, points, lines of sight, black graph, shadings, captions) "
     "are the parent's"},
    {Is<TChild3Win>(),
     {103, 104, 117, 320, 321, 322, 323, 324, 325},
     "a child view fits its view to what it shows; the plane view's other commands are not offered"},
    {Is<TChild3Win>(),
     {kCmMouseModeFirst, MouseModeCommand(MouseMode::Zoom), MouseModeCommand(MouseMode::Trajectories),
      MouseModeCommand(MouseMode::Freehand), 129, kCmPenWidth},
     "a child view's mouse answers only the modes its menu offers"},
    {Is<TChild3Win>(), {112, 831}, "the parameters are animated and evaluated in the parent window"},
    {Is<TChild3Win>(), {356, 372, 373}, "background pictures belong to the document windows"},
    {Is<TChild3Win>(),
     {330, 331, 332, 333, 334, 335, 336, 337, 338, 339, 340, 341, 342, kCmHelp},
     "a child view has one help text, which the \"A&yuda ...\" item of its menu opens"},
    {Is<TLevelWin>(),
     {600, 601, 602, 603, 604, 605, 606, 607, 608, 609, 610, 611, 612,
      613, 614, 615, 616, 617, 618, 619, 620, 621, 622, 623, 624, 1169},
     "a level window draws with its parent's parameter values, taken at each level; the sliders are the parent's"},
    {Is<TLevelWin>(),
     {kCmColorSlotFirst + 6, kCmColorSlotFirst + 11, kCmColorSlotFirst + 12, kCmColorSlotFirst + 13},
     "the colours of shadings, regions, cobwebs and Riemann sums, which a level window does not draw"},
    {Is<TLevelWin>(), {kCmColorSlotFirst + 8}, "the level curves take the colour the parent's level dialog gives"},
    {Is<TRDSWin>(),
     {60,  61,  62,  64,  65,  66,  73,  92,  100, 101, 102, 105, 109, 110, 113, 150,
      151, 201, 203, 204, 205, 206, 208, 210, 211, 212, 213, 220, 360, 732, 733, 734},
     "a stereogram draws only dots in its records' colours: no axes, grid, texts, numbers or traced curves"},
    {Is<TRDSWin>(), {106, 107, 108, 111}, "a stereogram is fitted to its window at every drawing: no zoom"},
    {Is<TRDSWin>(), {123, 124, 125}, "a stereogram answers no mouse mode"},
};

bool IsDeliberate(platform::Window& w, int id) {
  for (const Deliberate& d : kDeliberate)
    if (id >= d.first && id <= d.last && d.holds(w)) return true;
  for (const DeliberateSet& d : kDeliberateSets)
    if (std::find(d.ids.begin(), d.ids.end(), id) != d.ids.end() && d.holds(w)) return true;
  return false;
}

void AddMenuItems(const std::vector<platform::MenuItem>& items, std::set<int>& ids) {
  for (const platform::MenuItem& item : items) {
    if (item.kind == platform::MenuItem::Kind::Command) ids.insert(item.id);
    if (item.kind == platform::MenuItem::Kind::Popup) AddMenuItems(item.items, ids);
  }
}

// The ids a user reaches in `w`: its menu bar as it stands (top-level
// items included), the menus its modes switch to, and its keys.
std::set<int> ReachableIds(platform::Window& w, const std::vector<int>& ids) {
  std::set<int> reachable;
  if (auto* frame = dynamic_cast<platform::FrameWindow*>(&w); frame != nullptr && frame->Menu() != nullptr)
    for (int id : ids)
      if (frame->Menu()->Action(id) != nullptr) reachable.insert(id);
  for (const ModeMenu& m : kModeMenus) {
    if (!m.holds(w)) continue;
    const platform::MenuResource* menu = platform::Resources::Global().FindMenu(m.menu);
    if (menu != nullptr) AddMenuItems(menu->items, reachable);
  }
  if (const platform::AcceleratorTable* keys = w.Accelerators())
    for (const platform::Accelerator& a : keys->entries) reachable.insert(a.command);
  return reachable;
}

// The help pages a window has no topic for show nothing: not commands.
bool IsEmptyHelpPage(platform::Window& w, int id) {
  if (id < kCmHelpFirst || id > kCmHelpLast) return false;
  auto* quiwin = dynamic_cast<TQUIWin*>(&w);
  return quiwin != nullptr && quiwin->Help().Topic(static_cast<std::size_t>(id - kCmHelpFirst)).empty();
}

TEST(CommandReach, EveryHandledCommandHasAMenuItemOrAKey) {
  kvtest::ScratchSettings settings;
  kvtest::Launcher launcher;
  TPlotFrame& frame = *launcher.frame;
  kvtest::OpenEveryKind(frame, kOpeners);
  kvtest::OpenChildWindows3D(frame);
  std::vector<platform::Window*> windows;
  kvtest::CollectWindows(frame, windows);
  platform::Window* plain2D = nullptr;
  for (platform::Window* w : windows)
    if (typeid(*w) == typeid(TPlot2Win)) plain2D = w;
  ASSERT_NE(plain2D, nullptr);
  platform::Window* frameBase = frame.ServiceWin();
  ASSERT_NE(frameBase, nullptr);
  std::map<std::string, std::vector<int>> unreachable;
  std::map<std::string, std::vector<int>> missing;
  std::set<std::string> seen;
  for (platform::Window* w : windows) {
    // The launcher's hidden base window shows nothing of its own.
    if (w == frameBase) continue;
    const std::string kind = typeid(*w).name();
    if (!seen.insert(kind).second) continue;
    std::vector<int> ids = kvtest::CommandSweep::CommandIds(*w);
    const PartialMenu* partial = PartialMenuOf(*w);
    if (partial != nullptr) ids.insert(ids.end(), partial->offered.begin(), partial->offered.end());
    const std::set<int> reachable = ReachableIds(*w, ids);
    if (partial != nullptr)
      for (int id : partial->offered)
        if (reachable.count(id) == 0) missing[kind + " \"" + w->Title() + "\""].push_back(id);
    platform::Window* base = partial == nullptr ? nullptr : partial->base == Base::CurveWindow ? plain2D : frameBase;
    for (int id : ids) {
      if (reachable.count(id) != 0 || IsDeliberate(*w, id) || IsEmptyHelpPage(*w, id)) continue;
      if (base != nullptr && base->HasCommand(id)) continue;
      unreachable[kind + " \"" + w->Title() + "\""].push_back(id);
    }
  }
  std::ostringstream report;
  for (const auto& [kind, ids] : unreachable) {
    report << kind << ":";
    for (int id : ids) report << ' ' << id;
    report << '\n';
  }
  EXPECT_TRUE(unreachable.empty()) << "commands no menu item or key reaches:\n" << report.str();
  std::ostringstream lacking;
  for (const auto& [kind, ids] : missing) {
    lacking << kind << ":";
    for (int id : ids) lacking << ' ' << id;
    lacking << '\n';
  }
  EXPECT_TRUE(missing.empty()) << "commands a partial menu lacks of the part it offers:\n" << lacking.str();
  EXPECT_GE(seen.size(), std::size(kvtest::kLauncherItems)) << "the windows the launcher opens were walked";
}

}  // namespace
