// What every kind's row promises, checked kind by kind from the rows alone:
// a kind is made as a user makes it, through the window command that makes
// it with its dialog's defaults, and then its equation dialog shows it, it
// is compiled into the trees its row names, it draws, a document holding it
// is written and read back equal (also one holding a record of it added with
// no data yet), it has its table of values when its row gives one, and the
// tools whose questions its row answers take it. No kind is named here: a
// new row is checked as soon as it is in the table.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "math/KindCodes.h"
#include "math/KindTable.h"
#include "plot/EquationControls.h"
#include "plot/EquationFields.h"
#include "shell/TTableWin.h"
#include "sweep_windows.h"
#include "tools/Integrate.h"
#include "tools/TPlot11Win.h"
#include "tools/TPlotAWin.h"

namespace {

using Bytes = std::vector<char>;

// The kind a record is of as the rows see it: a polynomial through points
// is kept as a graph with its flag.
std::uint16_t KindOf(const ExmpRec& r) { return r.IsLagrange() ? kind::Lagrange : r.kind; }

// How a kind is made: the launcher item that opens its window, and the
// window's command (0: the window opens holding one).
struct Maker {
  const kvtest::LauncherItem* item = nullptr;
  std::size_t window = 0;  // which of the windows it opens holding records
  int command = 0;
};

// A record's stored bytes, but its marks (flags 6..11) and its box.
std::vector<std::uint8_t> StoredBytes(const ExmpRec& record) {
  ExmpRec r;
  r.InitCopy(record, false);
  r.kind = record.kind;
  r.flags = record.flags;
  r.ClearMarks();
  r.flags[0] = record.flags[0];
  r.boxLow = r.boxHigh = {0, 0, 0};
  std::vector<std::uint8_t> out;
  ByteWriter w(out);
  r.WriteTo(w);
  return out;
}

std::string NameOf(const kind::KindRow& row) {
  std::ostringstream s;
  s << "Kind" << row.code;
  return s.str();
}

Bytes Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}


// The windows a launcher item opened: those among the frame's children that
// were not there before.
std::vector<platform::Window*> NewChildren(TPlotFrame& frame, const std::vector<platform::Window*>& before) {
  std::vector<platform::Window*> out;
  for (platform::Window* c : frame.Children())
    if (std::find(before.begin(), before.end(), c) == before.end() && !c->IsDestroyed()) out.push_back(c);
  return out;
}

// The windows of those that hold their own records (a mapping's range
// window shows copies of its domain's, and holds the mapping).
std::vector<TPlot11Win*> OwningWindows(const std::vector<platform::Window*>& windows) {
  std::vector<TPlot11Win*> out;
  for (platform::Window* w : windows)
    if (auto* plot = dynamic_cast<TPlot11Win*>(w); plot != nullptr && plot->Inventory().OwnsRecords()) out.push_back(plot);
  return out;
}

