// The colour-table window driven headless: the grid painted from its own
// table, clicks that choose an entry for the opener's slot, the RGB editor
// that changes an entry in both tables, and hiding.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QEvent>

#include "shell/TColWin.h"
#include "shell/TEditRGBDlg.h"
#include "shell_test_support.h"

using kvtest::TakeMessages;
using platform::MouseButton;
using platform::MouseEvent;
using platform::Rgb;

namespace {

// Records the code of each repaint request instead of acting on it, so a test can tell both how
// often the owner was notified and with which code. The tests hold it as a local or a fixture
// member, so it must not be deleted on closing.
class OwnerWin : public TPreWin {
 public:
  OwnerWin() : TPreWin(nullptr, "duenio") { SetDeleteOnClose(false); }
  std::vector<int> repaints;
  void EvRepaint(int code) override { repaints.push_back(code); }
};

// Makes MouseDown public, so that clicks can be fed in directly without any real mouse events.
class ColWin : public TColWin {
 public:
  explicit ColWin(TPreWin* owner) : TColWin(owner) {}
  using TColWin::MouseDown;
};

MouseEvent Click(MouseButton button, int x, int y) {
  MouseEvent e;
  e.kind = MouseEvent::Kind::Down;
  e.button = button;
  e.x = x;
  e.y = y;
  return e;
}

// Opens the window on a slot holding 5, which makes entry 5 the current colour. The client of 400
// by 280 gives cells of 400 / 8 = 50 by 280 / 14 = 20, the sizes behind the click positions in
// these tests. The 7 passed to Open is the code the owner gets back in EvRepaint.
struct ColourWindowTest : ::testing::Test {
  ColourWindowTest() {
    owner.Create();
    col = new ColWin(&owner);  // the owner deletes it with itself
    col->Create();
    slot = 5;
    col->Open(-1, &slot, 7, "curvas");
    col->SetClientSize(400, 280);
    col->UpdateWindow();
    // Drops the repaints and messages caused by opening, so that each test sees just its own.
    owner.repaints.clear();
    TakeMessages();
  }
  // The body of a destructor runs before the members are destroyed, so the windows come down while
  // the slot they point to still exists.
  ~ColourWindowTest() override { owner.DestroyWindow(); }

  void Left(int x, int y) { col->MouseDown(Click(MouseButton::Left, x, y)); }
  void Right(int x, int y) { col->MouseDown(Click(MouseButton::Right, x, y)); }
  TEditRGBDlg& Editor() { return *col->RgbDialog(); }

  OwnerWin owner;
  ColWin* col = nullptr;
  std::int16_t slot = 0;
};

}  // namespace

// Counts the dialogs shown while it lives.
class ShownDialogs : public QObject {
 public:
  // A filter on the application object sees an event before its receiver does, whichever widget it
  // is meant for.
  ShownDialogs() { qApp->installEventFilter(this); }
  ~ShownDialogs() override { qApp->removeEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && qobject_cast<QDialog*>(watched) != nullptr) ++count;
    // False lets the event go on to its receiver; the filter just counts.
    return false;
  }
};

TEST(ColourWindowStart, TheRgbEditorIsMadeWithoutShowingIt) {
  OwnerWin owner;
  owner.Create();
  // Counting has to start before the window is made: a dialog shown and hidden again during
  // creation would pass the IsVisible check but still be counted.
  ShownDialogs shown;
  auto* col = new ColWin(&owner);
  col->Create();
  ASSERT_NE(col->RgbDialog(), nullptr);
  EXPECT_TRUE(col->RgbDialog()->IsCreated());
  EXPECT_FALSE(col->RgbDialog()->IsVisible());
  EXPECT_EQ(shown.count, 0) << "a dialog was mapped while the window started";
  owner.DestroyWindow();
}

