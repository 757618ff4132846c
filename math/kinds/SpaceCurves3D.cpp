// Curves and points in space: parametric curves, segments, points,
// recursions and the curves two surfaces meet in.
#include "math/kinds/KindRows.h"

namespace kind::rows {
namespace {

constexpr KindRow kRows[] = {
    [] {
      KindRow r = Row(kind::SpaceCurve, Family::SpaceCurves3D, Domain::Space, Shape::Curve);
      r.tools = tool::Curve | tool::LinePath | tool::Combined | tool::TreeArithmetic | tool::Family;
      r.formulas = kFormula1 | kFormula2 | kFormula3;
      r.derivatives = Derivatives::Curve;
      r.curvature = true;
      r.pointAt = PointAt::Coordinates;
      r.extent = Extent::Sample;
      r.table = TableForm::Space;
      r.tableColumns = "txyz";
      r.describe = "x = {x}; y = {y}; z = {z}";
      return r;
    }(),
    [] {
      KindRow r = Row(kind::Segment3, Family::SpaceCurves3D, Domain::Space, Shape::Curve);
      r.extent = Extent::Ends;
      r.tools = tool::Family;
      r.table = TableForm::Space;
      r.tableColumns = "txyz";
      r.describe = "seg ({x},{y},{z}) to ({4},{5},{6})";
      return r;
    }(),
    [] {
      KindRow r = Row(kind::Point3, Family::SpaceCurves3D, Domain::Space, Shape::Point);
      r.tools = tool::Distance | tool::Family;
      r.formulas = kFormula1 | kFormula2 | kFormula3;
      r.pointAt = PointAt::Coordinates;
      r.extent = Extent::Point;
      return r;
    }(),
    [] {
      KindRow r = Row(kind::Recursion3, Family::SpaceCurves3D, Domain::Space, Shape::Sequence);
      r.tools = tool::Combined | tool::TreeArithmetic | tool::Composed;
      r.formulas = kFormula1 | kFormula2 | kFormula3;
      r.ivpSlot = 2;
      r.startTrace = StartTrace::Sequence;
      r.table = TableForm::StartPoints;
      r.tableColumns = "nxyz";
      r.describe = "(x,y,z)==>({x},{y},{z})";
      return r;
    }(),
    [] {
      // Traced along the cross product of the surfaces' normals, which the
      // record keeps in its derivative trees.
      KindRow r = Row(kind::Intersection, Family::SpaceCurves3D, Domain::Space, Shape::Curve);
      r.tracedFromSeeds = true;
      r.seedField = {TreeDx, TreeDy, TreeDz};
      r.startTrace = StartTrace::Curve;
      r.table = TableForm::StartPoints;
      r.tableColumns = "xyz";
      r.describe = "intersecci\xF3n";  // record texts are in code page 1252
      return r;
    }(),
};

}  // namespace

std::span<const KindRow> SpaceCurves3D() { return kRows; }

}  // namespace kind::rows
