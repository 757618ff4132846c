// Helpers the tests of plot windows share: append a compiled example, and
// evaluate one of its trees.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "math/ExprNode.h"
#include "math/VarTable.h"

namespace kvtest {

template <class Win>
class WithExamples : public Win {
 public:
  using Win::Win;

  // Appends an example and compiles it.
  int Add(std::uint16_t kind, std::initializer_list<std::string> texts, long double low = -5, long double high = 5) {
    std::string s[5];
    int k = 0;
    for (const auto& t : texts) s[k++] = t;
    EXPECT_TRUE(this->AddItem(kind, low, high, s[0], s[1], s[2], s[3], s[4]));
    this->CompileExample(this->Inventory().LastUsed());
    return this->Inventory().LastUsed();
  }

  // Tree `slot` of example i at `letter` = v (X and T by default).
  long double At(int i, int slot, long double v, int letterSlot = VarTable::SlotX) {
    const ExprNode* t = this->Example(i).tree[static_cast<std::size_t>(slot)].get();
    EXPECT_NE(t, nullptr) << "slot " << slot;
    if (t == nullptr) return 0;
    long double out = 0;
    EXPECT_TRUE(this->Interp().EvalAt(const_cast<ExprNode*>(t), letterSlot, v, out))
        << "slot " << slot << " at " << static_cast<double>(v);
    return out;
  }

  // Tree `slot` of example i at the point (x, y), with T = x as well.
  long double AtPoint(int i, int slot, long double x, long double y = 0) {
    ExprNode* t = this->Example(i).tree[static_cast<std::size_t>(slot)].get();
    EXPECT_NE(t, nullptr) << "example " << i << " slot " << slot;
    if (t == nullptr) return 0;
    this->Interp().SetVariable(VarTable::SlotX, x);
    this->Interp().SetVariable(VarTable::SlotY, y);
    this->Interp().SetVariable(VarTable::SlotT, x);
    EXPECT_TRUE(this->Interp().Evaluate(t));
    return t->value.re;
  }
};

}  // namespace kvtest
