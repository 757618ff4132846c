// Plot documents on disk: exact round trips, the conversions of older
// versions, the reader's limits, and files that must be refused without
// touching the open document.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "../support/file_bytes.h"
#include "../support/file_size_limit.h"
#include "math/KindCodes.h"
#include "math/KindTable.h"
#include "math/RecordHelpers.h"
#include "platform/DialogScript.h"
#include "platform/EmfRecorder.h"
#include "plot/PlotOptionCommands.h"
#include "plot/RecordFields.h"
#include "plot/TFnListDlg.h"
#include "shell/FileHeader.h"
#include "shell/PasswordDigest.h"
#include "shell/TDataWin.h"
#include "shell/TTableWin.h"
#include "tools/DocumentPieces.h"
#include "tools/PlotDocument.h"
#include "tools_test_window.h"

namespace {

using kvtest::Bytes;
using kvtest::DocWin;
using kvtest::Slurp;
using kvtest::Spill;

// A file's bytes but the window's place on the screen (header fields x, y,
// width, height, zoomed), which is where the window stood, not the document.
Bytes WithoutPlacement(Bytes b) {
  std::fill(b.begin() + 8, b.begin() + 28, 0);
  return b;
}

// Equal files, or where they first differ.
testing::AssertionResult SameBytes(const Bytes& a, const Bytes& b) {
  const auto [pa, pb] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  if (pa == a.end() && pb == b.end()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size() << ", first difference at byte "
                                     << (pa - a.begin());
}

class DocumentFile : public testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir_.filePath(QString::fromStdString(name)).toStdString(); }

  // Saves the window's document at `name`; the file's bytes.
  Bytes Save(DocWin& win, const std::string& name) {
    win.Document().SetFileName(Path(name));
    EXPECT_TRUE(win.WriteDocument());
    return Slurp(win.Document().FileName());
  }
  // Opens `name` in the window: the reader's code.
  std::uint16_t Open(DocWin& win, const std::string& name) {
    win.Document().SetFileName(Path(name));
    return win.ReadDocument();
  }

  // A window holding one of everything a document keeps.
  static void Fill(DocWin& win) {
    win.Add(201, {"", "x^2-A"});
    win.Add(202, {"cos(t)", "sin(t)"}, 0, 6);
    const int field = win.Add(210, {"y", "-x"});
    win.NewStartRecord(static_cast<std::int16_t>(field), {1, 0, 0}, 0, 0, 1, 0, 1, 10);
    const int point = win.Add(209, {"1", "2"});
    ExmpPointRec p;
    p.kind = 10;
    p.label = "corte-x";
    win.Example(point).pointList.push_back(p);
    const int list = win.Add(215, {"", "", "", "1,2,3"});
    ExmpRec& drawList = win.Example(list);  // as its equation dialog leaves it
    drawList.listCount = static_cast<std::uint16_t>(ScanNumberList(drawList.text[TextFourth], drawList.values));
    win.Inventory().Name(1) = "circulo";
    win.Inventory().Mark(2) = 1;
    win.Example(0).pen.a = 3;
    win.Interp().userFunctions.push_back({"X^2+1", "F", 1});
    TextRec note;
    note.text = "nota";
    note.x1 = 1.5L;
    note.y2 = -2;
    win.Notes().push_back(note);
    TextRec caption = note;
    caption.text = "y = x^2";
    caption.anchor = 0;
    win.Captions().push_back(caption);
    TextRec live = note;
    live.text = "X";
    live.memoIndex = TPlotWin::kEvalStoreBase;
    TextDlgRec entries;
    entries.strings = {"A", "2*A", "0", "valor"};
    win.EvalTexts().Put(0, entries);
    win.EvaluatedTexts().push_back(live);
    platform::EmfRecorder recorder;
    PictureRec picture;
    picture.emf = recorder.Finish(platform::Rect{0, 0, 40, 30}, platform::DeviceCaps{}, u"");
    picture.x2 = 1;
    picture.y2 = 1;
    win.Pictures().push_back(picture);
    // A shading under example 0 and one freehand path of two points.
    ShadeRec shade;
    shade.second = ShadeRec::Below;
    shade.style = 4;
    shade.limited = 1;
    shade.left = -1;
    shade.right = 1;
    shade.colour = 5;
    win.Regions().Shades().push_back(shade);
    win.FreehandPaths() = {FreehandPtRec::Pen(0x00ff8040u, 3, 2), FreehandPtRec::Point({0.5L, 0.25L}, false),
                           FreehandPtRec::Point({-1.5L, 2.0L}, true)};
    win.Interp().SetVariable(1, 2.5L);  // A
    win.Interp().upperBounds[1] = {10, 0};
    win.Axes().SetName(0, "tiempo");
    win.AdoptLock(kLockInventory, LockBlock{MakePasswordDigest(QStringLiteral("clave")), "Ana", "", "", ""});
  }

  QTemporaryDir dir_;
};

// ---------------------------------------------------------------- round trips

