/*
 * Sets up the interpreter's tables and prototype trees, edits formula text at the level of words
 * and letters, and reads and writes the variable slots. The text helpers build on NextWord, which
 * splits text into runs of '@'..'Z'; WordCode then decides which built-in function a run, or the
 * tail of one, stands for. In complex mode X and Y are views of Z, so the setters keep Z in step
 * and GetVariable reads from it. The name lookup also depends on complexMode.
 */
#include "math/TInterpreter.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr long double kLowerBoundDefault = -10.0L;
constexpr long double kUpperBoundDefault = 10.0L;
// Lies below '@', so a marked letter no longer counts as part of a word.
constexpr char kMarkByte = 1;

bool IsWordChar(unsigned char c) { return c >= OpVarAt && c <= OpVarZ; }

// Keeps the length, so a position found in the result is valid in the original text.
std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace

TInterpreter::TInterpreter() : vars(VarTable::Defaults()) {
  lowerBounds.fill(ComplexLd{kLowerBoundDefault, 0.0L});
  upperBounds.fill(ComplexLd{kUpperBoundDefault, 0.0L});
  MakePrototypes();
  BuildNameTables();
}

TInterpreter::~TInterpreter() = default;

void TInterpreter::BuildNameTables() {
  FillBuiltinNameTable(nameTable);
  xyzNames.Reset();
  FillTokenClassTables(classes);
  // Running this again switches simplification back on, whatever the caller had set.
  simplifyFlag = true;
  if (complexMode) vars[VarTable::SlotI] = ComplexLd{0.0L, 1.0L};
}

void TInterpreter::MakePrototypes() {
  prototypes[0] = ExprNode::MakeLeaf(OpVarX);
  prototypes[1] = ExprNode::MakeLeaf(OpVarY);
  prototypes[2] = ExprNode::MakeLeaf(OpVarZ);
  prototypes[3] = ExprNode::MakeLeaf(OpVarT);
  prototypes[4] = ExprNode::MakeLeaf(OpVarU);
  prototypes[5] = ExprNode::MakeLeaf(OpOverflowVar);
  prototypes[6] = ExprNode::MakeNode(OpSub, ExprNode::MakeConstant(0.0L), ExprNode::MakeLeaf(OpVarX));
}

// ---- names ----

std::uint16_t TInterpreter::LookupName(std::string_view word) const {
  for (const FnNameEntry& row : nameTable) {
    if (row.Name() != word) continue;
    const bool complexOnly = row.code == OpCis || row.code == OpRe || row.code == OpIm;
    // Outside complex mode these names read as unknown, so their letters are treated like those of
    // any other word.
    return complexOnly && !complexMode ? 0 : row.code;
  }
  return 0;
}

std::size_t TInterpreter::NextWord(std::string_view text, std::size_t from, std::size_t& length) {
  length = 0;
  std::size_t i = from;
  while (i < text.size() && !IsWordChar(static_cast<unsigned char>(text[i]))) ++i;
  if (i >= text.size()) return std::string_view::npos;
  std::size_t end = i;
  while (end < text.size() && IsWordChar(static_cast<unsigned char>(text[end]))) ++end;
  length = end - i;
  return i;
}

// Compares whole runs only: ABS is not found inside XABS.
std::size_t TInterpreter::FindWord(std::string_view text, std::string_view name) {
  std::size_t length = 0;
  for (std::size_t at = NextWord(text, 0, length); at != std::string_view::npos;
       at = NextWord(text, at + length, length))
    if (text.substr(at, length) == name) return at;
  return std::string_view::npos;
}

void TInterpreter::SplitFirstLetter(std::string& text, std::size_t position) {
  text.insert(std::min(position, text.size()), 1, '*');
}

bool TInterpreter::SubstituteXYZ(std::string& text, std::size_t limit, std::string_view x, std::string_view y,
                                 std::string_view z) const {
  // Letters inside the listed names are masked: earlier list entries win.
  std::vector<bool> masked(text.size(), false);
  for (int i = 0; i <= xyzNames.lastUsed && i < XyzNameSlots; ++i) {
    const std::string& name = xyzNames.names[static_cast<std::size_t>(i)];
    if (name.empty()) continue;
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
      const auto first = masked.begin() + static_cast<std::ptrdiff_t>(at);
      // A name that overlaps an already masked stretch is skipped entirely, not masked in part.
      if (std::none_of(first, first + static_cast<std::ptrdiff_t>(name.size()), [](bool m) { return m; }))
        std::fill(first, first + static_cast<std::ptrdiff_t>(name.size()), true);
    }
  }
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    std::string_view replacement;
    // Inserted text is not scanned again, so replacing X by Y and Y by X in one call swaps them.
    if (!masked[i]) replacement = c == 'X' ? x : c == 'Y' ? y : c == 'Z' ? z : std::string_view{};
    if (replacement.empty())
      out.push_back(c);
    else
      out.append(replacement);
    if (out.size() > limit) return false;
  }
  text = std::move(out);
  return true;
}

void TInterpreter::RegisterXYZNames() {
  xyzNames.Reset();
  for (const UserFnRec& f : userFunctions)
    if (f.name.find_first_of("XYZ") != std::string::npos) xyzNames.Append(f.name);
}

