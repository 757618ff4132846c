// The most examples an inventory holds. Documents hold as many: what a
// window can save, a window can open.
#pragma once

#include <cstdint>

inline constexpr std::int32_t kInventoryLimit = 32001;  // 32002 is the first size refused
