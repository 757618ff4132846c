// Token passes of the compiler: tokens, constants, numbers, the factorial,
// argument counts and the adjacency rules with implicit products.

#include <charconv>

#include "math/Constants.h"
#include "math/TInterpreter.h"

namespace {

// Turns the working text into a token list and reshapes it until BuildTree can reduce it as plain
// infix. Bytes become tokens first, and named constants and digit runs then collapse into OpConst
// tokens. Numbers must be whole before the factorial is moved to the front, or 12! would wrap only
// the 2. Commas next become infix operators that carry the code of their function, and the last
// pass checks each token against its neighbours while adding the products the user left out.
constexpr int kLetterIndexMin = 1;
constexpr int kLetterIndexMax = 26;
// pi and pi/180 as the double values widened to 80 bits.
constexpr long double kNamedPi = 3.141592653589793;
constexpr long double kNamedDeg = 0.017453292519943295;

TokenRec MakeToken(std::uint16_t code, ComplexLd value = {}) {
  TokenRec t;
  t.code = code;
  t.value = value;
  return t;
}

bool IsNumberChar(std::uint16_t code) { return (code >= '0' && code <= '9') || code == OpPoint; }

// The longest prefix of digits with at most one point, converted at full
// precision; no digits at all gives 0.
long double NumberValue(const std::string& text) {
  // Only digits and points arrive here, so anything but '.' counts as a digit. The scan stops at a
  // second point: "1.2.3" gives the prefix "1.2".
  std::size_t end = 0;
  bool point = false;
  bool digit = false;
  while (end < text.size()) {
    if (text[end] == '.') {
      if (point) break;
      point = true;
    } else {
      digit = true;
    }
    ++end;
  }
  if (!digit) return 0.0L;
  std::string prefix = text.substr(0, end);
  // "5." is converted as "5" and ".5" as "0.5". The digit test above guarantees that something is
  // left once the point is dropped.
  if (prefix.back() == '.') prefix.pop_back();
  if (prefix.front() == '.') prefix.insert(0, 1, '0');
  long double value = 0.0L;
  // from_chars ignores the locale, so '.' stays the decimal point, and value keeps its 0 if the
  // conversion fails.
  std::from_chars(prefix.data(), prefix.data() + prefix.size(), value, std::chars_format::fixed);
  return value;
}

}  // namespace

std::uint16_t TInterpreter::Tokenise(const std::string& work, std::vector<TokenRec>& tokens) const {
  tokens.clear();
  tokens.reserve(work.size() * 2);
  for (std::size_t i = 0; i < work.size(); ++i) {
    const auto c = static_cast<unsigned char>(work[i]);
    if (c == OpJoin) {
      // The byte after a JOIN code is its letter index and is consumed with it, so it is never
      // read as a character of its own. A JOIN code at the end of the text gives index 0, which
      // the range test refuses.
      const int index = i + 1 < work.size() ? static_cast<unsigned char>(work[i + 1]) : 0;
      if (index < kLetterIndexMin || index > kLetterIndexMax) return CompileNotUnderstood;
      tokens.push_back(MakeToken(OpJoin, ComplexLd{static_cast<long double>(index), 0.0L}));
      ++i;
      continue;
    }
    if (!TokenClassTables::In(classes.validCharacter, c)) return CompileNotUnderstood;
    tokens.push_back(MakeToken(c));
  }
  return tokens.empty() ? CompileNothingToDo : CompileOk;
}

void TInterpreter::ResolveNamedConstants(std::vector<TokenRec>& tokens) const {
  for (TokenRec& t : tokens) {
    long double value = 0.0L;
    switch (t.code) {
      case OpPi: value = kNamedPi; break;
      case OpDeg: value = kNamedDeg; break;
      case OpPhi: value = GoldenRatio; break;
      case OpPinf: value = BigValue; break;
      case OpNinf: value = -BigValue; break;
      // This continues the for loop, so a token that is not a named constant skips the assignment
      // below.
      default: continue;
    }
    t = MakeToken(OpConst, ComplexLd{value, 0.0L});
  }
}