TEST(ColourWindowGrid, CellUnderAPoint) {
  struct Case {
    int x, y, want;
  } cases[] = {{75, 65, 1},    {75, 45, 0},  {125, 45, -1}, {325, 65, 6}, {75, 85, 7},  {325, 245, 60},
               {325, 265, -1}, {25, 65, -1}, {375, 65, -1}, {75, 25, -1}, {-5, 65, -1}, {75, -5, -1}};
  // Entries 1 to 60 fill columns 1 to 6 of rows 3 to 12, so the entry is (row - 3) * 6 + column.
  // For (75, 85) that is column 1, row 4, entry 7; for (325, 245) it is column 6, row 12, entry
  // 60. Entry 0 sits alone in column 1 of row 2, and the cells around the grid give -1.
  for (const Case& c : cases) EXPECT_EQ(TColWin::EntryAt(c.x, c.y, 50, 20), c.want) << c.x << "," << c.y;
  // A client too small for cells: nothing to click, no division by zero.
  EXPECT_EQ(TColWin::EntryAt(3, 3, 0, 0), -1);
  EXPECT_FALSE(TColWin::OnCurrentColor(3, 3, 0, 0));
  // The current colour answers in row 1: y 20 and 25 hit, while y 45 is already in row 2 and
  // misses.
  EXPECT_TRUE(TColWin::OnCurrentColor(175, 25, 50, 20));
  EXPECT_TRUE(TColWin::OnCurrentColor(50, 20, 50, 20));
  EXPECT_FALSE(TColWin::OnCurrentColor(300, 25, 50, 20));
  EXPECT_FALSE(TColWin::OnCurrentColor(175, 45, 50, 20));
}

TEST_F(ColourWindowTest, PaintsTheGridFromItsOwnTable) {
  EXPECT_EQ(col->CellWidth(), 50);
  EXPECT_EQ(col->CellHeight(), 20);
  const QImage& screen = col->ScreenImage();
  auto at = [&](int x, int y) { return platform::FromQColor(screen.pixelColor(x, y)); };
  EXPECT_EQ(at(2, 2), Rgb(192, 192, 192));  // background: entry 19
  // Samples are taken at cell centres: entry 1 is in column 1, row 3, so x = 50 + 25 and y = 60 +
  // 5.
  EXPECT_EQ(at(75, 65), ColorTable::Defaults()[1]);
  EXPECT_EQ(at(275, 65), ColorTable::Defaults()[5]);
  EXPECT_EQ(at(325, 245), ColorTable::Defaults()[60]);
  EXPECT_EQ(at(75, 45), ColorTable::Defaults()[0]);
  EXPECT_EQ(at(200, 30), ColorTable::Defaults()[5]);  // the current colour
  EXPECT_EQ(at(150, 20), Rgb(0, 0, 0));               // its outline
  EXPECT_EQ(col->Title(), "curvas");
  EXPECT_FALSE(col->Hidden());
}

TEST_F(ColourWindowTest, LeftClicksChooseTheSlotsColour) {
  Left(75, 85);
  EXPECT_EQ(slot, 7);
  EXPECT_EQ(owner.repaints, std::vector<int>{7});
  Left(125, 45);  // beside entry 0: nothing
  Left(10, 10);
  EXPECT_EQ(slot, 7);
  // Entry 0 is a valid choice, so 0 in the slot must not be taken for "nothing chosen".
  Left(75, 45);
  EXPECT_EQ(slot, 0);
  // Two of the four clicks hit an entry, so there are two repaints; the misses send none.
  EXPECT_EQ(owner.repaints, (std::vector<int>{7, 7}));
}

TEST_F(ColourWindowTest, RgbEditorChangesTheEntryInBothTables) {
  // A right click on the current colour opens the editor, filled with the red, green and blue of
  // entry 5.
  Right(175, 25);
  ASSERT_TRUE(Editor().IsVisible());
  EXPECT_EQ(Editor().GetText(211), "0");
  EXPECT_EQ(Editor().GetText(212), "191");
  EXPECT_EQ(Editor().GetText(213), "63");

  Editor().UserSetText(211, "255");
  Editor().UserSetText(212, "0");
  Editor().UserSetText(213, "0");
  ASSERT_TRUE(Editor().Press(91));
  EXPECT_EQ(col->Colors().Get(5), Rgb(255, 0, 0));
  EXPECT_EQ(owner.Colors().Get(5), Rgb(255, 0, 0));
  // The owner's grey follows the new colour: pure red gives 76.5 * 0.29412 + 180 = 202.5, cut to
  // 202.
  EXPECT_EQ(owner.GetGrey(5), Rgb(202, 202, 202));
  EXPECT_EQ(owner.repaints, std::vector<int>{7});
  EXPECT_TRUE(Editor().IsVisible());  // applying leaves the editor open
  // The pixels are read from the painted image, so the pending repaint has to run first.
  col->UpdateWindow();
  EXPECT_EQ(platform::FromQColor(col->ScreenImage().pixelColor(275, 65)), Rgb(255, 0, 0));

  // Out of range: a message, and nothing changes.
  Editor().UserSetText(212, "256");
  ASSERT_TRUE(Editor().Press(91));
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"?|fuera de l\xEDmites"});
  // 256 and -1 try both sides of the range 0 to 255.
  Editor().UserSetText(212, "-1");
  ASSERT_TRUE(Editor().Press(91));
  EXPECT_EQ(TakeMessages().size(), 1u);
  EXPECT_EQ(owner.Colors().Get(5), Rgb(255, 0, 0));
  EXPECT_EQ(owner.repaints, std::vector<int>{7});

  // "cerrar" hides the editor; it lives on.
  ASSERT_TRUE(Editor().Press(2));
  EXPECT_FALSE(Editor().IsVisible());
  EXPECT_TRUE(Editor().IsCreated());
}