TEST_F(DocumentFile, ADocumentOfEveryPieceReopensEqualAndSavesAgainByteForByte) {
  DocWin first;
  ASSERT_TRUE(first.Create());
  Fill(first);
  const Bytes saved = Save(first, "todo.kv2");

  DocWin second;
  ASSERT_TRUE(second.Create());
  ASSERT_EQ(Open(second, "todo.kv2"), 0);
  ASSERT_EQ(second.ExampleCount(), first.ExampleCount());
  for (int i = 0; i < first.ExampleCount(); ++i) {
    EXPECT_EQ(second.Example(i).kind, first.Example(i).kind);
    EXPECT_EQ(second.Example(i).text, first.Example(i).text);
    EXPECT_EQ(second.Inventory().Name(i), first.Inventory().Name(i));
    EXPECT_EQ(second.Inventory().Mark(i), first.Inventory().Mark(i));
  }
  EXPECT_EQ(second.Example(0).pen.a, 3);
  EXPECT_EQ(second.Example(2).defList.size(), 1u);
  EXPECT_EQ(second.Example(3).pointList.size(), 1u);
  EXPECT_EQ(second.Example(4).listCount, 3);
  EXPECT_EQ(second.Inventory().LastSlot(), first.ExampleCount() - 1 + 10);
  EXPECT_EQ(second.Interp().userFunctions.size(), 1u);
  EXPECT_EQ(second.Notes(), first.Notes());
  EXPECT_EQ(second.Captions().size(), 1u);
  EXPECT_EQ(second.EvaluatedTexts().size(), 1u);
  EXPECT_EQ(second.EvalTexts().Entry(0).strings[1], "2*A");
  EXPECT_EQ(second.Pictures(), first.Pictures());
  ASSERT_EQ(second.Regions().Shades().size(), 1u);
  EXPECT_EQ(second.Regions().Shades()[0].second, ShadeRec::Below);
  EXPECT_EQ(second.Regions().Shades()[0].right, 1);
  EXPECT_EQ(second.Regions().Shades()[0].colour, 5);
  EXPECT_EQ(second.FreehandPaths(), first.FreehandPaths());
  EXPECT_EQ(second.Interp().vars[1].re, 2.5L);
  EXPECT_EQ(second.Interp().upperBounds[1].re, 10);
  EXPECT_EQ(second.Axes().Name(0), "tiempo");
  EXPECT_EQ(second.Lock().LockFlags(), kLockInventory);
  EXPECT_FALSE(second.Lock().Unlocked());
  EXPECT_FALSE(second.Document().Modified());

  EXPECT_TRUE(SameBytes(WithoutPlacement(Save(second, "otra.kv2")), WithoutPlacement(saved)));
}

TEST_F(DocumentFile, TheToolSettingsOfTheWindowComeBackWithTheDocument) {
  DocWin first;
  ASSERT_TRUE(first.Create());
  IntegrationSettings& set = first.Tools().Integration();
  set.riemannInterval = {-2, 3};
  set.riemannCount = 250;
  set.lineInterval = {1, 4};
  set.lineCount = 600;
  set.fluxIntervalT = {-1, 1};
  set.fluxCountT = 40;
  set.fluxIntervalU = {0.5L, 2};
  set.fluxCountU = 30;
  set.riemannOptions = 64 + 5;
  first.Darts().SetCount(2500);
  first.SetIvpSteps(75);
  ASSERT_TRUE(first.Options().SetPlanarity(250));
  ASSERT_TRUE(first.Command(kCmDrawXor));
  Save(first, "herramientas.kv2");

  DocWin second;
  ASSERT_TRUE(second.Create());
  ASSERT_EQ(Open(second, "herramientas.kv2"), 0);
  const IntegrationSettings& got = second.Tools().Integration();
  const auto same = [](LdPoint2 a, LdPoint2 b) { return a.x == b.x && a.y == b.y; };
  EXPECT_TRUE(same(got.riemannInterval, set.riemannInterval));
  EXPECT_EQ(got.riemannCount, 250);
  EXPECT_TRUE(same(got.lineInterval, set.lineInterval));
  EXPECT_EQ(got.lineCount, 600);
  EXPECT_TRUE(same(got.fluxIntervalT, set.fluxIntervalT));
  EXPECT_EQ(got.fluxCountT, 40);
  EXPECT_TRUE(same(got.fluxIntervalU, set.fluxIntervalU));
  EXPECT_EQ(got.fluxCountU, 30);
  EXPECT_EQ(got.riemannOptions, 69);
  EXPECT_EQ(second.Darts().Count(), 2500);
  EXPECT_EQ(second.IvpSteps(), 75);
  EXPECT_EQ(second.Options().DrawingMode(), kCmDrawXor);
  // The hidden-segment test reads the tolerance, which must follow the
  // planarity the document brings.
  EXPECT_EQ(second.Options().Planarity(), 250);
  EXPECT_EQ(second.Options().PlanarityTolerance(), 250 * PlotOptions::kPlanarityUnit);
}

TEST_F(DocumentFile, WhetherTheInventoryShowsIsTheOpenedDocumentsOwn) {
  DocWin hidden;
  ASSERT_TRUE(hidden.Create());
  hidden.Add(201, {"", "x"});
  Save(hidden, "oculto.kv2");

  DocWin win;
  ASSERT_TRUE(win.Create());
  win.Add(201, {"", "x^2"});
  win.ShowInventory();
  ASSERT_TRUE(DocWin::IsShown(win.InventoryDialog()));
  ASSERT_EQ(Open(win, "oculto.kv2"), 0);
  EXPECT_FALSE(DocWin::IsShown(win.InventoryDialog()));
  const Bytes again = Save(win, "otra.kv2");
  const Bytes first = Slurp(Path("oculto.kv2"));
  EXPECT_TRUE(SameBytes(WithoutPlacement(again), WithoutPlacement(first)));

  // And a document saved with its inventory shown shows it again.
  win.ShowInventory();
  Save(win, "visible.kv2");
  DocWin other;
  ASSERT_TRUE(other.Create());
  ASSERT_EQ(Open(other, "visible.kv2"), 0);
  EXPECT_TRUE(DocWin::IsShown(other.InventoryDialog()));
}

