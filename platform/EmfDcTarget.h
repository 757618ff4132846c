// Plays an Enhanced Metafile onto a Dc: a pasted picture in its rectangle.
#pragma once

#include <cstdint>
#include <span>

#include "platform/Dc.h"
#include "platform/EmfPlayer.h"

namespace platform {

// Plays the picture into `dest` of the Dc, clipped to it; the Dc's state
// (pen, brush, font, colours, modes, position, clip) is as before afterwards.
// False when the bytes are no playable EMF (nothing drawn).
bool PlayEmfOnDc(std::span<const std::uint8_t> bytes, Dc& dc, const Rect& dest, EmfPlayStats* stats = nullptr);

}  // namespace platform
