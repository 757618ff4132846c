/*
 * Draws systems of moving bodies by integrating their motion and joining successive projected
 * positions with lines. DrawExample sends a record of the orbit kind to still drawing or to
 * export; both go through IntegrateOrbits, which gives orbit::Run its hooks for drawing, key
 * reading and stopping. Between steps the record's screenPoints hold the pixel where each body was
 * last, with x = -1 for a body outside the view. StoreRecordPieces and ReadRecordPieces tie the
 * bodies into the base's saving and loading, and the editor works on the record itself with a copy
 * kept for cancelling.
 */
#include "plot2d/TPlotXWin.h"

#include <algorithm>

#include "canvas/ExportWriter.h"
#include "math/NumberFormat.h"
#include "math/Random.h"
#include "platform/Dc.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot/StopPoll.h"
#include "plot2d/OrbitSystem.h"
#include "plot2d/TBodyDlg.h"

namespace {

constexpr int kSubstepsPerStopAsk = 4096;
constexpr long double kZoomFactor = 1.1L;
constexpr int kDecimals = 14;
constexpr int kCircleMarker = 1;
constexpr int kMsgTooManySteps = 123;  // string 523
constexpr char kHelp[] = "KVXHELP";

}  // namespace

TPlotXWin::TPlotXWin(platform::Window* parent, const std::string& documentPath) : TPlotEWin(parent, documentPath) {
  SetKindId(kPlanetsKindId);
  Settings().SetFileName(kPlanetsSettingsFile);
}

TPlotXWin::~TPlotXWin() = default;

void TPlotXWin::SetupWindow() {
  TPlotEWin::SetupWindow();
  RestoreViewSettings();
  // These settings come after RestoreViewSettings and so win over whatever it brought back.
  Axes().SetShown(false);
  Steps().SetZoomFactor(kZoomFactor);
  // Set before a system is made, since MakeRandomSystem writes its values as text through
  // FormatNumber.
  NumberFormat().SetDecimals(kDecimals);
  // Starting at 1 makes a window without a document path take the fallback below without a
  // message; a failed opening shows its message first and then takes the same path.
  std::uint16_t code = 1;
  if (!Document().InitialPath().empty()) {
    code = OpenInitialDocument();
    Document().SetFileName(Document().InitialPath());
    if (code != 0) MessageById(code);
  }
  if (code != 0) {
    // A failed opening may leave parts of a document behind, so it is cleared before the random
    // system goes in.
    ClearDocument();
    StoreMode(MouseMode::Coordinates);
    AppendSystem();
    MoveWindow(Placement().x, Placement().y, Placement().width, Placement().height);
  }
  Help().SetMain(kHelp);
  SetupView();
  if (Inventory().LastUsed() >= 0) UpdateEquationCaption(Inventory().LastUsed());
  Layers().SetBaseValid(false);
  UpdateMenuChecks(true);
  SetCaption(false);
  RefreshToolDialogs(true);
  Raise();
}

void TPlotXWin::Destroy() {
  StoreViewSettings();
  TPlotEWin::Destroy();
}

std::int16_t TPlotXWin::AppendSystem() {
  // Returns -1 when no item could be added; otherwise the new item is the last one used.
  if (!AddItem(orbit::kKind, 0, 1)) return -1;
  const std::int16_t i = Inventory().LastUsed();
  MakeRandomSystem(i);
  MakeDescription(i);
  return i;
}

void TPlotXWin::NewFile() {
  if (!CheckNotEditing()) return;
  // The base clears the document, names it and hides the inventory dialog;
  // a planets document is never empty, so a fresh system follows.
  TPlotEWin::NewFile();
  AppendSystem();
  // AppendSystem marks the document modified through MakeRandomSystem, so the mark is cleared
  // after it; in the other order a new file would count as changed.
  ClearModified();
  Layers().SetBaseValid(false);
  Invalidate();
}

