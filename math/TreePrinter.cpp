/*
 * Turns an expression tree into prefix text. TreeToText hands an empty string to Print, which
 * walks the tree and appends to it, asking NodeName for the label of each node. NodeName passes
 * the parts of a constant to NumberText.
 */
#include "math/TreePrinter.h"

#include <array>
#include <charconv>
#include <vector>

#include "math/NameTables.h"

namespace {

constexpr int kPrintDigits = 15;
constexpr int kNumberBuffer = 64;

std::string NumberText(long double x) {
  std::array<char, kNumberBuffer> buffer{};
  const auto r =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::general, kPrintDigits);
  // to_chars writes no terminating null, so r.ptr marks where the digits end.
  return std::string(buffer.data(), r.ptr);
}

std::string NodeName(const ExprNode& n) {
  if (n.code == OpConst) {
    if (n.value.im == 0.0L) return NumberText(n.value.re);
    return "(" + NumberText(n.value.re) + "," + NumberText(n.value.im) + ")";
  }
  if (IsLetterCode(n.code)) return std::string(1, static_cast<char>(n.code));
  if (n.code >= OpOverflowVar && n.code <= OpOverflowVarLast) return "V" + std::to_string(n.code);
  if (n.code == OpJoin || n.code == OpJoinT) {
    // An aux of 1 to 26 maps to 'A' to 'Z', so 3 gives 'C'; other values print '?'.
    const char letter = n.aux >= 1 && n.aux <= 26 ? static_cast<char>('A' + n.aux - 1) : '?';
    return std::string(n.code == OpJoin ? "JOIN" : "JOINT:") + letter;
  }
  const std::string_view name = BuiltinNameOfCode(n.code);
  return name.empty() ? "#" + std::to_string(n.code) : std::string(name);
}

// Work items: a node to print, or a piece of punctuation. An explicit stack
// keeps any depth off the call stack.
struct PrintItem {
  const ExprNode* node;
  const char* text;
};

void Print(const ExprNode* root, std::string& out) {
  std::vector<PrintItem> stack{{root, nullptr}};
  while (!stack.empty()) {
    const PrintItem item = stack.back();
    stack.pop_back();
    if (item.text != nullptr) {
      out += item.text;
      continue;
    }
    const ExprNode* n = item.node;
    // Only a null root gets here, since null children are filtered out below.
    if (n == nullptr) {
      out += "null";
      continue;
    }
    out += NodeName(*n);
    std::vector<const ExprNode*> children;
    for (const ExprNode* c : {n->left.get(), n->right.get(), n->third.get()})
      if (c != nullptr) children.push_back(c);
    if (children.empty()) continue;
    out += "(";
    // The last item pushed prints first, so the closing parenthesis goes in before the children,
    // and those from right to left: for 2 and X the pushes are ")", X, ",", 2, which print as
    // 2,X).
    stack.push_back({nullptr, ")"});
    for (std::size_t i = children.size(); i-- > 0;) {
      stack.push_back({children[i], nullptr});
      if (i > 0) stack.push_back({nullptr, ","});
    }
  }
}

}  // namespace

std::string TreeToText(const ExprNode* tree) {
  std::string out;
  Print(tree, out);
  return out;
}
