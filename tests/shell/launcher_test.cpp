// The launcher: its menu choices, the windows it opens and what it hands
// them, opening documents by extension, "kv.ini" at setup and at destroy,
// the command line at the first paint, and its help and about box.
#include <gtest/gtest.h>

#include <QApplication>

#include <QColor>
#include <QCoreApplication>

#include <memory>
#include <string>
#include <vector>

#include "math/Random.h"
#include "platform/Application.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "platform/SettingsDir.h"
#include "shell/LauncherSettings.h"
#include "shell/TPlotFrame.h"
#include "shell/TQUIWin.h"
#include "shell/TTextWin.h"
#include "shell_test_support.h"

namespace {

// A document window that notes what the launcher gave it when it was set up.
class RecordedWin : public TFileMsgWin {
 public:
  RecordedWin(platform::Window* parent, const std::string& title, std::string kind)
      : TFileMsgWin(parent, title), Kind(std::move(kind)) {}
  bool IsModified() override { return false; }
  // Lets a test play a document that refuses to close, without any question box to answer.
  bool CanClose() override { return !RefuseClose; }

  std::string Kind;
  bool SetUp = false;
  bool RefuseClose = false;
  std::string PathAtSetup;

 protected:
  void SetupWindow() override {
    TFileMsgWin::SetupWindow();
    SetUp = true;
    // The path is copied during setup and not read later, which proves that the launcher handed it
    // over before the window was set up.
    PathAtSetup = Document().InitialPath();
  }
};

// One record for each window made through the recording makers, in the order of making. The window
// pointer does not own; the choices stay at their defaults until the choices hook fills them in.
struct Opened {
  std::string kind;
  std::string title;
  RecordedWin* window;
  LaunchChoices choices;
};

// A frame whose drop handler the tests can call.
class TestFrame : public TPlotFrame {
 public:
  // The fixture owns the frame through a unique_ptr, so the frame must not delete itself when it
  // closes.
  TestFrame() : TPlotFrame("Kurvato") { SetDeleteOnClose(false); }
  using TPlotFrame::FilesDropped;
};

// Replaces the real document windows with recording ones and keeps "kv.ini" in a scratch
// directory. The makers note which windows the launcher asks for, the hooks note what it passes to
// them, and the tests compare both records.
class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedConfig_ = qgetenv("XDG_CONFIG_HOME");
    // Must come before a frame is created, because the frame reads its settings from this
    // directory.
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(dir_.Path("config")));
    platform::MessageLog::Clear();
    for (const char* kind : {kKindPlot2D, kKindPlot3D, kKindGuess, kKindPlanets, kKindDomain, kKindRange}) {
      platform::Application::RegisterMaker(kind, [this, kind](platform::Window* parent, const std::string& title) {
        // Compares the text of the kind. Returning null plays a window that cannot be made; with
        // failKind_ empty no kind fails.
        if (failKind_ == kind) return static_cast<platform::Window*>(nullptr);
        auto* w = new RecordedWin(parent, title, kind);
        opened_.push_back({kind, title, w, {}});
        return static_cast<platform::Window*>(w);
      });
    }
    // Finds the record by the window's address. The maker has already added it by then, since the
    // launcher needs the window before it can pass choices to it.
    TPlotFrame::SetChoicesHook([this](platform::Window& w, const LaunchChoices& c) {
      for (Opened& o : opened_) {
        if (o.window == &w) o.choices = c;
      }
    });
    // The casts hold because both windows of a mapping come from the recording makers above.
    TPlotFrame::SetMappingHook([this](platform::Window& d, platform::Window& r, bool z) {
      pairs_.push_back({static_cast<RecordedWin*>(&d), static_cast<RecordedWin*>(&r), z});
    });
  }

  void TearDown() override {
    // The frame goes first, while the hooks and the scratch directory are still in place. The
    // hooks hold a pointer to this fixture and are cleared so that no later test calls into it.
    frame_.reset();
    TPlotFrame::SetChoicesHook(nullptr);
    TPlotFrame::SetMappingHook(nullptr);
    qputenv("XDG_CONFIG_HOME", savedConfig_);
  }

  // Creates the frame without showing it. The settings are read at this point, but the work left
  // for the first paint has not been done.
  TestFrame& MakeFrame() {
    frame_ = std::make_unique<TestFrame>();
    frame_->Create();
    return *frame_;
  }

  // The settings directory exists once asked for.
  std::string IniPath() const { return platform::SettingsDir() + kLauncherIniName; }

  std::vector<std::string> Titles() const {
    std::vector<std::string> out;
    for (const Opened& o : opened_) out.push_back(o.title);
    return out;
  }

  struct Pair {
    RecordedWin* domain;
    RecordedWin* range;
    bool zPlane;
  };

  kvtest::ScratchDir dir_;
  QByteArray savedConfig_;
  std::unique_ptr<TestFrame> frame_;
  std::vector<Opened> opened_;
  std::vector<Pair> pairs_;
  // Kind whose maker returns null; empty for none.
  std::string failKind_;
};

