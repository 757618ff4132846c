// The curve two surfaces meet in: the code and parent order of each pair,
// the record's constraint on known meeting points, the reuse of a pair's
// record, and the refusals of the choice and of a full inventory.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include "../support/recording.h"
#include "math/KindTable.h"
#include "math/Random.h"
#include "platform/Bitmap.h"
#include "platform/Codepage.h"
#include "platform/Dc.h"
#include "platform/DialogScript.h"
#include "platform/KeyPoll.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot3d/Plot3Commands.h"
#include "plot3d/SurfaceTrees.h"
#include "plot3d/TIntSSDlg.h"
#include "plot3d/TLevelWin.h"
#include "plot3d/TSurfSelDlg.h"
#include "plot3d_test_window.h"
#include "tools/RecordDrawing.h"

namespace {

using kvtest::Logged;
using kvtest::Plot3DWin;

// Every pair of the kinds the choice offers (those whose rows can be cut),
// with the code and parent order documents hold; a surface no pair takes
// gives none.
TEST(SurfacePairs, EachPairHasItsCodeInEitherOrder) {
  struct Case {
    std::uint16_t a, b, code;
  } cases[] = {
      {301, 301, 143}, {305, 301, 144}, {315, 301, 145}, {305, 315, 146}, {315, 315, 147}, {305, 305, 0},
      {302, 301, 0},   {303, 315, 0},   {305, 316, 0},   {0, 301, 0},
  };
  std::set<std::uint16_t> paired;
  for (const Case& c : cases)
    if (c.code != 0 || c.a == c.b) paired.insert({c.a, c.b});
  const std::vector<std::uint16_t> offered = kind::KindsAnswering(kind::tool::Cut);
  EXPECT_EQ(paired, std::set<std::uint16_t>(offered.begin(), offered.end()));
  for (const Case& c : cases) {
    for (bool reversed : {false, true}) {
      std::uint16_t ka = reversed ? c.b : c.a;
      std::uint16_t kb = reversed ? c.a : c.b;
      std::int16_t ia = reversed ? 2 : 1;
      std::int16_t ib = reversed ? 1 : 2;
      EXPECT_EQ(surface3::OrderPair(ka, kb, ia, ib), c.code) << c.a << "+" << c.b << " " << reversed;
      if (c.code == 0) {
        // Refused as chosen.
        EXPECT_EQ(ia, reversed ? 2 : 1);
        EXPECT_EQ(ka, reversed ? c.b : c.a);
        continue;
      }
      // The first parent is the implicit surface, else the plane.
      EXPECT_EQ(ka, c.a);
      EXPECT_EQ(kb, c.b);
      // A pair of one kind stays as chosen.
      const bool kept = reversed && c.a == c.b;
      EXPECT_EQ(ia, kept ? 2 : 1);
      EXPECT_EQ(ib, kept ? 1 : 2);
    }
  }
}

// Tree 3 of record i at (x, y, z).
long double Constraint(Plot3DWin& w, int i, long double x, long double y, long double z) {
  ExprNode* t = w.Example(i).tree[TreeCurvature].get();
  EXPECT_NE(t, nullptr);
  if (t == nullptr) return NAN;
  w.Interp().SetVariable(VarTable::SlotX, x);
  w.Interp().SetVariable(VarTable::SlotY, y);
  w.Interp().SetVariable(VarTable::SlotZ, z);
  EXPECT_TRUE(w.Interp().Evaluate(t));
  return t->value.re;
}

TEST(SurfaceIntersection, SphereAndPlaneZOneMeetOnACircle) {
  Plot3DWin w(false);
  const int sphere = w.AddSphere();
  const int plane = w.Add3(kind::Surface, {"", "", "1"}, {-3, 3}, {-3, 3});
  const std::int16_t i =
      w.AddIntersectionRecord(static_cast<std::int16_t>(sphere), static_cast<std::int16_t>(plane),
                              surface3::kCodeImplicitExplicit);
  ASSERT_GE(i, 0);
  EXPECT_EQ(w.Example(i).kind, kind::Intersection);
  const long double r3 = std::sqrt(3.0L);
  // Whatever z is: it comes from the plane.
  EXPECT_NEAR(Constraint(w, i, r3, 0, 7), 0, 1e-15L);
  EXPECT_NEAR(Constraint(w, i, 0, -r3, -7), 0, 1e-15L);
  EXPECT_NEAR(Constraint(w, i, 0, 0, 1), -3, 1e-15L);
  EXPECT_EQ(IntersectionFields(w.Example(i)).SolvedCoordinate(), 0);
  EXPECT_NEAR(w.AtPoint(i, TreeZ, 5, 5), 1, 1e-15L);
  // The box where both are shown.
  EXPECT_EQ(w.Example(i).boxLow.x, -2.1L);
  EXPECT_EQ(w.Example(i).boxHigh.z, w.Example(plane).boxHigh.z);
  // The same pair, either way round, is the same record.
  EXPECT_EQ(w.AddIntersectionRecord(static_cast<std::int16_t>(plane), static_cast<std::int16_t>(sphere),
                                    surface3::kCodeImplicitExplicit),
            i);
  EXPECT_EQ(w.Inventory().LastUsed(), i);
}

// The seeds a search of intersection record i finds: each must lie on both
// surfaces, its computed coordinate taken from the record's own tree.
std::vector<LdPoint3> SearchedSeeds(Plot3DWin& w, int i) {
  SeedRandom(3);
  SeedTraceFields(w.Example(i)).SearchPending() = 1;
  kvtest::RecordDrawing([&](platform::Dc& dc) {
    DrawFlags flags;
    flags.noPolling = true;
    records::DrawRecordCurves(w, dc, static_cast<std::int16_t>(i), flags);
  });
  std::vector<LdPoint3> seeds;
  for (const DefRec& d : w.Example(i).defList) seeds.push_back(d.at);
  return seeds;
}

TEST(SurfaceIntersection, SeedsTakeTheComputedCoordinateFromItsTree) {
  struct Case {
    const char* name;
    std::function<int(Plot3DWin&)> second;
    int axis;  // the coordinate the second surface fixes at 1
  } cases[] = {
      {"z = 1", [](Plot3DWin& w) { return w.Add3(kind::Surface, {"", "", "1"}, {-3, 3}, {-3, 3}); }, 2},
      {"plane x = 1",
       [](Plot3DWin& w) { return w.Add3(kind::Plane, {"1", "0", "0", "1,0,0", ""}, {-3, 3}, {-3, 3}); }, 0},
  };
  for (const Case& c : cases) {
    Plot3DWin w;
    const int sphere = w.AddSphere();
    const int other = c.second(w);
    std::int16_t a = static_cast<std::int16_t>(sphere), b = static_cast<std::int16_t>(other);
    std::uint16_t ka = kind::ImplicitSurface, kb = w.Example(other).kind;
    const std::int16_t i = w.AddIntersectionRecord(a, b, surface3::OrderPair(ka, kb, a, b));
    ASSERT_GE(i, 0) << c.name;
    EXPECT_EQ(IntersectionFields(w.Example(i)).SolvedCoordinate(), c.axis - 2) << c.name;
    const std::vector<LdPoint3> seeds = SearchedSeeds(w, i);
    ASSERT_FALSE(seeds.empty()) << c.name;
    for (const LdPoint3& p : seeds) {
      const long double q[3] = {p.x, p.y, p.z};
      EXPECT_NEAR(q[c.axis], 1, 1e-12L) << c.name;
      EXPECT_NEAR(p.x * p.x + p.y * p.y + p.z * p.z, 4, 0.01L) << c.name;
    }
  }
}

TEST(SurfaceIntersection, TheRecordFollowsAnEditedParent) {
  Plot3DWin w(false);
  const int a = w.Add3(kind::Surface, {"", "", "xx"}, {-2, 2}, {-2, 2});
  const int b = w.Add3(kind::Surface, {"", "", "1"}, {-2, 2}, {-2, 2});
  const std::int16_t i = w.AddIntersectionRecord(static_cast<std::int16_t>(a), static_cast<std::int16_t>(b),
                                                 surface3::kCodeExplicitPair);
  ASSERT_GE(i, 0);
  EXPECT_NEAR(Constraint(w, i, 1, 0, 0), 0, 1e-15L);
  w.Example(b).SetText(TextZ, "4");
  w.CompileExample(static_cast<std::int16_t>(b));
  w.RecomputeDependents(static_cast<std::int16_t>(b));
  EXPECT_NEAR(Constraint(w, i, 2, 0, 0), 0, 1e-15L);
  EXPECT_NEAR(w.AtPoint(i, TreeZ, 0, 0), 4, 1e-15L);
}

TEST(SurfaceIntersection, TheChoiceRefusesOneSurfaceTwiceAndTwoImplicitOnes) {
  Plot3DWin w(false);
  w.Add3(kind::ImplicitSurface, {"", "", "", "xx+yy+zz-4", "xx+yy+zz=4"}, {0, 1});
  w.Add3(kind::ImplicitSurface, {"", "", "", "xx+yy-1", "xx+yy=1"}, {0, 1});
  w.Add3(kind::Surface, {"", "", "1"}, {-3, 3}, {-3, 3});
  {
    platform::DialogScript script([](const std::string& m) { ADD_FAILURE() << m; });
    script.Expect(TSurfSelDlg::kTemplate)
        .Select(TSurfSelDlg::kCombo2Id, {0})
        .Press(1)
        .Select(TSurfSelDlg::kCombo2Id, {1})
        .Press(1)
        .Press(2);
    ASSERT_TRUE(w.Command(cm3::kSurfaceSurface));
  }
  EXPECT_EQ(Logged(), (std::vector<std::string>{"seleccione dos", "no entiendo"}));
  EXPECT_EQ(w.Inventory().LastUsed(), 2);
  {
    platform::DialogScript script([](const std::string& m) { ADD_FAILURE() << m; });
    script.Expect(TSurfSelDlg::kTemplate).Press(1);  // the first and the last: sphere and plane
    ASSERT_TRUE(w.Command(cm3::kSurfaceSurface));
  }
  ASSERT_EQ(w.Inventory().LastUsed(), 3);
  EXPECT_EQ(w.Example(3).derivation, surface3::kCodeImplicitExplicit);
  EXPECT_EQ(w.Example(3).parentA, 0);
  EXPECT_EQ(w.Example(3).parentB, 2);
}

TEST(SurfaceIntersection, NothingIsAppendedToAFullInventoryOrDuringAnEdit) {
  Plot3DWin w(false);
  const int a = w.Add3(kind::Surface, {"", "", "x"}, {-1, 1}, {-1, 1});
  const int b = w.Add3(kind::Surface, {"", "", "y"}, {-1, 1}, {-1, 1});
  w.SetEditingEquation(true);
  EXPECT_EQ(w.AddIntersectionRecord(static_cast<std::int16_t>(a), static_cast<std::int16_t>(b),
                                    surface3::kCodeExplicitPair),
            -1);
  EXPECT_EQ(Logged(), std::vector<std::string>{platform::Utf8ToCp1252("se está editando")});
  w.SetEditingEquation(false);
  while (w.Inventory().HasRoom()) w.Add(kind::Point3, {"0", "0", "0"});
  const std::int16_t last = w.Inventory().LastUsed();
  EXPECT_EQ(w.AddIntersectionRecord(static_cast<std::int16_t>(a), static_cast<std::int16_t>(b),
                                    surface3::kCodeExplicitPair),
            -1);
  EXPECT_EQ(w.Inventory().LastUsed(), last);
  EXPECT_EQ(Logged(), std::vector<std::string>{"no hay espacio"});
}

TEST(IntersectionCurves, TheChosenPairOpensItsDialogAndBuscarTracesTheCircle) {
  Plot3DWin w;
  const int sphere = w.AddSphere();
  const int plane = w.Add3(kind::Surface, {"", "", "1"}, {-3, 3}, {-3, 3});
  auto choose = [&] {
    platform::DialogScript script([](const std::string& m) { ADD_FAILURE() << m; });
    script.Expect(TSurfSelDlg::kTemplate).Press(1);  // the first and the last: sphere and plane
    ASSERT_TRUE(w.Command(cm3::kSurfaceSurface));
  };
  choose();
  ASSERT_EQ(w.Inventory().LastUsed(), 2);
  auto* d = dynamic_cast<TIntSSDlg*>(w.Tool3Dialog(Tool3::IntersectionCurves));
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->IsVisible());
  EXPECT_EQ(d->RecordIndex(), 2);
  EXPECT_EQ(d->GetText(TIntSSDlg::kFirstSurface), w.Example(sphere).text[TextDescription]);
  EXPECT_EQ(d->GetText(TIntSSDlg::kSecondSurface), w.Example(plane).text[TextDescription]);

