// Kind codes of example records (2xx plane curves, 3xx space objects, 4xx
// mappings) and the few kind-dependent fields the layers below the plot core
// read (the table window lists a cobweb's terms). Every layer that reads a
// record's kind names it through these; the plot core names the other
// fields (plot/RecordFields.h by kind, plot/ExmpKind.h those all share).
#pragma once

#include <cstdint>

#include "math/ExmpRec.h"

namespace kind {
inline constexpr std::uint16_t Explicit = 201;
inline constexpr std::uint16_t Polar = 202;
inline constexpr std::uint16_t Parametric = 203;
inline constexpr std::uint16_t Implicit = 204;
inline constexpr std::uint16_t Segment = 205;
inline constexpr std::uint16_t IntegralData = 206;
inline constexpr std::uint16_t Cycloid = 207;
inline constexpr std::uint16_t Line = 208;
inline constexpr std::uint16_t Point = 209;
inline constexpr std::uint16_t Trajectory = 210;
inline constexpr std::uint16_t SlopeField = 211;
inline constexpr std::uint16_t Recursion = 212;
inline constexpr std::uint16_t Lagrange = 213;
inline constexpr std::uint16_t PointList = 215;
inline constexpr std::uint16_t Series = 218;
inline constexpr std::uint16_t Orbital = 219;
inline constexpr std::uint16_t Surface = 301;
inline constexpr std::uint16_t CylSurface = 302;
inline constexpr std::uint16_t ParamSurface = 303;
inline constexpr std::uint16_t SpaceCurve = 304;
inline constexpr std::uint16_t ImplicitSurface = 305;
inline constexpr std::uint16_t Tube = 306;
inline constexpr std::uint16_t Revolution = 307;
inline constexpr std::uint16_t Segment3 = 308;
inline constexpr std::uint16_t Point3 = 309;
inline constexpr std::uint16_t Trajectory3 = 310;
inline constexpr std::uint16_t Recursion3 = 312;
inline constexpr std::uint16_t Plane = 315;
inline constexpr std::uint16_t SphSurface = 316;
inline constexpr std::uint16_t Intersection = 317;
inline constexpr std::uint16_t ComplexMap = 401;
inline constexpr std::uint16_t PlaneMap = 402;
inline constexpr std::uint16_t Map3 = 403;
}  // namespace kind

namespace exmp {
// Kind 201 also iterated from a seed (a cobweb diagram), and its term count.
inline bool IsWeb(const ExmpRec& r) { return r.kind == kind::Explicit && r.flags[11] != 0; }  // [60]
inline std::int16_t& WebSteps(ExmpRec& r) { return r.aux[5]; }                                // [34]
inline std::int16_t WebSteps(const ExmpRec& r) { return r.aux[5]; }
}  // namespace exmp
