// Which node codes and parameter letters the examples use, and the
// evaluated-text store behind the notes whose text shows live values.
#include "math/KindTable.h"
#include "math/NumberFormat.h"
#include "math/TextHelpers.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot/TPlotWin.h"

namespace {

// Returned by StoreDialogEntries when the store has no record to give.
constexpr std::int16_t kStoreFull = 4;    // "no hay espacio"
constexpr std::int16_t kEmptyNote = -12;  // the note is left empty
// RecountUsedSymbols throws the formatted text away, so this precision never shows.
constexpr int kRecomputeDecimals = 8;
constexpr int kNameString = 3;

// Letters whose index falls outside the table are ignored, so callers may pass a record field
// unchecked.
void MarkLetter(std::array<std::uint8_t, TPlotWin::kSymbolCount>& table, int letter) {
  const int index = TPlotWin::kLetterBase + letter;
  if (index >= 0 && index < TPlotWin::kSymbolCount) table[static_cast<std::size_t>(index)] = 1;
}

}  // namespace

// Only adds marks to the table and never clears one, so several trees can be gathered in one
// table. The const_cast serves PreOrder's parameter type; the nodes are only read here.
void TPlotWin::MarkTreeSymbols(const ExprNode* tree, std::array<std::uint8_t, kSymbolCount>& table) {
  for (const ExprNode* n : ExprNode::PreOrder(const_cast<ExprNode*>(tree))) {
    if (n->code < kSymbolCount) table[n->code] = 1;
    // A JOIN node stands for its parameter letter too.
    if (n->code == OpJoin || n->code == OpJoinT) MarkLetter(table, n->aux);
  }
}

// Marks the letters a record keeps in plain fields. They occur in no tree, so walking the trees
// alone would miss them.
void TPlotWin::MarkKindLetters(const ExmpRec& r) {
  auto& table = Inventory().UsedSymbols();
  if (exmp::IsWeb(r) && ExplicitFields(r).SeedLetter() >= 0) MarkLetter(table, ExplicitFields(r).SeedLetter());
  if (IntegralFields<const ExmpRec>::Serves(r.kind) && IntegralFields(r).StartLetter() > 0)
    MarkLetter(table, IntegralFields(r).StartLetter());
  // For a plane, a positive listCount is itself a parameter letter, with misc3 as the second one.
  if (kind::KindRowOf(r.kind).surface == kind::SurfaceForm::Plane && r.listCount > 0) {
    MarkLetter(table, r.listCount);
    MarkLetter(table, r.misc3);
  }
  if (kind::KindRowOf(r.kind).fieldLengthLetter && DirectionFields(r).LengthLetter() > 0)
    MarkLetter(table, DirectionFields(r).LengthLetter());
}

void TPlotWin::MarkDefRecTrees(const ExmpRec& r) {
  for (const DefRec& d : r.defList)
    if (d.kind > DefRec::FormulaKindOffset)
      for (const ExprPtr& t : d.tree) MarkTreeSymbols(t.get(), Inventory().UsedSymbols());
}

// Adds the marks of one example on top of those already set; it cannot take back marks of a
// formula that has gone. RecountUsedSymbols does that by clearing first.
void TPlotWin::MarkUsedSymbols(std::int16_t i) {
  if (!IsValidIndex(i)) return;
  const ExmpRec& r = Example(i);
  for (const ExprPtr& t : r.tree) MarkTreeSymbols(t.get(), Inventory().UsedSymbols());
  MarkKindLetters(r);
  // The plane kinds drawn from start records the initial-value dialogs give.
  if (const kind::KindRow& row = kind::KindRowOf(r.kind); row.ivpSlot >= 0 && row.domain == kind::Domain::Plane)
    MarkDefRecTrees(r);
}

void TPlotWin::RecountUsedSymbols(const std::vector<std::int16_t>& noteIds, const std::vector<int>& followedLetters) {
  Inventory().UsedSymbols().fill(0);
  for (int i = 0; i <= Inventory().LastUsed(); ++i) MarkUsedSymbols(static_cast<std::int16_t>(i));
  // The live notes mark what their expressions use.
  for (std::int16_t id : noteIds) {
    // The first negative id ends the list, and ids after it are not looked at.
    if (id < 0) break;
    const TextDlgRec* e = evalTexts_.Find(id);
    if (e == nullptr) continue;
    // Called for its side effect alone: evaluating the pieces marks their symbols.
    for (int k = 0; k < TextDlgRec::kLineCount; ++k)
      if (e->IsExpression(k)) EvaluateTextPieces(e->strings[static_cast<std::size_t>(k)], true, kRecomputeDecimals);
  }
  for (int letter : followedLetters)
    if (letter > 0 && kLetterBase + letter < kSymbolCount)
      Inventory().UsedSymbols()[static_cast<std::size_t>(kLetterBase + letter)] = 1;
}

