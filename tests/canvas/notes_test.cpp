// Text notes: the 179-byte record and its document piece, the note dialog
// driven as a user would, anchors under view changes, drawing, hit tests and
// dragging.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <limits>

#include "canvas/CanvasCommands.h"
#include "canvas/TQUIWint.h"
#include "canvas/TTextDlg.h"
#include "canvas_test_support.h"
#include "math/ByteIo.h"
#include "platform/Window.h"

using kvtest::kPlotHeight;
using kvtest::kPlotWidth;
using kvtest::StrictScript;

namespace {

// Follows text notes from their byte record up to dragging them in a window. A TextRec is written
// to a record of fixed size and a TextList to a counted piece; the window edits, measures, draws
// and moves the notes of its own list. NoteWin supplies the anchor items that notes can hang on,
// and NotesTest gives it a fixed size and screen. A StrictScript answers a dialog and has to be
// filled before the call that opens it. Painting measures the boxes that hit tests use, so tests
// paint before they look for a drawn note.
class NoteWin : public TQUIWint {
 public:
  NoteWin() : TQUIWint(nullptr, "notes") {
    // The fixture deletes the window itself; a window that also deleted itself on closing would be
    // freed twice.
    SetDeleteOnClose(false);
    // Stored settings are neither read nor written, so a test does not depend on an earlier run.
    Settings().SetWritesAtClose(false);
    Settings().SetReadsAtSetup(false);
  }
  // List rows and AnchorItems() are filled side by side, so row i stands for AnchorItems()[i]:
  // with items {4, 7}, row 1 means item 7. Clearing first keeps the two in step when the dialog is
  // opened again.
  void FillAnchorList(platform::Dialog& dialog, int listId, std::int16_t) override {
    AnchorItems().clear();
    for (std::int16_t item : items) {
      dialog.ListAdd(listId, "punto " + std::to_string(item));
      AnchorItems().push_back(item);
    }
  }
  // Item 0 has a point that a test can move; any other item sits at the origin.
  LdPoint2 AnchorPoint(std::int16_t item) override { return item == 0 ? point0 : LdPoint2{0, 0}; }
  int AnchorItemCount() const override { return static_cast<int>(items.size()); }

  std::vector<std::int16_t> items;
  LdPoint2 point0{1.0L, 1.0L};
};

struct NotesTest : ::testing::Test {
  NotesTest() {
    // Pinned before the window exists, so its creation and sizing already see these screen
    // measures.
    platform::PinScreenCaps(platform::DeviceCaps{1024, 768, 271, 203, 96, 96});
    win = new NoteWin();
    win->Create();
    win->SetClientSize(kPlotWidth, kPlotHeight);
    win->SetupView();
    // Drops whatever the setup logged, so a test starts with an empty log.
    platform::MessageLog::Clear();
  }
  ~NotesTest() override {
    delete win;
    // The pinned values are released after the window is gone, so it sees the same screen for its
    // whole life.
    platform::UnpinScreenCaps();
  }

