#include "math/Constants.h"

void InitMathConstants() {
  // Nothing to compute: every constant is a compile-time literal.
}
