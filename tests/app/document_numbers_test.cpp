// Every number a document holds, damaged: each field of a valid document of
// each window kind (one example of every kind it makes, the lists it keeps)
// is set to 0, a negative, NaN, infinity and the largest value of its type in
// turn. The document, opened as a user opens one, is then either refused (a
// message, and the window as it was) or opened, painted within the allowance
// of a stood-in stop (as the fuzz targets do) and saved, and the field as
// saved lies in the range the document readers take (tools/DocumentNumbers.md)
// and is read again.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "../plot2d/plot2d_test_window.h"
#include "../plot3d/plot3d_test_window.h"
#include "../support/command_sweep.h"
#include "../support/file_bytes.h"
#include "app/WindowMakers.h"
#include "canvas/PictureRec.h"
#include "canvas/TextRec.h"
#include "math/Constants.h"
#include "math/Random.h"
#include "platform/DialogScript.h"
#include "platform/Resources.h"
#include "plot/ExmpKind.h"
#include "plot/GridRecordFields.h"
#include "plot/RecordFields.h"
#include "plot/StartLists.h"
#include "plot2d/TDom2Win.h"
#include "plot2d/TPlotXWin.h"
#include "plot2d/TRan2Win.h"
#include "plot3d/SurfaceTrees.h"
#include "shell/FileHeader.h"
#include "tools/PlotDocument.h"

namespace {

using kvtest::Bytes;
using kvtest::Slurp;
using kvtest::Spill;

constexpr int kMsgCannotOpen = 411;  // "no se puede abrir el archivo"
using plotdoc::PlotDocument;

// ------------------------------------------------------------ windows

// The checks a window's stop allows, as the 3D fuzz target's: enough for a
// small document's grids and traces, and a bound on any other.
constexpr long kAllowance = 300;
// The planets run until stopped, a few thousand steps of the system between
// two checks: a tenth of the allowance shows a few hundred positions.
constexpr long kOrbitAllowance = kAllowance / 10;

// A window whose stop comes after the allowance, and at once within a
// value that has run past its evaluator's first poll.
template <class Base, long Allowance = kAllowance>
class Bounded : public Base {
 public:
  using Base::Base;
  // A slow evaluation answers first and leaves the count alone; only the ordinary checks use up
  // the allowance. With the default of 300 the post-increment lets checks 1 to 300 go on and stops
  // the 301st and every later one.
  bool StopRequested() override {
    if (this->Interp().EvalWork() >= TInterpreter::PollStart) return true;
    return asks_++ >= Allowance;
  }

