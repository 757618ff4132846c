// Examples this level makes itself: segment end points, the derivative
// field of an example, and points pasted or generated from formulas.
#include <string_view>

#include "plot/DependentWalk.h"
#include "plot/ExmpKind.h"
#include "plot/PointNumbers.h"
#include "plot/PrecomputedPicture.h"
#include "plot/RecordFields.h"
#include "plot/TPlot1Win.h"
#include "shell/TQUIWin.h"

namespace {

// Makes examples whose content comes from another record or from outside text. End points of a
// segment are compiled from the segment's own texts, while a derivative field clones trees its
// parent already holds. Both note their source in parentA and a derivation code, which must be set
// before their trees can be built. Pasted and generated points carry their own formula texts and
// go through AddPointItem one at a time. New records are appended first, then filled, captioned
// and drawn, and appending stops when the inventory is full.
constexpr std::uint16_t kSegmentEnd = 125;
constexpr std::uint16_t kVectorField = 2;
constexpr int kClipboardLimit = 32000;
constexpr std::uint16_t kNoText = 2;
constexpr std::uint16_t kFull = 4;
constexpr std::size_t kFormulaLimit = 255;

}  // namespace

// Appends up to two points for a segment whose end-point byte is set; EditItem calls this after
// each segment edit.
void TPlot1Win::RebuildItem(std::int16_t i) {
  if (!IsValidIndex(i) || Example(i).kind != kind::Segment || !SegmentFields(Example(i)).Points()) return;
  for (int k = 0; k < 2; ++k) {
    if (!Inventory().HasRoom()) break;
    const ExmpRec& segment = Example(i);
    const std::int16_t n = Inventory().Append();
    ExmpRec& p = Example(n);
    p = ExmpRec{};
    p.Init(kind::Point, static_cast<std::int16_t>(segment.pen.a), 50);
    p.derivation = kSegmentEnd;
    p.parentA = i;
    // parentB holds no second parent here but the index of the end's first text: 0 for texts 0 and
    // 1, 2 for texts 2 and 3. RecompileItem reads it back.
    p.parentB = static_cast<std::int16_t>(2 * k);
    p.pen.b = kPointPenWidth;
    p.pen.c = 0;
    p.misc1 = 0;
    p.visible = segment.visible;
    RecompileItem(n);
    AddEquationCaption(n);
    AnimateFrame(n);
  }
  // Cleared so that the next edit of the segment does not append the same end points again.
  SegmentFields(Example(i)).Points() = 0;
}

// The old trees go first, so any failure leaves the point empty instead of at its former place.
bool TPlot1Win::RecompileItem(std::int16_t i) {
  if (!IsValidIndex(i)) return false;
  ExmpRec& r = Example(i);
  r.tree[TreeX].reset();
  r.tree[TreeY].reset();
  const int first = r.parentB;
  if (!IsValidIndex(r.parentA) || first < 0 || first + 1 >= ExmpTextCount) return false;
  const ExmpRec& segment = Example(r.parentA);
  ExprPtr x = CompileOrNull(segment.text[static_cast<std::size_t>(first)]);
  ExprPtr y = CompileOrNull(segment.text[static_cast<std::size_t>(first + 1)]);
  // Both coordinates or none: a point with a single tree is never stored.
  if (!x || !y) return false;
  r.tree[TreeX] = std::move(x);
  r.tree[TreeY] = std::move(y);
  PrepareExample(i);
  std::string text;
  DescribeExample(i, text);
  r.SetText(TextDescription, text);
  return true;
}

void TPlot1Win::AddDerivativeField(std::int16_t i) {
  if (!IsValidIndex(i) || !HasRoom(true)) return;
  const std::uint16_t fieldKind = Space().Dimension() == 3 ? kind::Trajectory3 : kind::Trajectory;
  if (!AddItem(fieldKind, 0, 1)) return;
  const std::int16_t n = Inventory().LastUsed();
  ExmpRec& r = Example(n);
  // The field has no formulas of its own; its trees come from the parent, so the default texts
  // AddItem put in must go.
  for (int k = 0; k < 5; ++k) r.text[static_cast<std::size_t>(k)].clear();
  const ExmpRec& source = Example(i);
  r.boxLow = source.boxLow;
  r.boxHigh = source.boxHigh;
  r.pen = source.pen;
  r.derivation = kCodeDerivedCopy;
  r.parentA = i;
  r.fieldMode = kVectorField;
  // Needs parentA set above, since without a valid parent DeriveCopy returns without touching the
  // trees.
  DeriveCopy(n);
  RefreshToolDialogs(true);
  AddEquationCaption(n);
  AnimateFrame(n);
}

