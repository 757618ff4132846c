/*
 * Edits an orbital system through one set of controls that shows the selected body or the centre
 * of gravity. ReadBody writes the controls into the record and ShowBody fills them from it, so a
 * change of selection has to read the old entry before showing the new one. The list box is
 * rebuilt from the record whenever names, entries or the origin mark may have changed. The
 * integration constants are checked and stored when the dialog closes.
 */
#include "plot2d/TBodyDlg.h"

#include <cstdlib>
#include <string>

#include "math/NumberFormat.h"
#include "plot/TPlot1Win.h"
#include "plot2d/OrbitSystem.h"
#include "shell/TColWin.h"

namespace {

constexpr long double kSmallest = 1e-16L;
constexpr char kManyText[] = "2147483647";
constexpr char kOriginMark[] = " *";
// The chosen colour shows when the entry is read, not at once.
constexpr int kRepaintNothing = -1;

long double ReadNumber(const std::string& text) { return std::strtold(text.c_str(), nullptr); }

}  // namespace

TBodyDlg::TBodyDlg(TPlot1Win& window, std::int16_t index) : TDlg(&window, "EQUA219"), win_(window), index_(index) {}

// Fetched anew by index on each use, so the dialog holds no reference to the record between calls.
ExmpRec& TBodyDlg::Record() { return win_.Example(index_); }

void TBodyDlg::SetupWindow() {
  TDlg::SetupWindow();
  ExmpRec& r = Record();
  FillCombo();
  Select(0);
  SetCheck(kIdInitial, 1);
  SetCheck(kIdCurrent, 0);
  // In a flat window the z controls are hidden, and ReadBody stores 0 for z without reading them.
  if (win_.Space().Dimension() < 3)
    for (int id : {kIdX + 2, kIdVx + 2, kIdZLabel, kIdVzLabel}) ShowControl(id, false);
  const OrbitalFields system(r);
  SetText(kIdGravity, win_.FormatNumber(system.Gravity()));
  SetText(kIdInterval, win_.FormatNumber(system.Interval()));
  SetText(kIdPositions, std::to_string(RoundToInt(system.Positions())));
  SetText(kIdCalculations, std::to_string(RoundToInt(system.Calculations())));
  SetText(kIdPointSize, std::to_string(system.PointSize()));
  SetCheck(kIdWatch, system.Watch() != 0 ? 1 : 0);
  SetCheck(kIdMarkers, system.Markers() != 0 ? 1 : 0);
  SetCheck(kIdWindowLimit, system.WindowLimit() != 0 ? 1 : 0);
  ShowBody();
}

// Callers set the selection again afterwards, because the list is cleared here.
void TBodyDlg::FillCombo() {
  ExmpRec& r = Record();
  ComboClear(kIdBodies);
  const int n = OrbitalFields(r).BodyCount();
  for (int i = 0; i <= n; ++i) {
    std::string name = r.defList[static_cast<std::size_t>(i)].text[3];
    if (OrbitalFields(r).Relative() != 0 && i == OrbitalFields(r).OriginIndex()) name += kOriginMark;
    ComboAdd(kIdBodies, name, i);
  }
}

// Loads the entry's colour but leaves the other controls alone; ShowBody must follow when the
// entry changes.
void TBodyDlg::Select(int i) {
  selected_ = i;
  colour_ = static_cast<std::int16_t>(Record().defList[static_cast<std::size_t>(i)].pen.a);
  ComboSetSelIndex(kIdBodies, i);
  UpdateButtons();
}

// Mirrors the refusals of DeleteBody and AddBody: deleting needs at least three bodies and a
// selection other than the centre, and adding stops at 11 bodies.
void TBodyDlg::UpdateButtons() {
  ExmpRec& r = Record();
  const int n = OrbitalFields(r).BodyCount();
  EnableControl(kIdDelete, n >= 3 && selected_ < n);
  EnableControl(kIdNewBody, n + 1 < orbit::kGroup);
}

void TBodyDlg::ShowBody() {
  ExmpRec& r = Record();
  const int i = selected_;
  const bool initial = GetCheck(kIdInitial) != 0;
  const LdPoint3 p = orbit::Entry(r, (initial ? orbit::kStartPos : orbit::kPos) + i);
  const LdPoint3 v = orbit::Entry(r, (initial ? orbit::kStartVel : orbit::kVel) + i);
  SetText(kIdX, win_.FormatNumber(p.x));
  SetText(kIdX + 1, win_.FormatNumber(p.y));
  SetText(kIdX + 2, win_.FormatNumber(p.z));
  SetText(kIdVx, win_.FormatNumber(v.x));
  SetText(kIdVx + 1, win_.FormatNumber(v.y));
  SetText(kIdVx + 2, win_.FormatNumber(v.z));
  SetText(kIdMass, win_.FormatNumber(orbit::Entry(r, orbit::kMass + i).x));
  const DefRec& d = r.defList[static_cast<std::size_t>(i)];
  SetText(kIdPenWidth, std::to_string(static_cast<std::int16_t>(d.pen.b)));
  SetText(kIdName, d.text[3]);
  // An open colour window follows the shown entry.
  if (win_.ColorWindowOpen()) ShowColorWindow();
}