// Each choice is checked twice, as the launcher's state and as the check mark in the menu, since
// the two could drift apart.
TEST_F(LauncherTest, StartsWithDefaultsCheckedAndTheChoicesClearEachOther) {
  TestFrame& f = MakeFrame();
  EXPECT_TRUE(f.Defaults());
  EXPECT_FALSE(f.OpenLast());
  EXPECT_TRUE(f.IsMenuItemChecked(kCmDefaults));
  EXPECT_FALSE(f.IsMenuItemChecked(kCmOpenLast));

  ASSERT_TRUE(f.Command(kCmOpenLast));
  EXPECT_TRUE(f.OpenLast());
  EXPECT_FALSE(f.Defaults());
  EXPECT_TRUE(f.IsMenuItemChecked(kCmOpenLast));
  EXPECT_FALSE(f.IsMenuItemChecked(kCmDefaults));
  // Choosing the same item again switches it off.
  ASSERT_TRUE(f.Command(kCmOpenLast));
  EXPECT_FALSE(f.OpenLast());
  EXPECT_FALSE(f.IsMenuItemChecked(kCmOpenLast));

  // Switched on directly this time, to show that the Defaults command clears it whichever way it
  // was set.
  f.SetOpenLast(true);
  ASSERT_TRUE(f.Command(kCmDefaults));
  EXPECT_TRUE(f.Defaults());
  EXPECT_FALSE(f.OpenLast());
  EXPECT_TRUE(f.IsMenuItemChecked(kCmDefaults));
  EXPECT_FALSE(f.IsMenuItemChecked(kCmOpenLast));
}

TEST_F(LauncherTest, EveryMenuItemHasItsCommand) {
  TestFrame& f = MakeFrame();
  for (int id : {kCmNew2D, kCmNew3D, kCmGuess, kCmMappingXY, kCmMappingZ, kCmPlanets, kCmOpenLast, kCmDefaults, kCmHelp,
                 kCmAbout, platform::kCmExit}) {
    EXPECT_TRUE(f.HasCommand(id)) << id;
  }
  EXPECT_EQ(f.BackgroundColor(), platform::Rgb(64, 128, 128));
  f.Show();
  // Forces the paint at once; the screen image read below exists only after it.
  f.UpdateWindow();
  ASSERT_FALSE(f.ScreenImage().isNull());
  EXPECT_EQ(QColor(f.ScreenImage().pixel(1, 1)), QColor(64, 128, 128));
}

// Plots and planets count separately although both use ".kv2", so the fourth window is number 1
// again. Both mapping commands share one counter: the first gives "dominio1.maz" and the second
// "dominio2.ma2". Guess and range windows carry no number.
TEST_F(LauncherTest, WindowsAreNumberedPerKind) {
  TestFrame& f = MakeFrame();
  for (int id : {kCmNew2D, kCmNew2D, kCmNew2D, kCmPlanets, kCmNew3D, kCmGuess, kCmMappingZ, kCmMappingXY}) {
    ASSERT_TRUE(f.Command(id)) << id;
  }
  const std::string guess = platform::LoadString(205);
  EXPECT_EQ(Titles(),
            (std::vector<std::string>{"sinnombre1.kv2", "sinnombre2.kv2", "sinnombre3.kv2", "sinnombre1.kv2",
                                      "sinnombre1.kv3", guess, "dominio1.maz", "rango", "dominio2.ma2", "rango"}));
  // Eight commands give ten windows, because each mapping opens a domain and then a range window;
  // hence 6 and 7 for the first mapping.
  EXPECT_EQ(opened_[3].kind, kKindPlanets);
  EXPECT_EQ(opened_[5].kind, kKindGuess);
  EXPECT_EQ(opened_[6].kind, kKindDomain);
  EXPECT_EQ(opened_[7].kind, kKindRange);
  for (const Opened& o : opened_) {
    EXPECT_TRUE(o.window->SetUp) << o.title;
    EXPECT_TRUE(o.window->IsVisible()) << o.title;
    EXPECT_EQ(o.window->Parent(), &f);
    EXPECT_EQ(o.window->Document().Version(), 25);
  }
  ASSERT_EQ(pairs_.size(), 2u);
  EXPECT_EQ(pairs_[0].domain, opened_[6].window);
  EXPECT_EQ(pairs_[0].range, opened_[7].window);
  // The Z command was sent before the XY one, so the first pair is the one in the z plane.
  EXPECT_TRUE(pairs_[0].zPlane);
  EXPECT_FALSE(pairs_[1].zPlane);
}