bool TPlot1Win::DeriveCopy(std::int16_t i) {
  if (!IsValidIndex(i) || !IsValidIndex(Example(i).parentA)) return true;
  ExmpRec& r = Example(i);
  const ExmpRec& parent = Example(r.parentA);
  const int n = Space().Dimension() == 3 ? 3 : 2;
  // Parent trees 4 and up land in slots 0 and up: 4 and 5 become 0 and 1 in 2D, and 6 also becomes
  // 2 in 3D.
  for (int k = 0; k < n; ++k)
    r.tree[static_cast<std::size_t>(k)] = ExprNode::Clone(parent.tree[static_cast<std::size_t>(k + 4)].get());
  if (Space().Dimension() != 3) r.tree[TreeZ] = ExprNode::MakeConstant(0);
  std::string text;
  DescribeExample(i, text);
  r.SetText(TextDescription, text);
  return true;
}

void TPlot1Win::RecomputeDerivedRecords(std::int16_t i, const std::function<void(std::int16_t)>& recompute) {
  if (i > Inventory().LastUsed()) return;
  WalkDependents(Inventory().Records(), Inventory().LastUsed(), i, [&](std::int16_t j) {
    recompute(j);
    UpdateEquationCaption(j);
  });
  // Done once after the walk, when every tree has its final form.
  RecomputeUsedSymbols();
}

void TPlot1Win::AddPointItem(const ExmpRec& model) {
  if (!Inventory().HasRoom()) return;
  const std::int16_t n = Inventory().Append();
  Example(n).InitCopy(model, false);
  CompileExample(n);
  MakeDescription(n);
  AddEquationCaption(n);
  // Set after the copy, so a point made from a hidden model still shows.
  Example(n).visible = 1;
  Document().SetModified(true);
  if (Space().Dimension() == 3) {
    if (PrecomputedPicture* picture = Precomputed()) picture->ShowAnimationFrame(n, true);
  } else {
    AnimateFrame(n);
  }
}

std::uint16_t TPlot1Win::PasteClipboardPoints(const ExmpRec& model) {
  std::string text;
  const std::int16_t read = PasteClipboardText(this, text, kClipboardLimit);
  if (read == 9) return kNoText;
  if (read != 0) return static_cast<std::uint16_t>(read);
  ExmpRec point;
  point.InitCopy(model, false);
  const int per = Space().Dimension() == 3 ? 3 : 2;
  int k = 0;
  // Numbers fill the coordinate texts in turn, and a point is added once a full set is read. In 2D
  // "1 2 3 4 5" gives (1, 2) and (3, 4); the leftover 5 is dropped.
  for (std::size_t at = FindNumberStart(text, 0); at < text.size(); at = FindNumberStart(text, at)) {
    const std::size_t end = SkipNumber(text, at);
    point.SetText(k, std::string_view(text).substr(at, end - at));
    at = end;
    if (++k < per) continue;
    k = 0;
    if (!Inventory().HasRoom()) break;
    AddPointItem(point);
  }
  RefreshToolDialogs(true);
  return !Inventory().HasRoom() ? kFull : 0;
}

std::uint16_t TPlot1Win::BuildPointListFormula(const ExmpRec& model) {
  const int per = Space().Dimension() == 3 ? 3 : 2;
  std::array<std::string, 3> marked;
  for (int c = 0; c < per; ++c) {
    std::uint16_t error = 0;
    // All formulas are tested before the first point is added, so an error leaves the inventory
    // unchanged. The code returned is never 0, which would mean success.
    if (!CompileOrNull(model.text[static_cast<std::size_t>(c)], &error)) return error > 0 ? error : 1;
    marked[static_cast<std::size_t>(c)] = model.text[static_cast<std::size_t>(c)];
    Interp().MarkVariableLetter(marked[static_cast<std::size_t>(c)], model.sweepSlot);
  }
  ExmpRec point;
  point.InitCopy(model, false);
  // The bounds sit in unsigned fields; the cast brings negative ones back, so 65533 counts from
  // -3. Both ends are included, and the int counter can pass an upper bound of 32767 without
  // wrapping.
  const int from = static_cast<std::int16_t>(model.listCount);
  const int to = static_cast<std::int16_t>(model.misc3);
  for (int n = from; n <= to && Inventory().HasRoom(); ++n) {
    for (int c = 0; c < per; ++c) {
      std::string text = marked[static_cast<std::size_t>(c)];
      // The brackets keep a negative number whole: A^2 at -3 becomes (-3)^2, not -3^2. Each round
      // starts from a fresh copy of the marked text, as the replacement uses up the marks.
      TInterpreter::ReplaceMarkedLetters(text, "(" + std::to_string(n) + ")", kFormulaLimit);
      point.SetText(c, text);
    }
    AddPointItem(point);
  }
  RefreshToolDialogs(true);
  return !Inventory().HasRoom() ? kFull : 0;
}
