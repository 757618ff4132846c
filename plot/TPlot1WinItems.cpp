// Operations on examples already in the inventory: swap, copies, frozen
// copies, deletion with everything derived from them, editing again.
#include <algorithm>

#include "math/KindTable.h"
#include "platform/Dc.h"
#include "plot/DependentWalk.h"
#include "plot/ExmpKind.h"
#include "plot/LinkedTraceListener.h"
#include "plot/MappedImages.h"
#include "plot/PlaneExampleEdits.h"
#include "plot/PrecomputedPicture.h"
#include "plot/RecordFields.h"
#include "plot/TEditExmpDlg.h"
#include "plot/TFamDlg.h"
#include "plot/TPlot1Win.h"

namespace {

// Changes examples that already exist. Swaps, deletions and dropped copies are written as a map
// from old index to new, with -1 for a record that goes, and ApplyItemMap carries it out for the
// records and what refers to them. The order rule behind this is that a parent stands before its
// derived examples, which lets one forward pass find all descendants. EditItem is the centre for
// changed formulas: it runs the dialog, compiles, brings dependents up to date and then picks the
// cheapest redraw. AnimateFrame draws one example into the cached picture, as long as that picture
// is valid.
constexpr std::uint16_t kFrozenCopy = 180;
// Turns a letter slot into its character code: slot 1 gives 65, 'A', and slot 23 gives 87, 'W'.
constexpr int kLetterBase = 64;

}  // namespace

bool TPlot1Win::MoveItem(std::int16_t a, std::int16_t b) {
  if (!IsValidIndex(a) || !IsValidIndex(b)) return false;
  const std::int16_t lo = std::min(a, b);
  const std::int16_t hi = std::max(a, b);
  if (lo == hi) return true;
  // The later example lands at lo: none of its parents may lie in [lo, hi).
  const ExmpRec& later = Example(hi);
  // With lo 2 and hi 5, a parent at 3 refuses the swap, because the record would land at 2 ahead
  // of it; a parent at 1 does not matter.
  for (int k = 0; k < 2; ++k)
    if (itemmap::IsParentWord(later, k) && itemmap::ParentWord(later, k) >= lo && itemmap::ParentWord(later, k) < hi)
      return false;
  // The earlier one lands at hi: nothing up to there may be derived from it.
  for (int i = lo + 1; i <= hi; ++i)
    if (itemmap::HasParent(Example(i), lo)) return false;
  ApplyItemMap(itemmap::Swap(ExampleCount(), lo, hi));
  Document().SetModified(true);
  return true;
}

void TPlot1Win::RemapItemReferences(const ItemMap& map) {
  // Tested before the base class remaps, because the map is keyed by old indices and the mapping
  // index follows its record there.
  const bool mappingGone = Space().MappingIndex() >= 0 && itemmap::Through(map, Space().MappingIndex()) < 0;
  TPlot0Win::RemapItemReferences(map);
  RemapTable(map);
  if (mappingGone && mappedImages_ != nullptr) mappedImages_->SelectMapping(-1);
}

// Marks the listed records, spreads the marks to descendants and closes the gaps. Invalid indices
// are skipped and repeated ones do no harm. The refresh in RemoveItemSymbols is not called from
// here.
void TPlot1Win::DeleteItems(const std::vector<std::int16_t>& indices) {
  const int count = ExampleCount();
  std::vector<bool> gone(static_cast<std::size_t>(std::max(count, 0)), false);
  for (std::int16_t d : indices)
    if (IsValidIndex(d)) gone[static_cast<std::size_t>(d)] = true;
  // Parents come first, so one pass reaches every descendant.
  for (int i = 0; i < count; ++i) {
    const ExmpRec& r = Example(i);
    for (int k = 0; k < 2; ++k) {
      const std::int16_t p = itemmap::ParentWord(r, k);
      if (itemmap::IsParentWord(r, k) && p < count && gone[static_cast<std::size_t>(p)])
        gone[static_cast<std::size_t>(i)] = true;
    }
  }
  // With four records, 1 deleted and 3 derived from 1, the map becomes 0, -1, 1, -1: record 2
  // moves up to 1.
  ItemMap map(static_cast<std::size_t>(count), -1);
  std::int16_t n = 0;
  for (int i = 0; i < count; ++i)
    if (!gone[static_cast<std::size_t>(i)]) map[static_cast<std::size_t>(i)] = n++;
  // Nothing was marked, so the document is not flagged as modified.
  if (n == count) return;
  ApplyItemMap(map);
  Document().SetModified(true);
}