 private:
  // Never set back, so the allowance covers the whole life of a window: opening, painting and
  // saving share it. Each damaged document gets a new window from Reopen and with it a full
  // allowance.
  long asks_ = 0;
};

class Plane : public Bounded<kvtest::Plot2DWin> {
 public:
  Plane() { SetClientSize(200, 150); }
};

class Space : public Bounded<kvtest::Plot3DWin> {
 public:
  Space() { SetClientSize(200, 150); }
};

class Planets : public Bounded<TPlotXWin, kOrbitAllowance> {
 public:
  // The object lives on the stack of its caller, so closing must not delete it. The settings are
  // neither read nor written, which keeps a stored configuration out of the result and the result
  // out of the configuration. All of this is set before Create.
  Planets() : Bounded<TPlotXWin, kOrbitAllowance>(nullptr, "planetas1.kv2") {
    SetDeleteOnClose(false);
    Settings().SetReadsAtSetup(false);
    Settings().SetWritesAtClose(false);
    Create();
    Show();
    SetClientSize(200, 150);
  }
};

class Domain : public Bounded<TDom2Win> {
 public:
  // The plane decides the extension of the window's first file name, .maz for the z plane and .ma2
  // for the xy plane, the same two that ExtensionOf gives the mapping documents.
  explicit Domain(bool zPlane) : Bounded<TDom2Win>(nullptr, zPlane ? "dominio1.maz" : "dominio1.ma2") {}
};

class Range : public Bounded<TRan2Win> {
 public:
  Range() : Bounded<TRan2Win>(nullptr, "rango") {}
};

// A domain and range pair as the launcher makes it, of the xy plane or
// (complex) of the z plane.
struct MappingPair {
  // Both windows are members, so neither may delete itself on closing, and the pairing is made
  // before either is created. The casts bring the two types to their common base, so that one loop
  // prepares both.
  explicit MappingPair(bool zPlane) : domain(zPlane) {
    for (TMap2Win* w : {static_cast<TMap2Win*>(&domain), static_cast<TMap2Win*>(&range)}) {
      w->SetDeleteOnClose(false);
      w->Settings().SetReadsAtSetup(false);
      w->Settings().SetWritesAtClose(false);
    }
    PairMappingWindows(domain, range, zPlane);
    domain.Create();
    domain.Show();
    range.Create();
    range.Show();
  }
  // The windows are destroyed here, while both objects still exist; the members themselves go only
  // after this body. Destroying the domain may already have taken the range window with it, so the
  // range is asked first and is not destroyed twice.
  ~MappingPair() {
    domain.DestroyWindow();
    if (!range.IsDestroyed()) range.DestroyWindow();
  }
  Domain domain;
  Range range;
};

template <class Win>
void Paint(Win& w) {
  // The stored base layer is declared stale first, so that the paint has to draw the plot again
  // instead of reusing it. UpdateWindow then asks for the paint now, inside the test, rather than
  // when messages are next handled.
  w.Layers().SetBaseValid(false);
  w.Invalidate();
  w.UpdateWindow();
}

// ------------------------------------------------------------ the documents

enum class Doc { Plane, Space, Mapping, ZMapping, Planets };

const char* NameOf(Doc d) {
  switch (d) {
    case Doc::Plane: return "2D";
    case Doc::Space: return "3D";
    case Doc::Mapping: return "mapping";
    case Doc::ZMapping: return "z mapping";
    case Doc::Planets: return "planets";
  }
  return "?";
}

// The planets document falls to the default and shares .kv2 with the plane, so the extension alone
// does not tell these two kinds apart.
const char* ExtensionOf(Doc d) {
  switch (d) {
    case Doc::Space: return ".kv3";
    case Doc::Mapping: return ".ma2";
    case Doc::ZMapping: return ".maz";
    default: return ".kv2";
  }
}

// What a window makes of a damaged document opened as a user opens one:
// refused (a message, and the window as it was: its own save before and
// after the same), or opened, painted and saved.
struct Opened {
  // Read from the document's file name after the attempt, not from the messages; the messages are
  // then checked against it.
  bool refused = false;
  std::vector<std::string> messages;
  // Compared only after a refusal. For a document that was opened it stays true and says nothing.
  bool keptAsItWas = true;
  // What the window wrote after the attempt: the opened document with its numbers as read, or
  // after a refusal the window's earlier contents.
  Bytes saved;
};

// Saves as a user saves (a mapping keeps its range window's settings then),
// without the pause that shows the caption.
template <class Win>
bool Save(Win& w, const std::string& path) {
  w.SetSaveBusyDelay(0);
  // The document takes the target path as its own name before saving. OpenPaintSave relies on this
  // side effect: until another document is opened, FileName is the path saved to.
  w.Document().SetFileName(path);
  w.Document().SetNamed(true);
  return w.SaveDocument();
}

// The window is saved once before the attempt and once after it, both times to `to`. The first
// save gives the bytes a refusal is compared with and also leaves `to` as the document's name, so
// the name becomes `from` only when the opening succeeds. For that reason `from` and `to` must be
// different paths.
template <class Win>
Opened OpenPaintSave(Win& w, const std::string& from, const std::string& to) {
  Opened o;
  EXPECT_TRUE(Save(w, to));
  const Bytes before = Slurp(to);
  w.Document().SetModified(false);  // the planets window starts with a system of its own
  {
    // The script lives only for this block and expects a single file dialog. What it reports
    // through the handler becomes a test failure. An unsaved document could raise a question the
    // script does not expect, hence the cleared modified mark above.
    platform::DialogScript script([](const std::string& m) { ADD_FAILURE() << m; });
    script.ExpectOpenFile(from);
    // Messages left from making the window and from the first save are dropped, so that the list
    // taken below belongs to the opening alone.
    platform::MessageLog::Clear();
    w.OpenWithDialog();
    // Without this an opening that never asked for a file would look like a refusal, since the
    // name would still be `to`.
    EXPECT_TRUE(script.Done());
  }
  for (const platform::LoggedMessage& m : platform::MessageLog::Take()) o.messages.push_back(m.text);
  o.refused = w.Document().FileName() != from;
  // A refused window is not painted, so the second save shows it just as the refusal left it.
  if (!o.refused) Paint(w);
  EXPECT_TRUE(Save(w, to));
  o.saved = Slurp(to);
  // Byte for byte equality is the measure: a refusal that had already replaced one setting would
  // show up as a difference between the two saves.
  if (o.refused) o.keptAsItWas = o.saved == before;
  return o;
}

// Every case gets a window of its own, gone again on return, so nothing a damaged document leaves
// behind can reach the next case.
Opened Reopen(Doc d, const std::string& from, const std::string& to) {
  switch (d) {
    case Doc::Plane: {
      Plane w;
      return OpenPaintSave(w, from, to);
    }
    case Doc::Space: {
      Space w;
      return OpenPaintSave(w, from, to);
    }
    case Doc::Mapping:
    case Doc::ZMapping: {
      MappingPair pair(d == Doc::ZMapping);
      // The range window fits its view to its grid's image as it first shows.
      Paint(pair.range);
      // Only the domain window opens and saves. The document it writes also carries the range
      // window's settings, in its first two records, which is where RangeSetting looks for them.
      Opened o = OpenPaintSave(pair.domain, from, to);
      // The range window is painted with the settings just read, so damaged ones are drawn with
      // too. The saved bytes are already in `o`, so this paint cannot change what is checked.
      Paint(pair.range);
      return o;
    }
    case Doc::Planets: {
      Planets w;
      return OpenPaintSave(w, from, to);
    }
  }
  return {};
}

// Decorations every document gets: notes and an evaluated text, a picture
// and an empty one, a shaded region, a freehand path, a user function,
// slider ranges, and tool points on the first example.
template <class Win>
void Decorate(Win& w) {
  TextRec note;
  note.text = "nota";
  note.x1 = 0.5L;
  note.y2 = 0.5L;
  note.x2 = 1.5L;
  note.y1 = -0.5L;
  note.pointSize = 12;
  note.font.height = -16;
  w.Notes().push_back(note);
  // The list holds copies, so the second note differs from the first only in its anchor. Both are
  // in the list before RenumberNotes runs over it.
  note.anchor = kAnchorFrame;
  w.Notes().push_back(note);
  RenumberNotes(w.Notes());
  TextRec evaluated = note;
  evaluated.memoIndex = 1000;
  // An evaluated text is kept in two places, its placed note here and its dialog entries under
  // index 0 below. In the document the two come together as the `note` and `entries` of one
  // plotdoc::EvalText, and the list fields damage both parts.
  w.EvaluatedTexts().push_back(evaluated);
  TextDlgRec entries;
  entries.strings = {"a+1", "2", "3", "valor"};
  w.EvalTexts().Put(0, entries);
  PictureRec picture;
  // Recorded from the window itself, so the test needs no picture file.
  picture.emf = w.RecordPicture();
  picture.x1 = -1;
  picture.x2 = 1;
  picture.y1 = -1;
  picture.y2 = 1;
  picture.transparent = 0;
  w.Pictures().push_back(picture);
  // The second picture keeps the frame of the first but has no data, and takes number 1. It makes
  // the reader and the paint deal with a picture that holds nothing to play.
  picture.emf.clear();
  picture.number = 1;
  w.Pictures().push_back(picture);
  ShadeRec shade;
  shade.first = 0;
  shade.limited = 1;
  shade.left = -1;
  shade.right = 1;
  shade.colour = 3;
  w.Regions().Shades().push_back(shade);
  // One list of one record type holds both pens and points: a pen entry first, then the two points
  // drawn with it. A list field such as the width or x therefore damages all three entries,
  // whichever of them uses the number.
  w.FreehandPaths().push_back(FreehandPtRec::Pen(0x0000FF, 3, 0));
  w.FreehandPaths().push_back(FreehandPtRec::Point({-1, -1}, false));
  w.FreehandPaths().push_back(FreehandPtRec::Point({1, 0.5L}, true));
  UserFnRec f;
  f.name = "dob";
  f.definition = "2*x";
  w.Interp().userFunctions.push_back(f);
  // Index 1 gets a lower bound of -2, an upper bound of 3 and the value 0.5 between them. It is
  // the same index that the parameter table fields damage and that the swept example in Make names
  // as its slot.
  w.Interp().lowerBounds[1] = {-2, 0};
  w.Interp().upperBounds[1] = {3, 0};
  w.Interp().vars[1] = {0.5L, 0};
  // A window without examples reports a last index below 0, and Example(0) may be asked for only
  // when there is one.
  if (w.Inventory().LastUsed() >= 0) {
    ExmpPointRec p;
    p.kind = 1;
    p.coord = {0.25L, 0.5L, 0, 0};
    p.count = 2;
    p.label = "cero";
    w.Example(0).AddPointOnce(p);
  }
}

// A start record on each example traced from one (trajectories, sequences,
// fields) that has none yet.
template <class Win>
void AddStartRecords(Win& w) {
  for (std::int16_t i = 0; i <= w.Inventory().LastUsed(); ++i) {
    const kind::KindRow& row = kind::KindRowOf(w.Example(i).kind);
    // Examples with another form of table are left alone, and so are those that already have start
    // records, so an example never gets a second one here.
    if (row.table != kind::TableForm::StartPoints || !w.Example(i).defList.empty()) continue;
    w.NewStartRecord(i, {0.5L, 0.25L, 0.125L}, 0, 0, 1, 0, 1, 2);
  }
}

// The valid document of each kind: one example of every kind its window
// makes (with its dialog's defaults), decorated.
void Make(Doc d, const std::string& path) {
  // A fixed seed makes whatever draws on the random numbers come out the same in each run, so a
  // failing case can be repeated.
  SeedRandom(1);
  // Generic because each kind has a window class of its own. Start records and decorations go in
  // before the paint, and the paint before the save. The ASSERT leaves only this lambda, not Make.
  auto finish = [&](auto& w) {
    AddStartRecords(w);
    Decorate(w);
    Paint(w);
    ASSERT_TRUE(Save(w, path));
  };
  switch (d) {
    case Doc::Plane: {
      // The valid plane and space documents come from the plain test windows, not from Plane and
      // Space, so no allowance cuts their computation short. The mapping and planets windows are
      // bounded here as well.
      kvtest::Plot2DWin w;
      w.SetClientSize(200, 150);
      kvtest::CommandSweep::AddOneExampleOfEachKind(w);
      // The command is sent only when the window has it and has it enabled at this point.
      if (w.HasCommand(kCmEndPolynomial) && w.IsCommandEnabled(kCmEndPolynomial)) w.Command(kCmEndPolynomial);
      // Records derived from the first (a graph): its derivative and a
      // Taylor polynomial, made again as the document is read.
      ASSERT_TRUE(kind::IsGraph(w.Example(0).kind));
      w.DeriveRecord(0);
      w.AddTaylorRecord(0, 3, "1");
      // A family of three members.
      ExmpRec& r = w.Example(0);
      r.sweepOn = 1;
      r.sweepSlot = 1;
      r.sweepFrom = 0;
      r.sweepTo = 1;
      r.sweepSteps = 2;
      finish(w);
      return;
    }
    case Doc::Space: {
      kvtest::Plot3DWin w;
      w.SetClientSize(200, 150);
      kvtest::CommandSweep::AddOneExampleOfEachKind(w);
      const int sphere = w.AddSphere();
      const int plane = w.Add3(kind::Surface, {"", "", "1"}, {-3, 3}, {-3, 3});
      // The order of the two surfaces follows the code passed with them: the sphere is the
      // implicit one and comes first, the plane z = 1 is the explicit one and comes second.
      w.AddIntersectionRecord(static_cast<std::int16_t>(sphere), static_cast<std::int16_t>(plane),
                              surface3::kCodeImplicitExplicit);
      // Small grids: the document is opened some hundreds of times. A
      // direction field shows its arrows.
      for (std::int16_t i = 0; i <= w.Inventory().LastUsed(); ++i) {
        ExmpRec& r = w.Example(i);
        // Set before the test for surfaces below, which would otherwise skip the fields that are
        // not surfaces.
        if (DirectionFields<ExmpRec>::Serves(r.kind)) r.fieldMode = 2;
        if (!r.Is3DSurface(true)) continue;
        GridFields(r).Set(6, 6);
        r.cuts = {6, 6};
        // The grid and the cuts have just changed under an example that was already computed, so
        // it is computed again before it is painted and saved.
        w.RecomputeItem(i);
      }
      finish(w);
      return;
    }
    case Doc::Mapping:
    case Doc::ZMapping: {
      MappingPair pair(d == Doc::ZMapping);
      pair.domain.SetClientSize(200, 150);
      {
        // The new mapping command asks through dialogs, and each is answered with OK, so the
        // mapping takes the defaults they offer. The script ends with this block and is no longer
        // in force when the examples are added.
        platform::DialogScript script([](const std::string& m) { ADD_FAILURE() << m; });
        script.AnswerEveryDialog(platform::Dialog::kIdOk);
        pair.domain.Command(kCmNewMapping);
      }
      kvtest::CommandSweep::AddOneExampleOfEachKind(pair.domain);
      finish(pair.domain);
      return;
    }
    case Doc::Planets: {
      Planets w;
      // No example is added here: the window already starts with a system of its own, and the
      // decorations go on top of that.
      finish(w);
      return;
    }
  }
}

// A document file: its leading area (header, fonts, colours) as bytes, and
// the blocks after it.
struct DocFile {
  // Kept as raw bytes so that a Leading field can overwrite a number at its offset and Store can
  // write all the others back unchanged.
  Bytes leading;
  PlotDocument body;
};

// Gives false for a file too short for its first number, for a leading area that is not Ok and for
// a body that reports an error. Check uses it both on the valid document and on what a window
// saved.
bool Load(const Bytes& bytes, DocFile& out) {
  ByteReader in(bytes);
  // Must come before the first four bytes are put together below.
  if (bytes.size() < 4) return false;
  LeadingArea area;
  // The first number of the file, lowest byte first: bytes 2, 1, 0, 0 would give 258. It is taken
  // from the bytes directly, so the reader still stands at the start when it is handed on.
  const std::int32_t kind = static_cast<std::int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24);
  if (ReadLeadingArea(in, kind, area) != HeaderStatus::Ok) return false;
  // Copied before ReadBody moves the reader on: here its position is exactly the length of the
  // leading area, the first four bytes included.
  out.leading.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(in.Position()));
  return plotdoc::ReadBody(in, area.version, out.body) == 0;
}

