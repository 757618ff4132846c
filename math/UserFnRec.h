#pragma once

#include <cstdint>
#include <string>

// A user-defined function: a name of 1..9 letters A..Z and an upper-case
// definition in X (and Y, and Z) of 1..60 characters. The compiler expands
// its calls textually.
struct UserFnRec {
    static constexpr std::size_t MaxDefinition = 60;
    static constexpr std::size_t MaxName = 9;

    std::string definition;
    std::string name;
    std::int16_t argCount = 1; // 1: X; 2: X, Y; 3: X, Y, Z
};
