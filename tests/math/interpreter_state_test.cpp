// Interpreter state: defaults, name lookup, X/Y/Z substitution, letter marking,
// variables with the complex-mode coupling, and save/restore.

#include <gtest/gtest.h>

#include <cmath>

#include "math/TInterpreter.h"
#include "math/TreePrinter.h"

namespace {

// Slots 1 to 26 live in vars and 27 to 32 in the overflow table; this one has no coupling to other
// slots, so it shows plain storage behaviour.
constexpr int kSlotA = 1;

TEST(InterpreterStateTest, FreshInterpreterDefaults) {
  TInterpreter in;
  EXPECT_FALSE(in.complexMode);
  EXPECT_TRUE(in.simplifyFlag);
  EXPECT_TRUE(in.jumpDetection);
  EXPECT_FALSE(in.jumpFlag);
  EXPECT_EQ(in.searchTolerance, 0.01L);
  EXPECT_TRUE(in.userFunctions.empty());
  EXPECT_EQ(in.currentTree, nullptr);
  for (int slot = 0; slot < VarSlotCount; ++slot) {
    // Slot E is the one variable that does not start at zero, so the loop must except it or the
    // comparison would fail there.
    const long double expected = slot == VarTable::SlotE ? std::exp(1.0L) : 0.0L;
    EXPECT_EQ(in.vars[slot], (ComplexLd{expected, 0.0L})) << slot;
    EXPECT_EQ(in.lowerBounds[static_cast<std::size_t>(slot)], (ComplexLd{-10.0L, 0.0L}));
    EXPECT_EQ(in.upperBounds[static_cast<std::size_t>(slot)], (ComplexLd{10.0L, 0.0L}));
  }
  EXPECT_NEAR(static_cast<double>(in.GetVariable(VarTable::SlotE)), 2.718281828459045, 1e-15);
  for (const ComplexLd& o : in.overflow) EXPECT_EQ(o, (ComplexLd{0.0L, 0.0L}));
  // Both fields are indices, not counts: with no user functions the last used entry is the last
  // built-in one, and the next registered name lands at index 6.
  EXPECT_EQ(in.xyzNames.lastUsed, 5);
  EXPECT_EQ(in.xyzNames.lastBuiltin, 5);
  // The last prototype shows how negation is held: as a two-operand node with a constant 0 on the
  // left, not as a node with a single child.
  const char* prototypes[] = {"X", "Y", "Z", "T", "U", "V27", "-(0,X)"};
  for (int i = 0; i < TInterpreter::PrototypeCount; ++i)
    EXPECT_EQ(TreeToText(in.prototypes[static_cast<std::size_t>(i)].get()), prototypes[i]);
}

TEST(InterpreterStateTest, ComplexModeSetsI) {
  TInterpreter in;
  in.complexMode = true;
  in.BuildNameTables();
  EXPECT_EQ(in.vars[VarTable::SlotI], (ComplexLd{0.0L, 1.0L}));
}

TEST(InterpreterStateTest, LookupNameIsExactAndModeDependent) {
  TInterpreter in;
  EXPECT_EQ(in.LookupName("SIN"), OpSin);
  EXPECT_EQ(in.LookupName("sin"), 0);
  EXPECT_EQ(in.LookupName("re"), 0);
  // RE is refused here but found further down once complexMode is set, without a call to
  // BuildNameTables, so the lookup reads the flag at the time of the call.
  EXPECT_EQ(in.LookupName("RE"), 0);
  EXPECT_EQ(in.LookupName("CONJ"), OpConj);
  EXPECT_EQ(in.LookupName("SQRT"), OpSqrt);
  EXPECT_EQ(in.LookupName("POWER"), OpPower);
  EXPECT_EQ(in.LookupName("JOINQ"), 1017);
  EXPECT_EQ(in.LookupName("SINH"), OpSinh);
  // SI begins both SIN and SINH, yet a mere prefix of a known name must not match.
  EXPECT_EQ(in.LookupName("SI"), 0);
  in.complexMode = true;
  EXPECT_EQ(in.LookupName("RE"), OpRe);
  EXPECT_EQ(in.LookupName("IM"), OpIm);
  EXPECT_EQ(in.LookupName("CIS"), OpCis);
  EXPECT_EQ(in.LookupName("CONJ"), OpConj);
}

TEST(InterpreterStateTest, TokenClassesOfKeyCodes) {
  TInterpreter in;
  const TokenClassTables& c = in.classes;
  EXPECT_TRUE(TokenClassTables::In(c.binary, OpMax));
  EXPECT_TRUE(TokenClassTables::In(c.binary, OpIter));
  EXPECT_TRUE(TokenClassTables::In(c.binary, OpSumBinder));
  EXPECT_FALSE(TokenClassTables::In(c.binary, OpSin));
  EXPECT_TRUE(TokenClassTables::In(c.unaryFunction, OpNeg));
  EXPECT_TRUE(TokenClassTables::In(c.unaryFunction, OpSquare));
  EXPECT_FALSE(TokenClassTables::In(c.unaryFunction, OpJoin));
  EXPECT_TRUE(TokenClassTables::In(c.operatorContext, OpMark));
  // The classes overlap: OpNeg is a unary function above and an operator context here, so a code
  // may not be assumed to belong to one class only.
  EXPECT_TRUE(TokenClassTables::In(c.operatorContext, OpNeg));
  EXPECT_TRUE(TokenClassTables::In(c.operandStart, OpConst));
  EXPECT_TRUE(TokenClassTables::In(c.derivativeLeaf, OpVarX));
  EXPECT_TRUE(TokenClassTables::In(c.derivativeLeaf, OpGcd));
  EXPECT_TRUE(TokenClassTables::In(c.chainProduct, OpSquare));
  EXPECT_FALSE(TokenClassTables::In(c.validCharacter, '='));
  EXPECT_TRUE(TokenClassTables::In(c.validCharacter, '.'));
}

TEST(InterpreterStateTest, WordsAndSplitting) {
  std::size_t length = 0;
  // The return value is the word's start and the length comes back through the last argument: in
  // "2+AB*C" the word AB starts at 2 and is 2 long.
  EXPECT_EQ(TInterpreter::NextWord("2+AB*C", 0, length), 2u);
  EXPECT_EQ(length, 2u);
  EXPECT_EQ(TInterpreter::NextWord("2+3", 0, length), std::string::npos);
  // Only whole words match, so the F inside XF at index 1 is passed over and the separate F at
  // index 3 is found.
  EXPECT_EQ(TInterpreter::FindWord("XF+F(2)", "F"), 3u);
  EXPECT_EQ(TInterpreter::FindWord("XF", "F"), std::string::npos);
  std::string s = "AB";
  TInterpreter::SplitFirstLetter(s, 1);
  EXPECT_EQ(s, "A*B");
}

TEST(InterpreterStateTest, SubstituteXYZLeavesListedNamesAlone) {
  TInterpreter in;
  in.userFunctions.push_back({"X", "FOX", 1});
  // F contains none of the letters X, Y and Z, so it needs no protection and takes no entry; that
  // is why lastUsed rises by one and not by two.
  in.userFunctions.push_back({"X", "F", 1});
  in.RegisterXYZNames();
  EXPECT_EQ(in.xyzNames.lastUsed, 6);
  EXPECT_EQ(in.xyzNames.names[6], "FOX");

  // Letters inside EXP, MAX, ZETA, FOX and JOINX stay, while the free X and Y are replaced. The Z
  // in MAX(Y,Z) stays because its replacement is empty, which means "leave this letter alone", not
  // "delete it".
  std::string text = "EXP(X)+MAX(Y,Z)+ZETA(X)+FOX(X)+JOINX(X|1,Y)";
  ASSERT_TRUE(in.SubstituteXYZ(text, 4999, "(1)", "(2)", ""));
  EXPECT_EQ(text, "EXP((1))+MAX((2),Z)+ZETA((1))+FOX((1))+JOINX((1)|1,(2))");

  // Four letters of one character would become four texts of five, 20 in all against a limit of
  // 10. The call then fails as a whole and leaves the text unchanged, not half replaced.
  std::string tooLong = "XXXX";
  EXPECT_FALSE(in.SubstituteXYZ(tooLong, 10, "(123)", "", ""));
  EXPECT_EQ(tooLong, "XXXX");
}

TEST(InterpreterStateTest, XyzListOverwritesItsLastSlotWhenFull) {
  TInterpreter in;
  // The running number keeps all 40 names distinct, so none is dropped as a repeat. The last one
  // has i = 39, and 39 % 26 = 13 gives the letter N, hence XN39.
  for (int i = 0; i < 40; ++i)
    in.userFunctions.push_back({"X", "X" + std::string(1, static_cast<char>('A' + i % 26)) + std::to_string(i), 1});
  in.RegisterXYZNames();
  EXPECT_EQ(in.xyzNames.lastUsed, XyzNameSlots - 1);
  EXPECT_EQ(in.xyzNames.names[XyzNameSlots - 1], "XN39");
}

TEST(InterpreterStateTest, MarkVariableLetterReadsWordsLikeTheCompiler) {
  TInterpreter in;
  // Known names such as exp and sin are kept whole, so the x of exp is not marked. The x before
  // sin and the one after a are separate factors and become the marker byte 1.
  std::string text = "exp(x)+xsin(x)+ax";
  in.MarkVariableLetter(text, VarTable::SlotX);
  EXPECT_EQ(text, std::string("exp(\x01)+\x01sin(\x01)+a\x01"));
  TInterpreter::ReplaceMarkedLetters(text, "(T-1)", 4999);
  EXPECT_EQ(text, "exp((T-1))+(T-1)sin((T-1))+a(T-1)");

  std::string cut = "XXX";
  in.MarkVariableLetter(cut, VarTable::SlotX);
  // Three marks replaced by two characters each would give ABABAB, 6 characters. With a limit of 5
  // the result is cut to ABABA, unlike SubstituteXYZ, which refuses and changes nothing.
  TInterpreter::ReplaceMarkedLetters(cut, "AB", 5);
  EXPECT_EQ(cut, "ABABA");
}

TEST(InterpreterStateTest, VariablesRealMode) {
  TInterpreter in;
  in.SetVariable(kSlotA, 5.0L);
  EXPECT_EQ(in.GetVariable(kSlotA), 5.0L);
  in.AddToVariable(kSlotA, 0.5L);
  EXPECT_EQ(in.GetVariable(kSlotA), 5.5L);
  in.SetVariable(VarTable::SlotX, 2.0L);
  EXPECT_EQ(in.vars[VarTable::SlotZ], (ComplexLd{0.0L, 0.0L}));  // no coupling in real mode
  // Slots from 27 on map to overflow[slot - 27], so 27 is entry 0 and 32 is the highest slot
  // accepted.
  in.SetVariable(27, 7.0L);
  in.SetVariable(32, 8.0L);
  EXPECT_EQ(in.overflow[0].re, 7.0L);
  EXPECT_EQ(in.GetVariable(32), 8.0L);
  in.SetVariable(33, 1.0L);  // out of range: ignored
  in.SetVariable(-1, 1.0L);
  EXPECT_EQ(in.GetVariable(33), 0.0L);
}

TEST(InterpreterStateTest, ComplexModeCouplesXAndYToZ) {
  TInterpreter in;
  in.complexMode = true;
  in.BuildNameTables();
  in.SetVariable(VarTable::SlotX, 2.0L);
  EXPECT_EQ(in.GetVariable(VarTable::SlotX), 2.0L);
  EXPECT_EQ(in.vars[VarTable::SlotZ], (ComplexLd{2.0L, 0.0L}));
  // Setting Y replaces Z by a purely imaginary value: (2, 0) becomes (0, 3), not (2, 3). X reads
  // back as 0 because it is the real part of Z.
  in.SetVariable(VarTable::SlotY, 3.0L);
  EXPECT_EQ(in.vars[VarTable::SlotZ], (ComplexLd{0.0L, 3.0L}));
  EXPECT_EQ(in.GetVariable(VarTable::SlotX), 0.0L);
  // Adding, unlike setting, keeps the other part: (0, 3) becomes (1.5, 3) and then (1.5, 4).
  in.AddToVariable(VarTable::SlotX, 1.5L);
  in.AddToVariable(VarTable::SlotY, 1.0L);
  EXPECT_EQ(in.vars[VarTable::SlotZ], (ComplexLd{1.5L, 4.0L}));
}

TEST(InterpreterStateTest, SaveAndRestoreVariables) {
  TInterpreter in;
  in.SetVariable(kSlotA, 1.0L);
  in.SaveVariables();
  in.SetVariable(kSlotA, 5.0L);
  in.SetVariable(28, 9.0L);
  in.RestoreVariables();
  EXPECT_EQ(in.GetVariable(kSlotA), 1.0L);
  EXPECT_EQ(in.GetVariable(28), 9.0L);  // the overflow table is not saved
}

TEST(InterpreterStateTest, NestedSaveRestoreGivesBackTheUsersValues) {
  TInterpreter in;
  in.SetVariable(VarTable::SlotX, 1.0L);
  in.SaveVariables();  // a tool sweeps X ...
  in.SetVariable(VarTable::SlotX, 50.0L);
  in.SaveVariables();  // ... and calls something that saves too
  in.SetVariable(VarTable::SlotX, 99.0L);
  // Saves nest like a stack, so the first restore undoes only the inner save and gives 50; the
  // outer table with the user's 1 must still be there for the second.
  in.RestoreVariables();
  EXPECT_EQ(in.GetVariable(VarTable::SlotX), 50.0L);
  in.RestoreVariables();
  EXPECT_EQ(in.GetVariable(VarTable::SlotX), 1.0L);
  // A restore without an open save brings back the last saved table.
  in.SetVariable(VarTable::SlotX, 7.0L);
  // The inner save, made while X was 50, was the latest one, so its table comes back and not the
  // user's 1.
  in.RestoreVariables();
  EXPECT_EQ(in.GetVariable(VarTable::SlotX), 50.0L);

  TInterpreter fresh;
  fresh.SetVariable(VarTable::SlotX, 3.0L);
  fresh.RestoreVariables();  // nothing saved yet
  EXPECT_EQ(fresh.GetVariable(VarTable::SlotX), 3.0L);
}

TEST(InterpreterStateTest, ClearUserFunctions) {
  TInterpreter in;
  in.userFunctions.push_back({"X", "F", 1});
  in.ClearUserFunctions();
  EXPECT_TRUE(in.userFunctions.empty());
}

}  // namespace