  // Builds a note whose box runs from -2 to 0 in x and from 1 to 2 in y, in units relative to its
  // anchor. The number is left at its default, so tests that depend on numbering call
  // RenumberNotes.
  TextRec Note(const std::string& text, std::int16_t anchor = kAnchorFixed) {
    TextRec t;
    t.text = text;
    t.anchor = anchor;
    t.font = win->Fonts()[TQUIWint::kNoteFontSlot].font;
    t.pointSize = 10;
    t.x1 = -2;
    t.x2 = 0;
    t.y1 = 1;
    t.y2 = 2;
    return t;
  }
  // The note's top-left pixel.
  platform::Point TopLeft(const TextRec& stored) {
    // Works on a copy, because NoteToWorld rewrites the coordinates and the stored ones must stay
    // relative to the anchor.
    TextRec t = stored;
    win->NoteToWorld(t);
    // World y grows upward, so the larger y2 is the top edge.
    return {win->WorldToPixelX(t.x1), win->WorldToPixelY(t.y2)};
  }
  // Starts from a new white image each time. Drawing also writes the measured box back into the
  // notes, which is why some tests call this without looking at the picture.
  void PaintNotes(QImage& image) {
    image = QImage(kPlotWidth, kPlotHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    platform::Dc dc(image);
    win->DrawNotes(dc, win->Notes(), 0);
  }
  NoteWin* win;
};

std::vector<std::uint8_t> BytesOf(const TextRec& t) {
  ByteWriter w;
  t.WriteTo(w);
  return w.Data();
}

std::vector<std::uint8_t> Piece(const TextList& list) {
  ByteWriter w;
  // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
  EXPECT_TRUE(WriteNotePiece(w, list));
  return w.Data();
}

}  // namespace

// ---------------------------------------------------------------- the record

TEST(TextRecTest, FieldsSitAtTheirOffsets) {
  TextRec t;
  // Two different bytes make the order visible: the low byte 02 has to come first.
  t.number = 0x0102;
  t.transparent = 1;
  t.text = "abc";
  t.colour = 0x00112233;
  t.x1 = 1.5L;
  t.font.escapement = 450;
  t.pointSize = -12;
  t.anchor = -2;
  t.visible = 1;
  t.memoIndex = 1003;
  const std::vector<std::uint8_t> b = BytesOf(t);
  ASSERT_EQ(b.size(), TextRec::kRecordSize);
  EXPECT_EQ(b[0], 0x02);
  EXPECT_EQ(b[1], 0x01);
  EXPECT_EQ(b[2], 1);
  EXPECT_EQ(b[3], 'a');
  // The text starts at byte 3, so the zero that ends "abc" is at 3 + 3 = 6.
  EXPECT_EQ(b[6], 0);
  // The colour is stored low byte first as 33 22 11 00, from byte 64 to 67.
  EXPECT_EQ(b[64], 0x33);
  EXPECT_EQ(b[66], 0x11);
  // The four positions take ten bytes each, from 68 to 107, which puts the font at 108.
  EXPECT_EQ(LdFromBytes(&b[68]), 1.5L);
  // 450 is 0x1C2, so its low byte here is 0xC2.
  EXPECT_EQ(b[108 + 8], 450 & 0xFF);  // the angle in the font's escapement
  // -12 in 16 bits is 0xFFF4, written as F4 FF.
  EXPECT_EQ(b[168], 0xF4);
  EXPECT_EQ(b[169], 0xFF);
  for (int i = 170; i < 174; ++i) EXPECT_EQ(b[i], 0) << "link byte " << i;
  // -2 in 16 bits is 0xFFFE, so the low byte is FE.
  EXPECT_EQ(b[174], 0xFE);
  EXPECT_EQ(b[176], 1);
  EXPECT_EQ(b[177] | (b[178] << 8), 1003);
  ByteReader r(b);
  // Reading back gives an equal record and uses up all the bytes, so both directions agree on the
  // layout.
  EXPECT_EQ(TextRec::ReadFrom(r), t);
  EXPECT_TRUE(r.Ok() && r.AtEnd());
}

TEST(TextRecTest, ATextFillingItsFieldIsCutToSixtyBytes) {
  std::vector<std::uint8_t> b = BytesOf(TextRec{});
  // Fills bytes 3 to 63, which are 61 characters with no ending zero; the reader must stop by
  // itself and keeps 60.
  for (int i = 3; i < 64; ++i) b[i] = 'x';
  ByteReader r(b);
  EXPECT_EQ(TextRec::ReadFrom(r).text, std::string(60, 'x'));
}

// ---------------------------------------------------------------- the piece

TEST(NotePieceTest, AnEmptyListIsTwoZeroBytes) { EXPECT_EQ(Piece({}), (std::vector<std::uint8_t>{0, 0})); }

TEST(NotePieceTest, ReadsBackWhatWasWrittenNumberedInOrder) {
  TextList list(3);
  list[0].text = "uno";
  list[1].text = "dos";
  list[1].anchor = 1;
  list[1].visible = 0;
  list[2].text = "tres";
  list[2].anchor = kAnchorFrame;
  list[2].memoIndex = 1001;
  // The same wrong number everywhere shows that reading numbers the notes by position: 7, 7, 7
  // comes back as 0, 1, 2.
  for (TextRec& t : list) t.number = 7;
  const auto bytes = Piece(list);
  // A count of two bytes and three records of 179 make 539.
  ASSERT_EQ(bytes.size(), 2 + 3 * TextRec::kRecordSize);

  for (bool keepVisible : {false, true}) {
    ByteReader r(bytes);
    TextList read;
    // The 2 is the number of anchor items, so the anchor 1 used above is the highest one accepted.
    ASSERT_TRUE(ReadNotePiece(r, keepVisible, 2, read));
    EXPECT_TRUE(r.AtEnd());
    ASSERT_EQ(read.size(), 3u);
    for (std::uint16_t i = 0; i < 3; ++i) {
      EXPECT_EQ(read[i].number, i);
      EXPECT_EQ(read[i].text, list[i].text);
      EXPECT_EQ(read[i].anchor, list[i].anchor);
      // The memo index is not taken over from the record, not even the 1001 written for the last
      // note.
      EXPECT_EQ(read[i].memoIndex, -1);
    }
    // The hidden note stays hidden when the flag is kept; otherwise it comes back visible.
    EXPECT_EQ(read[1].visible, keepVisible ? 0 : 1);
  }
}

TEST(NotePieceTest, HostilePiecesAreRefusedAndChangeNothing) {
  auto withAnchor = [](std::int16_t anchor) {
    TextList l(1);
    l[0].anchor = anchor;
    return Piece(l);
  };
  auto withX1 = [](long double x) {
    TextList l(1);
    l[0].x1 = x;
    return Piece(l);
  };
  std::vector<std::uint8_t> shortPiece = Piece(TextList(2));
  // One byte less than the two announced records need, 359 instead of 360.
  shortPiece.pop_back();
  const struct {
    const char* what;
    // For the anchors, two items exist, so 0 and 1 are valid and 2 is the first one past the end.
    // The second case announces 65535 records but carries three bytes.
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"no count", {0}},
      {"a count beyond the bytes", {0xFF, 0xFF, 1, 2, 3}},
      {"a record cut short", shortPiece},
      {"an anchor past the items", withAnchor(2)},
      {"an anchor below the places", withAnchor(-3)},
      {"a position that is not a number", withX1(std::numeric_limits<long double>::quiet_NaN())},
      {"an infinite position", withX1(std::numeric_limits<long double>::infinity())},
  };
  for (const auto& c : cases) {
    ByteReader r(c.bytes);
    TextList out(1);
    // The list starts with a marked note, so a reader that filled it before noticing the error
    // would be caught.
    out[0].text = "keep";
    EXPECT_FALSE(ReadNotePiece(r, false, 2, out)) << c.what;
    ASSERT_EQ(out.size(), 1u) << c.what;
    EXPECT_EQ(out[0].text, "keep") << c.what;
  }
}

