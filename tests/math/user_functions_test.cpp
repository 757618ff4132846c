// User-defined functions: entry checks, expansion in formulas, recursion, and
// the document piece that stores them.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "math/TInterpreter.h"

namespace {

class UserFunctionsTest : public ::testing::Test {
 protected:
  long double Eval(const char* formula, std::uint16_t expectedCode = 0) {
    EXPECT_EQ(interp.Compile(formula), expectedCode) << formula;
    if (expectedCode != 0 || !interp.currentTree) return 0;
    EXPECT_TRUE(interp.Evaluate(interp.currentTree.get())) << formula;
    return interp.currentTree->value.re;
  }

  TInterpreter interp;
};

TEST_F(UserFunctionsTest, EntryChecksInOrder) {
  ASSERT_EQ(interp.AddUserFunction("F", "X^2", 1), 0);
  struct Case {
    const char* name;
    std::string definition;
    std::uint16_t code;
  };
  const Case cases[] = {
      {"", "X", 1024},           {"", "", 1024},
      {"ABCDEFGHIJ", "X", 1116}, {"F1", "X", 1144},
      {"f", "X", 1144},  // the dialog turns names to capitals before this
      {"G", "", 2024},           {"G", std::string(61, 'X'), 2116},
      {"G", "X+", 2006},         {"G", "(X", 2108},
      {"F", "X^3", 1122},        {"F", "", 2024},  // the definition is checked before the duplicate
  };
  for (const Case& c : cases) {
    EXPECT_EQ(interp.AddUserFunction(c.name, c.definition, 1), c.code) << c.name << " " << c.definition;
    ASSERT_EQ(interp.userFunctions.size(), 1u);
  }
  EXPECT_EQ(interp.currentTree, nullptr);  // a checked definition leaves no tree
  std::string sixty = "XX";
  while (sixty.size() < 60) sixty += "+1";
  EXPECT_EQ(interp.AddUserFunction("ABCDEFGHI", sixty, 1), 0);  // nine letters, although the label says 8
  EXPECT_TRUE(interp.HasUserFunction("ABCDEFGHI"));
  EXPECT_FALSE(interp.HasUserFunction("ABCDEFGH"));
}

TEST_F(UserFunctionsTest, EditingOverwritesInPlace) {
  ASSERT_EQ(interp.AddUserFunction("F", "X^2", 1), 0);
  ASSERT_EQ(interp.AddUserFunction("H", "X*Y", 2), 0);
  ASSERT_EQ(interp.AddUserFunction("F", "X^3", 1, 0), 0);
  ASSERT_EQ(interp.userFunctions.size(), 2u);
  EXPECT_EQ(interp.userFunctions[0].definition, "X^3");
  EXPECT_EQ(Eval("F(2)"), 8.0L);
  // A target out of range is no target: the name is a duplicate.
  EXPECT_EQ(interp.AddUserFunction("F", "X", 1, 5), 1122);
}

TEST_F(UserFunctionsTest, ExpansionFollowsEntryOrder) {
  ASSERT_EQ(interp.AddUserFunction("F", "X^2", 1), 0);
  ASSERT_EQ(interp.AddUserFunction("G", "F(X)+1", 1), 0);
  EXPECT_EQ(Eval("G(2)"), 5.0L);
  ASSERT_EQ(interp.AddUserFunction("H", "X*Y+Z", 3), 0);
  ASSERT_EQ(interp.AddUserFunction("K", "H(X,G(X),2)", 1), 0);
  EXPECT_EQ(Eval("K(3)"), 3.0L * 10.0L + 2.0L);

  // Entered the other way round, G's call of F stays a product with the variable F.
  TInterpreter other;
  ASSERT_EQ(other.AddUserFunction("G", "F(X)+1", 1), 0);
  ASSERT_EQ(other.AddUserFunction("F", "X^2", 1), 0);
  ASSERT_EQ(other.Compile("G(2)"), 0);
  other.vars['F' - OpVarAt] = {0.0L, 0.0L};
  ASSERT_TRUE(other.Evaluate(other.currentTree.get()));
  EXPECT_EQ(other.currentTree->value.re, 1.0L);
}

TEST_F(UserFunctionsTest, RecursiveFunctionsAreRefusedWhenUsed) {
  ASSERT_EQ(interp.AddUserFunction("F", "X^2", 1), 0);
  // Edited to call itself: it is stored (its old self expanded fine) ...
  ASSERT_EQ(interp.AddUserFunction("F", "F(X)+1", 1, 0), 0);
  // ... but any use expands without end and is refused.
  Eval("F(2)", 17);
  Eval("1+F(F(X))", 17);

  ASSERT_EQ(interp.AddUserFunction("P", "X+1", 1), 0);
  ASSERT_EQ(interp.AddUserFunction("Q", "P(X)*2", 1), 0);
  ASSERT_EQ(interp.AddUserFunction("P", "Q(X)", 1, 2), 0);  // P and Q now call each other
  const std::uint16_t code = interp.Compile("Q(1)+P(1)");
  EXPECT_TRUE(code == 0 || code == 17) << code;
}

// The stored piece laid out by hand: u16 count, then per function
// 61 bytes definition, 10 bytes name, i16 count, u32 zero link.
std::vector<std::uint8_t> Piece(const std::vector<std::tuple<const char*, const char*, std::int16_t>>& fns,
                                std::int16_t count) {
  std::vector<std::uint8_t> b{static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(count >> 8)};
  for (const auto& [def, name, args] : fns) {
    std::vector<std::uint8_t> rec(77, 0);
    std::memcpy(rec.data(), def, std::strlen(def));
    std::memcpy(rec.data() + 61, name, std::strlen(name));
    rec[71] = static_cast<std::uint8_t>(args);
    rec[72] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(args) >> 8);
    b.insert(b.end(), rec.begin(), rec.end());
  }
  return b;
}