// The inventory dialog names the document it lists, whatever name it takes.
TEST_F(DocumentFile, TheInventoryDialogFollowsTheDocumentsName) {
  DocWin win;
  ASSERT_TRUE(win.Create());
  win.Add(201, {"", "x"});
  Save(win, "uno.kv2");
  win.Document().SetNamed(true);
  win.ShowInventory();
  ASSERT_NE(win.InventoryDialog(), nullptr);
  EXPECT_EQ(win.InventoryDialog()->Caption(), "inventario [uno.kv2]");

  platform::DialogScript script([](const std::string& m) { ADD_FAILURE() << m; });
  script.ExpectSaveFile(Path("dos.kv2"));
  win.Command(kCmSaveAs);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(win.InventoryDialog()->Caption(), "inventario [dos.kv2]");

  win.Command(kCmNew);
  win.Add(201, {"", "x"});
  win.ShowInventory();
  EXPECT_EQ(win.InventoryDialog()->Caption(), "inventario [" + win.FileNamePart() + "]");
  EXPECT_NE(win.FileNamePart(), "dos.kv2");
}

TEST_F(DocumentFile, AnEmptyDocumentStoresLastIndexMinusOneAndReadsWithTenFreeRecords) {
  DocWin win;
  ASSERT_TRUE(win.Create());
  const Bytes saved = Save(win, "vacio.kv2");
  ByteReader in(saved);
  in.Skip(kLeadingAreaSize + 2 * plotdoc::WordLastIndex);
  EXPECT_EQ(in.I16(), -1);
  DocWin other;
  ASSERT_TRUE(other.Create());
  other.Add(201);
  ASSERT_EQ(Open(other, "vacio.kv2"), 0);
  EXPECT_EQ(other.ExampleCount(), 0);
  EXPECT_EQ(other.Inventory().LastSlot(), 9);
}

// A record of any kind a document holds, as the window adds it before any
// data is given (a polynomial with no points set, a system with no bodies),
// is written in a document the reader takes back.
TEST_F(DocumentFile, ARecordOfEveryKindAddedWithoutDataSavesADocumentThatOpens) {
  for (const kind::KindRow* row : kind::AllKindRows()) {
    if (!row->stored && row->code != kind::Lagrange) continue;  // the polynomial is stored as a graph
    SCOPED_TRACE(row->code);
    DocWin win(row->domain == kind::Domain::Space ? 3 : 2);
    ASSERT_TRUE(win.Create());
    const int i = win.Add(row->code);
    Save(win, "vacio.kv2");
    DocWin other(row->domain == kind::Domain::Space ? 3 : 2);
    ASSERT_TRUE(other.Create());
    EXPECT_EQ(Open(other, "vacio.kv2"), 0) << "the reader refuses the document written";
    if (other.ExampleCount() != 1) continue;
    EXPECT_EQ(other.Example(0).kind, win.Example(i).kind);
  }
}

TEST_F(DocumentFile, AFullInventorySavesAndOpensAgain) {
  DocWin full;
  ASSERT_TRUE(full.Create());
  const int last = TPlotWin::kMaxInventorySize - 1;
  ASSERT_TRUE(full.ResizeInventory(static_cast<std::int16_t>(last), false));
  for (int i = 0; i <= last; ++i) {
    ExmpRec& r = full.Example(i);
    r.Init(209, 0, 50);
    r.SetText(TextX, "1");
    r.SetText(TextY, std::to_string(i));
  }
  full.Inventory().SetLastUsed(static_cast<std::int16_t>(last));
  Save(full, "lleno.kv2");

  DocWin win;
  ASSERT_TRUE(win.Create());
  ASSERT_EQ(Open(win, "lleno.kv2"), 0);
  EXPECT_EQ(win.ExampleCount(), last + 1);
  EXPECT_EQ(win.Inventory().LastSlot(), last) << "no room beyond the inventory's own limit";
  EXPECT_EQ(win.Example(last).text[TextY], std::to_string(last));
}

TEST_F(DocumentFile, MarksAndRevolutionGridsSurviveRepeatedSaves) {
  DocWin win(3);
  ASSERT_TRUE(win.Create());
  const int marked = win.Add(201);
  win.Example(marked).pen.a = 3;
  win.Inventory().Mark(0) = 1;
  const int solid = win.Add(307, {"t", "t^2"});
  win.Example(solid).aux[1] = 2;                  // an axis below 11
  win.Example(solid).divisions[0] = 2 * (7 - 1);  // seven as the dialog shows it
  const Bytes once = Save(win, "a.kv3");
  // The stored copy: colour 1003, grid 7; the records keep their values.
  ByteReader in(once);
  in.Skip(kLeadingAreaSize + 160 + 50 + 800 + 461);
  EXPECT_EQ(in.U16(), 1003);
  EXPECT_EQ(win.Example(marked).pen.a, 3);
  EXPECT_EQ(win.Example(solid).divisions[0], 12);
  EXPECT_TRUE(SameBytes(Save(win, "b.kv3"), once));
  DocWin back(3);
  ASSERT_TRUE(back.Create());
  ASSERT_EQ(Open(back, "a.kv3"), 0);
  EXPECT_EQ(back.Example(0).pen.a, 3);
  EXPECT_EQ(back.Inventory().Mark(0), 1);
  EXPECT_EQ(back.Example(1).divisions[0], 12);
  EXPECT_TRUE(SameBytes(WithoutPlacement(Save(back, "c.kv3")), WithoutPlacement(once)));
}