// ---------------------------------------------------------------- the dialog

TEST_F(NotesTest, ARightClickOnEmptySpaceMakesANoteThere) {
  StrictScript script;
  // The expected texts are what the dialog shows on opening; Press(1) accepts it, and other tests
  // use Press(2) to cancel.
  script.Expect(kNoteDialogTemplate)
      .ExpectText(TTextDlg::kIdText, "")
      .ExpectText(TTextDlg::kIdHyphenCode, "150")
      .ExpectText(TTextDlg::kIdAngle, "0")
      .SetText(TTextDlg::kIdText, "hola")
      .Press(1);
  win->EditNoteAt({100, 50});
  ASSERT_EQ(win->Notes().size(), 1u);
  const TextRec& t = win->Notes()[0];
  EXPECT_EQ(t.text, "hola");
  EXPECT_EQ(t.anchor, kAnchorFixed);
  EXPECT_EQ(t.visible, 1);
  EXPECT_EQ(t.number, 0);
  EXPECT_EQ(t.transparent, 0);  // a fresh note starts on a box
  // The click becomes the note's top left corner, so it sets x1 and y2.
  EXPECT_EQ(t.x1, win->PixelToWorldX(100));
  EXPECT_EQ(t.y2, win->PixelToWorldY(50));
  EXPECT_EQ(t.font, win->Fonts()[TQUIWint::kNoteFontSlot].font);
  EXPECT_TRUE(win->Document().Modified());
}