TEST_F(UserFunctionsTest, PieceIsWrittenByteForByteAndReadBack) {
  ASSERT_EQ(interp.AddUserFunction("F", "X^2", 1), 0);
  ASSERT_EQ(interp.AddUserFunction("NORMA", "SQRT(X*X+Y*Y)", 2), 0);
  std::vector<std::uint8_t> bytes;
  ByteWriter w(bytes);
  interp.WriteUserFunctions(w);
  const auto expected = Piece({{"X^2", "F", 1}, {"SQRT(X*X+Y*Y)", "NORMA", 2}}, 2);
  ASSERT_EQ(bytes, expected);

  TInterpreter other;
  ByteReader r(bytes);
  ASSERT_EQ(other.ReadUserFunctions(r), 0);
  EXPECT_EQ(r.Remaining(), 0u);
  ASSERT_EQ(other.userFunctions.size(), 2u);
  EXPECT_EQ(other.userFunctions[1].name, "NORMA");
  EXPECT_EQ(other.userFunctions[1].argCount, 2);
  ASSERT_EQ(other.Compile("NORMA(3,4)"), 0);
  ASSERT_TRUE(other.Evaluate(other.currentTree.get()));
  EXPECT_EQ(other.currentTree->value.re, 5.0L);
}

TEST_F(UserFunctionsTest, ReadingCountsAndArgumentCounts) {
  ASSERT_EQ(interp.AddUserFunction("F", "X^2", 1), 0);
  for (std::int16_t count : {0, -1, -32768}) {
    auto bytes = Piece({}, count);
    ByteReader r(bytes);
    EXPECT_EQ(interp.ReadUserFunctions(r), 0) << count;
    EXPECT_TRUE(interp.userFunctions.empty()) << count;
  }
  auto bytes = Piece({{"X+Y", "G", 7}, {"X", "H", -2}, {"X*Y*Z", "K", 3}}, 3);
  // The old layout's link bytes may hold anything.
  bytes[2 + 73] = 0x12;
  bytes[2 + 76] = 0xFE;
  ByteReader r(bytes);
  ASSERT_EQ(interp.ReadUserFunctions(r), 0);
  ASSERT_EQ(interp.userFunctions.size(), 3u);
  EXPECT_EQ(interp.userFunctions[0].argCount, 1);
  EXPECT_EQ(interp.userFunctions[1].argCount, 1);
  EXPECT_EQ(interp.userFunctions[2].argCount, 3);
}

TEST_F(UserFunctionsTest, ImpossiblePiecesAreRefusedAndChangeNothing) {
  ASSERT_EQ(interp.AddUserFunction("F", "X^2", 1), 0);
  auto twoOfThree = Piece({{"X", "G", 1}, {"X", "H", 1}}, 3);
  auto unterminatedName = Piece({{"X", "ABCDEFGHIJ", 1}}, 1);
  auto unterminatedDefinition = Piece({{"X", "G", 1}}, 1);
  std::memset(unterminatedDefinition.data() + 2, 'X', 61);
  auto truncated = Piece({{"X", "G", 1}}, 1);
  truncated.pop_back();
  std::vector<std::uint8_t> noCount{0x01};
  auto markInDefinition = Piece({{"X\x01", "G", 1}}, 1);
  auto markInName = Piece({{"X", "G\x02", 1}}, 1);
  for (const auto* bytes : {&twoOfThree, &unterminatedName, &unterminatedDefinition, &truncated, &noCount,
                            &markInDefinition, &markInName}) {
    ByteReader r(*bytes);
    EXPECT_EQ(interp.ReadUserFunctions(r), 11);
    ASSERT_EQ(interp.userFunctions.size(), 1u);
    EXPECT_EQ(interp.userFunctions[0].name, "F");
  }
  // Hostile counts are checked against the bytes before anything is allocated.
  auto huge = Piece({}, 32767);
  ByteReader r(huge);
  EXPECT_EQ(interp.ReadUserFunctions(r), 11);
}

}  // namespace
