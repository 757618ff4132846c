// The compiler's driver: runs every pass in order; the first error stops it.

#include "math/TInterpreter.h"

// Turns one formula string into the evaluation tree, first by rewriting an upper-case copy of the
// text without spaces, then as a token list, then on the tree itself. Later stages rely on the
// form that earlier ones leave, so the order matters. currentTree is cleared on entry and set only
// as the last step, so a formula that fails leaves it null.
std::uint16_t TInterpreter::Compile(std::string_view text) {
  currentTree.reset();
  if (text.empty()) return CompileNothingToDo;
  if (text.size() > MaxFormulaLength) return CompileOutOfRange;

  std::string work(text);
  std::erase(work, ' ');
  for (char& c : work)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');

  std::uint16_t error = CheckBrackets(work);
  if (error == CompileOk) error = ExpandUserFunctions(work, MaxFormulaLength);
  // Definitions are pasted in before this check, so their bytes are tested too. It must come
  // before RecogniseNames, whose op codes may be high bytes themselves.
  if (error == CompileOk) error = CheckTextBytes(work);
  if (error == CompileOk) error = ExpandSquareSign(work);
  if (error == CompileOk) error = RecogniseNames(work);
  if (error == CompileOk) error = ParseSumProduct(work, OpSum);
  if (error == CompileOk) error = ParseSumProduct(work, OpProd);
  if (error == CompileOk) error = ExpandChi(work);
  if (error != CompileOk) return error;
  MarkUnaryMinus(work);

  std::vector<TokenRec> tokens;
  error = Tokenise(work, tokens);
  if (error != CompileOk) return error;
  ResolveNamedConstants(tokens);
  error = ParseNumbers(tokens);
  if (error == CompileOk) error = PostfixToFunction(tokens, OpFactSign, OpFact);
  if (error == CompileOk) error = CheckArgumentCounts(tokens);
  if (error == CompileOk) error = InsertImplicitProducts(tokens);
  ExprPtr tree;
  if (error == CompileOk) error = BuildTree(tokens, tree);
  if (error != CompileOk) return error;

  FoldUnaryMinus(tree.get());
  error = CheckIterCounts(tree.get());
  if (error == CompileOk) error = FoldBarArgument(tree.get());
  if (error != CompileOk) return error;
  RewriteLogBase(tree.get());
  RewriteReciprocalFunctions(tree.get());
  if (simplifyFlag) {
    Simplify(tree.get());
    if (evalError == EvalStopped) return EvalStopped;
  }
  Prepare(tree.get());
  currentTree = std::move(tree);
  return CompileOk;
}