TEST_F(NotesTest, ANewNoteStartsAsACopyOfTheLastOne) {
  TextRec last = Note("última");
  last.colour = platform::Rgb(200, 0, 0);
  last.transparent = 0;
  last.anchor = kAnchorFrame;
  win->Notes().push_back(last);
  StrictScript script;
  script.Expect(kNoteDialogTemplate)
      .ExpectText(TTextDlg::kIdText, "última")
      .Do([](platform::Dialog& d) {
        // The record stores transparency, so 0 there appears as a set opaque check.
        EXPECT_EQ(d.GetCheck(TTextDlg::kIdOpaque), 1);
        EXPECT_EQ(d.GetCheck(TTextDlg::kIdFrame), 1);
        // No anchor items have been made available in this test, so the choice cannot be used.
        EXPECT_FALSE(d.IsControlEnabled(TTextDlg::kIdOther));
      })
      .Press(1);
  win->EditNoteAt({400, 300});
  ASSERT_EQ(win->Notes().size(), 2u);
  const TextRec& t = win->Notes()[1];
  EXPECT_EQ(t.number, 1);
  EXPECT_EQ(t.colour, last.colour);
  EXPECT_EQ(t.anchor, kAnchorFrame);
  // Frame notes keep their corner relative to the view centre.
  EXPECT_EQ(t.x1, win->PixelToWorldX(400) - win->View().Centre().x);
}

TEST_F(NotesTest, AnglesAreStoredInTenthsWithinOneTurn) {
  // The remainder after whole turns keeps its sign: 370 leaves 10 degrees and so 100 tenths, while
  // -30 stays -300 and does not become 3300.
  const struct {
    const char* typed;
    std::int32_t tenths;
  } cases[] = {{"370", 100}, {"-30", -300}, {"0", 0}, {"360", 0}, {"45", 450}};
  for (const auto& c : cases) {
    // With the list emptied, each case makes a first note instead of starting from the note of the
    // case before.
    win->Notes().clear();
    StrictScript script;
    script.Expect(kNoteDialogTemplate).SetText(TTextDlg::kIdText, "a").SetText(TTextDlg::kIdAngle, c.typed).Press(1);
    win->EditNoteAt({10, 10});
    ASSERT_EQ(win->Notes().size(), 1u) << c.typed;
    EXPECT_EQ(win->Notes()[0].font.escapement, c.tenths) << c.typed;
  }
}

TEST_F(NotesTest, HyphensBecomeTheChosenCharacterOnlyForACodeBelow256) {
  // The code 150 is 0x96 and 61 is the equals sign. 0 and 256 fall outside the usable codes and
  // leave the hyphen alone. The first literal is split because b is a hex digit and would join the
  // escape.
  const struct {
    const char* code;
    const char* result;
  } cases[] = {{"150",
                "a\x96"
                "b"},
               {"0", "a-b"},
               {"256", "a-b"},
               {"61", "a=b"}};
  for (const auto& c : cases) {
    win->Notes().clear();
    StrictScript script;
    script.Expect(kNoteDialogTemplate)
        .SetText(TTextDlg::kIdText, "a-b")
        .SetCheck(TTextDlg::kIdHyphen, 1)
        .SetText(TTextDlg::kIdHyphenCode, c.code)
        .Press(1);
    win->EditNoteAt({10, 10});
    ASSERT_EQ(win->Notes().size(), 1u);
    EXPECT_EQ(win->Notes()[0].text, c.result) << c.code;
  }
}