TEST_F(ColourWindowTest, BlackAndWhiteCannotBeEdited) {
  Right(175, 25);
  ASSERT_TRUE(Editor().IsVisible());
  Left(75, 65);  // entry 1 hides the editor
  EXPECT_EQ(slot, 1);
  EXPECT_FALSE(Editor().IsVisible());
  Right(175, 25);
  EXPECT_FALSE(Editor().IsVisible());
  // Calling ApplyRgb directly goes around the hidden editor, so the method itself has to refuse
  // while entry 1 is selected.
  EXPECT_FALSE(col->ApplyRgb(1, 2, 3));
  EXPECT_EQ(owner.Colors().Get(1), Rgb(255, 255, 255));
}

TEST_F(ColourWindowTest, ResizingRedrawsAtTheNewCellSize) {
  col->SetClientSize(800, 560);
  col->UpdateWindow();
  EXPECT_EQ(col->CellWidth(), 100);
  EXPECT_EQ(col->CellHeight(), 40);
  // x 550 / 100 is column 5 and y 130 / 40 is row 3, which is entry 5 again at the doubled cell
  // size.
  EXPECT_EQ(platform::FromQColor(col->ScreenImage().pixelColor(550, 130)), ColorTable::Defaults()[5]);
  Left(150, 130);
  EXPECT_EQ(slot, 1);
  // Too small for cells: clicks do nothing.
  col->SetClientSize(6, 10);
  col->UpdateWindow();
  Left(3, 3);
  EXPECT_EQ(slot, 1);
}

TEST_F(ColourWindowTest, CloseHidesTheWindowAndTheEditor) {
  Right(175, 25);
  ASSERT_TRUE(col->Command(kCmClose));
  EXPECT_TRUE(col->Hidden());
  EXPECT_FALSE(col->IsVisible());
  EXPECT_FALSE(Editor().IsVisible());
  // Opened again, with a fresh copy of the owner's colours and a string title.
  owner.Colors().SetEntry(9, Rgb(4, 4, 4));
  std::int16_t other = 9;
  // With no name given, the caption comes from string 63.
  col->Open(63, &other, -1);
  col->UpdateWindow();
  EXPECT_EQ(col->Colors().Get(9), Rgb(4, 4, 4));
  EXPECT_EQ(col->Title(), "ventana de texto");
  EXPECT_FALSE(col->Hidden());
}

TEST_F(ColourWindowTest, ASlotWithoutANameIsCaptionedColor) {
  // Neither -1 nor 0 counts as a string number, so without a name the caption falls back to
  // "color".
  for (int titleId : {-1, 0}) {
    std::int16_t background = 19;
    col->Open(titleId, &background, 0);
    col->UpdateWindow();
    EXPECT_EQ(col->Title(), "color") << titleId;
  }
}

TEST_F(ColourWindowTest, AForgottenSlotIsNeverWritten) {
  // After this call the window must no longer write through the pointer. The click below lands on
  // entry 7, yet the slot keeps 5 and the owner hears nothing.
  col->ForgetSelection(&slot);
  Left(75, 85);
  EXPECT_EQ(slot, 5);
  EXPECT_TRUE(owner.repaints.empty());
  EXPECT_EQ(col->SelectedIndex(), TColWin::kNoSelection);
}

TEST_F(ColourWindowTest, PlacedFromTheScreenSize) {
  // Divisions are on integers and the height is multiplied first: a screen 1920 wide gives s =
  // 960, x = 480, width = 320 and height = 72 * 960 / 108 = 640.
  const int s = col->ScreenW() / 2;
  EXPECT_EQ(col->Placement().x, s / 2);
  EXPECT_EQ(col->Placement().y, col->CaptionMenuH() + 40);
  EXPECT_EQ(col->Placement().width, s / 3);
  EXPECT_EQ(col->Placement().height, 72 * s / 108);
  // Entry 19 is the grey that the grid test finds in the background at (2, 2).
  EXPECT_EQ(col->ColorSlot()[0], 19);
}