void TPlotXWin::MakeRandomSystem(std::int16_t i) {
  if (!IsValidIndex(i)) return;
  orbit::MakeRandomSystem(Example(i), RandomLd, [this](long double v) { return FormatNumber(v); });
  SetModified();
}

void TPlotXWin::ScaleSystem(std::int16_t i) {
  if (!IsValidIndex(i)) return;
  ExmpRec& r = Example(i);
  // The reader refuses an impossible system; one that still got here is
  // not drawn rather than read past its tables.
  if (!orbit::ScaleSystem(r)) r.visible = 0;
}

void TPlotXWin::StoreBodies(std::int16_t i) {
  if (!IsValidIndex(i)) return;
  orbit::StoreBodies(Example(i), [this](long double v) { return FormatNumber(v); });
}

void TPlotXWin::StoreRecordPieces(std::int16_t i) {
  TPlotEWin::StoreRecordPieces(i);
  // The base stores the common pieces first, then the numbers of the bodies are written back as
  // text. Records of other kinds have no such fields and are left alone.
  if (IsValidIndex(i) && OrbitalFields<ExmpRec>::Serves(Example(i).kind)) StoreBodies(i);
}

void TPlotXWin::ReadRecordPieces(std::int16_t i) {
  TPlotEWin::ReadRecordPieces(i);
  // Scaling needs the pieces the base has just read, so it can't come earlier.
  if (IsValidIndex(i) && OrbitalFields<ExmpRec>::Serves(Example(i).kind)) ScaleSystem(i);
}

// ------------------------------------------------------------ drawing

std::uint16_t TPlotXWin::DrawExample(platform::Dc& dc, std::int16_t i) {
  if (!IsValidIndex(i) || Example(i).kind != orbit::kKind) return TPlotEWin::DrawExample(dc, i);
  // A hidden or impossible system counts as drawn: 0 lets the drawing go on to the next record.
  if (Example(i).visible == 0 || !orbit::IsValid(Example(i))) return 0;
  Interp().SaveVariables();
  const std::uint16_t code = Exporting() ? ExportOrbits(dc, i) : DrawOrbitsStill(dc, i);
  Interp().RestoreVariables();
  return code;
}

std::uint16_t TPlotXWin::DrawOrbitsStill(platform::Dc& dc, std::int16_t i) {
  // The markers are drawn even when a key ended the run, and the code is still passed on to the
  // caller.
  const std::uint16_t code = IntegrateOrbits(dc, i, nullptr, 0);
  DrawBodies(dc, i);
  return code;
}

std::uint16_t TPlotXWin::IntegrateOrbits(platform::Dc& dc, std::int16_t i, std::vector<LdPoint2>* track, int j) {
  ExmpRec& r = Example(i);
  const OrbitalFields system(r);
  // Lines are shown on the screen as they arise just for a run that records no track and has
  // watching switched on.
  watchingRun_ = track == nullptr && system.Watch() != 0;
  orbit::RunHooks hooks;
  // Gives each body its starting pixel, so that the first step already has a point to draw from. A
  // body that starts outside the view gets x = -1 instead.
  hooks.start = [this, &r, system] {
    for (int b = 0; b < system.BodyCount(); ++b) {
      const LdPoint3& q = orbit::Entry(r, orbit::kFirstPixel + b);
      ScreenPoint& s = r.screenPoints[static_cast<std::size_t>(b)];
      platform::Point px{-1, 0};
      if (PointInView({q.x, q.y})) WorldToPixelPoint({q.x, q.y}, px);
      s = {PointInView({q.x, q.y}) ? px.x : -1, px.y};
    }
  };
  hooks.step = [this, &dc, i] { return DrawOrbitLines(dc, i); };
  hooks.key = [this] { return static_cast<std::uint16_t>(KeyPressed()); };
  // A substep is a few hundred operations on the bodies: some thousands of
  // them between two asks cost nothing and take well under a millisecond.
  StopPoll stop(*this, kSubstepsPerStopAsk);
  // The hook refers to the local stop, which is alive for as long as Run uses the hook.
  hooks.stop = [&stop] { return stop.Stopped(); };
  const std::uint16_t key = orbit::Run(r, hooks, track, j);
  // Cleared at once, so that a later call of DrawOrbitLines doesn't open a screen context by
  // mistake.
  watchingRun_ = false;
  return key;
}

