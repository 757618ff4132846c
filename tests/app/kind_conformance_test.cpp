// What every kind's row promises, checked kind by kind from the rows alone:
// a kind is made as a user makes it, through the window command that makes
// it with its dialog's defaults (a plane curve from the 2D window's own
// menu), and then its equation dialog shows it, it is compiled into the
// trees its row names, it draws where its formulas put it over its own
// letter, a document holding it is written and read back equal (also one
// holding a record of it added with no data yet), it has its inventory line
// and its table of values, its arc length, mirror image and translated copy
// are those of its formulas, and the tools whose questions its row answers
// take it. No kind is named here: a new row is checked as soon as it is in
// the table, and a step of docs/ARCHITECTURE.md's recipe left out fails on
// that kind, naming the step.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <exception>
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
#include "plot/ExmpKind.h"
#include "plot/kinds/KindBehaviour.h"
#include "plot2d/InventoryDrawing.h"
#include "plot2d/NewCurveKinds.h"
#include "plot2d/TDom2Win.h"
#include "plot2d/TPlot2Win.h"
#include "plot3d/NewSurfaceKinds.h"
#include "shell/TTableWin.h"
#include "sweep_windows.h"
#include "tools/Integrate.h"
#include "tools/TCombineDlg.h"
#include "tools/TPlot11Win.h"
#include "tools/TPlotAWin.h"

namespace {

// The kind a record is of as the rows see it: a polynomial through points
// is kept as a graph with its flag.
std::uint16_t KindOf(const ExmpRec& r) { return r.IsLagrange() ? kind::Lagrange : r.kind; }

// Which of the windows the launcher opens a window is: the 2D window (its
// menu PLOT2MENU, which the planets and dependent 2D windows share), the
// domain window of a mapping (DOM2MENU, the xy and the z plane alike), or
// another.
enum class Role { Plane, MappingDomain, Other };

Role RoleOf(platform::Window* w) {
  if (dynamic_cast<TPlot2Win*>(w) != nullptr) return Role::Plane;
  if (dynamic_cast<TDom2Win*>(w) != nullptr) return Role::MappingDomain;
  return Role::Other;
}

// How a kind is made: the launcher item that opens its window, and the
// window's command (0: the window opens holding one).
struct Maker {
  const kvtest::LauncherItem* item = nullptr;
  std::size_t window = 0;  // which of the windows it opens holding records
  int command = 0;
  Role role = Role::Other;
};

// One command run while the makers were sought: what it made and the
// messages it gave.
struct CommandRun {
  Role role = Role::Other;
  bool curves = false;  // a window of the plane curves, whose "&Ecua" is the new-curve table's
  int command = 0;
  std::string where;
  std::set<std::uint16_t> made;
  std::vector<std::string> messages;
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

// Runs a command with every dialog it opens answered with its defaults (OK);
// the messages it gave.
std::vector<std::string> RunWithDefaults(platform::Window& w, int command) {
  std::vector<std::string> messages;
  platform::DialogScript script([&](const std::string& m) { messages.push_back(m); });
  script.AnswerEveryDialog(platform::Dialog::kIdOk);
  w.Command(command);
  w.PumpEvents();
  return messages;
}

// Leaves the polynomial-through-points mode a new polynomial starts in.
void EndEditModes(platform::Window& w) {
  if (!w.IsDestroyed() && w.HasCommand(kCmEndPolynomial) && w.IsCommandEnabled(kCmEndPolynomial))
    w.Command(kCmEndPolynomial);
}

// The step of the recipe a message of a command points at.
std::string StepOfMessage(const std::string& m) {
  if (m.find("no tiene los campos de") != std::string::npos)
    return " (step 4: its code in that view's Serves, plot/RecordFields.h)";
  if (m.find("EQUA") != std::string::npos) return " (step 6: its template in resources/equations.rc)";
  return "";
}

// The rows of the new-curve table that make a kind.
std::vector<NewCurveKind> NewCurveCommandsOf(std::uint16_t code) {
  std::vector<NewCurveKind> out;
  for (const NewCurveKind& k : NewCurveKinds())
    if (k.kind == code) out.push_back(k);
  return out;
}

// ---------------------------------------------------------------- formulas

// The points a curve's formulas give over its own letter, from its texts
// alone, as its curve form defines them: a graph (x, f(x)); a polar curve
// r = f(a) at the angle a; a parametric curve (x(a), y(a)), or (r(a),
// theta(a)) given in polar form.
class FormulaCurve {
 public:
  FormulaCurve(TPlotWin& w, const ExmpRec& r)
      : w_(w),
        form_(kind::KindRowOf(r.kind).curveForm),
        slot_(kind::ParameterSlot(r.kind)),
        polar_(exmp::IsPolar(r)),
        low_(r.domainLow.x),
        high_(r.domainHigh.x) {
    for (int s : {TextX, TextY, TextZ})
      trees_[static_cast<std::size_t>(s)] = w.CompileOrNull(r.text[static_cast<std::size_t>(s)]);
  }