  // "ver" shows the trace window in the plane of x and y; nothing is searched.
  ASSERT_TRUE(d->Press(TIntSSDlg::kCmView));
  TLevelWin* tw = w.TraceWin();
  ASSERT_NE(tw, nullptr);
  EXPECT_TRUE(tw->TraceMode());
  EXPECT_EQ(tw->Space().LevelVariable(), DefRec::SelectZ);
  EXPECT_TRUE(w.Example(2).defList.empty());

  // "buscar" until 'S': the branches found lie on the circle.
  SeedRandom(5);
  tw->InjectKey(platform::MakeKeyEvent(Qt::Key_S, Qt::NoModifier, 's'));
  ASSERT_TRUE(d->Press(TIntSSDlg::kCmSearch));
  const std::vector<DefRec>& found = w.Example(2).defList;
  ASSERT_FALSE(found.empty());
  for (const DefRec& p : found) {
    EXPECT_NEAR(p.at.z, 1, 1e-12L);
    EXPECT_NEAR(p.at.x * p.at.x + p.at.y * p.at.y, 3, 0.01L);
  }
  EXPECT_TRUE(d->ListChanged());
  EXPECT_EQ(d->LineItems().size(), found.size());
  // The trace window draws them: a start point follows the tangent the
  // record keeps, not the coordinate trees.
  EXPECT_EQ(found[0].argA, TreeDx);
  {
    platform::Bitmap image(tw->TargetWidth(), tw->TargetHeight());
    const platform::ColorRef background = platform::Rgb(192, 192, 192);
    image.Fill(background);
    {
      platform::Dc dc(image);
      tw->DrawAll(dc);
    }
    int inked = 0;
    for (int y = 0; y < image.Height(); ++y)
      for (int x = 0; x < image.Width(); ++x) inked += image.GetPixel(x, y) != background;
    // A circle of radius sqrt(3) in a view about 4.5 units across.
    EXPECT_GT(inked, tw->TargetHeight());
  }