std::uint16_t TInterpreter::ParseNumbers(std::vector<TokenRec>& tokens) const {
  std::vector<TokenRec> out;
  out.reserve(tokens.size());
  for (std::size_t i = 0; i < tokens.size();) {
    if (!IsNumberChar(tokens[i].code)) {
      out.push_back(std::move(tokens[i++]));
      continue;
    }
    std::string text;
    while (i < tokens.size() && IsNumberChar(tokens[i].code)) text.push_back(static_cast<char>(tokens[i++].code));
    // The limit counts the entire run, points included, and applies before any conversion.
    if (text.size() > MaxNumberLength) return CompileOutOfRange;
    out.push_back(MakeToken(OpConst, ComplexLd{NumberValue(text), 0.0L}));
  }
  tokens = std::move(out);
  return CompileOk;
}

// t! -> FUNCTION(t); (..)! -> FUNCTION(..). When the bracket belongs to a
// one-argument function, the whole call is wrapped: SIN(X)! is FACT(SIN(X))
// and X!! is FACT(FACT(X)).
std::uint16_t TInterpreter::PostfixToFunction(std::vector<TokenRec>& tokens, std::uint16_t sign,
                                              std::uint16_t function) const {
  for (std::size_t i = 0; i < tokens.size();) {
    if (tokens[i].code != sign) {
      ++i;
      continue;
    }
    if (i == 0) return CompileNotUnderstood;
    // A single operand gets its own brackets. X! with the sign at i = 1 becomes FACT ( X ): the
    // sign turns into ')' and two tokens go in before X, so the next unread token is at i + 3 = 4.
    if (tokens[i - 1].code != OpRParen) {
      tokens[i] = MakeToken(OpRParen);
      std::array<TokenRec, 2> head{MakeToken(function), MakeToken(OpLParen)};
      tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(i - 1), std::make_move_iterator(head.begin()),
                    std::make_move_iterator(head.end()));
      i += 3;
      continue;
    }
    int depth = 0;
    // Walks back by depth from the ')' to its own '('. The test for 0 keeps the unsigned index
    // from wrapping.
    std::size_t open = i - 1;
    for (;;) {
      if (tokens[open].code == OpRParen)
        ++depth;
      else if (tokens[open].code == OpLParen && --depth == 0)
        break;
      if (open == 0) return CompileNotUnderstood;
      --open;
    }
    // OpNeg is excluded so that -(X)! negates the factorial instead of taking the factorial of
    // -(X).
    const bool wrapCall = open > 0 && tokens[open - 1].code != OpNeg &&
                          TokenClassTables::In(classes.unaryFunction, tokens[open - 1].code);
    if (wrapCall) {
      tokens[i] = MakeToken(OpRParen);
      std::array<TokenRec, 2> head{MakeToken(function), MakeToken(OpLParen)};
      tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(open - 1), std::make_move_iterator(head.begin()),
                    std::make_move_iterator(head.end()));
      i += 3;
    } else {
      // The sign is erased first, while i still points at it. One token out and one in keep the
      // length: (X)! with the sign at 3 becomes FACT ( X ), and reading resumes at 4.
      tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i));
      tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(open), MakeToken(function));
      i += 1;
    }
  }
  return CompileOk;
}