  bool At(long double a, LdPoint2& out) {
    w_.Interp().SaveVariables();
    w_.Interp().SetVariable(slot_, a);
    long double x = 0, y = 0, r = 0;
    bool ok = false;
    switch (form_) {
      case kind::CurveForm::Graph:
        ok = Value(TextY, y);
        out = {a, y};
        break;
      case kind::CurveForm::Polar:
        ok = Value(TextZ, r);
        out = {r * std::cos(a), r * std::sin(a)};
        break;
      case kind::CurveForm::Parametric:
        ok = Value(TextX, x) && Value(TextY, y);
        out = polar_ ? LdPoint2{x * std::cos(y), x * std::sin(y)} : LdPoint2{x, y};
        break;
      case kind::CurveForm::None: break;
    }
    w_.Interp().RestoreVariables();
    return ok && std::isfinite(out.x) && std::isfinite(out.y);
  }

  // n points evenly inside its interval, where they are defined.
  std::vector<LdPoint2> Samples(int n) {
    std::vector<LdPoint2> out;
    for (int j = 0; j < n; ++j) {
      LdPoint2 p{};
      if (At(low_ + (high_ - low_) * (j + 0.5L) / n, p)) out.push_back(p);
    }
    return out;
  }

  // The length of the polygon through n + 1 of its points.
  long double Length(int n) {
    long double sum = 0;
    LdPoint2 last{};
    bool have = false;
    for (int j = 0; j <= n; ++j) {
      LdPoint2 p{};
      if (!At(low_ + (high_ - low_) * j / n, p)) {
        have = false;
        continue;
      }
      if (have) sum += std::hypot(p.x - last.x, p.y - last.y);
      last = p;
      have = true;
    }
    return sum;
  }

 private:
  bool Value(int text, long double& out) {
    ExprNode* t = trees_[static_cast<std::size_t>(text)].get();
    if (t == nullptr || !w_.Interp().Evaluate(t)) return false;
    out = t->value.re;
    return true;
  }

