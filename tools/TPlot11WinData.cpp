// The data window of a plot window: the points the tools kept with the
// examples, listed per example and kept up to date.
#include "plot/ItemMap.h"
#include "shell/TDataWin.h"
#include "tools/TPlot11Win.h"

void TPlot11Win::OpenDataWindow() {
  TDataWin* data = dataWin_.Get();
  // A data window closed by its close box is gone: a new one takes its place.
  if (data == nullptr || data->IsDestroyed()) {
    data = new TDataWin(TableHost());
    data->Create();
    dataWin_ = data;
  } else {
    data->FillText();
  }
  data->Show();
  data->SetHidden(false);
}

void TPlot11Win::RefreshDataWindow() {
  TDataWin* data = dataWin_.Get();
  if (data != nullptr && !data->IsDestroyed()) data->FillText();
}

void TPlot11Win::RemapItemReferences(const ItemMap& map) {
  TPlot1Win::RemapItemReferences(map);
  TDataWin* data = dataWin_.Get();
  if (data == nullptr || data->IsDestroyed()) return;
  // The list follows its example; one that went gives way to the first.
  const std::int16_t moved = itemmap::Through(map, data->ExampleIndex());
  data->SetExampleIndex(moved < 0 ? 0 : moved);
  data->FillText();
}
