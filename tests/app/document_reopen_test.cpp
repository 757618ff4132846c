// Documents opened again: a document opened, painted and saved unchanged is
// the same file, however often that is done, whatever its notes, captions
// and pictures are anchored to; and its windows come back at the sizes and
// with the views they were saved with.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../plot2d/plot2d_test_window.h"
#include "../plot3d/plot3d_test_window.h"
#include "../support/file_bytes.h"
#include "app/WindowMakers.h"
#include "canvas/CanvasCommands.h"
#include "canvas/PictureRec.h"
#include "canvas/TQUIWint.h"
#include "canvas/TextRec.h"
#include "math/ByteIo.h"
#include "platform/Application.h"
#include "platform/DialogScript.h"
#include "platform/KeyPoll.h"
#include "plot/ExmpKind.h"
#include "plot2d/TDom2Win.h"
#include "plot2d/TRan2Win.h"
#include "plot3d/Plot3Commands.h"
#include "plot3d/TPlot3Win.h"
#include "plot3d/TPlotSWin.h"
#include "shell/FileHeader.h"
#include "tools/PlotDocument.h"
#include "tools/TPlotAWin.h"

namespace {

using kvtest::Bytes;
using kvtest::Slurp;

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
void ExpectSavesAlike(const kvtest::ScratchConfig& dir, const std::string& extension, std::int16_t anchor, Make make) {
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

// What a window shows of a document: its size and its view.
struct Shown {
  platform::WindowPlacement placement;
  platform::Size client;
  LdPoint2 centre;
  LdPoint2 halfWidth;
};

Shown ShownBy(const TQUIWint& w) {
  return Shown{w.GetPlacement(), {w.ClientWidth(), w.ClientHeight()}, w.View().Centre(), w.View().HalfWidth()};
}

void ExpectShownAlike(const Shown& saved, const Shown& opened) {
  EXPECT_EQ(opened.placement.width, saved.placement.width);
  EXPECT_EQ(opened.placement.height, saved.placement.height);
  EXPECT_EQ(opened.client.cx, saved.client.cx);
  EXPECT_EQ(opened.client.cy, saved.client.cy);
  EXPECT_EQ(opened.centre.x, saved.centre.x);
  EXPECT_EQ(opened.centre.y, saved.centre.y);
  EXPECT_EQ(opened.halfWidth.x, saved.halfWidth.x);
  EXPECT_EQ(opened.halfWidth.y, saved.halfWidth.y);
}

struct ReopenedWindows : ::testing::Test {
  static void SetUpTestSuite() { RegisterWindowMakers(); }
  ReopenedWindows() {
    platform::SetTestMode(true);
    platform::MessageLog::Clear();
  }
  ~ReopenedWindows() override { platform::ResetTestMode(); }
  kvtest::ScratchConfig dir;
};

// A domain and range pair as the launcher makes it (settings files neither
// read nor written), opening `path` if one is given.
class MappingPair {
 public:
  explicit MappingPair(const std::string& path = {}) : domain(nullptr, "dominio1.ma2"), range(nullptr, "rango") {
    for (TMap2Win* w : {static_cast<TMap2Win*>(&domain), static_cast<TMap2Win*>(&range)}) {
      w->SetDeleteOnClose(false);
      w->Settings().SetReadsAtSetup(false);
      w->Settings().SetWritesAtClose(false);
    }
    PairMappingWindows(domain, range, false);
    domain.Document().SetInitialPath(path);
    domain.Create();
    domain.Show();
    range.Create();
    range.Show();
    domain.UpdateWindow();
    range.UpdateWindow();
  }
  ~MappingPair() {
    domain.DestroyWindow();
    if (!range.IsDestroyed()) range.DestroyWindow();
  }
  TDom2Win domain;
  TRan2Win range;
};

// A pair with a mapping, drawn, saved and opened again: both windows come
// back at their sizes and with their views, whether the range view was
// fitted to the image of the grid or set by the user.
TEST_F(ReopenedWindows, AMappingsWindowsComeBackAsSaved) {
  for (const bool fitted : {true, false}) {
    SCOPED_TRACE(fitted ? "fitted" : "set");
    const std::string path = dir.Path(fitted ? "ajustada.ma2" : "puesta.ma2");
    Shown domain{}, range{};
    {
      MappingPair pair;
      platform::DialogScript script([](const std::string& m) { ADD_FAILURE() << m; });
      script.Expect("EQUA402").Press(1);
      ASSERT_TRUE(pair.domain.Command(kCmNewMapping));
      ASSERT_TRUE(script.Done());
      const platform::WindowPlacement p = pair.range.GetPlacement();
      pair.range.MoveWindow(p.x, p.y, p.width - 30, p.height - 55);
      if (!fitted) pair.range.View().SetCentre({1.5L, -2.0L}, 7.0L);
      pair.range.SetupView();
      pair.domain.UpdateWindow();
      pair.range.UpdateWindow();
      domain = ShownBy(pair.domain);
      range = ShownBy(pair.range);
      pair.domain.Document().SetFileName(path);
      pair.domain.Document().SetNamed(true);
      ASSERT_TRUE(pair.domain.SaveDocument());
    }
    MappingPair opened(path);
    ASSERT_EQ(opened.domain.Space().MappingIndex(), 2);
    {
      SCOPED_TRACE("domain");
      ExpectShownAlike(domain, ShownBy(opened.domain));
    }
    {
      SCOPED_TRACE("range");
      ExpectShownAlike(range, ShownBy(opened.range));
    }
  }
}

class CurveWin : public kvtest::WithExamples<TPlotAWin> {
 public:
  CurveWin() : WithExamples(nullptr, "sinnombre1.kv2") {
    SetDeleteOnClose(false);
    Settings().SetReadsAtSetup(false);
    Settings().SetWritesAtClose(false);
    Create();
  }
  TPlotSWin* Surfaces() const { return dynamic_cast<TPlotSWin*>(SurfaceWindow.Get()); }
};

// A surface of revolution's window, sized by the user and saved, opened
// again as the launcher opens a document: it comes back at its size, so
// that its picture has the scale it was saved with.
TEST_F(ReopenedWindows, ASurfaceWindowComesBackAsSaved) {
  CurveWin w;
  const int curve = w.Add(kind::Explicit, {"", "1+x*x/4"}, 0, 2);
  w.MakeDescription(static_cast<std::int16_t>(curve));
  ASSERT_EQ(w.ShowSurfaceOfRevolution(static_cast<std::int16_t>(curve)), 0);
  TPlotSWin& d = *w.Surfaces();
  const platform::WindowPlacement p = d.GetPlacement();
  // Smaller than the window a new document gets, and of another shape.
  d.MoveWindow(p.x, p.y, p.width - 2, p.height - 25);
  d.SetupView();
  d.UpdateWindow();
  const Shown saved = ShownBy(d);
  const std::string path = dir.Path("giro.kv3");
  d.Document().SetFileName(path);
  ASSERT_TRUE(d.WriteDocument());

  TPlot3Win opened(nullptr, "sinnombre1.kv3");
  opened.SetDeleteOnClose(false);
  opened.Settings().SetReadsAtSetup(false);
  opened.Settings().SetWritesAtClose(false);
  opened.Document().SetInitialPath(path);
  opened.Create();
  opened.Show();
  opened.UpdateWindow();
  ASSERT_EQ(opened.Inventory().LastUsed(), 0);
  ExpectShownAlike(saved, ShownBy(opened));
  opened.DestroyWindow();
}

// ------------------------------------------------------------ windows of other sizes

// A document's bytes but for the window's placement in its header.
Bytes WithoutPlacement(Bytes file) {
  FileHeader header;
  ByteReader in(file);
  if (!FileHeader::Read(in, header)) return file;
  header.x = header.y = header.width = header.height = header.zoomed = 0;
  Bytes head;
  ByteWriter out(head);
  header.Write(out);
  std::copy(head.begin(), head.end(), file.begin());
  return file;
}

// As a document saved on a larger screen: its window does not fit this one.
void PlaceBeyondTheScreen(const std::string& path) {
  Bytes file = Slurp(path);
  FileHeader header;
  ByteReader in(file);
  ASSERT_TRUE(FileHeader::Read(in, header));
  header.width = platform::Application::ScreenWidth() + 300;
  header.height = platform::Application::ScreenHeight() + 200;
  Bytes head;
  ByteWriter out(head);
  header.Write(out);
  std::copy(head.begin(), head.end(), file.begin());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

// Shown notes and captions on every anchor (the fixed place, the frame, the
// point example `item`), at places whose digits run to the end of a long
// double.
template <class Win>
void DecorateShown(Win& w, std::int16_t item) {
  TextRec note;
  note.text = "nota";
  for (const std::int16_t anchor : {kAnchorFixed, kAnchorFrame, item}) {
    note.anchor = anchor;
    for (const long double at : {0.1L, -2.7L / 3}) {
      note.x1 = at;
      note.y2 = -at / 3;
      w.Notes().push_back(note);
    }
  }
  RenumberNotes(w.Notes());
  // One caption for each example, as the window makes them.
  if (w.Captions().empty())
    for (int i = 0; i <= w.Inventory().LastUsed(); ++i) w.AddEquationCaption(static_cast<std::int16_t>(i));
  const std::int16_t anchors[] = {kAnchorFrame, kAnchorFixed, item};
  for (std::size_t i = 0; i < w.Captions().size(); ++i) {
    TextRec& caption = w.Captions()[i];
    caption.visible = 1;
    caption.anchor = anchors[i % 3];
    if (caption.anchor != kAnchorFrame) {
      caption.x1 = 0.7L / 3 + static_cast<long double>(i);
      caption.y2 = -0.1L * static_cast<long double>(i);
    }
  }
}

void MakeCentred2D(kvtest::Plot2DWin& w) {
  for (const int i :
       {w.Add(kind::Explicit, {"", "x*x/3"}), w.Add(kind::Point, {"1", "2"}), w.Add(kind::Explicit, {"", "SIN(x)"})})
    w.MakeDescription(static_cast<std::int16_t>(i));
  w.SetViewCentre(0.3L, -1.7L, 6.1L / 3);
  DecorateShown(w, 1);
}

void MakeCornered2D(kvtest::Plot2DWin& w) {
  MakeCentred2D(w);
  w.SetViewLimits(1000.3L, -1700.7L, 2000.9L, 2000.1L, true);
}

void MakeCaptioned3D(kvtest::Plot3DWin& w) {
  w.MakeDescription(static_cast<std::int16_t>(w.Add3(kind::Surface, {"", "", "x*y/3"}, {-1, 1}, {-1, 1})));
  EXPECT_TRUE(w.View3().SetObserver({-40, 30, 20}));
  w.SetupView();
  DecorateShown(w, 0);
}

enum class Sized { Stored, Smaller, BeyondTheScreen, ResizedAfterOpening };
enum class ViewChange { None, Zoom, Spin };

template <class Win>
void ChangeView(Win& w, ViewChange change);
template <>
void ChangeView(kvtest::Plot2DWin& w, ViewChange change) {
  if (change == ViewChange::Zoom) w.Command(kCmZoomIn);
}
template <>
void ChangeView(kvtest::Plot3DWin& w, ViewChange change) {
  if (change == ViewChange::Zoom) w.Command(cm3::kObserverNearer);
  if (change == ViewChange::Spin) {
    // One frame of the turn, then 'S'.
    w.InjectKey(platform::MakeKeyEvent(Qt::Key_S, Qt::NoModifier, 's'));
    w.Command(cm3::kSpin);
  }
}

// Every list of notes a document keeps, in one order.
template <class Win>
std::vector<TextRec> AllNotes(const Win& w) {
  std::vector<TextRec> all(w.Notes().begin(), w.Notes().end());
  all.insert(all.end(), w.Captions().begin(), w.Captions().end());
  return all;
}

// Where a window shows a document: its plot area, its view, and each note
// and caption's top-left pixel and size.
struct Picture {
  platform::Size client;
  LdPoint2 centre;
  LdPoint2 halfWidth;
  std::vector<LdPoint2> places;
  std::vector<platform::Size> boxes;
  bool operator==(const Picture& o) const {
    const auto same = [](LdPoint2 a, LdPoint2 b) { return a.x == b.x && a.y == b.y; };
    return client == o.client && same(centre, o.centre) && same(halfWidth, o.halfWidth) && boxes == o.boxes &&
           std::equal(places.begin(), places.end(), o.places.begin(), o.places.end(), same);
  }
};

template <class Win>
Picture PictureOf(Win& w) {
  Picture p{{w.ClientWidth(), w.ClientHeight()}, w.View().Centre(), w.View().HalfWidth(), {}, {}};
  for (const TextRec& t : AllNotes(w)) {
    const TextRec shown = w.WorldNote(t);
    p.places.push_back({w.WorldToPixelXf(shown.x1), w.WorldToPixelYf(shown.y2)});
    p.boxes.push_back(w.NoteBox(t));
  }
  return p;
}

// Each note's place on the picture: a frame note's as a share of the
// frame, any other's in world units.
template <class Win>
std::vector<LdPoint2> PlacesOnTheFrame(Win& w) {
  std::vector<LdPoint2> out;
  const LdRect& v = w.View().Limits();
  for (const TextRec& t : AllNotes(w)) {
    const TextRec shown = w.WorldNote(t);
    if (t.anchor == kAnchorFrame)
      out.push_back({(shown.x1 - v.xmin) / (v.xmax - v.xmin), (v.ymax - shown.y2) / (v.ymax - v.ymin)});
    else
      out.push_back({shown.x1, shown.y2});
  }
  return out;
}

void ExpectSamePlaces(const std::vector<LdPoint2>& made, const std::vector<LdPoint2>& shown) {
  ASSERT_EQ(made.size(), shown.size());
  for (std::size_t k = 0; k < made.size(); ++k) {
    EXPECT_NEAR(static_cast<double>(shown[k].x), static_cast<double>(made[k].x), 1e-12 * (1 + std::fabs(made[k].x)))
        << "note " << k;
    EXPECT_NEAR(static_cast<double>(shown[k].y), static_cast<double>(made[k].y), 1e-12 * (1 + std::fabs(made[k].y)))
        << "note " << k;
  }
}

// A document made by `make` in a window of the stored size, shown, its view
// changed by `change` and saved; then opened in a window sized by `sized`,
// shown and saved unchanged: that file is the one read but for the window's
// placement, and the notes stand where they stood on the frame. Opened
// again, its window shows the picture it was saved from, and saving it
// again writes the same bytes.
template <class Win, class Make>
void ExpectReopenedAlike(const kvtest::ScratchConfig& dir, const std::string& extension, Make make, ViewChange change,
                         Sized sized) {
  const std::string made = dir.Path("hecho" + extension);
  std::vector<LdPoint2> placesMade;
  {
    Win w;
    make(w);
    Paint(w);
    ChangeView(w, change);
    Paint(w);
    placesMade = PlacesOnTheFrame(w);
    w.Document().SetFileName(made);
    ASSERT_TRUE(w.WriteDocument());
  }
  if (sized == Sized::BeyondTheScreen) PlaceBeyondTheScreen(made);
  const std::string once = dir.Path("una" + extension);
  Picture saved;
  {
    Win w;
    w.Document().SetFileName(made);
    ASSERT_EQ(w.OpenDocument(), 0);
    if (sized == Sized::Smaller) w.SetClientSize(300, 240);
    Paint(w);
    if (sized == Sized::ResizedAfterOpening) {
      w.SetClientSize(520, 480);
      Paint(w);
    }
    ExpectSamePlaces(placesMade, PlacesOnTheFrame(w));
    saved = PictureOf(w);
    w.Document().SetFileName(once);
    ASSERT_TRUE(w.WriteDocument());
  }
  EXPECT_TRUE(WithoutPlacement(Slurp(once)) == WithoutPlacement(Slurp(made)))
      << "saved unchanged, it differs from the document read in more than its placement";
  const std::string twice = dir.Path("dos" + extension);
  {
    Win w;
    w.Document().SetFileName(once);
    ASSERT_EQ(w.OpenDocument(), 0);
    Paint(w);
    EXPECT_TRUE(PictureOf(w) == saved) << "opened again, the picture is not the one saved";
    w.Document().SetFileName(twice);
    ASSERT_TRUE(w.WriteDocument());
  }
  EXPECT_TRUE(Slurp(twice) == Slurp(once)) << "a second save changed the document";
}

const std::pair<Sized, const char*> kWindows[] = {
    {Sized::Stored, "the stored size"},
    {Sized::Smaller, "a smaller window"},
    {Sized::BeyondTheScreen, "larger than the screen"},
    {Sized::ResizedAfterOpening, "resized after opening"},
};

TEST(ReopenedDocument, IsTheDocumentReadInAWindowOfAnySize) {
  kvtest::ScratchConfig dir;
  for (const auto& [sized, window] : kWindows) {
    SCOPED_TRACE(window);
    for (const auto& [change, changed] : {std::pair{ViewChange::None, "as made"}, {ViewChange::Zoom, "zoomed"}}) {
      SCOPED_TRACE(changed);
      {
        SCOPED_TRACE("2D by centre");
        ExpectReopenedAlike<kvtest::Plot2DWin>(dir, ".kv2", MakeCentred2D, change, sized);
      }
      {
        SCOPED_TRACE("2D by corners");
        ExpectReopenedAlike<kvtest::Plot2DWin>(dir, ".kv2", MakeCornered2D, change, sized);
      }
    }
    for (const auto& [change, changed] :
         {std::pair{ViewChange::None, "as made"}, {ViewChange::Zoom, "nearer"}, {ViewChange::Spin, "spun"}}) {
      SCOPED_TRACE(changed);
      SCOPED_TRACE("3D");
      ExpectReopenedAlike<kvtest::Plot3DWin>(dir, ".kv3", MakeCaptioned3D, change, sized);
    }
  }
}

// A document that names no plot area for its view (written before it was
// kept, or by another program) keeps its frame notes on the frame in a
// window of any size, and from its first save on it is saved alike.
TEST(ReopenedDocument, OneNamingNoAreaKeepsItsNotesOnTheFrame) {
  kvtest::ScratchConfig dir;
  const std::string made = dir.Path("antiguo.kv2");
  std::vector<LdPoint2> placesMade;
  {
    kvtest::Plot2DWin w;
    MakeCentred2D(w);
    Paint(w);
    placesMade = PlacesOnTheFrame(w);
    w.Document().SetFileName(made);
    ASSERT_TRUE(w.WriteDocument());
  }
  {
    Bytes file = Slurp(made);
    for (const int word : {plotdoc::WordViewWidth, plotdoc::WordViewHeight})
      for (std::size_t b = 0; b < 2; ++b) file[kLeadingAreaSize + 2 * static_cast<std::size_t>(word) + b] = 0;
    std::ofstream(made, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  }
  std::string from = made;
  Picture saved;
  Bytes first;
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    kvtest::Plot2DWin w;
    w.Document().SetFileName(from);
    ASSERT_EQ(w.OpenDocument(), 0);
    if (round == 1) w.SetClientSize(520, 480);
    Paint(w);
    ExpectSamePlaces(placesMade, PlacesOnTheFrame(w));
    if (round > 1) {
      EXPECT_TRUE(PictureOf(w) == saved) << "opened again, the picture is not the one saved";
    }
    saved = PictureOf(w);
    const std::string to = dir.Path("vuelta" + std::to_string(round) + ".kv2");
    w.Document().SetFileName(to);
    ASSERT_TRUE(w.WriteDocument());
    if (round == 2) first = Slurp(to);
    if (round == 3) {
      EXPECT_TRUE(Slurp(to) == first) << "a later save changed the document";
    }
    from = to;
  }
}

// A mapping's pair: its domain window's document, with notes and captions on
// every anchor, opened in a window of the stored size, resized after
// opening, or from a screen larger than this one, is saved unchanged but for
// the windows' placement; opened again, both windows show what was saved,
// and a second save writes the same bytes.
TEST_F(ReopenedWindows, AMappingIsTheDocumentReadInAWindowOfAnySize) {
  for (const auto& [sized, window] : kWindows) {
    if (sized == Sized::Smaller) continue;  // the pair shows its document as it opens it
    SCOPED_TRACE(window);
    for (const auto& [change, changed] : {std::pair{ViewChange::None, "as made"}, {ViewChange::Zoom, "zoomed"}}) {
      SCOPED_TRACE(changed);
      const std::string made = dir.Path("hecho.ma2");
      std::vector<LdPoint2> placesMade;
      {
        MappingPair pair;
        platform::DialogScript script([](const std::string& m) { ADD_FAILURE() << m; });
        script.Expect("EQUA402").Press(1);
        ASSERT_TRUE(pair.domain.Command(kCmNewMapping));
        ASSERT_TRUE(script.Done());
        // Described as a document read is.
        for (int i = 0; i <= pair.domain.Inventory().LastUsed(); ++i)
          if (pair.domain.Example(i).derivation < 1) pair.domain.MakeDescription(static_cast<std::int16_t>(i));
        DecorateShown(pair.domain, 0);
        Paint(pair.domain);
        if (change == ViewChange::Zoom) pair.domain.Command(kCmZoomIn);
        Paint(pair.domain);
        placesMade = PlacesOnTheFrame(pair.domain);
        pair.domain.Document().SetFileName(made);
        pair.domain.Document().SetNamed(true);
        ASSERT_TRUE(pair.domain.SaveDocument());
      }
      if (sized == Sized::BeyondTheScreen) PlaceBeyondTheScreen(made);
      const std::string once = dir.Path("una.ma2");
      Picture domain, range;
      {
        MappingPair pair(made);
        if (sized == Sized::ResizedAfterOpening) {
          pair.domain.SetClientSize(520, 480);
          Paint(pair.domain);
        }
        ExpectSamePlaces(placesMade, PlacesOnTheFrame(pair.domain));
        domain = PictureOf(pair.domain);
        range = PictureOf(pair.range);
        pair.domain.Document().SetFileName(once);
        ASSERT_TRUE(pair.domain.SaveDocument());
      }
      EXPECT_TRUE(WithoutPlacement(Slurp(once)) == WithoutPlacement(Slurp(made)))
          << "saved unchanged, it differs from the document read in more than its placement";
      const std::string twice = dir.Path("dos.ma2");
      {
        MappingPair pair(once);
        EXPECT_TRUE(PictureOf(pair.domain) == domain) << "opened again, the domain's picture is not the one saved";
        EXPECT_TRUE(PictureOf(pair.range) == range) << "opened again, the range's picture is not the one saved";
        pair.domain.Document().SetFileName(twice);
        ASSERT_TRUE(pair.domain.SaveDocument());
      }
      EXPECT_TRUE(Slurp(twice) == Slurp(once)) << "a second save changed the document";
    }
  }
}

}  // namespace
