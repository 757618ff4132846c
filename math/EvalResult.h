// The answer codes of the evaluation helpers (EvalConstant and its kin):
// 0 or a negative value is a number, a positive one the message to show.
#pragma once

#include <cstdint>

inline bool EvalSucceeded(std::uint16_t code) { return static_cast<std::int16_t>(code) <= 0; }