TEST_F(DocumentFile, ComplexModeStoresWholeParameterTables) {
  DocWin real;
  ASSERT_TRUE(real.Create());
  const std::size_t realSize = Save(real, "r.kv2").size();
  real.Interp().complexMode = true;
  const std::size_t complexSize = Save(real, "c.kv2").size();
  EXPECT_EQ(complexSize - realSize, 1620u - 810u);
  DocWin back;
  ASSERT_TRUE(back.Create());
  ASSERT_EQ(Open(back, "c.kv2"), 0);
  EXPECT_TRUE(back.Interp().complexMode);
}

TEST_F(DocumentFile, ALockWithoutPasswordOpensUnlocked) {
  DocWin win;
  ASSERT_TRUE(win.Create());
  win.Lock().SetLockFlags(kLockInventory);  // as a file whose password was emptied
  const Bytes saved = Save(win, "l.kv2");
  DocWin back;
  ASSERT_TRUE(back.Create());
  ASSERT_EQ(Open(back, "l.kv2"), 0);
  EXPECT_EQ(back.Lock().LockFlags(), 0);
  EXPECT_TRUE(back.Lock().Unlocked());
}

// ---------------------------------------------------------------- older versions

constexpr std::size_t kBody = kLeadingAreaSize;
constexpr std::size_t kFlags = kBody + 2 * plotdoc::kSettingsWords;
constexpr std::size_t kNumbers = kFlags + plotdoc::kFlagBytes;
constexpr std::size_t kFirstRecord = kNumbers + 10 * plotdoc::kNumberSlots;

void PutWord(Bytes& b, int word, std::int16_t v) {
  b.at(kBody + 2 * static_cast<std::size_t>(word)) = static_cast<std::uint8_t>(v);
  b.at(kBody + 2 * static_cast<std::size_t>(word) + 1) = static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) >> 8);
}
// The first example becomes a derived copy (71) of example `parent`.
void DeriveFirstFrom(Bytes& b, std::int16_t parent) {
  b.at(kFirstRecord + 2) = 71;
  b.at(kFirstRecord + 4) = static_cast<std::uint8_t>(parent);
  b.at(kFirstRecord + 5) = static_cast<std::uint8_t>(static_cast<std::uint16_t>(parent) >> 8);
}
void PutNumber(Bytes& b, int slot, long double v) {
  const auto bytes = LdToBytes(v);
  std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(kNumbers + 10 * slot));
}
void PutVersion(Bytes& b, std::int32_t version) {
  for (int k = 0; k < 4; ++k) b.at(4 + static_cast<std::size_t>(k)) = static_cast<std::uint8_t>(version >> (8 * k));
}
// A file of an older version from one of ours: the version in the header and,
// before version 24, no freehand piece (the last four bytes of a document
// without notebook text, bitmap or paths).
Bytes AsVersion(Bytes b, std::int32_t version) {
  PutVersion(b, version);
  if (version <= 23) b.resize(b.size() - 4);
  return b;
}

TEST_F(DocumentFile, OlderVersionsAreConvertedBlockByBlock) {
  struct Case {
    std::int32_t version;
    std::function<void(DocWin&)> before;  // the window's state before opening
    std::function<void(Bytes&)> patch;
    std::function<void(DocWin&)> check;
  };
  const Case cases[] = {
      {12, [](DocWin& w) { w.SetLevelSetting2(4); },
       [](Bytes& b) {
         PutWord(b, 3, 5);
         PutWord(b, 23, 7);
       },
       [](DocWin& w) {
         EXPECT_EQ(w.LevelSetting1(), 1);
         EXPECT_EQ(w.LevelSetting2(), 4);
       }},
      {13, [](DocWin& w) { w.SetLevelSetting2(4); },
       [](Bytes& b) {
         PutWord(b, 3, 5);
         PutWord(b, 23, 7);
       },
       [](DocWin& w) {
         EXPECT_EQ(w.LevelSetting1(), 5);
         EXPECT_EQ(w.LevelSetting2(), 7);
       }},
      {15, nullptr, [](Bytes& b) { b.at(kFlags + 6) = 1; }, [](DocWin& w) { EXPECT_EQ(w.CarriedFlags()[6], 0); }},
      {16, nullptr, [](Bytes& b) { b.at(kFlags + 6) = 1; }, [](DocWin& w) { EXPECT_EQ(w.CarriedFlags()[6], 1); }},
      {17, [](DocWin& w) { w.SetCarriedSettings(48, 3); }, [](Bytes& b) { PutWord(b, 48, 9); },
       [](DocWin& w) { EXPECT_EQ(w.CarriedSettings()[48], 3); }},
      {18,
       [](DocWin& w) {
         w.SetMappingValues({7, 8, 9});
       },
       [](Bytes& b) {
         for (int k = 0; k < 3; ++k) PutNumber(b, 59 + k, k + 1);
       },
       [](DocWin& w) {
         EXPECT_EQ(w.MappingValues(), (std::array<long double, 3>{7, 8, 9}));
       }},
      {19, nullptr,
       [](Bytes& b) {
         for (int k = 0; k < 3; ++k) PutNumber(b, 59 + k, k + 1);
       },
       [](DocWin& w) {
         EXPECT_EQ(w.MappingValues(), (std::array<long double, 3>{1, 2, 3}));
       }},
      {21, nullptr, [](Bytes& b) { PutWord(b, 50, 2); }, [](DocWin& w) { EXPECT_EQ(w.CarriedSettings()[50], 0); }},
      {22, nullptr, [](Bytes& b) { PutWord(b, 50, 2); }, [](DocWin& w) { EXPECT_EQ(w.CarriedSettings()[50], 2); }},
      {23, nullptr, nullptr, [](DocWin& w) { EXPECT_TRUE(w.FreehandPaths().empty()); }},
      {24, nullptr,
       [](Bytes& b) {
         PutWord(b, 53, 1);
         PutWord(b, 56, 5);
       },
       [](DocWin& w) {
         EXPECT_EQ(w.TimeWindow(0), nullptr);
         EXPECT_EQ(w.CarriedSettings()[53], 0);
         EXPECT_EQ(w.CarriedSettings()[56], 0);
       }},
      {25, nullptr,
       [](Bytes& b) {
         PutWord(b, 53, 1);
         PutWord(b, 56, 5);
       },
       [](DocWin& w) {
         EXPECT_NE(w.TimeWindow(0), nullptr);
         EXPECT_EQ(w.CarriedSettings()[56], 5);
       }},
  };
  DocWin source;
  ASSERT_TRUE(source.Create());
  const Bytes saved = Save(source, "v25.kv2");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << c.version);
    Bytes file = AsVersion(saved, c.version);
    if (c.patch) c.patch(file);
    Spill(Path("old.kv2"), file);
    DocWin win;
    ASSERT_TRUE(win.Create());
    if (c.before) c.before(win);
    ASSERT_EQ(Open(win, "old.kv2"), 0);
    c.check(win);
  }
}

