#pragma once

#include <string>

#include "math/ExprNode.h"

// A tree in prefix form, for tests and debugging: *(2,SIN(X)), JOINX(f,g,c).
// Constants print with 15 significant digits; children in the order left,
// right, third, empty ones left out.
std::string TreeToText(const ExprNode* tree);
