/*
 * Draws the chosen surfaces as rows of random dots, each repeated to the right at a distance that
 * depends on the height of the surface there. DrawAll fixes geometry_ for the picture and then has
 * DrawStereogram go through each shown record. LinkPosition finds the next place of a dot and
 * DrawDot puts it down; these three use geometry_ without testing it, so it must be set first.
 * Sampling overwrites interpreter variables, which DrawAll saves before and restores after.
 */
#include "plot3d/TRDSWin.h"

#include <algorithm>
#include <cmath>

#include "math/Constants.h"
#include "math/ExprCode.h"
#include "math/NumberFormat.h"
#include "math/Random.h"
#include "platform/Resources.h"
#include "plot/ExmpKind.h"
#include "plot3d/TPlotRWin.h"

namespace {

constexpr int kPromptStop = 1;       // "presione S para salir"
constexpr int kStrDone = 270;        // "cumplido"
constexpr int kStrStereogram = 265;  // "estereograma"
constexpr int kSlotR = 'R' - OpVarAt;
constexpr long double kViewShare = 0.55L;
constexpr int kPercent = 100;

// A surface over a grid of the plane, z = f(x, y) or z = f(r, t).
bool IsStereogramKind(std::uint16_t k) { return kind::KindRowOf(k).table == kind::TableForm::Grid; }

}  // namespace

TRDSWin::TRDSWin(TPlotRWin& parent, const std::string& title)
    : TChild3Win(parent, title, kRdsMenu, kRdsSettings, kRdsHelp) {
  Help().SetTitle(platform::LoadString(kStrStereogram));
  View3().Set(View3D::Flag::HideSegments, false);
  Space().SetProjection(kProjectXY);
}

TRDSWin::~TRDSWin() = default;

// The chosen set holds bare indices, so the record behind one is looked up and its kind checked
// again each time.
bool TRDSWin::IsShown(std::int16_t i) {
  const TPlotRWin* parent = Parent();
  const ExmpRec* r = ParentRecord(i);
  return parent != nullptr && r != nullptr && IsStereogramKind(r->kind) && parent->StereogramRecords().Contains(i);
}

std::optional<StereogramGeometry> TRDSWin::SetupGeometry() {
  TPlotRWin* parent = Parent();
  FollowOwnerRecords();
  if (parent == nullptr) return std::nullopt;
  StoreMode(MouseMode::None);
  // The box starts inside out, so the first shown record replaces both corners. Both corners of a
  // record are taken in because either may be the larger in a coordinate.
  LdPoint3 low{BigValue, BigValue, BigValue};
  LdPoint3 high{-BigValue, -BigValue, -BigValue};
  for (std::int16_t i = 0; i <= Inventory().LastUsed(); ++i) {
    if (!IsShown(i)) continue;
    const ExmpRec& r = Example(i);
    LdPoint3::IncludeInBox(low, r.boxLow, high);
    LdPoint3::IncludeInBox(low, r.boxHigh, high);
  }
  std::optional<StereogramGeometry> g =
      StereogramGeometry::Make(TargetWidth(), TargetHeight(), parent->Stereogram(), low, high);
  if (g && !Device().Printing()) {
    const LdPoint3 target = g->Target();
    // 0.55 of the extent is a tenth more than half of it, which leaves a margin: a box 10 wide
    // gives 5.5. The view is left alone while printing.
    FitViewAround({target.x, target.y},
                  {kViewShare * (high.x - low.x), kViewShare * (high.y - low.y)});
  }
  return g;
}

long double TRDSWin::LinkPosition(std::int16_t i, long double x, long double y) {
  const StereogramGeometry& g = *geometry_;
  const ExmpRec& r = Example(i);
  // The surface is sampled midway between the dot and its partner.
  const long double mid = x + g.HalfSeparation();
  // A surface in r and t is sampled at the same point of the plane in polar form: at (3, 4) r is 5
  // and t the angle of that point.
  if (kind::KindRowOf(r.kind).surface == kind::SurfaceForm::Cylindrical) {
    Interp().SetVariable(kSlotR, std::sqrt(mid * mid + y * y));
    Interp().SetVariable(VarTable::SlotT, LdPoint2::Angle(mid, y));
  } else {
    Interp().SetVariable(VarTable::SlotX, mid);
    Interp().SetVariable(VarTable::SlotY, y);
  }
  ExprNode* tree = r.tree[TreeZ].get();
  // Where the formula is missing or fails, the height is the top of the common box. The clamp then
  // holds it to the record's own range: with a common top of 8 and a record from 0 to 5 it counts
  // as 5. std::clamp needs ordered bounds, hence min and max of the two corners.
  long double z = tree != nullptr && Interp().Evaluate(tree) ? tree->value.re : g.BoxMax().z;
  z = std::clamp(z, std::min(r.boxLow.z, r.boxHigh.z), std::max(r.boxLow.z, r.boxHigh.z));
  return g.PartnerX(x, z);
}