// Unlike MarkDefRecTrees, this takes the start records of each example whatever the record's kind,
// and it does not clear the table first.
void TPlotWin::MarkDefRecSymbols() {
  for (int i = 0; i <= Inventory().LastUsed(); ++i)
    for (const DefRec& d : Example(i).defList)
      for (const ExprPtr& t : d.tree) MarkTreeSymbols(t.get(), Inventory().UsedSymbols());
}

bool TPlotWin::UsesLetter(int letter) const {
  const int index = kLetterBase + letter;
  return index >= 0 && index < kSymbolCount && Inventory().UsedSymbols()[static_cast<std::size_t>(index)] != 0;
}

// Tildes switch between plain text and expression. With startInExpression false and two decimals,
// "a = ~2+3~ m" copies "a = ", puts the value 5 formatted to two decimals, and copies " m". A
// piece that cannot be compiled or evaluated becomes '?'.
std::string TPlotWin::EvaluateTextPieces(const std::string& text, bool startInExpression, int decimals) {
  std::string out;
  bool expression = startInExpression;
  std::size_t from = 0;
  // The bound lets from equal text.size(), so a text ending in a tilde still has a last, empty
  // piece.
  while (from <= text.size()) {
    const std::size_t tilde = text.find('~', from);
    const std::size_t end = tilde == std::string::npos ? text.size() : tilde;
    const std::string piece = text.substr(from, end - from);
    if (!expression) {
      out += piece;
    } else if (ExprPtr tree = CompileOrNull(piece)) {
      if (Interp().Evaluate(tree.get()))
        out += FormatLd(tree->value.re, decimals + 2, decimals);
      else
        out += '?';
      // Marked even when the evaluation failed: the piece still depends on these symbols and may
      // have a value once they change.
      MarkTreeSymbols(tree.get(), Inventory().UsedSymbols());
    } else {
      out += '?';
    }
    if (tilde == std::string::npos) break;
    expression = !expression;
    from = tilde + 1;
  }
  return out;
}

// Builds the optional name, then the labels, then the values. Two expressions a and b with values
// 1 and 2 give "(a,b) = (1,2)"; a single one gives "a = 1" without brackets. An unknown index
// gives an empty text.
std::string TPlotWin::EvaluatedNoteText(std::int16_t memoIndex) {
  const TextDlgRec* found = evalTexts_.Find(memoIndex);
  if (found == nullptr) return {};
  const TextDlgRec& e = *found;
  std::string out;
  if (e.ShowsName()) out += EvaluateTextPieces(e.strings[kNameString], false, e.decimals[0]) + " ";
  const int n = e.evaluatedCount;
  if (n < 1) return out;
  std::string values, labels;
  for (int k = 0; k < TextDlgRec::kLineCount; ++k) {
    const auto s = static_cast<std::size_t>(k);
    if (!e.IsExpression(k)) continue;
    if (!values.empty()) values += ',';
    values += EvaluateTextPieces(e.strings[s], true, e.decimals[s]);
    if (e.ShowsExpressions()) {
      if (!labels.empty()) labels += ',';
      labels += e.strings[s];
    }
  }
  // Applied to the labels only, so minus signs in the values stay.
  if (e.substituteChar > 0) DashesToChar(labels, static_cast<char>(e.substituteChar));
  if (e.ShowsExpressions()) out += n >= 2 ? "(" + labels + ") = " : labels + " = ";
  out += n >= 2 ? "(" + values + ")" : values;
  return out;
}

void TPlotWin::RecallDialogEntries(TextDlgRec& entries, std::int16_t memoIndex) {
  const TextDlgRec* e = evalTexts_.Find(memoIndex);
  if (e == nullptr) return;
  entries.strings = e->strings;
  entries.CopyFrom(*e);
}

// Works in two modes. With check set it only validates, returning 0, kEmptyNote or the compiler's
// error code, and leaves the store alone. Without check it stores the entries and compiles
// nothing, so a caller wanting valid expressions must make the checking call first.
std::int16_t TPlotWin::StoreDialogEntries(TextDlgRec& entries, std::int16_t& memoIndex, bool check) {
  if (check) {
    for (int k = 0; k < TextDlgRec::kLineCount; ++k) {
      const auto s = static_cast<std::size_t>(k);
      if (!entries.IsExpression(k) || entries.strings[s].empty()) continue;
      std::uint16_t code = 0;
      if (!CompileOrNull(entries.strings[s], &code)) return static_cast<std::int16_t>(code);
    }
    if (entries.strings[0].empty() && !entries.IsExpression(0)) return kEmptyNote;
    return 0;
  }
  TextDlgRec* e = evalTexts_.Take(memoIndex);
  if (e == nullptr) return kStoreFull;
  // Shortens the caller's own strings too, so dialog and store hold the same text afterwards.
  for (auto& s : entries.strings) s = s.substr(0, TextDlgRec::kMaxString);
  e->strings = entries.strings;
  e->CopyFrom(entries);
  return 0;
}

void TPlotWin::ClearEvalTextStore() {
  evalTexts_.Clear();
}
