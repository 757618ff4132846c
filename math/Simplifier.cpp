#include "math/TInterpreter.h"

// Placeholder until the simplifier is written: trees are left as compiled.
void TInterpreter::Simplify(ExprNode* tree)
{
    (void)tree;
}
