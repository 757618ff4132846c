// The plot window's one table of values: made on first use, kept, and
// following its example when examples are swapped or deleted.
#include <algorithm>

#include "plot/ItemMap.h"
#include "plot/TPlot1Win.h"
#include "shell/TTableWin.h"

namespace {
constexpr int kPromptStop = 1;  // "presione S para salir"
}

void TPlot1Win::OpenTable(std::int16_t i) { OpenIvpTable(i, 0); }

void TPlot1Win::OpenIvpTable(std::int16_t i, const DefRec* start) {
  int startPoint = -1;
  if (IsValidIndex(i) && start != nullptr) {
    const std::vector<DefRec>& list = Example(i).defList;
    for (std::size_t k = 0; k < list.size(); ++k)
      if (&list[k] == start) startPoint = static_cast<int>(k);
  }
  OpenIvpTable(i, startPoint);
}

void TPlot1Win::OpenIvpTable(std::int16_t i, int startPoint) {
  TTableWin* table = tableWin_.Get();
  // A table closed by its close box is gone: a new one takes its place.
  if (table == nullptr || table->IsDestroyed()) {
    table = new TTableWin(tableHost_);
    table->Create();
    tableWin_ = table;
  }
  table->SetExample(i, startPoint);
  SetFocus();
  ShowAnimationPrompt(kPromptStop);
  table->Rebuild();
  SetCaption(false);
  table->SetHidden(false);
  table->Show();
}

void TPlot1Win::RefreshTable() {
  TTableWin* table = tableWin_.Get();
  if (table != nullptr && !table->IsDestroyed() && !table->Hidden()) table->Rebuild();
}

void TPlot1Win::CeTables(platform::CommandEnabler& ce) { ce.Enable(ExampleCount() > 0); }

void TPlot1Win::RemapTable(const ItemMap& map) {
  TTableWin* table = tableWin_.Get();
  if (table == nullptr || table->IsDestroyed()) return;
  const std::int16_t moved = itemmap::Through(map, table->ExampleIndex());
  if (moved == table->ExampleIndex()) return;
  // A table whose example went shows the first example, from its first start point.
  table->SetExample(std::max<std::int16_t>(moved, 0), moved < 0 ? 0 : table->StartPoint());
  if (!table->Hidden()) table->Rebuild();
}