void TBodyDlg::ReadBody() {
  ExmpRec& r = Record();
  const int i = selected_;
  const bool flat = win_.Space().Dimension() < 3;
  // With the current state chosen, the controls show where the run has got to; reading them would
  // overwrite the start values.
  if (GetCheck(kIdInitial) != 0) {
    orbit::Entry(r, orbit::kStartPos + i) = {ReadNumber(GetText(kIdX)), ReadNumber(GetText(kIdX + 1)),
                                             flat ? 0.0L : ReadNumber(GetText(kIdX + 2))};
    orbit::Entry(r, orbit::kStartVel + i) = {ReadNumber(GetText(kIdVx)), ReadNumber(GetText(kIdVx + 1)),
                                             flat ? 0.0L : ReadNumber(GetText(kIdVx + 2))};
  }
  DefRec& d = r.defList[static_cast<std::size_t>(i)];
  d.text[3] = GetText(kIdName).substr(0, DefRec::MaxText);
  if (ColorTable::IsValidIndex(colour_)) d.pen.a = static_cast<std::uint16_t>(colour_);
  const long double mass = ReadNumber(GetText(kIdMass));
  // An unusable mass or pen width is ignored and the entry keeps its old one. Widths 1 to 99 are
  // accepted.
  if (mass > kSmallest) orbit::Entry(r, orbit::kMass + i).x = mass;
  const long width = std::strtol(GetText(kIdPenWidth).c_str(), nullptr, 10);
  if (width > 0 && width < 100) d.pen.b = static_cast<std::uint16_t>(width);
}

bool TBodyDlg::CanClose() {
  // The body's entries are stored before the constants are checked, so they stay in the record
  // even if closing is refused.
  ReadBody();
  ExmpRec& r = Record();
  const long double k = ReadNumber(GetText(kIdGravity));
  const long double interval = ReadNumber(GetText(kIdInterval));
  const long double positions = ReadNumber(GetText(kIdPositions));
  const long double calculations = ReadNumber(GetText(kIdCalculations));
  // The negated comparisons also reject a NaN, which would pass a plain "less than" test.
  if (!(k >= kSmallest) || !(interval >= kSmallest) || RoundToInt(positions) < 1 || RoundToInt(calculations) < 1)
    return false;
  const OrbitalFields system(r);
  system.Gravity() = k;
  system.Interval() = interval;
  // Divides by the rounded count because Run rounds it too: 100.4 calculations give 100 substeps,
  // and an interval of 0.002 then gives a step of 0.00002 that adds up to the whole interval.
  system.Step() = interval / RoundToInt(calculations);
  system.Positions() = positions;
  system.Calculations() = calculations;
  system.Watch() = GetCheck(kIdWatch) != 0 ? 1 : 0;
  system.Markers() = GetCheck(kIdMarkers) != 0 ? 1 : 0;
  system.WindowLimit() = GetCheck(kIdWindowLimit) != 0 ? 1 : 0;
  return true;
}

void TBodyDlg::ShowColorWindow() {
  // Passes the address of colour_, which is why Destroy must make the colour window forget it.
  if (TColWin* colours = win_.ColorWin()) colours->Open(-1, &colour_, kRepaintNothing, GetText(kIdName));
}

void TBodyDlg::Destroy() {
  // The colour window must not write into this dialog once it is gone.
  if (TColWin* colours = win_.ColorWin()) {
    colours->ForgetSelection(&colour_);
    // Hidden only if this dialog's colour button was used, so a window opened elsewhere stays
    // open.
    if (colourUsed_) win_.HideColorWindow();
  }
  TDlg::Destroy();
}

void TBodyDlg::Notify(int id, platform::ControlEvent event) {
  if (id == kIdBodies && event == platform::ControlEvent::SelectionChanged) {
    const int now = ComboSelIndex(kIdBodies);
    if (now < 0 || now == selected_) return;
    // Must come before Select, as ReadBody writes to the entry in selected_. The new index was
    // saved first because FillCombo empties the list.
    ReadBody();
    FillCombo();
    Select(now);
    ShowBody();
  } else if ((id == kIdInitial || id == kIdCurrent) && event == platform::ControlEvent::Clicked) {
    ShowBody();
  }
}

void TBodyDlg::Command(int id) {
  ExmpRec& r = Record();
  switch (id) {
    case kIdNewBody:
      // Saves pending edits while the indices still hold; AddBody then turns the centre's entry
      // into a body.
      ReadBody();
      if (orbit::AddBody(r)) {
        FillCombo();
        // Selects the new body, just before the centre: growing from 3 to 4 bodies selects index
        // 3.
        Select(OrbitalFields(r).BodyCount() - 1);
        ShowBody();
      }
      break;
    case kIdDelete:
      // The controls are not read first, since their entry is about to go. The selection returns
      // to 0, which always exists.
      if (orbit::DeleteBody(r, selected_)) {
        FillCombo();
        Select(0);
        ShowBody();
      }
      break;
    case kIdOrigin:
      OrbitalFields(r).Relative() = 1;
      OrbitalFields(r).OriginIndex() = static_cast<std::int16_t>(selected_);
      FillCombo();
      ComboSetSelIndex(kIdBodies, selected_);
      break;
    case kIdAbsolute:
      OrbitalFields(r).Relative() = 0;
      FillCombo();
      ComboSetSelIndex(kIdBodies, selected_);
      break;
    case kIdMany: SetText(kIdPositions, kManyText); break;
    case kIdClear:
      // Changes the record alone; the positions control keeps its number, and CanClose stores that
      // again. The markers box is cleared as well because CanClose reads it back.
      OrbitalFields(r).Positions() = 0;
      OrbitalFields(r).Markers() = 0;
      SetCheck(kIdMarkers, 0);
      win_.Invalidate(false);
      break;
    case kIdInitial:
    case kIdCurrent: ShowBody(); break;
    case kIdHelp: win_.ShowHelpResource(win_.Help().Main(), ""); break;
    case kIdColour:
      colourUsed_ = true;
      ShowColorWindow();
      break;
    default: break;
  }
}