TEST_F(NotesTest, EmptyingANoteDeletesItAndRenumbersTheRest) {
  for (const char* s : {"a", "b", "c"}) win->Notes().push_back(Note(s));
  // Moves the middle note away from the other two, which share one place, so the click below can
  // hit no other.
  win->Notes()[1].x1 = 1;
  win->Notes()[1].x2 = 3;
  RenumberNotes(win->Notes());
  QImage image;
  PaintNotes(image);  // measures the boxes
  const platform::Point at = TopLeft(win->Notes()[1]);
  StrictScript script;
  script.Expect(kNoteDialogTemplate).ExpectText(TTextDlg::kIdText, "b").SetText(TTextDlg::kIdText, "").Press(1);
  // Two pixels in from the corner, because the edge itself does not count as a hit.
  win->EditNoteAt({at.x + 2, at.y + 2});
  ASSERT_EQ(win->Notes().size(), 2u);
  EXPECT_EQ(win->Notes()[0].text, "a");
  EXPECT_EQ(win->Notes()[1].text, "c");
  // Note c moves up from number 2 to 1 to fill the gap.
  EXPECT_EQ(win->Notes()[1].number, 1);
}

TEST_F(NotesTest, CancelChangesNothing) {
  win->Notes().push_back(Note("a"));
  StrictScript script;
  script.Expect(kNoteDialogTemplate).SetText(TTextDlg::kIdText, "otro").Press(2);
  // The click lands on empty space, so accepting would have added a second note.
  win->EditNoteAt({300, 300});
  ASSERT_EQ(win->Notes().size(), 1u);
  EXPECT_FALSE(win->Document().Modified());
}

TEST_F(NotesTest, OtroNeedsAnItemAndTakesTheSelectedOne) {
  // Lets the dialog offer the choice of an anchor item; the list of items is still empty.
  win->SetAnchorItemsAvailable(true);
  {
    // The first Press(1) is refused and leaves the dialog open, which is why the script goes on
    // with Press(2).
    StrictScript script;  // no items: "otro" cannot close, cancel then
    script.Expect(kNoteDialogTemplate)
        .SetText(TTextDlg::kIdText, "a")
        .SetCheck(TTextDlg::kIdOther, 1)
        .Press(1)
        .Press(2);
    win->EditNoteAt({10, 10});
    EXPECT_TRUE(win->Notes().empty());
  }
  win->items = {4, 7};
  {
    StrictScript script;  // two rows: one must be selected
    script.Expect(kNoteDialogTemplate)
        .SetText(TTextDlg::kIdText, "a")
        .SetCheck(TTextDlg::kIdOther, 1)
        .Press(1)
        .Select(TTextDlg::kIdAnchorList, {1})
        .Press(1);
    win->EditNoteAt({10, 10});
  }
  ASSERT_EQ(win->Notes().size(), 1u);
  // The note stores the item, not the row: the selected row 1 of {4, 7} is item 7.
  EXPECT_EQ(win->Notes()[0].anchor, 7);
}

TEST_F(NotesTest, DeleteAllAsksFirst) {
  win->Notes().push_back(Note("a"));
  EXPECT_TRUE(win->IsCommandEnabled(kCmDeleteAllTexts));
  {
    StrictScript script;
    script.Expect("YNMBOX").Press(89);  // no
    win->Command(kCmDeleteAllTexts);
  }
  // Answering no leaves the note in place.
  EXPECT_EQ(win->Notes().size(), 1u);
  {
    StrictScript script;
    script.Expect("YNMBOX").Press(88);  // sí
    win->Command(kCmDeleteAllTexts);
  }
  EXPECT_TRUE(win->Notes().empty());
  // With no notes left, both commands go back to being disabled.
  EXPECT_FALSE(win->IsCommandEnabled(kCmDeleteAllTexts));
  EXPECT_FALSE(win->IsCommandEnabled(kCmToggleTexts));
}

