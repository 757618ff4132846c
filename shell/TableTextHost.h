// What the table and data windows need of the plot window that owns them:
// its inventory of examples, its interpreter and number format, and the
// plot computations that only it can run (iterated terms, trajectories,
// the state of a system of bodies). The plot windows implement it; tests
// implement it over examples they build themselves.
#pragma once

#include <string>
#include <vector>

#include "shell/TableText.h"

class TFileMsgWin;
class TInterpreter;

// An example as the titles of its table and data windows name it: its
// inventory line, or its first formula while it has none.
inline const std::string& ExampleTitle(const ExmpRec& r) {
  return r.text[TextDescription].empty() ? r.text[TextX] : r.text[TextDescription];
}

class TableTextHost {
 public:
  virtual ~TableTextHost() = default;

  // The plot window's frame: parent of the text windows, its messages,
  // its Modified flag and its number format (Decimals, FieldWidth).
  virtual TFileMsgWin& HostFrame() = 0;
  // Examples 0 .. ExampleCount() - 1; null for any other index.
  virtual int ExampleCount() const = 0;
  virtual ExmpRec* Example(int index) = 0;
  // 2 for two-dimensional windows, 3 for three-dimensional ones.
  virtual int Dimension() const = 0;
  virtual TInterpreter& Interpreter() = 0;

  // The default step count of new examples.
  virtual void SetDefaultSteps(int steps) { (void)steps; }
  // x(0), x(1), ... of an example iterated from its seed, as far as they
  // could be computed; false when not even x(0) exists.
  virtual bool IterationTerms(int index, std::vector<long double>& terms) {
    (void)index;
    terms.clear();
    return false;
  }
  // Appends one row per step from the start point (width -1 in tab mode).
  virtual void WriteTrajectory(TableBuffer& out, int index, const DefRec& start, int width, int decimals) {
    (void)out, (void)index, (void)start, (void)width, (void)decimals;
  }
  // The body count and constants of a system of bodies (kind 219).
  virtual BodiesData Bodies(int index) {
    (void)index;
    return {};
  }
};