bool TPlotXWin::DrawOrbitLines(platform::Dc& dc, std::int16_t i) {
  ExmpRec& r = Example(i);
  const int bodies = OrbitalFields(r).BodyCount();
  bool inside = true;
  std::unique_ptr<platform::ClientDc> screen;
  // A watched run draws each segment twice, into the given context and directly into the window,
  // because the given one may be a bitmap that isn't shown until the run is over. Printing needs
  // no such copy.
  if (watchingRun_ && !Device().Printing()) screen = std::make_unique<platform::ClientDc>(*this);
  for (int b = 0; b < bodies; ++b) {
    const LdPoint3& q = orbit::Entry(r, orbit::kShown + b);
    LdPoint2 shown{};
    ProjectPoint(q, shown, 0);
    // The x of -1 stays when the projected point is outside the view, and marks it as having no
    // pixel.
    platform::Point px{-1, 0};
    if (PointInView(shown))
      WorldToPixelPoint(shown, px);
    else
      inside = false;
    ScreenPoint& last = r.screenPoints[static_cast<std::size_t>(b)];
    // A segment needs both its ends in view. If a body was outside and comes in at (120, 80),
    // nothing is drawn but the point is kept; the next step to (124, 82) draws from there. Without
    // this test a line would run from the edge marker across the picture.
    if (last.x > -1 && px.x > -1) {
      const ShortTriple& pen = r.defList[static_cast<std::size_t>(b)].pen;
      const platform::Pen p =
          MakePen(PenCode(ValidColorIndex(static_cast<std::int16_t>(pen.a)), static_cast<std::int16_t>(pen.b)),
                  static_cast<std::int16_t>(pen.c));
      const platform::Pen old = dc.SelectPen(p);
      dc.MoveTo(last.x, last.y);
      dc.LineTo(px.x, px.y);
      dc.SelectPen(old);
      if (screen) {
        const platform::Pen oldScreen = (*screen)->SelectPen(p);
        (*screen)->MoveTo(last.x, last.y);
        (*screen)->LineTo(px.x, px.y);
        (*screen)->SelectPen(oldScreen);
      }
    }
    // Stored for points outside as well, so the line breaks there instead of bridging the gap.
    last = {px.x, px.y};
  }
  // False as soon as one body is out of view; Run receives this as the result of the step.
  return inside;
}

void TPlotXWin::DrawBodies(platform::Dc& dc, std::int16_t i) {
  ExmpRec& r = Example(i);
  if (!orbit::IsValid(r)) return;
  const OrbitalFields system(r);
  if (system.Markers() == 0) return;
  const std::int32_t size = MarkerPixelSize(dc, system.PointSize());
  // In a relative system the start marks are shifted by the origin body's start. With the origin
  // at (2, 1), a body starting at (5, 3) is marked at (3, 2). The end positions are used as they
  // stand.
  const LdPoint3 o =
      system.Relative() != 0 ? orbit::Entry(r, orbit::kStartPos + system.OriginIndex()) : LdPoint3{0, 0, 0};
  const platform::ColorRef background = GetColor(ColorSlot()[0]);
  for (int b = 0; b < system.BodyCount(); ++b) {
    const std::int16_t c = ValidColorIndex(static_cast<std::int16_t>(r.defList[static_cast<std::size_t>(b)].pen.a));
    const platform::ColorRef ink = GetColor(c);
    const LdPoint3 s = orbit::Entry(r, orbit::kStartPos + b);
    const LdPoint3& e = orbit::Entry(r, orbit::kShown + b);
    // The start mark is filled with the background colour and the end mark with the body's own.
    // The end comes second, so it covers the start where the two coincide.
    const struct {
      LdPoint2 at;
      platform::ColorRef fill;
    } marks[2] = {{{s.x - o.x, s.y - o.y}, background}, {{e.x, e.y}, ink}};
    for (const auto& m : marks) {
      if (!PointInView(m.at)) continue;
      platform::Point px{};
      WorldToPixelPoint(m.at, px);
      const platform::Pen oldPen = dc.SelectPen(MakePen(PenCode(c, 1), 0));
      const platform::Brush oldBrush = dc.SelectBrush(platform::Brush::Solid(m.fill));
      DrawMarkerAtPixel(dc, px.x, px.y, kCircleMarker, size);
      dc.SelectBrush(oldBrush);
      dc.SelectPen(oldPen);
      // The size in pixels stands for the PicTeX size too.
      Twins().PointMarker(m.at, size, size, m.fill);
    }
  }
}