TEST_F(LauncherTest, WindowsGetTheLauncherChoices) {
  TestFrame& f = MakeFrame();
  f.Command(kCmNew2D);  // Defaults set: settings files are ignored
  // Switching this on clears Defaults, so the windows opened from here on may read their settings
  // files.
  f.Command(kCmOpenLast);
  f.Command(kCmNew3D);
  f.Command(kCmGuess);
  f.Command(kCmMappingXY);
  ASSERT_EQ(opened_.size(), 5u);

  const LaunchChoices& first = opened_[0].choices;
  EXPECT_TRUE(first.notebook);
  EXPECT_FALSE(first.openLast);
  EXPECT_FALSE(first.readSettings);
  EXPECT_EQ(first.defaults, true);

  const LaunchChoices& second = opened_[1].choices;
  EXPECT_TRUE(second.openLast);
  EXPECT_TRUE(opened_[1].window->Document().OpenLast());
  EXPECT_TRUE(second.readSettings);
  EXPECT_EQ(second.defaults, false);

  // The guess window reads its settings but gets neither a notebook nor the open-last choice,
  // although the launcher has that switched on.
  const LaunchChoices& guess = opened_[2].choices;
  EXPECT_FALSE(guess.notebook);
  EXPECT_FALSE(guess.openLast);
  EXPECT_TRUE(guess.readSettings);
  EXPECT_TRUE(guess.initialPath.empty());

  // Only the domain window of a mapping is told to open the last document; its range window is
  // not.
  const LaunchChoices& domain = opened_[3].choices;
  EXPECT_TRUE(domain.notebook);
  EXPECT_TRUE(domain.openLast);
  const LaunchChoices& range = opened_[4].choices;
  EXPECT_FALSE(range.openLast);
  EXPECT_FALSE(range.readSettings);  // the range window never reads its settings
  EXPECT_EQ(range.version, 25);
}

// A failed window must not use up a number: the count stays 0 and the next plot is still
// "sinnombre1.kv2".
TEST_F(LauncherTest, AWindowThatCannotBeMadeLeavesItsCounter) {
  TestFrame& f = MakeFrame();
  failKind_ = kKindPlot2D;
  EXPECT_EQ(f.New2D(""), nullptr);
  EXPECT_EQ(f.Count2D(), 0);
  failKind_.clear();
  f.New2D("");
  EXPECT_EQ(Titles(), (std::vector<std::string>{"sinnombre1.kv2"}));

  // A range window that cannot be made drops its domain window unseen.
  failKind_ = kKindRange;
  EXPECT_EQ(f.NewMapping("", false), nullptr);
  // Here the count does go up: the domain window was made before the range window failed, and its
  // number is not given back.
  EXPECT_EQ(f.CountMapping(), 1);
  // The mapping hook is not called for half a pair.
  EXPECT_TRUE(pairs_.empty());
  EXPECT_EQ(f.Children().size(), 2u);  // the service window and the 2D window
}

struct ExtensionCase {
  std::string path;
  std::string kind;  // "" when nothing opens
};

// Joins the launcher fixture with a table of paths, so each row gets a fresh launcher and an empty
// record.
class OpenByExtensionTable : public LauncherTest, public ::testing::WithParamInterface<ExtensionCase> {};

TEST_P(OpenByExtensionTable, OpensTheKindTheExtensionNames) {
  TestFrame& f = MakeFrame();
  f.OpenByExtension(GetParam().path);
  if (GetParam().kind.empty()) {
    EXPECT_TRUE(opened_.empty());
    return;
  }
  ASSERT_FALSE(opened_.empty());
  EXPECT_EQ(opened_[0].kind, GetParam().kind);
  // The path is checked on both ways it takes: in the choices passed to the hook and in the
  // document at setup. For a mapping the first window is the domain.
  EXPECT_EQ(opened_[0].choices.initialPath, GetParam().path);
  EXPECT_EQ(opened_[0].window->PathAtSetup, GetParam().path);
}

