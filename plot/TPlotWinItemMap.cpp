#include <utility>

#include "plot/TPlotWin.h"

void TPlotWin::ApplyItemMap(const ItemMap& map) {
  const int count = ExampleCount();
  // Notes and pictures on an example that goes keep their place on the
  // picture: they are turned into world positions while the example is there.
  for (TextList* list : {&Notes, &EvaluatedTexts})
    for (TextRec& note : *list)
      if (note.anchor >= 0 && itemmap::Through(map, note.anchor) < 0) {
        NoteToWorld(note);
        note.anchor = kAnchorFrame;
        NoteToAnchor(note);
      }
  for (PictureRec& picture : Pictures)
    if (picture.anchor >= 0 && itemmap::Through(map, picture.anchor) < 0) {
      PictureToWorld(picture);
      picture.anchor = -1;
      PictureToAnchor(picture);
    }

  const std::size_t capacity = Examples.size();
  std::vector<ExmpRec> records(capacity);
  std::vector<std::string> names(capacity);
  std::vector<std::uint8_t> flags(capacity, 0);
  std::vector<ExprPtr> rays(capacity);
  int kept = 0;
  for (int k = 0; k < count; ++k) {
    const std::int16_t to = itemmap::Through(map, k);
    const auto from = static_cast<std::size_t>(k);
    if (to < 0 || to >= count) {
      Examples[from].Free();
      continue;
    }
    const auto t = static_cast<std::size_t>(to);
    records[t] = std::move(Examples[from]);
    names[t] = std::move(Names[from]);
    flags[t] = ItemFlags[from];
    rays[t] = std::move(RayTrees[from]);
    ++kept;
  }
  Examples = std::move(records);
  Names = std::move(names);
  ItemFlags = std::move(flags);
  RayTrees = std::move(rays);
  LastUsed = static_cast<std::int16_t>(kept - 1);
  RemapItemReferences(map);
}

void TPlotWin::RemapItemReferences(const ItemMap& map) {
  for (int i = 0; i <= LastUsed; ++i) {
    ExmpRec& r = Example(i);
    for (int k = 0; k < 2; ++k)
      if (itemmap::IsParentWord(r, k)) itemmap::ParentWord(r, k) = itemmap::Through(map, itemmap::ParentWord(r, k));
  }
  for (TextList* list : {&Notes, &EvaluatedTexts})
    for (TextRec& note : *list)
      if (note.anchor >= 0) note.anchor = itemmap::Through(map, note.anchor);
  for (PictureRec& picture : Pictures)
    if (picture.anchor >= 0) picture.anchor = itemmap::Through(map, picture.anchor);
  if (MappingIndex >= 0) {
    MappingIndex = itemmap::Through(map, MappingIndex);
    if (MappingIndex < 0) MappingOn = false;
  }
}