// ---------------------------------------------------------------- view changes

TEST_F(NotesTest, FrameNotesKeepTheirScreenPlaceFigureNotesFollowTheWorld) {
  win->Notes().push_back(Note("marco", kAnchorFrame));
  win->Notes().push_back(Note("figura", kAnchorFixed));
  // Both places are taken before the view changes, to compare with the pixels afterwards.
  const platform::Point frameBefore = TopLeft(win->Notes()[0]);
  const platform::Point figureBefore = TopLeft(win->Notes()[1]);
  win->SetViewCentre(0, 0, 2.5L);  // zoom in around the centre
  const platform::Point frameAfter = TopLeft(win->Notes()[0]);
  // One pixel of slack, since the way from world to pixels rounds and the scale has changed.
  EXPECT_NEAR(frameAfter.x, frameBefore.x, 1);
  EXPECT_NEAR(frameAfter.y, frameBefore.y, 1);
  const platform::Point figureAfter = TopLeft(win->Notes()[1]);
  // A figure note keeps its world x of -2, so its pixel is whatever the new view gives for -2.
  EXPECT_EQ(figureAfter.x, win->WorldToPixelX(-2));
  EXPECT_NE(figureAfter.x, figureBefore.x);
  win->SetViewCentre(3, 1, 2.5L);  // a pan moves the frame note with the view
  const platform::Point framePanned = TopLeft(win->Notes()[0]);
  EXPECT_NEAR(framePanned.x, frameBefore.x, 1);
  EXPECT_NEAR(framePanned.y, frameBefore.y, 1);
}

TEST_F(NotesTest, ItemNotesFollowTheirItemsPoint) {
  win->Notes().push_back(Note("p", 0));
  win->Notes()[0].x1 = 0.5L;
  win->Notes()[0].y2 = 0.25L;
  win->point0 = {2, 3};
  TextRec t = win->Notes()[0];
  win->NoteToWorld(t);
  // The stored corner is an offset from the item's point: 2 + 0.5 = 2.5 and 3 + 0.25 = 3.25. These
  // values are exact in binary.
  EXPECT_EQ(t.x1, 2.5L);
  EXPECT_EQ(t.y2, 3.25L);
}

// ---------------------------------------------------------------- drawing and hits

TEST_F(NotesTest, DrawingMeasuresTheBoxAndHiddenNotesNeitherDrawNorHit) {
  win->Notes().push_back(Note("Texto"));
  QImage image;
  PaintNotes(image);
  const TextRec& t = win->Notes()[0];
  const platform::Point at = TopLeft(t);
  // x2 and y1 now hold the measured box, not the values the helper put in.
  const int right = win->WorldToPixelX(t.x2);
  const int bottom = win->WorldToPixelY(t.y1);
  EXPECT_GT(right - at.x, 20);
  EXPECT_GT(bottom - at.y, 8);
  bool inked = false;
  for (int x = at.x; x < right; ++x)
    for (int y = at.y; y < bottom; ++y) inked = inked || image.pixel(x, y) != qRgb(255, 255, 255);
  EXPECT_TRUE(inked);

  platform::Point grab;
  platform::Size box;
  EXPECT_EQ(win->FindNoteAt({at.x + 3, at.y + 3}, grab, box, win->Notes()), &win->Notes()[0]);
  // grab is the distance from the note's top left corner to the mouse, which a drag needs to keep
  // the note under the pointer.
  EXPECT_EQ(grab, (platform::Point{3, 3}));
  EXPECT_EQ(win->FindNoteAt({at.x, at.y + 3}, grab, box, win->Notes()), nullptr);  // the edge is outside

  // The command clears the visible flag of the note; the note itself stays in the list.
  win->Command(kCmToggleTexts);
  EXPECT_EQ(win->Notes()[0].visible, 0);
  EXPECT_EQ(win->FindNoteAt({at.x + 3, at.y + 3}, grab, box, win->Notes()), nullptr);
  PaintNotes(image);
  bool any = false;
  for (int x = 0; x < kPlotWidth; ++x)
    for (int y = 0; y < kPlotHeight; ++y) any = any || image.pixel(x, y) != qRgb(255, 255, 255);
  EXPECT_FALSE(any);
}

