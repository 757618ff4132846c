#pragma once

// A complex number as two 80-bit long doubles, real part then imaginary part.
// It is the value of an expression node and of a variable slot, and the operand
// type of the complex function library. Kept a plain aggregate so nodes and
// variable tables can copy it with memcpy semantics.
struct ComplexLd {
  long double re;
  long double im;
};

constexpr bool operator==(const ComplexLd& a, const ComplexLd& b) noexcept { return a.re == b.re && a.im == b.im; }