  TPlotWin& w_;
  kind::CurveForm form_;
  int slot_;
  bool polar_;
  long double low_, high_;
  std::array<ExprPtr, 3> trees_;
};

// The picture of the window with record `shown` alone visible (-1: none).
QImage Alone(TPlotWin& w, std::int16_t shown) {
  for (std::int16_t j = 0; j <= w.Inventory().LastUsed(); ++j) w.Example(j).visible = j == shown ? 1 : 0;
  w.Repaint(1);
  w.UpdateWindow();
  return w.ScreenImage().copy();
}

// Whether the picture `with` has ink that `without` has not at most of
// `points` that lie in the view: the curve is drawn where they are.
testing::AssertionResult DrawnAt(TPlotWin& w, const QImage& with, const QImage& without,
                                 const std::vector<LdPoint2>& points) {
  constexpr int kReach = 2;
  int inside = 0;
  int hit = 0;
  std::string missed;
  for (const LdPoint2& p : points) {
    platform::Point px{};
    if (!w.WorldToPixelPoint(p, px)) continue;
    if (px.x < kReach + 1 || px.y < kReach + 1 || px.x >= with.width() - kReach - 1 ||
        px.y >= with.height() - kReach - 1)
      continue;
    ++inside;
    bool found = false;
    for (int dy = -kReach; dy <= kReach && !found; ++dy)
      for (int dx = -kReach; dx <= kReach && !found; ++dx)
        found = with.pixel(px.x + dx, px.y + dy) != without.pixel(px.x + dx, px.y + dy);
    if (found) {
      ++hit;
    } else if (missed.size() < 200) {
      missed += " (" + std::to_string(static_cast<double>(p.x)) + ", " + std::to_string(static_cast<double>(p.y)) + ")";
    }
  }
  if (inside < 8) return testing::AssertionFailure() << "only " << inside << " of its points lie in the view";
  if (hit * 10 >= inside * 9) return testing::AssertionSuccess();
  return testing::AssertionFailure() << hit << " of " << inside << " points drawn; not at" << missed;
}

// A transformation of record i, what it throws (a fault of a kind's code)
// reported with the step it points at.
void Transform(TPlotAWin& w, std::int16_t i, int code, const char* a, const char* b, const char* c) {
  try {
    w.ApplyTransform({i, -1}, code, a, b, c);
  } catch (const std::exception& e) {
    ADD_FAILURE() << "transformation " << code << ": " << e.what() << StepOfMessage(e.what());
  }
}

// The reflection of p in the line a x + b y = c.
LdPoint2 Reflected(LdPoint2 p, long double a, long double b, long double c) {
  const long double d = (a * p.x + b * p.y - c) / (a * a + b * b);
  return {p.x - 2 * d * a, p.y - 2 * d * b};
}

// The numbers of a line of a table of values.
std::vector<long double> NumbersOf(const std::string& line) {
  std::vector<long double> out;
  std::istringstream in(line);
  std::string word;
  while (in >> word) {
    char* end = nullptr;
    const long double v = std::strtold(word.c_str(), &end);
    if (end == word.c_str() || *end != '\0') return {};
    out.push_back(v);
  }
  return out;
}

bool Near(long double a, long double b, long double tolerance) {
  return std::fabs(a - b) <= tolerance * std::max<long double>(1, std::fabs(b));
}

// ---------------------------------------------------------------- the table

class KindConformance : public testing::TestWithParam<const kind::KindRow*> {
 protected:
  static void SetUpTestSuite() {
    settings_ = new kvtest::ScratchSettings;
    launcher_ = new kvtest::Launcher;
    makers_ = new std::map<std::uint16_t, std::vector<Maker>>;
    runs_ = new std::vector<CommandRun>;
    menus_ = new std::map<Role, std::set<int>>;
    FindMakers();
  }
  static void TearDownTestSuite() {
    delete menus_;
    delete runs_;
    delete makers_;
    delete launcher_;
    delete settings_;
    menus_ = nullptr;
    runs_ = nullptr;
    makers_ = nullptr;
    launcher_ = nullptr;
    settings_ = nullptr;
  }