void CloseWindows(const std::vector<platform::Window*>& windows) {
  // The owning window last: a range window goes before its domain window.
  std::vector<platform::WindowRef<platform::Window>> refs(windows.rbegin(), windows.rend());
  for (auto& w : refs)
    if (w && !w->IsDestroyed()) w->DestroyWindow();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

// Runs a command with every dialog it opens answered with its defaults (OK).
std::vector<std::string> RunWithDefaults(platform::Window& w, int command, const std::string& what) {
  platform::DialogScript script([&](const std::string& m) { ADD_FAILURE() << what << ": " << m; });
  script.AnswerEveryDialog(platform::Dialog::kIdOk);
  w.Command(command);
  w.PumpEvents();
  return script.Opened();
}

// Leaves the polynomial-through-points mode a new polynomial starts in.
void EndEditModes(platform::Window& w) {
  if (!w.IsDestroyed() && w.HasCommand(kCmEndPolynomial) && w.IsCommandEnabled(kCmEndPolynomial))
    w.Command(kCmEndPolynomial);
}

class KindConformance : public testing::TestWithParam<const kind::KindRow*> {
 protected:
  static void SetUpTestSuite() {
    settings_ = new kvtest::ScratchSettings;
    launcher_ = new kvtest::Launcher;
    makers_ = new std::map<std::uint16_t, Maker>;
    FindMakers();
  }
  static void TearDownTestSuite() {
    delete makers_;
    delete launcher_;
    delete settings_;
    makers_ = nullptr;
    launcher_ = nullptr;
    settings_ = nullptr;
  }

  // Which command makes each kind: every item of the "&Ecua" menu (and of a
  // mapping's "&Map" menu) of every window the launcher opens, run with its
  // dialog's defaults; the first that makes a kind is its maker.
  static void FindMakers() {
    TPlotFrame& frame = *launcher_->frame;
    for (const kvtest::LauncherItem& item : kvtest::kLauncherItems) {
      const std::vector<platform::Window*> before = frame.Children();
      if (!frame.Command(item.command)) continue;
      const std::vector<platform::Window*> opened = NewChildren(frame, before);
      const std::vector<TPlot11Win*> plots = OwningWindows(opened);
      for (std::size_t k = 0; k < plots.size(); ++k) {
        TPlot11Win* plot = plots[k];
        for (std::int16_t i = 0; i <= plot->Inventory().LastUsed(); ++i)
          makers_->emplace(KindOf(plot->Example(i)), Maker{&item, k, 0});
        std::set<int> ids = kvtest::CommandSweep::PopupIds(*plot, QStringLiteral("&Ecua"));
        for (int id : kvtest::CommandSweep::PopupIds(*plot, QStringLiteral("&Map"))) ids.insert(id);
        for (int id : ids) {
          if (plot->IsDestroyed() || !plot->IsCommandEnabled(id)) continue;
          const std::int16_t last = plot->Inventory().LastUsed();
          RunWithDefaults(*plot, id, std::string(item.name) + " command " + std::to_string(id));
          EndEditModes(*plot);
          for (std::int16_t i = static_cast<std::int16_t>(last + 1); i <= plot->Inventory().LastUsed(); ++i)
            makers_->emplace(KindOf(plot->Example(i)), Maker{&item, k, id});
        }
      }
      platform::MessageLog::Clear();
      CloseWindows(opened);
    }
  }

  void SetUp() override {
    ASSERT_NE(launcher_, nullptr);
    platform::MessageLog::Clear();
  }
  void TearDown() override {
    CloseWindows(windows_);
    platform::MessageLog::Clear();
  }

  // Opens the window of `item` through the launcher; the window holding
  // its records, or null.
  TPlot11Win* Open(const Maker& maker) {
    TPlotFrame& frame = *launcher_->frame;
    const std::vector<platform::Window*> before = frame.Children();
    if (!frame.Command(maker.item->command)) return nullptr;
    const std::vector<platform::Window*> opened = NewChildren(frame, before);
    windows_.insert(windows_.end(), opened.begin(), opened.end());
    const std::vector<TPlot11Win*> plots = OwningWindows(opened);
    if (maker.window >= plots.size()) return nullptr;
    TPlot11Win* w = plots[maker.window];
    // One size for every window, so that a document's view is the same in each.
    w->SetClientSize(400, 300);
    w->UpdateWindow();
    return w;
  }

  // Makes a record of the row's kind as its maker does; its index, or -1.
  std::int16_t Make(TPlot11Win& w, const Maker& maker) {
    const std::uint16_t code = GetParam()->code;
    if (maker.command != 0) {
      RunWithDefaults(w, maker.command, "making kind " + std::to_string(code));
      EndEditModes(w);
    }
    for (std::int16_t i = w.Inventory().LastUsed(); i >= 0; --i)
      if (KindOf(w.Example(i)) == code) return i;
    return -1;
  }

  std::string Path(const std::string& name) const { return dir_.filePath(QString::fromStdString(name)).toStdString(); }

  static kvtest::ScratchSettings* settings_;
  static kvtest::Launcher* launcher_;
  static std::map<std::uint16_t, Maker>* makers_;
  std::vector<platform::Window*> windows_;
  QTemporaryDir dir_;
};

kvtest::ScratchSettings* KindConformance::settings_ = nullptr;
kvtest::Launcher* KindConformance::launcher_ = nullptr;
std::map<std::uint16_t, Maker>* KindConformance::makers_ = nullptr;

// A curve given by its formulas (a row with a curve form) is made by some
// window's command; the other kinds without one are derived from records by
// the tools, or made by a tool, and are not checked here.
TEST_P(KindConformance, IsMadeByAWindowCommand) {
  const kind::KindRow& row = *GetParam();
  if (makers_->count(row.code) != 0) return;
  if (row.curveForm == kind::CurveForm::None)
    GTEST_SKIP() << "no command of a window the launcher opens makes kind " << row.code;
  ADD_FAILURE() << "no command of a window the launcher opens makes kind " << row.code
                << ": its row in plot2d/NewCurveKinds.cpp and its menu item";
}

// The promises of the row, on a record made by its command.
TEST_P(KindConformance, KeepsWhatItsRowPromises) {
  const kind::KindRow& row = *GetParam();
  const auto found = makers_->find(row.code);
  if (found == makers_->end()) GTEST_SKIP() << "no window command makes it";
  const Maker& maker = found->second;
  SCOPED_TRACE(std::string(maker.item->name) + " command " + std::to_string(maker.command));
  TPlot11Win* w = Open(maker);
  ASSERT_NE(w, nullptr);
  const std::int16_t i = Make(*w, maker);
  ASSERT_GE(i, 0) << "its command made no record of it";

  // Compiled into the trees its row names.
  {
    const ExmpRec& r = w->Example(i);
    const std::uint8_t bits[] = {kind::kFormula1, kind::kFormula2, kind::kFormula3, kind::kFormula4};
    for (int s = 0; s < 4; ++s)
      if ((row.formulas & bits[s]) != 0 && !r.IsLagrange()) {
        EXPECT_NE(r.tree[static_cast<std::size_t>(s)], nullptr) << "formula tree " << s;
      }
    std::vector<int> derivatives;
    switch (row.derivatives) {
      case kind::Derivatives::Graph: derivatives = {TreeDx, TreeDy, TreeDz}; break;
      case kind::Derivatives::Curve: derivatives = {TreeDx, TreeDy}; break;
      case kind::Derivatives::Implicit: derivatives = {TreeDx, TreeDy}; break;
      case kind::Derivatives::Surface: derivatives = {TreeDx, TreeDy, TreeDz}; break;
      case kind::Derivatives::ImplicitSurface: derivatives = {TreeDx, TreeDy, TreeDz}; break;
      case kind::Derivatives::ComplexMap: derivatives = {TreeDx}; break;
      case kind::Derivatives::PlaneMap: derivatives = {TreeCurvature, TreeDx, TreeDy, TreeDz}; break;
      case kind::Derivatives::None: break;
    }
    if (!w->Inventory().NoDerivatives()) {
      for (int t : derivatives) {
        EXPECT_NE(r.tree[static_cast<std::size_t>(t)], nullptr) << "derivative tree " << t;
      }
      if (row.curvature) {
        EXPECT_NE(r.tree[TreeCurvature], nullptr) << "the curvature tree";
      }
    }
  }

  // Drawn: the picture with it differs from the picture without it (a kind
  // drawn from its start records, seeds or traces once it has some).
  const bool traced = row.startTrace != kind::StartTrace::None || row.tracedFromSeeds ||
                      (row.surface != kind::SurfaceForm::None && !kind::HeldAsGrid(row));
  // A mapping shows only in the curves it carries.
  if (row.shape != kind::Shape::Map &&
      (!traced || !w->Example(i).defList.empty() || !w->Example(i).pointList.empty())) {
    // Every window of the document: a mapping draws in its range window.
    const auto picture = [&] {
      std::vector<QImage> images;
      for (platform::Window* each : windows_) {
        auto* plot = dynamic_cast<TPlotWin*>(each);
        if (plot == nullptr || plot->IsDestroyed()) continue;
        plot->Repaint(1);
        plot->UpdateWindow();
        images.push_back(plot->ScreenImage().copy());
      }
      return images;
    };
    const std::vector<QImage> with = picture();
    w->Example(i).visible = 0;
    const std::vector<QImage> without = picture();
    w->Example(i).visible = 1;
    picture();
    EXPECT_TRUE(with != without) << "drawing it changed no pixel";
  }

  // Written and read back equal, in a document the reader takes.
  {
    const ExmpRec& r = w->Example(i);
    w->Document().SetFileName(Path("uno.kv"));
    ASSERT_TRUE(w->WriteDocument());
    const Bytes written = Slurp(Path("uno.kv"));
    TPlot11Win* other = Open(maker);
    ASSERT_NE(other, nullptr);
    other->Document().SetFileName(Path("uno.kv"));
    ASSERT_EQ(other->ReadDocument(), 0) << "the reader refuses the document written";
    ASSERT_TRUE(other->IsValidIndex(i));
    const ExmpRec& back = other->Example(i);
    EXPECT_EQ(KindOf(back), KindOf(r));
    EXPECT_EQ(back.text, r.text);
    // Its stored bytes come back, but for its marks and the box a space
    // record's points give it, which are drawing state.
    EXPECT_EQ(StoredBytes(back), StoredBytes(r)) << "the record read back is stored differently";
  }

  // Shown in its equation dialog: the template of the kind, with a control
  // showing each formula its row compiles.
  {
    const std::string name = EquationTemplate(row.code);
    const ExmpRec& r = w->Example(i);
    const std::array<std::string, ExmpTextCount> texts = r.text;
    const std::uint8_t compiled = r.IsLagrange() ? 0 : row.formulas;
    platform::DialogScript script([&](const std::string& m) { ADD_FAILURE() << "its equation dialog: " << m; });
    bool shown = false;
    script.Expect(name)
        .Do([&](platform::Dialog& d) {
          shown = true;
          for (int s = 0; s < 4; ++s) {
            if ((compiled & (1 << s)) == 0) continue;
            const FormulaRow* control = nullptr;
            for (const FormulaRow& f : FormOfKind(row.code).formulas) {
              if (f.text == s && control == nullptr) control = &f;
              // r(t,u) writes the three coordinate formulas.
              if (f.read == FormulaRead::Radius && s < 3 && control == nullptr) control = &f;
            }
            if (control == nullptr) {
              ADD_FAILURE() << "its equation form (plot/EquationFields.cpp) has no control for formula " << s;
              continue;
            }
            if (!d.HasControl(control->id) || !d.IsControlVisible(control->id)) {
              ADD_FAILURE() << name << " shows no control " << control->id << " for formula " << s;
              continue;
            }
            if (control->read == FormulaRead::Plain && control->text == s) {
              EXPECT_EQ(d.GetText(control->id), texts[static_cast<std::size_t>(s)]) << "control " << control->id;
            }
          }
        })
        .Press(platform::Dialog::kIdCancel);
    w->EditItem(i, false);
    // A polynomial through points is edited in its window's point mode.
    if (!shown && w->HasCommand(kCmEndPolynomial) && w->IsCommandEnabled(kCmEndPolynomial)) {
      w->Command(kCmPolynomialAttributes);
      EndEditModes(*w);
    }
    EXPECT_TRUE(shown) << "no dialog " << name << " opened";
  }

  // Its table of values, when its row gives one.
  // (A table of the points traced from a start waits for a start.)
  if (row.table != kind::TableForm::None &&
      (row.table != kind::TableForm::StartPoints || !w->Example(i).defList.empty())) {
    w->OpenTable(i);
    TTableWin* table = w->TableWindow();
    ASSERT_NE(table, nullptr) << "no table of values";
    EXPECT_FALSE(table->HasNoTable()) << "an empty table of values";
  }

  // The tools whose questions its row answers offer it.
  for (std::uint32_t bit = 1; bit != 0; bit <<= 1)
    if ((row.tools & bit) != 0) {
      EXPECT_TRUE(w->HasItemAnswering(bit, row.domain)) << "the tools of bit " << bit << " do not take it";
    }
  // A curve of one parameter has an arc length.
  if ((row.tools & kind::tool::Curve) != 0 && !w->Example(i).IsLagrange()) {
    EXPECT_EQ(integrate::OutcomeCode(integrate::ArcLength(*w, i)), 0) << "no arc length";
    EXPECT_TRUE(std::isfinite(w->Tools().Integration().sums[RuleSimpson])) << "no arc length";
  }

  // A curve given by its formulas is carried by reflections: its mirror in
  // a line that is no axis of the default curves is drawn elsewhere.
  if (row.curveForm != kind::CurveForm::None) {
    auto* plane = dynamic_cast<TPlotAWin*>(w);
    ASSERT_NE(plane, nullptr) << "a curve given by its formulas made outside a plane window";
    const std::int16_t before = w->Inventory().LastUsed();
    plane->ApplyTransform({i, -1}, TPlotAWin::kCodeReflectLine, "1", "-2", "1");
    ASSERT_EQ(w->Inventory().LastUsed(), before + 1)
        << "no mirror image: its row in tools/TPlotAWinTransform.cpp";
    const std::int16_t mirror = w->Inventory().LastUsed();
    const auto alone = [&](std::int16_t shown) {
      w->Example(i).visible = shown == i ? 1 : 0;
      w->Example(mirror).visible = shown == mirror ? 1 : 0;
      w->Repaint(1);
      w->UpdateWindow();
      return w->ScreenImage().copy();
    };
    EXPECT_TRUE(alone(i) != alone(mirror)) << "its mirror image is drawn where it is";
  }

}

// A record of the kind added before any data is given to it (a polynomial
// with no points moved, a system with no bodies) is written in a document
// the reader takes.
TEST_P(KindConformance, AddedWithoutDataSavesADocumentThatOpens) {
  const kind::KindRow& row = *GetParam();
  const auto found = makers_->find(row.code);
  if (found == makers_->end()) GTEST_SKIP() << "no window command makes it";
  TPlot11Win* w = Open(found->second);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->AddItem(row.code, 0, 1));
  const std::int16_t i = w->Inventory().LastUsed();
  w->Document().SetFileName(Path("vacio.kv"));
  ASSERT_TRUE(w->WriteDocument());
  TPlot11Win* other = Open(found->second);
  ASSERT_NE(other, nullptr);
  other->Document().SetFileName(Path("vacio.kv"));
  ASSERT_EQ(other->ReadDocument(), 0) << "the reader refuses the document written";
  ASSERT_TRUE(other->IsValidIndex(i));
  EXPECT_EQ(KindOf(other->Example(i)), row.code);
}

std::vector<const kind::KindRow*> Rows() {
  const auto all = kind::AllKindRows();
  return {all.begin(), all.end()};
}

INSTANTIATE_TEST_SUITE_P(EveryKind, KindConformance, testing::ValuesIn(Rows()),
                         [](const testing::TestParamInfo<const kind::KindRow*>& info) { return NameOf(*info.param); });

}  // namespace
