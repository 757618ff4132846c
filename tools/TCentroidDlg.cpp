/*
 * Lets the user turn implicit curves into inequalities, shade the resulting regions and estimate a
 * centroid by throwing darts. A record's Relation field decides whether it is listed as an
 * inequality, so the commands that change it write the field, mark the document modified, refill
 * both lists and repaint. The radio buttons and the intersection box together form one display
 * mode, which CmMode reads from the controls and SetMode stores. Cancelling only hides the dialog.
 */
#include "tools/TCentroidDlg.h"

#include <string>

#include "math/NumberFormat.h"
#include "platform/Resources.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "shell/TMsgDlg.h"
#include "tools/PlotDocument.h"
#include "tools/TPlot11Win.h"

namespace {

constexpr std::uint16_t kNothingToDo = 9;  // "nada que hacer"
constexpr std::uint16_t kSelectOne = 15;   // "seleccione algo"
constexpr std::uint16_t kPositive = 14;    // "valor positivo?"
constexpr int kHelpWord = 149;             // "desigualdades"
constexpr int kEraseAllQuestion = 167;     // "borrar todas las desigualdades?"
constexpr int kCareful = 2;                // "cuidado!"
constexpr int kListExtent = 1000;
constexpr int kYes = 6;

// The record's text with its first "=" made the inequality sign (or, with
// no "=", its first character).
std::string InequalityText(std::string text, std::int16_t sign) {
  // A positive sign means less than: x^2+y^2=4 with sign 1 is listed as x^2+y^2<4.
  const char mark = sign > 0 ? '<' : '>';
  const std::size_t at = text.find('=');
  if (at != std::string::npos)
    text[at] = mark;
  else if (!text.empty())
    text[0] = mark;
  return text;
}

}  // namespace

TCentroidDlg::TCentroidDlg(TPlot11Win& window) : TDlg(&window, "CENTROID"), Plot(window) {}

std::int32_t TCentroidDlg::Mode() const { return Plot.Regions().DisplayMode(); }

// The mode is held twice, by the regions for drawing and in the carried settings, and both have to
// change together.
void TCentroidDlg::SetMode(std::int32_t mode) {
  Plot.Regions().SetDisplayMode(mode);
  Plot.SetCarriedSettings(plotdoc::WordCentroidMode, static_cast<std::int16_t>(mode));
}

void TCentroidDlg::SetupWindow() {
  TDlg::SetupWindow();
  ListSetHorizontalExtent(kCurveList, kListExtent);
  ListSetHorizontalExtent(kInequalityList, kListExtent);
  if (Plot.ColorWindowOpen())
    Plot.OpenColorWindow(kRegionColourSlot);
  ShowSettings();
  // The refill in ShowSettings runs CmMode only for the shading modes, so in the centroid modes
  // the throw button gets its visibility here.
  ShowControl(kCmThrow, GetCheck(kCentroidRadio) != 0);
  SetCheck(kShowDartsBox, 0);
}

void TCentroidDlg::ShowSettings() {
  SetText(kDartsEdit, std::to_string(Plot.Darts().Count()));
  const std::int32_t mode = Mode();
  SetCheck(kIntersectionBox, mode < 2 ? 1 : 0);
  const bool shade = mode == 0 || mode == 2;
  SetCheck(kShadeRadio, shade ? 1 : 0);
  SetCheck(kCentroidRadio, shade ? 0 : 1);
  // Must come after the checks are set: in a shading mode it runs CmMode, which reads the mode
  // back from these controls and would store a stale one.
  RefillLists();
}

void TCentroidDlg::RefillLists() {
  if (!IsCreated()) return;
  ListClear(kCurveList);
  ListClear(kInequalityList);
  for (int i = 0; i <= Plot.Inventory().LastUsed(); ++i) {
    ExmpRec& r = Plot.Example(i);
    if (!kind::Answers(kind::KindRowOf(r.kind), kind::tool::Regions)) continue;
    // The record index travels as the row's data, because rows skip records of other kinds. With
    // records 0, 2 and 5 listed, row 1 leads to record 2.
    ListAdd(kCurveList, r.text[TextDescription], i);
    if (ImplicitFields(r).Relation() != 0)
      ListAdd(kInequalityList, InequalityText(r.text[TextDescription], ImplicitFields(r).Relation()), i);
  }
  // Even modes shade. The centroid modes skip this call, which would clear the result text.
  if (Mode() % 2 == 0) CmMode();
}

// Gives the record index behind the chosen row, or -1. A sole entry counts as chosen without being
// selected; quiet suppresses the messages for an empty list and for a missing selection.
std::int16_t TCentroidDlg::ChooseEntry(int list, bool quiet) const {
  const int count = ListCount(list);
  if (count == 0) {
    if (!quiet) Plot.MessageById(kNothingToDo);
    return -1;
  }
  const int row = count == 1 ? 0 : ListSelIndex(list);
  if (row < 0) {
    if (!quiet) Plot.MessageById(kSelectOne);
    return -1;
  }
  const auto i = static_cast<std::int16_t>(ListData(list, row));
  return Plot.IsValidIndex(i) ? i : -1;
}

// In the shading modes the darts box is hidden but keeps its check, so the box alone does not
// decide.
bool TCentroidDlg::ShowDarts() const { return GetCheck(kCentroidRadio) != 0 && GetCheck(kShowDartsBox) != 0; }

