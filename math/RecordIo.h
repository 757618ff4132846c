#pragma once

#include <cstdint>

// The code a record reader gives for bytes it cannot take: "no se puede
// abrir el archivo" (message 400 + 11).
inline constexpr std::uint16_t RecordReadError = 11;
