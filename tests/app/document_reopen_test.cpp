// Documents opened again: a document opened, painted and saved unchanged is
// the same file, however often that is done, whatever its notes, captions
// and pictures are anchored to.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../plot2d/plot2d_test_window.h"
#include "../plot3d/plot3d_test_window.h"
#include "canvas/PictureRec.h"
#include "canvas/TQUIWint.h"
#include "canvas/TextRec.h"
#include "plot/ExmpKind.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Notes, a caption and a picture on `anchor` (a picture has no frame anchor:
// it takes the fixed one), at places whose binary digits run to the end of a
// long double, so that any sum with the anchor's point is rounded.
template <class Win>
void Decorate(Win& w, std::int16_t anchor) {
  TextRec note;
  note.text = "nota";
  note.anchor = anchor;
  for (const long double at : {0.1L, -2.7L / 3, 1e-3L / 7, 5.3L}) {
    note.x1 = at;
    note.y2 = -at / 3;
    note.x2 = at + 1;
    note.y1 = note.y2 - 1;
    w.Notes().push_back(note);
  }
  RenumberNotes(w.Notes());
  w.AddEquationCaption(0);
  TextRec& caption = w.Captions().back();
  caption.anchor = anchor;
  caption.x1 = 0.7L / 3;
  caption.y2 = -0.1L;
  PictureRec picture;
  picture.emf = w.RecordPicture();
  picture.anchor = anchor == kAnchorFrame ? kAnchorFixed : anchor;
  picture.x1 = 0.1L / 3;
  picture.x2 = 0.9L;
  picture.y1 = -0.3L / 7;
  picture.y2 = 1.1L;
  w.Pictures().push_back(std::move(picture));
}

template <class Win>
void Paint(Win& w) {
  w.Layers().SetBaseValid(false);
  w.Invalidate();
  w.UpdateWindow();
}

// Opens `from` in a new window, paints it and saves it as `to`.
template <class Win>
Bytes OpenPaintSave(const std::string& from, const std::string& to) {
  Win w;
  w.Document().SetFileName(from);
  EXPECT_EQ(w.OpenDocument(), 0) << from;
  Paint(w);
  w.Document().SetFileName(to);
  EXPECT_TRUE(w.WriteDocument()) << to;
  return Slurp(to);
}

// A document made by `make` (which leaves the window with one example and
// a view of its own), decorated on `anchor` and saved; then opened, painted
// and saved three times over: from the first opening on (which measures the
// notes' boxes again), every save is the same file.
template <class Win, class Make>
void ExpectSavesAlike(const kvtest::ScratchConfig& dir, const std::string& extension, std::int16_t anchor,
                      Make make) {
  const std::string made = dir.Path("hecho" + extension);
  {
    Win w;
    make(w);
    Decorate(w, anchor);
    w.Document().SetFileName(made);
    ASSERT_TRUE(w.WriteDocument());
  }
  std::string from = made;
  Bytes first;
  for (int round = 1; round <= 3; ++round) {
    const std::string to = dir.Path("vuelta" + std::to_string(round) + extension);
    const Bytes saved = OpenPaintSave<Win>(from, to);
    ASSERT_FALSE(saved.empty()) << "round " << round;
    if (round == 1)
      first = saved;
    else
      EXPECT_TRUE(saved == first) << "round " << round << " differs from the first";
    from = to;
  }
}

// Painting a window leaves where its notes, captions and pictures are kept
// as it was: their stored places are what the document reads and writes.
template <class Win, class Make>
void ExpectPaintingKeepsPlaces(std::int16_t anchor, Make make) {
  Win w;
  make(w);
  Decorate(w, anchor);
  const TextList notes = w.Notes();
  const TextList captions = w.Captions();
  const PictureList pictures = w.Pictures();
  Paint(w);
  ASSERT_EQ(w.Notes().size(), notes.size());
  for (std::size_t k = 0; k < notes.size(); ++k) {
    EXPECT_EQ(w.Notes()[k].x1, notes[k].x1) << "note " << k;
    EXPECT_EQ(w.Notes()[k].y2, notes[k].y2) << "note " << k;
  }
  ASSERT_EQ(w.Captions().size(), captions.size());
  EXPECT_EQ(w.Captions().back().x1, captions.back().x1);
  EXPECT_EQ(w.Captions().back().y2, captions.back().y2);
  EXPECT_TRUE(w.Pictures() == pictures);
}

void Make2D(kvtest::Plot2DWin& w) {
  w.Add(kind::Explicit, {"", "x*x/3"});
  // A centre far from the places kept relative to it.
  w.SetViewLimits(1000.3L, -1700.7L, 2000.9L, 2000.1L, true);
}

void Make3D(kvtest::Plot3DWin& w) {
  w.Add3(kind::Surface, {"", "", "x*y/3"}, {-1, 1}, {-1, 1});
  EXPECT_TRUE(w.View3().SetObserver({-40, 30, 20}));
}

TEST(ReopenedDocument, PaintingKeepsEveryStoredPlace) {
  for (const std::int16_t anchor : {kAnchorFixed, kAnchorFrame, std::int16_t{0}}) {
    SCOPED_TRACE(testing::Message() << "anchor " << anchor);
    {
      SCOPED_TRACE("2D");
      ExpectPaintingKeepsPlaces<kvtest::Plot2DWin>(anchor, Make2D);
    }
    {
      SCOPED_TRACE("3D");
      ExpectPaintingKeepsPlaces<kvtest::Plot3DWin>(anchor, Make3D);
    }
  }
}

// A document's frame notes belong to the view it stored; the view fitted
// again to its picture as it opens differs from that one in its last digits
// only, and must not move them by those digits on every opening. A real
// change of the view still keeps them in place on the frame.
TEST(ReopenedDocument, AViewFittedAgainLeavesFrameNotesAsStored) {
  TextList list(1);
  list[0].anchor = kAnchorFrame;
  list[0].x1 = -5.5L / 3;
  list[0].y2 = 4.8L / 7;
  const TextRec stored = list[0];
  const LdPoint2 half{7.1L / 3, 4.3L / 3};
  TQUIWint::RescaleList(list, {half.x * (1 + 1e-18L), std::nextafter(half.y, 0.0L)}, half);
  EXPECT_EQ(list[0].x1, stored.x1);
  EXPECT_EQ(list[0].y2, stored.y2);
  TQUIWint::RescaleList(list, {2 * half.x, half.y}, half);
  EXPECT_EQ(list[0].x1, 2 * stored.x1);
  EXPECT_EQ(list[0].y2, stored.y2);
}

TEST(ReopenedDocument, IsSavedAlikeOnEveryAnchor) {
  kvtest::ScratchConfig dir;
  for (const std::int16_t anchor : {kAnchorFixed, kAnchorFrame, std::int16_t{0}}) {
    SCOPED_TRACE(testing::Message() << "anchor " << anchor);
    {
      SCOPED_TRACE("2D");
      ExpectSavesAlike<kvtest::Plot2DWin>(dir, ".kv2", anchor, Make2D);
    }
    {
      SCOPED_TRACE("3D");
      ExpectSavesAlike<kvtest::Plot3DWin>(dir, ".kv3", anchor, Make3D);
    }
  }
}

}  // namespace
