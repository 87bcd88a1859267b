#pragma once
// Decoding of device-independent bitmaps as stored in bitmap resources (no
// BITMAPFILEHEADER). Hostile input gives nullopt, never a crash.
#include <cstddef>
#include <optional>
#include <span>

#include "platform/base/Bitmap.h"

namespace platform {

std::optional<Bitmap> DecodeDib(std::span<const std::byte> dib);

} // namespace platform