std::uint16_t TPlotXWin::ExportOrbits(platform::Dc& dc, std::int16_t i) {
  ExmpRec& r = Example(i);
  const std::int64_t steps = orbit::ExportSteps(r);
  // A negative count means too many steps to record, so the export is refused before memory is
  // taken or anything is drawn.
  if (steps < 0) {
    MessageById(kMsgTooManySteps);
    return kNotExported;
  }
  // The ten spare points keep index steps, the highest that done can reach, inside the track.
  std::vector<LdPoint2> track(static_cast<std::size_t>(steps) + 10, LdPoint2{0, 0});
  const OrbitalFields system(r);
  std::uint16_t code = 0;
  // A run records the track of one body, so the system is integrated once per body. A nonzero code
  // ends the loop, but the part recorded until then is still exported.
  for (int b = 0; b < system.BodyCount() && code == 0; ++b) {
    // Wiped so that a shorter run doesn't carry points of the previous body.
    std::fill(track.begin(), track.end(), LdPoint2{0, 0});
    code = IntegrateOrbits(dc, i, &track, b);
    // Limits the length to what was planned: with 500 steps and 320.4 positions, done is 320 and
    // solid has 321 entries.
    const auto done = static_cast<int>(std::min<std::int64_t>(RoundToInt(system.Positions()), steps));
    const std::vector<std::uint8_t> solid(static_cast<std::size_t>(done) + 1, 1);
    const ShortTriple& pen = r.defList[static_cast<std::size_t>(b)].pen;
    const ExportPen ep{GetColor(ValidColorIndex(static_cast<std::int16_t>(pen.a))), static_cast<std::int16_t>(pen.b),
                       static_cast<std::int16_t>(pen.c)};
    Twins().Polyline(track.data(), solid.data(), done, 1, ep);
  }
  DrawBodies(dc, i);
  return code;
}

// ------------------------------------------------------------ editing

void TPlotXWin::EditOrbitalSystem() {
  // Takes the first orbital system in the inventory and does nothing when there is none.
  const std::int16_t i = FirstItemWhere([](const kind::KindRow& r) { return r.code == orbit::kKind; });
  if (i >= 0) EditOrbitalSystem(i);
}

bool TPlotXWin::EditOrbitalSystem(std::int16_t i) {
  if (!IsValidIndex(i) || !orbit::IsValid(Example(i))) return false;
  ExmpRec saved;
  // The dialog changes the record in place, so a full copy is needed to undo it on cancel.
  saved.InitCopy(Example(i), true);
  saved.kind = Example(i).kind;
  TBodyDlg dlg(*this, i);
  // The inventory list waits while the system is edited.
  MarkEquationEdit(false);
  const bool ok = dlg.Execute() == platform::Dialog::kIdOk;
  MarkEquationEdit(true);
  ExmpRec& r = Example(i);
  if (ok) {
    // The edited masses and positions make the derived values out of date, so they are computed
    // again before the repaint.
    orbit::ComputeMassFractions(r);
    orbit::ComputeCentreOfMass(r, orbit::kStartPos);
    SetModified();
    Layers().SetBaseValid(false);
    Invalidate();
  } else {
    // Cancelling puts the old record back without marking the document modified or repainting.
    r = std::move(saved);
  }
  return ok;
}
