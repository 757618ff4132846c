/*
 * Adds equations to the inventory and shows that inventory as plain text or in a dialog. A new
 * equation is appended to a slot first and then edited there; it is compiled, captioned and
 * repainted only after the user confirms, while cancelling removes the slot again. While the
 * editor is open the equation lock is held and the inventory dialog, if there is one, is told so.
 * The inventory and slider dialogs are closed before the base window is destroyed.
 */
#include "plot/TPlot1Win.h"

#include "math/TextHelpers.h"
#include "platform/FrameWindow.h"
#include "platform/Resources.h"
#include "plot/TEditExmpDlg.h"
#include "plot/TFnListDlg.h"
#include "plot/TSlideDlg.h"
#include "shell/TTableWin.h"
#include "shell/TTextWin.h"

namespace {
constexpr int kInventoryTitle = 165;  // "inventario"
}

KV_DEFINE_COMMANDS(TPlot1Win) = {
    {kCmInventory, &TPlot1Win::CmInventory},
    {kCmDefaultValues, &TPlot1Win::CmDefaultValues},
    {platform::CommandRange{kCmParameterFirst, kCmParameterLast}, &TPlot1Win::CmParameter},
    {kCmParameters, &TPlot1Win::CmParameters},
    {kCmEvaluateParameters, &TPlot1Win::CmEvaluateParameters},
    {kCmSliderUnits, &TPlot1Win::CmSliderUnits},
    {kCmShowPoints, &TPlot1Win::CmShowPoints},
    {kCmShowEquations, &TPlot1Win::CmShowEquations},
    {kCmShowInventory, &TPlot1Win::ShowInventory, &TPlot1Win::CeShowInventory},
    {kCmClearDrawing, &TPlot1Win::CmClearDrawing, &TPlot1Win::CeClearDrawing},
    {kCmTables, &TPlot1Win::CmTables, &TPlot1Win::CeTables},
};

TPlot1Win::TPlot1Win(platform::Window* parent, const std::string& title) : TPlot0Win(parent, title) {
  Settings().SetReadsAtSetup(!defaultValues_);
}

TPlot1Win::~TPlot1Win() {
  // The table window reads this window until it goes: it goes first.
  delete tableWin_.Get();
}

void TPlot1Win::SetupWindow() { TPlot0Win::SetupWindow(); }

void TPlot1Win::Destroy() {
  if (inventoryDialog_ && inventoryDialog_->IsCreated()) inventoryDialog_->DestroyWindow();
  // The sliders are closed and released one by one while this window still exists. Entries that
  // were never opened are null and are skipped.
  for (std::unique_ptr<TSlideDlg>& slider : sliderDialogs_) {
    if (slider) slider->DestroyWindow();
    slider.reset();
  }
  TPlot0Win::Destroy();
}

bool TPlot1Win::AddItem(std::uint16_t kind, long double low, long double high, const std::string& s1,
                        const std::string& s2, const std::string& s3, const std::string& s4, const std::string& s5) {
  // Derived examples can fill the last slot: never write past the inventory.
  if (!Inventory().HasRoom()) return false;
  const std::int16_t i = Inventory().Append();
  ExmpRec& r = Example(i);
  // The slot is wiped before Init so that nothing from an earlier example remains in it.
  r = ExmpRec{};
  r.Init(kind, LineStyle(Pens().Line()), Pens().ExampleOption());
  const std::string* texts[] = {&s1, &s2, &s3, &s4, &s5};
  // An empty argument leaves the text as Init set it.
  for (int k = 0; k < 5; ++k)
    if (!texts[k]->empty()) r.SetText(k, *texts[k]);
  // The same interval serves as the x domain and as the range of the table.
  r.domainLow.x = low;
  r.domainHigh.x = high;
  r.tableLow = low;
  r.tableHigh = high;
  r.pen.b = static_cast<std::uint16_t>(Pens().ExampleWidth());
  return true;
}