TEST_F(DocumentFile, OldFilesClearTheImplicitFlagAndReduceShadingStyles) {
  DocWin source;
  ASSERT_TRUE(source.Create());
  const int curve = source.Add(204, {"", "", "", "", "x^2+y^2=1"});
  source.Example(curve).flags[1] = 1;
  ShadeRec shade;
  shade.style = 4 + 9 * 2;
  source.Regions().Shades().push_back(shade);
  const Bytes saved = Save(source, "v25.kv2");
  for (std::int32_t version : {8, 10, 11}) {
    SCOPED_TRACE(testing::Message() << "version " << version);
    Spill(Path("old.kv2"), AsVersion(saved, version));
    DocWin win;
    ASSERT_TRUE(win.Create());
    ASSERT_EQ(Open(win, "old.kv2"), 0);
    EXPECT_EQ(win.Example(0).flags[1], version < 11 ? 0 : 1);
    EXPECT_EQ(win.Example(0).flags[9], 1);  // implicit curves seed again
    ASSERT_EQ(win.Regions().Shades().size(), 1u);
    EXPECT_EQ(win.Regions().Shades()[0].style, version < 9 ? 4 : 22);
  }
}

TEST_F(DocumentFile, TheMouseModeWordIsAdoptedOnlyWhenItNamesAMode) {
  DocWin source;
  ASSERT_TRUE(source.Create());
  source.StoreMode(MouseMode::Freehand);
  Bytes file = Save(source, "mode.kv2");
  {
    DocWin win;
    ASSERT_TRUE(win.Create());
    ASSERT_EQ(Open(win, "mode.kv2"), 0);
    EXPECT_EQ(win.Mode(), MouseMode::Freehand);
  }
  for (const std::int16_t stored : {std::int16_t{119}, std::int16_t{130}, std::int16_t{-1}}) {
    PutWord(file, plotdoc::WordMode, stored);
    Spill(Path("mode.kv2"), file);
    DocWin win;
    ASSERT_TRUE(win.Create());
    win.StoreMode(MouseMode::Zoom);
    ASSERT_EQ(Open(win, "mode.kv2"), 0) << stored;
    EXPECT_EQ(win.Mode(), MouseMode::Zoom) << stored;
  }
}

TEST_F(DocumentFile, TheReaderClampsSettingsToTheirRanges) {
  DocWin source;
  ASSERT_TRUE(source.Create());
  Bytes file = Save(source, "clamp.kv2");
  PutNumber(file, 7, 0.05L);
  PutWord(file, 44, 0);
  PutWord(file, 39, 0);
  PutWord(file, 40, 1);
  PutWord(file, 46, 5000);
  PutWord(file, 52, 9);
  PutNumber(file, 42, 2);
  PutNumber(file, 43, 5);
  PutNumber(file, 44, 3);
  PutNumber(file, 45, 3);
  PutNumber(file, 46, 1);
  PutNumber(file, 25, 0);
  PutNumber(file, plotdoc::NumDartCount, 0);
  PutNumber(file, plotdoc::NumIvpSteps, -3);
  Spill(Path("clamp.kv2"), file);
  DocWin win;
  ASSERT_TRUE(win.Create());
  ASSERT_EQ(Open(win, "clamp.kv2"), 0);
  EXPECT_EQ(win.Animation().Speed(), 1.0L);
  EXPECT_EQ(win.CarriedSettings()[44], 891);
  EXPECT_EQ(win.Options().DrawingMode(), 891);
  EXPECT_EQ(win.Labels().PiChar(), 112);
  EXPECT_EQ(win.Grid().PolarSectors(), 8);
  EXPECT_EQ(win.Pens().ExampleOption(), 50);
  EXPECT_EQ(win.CarriedSettings()[52], 1);
  EXPECT_EQ(win.CarriedNumbers()[42], 100);
  EXPECT_EQ(win.CarriedNumbers()[43], 10);
  EXPECT_EQ(win.Tools().Integration().lineInterval.y, 4);
  EXPECT_EQ(win.Tools().Integration().lineCount, 1000);
  EXPECT_EQ(win.Darts().Count(), TPlot0Win::kDefaultDartCount);
  EXPECT_EQ(win.IvpSteps(), TPlot11Win::kDefaultIvpSteps);
  EXPECT_EQ(win.Steps().ZoomFactor(), 1.01L);
}

