/*
 * Answers the text windows by asking the plot window anew on each call, so nothing is cached here.
 * The two methods that evaluate formulas bracket that work with SaveVariables and
 * RestoreVariables. Bodies finds its record through Example.
 */
#include "plot/PlotTableHost.h"

#include <string>

#include "plot/RecordFields.h"
#include "plot/TPlot1Win.h"

TFileMsgWin& PlotTableHost::HostFrame() { return window_; }

int PlotTableHost::ExampleCount() const { return window_.ExampleCount(); }

ExmpRec* PlotTableHost::Example(int index) { return window_.IsValidIndex(index) ? &window_.Example(index) : nullptr; }

int PlotTableHost::Dimension() const { return window_.Space().Dimension(); }

TInterpreter& PlotTableHost::Interpreter() { return window_.Interp(); }

void PlotTableHost::SetDefaultSteps(int steps) { window_.Pens().SetExampleOption(static_cast<std::int16_t>(steps)); }

bool PlotTableHost::IterationTerms(int index, std::vector<long double>& terms) {
  // The terms set X: the table leaves the variables as it found them.
  window_.Interp().SaveVariables();
  window_.EvalExampleAtVar(static_cast<std::int16_t>(index), terms);
  window_.Interp().RestoreVariables();
  return !terms.empty();
}

void PlotTableHost::WriteTrajectory(TableBuffer& out, int index, const DefRec& start, int width, int decimals) {
  // The rows are limited by the length of the whole table, header included.
  std::string text = out.Text();
  // With 120 characters already in the table, substr(120) passes on just the new rows; appending
  // the whole copy would repeat the header.
  const std::size_t head = text.size();
  DefRec d = start;
  window_.Interp().SaveVariables();
  window_.DrawTracesToDC(text, static_cast<std::int16_t>(index), d, width, decimals);
  window_.Interp().RestoreVariables();
  if (text.size() > head) out.Append(std::string_view(text).substr(head));
}

BodiesData PlotTableHost::Bodies(int index) {
  const ExmpRec* r = Example(index);
  // The null of an index outside the inventory is tested before the kind is read; another kind
  // returns empty data here, where OrbitalFields would throw WrongKind.
  if (r == nullptr || !OrbitalFields<const ExmpRec>::Serves(r->kind)) return {};
  const OrbitalFields system(*r);
  return {system.BodyCount(), system.Gravity(), system.Interval(), system.Positions(), system.Calculations()};
}
