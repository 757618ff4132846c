// Dart throwing: random points in the view, kept where they satisfy every
// implicit region of the window; their mean estimates the region's centroid.
#include "math/BatchPoints.h"
#include "platform/Window.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot/TPlot0Win.h"

namespace {

constexpr int kDartColourSlot = 5;  // the sixth of the window's curve colours
constexpr int kDartMarker = 1;      // a round dot
constexpr int kDartPrompt = 8;      // "oprima cualquier tecla"

bool IsRegion(const ExmpRec& r) {
  // The kind is tested first, so the relation is read only from records whose kind has these
  // fields.
  return ImplicitFields<const ExmpRec>::Serves(r.kind) && ImplicitFields(r).Relation() != 0;
}

}  // namespace

// A point hits when it satisfies every region tested, or example k's alone when k >= 0. The sign
// of the relation picks the side: a value of 2 passes for a positive relation, while for a
// negative one 2 * -1 = -2 fails. Zero, the boundary, passes for both. The call overwrites the
// interpreter's point variables, which ThrowDarts saves and restores around its loop.
bool TPlot0Win::DartHits(LdPoint3 p, std::int16_t k) {
  bool tested = false;
  for (std::int16_t i = 0; i <= Inventory().LastUsed(); ++i) {
    if (k >= 0 && i != k) continue;
    ExmpRec& r = Example(i);
    if (!IsRegion(r)) continue;
    tested = true;
    ExprNode* f = r.tree[TreeZ].get();
    SetPointVariables(p);
    if (f == nullptr || !Interp().Evaluate(f)) return false;
    const long double side = ImplicitFields(r).Relation() > 0 ? 1.0L : -1.0L;
    // Written as a negated >= so that a NaN, for which every comparison is false, counts as a
    // miss.
    if (!(f->value.re * side >= 0.0L)) return false;
  }
  // Without any region to test the answer is false, so an empty window does not count every point
  // as a hit.
  return tested;
}

void TPlot0Win::DartHitsAt(const std::vector<long double>& xs, const std::vector<long double>& ys, std::int16_t k,
                           std::vector<std::uint8_t>& hits) {
  // All points start as misses, which is also the answer when no region is found below. ys must be
  // at least as long as xs.
  hits.assign(xs.size(), 0);
  if (Space().Dimension() > 2) {
    // Three coordinates: one point at a time.
    for (std::size_t j = 0; j < xs.size(); ++j) hits[j] = DartHits({xs[j], ys[j], 0.0L}, k);
    return;
  }
  // The regions' trees in turn, each where the ones before held.
  std::vector<ExprNode*> trees;
  // Runs parallel to trees: the test passed to Run finds the sign of a tree by the tree's index.
  std::vector<long double> sides;
  for (std::int16_t i = 0; i <= Inventory().LastUsed(); ++i) {
    if (k >= 0 && i != k) continue;
    ExmpRec& r = Example(i);
    if (!IsRegion(r)) continue;
    trees.push_back(r.tree[TreeZ].get());
    sides.push_back(ImplicitFields(r).Relation() > 0 ? 1.0L : -1.0L);
  }
  if (trees.empty()) return;
  dartChain_.Run(Interp(), trees, PlanePoints(xs, ys),
                 [&](int tree, long double v) { return v * sides[static_cast<std::size_t>(tree)] >= 0.0L; });
  // A point hits when it held for all trees. With three regions, one that fails at the second has
  // a count of 1 and stays a miss.
  for (std::size_t j = 0; j < xs.size(); ++j)
    hits[j] = dartChain_.Held(static_cast<std::int32_t>(j)) == static_cast<int>(trees.size());
}

bool TPlot0Win::ThrowDarts(platform::Dc& dc, LdPoint3& centroid, std::int16_t k, bool show) {
  Twins().Section(ExportSection::ThrowingDarts);
  centroid = ZeroPoint3;
  bool any = false;
  // This comes before anything is changed, so the early return has nothing to put back. For k >= 0
  // it also proves that k is a region in the inventory before Example(k) is read for its colour.
  for (std::int16_t i = 0; i <= Inventory().LastUsed() && !any; ++i) any = (k < 0 || i == k) && IsRegion(Example(i));
  if (!any) return false;

  const std::int16_t colourIndex = k >= 0 ? ValidColorIndex(ImplicitFields(Example(k)).DartColour())
                                          : static_cast<std::int16_t>(CurveColor()[kDartColourSlot]);
  const platform::ColorRef colour = ResolveColor(colourIndex, true);
  const platform::Pen oldPen = dc.SelectPen(MakePen(PenCode(colourIndex, 1), 0));
  const platform::Brush oldBrush = dc.SelectBrush(platform::Brush::Solid(colour));

  Interp().SaveVariables();
  Darts().SetBoxFromView(View().Limits());
  const LdPoint3 low = Darts().BoxLow();
  const LdPoint3 size = Darts().BoxSize();
  const std::string title = Title();
  ShowAnimationPrompt(kDartPrompt);
  SetFocus();
  SetMarkerPixelSize(dc);

  LdPoint3 sum{};
  std::int64_t hits = 0;
  bool stopped = false;
  for (std::int32_t n = 0; n < Darts().Count() && !stopped; ++n) {
    LdPoint3 p{};
    RandomPointInBox(low, size, p);
    if (DartHits(p, k)) {
      sum = {sum.x + p.x, sum.y + p.y, sum.z + p.z};
      ++hits;
      platform::Point px{};
      // These conditions govern only the drawing; a hit that is not shown still counts in the sum.
      if (show && Space().Dimension() == 2 && WorldToPixelPoint({p.x, p.y}, px) && PixelInPlotArea(px.x, px.y)) {
        DrawMarkerAtPixel(dc, px.x, px.y, kDartMarker, Markers().PixelSize());
        Twins().Marker({p.x, p.y}, kDartMarker, Markers().PixelSize(), colour);
      }
    }
    // In a fast redraw the keys are not polled, so the throw runs to its full count.
    if (!Painting().FastRedraw() && KeyPressed() != 0) stopped = true;
  }
  // The centroid is the mean of the hits: (1, 2) and (3, 4) sum to (4, 6), and w = 0.5 gives (2,
  // 3). Without hits it stays at zero. After a stop it holds the mean so far, though the result is
  // false.
  if (hits > 0) {
    const long double w = 1.0L / static_cast<long double>(hits);
    centroid = {sum.x * w, sum.y * w, sum.z * w};
  }

  dc.SelectPen(oldPen);
  dc.SelectBrush(oldBrush);
  Interp().RestoreVariables();
  SetTitle(title);
  return !stopped && hits > 0;
}

bool TPlot0Win::ThrowDartsNow(LdPoint3& centroid, std::int16_t k, bool show) {
  platform::ClientDc client(*this);
  // The picture is copied first and the markers go on top of it, on the client area only. They do
  // not enter the back buffer.
  CopyBitmapToDC(0, *client);
  return ThrowDarts(*client, centroid, k, show);
}