// Words are looked up in an upper-case copy, while the marks go into text itself, so lower-case
// letters are found too and the other characters keep their case.
void TInterpreter::MarkVariableLetter(std::string& text, int slot) const {
  if (slot < 0 || slot >= VarSlotCount) return;
  const char letter = static_cast<char>(OpVarAt + slot);
  const std::string upper = UpperAscii(text);
  std::size_t length = 0;
  for (std::size_t at = NextWord(upper, 0, length); at != std::string::npos;
       at = NextWord(upper, at + length, length)) {
    const std::size_t end = at + length;
    for (std::size_t q = at; q < end; ++q) {
      // Tests the tail from q to the word's end. In XABS, for letter X, the whole word is unknown
      // and X is marked; the tail ABS is then a name and ends the scan.
      if (WordCode(upper, q, end) != 0) break;  // the rest of the word is a built-in name
      if (upper[q] == letter) text[q] = kMarkByte;
    }
  }
}

void TInterpreter::ReplaceMarkedLetters(std::string& text, std::string_view replacement, std::size_t limit) {
  std::string out;
  for (char c : text) {
    if (c == kMarkByte)
      out.append(replacement);
    else
      out.push_back(c);
    if (out.size() >= limit) break;
  }
  // The last replacement may overshoot: 9 characters plus 4 with a limit of 10 make 13, cut back
  // to 10.
  if (out.size() > limit) out.resize(limit);
  text = std::move(out);
}

// Only commas directly inside the opening bracket count: (A,B) gives true, ((A,B)) false. An
// unclosed bracket without such a comma gives false.
bool TInterpreter::BracketHoldsComma(std::string_view text, std::size_t open) {
  if (open >= text.size() || text[open] != '(') return false;
  int depth = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '(')
      ++depth;
    else if (c == ')' && --depth == 0)
      return false;
    else if (c == ',' && depth == 1)
      return true;
  }
  return false;
}

std::uint16_t TInterpreter::WordCode(std::string_view text, std::size_t start, std::size_t end) const {
  const std::uint16_t code = LookupName(text.substr(start, end - start));
  // The bracket must follow the word immediately, since end is the position tested for it.
  const bool multi = BracketHoldsComma(text, end);
  switch (code) {
    case OpAbs: return multi ? OpNorm : OpAbs;
    case OpLog: return multi ? OpLogBase : OpLog;
    case OpArg: return multi ? OpArg2 : (complexMode ? OpArg : 0);
    default: return code;
  }
}

// ---- variables ----

ComplexLd& TInterpreter::VariableSlot(int slot) {
  if (slot >= 0 && slot < VarSlotCount) return vars[slot];
  // Slot 27 is overflow[0], slot 32 overflow[5].
  if (slot >= VarSlotCount && slot < AllSlotCount) return overflow[static_cast<std::size_t>(slot - VarSlotCount)];
  // Cleared on each use, so a value written to an invalid slot is not read back later.
  scratchSlot_ = ComplexLd{};
  return scratchSlot_;
}

const ComplexLd& TInterpreter::VariableSlot(int slot) const {
  return const_cast<TInterpreter*>(this)->VariableSlot(slot);
}

void TInterpreter::SetVariableSlot(int slot, const long double& x) {
  // Copied as bytes throughout (see SetReal).
  ComplexLd& v = VariableSlot(slot);
  SetReal(v, x);
  if (!complexMode) return;
  ComplexLd& z = vars[VarTable::SlotZ];
  if (slot == VarTable::SlotX) {
    // Z is replaced whole here and in the Y branch: X = 2 followed by Y = 3 leaves Z = (0, 3).
    z = v;
  } else if (slot == VarTable::SlotY) {
    std::memcpy(&z.im, &v.re, sizeof z.im);
    std::memset(&z.re, 0, sizeof z.re);
  }
}

// Unlike setting, adding moves one part of Z and keeps the other: with Z = (2, 3), adding 0.5 to X
// gives (2.5, 3).
void TInterpreter::AddToVariable(int slot, long double dx) {
  VariableSlot(slot).re += dx;
  if (!complexMode) return;
  if (slot == VarTable::SlotX)
    vars[VarTable::SlotZ].re += dx;
  else if (slot == VarTable::SlotY)
    vars[VarTable::SlotZ].im += dx;
}

long double TInterpreter::GetVariable(int slot) const {
  if (complexMode && slot == VarTable::SlotX) return vars[VarTable::SlotZ].re;
  if (complexMode && slot == VarTable::SlotY) return vars[VarTable::SlotZ].im;
  return VariableSlot(slot).re;
}

// The overflow slots are not part of the saved table.
void TInterpreter::SaveVariables() {
  savedVars_.push_back(vars);
  lastSaved_ = vars;
}

void TInterpreter::RestoreVariables() {
  if (!savedVars_.empty()) {
    vars = savedVars_.back();
    savedVars_.pop_back();
  } else if (lastSaved_) {
    vars = *lastSaved_;  // a restore without its own save: the last table saved
  }
}

void TInterpreter::ClearUserFunctions() { userFunctions.clear(); }
