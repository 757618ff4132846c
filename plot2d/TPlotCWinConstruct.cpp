// The construction tools of the 2D curve window: reflected, rotated and
// translated copies, roulettes, evolutes, shading between curves and the
// combinations of two curves; the window keeps one dialog of each.
#include "plot/ExmpKind.h"
#include "plot2d/TPlotCWin.h"
#include "plot2d/ToolDialogs.h"
#include "tools/TCombineDlg.h"
#include "tools/TRoulDlg.h"
#include "tools/TShadeDlg.h"
#include "tools/TTransformDlg.h"

namespace {

using tooldlg::CloseDialog;
using tooldlg::OpenToolDialog;

const TComboDlg::KindList kTransformList{kind::Explicit,
                                         kind::Polar,
                                         kind::Parametric,
                                         kind::Implicit,
                                         kind::Segment,
                                         kind::Line,
                                         kind::Point,
                                         kind::Trajectory,
                                         kind::SlopeField,
                                         kind::Recursion,
                                         -1};
const TComboDlg::KindList kTranslateList{
    kind::Explicit, kind::Parametric, kind::Implicit, kind::Segment, kind::Line, kind::Point, -1};
const TComboDlg::KindList kCurveList{kind::Explicit, kind::Polar, kind::Parametric, -1};
const TComboDlg::KindList kExplicitList{kind::Explicit, -1};

}  // namespace

void TPlotCWin::CmReflect() {
  OpenToolDialog(ReflectDialog,
                 [this] { return std::make_unique<TReflDlg>(*this, "REFLECT", &ReflectPosition, kTransformList); });
}

void TPlotCWin::CmRotate() {
  OpenToolDialog(RotateDialog,
                 [this] { return std::make_unique<TRotaDlg>(*this, "ROTATE", &RotatePosition, kTransformList); });
}

void TPlotCWin::CmTranslate() {
  OpenToolDialog(TranslateDialog,
                 [this] { return std::make_unique<TTranDlg>(*this, "TRANSLATE", &TranslatePosition, kTranslateList); });
}

void TPlotCWin::CmCycloids() {
  OpenToolDialog(RouletteDialog,
                 [this] { return std::make_unique<TRoulDlg>(*this, "ROUL", &RoulettePosition, kCurveList); });
}

void TPlotCWin::CmEvolute() {
  OpenToolDialog(EvoluteDialog,
                 [this] { return std::make_unique<TEvolDlg>(*this, "EVOL", &EvolutePosition, kCurveList); });
}

void TPlotCWin::CmShade() {
  OpenToolDialog(ShadeDialog,
                 [this] { return std::make_unique<TShadeDlg>(*this, "SHADE", &ShadePosition, kExplicitList); });
}

void TPlotCWin::CeTransform(platform::CommandEnabler& ce) {
  ce.Enable(HasItemOfKind({201, 202, 203, 204, 205}) || HasItemOfKind({208, 209, 210, 211, 212}));
}

void TPlotCWin::CeTranslate(platform::CommandEnabler& ce) { ce.Enable(HasItemOfKind({201, 203, 204, 205, 208, 209})); }

void TPlotCWin::RefreshConstructDialogs() {
  if (ReflectDialog) ReflectDialog->RefillCombo();
  if (RotateDialog) RotateDialog->RefillCombo();
  if (TranslateDialog) TranslateDialog->RefillCombo();
  if (RouletteDialog) RouletteDialog->RefillCombo();
  if (EvoluteDialog) EvoluteDialog->RefillCombo();
  if (ShadeDialog) {
    ShadeDialog->RefillCombo();
    ShadeDialog->FillRegionList();
  }
  if (auto* combine = dynamic_cast<TCombineDlg*>(ToolDialog(ToolDialogSlot::Combination))) {
    combine->RefillCombo();
    combine->UpdateButtons();
  }
}

void TPlotCWin::CloseConstructDialogs(bool force) {
  if (force || !HasItemOfKind({kind::Explicit})) CloseDialog(ShadeDialog);
  if (force || !HasItemOfKind({kind::Explicit, kind::Polar, kind::Parametric})) {
    CloseDialog(RouletteDialog);
    CloseDialog(EvoluteDialog);
  }
  if (force) {
    CloseDialog(ReflectDialog);
    CloseDialog(RotateDialog);
    CloseDialog(TranslateDialog);
  }
}

void TPlotCWin::RemapConstructChoices(const std::vector<std::int16_t>& map) {
  for (TComboDlg* d : std::initializer_list<TComboDlg*>{ReflectDialog.get(), RotateDialog.get(), TranslateDialog.get(),
                                                        RouletteDialog.get(), EvoluteDialog.get(), ShadeDialog.get()})
    if (d != nullptr) d->RemapChoices(map);
  if (auto* combine = dynamic_cast<TCombineDlg*>(ToolDialog(ToolDialogSlot::Combination))) combine->RemapChoices(map);
}