  // Which commands make each kind: every item of the "&Ecua" menu (and of a
  // mapping's "&Map" menu) of every window the launcher opens, run with its
  // dialog's defaults.
  static void FindMakers() {
    TPlotFrame& frame = *launcher_->frame;
    for (const kvtest::LauncherItem& item : kvtest::kLauncherItems) {
      const std::vector<platform::Window*> before = frame.Children();
      if (!frame.Command(item.command)) continue;
      const std::vector<platform::Window*> opened = NewChildren(frame, before);
      const std::vector<TPlot11Win*> plots = OwningWindows(opened);
      for (std::size_t k = 0; k < plots.size(); ++k) {
        TPlot11Win* plot = plots[k];
        const Role role = RoleOf(plot);
        for (std::int16_t i = 0; i <= plot->Inventory().LastUsed(); ++i)
          (*makers_)[KindOf(plot->Example(i))].push_back(Maker{&item, k, 0, role});
        const std::set<int> equations = kvtest::CommandSweep::PopupIds(*plot, QStringLiteral("&Ecua"));
        (*menus_)[role].insert(equations.begin(), equations.end());
        std::set<int> ids = equations;
        for (int id : kvtest::CommandSweep::PopupIds(*plot, QStringLiteral("&Map"))) ids.insert(id);
        for (int id : ids) {
          if (plot->IsDestroyed() || !plot->IsCommandEnabled(id)) continue;
          const std::int16_t last = plot->Inventory().LastUsed();
          CommandRun run;
          run.role = role;
          run.curves = dynamic_cast<TPlotCWin*>(plot) != nullptr;
          run.command = id;
          run.where = std::string(item.name) + " command " + std::to_string(id);
          run.messages = RunWithDefaults(*plot, id);
          EndEditModes(*plot);
          for (std::int16_t i = static_cast<std::int16_t>(last + 1); i <= plot->Inventory().LastUsed(); ++i) {
            const std::uint16_t made = KindOf(plot->Example(i));
            (*makers_)[made].push_back(Maker{&item, k, id, role});
            run.made.insert(made);
          }
          runs_->push_back(std::move(run));
        }
      }
      platform::MessageLog::Clear();
      CloseWindows(opened);
    }
    // A message of a command no kind of the table answers for fails the
    // whole table here; the others fail on their kind.
    for (const CommandRun& run : *runs_) {
      const NewCurveKind* row = run.curves ? FindNewCurveKind(run.command) : nullptr;
      const bool claimed = row != nullptr && kind::KindRowOf(row->kind).code == row->kind;
      if (claimed) continue;
      for (const std::string& m : run.messages) ADD_FAILURE() << run.where << ": " << m << StepOfMessage(m);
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

  // The maker a kind is checked with: a plane kind's made in the 2D window
  // when one is; null when none makes it.
  static const Maker* MakerOf(const kind::KindRow& row) {
    const auto found = makers_->find(row.code);
    if (found == makers_->end() || found->second.empty()) return nullptr;
    if (row.domain == kind::Domain::Plane)
      for (const Maker& m : found->second)
        if (m.role == Role::Plane) return &m;
    return &found->second.front();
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
      for (const std::string& m : RunWithDefaults(w, maker.command))
        ADD_FAILURE() << "making kind " << code << ": " << m << StepOfMessage(m);
      EndEditModes(w);
    }
    for (std::int16_t i = w.Inventory().LastUsed(); i >= 0; --i)
      if (KindOf(w.Example(i)) == code) return i;
    return -1;
  }

  std::string Path(const std::string& name) const { return dir_.filePath(QString::fromStdString(name)).toStdString(); }

  static kvtest::ScratchSettings* settings_;
  static kvtest::Launcher* launcher_;
  static std::map<std::uint16_t, std::vector<Maker>>* makers_;
  static std::vector<CommandRun>* runs_;
  static std::map<Role, std::set<int>>* menus_;
  std::vector<platform::Window*> windows_;
  QTemporaryDir dir_;
};

kvtest::ScratchSettings* KindConformance::settings_ = nullptr;
kvtest::Launcher* KindConformance::launcher_ = nullptr;
std::map<std::uint16_t, std::vector<Maker>>* KindConformance::makers_ = nullptr;
std::vector<CommandRun>* KindConformance::runs_ = nullptr;
std::map<Role, std::set<int>>* KindConformance::menus_ = nullptr;

// The row says what its form takes and what its other rows need.
TEST_P(KindConformance, ItsRowIsConsistent) {
  const kind::KindRow& row = *GetParam();
  EXPECT_TRUE(kind::FormTakesLetter(row.curveForm, row.parameter))
      << "step 2: its curve form does not run over the letter " << row.parameter << " its row names";
  if (row.table == kind::TableForm::Interval) {
    EXPECT_FALSE(row.tableColumns.empty()) << "step 2: its row's tableColumns";
    if (!row.tableColumns.empty()) {
      EXPECT_EQ(row.tableColumns.front(), row.parameter) << "step 2: its table's first column is not its letter";
    }
  }
  if (kind::HasPolarOption(row.code)) {
    EXPECT_GE(row.polarFlag, 0) << "step 2: its behaviour row says it has a polar form, its data row no polarFlag";
  }
}

// A curve given by its formulas is made by the 2D window's "&Ecua" menu,
// through its row of plot2d/NewCurveKinds.cpp; a mapping's domain window
// offers the commands its row says. The other kinds without a command are
// derived from records by the tools, or made by a tool, and are not
// checked here.
TEST_P(KindConformance, IsMadeByTheCommandsItsRowsName) {
  const kind::KindRow& row = *GetParam();
  const std::vector<NewCurveKind> commands = NewCurveCommandsOf(row.code);
  if (commands.empty()) {
    if (row.curveForm != kind::CurveForm::None && row.domain == kind::Domain::Plane)
      ADD_FAILURE() << "step 7: no row of plot2d/NewCurveKinds.cpp makes kind " << row.code;
    else if (MakerOf(row) == nullptr)
      GTEST_SKIP() << "no command of a window the launcher opens makes kind " << row.code;
  }
  for (const NewCurveKind& k : commands) {
    SCOPED_TRACE("command " + std::to_string(k.command));
    EXPECT_TRUE(k.command >= kCmExplicit && k.command <= kCmSegmentRT)
        << "step 7: its command id is outside the range plot2d/TPlotCWin.cpp's command table gives the new curves";
    const bool inPlane = (*menus_)[Role::Plane].count(k.command) != 0;
    EXPECT_TRUE(inPlane) << "step 7: its menu item, command " << k.command
                         << ", in the \"&Ecua\" menu of PLOT2MENU (resources/plot2d.rc)";
    const bool inDomain = (*menus_)[Role::MappingDomain].count(k.command) != 0;
    if (k.mappingDomain) {
      EXPECT_TRUE(inDomain) << "step 7: its row offers it in a mapping's domain window: its menu item, command "
                            << k.command << ", in the \"&Ecua\" menu of DOM2MENU (resources/mapping.rc)";
      EXPECT_TRUE(row.inMappingDomain) << "step 2: a mapping's domain window makes it, but its row does not list it "
                                          "there (inMappingDomain)";
    } else {
      EXPECT_FALSE(inDomain) << "step 7: DOM2MENU (resources/mapping.rc) offers command " << k.command
                             << ", but its row in plot2d/NewCurveKinds.cpp does not say mappingDomain";
    }
    for (const CommandRun& run : *runs_) {
      if (run.command != k.command || !run.curves) continue;
      for (const std::string& m : run.messages) ADD_FAILURE() << run.where << ": " << m << StepOfMessage(m);
      EXPECT_TRUE(run.made.count(row.code) != 0) << run.where << " made no record of it";
    }
  }
}

// The promises of the row, on a record made by its command.
TEST_P(KindConformance, KeepsWhatItsRowPromises) {
  const kind::KindRow& row = *GetParam();
  const Maker* maker = MakerOf(row);
  if (maker == nullptr) GTEST_SKIP() << "no window command makes it";
  SCOPED_TRACE(std::string(maker->item->name) + " command " + std::to_string(maker->command));
  TPlot11Win* w = Open(*maker);
  ASSERT_NE(w, nullptr);
  const std::int16_t i = Make(*w, *maker);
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

  // Its inventory line, in its kind's words.
  {
    const std::string line = kind::DescribeKind(w->Example(i));
    EXPECT_NE(line, "#" + std::to_string(row.code))
        << "no inventory line: step 2, a describe pattern in its data row (math/kinds/), or step 3, a describe "
           "function in its behaviour row (plot/kinds/)";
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
    if (with == without) {
      const bool drawn = row.domain != kind::Domain::Plane || plot2d::DrawsKind(w->Example(i).kind);
      ADD_FAILURE() << "drawing it changed no pixel"
                    << (drawn ? "" : ": step 5, no way to draw it, its row in plot2d/InventoryDrawing.cpp");
    }
  }

  // A curve given by its formulas is drawn where they put it over its own
  // letter.
  const bool formulas = row.curveForm != kind::CurveForm::None && !w->Example(i).IsLagrange();
  if (formulas) {
    FormulaCurve curve(*w, w->Example(i));
    const std::vector<LdPoint2> points = curve.Samples(48);
    EXPECT_TRUE(DrawnAt(*w, Alone(*w, i), Alone(*w, -1), points))
        << "it is not drawn where its formulas put it over its letter " << row.parameter;
    for (std::int16_t j = 0; j <= w->Inventory().LastUsed(); ++j) w->Example(j).visible = 1;
  }

  // Written and read back equal, in a document the reader takes.
  {
    const ExmpRec& r = w->Example(i);
    ASSERT_TRUE(kind::KindRowOf(r.kind).stored)
        << "step 2: documents do not hold kind " << r.kind << ": its row is not stored (Row() makes it so)";
    w->Document().SetFileName(Path("uno.kv"));
    ASSERT_TRUE(w->WriteDocument());
    TPlot11Win* other = Open(*maker);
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
    platform::DialogScript script(
        [&](const std::string& m) { ADD_FAILURE() << "its equation dialog: " << m << StepOfMessage(m); });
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
              ADD_FAILURE() << "step 6: its equation form (plot/EquationFields.cpp) has no control for formula " << s;
              continue;
            }
            if (!d.HasControl(control->id) || !d.IsControlVisible(control->id)) {
              ADD_FAILURE() << "step 6: " << name << " (resources/equations.rc) shows no control " << control->id
                            << " for formula " << s;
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

  // Its table of values, when its row gives one; a curve's rows are the
  // points of its formulas at the values of its letter.
  // (A table of the points traced from a start waits for a start.)
  if (row.table != kind::TableForm::None &&
      (row.table != kind::TableForm::StartPoints || !w->Example(i).defList.empty())) {
    w->OpenTable(i);
    TTableWin* table = w->TableWindow();
    ASSERT_NE(table, nullptr) << "no table of values";
    EXPECT_FALSE(table->HasNoTable()) << "an empty table of values";
    if (formulas) {
      FormulaCurve curve(*w, w->Example(i));
      std::istringstream lines(table->TableText());
      std::string line;
      int checked = 0;
      while (std::getline(lines, line) && checked < 12) {
        const std::vector<long double> v = NumbersOf(line);
        LdPoint2 p{};
        if (v.size() < 2 || !curve.At(v.front(), p)) continue;
        EXPECT_TRUE(Near(v[v.size() - 2], p.x, 1e-3L) && Near(v.back(), p.y, 1e-3L))
            << "its table's row \"" << line << "\" is not its formulas' point (" << static_cast<double>(p.x) << ", "
            << static_cast<double>(p.y) << ") at " << row.parameter << " = " << static_cast<double>(v.front());
        ++checked;
      }
      EXPECT_GT(checked, 0) << "no row of its table of values:\n" << table->TableText();
    }
  }

  // The tools whose questions its row answers offer it.
  for (std::uint32_t bit = 1; bit != 0; bit <<= 1)
    if ((row.tools & bit) != 0) {
      EXPECT_TRUE(w->HasItemAnswering(bit, row.domain)) << "the tools of bit " << bit << " do not take it";
    }
  // (In space two records compose as f X g, the same for every kind.)
  if (kind::Answers(row, kind::tool::Composed | kind::tool::MappedCurve) && row.domain != kind::Domain::Space) {
    EXPECT_TRUE(TCombineDlg::Composes(row.code))
        << "its row says f of g composes it: step 5, its row in tools/TCombineDlg.cpp";
  }
  // A curve of one parameter has an arc length, its formulas' own.
  if ((row.tools & kind::tool::Curve) != 0 && !w->Example(i).IsLagrange()) {
    const ExmpRec& r = w->Example(i);
    IntegrationSettings& s = w->Tools().Integration();
    s.riemannInterval = {r.domainLow.x, r.domainHigh.x};
    s.riemannCount = 1000;
    EXPECT_EQ(integrate::OutcomeCode(integrate::ArcLength(*w, i)), 0) << "no arc length";
    const long double length = s.sums[RuleSimpson];
    EXPECT_TRUE(std::isfinite(length)) << "no arc length";
    if (formulas) {
      FormulaCurve curve(*w, r);
      const long double polygon = curve.Length(20000);
      EXPECT_TRUE(Near(length, polygon, 1e-3L))
          << "its arc length " << static_cast<double>(length) << " is not its formulas' "
          << static_cast<double>(polygon) << " over " << row.parameter;
    }
  }

  // A curve given by its formulas is carried by reflections and
  // translations: its mirror in a line that is no axis of the default
  // curves lies where its formulas' points go, as does its translated copy.
  if (formulas) {
    auto* plane = dynamic_cast<TPlotAWin*>(w);
    ASSERT_NE(plane, nullptr) << "a curve given by its formulas made outside a plane window";
    FormulaCurve curve(*w, w->Example(i));
    const std::vector<LdPoint2> points = curve.Samples(48);
    const std::int16_t before = w->Inventory().LastUsed();
    Transform(*plane, i, TPlotAWin::kCodeReflectLine, "1", "-2", "1");
    ASSERT_EQ(w->Inventory().LastUsed(), before + 1) << "no mirror image";
    const std::int16_t mirror = w->Inventory().LastUsed();
    std::vector<LdPoint2> mirrored;
    for (const LdPoint2& p : points) mirrored.push_back(Reflected(p, 1, -2, 1));
    EXPECT_TRUE(DrawnAt(*w, Alone(*w, mirror), Alone(*w, -1), mirrored))
        << "its mirror image in x - 2y = 1 is not where its formulas' points go";
    if (TPlotAWin::CanTranslate(row.code)) {
      Transform(*plane, i, TPlotAWin::kCodeTranslate, "1", "0.5", "0");
      ASSERT_EQ(w->Inventory().LastUsed(), mirror + 1) << "no translated copy";
      std::vector<LdPoint2> moved;
      for (const LdPoint2& p : points) moved.push_back({p.x + 1, p.y + 0.5L});
      EXPECT_TRUE(DrawnAt(*w, Alone(*w, static_cast<std::int16_t>(mirror + 1)), Alone(*w, -1), moved))
          << "its copy translated by (1, 0.5) is not where its formulas' points go";
    }
    for (const platform::LoggedMessage& m : platform::MessageLog::Take())
      ADD_FAILURE() << "the transformations said: " << m.text << StepOfMessage(m.text);
    for (std::int16_t j = 0; j <= w->Inventory().LastUsed(); ++j) w->Example(j).visible = 1;
  }
}

// A record of the kind added before any data is given to it (a polynomial
// with no points moved, a system with no bodies) is written in a document
// the reader takes.
TEST_P(KindConformance, AddedWithoutDataSavesADocumentThatOpens) {
  const kind::KindRow& row = *GetParam();
  const Maker* maker = MakerOf(row);
  if (maker == nullptr) GTEST_SKIP() << "no window command makes it";
  TPlot11Win* w = Open(*maker);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->AddItem(row.code, 0, 1));
  const std::int16_t i = w->Inventory().LastUsed();
  w->Document().SetFileName(Path("vacio.kv"));
  ASSERT_TRUE(w->WriteDocument());
  TPlot11Win* other = Open(*maker);
  ASSERT_NE(other, nullptr);
  other->Document().SetFileName(Path("vacio.kv"));
  const bool stored = kind::KindRowOf(w->Example(i).kind).stored;
  ASSERT_EQ(other->ReadDocument(), 0) << "the reader refuses the document written"
                                      << (stored ? "" : ": step 2, its row is not stored");
  ASSERT_TRUE(other->IsValidIndex(i));
  EXPECT_EQ(KindOf(other->Example(i)), row.code);
}

std::vector<const kind::KindRow*> Rows() {
  const auto all = kind::AllKindRows();
  return {all.begin(), all.end()};
}

INSTANTIATE_TEST_SUITE_P(EveryKind, KindConformance, testing::ValuesIn(Rows()),
                         [](const testing::TestParamInfo<const kind::KindRow*>& info) { return NameOf(*info.param); });

// Every command of the new-curve and new-surface tables makes a kind the
// kind table has: a kind left out of the table is never checked above.
TEST(KindConformanceCommands, EveryNewExampleCommandMakesAKindOfTheTable) {
  for (const NewCurveKind& k : NewCurveKinds())
    EXPECT_EQ(kind::KindRowOf(k.kind).code, k.kind)
        << "command " << k.command << " makes kind " << k.kind
        << ", which has no data row: step 2, its row in its family's file in math/kinds/";
  for (const NewSurfaceKind& k : NewSurfaceKinds())
    EXPECT_EQ(kind::KindRowOf(k.kind).code, k.kind)
        << "command " << k.command << " makes kind " << k.kind << ", which has no data row in math/kinds/";
}

}  // namespace
