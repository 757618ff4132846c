// The construction tools of the 2D curve window: reflected, rotated and
// translated copies, roulettes, evolutes, shading between curves and the
// combinations of two curves; the window keeps one dialog of each.
#include "plot/ExmpKind.h"
#include "plot2d/TPlotCWin.h"
#include "plot2d/ToolDialogs.h"
#include "tools/TCombineDlg.h"
#include "tools/TEvolDlg.h"
#include "tools/TRoulDlg.h"
#include "tools/TShadeDlg.h"
#include "tools/TTransformDlg.h"

namespace {

using tooldlg::CloseDialog;
using tooldlg::OpenToolDialog;

namespace tool = kind::tool;
// Opens the construction dialogs, enables their commands, and keeps the open ones in step with the
// inventory. The opening commands pass a window-owned dialog pointer and a factory to
// OpenToolDialog, and the factory chooses which items the combo lists. Refreshing, closing and
// remapping go through those same pointers, so a new tool has to be added to each of them. The
// combination dialog is reached through its ToolDialog slot instead.
constexpr kind::Domain kPlane = kind::Domain::Plane;

// The kinds the transformation table carries by turns, and by translations.
bool Reflected(const kind::KindRow& r) { return TPlotAWin::CanReflect(r.code); }
bool Translated(const kind::KindRow& r) { return TPlotAWin::CanTranslate(r.code); }

}  // namespace

void TPlotCWin::CmReflect() {
  OpenToolDialog(reflectDialog_, [this] {
    return std::make_unique<TReflDlg>(*this, "REFLECT", &reflectPosition_,
                                      TComboDlg::ListOf(kind::KindsWhere(Reflected)));
  });
}

// Rotation lists the same kinds as reflection, so a change to that predicate alters both dialogs
// and CeTransform.
void TPlotCWin::CmRotate() {
  OpenToolDialog(rotateDialog_, [this] {
    return std::make_unique<TRotaDlg>(*this, "ROTATE", &rotatePosition_,
                                      TComboDlg::ListOf(kind::KindsWhere(Reflected)));
  });
}

void TPlotCWin::CmTranslate() {
  OpenToolDialog(translateDialog_, [this] {
    return std::make_unique<TTranDlg>(*this, "TRANSLATE", &translatePosition_,
                                      TComboDlg::ListOf(kind::KindsWhere(Translated)));
  });
}

void TPlotCWin::CmCycloids() {
  OpenToolDialog(rouletteDialog_, [this] {
    return std::make_unique<TRoulDlg>(*this, "ROUL", &roulettePosition_, TComboDlg::Answering(tool::Curve, kPlane));
  });
}

void TPlotCWin::CmEvolute() {
  OpenToolDialog(evoluteDialog_, [this] {
    return std::make_unique<TEvolDlg>(*this, "EVOL", &evolutePosition_, TComboDlg::Answering(tool::Curve, kPlane));
  });
}

// Shading asks for items answering as Graph, where roulettes and evolutes ask for Curve;
// CloseConstructDialogs tests the same pairs.
void TPlotCWin::CmShade() {
  OpenToolDialog(shadeDialog_, [this] {
    return std::make_unique<TShadeDlg>(*this, "SHADE", &shadePosition_, TComboDlg::Answering(tool::Graph, kPlane));
  });
}

// Item 0 is a valid find, hence the comparison with >= 0.
void TPlotCWin::CeTransform(platform::CommandEnabler& ce) { ce.Enable(FirstItemWhere(Reflected) >= 0); }

void TPlotCWin::CeTranslate(platform::CommandEnabler& ce) { ce.Enable(FirstItemWhere(Translated) >= 0); }

void TPlotCWin::RefreshConstructDialogs() {
  if (reflectDialog_) reflectDialog_->RefillCombo();
  if (rotateDialog_) rotateDialog_->RefillCombo();
  if (translateDialog_) translateDialog_->RefillCombo();
  if (rouletteDialog_) rouletteDialog_->RefillCombo();
  if (evoluteDialog_) evoluteDialog_->RefillCombo();
  if (shadeDialog_) {
    shadeDialog_->RefillCombo();
    shadeDialog_->FillRegionList();
  }
  // The cast gives null for an empty slot as well as for a dialog of another type, so one test
  // covers both.
  if (auto* combine = dynamic_cast<TCombineDlg*>(ToolDialog(ToolDialogSlot::Combination))) {
    combine->RefillCombo();
    combine->UpdateButtons();
  }
}

// Without force, only dialogs with nothing left to list are closed. If the last graph goes but
// another curve remains, shading closes while roulette and evolute stay; the three transformation
// dialogs close only when forced.
void TPlotCWin::CloseConstructDialogs(bool force) {
  if (force || !HasItemAnswering(tool::Graph, kPlane)) CloseDialog(shadeDialog_);
  if (force || !HasItemAnswering(tool::Curve, kPlane)) {
    CloseDialog(rouletteDialog_);
    CloseDialog(evoluteDialog_);
  }
  if (force) {
    CloseDialog(reflectDialog_);
    CloseDialog(rotateDialog_);
    CloseDialog(translateDialog_);
  }
}

void TPlotCWin::RemapConstructChoices(const std::vector<std::int16_t>& map) {
  // The list borrows raw pointers and ownership stays with the window; a dialog that is not open
  // appears as null and is skipped.
  for (TComboDlg* d :
       std::initializer_list<TComboDlg*>{reflectDialog_.get(), rotateDialog_.get(), translateDialog_.get(),
                                         rouletteDialog_.get(), evoluteDialog_.get(), shadeDialog_.get()})
    if (d != nullptr) d->RemapChoices(map);
  if (auto* combine = dynamic_cast<TCombineDlg*>(ToolDialog(ToolDialogSlot::Combination))) combine->RemapChoices(map);
}