std::int16_t TPlot1Win::AppendNewEquation(std::uint16_t kind, long double low, long double high, const std::string& s1,
                                          const std::string& s2, const std::string& s3, const std::string& s4,
                                          const std::string& s5) {
  constexpr std::uint16_t kMsgNoRoom = 4;  // "no hay espacio"
  if (!HasRoom(true) || !AddItem(kind, low, high, s1, s2, s3, s4, s5)) return -1;
  const std::int16_t i = Inventory().LastUsed();
  // The last slot stays free for the examples the tools derive.
  if (i == Inventory().LastSlot()) {
    // The example is already stored at this point and has to be taken out again. With a last slot
    // of 99, new equations get no further than 98.
    MessageById(kMsgNoRoom);
    DropLastExample();
    return -1;
  }
  return i;
}

// The index must be that of the last example, because cancelling drops the last one and not the
// one at i.
bool TPlot1Win::RunEquationDialog(std::int16_t i) {
  std::uint32_t mask = 0;
  TEditExmpDlg dialog(*this, i, &mask);
  MarkEquationEdit(false);
  const int result = dialog.Execute();
  MarkEquationEdit(true);
  if (result != platform::Dialog::kIdOk) {
    DropLastExample();
    return false;
  }
  return true;
}

// False marks the start of an edit and true its end. The dialog's state and the lock change
// together here, so callers should not set either of them alone.
void TPlot1Win::MarkEquationEdit(bool done) {
  if (inventoryDialog_) inventoryDialog_->SetEquationEditing(!done);
  if (done)
    equationLock_.Release();
  else
    equationLock_.Hold();
}

void TPlot1Win::TakeEquationLock(const void* holder) {
  // The lock is first held in the ordinary way and then assigned to the holder, which
  // ReleaseEquationLockOf later checks.
  MarkEquationEdit(false);
  equationLock_.TakeFor(holder);
}

void TPlot1Win::ReleaseEquationLockOf(const void* holder) {
  // A caller that does not hold the lock changes nothing, so a late or repeated release cannot end
  // another holder's edit.
  if (equationLock_.HeldBy(holder)) MarkEquationEdit(true);
}

bool TPlot1Win::NewEquation(std::uint16_t kind, long double low, long double high, const std::string& s1,
                            const std::string& s2, const std::string& s3, const std::string& s4,
                            const std::string& s5) {
  const std::int16_t i = AppendNewEquation(kind, low, high, s1, s2, s3, s4, s5);
  if (i < 0 || !RunEquationDialog(i)) return false;
  // Compiling waits for the dialog because the user may have changed the formula in it. The
  // caption, the list and the repaint come after that and so work with the compiled example.
  CompileExample(i);
  AddEquationCaption(i);
  Document().SetModified(true);
  RefreshInventoryDialog(i);
  EvRepaint(1);
  return true;
}

std::string TPlot1Win::InventoryText() {
  std::string text;
  for (int i = 0; i <= Inventory().LastUsed(); ++i) {
    if (!IsDerived(static_cast<std::int16_t>(i))) continue;
    const std::string line = Example(i).text[TextDescription] + "\r\n";
    // Stops before the first line that would exceed the limit, so the text never ends in the
    // middle of a line.
    if (text.size() + line.size() > kInventoryTextLimit) break;
    text += line;
  }
  return text;
}

void TPlot1Win::CmInventory() { ShowInventoryAs(InventoryView::Text); }

void TPlot1Win::ShowInventoryText() {
  TTextWin* out = OutputWin();
  if (out == nullptr) return;
  out->SetText(InventoryText());
  // Filling the window from code is not an edit by the user, so the modified mark is cleared after
  // the text is set.
  out->SetEditorModified(false);
  out->SetTitle(platform::LoadString(kInventoryTitle) + " [" + FileNamePart() + "]");
  out->SetHidden(false);
  out->Show();
}

void TPlot1Win::CmDefaultValues() {
  defaultValues_ = !defaultValues_;
  UpdateMenuChecks(true);
}

