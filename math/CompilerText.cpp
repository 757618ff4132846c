// Text passes of the compiler: the working text is the formula with every
// recognised name replaced by its one-byte op code.

#include <algorithm>

#include "math/TInterpreter.h"

namespace {

constexpr unsigned char kSquareSign = 0xB2;  // '²' in the program's code page
constexpr std::size_t kNoPos = std::string::npos;
constexpr int kMaxExpansions = 10000;  // far above what the length limit allows
constexpr int kMaxUserArgs = 3;
constexpr unsigned char kFirstPrintable = 32;
constexpr unsigned char kDelete = 127;
constexpr unsigned char kFirstHighByte = 128;

// The ')' that closes the '(' at open, npos when none.
std::size_t FindClosing(const std::string& text, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    if (text[i] == '(')
      ++depth;
    else if (text[i] == ')' && --depth == 0)
      return i;
  }
  return kNoPos;
}

// The brackets of the call whose name code stands at `at`: the '(' right
// after it and its ')'. False when the call has no complete bracket.
bool CallBrackets(const std::string& text, std::size_t at, std::size_t& open, std::size_t& close) {
  open = at + 1;
  if (open >= text.size() || text[open] != '(') return false;
  close = FindClosing(text, open);
  return close != kNoPos;
}

// First ',' in [from, end) at the bracket level of from, npos when none.
std::size_t FindCommaAtLevel(const std::string& text, std::size_t from, std::size_t end) {
  int depth = 0;
  for (std::size_t i = from; i < end && i < text.size(); ++i) {
    const char c = text[i];
    if (c == '(')
      ++depth;
    else if (c == ')')
      --depth;
    else if (c == ',' && depth == 0)
      return i;
  }
  return kNoPos;
}

bool OnlyOf(std::string_view text, std::string_view allowed) {
  return text.find_first_not_of(allowed) == std::string_view::npos;
}

std::string Parenthesised(std::string_view text) {
  std::string out = "(";
  out.append(text);
  out.push_back(')');
  return out;
}

}  // namespace

std::uint16_t TInterpreter::CheckBrackets(std::string& work) const {
  int depth = 0;
  for (char& c : work) {
    if (c == '[' || c == '{')
      c = '(';
    else if (c == ']' || c == '}')
      c = ')';
    if (c == '(')
      ++depth;
    else if (c == ')' && --depth < 0)
      return CompileMissingBracket;
  }
  return depth == 0 ? CompileOk : CompileMissingBracket;
}

std::uint16_t TInterpreter::ExpandUserFunctions(std::string& work, std::size_t limit) const {
  int expansions = 0;
  for (std::size_t r = userFunctions.size(); r-- > 0;) {
    const UserFnRec& f = userFunctions[r];
    if (f.name.empty()) continue;
    std::string definition = f.definition;
    definition.erase(std::remove(definition.begin(), definition.end(), ' '), definition.end());
    for (char& c : definition)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const int argCount = std::clamp<int>(f.argCount, 1, kMaxUserArgs);

    for (;;) {
      const std::size_t at = FindWord(work, f.name);
      const std::size_t open = at == kNoPos ? kNoPos : at + f.name.size();
      if (open == kNoPos || open >= work.size() || work[open] != '(') break;
      if (++expansions > kMaxExpansions) return CompileOutOfRange;
      const std::size_t close = FindClosing(work, open);
      if (close == kNoPos || OnlyOf(std::string_view(work).substr(open + 1, close - open - 1), "()"))
        return CompileMissingBracket;

      std::array<std::string, kMaxUserArgs> args;
      std::size_t argStart = open + 1;
      for (int k = 0; k + 1 < argCount; ++k) {
        const std::size_t comma = FindCommaAtLevel(work, argStart, close);
        if (comma == kNoPos || OnlyOf(std::string_view(work).substr(open + 1, comma - open - 1), "(),"))
          return CompileMissingData;
        args[static_cast<std::size_t>(k)] = Parenthesised(std::string_view(work).substr(argStart, comma - argStart));
        argStart = comma + 1;
      }
      args[static_cast<std::size_t>(argCount - 1)] =
          Parenthesised(std::string_view(work).substr(argStart, close - argStart));

      std::string expansion = Parenthesised(definition);
      if (!SubstituteXYZ(expansion, limit, args[0], args[1], args[2])) return CompileOutOfRange;
      if (work.size() + expansion.size() > limit) return CompileOutOfRange;
      work.replace(at, close - at + 1, expansion);
    }
  }
  return CompileOk;
}

// Bytes the user cannot mean: control bytes and high bytes other than '²'.
// High bytes are op codes inside the working text, so they must not come in.
std::uint16_t TInterpreter::CheckTextBytes(const std::string& work) const {
  for (char ch : work) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == kSquareSign) continue;
    if (c < kFirstPrintable || c == kDelete || c >= kFirstHighByte) return CompileNotUnderstood;
  }
  return CompileOk;
}

