#pragma once

#include <cstring>

// A complex number as two 80-bit long doubles, real part then imaginary part.
// It is the value of an expression node and of a variable slot, and the operand
// type of the complex function library. Kept a plain aggregate so nodes and
// variable tables can copy it with memcpy semantics.
struct ComplexLd {
  long double re;
  long double im;
};

// z = x + 0i, written as bytes: an 80-bit x87 store costs several times a
// 64-bit one, and a long double argument already lies in memory.
inline void SetReal(ComplexLd& z, const long double& x) noexcept {
  std::memcpy(&z.re, &x, sizeof z.re);
  std::memset(&z.im, 0, sizeof z.im);
}

// z = x + 0i where x is a value the caller has most often just stored by an
// 80-bit store (EvalAt's argument): copied as a long double. A 16-byte copy
// of such a value cannot be served from that store and waits until it
// reaches the cache, which ties each point to the one before.
inline void SetRealFromStored(ComplexLd& z, const long double& x) noexcept {
  z.re = x;
  std::memset(&z.im, 0, sizeof z.im);
}

constexpr bool operator==(const ComplexLd& a, const ComplexLd& b) noexcept { return a.re == b.re && a.im == b.im; }