void TPlot1Win::RemoveItemSymbols() {
  CloseToolDialogs();
  RefreshToolDialogs(false);
  Repaint(1);
  UpdateMenuChecks(false);
  Layers().SetBaseValid(false);
  Invalidate(false);
  RecomputeUsedSymbols();
  if (mappedImages_ != nullptr) mappedImages_->ExamplesRemoved();
}

void TPlot1Win::ShowFlagsChanged() {
  // The cached picture still holds what was shown or hidden.
  Layers().SetBaseValid(false);
  Invalidate(false);
}

bool TPlot1Win::DuplicateItem(std::int16_t i) {
  if (!IsValidIndex(i) || !Inventory().HasRoom()) return false;
  const std::int16_t n = Inventory().Append();
  // The copy is a real record before the dialog opens, since EditItem works on an inventory index.
  Example(n).InitCopy(Example(i), true);
  AddEquationCaption(n);
  Inventory().Name(n) = Inventory().Name(i);
  if (EditItem(n, true)) return true;
  // Cancelled or unchanged: the copy and its caption go completely.
  ItemMap map = itemmap::Identity(ExampleCount());
  // The copy was appended last, so dropping the last entry leaves all other indices as they were.
  map.back() = -1;
  ApplyItemMap(map);
  return false;
}

// SelectedParameter gives 0 when no letter is chosen, and the other overload refuses that.
bool TPlot1Win::FreezeParameterCopy(std::int16_t i) { return FreezeParameterCopy(i, SelectedParameter()); }

bool TPlot1Win::FreezeParameterCopy(std::int16_t i, std::int16_t letter) {
  if (!IsValidIndex(i) || letter < 1 || letter >= VarSlotCount || !HasRoom(true)) return false;
  const std::int16_t n = Inventory().Append();
  ExmpRec& copy = Example(n);
  copy.InitCopy(Example(i), false);
  Inventory().Name(n) = Inventory().Name(i);
  // The letter and its value are kept in the record, so ReplaceInDerived can freeze again after
  // the parent changes, still with the value from this moment.
  copy.listCount = static_cast<std::uint16_t>(letter);
  copy.realParam = Interp().GetVariable(letter);
  copy.derivation = kFrozenCopy;
  copy.parentA = i;
  copy.parentB = -1;
  AddEquationCaption(n);
  // Must follow the fields above: it does nothing without the frozen-copy code and a parent
  // standing before the copy.
  ReplaceInDerived(n);
  RefreshToolDialogs(false);
  Document().SetModified(true);
  return true;
}

void TPlot1Win::ReplaceInDerived(std::int16_t i) {
  if (!IsValidIndex(i)) return;
  ExmpRec& r = Example(i);
  if (r.derivation != kFrozenCopy || !ParentStandsBefore(r, i)) return;
  const ExmpRec& parent = Example(r.parentA);
  for (int k = 0; k < ExmpTreeCount; ++k) {
    const auto slot = static_cast<std::size_t>(k);
    // Starts from the parent's trees each time, because in the copy's own trees the letter has
    // already been replaced by a constant.
    r.tree[slot] = ExprNode::Clone(parent.tree[slot].get());
    if (r.tree[slot])
      ExprNode::ReplaceCodeByConstant(r.tree[slot].get(), static_cast<std::uint16_t>(r.listCount + kLetterBase),
                                      r.realParam);
  }
  std::string text;
  DescribeExample(i, text);
  r.SetText(TextDescription, text);
}

