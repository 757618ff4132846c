// Helpers the tests of plot windows share: append a compiled example, and
// evaluate one of its trees.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "math/ExprNode.h"
#include "math/Geometry.h"
#include "math/VarTable.h"

namespace kvtest {

// The point of trees 0..2 of example i of window w at (T, U) = (t, u).
template <class Win>
LdPoint3 PointAt(Win& w, int i, long double t, long double u) {
  w.Interp().SetVariable(VarTable::SlotT, t);
  w.Interp().SetVariable(OpVarU - OpVarAt, u);
  long double p[3] = {};
  for (int c = 0; c < 3; ++c) {
    ExprNode* tree = w.Example(i).tree[static_cast<std::size_t>(c)].get();
    EXPECT_TRUE(tree != nullptr && w.Interp().Evaluate(tree)) << "tree " << c;
    if (tree != nullptr) p[c] = tree->value.re;
  }
  return LdPoint3{p[0], p[1], p[2]};
}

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

  // The point of trees 0..2 of example i at (T, U) = (t, u).
  LdPoint3 PointAt(int i, long double t, long double u) { return kvtest::PointAt(*this, i, t, u); }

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