// ---------------------------------------------------------------- refusals

// The open document a refused file must leave alone.
void Prepare(DocWin& win) {
  win.Add(201, {"", "sin(x)"});
  TextRec note;
  note.text = "queda";
  win.Notes().push_back(note);
  win.Document().SetModified(true);
}
void ExpectUntouched(DocWin& win) {
  ASSERT_EQ(win.ExampleCount(), 1);
  EXPECT_EQ(win.Example(0).text[TextY], "sin(x)");
  ASSERT_EQ(win.Notes().size(), 1u);
  EXPECT_EQ(win.Notes()[0].text, "queda");
  EXPECT_TRUE(win.Document().Modified());
}

TEST_F(DocumentFile, NewerVersionsAndOtherKindsAreRefusedWithTheirMessages) {
  DocWin source;
  ASSERT_TRUE(source.Create());
  Fill(source);
  Bytes newer = Save(source, "nuevo.kv2");
  PutVersion(newer, 26);
  Spill(Path("nuevo.kv2"), newer);
  DocWin space(3);
  ASSERT_TRUE(space.Create());
  Save(space, "espacio.kv3");

  struct Case {
    const char* file;
    std::uint16_t code;
    const char* message;
  };
  for (const Case& c :
       {Case{"nuevo.kv2", 8, "versiones incompatibles!"}, Case{"espacio.kv3", 11, "no se puede abrir el archivo"}}) {
    SCOPED_TRACE(c.file);
    DocWin win;
    ASSERT_TRUE(win.Create());
    Prepare(win);
    const std::uint16_t code = Open(win, c.file);
    EXPECT_EQ(code, c.code);
    ExpectUntouched(win);
    kvtest::LoggedTexts();
    win.MessageById(code);
    EXPECT_EQ(kvtest::LoggedTexts(), std::vector<std::string>{c.message});
  }
}