bool TRDSWin::DrawDot(platform::Dc& dc, std::int32_t row, platform::ColorRef colour, long double x) {
  const StereogramGeometry& g = *geometry_;
  std::int32_t column = 0;
  // A dot outside the picture is not drawn, and the false result ends its chain in DrawStereogram.
  if (!g.DotColumn(x, column)) return false;
  const int px = TargetLeft() + column;
  // On paper and in files a dot is at least two pixels wide.
  const int side = std::max<int>(g.DotSize(), 2);
  Twins().FilledRect({px, row, px + side, row + side}, colour);
  if (Device().Printing()) {
    dc.Rectangle(px, row, px + side, row + side);
  } else if (g.DotSize() == 1) {
    dc.SetPixel(px, row, colour);
  } else {
    // Rectangle leaves out its right and bottom edges, so a size of 3 covers exactly 3 pixels each
    // way.
    dc.Rectangle(px, row, px + g.DotSize(), row + g.DotSize());
  }
  return true;
}

std::uint16_t TRDSWin::DrawStereogram(platform::Dc& dc, std::int16_t i) {
  const StereogramGeometry& g = *geometry_;
  const ExmpRec& r = Example(i);
  const platform::ColorRef colour = GetColor(ValidColorIndex(static_cast<std::int16_t>(r.pen.a)));
  const platform::Brush oldBrush = dc.SelectBrush(platform::Brush::Solid(colour));
  const platform::Pen oldPen = dc.SelectPen(platform::Pen::Make(platform::PenStyle::Solid, 1, colour));
  // The row is tracked twice, as a height y for the formulas and as a pixel py for drawing; both
  // must advance together at the end of each row.
  long double y = View().Limits().ymax;
  std::int32_t py = WorldToPixelY(y);
  // Start positions past the picture's right edge would draw nothing.
  const long double rightEdge = g.BoxMax().x;
  std::uint16_t key = 0;
  for (std::int32_t row = 0; row <= g.RowCount() && key != kStopKey; ++row) {
    // Starting dots are thrown only between the left edge and the place where a dot on that edge
    // first repeats. The rest of the row is filled by their chains.
    const long double end = std::min(LinkPosition(i, g.BoxMin().x, y), rightEdge);
    for (long double x = g.BoxMin().x; x < end; x += g.ColumnStep()) {
      // The density is a percentage: at 30 the remainders 0 to 29 pass, about 30 starts in 100.
      if (NextRandom() % kPercent >= g.Density()) continue;
      long double dot = x;
      // Each link is computed from the dot just drawn, so the spacing follows the surface along
      // the row. A chain has at most ChainLength() + 1 dots.
      for (std::int32_t k = 0; k <= g.ChainLength(); ++k) {
        if (!DrawDot(dc, py, colour, dot)) break;
        dot = LinkPosition(i, dot, y);
      }
    }
    y -= g.RowStepWorld();
    py += g.RowStep();
    if (Device().Printing()) ShowProgress(r.text[TextDescription], row, g.RowCount());
    // The keyboard is polled once a row, so a stop takes effect after the row is complete.
    key = static_cast<std::uint16_t>(KeyPressed());
  }
  dc.SelectPen(oldPen);
  dc.SelectBrush(oldBrush);
  return key;
}

std::uint16_t TRDSWin::DrawAll(platform::Dc& dc) {
  geometry_ = SetupGeometry();
  // Without a geometry nothing is drawn and no variable touched.
  if (!geometry_) return 0;
  SetFocus();
  ShowAnimationPrompt(kPromptStop);
  Interp().SaveVariables();
  std::uint16_t key = 0;
  // The stop key ends the remaining records as well, but the variables are still restored and the
  // guide dots still drawn.
  for (std::int16_t i = 0; i <= Inventory().LastUsed() && key != kStopKey; ++i)
    if (IsShown(i)) key = DrawStereogram(dc, i);
  Interp().RestoreVariables();
  // The guide dots, half a separation either side of the middle.
  const StereogramGeometry& g = *geometry_;
  const platform::ColorRef black = GetColor(0);
  const platform::Brush oldBrush = dc.SelectBrush(platform::Brush::StockBlack());
  const platform::Pen oldPen = dc.SelectPen(platform::Pen::Make(platform::PenStyle::Solid, 1, black));
  // One row step above the bottom edge: with a height of 400 and a step of 4 this is 396 below the
  // top.
  const std::int32_t row = TargetTop() + g.Height() - g.RowStep();
  DrawDot(dc, row, black, g.Target().x - g.HalfSeparation());
  DrawDot(dc, row, black, g.Target().x + g.HalfSeparation());
  dc.SelectPen(oldPen);
  dc.SelectBrush(oldBrush);
  SetCaption(false);
  return key;
}

void TRDSWin::ShowProgress(const std::string& text, std::int32_t row, std::int32_t rows) {
  if (rows <= 0) return;
  // The row loop runs up to and including the row count, so its last pass arrives here and clears
  // the caption.
  if (row >= rows) {
    SetCaption(false);
    return;
  }
  // The percentage of this row is compared with that of the row before, to avoid setting an
  // unchanged caption. With 100 rows, row 30 gives 30 against 29 and the caption is set.
  const std::int32_t p = static_cast<std::int32_t>(std::floor(kPercent * static_cast<long double>(row) / rows));
  const std::int32_t q = RoundToInt(kPercent * static_cast<long double>(row - 1) / rows);
  if (p > 0 && p != q) SetTitle(text + " " + std::to_string(p) + "% " + platform::LoadString(kStrDone));
}

void TRDSWin::RedrawTraces(int /*letter*/) {
  Layers().SetBaseValid(false);
  Invalidate();
}