// Letter case does not matter, but the extension must match as a whole: ".kv" and ".kv22" open
// nothing. Only the last part of the path counts, so "dir.kv2/file" has no extension, and a
// closing slash leaves no file name at all.
INSTANTIATE_TEST_SUITE_P(
    Paths, OpenByExtensionTable,
    ::testing::Values(ExtensionCase{"/home/u/a.kv2", kKindPlot2D}, ExtensionCase{"/home/u/a.KV3", kKindPlot3D},
                      ExtensionCase{"a.kv3", kKindPlot3D}, ExtensionCase{"a.Kv3", kKindPlot3D},
                      ExtensionCase{"/d/m.ma2", kKindDomain}, ExtensionCase{"/d/m.MAZ", kKindDomain},
                      // Dotted folders and relative paths open (the extension is the file name's).
                      ExtensionCase{"/home/u/my.dir/a.kv2", kKindPlot2D}, ExtensionCase{"./a.kv2", kKindPlot2D},
                      ExtensionCase{"/home/u/.local/x.y.kv3", kKindPlot3D}, ExtensionCase{"a.kv", ""},
                      ExtensionCase{"a.kv22", ""}, ExtensionCase{"a.txt", ""}, ExtensionCase{"/home/u/noext", ""},
                      ExtensionCase{"/home/u/dir.kv2/file", ""}, ExtensionCase{"", ""},
                      ExtensionCase{"/home/u/a.kv2/", ""}));

TEST_F(LauncherTest, MappingDocumentsOpenInTheirPlane) {
  TestFrame& f = MakeFrame();
  f.OpenByExtension("/d/z.maz");
  f.OpenByExtension("/d/p.ma2");
  ASSERT_EQ(pairs_.size(), 2u);
  EXPECT_TRUE(pairs_[0].zPlane);
  EXPECT_FALSE(pairs_[1].zPlane);
  EXPECT_EQ(pairs_[0].domain->PathAtSetup, "/d/z.maz");
  // The document belongs to the domain window; its range window gets no path.
  EXPECT_EQ(pairs_[0].range->PathAtSetup, "");
}

// The text file is passed over without stopping the rest, and the numbers follow the order within
// each kind.
TEST_F(LauncherTest, DroppedFilesOpenInTheOrderOfTheDrop) {
  TestFrame& f = MakeFrame();
  f.FilesDropped({"/d/c.kv3", "/d/notes.txt", "/d/a.kv2", "/d/b.kv2"});
  ASSERT_EQ(opened_.size(), 3u);
  EXPECT_EQ(opened_[0].choices.initialPath, "/d/c.kv3");
  EXPECT_EQ(opened_[1].choices.initialPath, "/d/a.kv2");
  EXPECT_EQ(opened_[2].choices.initialPath, "/d/b.kv2");
  EXPECT_EQ(Titles(), (std::vector<std::string>{"sinnombre1.kv3", "sinnombre1.kv2", "sinnombre2.kv2"}));
}

// The empty string and a single character are dropped before their extension is looked at; a
// longer name is opened just as a dropped file is.
TEST_F(LauncherTest, HandedOverNamesShorterThanTwoAreIgnored) {
  TestFrame& f = MakeFrame();
  f.EvOpenRequest("");
  f.EvOpenRequest("a");
  EXPECT_TRUE(opened_.empty());
  f.EvOpenRequest("/d/b.kv3");
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0].kind, kKindPlot3D);
}

TEST_F(LauncherTest, CommandLineOpensOnceAtTheFirstPaint) {
  // Not made through MakeFrame: the command line has to be set before the frame is created and
  // shown.
  frame_ = std::make_unique<TestFrame>();
  frame_->SetCommandLine("/d/a.kv2");
  frame_->Show();
  EXPECT_TRUE(opened_.empty());  // not before the paint
  frame_->UpdateWindow();
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0].choices.initialPath, "/d/a.kv2");
  EXPECT_TRUE(frame_->CommandLine().empty());
  // A second paint must open nothing more. The line was emptied when it was used, as checked
  // above.
  frame_->Invalidate();
  frame_->UpdateWindow();
  EXPECT_EQ(opened_.size(), 1u);
}

TEST_F(LauncherTest, TheDocumentOfTheCommandLineComesUpInFrontOfTheLauncher) {
  frame_ = std::make_unique<TestFrame>();
  frame_->SetCommandLine("/d/a.kv2");
  frame_->Show();
  frame_->UpdateWindow();
  ASSERT_EQ(opened_.size(), 1u);
  // Activation reaches the windows through the event loop, so pending events are handled before
  // the active window is asked for.
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), opened_[0].window->Widget());
}