TEST_F(DocumentFile, HostileFieldsAreRefusedWithoutTouchingTheOpenDocument) {
  DocWin source;
  ASSERT_TRUE(source.Create());
  source.Add(201, {"", "x"});
  source.Add(201, {"", "2*x"});
  const Bytes saved = Save(source, "base.kv2");
  struct Case {
    const char* what;
    std::function<void(Bytes&)> patch;
  };
  const Case cases[] = {
      {"last index beyond the inventory", [](Bytes& b) { PutWord(b, 9, 32767); }},
      {"last index below -1", [](Bytes& b) { PutWord(b, 9, -2); }},
      {"more examples than the file holds", [](Bytes& b) { PutWord(b, 9, 5); }},
      {"name slot longer than 21 bytes", [](Bytes& b) { PutWord(b, 41, 40); }},
      {"unknown kind",
       [](Bytes& b) {
         b.at(kFirstRecord) = 0x39;
         b.at(kFirstRecord + 1) = 0x30;
       }},
      {"parent beyond the examples", [&](Bytes& b) { DeriveFirstFrom(b, 9); }},
      // Derived records are brought up to date in index order: a parent
      // must stand before its record.
      {"parent after its record", [&](Bytes& b) { DeriveFirstFrom(b, 1); }},
      {"record its own parent", [&](Bytes& b) { DeriveFirstFrom(b, 0); }},
      {"polynomial of degree 9",
       [&](Bytes& b) {
         b.at(kFirstRecord + 49 + ExmpRec::LagrangeFlag) = 1;
         b.at(kFirstRecord + 32) = 9;
       }},
      {"formula text longer than its field",
       [&](Bytes& b) {
         const std::size_t text = kFirstRecord + ExmpRec::StoredSize + 2 + 2;
         b.at(text) = 0x00;
         b.at(text + 1) = 0x10;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes file = saved;
    c.patch(file);
    Spill(Path("mal.kv2"), file);
    DocWin win;
    ASSERT_TRUE(win.Create());
    Prepare(win);
    EXPECT_EQ(Open(win, "mal.kv2"), 11);
    ExpectUntouched(win);
    EXPECT_EQ(Slurp(Path("mal.kv2")), file);
  }
}

// A document whose records throw while they are brought up (a fault of a
// kind's code, or no memory) is refused as a damaged one is, at whatever
// step it throws, and the window keeps the document it held, to the byte.
TEST_F(DocumentFile, ADocumentWhoseReadingThrowsIsRefusedAndTheWindowKeepsItsOwn) {
  // The window's pieces, throwing once at one step of the read.
  struct ThrowingPieces : DocumentPieces {
    enum Step { Read, Load, Riemann } step = Read;
    bool armed = false;
    void Throw(Step at) {
      if (!armed || at != step) return;
      armed = false;
      throw fields::WrongKind("ParametricFields", 220);
    }
    void StoreRecordPieces(std::int16_t) override {}
    void ReadRecordPieces(std::int16_t) override { Throw(Read); }
    void LoadRecordPieces(std::int16_t) override { Throw(Load); }
    std::array<std::int16_t, 3> RiemannDialogWords() const override { return {}; }
    void RestoreRiemannDialog(std::int16_t, std::int16_t, std::int16_t) override { Throw(Riemann); }
  };
  DocWin other;
  ASSERT_TRUE(other.Create());
  other.Add(203, {"sin(3t)", "sin(2t)"}, 0, 7);
  other.Add(201, {"", "x^3"});
  Save(other, "otro.kv2");
  for (const auto step : {ThrowingPieces::Read, ThrowingPieces::Load, ThrowingPieces::Riemann}) {
    SCOPED_TRACE(static_cast<int>(step));
    DocWin win;
    ASSERT_TRUE(win.Create());
    Fill(win);
    const Bytes before = Save(win, "antes.kv2");
    win.Document().SetModified(true);
    ThrowingPieces pieces;
    pieces.step = step;
    win.SetDocumentPieces(&pieces);
    pieces.armed = true;
    EXPECT_EQ(Open(win, "otro.kv2"), 11);
    EXPECT_FALSE(pieces.armed) << "the read never reached the step";
    EXPECT_TRUE(win.Document().Modified());
    EXPECT_TRUE(SameBytes(WithoutPlacement(Save(win, "despues.kv2")), WithoutPlacement(before)));
    // The window goes on: the same document opens once nothing throws.
    EXPECT_EQ(Open(win, "otro.kv2"), 0);
    EXPECT_EQ(win.ExampleCount(), 2);
    win.SetDocumentPieces(nullptr);
  }
}

TEST_F(DocumentFile, EveryTruncationIsRefusedAndLeavesTheDocument) {
  DocWin source;
  ASSERT_TRUE(source.Create());
  Fill(source);
  const Bytes saved = Save(source, "entero.kv2");
  DocWin win;
  ASSERT_TRUE(win.Create());
  Prepare(win);
  for (std::size_t n = 0; n < saved.size(); n += n < kFirstRecord ? 61 : 7) {
    Spill(Path("corto.kv2"), Bytes(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(n)));
    ASSERT_EQ(Open(win, "corto.kv2"), 11) << "cut at " << n;
  }
  ExpectUntouched(win);
}

TEST_F(DocumentFile, FlippedBytesOpenSafelyOrAreRefused) {
  DocWin source;
  ASSERT_TRUE(source.Create());
  Fill(source);
  const Bytes saved = Save(source, "entero.kv2");
  std::mt19937 random(25);
  std::uniform_int_distribution<std::size_t> at(kBody, saved.size() - 1);
  std::uniform_int_distribution<int> bit(0, 7);
  for (int round = 0; round < 100; ++round) {
    Bytes file = saved;
    for (int k = 0; k < 3; ++k) file[at(random)] ^= static_cast<std::uint8_t>(1 << bit(random));
    Spill(Path("roto.kv2"), file);
    DocWin win;
    ASSERT_TRUE(win.Create());
    Prepare(win);
    const std::uint16_t code = Open(win, "roto.kv2");
    ASSERT_TRUE(code == 0 || code == 11) << "round " << round;
    if (code != 0) ExpectUntouched(win);
    EXPECT_EQ(Slurp(Path("roto.kv2")), file);
  }
}

TEST(DocumentModel, ListsBeyondTheirTablesAreRefused) {
  struct Case {
    const char* what;
    std::function<void(plotdoc::PlotDocument&)> spoil;
  };
  const Case cases[] = {
      {"52 evaluated texts",
       [](plotdoc::PlotDocument& d) {
         d.settings[plotdoc::WordEvalTexts] = plotdoc::kEvalTextsMark;
         d.evalTexts.resize(52);
       }},
      {"a note anchored to a missing example",
       [](plotdoc::PlotDocument& d) {
         d.notes.resize(1);
         d.notes[0].anchor = 0;
       }},
      {"a shading of a missing example",
       [](plotdoc::PlotDocument& d) {
         d.shading.resize(1);
         d.shading[0].first = 3;
       }},
      {"a freehand point of an unknown kind",
       [](plotdoc::PlotDocument& d) {
         d.freehand = {FreehandPtRec::Point({1, 1}, true)};
         d.freehand[0].kind = 7;
       }},
      {"a bitmap name without its end",
       [](plotdoc::PlotDocument& d) {
         d.settings[plotdoc::WordBitmap] = plotdoc::kBitmapMark;
         d.bitmapName = std::string(300, 'a');
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plotdoc::PlotDocument doc;
    c.spoil(doc);
    ByteWriter out;
    plotdoc::WriteBody(out, doc);
    Bytes bytes = out.Data();
    if (doc.HasBitmap()) std::fill(bytes.end() - 256, bytes.end(), 'a');
    ByteReader in(bytes);
    plotdoc::PlotDocument read;
    read.axisNames[0] = "intacto";
    EXPECT_EQ(plotdoc::ReadBody(in, plotdoc::kVersion, read), 11);
    EXPECT_EQ(read.axisNames[0], "intacto");
  }
}

// Writes the document's body and reads it back into `read`, which must
// take every byte; returns the bytes written.
Bytes WriteAndReadBack(const plotdoc::PlotDocument& doc, plotdoc::PlotDocument& read) {
  ByteWriter out;
  plotdoc::WriteBody(out, doc);
  ByteReader in(out.Data());
  EXPECT_EQ(plotdoc::ReadBody(in, plotdoc::kVersion, read), 0);
  EXPECT_TRUE(in.AtEnd());
  return out.Data();
}

TEST(DocumentModel, NamesKeepTheSlotSizeTheirDocumentDeclares) {
  for (const std::int16_t nameLength : {std::int16_t{1}, std::int16_t{7}, std::int16_t{20}, std::int16_t{0}}) {
    SCOPED_TRACE(nameLength);
    plotdoc::PlotDocument doc;
    doc.settings[plotdoc::WordNameLength] = nameLength;
    doc.settings[plotdoc::WordLastIndex] = 1;
    doc.examples.resize(2);
    for (plotdoc::StoredExample& e : doc.examples) e.record.Init(201, 1, 4);
    doc.examples[0].name = std::string("parabola").substr(0, static_cast<std::size_t>(nameLength));
    doc.axisNames[2] = "altura";
    plotdoc::PlotDocument read;
    const Bytes written = WriteAndReadBack(doc, read);
    ASSERT_EQ(read.examples.size(), doc.examples.size());
    EXPECT_EQ(read.examples[0].name, doc.examples[0].name);
    EXPECT_EQ(read.axisNames[2], "altura");
    ByteWriter again;
    plotdoc::WriteBody(again, read);
    EXPECT_EQ(again.Data(), written);
  }
}

TEST(DocumentModel, ANegativeLockWordWritesNoBlockTheReaderWouldSkip) {
  plotdoc::PlotDocument doc;
  doc.settings[plotdoc::WordLock] = -1;
  doc.lock.authorName = "Ana";
  doc.axisNames[2] = "altura";
  plotdoc::PlotDocument read;
  WriteAndReadBack(doc, read);
  EXPECT_EQ(read.axisNames[2], "altura");
  EXPECT_EQ(read.lock, LockBlock{});
}

// ---------------------------------------------------------------- background bitmap

TEST_F(DocumentFile, TheBitmapNameIsTheOneOfTheBitmapTheWindowHolds) {
  const std::string picture = Path("fondo.bmp");
  platform::Bitmap image(8, 6);
  image.Fill(platform::Rgb(10, 200, 30));
  ASSERT_TRUE(image.SaveBmp(picture));

  struct Case {
    const char* what;
    bool held;
    bool fromFile;
    std::string name;  // empty: no bitmap block
  };
  const Case cases[] = {
      {"no bitmap", false, false, ""},
      {"a bitmap opened from a file", true, true, picture},
      {"a pasted bitmap, named after the document", true, false, Path("plano1.bmp")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DocWin win;
    ASSERT_TRUE(win.Create());
    win.Document().SetFileName(Path("plano.kv2"));
    if (c.held && c.fromFile) {
      ASSERT_TRUE(win.OpenBitmapFile(picture));
    }
    if (c.held && !c.fromFile) {
      win.HoldBitmap(std::make_unique<platform::Bitmap>(image), false);
    }
    plotdoc::PlotDocument doc;
    win.CaptureDocument(doc);
    EXPECT_EQ(doc.HasBitmap(), !c.name.empty());
    EXPECT_EQ(doc.bitmapName, c.name);
  }
}

TEST_F(DocumentFile, ABitmapOpenedFromAFileComesBackWithTheDocument) {
  const std::string picture = Path("fondo.bmp");
  platform::Bitmap image(8, 6);
  ASSERT_TRUE(image.SaveBmp(picture));
  DocWin first;
  ASSERT_TRUE(first.Create());
  first.Add(201, {"", "x"});
  ASSERT_TRUE(first.OpenBitmapFile(picture));
  Save(first, "con_fondo.kv2");

  DocWin second;
  ASSERT_TRUE(second.Create());
  ASSERT_EQ(Open(second, "con_fondo.kv2"), 0);
  ASSERT_NE(second.HeldBitmap(), nullptr);
  EXPECT_EQ(second.HeldBitmap()->Width(), 8);
  EXPECT_EQ(second.HeldBitmapName(), picture);
}

// ---------------------------------------------------------------- text windows

TEST_F(DocumentFile, OpenTableAndPointListShowTheDocumentOpenedUnderThem) {
  DocWin first;
  ASSERT_TRUE(first.Create());
  first.Add(203, {"2*t", "t^2"}, 0, 1);
  ASSERT_TRUE(first.AddPointOnce(0, 10, {1, 0, 0, 0}, 1, "a"));
  Save(first, "tabla.kv2");

  DocWin second;
  ASSERT_TRUE(second.Create());
  second.Add(203, {"5*t", "t"}, 0, 1);
  second.OpenTable(0);
  second.OpenDataWindow();
  ASSERT_NE(second.TableWindow(), nullptr);
  ASSERT_NE(second.DataWindow(), nullptr);
  EXPECT_EQ(second.DataWindow()->PointCount(), 0);

  ASSERT_EQ(Open(second, "tabla.kv2"), 0);
  EXPECT_NE(second.TableWindow()->Title().find("(2*t,t^2)"), std::string::npos) << second.TableWindow()->Title();
  EXPECT_EQ(second.DataWindow()->PointCount(), 1);

  // A new document leaves neither a table nor points to show.
  second.ClearDocument();
  EXPECT_NE(second.TableWindow()->TableText().find("no hay tabla"), std::string::npos);
  EXPECT_EQ(second.DataWindow()->PointCount(), 0);
}

// ---------------------------------------------------------------- failures

TEST_F(DocumentFile, AFailedWriteLeavesTheOldFileAsItWas) {
  DocWin win;
  ASSERT_TRUE(win.Create());
  Fill(win);
  const Bytes old = Save(win, "f.kv2");
  win.Add(203, {"t", "2*t"});
  {
    kvtest::FileSizeLimit full(old.size() / 2);
    EXPECT_FALSE(win.WriteDocument());
  }
  EXPECT_EQ(Slurp(win.Document().FileName()), old);
}

}  // namespace
