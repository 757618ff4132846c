/*
 * Turns a typed list of values into a new record tied to the chosen curve. CmDraw checks room,
 * selection and size in that order, then hands over to AddPointListRecord, which fills the record
 * before drawing it. The list is stored as text and is not parsed here. The colour is copied from
 * the tool slot at that moment, the same slot CmColor opens the colour window for.
 */
#include "tools/TPtListDlg.h"

#include "platform/Resources.h"
#include "plot/ExmpKind.h"
#include "tools/TPlot11Win.h"

namespace {
// Nine characters reach at most 999999999, which fits a 32-bit int, so a long number cannot
// overflow the conversion in CmDraw.
constexpr int kSizeLimit = 9;
constexpr int kListLimit = 255;
}  // namespace

TPtListDlg::TPtListDlg(TPlot11Win& window, std::string templateName, DlgPosition* remembered, const KindList& kinds)
    : TComboDlg(window, std::move(templateName), remembered, kinds), Plot(window) {
  AcceptPolynomial = true;
  AcceptDerived = true;
}

void TPtListDlg::SetupWindow() {
  TComboDlg::SetupWindow();
  SetTextLimit(kListEdit, kListLimit);
  SetTextLimit(kSizeEdit, kSizeLimit);
  SetText(kSizeEdit, "2");
  SetText(kListEdit, "");
  SelectionChanged();
}

void TPtListDlg::SelectionChanged() {
  // The curve's own letter.
  if (IsCreated()) SetText(kValueLabel, std::string(1, kind::KindRowOf(ChosenKind()).parameter) + " =");
}

void TPtListDlg::Command(int id) {
  if (id == kCmDraw) CmDraw();
  if (id == kCmColor) CmColor();
}

void TPtListDlg::CmDraw() {
  if (!Plot.HasRoom(true)) return;
  if (ChosenPosition() < 0 || !Plot.IsValidIndex(ChosenRecord())) return;
  const std::string list = GetText(kListEdit).substr(0, kListLimit);
  const std::string sizeText = GetText(kSizeEdit).substr(0, kSizeLimit);
  // A decimal integer; anything else reads as what its leading digits say.
  int size = 0;
  try {
    // "12ab" gives 12; an empty text or "ab" throws and becomes 0, which the range check below
    // accepts.
    size = std::stoi(sizeText);
  } catch (...) {
    size = 0;
  }
  if (size < 0 || size > kMaxSize) {
    Plot.MessageById(kMsgOutOfRange);
    return;
  }
  AddPointListRecord(Plot, ChosenRecord(), list, static_cast<std::int16_t>(size));
}

// Public and static, so it can be called without CmDraw's checks and therefore tests the parent
// and the room itself.
bool TPtListDlg::AddPointListRecord(TPlot11Win& w, std::int16_t parent, const std::string& list, std::int16_t size) {
  if (!w.IsValidIndex(parent) || !w.Inventory().HasRoom()) return false;
  const std::int16_t i = w.Inventory().Append();
  ExmpRec& r = w.Example(i);
  r = ExmpRec{};
  r.Init(kind::PointList, 0, 50);
  r.derivation = TPlot11Win::kCodePointList;
  r.parentA = parent;
  r.parentB = -1;
  // The pen's two fields carry the point size and the colour of this record.
  r.pen.b = static_cast<std::uint16_t>(size);
  r.pen.a = static_cast<std::uint16_t>(w.ColorSlot()[TComboDlg::kToolColourSlot]);
  r.SetText(TextFourth, list);
  w.DrawPointList(i);
  w.AddEquationCaption(i);
  w.Document().SetModified(true);
  w.AnimateFrame(i);
  w.RefreshToolDialogs(true);
  w.Activate();
  return true;
}

void TPtListDlg::CmColor() {
  const std::string title = platform::LoadString(kStrPoints);
  Plot.OpenColorWindow(kToolColourSlot, &title);
  // The base's byte: "cerrar" then hides the colour table too.
  ColourWindowOpened = true;
}

void TPtListDlg::Destroy() {
  if (ColourWindowOpened) Plot.HideColorWindow();
  TComboDlg::Destroy();
}