std::uint16_t TInterpreter::ExpandSquareSign(std::string& work) const {
  std::string out;
  out.reserve(work.size());
  for (char c : work) {
    if (static_cast<unsigned char>(c) == kSquareSign)
      out.append("^2");
    else
      out.push_back(c);
  }
  if (out.size() > MaxFormulaLength) return CompileOutOfRange;
  work = std::move(out);
  return CompileOk;
}

std::uint16_t TInterpreter::RecogniseNames(std::string& work) const {
  std::string out;
  out.reserve(work.size());
  std::size_t i = 0;
  while (i < work.size()) {
    std::size_t length = 0;
    const std::size_t start = NextWord(work, i, length);
    if (start == kNoPos) {
      out.append(work, i, kNoPos);
      break;
    }
    out.append(work, i, start - i);
    const std::size_t end = start + length;
    for (std::size_t q = start; q < end; ++q) {
      const std::uint16_t code = WordCode(work, q, end);
      if (code > OpJoinNameBase) {
        out.push_back(static_cast<char>(OpJoin));
        out.push_back(static_cast<char>(code - OpJoinNameBase));
        break;
      }
      if (code != 0) {
        out.push_back(static_cast<char>(code));
        break;
      }
      out.push_back(work[q]);
      if (end - q >= 2) out.push_back('*');
    }
    i = end;
  }
  if (out.size() > MaxFormulaLength) return CompileOutOfRange;
  work = std::move(out);
  return CompileOk;
}

// SUM(f, n, a, b) -> ((f 220 n) code (a 221 b)). Calls are taken from the
// right, so a call nested in another one's arguments is rewritten first and
// no rewritten call is seen twice. Bounds end at commas of the call's own
// level, so a bound may itself hold a call with commas.
std::uint16_t TInterpreter::ParseSumProduct(std::string& work, std::uint8_t code) const {
  for (std::size_t i = work.size(); i-- > 0;) {
    if (static_cast<std::uint8_t>(work[i]) != code) continue;
    std::size_t open = 0;
    std::size_t close = 0;
    if (!CallBrackets(work, i, open, close)) return CompileNotUnderstood;
    const std::size_t bodyEnd = FindCommaAtLevel(work, open + 1, close);
    if (bodyEnd == kNoPos) return CompileNotUnderstood;
    const std::size_t index = bodyEnd + 1;
    if (index + 1 >= close || work[index + 1] != ',' || std::string_view("(),").find(work[index]) != kNoPos)
      return CompileNotUnderstood;
    const std::size_t lowStart = index + 2;
    const std::size_t lowEnd = FindCommaAtLevel(work, lowStart, close);
    if (lowEnd == kNoPos) return CompileNotUnderstood;

    std::string rewritten = "((";
    rewritten.append(work, open + 1, bodyEnd - open - 1);
    rewritten.push_back(static_cast<char>(OpSumBinder));
    rewritten.push_back(work[index]);
    rewritten.append(")");
    rewritten.push_back(static_cast<char>(code));
    rewritten.append("(");
    rewritten.append(work, lowStart, lowEnd - lowStart);
    rewritten.push_back(static_cast<char>(OpSumBounds));
    rewritten.append(work, lowEnd + 1, close - lowEnd - 1);
    rewritten.append("))");
    work.replace(i, close - i + 1, rewritten);
    if (work.size() > MaxFormulaLength) return CompileOutOfRange;
  }
  return CompileOk;
}

// CHI(a, b, x) -> HVS((x)-(a))*HVS((b)-(x)).
std::uint16_t TInterpreter::ExpandChi(std::string& work) const {
  for (std::size_t i = work.size(); i-- > 0;) {
    if (static_cast<std::uint8_t>(work[i]) != OpChi) continue;
    std::size_t open = 0;
    std::size_t close = 0;
    if (!CallBrackets(work, i, open, close)) return CompileNotUnderstood;
    const std::size_t c1 = FindCommaAtLevel(work, open + 1, close);
    const std::size_t c2 = c1 == kNoPos ? kNoPos : FindCommaAtLevel(work, c1 + 1, close);
    if (c2 == kNoPos) return CompileNotUnderstood;
    const std::string a = work.substr(open + 1, c1 - open - 1);
    const std::string b = work.substr(c1 + 1, c2 - c1 - 1);
    const std::string x = work.substr(c2 + 1, close - c2 - 1);
    const std::string hvs(1, static_cast<char>(OpHvs));
    const std::string rewritten = hvs + "((" + x + ")-(" + a + "))*" + hvs + "((" + b + ")-(" + x + "))";
    work.replace(i, close - i + 1, rewritten);
    if (work.size() > MaxFormulaLength) return CompileOutOfRange;
  }
  return CompileOk;
}

void TInterpreter::MarkUnaryMinus(std::string& work) const {
  for (std::size_t i = 0; i < work.size(); ++i) {
    if (work[i] != '-') continue;
    const auto p = i == 0 ? 0u : static_cast<unsigned char>(work[i - 1]);
    if (i == 0 || TokenClassTables::In(classes.binary, p) || p == '(' || p == ',' || p == OpNeg)
      work[i] = static_cast<char>(OpNeg);
  }
}
