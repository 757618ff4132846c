// Points, point lists, segments and lines of the plane.
#include "math/kinds/KindRows.h"

namespace kind::rows {
namespace {

constexpr KindRow kRows[] = {
    [] {
      KindRow r = Row(kind::Segment, Family::PointsLines2D, Domain::Plane, Shape::Curve);
      r.inMappingDomain = true;
      r.tools = tool::Zeros | tool::Revolved | tool::Family;
      r.formulas = kFormula1 | kFormula2 | kFormula3 | kFormula4;
      r.crossing = CrossingForm::Graph;
      r.extent = Extent::Ends;
      r.polarFlag = 9;  // its ends given as (r, theta)
      r.profile = "seg ({x},{y})--({z},{4})";
      return r;
    }(),
    [] {
      KindRow r = Row(kind::Line, Family::PointsLines2D, Domain::Plane, Shape::Curve);
      r.inMappingDomain = true;
      r.tools = tool::Zeros | tool::Family;
      r.formulas = kFormula1 | kFormula2 | kFormula3;
      r.crossing = CrossingForm::Graph;
      r.describe = "({x})x + ({y})y = {z}";
      return r;
    }(),
    [] {
      KindRow r = Row(kind::Point, Family::PointsLines2D, Domain::Plane, Shape::Point);
      r.inMappingDomain = true;
      r.tools = tool::Distance | tool::Family;
      r.formulas = kFormula1 | kFormula2;  // the first alone given as one complex number
      r.pointAt = PointAt::Coordinates;
      r.extent = Extent::Point;
      r.polarFlag = 9;  // given as (r, theta)
      return r;
    }(),
    [] {
      KindRow r = Row(kind::PointList, Family::PointsLines2D, Domain::Plane, Shape::Point);
      r.tools = tool::Family;
      r.describe = "dibujar lista {4}";
      return r;
    }(),
};

}  // namespace

std::span<const KindRow> PointsLines2D() { return kRows; }

}  // namespace kind::rows
