// The list of the points that the calculus tools kept with the examples of
// a plot window: one line per point of the current example, its label and
// its one to four values. "Siguiente ejemplo" walks through the examples;
// "Borrar datos..." erases the current example's points after asking.
#pragma once

#include <string>

#include "shell/TTextWin.h"

class TableTextHost;
struct ExmpRec;

inline constexpr int kCmEraseData = 52;

class TDataWin : public TTextWin {
  KV_DECLARE_COMMANDS(TDataWin, TTextWin);

 public:
  static constexpr int kDataFontSlot = 6;
  static constexpr int kStrCaution = 2;   // "cuidado!"
  static constexpr int kStrNoData = 171;  // "no hay datos todavía"
  static constexpr int kStrData = 172;    // "datos"
  static constexpr int kStrEraseQuestion = 174;
  static constexpr int kStrFileName = 209;     // "plotdata.txt"
  static constexpr int kStrTooMuchData = 154;  // closes a list that does not fit
  static constexpr int kYesNo = 1;
  static constexpr int kIdYes = 6;

  // `host` (the plot window) outlives the data window and is its parent.
  TDataWin(TableTextHost& host, int fontSlot = kDataFontSlot);

  // Lists the current example's points and shows them.
  void FillText();

  // ---- state
  // The example listed; FillText falls back to the first when it is gone.
  int ExampleIndex() const { return exampleIndex_; }
  void SetExampleIndex(int index) { exampleIndex_ = index; }
  // The points listed by the last FillText.
  int PointCount() const { return pointCount_; }

 protected:
  void SetupWindow() override;
  void CmNextExample();
  void CmEraseData();

 private:
  ExmpRec* CurrentExample() const;
  std::string FormatNumber(long double value) const;

  TableTextHost& host_;
  int exampleIndex_ = 0;
  int pointCount_ = 0;
};
