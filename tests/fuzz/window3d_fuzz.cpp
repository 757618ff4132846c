// libFuzzer target for the 3D windows, whole: real windows (offscreen, with
// messages and unanswerable dialogs going to the log). The first byte picks
// what the rest is, by its value modulo 4:
//   0 a .kv3 document, opened in a 3D window, painted and saved, three
//     times over, each window opening the last one's save: the last two
//     saves must be equal but for the window's placement;
//   1 kv3.ini, 2 lev.ini, 3 rds.ini: the settings file of the 3D window, of
//     its level-curve window or of its stereogram window, read as that
//     window is set up, painted, and written back when it closes; read and
//     written once more, the two files must be equal but for the placement.
// Every input must be refused or taken without a crash, a sanitizer report
// or a hang. What one input costs stays bounded by the windows' stop, as if
// a user pressed 'S'; the first byte's next bit picks when:
//   clear: always, so every grid stops at its first look (however cheap its
//     points) and the reading, painting and saving must take unfinished
//     grids;
//   set: after a fixed allowance of the grids' checks in each window, so the
//     grids of a small document are evaluated, extended, clamped, painted,
//     picked, combined and levelled whole, and a large one's stop comes at
//     the same place in every window.
// Either way a single costly point stops at its evaluator's first poll.
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "math/Random.h"
#include "math/TInterpreter.h"
#include "platform/MessageBox.h"
#include "plot/ExmpKind.h"
#include "plot3d/TLevelWin.h"
#include "plot3d/TPlot3Win.h"
#include "plot3d/TRDSWin.h"
#include "shell/SettingsFile.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

enum Target : int { Document, Kv3Ini, LevIni, RdsIni, TargetCount };

// The grids' stop checks a window passes before its stop comes, when the
// input asks for an allowance: a grid polls before each piece of up to 64
// points of a row, so a few dozen small surfaces finish and no window
// evaluates more than some sixteen thousand points.
constexpr long kGridCheckAllowance = 256;
long g_allowance = 0;  // 0: every check stops

// The placement in the header: x, y, width, height, zoomed.
constexpr std::size_t kPlacementOffset = 8;
constexpr std::size_t kPlacementSize = 20;
constexpr int kClientWidth = 240;
constexpr int kClientHeight = 180;

void Require(bool ok) {
  if (!ok) __builtin_trap();
}

QTemporaryDir* g_dir = nullptr;

std::string PathOf(const std::string& name) { return (g_dir->path() + "/" + QString::fromStdString(name)).toStdString(); }

Bytes Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void Spill(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

Bytes WithoutPlacement(Bytes b) {
  for (std::size_t k = kPlacementOffset; k < kPlacementOffset + kPlacementSize && k < b.size(); ++k) b[k] = 0;
  return b;
}

// A 3D window as the launcher makes one, whose stop comes after the input's
// allowance of checks (at once without one), and at once within a point
// that has run past its evaluator's first poll.
class Window3 : public TPlot3Win {
 public:
  explicit Window3(bool settings) : TPlot3Win(nullptr, "sinnombre1.kv3") {
    SetDeleteOnClose(false);
    Settings().SetReadsAtSetup(settings);
    Settings().SetWritesAtClose(settings);
    Create();
    Show();
    SetClientSize(kClientWidth, kClientHeight);
  }
  ~Window3() override {
    if (!IsDestroyed()) DestroyWindow();
  }
  bool StopRequested() override {
    if (Interp().EvalWork() >= TInterpreter::PollStart) return true;
    return checks_++ >= g_allowance;
  }
  void PaintNow() {
    Layers().SetBaseValid(false);
    Invalidate();
    UpdateWindow();
  }

 private:
  long checks_ = 0;
};

// Opens `path`, paints and saves to `saved`; false when the document was
// refused.
bool OpenPaintSave(const std::string& path, const std::string& saved) {
  // Each window draws the same random numbers (placements, seed searches).
  SeedRandom(1);
  Window3 w(false);
  w.Document().SetFileName(path);
  if (w.OpenDocument() != 0) return false;
  w.PaintNow();
  w.Document().SetFileName(saved);
  Require(w.WriteDocument());
  return true;
}

void FuzzDocument(const std::uint8_t* data, std::size_t size) {
  const std::string in = PathOf("in.kv3");
  Spill(in, data, size);
  // The first opening computes again what the input holds as computed (a
  // derived record's box after its parents' grids): from its save on, a
  // document read and saved must come back the same.
  if (!OpenPaintSave(in, PathOf("first.kv3"))) return;
  Require(OpenPaintSave(PathOf("first.kv3"), PathOf("second.kv3")));
  Require(OpenPaintSave(PathOf("second.kv3"), PathOf("third.kv3")));
  Require(WithoutPlacement(Slurp(PathOf("second.kv3"))) == WithoutPlacement(Slurp(PathOf("third.kv3"))));
}

// A window of the kind whose settings file is fuzzed, set up from it,
// painted, and closed (which writes the file back).
void RunSettingsWindow(Target target) {
  Window3 w(true);
  if (target == Kv3Ini) {
    w.PaintNow();
    return;
  }
  w.AddItem(kind::Surface, -1, 1, "", "", "x*x-y*y", "", "");
  w.CompileExample(0);
  w.Example(0).domainLow.y = -1;
  w.Example(0).domainHigh.y = 1;
  w.RecomputeItem(0);
  if (target == LevIni) {
    w.OpenLevelWindow(0, DefRec::SelectZ, 0.5L, {false, false, true, true});
    if (TLevelWin* level = w.LevelWin()) level->UpdateWindow();
  } else {
    w.StereogramRecords().Add(0);
    w.OpenStereogram();
    if (TRDSWin* stereogram = w.StereogramWin()) stereogram->UpdateWindow();
  }
}

void FuzzSettings(Target target, const std::uint8_t* data, std::size_t size) {
  const char* name = target == Kv3Ini ? "kv3.ini" : target == LevIni ? TLevelWin::kLevelSettings : TRDSWin::kRdsSettings;
  const std::string path = SettingsFilePath(name);
  Spill(path, data, size);
  RunSettingsWindow(target);
  const Bytes first = Slurp(path);
  RunSettingsWindow(target);
  Require(WithoutPlacement(first) == WithoutPlacement(Slurp(path)));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Never destroyed: Qt's own globals may go first at exit.
  new QApplication(*argc, *argv);
  g_dir = new QTemporaryDir();
  std::atexit([] { delete g_dir; });
  qputenv("XDG_CONFIG_HOME", g_dir->path().toUtf8());
  QDir().mkpath(QString::fromStdString(SettingsFilePath("kv3.ini")).section('/', 0, -2));
  platform::SetTestMode(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  for (const char* name : {"kv3.ini", "lev.ini", "rds.ini"}) std::remove(SettingsFilePath(name).c_str());
  SeedRandom(1);
  platform::MessageLog::Clear();
  const auto target = static_cast<Target>(data[0] % TargetCount);
  g_allowance = (data[0] / TargetCount) % 2 != 0 ? kGridCheckAllowance : 0;
  if (target == Document)
    FuzzDocument(data + 1, size - 1);
  else
    FuzzSettings(target, data + 1, size - 1);
  platform::MessageLog::Clear();
  return 0;
}