TEST_F(LauncherTest, FirstPlacementDrawsYBeforeX) {
  SeedRandom(7);
  const std::uint64_t start = RandomState();
  // The constructor alone draws the placement; the frame is never created here. Going back to the
  // saved state then repeats the same two draws.
  TestFrame frame;
  SetRandomState(start);
  // y takes the first draw and lies in 20 to 59, x takes the second and lies in 100 to 299.
  // Swapping the two lines would compare against the wrong numbers.
  const int y = 20 + NextRandom() % 40;
  const int x = 100 + NextRandom() % 200;
  EXPECT_EQ(frame.Placement(), (WinPlacementRec{x, y, 200, 120, 0}));
}

// The record has open-last set and Defaults clear, the reverse of the starting values, so both
// must have come from the file.
TEST_F(LauncherTest, PlacementFromKvIniIsKept) {
  ASSERT_TRUE(SaveLauncherSettings(IniPath(), LauncherSettings{{30, 40, 300, 200, 0}, 1, 0}));
  TestFrame& f = MakeFrame();
  EXPECT_EQ(f.Placement(), (WinPlacementRec{30, 40, 300, 200, 0}));
  EXPECT_TRUE(f.OpenLast());
  EXPECT_FALSE(f.Defaults());
  EXPECT_FALSE(f.MaximizePending());
  EXPECT_TRUE(f.IsMenuItemChecked(kCmOpenLast));
  EXPECT_FALSE(f.IsMenuItemChecked(kCmDefaults));
}

TEST_F(LauncherTest, RejectedPlacementBecomesTheSmallFrameNearTheCorner) {
  // One fault in each row: a width of 119 where 120 is the least, a height of 71 where 72 is the
  // least, a negative x, and an x that leaves only 100 of the 300 units of width on the screen.
  const WinPlacementRec bad[] = {{30, 40, 119, 200, 0},
                                 {30, 40, 300, 71, 0},
                                 {-3, 40, 300, 200, 0},
                                 {platform::Application::ScreenWidth() - 100, 40, 300, 200, 0}};
  for (const WinPlacementRec& p : bad) {
    ASSERT_TRUE(SaveLauncherSettings(IniPath(), LauncherSettings{p, 0, 1}));
    TestFrame& f = MakeFrame();
    // A rejected record is not repaired field by field: even the valid width of 300 is dropped for
    // 120 by 72, at a corner from 0 to 29 each way.
    EXPECT_EQ(f.Placement().width, 120);
    EXPECT_EQ(f.Placement().height, 72);
    EXPECT_GE(f.Placement().x, 0);
    EXPECT_LT(f.Placement().x, 30);
    EXPECT_GE(f.Placement().y, 0);
    EXPECT_LT(f.Placement().y, 30);
  }
}

TEST_F(LauncherTest, ZoomedFileMaximisesAtTheFirstPaintEvenWhenRejected) {
  // The x of -50 gets the placement rejected, but the zoom flag of 1 in the same record still
  // counts.
  ASSERT_TRUE(SaveLauncherSettings(IniPath(), LauncherSettings{{-50, 40, 300, 200, 1}, 0, 1}));
  frame_ = std::make_unique<TestFrame>();
  frame_->Create();
  EXPECT_TRUE(frame_->MaximizePending());
  EXPECT_EQ(frame_->Placement().width, 120);
  // Creating the frame only notes the wish to maximise; the first paint carries it out and clears
  // the note.
  EXPECT_FALSE(frame_->IsMaximized());
  frame_->Show();
  frame_->UpdateWindow();
  EXPECT_FALSE(frame_->MaximizePending());
  EXPECT_TRUE(frame_->IsMaximized());
}

TEST_F(LauncherTest, DamagedKvIniLeavesTheConstructorValues) {
  // Ten bytes are too few for a record, so nothing of the file is used. The size stays the
  // constructor's 200 by 120, not the 120 by 72 given for a rejected placement.
  kvtest::WriteBytes(IniPath(), std::vector<std::uint8_t>(10, 0xFF));
  TestFrame& f = MakeFrame();
  EXPECT_TRUE(f.Defaults());
  EXPECT_FALSE(f.OpenLast());
  EXPECT_EQ(f.Placement().width, 200);
  EXPECT_EQ(f.Placement().height, 120);
}

