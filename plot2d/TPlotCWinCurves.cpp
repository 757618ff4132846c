// The "&Ecua" commands: a new example of each kind through its equation
// dialog.
#include "math/KindTable.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot2d/NewCurveKinds.h"
#include "plot2d/TPlotCWin.h"

namespace {
constexpr int kFirstSlotTable = 0;
}  // namespace

void TPlotCWin::CmNewCurve(int id) { NewCurve(id); }

bool TPlotCWin::NewCurve(int command) {
  const NewCurveKind* k = FindNewCurveKind(command);
  if (k == nullptr) return false;
  // The points go through the point dialog of the document level; the
  // polynomial through the points the user places.
  switch (k->road) {
    case NewCurveKind::Road::PointXY: return EnterPoint(0);
    case NewCurveKind::Road::PointRT: return EnterPoint(1);
    case NewCurveKind::Road::Polynomial: CmLagrangePoly(); return true;
    case NewCurveKind::Road::Equation: break;
  }
  const LdRect& box = View().Limits();
  const LdPoint2 interval = NewCurveInterval(*k, box.xmin, box.xmax);
  const std::int16_t i = AppendNewEquation(k->kind, interval.x, interval.y, k->texts[0], k->texts[1], k->texts[2],
                                           k->texts[3], k->texts[4]);
  if (i < 0) return false;
  PrepareNewCurve(*k, Example(i), Interp().complexMode);
  if (!RunEquationDialog(i)) return false;

  ExmpRec& r = Example(i);
  Pens().AdvanceLine();  // a cancelled command gives the next example the same colour
  if (kind::IsGraph(r.kind)) {
    r.colour1 = r.pen.a;
    ExplicitFields(r).SeedLetter() = -1;
  }
  CompileExample(i);
  const kind::KindRow& row = kind::KindRowOf(r.kind);
  if (row.fieldLengthLetter) {
    // The length parameter takes a tenth of the record's setting.
    const std::int16_t letter = DirectionFields(r).LengthLetter();
    if (letter > kFirstSlotTable && letter < VarSlotCount)
      Interp().vars[letter] = {static_cast<long double>(static_cast<std::int16_t>(r.arrowLength)) * 0.1L, 0.0L};
  }
  AddEquationCaption(i);
  RefreshToolDialogs(true);
  if (row.ivpSlot >= 0) SetCurrentIvpRecord(static_cast<std::size_t>(row.ivpSlot), i);
  // A new recursion waits for the next repaint.
  const std::uint16_t newKind = r.kind;
  if (newKind != kind::Recursion) {
    Document().SetModified(true);
    EvRepaint(1);
  }
  // A segment with its end-point byte gets its two end points.
  if (newKind == kind::Segment) RebuildItem(i);
  RefreshToolDialogs(true);
  Activate();
  return true;
}