std::int16_t TCentroidDlg::SelectedInequality() const {
  if (GetCheck(kIntersectionBox) != 0) return -1;
  const int row = ListCount(kInequalityList) == 1 ? 0 : ListSelIndex(kInequalityList);
  if (row < 0) return -1;
  const auto i = static_cast<std::int16_t>(ListData(kInequalityList, row));
  return Plot.IsValidIndex(i) ? i : -1;
}

void TCentroidDlg::SetSign(std::int16_t sign) {
  const std::int16_t i = ChooseEntry(kCurveList);
  if (i < 0) return;
  ExmpRec& r = Plot.Example(i);
  // A nonzero relation is what brings the record into the inequality list at the refill below;
  // CmErase writes 0 to take it out again.
  ImplicitFields(r).Relation() = sign;
  ImplicitFields(r).DartColour() = Plot.ColorSlot()[kRegionColourSlot];
  Plot.Document().SetModified(true);
  RefillLists();
  Plot.Repaint(1);
}

void TCentroidDlg::CmErase() {
  const std::int16_t i = ChooseEntry(kInequalityList);
  if (i < 0) return;
  ImplicitFields(Plot.Example(i)).Relation() = 0;
  Plot.Document().SetModified(true);
  RefillLists();
  Plot.Repaint(1);
}

void TCentroidDlg::CmEraseAll() {
  TMsgDlg ask(&Plot, "YNMBOX", platform::LoadString(kCareful), platform::LoadString(kEraseAllQuestion));
  if (ask.Execute() != kYes) return;
  // Walks the whole inventory rather than the list, so it has to pass over kinds that have no
  // implicit fields.
  for (int i = 0; i <= Plot.Inventory().LastUsed(); ++i)
    if (ImplicitFields<ExmpRec>::Serves(Plot.Example(i).kind)) ImplicitFields(Plot.Example(i)).Relation() = 0;
  Plot.Document().SetModified(true);
  RefillLists();
  Plot.Repaint(1);
}

void TCentroidDlg::CmMode() {
  const bool centroid = GetCheck(kCentroidRadio) != 0;
  for (int id : {kCmThrow, kDartsLabel, kFrame, kDartsEdit, kShowDartsBox}) ShowControl(id, centroid);
  SetText(kResultText, "");
  // Bit 0 is set for the centroid and 2 is added when single inequalities are used instead of the
  // intersection. Shading one inequality is therefore mode 2, and the centroid of the intersection
  // is mode 1.
  const int mode = (centroid ? 1 : 0) + (GetCheck(kIntersectionBox) != 0 ? 0 : 2);
  // Compared before SetMode stores the new value; afterwards the two would agree and no change
  // would be noticed.
  if (mode != Mode()) Plot.Document().SetModified(true);
  SetMode(mode);
  Plot.Layers().SetBaseValid(false);
  Plot.Repaint(1);
}

void TCentroidDlg::CmThrowDarts() {
  std::int16_t target = -1;
  if (GetCheck(kIntersectionBox) == 0) target = ChooseEntry(kInequalityList);
  std::string text = GetText(kDartsEdit);
  if (text.size() > kDartsLimit) text.resize(kDartsLimit);
  std::int32_t count = 0;
  // The count may be any expression the interpreter accepts. A failure, or a value below 1,
  // returns before SetCount, so the former count stays in force.
  if (Plot.Interp().EvalIntInRange(text, 1, 2147483647, count) != 0 || count < 1) {
    Plot.MessageById(kPositive);
    return;
  }
  Plot.Darts().SetCount(count);
  LdPoint3 c{};
  // When the throw gives no centroid, the result text is left as it was.
  if (!Plot.ThrowDartsNow(c, target, GetCheck(kShowDartsBox) != 0)) return;
  SetText(kResultText, "x = " + Plot.FormatNumber(c.x) + "\r\ny = " + Plot.FormatNumber(c.y));
}

void TCentroidDlg::CmColour() {
  // Remembers that this dialog asked for the colour window, because CmCancel hides that window
  // only in this case.
  ColourWindowOpened = true;
  Plot.OpenColorWindow(kRegionColourSlot);
}

void TCentroidDlg::HideDialog() {
  hidden_ = true;
  TDlg::HideDialog();
}

void TCentroidDlg::ShowDialog() {
  hidden_ = false;
  Show();
  BringToFront();
}

void TCentroidDlg::CmCancel() {
  if (ColourWindowOpened) Plot.HideColorWindow();
  ColourWindowOpened = false;
  HideDialog();
}

void TCentroidDlg::Command(int id) {
  switch (id) {
    case kCmToLess: CmToLess(); break;
    case kCmToGreater: CmToGreater(); break;
    case kCmErase: CmErase(); break;
    case kCmEraseAll: CmEraseAll(); break;
    case kCmThrow: CmThrowDarts(); break;
    case kCmColour: CmColour(); break;
    case kCmHelp: Plot.ShowHelpResource(Plot.Help().Main(), platform::LoadString(kHelpWord)); break;
    default: break;
  }
}

void TCentroidDlg::Notify(int id, platform::ControlEvent event) {
  if (event != platform::ControlEvent::Clicked) return;
  // Only these three controls make up the mode; a click on the darts box changes nothing until the
  // next throw or the next call of ShowDarts.
  if (id == kCentroidRadio || id == kShadeRadio || id == kIntersectionBox) CmMode();
}