void TPlot1Win::UpdateMenuChecks(bool redraw) {
  // The cast gives null when this window is not a frame window as well.
  CheckMenuCommand(dynamic_cast<platform::FrameWindow*>(this), kCmDefaultValues, defaultValues_);
  CheckMenuCommand(dynamic_cast<platform::FrameWindow*>(this), kCmEvaluateParameters, evaluateParameters_);
  TPlot0Win::UpdateMenuChecks(redraw);
}

// Walks the whole tree and stops at the first node with the code. A missing tree or branch counts
// as free of it, which also ends the recursion.
bool TPlot1Win::TreeFreeOfArg2(const ExprNode* tree) {
  constexpr std::uint16_t kArg2 = 191;
  if (tree == nullptr) return true;
  return tree->code != kArg2 && TreeFreeOfArg2(tree->left.get()) && TreeFreeOfArg2(tree->right.get());
}

bool TPlot1Win::ExampleUsesLetter(std::int16_t i, std::int16_t letter) const {
  if (!IsValidIndex(i) || letter < 1 || letter > 26) return false;
  // The symbols of all the example's trees are marked in one table, so a letter counts as used
  // when it occurs in just one of them. Letters run from 1 to 26.
  std::array<std::uint8_t, kSymbolCount> used{};
  for (const ExprPtr& t : Example(i).tree) MarkTreeSymbols(t.get(), used);
  return used[static_cast<std::size_t>(kLetterBase + letter)] != 0;
}

// Zero means that no parameter is selected. A slot is reported only while evaluation is switched
// on and the combined slider dialog is visible.
std::int16_t TPlot1Win::SelectedParameter() {
  const std::unique_ptr<TSlideDlg>& combined = sliderDialogs_[TSlideDlg::kCombinedIndex];
  if (!evaluateParameters_ || !combined || !combined->IsCreated() || !combined->IsVisible()) return 0;
  return combined->SlotIndex();
}

void TPlot1Win::ShowInventoryAs(InventoryView view) {
  // The lock is checked before either view is chosen, so a refusal blocks the text and the dialog
  // alike.
  if (!CheckLock(kLockInventory)) return;
  if (view == InventoryView::Text) {
    ShowInventoryText();
    return;
  }
  SetCaption(false);
  ShowInventoryDialog();
}

void TPlot1Win::SetCaption(bool busy, std::string_view extra) {
  TPlot0Win::SetCaption(busy, extra);
  // The inventory dialog names the document too: a new name reaches it.
  if (inventoryDialog_ && inventoryDialog_->IsCreated()) inventoryDialog_->SetTitle();
}

void TPlot1Win::ShowInventoryDialog() {
  if (!inventoryDialog_) inventoryDialog_ = std::make_unique<TFnListDlg>(*this);
  if (!inventoryDialog_->IsCreated()) {
    inventoryDialog_->Create();
  } else {
    // A dialog that is already open may show an outdated list, so it is refilled before it is
    // brought forward.
    inventoryDialog_->FillList(0);
    inventoryDialog_->Show();
    inventoryDialog_->BringToFront();
  }
}

void TPlot1Win::RefreshInventoryDialog(std::int16_t select) {
  if (inventoryDialog_ && inventoryDialog_->IsCreated())
    inventoryDialog_->FillList(select);
  else
    NoteParametricSurfaces();
}

// The flag is written in every case, so it is also cleared when the last visible parametric
// surface goes or the dimension is no longer 3. The search ends at the first match.
void TPlot1Win::NoteParametricSurfaces() {
  bool present = false;
  if (Space().Dimension() == 3)
    for (int i = 0; i <= Inventory().LastUsed() && !present; ++i) {
      const ExmpRec& r = Example(i);
      present = r.visible != 0 && r.Is3DParametric();
    }
  View3().SetParametricPresent(present);
}

void TPlot1Win::CeShowInventory(platform::CommandEnabler& ce) { ce.Enable(Inventory().LastUsed() >= 0); }

void TPlot1Win::CeClearDrawing(platform::CommandEnabler& ce) { ce.Enable(!FreehandPaths().empty()); }