bool TPlot1Win::EditItem(std::int16_t i, bool isNew) {
  if (!IsValidIndex(i)) return false;
  // These examples skip the dialog and are edited in the window itself, so the focus goes back to
  // it.
  if (IsExplicitWithFlag(i)) {
    CompileExample(i);
    if (PlaneExampleEdits* edits = PlaneEdits()) edits->EnterLagrangeMode(i);
    SetFocus();
    return true;
  }
  std::uint32_t mask = 0;
  const int result = TEditExmpDlg(*this, i, &mask).Execute();
  if (result != platform::Dialog::kIdOk) return false;
  // OK without a change ends here for an existing example; a new one goes on, as it still has to
  // be drawn.
  if (mask == 0 && !isNew) return false;
  Repaint(1);
  ExmpRec& r = Example(i);
  const std::uint16_t kind = r.kind;
  // The length letter follows the dialog's arrow length in tenths: 25 sets the variable to 2.5.
  if (kind::KindRowOf(kind).fieldLengthLetter && DirectionFields(r).LengthLetter() > 0)
    Interp().SetVariable(DirectionFields(r).LengthLetter(), static_cast<long double>(r.arrowLength) * 0.1L);
  const bool derivedPlane =
      kind::KindRowOf(kind).surface == kind::SurfaceForm::Plane && static_cast<std::int16_t>(r.derivation) > 0;
  if ((mask & change::Recompile) != 0 && kind != kind::PointList && !derivedPlane) {
    r.FreeDefList();
    if (LinkedTraceListener* linked = LinkedTraces()) linked->RepaintLinked();
    CompileExample(i);
  }
  // After the compile, since dependents take their content from this record's new trees.
  RecomputeDependents(i);
  UpdateEquationCaption(i);
  Document().SetModified(true);
  const kind::Domain domain = kind::KindRowOf(kind).domain;
  if (domain == kind::Domain::Space || isNew) {
    if (PrecomputedPicture* picture = Precomputed())
      picture->ShowAnimationFrame(i, isNew || (Space().Dimension() == 3 && mask != 0 && mask != change::Look));
  }
  if (domain == kind::Domain::Plane || isNew) {
    // A new example, or a change of look alone, can be drawn over the cached picture. Any other
    // change would leave the old shape in it, so the cache is dropped and built again.
    if (isNew || mask == change::Look) {
      AnimateFrame(i);
    } else {
      Layers().SetBaseValid(false);
      Invalidate(false);
    }
  }
  if (kind == kind::Segment) RebuildItem(i);
  if (domain == kind::Domain::Mapping && mappedImages_ != nullptr) mappedImages_->SelectMapping(i);
  RecomputeUsedSymbols();
  RefreshToolDialogs(false);
  return true;
}

bool TPlot1Win::CmFamily(std::int16_t i) {
  if (!IsValidIndex(i)) return false;
  if (TFamDlg(*this, i).Execute() != platform::Dialog::kIdOk) return false;
  ExmpRec& r = Example(i);
  if (kind::IsSeededCurve(r.kind)) r.FreeDefList();
  MakeDescription(i);
  UpdateEquationCaption(i);
  RefreshToolDialogs(false);
  Document().SetModified(true);
  Layers().SetBaseValid(false);
  // The composite goes too, because the caption was updated and captions are drawn there, not in
  // the base.
  Layers().SetCompositeValid(false);
  Invalidate(false);
  return true;
}

// Takes the real parts only, gives 0 as third coordinate in 2D, and leaves p untouched when a tree
// is empty or fails to evaluate.
bool TPlot1Win::EvalPointOfExample(std::int16_t i, LdPoint3& p) {
  if (!IsValidIndex(i)) return false;
  ExmpRec& r = Example(i);
  const int n = Space().Dimension() == 3 ? 3 : 2;
  long double v[3] = {0, 0, 0};
  for (int k = 0; k < n; ++k) {
    ExprNode* t = r.tree[static_cast<std::size_t>(k)].get();
    if (t == nullptr || !Interp().Evaluate(t)) return false;
    v[k] = t->value.re;
  }
  p = LdPoint3{v[0], v[1], v[2]};
  return true;
}

// An index out of range, such as -1, draws nothing here: it drops the base so the next paint
// rebuilds everything, and 0 is returned.
std::uint16_t TPlot1Win::AnimateFrame(std::int16_t n) {
  std::uint16_t r = 0;
  platform::Bitmap* base = BackingBitmap(1);
  if (base == nullptr || !IsValidIndex(n) || !Layers().BaseValid()) {
    // Nothing to draw onto yet: the next paint draws the whole picture.
    Layers().SetBaseValid(false);
  } else {
    {
      // Drawn into the back buffer, maybe from a dialog's button: no paint
      // may make it again meanwhile.
      const platform::DrawScope drawing(*this);
      platform::Dc dc(*base);
      r = DrawExample(dc, n);
    }
    Layers().SetCompositeValid(false);
  }
  Invalidate(false);
  // Told on both roads, so the mapped images also follow when the drawing is left to the next
  // paint.
  if (mappedImages_ != nullptr) mappedImages_->FrameDrawn(n);
  return r;
}