TEST_F(NotesTest, ARotatedNoteIsHitAlongItsTurnedBox) {
  win->Notes().push_back(Note("Texto largo"));
  QImage image;
  PaintNotes(image);
  // Turned after painting, so the box keeps the width and height measured for level text. The
  // angle is in tenths of a degree.
  win->Notes()[0].font.escapement = 900;  // quarter turn: the box runs upward
  const platform::Point at = TopLeft(win->Notes()[0]);
  platform::Point grab;
  platform::Size box;
  // The turn is about the top left corner: the text now runs upward and its height extends to the
  // right, so 3 to the right and 10 up is inside.
  EXPECT_NE(win->FindNoteAt({at.x + 3, at.y - 10}, grab, box, win->Notes()), nullptr);
  // This point would lie in the level box, but it is below the start of the turned one.
  EXPECT_EQ(win->FindNoteAt({at.x + 10, at.y + 3}, grab, box, win->Notes()), nullptr);
}

TEST_F(NotesTest, DraggingMovesTheNoteAndADropOutsideKeepsIt) {
  win->Notes().push_back(Note("arrastre", kAnchorFrame));
  QImage image;
  PaintNotes(image);
  const platform::Point at = TopLeft(win->Notes()[0]);
  using K = platform::MouseEvent::Kind;
  // The events are queued first, because DragNoteInList takes them while it runs and returns when
  // the button goes up.
  win->InjectMouse({K::Move, platform::MouseButton::None, at.x + 30, at.y + 40, {}, Qt::LeftButton});
  win->InjectMouse({K::Up, platform::MouseButton::Left, at.x + 52, at.y + 22, {}, Qt::NoButton});
  EXPECT_TRUE(win->DragNoteInList({at.x + 2, at.y + 2}, win->Notes()));
  // The note was grabbed 2 pixels in from its corner and released at +52, +22, so the corner moves
  // by 50 and 20.
  EXPECT_EQ(TopLeft(win->Notes()[0]), (platform::Point{at.x + 50, at.y + 20}));
  EXPECT_TRUE(win->Document().Modified());

  win->InjectMouse({K::Up, platform::MouseButton::Left, -40, 5, {}, Qt::NoButton});
  // Still true, because a note was grabbed; the drop at x = -40 is outside and leaves it where it
  // was.
  EXPECT_TRUE(win->DragNoteInList({at.x + 52, at.y + 22}, win->Notes()));
  EXPECT_EQ(TopLeft(win->Notes()[0]), (platform::Point{at.x + 50, at.y + 20}));
  // No note lies under this point, so no drag begins.
  EXPECT_FALSE(win->DragNoteInList({2, 2}, win->Notes()));
}

TEST_F(NotesTest, PicTeXNotesPutTheTextAtTheBoxCentre) {
  win->NumberFormat().SetDecimals(2);
  win->Notes().push_back(Note("a+b"));
  // The centre is (-2 + 0) / 2 = -1 and (1 + 2) / 2 = 1.5, written with the two decimals set
  // above. Nothing has been painted, so the box is still the one from the helper.
  EXPECT_EQ(win->PicTeXNoteText(win->Notes()), "\\put {$a+b$} at -1.00 1.50\r\n");
}
