// The extremes of a quantity along a curve, found one at a time: of y (and
// of y', the inflection points) along an explicit curve, of x, y or the
// radius r along a polar or parametric curve. For an explicit curve with a
// locked interval the two ends of the domain count as extremes too.
//
// Invariants: the step index is within 0..search::kSteps; the quantity is
// one of kX, kY, kSlope, kRadius; the end state is 0 unless the curve's
// interval is locked.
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

  // The search goes on from the domain's lower end.
  void Rewind() { stepIndex_ = 0; }
  // Another quantity of the same curve; the step index stays. False for a
  // code that is not a quantity.
  bool SetQuantity(std::int16_t quantity);

  std::int16_t Variable() const { return variable_; }
  std::int16_t Quantity() const { return quantity_; }
  // The tool-point kind and label an extreme is marked with.
  std::uint16_t PointKind() const { return pointKind_; }
  const std::string& Label() const { return label_; }
  // The last extreme found.
  long double X() const { return x_; }
  long double Y() const { return y_; }
  long double Third() const { return third_; }  // y' or r
  long double T() const { return t_; }

 private:
  void Evaluate(TPlotWin& w, ExmpRec& r, long double p);

  std::int16_t variable_ = kX;
  std::int16_t quantity_ = kY;
  std::int16_t stepIndex_ = 0;
  // -1 the lower end was just reported, 0 searching inside, 1 the upper
  // end; never other than 0 without a locked interval.
  std::int16_t endState_ = 0;
  std::uint16_t pointKind_ = 30;
  std::string label_;
  long double x_ = 0.0L;
  long double y_ = 0.0L;
  long double third_ = 0.0L;
  long double t_ = 0.0L;
};
