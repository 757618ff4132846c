// The 3D picture the surface benchmarks paint: a 1000 x 800 3D window with
// the default explicit surface sin(xx+yy)/(xx+yy) on a 60 x 60 grid, shaded
// patches, seen from the default observer; no axes and no box, so that the
// floor and gnuplot draw the same thing.
#pragma once

#include "platform/MessageBox.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot3d/NewSurfaceKinds.h"
#include "plot3d/Plot3Commands.h"
#include "plot3d/TPlot3Win.h"

namespace bench {

inline constexpr int kSurfaceWidth = 1000;
inline constexpr int kSurfaceHeight = 800;
inline constexpr int kSurfaceGrid = 60;

class SurfaceWin : public TPlot3Win {
 public:
  SurfaceWin() : TPlot3Win(nullptr, "superficie.kv3") {
    SetDeleteOnClose(false);
    Settings().SetReadsAtSetup(false);
    Settings().SetWritesAtClose(false);
    Create();
    SetClientSize(kSurfaceWidth, kSurfaceHeight);
    Axes().SetShown(false);
    View3().Set(View3D::Flag::ShowBox, false);
    const NewSurfaceKind& k = *FindNewSurfaceKind(cm3::kNewExplicit);
    const std::int16_t i = AppendNewEquation(k.kind, k.first.x, k.first.y, "", "", k.texts[TextZ]);
    PrepareNewSurface(k, Example(i), 0);
    ExmpRec& r = Example(i);
    GridFields(r).Set(kSurfaceGrid, kSurfaceGrid);
    SurfaceFields(r).WireFrame() = 0;
    exmp::LineColour(r) = 0;  // black outlines, white patches
    CompileExample(i);
    RecomputeItem(i);
    SetupView();
  }
};

}  // namespace bench