// Gives a comma the code of the function whose bracket holds it, then removes that function:
// F(A,B) becomes (A F B), and F(A,B,C) becomes (A F B F C) if F may take more than two arguments.
// The first loop neither inserts nor erases, so fromComma matches the token positions in both
// loops.
std::uint16_t TInterpreter::CheckArgumentCounts(std::vector<TokenRec>& tokens) const {
  if (tokens.empty()) return CompileNothingToDo;
  std::vector<std::size_t> openBrackets;
  std::vector<bool> fromComma(tokens.size(), false);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const std::uint16_t code = tokens[i].code;
    if (code == OpLParen) {
      openBrackets.push_back(i);
    } else if (code == OpRParen) {
      if (!openBrackets.empty()) openBrackets.pop_back();
    } else if (code == OpComma) {
      // A bracket at position 0 has no token before it, so a comma inside it belongs to no
      // function.
      if (openBrackets.empty() || openBrackets.back() == 0) return CompileNotUnderstood;
      TokenRec& f = tokens[openBrackets.back() - 1];
      // In F(A,(B,C)) the token before the inner bracket is a comma that already carries F.
      // Without fromComma it would pass for a function.
      const bool isFunction =
          !fromComma[openBrackets.back() - 1] &&
          (TokenClassTables::In(classes.twoArgument, f.code) || TokenClassTables::In(classes.nArgument, f.code));
      if (!isFunction) return CompileNotUnderstood;
      tokens[i].code = f.code;
      // JOIN keeps its letter index in value and the function token is dropped below, so the comma
      // has to take the index along.
      tokens[i].value = f.value;
      fromComma[i] = true;
      ++f.commaCount;
    }
  }
  std::vector<TokenRec> out;
  out.reserve(tokens.size());
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    TokenRec& t = tokens[i];
    if (fromComma[i] || t.commaCount == 0) {
      out.push_back(std::move(t));
      continue;
    }
    if (TokenClassTables::In(classes.twoArgument, t.code) && t.commaCount > 1) return CompileTooManyArgs;
    // A function with commas is dropped: its commas now stand as infix operators.
  }
  tokens = std::move(out);
  return CompileOk;
}

// Judges each token t between p, the last token written, and s, the next one to be read, with
// OpMark standing in at both ends of the list. Reading p from out means that an inserted product
// counts as a neighbour.
std::uint16_t TInterpreter::InsertImplicitProducts(std::vector<TokenRec>& tokens) const {
  if (tokens.empty()) return CompileNothingToDo;
  const auto& c = classes;
  auto in = [](const TokenClassTables::Table& table, std::uint16_t code) { return TokenClassTables::In(table, code); };
  auto operandEnd = [&](std::uint16_t code) { return code == OpConst || code == OpRParen || in(c.letter, code); };
  auto closesOperand = [&](std::uint16_t s) { return s == OpMark || s == OpRParen || in(c.binary, s); };
  auto accepted = [&](std::uint16_t p, std::uint16_t t, std::uint16_t s) {
    if (t == OpLParen) return (in(c.unaryFunction, p) || in(c.operatorContext, p)) && in(c.operandStart, s);
    if (t == OpRParen) return operandEnd(p) && closesOperand(s);
    if (t == OpConst || in(c.letter, t)) return in(c.operatorContext, p) && closesOperand(s);
    if (in(c.binary, t)) return operandEnd(p) && in(c.operandStart, s);
    if (t == OpNeg) return (p == OpConst || in(c.letter, p) || in(c.operatorContext, p)) && in(c.operandStart, s);
    // A function needs its bracket, so SIN X without one is refused.
    if (in(c.unaryFunction, t)) return in(c.operatorContext, p) && s == OpLParen;
    return false;
  };

  std::vector<TokenRec> out;
  out.reserve(tokens.size() * 2);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const std::uint16_t p = out.empty() ? std::uint16_t{OpMark} : out.back().code;
    const std::uint16_t t = tokens[i].code;
    std::uint16_t s = i + 1 < tokens.size() ? tokens[i + 1].code : std::uint16_t{OpMark};
    const bool product = operandEnd(t) && s != OpMark && in(c.operandStart, s);
    // For 2X, s becomes OpMul before the check, so 2 is judged as a left factor. X then finds the
    // inserted OpMul as its p.
    if (product) s = OpMul;
    if (!accepted(p, t, s)) return CompileInconsistent;
    out.push_back(std::move(tokens[i]));
    if (product) out.push_back(MakeToken(OpMul));
  }
  tokens = std::move(out);
  return CompileOk;
}
