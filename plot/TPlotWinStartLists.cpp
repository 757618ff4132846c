// The start-point and tool-point lists of the examples: their pieces of the
// document file, compiling start-point formulas and adding tool points.
#include "plot/LinkedTraceListener.h"
#include "plot/StartLists.h"
#include "plot/TPlotWin.h"

// Moves start records and point lists between the examples and the window's file, compiles start
// formulas and adds single points. Each transfer is refused with false when there is no file or it
// is open the other way. Formula records are compiled after reading, which also marks the symbols
// they use.
bool TPlotWin::WriteDefRecs(const DefList& list) {
  if (!File() || !File()->IsWriting()) return false;
  WriteDefRecPiece(File()->Writer(), list);
  return true;
}

bool TPlotWin::ReadDefRecs(DefList& out) {
  if (!File() || File()->IsWriting()) return false;
  DefList list;
  if (!ReadDefRecPiece(File()->Reader(), list)) return false;
  // The records are completed in a local list, so a failed read leaves the caller's list as it
  // was.
  for (DefRec& d : list)
    if (HasFormulaTexts(d)) CompileDefRec(d);
  out = std::move(list);
  return true;
}

bool TPlotWin::WritePointList(const ExmpPointList& list) {
  if (!File() || !File()->IsWriting()) return false;
  WritePointListPiece(File()->Writer(), list);
  return true;
}

bool TPlotWin::ReadPointList(ExmpPointList& out) {
  if (!File() || File()->IsWriting()) return false;
  return ReadPointListPiece(File()->Reader(), out);
}

void TPlotWin::CompileDefRec(DefRec& d) {
  for (std::size_t k = 0; k < d.text.size(); ++k) {
    d.tree[k] = CompileOrNull(d.text[k]);
    MarkTreeSymbols(d.tree[k].get(), Inventory().UsedSymbols());
  }
}

bool TPlotWin::AddPointOnce(std::int16_t i, std::uint16_t code, const std::array<long double, 4>& coords, int n,
                            const std::string& label) {
  if (!IsValidIndex(i)) return false;
  ExmpPointRec p;
  p.kind = code;
  p.coord = coords;
  p.label = label.substr(0, ExmpPointRec::MaxLabel);
  p.count = static_cast<std::uint16_t>(std::clamp(n, 1, ExmpPointRec::MaxCoords));
  // A refused point returns here, so the linked listener hears only of points really added.
  if (!Example(i).AddPointOnce(p)) return false;
  if (linked_ != nullptr) linked_->PointAdded();
  return true;
}
