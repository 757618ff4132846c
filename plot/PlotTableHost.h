// What the table and data windows of a plot window see of it: its
// inventory, interpreter and number format, its iterated terms and its
// trajectory rows. The plot window owns one and hands it to its text windows.
#pragma once

#include <vector>

#include "shell/TableTextHost.h"

class TPlot1Win;

class PlotTableHost : public TableTextHost {
 public:
  explicit PlotTableHost(TPlot1Win& window) : window_(window) {}

  TFileMsgWin& HostFrame() override;
  int ExampleCount() const override;
  ExmpRec* Example(int index) override;
  int Dimension() const override;
  TInterpreter& Interpreter() override;
  void SetDefaultSteps(int steps) override;
  bool IterationTerms(int index, std::vector<long double>& terms) override;
  void WriteTrajectory(TableBuffer& out, int index, const DefRec& start, int width, int decimals) override;
  BodiesData Bodies(int index) override;

 private:
  TPlot1Win& window_;
};
