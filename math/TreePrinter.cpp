#include "math/TreePrinter.h"

#include <array>
#include <charconv>

#include "math/NameTables.h"

namespace {

constexpr int kPrintDigits = 15;
constexpr int kNumberBuffer = 64;

std::string NumberText(long double x)
{
    std::array<char, kNumberBuffer> buffer{};
    const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::general, kPrintDigits);
    return std::string(buffer.data(), r.ptr);
}

std::string NodeName(const ExprNode& n)
{
    if (n.code == OpConst) {
        if (n.value.im == 0.0L)
            return NumberText(n.value.re);
        return "(" + NumberText(n.value.re) + "," + NumberText(n.value.im) + ")";
    }
    if (IsLetterCode(n.code))
        return std::string(1, static_cast<char>(n.code));
    if (n.code >= OpOverflowVar && n.code <= OpOverflowVarLast)
        return "V" + std::to_string(n.code);
    if (n.code == OpJoin || n.code == OpJoinT) {
        const char letter = n.aux >= 1 && n.aux <= 26 ? static_cast<char>('A' + n.aux - 1) : '?';
        return std::string(n.code == OpJoin ? "JOIN" : "JOINT:") + letter;
    }
    const std::string_view name = BuiltinNameOfCode(n.code);
    return name.empty() ? "#" + std::to_string(n.code) : std::string(name);
}

void Print(const ExprNode* n, std::string& out)
{
    if (n == nullptr) {
        out += "null";
        return;
    }
    out += NodeName(*n);
    if (!n->left && !n->right && !n->third)
        return;
    out += "(";
    bool first = true;
    for (const ExprNode* c : {n->left.get(), n->right.get(), n->third.get()}) {
        if (c == nullptr)
            continue;
        if (!first)
            out += ",";
        first = false;
        Print(c, out);
    }
    out += ")";
}

} // namespace

std::string TreeToText(const ExprNode* tree)
{
    std::string out;
    Print(tree, out);
    return out;
}