  // Discarding takes the branches back and the trace window away.
  ASSERT_TRUE(d->Press(platform::Dialog::kIdCancel));
  EXPECT_TRUE(w.Example(2).defList.empty());
  EXPECT_FALSE(tw->IsVisible());
  EXPECT_FALSE(d->IsVisible());

  // The same pair again: its record, nothing added.
  choose();
  EXPECT_EQ(w.Inventory().LastUsed(), 2);
  EXPECT_TRUE(d->IsVisible());
  EXPECT_EQ(d->RecordIndex(), 2);
}

// A plane's description too long for one line reads whole in the dialog:
// it wraps inside a box of its own, which scrolls, instead of running
// under the next line.
TEST(IntersectionCurves, ALongDescriptionReadsWholeInItsOwnBox) {
  Plot3DWin w;
  w.AddSphere();
  const int plane = w.Add3(kind::Surface, {"", "", "1"}, {-3, 3}, {-3, 3});
  std::string& description = w.Example(plane).text[TextDescription];
  description = "z = 1 + 0.000001*x - 0.000002*y + 0.000003*x*y - 0.000004*x*x + 0.000005*y*y, "
                "-3 <= x <= 3, -3 <= y <= 3, un plano casi horizontal a la altura de la esfera";
  platform::DialogScript script([](const std::string& m) { ADD_FAILURE() << m; });
  script.Expect(TSurfSelDlg::kTemplate).Press(1);
  ASSERT_TRUE(w.Command(cm3::kSurfaceSurface));
  auto* d = dynamic_cast<TIntSSDlg*>(w.Tool3Dialog(Tool3::IntersectionCurves));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->GetText(TIntSSDlg::kSecondSurface), description);
  const QString shown = platform::FromCp1252(description);
  int boxes = 0;
  for (QWidget* c : d->Widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (auto* label = qobject_cast<QLabel*>(c); label != nullptr && label->text() == shown) {
      ++boxes;
      EXPECT_LE(label->heightForWidth(label->width()), label->height()) << "the description runs past its box";
    } else if (auto* box = qobject_cast<QPlainTextEdit*>(c); box != nullptr && box->toPlainText() == shown) {
      ++boxes;
      EXPECT_TRUE(box->isReadOnly());
      EXPECT_NE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
      EXPECT_NE(box->lineWrapMode(), QPlainTextEdit::NoWrap);
    }
  }
  EXPECT_EQ(boxes, 1);
}

}  // namespace