// The reverse of Load. The leading area goes out as it stands and is not made anew from the body,
// so a damaged count or size in it reaches the file as damaged.
Bytes Store(const DocFile& f) {
  ByteWriter w;
  w.Bytes(f.leading);
  plotdoc::WriteBody(w, f.body);
  return w.Data();
}

// ------------------------------------------------------------ the fields

enum class Type { I16, U16, I32, Ld };

// The damage each type takes: 0, a negative, NaN, infinity and the largest
// value (a type without some of them takes those it has).
std::vector<long double> DamageOf(Type t) {
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const long double inf = std::numeric_limits<long double>::infinity();
  switch (t) {
    case Type::I16: return {0, -1, -32768, 32767};
    // An unsigned word has no negative, NaN or infinity, so only its two ends remain.
    case Type::U16: return {0, 65535};
    case Type::I32: return {0, -1, static_cast<long double>(INT32_MIN), static_cast<long double>(INT32_MAX)};
    case Type::Ld: return {0, -1, nan, inf, LDBL_MAX};
  }
  return {};
}

// Brings a damage value into an integer type. NaN is taken out first because it passes neither
// comparison and cannot be converted; the two comparisons then keep the conversion within what T
// can hold, since converting beyond it is undefined. For a 16-bit signed T, 65535 becomes 32767;
// for an unsigned one, -1 becomes 0.
template <class T>
T Saturated(long double v) {
  if (std::isnan(v)) return 0;
  if (v <= static_cast<long double>(std::numeric_limits<T>::lowest())) return std::numeric_limits<T>::lowest();
  if (v >= static_cast<long double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(v);
}

// One numeric field of a document: where it is (set: damage it wherever it
// is held; get: every value held), and the values a document read and saved
// may hold there.
struct Field {
  // More than a label: GroupOf chooses the field's group, and so the tests that run it, by how the
  // name starts.
  std::string name;
  // Chooses the damage values through DamageOf. It should agree with the C++ type that `set`
  // writes, or Saturated would fold some of the values together.
  Type type;
  std::vector<Doc> docs;  // the documents it is damaged in
  std::function<void(DocFile&, long double)> set;
  std::function<void(const DocFile&, std::vector<long double>&)> get;
  // Asked only of values read back from a saved document, never of the damage itself.
  std::function<bool(long double)> sound;
};

// Both ends count as inside. NaN fails both comparisons, so a range refuses it without a test of
// its own.
std::function<bool(long double)> Within(long double lo, long double hi) {
  return [lo, hi](long double v) { return v >= lo && v <= hi; };
}
// Turns away NaN and the infinities but lets LDBL_MAX through, so a number slot with this test may
// keep the largest value as it is.
std::function<bool(long double)> Finite() {
  return [](long double v) { return std::isfinite(v); };
}
// For fields whose every value may be saved. They are still damaged, because the document must be
// opened or refused, painted, saved and read again all the same.
std::function<bool(long double)> Any() {
  return [](long double) { return true; };
}

// The planets document is in this list and in none of the others, so only fields declared for
// every kind reach it: those of records, start records and tool points.
const std::vector<Doc> kAll{Doc::Plane, Doc::Space, Doc::Mapping, Doc::ZMapping, Doc::Planets};
const std::vector<Doc> kPlane{Doc::Plane};
const std::vector<Doc> kSpace{Doc::Space};
const std::vector<Doc> kMapping{Doc::Mapping, Doc::ZMapping};
const std::vector<Doc> kPlaneAndSpace{Doc::Plane, Doc::Space};

// A settings word.
Field Word(int w, std::function<bool(long double)> sound, std::vector<Doc> docs = kPlane) {
  // The index is captured by value, because the functions outlive this call inside the returned
  // Field.
  const auto k = static_cast<std::size_t>(w);
  return Field{"settings word " + std::to_string(w),
               Type::I16,
               std::move(docs),
               [k](DocFile& f, long double v) { f.body.settings[k] = Saturated<std::int16_t>(v); },
               [k](const DocFile& f, std::vector<long double>& out) { out.push_back(f.body.settings[k]); },
               std::move(sound)};
}

// A number slot.
Field Number(int n, std::function<bool(long double)> sound, std::vector<Doc> docs = kPlane) {
  const auto k = static_cast<std::size_t>(n);
  return Field{"number slot " + std::to_string(n),
               Type::Ld,
               std::move(docs),
               [k](DocFile& f, long double v) { f.body.numbers[k] = v; },
               [k](const DocFile& f, std::vector<long double>& out) { out.push_back(f.body.numbers[k]); },
               std::move(sound)};
}

// A field of every record that `holds` (every record without a test).
template <class T>
Field Record(std::string name, Type type, T& (*at)(ExmpRec&), std::function<bool(long double)> sound,
             std::vector<Doc> docs = kAll, bool (*holds)(const ExmpRec&) = nullptr) {
  // One accessor serves both directions: `set` writes through the reference and `get` reads
  // through it, which is why `get` casts the const away without changing anything. All matching
  // records are damaged at once with the same value, and every one of them is checked afterwards.
  return Field{"record " + name,
               type,
               std::move(docs),
               [at, holds](DocFile& f, long double v) {
                 for (plotdoc::StoredExample& e : f.body.examples) {
                   // The same test is applied again in `get`, there to the records as saved, so
                   // only records the range is meant for are judged.
                   if (holds != nullptr && !holds(e.record)) continue;
                   // A long double takes the damage untouched, NaN and infinity included; every
                   // integer type goes through Saturated.
                   if constexpr (std::is_same_v<T, long double>)
                     at(e.record) = v;
                   else
                     at(e.record) = Saturated<T>(v);
                 }
               },
               [at, holds](const DocFile& f, std::vector<long double>& out) {
                 for (const plotdoc::StoredExample& e : f.body.examples)
                   if (holds == nullptr || holds(e.record))
                     out.push_back(static_cast<long double>(at(const_cast<ExmpRec&>(e.record))));
               },
               std::move(sound)};
}

// A field of every piece of a list the document holds.
template <class List, class T>
Field Piece(std::string name, Type type, std::vector<Doc> docs, List PlotDocument::*list,
            T& (*at)(typename List::value_type&), std::function<bool(long double)> sound) {
  // The pointer to member picks the list inside the document's body. An empty list damages nothing
  // and yields no value to check, so the notes, pictures, shades and other pieces that Decorate
  // adds are what give these fields something to act on.
  return Field{std::move(name),
               type,
               std::move(docs),
               [list, at](DocFile& f, long double v) {
                 for (auto& item : f.body.*list) {
                   if constexpr (std::is_same_v<T, long double>)
                     at(item) = v;
                   else
                     at(item) = Saturated<T>(v);
                 }
               },
               [list, at](const DocFile& f, std::vector<long double>& out) {
                 for (const auto& item : f.body.*list)
                   out.push_back(static_cast<long double>(at(const_cast<typename List::value_type&>(item))));
               },
               std::move(sound)};
}

// A setting of a mapping's range window, kept in grid record k (0 or 1).
template <class T>
Field RangeSetting(std::string name, Type type, std::size_t k, T& (*at)(ExmpRec&),
                   std::function<bool(long double)> sound) {
  // Reaches straight for record k instead of searching, so a mapping document must have its two
  // grid records at the front, in the valid file and in the saved one alike. The damage always
  // goes through Saturated, so this serves integer settings only.
  return Field{"record range window " + name,
               type,
               kMapping,
               [k, at](DocFile& f, long double v) { at(f.body.examples[k].record) = Saturated<T>(v); },
               [k, at](const DocFile& f, std::vector<long double>& out) {
                 out.push_back(static_cast<long double>(at(const_cast<ExmpRec&>(f.body.examples[k].record))));
               },
               std::move(sound)};
}

// A field of every start record of every example.
template <class T>
Field Start(std::string name, Type type, T& (*at)(DefRec&), std::function<bool(long double)> sound) {
  // Works like Record but one level deeper, on the start records inside each example. Examples
  // without any contribute nothing; AddStartRecords sees to it that those traced from start points
  // have one.
  return Field{"start record " + name,
               type,
               kAll,
               [at](DocFile& f, long double v) {
                 for (plotdoc::StoredExample& e : f.body.examples)
                   for (DefRec& d : e.record.defList) {
                     if constexpr (std::is_same_v<T, long double>)
                       at(d) = v;
                     else
                       at(d) = Saturated<T>(v);
                   }
               },
               [at](const DocFile& f, std::vector<long double>& out) {
                 for (const plotdoc::StoredExample& e : f.body.examples)
                   for (const DefRec& d : e.record.defList)
                     out.push_back(static_cast<long double>(at(const_cast<DefRec&>(d))));
               },
               std::move(sound)};
}

// A coordinate of every tool point of every example.
Field ToolPoint(int k) {
  const auto c = static_cast<std::size_t>(k);
  // Only examples that have tool points are touched. Decorate puts one on the first example, so
  // there is a point to damage in a document that has an example.
  return Field{"tool point coordinate " + std::to_string(k),
               Type::Ld,
               kAll,
               [c](DocFile& f, long double v) {
                 for (plotdoc::StoredExample& e : f.body.examples)
                   for (ExmpPointRec& p : e.record.pointList) p.coord[c] = v;
               },
               [c](const DocFile& f, std::vector<long double>& out) {
                 for (const plotdoc::StoredExample& e : f.body.examples)
                   for (const ExmpPointRec& p : e.record.pointList) out.push_back(p.coord[c]);
               },
               Within(-HugeValue, HugeValue)};
}

// A 32-bit (or, `wide` false, 16-bit) number of the leading area, at its
// byte offset.
Field Leading(std::string name, std::size_t offset, bool wide, std::function<bool(long double)> sound,
              std::vector<Doc> docs = kPlane) {
  return Field{"leading area " + name,
               wide ? Type::I32 : Type::I16,
               std::move(docs),
               [offset, wide](DocFile& f, long double v) {
                 ByteWriter w;
                 if (wide)
                   w.I32(Saturated<std::int32_t>(v));
                 else
                   w.I16(Saturated<std::int16_t>(v));
                 // Written over the old bytes in place. The length of the leading area does not
                 // change, so everything behind the number keeps its position; the offset and the
                 // number's width must lie within the area.
                 std::copy(w.Data().begin(), w.Data().end(), f.leading.begin() + static_cast<std::ptrdiff_t>(offset));
               },
               [offset, wide](const DocFile& f, std::vector<long double>& out) {
                 // Reads at the same offset and width that `set` wrote, but from the leading area
                 // of the saved document.
                 ByteReader in(std::span(f.leading).subspan(offset));
                 out.push_back(wide ? in.I32() : in.I16());
               },
               std::move(sound)};
}

// The places of the leading area: the header's twenty 32-bit numbers, then
// ten point sizes, ten fonts of 60 bytes, ten font colours, 68 reserved
// bytes, fifteen colour slots of 16 bits and the colours.
constexpr std::size_t HeaderAt(int k) { return 4 * static_cast<std::size_t>(k); }
constexpr std::size_t kPointSizesAt = 80;
// Ten point sizes of 4 bytes after byte 80 put the first font at byte 120.
constexpr std::size_t kFontsAt = kPointSizesAt + 4 * kFontSlotCount;
// The fonts and font colours take (60 + 4) * 10 = 640 bytes from byte 120, and the reserved area
// 68 more, so the first colour slot is at byte 828.
constexpr std::size_t kColorSlotsAt = kFontsAt + (platform::LogFont::kRecordSize + 4) * kFontSlotCount + 68;

constexpr long double kHuge = HugeValue;

// Every record's long doubles but the colours a mapping's first grid record
// keeps as bytes.
bool NumbersOnly(const ExmpRec& r) { return !gridrec::IsGridRecord(r); }

// Tells for which records the two cuts are held to a range; for the other kinds the same words may
// hold anything.
bool InSpace(const ExmpRec& r) { return GridFields<ExmpRec>::Serves(r.kind); }

// Makes an accessor from an expression on `r`. The plus turns the lambda into a plain function
// pointer, which Record and RangeSetting need to deduce the field's type T; from a lambda object
// they could not. The `auto&` return keeps it a reference, so the same accessor can be written
// through.
#define KV_AT(expr)           \
  +[](ExmpRec & r) -> auto& { \
    return expr;              \
  }

// Builds the table the tests run through: for each field the kinds of document it is damaged in
// and the values allowed after a save. To add a field, choose a name whose start puts it in the
// right group, and a kind of document that really holds it.
std::vector<Field> Fields() {
  std::vector<Field> f;
  const auto flagWord = Within(0, 1);
  // ---- settings words
  f.push_back(Word(0, Within(0, FormatLdMaxDecimals)));
  // The sound values are the codes MouseModeFromCode gives a mode for, so the conversion itself is
  // the test instead of a range.
  f.push_back(Word(1, [](long double v) { return MouseModeFromCode(static_cast<std::uint16_t>(v)).has_value(); }));
  f.push_back(Word(2, flagWord, kSpace));
  f.push_back(Word(3, Any()));
  f.push_back(Word(4, Within(1, 98)));
  f.push_back(Word(5, Within(1, 98)));
  f.push_back(Word(6, Within(1, INT16_MAX)));
  f.push_back(Word(7, Any()));
  f.push_back(Word(8, Within(0, MaxPenWidth)));
  f.push_back(Word(10, Within(1, INT16_MAX)));
  f.push_back(Word(11, Within(0, 4)));
  f.push_back(Word(12, Within(1, 99), kSpace));
  f.push_back(Word(13, Within(2, 1000)));
  f.push_back(Word(14, Within(0, 127)));
  f.push_back(Word(15, flagWord));
  f.push_back(Word(16, Within(0, 7)));
  f.push_back(Word(17, Within(1, 99), kSpace));
  f.push_back(Word(18, Within(1, INT16_MAX), kSpace));
  f.push_back(Word(19, Within(2, 200), kSpace));
  f.push_back(Word(20, Within(1, 99), kSpace));
  f.push_back(Word(21, Within(0, 19)));
  f.push_back(Word(22, Within(0, 19)));
  f.push_back(Word(23, Any()));
  f.push_back(Word(25, Any()));
  f.push_back(Word(26, Within(0, MaxPenWidth), kSpace));
  f.push_back(Word(27, Within(1, MaxPenWidth), kSpace));
  f.push_back(Word(28, Any()));
  // Just two values are sound here, and a range from 0 to 137 would let through all those between
  // them.
  f.push_back(Word(
      37, [](long double v) { return v == 0 || v == 137; }, kSpace));
  f.push_back(Word(38, Within(1, MaxPenWidth)));
  f.push_back(Word(39, Within(32, 255)));
  f.push_back(Word(40, Within(2, 100)));
  f.push_back(Word(41, Within(0, 20)));
  f.push_back(Word(43, Any()));
  f.push_back(Word(44, Within(891, 893)));
  f.push_back(Word(46, Within(1, 1000)));
  f.push_back(Word(47, Any(), {Doc::Plane, Doc::Mapping}));
  f.push_back(Word(48, Any()));
  f.push_back(Word(49, flagWord));
  f.push_back(Word(50, Within(0, 2)));
  f.push_back(Word(52, Within(1, 6)));
  f.push_back(Word(53, Any()));
  f.push_back(Word(54, Any()));
  f.push_back(Word(55, Any()));
  f.push_back(Word(56, Any()));
  // ---- number slots
  for (int n = 0; n <= 6; ++n) f.push_back(Number(n, Finite()));
  f.push_back(Number(7, Within(0.1L, 10)));
  // The lower end is above zero, so neither the 0 nor the -1 put into the slot may come back from
  // an opened document.
  f.push_back(Number(8, Within(1e-16L, kHuge)));
  f.push_back(Number(9, Within(1e-16L, kHuge)));
  for (int n = 11; n <= 19; ++n) f.push_back(Number(n, Finite(), kSpace));
  f.push_back(Number(20, Within(1e-16L, kHuge), kPlaneAndSpace));
  f.push_back(Number(21, Within(1e-16L, kHuge), kPlaneAndSpace));
  f.push_back(Number(22, Finite()));
  f.push_back(Number(23, Finite()));
  f.push_back(Number(24, Finite(), kSpace));
  f.push_back(Number(25, Within(1e-16L, kHuge)));
  f.push_back(Number(26, Finite()));
  f.push_back(Number(27, Finite()));
  f.push_back(Number(28, Within(1e-13L, kHuge), kSpace));
  f.push_back(Number(33, Within(-kHuge, kHuge)));
  f.push_back(Number(34, Within(-kHuge, kHuge)));
  f.push_back(Number(35, Within(1, INT32_MAX)));
  f.push_back(Number(36, Finite()));
  f.push_back(Number(37, Within(1, INT32_MAX)));
  f.push_back(Number(38, Within(1, INT32_MAX)));
  f.push_back(Number(39, Within(0, INT32_MAX)));
  f.push_back(Number(41, Within(1e-16L, kHuge)));
  f.push_back(Number(42, Within(3, INT32_MAX)));
  f.push_back(Number(43, Within(1, INT32_MAX)));
  // Slots 44 to 52 go in threes: two numbers of either sign, then, in the next line, a third of at
  // least 2. So 44 and 45 belong to this range and 46 to the other.
  for (int n : {44, 45, 47, 48, 50, 51}) f.push_back(Number(n, Within(-kHuge, kHuge)));
  for (int n : {46, 49, 52}) f.push_back(Number(n, Within(2, INT32_MAX)));
  for (int n = 53; n <= 58; ++n) f.push_back(Number(n, Finite(), kSpace));
  for (int n = 59; n <= 61; ++n) f.push_back(Number(n, Finite(), kMapping));
  // ---- the records
  const auto real = Within(-kHuge, kHuge);
  f.push_back(Record("realParam", Type::Ld, KV_AT(r.realParam), real));
  f.push_back(Record("sweepFrom", Type::Ld, KV_AT(r.sweepFrom), real));
  f.push_back(Record("sweepTo", Type::Ld, KV_AT(r.sweepTo), real));
  f.push_back(Record("tableLow", Type::Ld, KV_AT(r.tableLow), real));
  f.push_back(Record("tableHigh", Type::Ld, KV_AT(r.tableHigh), real));
  f.push_back(Record("domainLow.x", Type::Ld, KV_AT(r.domainLow.x), real));
  f.push_back(Record("domainLow.y", Type::Ld, KV_AT(r.domainLow.y), real));
  f.push_back(Record("domainHigh.x", Type::Ld, KV_AT(r.domainHigh.x), real));
  f.push_back(Record("domainHigh.y", Type::Ld, KV_AT(r.domainHigh.y), real));
  f.push_back(Record("boxLow.x", Type::Ld, KV_AT(r.boxLow.x), real));
  f.push_back(Record("boxHigh.z", Type::Ld, KV_AT(r.boxHigh.z), real));
  f.push_back(Record("boxLowInit.y", Type::Ld, KV_AT(r.boxLowInit.y), real));
  f.push_back(Record("boxHighInit.x", Type::Ld, KV_AT(r.boxHighInit.x), real));
  f.push_back(Record("extra[0].x", Type::Ld, KV_AT(r.extra[0].x), real));
  f.push_back(Record("extra[0].y", Type::Ld, KV_AT(r.extra[0].y), real));
  f.push_back(Record("extra[0].z", Type::Ld, KV_AT(r.extra[0].z), real));
  f.push_back(Record("extra[1].x", Type::Ld, KV_AT(r.extra[1].x), real));
  f.push_back(Record("extra[1].y", Type::Ld, KV_AT(r.extra[1].y), real));
  f.push_back(Record("extra[2].x", Type::Ld, KV_AT(r.extra[2].x), real));
  f.push_back(Record("extra[2].y", Type::Ld, KV_AT(r.extra[2].y), real));
  f.push_back(Record("extra[3].x", Type::Ld, KV_AT(r.extra[3].x), real, kAll, &NumbersOnly));
  f.push_back(Record("extra[3].y", Type::Ld, KV_AT(r.extra[3].y), real, kAll, &NumbersOnly));
  f.push_back(Record("extra[3].z", Type::Ld, KV_AT(r.extra[3].z), real));
  f.push_back(Record("extra[4].z", Type::Ld, KV_AT(r.extra[4].z), real));
  f.push_back(Record("extra[5].x", Type::Ld, KV_AT(r.extra[5].x), real));
  f.push_back(Record("extra[5].y", Type::Ld, KV_AT(r.extra[5].y), real));
  f.push_back(Record("misc1", Type::U16, KV_AT(r.misc1), Any()));
  f.push_back(Record("misc2", Type::U16, KV_AT(r.misc2), Any()));
  // Written out because the accessor has to give a signed 16-bit reference: the same bits are
  // taken as signed, so a stored 65535 counts as -1 and is compared with -10000 to 10000 as such.
  f.push_back(Record(
      "density", Type::I16, +[](ExmpRec& r) -> std::int16_t& { return reinterpret_cast<std::int16_t&>(r.density); },
      Within(-10000, 10000)));
  // The rows are damaged twice. Here only direction fields and Lagrange records are touched, and
  // they must come back with 1 to 100; the next entry damages the rows of every record, where
  // other kinds may keep any value.
  f.push_back(Record(
      "rows", Type::U16, KV_AT(r.rows), Within(1, 100), kAll,
      +[](const ExmpRec& r) { return DirectionFields<ExmpRec>::Serves(r.kind) || r.IsLagrange(); }));
  f.push_back(Record("rows", Type::U16, KV_AT(r.rows), Any()));
  f.push_back(Record("fieldMode", Type::U16, KV_AT(r.fieldMode), Any()));
  f.push_back(Record("arrowLength", Type::U16, KV_AT(r.arrowLength), Any()));
  f.push_back(Record("colour1", Type::U16, KV_AT(r.colour1), Any()));
  f.push_back(Record("aux[0]", Type::I16, KV_AT(r.aux[0]), Any()));
  f.push_back(Record("aux[1]", Type::I16, KV_AT(r.aux[1]), Any()));
  f.push_back(Record("aux[2]", Type::I16, KV_AT(r.aux[2]), Any()));
  f.push_back(Record("aux[3]", Type::I16, KV_AT(r.aux[3]), Any()));
  f.push_back(Record("aux[4]", Type::I16, KV_AT(r.aux[4]), Any()));
  f.push_back(Record("aux[5]", Type::I16, KV_AT(r.aux[5]), Any()));
  f.push_back(Record("listCount", Type::U16, KV_AT(r.listCount), Within(0, 128)));
  f.push_back(Record("misc3", Type::U16, KV_AT(r.misc3), Any()));
  f.push_back(Record("sweepSlot", Type::I16, KV_AT(r.sweepSlot), Any()));
  f.push_back(Record("sweepSteps", Type::I16, KV_AT(r.sweepSteps), Any()));
  f.push_back(Record("tableSteps", Type::I16, KV_AT(r.tableSteps), Any()));
  f.push_back(Record("divisions[0]", Type::U16, KV_AT(r.divisions[0]), Any()));
  f.push_back(Record("divisions[1]", Type::U16, KV_AT(r.divisions[1]), Any()));
  f.push_back(Record("divisions[2]", Type::U16, KV_AT(r.divisions[2]), Any()));
  // Also in two passes: first the kinds with grid fields, held to 32000, then, two lines down,
  // every record with no limit on the result.
  f.push_back(Record("cuts[0]", Type::U16, KV_AT(r.cuts[0]), Within(0, 32000), kAll, &InSpace));
  f.push_back(Record("cuts[1]", Type::U16, KV_AT(r.cuts[1]), Within(0, 32000), kAll, &InSpace));
  f.push_back(Record("cuts[0]", Type::U16, KV_AT(r.cuts[0]), Any()));
  f.push_back(Record("pen.b", Type::U16, KV_AT(r.pen.b), Within(0, MaxPenWidth)));
  f.push_back(Record("pen.c", Type::U16, KV_AT(r.pen.c), Any()));
  // ---- a mapping's range window, in its grid records
  f.push_back(RangeSetting("axes kind", Type::I16, 0, KV_AT(gridrec::AxesKind(r)), Within(0, 4)));
  f.push_back(RangeSetting("grid style", Type::I16, 0, KV_AT(gridrec::GridStyle(r)), Within(0, 127)));
  f.push_back(RangeSetting("pi character", Type::I16, 0, KV_AT(gridrec::PiChar(r)), Within(32, 255)));
  f.push_back(
      RangeSetting("axes printer width", Type::U16, 0, KV_AT(gridrec::AxesPrintWidth(r)), Within(0, MaxPenWidth)));
  // The cuts of a mapping's grid records do not count cuts: in record 0 the first one holds the
  // scale bits, 0 to 7, and in record 1 the tick mark size. These entries check the ranges of that
  // use.
  f.push_back(RangeSetting("scale bits", Type::U16, 0, KV_AT(r.cuts[0]), Within(0, 7)));
  f.push_back(RangeSetting("x decimals", Type::I16, 1, KV_AT(gridrec::LabelDecimalsX(r)), Within(0, 19)));
  f.push_back(RangeSetting("minus character", Type::I16, 1, KV_AT(gridrec::MinusChar(r)), Within(33, 255)));
  f.push_back(
      RangeSetting("grid printer width", Type::U16, 1, KV_AT(gridrec::GridPrintWidth(r)), Within(0, MaxPenWidth)));
  f.push_back(RangeSetting("tick mark size", Type::U16, 1, KV_AT(r.cuts[0]), Within(1, 32767)));
  // ---- the start and tool points of the records
#define KV_DEF(expr)         \
  +[](DefRec & d) -> auto& { \
    return expr;             \
  }
  // KV_DEF does for a start record `d` what KV_AT does for an example `r`, and is undefined again
  // once these entries are made.
  f.push_back(Start("at.x", Type::Ld, KV_DEF(d.at.x), real));
  f.push_back(Start("at.z", Type::Ld, KV_DEF(d.at.z), real));
  f.push_back(Start("tFrom", Type::Ld, KV_DEF(d.tFrom), real));
  f.push_back(Start("tTo", Type::Ld, KV_DEF(d.tTo), real));
  f.push_back(Start("paramValue", Type::Ld, KV_DEF(d.paramValue), real));
  f.push_back(Start("step", Type::Ld, KV_DEF(d.step), real));
  f.push_back(Start("selector", Type::I16, KV_DEF(d.selector), Any()));
  f.push_back(Start("paramSlot", Type::I16, KV_DEF(d.paramSlot), Any()));
  f.push_back(Start("argA", Type::I16, KV_DEF(d.argA), Any()));
  f.push_back(Start("pen.b", Type::U16, KV_DEF(d.pen.b), Within(0, MaxPenWidth)));
#undef KV_DEF
  // The first and the last of a tool point's four coordinates stand for the rest.
  f.push_back(ToolPoint(0));
  f.push_back(ToolPoint(3));
  // ---- the lists of the window
  f.push_back(Piece(
      "note x1", Type::Ld, kPlaneAndSpace, &PlotDocument::notes, +[](TextRec& t) -> long double& { return t.x1; },
      real));
  f.push_back(Piece(
      "note y2", Type::Ld, kPlaneAndSpace, &PlotDocument::notes, +[](TextRec& t) -> long double& { return t.y2; },
      real));
  f.push_back(Piece(
      "note point size", Type::I16, kPlane, &PlotDocument::notes,
      +[](TextRec& t) -> std::int16_t& { return t.pointSize; }, Any()));
  // The range lies on both sides of zero because a font height may be negative, as the -16 that
  // Decorate gives its notes.
  f.push_back(Piece(
      "note font height", Type::I32, kPlane, &PlotDocument::notes,
      +[](TextRec& t) -> std::int32_t& { return t.font.height; }, Within(-2000, 2000)));
  f.push_back(Piece(
      "note font width", Type::I32, kPlane, &PlotDocument::notes,
      +[](TextRec& t) -> std::int32_t& { return t.font.width; }, Any()));
  f.push_back(Piece(
      "note escapement", Type::I32, kPlane, &PlotDocument::notes,
      +[](TextRec& t) -> std::int32_t& { return t.font.escapement; }, Any()));
  f.push_back(Piece(
      "note weight", Type::I32, kPlane, &PlotDocument::notes,
      +[](TextRec& t) -> std::int32_t& { return t.font.weight; }, Any()));
  f.push_back(Piece(
      "caption x1", Type::Ld, kPlaneAndSpace, &PlotDocument::captions, +[](TextRec& t) -> long double& { return t.x1; },
      real));
  f.push_back(Piece(
      "caption font height", Type::I32, kPlane, &PlotDocument::captions,
      +[](TextRec& t) -> std::int32_t& { return t.font.height; }, Within(-2000, 2000)));
  f.push_back(Piece(
      "evaluated text decimals", Type::I32, kPlane, &PlotDocument::evalTexts,
      +[](plotdoc::EvalText& t) -> std::int32_t& { return t.entries.decimals[0]; }, Within(0, 15)));
  f.push_back(Piece(
      "evaluated text count", Type::I32, kPlane, &PlotDocument::evalTexts,
      +[](plotdoc::EvalText& t) -> std::int32_t& { return t.entries.evaluatedCount; }, Within(0, 3)));
  f.push_back(Piece(
      "evaluated text substitute", Type::I32, kPlane, &PlotDocument::evalTexts,
      +[](plotdoc::EvalText& t) -> std::int32_t& { return t.entries.substituteChar; }, Within(0, 255)));
  f.push_back(Piece(
      "evaluated text x1", Type::Ld, kPlane, &PlotDocument::evalTexts,
      +[](plotdoc::EvalText& t) -> long double& { return t.note.x1; }, real));
  f.push_back(Piece(
      "picture x2", Type::Ld, kPlaneAndSpace, &PlotDocument::pictures,
      +[](PictureRec& p) -> long double& { return p.x2; }, real));
  f.push_back(Piece(
      "picture y1", Type::Ld, kPlane, &PlotDocument::pictures, +[](PictureRec& p) -> long double& { return p.y1; },
      real));
  f.push_back(Piece(
      "shade left", Type::Ld, kPlane, &PlotDocument::shading, +[](ShadeRec& r) -> long double& { return r.left; },
      real));
  f.push_back(Piece(
      "shade right", Type::Ld, kPlane, &PlotDocument::shading, +[](ShadeRec& r) -> long double& { return r.right; },
      real));
  f.push_back(Piece(
      "shade style", Type::U16, kPlane, &PlotDocument::shading, +[](ShadeRec& r) -> std::uint16_t& { return r.style; },
      Any()));
  f.push_back(Piece(
      "shade colour", Type::U16, kPlane, &PlotDocument::shading,
      +[](ShadeRec& r) -> std::uint16_t& { return r.colour; }, Any()));
  f.push_back(Piece(
      "freehand x", Type::Ld, kPlaneAndSpace, &PlotDocument::freehand,
      +[](FreehandPtRec& r) -> long double& { return r.x; }, real));
  // Zero is not a sound width for a freehand entry, unlike the pen.b of a record, which may be 0.
  f.push_back(Piece(
      "freehand width", Type::U16, kPlane, &PlotDocument::freehand,
      +[](FreehandPtRec& r) -> std::uint16_t& { return r.width; },
      [](long double w) { return w >= 1 && w <= MaxPenWidth; }));
  f.push_back(Piece(
      "freehand style", Type::U16, kPlane, &PlotDocument::freehand,
      +[](FreehandPtRec& r) -> std::uint16_t& { return r.style; }, Any()));
  f.push_back(Piece(
      "user function arguments", Type::I16, kPlane, &PlotDocument::userFunctions,
      +[](UserFnRec& u) -> std::int16_t& { return u.argCount; }, Within(1, 3)));
  // The loop variable is captured by value, so each of the three entries keeps its own table. All
  // of them damage the real part at index 1, which Decorate has filled.
  for (int t = 0; t < 3; ++t)
    f.push_back(Field{"parameter table " + std::to_string(t), Type::Ld, kPlane,
                      [t](DocFile& d, long double v) { d.body.parameters[static_cast<std::size_t>(t)][1].re = v; },
                      [t](const DocFile& d, std::vector<long double>& out) {
                        out.push_back(d.body.parameters[static_cast<std::size_t>(t)][1].re);
                      },
                      real});
  // Complex documents keep each parameter's imaginary part too.
  f.push_back(Field{"parameter table imaginary part",
                    Type::Ld,
                    {Doc::ZMapping},
                    [](DocFile& d, long double v) { d.body.parameters[1][1].im = v; },
                    [](const DocFile& d, std::vector<long double>& out) { out.push_back(d.body.parameters[1][1].im); },
                    real});
  // ---- the leading area
  f.push_back(Leading("x", HeaderAt(2), true, Any()));
  f.push_back(Leading("y", HeaderAt(3), true, Any()));
  f.push_back(Leading("width", HeaderAt(4), true, Within(0, 100000)));
  f.push_back(Leading("height", HeaderAt(5), true, Within(0, 100000)));
  f.push_back(Leading("colour count", HeaderAt(8), true, Any()));
  f.push_back(Leading("print interval", HeaderAt(9), true, Any()));
  f.push_back(Leading("print width", HeaderAt(10), true, Any()));
  f.push_back(Leading("print corner x", HeaderAt(11), true, Any()));
  f.push_back(Leading("font count", HeaderAt(15), true, Any()));
  f.push_back(Leading("colour slot count", HeaderAt(16), true, Any()));
  // The offset is that of the first point size; the fonts and colour slots below are likewise
  // damaged in their first entry only.
  f.push_back(Leading("point size", kPointSizesAt, true, Within(-2000, 2000)));
  f.push_back(Leading("font height", kFontsAt, true, Within(-2000, 2000)));
  // In a font record the weight follows four 32-bit numbers (height, width, escapement and
  // orientation), so it lies 16 bytes in, at byte 136 of the file.
  f.push_back(Leading("font weight", kFontsAt + 16, true, Any()));
  // The only number here that is 16 bits wide, hence the false.
  f.push_back(Leading("colour slot", kColorSlotsAt, false, Any()));
  return f;
}

#undef KV_AT

// ------------------------------------------------------------ the test

// The fields of each group, by the name's start.
enum class Group { Blocks, Records, Lists };

// rfind with position 0 can match only at the start, so this is a test for a prefix. The range
// window settings begin with "record" and count as records. A name that fits no prefix falls into
// Lists, so a misspelt one would be run by the wrong test.
Group GroupOf(const Field& f) {
  const auto starts = [&](const char* p) { return f.name.rfind(p, 0) == 0; };
  if (starts("settings") || starts("number") || starts("leading")) return Group::Blocks;
  if (starts("record") || starts("start") || starts("tool")) return Group::Records;
  return Group::Lists;
}

class DamagedDocument : public ::testing::Test {
 protected:
  // Runs once for each suite derived from this class, so with several suites in one process the
  // makers are registered more than once.
  static void SetUpTestSuite() { RegisterWindowMakers(); }
  void SetUp() override {
    // Test mode is on before the test body makes its first window, and TearDown resets it whatever
    // the outcome.
    platform::SetTestMode(true);
    platform::MessageLog::Clear();
  }
  void TearDown() override { platform::ResetTestMode(); }

  // Each field of `group` damaged in turn in the valid document of kind d.
  void Check(Doc d, Group group) {
    const std::string valid = dir.Path(std::string("valida") + ExtensionOf(d));
    Make(d, valid);
    DocFile file;
    // The valid document is read once; all the damaged ones are made from this copy.
    ASSERT_TRUE(Load(Slurp(valid), file));
    // Only the z plane's document is complex. The imaginary part field depends on it, as only
    // complex documents keep that part.
    ASSERT_EQ(file.body.ComplexMode(), d == Doc::ZMapping);
    const std::string damaged = dir.Path(std::string("danada") + ExtensionOf(d));
    const std::string saved = dir.Path(std::string("guardada") + ExtensionOf(d));
    for (const Field& field : Fields()) {
      if (GroupOf(field) != group || std::find(field.docs.begin(), field.docs.end(), d) == field.docs.end()) continue;
      for (const long double v : DamageOf(field.type)) {
        SCOPED_TRACE(testing::Message() << NameOf(d) << " " << field.name << " = " << static_cast<double>(v));
        // A fresh copy for each value, so a document carries the damage of one field and no trace
        // of earlier ones.
        DocFile bad = file;
        field.set(bad, v);
        Spill(damaged, Store(bad));
        // The damaged and the saved file must have different paths, because a refusal is
        // recognised by the document's name.
        const Opened o = Reopen(d, damaged, saved);
        if (o.refused) {
          // A refusal must say so exactly once and with this message; a second message or another
          // text fails.
          EXPECT_EQ(o.messages, std::vector<std::string>{platform::LoadString(kMsgCannotOpen)});
          EXPECT_TRUE(o.keptAsItWas);
          // The saved bytes are then the window's former contents and tell nothing about the
          // damaged field.
          continue;
        }
        // A number brought into its range is corrected without a word, so an opened document
        // leaves no message.
        EXPECT_TRUE(o.messages.empty());
        DocFile back;
        // An ASSERT, since nothing can be read from a document that does not load; it ends this
        // call of Check, with the remaining fields and values.
        ASSERT_TRUE(Load(o.saved, back)) << "a document saved is read again";
        std::vector<long double> values;
        field.get(back, values);
        // For example settings word 4, damaged to 32767, must come back as a number from 1 to 98
        // if the document was opened. Which number it is does not matter here.
        for (const long double x : values) EXPECT_TRUE(field.sound(x)) << "saved as " << static_cast<double>(x);
      }
    }
  }

  // Each test has its own fixture and so its own `dir`. Within a test the same three file names
  // are written over again for every case.
  kvtest::ScratchConfig dir;
};

// Suites of their own, which the test runner deals out to its processes.
class DamagedPlaneDocument : public DamagedDocument {};
class DamagedSpaceDocument : public DamagedDocument {};
class DamagedMappingDocument : public DamagedDocument {};
class DamagedPlanetsDocument : public DamagedDocument {};

TEST_F(DamagedPlaneDocument, BlocksAreReadIntoTheirRanges) { Check(Doc::Plane, Group::Blocks); }
TEST_F(DamagedPlaneDocument, RecordsAreReadIntoTheirRanges) { Check(Doc::Plane, Group::Records); }
TEST_F(DamagedPlaneDocument, ListsAreReadIntoTheirRanges) { Check(Doc::Plane, Group::Lists); }
TEST_F(DamagedSpaceDocument, BlocksAreReadIntoTheirRanges) { Check(Doc::Space, Group::Blocks); }
TEST_F(DamagedSpaceDocument, RecordsAreReadIntoTheirRanges) { Check(Doc::Space, Group::Records); }
TEST_F(DamagedSpaceDocument, ListsAreReadIntoTheirRanges) { Check(Doc::Space, Group::Lists); }
// No list field is declared for the xy mapping, so that group is not run here.
TEST_F(DamagedMappingDocument, BlocksAndRecordsAreReadIntoTheirRanges) {
  Check(Doc::Mapping, Group::Blocks);
  Check(Doc::Mapping, Group::Records);
}
TEST_F(DamagedMappingDocument, OfTheZPlaneAreReadIntoTheirRanges) {
  Check(Doc::ZMapping, Group::Blocks);
  Check(Doc::ZMapping, Group::Records);
  // Run for the imaginary part of the parameter table, the one list field declared for a mapping.
  Check(Doc::ZMapping, Group::Lists);
}
// The fields of blocks and lists name other kinds of document, so records are the only group with
// anything to damage here.
TEST_F(DamagedPlanetsDocument, RecordsAreReadIntoTheirRanges) { Check(Doc::Planets, Group::Records); }

}  // namespace
