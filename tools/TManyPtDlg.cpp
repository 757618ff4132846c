/*
 * Gathers the dialog's pen, coordinate system, formulas and index range into one scratch record,
 * then hands that record to the window, which makes the points from formulas or from the
 * clipboard. SetupWindow must initialise the scratch record before CmDraw fills it. System() is
 * the single reading of the coordinate radios, shared by the field labels and by the drawing step.
 */
#include "tools/TManyPtDlg.h"

#include <algorithm>
#include <filesystem>

#include "platform/Codepage.h"
#include "platform/Resources.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "tools/TComboDlg.h"
#include "tools/TPlot11Win.h"

namespace {
constexpr std::uint16_t kMsgInconsistent = 6;
constexpr int kStrCartesian = 283;
constexpr int kLetterEntries = 27;  // "A" to "Z" and "["
constexpr int kDefaultLetter = 13;  // N
constexpr int kFormulaLimit = 255;

// An integer field; 0 when it does not start with one.
int ReadInt(const std::string& text) {
  // A leading number is enough: "12abc" gives 12, while "abc", an empty text or a number too large
  // for int gives 0.
  try {
    return std::stoi(text);
  } catch (...) {
    return 0;
  }
}

}  // namespace

TManyPtDlg::TManyPtDlg(TPlot11Win& window, DlgPosition* remembered)
    : TDlg(&window, "MANYPTS", remembered), Plot(window) {}

TManyPtDlg::~TManyPtDlg() { Scratch.Free(); }

// Gives 0 for Cartesian, 1 for cylindrical or polar and 2 for spherical. The dimension test keeps
// 2 out of a plane window.
int TManyPtDlg::System() const {
  if (GetCheck(kSpherical) == 1 && Plot.Space().Dimension() == 3) return 2;
  return GetCheck(kCylindrical) == 1 ? 1 : 0;
}

void TManyPtDlg::SetupWindow() {
  TDlg::SetupWindow();
  const bool space = Plot.Space().Dimension() == 3;
  Scratch = ExmpRec{};
  Scratch.Init(space ? kind::Point3 : kind::Point, 0, 50);
  Scratch.pen.b = static_cast<std::uint16_t>(Plot.Pens().ExampleWidth());
  SetText(kSizeEdit, std::to_string(Plot.Pens().ExampleWidth()));
  for (int id : {kSolid, kCartesian, kFromClipboard}) SetCheck(id, 1);
  for (int id : {kCircle, kCylindrical, kSpherical, kFromList}) SetCheck(id, 0);
  const char* defaults[] = {"2.54", "1.047", "0.785", "1", "10"};
  for (int k = 0; k < 5; ++k) SetText(kFirstFormula + k, defaults[k]);
  for (int k = 0; k < 3; ++k) SetTextLimit(kFirstFormula + k, kFormulaLimit);
  if (!space) {
    ShowControl(kSpherical, false);
    ShowControl(kFirstLabel + 2, false);
    ShowControl(kFirstFormula + 2, false);
  }
  ComboClear(kLetterCombo);
  for (int k = 0; k < kLetterEntries; ++k) ComboAdd(kLetterCombo, std::string(1, static_cast<char>('A' + k)));
  ComboSetSelIndex(kLetterCombo, kDefaultLetter);
  SetText(kCartesian, space ? platform::LoadString(kStrCartesian) : "(x,y)");
  SetText(kCylindrical, space ? platform::Utf8ToCp1252("cilíndrica") : "(r,t)");
  SetText(kSpherical, platform::Utf8ToCp1252("esférica"));
  // Runs after the radios are set, since it takes the labels and the visibility of the arc boxes
  // from them.
  CmMode();
  const std::string name = std::filesystem::path(Plot.Document().FileName()).filename().string();
  SetCaption(platform::LoadString(kStrPoints) + " [" + name + "]");
}

void TManyPtDlg::CmMode() {
  static const char* const kLabels[3][3] = {
      {"x =", "y =", "z ="}, {"r =", "theta =", "z ="}, {"rho =", "theta =", "phi ="}};
  const int system = System();
  for (int k = 0; k < 3; ++k) SetText(kFirstLabel + k, kLabels[system][k]);
  ShowControl(kArc, system != 0);
  ShowControl(kArcDotted, system != 0);
}

void TManyPtDlg::Notify(int id, platform::ControlEvent event) {
  // Relies on the three system radios having consecutive ids, 253 to 255.
  if (event == platform::ControlEvent::Clicked && id >= kCartesian && id <= kSpherical) CmMode();
}

void TManyPtDlg::Command(int id) {
  if (id == kCmDraw) CmDraw();
  if (id == kCmColor) {
    const std::string title = platform::LoadString(kStrPoints);
    Plot.OpenColorWindow(TComboDlg::kToolColourSlot, &title);
    ColourWindowOpened = true;
  }
}

void TManyPtDlg::CmCancel() {
  // The colour window is left alone if this dialog has not opened it.
  if (ColourWindowOpened) Plot.HideColorWindow();
  HideDialog();
}

// The first error found is kept in code, and the record is filled regardless; points are made only
// when code is still 0 at the end.
void TManyPtDlg::CmDraw() {
  ExmpRec& r = Scratch;
  std::uint16_t code = 0;
  r.pen.c = GetCheck(kCircle) == 1 ? 1 : 0;
  const PointFields point(r);
  point.Components() = GetCheck(kComponents) == 1 ? 1 : 0;
  point.ComponentsDotted() = GetCheck(kComponentsDotted) == 1 ? 1 : 0;
  point.Arcs() = GetCheck(kArc) == 1 ? 1 : 0;
  point.ArcsDotted() = GetCheck(kArcDotted) == 1 ? 1 : 0;
  const int size = ReadInt(GetText(kSizeEdit));
  if (size < 1 || size > MaxPenWidth) code = kMsgOutOfRange;
  // The clamp keeps the pen width valid even when an error is pending: a size of 0 sets the error
  // and stores 1.
  r.pen.b = static_cast<std::uint16_t>(std::clamp<int>(size, 1, MaxPenWidth));
  r.pen.a = static_cast<std::uint16_t>(Plot.ColorSlot()[TComboDlg::kToolColourSlot]);
  const int from = ReadInt(GetText(kFromEdit));
  const int to = ReadInt(GetText(kToEdit));
  r.listCount = static_cast<std::uint16_t>(from);
  r.misc3 = static_cast<std::uint16_t>(to);
  // Letters are stored counting from 1: the default N, at list position 13, becomes 14.
  r.sweepSlot = static_cast<std::int16_t>(ComboSelIndex(kLetterCombo) + 1);
  const bool paste = GetCheck(kFromClipboard) == 1;
  // The index range matters to formulas alone, so pasting skips this check. From 5 to 3 is
  // refused, while 4 to 4 passes and covers a single index.
  if (!paste && to < from && code == 0) code = kMsgInconsistent;
  for (int k = 0; k < 3; ++k) r.SetText(k, GetText(kFirstFormula + k).substr(0, kFormulaLimit));
  const int system = System();
  // The system is stored here as a number, and again below in the field that suits the dimension:
  // the mode in space, or a yes/no polar flag in the plane.
  r.fieldMode = static_cast<std::uint16_t>(system);
  if (Plot.Space().Dimension() == 3)
    point.Mode() = static_cast<std::int16_t>(system);
  else
    point.Polar() = system > 0 ? 1 : 0;
  if (code == 0) code = paste ? Plot.PasteClipboardPoints(r) : Plot.BuildPointListFormula(r);
  if (code > 0) Plot.MessageById(code);
}
