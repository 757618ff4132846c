/*
 * Carries a renumbering of the examples through everything that refers to them by index: parents,
 * notes, pictures and the space mapping. Anchors on examples about to go are released first, since
 * their positions can be worked out only while the example exists. Then the inventory is
 * rearranged, and the remaining references follow.
 */
#include "plot/TPlotWin.h"

void TPlotWin::ApplyItemMap(const ItemMap& map) {
  // Notes and pictures on an example that goes keep their place on the
  // picture: they are turned into world positions while the example is there.
  for (TextList* list : {&Notes(), &EvaluatedTexts()})
    for (TextRec& note : *list)
      if (note.anchor >= 0 && itemmap::Through(map, note.anchor) < 0) {
        NoteToWorld(note);
        note.anchor = kAnchorFrame;
        NoteToAnchor(note);
      }
  for (PictureRec& picture : Pictures())
    if (picture.anchor >= 0 && itemmap::Through(map, picture.anchor) < 0) {
      PictureToWorld(picture);
      picture.anchor = -1;
      PictureToAnchor(picture);
    }

  inventory_.Apply(map);
  RemapItemReferences(map);
}

// Must run once per map, after the inventory has moved: with 5 to 4 and 4 to 3 in the map, a
// second pass would turn a former 5 into 3.
void TPlotWin::RemapItemReferences(const ItemMap& map) {
  for (int i = 0; i <= Inventory().LastUsed(); ++i) {
    ExmpRec& r = Example(i);
    for (int k = 0; k < 2; ++k)
      if (itemmap::IsParentWord(r, k)) itemmap::ParentWord(r, k) = itemmap::Through(map, itemmap::ParentWord(r, k));
  }
  for (TextList* list : {&Notes(), &EvaluatedTexts()})
    for (TextRec& note : *list)
      if (note.anchor >= 0) note.anchor = itemmap::Through(map, note.anchor);
  for (PictureRec& picture : Pictures())
    if (picture.anchor >= 0) picture.anchor = itemmap::Through(map, picture.anchor);
  if (space_.MappingIndex() >= 0) space_.RenumberMapping(itemmap::Through(map, space_.MappingIndex()));
}