TEST_F(LauncherTest, DestroyWritesPlacementAndChoices) {
  TestFrame& f = MakeFrame();
  f.Show();
  f.Command(kCmOpenLast);
  // Taken while the window still exists, as the value to expect in the file.
  const WinPlacementRec placement = WinPlacementRec::FromPlatform(f.GetPlacement());
  f.DestroyWindow();
  const auto read = LoadLauncherSettings(IniPath());
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->placement, placement);
  EXPECT_EQ(read->openLast, 1);
  EXPECT_EQ(read->defaults, 0);
  EXPECT_EQ(kvtest::ReadBytes(IniPath()).size(), 19u);
}

// The frame asks its documents before it closes. One refusal stops the whole close, so neither
// window is destroyed and no settings are written.
TEST_F(LauncherTest, ARefusingDocumentKeepsEverythingOpenAndKvIniUnwritten) {
  TestFrame& f = MakeFrame();
  f.Show();
  f.Command(kCmNew2D);
  ASSERT_EQ(opened_.size(), 1u);
  opened_[0].window->RefuseClose = true;
  EXPECT_FALSE(f.Close());
  EXPECT_FALSE(f.IsDestroyed());
  EXPECT_FALSE(opened_[0].window->IsDestroyed());
  // No bytes to read: the file has not been written yet.
  EXPECT_TRUE(kvtest::ReadBytes(IniPath()).empty());

  opened_[0].window->RefuseClose = false;
  ASSERT_TRUE(f.Command(platform::kCmExit));
  QCoreApplication::processEvents();  // the close waits for the handler to end
  EXPECT_TRUE(f.IsDestroyed());
  EXPECT_EQ(kvtest::ReadBytes(IniPath()).size(), 19u);
}

// The service window is a hidden child that carries the help window and the about box. Using
// either must not bring it onto the screen.
TEST_F(LauncherTest, ServiceWindowStaysHiddenAndShowsHelpAndAbout) {
  TestFrame& f = MakeFrame();
  f.Show();
  ASSERT_NE(f.ServiceWin(), nullptr);
  EXPECT_EQ(f.ServiceWin()->Title(), "name.ext");
  EXPECT_EQ(f.ServiceWin()->Document().Version(), 25);
  EXPECT_TRUE(f.ServiceWin()->Settings().FileName().empty());
  EXPECT_FALSE(f.ServiceWin()->IsVisible());

  ASSERT_TRUE(f.Command(kCmHelp));
  ASSERT_NE(f.ServiceWin()->HelpWin(), nullptr);
  EXPECT_TRUE(f.ServiceWin()->HelpWin()->IsVisible());
  EXPECT_NE(f.ServiceWin()->HelpWin()->TextBuf().find("2-dim"), std::string::npos);
  // Help opens a window of its own and must not raise a message box; this also empties the log
  // before the about box is tried.
  EXPECT_TRUE(platform::MessageLog::Take().empty());

  ASSERT_TRUE(f.Command(kCmAbout));
  const auto messages = platform::MessageLog::Take();
  ASSERT_EQ(messages.size(), 1u);
  // The caption holds the version, the same 25 that the documents are given.
  EXPECT_NE(messages[0].caption.find("25"), std::string::npos);
  EXPECT_FALSE(f.ServiceWin()->IsVisible());
}

TEST_F(LauncherTest, PlotWindowsGetTheNotebookAndSettingsChoices) {
  // Takes the place of the recording maker for plots, so that the real plot window shows the
  // effect of the choices. The records in opened_ stay empty here.
  platform::Application::RegisterMaker(kKindPlot2D, [](platform::Window* parent, const std::string& title) {
    auto* w = new TQUIWin(parent, title);
    w->SetDeleteOnClose(false);
    return w;
  });
  TestFrame& f = MakeFrame();
  auto* first = dynamic_cast<TQUIWin*>(f.New2D("/d/a.kv2"));
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->HasNotebook());
  EXPECT_NE(first->MakeNotebook(), nullptr);
  EXPECT_FALSE(first->Settings().ReadsAtSetup());  // Defaults set
  EXPECT_EQ(first->Document().InitialPath(), "/d/a.kv2");
  EXPECT_EQ(first->Document().Version(), 25);
  // Clears Defaults as well, so the second window reads its settings at setup where the first did
  // not.
  f.Command(kCmOpenLast);
  auto* second = dynamic_cast<TQUIWin*>(f.New2D(""));
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->Settings().ReadsAtSetup());
  EXPECT_TRUE(second->Document().OpenLast());
}

}  // namespace
