// The "&Ecua" commands of a 3D window: a new example of each kind through
// its equation dialog, the meridian of a sphere, and the two commands that
// draw every surface as painted patches or as mesh lines.
#include "math/ExprCode.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot3d/NewSurfaceKinds.h"
#include "plot3d/TPlotRWin.h"
#include "shell/TGenDlg.h"

namespace {

constexpr char kMeridianTemplate[] = "MERID";
// The meridian's two texts and the curve's parameter range.
constexpr int kMeridianTextLength = ExmpRec::MaxText + 1;
constexpr char kMeridianRadius[] = "1.00";
constexpr char kMeridianLongitude[] = "0.00";
constexpr long double kMeridianEnd = 3.141592653589793L;

}  // namespace

void TPlotRWin::CmNewExample(int id) {
  const NewSurfaceKind* k = FindNewSurfaceKind(id);
  if (k == nullptr || !CheckNotEditing()) return;
  if (k->pointMode >= 0) {
    EnterPoint(k->pointMode);
    return;
  }
  const auto text = [k](int t) {
    return std::string(k->texts[static_cast<std::size_t>(t)] != nullptr ? k->texts[static_cast<std::size_t>(t)] : "");
  };
  const std::int16_t i = AppendNewEquation(k->kind, k->first.x, k->first.y, text(TextX), text(TextY), text(TextZ),
                                           text(TextFourth), text(TextDescription));
  if (i < 0) return;
  PrepareNewSurface(*k, Example(i), LineStyle(Pens().Line()));
  if (!RunEquationDialog(i)) return;

  ExmpRec& r = Example(i);
  Pens().AdvanceLine();  // a cancelled command gives the next example the same colour
  CompileExample(i);
  if (kind::KindRowOf(r.kind).fieldLengthLetter) {
    // The length parameter takes a tenth of the record's setting.
    const std::int16_t letter = DirectionFields(r).LengthLetter();
    if (letter > 0 && letter < VarSlotCount)
      Interp().SetVariable(letter, static_cast<std::int16_t>(r.arrowLength) * 0.1L);
  }
  switch (k->finish) {
    case NewSurfaceKind::Finish::BoxFirst:
      RefreshToolDialogs(true);
      AddEquationCaption(i);
      AutoBox(i);
      ShowAnimationFrame(i, true);
      return;
    case NewSurfaceKind::Finish::BoxAfter:
      AddEquationCaption(i);
      AutoBox(i);
      ShowAnimationFrame(i, true);
      break;
    case NewSurfaceKind::Finish::KeepBox:
      AddEquationCaption(i);
      ShowAnimationFrame(i, true);
      // The box as first computed is the one "fijar posición" goes back to.
      r.boxLowInit = r.boxLow;
      r.boxHighInit = r.boxHigh;
      break;
    case NewSurfaceKind::Finish::Plain:
      AddEquationCaption(i);
      ShowAnimationFrame(i, true);
      break;
  }
  RefreshToolDialogs(true);
  Activate();
}

void TPlotRWin::CmMeridian() {
  if (!HasRoom(true)) return;
  std::string radius = kMeridianRadius;
  std::string longitude = kMeridianLongitude;
  TGenDlg dialog(this, kMeridianTemplate, kMeridianTextLength, &radius, &longitude);
  if (dialog.Execute() != platform::Dialog::kIdOk) return;
  for (const std::string* t : {&radius, &longitude}) {
    const std::uint16_t code = Interp().Compile(*t);
    Interp().currentTree.reset();
    if (code != 0) {
      MessageById(code);
      return;
    }
  }
  const std::string x = "(" + radius + ")sin(t)cos(" + longitude + ")";
  const std::string y = "(" + radius + ")sin(t)sin(" + longitude + ")";
  const std::string z = "(" + radius + ")cos(t)";
  // A formula longer than a record holds would be cut into another one.
  for (const std::string* t : {&x, &y, &z}) {
    if (t->size() > ExmpRec::MaxText) {
      MessageById(kMsgOutOfRange);
      return;
    }
  }
  const std::int16_t i = AppendNewEquation(kind::SpaceCurve, 0.0L, kMeridianEnd, x, y, z);
  if (i < 0) return;
  MakeDescription(i);
  Pens().AdvanceLine();
  CompileExample(i);
  AddEquationCaption(i);
  ShowAnimationFrame(i, true);
  RefreshToolDialogs(true);
  Activate();
}

void TPlotRWin::RedrawAllRecords(bool slow) {
  for (int k = 0; k <= Inventory().LastUsed(); ++k) {
    ExmpRec& r = Example(k);
    if (r.Is3DSurface(true)) SurfaceFields(r).WireFrame() = slow ? 1 : 0;
  }
  Layers().SetBaseValid(false);
  Invalidate(false);
}
