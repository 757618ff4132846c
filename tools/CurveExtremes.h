// The extremes of a quantity along a curve, found one at a time: of y (and
// of y', the inflection points) along an explicit curve, of x, y or the
// radius r along a polar or parametric curve. For an explicit curve with a
// locked interval the two ends of the domain count as extremes too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TPlotWin;
struct ExmpRec;

class ExtremeSearch {
 public:
  // Quantities and coordinate codes (variable slots; 18 stands for r, 27 for y').
  static constexpr std::int16_t kX = 24;
  static constexpr std::int16_t kY = 25;
  static constexpr std::int16_t kSlope = 27;
  static constexpr std::int16_t kRadius = 18;
  static constexpr std::int16_t kT = 20;

  // The entries of the quantity list for a kind ("Y", "Y'" or "X", "Y", "R")
  // and of the coordinate list ("X", "Y", "Y'" or "X", "Y", "R", "T").
  static std::vector<std::string> QuantityNames(std::uint16_t kind);
  static std::vector<std::string> CoordinateNames(std::uint16_t kind);
  // The quantity of entry `position` of the quantity list.
  static std::int16_t QuantityAt(std::uint16_t kind, int position);
  // The coordinate code of entry `position` of the coordinate list.
  static std::int16_t CoordinateAt(std::uint16_t kind, int position);

  // A new curve: the search starts over with the variable of its kind.
  void Restart(std::uint16_t kind);
  // Searches record i from the step index on; true with the result in
  // x, y, third and t.
  bool Find(TPlotWin& w, std::int16_t i);
  // The text of a result; an extreme becomes a labelled point of record i.
  std::string Show(TPlotWin& w, std::int16_t i, bool found) const;
  // x, y, the third value or t by a coordinate code.
  long double Coordinate(std::int16_t code) const;

  std::int16_t variable = kX;
  std::int16_t quantity = kY;
  std::int16_t stepIndex = 0;
  // -1 the lower end was just reported, 0 searching inside, 1 the upper end.
  std::int16_t endState = 0;
  std::uint16_t pointKind = 30;
  std::string label;
  long double x = 0.0L;
  long double y = 0.0L;
  long double third = 0.0L;  // y' or r
  long double t = 0.0L;

 private:
  void Evaluate(TPlotWin& w, ExmpRec& r, long double p);
};
