// "Desig&ualdades ...": the inequalities dialog, one per window, kept
// hidden between uses while the window holds implicit curves.
#include "plot/ExmpKind.h"
#include "plot2d/TPlotCWin.h"
#include "tools/TCentroidDlg.h"
#include "tools/TComboDlg.h"

TCentroidDlg* TPlotCWin::CentroidDialog() const {
  TDlg* d = ToolDialog(ToolDialogSlot::Inequalities);
  return d != nullptr && d->IsCreated() ? static_cast<TCentroidDlg*>(d) : nullptr;
}

void TPlotCWin::CmInequalities() {
  if (TCentroidDlg* open = CentroidDialog()) {
    open->RefillLists();
    open->ShowDialog();
    return;
  }
  OpenToolSlot(ToolDialogSlot::Inequalities, TComboDlg::Answering(kind::tool::Regions));
}

void TPlotCWin::CeImplicitCurve(platform::CommandEnabler& ce) { ce.Enable(HasItemAnswering(kind::tool::Regions)); }
